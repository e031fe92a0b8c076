// The SQLite 3 client library, loaded at run time through the dynamic
// loader and never linked. Once loaded it stays loaded for the rest of the
// process; a failed load leaves nothing behind, so the next connect tries
// again.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// The entry points the driver calls, looked up by name.
struct SqliteApi {
  decltype(&::sqlite3_open) open = nullptr;
  decltype(&::sqlite3_exec) exec = nullptr;
  decltype(&::sqlite3_free) free = nullptr;
  decltype(&::sqlite3_prepare) prepare = nullptr;
  decltype(&::sqlite3_step) step = nullptr;
  decltype(&::sqlite3_column_count) column_count = nullptr;
  decltype(&::sqlite3_column_name) column_name = nullptr;
  decltype(&::sqlite3_column_decltype) column_decltype = nullptr;
  decltype(&::sqlite3_column_text) column_text = nullptr;
  decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
  decltype(&::sqlite3_column_type) column_type = nullptr;
  decltype(&::sqlite3_finalize) finalize = nullptr;
  decltype(&::sqlite3_close) close = nullptr;
};

class SqliteLibrary {
 public:
  // The names tried when no location is given, in order.
  static constexpr const char* kDefaultNames[] = {"libsqlite3.so", "libsqlite.so"};

  // The names to try: `location` alone when it is not empty, otherwise the
  // default names.
  static std::vector<std::string> CandidateNames(const std::string& location);

  // Returns the loaded library's entry points, loading it first when no
  // library is loaded yet: the first of `names` that loads and has every
  // entry point wins, each name handed to the loader unchanged (lazy
  // binding). Throws Exception with the two-line "None of the dynamic
  // libraries ..." message when none does, after writing the loader's
  // reason for each name (dlerror()) on standard output, under "No client
  // library could be loaded:" as "  Reason=<its words>" (core/DiagnosticLines.h).
  // Once a library is loaded, `names` are not looked at again.
  static const SqliteApi& Load(const std::vector<std::string>& names);

  // The loaded library's entry points, or nullptr before the first
  // successful load.
  static const SqliteApi* Loaded();
};
