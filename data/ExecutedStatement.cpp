#include "data/ExecutedStatement.h"

#include "data/FieldNaming.h"
#include "data/FieldSettings.h"
#include "data/RowWidth.h"
#include "data/SqliteErrors.h"
#include "data/TypeDerivation.h"
#include "data/ValueReaders.h"

namespace {

bool IsStepSuccess(int rc) {
  return rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE;
}

// The columns as the first step shows them. `has_row` tells whether the
// storage classes of a first row can stand in for missing declared types.
std::vector<ColumnInfo> DescribeColumns(const SqliteApi& api, sqlite3_stmt* stmt, bool has_row) {
  const int count = api.column_count(stmt);
  std::vector<ColumnInfo> columns(count);
  std::vector<std::string> names(count);
  for (int i = 0; i < count; ++i) {
    const char* name = api.column_name(stmt, i);
    names[i] = name != nullptr ? name : "";
  }
  std::vector<std::string> labels = MakeColumnLabels(names);
  for (int i = 0; i < count; ++i) {
    const char* declared = api.column_decltype(stmt, i);
    ColumnInfo& column = columns[i];
    column = ColumnOfDeclaredType(
        declared != nullptr ? std::string_view(declared)
                            : StorageClassTypeName(has_row ? api.column_type(stmt, i) : 0));
    column.engine_name = std::move(names[i]);
    column.label = std::move(labels[i]);
  }
  return columns;
}

// The hot loop: one sqlite3_column_text per cell, in order.
void ReadRows(ExecutedStatement& result, int rc, MemoryBudget* budget) {
  const SqliteApi& api = result.statement.Api();
  sqlite3_stmt* stmt = result.statement.Handle();
  const size_t count = result.columns.size();

  std::vector<ValueReader> readers;
  readers.reserve(count);
  result.values.reserve(count);
  for (const ColumnInfo& column : result.columns) {
    readers.emplace_back(column.read_kind, FieldSizeOf(column.read_kind, column.size));
    result.values.emplace_back(StorageKindOf(column.read_kind)).SetBudget(budget);
  }

  // Each text is read as soon as it is fetched, while the engine's copy is
  // fresh; fetching a row first and reading it after measured slower.
  while (rc == SQLITE_ROW) {
    for (size_t i = 0; i < count; ++i) {
      const auto* text = reinterpret_cast<const char*>(api.column_text(stmt, static_cast<int>(i)));
      readers[i].Append(result.values[i], text);
    }
    rc = result.statement.Step();
    if (!IsStepSuccess(rc)) throw SqliteError(rc);
  }
  for (ValueColumn& values : result.values) {
    values.SetBudget(nullptr);
    values.ShrinkToFit();
  }
}

}  // namespace

ExecutedStatement ExecuteStatement(const SqliteApi& api, sqlite3* db, const std::string& sql,
                                   MemoryBudget* budget) {
  ExecutedStatement result;
  result.statement = SqliteStatement::Prepare(api, db, sql);

  // On every failure from here the statement is finalized as the result
  // unwinds: a query that failed to open holds no engine statement.
  int rc = result.statement.Step();
  if (!IsStepSuccess(rc)) throw SqliteError(rc);

  result.columns = DescribeColumns(api, result.statement.Handle(), rc == SQLITE_ROW);
  CheckRowWidth(RowWidth(result.columns));
  ReadRows(result, rc, budget);
  return result;
}
