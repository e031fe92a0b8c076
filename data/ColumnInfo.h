// What the query knows of one result column: what the result itself gave,
// and what the match against the table description filled in.
#pragma once

#include <optional>
#include <string>

#include "data/ColumnKind.h"

struct ColumnInfo {
  // From the result.
  std::string engine_name;  // sqlite3_column_name; empty when it gave none
  std::string label;        // unique label of the result (see FieldNaming)
  TZSQLType kind = stString;
  int size = 0;  // p from the declared type's parentheses (255 for unsized strings)
  int scale = 0;
  // Kind by which values are read from the engine's text; equals `kind`
  // unless the match replaced the kind of a column declared without a type.
  TZSQLType value_kind = stString;

  // From the match against the table description.
  std::string catalog, schema, table, column_name;
  TZColumnNullableType nullable = ntNullable;
  bool auto_increment = false;
  bool case_sensitive = false;
  bool searchable = false;
  bool read_only = false;
  bool writable = false;
  bool definitely_writable = false;
  std::optional<std::string> default_value;
};
