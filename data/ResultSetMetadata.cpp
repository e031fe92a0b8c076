/*
 * Fills in the column flags by handing the columns to MatchColumns with the statement text and
 * table descriptions kept since construction; IsNullable then overrides the matched nullability
 * for auto-increment columns.
 */
#include "data/ResultSetMetadata.h"

TZSQLiteResultSetMetadata::TZSQLiteResultSetMetadata(std::vector<ColumnInfo> columns,
                                                     std::string sql,
                                                     TableDescriptionProvider describe)
    : TZAbstractResultSetMetadata(std::move(columns)),
      sql_(std::move(sql)),
      describe_(std::move(describe)) {}

TZColumnNullableType TZSQLiteResultSetMetadata::IsNullable(int column) const {
  const ColumnInfo& info = Loaded(column);
  return info.auto_increment ? ntNullable : info.nullable;
}

void TZSQLiteResultSetMetadata::LoadColumns(std::vector<ColumnInfo>& columns) {
  MatchColumns(columns, sql_, describe_);
}
