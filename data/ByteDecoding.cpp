/*
 * Turns the engine's text into raw bytes, choosing between the hexadecimal and the percent form by
 * the first two characters.
 */
#include "data/ByteDecoding.h"

#include "data/ReadingText.h"

using reading::DigitValue;

void DecodeBytes(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() >= 2 && text[0] == 'x' && text[1] == '\'') {
    // For "x'4A'" the pair at 2 gives 4 * 16 + 10 = 74, and at 4 no pair is left.
    for (size_t i = 2; i + 1 < text.size(); i += 2) {
      const int high = DigitValue(text[i]);
      const int low = DigitValue(text[i + 1]);
      if (high > 15 || low > 15) break;  // the closing "'" or a stray character
      out.push_back(static_cast<char>(high * 16 + low));
    }
    return;
  }
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size()) {
      ++i;
      out.push_back(text[i] == '0' ? '\0' : text[i]);
    } else {
      out.push_back(text[i]);
    }
  }
}
