/*
 * Turns one table_info answer row into a description row, and joins the texts for asking for a
 * description and keeping it.
 */
#include "data/TableDescriptionBuilder.h"

#include "data/TypeDerivation.h"

TableColumnRow BuildTableColumnRow(const TableInfoAnswerRow& answer, std::string_view table) {
  const DerivedType derived = DeriveColumnType(answer.declared_type);
  const bool not_null = answer.not_null != 0;

  TableColumnRow row;
  row.table_name = std::string(table);
  row.column_name = answer.column_name;
  // Only the kind is taken over; the derived size and scale are dropped, so VARCHAR(40) gives just
  // stString.
  row.data_type = derived.kind;
  row.nullable = not_null ? ntNoNulls : ntNullable;
  // Only a column declared exactly INTEGER as the first key column is an
  // alias of the row id; "INT PRIMARY KEY" is not.
  row.auto_increment =
      answer.primary_key_position == 1 && TypeNameBeforeParen(answer.declared_type) == "INTEGER";
  row.writable = true;
  row.read_only = false;
  return row;
}

std::string TableInfoStatement(std::string_view schema, std::string_view table) {
  std::string statement = "PRAGMA ";
  if (!schema.empty()) {
    statement += schema;
    statement += '.';
  }
  statement += " table_info('";
  statement += table;
  statement += "')";
  return statement;
}

std::string TableDescriptionKey(std::string_view catalog, std::string_view schema,
                                std::string_view table, std::string_view column_pattern) {
  std::string key = "get-columns:";
  // An empty part still adds its colon, keeping positions fixed: table bauteil alone gives
  // "get-columns:::bauteil:".
  for (std::string_view part : {catalog, schema, table}) {
    key += part;
    key += ':';
  }
  key += column_pattern;
  return key;
}
