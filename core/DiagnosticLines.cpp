/*
 * Builds error reports from single flushed lines on standard output; a dropped error is first
 * classified, then written like any other record.
 */
#include "core/DiagnosticLines.h"

#include <cstdio>
#include <exception>
#include <string>

void WriteDiagnosticLine(std::string_view text) {
  // Written by length, since a string_view need not end in a zero byte.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void WriteErrorCause(const ClassifiedError& error) {
  if (!error.cause.empty()) WriteDiagnosticLine("  Cause=" + error.cause);
}

void WriteErrorRecord(std::string_view header, const ClassifiedError& error) {
  WriteDiagnosticLine(header);
  WriteDiagnosticLine("  Sender=" + error.class_name);
  WriteDiagnosticLine("  Exception=" + error.message);
  WriteErrorCause(error);
}

void LogDroppedError(std::string_view while_doing) noexcept {
  // Joining strings can throw, and an exception leaving a noexcept function would end the program.
  try {
    std::string header = "An error was dropped while ";
    header += while_doing;
    header += ':';
    WriteErrorRecord(header, ClassifyError(std::current_exception()));
  } catch (...) {
    // Out of memory for the words: the error goes unsaid.
  }
}
