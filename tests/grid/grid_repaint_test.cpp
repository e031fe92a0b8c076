// What a change of the grid's view draws again (RepaintBetween): a model
// screen, each pixel tagged with what a whole repaint would put there, is
// brought from one state to the next by the repaint alone (pixels moved,
// then areas drawn) and must then equal the whole repaint of the new state;
// and the repaint must stay small where little changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grid/GridRepaint.h"
#include "tests/grid/grid_fixture.h"

namespace {

// One pixel as a whole repaint would draw it: what it belongs to and where
// it lies inside that, so that a wrong move or a missed cell shows.
using Tag = std::string;

class RepaintTest : public GridFixture {
 protected:
  // Every pixel of the cell area as PaintGrid would draw it now.
  std::vector<Tag> Whole() const {
    const GridGeometry g = grid.Geometry();
    const GridMetrics& m = g.Metrics();
    std::vector<Tag> screen;
    screen.reserve(static_cast<size_t>(g.Width()) * g.Height());
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x) screen.push_back(TagAt(m, x, y));
    return screen;
  }

  Tag TagAt(const GridMetrics& m, int x, int y) const {
    const bool title = y < m.title_height;
    const int row = title ? -1 : (y - m.title_height) / m.row_height;
    const std::string in_row = std::to_string(title ? y : (y - m.title_height) % m.row_height);
    if (x < m.indicator_width) {
      if (title) return "corner";
      const bool shown = row < grid.RowsShown();
      return "indicator " + std::to_string(x) + "," + in_row +
             (shown && grid.IndicatorMarked(row) ? " marked" : "");
    }
    const int64_t offset = x - m.indicator_width + grid.HOffset();
    const std::optional<int64_t> marker = grid.DropMarkerX();
    if (title && marker && x >= *marker - 2 && x < *marker + 1) return "marker";
    const int column = grid.Showing() ? grid.Columns().IndexAt(offset) : -1;
    if (column < 0) return "background";
    const std::string in_cell = std::to_string(offset - grid.Columns().Left(column)) + "," + in_row;
    if (title) return "title " + grid.TitleCell(column).text + " " + in_cell;
    if (row >= grid.RowsShown()) return "background";
    const CellContent content = grid.DataCell(row, column);
    std::string tag = "cell " + content.text + " " + std::to_string(int(content.check)) + " " +
                      std::to_string(grid.RecordAtRow(row)) + " " + in_cell;
    if (grid.IsCurrentCell(row, column))
      tag += grid.Focused() && !grid.EditorOpen() ? " current focused" : " current";
    return tag;
  }

  // The model screen after `repaint`, from `before`, with `after` the whole
  // repaint of the new state; counts the pixels drawn.
  std::vector<Tag> Apply(const std::vector<Tag>& before, const std::vector<Tag>& after,
                         const GridRepaint& repaint, int64_t& drawn) const {
    const int width = grid.Geometry().Width();
    const int height = grid.Geometry().Height();
    drawn = 0;
    if (repaint.whole) {
      drawn = int64_t{width} * height;
      return after;
    }
    std::vector<Tag> screen = before;
    const GridRect& moved = repaint.moved;
    auto inside = [](const GridRect& r, int64_t x, int64_t y) {
      return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    // As the X server copies: every pixel of `moved`, wherever it lands.
    if (repaint.dx != 0 || repaint.dy != 0) {
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const int64_t from_x = x - repaint.dx, from_y = y - repaint.dy;
          if (inside(moved, from_x, from_y))
            screen[y * width + x] = before[from_y * width + from_x];
        }
    }
    std::vector<bool> painted(screen.size(), false);
    for (const GridRect& area : repaint.areas)
      for (int64_t y = area.y; y < area.y + area.height; ++y)
        for (int64_t x = area.x; x < area.x + area.width; ++x) {
          EXPECT_TRUE(inside({0, 0, width, height}, x, y)) << x << "," << y;
          screen[y * width + x] = after[y * width + x];
          painted[y * width + x] = true;
        }
    for (bool p : painted) drawn += p ? 1 : 0;
    return screen;
  }

  struct Step {
    const char* what;
    std::function<void()> act;
    // The most the step may draw: 0 for nothing, -1 for anything.
    int64_t most_drawn;
  };

  // Runs `steps` in turn; after each, the repaint from the picture before
  // must leave the model screen as a whole repaint would.
  void Run(const std::vector<Step>& steps) {
    std::vector<Tag> screen = Whole();
    GridPicture shown = grid.Picture();
    for (const Step& step : steps) {
      step.act();
      const GridPicture now = grid.Picture();
      const GridRepaint repaint = RepaintBetween(shown, now);
      const std::vector<Tag> after = Whole();
      int64_t drawn = 0;
      screen = Apply(screen, after, repaint, drawn);
      ASSERT_EQ(screen.size(), after.size()) << step.what;
      size_t differing = 0, first = 0;
      for (size_t i = 0; i < screen.size(); ++i)
        if (screen[i] != after[i] && differing++ == 0) first = i;
      const int width = grid.Geometry().Width();
      EXPECT_EQ(differing, 0u) << step.what << ": first at " << first % width << ","
                               << first / width << ": " << screen[first] << " instead of "
                               << after[first];
      if (step.most_drawn == 0) {
        EXPECT_TRUE(repaint.Nothing()) << step.what;
      }
      if (step.most_drawn >= 0) {
        EXPECT_LE(drawn, step.most_drawn) << step.what;
      }
      screen = after;  // a failure above stays with its step
      shown = now;
    }
  }

  std::function<void()> Key(GridKey key, KeyModifiers modifiers = {}) {
    return [this, key, modifiers] { grid.KeyPress(key, modifiers); };
  }
};

// Four columns of 80 pixels beside a 12-pixel indicator; rows of 20.
constexpr int64_t kCell = 80 * kRow;
constexpr int64_t kIndicator = 12 * kRow;

TEST_F(RepaintTest, KeysWheelAndClicksDrawOnlyWhatChanged) {
  OpenRecords(40, 5, 300);  // 288 pixels of data: the last column is cut
  grid.FocusChanged(true);
  const int64_t row = 300 * kRow;
  const int64_t anything = -1;
  Run({
      {"Down", Key(GridKey::Down), 2 * kCell + 2 * kIndicator},
      {"Down again", Key(GridKey::Down), 2 * kCell + 2 * kIndicator},
      {"Right", Key(GridKey::Right), 2 * kCell},
      {"Left", Key(GridKey::Left), 2 * kCell},
      {"Up", Key(GridKey::Up), 2 * kCell + 2 * kIndicator},
      {"Down to the last row", Key(GridKey::Down), 2 * kCell + 2 * kIndicator},
      {"Down to the second-last row", Key(GridKey::Down), 2 * kCell + 2 * kIndicator},
      {"Down to the last whole row", Key(GridKey::Down), 2 * kCell + 2 * kIndicator},
      // The rows move up one; the new bottom rows and the two cells draw.
      {"Down that scrolls", Key(GridKey::Down), 2 * row + 2 * kCell + 2 * kIndicator},
      {"Down that scrolls again", Key(GridKey::Down), 2 * row + 2 * kCell + 2 * kIndicator},
      {"a wheel notch", [this] { grid.Wheel(1); }, 2 * row + 2 * kCell + 2 * kIndicator},
      {"three notches up", [this] { grid.Wheel(-3); }, anything},
      {"Page Down", Key(GridKey::PageDown), anything},
      {"Page Up", Key(GridKey::PageUp), anything},
      {"a click on another cell", [this] { Click(2, 1); }, 2 * kCell + 2 * kIndicator},
      {"a click on the indicator of the current row",
       [this] {
         const int y = CellPoint(2, 0).second;
         grid.MousePress(2, y, MouseButton::Left);
         grid.MouseRelease(2, y, MouseButton::Left);
       },
       0},
      {"the focus goes", [this] { grid.FocusChanged(false); }, kCell},
      {"the focus comes back", [this] { grid.FocusChanged(true); }, kCell},
      {"a click on the current cell opens the editor", [this] { Click(2, 1); }, kCell},
      {"Escape closes it", Key(GridKey::Escape), kCell},
      {"Right to the cut column scrolls sideways", Key(GridKey::Right), anything},
      {"Right again", Key(GridKey::Right), anything},
      {"the sideways wheel back", [this] { grid.HorizontalWheel(-1); }, anything},
      {"Ctrl+End", Key(GridKey::End, {false, true}), anything},
      {"Down on the last record", Key(GridKey::Down), 0},
      {"a wheel notch at the end", [this] { grid.Wheel(1); }, 0},
      {"Ctrl+Home", Key(GridKey::Home, {false, true}), anything},
      {"Up on the first record", Key(GridKey::Up), 0},
      {"a wheel notch up at the top", [this] { grid.Wheel(-1); }, 0},
      {"the thumb let go where it was", [this] { grid.VerticalScroll(ScrollAction::Release, 0); },
       0},
      {"a typed character", Key(GridKey::Character), 0},
  });
}

TEST_F(RepaintTest, ResizesDragsAndNewDataDrawTheWholeArea) {
  OpenRecords(40, 5, 300);
  grid.KeyPress(GridKey::Down);
  const int border = static_cast<int>(grid.Geometry().ColumnX(0)) + 80 - 1;
  Run({
      {"a column widened",
       [&] {
         grid.MousePress(border, 5, MouseButton::Left);
         grid.MouseMotion(border + 10, 5, LeftButton::Held);
         grid.MouseRelease(border + 30, 5, MouseButton::Left);
       },
       -1},
      {"a title dragged, still held",
       [&] {
         grid.MousePress(CellPoint(0, 0).first, 5, MouseButton::Left);
         grid.MouseMotion(CellPoint(0, 2).first, 5, LeftButton::Held);
       },
       -1},
      {"and dropped", [&] { grid.MouseRelease(CellPoint(0, 2).first, 5, MouseButton::Left); }, -1},
      {"the area grows", [this] { grid.SetSize(320, 8 * kRow); }, -1},
      {"the area shrinks", [this] { grid.SetSize(200, 3 * kRow + 7); }, -1},
      {"Down that scrolls under a part row", Key(GridKey::Down), -1},
      {"Down again", Key(GridKey::Down), -1},
      {"the set reopened",
       [this] {
         data.Close();
         data.Open();
       },
       -1},
      {"and closed", [this] { data.Close(); }, -1},
  });
  const GridPicture closed = grid.Picture();
  grid.SetSize(300, 6 * kRow);
  EXPECT_TRUE(RepaintBetween(closed, grid.Picture()).whole);
}

// The repaint itself, for the moves a user makes most.
TEST(RepaintBetweenTest, MovesAndScrolls) {
  GridPicture shown;
  shown.width = 300;
  shown.height = 20 + 5 * 20 + 7;  // five whole rows and a part
  shown.metrics = {12, 20, 20};
  shown.showing = true;
  shown.record_count = 100;
  shown.columns = {{nullptr, 80}, {nullptr, 80}, {nullptr, 80}, {nullptr, 80}};
  shown.top = 10;
  shown.current_row = 1;
  shown.current_column = 1;
  shown.focus_frame = true;

  EXPECT_TRUE(RepaintBetween(shown, shown).Nothing());
  GridPicture unseen;  // nothing on screen yet
  EXPECT_TRUE(RepaintBetween(unseen, shown).whole);

  GridPicture down = shown;
  down.current_row = 2;
  GridRepaint r = RepaintBetween(shown, down);
  EXPECT_FALSE(r.whole);
  EXPECT_EQ(r.dx, 0);
  EXPECT_EQ(r.dy, 0);
  EXPECT_EQ(r.areas, (std::vector<GridRect>{
                         {92, 40, 80, 20}, {92, 60, 80, 20}, {0, 40, 12, 20}, {0, 60, 12, 20}}));

  // Down on the last whole row: the rows move up one, the current cell stays
  // on the same screen row.
  GridPicture scrolled = shown;
  scrolled.top = 11;
  scrolled.current_row = 4;
  shown.current_row = 4;
  r = RepaintBetween(shown, scrolled);
  EXPECT_EQ(r.moved, (GridRect{0, 40, 300, 87}));
  EXPECT_EQ(r.dy, -20);
  EXPECT_EQ(r.areas, (std::vector<GridRect>{{0, 107, 300, 20},
                                            {92, 80, 80, 20},
                                            {92, 100, 80, 20},
                                            {0, 80, 12, 20},
                                            {0, 100, 12, 20}}));

  // Up on the top row: the rows move down one.
  GridPicture up = shown;
  up.top = 9;
  up.current_row = 0;
  shown.current_row = 0;
  r = RepaintBetween(shown, up);
  EXPECT_EQ(r.moved, (GridRect{0, 20, 300, 87}));
  EXPECT_EQ(r.dy, 20);
  EXPECT_EQ(r.areas.front(), (GridRect{0, 20, 300, 20}));
  shown.current_row = 4;

  // A page: nothing worth moving; the rows draw, the titles stay.
  scrolled.top = 16;
  r = RepaintBetween(shown, scrolled);
  EXPECT_EQ(r.dy, 0);
  EXPECT_EQ(r.areas.front(), (GridRect{0, 20, 300, 107}));

  // Sideways and down at once: the whole area.
  GridPicture both = scrolled;
  both.h_offset = 5;
  EXPECT_TRUE(RepaintBetween(shown, both).whole);
  // Sideways alone: the data columns, titles too, move left.
  both = shown;
  both.h_offset = 30;
  r = RepaintBetween(shown, both);
  EXPECT_EQ(r.moved, (GridRect{42, 0, 258, 127}));
  EXPECT_EQ(r.dx, -30);
  EXPECT_EQ(r.areas, (std::vector<GridRect>{{270, 0, 30, 127}}));

  for (auto change : std::vector<std::function<void(GridPicture&)>>{
           [](GridPicture& p) { p.width = 301; },
           [](GridPicture& p) { p.height = 130; },
           [](GridPicture& p) { p.metrics.row_height = 21; },
           [](GridPicture& p) { p.content = 1; },
           [](GridPicture& p) { p.record_count = 99; },
           [](GridPicture& p) { p.columns[2].width = 81; },
           [](GridPicture& p) { p.drop_marker = 92; },
           [](GridPicture& p) { p.showing = false; },
       }) {
    GridPicture changed = shown;
    change(changed);
    EXPECT_TRUE(RepaintBetween(shown, changed).whole);
  }
}

}  // namespace
