// Date-time values of the data-set model: days since 1899-12-30 as a double,
// the time of day as the fraction. Negative dates carry the time as a
// positive fraction subtracted from the whole day (as the model has it).
#pragma once

#include <cstdint>

using TDateTime = double;

constexpr int kMSecsPerDay = 86400000;

// Day number of 0001-01-01 counted from 1899-12-30 is -693593.
constexpr int64_t kDateDelta = 693594;

constexpr bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

inline constexpr int kDaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
// Days of the year before the first of each month, for common and leap years.
inline constexpr int kDaysBeforeMonth[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};

constexpr int DaysInMonth(int year, int month) {
  return month == 2 && IsLeapYear(year) ? 29 : kDaysOfMonth[month - 1];
}

// False (and out untouched) when the fields do not form a valid date
// (years 1..9999) or time (h<24, n<60, s<60, ms<1000). Inline: the reader
// of cell text encodes a date and a time for every stamp it reads.
[[gnu::always_inline]] inline bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  const bool leap = IsLeapYear(year);
  if (day > 28 && day > DaysInMonth(year, month)) return false;  // no month is shorter
  int64_t days = day + kDaysBeforeMonth[leap ? 1 : 0][month - 1];
  const int64_t y = year - 1;
  days += y * 365 + y / 4 - y / 100 + y / 400;
  out = static_cast<double>(days - kDateDelta);
  return true;
}

[[gnu::always_inline]] inline bool TryEncodeTime(int hour, int minute, int second, int msec,
                                                 TDateTime& out) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      msec < 0 || msec >= 1000)
    return false;
  out = (((hour * 60 + minute) * 60 + second) * 1000.0 + msec) / kMSecsPerDay;
  return true;
}

struct DateParts {
  int year, month, day;
};
struct TimeParts {
  int hour, minute, second, msec;
};
DateParts DecodeDate(TDateTime value);
// Rounded to the nearest millisecond, as the model does.
TimeParts DecodeTime(TDateTime value);
