// Where the parts of the grid lie: rows that fit, visible columns under a
// sideways offset, hit testing and title borders.
#include <gtest/gtest.h>

#include "grid/GridGeometry.h"
#include "tests/dataset/memory_data_set.h"

namespace {

// Checks the pixel arithmetic of the grid without a controller or a window: the fixture holds
// column and metric data, and the tests that use it build a GridGeometry from that, an area size
// and a sideways offset, then query it. The expected numbers are literals worked out from the
// fixture: data starts at x = 12 and y = 18, rows are 20 high, and the three columns span 240
// pixels. Changing a metric or a column here therefore shifts expectations throughout. The last
// test needs no fixture, since OffsetRevealing works on plain pixel spans.
class GridGeometryTest : public ::testing::Test {
 protected:
  GridGeometryTest() {
    // No values are appended: the tests pass record numbers as plain arguments, so the set can
    // stay empty.
    for (const char* name : {"a", "b", "c"})
      data.AddColumn(name, ftInteger, ValueColumn(StorageKind::Integer));
    data.Open();
    columns.Build(data, ColumnAccess::AsTheField, nullptr);  // 80 pixels each
    metrics.indicator_width = 12;
    metrics.title_height = 18;
    metrics.row_height = 20;
  }
  MemoryDataSet data;
  GridColumns columns;
  // Never built, so it stands for a grid with no columns.
  GridColumns none;
  GridMetrics metrics;
};

// Whole rows round down and partial rows round up, both with a minimum of 1. A height of 18 + 110
// leaves 110 / 20 = 5.5 rows, hence 5 and 6; a height of 10 is less than the title and still gives
// 1 and 1.
TEST_F(GridGeometryTest, RowsThatFit) {
  const struct {
    int height;
    int whole;
    int partial;
  } cases[] = {{18 + 100, 5, 5}, {18 + 110, 5, 6}, {18 + 101, 5, 6}, {18 + 119, 5, 6},
               {18 + 19, 1, 1},  {18 + 21, 1, 2},  {10, 1, 1},       {0, 1, 1}};
  for (const auto& c : cases) {
    const GridGeometry g(metrics, 300, c.height, columns, 0);
    EXPECT_EQ(g.VisibleRows(), c.whole) << c.height;
    EXPECT_EQ(g.PartialRows(), c.partial) << c.height;
  }
}

// Rows of records scrolled far away keep a top an int can hold, with room
// for the row's height and window offsets: clamped at INT_MAX / 2 either way.
TEST_F(GridGeometryTest, RecordRowTopsOfFarRecordsStayWithinHalfOfInt) {
  // Unclamped, a top is 18 + (record - top) * 20: 53,687,090 rows down gives 1,073,741,818, and
  // one more row would pass 1,073,741,823. The 2^40 cases catch arithmetic cut to 32 bits, which
  // would wrap to 18 instead of reaching the limit.
  const GridGeometry g(metrics, 400, 200, columns, 0);
  const struct {
    const char* what;
    int64_t record;
    int64_t top;
    int y;
  } cases[] = {
      {"the top record", 5, 5, 18},
      {"the next", 6, 5, 38},
      {"the record above the top", 4, 5, -2},
      {"last of ten million, from the first", 9'999'999, 0, 199'999'998},
      {"first of ten million, from the last page", 0, 9'999'990, -199'999'782},
      {"the farthest below not clamped", 53'687'090, 0, 1'073'741'818},
      {"the nearest below clamped", 53'687'091, 0, 1'073'741'823},
      {"the farthest above not clamped", 0, 53'687'092, -1'073'741'822},
      {"the nearest above clamped", 0, 53'687'093, -1'073'741'824},
      {"2^40 records below", int64_t{1} << 40, 0, 1'073'741'823},
      {"2^40 records above", 0, int64_t{1} << 40, -1'073'741'824},
  };
  for (const auto& c : cases) EXPECT_EQ(g.RecordRowTop(c.record, c.top), c.y) << c.what;
}

TEST_F(GridGeometryTest, EmptyGridHasOneBlankColumnOf64) {
  const GridGeometry g(metrics, 300, 200, none, 0);
  EXPECT_EQ(g.ColumnCount(), 1);
  EXPECT_EQ(g.ColumnWidth(0), 64);
  EXPECT_EQ(g.MaxHOffset(), 0);
  EXPECT_EQ(g.VisibleColumns(), std::make_pair(0, 1));
  EXPECT_EQ(g.TitleBorderAt(12 + 63, 5), -1);  // nothing to resize
  // The blank column ends at 12 + 64 = 76, so x = 82 lies past it.
  EXPECT_EQ(g.HitTest(12 + 70, 30).area, GridArea::Outside);
}

TEST_F(GridGeometryTest, HitTesting) {
  const GridGeometry g(metrics, 200, 200, columns, 50);  // scrolled 50 pixels
  // With the offset at 50, x = 41 is data pixel 29 + 50 = 79, the last of column a, and x = 42
  // begins column b. Row 9 at y = 199 is a part row, showing only its top two pixels. A column or
  // row that does not apply is -1.
  const struct {
    int x, y;
    GridArea area;
    int column, row;
  } cases[] = {
      {5, 5, GridArea::Corner, -1, -1},
      {5, 18, GridArea::Indicator, -1, 0},
      {11, 59, GridArea::Indicator, -1, 2},
      {12, 5, GridArea::Title, 0, -1},  // column a, 50 pixels scrolled away
      {12 + 29, 30, GridArea::Cell, 0, 0},
      {12 + 30, 30, GridArea::Cell, 1, 0},
      {199, 199, GridArea::Cell, 2, 9},
      {200, 30, GridArea::Outside, -1, -1},
      {-1, 30, GridArea::Outside, -1, -1},
  };
  for (const auto& c : cases) {
    const GridHit hit = g.HitTest(c.x, c.y);
    EXPECT_EQ(hit.area, c.area) << c.x << "," << c.y;
    EXPECT_EQ(hit.column, c.column) << c.x << "," << c.y;
    EXPECT_EQ(hit.row, c.row) << c.x << "," << c.y;
  }
  EXPECT_EQ(g.VisibleColumns(), std::make_pair(0, 3));
  EXPECT_EQ(g.ColumnX(1), 12 + 80 - 50);
  // 200 - 12 = 188 pixels are left for data, so 52 of the 240 can scroll away.
  EXPECT_EQ(g.MaxHOffset(), 240 - 188);
}

TEST_F(GridGeometryTest, TitleBordersGrabTheColumnToTheirLeft) {
  const GridGeometry g(metrics, 400, 200, columns, 0);
  // The grab zone reaches 3 pixels to either side of this one: 88 to 94.
  const int border = 12 + 80 - 1;  // last pixel of column a
  EXPECT_EQ(g.TitleBorderAt(border, 5), 0);
  EXPECT_EQ(g.TitleBorderAt(border - 3, 5), 0);
  EXPECT_EQ(g.TitleBorderAt(border + 3, 5), 0);
  EXPECT_EQ(g.TitleBorderAt(border + 4, 5), -1);
  EXPECT_EQ(g.TitleBorderAt(border - 4, 5), -1);
  EXPECT_EQ(g.TitleBorderAt(12 + 240 - 1, 5), 2);
  EXPECT_EQ(g.TitleBorderAt(border, 18), -1);  // not below the titles
}

// The sideways offset once a column is current: a view 400 pixels wide.
TEST(OffsetRevealing, KeysShowTheWholeColumnClicksMoveNothingWhileAnyOfItShows) {
  const struct {
    const char* what;
    int64_t left, right, offset;
    int64_t whole, any_part;
  } cases[] = {
      {"in view", 100, 180, 50, 50, 50},
      {"cut at the right edge", 400, 480, 50, 80, 50},
      {"cut at the left edge", 20, 100, 50, 20, 50},
      {"right of the view", 900, 980, 50, 580, 580},
      {"left of the view", 0, 80, 500, 0, 0},
      // Wider than the view.
      {"wide, its right part in view", 80, 2120, 1500, 80, 1500},
      {"wide, filling the view", 80, 2120, 1000, 80, 1000},
      {"wide, right of the view", 2500, 3000, 0, 2500, 2500},
      {"wide, left of the view", 0, 2040, 2100, 0, 0},
      {"wide, its left edge in view", 300, 2340, 0, 300, 0},
  };
  // Whole scrolls the least that shows the column: a right edge at 480 needs 480 - 400 = 80. A
  // column wider than the view gets its left edge aligned instead. AnyPart keeps the offset while
  // the spans overlap, and otherwise agrees with Whole.
  for (const auto& c : cases) {
    EXPECT_EQ(OffsetRevealing(c.left, c.right, c.offset, 400, ColumnReveal::Whole), c.whole)
        << c.what;
    EXPECT_EQ(OffsetRevealing(c.left, c.right, c.offset, 400, ColumnReveal::AnyPart), c.any_part)
        << c.what;
  }
}

}  // namespace
