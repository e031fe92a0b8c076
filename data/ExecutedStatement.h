// Runs one statement and reads its whole result into memory, typed by the
// columns' declared types.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "data/ColumnInfo.h"
#include "data/SqliteStatement.h"
#include "dataset/MemoryBudget.h"
#include "dataset/ValueColumn.h"

struct ExecutedStatement {
  // Still open after the last row; its owner finalizes it.
  SqliteStatement statement;
  // From the first step: engine name, label, kind, size and scale; the
  // match against a table description has not run.
  std::vector<ColumnInfo> columns;
  // One per column, every row, each value read by its column's read_kind.
  std::vector<ValueColumn> values;
};

// Prepares `sql` and steps through the whole result:
//  - a failing prepare throws the error for its code;
//  - a first step other than a row or done finalizes and throws the error
//    for its code; so does any later failing step;
//  - after the first step the columns are made from the names and declared
//    types (a column without one takes the storage class of its first
//    value), and a row wider than the limit throws before more is read;
//  - the values' memory is charged to `budget` (when given) as it is
//    allocated, and passing the budget throws EOutOfMemory; the result is
//    detached from the budget before it is returned.
ExecutedStatement ExecuteStatement(const SqliteApi& api, sqlite3* db, const std::string& sql,
                                   MemoryBudget* budget = nullptr);
