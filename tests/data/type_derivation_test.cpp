#include "data/TypeDerivation.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/param_names.h"

namespace {

struct TypeCase {
  const char* declared;
  TZSQLType kind;
  int size;
  int scale;
};

void PrintTo(const TypeCase& c, std::ostream* os) {
  *os << '"' << c.declared << '"';
}

class DeriveColumnTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(DeriveColumnTypeTest, GivesKindSizeAndScale) {
  const TypeCase& c = GetParam();
  const DerivedType derived = DeriveColumnType(c.declared);
  EXPECT_EQ(SqlTypeName(derived.kind), std::string(SqlTypeName(c.kind)));
  EXPECT_EQ(derived.size, c.size);
  EXPECT_EQ(derived.scale, c.scale);
}

// Each row of the ordered table, its neighbours that must not match, and the
// order between rows where an earlier test shadows a later one.
INSTANTIATE_TEST_SUITE_P(
    KindTable, DeriveColumnTypeTest,
    ::testing::Values(
        TypeCase{"BOOLEAN", stBoolean, 0, 0}, TypeCase{"bool", stBoolean, 0, 0},
        TypeCase{"TINYINT", stByte, 0, 0}, TypeCase{"SMALLINT", stShort, 0, 0},
        TypeCase{"MEDIUMINT", stInteger, 0, 0}, TypeCase{"INTEGER", stInteger, 0, 0},
        TypeCase{"int", stInteger, 0, 0}, TypeCase{"INT8", stInteger, 0, 0},
        TypeCase{"BIGINT", stLong, 0, 0}, TypeCase{"REAL", stDouble, 0, 0},
        TypeCase{"FLOAT", stDouble, 0, 0}, TypeCase{"FLOAT8", stDouble, 0, 0},
        TypeCase{"NUMERIC", stDouble, 0, 0}, TypeCase{"DECIMAL", stDouble, 0, 0},
        TypeCase{"NUMBER", stDouble, 0, 0}, TypeCase{"DOUBLE", stDouble, 0, 0},
        TypeCase{"DOUBLE PRECISION", stDouble, 0, 0}, TypeCase{"MONEY", stBigDecimal, 0, 0},
        TypeCase{"CHAR", stString, 255, 0}, TypeCase{"CHARACTER(5)", stString, 5, 0},
        TypeCase{"VARCHAR", stString, 255, 0}, TypeCase{"VARBINARY", stBytes, 0, 0},
        TypeCase{"BINARY(16)", stBytes, 16, 0}, TypeCase{"DATE", stDate, 0, 0},
        TypeCase{"TIME", stTime, 0, 0}, TypeCase{"TIMESTAMP", stTimestamp, 0, 0},
        TypeCase{"DATETIME", stTimestamp, 0, 0}, TypeCase{"BLOB", stBinaryStream, 0, 0},
        TypeCase{"LONGBLOB", stBinaryStream, 0, 0}, TypeCase{"CLOB", stAsciiStream, 0, 0},
        TypeCase{"TEXT", stAsciiStream, 0, 0}, TypeCase{"MEDIUMTEXT", stAsciiStream, 0, 0},
        // "is" tests compare the whole name; near misses fall through.
        TypeCase{"NVARCHAR(20)", stString, 20, 0}, TypeCase{"TINYINTEGER", stString, 255, 0},
        TypeCase{"DATES", stString, 255, 0}, TypeCase{"DATETIME2", stString, 255, 0},
        TypeCase{"UNSIGNED BIG INT", stString, 255, 0},
        // Earlier rows win: BOOL before BLOB, INT before TEXT, CHAR before TEXT,
        // BLOB before CLOB and TEXT.
        TypeCase{"BOOLBLOB", stBoolean, 0, 0}, TypeCase{"INTTEXT", stInteger, 0, 0},
        TypeCase{"CHARTEXT", stString, 255, 0}, TypeCase{"BLOBTEXT", stBinaryStream, 0, 0},
        TypeCase{"", stString, 255, 0}, TypeCase{"WHATEVER", stString, 255, 0}),
    testsupport::NameBy<&TypeCase::declared>{});

INSTANTIATE_TEST_SUITE_P(
    Parentheses, DeriveColumnTypeTest,
    ::testing::Values(
        TypeCase{"VARCHAR(10)", stString, 10, 0}, TypeCase{"varchar(10)", stString, 10, 0},
        TypeCase{"DECIMAL(10,2)", stDouble, 10, 2}, TypeCase{"DECIMAL(1,0)", stDouble, 1, 0},
        TypeCase{"DECIMAL(10, 2)", stDouble, 10, 2},  // leading blank before a number
        TypeCase{"DECIMAL(10 ,2)", stDouble, 0, 2},   // trailing blank: no number
        TypeCase{"DECIMAL(x,2)", stDouble, 0, 2}, TypeCase{"DECIMAL(1,2,3)", stDouble, 1, 0},
        TypeCase{"DECIMAL(0x10)", stDouble, 0, 0},  // decimal digits only
        TypeCase{"DECIMAL(-1)", stDouble, -1, 0}, TypeCase{"DECIMAL(+7)", stDouble, 7, 0},
        // "+" goes only in front of a digit, 9 the last of them.
        TypeCase{"VARCHAR(+9)", stString, 9, 0}, TypeCase{"DECIMAL(+-7)", stDouble, 0, 0},
        TypeCase{"DECIMAL(+)", stDouble, 0, 0}, TypeCase{"DECIMAL(+x)", stDouble, 0, 0},
        TypeCase{"DECIMAL(99999999999)", stDouble, 0, 0},  // beyond int: no number
        // The blank in front of "(" stays part of the name, so no test matches.
        TypeCase{"DECIMAL (10,2)", stString, 10, 2}, TypeCase{"VARCHAR (10)", stString, 10, 0},
        // Without both parentheses there is no size and the name is whole.
        TypeCase{"VARCHAR(10", stString, 255, 0}, TypeCase{"VARCHAR10)", stString, 255, 0},
        // ")" before "(": nothing between them; the name ends at "(".
        TypeCase{"BINARY)(5", stString, 255, 0}, TypeCase{"VARCHAR()", stString, 255, 0},
        // The first ")" ends the size.
        TypeCase{"CHAR(8)(9)", stString, 8, 0}),
    testsupport::NameBy<&TypeCase::declared>{});

INSTANTIATE_TEST_SUITE_P(
    IntegerNarrowing, DeriveColumnTypeTest,
    ::testing::Values(TypeCase{"INTEGER", stInteger, 0, 0}, TypeCase{"INT(1)", stByte, 1, 0},
                      TypeCase{"INT(2)", stByte, 2, 0}, TypeCase{"INT(3)", stShort, 3, 0},
                      TypeCase{"INT(4)", stShort, 4, 0}, TypeCase{"INT(5)", stInteger, 5, 0},
                      TypeCase{"INT(9)", stInteger, 9, 0}, TypeCase{"INTEGER(10)", stLong, 10, 0},
                      TypeCase{"INTEGER(11)", stLong, 11, 0},
                      TypeCase{"MEDIUMINT(3)", stShort, 3, 0}, TypeCase{"INT(-1)", stByte, -1, 0},
                      // Only stInteger narrows; other whole-number kinds keep theirs.
                      TypeCase{"BIGINT(4)", stLong, 4, 0}, TypeCase{"TINYINT(11)", stByte, 11, 0},
                      TypeCase{"SMALLINT(20)", stShort, 20, 0}),
    testsupport::NameBy<&TypeCase::declared>{});

TEST(StorageClassTypeNameTest, NamesEachStorageClass) {
  EXPECT_EQ(StorageClassTypeName(SQLITE_INTEGER), "INT");
  EXPECT_EQ(StorageClassTypeName(SQLITE_FLOAT), "FLOAT");
  EXPECT_EQ(StorageClassTypeName(SQLITE_TEXT), "CHAR");
  EXPECT_EQ(StorageClassTypeName(SQLITE_BLOB), "BLOB");
  EXPECT_EQ(StorageClassTypeName(SQLITE_NULL), "");
  EXPECT_EQ(StorageClassTypeName(0), "");  // no row
}

TEST(StorageClassTypeNameTest, DerivesThroughTheKindTable) {
  // A column without a declared type: text or no row gives a 255-wide string.
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(SQLITE_INTEGER)).kind, stInteger);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(SQLITE_FLOAT)).kind, stDouble);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(SQLITE_TEXT)).kind, stString);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(SQLITE_TEXT)).size, 255);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(SQLITE_BLOB)).kind, stBinaryStream);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(0)).kind, stString);
  EXPECT_EQ(DeriveColumnType(StorageClassTypeName(0)).size, 255);
}

TEST(TypeNameBeforeParenTest, UpperCasesAndCutsAtTheFirstParenthesis) {
  EXPECT_EQ(TypeNameBeforeParen("integer"), "INTEGER");
  EXPECT_EQ(TypeNameBeforeParen("Integer(11)"), "INTEGER");
  EXPECT_EQ(TypeNameBeforeParen("int (4"), "INT ");  // cut even without ")"
  EXPECT_EQ(TypeNameBeforeParen("double precision"), "DOUBLE PRECISION");
  EXPECT_EQ(TypeNameBeforeParen(""), "");
  // Only a to z change case; other bytes pass as they are.
  EXPECT_EQ(TypeNameBeforeParen("z\xc3\xa4hl_1"), "Z\xc3\xa4HL_1");
}

}  // namespace
