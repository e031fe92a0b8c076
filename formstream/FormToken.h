// The tokens of the text window-description format.
#pragma once

#include <cstdint>
#include <string>

#include "formstream/SourcePosition.h"

enum class TokenKind {
  End,         // end of the text
  Identifier,  // letters, digits and "_", dotted parts allowed: SQL.Strings
  Integer,     // decimal digits; a sign is a separate symbol
  String,      // quoted parts and #code characters, already decoded
  Symbol,      // one of : = [ ] ( ) < > , + -
};

struct FormToken {
  TokenKind kind = TokenKind::End;
  SourcePosition position;
  std::string text;      // identifier, decoded string, or the symbol character
  uint64_t integer = 0;  // for Integer

  bool IsSymbol(char c) const {
    return kind == TokenKind::Symbol && text.size() == 1 && text[0] == c;
  }
  // Case-insensitive keyword test (object, end, item).
  bool IsKeyword(const char* keyword) const;
  // For "expected ..., found <this>" texts.
  std::string Describe() const;
};
