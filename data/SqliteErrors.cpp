/*
 * Turns engine result codes into exceptions worded for the user. Both SqliteError forms build
 * their text through SqlErrorMessage and keep the numeric code; one looks the text up by code, the
 * other takes the engine's message. They return the exception, so throwing it is up to the caller.
 */
#include "data/SqliteErrors.h"

#include <array>

#include "core/ByteClasses.h"

namespace {

// Indexed by result code. The texts are the driver's, not the engine's
// sqlite3_errstr(), which words several of them differently.
constexpr std::array<std::string_view, 27> kErrorTexts = {
    "not an error",
    "SQL logic error or missing database",
    "internal SQLite implementation flaw",
    "access permission denied",
    "callback requested query abort",
    "database is locked",
    "database table is locked",
    "out of memory",
    "attempt to write a readonly database",
    "interrupted",
    "disk I/O error",
    "database disk image is malformed",
    "table or record not found",
    "database is full",
    "unable to open database file",
    "database locking protocol failure",
    "table contains no data",
    "database schema has changed",
    "too much data for one table row",
    "constraint failed",
    "datatype mismatch",
    "library routine called out of sequence",
    "kernel lacks large file support",
    "authorization denied",
    "auxiliary database format error",
    "bind index out of range",
    "file is encrypted or is not a database",
};

}  // namespace

std::string_view SqliteErrorText(int code) {
  // Codes are not masked to their low byte: the extended code 266 gives "unknown error", not the
  // text of code 10.
  if (code < 0 || code >= static_cast<int>(kErrorTexts.size())) return "unknown error";
  // The view points at a string literal and stays valid for the whole run.
  return kErrorTexts[code];
}

std::string SqlErrorMessage(std::string_view text) {
  std::string message = "SQL Error: ";
  message += text;
  return message;
}

EZSQLException SqliteError(int code) {
  return EZSQLException(SqlErrorMessage(SqliteErrorText(code)), code);
}

EZSQLException SqliteError(int code, std::string_view engine_message) {
  return EZSQLException(SqlErrorMessage(TrimBlankOrControl(engine_message)), code);
}
