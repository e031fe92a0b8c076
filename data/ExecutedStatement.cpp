#include "data/ExecutedStatement.h"

#include "data/FieldNaming.h"
#include "data/FieldSettings.h"
#include "data/ReadingText.h"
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
    if (const char* name = api.column_name(stmt, i))
      names[i].assign(name, reading::CountText(name));
  }
  std::vector<std::string> labels = MakeColumnLabels(names);
  for (int i = 0; i < count; ++i) {
    const char* declared = api.column_decltype(stmt, i);
    ColumnInfo& column = columns[i];
    column = ColumnOfDeclaredType(
        declared != nullptr ? std::string_view(declared, reading::CountText(declared))
                            : StorageClassTypeName(has_row ? api.column_type(stmt, i) : 0));
    column.engine_name = std::move(names[i]);
    column.label = std::move(labels[i]);
  }
  return columns;
}

// Whether a column's values are checked for a zero byte after their first,
// which makes them binary values that their text cannot show: a yes/no
// column, where "yes" and a zero byte would pass for yes; a text column
// declared with a type that no rule of the kind table names (POINT,
// GEOMETRY, IMAGE), where applications store geometries and pictures; and
// a column declared with no type, whatever kind its first value gave it (a
// table of map data whose first row holds a number). Asking for the length
// costs a call per cell, about 190 instructions with the count: a third
// of the open of a column of short texts, 0.03 of open_vs_floor per column
// of the benchmark table (bench/README.md). So the other columns are left
// out: text columns whose type a rule names (CHAR..., VARCHAR), numbers,
// dates and times. A value whose text is empty is looked at in every column
// (ValueReader).
bool ChecksZeroBytes(const ColumnInfo& column, const char* declared) {
  if (declared == nullptr) return true;
  if (FactsOf(column.read_kind).reading == ValueReading::Boolean) return true;
  if (FactsOf(column.read_kind).reading != ValueReading::String) return false;
  const std::string_view type(declared, reading::CountText(declared));
  return KindNamedByRule(TypeNameBeforeParen(type)) != stString;
}

// The hot loop: one sqlite3_column_text per cell, in order; the readers
// ask the engine again only about a NULL and an empty text. A column
// checked for zero bytes also asks for the value's length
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
    readers.back().ReadsFrom(api, stmt, static_cast<int>(i));
    result.values.emplace_back(StorageKindOf(column.read_kind)).SetBudget(budget);
    const int number = static_cast<int>(i);
    (ChecksZeroBytes(column, api.column_decltype(stmt, number)) ? checked : plain)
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
        if (bytes > reading::CountText(text)) {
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
