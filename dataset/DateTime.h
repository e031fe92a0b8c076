// Date-time values of the data-set model: days since 1899-12-30 as a double,
// the time of day as the fraction. Negative dates carry the time as a
// positive fraction subtracted from the whole day (as the model has it).
#pragma once

#include <cstdint>

using TDateTime = double;

constexpr int kMSecsPerDay = 86400000;

// False (and out untouched) when the fields do not form a valid date
// (years 1..9999) or time (h<24, n<60, s<60, ms<1000).
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int minute, int second, int msec, TDateTime& out);

struct DateParts {
  int year, month, day;
};
struct TimeParts {
  int hour, minute, second, msec;
};
DateParts DecodeDate(TDateTime value);
// Rounded to the nearest millisecond, as the model does.
TimeParts DecodeTime(TDateTime value);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
