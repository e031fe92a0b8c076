// The fixed number and date formats of display texts. No locale is ever
// read: "." is the decimal point, there are no thousands separators, dates
// are "d-m-yy" and times "hh:nn:ss".
#pragma once

#include <string>

#include "dataset/DateTime.h"

// Significant digits used when a precision is out of range (below 1 or above
// 15): a double carries 15 reliable decimal digits.
constexpr int kMaxFloatPrecision = 15;

// General format with `precision` significant digits, rounded half away from
// zero on the shortest decimal form of the value (so 0.145 with 2 digits is
// "0.15", as it reads). Trailing zeros and a trailing "." are dropped.
//
// Scientific notation is used when the rounded value's decimal exponent E
// (value = d.ddd x 10^E) is at least `precision` -- the integer part has more
// digits than the precision -- or below -4 (|value| < 0.0001). It is written
// as the mantissa, "E" and the exponent without "+" or leading zeros:
// 1.2e15 with precision 2 is "1.2E15", 0.00001234 with precision 3 is
// "1.23E-5", 150 with precision 2 is "1.5E2".
//
// Zero (also negative zero) is "0"; infinities are "INF" and "-INF", a NaN
// is "NAN".
std::string FormatFloatGeneral(double value, int precision);

// "d-m-yy": day and month without leading zero, the year's last two digits
// with a leading zero (17 May 2013 is "17-5-13", 2 Jan 2005 is "2-1-05").
std::string FormatDate(TDateTime value);

// "hh:nn:ss" of the time of day, 24-hour clock (milliseconds rounded, as
// DecodeTime does, and not shown).
std::string FormatTime(TDateTime value);

// FormatDate, a blank and FormatTime; the time is left out when hours,
// minutes and seconds are all zero.
std::string FormatDateTime(TDateTime value);
