// The one rule for well-formed UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), for everything that checks or cuts
// text. Inline: the reader cuts every text value it reads with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr bool IsUtf8Continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length (1 to 4) of the well-formed sequence at the start of `text`; 0 when
// none starts there: a stray continuation, a byte never used in UTF-8, an
// overlong lead, a surrogate, beyond U+10FFFF, a sequence cut short by a
// byte that does not continue it or by the end of the text, or empty text.
// A zero byte is a well-formed one-byte sequence.
constexpr size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong below
    if (lead == 0xED) high = 0x9F;  // surrogates above
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong below
    if (lead == 0xF4) high = 0x8F;  // beyond U+10FFFF above
  } else {
    return 0;
  }
  if (length > text.size()) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i)
    if (!IsUtf8Continuation(byte(i))) return 0;
  return length;
}

// The longest prefix of `text` of at most `max_bytes` bytes that does not
// end inside a well-formed multi-byte sequence. Ill-formed bytes count as
// single bytes and may be cut anywhere. A negative limit gives 0.
constexpr size_t Utf8CutLength(std::string_view text, int64_t max_bytes) {
  if (max_bytes <= 0) return 0;
  if (static_cast<uint64_t>(max_bytes) >= text.size()) return text.size();
  const size_t cut = static_cast<size_t>(max_bytes);
  if (!IsUtf8Continuation(static_cast<unsigned char>(text[cut]))) return cut;
  // The byte after the cut continues something; find where that began.
  for (size_t back = 1; back <= 3 && back <= cut; ++back) {
    const size_t start = cut - back;
    if (IsUtf8Continuation(static_cast<unsigned char>(text[start]))) continue;
    return Utf8SequenceLength(text.substr(start)) > back ? start : cut;
  }
  return cut;
}
