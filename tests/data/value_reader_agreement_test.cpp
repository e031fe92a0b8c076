// The per-cell reader reads the common shapes of cell text straight from the
// engine's zero-ended text. Whatever the text, the value it stores must be
// bit for bit what the readers of counted text give, as the per-cell reader
// applies them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/FieldSettings.h"
#include "data/ValueReaders.h"
#include "tests/data/counted_reading.h"

namespace {

using namespace std::string_literals;

// Texts around every shape the per-cell reader takes a short way for, and
// just outside them.
std::vector<std::string> TrickyTexts() {
  std::vector<std::string> texts = {
      // Whole numbers and booleans.
      "", "0", "7", "00", "-5", "+5", " 5", "5 ", "\t5", "0x1F", "$10", "&17", "%101", "-0",
      "123456789012345678", "999999999999999999", "1234567890123456789", "9999999999999999999",
      "9223372036854775807", "9223372036854775808", "000000000000000000000001", "12a", "1 2", "yes",
      "YES", "y", "T", "t", "true", "TRUE", "no", "false", "1\x80", "\xc3\xa4", "\xff",
      // Floats.
      "1.5", "-0.0", "-.0", "0.", ".5", "5.", "1e5", "1E-2", "1.", "-", ".", "-.", "..", "1..2",
      "1.2.3", "--1", "+1.5", "-1.5", "0.1", "0.0137", "-1.25", "123456789012345",
      "12345678901234.5", "1234567890123456", "1234567890123456.", "123456789012345.6",
      "-123456789012345", "0.000000000000001", "0.0000000000000001", "$1.5", "$-1.5", "$", "1,5",
      "inf", "nan", "1.5\xc3", "3.14159265358979",
      // Dates and times.
      "2024-03-05 07:08:09", "2024-03-05T07:08:09", "2024-03-05x07:08:09", "2024-03-05",
      "2024-02-30 25:00:00", "2024-02-29 23:59:59", "2023-02-29 12:00:00", "2024-13-01 00:00:00",
      "2024-00-10 10:00:00", "0000-00-00 00:00:00", "0000-00-00 05:06:07", "0000-01-01",
      "0001-01-01", "1800-06-15", "1899-12-30 00:00:00", "1899-12-30", "1899-12-29 12:00:00",
      "0001-01-01 06:00:00", "9999-12-31 23:59:59", "2024-03-05T07:08:09.123",
      "2024-03-05 07:08:09.5", "2024-03-05 07:08:09Z", "2024-03-05 07:08", "2024-03-05 07:08:0",
      "2024-03-05 07:08:9", "2024-03-05 24:00:00", "2024-03-05 07:60:00", "2024-03-05 07:08:60",
      "2024-3-5 7:08:09", "2024/03/05 07:08:09", "07:08:09", "07:08", "7:08:09",
      "2024-03-05 07-08-09", "2024-03-05 07:08:09 ", " 2024-03-05 07:08:09",
      "2024-03-05\xc3\xa4"
      "07:08:09",
      "2024-03-0\xc3 07:08:09", "\xb2\x30\x32\x34-03-05",
      // A cell ends at its first zero byte, whatever follows.
      "12\0"
      "3"s,
      "0\0"
      "1"s,
      "1.5\0"
      "7"s,
      "2024-03-05\0"
      " 07:08:09"s,
      "2024-03-05 07:08:09\0"
      ".5"s,
      "2024-03-05 07:08:0\0"
      "9"s};
  // Every prefix of the common stamp, the date with a short tail included,
  // and the stamp with each byte replaced in turn.
  const std::string stamp = "2024-03-05 07:08:09";
  for (size_t length = 1; length < stamp.size(); ++length) texts.push_back(stamp.substr(0, length));
  for (size_t i = 0; i < stamp.size(); ++i) {
    for (const char replacement : {'0', '9', '-', ':', ' ', 'T', '.', 'x', '\xe4'}) {
      std::string changed = stamp;
      changed[i] = replacement;
      texts.push_back(changed);
    }
  }
  // Every prefix of the longest plain decimal and of too long digit runs.
  for (const std::string& longest : {"-123456789012345.6"s, "98765432109876543210"s})
    for (size_t length = 1; length <= longest.size(); ++length)
      texts.push_back(longest.substr(0, length));
  return texts;
}

TEST(ValueReaderAgreementTest, EveryStoredValueIsWhatTheCountedReadersGive) {
  const std::vector<std::string> texts = TrickyTexts();
  for (const TZSQLType kind : {stBoolean, stByte, stShort, stInteger, stLong, stDouble,
                               stBigDecimal, stDate, stTime, stTimestamp}) {
    ASSERT_TRUE(HasShortReading(kind));
    const ValueReader reader(kind, 0);
    ValueColumn column(StorageKindOf(kind));
    for (const std::string& text : texts) reader.Append(column, EngineText(text).get());
    ASSERT_EQ(column.Size(), texts.size());
    for (size_t row = 0; row < texts.size(); ++row) {
      const std::string_view text = texts[row].c_str();  // up to the first zero byte
      EXPECT_EQ(StoredReading(kind, column, row), CountedReading(kind, text))
          << SqlTypeName(kind) << " \"" << texts[row] << '"';
    }
  }
}

}  // namespace
