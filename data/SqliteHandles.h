// Owners for what the engine hands out besides statements: a database
// handle, closed through the loaded library when its owner goes, and a
// message the engine allocated, freed the same way.
#pragma once

#include <sqlite3.h>

#include <memory>

#include "data/SqliteLibrary.h"

struct SqliteDatabaseCloser {
  const SqliteApi* api = nullptr;
  // The result is dropped: statements are finalized before, so closing can
  // only fail on misuse.
  void operator()(sqlite3* db) const noexcept { api->close(db); }
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteDatabaseCloser>;

struct SqliteMessageFreer {
  const SqliteApi* api = nullptr;
  void operator()(char* message) const noexcept { api->free(message); }
};
using SqliteMessage = std::unique_ptr<char, SqliteMessageFreer>;
