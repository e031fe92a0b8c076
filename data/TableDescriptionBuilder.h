// Builds the table description rows from the engine's answer to
// "PRAGMA %s table_info('%s')", and the texts that go with asking for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/TableDescription.h"

// What the description takes of one row of the table_info answer, whose
// columns are used by position: cid, name, type, notnull, dflt_value
// (not taken), pk. The rows come in the columns' order, so the column
// number (cid) is not taken either.
struct TableInfoAnswerRow {
  std::string column_name;                // 2 name
  std::string declared_type;              // 3 type ("" when declared without one)
  std::int64_t not_null = 0;              // 4 notnull
  std::int64_t primary_key_position = 0;  // 6 pk
};

// The description row of one answer row, for the table `table`.
TableColumnRow BuildTableColumnRow(const TableInfoAnswerRow& answer, std::string_view table);

// "PRAGMA %s table_info('%s')": the schema followed by "." or nothing, and
// the table name unchanged; "PRAGMA  table_info('bauteil')" for no schema.
std::string TableInfoStatement(std::string_view schema, std::string_view table);

// The key a connection keeps a description under:
// "get-columns:%s:%s:%s:%s" of catalog, schema, table and column pattern.
std::string TableDescriptionKey(std::string_view catalog, std::string_view schema,
                                std::string_view table, std::string_view column_pattern = {});
