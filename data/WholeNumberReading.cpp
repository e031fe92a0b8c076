/*
 * Turns text into 64-bit integers and booleans. Plain runs of digits take the shared fast path;
 * other text goes through a scan of sign, base prefix and digits that gives nullopt at the first
 * character it cannot accept. The boolean reading tries its words first and falls back to the
 * number.
 */
#include "data/WholeNumberReading.h"

#include <limits>

#include "core/AsciiCase.h"

using reading::CountedText;
using reading::DigitValue;
using reading::IsBlank;
using reading::ReadPlainDigits;

std::optional<int64_t> ParseWholeNumber(std::string_view text) {
  if (int64_t plain; ReadPlainDigits(CountedText(text), plain)) return plain;

  size_t i = 0;
  const size_t n = text.size();
  while (i < n && IsBlank(text[i])) ++i;
  bool negative = false;
  // The sign stands before the prefix, so "-$10" reads as -16.
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < n && text[i] == '$') {
    base = 16, ++i;
  } else if (i + 1 < n && text[i] == '0' && text[i + 1] == 'x') {
    base = 16, i += 2;
  } else if (i < n && text[i] == '&') {
    base = 8, ++i;
  } else if (i < n && text[i] == '%') {
    base = 2, ++i;
  }
  if (i == n) return std::nullopt;  // no digit

  uint64_t magnitude = 0;
  for (; i < n; ++i) {
    const unsigned digit = static_cast<unsigned>(DigitValue(text[i]));
    if (digit >= base) return std::nullopt;
    if (__builtin_mul_overflow(magnitude, base, &magnitude) ||
        __builtin_add_overflow(magnitude, digit, &magnitude))
      return std::nullopt;  // beyond 64 bits
  }
  constexpr uint64_t kMaxPositive = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  if (base == 10) {
    // A negative decimal may have a magnitude one above the positive limit. The other bases skip
    // this check, so "$8000000000000000" gives the lowest int64_t.
    if (magnitude > kMaxPositive + (negative ? 1 : 0)) return std::nullopt;
  }
  // Negation and the signed view are taken modulo 2^64: "-9223372036854775808"
  // and "$FFFFFFFFFFFFFFFF" land where they belong.
  const uint64_t bits = negative ? 0 - magnitude : magnitude;
  return static_cast<int64_t>(bits);
}

int64_t ReadWholeNumber(std::string_view text) {
  return ParseWholeNumber(text).value_or(0);
}

std::optional<bool> ParseBoolean(std::string_view text) {
  // The longest word has five letters, so longer text can only be a number and must not reach the
  // five-byte buffer.
  if (text.size() <= 5) {
    char upper[5];
    for (size_t i = 0; i < text.size(); ++i) upper[i] = AsciiUpper(text[i]);
    const std::string_view word(upper, text.size());
    if (word == "Y" || word == "YES" || word == "T" || word == "TRUE") return true;
    if (word == "N" || word == "NO" || word == "F" || word == "FALSE") return false;
  }
  if (const std::optional<int64_t> number = ParseWholeNumber(text)) return *number != 0;
  return std::nullopt;
}
