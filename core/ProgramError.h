// Errors in the program's terms. Every error the user sees is one of the
// program's own classes: a failed allocation, or a container asked to grow
// beyond any memory, is running out of memory (EOutOfMemory); any other
// foreign error is an internal error, whose C++ type and text are kept for
// the diagnostic on standard output.
#pragma once

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

#include "core/Exceptions.h"

// Runs `action`; running out of memory inside it leaves as EOutOfMemory,
// every other error unchanged.
template <typename Action>
decltype(auto) OutOfMemoryAsError(Action&& action) {
  try {
    return action();
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory();
  } catch (const std::length_error&) {
    throw EOutOfMemory();
  }
}

// What a report says of an error.
struct ClassifiedError {
  std::exception_ptr error;  // the program's own error (the original when it was one)
  std::string class_name;
  std::string message;
  bool is_abort = false;  // the silent EAbort: nothing is reported
  // An internal error's cause: the original's C++ type, and its what() when
  // it has one ("std::out_of_range: vector::_M_range_check ..."). Empty for
  // the program's own errors and for running out of memory.
  std::string cause;
};

// Looks at `error` once and says what it is in the program's terms.
ClassifiedError ClassifyError(const std::exception_ptr& error);
