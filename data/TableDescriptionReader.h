// Reads the description of one table from the engine.
#pragma once

#include <sqlite3.h>

#include <string_view>

#include "data/SqliteLibrary.h"
#include "data/TableDescription.h"

// Runs "PRAGMA %s table_info('%s')" on its own statement (the caller's
// statements stay open), reads the whole answer, finalizes the statement and
// builds one description row per answer row. Engine errors propagate; a
// table the engine does not know gives an empty description.
TableDescription ReadTableDescription(const SqliteApi& api, sqlite3* db, std::string_view schema,
                                      std::string_view table);
