#include "data/FloatReading.h"

#include <charconv>

using reading::CountedText;
using reading::IsBlank;
using reading::IsDigit;
using reading::ReadPlainDecimal;

std::optional<double> ParseFloat(std::string_view text) {
  if (!text.empty() && text[0] == '$') text.remove_prefix(1);
  if (double plain; ReadPlainDecimal(CountedText(text), plain)) return plain;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  size_t start = i;  // from_chars takes a "-" itself but no "+"
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '+') ++start;
    ++i;
  }
  // A digit or "." must follow; this keeps "inf", "nan" and double signs out.
  if (i == text.size() || !(IsDigit(text[i]) || text[i] == '.')) return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] =
      std::from_chars(text.data() + start, end, value, std::chars_format::general);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}
