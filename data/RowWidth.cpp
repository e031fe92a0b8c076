/*
 * Adds up a row's bytes from the facts of each column kind; the limit is checked only by a
 * separate call.
 */
#include "data/RowWidth.h"

#include "data/FieldSettings.h"
#include "data/ZSqlException.h"

int64_t ColumnWidth(TZSQLType kind, int64_t field_size) {
  const ColumnKindFacts& facts = FactsOf(kind);
  // An stString of field size 20 takes 1 + 1 + 20 = 22 bytes.
  return 1 + facts.row_bytes + (facts.row_adds_field_size ? field_size : 0);
}

int64_t RowWidth(const std::vector<ColumnInfo>& columns) {
  int64_t sum = 0;
  for (const ColumnInfo& column : columns)
    sum += ColumnWidth(column.read_kind, FieldSizeOf(column.read_kind, column.size));
  return sum;
}

void CheckRowWidth(int64_t width) {
  if (width > kMaxRowWidth)
    throw EZSQLException(
        "Row buffer width exceeded. Try using fewer or longer columns in SQL query.",
        kRowWidthErrorCode);
}
