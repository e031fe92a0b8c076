// Splits SQL text into the tokens the statement analysis reads, the way the
// SQLite driver's tokenizer does. Pure and stateless: no engine involved.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class SqlTokenKind {
  Blank,         // one run of characters with codes 0..32
  Word,          // name: letters/"_" start it; also "..." and [...] quoted names
  QuotedString,  // '...' (and the odd token opened by a stray "]")
  Number,        // digits, or "." followed by a digit
  Symbol,        // any other single character
  Keyword,       // a word reading AND, OR, NOT, XOR, LIKE, IS, NULL, TRUE or FALSE
  Comment,       // "-- ..." or "/* ... */"; dropped by TokenizeSql
};

struct SqlToken {
  SqlTokenKind kind;
  std::string_view text;  // points into the analysed text
};

// Contract: for a position inside `sql` (pos < sql.size()) gives the kind
// and the length (at least 1) of the token that starts there.
//  - Blank: a maximal run of bytes 0..32.
//  - Word: [A-Za-z_] then [A-Za-z0-9_$] and bytes >= 0x80; reads as Keyword
//    when it is one of the nine keyword words in any letter case.
//  - "..." and [...] give a Word, '...' a QuotedString; the quotes stay in
//    the text. A doubled closing character ("", '', ]]) inside stands for
//    itself; a token left open runs to the end of the text. A stray "]" opens
//    a token closed by the next "]", of kind QuotedString.
//  - Number: digits, then "." and digits, then an exponent (e or E, an
//    optional sign, digits) only when a digit follows it; "." followed by a
//    digit starts the same way at its fraction.
//  - Comment: "--" up to (not including) the next line feed; "/*" up to and
//    including the next "*/", or to the end of the text when none follows.
//    A "-" or "/" that starts no comment is a Symbol.
//  - Symbol: every other byte, alone.
struct SqlTokenSpan {
  SqlTokenKind kind;
  std::size_t length;
};
SqlTokenSpan ScanSqlToken(std::string_view sql, std::size_t pos);

// Every token of `sql` in order, comments dropped. Whitespace on both sides
// of a comment stays two Blank tokens.
std::vector<SqlToken> TokenizeSql(std::string_view sql);
