// Where something stands in a stored window description, for error texts.
#pragma once

#include <string>
#include <string_view>

struct SourcePosition {
  int line = 1;    // from 1
  int column = 1;  // from 1, in bytes
};

// Raises an Exception whose message reads "<source>:<line>:<column>: <what>".
[[noreturn]] void ThrowAt(std::string_view source, SourcePosition position, std::string_view what);
