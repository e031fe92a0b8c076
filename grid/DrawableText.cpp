#include "grid/DrawableText.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Length of the well-formed UTF-8 sequence at the start of `s` (RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
size_t SequenceLength(std::string_view s) {
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
  const auto continuation = [&](size_t i) { return i < s.size() && (byte(i) & 0xC0) == 0x80; };
  const uint8_t b0 = byte(0);
  if (b0 < 0x80) return 1;
  if (b0 >= 0xC2 && b0 <= 0xDF) return continuation(1) ? 2 : 0;
  if (b0 >= 0xE0 && b0 <= 0xEF) {
    if (s.size() < 2) return 0;
    const uint8_t b1 = byte(1);
    if ((b0 == 0xE0 && b1 < 0xA0) || (b0 == 0xED && b1 > 0x9F)) return 0;
    return continuation(1) && continuation(2) ? 3 : 0;
  }
  if (b0 >= 0xF0 && b0 <= 0xF4) {
    if (s.size() < 2) return 0;
    const uint8_t b1 = byte(1);
    if ((b0 == 0xF0 && b1 < 0x90) || (b0 == 0xF4 && b1 > 0x8F)) return 0;
    return continuation(1) && continuation(2) && continuation(3) ? 4 : 0;
  }
  return 0;
}

// C0 controls (CR, LF, TAB and the rest, NUL aside), DEL and the C1
// controls U+0080..U+009F: they have no glyph.
bool IsControl(std::string_view sequence) {
  const auto b0 = static_cast<uint8_t>(sequence[0]);
  if (sequence.size() == 1) return (b0 > 0x00 && b0 < 0x20) || b0 == 0x7F;
  return sequence.size() == 2 && b0 == 0xC2 && static_cast<uint8_t>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string DrawableText(std::string_view text, size_t max_chars) {
  std::string out;
  out.reserve(std::min(text.size(), max_chars * 4));
  size_t chars = 0;
  while (!text.empty() && chars < max_chars) {
    const size_t length = SequenceLength(text);
    if (length == 0 || text[0] == '\0') {
      out += kReplacement;
      text.remove_prefix(1);
    } else if (IsControl(text.substr(0, length))) {
      out += ' ';
      text.remove_prefix(length);
    } else {
      out.append(text.substr(0, length));
      text.remove_prefix(length);
    }
    ++chars;
  }
  return out;
}
