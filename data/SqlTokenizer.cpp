/*
 * Cuts SQL text into tokens in one forward pass. A table built at compile time classes the first
 * byte, ScanSqlToken picks the token's kind from that class, looking one byte ahead for ".", "-"
 * and "/", and a length helper finds where the token ends. TokenizeSql repeats this from each
 * token's end and drops comments. No state is kept between calls, and malformed text raises no
 * error: an open quote or block comment runs to the end.
 */
#include "data/SqlTokenizer.h"

#include <array>
#include <cassert>
#include <cstdint>

#include "core/AsciiCase.h"
#include "core/ByteClasses.h"

namespace {

// Character classes; the first byte of a token decides its kind.
enum CharClass : std::uint8_t {
  CC_SPACE,     // codes 0..32
  CC_ALPHA,     // a-z, A-Z, "_": start a word
  CC_DIGIT,     // 0-9: start a number, continue a word
  CC_DOT,       // ".": a number when a digit follows, else a symbol
  CC_DQUOTE,    // '"': a quoted name, a word
  CC_QUOTE,     // "'": a quoted string
  CC_LBRACKET,  // "[": a bracketed name, a word
  CC_RBRACKET,  // "]": a stray closing bracket, quoted up to the next "]"
  CC_MINUS,     // "-": "--" starts a comment
  CC_SLASH,     // "/": "/*" starts a comment
  CC_DOLLAR,    // "$": continues a word, alone a symbol
  CC_HIGH,      // bytes 0x80..0xFF (UTF-8): continue a word, alone a symbol
  CC_OTHER,     // every other byte: a symbol
};

constexpr std::array<CharClass, 256> MakeClassTable() {
  // Value-initialised because a constexpr function needs it before C++20; the loop then sets each
  // of the 256 entries.
  std::array<CharClass, 256> table{};
  for (int c = 0; c < 256; ++c) {
    CharClass cc = CC_OTHER;
    if (IsBlankOrControl(static_cast<char>(c)))
      cc = CC_SPACE;
    else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_')
      cc = CC_ALPHA;
    else if (c >= '0' && c <= '9')
      cc = CC_DIGIT;
    else if (c == '.')
      cc = CC_DOT;
    else if (c == '"')
      cc = CC_DQUOTE;
    else if (c == '\'')
      cc = CC_QUOTE;
    else if (c == '[')
      cc = CC_LBRACKET;
    else if (c == ']')
      cc = CC_RBRACKET;
    else if (c == '-')
      cc = CC_MINUS;
    else if (c == '/')
      cc = CC_SLASH;
    else if (c == '$')
      cc = CC_DOLLAR;
    else if (c >= 0x80)
      cc = CC_HIGH;
    table[c] = cc;
  }
  return table;
}

constexpr std::array<CharClass, 256> kClass = MakeClassTable();

CharClass ClassAt(std::string_view sql, std::size_t pos) {
  // The cast matters where char is signed: byte 0xC3 would otherwise index at -61 instead of 195.
  return kClass[static_cast<unsigned char>(sql[pos])];
}

bool IsDigitAt(std::string_view sql, std::size_t pos) {
  // The bounds test comes first, so callers may pass a position just past the end.
  return pos < sql.size() && ClassAt(sql, pos) == CC_DIGIT;
}

bool ContinuesWord(CharClass cc) {
  return cc == CC_ALPHA || cc == CC_DIGIT || cc == CC_DOLLAR || cc == CC_HIGH;
}

// Called only for words that start with a letter or "_", so a quoted "NULL" stays a Word and can
// still be a name.
bool IsKeywordWord(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {"AND", "OR",   "NOT",  "XOR",  "LIKE",
                                                   "IS",  "NULL", "TRUE", "FALSE"};
  for (std::string_view keyword : kKeywords)
    if (SameTextAscii(word, keyword)) return true;
  return false;
}

// Length of a quoted token opened at `pos` and closed by `close`; a doubled
// closing character stands for itself.
std::size_t QuotedLength(std::string_view sql, std::size_t pos, char close) {
  std::size_t i = pos + 1;
  while (i < sql.size()) {
    if (sql[i] == close) {
      // Both characters of a doubled closer are stepped over together, or the second would end the
      // token. In 'it''s' the pair at 3 and 4 is skipped and the quote at 6 closes, giving length
      // 7.
      if (i + 1 < sql.size() && sql[i + 1] == close) {
        i += 2;
        continue;
      }
      return i + 1 - pos;
    }
    ++i;
  }
  return sql.size() - pos;
}

// Also entered at a "." with a digit after it; the first loop then takes nothing. Only one point
// is accepted, so 1.2.3 splits into 1.2 and .3.
std::size_t NumberLength(std::string_view sql, std::size_t pos) {
  std::size_t i = pos;
  while (IsDigitAt(sql, i)) ++i;
  if (i < sql.size() && sql[i] == '.') {
    ++i;
    while (IsDigitAt(sql, i)) ++i;
  }
  if (i < sql.size() && (sql[i] == 'e' || sql[i] == 'E')) {
    std::size_t exponent = i + 1;
    if (exponent < sql.size() && (sql[exponent] == '+' || sql[exponent] == '-')) ++exponent;
    // The position moves past the "e" only once a digit is certain. 1e+5 is one token of length 4,
    // while 1e+ gives the number 1, the word e and the symbol +.
    if (IsDigitAt(sql, exponent)) {
      i = exponent;
      while (IsDigitAt(sql, i)) ++i;
    }
  }
  return i - pos;
}

std::size_t LineCommentLength(std::string_view sql, std::size_t pos) {
  // The line feed is left for the next token, a Blank, so words on both sides of the comment stay
  // separated.
  const std::size_t end = sql.find('\n', pos);
  return (end == std::string_view::npos ? sql.size() : end) - pos;
}

std::size_t BlockCommentLength(std::string_view sql, std::size_t pos) {
  const std::size_t end = sql.find("*/", pos + 2);
  return (end == std::string_view::npos ? sql.size() : end + 2) - pos;
}

}  // namespace

SqlTokenSpan ScanSqlToken(std::string_view sql, std::size_t pos) {
  assert(pos < sql.size() && "ScanSqlToken needs a position inside the text");
  const std::size_t next = pos + 1;
  switch (ClassAt(sql, pos)) {
    case CC_SPACE: {
      std::size_t i = next;
      while (i < sql.size() && ClassAt(sql, i) == CC_SPACE) ++i;
      return {SqlTokenKind::Blank, i - pos};
    }
    case CC_ALPHA: {
      std::size_t i = next;
      while (i < sql.size() && ContinuesWord(ClassAt(sql, i))) ++i;
      const bool keyword = IsKeywordWord(sql.substr(pos, i - pos));
      return {keyword ? SqlTokenKind::Keyword : SqlTokenKind::Word, i - pos};
    }
    case CC_DIGIT:
      return {SqlTokenKind::Number, NumberLength(sql, pos)};
    case CC_DOT:
      // The byte before the point is not looked at: a.5 gives the word a and the number .5, with
      // no "." symbol.
      if (IsDigitAt(sql, next)) return {SqlTokenKind::Number, NumberLength(sql, pos)};
      return {SqlTokenKind::Symbol, 1};
    case CC_DQUOTE:
      return {SqlTokenKind::Word, QuotedLength(sql, pos, '"')};
    case CC_LBRACKET:
      return {SqlTokenKind::Word, QuotedLength(sql, pos, ']')};
    case CC_QUOTE:
      return {SqlTokenKind::QuotedString, QuotedLength(sql, pos, '\'')};
    case CC_RBRACKET:
      return {SqlTokenKind::QuotedString, QuotedLength(sql, pos, ']')};
    case CC_MINUS:
      if (next < sql.size() && sql[next] == '-')
        return {SqlTokenKind::Comment, LineCommentLength(sql, pos)};
      return {SqlTokenKind::Symbol, 1};
    case CC_SLASH:
      if (next < sql.size() && sql[next] == '*')
        return {SqlTokenKind::Comment, BlockCommentLength(sql, pos)};
      return {SqlTokenKind::Symbol, 1};
    // These continue a word but cannot start one, so a name beginning with a two-byte UTF-8 letter
    // yields two Symbols before its Word.
    case CC_DOLLAR:
    case CC_HIGH:
    case CC_OTHER:
      break;
  }
  return {SqlTokenKind::Symbol, 1};
}

std::vector<SqlToken> TokenizeSql(std::string_view sql) {
  std::vector<SqlToken> tokens;
  std::size_t pos = 0;
  while (pos < sql.size()) {
    const SqlTokenSpan span = ScanSqlToken(sql, pos);
    if (span.kind != SqlTokenKind::Comment)
      tokens.push_back({span.kind, sql.substr(pos, span.length)});
    // Each length is at least 1, which guarantees that the loop ends.
    pos += span.length;
  }
  return tokens;
}
