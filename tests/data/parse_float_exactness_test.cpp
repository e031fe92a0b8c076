// ParseFloat must give the correctly rounded double for every text the
// engine writes for a float ("%!.15g"), the short plain decimals included.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>

#include "data/ValueReaders.h"

namespace {

double Reference(const std::string& text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TEST(ParseFloatExactnessTest, PlainDecimalsAtTheEdges) {
  const char* cases[] = {
      "0",
      "-0",
      "5.",
      ".5",
      "0.1",
      "0.2",
      "0.3",
      "-0.0137",
      "999.99",
      "12.345678901234",
      "123456789012345",
      "1234567890123456",
      "0.000000000000001",
      "9007199254740993",
      "0.12345678901234567",
      "1.7976931348623157e308",
      "4.9e-324",
  };
  for (const char* text : cases) {
    const double expected = Reference(text);
    const double got = ParseFloat(text).value();
    EXPECT_EQ(got, expected) << text;
    EXPECT_EQ(std::signbit(got), std::signbit(expected)) << text;
  }
}

TEST(ParseFloatExactnessTest, TextsAsTheEngineWritesThem) {
  std::mt19937_64 random(20240501);
  std::uniform_real_distribution<double> unit(0, 1);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    // Magnitudes from 1e-8 to 1e12, both signs, fifteen significant digits.
    const double value = (unit(random) - 0.5) * std::pow(10.0, static_cast<int>(i % 21) - 8);
    std::snprintf(text, sizeof text, "%.15g", value);
    ASSERT_EQ(ParseFloat(text), Reference(text)) << text;
    // Fewer digits, as for prices.
    std::snprintf(text, sizeof text, "%.2f", value);
    ASSERT_EQ(ParseFloat(text), Reference(text)) << text;
  }
}

}  // namespace
