#include "dataset/DisplayFormat.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TDateTime DateOf(int y, int m, int d) {
  TDateTime date = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, date));
  return date;
}

TDateTime TimeOf(int h, int n, int s, int ms = 0) {
  TDateTime time = 0;
  EXPECT_TRUE(TryEncodeTime(h, n, s, ms, time));
  return time;
}

struct FloatCase {
  double value;
  int precision;
  const char* text;
};

TEST(DisplayFormatTest, FloatGeneralFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  const FloatCase cases[] = {
      // Out of the ordinary first.
      {0.0, 2, "0"},
      {-0.0, 2, "0"},
      {inf, 2, "INF"},
      {-inf, 2, "-INF"},
      {std::numeric_limits<double>::quiet_NaN(), 2, "NAN"},
      // Precisions out of range use 15 digits.
      {0.1 + 0.2, -1, "0.3"},
      {0.1 + 0.2, 0, "0.3"},
      {0.1 + 0.2, 40, "0.3"},
      {1.0 / 3, -1, "0.333333333333333"},
      // Significant digits, trailing zeros dropped.
      {3.14159, 2, "3.1"},
      {1234.5, 10, "1234.5"},
      {2.5, 15, "2.5"},
      {-1.5, 2, "-1.5"},
      {100, 3, "100"},
      {7, 1, "7"},
      {1.0, 15, "1"},
      {123456789012345.0, 15, "123456789012345"},
      // Rounding half away from zero on the value as written.
      {12.5, 2, "13"},
      {-12.5, 2, "-13"},
      {0.145, 2, "0.15"},
      {1234.5, 4, "1235"},
      {1.25, 2, "1.3"},
      {1.249, 2, "1.2"},
      {9.96, 2, "10"},
      {0.999, 2, "1"},
      // Scientific when the integer part has more digits than the precision.
      {100, 2, "1E2"},
      {150, 2, "1.5E2"},
      {999.6, 3, "1E3"},
      {123456, 5, "1.2346E5"},
      {1.2e15, 2, "1.2E15"},
      {-3.5e20, 4, "-3.5E20"},
      {1e300, 15, "1E300"},
      // ... or below 0.0001.
      {0.0001, 2, "0.0001"},
      {0.00012345, 3, "0.000123"},
      {0.00001, 2, "1E-5"},
      {0.00001234, 3, "1.23E-5"},
      {-0.000099996, 3, "-0.0001"},
      {std::numeric_limits<double>::denorm_min(), 15, "5E-324"},
  };
  for (const FloatCase& c : cases)
    EXPECT_EQ(FormatFloatGeneral(c.value, c.precision), c.text)
        << c.value << " with precision " << c.precision;
}

struct DateCase {
  TDateTime value;
  const char* date;
  const char* time;
  const char* date_time;
};

TEST(DisplayFormatTest, DatesAndTimes) {
  const DateCase cases[] = {
      {DateOf(2013, 5, 17), "17-5-13", "00:00:00", "17-5-13"},
      {DateOf(2013, 5, 17) + TimeOf(14, 3, 9), "17-5-13", "14:03:09", "17-5-13 14:03:09"},
      {DateOf(2005, 1, 2) + TimeOf(0, 0, 1), "2-1-05", "00:00:01", "2-1-05 00:00:01"},
      {DateOf(2000, 12, 31) + TimeOf(23, 59, 59), "31-12-00", "23:59:59", "31-12-00 23:59:59"},
      // Milliseconds alone do not bring the time in.
      {DateOf(2012, 3, 4) + TimeOf(0, 0, 0, 800), "4-3-12", "00:00:00", "4-3-12"},
      {DateOf(2012, 3, 4) + TimeOf(5, 6, 7, 800), "4-3-12", "05:06:07", "4-3-12 05:06:07"},
      // Rounded to the millisecond: the next day's midnight.
      {DateOf(2012, 3, 4) + 0.9999999999, "5-3-12", "00:00:00", "5-3-12"},
      {0, "30-12-99", "00:00:00", "30-12-99"},
      {TimeOf(10, 20, 30), "30-12-99", "10:20:30", "30-12-99 10:20:30"},
      // Before 1899-12-30 the time is subtracted from the day.
      {-1.25, "29-12-99", "06:00:00", "29-12-99 06:00:00"},
      // ... and a time that rounds to a whole day moves it one day further back.
      {-1.9999999999, "28-12-99", "00:00:00", "28-12-99"},
      {DateOf(1, 1, 2) - 0.9999999999, "1-1-01", "00:00:00", "1-1-01"},
      {DateOf(1, 1, 1), "1-1-01", "00:00:00", "1-1-01"},
      {DateOf(9999, 12, 31), "31-12-99", "00:00:00", "31-12-99"},
  };
  for (const DateCase& c : cases) {
    EXPECT_EQ(FormatDate(c.value), c.date) << c.value;
    EXPECT_EQ(FormatTime(c.value), c.time) << c.value;
    EXPECT_EQ(FormatDateTime(c.value), c.date_time) << c.value;
  }
}

}  // namespace
