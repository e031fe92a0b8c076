// What the query knows of one result column: what the result itself gave,
// and what the match against the table description filled in.
#pragma once

#include <string>

#include "data/ColumnKind.h"

struct ColumnInfo {
  // From the result.
  std::string engine_name;  // sqlite3_column_name; empty when it gave none
  std::string label;        // unique label of the result (see FieldNaming)
  // The kind of the column's declared type: the result's, or, for a column
  // the result gave no declared type, first the kind of its first value's
  // storage class and then, when the match finds the column, the kind of
  // the type the table description declares.
  TZSQLType declared_kind = stString;
  // The kind the column's values are read with, and so its field's kind:
  // the declared kind as the result gave it, which the match leaves alone,
  // so that a number column is not shown as text cut to a few bytes.
  TZSQLType read_kind = stString;
  int size = 0;  // p from the declared type's parentheses (255 for unsized strings)
  int scale = 0;

  // From the match against the table description.
  std::string table, column_name;
  TZColumnNullableType nullable = ntNullable;
  bool auto_increment = false;
  bool read_only = false;
  bool writable = false;
};
