/*
 * Keeps each engine statement under one owner: moving or finalizing leaves a null handle behind,
 * so finalizing again does nothing.
 */
#include "data/SqliteStatement.h"

#include <utility>

#include "data/SqliteErrors.h"

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : api_(other.api_), stmt_(std::exchange(other.stmt_, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    // The statement held so far must go through its own api_ before both are overwritten.
    Finalize();
    api_ = other.api_;
    stmt_ = std::exchange(other.stmt_, nullptr);
  }
  return *this;
}

SqliteStatement SqliteStatement::Prepare(const SqliteApi& api, sqlite3* db,
                                         const std::string& sql) {
  sqlite3_stmt* stmt = nullptr;
  int rc = api.prepare(db, sql.c_str(), -1, &stmt, nullptr);
  // Owned before rc is checked, so the throw cannot leak it.
  SqliteStatement statement(&api, stmt);
  if (rc != SQLITE_OK) throw SqliteError(rc);
  return statement;
}

void SqliteStatement::Finalize() noexcept {
  if (api_ != nullptr && stmt_ != nullptr) api_->finalize(stmt_);
  stmt_ = nullptr;
}
