// Matches the columns of a result to the columns of the tables its
// statement reads, and takes their flags over from the table descriptions.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ColumnInfo.h"
#include "data/LocaleUpperCase.h"
#include "data/SelectSchema.h"
#include "data/TableDescription.h"

// Answers the description of a linked table reference. The reference it
// returns must stay valid until the matching has returned; it may throw,
// and the error leaves the matching.
using TableDescriptionProvider = std::function<const TableDescription&(const TZTableRef&)>;

// Upper-cases a name for the lookup that ignores letter case.
using NameUpperCaser = std::function<std::string(std::string_view)>;

// Analyses `sql` and, when it gives a select schema, matches every column:
//  - a linked "*" stands for its table's columns, in the description's order;
//  - each column becomes unmatched (read-only, not writable, no names), then
//    takes the field reference found by its engine name (same position,
//    alias, "table.field", field name; exact, each reference used once);
//  - the reference's field is looked up in its linked table's description
//    (exact name, then both upper-cased), else in each FROM table in order,
//    by the field name or, without a reference, by the engine name; an empty
//    name finds nothing; each description's names are upper-cased at most
//    once per matching (by `upper_case`, the locale's rules unless a test
//    counts the calls), so that wide tables with long names stay linear;
//  - a found row gives the table, the name searched for, and each non-NULL
//    of declared kind, nullable kind, auto-increment, writable and read-only.
// Size, scale, read kind and engine name stay. Without a select schema
// every column stays as it is.
void MatchColumns(std::vector<ColumnInfo>& columns, std::string_view sql,
                  const TableDescriptionProvider& describe,
                  const NameUpperCaser& upper_case = LocaleUpperCase);
