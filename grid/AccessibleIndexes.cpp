/*
 * Converts between cell positions and flat child indexes, with the headers as row -1, and caps the
 * rows so that indexes and counts fit an int.
 */
#include "grid/AccessibleIndexes.h"

#include <algorithm>
#include <limits>

namespace {
constexpr int64_t kIntMax = std::numeric_limits<int>::max();
}  // namespace

int AccessibleRows(int64_t records, int columns) {
  if (columns <= 0 || records <= 0) return 0;
  // (rows + 1) * columns cells plus the editor must stay at most INT_MAX.
  const int64_t limit = std::max<int64_t>(0, (kIntMax - 1) / columns - 1);
  // With 3 columns the limit is 2147483646 / 3 - 1 = 715827881 rows.
  return static_cast<int>(std::min(records, limit));
}

int AccessibleCellChildren(int rows, int columns) {
  if (columns <= 0 || rows < 0) return 0;
  return static_cast<int>(std::min<int64_t>((int64_t{rows} + 1) * columns, kIntMax - 1));
}

int AccessibleChildIndex(int64_t row, int64_t column, int rows, int columns) {
  if (row < -1 || row >= rows || column < 0 || column >= columns) return -1;
  // The 64-bit product cannot overflow before the range check; row 1, column 2 of 4 columns gives
  // 10, which AccessibleCellAt turns back.
  const int64_t index = (row + 1) * columns + column;
  return index < AccessibleCellChildren(rows, columns) ? static_cast<int>(index) : -1;
}

AccessibleCellPlace AccessibleCellAt(int64_t index, int rows, int columns) {
  if (index < 0 || index >= AccessibleCellChildren(rows, columns)) return {};
  return {static_cast<int>(index / columns - 1), static_cast<int>(index % columns)};
}
