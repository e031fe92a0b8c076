#include "data/DateTimeReading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "data/WholeNumberReading.h"

using reading::IsBlank;
using reading::IsDigit;
using reading::JoinDateAndTime;
using reading::TryIsoDate;
using reading::TryWithIsoTime;

namespace {

// The 64-bit reading of at most four characters, which always fits an int.
int ReadSmallNumberSlow(std::string_view digits) {
  return static_cast<int>(ReadWholeNumber(digits));
}

// All digits is the common case and is read inline.
inline int ReadSmallNumber(std::string_view digits) {
  int value = 0;
  for (const char c : digits) {
    if (!IsDigit(c)) return ReadSmallNumberSlow(digits);
    value = value * 10 + (c - '0');
  }
  return value;
}

// "????-??-??*"
bool MatchesDatePattern(std::string_view text) {
  return text.size() >= 10 && text[4] == '-' && text[7] == '-';
}

// "*??:??:??*"
bool MatchesTimePattern(std::string_view text) {
  for (size_t i = 0; i + 8 <= text.size(); ++i)
    if (text[i + 2] == ':' && text[i + 5] == ':') return true;
  return false;
}

}  // namespace

std::optional<DateTimeRead> ReadIsoDateTime(std::string_view text) {
  DateTimeRead read;
  if (MatchesDatePattern(text)) {
    if (!TryIsoDate(ReadSmallNumber(text.substr(0, 4)), ReadSmallNumber(text.substr(5, 2)),
                    ReadSmallNumber(text.substr(8, 2)), read.value))
      return std::nullopt;
    read.date = true;
    text.remove_prefix(std::min<size_t>(11, text.size()));
  }
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (text.size() >= 8) {
    hour = ReadSmallNumber(text.substr(0, 2));
    minute = ReadSmallNumber(text.substr(3, 2));
    second = ReadSmallNumber(text.substr(6, 2));
    if (text.size() > 8) {
      const size_t dot = text.find('.');
      if (dot != std::string_view::npos) {
        char padded[3] = {'0', '0', '0'};
        const std::string_view fraction = text.substr(dot + 1, 3);
        std::memcpy(padded, fraction.data(), fraction.size());
        msec = ReadSmallNumber(std::string_view(padded, 3));
      }
    }
  } else if (text.size() >= 5 && text[2] == ':') {
    // "HH:MM" without seconds would otherwise lose its time altogether.
    hour = ReadSmallNumber(text.substr(0, 2));
    minute = ReadSmallNumber(text.substr(3, 2));
  } else {
    return read;
  }
  if (!TryWithIsoTime(read.value, hour, minute, second, msec)) return std::nullopt;
  read.time = true;
  return read;
}

namespace {

// A cursor over the general date-time text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Between min and max decimal digits; false when fewer than min.
  bool Digits(size_t min, size_t max, int& value) {
    size_t count = 0;
    value = 0;
    while (count < max && IsDigit(Peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      ++count;
    }
    return count >= min;
  }
  size_t pos() const { return pos_; }
  void set_pos(size_t pos) { pos_ = pos; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

// On success the cursor stands behind the date; otherwise it has not moved.
bool ScanDate(Scanner& in, TDateTime& date) {
  const size_t start = in.pos();
  int year, month, day;
  bool shaped = false;
  // YYYY-M-D or YYYY/M/D
  if (in.Digits(4, 4, year) && (in.Peek() == '-' || in.Peek() == '/')) {
    const char separator = in.Peek();
    in.Take(separator);
    shaped = in.Digits(1, 2, month) && in.Take(separator) && in.Digits(1, 2, day);
  } else {
    in.set_pos(start);
    // D.M.YYYY
    shaped = in.Digits(1, 2, day) && in.Take('.') && in.Digits(1, 2, month) && in.Take('.') &&
             in.Digits(4, 4, year);
  }
  if (shaped && TryEncodeDate(year, month, day, date)) return true;
  in.set_pos(start);
  return false;
}

bool ScanTime(Scanner& in, TDateTime& time) {
  int hour, minute, second = 0, msec = 0;
  if (!in.Digits(1, 2, hour) || !in.Take(':') || !in.Digits(2, 2, minute)) return false;
  if (in.Take(':')) {
    if (!in.Digits(2, 2, second)) return false;
    if (in.Take('.')) {
      int digit;
      if (!in.Digits(1, 1, digit)) return false;
      msec = digit * 100;
      if (in.Digits(1, 1, digit)) {
        msec += digit * 10;
        if (in.Digits(1, 1, digit)) msec += digit;
      }
      while (IsDigit(in.Peek())) in.Take(in.Peek());  // finer digits do not count
    }
  }
  return TryEncodeTime(hour, minute, second, msec, time);
}

}  // namespace

std::optional<DateTimeRead> ParseGeneralDateTime(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.back() == 'Z') text.remove_suffix(1);

  Scanner in(text);
  TDateTime date = 0, time = 0;
  if (ScanDate(in, date)) {
    if (in.AtEnd()) return DateTimeRead{date, true, false};
    if (!in.Take('T')) {
      if (!IsBlank(in.Peek())) return std::nullopt;
      while (IsBlank(in.Peek())) in.Take(in.Peek());
    }
    if (!ScanTime(in, time) || !in.AtEnd()) return std::nullopt;
    return DateTimeRead{JoinDateAndTime(date, time), true, true};
  }
  if (ScanTime(in, time) && in.AtEnd()) return DateTimeRead{time, false, true};
  return std::nullopt;
}

std::optional<TDateTime> ReadDateTime(DateTimePattern pattern, std::string_view text) {
  const bool by_time = pattern == DateTimePattern::Time;
  const std::optional<DateTimeRead> read =
      (by_time ? MatchesTimePattern(text) : MatchesDatePattern(text)) ? ReadIsoDateTime(text)
                                                                      : ParseGeneralDateTime(text);
  if (!read || !(by_time ? read->time : read->date)) return std::nullopt;
  return read->value;
}

TDateTime WholeDays(TDateTime value) {
  return std::trunc(value);
}
TDateTime TimeOfDay(TDateTime value) {
  return std::fabs(value - std::trunc(value));
}
