// One cell of the grid's accessible table: a record's value in one column,
// or a column header. It knows only its place; name, role and states come
// from the grid each time they are asked for, so it holds no copy of the
// data. When the table drops it (the data set closed, the columns changed,
// the grid went away) it turns defunct.
#pragma once

#include <atk/atk.h>

#include <cstdint>

#include "toolkit/a11y/AccessibleGrid.h"

// The record number that stands for a column's header.
constexpr int64_t kHeaderRecord = -1;

// What a cell asks of the table it belongs to. The table cuts its cells off
// (GridCellAccessibleInvalidate) before it goes.
class GridCellTable {
 public:
  // The grid behind the table; null once it went away.
  virtual AccessibleGrid* TableGrid() const = 0;
  virtual int TableRows() const = 0;
  virtual int TableColumns() const = 0;
  // The header of `column` (a new reference); null when out of range.
  virtual AtkObject* RefColumnHeader(int column) = 0;
  // A cell of this table is being finalized.
  virtual void ForgetCell(AtkObject* cell) = 0;

 protected:
  ~GridCellTable() = default;
};

// A cell of `table` (the table object, held weakly, and what it answers
// through `owner`) for `record` in `column`; a new reference.
AtkObject* GridCellAccessibleNew(AtkObject* table, GridCellTable& owner, int64_t record,
                                 int column);
int64_t GridCellAccessibleRecord(AtkObject* cell);
int GridCellAccessibleColumn(AtkObject* cell);
// Cuts the cell off its table; it reports itself defunct.
void GridCellAccessibleInvalidate(AtkObject* cell);
