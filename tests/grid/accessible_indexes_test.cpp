// The numbering of the table's children for screen readers at the limits of
// int: the row count readers are told, the last cell's index, and the
// editor's index after it, for column counts whose limit falls on or next to
// INT_MAX; and questions outside the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "grid/AccessibleIndexes.h"

namespace {

struct RowsCase {
  const char* what;
  int64_t records;
  int columns;
  int rows;  // told to readers
};

TEST(AccessibleIndexes, RowsToldAreEveryRecordWhileAllIndexesFitAnInt) {
  const RowsCase cases[] = {
      {"ten million records in 9 columns: all", 10'000'000, 9, 10'000'000},
      {"ten million records in 300 columns: as many as fit", 10'000'000, 300, 7'158'277},
      {"300 columns, exactly the most that fit", 7'158'277, 300, 7'158'277},
      {"300 columns, one more than fits", 7'158'278, 300, 7'158'277},
      {"one column: INT_MAX - 2 rows, the headers and the editor", INT64_MAX, 1, INT_MAX - 2},
      {"32767 columns: the editor's index is INT_MAX - 1", INT64_MAX, 32767, 65537},
      {"32767 columns, one record short of the limit", 65536, 32767, 65536},
      {"columns filling a third of INT_MAX - 1", 5, 715'827'882, 2},
      {"more than half of INT_MAX columns: headers only", 5, INT_MAX / 2 + 1, 0},
      {"INT_MAX columns: headers only, not a negative count", 5, INT_MAX, 0},
      {"no columns", 1000, 0, 0},
      {"no records", 0, 9, 0},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const int rows = AccessibleRows(c.records, c.columns);
    EXPECT_EQ(rows, c.rows);
    if (c.columns == 0) continue;
    // The headers and every cell told have an index; so has the editor
    // after them.
    const int cells = AccessibleCellChildren(rows, c.columns);
    // (More columns than INT_MAX - 1 cannot all be numbered; the engine
    // allows a few thousand.)
    EXPECT_EQ(cells, std::min<int64_t>((int64_t{rows} + 1) * c.columns, INT_MAX - 1));
    EXPECT_LT(cells, INT_MAX);
    if (rows == 0) continue;
    const int last = AccessibleChildIndex(rows - 1, c.columns - 1, rows, c.columns);
    EXPECT_EQ(last, cells - 1);
    EXPECT_EQ(AccessibleCellAt(last, rows, c.columns),
              (AccessibleCellPlace{rows - 1, c.columns - 1}));
    // A record beyond those told has no cell.
    EXPECT_EQ(AccessibleChildIndex(rows, 0, rows, c.columns), -1);
    EXPECT_EQ(AccessibleCellAt(cells, rows, c.columns), AccessibleCellPlace{});
  }
}

struct IndexCase {
  const char* what;
  int64_t row;
  int64_t column;
  int index;
};

TEST(AccessibleIndexes, IndexesOfCellsInAndOutsideTheTable) {
  constexpr int kRows = 7'158'277;  // the most 300 columns allow
  constexpr int kColumns = 300;
  const IndexCase cases[] = {
      {"first header", -1, 0, 0},
      {"last header", -1, kColumns - 1, kColumns - 1},
      {"first cell", 0, 0, kColumns},
      {"last cell", kRows - 1, kColumns - 1, 2'147'483'399},
      {"row above the headers", -2, 0, -1},
      {"row past the last", kRows, 0, -1},
      {"row far past int", int64_t{1} << 40, 0, -1},
      {"column past the last", 0, kColumns, -1},
      {"column far past int", 0, int64_t{1} << 40, -1},
      {"negative column", 0, -1, -1},
  };
  for (const IndexCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(AccessibleChildIndex(c.row, c.column, kRows, kColumns), c.index);
    if (c.index >= 0) {
      EXPECT_EQ(AccessibleCellAt(c.index, kRows, kColumns),
                (AccessibleCellPlace{static_cast<int>(c.row), static_cast<int>(c.column)}));
    }
  }
  for (int64_t index : {int64_t{-1}, int64_t{INT_MAX} - 2, int64_t{INT_MAX}, INT64_MAX})
    EXPECT_EQ(AccessibleCellAt(index, kRows, kColumns), AccessibleCellPlace{}) << index;
}

}  // namespace
