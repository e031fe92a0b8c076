#include "data/SqlTokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tokens written compactly: "_" for a blank, otherwise a kind letter and the
// token's text (w word, k keyword, q quoted string, n number, s symbol).
std::string Render(std::string_view sql) {
  std::string out;
  for (const SqlToken& token : TokenizeSql(sql)) {
    if (!out.empty()) out += ' ';
    switch (token.kind) {
      case SqlTokenKind::Blank:
        out += '_';
        continue;
      case SqlTokenKind::Word:
        out += "w:";
        break;
      case SqlTokenKind::Keyword:
        out += "k:";
        break;
      case SqlTokenKind::QuotedString:
        out += "q:";
        break;
      case SqlTokenKind::Number:
        out += "n:";
        break;
      case SqlTokenKind::Symbol:
        out += "s:";
        break;
      case SqlTokenKind::Comment:
        out += "COMMENT:";
        break;
    }
    out += token.text;
  }
  return out;
}

struct TokenCase {
  const char* name;
  std::string sql;
  const char* tokens;
};

void PrintTo(const TokenCase& c, std::ostream* os) {
  *os << c.name;
}

class TokenizeSqlTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenizeSqlTest, SplitsIntoTokens) {
  EXPECT_EQ(Render(GetParam().sql), GetParam().tokens) << GetParam().sql;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TokenizeSqlTest,
    ::testing::Values(
        // Odd and empty inputs first.
        TokenCase{"Empty", "", ""}, TokenCase{"OnlyComment", "-- nothing here", ""},
        TokenCase{"UnclosedBlockComment", "a/* never closed", "w:a"},
        TokenCase{"SlashStarSlashIsNoClose", "/*/ x", ""},
        TokenCase{"UnclosedDoubleQuote", "\"abc", "w:\"abc"},
        TokenCase{"UnclosedBracket", "[abc", "w:[abc"},
        TokenCase{"UnclosedString", "'abc", "q:'abc"},
        TokenCase{"StrayClosingBracket", "a]b]c", "w:a q:]b] w:c"},
        TokenCase{"HighBytesAloneAreSymbols", "\xC3\xA4", "s:\xC3 s:\xA4"},
        // The statement the program runs.
        TokenCase{"PartsQuery", "SELECT * FROM bauteil", "w:SELECT _ s:* _ w:FROM _ w:bauteil"},
        // Whitespace: every code up to 32, a run is one blank.
        TokenCase{"WhitespaceRuns", std::string(" \t\r\n\x01 a", 7) + std::string(1, '\0') + "b",
                  "_ w:a _ w:b"},
        // Words and the keywords that are no words.
        TokenCase{"WordCharacters", "_a1$b b\xC3\xA4r x.y", "w:_a1$b _ w:b\xC3\xA4r _ w:x s:. w:y"},
        TokenCase{"Keywords", "and Or NOT xor LIKE is null True FALSE",
                  "k:and _ k:Or _ k:NOT _ k:xor _ k:LIKE _ k:is _ k:null _ k:True _ k:FALSE"},
        TokenCase{"KeywordLookalikesAreWords", "ANDY ISNULL \"NULL\" [or]",
                  "w:ANDY _ w:ISNULL _ w:\"NULL\" _ w:[or]"},
        // Quoted tokens keep their quotes; a doubled closing character stays inside.
        TokenCase{"QuotedNames", "\"my col\" [from table] \"a\"\"b\" [x]]y]",
                  "w:\"my col\" _ w:[from table] _ w:\"a\"\"b\" _ w:[x]]y]"},
        TokenCase{"QuotedStrings", "'it''s' 'a -- b' '/* c */'",
                  "q:'it''s' _ q:'a -- b' _ q:'/* c */'"},
        TokenCase{"AdjacentQuotes", "a\"b\"'c'", "w:a w:\"b\" q:'c'"},
        // Numbers, and "." that starts none.
        TokenCase{"Numbers", "12 1.5 .5 1. 1e10 1.5E-3 2e+4",
                  "n:12 _ n:1.5 _ n:.5 _ n:1. _ n:1e10 _ n:1.5E-3 _ n:2e+4"},
        TokenCase{"NumberEnds", "1e 3x 2e-y", "n:1 w:e _ n:3 w:x _ n:2 w:e s:- w:y"},
        TokenCase{"DotWithoutDigit", "t.* a . b", "w:t s:. s:* _ w:a _ s:. _ w:b"},
        // Comments are dropped; the whitespace around them stays.
        TokenCase{"LineComment", "a-- note\nb", "w:a _ w:b"},
        TokenCase{"BlockComment", "a /* x */ b", "w:a _ _ w:b"},
        TokenCase{"BlockCommentWithoutBlanks", "a/*x*/b", "w:a w:b"},
        TokenCase{"MinusAndSlashAlone", "a-b/c", "w:a s:- w:b s:/ w:c"},
        TokenCase{"Symbols", "(a,b);=<>", "s:( w:a s:, w:b s:) s:; s:= s:< s:>"}),
    [](const auto& info) { return std::string(info.param.name); });

// Stateless: the token at any position depends only on the text from there.
TEST(ScanSqlTokenTest, ScansFromAnyPosition) {
  const std::string_view sql = "SELECT * FROM bauteil";
  EXPECT_EQ(ScanSqlToken(sql, 0).kind, SqlTokenKind::Word);
  EXPECT_EQ(ScanSqlToken(sql, 0).length, 6u);
  EXPECT_EQ(ScanSqlToken(sql, 7).kind, SqlTokenKind::Symbol);
  EXPECT_EQ(ScanSqlToken(sql, 7).length, 1u);
  EXPECT_EQ(ScanSqlToken(sql, 16).kind, SqlTokenKind::Word);  // "uteil", mid-word
  EXPECT_EQ(ScanSqlToken(sql, 16).length, 5u);
}

// Every byte, alone or in front of any other, gives a token of at least one
// byte that stays within the text.
TEST(ScanSqlTokenTest, EveryByteMakesProgress) {
  for (int first = 0; first < 256; ++first) {
    for (int second : {0, int{'-'}, int{'*'}, int{'"'}, int{'\''}, int{']'}, int{'.'}, int{'5'},
                       int{'a'}, 0xFF}) {
      const char text[2] = {static_cast<char>(first), static_cast<char>(second)};
      for (std::size_t size : {1u, 2u}) {
        const SqlTokenSpan span = ScanSqlToken(std::string_view(text, size), 0);
        EXPECT_GE(span.length, 1u) << first << ' ' << second;
        EXPECT_LE(span.length, size) << first << ' ' << second;
      }
    }
  }
}

}  // namespace
