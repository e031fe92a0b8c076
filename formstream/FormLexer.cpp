/*
 * Turns description text into tokens on demand, one per call of Next, which skips blanks and
 * comments and then picks a reader by the first character. The readers share one cursor, an offset
 * with its line and column, that moves only through Advance, so the two stay in step. Errors are
 * thrown with the source name and a position, and at the end of the text every further call gives
 * an End token.
 */
#include "formstream/FormLexer.h"

#include <cstdint>

#include "core/AsciiCase.h"

namespace {
// ASCII only, whatever the locale: GTK+ has set it from the environment by
// the time descriptions are read.
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z';
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'f');
}
bool IsPrintable(char c) {
  return c >= ' ' && c <= '~';
}
bool IsIdentifierStart(char c) {
  return IsLetter(c) || c == '_';
}
bool IsIdentifierPart(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}

// Encodes one code point in one to four bytes; $E9 becomes C3 A9. Surrogates and codes above
// $10FFFF must be refused by the caller, as nothing is checked here.
void AppendUtf8(std::string& out, uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr const char* kSymbols = ":=[](),<>+-";
}  // namespace

FormLexer::FormLexer(std::string_view text, std::string source)
    : text_(text), source_(std::move(source)) {}

// Past the end this gives '\0', which no character test accepts, so the reading loops stop there
// without a bounds check of their own.
char FormLexer::Peek(size_t ahead) const {
  return offset_ + ahead < text_.size() ? text_[offset_ + ahead] : '\0';
}

void FormLexer::Advance() {
  if (offset_ >= text_.size()) return;
  if (text_[offset_] == '\n') {
    ++position_.line;
    position_.column = 1;
  } else {
    ++position_.column;
  }
  ++offset_;
}

void FormLexer::SkipBlanksAndComments() {
  while (offset_ < text_.size()) {
    const char c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      Advance();
    } else if (c == '/' && Peek(1) == '/') {
      while (offset_ < text_.size() && Peek() != '\n') Advance();
    } else {
      return;
    }
  }
}

FormToken FormLexer::Next() {
  SkipBlanksAndComments();
  const char c = Peek();
  // The offset decides, not the character: a zero byte inside the text also peeks as '\0' and must
  // reach the error below.
  if (offset_ >= text_.size()) return FormToken{TokenKind::End, position_, {}, 0};
  if (IsIdentifierStart(c)) return ReadIdentifier();
  if (IsDigit(c)) return ReadInteger();
  if (c == '\'' || c == '#') return ReadString();
  for (const char* s = kSymbols; *s != '\0'; ++s) {
    if (c == *s) {
      FormToken token{TokenKind::Symbol, position_, std::string(1, c), 0};
      Advance();
      return token;
    }
  }
  std::string what = "unexpected character ";
  if (IsPrintable(c))
    what += std::string("'") + c + "'";
  else
    what += "code " + std::to_string(static_cast<unsigned char>(c));
  ThrowAt(source_, position_, what);
}

FormToken FormLexer::ReadIdentifier() {
  FormToken token{TokenKind::Identifier, position_, {}, 0};
  for (;;) {
    while (IsIdentifierPart(Peek())) {
      token.text += Peek();
      Advance();
    }
    // A dot continues the name only when another part follows.
    if (Peek() != '.' || !IsIdentifierStart(Peek(1))) break;
    token.text += '.';
    Advance();
  }
  return token;
}

FormToken FormLexer::ReadInteger() {
  FormToken token{TokenKind::Integer, position_, {}, 0};
  constexpr uint64_t kMax = static_cast<uint64_t>(INT64_MAX);
  while (IsDigit(Peek())) {
    const uint64_t digit = static_cast<uint64_t>(Peek() - '0');
    // Tested before multiplying, so nothing wraps: after 922337203685477580 a 7 is accepted,
    // giving 2^63-1, and an 8 is refused. A minus sign is a separate symbol token.
    if (token.integer > (kMax - digit) / 10) ThrowAt(source_, token.position, "integer too large");
    token.integer = token.integer * 10 + digit;
    token.text += Peek();
    Advance();
  }
  // Without this, 12ab would pass as the integer 12 followed by the name ab.
  if (IsIdentifierStart(Peek())) ThrowAt(source_, position_, "expected a blank after the integer");
  return token;
}

FormToken FormLexer::ReadString() {
  FormToken token{TokenKind::String, position_, {}, 0};
  // Parts join only when they touch: 'a'#66'c' is the one text aBc, while a blank between parts
  // ends the token.
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '\'')
      ReadQuotedPart(token.text);
    else
      ReadCharacterCode(token.text);
  }
  return token;
}

void FormLexer::ReadQuotedPart(std::string& out) {
  const SourcePosition start = position_;
  Advance();  // the opening quote
  for (;;) {
    const char c = Peek();
    // The end is tested by offset, so a zero byte within the quotes is kept as text. The error
    // points at the opening quote.
    if (offset_ >= text_.size() || c == '\n' || c == '\r')
      ThrowAt(source_, start, "unterminated string");
    Advance();
    if (c != '\'') {
      // A quote followed by another stands for one: 'it''s' gives it's. A lone quote closes the
      // run.
      out += c;
    } else if (Peek() == '\'') {
      out += '\'';
      Advance();
    } else {
      return;
    }
  }
}

void FormLexer::ReadCharacterCode(std::string& out) {
  const SourcePosition start = position_;
  Advance();  // '#'
  const bool hex = Peek() == '$';
  if (hex) Advance();
  uint32_t code = 0;
  int digits = 0;
  for (;;) {
    const char c = Peek();
    int value;
    if (IsDigit(c))
      value = c - '0';
    else if (hex && IsHexDigit(c))
      value = AsciiLower(c) - 'a' + 10;
    else
      break;
    code = code * (hex ? 16 : 10) + static_cast<uint32_t>(value);
    // Checked after each digit, so the code is at most $10FFFF before the next multiplication and
    // cannot overflow 32 bits, however many digits follow.
    if (code > 0x10FFFF) ThrowAt(source_, start, "character code above $10FFFF");
    ++digits;
    Advance();
  }
  if (digits == 0)
    ThrowAt(source_, position_,
            hex ? "expected hexadecimal digits after '#$'" : "expected digits after '#'");
  if (code >= 0xD800 && code <= 0xDFFF)
    ThrowAt(source_, start, "character code is a UTF-16 surrogate");
  AppendUtf8(out, code);
}
