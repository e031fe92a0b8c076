// Owns one engine statement: finalized when the owner goes, or earlier on
// request. sqlite3_finalize(NULL) is harmless, so an empty owner is too.
#pragma once

#include <sqlite3.h>

#include <string>

#include "data/SqliteLibrary.h"

class SqliteStatement {
 public:
  SqliteStatement() = default;
  ~SqliteStatement() { Finalize(); }
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // sqlite3_prepare with the whole text, length -1 and no tail pointer.
  // Any result but 0 throws the engine error for that code (the engine's
  // message is not used).
  static SqliteStatement Prepare(const SqliteApi& api, sqlite3* db, const std::string& sql);

  int Step() { return api_->step(stmt_); }
  sqlite3_stmt* Handle() const { return stmt_; }
  const SqliteApi& Api() const { return *api_; }
  explicit operator bool() const { return stmt_ != nullptr; }

  // Finalizes now (result ignored: it repeats the last step's error).
  void Finalize() noexcept;

 private:
  SqliteStatement(const SqliteApi* api, sqlite3_stmt* stmt) : api_(api), stmt_(stmt) {}

  const SqliteApi* api_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};
