#include "core/ByteClasses.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// Every byte, the high ones included: read through a signed char they would
// index before the table.
TEST(ByteClasses, EachByteIsInTheClassesItsCodeSays) {
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    EXPECT_EQ(IsBlankOrControl(c), code <= 32) << code;
    EXPECT_EQ(IsSpaceOrTab(c), code == ' ' || code == '\t') << code;
  }
}

TEST(ByteClasses, TrimTakesBlanksAndControlCharactersFromBothEndsOnly) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {std::string_view("\0x\0", 3), "x"},
      {" no such table: bauteil\n", "no such table: bauteil"},
      {"a \x01 b", "a \x01 b"},
      {"\x7f", "\x7f"},
      {"\xc3\xa4 ", "\xc3\xa4"},
  };
  for (const auto& c : cases) EXPECT_EQ(TrimBlankOrControl(c.text), c.trimmed) << c.text;
}

}  // namespace
