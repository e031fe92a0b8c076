// A read-only query on a connection of its own to one SQLite database file,
// wired as the main window's description wires the two, for programs that
// open a table without the window. The program itself never calls it: it
// stays in data/ because the benchmarks and the fuzz targets, which link
// the data side alone, both do.
#pragma once

#include <string>
#include <vector>

#include "core/Component.h"
#include "data/ZReadOnlyQuery.h"

// Makes the query, then its connection (so that `owner` frees the
// connection first, as the window does), both owned by `owner`: the
// connection speaks "sqlite-3" to `database`, the query runs `sql`. Nothing
// is connected or opened yet; the connection is the query's Connection().
TZReadOnlyQuery& MakeQueryOnDatabase(TComponent& owner, const std::string& database,
                                     std::vector<std::string> sql);
