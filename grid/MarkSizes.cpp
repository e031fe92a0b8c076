#include "grid/MarkSizes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kClassicCheckSide = 13;
constexpr int kClassicMarkHeight = 9;
constexpr int kIndicatorMargin = 1;  // on each side of the mark, inside the column's line

int OddAtMost(int n) {
  return n % 2 == 0 ? n - 1 : n;
}

// `classic` scaled from the classic row to `row_height`, to the nearest odd
// number.
int InProportion(int classic, int row_height) {
  const double exact = static_cast<double>(classic) * row_height / kClassicRowHeight;
  return 2 * static_cast<int>(std::lround((exact - 1) / 2)) + 1;
}

}  // namespace

int CheckBoxSide(int row_height) {
  return std::min(InProportion(kClassicCheckSide, row_height), OddAtMost(row_height - 3));
}

MarkBox IndicatorMarkBox(int row_height, int indicator_width) {
  const int room = std::max(0, indicator_width - 2 * kIndicatorMargin - 1);
  int height = std::min(InProportion(kClassicMarkHeight, row_height), OddAtMost(row_height - 3));
  int width = height / 2 + 1;
  if (width > room) {
    width = room;
    height = 2 * width - 1;
  }
  return {std::max(0, width), std::max(0, height)};
}
