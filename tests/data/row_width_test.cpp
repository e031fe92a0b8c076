/*
 * Checks how many bytes a result row takes and when it is refused. ColumnOfDeclaredType turns a
 * declared SQL type into a column, RowWidth sums the widths of the columns, and CheckRowWidth
 * throws EZSQLException for a sum above 65535.
 */
#include "data/RowWidth.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/FieldSettings.h"
#include "data/TypeDerivation.h"
#include "data/ZSqlException.h"

namespace {

std::vector<ColumnInfo> Columns(const char* declared_type, int count) {
  return std::vector<ColumnInfo>(count, ColumnOfDeclaredType(declared_type));
}

// A string of size p takes 3p+3 bytes plus one, so VARCHAR(10) gives 1 + 33 + 1 = 35, and VARCHAR
// without a size, counted as 255, gives 1 + 768 + 1 = 770. Size -1 leaves 1 + 0 + 1 = 2.
TEST(ColumnWidthTest, OneBytePlusTheWidthOfTheKind) {
  const struct {
    const char* declared;
    int64_t width;
  } cases[] = {
      {"TINYINT", 2}, {"BOOLEAN", 3},     {"SMALLINT", 3},  {"INTEGER", 5},      {"BIGINT", 9},
      {"REAL", 9},    {"DATE", 9},        {"TIME", 9},      {"DATETIME", 9},     {"TEXT", 9},
      {"BLOB", 9},    {"MONEY", 11},      {"VARCHAR", 770}, {"VARCHAR(10)", 35}, {"BINARY(16)", 19},
      {"BINARY", 3},  {"VARCHAR(-1)", 2},
  };
  for (const auto& c : cases) {
    const ColumnInfo column = ColumnOfDeclaredType(c.declared);
    EXPECT_EQ(ColumnWidth(column.read_kind, FieldSizeOf(column.read_kind, column.size)), c.width)
        << c.declared;
    EXPECT_EQ(RowWidth({column}), c.width) << c.declared;
  }
}

TEST(RowWidthTest, EightyFiveUnsizedTextColumnsFitEightySixDoNot) {
  EXPECT_EQ(RowWidth(Columns("VARCHAR", 85)), 85 * 770);
  EXPECT_EQ(RowWidth(Columns("", 85)), 85 * 770);
  EXPECT_NO_THROW(CheckRowWidth(RowWidth(Columns("", 85))));
  try {
    // 85 * 770 = 65450 still fits; one more column makes 66220. The error is caught by hand
    // because its text and code matter, not just its class.
    CheckRowWidth(RowWidth(Columns("", 86)));
    FAIL() << "86 columns of 770 bytes fit";
  } catch (const EZSQLException& error) {
    EXPECT_EQ(error.Message(),
              "Row buffer width exceeded. Try using fewer or longer columns in SQL query.");
    EXPECT_EQ(error.ErrorCode(), kRowWidthErrorCode);
  }
}

TEST(RowWidthTest, LimitIsInclusive) {
  EXPECT_NO_THROW(CheckRowWidth(65535));
  EXPECT_THROW(CheckRowWidth(65536), EZSQLException);
  // A single bytes column reaching the limit exactly: 1 + p + 2.
  EXPECT_EQ(RowWidth({ColumnOfDeclaredType("BINARY(65532)")}), 65535);
  EXPECT_EQ(RowWidth({ColumnOfDeclaredType("BINARY(65533)")}), 65536);
  // String columns: 1 + (3p+3) + 1.
  EXPECT_EQ(RowWidth({ColumnOfDeclaredType("VARCHAR(21843)")}), 65534);
  // Each further character adds three bytes, so a single string column goes from 65534 to 65537
  // and cannot hit the limit exactly.
  EXPECT_EQ(RowWidth({ColumnOfDeclaredType("VARCHAR(21844)")}), 65537);
}

TEST(RowWidthTest, HugeDeclaredSizesDoNotWrap) {
  // 3 * 2000000000 + 3 is already beyond 32 bits, so the sum has to be 64-bit: a wrapped one could
  // slip under the limit.
  const int64_t width = RowWidth(Columns("VARCHAR(2000000000)", 3));
  EXPECT_EQ(width, 3 * (1 + 6000000003LL + 1));
  EXPECT_THROW(CheckRowWidth(width), EZSQLException);
}

TEST(RowWidthTest, CountsTheKindValuesAreReadWith) {
  // A column without a declared type whose first value was an integer: the
  // match made it a string of size 0, but its values stay whole numbers.
  ColumnInfo column = ColumnOfDeclaredType("INT");
  // Only declared_kind changes; read_kind stays as INT set it, giving 1 + 4.
  column.declared_kind = stString;
  EXPECT_EQ(RowWidth({column}), 5);
}

}  // namespace
