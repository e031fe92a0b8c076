/*
 * Pins down two functions that work on UTF-8 bytes. Utf8SequenceLength gives the byte count of the
 * well-formed character at the start of a text, or 0 when there is none. Utf8CutLength gives the
 * length to which a text can be cut within a byte limit without splitting a valid character; bytes
 * that belong to no valid sequence may be parted anywhere. Both tests run a table of byte strings.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Utf8SequenceLength, AcceptsOnlyWellFormedSequences) {
  const struct {
    const char* what;
    // A std::string, because the zero byte case has length 1, which a plain C string would lose.
    std::string text;
    size_t length;
  } cases[] = {
      // Well-formed, at the edges of each length's range.
      {"ASCII", "A", 1},
      {"zero byte", std::string("\0", 1), 1},
      {"only the first character counts", "\xC3\xA4z", 2},
      {"lowest two-byte", "\xC2\x80", 2},
      {"three-byte", "\xE2\x82\xAC", 3},
      {"lowest three-byte", "\xE0\xA0\x80", 3},
      {"last before the surrogates", "\xED\x9F\xBF", 3},
      {"first after the surrogates", "\xEE\x80\x80", 3},
      {"lowest four-byte", "\xF0\x90\x80\x80", 4},
      {"highest code point", "\xF4\x8F\xBF\xBF", 4},
      // Ill-formed.
      {"empty", "", 0},
      {"stray continuation byte", "\x80", 0},
      {"byte never used in UTF-8", "\xFF", 0},
      {"lead beyond U+10FFFF", "\xF5\x80\x80\x80", 0},
      {"overlong form of '/'", "\xC0\xAF", 0},
      {"highest overlong two-byte lead", "\xC1\xBF", 0},
      {"overlong three-byte form", "\xE0\x80\xAF", 0},
      {"highest overlong three-byte form", "\xE0\x9F\xBF", 0},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", 0},
      {"UTF-16 surrogate", "\xED\xA0\x80", 0},
      {"above U+10FFFF", "\xF4\x90\x80\x80", 0},
      {"two-byte sequence cut at the end", "\xC3", 0},
      {"four-byte sequence cut at the end", "\xF0\x9F\x98", 0},
      {"sequence cut by ASCII", "\xE2\x82z", 0},
      {"last byte no continuation", "\xF0\x9F\x98z", 0},
  };
  // The failure text names the case, since many of the byte strings cannot be printed legibly.
  for (const auto& c : cases) EXPECT_EQ(Utf8SequenceLength(c.text), c.length) << c.what;
}

// A limit that falls inside a character moves back to that character's start: "a" plus the
// three-byte euro sign under limit 3 gives 1, and under limit 4 the whole sign fits. When the
// first character is already too long, the result is 0.
TEST(Utf8CutLengthTest, NeverSplitsAValidSequence) {
  const std::string a_umlaut = "\xc3\xa4";      // 2 bytes
  const std::string euro = "\xe2\x82\xac";      // 3 bytes
  const std::string grin = "\xf0\x9f\x98\x80";  // 4 bytes
  const struct {
    std::string text;
    // Signed, so that a negative limit can be passed; it cuts to 0, and a limit beyond the text
    // gives the text's own length.
    int64_t limit;
    size_t length;
  } cases[] = {
      {"abc", 5, 3},
      {"abc", 3, 3},
      {"abc", 2, 2},
      {"abc", 0, 0},
      {"abc", -3, 0},
      {"", 4, 0},
      {"a" + a_umlaut, 2, 1},
      {"a" + a_umlaut, 3, 3},
      {a_umlaut, 1, 0},
      {"a" + euro, 2, 1},
      {"a" + euro, 3, 1},
      {"a" + euro + "b", 4, 4},
      {grin + "x", 1, 0},
      {grin + "x", 3, 0},
      {grin + "x", 4, 4},
      {"ab" + grin, 5, 2},
      // Invalid UTF-8 counts byte by byte.
      {"\x82\x82\x82\x82", 2, 2},
      {a_umlaut + "\xa4", 2, 2},  // a stray continuation after a whole character
      {"a\xc3", 1, 1},
      {"\xc0\x80", 1, 1},           // overlong lead
      {"\xed\xa0\x80", 1, 1},       // surrogate
      {"\xf5\x80\x80\x80", 2, 2},   // beyond U+10FFFF
      {"\xe2\x82", 1, 1},           // a sequence cut short by the end of the text
      {"a\x80\x80\x80\x80", 3, 3},  // more continuation bytes than any sequence has
  };
  for (const auto& c : cases)
    EXPECT_EQ(Utf8CutLength(c.text, c.limit), c.length) << c.text << " / " << c.limit;
}

}  // namespace
