#include "dataset/DateTime.h"

#include <cmath>

namespace {
// Day number of 0001-01-01 counted from 1899-12-30 is -693593.
constexpr int64_t kDateDelta = 693594;
}  // namespace

bool IsLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month))
    return false;
  // Days of the year before the first of each month, for common and leap years.
  static constexpr int kDaysBefore[2][12] = {
      {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
      {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335}};
  int64_t days = day + kDaysBefore[IsLeapYear(year) ? 1 : 0][month - 1];
  const int64_t y = year - 1;
  days += y * 365 + y / 4 - y / 100 + y / 400;
  out = static_cast<double>(days - kDateDelta);
  return true;
}

bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out) {
  if (hour < 0 || hour >= 24 || minute < 0 || minute >= 60 || second < 0 || second >= 60 ||
      msec < 0 || msec >= 1000)
    return false;
  out = (((hour * 60 + minute) * 60 + second) * 1000.0 + msec) / kMSecsPerDay;
  return true;
}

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
