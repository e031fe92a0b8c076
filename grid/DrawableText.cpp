#include "grid/DrawableText.h"

#include <algorithm>
#include <cstdint>

#include "core/Utf8.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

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
    const size_t length = Utf8SequenceLength(text);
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
