// The marks keep their share of the row as it grows with the font: 13 of 23
// pixels for a check box, 9 for the triangle, which the 12-pixel indicator
// column caps.
#include "grid/MarkSizes.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkSizesTest, CheckBoxGrowsWithTheRowAndStaysOdd) {
  const struct {
    int row, side;
  } cases[] = {
      {23, 13},  // the classic size
      {22, 13}, {24, 13}, {41, 23},
      {46, 27}, {60, 33}, {12, 7},  // small rows: as much as the row leaves room for
      {8, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckBoxSide(c.row), c.side) << c.row;
    EXPECT_EQ(CheckBoxSide(c.row) % 2, 1) << c.row;
  }
}

TEST(MarkSizesTest, TriangleGrowsWithTheRowUntilTheColumnIsFull) {
  const struct {
    int row, indicator, width, height;
  } cases[] = {
      {23, 12, 5, 9},   // the classic size
      {30, 12, 6, 11},  //
      {41, 12, 9, 17},  // Sans 20
      {46, 12, 9, 17},  // twice the resolution
      {60, 12, 9, 17},  // capped by the 12-pixel column
      {23, 4, 1, 1},    // a column with hardly any room
      {23, 2, 0, 0},    // none
  };
  for (const auto& c : cases) {
    const MarkBox box = IndicatorMarkBox(c.row, c.indicator);
    EXPECT_EQ(box.width, c.width) << c.row << " " << c.indicator;
    EXPECT_EQ(box.height, c.height) << c.row << " " << c.indicator;
  }
}

}  // namespace
