// The description of one table: a row of 24 fields per table column, in the
// engine's order, as the SQLite driver builds it from the answer of
// "PRAGMA %s table_info('%s')". Unset optionals are NULL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/ColumnKind.h"

struct TableColumnRow {
  std::optional<std::string> table_cat;     // 1 TABLE_CAT
  std::optional<std::string> table_schem;   // 2 TABLE_SCHEM
  std::optional<std::string> table_name;    // 3 TABLE_NAME
  std::optional<std::string> column_name;   // 4 COLUMN_NAME
  std::optional<int> data_type;             // 5 DATA_TYPE (a TZSQLType)
  std::optional<std::string> type_name;     // 6 TYPE_NAME
  std::optional<int> column_size;           // 7 COLUMN_SIZE
  std::optional<int> buffer_length;         // 8 BUFFER_LENGTH
  std::optional<int> decimal_digits;        // 9 DECIMAL_DIGITS
  std::optional<int> num_prec_radix;        // 10 NUM_PREC_RADIX
  std::optional<int> nullable;              // 11 NULLABLE (TZColumnNullableType)
  std::optional<std::string> remarks;       // 12 REMARKS
  std::optional<std::string> column_def;    // 13 COLUMN_DEF
  std::optional<int> sql_data_type;         // 14 SQL_DATA_TYPE
  std::optional<int> sql_datetime_sub;      // 15 SQL_DATETIME_SUB
  std::optional<int> char_octet_length;     // 16 CHAR_OCTET_LENGTH
  std::optional<int> ordinal_position;      // 17 ORDINAL_POSITION
  std::optional<std::string> is_nullable;   // 18 IS_NULLABLE
  std::optional<bool> auto_increment;       // 19 AUTO_INCREMENT
  std::optional<bool> case_sensitive;       // 20 CASE_SENSITIVE
  std::optional<bool> searchable;           // 21 SEARCHABLE
  std::optional<bool> writable;             // 22 WRITABLE
  std::optional<bool> definitely_writable;  // 23 DEFINITELYWRITABLE
  std::optional<bool> read_only;            // 24 READONLY
};

using TableDescription = std::vector<TableColumnRow>;
