#include "data/TableDescriptionReader.h"

#include <optional>
#include <string>

#include "data/ExecutedStatement.h"
#include "data/TableDescriptionBuilder.h"
#include "data/ValueReaders.h"

namespace {

// The answer's columns have no declared types, so each was read by the
// storage class of its first value: whole numbers and texts, held as
// Integer or Text (a first value of NULL reads as text too). These take a
// value back whichever of the two holds it. The engine gives no
// floating-point number or blob in this answer, so the other kinds read as
// NULL or 0.
std::optional<std::string> TextAt(const ValueColumn& column, size_t row) {
  if (row >= column.Size() || column.IsNull(row)) return std::nullopt;
  switch (column.Kind()) {
    case StorageKind::Integer:
      return std::to_string(column.IntegerAt(row));
    case StorageKind::Text:
      return std::string(column.TextAt(row));
    case StorageKind::Float:
    case StorageKind::Boolean:
    case StorageKind::DateTime:
      break;
  }
  return std::nullopt;
}

int64_t IntegerAt(const ValueColumn& column, size_t row) {
  if (row >= column.Size() || column.IsNull(row)) return 0;
  switch (column.Kind()) {
    case StorageKind::Integer:
      return column.IntegerAt(row);
    case StorageKind::Text:
      return ReadWholeNumber(column.TextAt(row));
    case StorageKind::Float:
    case StorageKind::Boolean:
    case StorageKind::DateTime:
      break;
  }
  return 0;
}

// Answer columns by position: cid, name, type, notnull, dflt_value (not
// read), pk.
enum AnswerColumn { kCid, kName, kType, kNotNull, kDefault, kPrimaryKey, kAnswerColumns };

}  // namespace

TableDescription ReadTableDescription(const SqliteApi& api, sqlite3* db, std::string_view schema,
                                      std::string_view table) {
  TableDescription description;
  {
    ExecutedStatement answer = ExecuteStatement(api, db, TableInfoStatement(schema, table));
    if (answer.values.size() < kAnswerColumns) return description;
    const size_t rows = answer.values[0].Size();
    description.reserve(rows);
    for (size_t row = 0; row < rows; ++row) {
      TableInfoAnswerRow answer_row;
      answer_row.column_name = TextAt(answer.values[kName], row).value_or("");
      answer_row.declared_type = TextAt(answer.values[kType], row).value_or("");
      answer_row.not_null = IntegerAt(answer.values[kNotNull], row);
      answer_row.primary_key_position = IntegerAt(answer.values[kPrimaryKey], row);
      description.push_back(BuildTableColumnRow(answer_row, table));
    }
  }  // the answer's statement is finalized here
  return description;
}
