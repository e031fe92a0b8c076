// One cell of the grid's accessible table: a record's value in one column,
// or a column header. It knows only its place; name, role and states come
// from the grid each time they are asked for, so it holds no copy of the
// data. When the table drops it (the data set closed, the columns changed,
// the grid went away) it turns defunct.
#pragma once

#include <atk/atk.h>

#include <cstdint>

#include "toolkit/a11y/CellHost.h"

// The record number that stands for a column's header.
constexpr int64_t kHeaderRecord = -1;

// A cell of `table` (the table object, not held, and what it answers
// through `host`) for `record` in `column`; a new reference. The table cuts
// the cell off before it goes.
AtkObject* GridCellAccessibleNew(AtkObject* table, CellHost& host, int64_t record, int column);
int64_t GridCellAccessibleRecord(AtkObject* cell);
int GridCellAccessibleColumn(AtkObject* cell);
// Cuts the cell off its table; it reports itself defunct.
void GridCellAccessibleInvalidate(AtkObject* cell);
