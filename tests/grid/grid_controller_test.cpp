// The grid's behaviour on a real in-memory data set: the empty grid, opening
// and closing, keyboard, mouse, wheel and scroll-bar navigation, and the
// refusal of every editing gesture.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "core/Exceptions.h"
#include "tests/grid/grid_fixture.h"

namespace {

using Pair = std::pair<int64_t, int>;

void ExpectEmptyGrid(const GridController& grid) {
  const GridGeometry g = grid.Geometry();
  EXPECT_FALSE(grid.Showing());
  EXPECT_EQ(g.ColumnCount(), 1);
  EXPECT_EQ(g.ColumnWidth(0), 64);
  EXPECT_EQ(g.ColumnX(0), 12);
  EXPECT_EQ(grid.RowsShown(), 1);
  EXPECT_FALSE(grid.IndicatorMarked(0));
  EXPECT_FALSE(grid.IsCurrentCell(0, 0));
  EXPECT_EQ(grid.TitleCell(0).kind, CellContent::Kind::Blank);
  EXPECT_EQ(grid.DataCell(0, 0).kind, CellContent::Kind::Blank);
  EXPECT_EQ(grid.CurrentColumn(), -1);
  EXPECT_EQ(grid.CurrentRecord(), -1);
  EXPECT_EQ(grid.VerticalRange().upper, 0);
  EXPECT_EQ(grid.HorizontalRange().upper, 0);
}

TEST_F(GridFixture, EmptyGridBeforeOpenAfterCloseAndWithoutVisibleFields) {
  grid.SetSize(600, 200);
  ExpectEmptyGrid(grid);
  EXPECT_EQ(grid.KeyPress(GridKey::Down), KeyResult::Handled);
  EXPECT_EQ(grid.KeyPress(GridKey::Tab), KeyResult::PassOn);
  EXPECT_EQ(grid.KeyPress(GridKey::Enter), KeyResult::Handled);
  EXPECT_FALSE(grid.EditorOpen());

  OpenRecords(3);
  EXPECT_TRUE(grid.Showing());
  EXPECT_EQ(opened, 1);
  view_changes = 0;
  data.Close();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(view_changes, 1);  // the widget draws the empty grid
  ExpectEmptyGrid(grid);

  // Open, but every field hidden: still the empty grid.
  data.on_open = [this] {
    for (const auto& field : data.Fields()) field->SetVisible(false);
  };
  data.Open();
  ASSERT_TRUE(data.Active());
  ExpectEmptyGrid(grid);
}

TEST_F(GridFixture, OpenShowsColumnsTitlesAndFirstRecordCurrent) {
  OpenRecords(3);
  ASSERT_EQ(grid.Columns().Count(), 4);
  EXPECT_EQ(grid.TitleCell(0).text, "id");
  EXPECT_EQ(grid.TitleCell(3).text, "note");
  EXPECT_EQ(grid.TitleCell(0).alignment, taLeftJustify);
  EXPECT_EQ(Cell(), Pair(0, 0));
  EXPECT_TRUE(grid.IndicatorMarked(0));
  EXPECT_FALSE(grid.IndicatorMarked(1));
  EXPECT_TRUE(grid.IsCurrentCell(0, 0));
  EXPECT_EQ(grid.RowsShown(), 3);  // fewer records than rows fit
  EXPECT_EQ(grid.DataCell(1, 1).text, "part2");
  EXPECT_EQ(grid.CellText(2, 3), "note3");
  // c = 8: integer display width 10 -> 80; text width 10 -> 80; boolean 5
  // but title "ok" -> 40.
  EXPECT_EQ(grid.Columns().At(0).width, 80);
  EXPECT_EQ(grid.Columns().At(2).width, 40);
  // Opening an open set changes nothing.
  grid.KeyPress(GridKey::Down);
  grid.KeyPress(GridKey::Right);
  data.Open();
  EXPECT_EQ(Cell(), Pair(1, 1));
  EXPECT_EQ(opened, 1);
}

TEST_F(GridFixture, TableWithoutRows) {
  OpenRecords(0);
  EXPECT_TRUE(grid.Showing());
  EXPECT_EQ(grid.RowsShown(), 1);
  EXPECT_TRUE(grid.IndicatorMarked(0));
  EXPECT_TRUE(grid.IsCurrentCell(0, 0));
  EXPECT_EQ(grid.CurrentRecord(), -1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(grid.DataCell(0, c).kind, CellContent::Kind::Blank);
  EXPECT_EQ(grid.TitleCell(1).text, "name");
  EXPECT_EQ(grid.VerticalRange().upper, 0);
  grid.KeyPress(GridKey::Down);
  grid.KeyPress(GridKey::PageDown);
  grid.VerticalScroll(ScrollAction::LineDown);
  EXPECT_EQ(grid.CurrentRow(), 0);
  EXPECT_EQ(grid.RowsShown(), 1);
  grid.KeyPress(GridKey::Right);
  EXPECT_EQ(grid.CurrentColumn(), 1);
}

struct KeyCase {
  const char* what;
  int64_t start_record;
  int start_column;
  GridKey key;
  KeyModifiers modifiers;
  KeyResult result;
  int64_t record;
  int column;
};

TEST_F(GridFixture, KeyboardMoves) {
  // 20 records, 5 rows shown, columns id name ok note.
  OpenRecords(20);
  const KeyModifiers none, shift{true, false}, ctrl{false, true};
  const KeyCase cases[] = {
      {"Down", 0, 0, GridKey::Down, none, KeyResult::Handled, 1, 0},
      {"Up on the first record stays", 0, 0, GridKey::Up, none, KeyResult::Handled, 0, 0},
      {"Down on the last record adds none", 19, 0, GridKey::Down, none, KeyResult::Handled, 19, 0},
      {"Page Down by visible rows", 0, 1, GridKey::PageDown, none, KeyResult::Handled, 5, 1},
      {"Page Down stops at the end", 17, 1, GridKey::PageDown, none, KeyResult::Handled, 19, 1},
      {"Page Up by visible rows", 12, 0, GridKey::PageUp, none, KeyResult::Handled, 7, 0},
      {"Page Up stops at the start", 3, 0, GridKey::PageUp, none, KeyResult::Handled, 0, 0},
      {"Ctrl+End to the last record", 3, 2, GridKey::End, ctrl, KeyResult::Handled, 19, 2},
      {"Ctrl+Home to the first record", 15, 2, GridKey::Home, ctrl, KeyResult::Handled, 0, 2},
      {"Right", 4, 0, GridKey::Right, none, KeyResult::Handled, 4, 1},
      {"Right on the last column stays", 4, 3, GridKey::Right, none, KeyResult::Handled, 4, 3},
      {"Left on the first column stays", 4, 0, GridKey::Left, none, KeyResult::Handled, 4, 0},
      {"End to the last column", 4, 1, GridKey::End, none, KeyResult::Handled, 4, 3},
      {"Home to the first column", 4, 3, GridKey::Home, none, KeyResult::Handled, 4, 0},
      {"Tab to the next column", 2, 1, GridKey::Tab, none, KeyResult::Handled, 2, 2},
      {"Tab wraps to the next record", 2, 3, GridKey::Tab, none, KeyResult::Handled, 3, 0},
      {"Shift+Tab to the previous column", 2, 2, GridKey::Tab, shift, KeyResult::Handled, 2, 1},
      {"Shift+Tab wraps to the previous record", 2, 0, GridKey::Tab, shift, KeyResult::Handled, 1,
       3},
      {"Tab on the last cell of the bottom row leaves the grid", 4, 3, GridKey::Tab, none,
       KeyResult::PassOn, 4, 3},
      {"Shift+Tab on the first cell of the top row leaves the grid", 0, 0, GridKey::Tab, shift,
       KeyResult::PassOn, 0, 0},
      {"Unknown keys stay with the window", 2, 1, GridKey::Other, none, KeyResult::PassOn, 2, 1},
  };
  for (const KeyCase& c : cases) {
    data.First();
    grid.KeyPress(GridKey::Home);
    data.MoveBy(c.start_record);
    for (int i = 0; i < c.start_column; ++i) grid.KeyPress(GridKey::Right);
    ASSERT_EQ(Cell(), Pair(c.start_record, c.start_column)) << c.what;
    EXPECT_EQ(grid.KeyPress(c.key, c.modifiers), c.result) << c.what;
    EXPECT_EQ(Cell(), Pair(c.record, c.column)) << c.what;
    EXPECT_EQ(data.CurrentIndex(), c.record) << c.what;
    EXPECT_EQ(data.RecordCount(), 20) << c.what;
  }
}

TEST_F(GridFixture, RowsShownFollowTheCurrentRecord) {
  OpenRecords(20);
  EXPECT_EQ(grid.TopRecord(), 0);
  for (int i = 0; i < 4; ++i) grid.KeyPress(GridKey::Down);
  EXPECT_EQ(grid.TopRecord(), 0);  // record 4 is the bottom row
  grid.KeyPress(GridKey::Down);
  EXPECT_EQ(grid.TopRecord(), 1);
  EXPECT_EQ(grid.CurrentRow(), 4);
  EXPECT_EQ(grid.DataCell(0, 0).text, "2");
  // Moves made by others are followed too.
  data.Last();
  EXPECT_EQ(grid.TopRecord(), 15);
  EXPECT_EQ(grid.CurrentRow(), 4);
  data.First();
  EXPECT_EQ(grid.TopRecord(), 0);
  // Tab at the bottom row leaves the grid even though records follow.
  data.MoveBy(4);
  grid.KeyPress(GridKey::End);
  EXPECT_EQ(grid.KeyPress(GridKey::Tab), KeyResult::PassOn);
  // A taller grid shows more rows, never room below the last record.
  data.Last();
  grid.SetSize(600, kRow + 8 * kRow);
  EXPECT_EQ(grid.TopRecord(), 12);
  grid.SetSize(600, kRow + 40 * kRow);
  EXPECT_EQ(grid.TopRecord(), 0);
  EXPECT_EQ(grid.RowsShown(), 20);
  // A height that is not a whole number of rows shows part of one more
  // record, which does not count as in view.
  data.First();
  grid.SetSize(600, kRow + 5 * kRow + kRow / 2);
  EXPECT_EQ(grid.RowsShown(), 6);
  EXPECT_EQ(grid.DataCell(5, 0).text, "6");
  data.MoveBy(4);
  grid.KeyPress(GridKey::End);
  EXPECT_EQ(grid.KeyPress(GridKey::Tab), KeyResult::PassOn);
  EXPECT_EQ(grid.TopRecord(), 0);
  grid.KeyPress(GridKey::Down);
  EXPECT_EQ(grid.TopRecord(), 1);
  EXPECT_EQ(grid.CurrentRow(), 4);
}

TEST_F(GridFixture, EditingGesturesChangeNothing) {
  OpenRecords(5);
  grid.KeyPress(GridKey::Down);
  const KeyModifiers none, ctrl{false, true};
  const struct {
    const char* what;
    GridKey key;
    KeyModifiers modifiers;
  } refused[] = {
      {"a printable character", GridKey::Character, none},
      {"Backspace", GridKey::Backspace, none},
      {"Insert", GridKey::Insert, none},
      {"Delete", GridKey::Delete, none},
      {"Ctrl+Delete", GridKey::Delete, ctrl},
      {"Ctrl+C / Ctrl+X / Ctrl+V", GridKey::Character, ctrl},
      {"Escape", GridKey::Escape, none},
  };
  for (int column : {1, 2}) {  // a text column, the check-box column
    grid.KeyPress(GridKey::Home);
    for (int i = 0; i < column; ++i) grid.KeyPress(GridKey::Right);
    for (const auto& r : refused) {
      EXPECT_EQ(grid.KeyPress(r.key, r.modifiers), KeyResult::Handled) << r.what;
      EXPECT_EQ(Cell(), Pair(1, column)) << r.what;
      EXPECT_FALSE(grid.EditorOpen()) << r.what;
    }
  }
  // Space and a click on a check box leave it as it was.
  EXPECT_EQ(grid.DataCell(1, 2).check, CheckState::Cleared);
  grid.KeyPress(GridKey::Space);
  Click(1, 2);
  Click(1, 2);  // a double-click is two clicks
  EXPECT_EQ(grid.DataCell(1, 2).check, CheckState::Cleared);
  EXPECT_EQ(data.Fields()[2]->AsBooleanAt(1), false);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(data.RecordCount(), 5);
  EXPECT_EQ(data.State(), dsBrowse);
  EXPECT_EQ(editor_changes, 0);
}

// The editor shows a number that could not be read as its cell does: its
// text, from the left edge; a number that reads stays right-justified.
TEST_F(GridFixture, EditorShowsAnUnreadableNumberAsItsCell) {
  ValueColumn codes(StorageKind::Integer);
  codes.AppendUnreadable("EARTH");
  codes.AppendInteger(4326);
  data.AddColumn("code", ftInteger, std::move(codes));
  grid.SetSize(600, 4 * kRow);
  data.Open();
  ASSERT_EQ(grid.KeyPress(GridKey::F2), KeyResult::Handled);
  ASSERT_TRUE(grid.EditorOpen());
  EXPECT_EQ(grid.EditorText(), "EARTH");
  EXPECT_EQ(grid.EditorAlignment(), taLeftJustify);
  EXPECT_EQ(grid.DataCell(0, 0).alignment, taLeftJustify);
  grid.KeyPress(GridKey::Escape);
  grid.KeyPress(GridKey::Down);
  ASSERT_EQ(grid.KeyPress(GridKey::F2), KeyResult::Handled);
  EXPECT_EQ(grid.EditorText(), "4326");
  EXPECT_EQ(grid.EditorAlignment(), taRightJustify);
  EXPECT_EQ(grid.DataCell(1, 0).alignment, taRightJustify);
}

TEST_F(GridFixture, EditorShowsTheTextAndRefusesChanges) {
  OpenRecords(5);
  grid.KeyPress(GridKey::Right);  // name
  ASSERT_EQ(grid.KeyPress(GridKey::Enter), KeyResult::Handled);
  ASSERT_TRUE(grid.EditorOpen());
  EXPECT_EQ(grid.EditorText(), "part1");
  EXPECT_FALSE(grid.EditorSelectsAll());
  for (GridKey key :
       {GridKey::Character, GridKey::Backspace, GridKey::Delete, GridKey::Space, GridKey::Insert})
    EXPECT_EQ(grid.KeyPress(key), KeyResult::Handled);
  EXPECT_EQ(grid.EditorText(), "part1");
  // Caret keys belong to the editor itself.
  EXPECT_EQ(grid.KeyPress(GridKey::Left), KeyResult::PassOn);
  EXPECT_EQ(grid.KeyPress(GridKey::End), KeyResult::PassOn);
  EXPECT_TRUE(grid.EditorOpen());
  grid.KeyPress(GridKey::Escape);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(Cell(), Pair(0, 1));
  EXPECT_EQ(grid.CellText(0, 1), "part1");

  // F2 opens it too; Enter inside moves on like Tab.
  grid.KeyPress(GridKey::F2);
  ASSERT_TRUE(grid.EditorOpen());
  grid.KeyPress(GridKey::Enter);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(Cell(), Pair(0, 2));
  // Down inside the editor closes it and moves.
  grid.KeyPress(GridKey::Left);
  grid.KeyPress(GridKey::Enter);
  grid.KeyPress(GridKey::Down);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(Cell(), Pair(1, 1));

  // Read-only column (note) and check-box column (ok): nothing opens.
  grid.KeyPress(GridKey::End);
  grid.KeyPress(GridKey::Enter);
  grid.KeyPress(GridKey::F2);
  EXPECT_FALSE(grid.EditorOpen());
  grid.KeyPress(GridKey::Left);
  grid.KeyPress(GridKey::Enter);
  EXPECT_FALSE(grid.EditorOpen());

  // A click on the current cell opens it with the whole text selected; a
  // click elsewhere only moves.
  Click(3, 1);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(Cell(), Pair(3, 1));
  Click(3, 1);
  ASSERT_TRUE(grid.EditorOpen());
  EXPECT_TRUE(grid.EditorSelectsAll());
  EXPECT_EQ(grid.EditorText(), "part4");
  Click(2, 0);
  EXPECT_FALSE(grid.EditorOpen());
  EXPECT_EQ(Cell(), Pair(2, 0));
  EXPECT_EQ(data.State(), dsBrowse);
}

// The blank row of a set without records has no value to show: Enter, F2
// and a click on its current cell open nothing, on every column.
TEST_F(GridFixture, EditorOpensOnlyOnARecord) {
  OpenRecords(0);
  for (int column = 0; column < 2; ++column) {  // id and name, both editable with records
    ASSERT_EQ(grid.CurrentColumn(), column);
    EXPECT_EQ(grid.KeyPress(GridKey::Enter), KeyResult::Handled);
    EXPECT_FALSE(grid.EditorOpen()) << column;
    grid.KeyPress(GridKey::F2);
    EXPECT_FALSE(grid.EditorOpen()) << column;
    Click(0, column);
    EXPECT_FALSE(grid.EditorOpen()) << column;
    EXPECT_EQ(editor_changes, 0);
    grid.KeyPress(GridKey::Right);
  }
}

TEST_F(GridFixture, ReadOnlyGridOpensNoEditor) {
  grid.SetReadOnly(true);
  OpenRecords(3);
  for (int c = 0; c < grid.Columns().Count(); ++c) EXPECT_TRUE(grid.Columns().At(c).read_only);
  grid.KeyPress(GridKey::Enter);
  EXPECT_FALSE(grid.EditorOpen());
}

TEST_F(GridFixture, MouseClicksMoveAndTitlesDoNotSort) {
  OpenRecords(20);
  Click(3, 2);
  EXPECT_EQ(Cell(), Pair(3, 2));
  // The indicator cell moves to its record, keeping the column.
  grid.MousePress(5, CellPoint(1, 0).second, MouseButton::Left);
  EXPECT_EQ(Cell(), Pair(1, 2));
  // Other buttons change nothing.
  Click(4, 0, MouseButton::Right);
  Click(4, 0, MouseButton::Middle);
  EXPECT_EQ(Cell(), Pair(1, 2));
  // A click on a title moves nothing and sorts nothing.
  const auto [tx, ty] = std::pair{CellPoint(0, 0).first, kRow / 2};
  grid.MousePress(tx, ty, MouseButton::Left);
  grid.MouseRelease(tx, ty, MouseButton::Left);
  EXPECT_EQ(Cell(), Pair(1, 2));
  EXPECT_EQ(grid.DataCell(0, 0).text, "1");
  EXPECT_EQ(grid.DataCell(1, 0).text, "2");
  // Right of the last column and below the last row: nothing.
  grid.MousePress(590, CellPoint(2, 0).second, MouseButton::Left);
  EXPECT_EQ(Cell(), Pair(1, 2));
}

TEST_F(GridFixture, ClickBelowTheLastRecordMovesNothing) {
  OpenRecords(2, 5);
  Click(4, 1);
  EXPECT_EQ(Cell(), Pair(0, 0));
}

TEST_F(GridFixture, TitleDragsResizeAndMoveColumnsOnScreenOnly) {
  OpenRecords(5);
  const GridGeometry g = grid.Geometry();
  // The border between id and name, dragged 30 pixels right.
  const int border = static_cast<int>(g.ColumnX(0)) + g.ColumnWidth(0) - 1;
  ASSERT_TRUE(grid.OverTitleBorder(border, 5));
  grid.MousePress(border, 5, MouseButton::Left);  // pressed and let go: no resize
  grid.MouseRelease(border, 5, MouseButton::Left);
  EXPECT_FALSE(grid.Columns().UserResized());
  EXPECT_FALSE(grid.OverTitleBorder(border, kRow + 5));  // not in the data rows
  grid.MousePress(border, 5, MouseButton::Left);
  grid.MouseMotion(border + 10, 5, LeftButton::Held);
  grid.MouseRelease(border + 30, 5, MouseButton::Left);
  EXPECT_EQ(grid.Columns().At(0).width, 80 + 30);
  EXPECT_EQ(grid.Columns().At(1).width, 80);
  EXPECT_TRUE(grid.Columns().UserResized());
  EXPECT_EQ(Cell(), Pair(0, 0));
  // Later layouts keep the user's widths until the set opens again.
  grid.SetSize(500, 200);
  EXPECT_EQ(grid.Columns().At(0).width, 110);
  data.Close();
  data.Open();
  EXPECT_EQ(grid.Columns().At(0).width, 80);

  // Drag the title of "id" onto "ok": screen order changes, field order not.
  grid.KeyPress(GridKey::Down);
  const int from_x = CellPoint(0, 0).first;
  const int to_x = CellPoint(0, 2).first;
  grid.MousePress(from_x, 5, MouseButton::Left);
  grid.MouseMotion(from_x + 20, 5, LeftButton::Held);
  grid.MouseRelease(to_x, 5, MouseButton::Left);
  EXPECT_EQ(grid.TitleCell(0).text, "name");
  EXPECT_EQ(grid.TitleCell(1).text, "ok");
  EXPECT_EQ(grid.TitleCell(2).text, "id");
  EXPECT_EQ(grid.DataCell(1, 2).text, "2");
  EXPECT_EQ(data.Fields()[0]->FieldName(), "id");
  // The current cell went with its column; the record stayed.
  EXPECT_EQ(Cell(), Pair(1, 2));
  // A small wobble is a click, not a move.
  grid.MousePress(from_x, 5, MouseButton::Left);
  grid.MouseRelease(from_x + 3, 5, MouseButton::Left);
  EXPECT_EQ(grid.TitleCell(0).text, "name");
}

TEST_F(GridFixture, DragWhoseReleaseWentElsewhereEndsAtTheNextMotion) {
  OpenRecords(5);
  // A title drag: the release went to another window; the first motion
  // without the button drops the column there, later ones move nothing.
  const int from_x = CellPoint(0, 0).first;
  const int to_x = CellPoint(0, 2).first;
  grid.MousePress(from_x, 5, MouseButton::Left);
  grid.MouseMotion(from_x + 20, 5, LeftButton::Held);
  grid.MouseMotion(to_x, 5, LeftButton::Up);
  EXPECT_EQ(grid.TitleCell(2).text, "id");
  grid.MouseMotion(from_x, 5, LeftButton::Up);
  EXPECT_EQ(grid.TitleCell(2).text, "id");
  EXPECT_EQ(grid.TitleCell(0).text, "name");
  // A border drag likewise.
  const GridGeometry g = grid.Geometry();
  const int border = static_cast<int>(g.ColumnX(0)) + g.ColumnWidth(0) - 1;
  grid.MousePress(border, 5, MouseButton::Left);
  grid.MouseMotion(border + 10, 5, LeftButton::Held);
  grid.MouseMotion(border + 30, 5, LeftButton::Up);
  EXPECT_EQ(grid.Columns().At(0).width, 80 + 30);
  grid.MouseMotion(border + 100, 5, LeftButton::Up);
  EXPECT_EQ(grid.Columns().At(0).width, 80 + 30);
}

TEST_F(GridFixture, WheelMovesOneRecordPerNotch) {
  OpenRecords(4);
  grid.Wheel(1);
  EXPECT_EQ(grid.CurrentRecord(), 1);
  grid.Wheel(3);
  EXPECT_EQ(grid.CurrentRecord(), 3);
  grid.Wheel(-1);
  EXPECT_EQ(grid.CurrentRecord(), 2);
  grid.Wheel(-9);
  EXPECT_EQ(grid.CurrentRecord(), 0);
}

TEST_F(GridFixture, VerticalScrollBarStandsForThePositionInTheSet) {
  OpenRecords(100);
  ScrollRange v = grid.VerticalRange();
  EXPECT_EQ(v.upper - v.page, 99);  // values 0..99, one per record
  EXPECT_EQ(v.page, 5);
  EXPECT_EQ(v.value, 0);
  grid.VerticalScroll(ScrollAction::LineDown);
  EXPECT_EQ(grid.CurrentRecord(), 1);
  grid.VerticalScroll(ScrollAction::PageDown);
  EXPECT_EQ(grid.CurrentRecord(), 6);
  grid.VerticalScroll(ScrollAction::PageUp);
  grid.VerticalScroll(ScrollAction::LineUp);
  EXPECT_EQ(grid.CurrentRecord(), 0);
  // Dragging the thumb moves nothing until it is let go.
  grid.VerticalScroll(ScrollAction::Track, 40);
  grid.VerticalScroll(ScrollAction::Track, 50);
  EXPECT_EQ(grid.CurrentRecord(), 0);
  EXPECT_EQ(grid.VerticalRange().value, 50);
  grid.VerticalScroll(ScrollAction::Release, 50);
  EXPECT_EQ(grid.CurrentRecord(), 50);
  EXPECT_EQ(grid.VerticalRange().value, 50);
  EXPECT_LE(grid.TopRecord(), 50);
  EXPECT_GT(grid.TopRecord() + 5, 50);
  // At either end: the last and the first record.
  grid.VerticalScroll(ScrollAction::Track, 1000);
  grid.VerticalScroll(ScrollAction::Release, 1000);
  EXPECT_EQ(grid.CurrentRecord(), 99);
  grid.VerticalScroll(ScrollAction::Release, -5);
  EXPECT_EQ(grid.CurrentRecord(), 0);
  grid.VerticalScroll(ScrollAction::Bottom);
  EXPECT_EQ(grid.CurrentRecord(), 99);
  grid.VerticalScroll(ScrollAction::Top);
  EXPECT_EQ(grid.CurrentRecord(), 0);
}

// Ten million records: the bar's range and its thumb's values (doubles in
// the toolkit, far from losing a record) reach the last record exactly, and
// values past either end, as far as an int64 goes, end at the ends.
TEST_F(GridFixture, VerticalScrollBarReachesTheEndsOfTenMillionRecords) {
  constexpr int64_t kCount = 10'000'000;
  data.AddColumn("id", ftInteger, Integers(kCount));
  grid.SetSize(600, kRow + 5 * kRow);
  data.Open();
  const ScrollRange v = grid.VerticalRange();
  EXPECT_EQ(v.upper - v.page, kCount - 1);
  EXPECT_EQ(v.page, 5);
  const struct {
    const char* what;
    int64_t thumb;
    int64_t current;
    int64_t top;
  } cases[] = {
      {"the last record's value", kCount - 1, kCount - 1, kCount - 5},
      {"the one before", kCount - 2, kCount - 2, kCount - 5},
      {"the middle, from below", kCount / 2, kCount / 2, kCount / 2},
      {"past the end", 1'000'000'000'000, kCount - 1, kCount - 5},
      {"the largest int64", INT64_MAX, kCount - 1, kCount - 5},
      {"before the start", -1, 0, 0},
      {"the smallest int64", INT64_MIN, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    grid.VerticalScroll(ScrollAction::Track, c.thumb);
    EXPECT_EQ(grid.VerticalRange().value, c.current);
    grid.VerticalScroll(ScrollAction::Release, c.thumb);
    EXPECT_EQ(grid.CurrentRecord(), c.current);
    EXPECT_EQ(grid.TopRecord(), c.top);
    EXPECT_EQ(grid.VerticalRange().value, c.current);
  }
  grid.VerticalScroll(ScrollAction::Bottom);
  EXPECT_EQ(grid.RecordAtRow(4), kCount - 1);
  EXPECT_EQ(grid.RecordAtRow(5), -1);
  EXPECT_EQ(grid.CellText(kCount - 1, 0), "10000000");
  EXPECT_EQ(grid.CellText(kCount, 0), "");
}

TEST_F(GridFixture, WideColumnsScrollSideways) {
  // A text field without declared size: display width 255 -> 2040 pixels.
  data.AddColumn("id", ftInteger, Integers(3));
  data.AddColumn("description", ftString, Texts({"a", "b", "c"}));
  data.AddColumn("qty", ftInteger, Integers(3));
  data.on_open = [this] { data.Fields()[1]->SetDisplayWidth(255); };
  grid.SetSize(412, 200);  // 400 pixels for data columns
  data.Open();
  ASSERT_EQ(grid.Columns().At(1).width, 2040);
  const ScrollRange h = grid.HorizontalRange();
  EXPECT_EQ(h.upper, 80 + 2040 + 80);
  EXPECT_EQ(h.page, 400);
  // To the far right: the last column shows.
  grid.HorizontalScrollTo(1'000'000);
  EXPECT_EQ(grid.HOffset(), 2200 - 400);
  auto [first, last] = grid.Geometry().VisibleColumns();
  EXPECT_EQ(last, 3);
  EXPECT_EQ(first, 1);
  // Moving to a column brings it into view.
  grid.KeyPress(GridKey::Home);
  EXPECT_EQ(grid.HOffset(), 0);
  grid.KeyPress(GridKey::End);
  EXPECT_EQ(grid.HOffset(), 2200 - 400);
  grid.KeyPress(GridKey::Left);  // wider than the view: its left edge shows
  EXPECT_EQ(grid.HOffset(), 80);
  grid.HorizontalScrollTo(-20);
  EXPECT_EQ(grid.HOffset(), 0);
}

// A click makes the cell under the pointer current where it is: the view
// does not move sideways while any of the cell shows, so the clicked text
// stays under the pointer.
TEST_F(GridFixture, ClickMakesACellCurrentWithoutScrollingSideways) {
  data.AddColumn("id", ftInteger, Integers(3));
  data.AddColumn("description", ftString, Texts({"a", "b", "c"}));
  data.AddColumn("qty", ftInteger, Integers(3));
  data.on_open = [this] { data.Fields()[1]->SetDisplayWidth(255); };
  grid.SetSize(412, 200);  // 400 pixels for data columns
  data.Open();
  // Columns: id [0, 80), description [80, 2120), qty [2120, 2200).
  const struct {
    const char* what;
    int64_t offset;
    int x;  // in the cell area
    int column;
  } cases[] = {
      {"right part of the wide column", 1500, 300, 1},
      {"wide column at the view's left edge", 1000, 20, 1},
      {"narrow column cut at the right edge", 1750, 12 + (2120 - 1750) + 10, 2},
      {"narrow column cut at the left edge", 60, 14, 0},
  };
  for (const auto& c : cases) {
    grid.KeyPress(GridKey::Home);
    grid.KeyPress(GridKey::Home, {.shift = false, .ctrl = true});
    grid.HorizontalScrollTo(c.offset);
    ASSERT_EQ(grid.HOffset(), c.offset) << c.what;
    const int y = CellPoint(1, 0).second;  // a row that is not current
    grid.MousePress(c.x, y, MouseButton::Left);
    grid.MouseRelease(c.x, y, MouseButton::Left);
    EXPECT_EQ(Cell(), Pair(1, c.column)) << c.what;
    EXPECT_EQ(grid.HOffset(), c.offset) << c.what;
  }
}

// The horizontal bar steps a few average characters per arrow and the
// visible data width per trough click; the horizontal wheel scrolls three
// arrow steps per notch and moves no record.
TEST_F(GridFixture, SidewaysStepsAndWheel) {
  data.AddColumn("id", ftInteger, Integers(3));
  data.AddColumn("description", ftString, Texts({"a", "b", "c"}));
  data.on_open = [this] { data.Fields()[1]->SetDisplayWidth(255); };
  grid.SetSize(412, 200);
  data.Open();
  const ScrollRange h = grid.HorizontalRange();
  EXPECT_EQ(h.step, 4 * 8);  // "MX" measures 16: 8 per character
  EXPECT_EQ(h.page_step, 400);
  EXPECT_EQ(grid.VerticalRange().step, 1);
  grid.HorizontalWheel(1);
  EXPECT_EQ(grid.HOffset(), 3 * 32);
  grid.HorizontalWheel(2);
  EXPECT_EQ(grid.HOffset(), 9 * 32);
  grid.HorizontalWheel(-1);
  EXPECT_EQ(grid.HOffset(), 6 * 32);
  grid.HorizontalWheel(-100);
  EXPECT_EQ(grid.HOffset(), 0);
  grid.HorizontalWheel(1000);
  EXPECT_EQ(grid.HOffset(), grid.Geometry().MaxHOffset());
  EXPECT_EQ(grid.CurrentRecord(), 0);
  // A step that goes nowhere leaves the open editor alone; one that scrolls
  // closes it.
  grid.HorizontalScrollTo(0);
  grid.KeyPress(GridKey::F2);
  ASSERT_TRUE(grid.EditorOpen());
  grid.HorizontalWheel(-1);
  EXPECT_TRUE(grid.EditorOpen());
  EXPECT_EQ(grid.HOffset(), 0);
  grid.HorizontalWheel(1);
  EXPECT_FALSE(grid.EditorOpen());
  // Nothing to scroll in the empty grid.
  data.Close();
  grid.HorizontalWheel(1);
  EXPECT_EQ(grid.HOffset(), 0);
}

// While a title is dragged, the marker stands on the boundary where the
// column will land: after the column under the pointer when moved right,
// before it when moved left, nowhere while it would stay.
TEST_F(GridFixture, TitleDragMarksWhereTheColumnLands) {
  OpenRecords(3);  // id, name, ok, note from x 12: 80, 80, 40 and 80 pixels
  EXPECT_FALSE(grid.DropMarkerX());
  const int from = CellPoint(0, 1).first;  // name
  grid.MousePress(from, 5, MouseButton::Left);
  grid.MouseMotion(from + 3, 5, LeftButton::Held);
  EXPECT_FALSE(grid.DropMarkerX());  // not yet a drag
  const struct {
    const char* what;
    int x;
    std::optional<int64_t> marker;
  } cases[] = {
      {"over itself", from + 20, std::nullopt},       {"over ok", CellPoint(0, 2).first, 12 + 200},
      {"over note", CellPoint(0, 3).first, 12 + 280}, {"beyond the last column", 500, 12 + 280},
      {"over id", CellPoint(0, 0).first, 12},         {"over the indicator column", 4, 12},
  };
  for (const auto& c : cases) {
    grid.MouseMotion(c.x, 5, LeftButton::Held);
    EXPECT_EQ(grid.DropMarkerX(), c.marker) << c.what;
  }
  grid.MouseRelease(4, 5, MouseButton::Left);
  EXPECT_FALSE(grid.DropMarkerX());
  EXPECT_EQ(grid.TitleCell(0).text, "name");
  // A border drag shows none.
  const int border = static_cast<int>(grid.Geometry().ColumnX(0)) + 80 - 1;
  grid.MousePress(border, 5, MouseButton::Left);
  grid.MouseMotion(border + 40, 5, LeftButton::Held);
  EXPECT_FALSE(grid.DropMarkerX());
  grid.MouseRelease(border + 40, 5, MouseButton::Left);
}

// The editor shows its text where the cell does: by the column's alignment
// while it fits, from the left when it does not.
TEST_F(GridFixture, EditorPlacesItsTextAsTheCellDoes) {
  ValueColumn numbers(StorageKind::Integer);
  numbers.AppendInteger(42);
  numbers.AppendInteger(9223372036854775807);
  data.AddColumn("big", ftLargeint, std::move(numbers));
  data.AddColumn("name", ftString, Texts({"short", "a text far too long for its column"}));
  data.on_open = [this] { data.Fields()[1]->SetDisplayWidth(10); };
  grid.SetSize(600, 200);
  data.Open();  // both 80 pixels wide: room for 9 characters of 8 pixels
  const struct {
    const char* what;
    int64_t record;
    int column;
    bool fits;
    TAlignment alignment;
  } cases[] = {
      {"number that fits", 0, 0, true, taRightJustify},
      {"number too wide", 1, 0, false, taLeftJustify},
      {"text that fits", 0, 1, true, taLeftJustify},
      {"text too wide", 1, 1, false, taLeftJustify},
  };
  for (const auto& c : cases) {
    data.First();
    data.MoveBy(c.record);
    grid.KeyPress(c.column == 0 ? GridKey::Home : GridKey::End);
    grid.KeyPress(GridKey::F2);
    ASSERT_TRUE(grid.EditorOpen()) << c.what;
    EXPECT_EQ(grid.EditorTextFits(), c.fits) << c.what;
    EXPECT_EQ(grid.EditorAlignment(), c.alignment) << c.what;
    grid.KeyPress(GridKey::Escape);
  }
}

// Another control on the same source that closes the set as it hears it
// open (here one that hears first): the grid, hearing the open last, finds
// the set closed and stays empty, and its clients hear of no open.
TEST_F(GridFixture, ASetClosedAgainAsItOpensLeavesTheGridEmpty) {
  link.SetDataSource(nullptr);
  RecordingLink closing;
  closing.on_event = [this](TDataEvent event) {
    if (event == TDataEvent::Opened) data.Close();
  };
  source.AddLink(&closing);
  link.SetDataSource(&source);
  data.AddColumn("id", ftInteger, Integers(3));
  data.Open();
  EXPECT_FALSE(data.Active());
  EXPECT_FALSE(grid.Showing());
  EXPECT_EQ(grid.RecordCount(), 0);
  EXPECT_EQ(opened, 0);
  source.RemoveLink(&closing);
}

TEST_F(GridFixture, ClientsHearCellMovesAndChangedFields) {
  OpenRecords(10);
  const int before = cell_moves;
  grid.KeyPress(GridKey::Down);
  grid.KeyPress(GridKey::Right);
  grid.KeyPress(GridKey::Insert);  // no move, no report
  data.MoveBy(2);                  // a move made elsewhere is reported too
  EXPECT_EQ(cell_moves, before + 3);

  // A change that leaves the fields as they were keeps the current cell.
  data.SignalChanged();
  EXPECT_EQ(grid.CurrentColumn(), 1);
  // The data set's fields change while open: new columns, same record, and
  // the current cell, past the hidden column, goes back to the first.
  data.Fields()[0]->SetVisible(false);
  data.SignalChanged();
  ASSERT_EQ(grid.Columns().Count(), 3);
  EXPECT_EQ(grid.TitleCell(0).text, "name");
  EXPECT_EQ(grid.CurrentRecord(), 3);
  EXPECT_EQ(grid.CurrentColumn(), 0);
}

// Every user action is told once: one ViewChanged (one redraw, one scroll
// bar update, one re-sync of the accessible table), and one
// CurrentCellChanged when the current cell moved, however many steps the
// action takes and whether or not the data set reports the move back.
struct ActionCase {
  const char* what;
  int64_t start_record;
  int start_column;
  std::function<void(GridController&)> act;
  int views;
  int cell_moves;
};

TEST_F(GridFixture, EachUserActionIsToldOnce) {
  // 20 records, 5 rows shown, columns id name ok note; narrow enough to
  // scroll sideways.
  OpenRecords(20, 5, 200);
  const KeyModifiers shift{true, false}, ctrl{false, true};
  auto key = [](GridKey k, KeyModifiers m = {}) {
    return [k, m](GridController& g) { g.KeyPress(k, m); };
  };
  auto scroll = [](ScrollAction a, int64_t value = 0) {
    return [a, value](GridController& g) { g.VerticalScroll(a, value); };
  };
  const ActionCase cases[] = {
      {"Down", 2, 1, key(GridKey::Down), 1, 1},
      {"Up", 2, 1, key(GridKey::Up), 1, 1},
      {"Up on the first record", 0, 1, key(GridKey::Up), 1, 0},
      {"Down on the last record", 19, 1, key(GridKey::Down), 1, 0},
      {"Page Down", 2, 1, key(GridKey::PageDown), 1, 1},
      {"Page Up", 12, 1, key(GridKey::PageUp), 1, 1},
      {"Ctrl+End", 2, 1, key(GridKey::End, ctrl), 1, 1},
      {"Ctrl+Home", 12, 1, key(GridKey::Home, ctrl), 1, 1},
      {"Ctrl+Home on the first record", 0, 1, key(GridKey::Home, ctrl), 1, 0},
      {"Left", 2, 1, key(GridKey::Left), 1, 1},
      {"Right", 2, 1, key(GridKey::Right), 1, 1},
      {"Home", 2, 2, key(GridKey::Home), 1, 1},
      {"End", 2, 1, key(GridKey::End), 1, 1},
      {"Tab", 2, 1, key(GridKey::Tab), 1, 1},
      {"Tab to the next record", 2, 3, key(GridKey::Tab), 1, 1},
      {"Shift+Tab to the previous record", 2, 0, key(GridKey::Tab, shift), 1, 1},
      {"Tab out of the grid", 4, 3, key(GridKey::Tab), 0, 0},
      {"F2 opens the editor", 2, 1, key(GridKey::F2), 0, 0},
      {"a typed character", 2, 1, key(GridKey::Character), 0, 0},
      {"Delete", 2, 1, key(GridKey::Delete), 0, 0},
      {"Down from the open editor", 2, 1,
       [](GridController& g) {
         g.KeyPress(GridKey::F2);
         g.KeyPress(GridKey::Down);
       },
       1, 1},
      {"a click on another record's cell", 2, 1, [this](GridController&) { Click(3, 2); }, 1, 1},
      {"a click on the indicator", 2, 1,
       [this](GridController& g) {
         const int y = CellPoint(0, 0).second;
         g.MousePress(2, y, MouseButton::Left);
         g.MouseRelease(2, y, MouseButton::Left);
       },
       1, 1},
      {"a wheel notch down", 2, 1, [](GridController& g) { g.Wheel(1); }, 1, 1},
      {"three wheel notches up", 2, 1, [](GridController& g) { g.Wheel(-3); }, 1, 1},
      {"the sideways wheel", 2, 1, [](GridController& g) { g.HorizontalWheel(1); }, 1, 0},
      {"the sideways wheel back at the left end", 2, 1,
       [](GridController& g) { g.HorizontalWheel(-1); }, 0, 0},
      {"the sideways wheel back at the left end with the editor open", 2, 1,
       [](GridController& g) {
         g.KeyPress(GridKey::F2);
         g.HorizontalWheel(-1);
       },
       0, 0},
      {"the scroll bar's down arrow", 2, 1, scroll(ScrollAction::LineDown), 1, 1},
      {"the scroll bar's up arrow", 2, 1, scroll(ScrollAction::LineUp), 1, 1},
      {"a trough click below the thumb", 2, 1, scroll(ScrollAction::PageDown), 1, 1},
      {"a trough click above the thumb", 12, 1, scroll(ScrollAction::PageUp), 1, 1},
      {"the scroll bar to the top", 12, 1, scroll(ScrollAction::Top), 1, 1},
      {"the scroll bar to the bottom", 2, 1, scroll(ScrollAction::Bottom), 1, 1},
      {"the thumb dragged", 2, 1, scroll(ScrollAction::Track, 10), 0, 0},
      {"the thumb let go in the middle", 2, 1, scroll(ScrollAction::Release, 10), 1, 1},
      {"the thumb let go at the end", 2, 1, scroll(ScrollAction::Release, 19), 1, 1},
      {"the thumb let go where it was", 2, 1, scroll(ScrollAction::Release, 2), 1, 0},
  };
  for (const ActionCase& c : cases) {
    grid.CloseEditor();
    data.First();
    grid.KeyPress(GridKey::Home);
    data.MoveBy(c.start_record);
    for (int i = 0; i < c.start_column; ++i) grid.KeyPress(GridKey::Right);
    grid.HorizontalScrollTo(0);
    ASSERT_EQ(Cell(), Pair(c.start_record, c.start_column)) << c.what;
    view_changes = 0;
    cell_moves = 0;
    c.act(grid);
    EXPECT_EQ(view_changes, c.views) << c.what;
    EXPECT_EQ(cell_moves, c.cell_moves) << c.what;
  }
}

// An action left by an error (here another control on the same source,
// failing as it hears the move) tells nothing; what it changed is told with
// the next action, once, even when that one changes nothing itself. The
// news that go out at once are not held by the failed action.
TEST_F(GridFixture, AnActionLeftByAnErrorTellsItsChangeWithTheNextOne) {
  OpenRecords(20, 5);
  RecordingLink failing;
  failing.on_event = [](TDataEvent event) {
    if (event == TDataEvent::Scrolled) throw EDatabaseError("the other control failed");
  };
  source.AddLink(&failing);
  view_changes = 0;
  cell_moves = 0;
  editor_changes = 0;
  EXPECT_THROW(grid.KeyPress(GridKey::Down), EDatabaseError);
  source.RemoveLink(&failing);
  EXPECT_EQ(Cell(), Pair(1, 0));  // the move itself was made
  EXPECT_EQ(view_changes, 0);
  EXPECT_EQ(cell_moves, 0);

  grid.KeyPress(GridKey::Character);
  EXPECT_EQ(view_changes, 1);
  EXPECT_EQ(cell_moves, 1);

  // No action is left running: the editor's news and a change outside any
  // action go out at once.
  grid.KeyPress(GridKey::F2);
  EXPECT_EQ(editor_changes, 1);
  grid.CloseEditor();
  EXPECT_EQ(editor_changes, 2);
  grid.FocusChanged(true);
  EXPECT_EQ(view_changes, 2);
  EXPECT_EQ(cell_moves, 1);
}

// Hears the view news; the first one may remove another client.
struct ViewCounter : GridClient {
  void ViewChanged() override {
    ++views;
    if (remove_from != nullptr) remove_from->RemoveClient(other);
  }
  int views = 0;
  GridController* remove_from = nullptr;
  GridClient* other = nullptr;
};

TEST_F(GridFixture, ClientsHearNewsInOrderUntilTheyAreRemoved) {
  ViewCounter first, second;
  grid.AddClient(&first);
  grid.AddClient(&first);  // once only
  grid.AddClient(&second);
  OpenRecords(10);
  EXPECT_GT(first.views, 0);
  EXPECT_EQ(second.views, first.views);

  // Removed while the news goes round: the second hears nothing of it.
  first.remove_from = &grid;
  first.other = &second;
  const int heard = second.views;
  grid.KeyPress(GridKey::Down);
  EXPECT_EQ(second.views, heard);

  first.remove_from = nullptr;
  grid.RemoveClient(&first);
  const int before = first.views;
  const int moves = cell_moves;
  grid.KeyPress(GridKey::Down);
  EXPECT_EQ(first.views, before);
  EXPECT_EQ(cell_moves, moves + 1);  // the fixture's own client still hears
}

}  // namespace
