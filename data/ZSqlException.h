// Errors reported by the SQLite engine, with the engine's result code.
//
// One failure of the driver's own shares this class: a result row wider
// than the driver holds (RowWidth.h). The driver this program reproduces
// raises it as an engine error, so whoever catches the engine's errors
// catches it too; its code, 0 ("not an error"), which no failing engine
// call gives, tells it apart.
#pragma once

#include "core/Exceptions.h"

class EZSQLException : public Exception {
 public:
  EZSQLException(std::string message, int error_code)
      : Exception(std::move(message)), error_code_(error_code) {}
  int ErrorCode() const noexcept { return error_code_; }
  const char* ClassName() const noexcept override { return "EZSQLException"; }

 private:
  int error_code_;
};
