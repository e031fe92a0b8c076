// Splits a window description into tokens, each with its line and column.
//
// Contract of the string token: one or more adjacent parts, each either a
// quoted run 'text' (two quotes inside stand for one quote; a run ends on
// its line) or a character code #65 / #$41 (a Unicode code point, stored as
// UTF-8). Line comments start with "//". Errors name the position of the
// offending character: an unterminated string, a bad character code, an
// integer above 2^63-1, or a character that starts no token.
#pragma once

#include <string>
#include <string_view>

#include "formstream/FormToken.h"

class FormLexer {
 public:
  // `source` names the text in error messages; the text must outlive the lexer.
  FormLexer(std::string_view text, std::string source);

  const std::string& Source() const { return source_; }
  FormToken Next();

 private:
  char Peek(size_t ahead = 0) const;
  void Advance();
  void SkipBlanksAndComments();
  FormToken ReadIdentifier();
  FormToken ReadInteger();
  FormToken ReadString();
  void ReadQuotedPart(std::string& out);
  void ReadCharacterCode(std::string& out);

  std::string_view text_;
  std::string source_;
  size_t offset_ = 0;
  SourcePosition position_;
};
