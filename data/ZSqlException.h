// Errors reported by the SQLite engine, with the engine's result code.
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
