// Whole numbers and booleans from the engine's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/ReadingText.h"

// A whole number: leading blanks and tabs, an optional "+" or "-", then
// decimal digits, or after the prefix "$" or "0x" hexadecimal digits, "&"
// octal or "%" binary ones. Anything else, a trailing blank included, or no
// digit at all, is no whole number (nullopt). A decimal number outside the
// signed 64-bit range is none either; hexadecimal, octal and binary numbers
// are taken as 64-bit patterns ("$FFFFFFFFFFFFFFFF" is -1) and are none only
// beyond 64 bits.
std::optional<int64_t> ParseWholeNumber(std::string_view text);

// The 64-bit reading: the whole number, or 0 when the text is none. Column
// values of every whole-number width use it, so that a value wider than its
// declared width is shown as stored rather than wrapped.
int64_t ReadWholeNumber(std::string_view text);

// A yes or no: true for "Y", "YES", "T" and "TRUE" in any letter case and
// for a whole number other than 0 (all its 64 bits); false for "N", "NO",
// "F" and "FALSE" and for a whole number that is 0. Any other text is
// neither (nullopt).
std::optional<bool> ParseBoolean(std::string_view text);

// The per-cell reader's fast path (ValueReaders.cpp), inline where it is
// called.
namespace reading {

// Plain decimal digits are nearly every whole-number cell; 1 to 18 of them
// cannot overflow, so they need no checks. Any other text is left to the
// full reader (false).
template <typename Text>
inline bool ReadPlainDigits(Text text, int64_t& out) {
  uint64_t value = 0;  // wraps only past 19 digits, which are refused below
  size_t i = 0;
  for (unsigned digit; (digit = DecimalDigit(text[i])) <= 9; ++i) value = value * 10 + digit;
  if (i == 0 || i > 18 || !text.EndsAt(i)) return false;
  out = static_cast<int64_t>(value);
  return true;
}

}  // namespace reading
