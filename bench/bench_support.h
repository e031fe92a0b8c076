// What the benchmarks share: running the statements that make their tables.
#pragma once

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/ZConnection.h"

// Runs one statement on a connected connection; a failure ends the
// benchmark with the engine's message.
inline void Exec(TZConnection& connection, const std::string& sql) {
  char* message = nullptr;
  if (connection.Api().exec(connection.Handle(), sql.c_str(), nullptr, nullptr, &message) !=
      SQLITE_OK) {
    std::fprintf(stderr, "%s\n", message != nullptr ? message : "exec failed");
    std::exit(1);
  }
}
