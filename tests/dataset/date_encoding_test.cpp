// Encoding calendar dates as day numbers counted from 1899-12-30.
#include <gtest/gtest.h>

#include "dataset/DateTime.h"

namespace {

TEST(DateEncodingTest, KnownDays) {
  struct Case {
    int year, month, day;
    double expected;
  };
  // Day 0 is 1899-12-30, which makes 1900-01-01 day 2. Adding 31 days of January and 28 of
  // February gives 61 for 1900-03-01, as 1900 has no leap day.
  const Case cases[] = {
      {1899, 12, 30, 0},   {1900, 1, 1, 2},    {1900, 3, 1, 61},        {2000, 2, 29, 36585},
      {2012, 3, 4, 40972}, {1, 1, 1, -693593}, {9999, 12, 31, 2958465},
  };
  for (const Case& c : cases) {
    // Differs from every expected value, so even the row that expects 0 proves that the output was
    // written.
    TDateTime value = -1;
    EXPECT_TRUE(TryEncodeDate(c.year, c.month, c.day, value)) << c.year << "-" << c.month;
    EXPECT_EQ(value, c.expected) << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(DateEncodingTest, InvalidDatesAreRefusedAndLeaveTheOutputAlone) {
  const int cases[][3] = {{1900, 2, 29}, {2023, 2, 29}, {2023, 4, 31}, {2023, 13, 1},
                          {2023, 0, 1},  {2023, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (const auto& c : cases) {
    // A marker that must survive the refused call.
    TDateTime value = 123;
    EXPECT_FALSE(TryEncodeDate(c[0], c[1], c[2], value)) << c[0] << "-" << c[1] << "-" << c[2];
    EXPECT_EQ(value, 123);
  }
}

// Every valid day of every year follows the one before it, and decodes back.
TEST(DateEncodingTest, EveryDayFollowsThePreviousOneAndDecodesBack) {
  // One less than the -693593 of 0001-01-01, so the first day passes the same check as the others.
  TDateTime previous = -693594;
  for (int year = 1; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day = 1; day <= DaysInMonth(year, month); ++day) {
        TDateTime value = 0;
        // ASSERT ends the test at the first bad day; EXPECT could report millions of them.
        ASSERT_TRUE(TryEncodeDate(year, month, day, value));
        ASSERT_EQ(value, previous + 1) << year << "-" << month << "-" << day;
        const DateParts parts = DecodeDate(value);
        ASSERT_EQ(parts.year, year);
        ASSERT_EQ(parts.month, month);
        ASSERT_EQ(parts.day, day);
        previous = value;
      }
    }
  }
}

}  // namespace
