// The diagnostic the program writes on standard output about an error: a
// line that says what happened, then the error's own lines, indented by two
// blanks like the stack trace's "  $<address>" lines that may follow.
#pragma once

#include <string_view>

#include "core/ProgramError.h"

// One line, written at once (standard output may be a pipe read as the
// program runs).
void WriteDiagnosticLine(std::string_view text);

// "  Cause=<the foreign error's type and text>", for an internal error only.
void WriteErrorCause(const ClassifiedError& error);

// `header`, then "  Sender=<class>", "  Exception=<message>" and the cause.
void WriteErrorRecord(std::string_view header, const ClassifiedError& error);

// For an error dropped on purpose, from the catch block that drops it: its
// record under "An error was dropped while <what was being done>:", so that
// no error goes without a word. Never throws: a record that cannot be
// written is left out.
void LogDroppedError(std::string_view while_doing) noexcept;
