// The description of one table: a row per table column, in the engine's
// order, built from the answer of "PRAGMA %s table_info('%s')", holding
// what the column matching takes over into a result column. Unset
// optionals are NULL, and a NULL is not taken over.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/ColumnKind.h"

struct TableColumnRow {
  std::optional<std::string> table_name;         // the table asked for
  std::optional<std::string> column_name;        // the answer's name
  std::optional<TZSQLType> data_type;            // the kind of the declared type
  std::optional<TZColumnNullableType> nullable;  // from the answer's notnull
  std::optional<bool> auto_increment;            // an alias of the row id
  std::optional<bool> writable;
  std::optional<bool> read_only;
};

using TableDescription = std::vector<TableColumnRow>;
