/*
 * Turns a day count with a fraction back into calendar and clock fields. Both decoders go through
 * Split, so a time that rounds up to midnight also moves the date by a day.
 */
#include "dataset/DateTime.h"

#include <cmath>

namespace {
// Whole days and milliseconds of the day, rounding to the millisecond.
void Split(TDateTime value, int64_t& days, int64_t& msecs) {
  const double whole = std::trunc(value);
  int64_t ms = std::llround(std::fabs(value - whole) * kMSecsPerDay);
  days = static_cast<int64_t>(whole);
  if (ms >= kMSecsPerDay) {  // rounding reached the next day
    ms -= kMSecsPerDay;
    days += value < 0 ? -1 : 1;
  }
  msecs = ms;
}
}  // namespace

DateParts DecodeDate(TDateTime value) {
  int64_t days, msecs;
  Split(value, days, msecs);
  // Civil-from-days (proleptic Gregorian), counted from 0001-01-01.
  int64_t n = days + kDateDelta - 1;  // 0 = 0001-01-01
  if (n < 0) return {0, 0, 0};
  const int64_t n400 = n / 146097;
  n %= 146097;
  int64_t n100 = n / 36524;
  // The last day of a 400-year cycle, n = 146096, divides to 4 although centuries run from 0 to 3;
  // uncapped, 31 December 2000 would become 1 January 2001. The cap on n1 does the same for day
  // 1460 of four years.
  if (n100 == 4) n100 = 3;
  n -= n100 * 36524;
  const int64_t n4 = n / 1461;
  n %= 1461;
  int64_t n1 = n / 365;
  if (n1 == 4) n1 = 3;
  n -= n1 * 365;
  int year = static_cast<int>(n400 * 400 + n100 * 100 + n4 * 4 + n1 + 1);
  int month = 1;
  while (n >= DaysInMonth(year, month)) {
    n -= DaysInMonth(year, month);
    ++month;
  }
  return {year, month, static_cast<int>(n) + 1};
}

TimeParts DecodeTime(TDateTime value) {
  int64_t days, msecs;
  Split(value, days, msecs);
  const int ms = static_cast<int>(msecs);
  return {ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000};
}
