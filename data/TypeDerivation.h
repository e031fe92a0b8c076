// How a column's declared type text decides its column kind, size and scale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/ColumnInfo.h"
#include "data/ColumnKind.h"

struct DerivedType {
  TZSQLType kind = stString;
  int size = 0;   // p; 255 for a string column declared without a size
  int scale = 0;  // s
};

// Upper-cases (a-z only), reads "(p[,s])" when both parentheses are present,
// tests the name before "(" against the ordered kind table, narrows sized
// integers and gives unsized strings 255.
DerivedType DeriveColumnType(std::string_view declared_type);

// The kind that the first rule of the ordered kind table matching
// `type_name` (upper-case, the part before "(") gives; nullopt when no rule
// names it, and DeriveColumnType takes it as a string.
std::optional<TZSQLType> KindNamedByRule(std::string_view type_name);

// The column information a result column of this declared type starts
// with: its kind (also the kind its values are read with), size and scale.
ColumnInfo ColumnOfDeclaredType(std::string_view declared_type);

// The type name a column without a declared type takes from the storage
// class of its first value (SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT,
// SQLITE_BLOB, SQLITE_NULL; 0 for no row): "INT", "FLOAT", "CHAR", "BLOB",
// or "" for null or no row.
std::string_view StorageClassTypeName(int storage_class);

// The declared type upper-cased (a-z only) and cut before its first "(".
std::string TypeNameBeforeParen(std::string_view declared_type);
