// The error classes every layer raises. Each carries the message text the
// user sees; ClassName() is what diagnostics print for the error object.
//
// Their names, like TDataSet's and ftString's, are fixed: they are the
// names of the library whose behaviour the program reproduces, or of the
// classes a stored window description names. Everything the project adds
// is named plainly (GridController, ValueColumn); CONTRIBUTING.md "Names" says which
// is which.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

// Silent: ends the handler that raised it, nothing is reported.
class EAbort : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EAbort"; }
};

// Errors of the data-set model ("%s : %s" with the component's name first).
class EDatabaseError : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EDatabaseError"; }
};

// A stored window description that cannot be found.
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
  const char* ClassName() const noexcept override { return "EResNotFound"; }
};

// Memory ran out: an allocation failed, or a result would not fit in the
// memory the system had available when it began to be read.
class EOutOfMemory : public Exception {
 public:
  EOutOfMemory() : Exception("Out of memory") {}
  const char* ClassName() const noexcept override { return "EOutOfMemory"; }
};
