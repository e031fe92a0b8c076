// The automatic columns: which fields get one, their settings, widths by
// the rule until the user resizes, screen order, and pixel offsets.
#include <gtest/gtest.h>

#include "grid/GridColumns.h"
#include "tests/dataset/memory_data_set.h"
#include "tests/grid/fixed_measurer.h"

namespace {

// A column without values is enough here, because these tests look at layout and field settings,
// not at cell contents.
ValueColumn Empty(StorageKind kind) {
  return ValueColumn(kind);
}

// Opens a set of five fields, one of them hidden, anew for each test. The tests build their own
// GridColumns from it, so a resize or move in one cannot reach another.
class GridColumnsTest : public ::testing::Test {
 protected:
  GridColumnsTest() {
    data.AddColumn("id", ftInteger, Empty(StorageKind::Integer));
    data.AddColumn("hidden", ftString, Empty(StorageKind::Text));
    data.AddColumn("name", ftString, Empty(StorageKind::Text));
    data.AddColumn("ok", ftBoolean, Empty(StorageKind::Boolean));
    data.AddColumn("price", ftFloat, Empty(StorageKind::Float));
    // Has to be assigned before Open() below, so that the settings are in place when a test calls
    // Build.
    data.on_open = [this] {
      data.FindField("hidden")->SetVisible(false);
      data.FindField("name")->SetDisplayWidth(20);
      data.FindField("name")->SetDisplayLabel("Part name");
      data.FindField("price")->SetReadOnly(true);
    };
    data.Open();
  }
  MemoryDataSet data;
  FixedMeasurer measurer{7, 20};  // c = 10
};

TEST_F(GridColumnsTest, OneColumnPerVisibleFieldWithItsSettings) {
  GridColumns columns;
  columns.Build(data, ColumnAccess::AsTheField, &measurer);
  // Stops the test on a wrong count, since the loop below reads At(0) to At(3).
  ASSERT_EQ(columns.Count(), 4);
  // Widths are display width times c = 10: the label "Part name" has 9 bytes, fewer than its
  // display width of 20, so 20 * 10 = 200. In each row the title width + 6 is smaller and does not
  // count, here 9 * 7 + 6 = 69.
  const struct {
    const char* title;
    CellStyle style;
    TAlignment alignment;
    bool read_only;
    int width;
  } expected[] = {
      {"id", CellStyle::Text, taRightJustify, false, 100},
      {"Part name", CellStyle::Text, taLeftJustify, false, 200},
      {"ok", CellStyle::CheckBox, taCenter, false, 50},
      {"price", CellStyle::Text, taRightJustify, true, 100},
  };
  for (int i = 0; i < 4; ++i) {
    const GridColumn& c = columns.At(i);
    EXPECT_EQ(c.title, expected[i].title);
    EXPECT_EQ(c.style, expected[i].style) << c.title;
    EXPECT_EQ(c.alignment, expected[i].alignment) << c.title;
    EXPECT_EQ(c.title_alignment, taLeftJustify) << c.title;
    EXPECT_EQ(c.read_only, expected[i].read_only) << c.title;
    EXPECT_EQ(c.width, expected[i].width) << c.title;
  }
  // The grid's own ReadOnly makes every column read-only.
  columns.Build(data, ColumnAccess::ReadOnly, &measurer);
  for (const GridColumn& c : columns.All()) EXPECT_TRUE(c.read_only) << c.title;
}

TEST_F(GridColumnsTest, WidthsFollowTheRuleUntilResizedByTheUser) {
  GridColumns columns;
  columns.Build(data, ColumnAccess::AsTheField, nullptr);  // no surface: c = 8
  EXPECT_EQ(columns.At(0).width, 80);
  columns.ApplyWidthRule(&measurer);  // a surface now: c = 10
  EXPECT_EQ(columns.At(0).width, 100);
  columns.Resize(2, 17);
  columns.ApplyWidthRule(nullptr);
  // One resized column freezes them all: without a surface the rule would give 10 * 8 = 80 here,
  // yet the column keeps 100.
  EXPECT_EQ(columns.At(0).width, 100);
  EXPECT_EQ(columns.At(2).width, 17);
  columns.Resize(2, -5);
  // A width below 1 is raised to 1, so a column never vanishes or turns negative.
  EXPECT_EQ(columns.At(2).width, 1);
  // The next open (Build) follows the rule again.
  columns.Build(data, ColumnAccess::AsTheField, nullptr);
  EXPECT_FALSE(columns.UserResized());
  // Back to the rule without a surface: 5 * 8 = 40.
  EXPECT_EQ(columns.At(2).width, 40);
}

TEST_F(GridColumnsTest, ScreenOrderAndOffsets) {
  GridColumns columns;
  columns.Build(data, ColumnAccess::AsTheField, &measurer);  // widths 100 200 50 100
  EXPECT_EQ(columns.TotalWidth(), 450);
  EXPECT_EQ(columns.Left(2), 300);
  EXPECT_EQ(columns.Right(2), 350);
  // A column owns its left edge but not its right one: 349 is the last pixel of column 2 and 350
  // the first of column 3. Positions outside 0 to 449 give -1.
  const struct {
    int64_t x;
    int column;
  } hits[] = {{-1, -1}, {0, 0}, {99, 0}, {100, 1}, {349, 2}, {350, 3}, {449, 3}, {450, -1}};
  for (const auto& h : hits) EXPECT_EQ(columns.IndexAt(h.x), h.column) << h.x;

  // The second argument is the index the column has after the move. The widths now run 200, 50,
  // 100, 100, so the last column starts at 350.
  columns.Move(0, 3);  // id to the end
  EXPECT_EQ(columns.At(0).title, "Part name");
  EXPECT_EQ(columns.At(3).title, "id");
  EXPECT_EQ(columns.Left(3), 350);
  columns.Move(3, 0);
  EXPECT_EQ(columns.At(0).title, "id");
  EXPECT_EQ(data.Fields()[0]->FieldName(), "id");  // the set's order never changes
  columns.Clear();
  EXPECT_TRUE(columns.Empty());
  EXPECT_EQ(columns.TotalWidth(), 0);
}

}  // namespace
