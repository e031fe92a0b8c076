// The stack trace written after an error diagnostic: one code address per
// line, innermost first.
#pragma once

#include <cstdio>

// Writes the caller's stack as lines of "  $<hex address>" to `out`.
void WriteStackTrace(std::FILE* out);
