// Engine result codes as the user sees them: "SQL Error: <text>".
#pragma once

#include <string>
#include <string_view>

#include "data/ZSqlException.h"

// The driver's own text for a result code; "unknown error" for any code it
// does not list, negative ones included.
std::string_view SqliteErrorText(int code);

// "SQL Error: %s" with the given text in place of %s.
std::string SqlErrorMessage(std::string_view text);

// The engine error for a result code, with the driver's text for it.
EZSQLException SqliteError(int code);

// The engine error for a result code carrying the engine's own message,
// trimmed of leading and trailing blanks and control characters.
EZSQLException SqliteError(int code, std::string_view engine_message);
