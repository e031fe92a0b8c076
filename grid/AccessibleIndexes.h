// How the grid's table numbers its children for screen readers, whose
// indexes and counts are ints: the column headers first, then every data
// cell row by row, then the editor while it shows. A table whose cells would
// not all fit is told to readers as only its first rows: the rows beyond
// have no index, no cell and no place in the counts.
#pragma once

#include <cstdint>

// The rows readers are told of for `records` records in `columns` columns:
// every record while the headers, all cells and the editor have indexes
// below INT_MAX, as many as do otherwise; 0 without columns.
int AccessibleRows(int64_t records, int columns);

// Headers and data cells of `rows` told rows (from AccessibleRows).
int AccessibleCellChildren(int rows, int columns);

// The child index of the cell at (`row`, `column`), row -1 for the headers;
// -1 when the table of `rows` told rows has no such cell.
int AccessibleChildIndex(int64_t row, int64_t column, int rows, int columns);

// The row (-1 for the headers) and the column of the cell child `index`;
// both -1 when no cell has that index.
struct AccessibleCellPlace {
  int row = -1;
  int column = -1;
  bool operator==(const AccessibleCellPlace&) const = default;
};
AccessibleCellPlace AccessibleCellAt(int64_t index, int rows, int columns);
