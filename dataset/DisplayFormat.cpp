/*
 * Builds display texts for floats, dates and times. FormatFloatGeneral takes the shortest digits
 * that identify the double, rounds them as text, then picks scientific or plain notation from the
 * exponent left after rounding. The date and time formatters get their fields from DecodeDate and
 * DecodeTime and write them through AppendNumber.
 */
#include "dataset/DisplayFormat.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Appends `value` in decimal, at least `width` digits with leading zeros.
void AppendNumber(std::string& out, int value, int width) {
  char buf[16];
  auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
  const int length = static_cast<int>(end - buf);
  if (length < width) out.append(static_cast<size_t>(width - length), '0');
  out.append(buf, end);
}

// The significant digits (no leading or trailing zeros) and the decimal
// exponent of a finite non-zero value, in its shortest round-trip form.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

// For 1234.5 the buffer holds 1.2345e+03, which gives digits 12345 and exponent 3.
Decimal ShortestDecimal(double value) {
  char buf[64];
  const char* end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific).ptr;
  // Layout: [-]d[.ddd]e(+|-)dd
  Decimal d;
  const char* p = buf;
  if (*p == '-') {
    d.negative = true;
    ++p;
  }
  for (; p < end && *p != 'e'; ++p)
    if (*p != '.') d.digits.push_back(*p);
  ++p;  // 'e'
  const bool negative_exponent = p < end && *p == '-';
  // from_chars does not accept a leading plus, so the sign is stepped over here and applied after
  // the read.
  if (p < end && (*p == '-' || *p == '+')) ++p;
  std::from_chars(p, end, d.exponent);
  if (negative_exponent) d.exponent = -d.exponent;
  return d;
}

// Rounds to `precision` digits, half away from zero, and drops trailing zeros.
void Round(Decimal& d, int precision) {
  if (static_cast<int>(d.digits.size()) > precision) {
    // The first dropped digit alone decides. 2.675 at precision 3 has digits 2675, so the 5 lifts
    // 267 to 268, although the double itself lies slightly below 2.675.
    const bool up = d.digits[static_cast<size_t>(precision)] >= '5';
    d.digits.resize(static_cast<size_t>(precision));
    if (up) {
      int i = precision - 1;
      while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
        d.digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
      } else {  // 9.99 -> 10.0
        // The kept digits were all nines: 99.96 at precision 3 turns 999 into 000, then 100, and
        // the exponent goes from 1 to 2.
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
      }
    }
  }
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
}

}  // namespace

std::string FormatFloatGeneral(double value, int precision) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  if (precision < 1 || precision > kMaxFloatPrecision) precision = kMaxFloatPrecision;

  Decimal d = ShortestDecimal(value);
  Round(d, precision);
  const std::string_view digits = d.digits;
  const int count = static_cast<int>(digits.size());

  std::string out;
  if (d.negative) out.push_back('-');
  // Tested after rounding, because a carry can change the notation: 99.6 at precision 2 reaches
  // exponent 2 and prints as 1E2.
  if (d.exponent >= precision || d.exponent < -4) {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits.substr(1));
    }
    out.push_back('E');
    if (d.exponent < 0) out.push_back('-');
    AppendNumber(out, std::abs(d.exponent), 1);
  } else if (d.exponent >= 0) {
    const int whole = d.exponent + 1;
    // Puts back zeros that Round dropped before the decimal point: 1500 has digits 15 and whole =
    // 4, so two zeros follow.
    if (count <= whole) {
      out.append(digits);
      out.append(static_cast<size_t>(whole - count), '0');
    } else {
      out.append(digits.substr(0, static_cast<size_t>(whole)));
      out.push_back('.');
      out.append(digits.substr(static_cast<size_t>(whole)));
    }
  } else {
    // 0.00123 has exponent -3, so two zeros stand between the point and 123.
    out.append("0.");
    out.append(static_cast<size_t>(-d.exponent - 1), '0');
    out.append(digits);
  }
  return out;
}

std::string FormatDate(TDateTime value) {
  const DateParts date = DecodeDate(value);
  std::string out;
  AppendNumber(out, date.day, 1);
  out.push_back('-');
  AppendNumber(out, date.month, 1);
  out.push_back('-');
  AppendNumber(out, date.year % 100, 2);
  return out;
}

std::string FormatTime(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  std::string out;
  AppendNumber(out, time.hour, 2);
  out.push_back(':');
  AppendNumber(out, time.minute, 2);
  out.push_back(':');
  AppendNumber(out, time.second, 2);
  return out;
}

std::string FormatDateTime(TDateTime value) {
  const TimeParts time = DecodeTime(value);
  std::string out = FormatDate(value);
  // Milliseconds are not tested, so 0.4 seconds after midnight shows the date alone.
  if (time.hour != 0 || time.minute != 0 || time.second != 0) {
    out.push_back(' ');
    out.append(FormatTime(value));
  }
  return out;
}
