// Table descriptions and result columns for the matching tests, built the
// way the query builds them: description rows from table_info answer rows.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/ColumnInfo.h"
#include "data/ColumnMatching.h"
#include "data/TableDescriptionBuilder.h"
#include "data/TypeDerivation.h"
#include "data/ZSqlException.h"

// One table column as CREATE TABLE would declare it.
struct DeclaredColumn {
  std::string name;
  std::string type;
  bool not_null = false;
  int primary_key_position = 0;
};

inline TableDescription Describe(const std::string& table,
                                 const std::vector<DeclaredColumn>& columns) {
  TableDescription description;
  for (const DeclaredColumn& c : columns)
    description.push_back(
        BuildTableColumnRow({c.name, c.type, c.not_null ? 1 : 0, c.primary_key_position}, table));
  return description;
}

// CREATE TABLE bauteil (id INTEGER NOT NULL PRIMARY KEY,
//                       name VARCHAR(20) NOT NULL, note TEXT)
inline TableDescription Bauteil() {
  return Describe("bauteil",
                  {{"id", "INTEGER", true, 1}, {"name", "VARCHAR(20)", true}, {"note", "TEXT"}});
}

// A result column as the execution leaves it: engine name, label and the
// kind derived from the declared type (or from a storage class).
inline ColumnInfo ResultColumn(const std::string& engine_name, const std::string& type = "") {
  ColumnInfo column;
  column.engine_name = engine_name;
  column.label = engine_name;
  const DerivedType derived = DeriveColumnType(type);
  column.declared_kind = column.read_kind = derived.kind;
  column.size = derived.size;
  column.scale = derived.scale;
  return column;
}

inline std::vector<ColumnInfo> ResultColumns(std::initializer_list<const char*> names) {
  std::vector<ColumnInfo> columns;
  for (const char* name : names) columns.push_back(ResultColumn(name));
  return columns;
}

// Answers descriptions by table name (unknown tables are empty), counts the
// requests, and throws for the tables listed in `failing`.
class FakeDescriptions {
 public:
  std::map<std::string, TableDescription> tables;
  std::vector<std::string> failing;
  std::vector<std::string> requests;

  TableDescriptionProvider Provider() {
    return [this](const TZTableRef& ref) -> const TableDescription& {
      requests.push_back(ref.table);
      for (const std::string& name : failing)
        if (name == ref.table) throw EZSQLException("SQL Error: database is locked", 5);
      return tables[ref.table];
    };
  }
};
