// What the value readers share: the byte classes they test, and the two
// ways a text reaches them (counted, or zero-ended as the engine hands a
// cell over). Inline, so that the per-cell reader's fast paths keep their
// speed.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/ByteClasses.h"
#include "core/FaultableCalls.h"

namespace reading {

// A blank before a number is a space or a tab.
inline bool IsBlank(char c) {
  return IsSpaceOrTab(c);
}
inline bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

inline int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;  // no digit in any base used here
}

// The value of a decimal digit; above 9 for any other byte.
inline unsigned DecimalDigit(char c) {
  return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// The length of a zero-ended text the engine handed over, counted so that
// a fault inside the count becomes an error (core/FaultableCalls.h).
inline size_t CountText(const char* text) {
  return FaultableCount(text);
}

// The two ways a text reaches the readers: counted, or as the engine hands
// a cell over, ending at its first zero byte with its length unknown. The
// per-cell reader reads the common shapes from the latter directly, which
// spares a pass over the text to count it; both read the same bytes alike.
class CountedText {
 public:
  explicit CountedText(std::string_view text) : text_(text) {}
  bool EndsAt(size_t i) const { return i == text_.size(); }
  // From the end on a zero byte, as for the zero-ended text: no reader takes
  // it for a digit, a sign or a point, so a loop over digits needs no second
  // check for the end.
  char operator[](size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

 private:
  std::string_view text_;
};

class ZeroEndedText {
 public:
  explicit ZeroEndedText(const char* text) : text_(text) {}
  bool EndsAt(size_t i) const { return text_[i] == '\0'; }
  char operator[](size_t i) const { return text_[i]; }

 private:
  const char* text_;
};

}  // namespace reading
