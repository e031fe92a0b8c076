/*
 * Checks how a column's declared type and flags become field settings, which field sizes are
 * refused, and which store holds the values of each listed kind. Declared types pass through
 * ColumnOfDeclaredType to FieldSettingsOf, which returns even a negative size without complaint;
 * CheckFieldSize is the separate step that throws for an unusable one. The flag cases start from
 * one fixed type and overwrite the column's flags before the settings are taken.
 */
#include "data/FieldSettings.h"

#include <gtest/gtest.h>

#include "tests/param_names.h"

#include <optional>

#include "core/Exceptions.h"
#include "data/TypeDerivation.h"

namespace {

struct SettingsCase {
  const char* declared;
  TFieldType type;
  // 64 bits wide because VARCHAR(1000000000) expects 3 * 1000000000 + 3 = 3000000003, past the
  // 32-bit limit of 2147483647.
  int64_t size;
  // An empty optional is an expectation too: the comparison fails if the settings hold a number
  // where the case says none.
  std::optional<int> display_width;
  std::optional<int> precision;
};

// The quotes keep the case with the empty declared type visible in a failure message.
void PrintTo(const SettingsCase& c, std::ostream* os) {
  *os << '"' << c.declared << '"';
}

class FieldSettingsTest : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(FieldSettingsTest, SizeDisplayWidthAndPrecision) {
  const SettingsCase& c = GetParam();
  const FieldSettings settings = FieldSettingsOf(ColumnOfDeclaredType(c.declared));
  EXPECT_EQ(FieldTypeName(settings.type), std::string(FieldTypeName(c.type)));
  EXPECT_EQ(settings.size, c.size);
  EXPECT_EQ(settings.display_width, c.display_width);
  EXPECT_EQ(settings.precision, c.precision);
}

constexpr std::nullopt_t none = std::nullopt;

// With p the first number in brackets, VARCHAR(10) gives size 3 * 10 + 3 = 33 and width 10; text
// without a length counts as p = 255, so its size is 3 * 255 + 3 = 768. DECIMAL keeps 10, 3 and -1
// as the precision, while 1 and -2 fall back to 2. For whole numbers the brackets change the field
// type instead: INTEGER is ftInteger, INT(4) ftSmallint and INTEGER(11) ftLargeint.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FieldSettingsTest,
    ::testing::Values(
        // Text: field size 3p+3, display width p.
        SettingsCase{"", ftString, 768, 255, none},  // no type and no row
        SettingsCase{"CHAR", ftString, 768, 255, none},
        SettingsCase{"VARCHAR(10)", ftString, 33, 10, none},
        SettingsCase{"NVARCHAR(20)", ftString, 63, 20, none},
        SettingsCase{"VARCHAR(-1)", ftString, 0, -1, none},
        // 3p+3 beyond the range of int is kept exact.
        SettingsCase{"VARCHAR(1000000000)", ftString, 3000000003LL, 1000000000, none},
        SettingsCase{"BINARY(16)", ftBytes, 16, none, none},
        SettingsCase{"VARBINARY", ftBytes, 0, none, none},
        // Floats: precision p when above 1 or -1, otherwise 2.
        SettingsCase{"REAL", ftFloat, 0, none, 2}, SettingsCase{"FLOAT", ftFloat, 0, none, 2},
        SettingsCase{"DOUBLE", ftFloat, 0, none, 2}, SettingsCase{"NUMERIC", ftFloat, 0, none, 2},
        SettingsCase{"DECIMAL", ftFloat, 0, none, 2}, SettingsCase{"MONEY", ftFloat, 0, none, 2},
        SettingsCase{"DECIMAL(10,2)", ftFloat, 0, none, 10},
        SettingsCase{"DECIMAL(1,0)", ftFloat, 0, none, 2},
        SettingsCase{"DECIMAL(2)", ftFloat, 0, none, 2},
        SettingsCase{"DECIMAL(3)", ftFloat, 0, none, 3},
        SettingsCase{"DECIMAL(-1)", ftFloat, 0, none, -1},
        SettingsCase{"DECIMAL(-2)", ftFloat, 0, none, 2},
        SettingsCase{"MONEY(19,4)", ftFloat, 0, none, 19},
        // The other kinds: no field size, the model's display width.
        SettingsCase{"INTEGER", ftInteger, 0, none, none},
        SettingsCase{"INT(4)", ftSmallint, 0, none, none},
        SettingsCase{"INTEGER(11)", ftLargeint, 0, none, none},
        SettingsCase{"TINYINT", ftSmallint, 0, none, none},
        SettingsCase{"BOOLEAN", ftBoolean, 0, none, none},
        SettingsCase{"DATE", ftDate, 0, none, none}, SettingsCase{"TIME", ftTime, 0, none, none},
        SettingsCase{"DATETIME", ftDateTime, 0, none, none},
        SettingsCase{"TEXT", ftMemo, 0, none, none},
        SettingsCase{"MEDIUMTEXT", ftMemo, 0, none, none},
        SettingsCase{"CLOB", ftMemo, 0, none, none}, SettingsCase{"BLOB", ftBlob, 0, none, none}),
    testsupport::NameBy<&SettingsCase::declared>{});

// read_only and writable are separate inputs: in the "no schema" case both are false and the field
// must still not be read-only, so the result cannot be derived from writable alone. A NOT NULL
// column makes a required field, except when it is auto-incremented or was found in no
// description.
struct FlagsCase {
  const char* what;
  bool read_only, writable, auto_increment;
  TZColumnNullableType nullable;
  bool expect_read_only, expect_required;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
  *os << c.what;
}

class FieldFlagsTest : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(FieldFlagsTest, ReadOnlyAndRequired) {
  const FlagsCase& c = GetParam();
  // The type is the same for all cases; what varies is the four flags below, which must be set
  // before FieldSettingsOf reads the column.
  ColumnInfo column = ColumnOfDeclaredType("VARCHAR(20)");
  column.read_only = c.read_only;
  column.writable = c.writable;
  column.auto_increment = c.auto_increment;
  column.nullable = c.nullable;
  const FieldSettings settings = FieldSettingsOf(column);
  EXPECT_EQ(settings.read_only, c.expect_read_only);
  EXPECT_EQ(settings.required, c.expect_required);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, FieldFlagsTest,
    ::testing::Values(
        // What a table column found in the description brings.
        FlagsCase{"NOT NULL column", false, true, false, ntNoNulls, false, true},
        FlagsCase{"nullable column", false, true, false, ntNullable, false, false},
        FlagsCase{"INTEGER primary key", false, true, true, ntNoNulls, false, false},
        FlagsCase{"unknown nullability", false, true, false, ntNullableUnknown, false, false},
        // A column found in no description.
        FlagsCase{"not found", true, false, false, ntNullable, true, false},
        FlagsCase{"not found, not null", true, false, false, ntNoNulls, true, false},
        // No select schema: nothing is set.
        FlagsCase{"no schema", false, false, false, ntNullable, false, false}),
    testsupport::NameBy<&FlagsCase::what>{});

TEST(CheckFieldSizeTest, BytesFieldsNeedAPositiveSize) {
  for (const int64_t size : {0, -3}) {
    try {
      CheckFieldSize(ftBytes, size);
      ADD_FAILURE() << "no error for size " << size;
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.Message(), "Invalid field size : " + std::to_string(size));
    }
  }
  EXPECT_NO_THROW(CheckFieldSize(ftBytes, 1));
  // Other kinds have no field size to check.
  for (const TFieldType type : {ftString, ftMemo, ftBlob, ftInteger, ftFloat})
    EXPECT_NO_THROW(CheckFieldSize(type, 0)) << FieldTypeName(type);
}

// VARCHAR(-5) would make a field of -12 bytes, which holds nothing of any
// value and whose size cannot be shown; it is refused like an unsized BINARY.
TEST(CheckFieldSizeTest, StringFieldsCannotHaveANegativeSize) {
  // The sizes follow from 3p + 3: -5 gives -12 and -2 gives -3, both refused, while -1 gives 0,
  // which a string field may have and a bytes field may not. -715827882 is the lowest p whose
  // triple, -2147483646, still fits in 32 bits.
  const struct {
    const char* declared;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"VARCHAR(-5)", "Invalid field size : -12"},
      {"CHAR(-2)", "Invalid field size : -3"},
      {"VARCHAR(-715827882)", "Invalid field size : -2147483643"},
      {"VARCHAR(-1)", nullptr},  // 0 bytes: every value reads as an empty text
      {"VARCHAR(1)", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    const FieldSettings settings = FieldSettingsOf(ColumnOfDeclaredType(c.declared));
    if (c.message == nullptr) {
      EXPECT_NO_THROW(CheckFieldSize(settings.type, settings.size));
      continue;
    }
    try {
      CheckFieldSize(settings.type, settings.size);
      ADD_FAILURE() << "no error";
    } catch (const EDatabaseError& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

// BINARY without a length gets size 0, and a bytes field needs at least 1.
TEST(CheckFieldSizeTest, UnsizedBinaryColumnFails) {
  const FieldSettings settings = FieldSettingsOf(ColumnOfDeclaredType("BINARY"));
  EXPECT_THROW(CheckFieldSize(settings.type, settings.size), EDatabaseError);
}

TEST(StorageKindOfTest, EveryKindHasItsStore) {
  // Several kinds share a store: big decimals go to Float beside the doubles, and the bytes and
  // stream kinds to Text beside the strings. The list is written by hand, so a kind added later
  // goes unchecked until it gets a row here.
  const struct {
    TZSQLType kind;
    StorageKind storage;
  } cases[] = {
      {stBoolean, StorageKind::Boolean},  {stByte, StorageKind::Integer},
      {stShort, StorageKind::Integer},    {stInteger, StorageKind::Integer},
      {stLong, StorageKind::Integer},     {stDouble, StorageKind::Float},
      {stBigDecimal, StorageKind::Float}, {stString, StorageKind::Text},
      {stBytes, StorageKind::Text},       {stDate, StorageKind::DateTime},
      {stTime, StorageKind::DateTime},    {stTimestamp, StorageKind::DateTime},
      {stAsciiStream, StorageKind::Text}, {stBinaryStream, StorageKind::Text},
  };
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(StorageKindOf(c.kind)), static_cast<int>(c.storage))
        << SqlTypeName(c.kind);
}

}  // namespace
