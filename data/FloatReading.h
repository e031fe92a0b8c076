// Floating-point numbers from the engine's text.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/ReadingText.h"

// After dropping a "$" in first place: leading blanks and tabs, an optional
// sign, digits with an optional "." fraction (at least one digit), and an
// optional exponent ("e" or "E", optional sign, digits). "." is the decimal
// separator whatever the locale. Anything else ("1,5", "1e", "inf", "nan",
// a trailing blank) and numbers beyond the range of double are no number
// (nullopt).
std::optional<double> ParseFloat(std::string_view text);

// The per-cell reader's fast path (ValueReaders.cpp), inline where it is
// called.
namespace reading {

// Every power of ten up to 1e22 is a double exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The engine's usual float text, "[-]digits[.digits]" with at most 15
// digits: they form an integer below 2^53 and the power of ten is exact, so
// one division rounds correctly and gives what from_chars gives. That holds
// only where the division is done in double itself: a wider intermediate
// (x87's 80 bits) is rounded twice and may miss by one unit, so there a
// fraction is left to the full reader. Any other shape is left to it too
// (false).
template <typename Text>
inline bool ReadPlainDecimal(Text text, double& out) {
  const bool negative = text[0] == '-';
  const size_t first = negative ? 1 : 0;
  size_t i = first;
  uint64_t mantissa = 0;  // wraps only past 19 digits, which are refused below
  unsigned digit;
  for (; (digit = DecimalDigit(text[i])) <= 9; ++i) mantissa = mantissa * 10 + digit;
  size_t digits = i - first;
  size_t fraction_digits = 0;
  if (text[i] == '.') {
    const size_t fraction = ++i;
    for (; (digit = DecimalDigit(text[i])) <= 9; ++i) mantissa = mantissa * 10 + digit;
    fraction_digits = i - fraction;
    digits += fraction_digits;
  }
  if (!text.EndsAt(i) || digits == 0 || digits > 15) return false;
  double value = static_cast<double>(static_cast<int64_t>(mantissa));  // below 2^53 here
#if FLT_EVAL_METHOD == 0
  if (fraction_digits > 0) value /= kExactPowersOfTen[fraction_digits];
#else
  if (fraction_digits > 0) return false;
#endif
  out = negative ? -value : value;
  return true;
}

}  // namespace reading
