#include <gtest/gtest.h>

#include <string>

#include "grid/DrawableText.h"

namespace {

const std::string kFffd = "\xEF\xBF\xBD";

struct TextCase {
  const char* what;
  std::string input;
  size_t max_chars;
  std::string expected;
};

TEST(DrawableText, MakesValidUtf8AndCapsCharacters) {
  const TextCase cases[] = {
      // Bad input first.
      {"stray continuation byte", "a\x80z", 10, "a" + kFffd + "z"},
      {"byte never used in UTF-8", "\xFF", 10, kFffd},
      {"sequence cut at the end", "ab\xC3", 10, "ab" + kFffd},
      {"sequence cut by ASCII", "\xE2\x82z", 10, kFffd + kFffd + "z"},
      // Which sequences are well-formed is tested with the rule in core/Utf8.h;
      // here one the rule rejects though it is framed like a whole one.
      {"UTF-16 surrogate", "\xED\xA0\x80", 10, kFffd + kFffd + kFffd},
      {"zero byte", std::string("a\0b", 3), 10, "a" + kFffd + "b"},
      // Good input.
      {"empty", "", 10, ""},
      {"ASCII", "Widerstand 10k", 100, "Widerstand 10k"},
      {"two-, three- and four-byte characters", "ä€😀", 10, "ä€😀"},
      // The cap counts characters, replacements included.
      {"cap in characters", "äöüß", 2, "äö"},
      {"cap counts a replacement as one", "\xFF\xFFz", 2, kFffd + kFffd},
      {"cap 0", "abc", 0, ""},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(DrawableText(c.input, c.max_chars), c.expected) << c.what;
}

// Control characters have no glyph: each is drawn as one blank, so a value
// keeps its length and nothing shows as a missing-glyph box.
TEST(DrawableText, ControlCharactersBecomeBlanks) {
  const TextCase cases[] = {
      {"carriage return", "a\rb", 10, "a b"},
      {"line feed", "a\nb", 10, "a b"},
      {"CR LF is two blanks", "a\r\nb", 10, "a  b"},
      {"tab", "\tx", 10, " x"},
      {"the rest of C0", "\x01\x07\x1B\x1F", 10, "    "},
      {"delete", "a\x7F", 10, "a "},
      {"C1 controls (U+0080, U+009F)", "\xC2\x80\xC2\x9F", 10, "  "},
      {"a blank counts as one character", "\n\n\nabc", 4, "   a"},
      // Neighbours that stay.
      {"space and tilde", " ~", 10, " ~"},
      {"no-break space U+00A0", "\xC2\xA0", 10, "\xC2\xA0"},
      // A zero byte is no control to show: it stays a replacement.
      {"zero byte", std::string("\0", 1), 10, kFffd},
  };
  for (const TextCase& c : cases)
    EXPECT_EQ(DrawableText(c.input, c.max_chars), c.expected) << c.what;
}

}  // namespace
