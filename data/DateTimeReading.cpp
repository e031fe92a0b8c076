#include "data/DateTimeReading.h"

#include <algorithm>
#include <cmath>

using reading::IsBlank;
using reading::IsDigit;
using reading::JoinDateAndTime;
using reading::TryIsoDate;
using reading::TryWithIsoTime;

namespace {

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

// The value of exactly `count` digits at `at` that no further digit
// follows, or -1. Every caller reads at the start of the text or behind a
// byte that is no digit, so the run is whole.
int WholeRun(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (!IsDigit(text[i])) return -1;
    value = value * 10 + (text[i] - '0');
  }
  if (at + count < text.size() && IsDigit(text[at + count])) return -1;
  return value;
}

bool HoldsDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), IsDigit);
}

struct IsoTime {
  int hour, minute, second = 0, msec = 0;
};

// "HH:MM" or "HH:MM:SS", each field two digits of their own, at the start
// of the text; behind the seconds "." and digits, of which the first three
// are the milliseconds. Whatever follows (a zone, say) is left out.
std::optional<IsoTime> ReadIsoTime(std::string_view text) {
  IsoTime time;
  time.hour = WholeRun(text, 0, 2);
  if (time.hour < 0 || text.size() < 5 || text[2] != ':') return std::nullopt;
  time.minute = WholeRun(text, 3, 2);
  if (time.minute < 0) return std::nullopt;
  if (text.size() == 5 || text[5] != ':') return time;
  time.second = WholeRun(text, 6, 2);
  if (time.second < 0) return std::nullopt;
  if (text.size() > 9 && text[8] == '.' && IsDigit(text[9])) {
    int scale = 100;
    for (size_t i = 9; i < text.size() && IsDigit(text[i]) && scale > 0; ++i, scale /= 10)
      time.msec += (text[i] - '0') * scale;
  }
  return time;
}

}  // namespace

std::optional<DateTimeRead> ReadIsoDateTime(std::string_view text) {
  DateTimeRead read;
  std::optional<IsoTime> time;
  if (MatchesDatePattern(text)) {
    const int year = WholeRun(text, 0, 4), month = WholeRun(text, 5, 2), day = WholeRun(text, 8, 2);
    if (year < 0 || month < 0 || day < 0 || !TryIsoDate(year, month, day, read.value))
      return std::nullopt;
    read.date = true;
    if (text.size() == 10) return read;
    // Behind the day a byte that is no digit, then the time.
    const std::string_view tail = text.substr(10);
    time = ReadIsoTime(tail.substr(1));
    if (!time) {
      if (HoldsDigit(tail)) return std::nullopt;  // a time in another form, or none
      return read;                                // no time at all
    }
  } else {
    time = ReadIsoTime(text);
    if (!time) return std::nullopt;
  }
  if (!TryWithIsoTime(read.value, time->hour, time->minute, time->second, time->msec))
    return std::nullopt;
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
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  const bool by_time = pattern == DateTimePattern::Time;
  std::optional<DateTimeRead> read;
  if (by_time ? MatchesTimePattern(text) : MatchesDatePattern(text)) read = ReadIsoDateTime(text);
  if (!read) read = ParseGeneralDateTime(text);
  if (!read || !(by_time ? read->time : read->date)) return std::nullopt;
  return read->value;
}

TDateTime WholeDays(TDateTime value) {
  return std::trunc(value);
}
TDateTime TimeOfDay(TDateTime value) {
  return std::fabs(value - std::trunc(value));
}
