// What the analysis of a SELECT statement's text finds: the tables it reads
// and the fields it selects, each field linked to its table where it can be.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TZTableRef {
  std::string catalog;
  std::string schema;
  std::string table;
  std::string alias;

  bool operator==(const TZTableRef&) const = default;
};

struct TZFieldRef {
  bool is_field = true;  // false for an expression, which only has an alias
  std::string catalog;
  std::string schema;
  std::string table;
  std::string field;  // "*" for all fields
  std::string alias;
  // Index into TZSelectSchema::tables of the linked table reference.
  std::optional<std::size_t> linked_table;
  bool used = false;  // set by the column matching

  bool operator==(const TZFieldRef&) const = default;
};

struct TZSelectSchema {
  std::vector<TZFieldRef> fields;  // in select-list order
  std::vector<TZTableRef> tables;  // in FROM-list order
};

// Analyses `sql` without the engine. Contract:
//  - The tokens (SqlTokenizer) are split into sections at SELECT, UPDATE,
//    DELETE, INSERT, FROM, WHERE, INTO, GROUP BY, HAVING, ORDER BY,
//    FOR UPDATE, LIMIT and OFFSET, in any letter case and outside brackets.
//  - No schema unless the first section is SELECT (or the first has no
//    keyword and the second is SELECT) and there is a FROM section.
//  - The select list gives field references (expressions only when they
//    end with an alias), the FROM list table references; join words end a
//    table item and ON conditions are passed over.
//  - Double-quoted names lose their quotes; a "*" without table becomes one
//    "*" per table reference; qualified fields link to their table by
//    schema and table, or by alias, else by table name.
std::optional<TZSelectSchema> AnalyseSelect(std::string_view sql);
