/*
 * Checks the readers that turn a cell's text into a typed value, first one by one and then
 * together, as a column of a declared type uses them. The single readers report text they cannot
 * read as an empty optional, except for the whole-number reader that gives 0 and the byte decoder
 * that fills a string. The second half sends texts through a small helper that derives the kind
 * and field size from the declared type and appends each text as a row of a column. There a row
 * ends up in one of three states: a value, null, or unreadable with its text kept. Rows are
 * checked by their index, so the order in which texts are added matters.
 */
#include "data/ValueReaders.h"

#include <gtest/gtest.h>

#include "tests/param_names.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "data/FieldSettings.h"
#include "data/TypeDerivation.h"

namespace {

using namespace std::string_literals;

// Both ends of the range are reached by a decimal text and by a hexadecimal bit pattern below,
// while the next decimal number beyond either end is refused.
constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// [SECTION] Whole numbers

TEST(ParseWholeNumberTest, TextThatIsNoWholeNumber) {
  // Blanks may stand in front of a number but not behind it, so "12 " is refused here while " 12"
  // reads below. A sign belongs before the base prefix, which rules out "$-5", and the prefix "0x"
  // needs its small x. "$10000000000000000" and "&2000000000000000000000" are both 2 to the power
  // of 64, the first value that no longer fits 64 bits.
  for (const char* text :
       {"", " ", "\t", "12 ", "12\t", "12.5", "1,5", "1e3", "abc", "+", "-", "+-1", "- 1", "$",
        "0x", "&", "%", "$1G", "0x1G", "&8", "%102", "0X1F", "$-5", "12a",
        // Decimal numbers outside the signed 64-bit range.
        "9223372036854775808", "-9223372036854775809", "99999999999999999999",
        // Hexadecimal, octal and binary numbers beyond 64 bits.
        "$10000000000000000", "&2000000000000000000000",
        "%10000000000000000000000000000000000000000000000000000000000000000"})
    EXPECT_EQ(ParseWholeNumber(text), std::nullopt) << '"' << text << '"';
}

TEST(ParseWholeNumberTest, WholeNumbers) {
  // The prefixes choose the base: "$" and "0x" are hexadecimal, "&" octal and "%" binary. So "&17"
  // is 1 * 8 + 7 = 15, "%101" is 4 + 1 = 5, and "-$10" is 16 with its sign applied afterwards.
  const struct {
    const char* text;
    int64_t value;
  } cases[] = {
      {"0", 0},
      {"12", 12},
      {" 12", 12},
      {"\t \t12", 12},
      {"+12", 12},
      {"-12", -12},
      {" -12", -12},
      {"007", 7},
      {"$1F", 31},
      {"$1f", 31},
      {"0x1F", 31},
      {"-$10", -16},
      {"+0x10", 16},
      {"&17", 15},
      {"%101", 5},
      {"-%1", -1},
      {"200", 200},
      {"3000000000", 3000000000LL},
      {"9223372036854775807", kMax64},
      {"-9223372036854775808", kMin64},
      // Hexadecimal numbers are 64-bit patterns.
      {"$FFFFFFFFFFFFFFFF", -1},
      {"$8000000000000000", kMin64},
      {"0x7FFFFFFFFFFFFFFF", kMax64},
  };
  for (const auto& c : cases) {
    // Both readers must agree on readable text. They differ on the rest, where one returns an
    // empty optional and the other a plain 0.
    EXPECT_EQ(ParseWholeNumber(c.text), std::optional<int64_t>(c.value)) << c.text;
    EXPECT_EQ(ReadWholeNumber(c.text), c.value) << c.text;
  }
  // A result of 0 from this reader is ambiguous: it stands for "0" and for unreadable text alike.
  // Code that must tell them apart needs the optional form.
  EXPECT_EQ(ReadWholeNumber("12 "), 0);
  EXPECT_EQ(ReadWholeNumber("9223372036854775808"), 0);
}

// [SECTION] Booleans and floats

TEST(ParseBooleanTest, WordsAndNumbers) {
  // A number counts as true when it is not zero, in any notation the whole-number reader takes.
  // 4294967296 is 2 to the power of 32, so its lower 32 bits are all zero.
  for (const char* text : {"yes", "YES", "Yes", "y", "Y", "t", "T", "true", "TRUE", "True", "1",
                           "-5", " 1", "$1", "0x10",
                           // The 64-bit reading: a 32-bit one would see 0 here.
                           "4294967296"})
    EXPECT_EQ(ParseBoolean(text), true) << '"' << text << '"';
  // Numbers keep the leading blank that whole numbers allow, so " 0" is false. The words must
  // match from the first character, which is why " yes" is neither true nor false below.
  for (const char* text :
       {"no", "NO", "No", "n", "N", "f", "F", "false", "FALSE", "False", "0", "-0", "$0", " 0"})
    EXPECT_EQ(ParseBoolean(text), false) << '"' << text << '"';
  // Neither a yes nor a no.
  for (const char* text : {"abc", "", "1 ", "2.5", "1.5", "yess", " yes", "tru", "ON", "on", "ja",
                           "nein", "falsey", "99999999999999999999"})
    EXPECT_EQ(ParseBoolean(text), std::nullopt) << '"' << text << '"';
}

TEST(ParseFloatTest, NotANumberIsNone) {
  // The words for infinity and not-a-number are refused although the C library's strtod accepts
  // them, and so is "1e999", which overflows a double. "0x10" is 16 as a whole number but no
  // float, so the two readers cannot stand in for each other.
  for (const char* text :
       {"",    "abc", "1,5",      "12.5 ", " ",     ".",     "-",     "+",     "--1",
        "+-1", "-+1", "1e",       "1e+",   "$",     "$$1",   "inf",   "-inf",  "Inf",
        "nan", "NaN", "infinity", "0x10",  "1.2.3", "12abc", "1e999", "-1e999"}) {
    EXPECT_EQ(ParseFloat(text), std::nullopt) << '"' << text << '"';
  }
}

TEST(ParseFloatTest, Numbers) {
  // Here the sign follows the "$", as in "$-1.25", and the "$" does not change the base: "$12.50"
  // is 12.5. For whole numbers the same character means hexadecimal and the sign comes before it.
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5},   {"$12.50", 12.5},     {"-3", -3.0},      {"+3", 3.0},
      {" 3.5", 3.5},    {"\t-3.5", -3.5},     {"$-1.25", -1.25}, {".5", 0.5},
      {"5.", 5.0},      {"1e3", 1000.0},      {"1.5E-2", 0.015}, {"-2.5e+2", -250.0},
      {"007.25", 7.25}, {"3.14159", 3.14159}, {"1e308", 1e308},
  };
  // On an empty optional value() throws, which fails the test instead of comparing an undefined
  // number.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseFloat(c.text).value(), c.value) << c.text;
}

// [SECTION] Dates and times

struct Stamp {
  // Year 0 marks a time without a date; month and day are then ignored.
  int year, month, day, hour, minute, second, msec;
};

// Builds the expected value from its parts, with the encoders rather than the reader under test.
// The whole part counts days from 1899-12-30 and the fraction is the time of day.
TDateTime Make(const Stamp& s) {
  TDateTime date = 0, time = 0;
  if (s.year != 0) {
    EXPECT_TRUE(TryEncodeDate(s.year, s.month, s.day, date));
  }
  EXPECT_TRUE(TryEncodeTime(s.hour, s.minute, s.second, s.msec, time));
  // For 1899-12-29 12:00 the date is -1 and the time 0.5, which gives -1.5. Adding them would give
  // -0.5, which has a whole part of 0 and so belongs to the next day. Day 0 itself takes the
  // adding branch.
  return date < 0 ? date - time : date + time;
}

struct DateTimeCase {
  // Decides which part the text must hold: with Date a time alone is unreadable, with Time a date
  // alone is.
  DateTimePattern pattern;
  const char* text;
  std::optional<Stamp> expected;  // nullopt: unreadable
};

// GoogleTest finds this function by the argument's namespace, so it has to stay beside the type.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const DateTimeCase& c, std::ostream* os) {
  *os << (c.pattern == DateTimePattern::Time ? "time" : "date") << " \"" << c.text << '"';
}

// Adds nothing of its own; it ties the parameter type to the test body that both lists of cases
// below share.
class ReadDateTimeTest : public ::testing::TestWithParam<DateTimeCase> {};

TEST_P(ReadDateTimeTest, Reads) {
  const DateTimeCase& c = GetParam();
  const std::optional<TDateTime> read = ReadDateTime(c.pattern, c.text);
  if (!c.expected) {
    EXPECT_EQ(read, std::nullopt);
  } else {
    // Ends the test here when nothing was read, because the next line dereferences the optional.
    ASSERT_TRUE(read.has_value());
    // Day and fraction are summed in floating point, so the comparison allows for a difference in
    // the last bits.
    EXPECT_DOUBLE_EQ(*read, Make(*c.expected));
  }
}

// The digits after the seconds are a decimal fraction, not a count of milliseconds: ".8" is 800,
// ".12" is 120 and ".123456" is 123. A zone suffix is accepted but shifts nothing, so
// 05:06:07+02:00 stays at hour 5. The time pattern still checks a date that stands in front:
// 2013-02-29 makes the whole text unreadable.
INSTANTIATE_TEST_SUITE_P(
    IsoLayout, ReadDateTimeTest,
    ::testing::Values(
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:06:07.8",
                     Stamp{2012, 3, 4, 5, 6, 7, 800}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:06:07.12",
                     Stamp{2012, 3, 4, 5, 6, 7, 120}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:06:07.123456",
                     Stamp{2012, 3, 4, 5, 6, 7, 123}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04T05:06:07", Stamp{2012, 3, 4, 5, 6, 7, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04T05:06:07Z", Stamp{2012, 3, 4, 5, 6, 7, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:06:07+02:00",
                     Stamp{2012, 3, 4, 5, 6, 7, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04", Stamp{2012, 3, 4, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2013-05-17", Stamp{2013, 5, 17, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2000-02-29 23:59:59.999",
                     Stamp{2000, 2, 29, 23, 59, 59, 999}},
        // Hours and minutes alone keep their time.
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:06", Stamp{2012, 3, 4, 5, 6, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-03-04T05:06Z", Stamp{2012, 3, 4, 5, 6, 0, 0}},
        // A date or a time that is read and invalid makes the text unreadable.
        DateTimeCase{DateTimePattern::Date, "2012-03-04 25:06:07", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012-03-04 05:60:07", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012-03-04 25:06", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012-13-04 05:06:07", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "0000-00-00 05:06:07", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012-02-30", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "0000-00-00 00:00:00", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "abcd-ef-gh", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "2013-02-29 10:00:00", std::nullopt},
        // Day 0 is a date; text after a date that holds no time leaves it.
        DateTimeCase{DateTimePattern::Date, "1899-12-30 00:00:00", Stamp{1899, 12, 30, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "1899-12-30", Stamp{1899, 12, 30, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2013-05-17xyz", Stamp{2013, 5, 17, 0, 0, 0, 0}},
        // Before 1899-12-30 the time is subtracted from the negative date.
        DateTimeCase{DateTimePattern::Date, "1899-12-29 12:00:00",
                     Stamp{1899, 12, 29, 12, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "0001-01-01 06:00:00", Stamp{1, 1, 1, 6, 0, 0, 0}},
        // The time pattern may stand anywhere.
        DateTimeCase{DateTimePattern::Time, "10:20:30", Stamp{0, 0, 0, 10, 20, 30, 0}},
        DateTimeCase{DateTimePattern::Time, "10:20:30.5", Stamp{0, 0, 0, 10, 20, 30, 500}},
        DateTimeCase{DateTimePattern::Time, "10:20:30.250 ", Stamp{0, 0, 0, 10, 20, 30, 250}},
        DateTimeCase{DateTimePattern::Time, "2012-03-04 10:20:30",
                     Stamp{2012, 3, 4, 10, 20, 30, 0}},
        DateTimeCase{DateTimePattern::Time, "24:00:00", std::nullopt}),
    testsupport::NameBy<&DateTimeCase::text>{});

// These layouts are looser in digits and separators but stricter about the rest of the text.
// "2012/03/04 x" is refused, while "2013-05-17xyz" in the layout above keeps its date. Both
// separators of a date must match, dots mean day before month, and hours may have one digit while
// minutes need two.
INSTANTIATE_TEST_SUITE_P(
    GeneralReader, ReadDateTimeTest,
    ::testing::Values(
        DateTimeCase{DateTimePattern::Date, "2012/03/04", Stamp{2012, 3, 4, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-3-4", Stamp{2012, 3, 4, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2012-3-4 5:06:07", Stamp{2012, 3, 4, 5, 6, 7, 0}},
        DateTimeCase{DateTimePattern::Date, "4.3.2012", Stamp{2012, 3, 4, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "04.03.2012 05:06", Stamp{2012, 3, 4, 5, 6, 0, 0}},
        DateTimeCase{DateTimePattern::Date, "2012/03/04T05:06:07.5Z",
                     Stamp{2012, 3, 4, 5, 6, 7, 500}},
        DateTimeCase{DateTimePattern::Date, " 2012/03/04   05:06:07.1234 ",
                     Stamp{2012, 3, 4, 5, 6, 7, 123}},
        DateTimeCase{DateTimePattern::Date, "2012/3/4", Stamp{2012, 3, 4, 0, 0, 0, 0}},
        DateTimeCase{DateTimePattern::Time, "10:20", Stamp{0, 0, 0, 10, 20, 0, 0}},
        DateTimeCase{DateTimePattern::Time, "1:02:03", Stamp{0, 0, 0, 1, 2, 3, 0}},
        DateTimeCase{DateTimePattern::Time, "2012/03/04 10:20", Stamp{2012, 3, 4, 10, 20, 0, 0}},
        // Unreadable: the date pattern needs a date, the time pattern a time.
        DateTimeCase{DateTimePattern::Date, "10:20:30", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "10:20:30", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "2012-03-04", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "2012/03/04", std::nullopt},
        // Numbers are no dates: no Unix or Julian times are guessed.
        DateTimeCase{DateTimePattern::Date, "1368799389", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2456430.5", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "0.5", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "garbage", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/13/01", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "32.1.2012", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/03-04", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/03/04 x", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/03/04T", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/03/04 10:2", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "2012/03/04 10:20:30.", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "Z", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "12:3", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "24:00", std::nullopt},
        DateTimeCase{DateTimePattern::Time, "abc", std::nullopt},
        DateTimeCase{DateTimePattern::Date, "12345", std::nullopt}),
    testsupport::NameBy<&DateTimeCase::text>{});

// The values are sums of powers of two and therefore exact in a double, which allows plain
// equality here.
TEST(DateTimePartsTest, WholeDaysAndTimeOfDay) {
  EXPECT_EQ(WholeDays(41000.75), 41000.0);
  EXPECT_EQ(TimeOfDay(41000.75), 0.75);
  // Before 1899-12-30 the fraction is subtracted, yet the time of day stays
  // positive.
  EXPECT_EQ(WholeDays(-2.25), -2.0);
  // -2.25 is 1899-12-28 at 06:00: two days back, then a quarter of a day forward. Rounding down
  // instead of towards zero would give day -3 and a time of 0.75.
  EXPECT_EQ(TimeOfDay(-2.25), 0.25);
}

// [SECTION] Bytes and text cuts

TEST(DecodeBytesTest, HexLiteralsAndPercentEscapes) {
  // Two notations are decoded: pairs of hex digits after "x'", which end at the first pair that is
  // not hex, and "%" in other text. There "%0" stands for a zero byte and "%" before another
  // character for that character. "%00" is thus a zero byte followed by the digit 0, written as
  // two literals because "\00" would be a single escape.
  const struct {
    std::string text, bytes;
  } cases[] = {
      {"x'4142'", "AB"},
      {"x'00ff7F'", "\0\xff\x7f"s},
      {"x''", ""},
      {"x'", ""},
      {"x'414'", "A"},  // an odd digit before the closing quote
      {"x'41zz42'", "A"},
      {"x'4142", "AB"},        // no closing quote
      {"x'41'42", "A"},        // nothing after the closing quote
      {"X'4142'", "X'4142'"},  // only a lower-case x opens a literal
      {"plain", "plain"},
      {"x", "x"},
      {"a%0b", "a\0b"s},
      {"%%", "%"},
      {"%a%'", "a'"},
      {"100%", "100%"},  // a % at the very end stays
      {"%", "%"},
      {"%00",
       "\0"
       "0"s},
  };
  // One string serves all cases and starts filled, so a decoder that appended to it or left it
  // alone for an empty result would fail.
  std::string out = "left over";
  for (const auto& c : cases) {
    DecodeBytes(c.text, out);
    EXPECT_EQ(out, c.bytes) << c.text;
  }
}

// [SECTION] The per-cell reader

// A column of `declared_type` read through a ValueReader, as the query does.
class Cells {
 public:
  // Reader and column must come from the same derived kind, since the reader stores into the
  // storage that kind calls for. The field size is computed from the declared one: 10 in
  // VARCHAR(10) becomes 33 bytes.
  explicit Cells(const char* declared_type) {
    const DerivedType derived = DeriveColumnType(declared_type);
    kind_ = derived.kind;
    reader_.emplace(derived.kind, FieldSizeOf(derived.kind, derived.size));
    column_.emplace(StorageKindOf(derived.kind));
  }
  // A null pointer stands for SQL NULL. Returning the object lets a test chain its rows in order,
  // and each call adds exactly one.
  Cells& Add(const char* text) {
    reader_->Append(*column_, text);
    return *this;
  }
  // The bytes as the engine hands them over, with a zero byte at the end.
  Cells& Add(const std::string& bytes) {
    // A zero byte inside the string stays in place, so the reader meets it before the one that
    // ends the string.
    reader_->Append(*column_, bytes.c_str());
    return *this;
  }
  const ValueColumn& column() const { return *column_; }
  TZSQLType kind() const { return kind_; }

 private:
  // Kept for tests that expect different results from whole-number and float columns.
  TZSQLType kind_;
  // Optional because the kind and size needed to build them are known only after the declared type
  // has been derived in the constructor body.
  std::optional<ValueReader> reader_;
  std::optional<ValueColumn> column_;
};

TEST(ValueReaderTest, NullAndEmptyTextAreNullForEveryKind) {
  for (const char* declared :
       {"BOOLEAN", "TINYINT", "SMALLINT", "INTEGER", "BIGINT", "REAL", "MONEY", "VARCHAR(10)",
        "BINARY(4)", "DATE", "TIME", "DATETIME", "TEXT", "BLOB"}) {
    Cells cells(declared);
    // The explicit length of 4 is needed, because a string built from the literal alone would
    // already end at the zero byte and merely repeat the empty case.
    cells.Add(nullptr).Add("").Add(std::string("\0abc", 4));  // empty up to its zero byte
    ASSERT_EQ(cells.column().Size(), 3u) << declared;
    for (size_t row = 0; row < 3; ++row) EXPECT_TRUE(cells.column().IsNull(row)) << declared;
  }
}

TEST(ValueReaderTest, WholeNumbersAreHeldAsStoredWhateverTheDeclaredWidth) {
  // Wrapping to the declared width would turn 3000000000 into -1294967296 in 32 bits, 200 into -56
  // in 8 bits, and -40000 into 25536 or 70000 into 4464 in 16 bits. INT(4) belongs here because
  // its size narrows the kind to a short integer.
  const struct {
    const char* declared;
    const char* text;
    int64_t value;
  } cases[] = {
      // Wider than the declared width: shown as stored, not wrapped.
      {"INTEGER", "3000000000", 3000000000LL},
      {"BIGINT", "3000000000", 3000000000LL},
      {"TINYINT", "200", 200},
      {"TINYINT", "5", 5},
      {"SMALLINT", "-40000", -40000},
      {"INT(4)", "70000", 70000},
      {"INTEGER", " 12", 12},
      {"INTEGER", "$1F", 31},
  };
  for (const auto& c : cases) {
    Cells cells(c.declared);
    cells.Add(c.text);
    // Null is ruled out first, so that the value below is known to come from the text.
    ASSERT_FALSE(cells.column().IsNull(0)) << c.declared << " " << c.text;
    EXPECT_EQ(cells.column().IntegerAt(0), c.value) << c.declared << " " << c.text;
    EXPECT_EQ(cells.column().UnreadableAt(0), std::nullopt) << c.declared << " " << c.text;
  }
}

// A number column keeps the text of a value that is no number of its kind,
// between numbers that read, which keep no text.
TEST(ValueReaderTest, NumbersThatCannotBeReadKeepTheirText) {
  for (const char* declared : {"TINYINT", "INTEGER", "BIGINT", "REAL", "MONEY"}) {
    Cells cells(declared);
    // REAL and MONEY are both read as floats, so they share the expectations that differ from
    // those of the whole-number columns.
    const bool whole = cells.kind() != stDouble && cells.kind() != stBigDecimal;
    // The last text depends on the kind because "0x10" would read as 16 in a whole-number column,
    // while a long run of digits is a good float. A single blank is unreadable, not null, unlike
    // the empty text.
    const char* const unreadable[] = {"12 ", "1,5", "abc", " ",
                                      whole ? "99999999999999999999999" : "0x10"};
    // Puts a 7 on each even row and the unreadable text on the odd row after it. Five pairs fill
    // rows 0 to 9, row 10 takes one more unreadable text and row 11 the NULL, which makes the 12
    // rows checked below.
    for (const char* text : unreadable) cells.Add("7").Add(text);
    cells.Add(whole ? "12.5" : "1e999").Add(nullptr);
    const ValueColumn& column = cells.column();
    ASSERT_EQ(column.Size(), 12u) << declared;
    for (size_t i = 0; i < std::size(unreadable); ++i) {
      EXPECT_EQ(column.UnreadableAt(2 * i), std::nullopt) << declared;
      // Unreadable is a state of its own: the row is not null, and its text can still be fetched.
      EXPECT_FALSE(column.IsNull(2 * i + 1)) << declared;
      EXPECT_EQ(column.UnreadableAt(2 * i + 1), unreadable[i]) << declared;
    }
    // Whole numbers take no decimal; floats nothing beyond double's range.
    EXPECT_EQ(column.UnreadableAt(10), whole ? "12.5" : "1e999") << declared;
    // A NULL has no text to keep, which tells it apart from the unreadable row before it.
    EXPECT_TRUE(column.IsNull(11)) << declared;
    EXPECT_EQ(column.UnreadableAt(11), std::nullopt) << declared;
  }
}

TEST(ValueReaderTest, BooleansAndFloats) {
  Cells booleans("BOOLEAN");
  booleans.Add("yes").Add("t").Add("1").Add("-5").Add("no").Add("0").Add("abc");
  // Covers rows 0 to 5; row 6 holds "abc" and is checked after the loop by its kept text.
  const bool expected[] = {true, true, true, true, false, false};
  for (size_t row = 0; row < 6; ++row) {
    EXPECT_EQ(booleans.column().BooleanAt(row), expected[row]);
    EXPECT_EQ(booleans.column().UnreadableAt(row), std::nullopt);
  }
  EXPECT_EQ(booleans.column().UnreadableAt(6), "abc");

  Cells reals("REAL");
  reals.Add("$12.50").Add("3.14159");
  EXPECT_DOUBLE_EQ(reals.column().FloatAt(0), 12.5);
  EXPECT_DOUBLE_EQ(reals.column().FloatAt(1), 3.14159);
}

TEST(ValueReaderTest, TextIsCutToTheFieldSizeOnWholeCharacters) {
  const std::string forty(40, 'x');
  // A cut at 33 bytes falls inside the last character, which takes two bytes here and three in the
  // next string. The whole character has to go, leaving 32 and 31 bytes.
  const std::string umlauts = std::string(32, 'a') + "\xc3\xa4";    // 34 bytes
  const std::string euros = std::string(31, 'a') + "\xe2\x82\xac";  // 34 bytes
  // 0xff cannot start a UTF-8 character, so there is no whole character to protect and the cut
  // stays at 33 bytes.
  const std::string invalid = std::string(32, 'a') + "\xff\xfe";    // 34 bytes

  Cells text("VARCHAR(10)");  // field size 33
  // The last string is exactly 33 bytes long and must pass uncut, which fixes the limit as
  // inclusive.
  text.Add(forty).Add(umlauts).Add(euros).Add(invalid).Add(std::string(33, 'b'));
  EXPECT_EQ(text.column().TextAt(0), forty.substr(0, 33));
  EXPECT_EQ(text.column().TextAt(1), std::string(32, 'a'));
  EXPECT_EQ(text.column().TextAt(2), std::string(31, 'a'));
  EXPECT_EQ(text.column().TextAt(3), invalid.substr(0, 33));
  EXPECT_EQ(text.column().TextAt(4), std::string(33, 'b'));

  // Unsized text keeps 768 bytes; memos keep everything.
  const std::string long_text(5000, 'm');
  // A VARCHAR without a size counts as 255 wide. Both field sizes in this test equal three times
  // the declared size plus 3: 33 for 10 and 768 for 255.
  Cells unsized("VARCHAR");
  unsized.Add(long_text);
  EXPECT_EQ(unsized.column().TextAt(0).size(), 768u);
  Cells memo("TEXT");
  memo.Add(long_text);
  EXPECT_EQ(memo.column().TextAt(0), long_text);
}

TEST(ValueReaderTest, TextCountsToItsFirstZeroByte) {
  Cells text("VARCHAR(10)");
  text.Add(std::string("ab\0cd", 5));
  EXPECT_EQ(text.column().TextAt(0), "ab");
  Cells numbers("INTEGER");
  // Reading past the zero byte would meet the x and make the number unreadable.
  numbers.Add(std::string("12\0x", 4));
  EXPECT_EQ(numbers.column().IntegerAt(0), 12);
}

TEST(ValueReaderTest, BytesAreDecodedWithOneReusedBuffer) {
  Cells bytes("BINARY(4)");
  // The order matters: the short "x'5A'" comes last, after longer values have passed through the
  // reader's buffer. "plain" is five bytes long and comes back whole although the column is
  // declared with 4.
  bytes.Add("x'41420043'").Add("plain").Add("a%0b").Add("x'5A'");
  EXPECT_EQ(bytes.column().TextAt(0), "AB\0C"s);
  EXPECT_EQ(bytes.column().TextAt(1), "plain");
  EXPECT_EQ(bytes.column().TextAt(2), "a\0b"s);
  EXPECT_EQ(bytes.column().TextAt(3), "Z");  // nothing left of the longer value before
  Cells blob("BLOB");
  blob.Add("x'00'");
  // The suffix on the literal makes it a string of one zero byte; without it the expected text
  // would be empty.
  EXPECT_EQ(blob.column().TextAt(0), "\0"s);
}

// Only NULL and empty text are null; day 0 is a date and midnight a time;
// what the reading cannot read keeps its text.
TEST(ValueReaderTest, DatesTimesAndTheirNulls) {
  TDateTime day, time;
  ASSERT_TRUE(TryEncodeDate(2012, 3, 4, day));
  ASSERT_TRUE(TryEncodeTime(5, 6, 7, 800, time));

  Cells stamps("DATETIME");
  // The rows set three outcomes side by side: a value, text that cannot be read, and the null from
  // an empty text at the end.
  stamps.Add("2012-03-04 05:06:07.8").Add("0000-00-00").Add("garbage").Add("1899-12-30").Add("");
  EXPECT_DOUBLE_EQ(stamps.column().DateTimeAt(0), day + time);
  EXPECT_EQ(stamps.column().UnreadableAt(1), "0000-00-00");
  EXPECT_EQ(stamps.column().UnreadableAt(2), "garbage");
  // Day 0 is stored as 0.0, so the number alone does not show that a date was read. The null and
  // unreadable states have to be checked as well.
  EXPECT_FALSE(stamps.column().IsNull(3));
  EXPECT_EQ(stamps.column().UnreadableAt(3), std::nullopt);
  EXPECT_EQ(stamps.column().DateTimeAt(3), 0.0);
  EXPECT_TRUE(stamps.column().IsNull(4));

  Cells dates("DATE");
  dates.Add("2012-03-04 05:06:07.8").Add("10:20:30").Add("1899-12-30 12:00:00");
  // The date is stored without its fraction, so it equals the encoded day exactly.
  EXPECT_EQ(dates.column().DateTimeAt(0), day);           // whole days only
  EXPECT_EQ(dates.column().UnreadableAt(1), "10:20:30");  // a time alone holds no date
  EXPECT_FALSE(dates.column().IsNull(2));
  // The text reads as 0.5, and dropping the half day leaves day 0, which is still a date and not a
  // null.
  EXPECT_EQ(dates.column().DateTimeAt(2), 0.0);

  Cells times("TIME");
  times.Add("2012-03-04 05:06:07.8").Add("garbage").Add("00:00:00").Add("2012-03-04 00:00:00");
  // Time of day only; taken off a date it is exact to the millisecond.
  const TimeParts parts = DecodeTime(times.column().DateTimeAt(0));
  // Compares whole milliseconds, 18367800 on both sides. Taking the fraction off a value of some
  // 41000 days loses low bits, so the stored number need not equal the encoded time exactly.
  EXPECT_EQ(parts.hour * 3600000 + parts.minute * 60000 + parts.second * 1000 + parts.msec,
            ((5 * 60 + 6) * 60 + 7) * 1000 + 800);
  // Makes sure that no whole day is left in the stored number itself.
  EXPECT_LT(times.column().DateTimeAt(0), 1.0);
  EXPECT_EQ(times.column().UnreadableAt(1), "garbage");
  // Row 2 is midnight given alone and row 3 midnight taken off a date; both must give a readable
  // 0.0.
  for (size_t row = 2; row < 4; ++row) {
    EXPECT_FALSE(times.column().IsNull(row)) << row;  // midnight is a time
    EXPECT_EQ(times.column().UnreadableAt(row), std::nullopt) << row;
    EXPECT_EQ(times.column().DateTimeAt(row), 0.0) << row;
  }
}

}  // namespace
