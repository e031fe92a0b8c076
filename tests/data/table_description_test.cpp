#include <gtest/gtest.h>

#include "tests/param_names.h"

#include "data/TableDescriptionBuilder.h"
#include "data/TypeDerivation.h"

namespace {

TEST(TableInfoStatementTest, FormatsSchemaAndTable) {
  EXPECT_EQ(TableInfoStatement("", "bauteil"), "PRAGMA  table_info('bauteil')");
  EXPECT_EQ(TableInfoStatement("main", "bauteil"), "PRAGMA main. table_info('bauteil')");
  EXPECT_EQ(TableInfoStatement("", "My T"), "PRAGMA  table_info('My T')");
}

TEST(TableDescriptionKeyTest, JoinsFourParts) {
  EXPECT_EQ(TableDescriptionKey("", "", "bauteil", ""), "get-columns:::bauteil:");
  EXPECT_EQ(TableDescriptionKey("", "", "bauteil"), "get-columns:::bauteil:");
  EXPECT_EQ(TableDescriptionKey("c", "s", "t", "p%"), "get-columns:c:s:t:p%");
  // The parts are not escaped, so the schema and table keep their places.
  EXPECT_NE(TableDescriptionKey("", "a", "b"), TableDescriptionKey("", "", "a:b"));
}

// Every field for the first column of
// CREATE TABLE bauteil (id INTEGER NOT NULL PRIMARY KEY, ...).
TEST(BuildTableColumnRowTest, FillsAllFields) {
  const TableColumnRow row = BuildTableColumnRow({"id", "INTEGER", 1, 1}, "bauteil");
  EXPECT_EQ(row.table_name, "bauteil");
  EXPECT_EQ(row.column_name, "id");
  EXPECT_EQ(row.data_type, stInteger);
  EXPECT_EQ(row.nullable, ntNoNulls);
  EXPECT_EQ(row.auto_increment, true);
  EXPECT_EQ(row.writable, true);
  EXPECT_EQ(row.read_only, false);
}

struct TypeRowCase {
  const char* declared;
  int primary_key_position;
  std::int64_t not_null;
  TZSQLType kind;
  const char* type_name;
  int size;
  int scale;
  bool auto_increment;
};

void PrintTo(const TypeRowCase& c, std::ostream* os) {
  *os << '"' << c.declared << "\" pk=" << c.primary_key_position << " notnull=" << c.not_null;
}

class TypeRowTest : public ::testing::TestWithParam<TypeRowCase> {};

TEST_P(TypeRowTest, DerivesKindTypeNameAndAutoIncrement) {
  const TypeRowCase& c = GetParam();
  const TableColumnRow row =
      BuildTableColumnRow({"c", c.declared, c.not_null, c.primary_key_position}, "t");
  EXPECT_EQ(row.data_type, c.kind);
  // The type name that decides auto-increment, and the size and scale that
  // go with the kind.
  EXPECT_EQ(TypeNameBeforeParen(c.declared), c.type_name);
  const DerivedType derived = DeriveColumnType(c.declared);
  EXPECT_EQ(derived.size, c.size);
  EXPECT_EQ(derived.scale, c.scale);
  EXPECT_EQ(row.auto_increment, c.auto_increment);
  EXPECT_EQ(row.nullable, c.not_null != 0 ? ntNoNulls : ntNullable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TypeRowTest,
    ::testing::Values(
        // Only the exact type name INTEGER at key position 1 is auto-increment.
        TypeRowCase{"INTEGER", 1, 1, stInteger, "INTEGER", 0, 0, true},
        TypeRowCase{"integer", 1, 0, stInteger, "INTEGER", 0, 0, true},
        TypeRowCase{"INTEGER(11)", 1, 0, stLong, "INTEGER", 11, 0, true},
        TypeRowCase{"INT", 1, 1, stInteger, "INT", 0, 0, false},
        TypeRowCase{"BIGINT", 1, 1, stLong, "BIGINT", 0, 0, false},
        TypeRowCase{"INTEGER", 2, 1, stInteger, "INTEGER", 0, 0, false},
        TypeRowCase{"INTEGER", 0, 1, stInteger, "INTEGER", 0, 0, false},
        TypeRowCase{"INTEGER ", 1, 0, stInteger, "INTEGER ", 0, 0, false},
        // Sizes, scales and the cut before "(".
        TypeRowCase{"VARCHAR(20)", 0, 1, stString, "VARCHAR", 20, 0, false},
        TypeRowCase{"decimal(10,2)", 0, 0, stDouble, "DECIMAL", 10, 2, false},
        TypeRowCase{"NVARCHAR (5", 0, 0, stString, "NVARCHAR ", 255, 0, false},
        TypeRowCase{"TEXT", 0, 0, stAsciiStream, "TEXT", 0, 0, false},
        TypeRowCase{"", 0, 0, stString, "", 255, 0, false},
        // Any non-zero not-null flag counts.
        TypeRowCase{"TEXT", 0, -1, stAsciiStream, "TEXT", 0, 0, false}),
    testsupport::NameBy<&TypeRowCase::declared>{});

}  // namespace
