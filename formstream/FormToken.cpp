/*
 * Compares single tokens with keywords and words them for error texts.
 */
#include "formstream/FormToken.h"

#include "core/AsciiCase.h"

bool FormToken::IsKeyword(const char* keyword) const {
  if (kind != TokenKind::Identifier) return false;
  // Only the token's letters are lowered, so `keyword` must be given in lower case. The closing
  // length test rejects longer words: "endless" is not "end".
  size_t i = 0;
  for (; keyword[i] != '\0'; ++i)
    if (i >= text.size() || AsciiLower(text[i]) != keyword[i]) return false;
  return i == text.size();
}

std::string FormToken::Describe() const {
  switch (kind) {
    case TokenKind::End:
      return "end of text";
    case TokenKind::Identifier:
      return "identifier '" + text + "'";
    case TokenKind::Integer:
      return "integer " + std::to_string(integer);
    case TokenKind::String:
      return "string '" + text + "'";
    case TokenKind::Symbol:
      return "'" + text + "'";
  }
  return "?";
}
