// The grid logic's one idea: its view state (the data set shown, the
// columns, the current cell, the top record, the sideways offset) and every
// input that moves it. Its parts live apart: the column drag (ColumnDrag),
// the in-place editor (InPlaceEditor), what each key does
// (GridKeyCommands), the news to its clients (GridNews), where things lie
// (GridGeometry) and what each cell holds (CellContent).
//
// Index
//   [SECTION] Settings and data events
//   [SECTION] State and content
//   [SECTION] Keyboard
//   [SECTION] Mouse
//   [SECTION] Scroll bars
//   [SECTION] Editor
//   [SECTION] Moving and keeping things in view
#include "grid/GridController.h"

#include <algorithm>

#include "dataset/DataSet.h"
#include "dataset/Field.h"
#include "grid/ColumnWidthRule.h"
#include "grid/GridKeyCommands.h"

// The callback captures this, so the controller must stay at one address. It yields -1 for both
// parts while the grid is not showing.
GridController::GridController(const TextMeasurer* measurer)
    : measurer_(measurer), news_([this] {
        return CurrentCellPlace{CurrentRecord(), CurrentColumn()};
      }) {}

// [SECTION] Settings and data events

void GridController::SetMeasurer(const TextMeasurer* measurer) {
  measurer_ = measurer;
  // Raised before Layout, because Layout ends in Changed, and a client told there may compare
  // pictures. The count marks the difference even when the layout comes out the same.
  ++content_changes_;
  Layout();
}

void GridController::SetMetrics(const GridMetrics& metrics) {
  metrics_ = metrics;
  ++content_changes_;  // a new font may keep the row height
  Layout();
}

void GridController::SetSize(int width, int height) {
  // A repeated report of the same size must not close an open editor.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  CloseEditor();
  Layout();
}

// The order matters. The old editor closes first, and the columns are built before the view is
// reset. Layout then starts from top 0 and scrolls down as far as the set's current record needs.
// Opened is told last, so clients find the new layout in place.
void GridController::DataOpened(TDataSet& dataset) {
  CloseEditor();
  ++content_changes_;
  dataset_ = &dataset;
  columns_.Build(dataset, column_access_, measurer_);
  ResetView();
  Layout();
  news_.Tell(&GridClient::Opened);
}

void GridController::DataClosed() {
  CloseEditor();
  // Read before the pointer is cleared, so that closing an already empty grid does not tell Closed
  // a second time.
  const bool was_open = dataset_ != nullptr;
  ++content_changes_;
  dataset_ = nullptr;
  columns_.Clear();
  ResetView();
  Changed();
  if (was_open) news_.Tell(&GridClient::Closed);
}

// thumb_value_ may keep its old number, since it is read only while thumb_tracking_ is set.
void GridController::ResetView() {
  current_column_ = 0;
  top_ = 0;
  h_offset_ = 0;
  thumb_tracking_ = false;
  drag_.Cancel();
}

// Reached from inside MoveBy and TakeStep when the set reports the move, as well as for moves made
// elsewhere. The content count stays as it is, because the cells still hold the same data.
void GridController::DataScrolled() {
  CloseEditor();
  KeepRecordVisible();
  Changed();
}

void GridController::DataChanged() {
  if (dataset_ == nullptr) return;
  CloseEditor();
  ++content_changes_;
  // Fields added, removed or hidden call for new columns; otherwise the
  // columns (with any order and widths the user gave them) stay.
  if (!columns_.ShowVisibleFieldsOf(*dataset_)) {
    columns_.Build(*dataset_, column_access_, measurer_);
    // The old index could now name another field or lie past the last column.
    current_column_ = 0;
  }
  // Needed even when the columns stay: with fewer records the top record may have to move up.
  Layout();
}

// [SECTION] State and content

GridGeometry GridController::Geometry() const {
  // Built anew from the present offset and sizes, so a geometry kept across a change of h_offset_
  // is out of date.
  return GridGeometry(metrics_, width_, height_, columns_, h_offset_);
}

int64_t GridController::RecordCount() const {
  return dataset_ != nullptr ? dataset_->RecordCount() : 0;
}

int64_t GridController::CurrentRecord() const {
  return Showing() ? dataset_->CurrentIndex() : -1;
}

int GridController::CurrentRow() const {
  if (!Showing()) return -1;
  const int64_t record = dataset_->CurrentIndex();
  // With top_ 20 and current record 23 this gives row 3. A negative index means no current record
  // and gives row 0, the blank row.
  return record < 0 ? 0 : static_cast<int>(record - top_);
}

int GridController::RowsShown() const {
  if (!Showing()) return 1;
  const int64_t left = RecordCount() - top_;
  // With 100 records, top_ 95 and room for 10 rows, 5 rows are shown. An empty set has 0 left and
  // still gets 1 row. PartialRows is at least 1, so the bounds of the clamp stay in order.
  return static_cast<int>(std::clamp<int64_t>(left, 1, Geometry().PartialRows()));
}

int64_t GridController::RecordAtRow(int row) const {
  if (!Showing() || row < 0) return -1;
  const int64_t record = top_ + row;
  return record < RecordCount() ? record : -1;
}

CellContent GridController::TitleCell(int column) const {
  if (!Showing() || column < 0 || column >= columns_.Count()) return {};
  return TitleContent(columns_.At(column));
}

CellContent GridController::DataCell(int row, int column) const {
  return RecordCell(RecordAtRow(row), column);
}

CellContent GridController::RecordCell(int64_t record, int column) const {
  if (!Showing() || column < 0 || column >= columns_.Count()) return {};
  // The record is passed on unchecked, -1 for a blank row included, along with the count to judge
  // it by.
  return DataContent(columns_.At(column), record, RecordCount());
}

std::string GridController::CellText(int64_t record, int column) const {
  return RecordCell(record, column).text;
}

bool GridController::IndicatorMarked(int row) const {
  return Showing() && row == CurrentRow();
}

bool GridController::IsCurrentCell(int row, int column) const {
  return Showing() && row == CurrentRow() && column == current_column_;
}

GridPicture GridController::Picture() const {
  GridPicture picture;
  picture.width = width_;
  picture.height = height_;
  picture.metrics = metrics_;
  picture.showing = Showing();
  // Cell texts are not copied into the picture. This count stands for them, so a change of data
  // that skips it would compare as no change.
  picture.content = content_changes_;
  picture.record_count = RecordCount();
  if (Showing()) {
    picture.columns.reserve(columns_.All().size());
    for (const GridColumn& column : columns_.All())
      picture.columns.push_back({column.field, column.width});
  }
  picture.drop_marker = DropMarkerX();
  picture.h_offset = h_offset_;
  picture.top = top_;
  picture.current_row = CurrentRow();
  picture.current_column = CurrentColumn();
  // As PaintGrid draws it.
  picture.focus_frame = Showing() && focused_ && !EditorOpen();
  return picture;
}

// [SECTION] Keyboard

KeyResult GridController::KeyPress(GridKey key, KeyModifiers modifiers) {
  // Holds the news back until End, so a Tab that moves both the column and the record reaches the
  // clients as one change.
  GridNews::Action action(news_);
  const KeyResult result = HandleKey(key, modifiers);
  action.End();
  return result;
}

KeyResult GridController::HandleKey(GridKey key, KeyModifiers modifiers) {
  if (editor_.IsOpen()) return EditorKeyPress(key, modifiers);
  const GridKeyCommand command = CommandOfKey(key, modifiers);
  if (command.command == GridCommand::PassOn) return KeyResult::PassOn;
  // The empty grid lets Tab and Shift+Tab through, so that they can still leave it, and swallows
  // the other commands.
  if (!Showing()) {
    const bool tab =
        command.command == GridCommand::NextCell || command.command == GridCommand::PreviousCell;
    return tab ? KeyResult::PassOn : KeyResult::Handled;
  }
  switch (command.command) {
    case GridCommand::NextCell:
      return TabForward();
    case GridCommand::PreviousCell:
      return TabBackward();
    case GridCommand::Step:
      TakeStep(command.step);
      break;
    case GridCommand::PreviousColumn:
      // May ask for -1 here, or for one past the last column below; SetColumn clamps both, so the
      // arrows stop at the edges.
      SetColumn(current_column_ - 1);
      break;
    case GridCommand::NextColumn:
      SetColumn(current_column_ + 1);
      break;
    case GridCommand::FirstColumn:
      SetColumn(0);
      break;
    case GridCommand::LastColumn:
      SetColumn(columns_.Count() - 1);
      break;
    case GridCommand::OpenEditor:
      OpenEditor(EditorSelection::Caret);
      break;
    case GridCommand::Ignore:
    case GridCommand::PassOn:
      break;
  }
  return KeyResult::Handled;
}

KeyResult GridController::TabForward() {
  if (current_column_ < columns_.Count() - 1) {
    SetColumn(current_column_ + 1);
    return KeyResult::Handled;
  }
  const int64_t records_below = RecordCount() - top_;
  // Counts wholly visible rows, not partial ones. With 10 such rows, 100 records and top_ 95, 5
  // records are left and the bottom row is 4. On an empty set the clamp gives row 0, and Tab
  // passes on from the last column.
  const int bottom_row =
      static_cast<int>(std::clamp<int64_t>(records_below, 1, Geometry().VisibleRows())) - 1;
  if (CurrentRow() >= bottom_row) return KeyResult::PassOn;
  SetColumn(0);
  MoveBy(1);
  return KeyResult::Handled;
}

KeyResult GridController::TabBackward() {
  if (current_column_ > 0) {
    SetColumn(current_column_ - 1);
    return KeyResult::Handled;
  }
  // Tests the first row shown, not the first record: with top_ 20, Shift+Tab in the first column
  // of the top row leaves the grid instead of scrolling.
  if (CurrentRow() <= 0) return KeyResult::PassOn;
  SetColumn(columns_.Count() - 1);
  MoveBy(-1);
  return KeyResult::Handled;
}

void GridController::FocusChanged(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  Changed();
  if (focused) news_.Tell(&GridClient::FocusGained);
}

// [SECTION] Mouse

void GridController::MousePress(int x, int y, MouseButton button) {
  if (button != MouseButton::Left || !Showing()) return;
  GridNews::Action action(news_);
  const GridGeometry geometry = Geometry();
  // Asked before the hit test, because the grab zone of a border lies over the titles and the
  // press would otherwise start a column move.
  const int border = geometry.TitleBorderAt(x, y);
  if (border >= 0) {
    CloseEditor();
    drag_.StartResize(columns_, border, x);
    action.End();
    return;
  }
  const GridHit hit = geometry.HitTest(x, y);
  switch (hit.area) {
    case GridArea::Title:
      // An open editor stays for now, since the press may turn out to be no drag; FollowDrag
      // closes it once the move begins.
      drag_.StartOnTitle(hit.column, x);
      break;
    case GridArea::Cell:
      ClickCell(hit.row, hit.column);
      break;
    case GridArea::Indicator: {
      const int64_t record = RecordAtRow(hit.row);
      if (record >= 0) {
        CloseEditor();
        // The set moves by distances: a press on record 12 while record 9 is current moves by 3.
        MoveBy(record - dataset_->CurrentIndex());
      }
      break;
    }
    default:
      break;
  }
  action.End();
}

void GridController::ClickCell(int row, int column) {
  const int64_t record = RecordAtRow(row);
  // Row 0 of an empty set can be clicked although it has no record. Such a click changes the
  // column and leaves the data set alone.
  const bool blank_row = RecordCount() == 0 && row == 0;
  if (record < 0 && !blank_row) return;  // below the last row
  // The first click on a cell makes it current and a further one opens the editor. With the editor
  // already open there, the click leaves it as it is.
  if (row == CurrentRow() && column == current_column_) {
    if (!editor_.IsOpen()) OpenEditor(EditorSelection::AllText);
    return;
  }
  CloseEditor();
  // AnyPart keeps a partly visible column where it is, so the cells do not shift sideways under
  // the pointer.
  SetColumn(column, ColumnReveal::AnyPart);
  if (record >= 0) MoveBy(record - dataset_->CurrentIndex());
}

void GridController::MouseMotion(int x, int y, LeftButton left) {
  if (left == LeftButton::Up) {
    // MouseRelease calls back into MouseMotion, but with Held, so the two do not go round in a
    // circle.
    if (drag_.Active()) MouseRelease(x, y, MouseButton::Left);
    return;
  }
  FollowDrag(x);
}

void GridController::FollowDrag(int x) {
  // Taken before Follow changes the drag, to compare with the marker afterwards. Pointer moves
  // that leave the marker at the same boundary then cause no news.
  const std::optional<int64_t> marker = DropMarkerX();
  switch (drag_.Follow(columns_, x)) {
    case ColumnDrag::Step::Resized:
      // Narrowing a column lowers the largest offset, which may leave the present one too far
      // right.
      ClampHOffset();
      Changed();
      break;
    case ColumnDrag::Step::MoveBegun:
      CloseEditor();
      Changed();
      break;
    case ColumnDrag::Step::Moved:
      if (DropMarkerX() != marker) Changed();
      break;
    case ColumnDrag::Step::Nothing:
      break;
  }
}

void GridController::MouseRelease(int x, int y, MouseButton button) {
  if (button != MouseButton::Left) return;
  GridNews::Action action(news_);
  // Brings the drag up to the release point first, as the pointer may have moved since the last
  // motion event.
  MouseMotion(x, y, LeftButton::Held);
  // Ended before Showing is checked, so that no drag outlives the button.
  const std::optional<ColumnMove> move = drag_.End(Geometry(), x);
  if (move && Showing()) {
    MoveColumn(*move);
    Changed();  // the drop marker goes
  }
  action.End();
}

void GridController::MoveColumn(ColumnMove move) {
  if (move.to == move.from) return;
  // The index alone would slip to another field. With columns A, B, C and B current at 1, dragging
  // A to the end puts B at 0. The columns must not be empty here, which MouseRelease checks.
  const TField* current = columns_.At(current_column_).field;
  columns_.Move(move.from, move.to);
  for (int c = 0; c < columns_.Count(); ++c)
    if (columns_.At(c).field == current) current_column_ = c;
}

std::optional<int64_t> GridController::DropMarkerX() const {
  if (!Showing()) return std::nullopt;
  return drag_.DropMarkerX(Geometry());
}

bool GridController::OverTitleBorder(int x, int y) const {
  return Showing() && Geometry().TitleBorderAt(x, y) >= 0;
}

void GridController::Wheel(int notches) {
  if (!Showing() || notches == 0) return;
  GridNews::Action action(news_);
  CloseEditor();
  MoveBy(notches);
  action.End();
}

void GridController::HorizontalWheel(int notches) {
  if (!Showing()) return;
  // Widened to 64 bits before multiplying. At an average character width of 7 an arrow step is 28
  // pixels and a notch is 84; HorizontalScrollTo stops it at the ends.
  HorizontalScrollTo(h_offset_ + int64_t{notches} * kWheelSteps * HorizontalRange().step);
}

// [SECTION] Scroll bars

ScrollRange GridController::VerticalRange() const {
  const int64_t count = RecordCount();
  if (!Showing() || count == 0) return {};
  const int rows = Geometry().VisibleRows();
  const int64_t value = thumb_tracking_ ? thumb_value_ : std::max<int64_t>(0, CurrentRecord());
  // The page is added so that the thumb can reach the last record: 100 records and 10 rows give a
  // total of 109, and 109 less the page of 10 is index 99.
  return {count - 1 + rows, rows, value, 1, rows};
}

ScrollRange GridController::HorizontalRange() const {
  if (!Showing()) return {};
  const GridGeometry geometry = Geometry();
  const int64_t page = geometry.DataWidth();
  const int64_t step = int64_t{kArrowChars} * std::max(1, char_width_);
  // The total is at least one page, so columns narrower than the grid leave nothing to scroll.
  return {std::max(columns_.TotalWidth(), page), page, h_offset_, step, page};
}

void GridController::VerticalScroll(ScrollAction gesture, int64_t value) {
  if (!Showing()) return;
  GridNews::Action action(news_);
  CloseEditor();
  switch (gesture) {
    case ScrollAction::Track:
      // The data set moves only when the thumb is let go.
      thumb_tracking_ = true;
      // The inner max keeps the upper bound at 0 for an empty set, where the count less one would
      // be -1.
      thumb_value_ = std::clamp<int64_t>(value, 0, std::max<int64_t>(0, RecordCount() - 1));
      break;
    case ScrollAction::Release: {
      const int64_t last = RecordCount() - 1;
      const int64_t target = std::clamp<int64_t>(value, 0, std::max<int64_t>(0, last));
      thumb_tracking_ = false;
      // The ends go through First and Last instead of a distance. On an empty set last is -1 and
      // target 0, so Top is taken.
      if (target == 0)
        TakeStep(ScrollAction::Top);
      else if (target == last)
        TakeStep(ScrollAction::Bottom);
      else
        MoveBy(target - dataset_->CurrentIndex());
      Changed();  // the thumb goes back to the current record
      break;
    }
    default:
      TakeStep(gesture);
      break;
  }
  action.End();
}

void GridController::HorizontalScrollTo(int64_t offset) {
  if (!Showing()) return;
  const int64_t clamped = std::clamp<int64_t>(offset, 0, Geometry().MaxHOffset());
  // Pushing against an end leaves the offset alone, and an open editor with it.
  if (clamped == h_offset_) return;
  GridNews::Action action(news_);
  CloseEditor();
  h_offset_ = clamped;
  Changed();
  action.End();
}

// [SECTION] Editor

TAlignment GridController::EditorAlignment() const {
  return editor_.IsOpen() ? editor_.Alignment() : taLeftJustify;
}

void GridController::OpenEditor(EditorSelection selection) {
  if (!Showing()) return;
  // The editor shows the cell as the grid does: its one answer.
  const CellContent cell = RecordCell(CurrentRecord(), current_column_);
  // Within range: Showing means at least one column, and SetColumn and Layout clamp the index.
  const GridColumn& column = columns_.At(current_column_);
  if (!InPlaceEditor::OpensOn(column, cell)) return;
  editor_.Open(cell, selection, column.width, measurer_);
  news_.Tell(&GridClient::EditorChanged);
}

void GridController::CloseEditor() {
  // The news depends on Close's answer, so callers need not check whether an editor is open.
  if (editor_.Close()) news_.Tell(&GridClient::EditorChanged);
}

KeyResult GridController::EditorKeyPress(GridKey key, KeyModifiers modifiers) {
  switch (InPlaceEditor::ActionOf(key, modifiers)) {
    case EditorKeyAction::Close:
      CloseEditor();
      return KeyResult::Handled;
    case EditorKeyAction::CloseAndMoveOn:
      CloseEditor();
      // The result is dropped on purpose of the return below: at the last cell the editor closes
      // and the key still counts as handled, so Tab does not leave the grid.
      TabForward();
      return KeyResult::Handled;
    case EditorKeyAction::CloseAndMove:
      CloseEditor();
      // The editor is closed by now, so this second pass reaches the grid's own commands and does
      // not return here.
      return HandleKey(key, modifiers);
    case EditorKeyAction::PassOn:
      return KeyResult::PassOn;
    case EditorKeyAction::Refuse:
      return KeyResult::Handled;
  }
  return KeyResult::Handled;
}

// [SECTION] Moving and keeping things in view

void GridController::TakeStep(ScrollAction step) {
  const int rows = Geometry().VisibleRows();
  switch (step) {
    case ScrollAction::LineUp:
      // Steps are not checked against the first or last record here; the distance goes to the set
      // as it is.
      return MoveBy(-1);
    case ScrollAction::LineDown:
      return MoveBy(1);
    case ScrollAction::PageUp:
      return MoveBy(-rows);
    case ScrollAction::PageDown:
      return MoveBy(rows);
    case ScrollAction::Top:
      dataset_->First();
      return Changed();
    case ScrollAction::Bottom:
      dataset_->Last();
      return Changed();
    case ScrollAction::Track:
    case ScrollAction::Release:
      break;  // thumb gestures, no steps
  }
}

void GridController::MoveBy(int64_t distance) {
  // A move is told back by the set (Scrolled, through the data source),
  // which keeps the record in view. A move that goes nowhere is still the
  // action's change: the user sees it was taken.
  if (distance != 0) dataset_->MoveBy(distance);
  Changed();
}

void GridController::SetColumn(int column, ColumnReveal reveal) {
  // Callers must have checked Showing: without columns the upper bound would be -1, below the
  // lower one, which std::clamp does not allow.
  current_column_ = std::clamp(column, 0, columns_.Count() - 1);
  EnsureColumnVisible(reveal);
  Changed();
}

// Widths come first, because the largest sideways offset follows from them, and the news comes
// last, when the column, top record and offset fit together again.
void GridController::Layout() {
  char_width_ = AverageCharWidth(measurer_);
  if (Showing()) {
    columns_.ApplyWidthRule(measurer_);
    current_column_ = std::clamp(current_column_, 0, columns_.Count() - 1);
  }
  KeepRecordVisible();
  ClampHOffset();
  Changed();
}

void GridController::KeepRecordVisible() {
  // An index of -1 counts as record 0. Wholly visible rows are used, so the current record does
  // not end up in the cut-off row at the bottom.
  top_ = Showing() ? TopRevealing(std::max<int64_t>(0, dataset_->CurrentIndex()), top_,
                                  Geometry().VisibleRows(), RecordCount())
                   : 0;
}

void GridController::ClampHOffset() {
  // With 500 pixels of columns, widening the data area from 300 to 450 lowers the largest offset
  // from 200 to 50.
  h_offset_ = Showing() ? std::clamp<int64_t>(h_offset_, 0, Geometry().MaxHOffset()) : 0;
}

void GridController::EnsureColumnVisible(ColumnReveal reveal) {
  h_offset_ = OffsetRevealing(columns_.Left(current_column_), columns_.Right(current_column_),
                              h_offset_, Geometry().DataWidth(), reveal);
  ClampHOffset();
}
