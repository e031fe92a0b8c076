// Dates, times and date-times from the engine's text.
#pragma once

#include <cfloat>
#include <optional>
#include <string_view>

#include "data/ReadingText.h"
#include "dataset/DateTime.h"

// What a reading found: the date-time, and whether the text held a date
// and a time. A text without a date stands at day 0, one without a time at
// midnight.
struct DateTimeRead {
  TDateTime value = 0;
  bool date = false;
  bool time = false;
};

// The ISO layout, used for text that matches its pattern (DateTimePattern
// below). Every field is a whole run of ASCII digits: no digit stands
// directly before or behind it.
// - when the text matches "????-??-??*", year, month and day are the
//   digits of characters 1-4, 6-7 and 9-10 and must form a valid date;
//   character 11, if any, is no digit and is passed over;
// - then the time, behind that byte or at the start of a text without a
//   date: "HH:MM" or "HH:MM:SS", two digits each, and behind the
//   seconds "." and digits, the first three of which (padded with "0" on
//   the right) are the milliseconds; it must be a valid time, and what
//   follows it (a zone such as "Z" or "+02:00") is left out;
// - behind a date, text that holds no digit holds no time either ("xyz");
// - the time is added to the date (subtracted from a negative date).
// Any other text is not in this layout (nullopt), nor is an invalid date or
// time: ReadDateTime then tries the general reader.
std::optional<DateTimeRead> ReadIsoDateTime(std::string_view text);

// Text that does not match its ISO pattern. Accepted forms, with
// optional blanks and tabs around the whole:
//   date [sep time] ["Z"]      or      time ["Z"]
//   date: YYYY-M-D, YYYY/M/D or D.M.YYYY (M and D one or two digits, the
//         year four digits), e.g. "2012-3-4", "2012/03/04", "4.3.2012"
//   sep:  "T" or one or more blanks
//   time: H:MM, H:MM:SS or H:MM:SS.f... (H one or two digits; the first
//         three digits of the fraction are the milliseconds)
// Anything else, or an invalid date or time, is unreadable (nullopt).
std::optional<DateTimeRead> ParseGeneralDateTime(std::string_view text);

// Which ISO pattern a reading tries first, and what the text must hold.
enum class DateTimePattern {
  Date,  // "????-??-??*"; the text must hold a date (dates, date-times)
  Time,  // "*??:??:??*"; the text must hold a time (times of day)
};

// The date-time of a text read by `pattern`: the ISO layout when the text
// matches the pattern and is in that layout, otherwise the general reader.
// Blanks and tabs before the text do not count (nor do those behind it:
// both readers pass them over). Unreadable (nullopt) when neither finds a
// value, and when it finds no date for the date pattern or no time for the
// time pattern: a date column shows no day 0 for a time alone, nor a time
// column midnight for a date alone. A date of day 0 (1899-12-30) that is
// read is a date like any other. Each field of a value read is a whole run
// of ASCII digits of the text, in order.
std::optional<TDateTime> ReadDateTime(DateTimePattern pattern, std::string_view text);

// Whole days and time of day of a date-time (the time of a negative date is
// subtracted from it, so its time of day is the positive fraction).
TDateTime WholeDays(TDateTime value);
TDateTime TimeOfDay(TDateTime value);

// The per-cell reader's fast path (ValueReaders.cpp), inline where it is
// called.
namespace reading {

// A time joins a date the way the data-set model counts: added to a positive
// date, subtracted from a negative one. The sum is rounded to a double
// before any use: where intermediates are wider (x87), only a store does
// that, and every reading path must see the same stamp.
inline TDateTime JoinDateAndTime(TDateTime date, TDateTime time) {
#if FLT_EVAL_METHOD == 0
  return date < 0 ? date - time : date + time;
#else
  const volatile TDateTime joined = date < 0 ? date - time : date + time;
  return joined;
#endif
}

// The date of the ISO layout's fields: made when all three are non-zero and
// valid; false otherwise.
[[gnu::always_inline]] inline bool TryIsoDate(int year, int month, int day, TDateTime& date) {
  return year != 0 && month != 0 && day != 0 && TryEncodeDate(year, month, day, date);
}

// The ISO layout's time joined to its date; false for an invalid time.
[[gnu::always_inline]] inline bool TryWithIsoTime(TDateTime& date, int hour, int minute, int second,
                                                  int msec) {
  TDateTime time;
  if (!TryEncodeTime(hour, minute, second, msec, time)) return false;
  date = JoinDateAndTime(date, time);
  return true;
}

// Two decimal digits at `text`; false for anything else, and the second byte
// is not read when the first is the closing zero byte.
inline bool ReadTwoDigits(const char* text, int& value) {
  const unsigned high = DecimalDigit(text[0]);
  if (high > 9) return false;
  const unsigned low = DecimalDigit(text[1]);
  if (low > 9) return false;
  value = static_cast<int>(high * 10 + low);
  return true;
}

// The engine's usual stamps, "YYYY-MM-DD HH:MM:SS" (any byte but a digit in
// place of the blank) and "YYYY-MM-DD", valid, read in one pass over the
// zero-ended text to exactly what ReadIsoDateTime gives; `with_time` tells
// which of the two it was. Any other text, an invalid date or time included, is left to the
// full reader (false). No byte past the zero is read: every check stops at
// the first byte that is not the one expected.
[[gnu::always_inline]] inline bool ReadPlainIsoStamp(const char* text, TDateTime& out,
                                                     bool& with_time) {
  int century, year, month, day;
  if (!(ReadTwoDigits(text, century) && ReadTwoDigits(text + 2, year) && text[4] == '-' &&
        ReadTwoDigits(text + 5, month) && text[7] == '-' && ReadTwoDigits(text + 8, day)))
    return false;
  TDateTime date;
  if (!TryIsoDate(century * 100 + year, month, day, date)) return false;
  if (text[10] == '\0') {
    out = date;
    with_time = false;
    return true;
  }
  if (DecimalDigit(text[10]) <= 9) return false;  // the day is part of a longer run
  int hour, minute, second;
  if (!(ReadTwoDigits(text + 11, hour) && text[13] == ':' && ReadTwoDigits(text + 14, minute) &&
        text[16] == ':' && ReadTwoDigits(text + 17, second) && text[19] == '\0'))
    return false;
  if (!TryWithIsoTime(date, hour, minute, second, 0)) return false;
  out = date;
  with_time = true;
  return true;
}

}  // namespace reading
