#include "data/ExecutedStatement.h"

#include <cstring>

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

// Whether a text column may hold binary values that its text cannot show:
// one declared without a type, or with a type that no rule of the kind
// table names (POINT, GEOMETRY, IMAGE), where applications store geometries
// and pictures. Columns whose type a rule names a string (CHAR..., VARCHAR)
// are left out: asking for the length costs a call per cell, about a
// quarter of the open of a column of short texts.
bool MayHoldBinary(const ColumnInfo& column, const char* declared) {
  if (FactsOf(column.read_kind).reading != ValueReading::String) return false;
  if (declared == nullptr) return true;
  return KindNamedByRule(TypeNameBeforeParen(declared)) != stString;
}

// The hot loop: one sqlite3_column_text per cell, in order. A column that
// may hold binary values also asks for the value's length
// (sqlite3_column_bytes, after the text, as the engine wants it): a text
// that ends before it holds a zero byte. The storage class cannot tell a
// BLOB from a text then (the text conversion has changed it), and asking
// before costs every cell another call, so any value with a zero byte
// counts as binary; a TEXT value holds one only where an application wrote
// bytes as text.
void ReadRows(ExecutedStatement& result, int rc, MemoryBudget* budget) {
  const SqliteApi& api = result.statement.Api();
  sqlite3_stmt* stmt = result.statement.Handle();
  const size_t count = result.columns.size();

  // What the loop needs of each column, with its number in the row, in two
  // lists: the columns read by their reader alone, and those that may hold
  // binary values, whose length is asked as well. A row reads the first
  // list, then the second, so that a common cell pays no test for the
  // check, and the engine's text call is a local: the loop keeps its state
  // in registers across the calls. (A test per cell and a look into three
  // vectors and the API table cost the open about 1 % of its instructions.)
  struct ColumnRead {
    const ValueReader* reader;
    ValueColumn* values;
    int column;
  };
  std::vector<ValueReader> readers;
  std::vector<ColumnRead> plain, checked;
  readers.reserve(count);
  result.values.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const ColumnInfo& column = result.columns[i];
    readers.emplace_back(column.read_kind, FieldSizeOf(column.read_kind, column.size));
    result.values.emplace_back(StorageKindOf(column.read_kind)).SetBudget(budget);
    const int number = static_cast<int>(i);
    (MayHoldBinary(column, api.column_decltype(stmt, number)) ? checked : plain)
        .push_back({&readers[i], &result.values[i], number});
  }
  const auto column_text = api.column_text;

  // Each text is read as soon as it is fetched, while the engine's copy is
  // fresh; fetching a row first and reading it after measured slower.
  while (rc == SQLITE_ROW) {
    for (const ColumnRead& read : plain)
      read.reader->Append(*read.values,
                          reinterpret_cast<const char*>(column_text(stmt, read.column)));
    for (const ColumnRead& read : checked) {
      const auto* text = reinterpret_cast<const char*>(column_text(stmt, read.column));
      if (text != nullptr) {
        const auto bytes = static_cast<size_t>(api.column_bytes(stmt, read.column));
        if (std::strlen(text) != bytes) {
          read.reader->AppendBinary(*read.values, {text, bytes});
          continue;
        }
      }
      read.reader->Append(*read.values, text);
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
