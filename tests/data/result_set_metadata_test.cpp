/*
 * Checks how result metadata answers questions about a query's columns, first from the result's
 * own column list and then from table descriptions. Each test builds a metadata object from result
 * columns, the query text and a fake description provider, which logs the tables it is asked for.
 * That log shows whether the matching ran: it stays empty until Load, and a finished Load is not
 * repeated. Questions about the result work at once, while those that depend on a table throw
 * until Load has succeeded.
 */
#include "data/ResultSetMetadata.h"

#include <gtest/gtest.h>

#include "description_fixtures.h"

namespace {

constexpr const char* kPartsQuery = "SELECT * FROM bauteil";

// Each question of the second group, asked of column 1.
const std::vector<std::pair<const char*, void (*)(TZAbstractResultSetMetadata&)>>
    kMatchedQuestions = {
        {"IsAutoIncrement", [](TZAbstractResultSetMetadata& m) { m.IsAutoIncrement(1); }},
        {"IsNullable", [](TZAbstractResultSetMetadata& m) { m.IsNullable(1); }},
        {"GetColumnName", [](TZAbstractResultSetMetadata& m) { m.GetColumnName(1); }},
        {"GetTableName", [](TZAbstractResultSetMetadata& m) { m.GetTableName(1); }},
        {"IsReadOnly", [](TZAbstractResultSetMetadata& m) { m.IsReadOnly(1); }},
        {"IsWritable", [](TZAbstractResultSetMetadata& m) { m.IsWritable(1); }},
};

// The order here fixes the column numbers used below: 1 is id, 2 is name, 3 is note.
std::vector<ColumnInfo> BauteilResult() {
  return {ResultColumn("id", "INTEGER"), ResultColumn("name", "VARCHAR(20)"),
          ResultColumn("note", "TEXT")};
}

// The table is known to the fake, so the empty request log at the end means that these answers
// came from the result columns alone, not that there was nothing to fetch. The size 20 of column
// 2, for example, comes from its declared VARCHAR(20).
TEST(ResultSetMetadataTest, ResultQuestionsDoNotMatch) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  TZSQLiteResultSetMetadata metadata(BauteilResult(), kPartsQuery, fake.Provider());
  EXPECT_EQ(metadata.GetColumnCount(), 3);
  EXPECT_EQ(metadata.GetColumnLabel(2), "name");
  EXPECT_EQ(metadata.GetSize(2), 20);
  EXPECT_EQ(metadata.GetScale(2), 0);
  EXPECT_EQ(metadata.GetColumnType(3), stAsciiStream);
  EXPECT_EQ(metadata.GetColumnTypeName(3), "stAsciiStream");
  EXPECT_FALSE(metadata.GetColumnInfo(1).read_only);
  EXPECT_FALSE(metadata.IsLoaded());
  EXPECT_TRUE(fake.requests.empty());
}

// Load is the one way in: it runs the matching, for all columns, once; a
// table question asked before it is refused and matches nothing.
TEST(ResultSetMetadataTest, LoadMatchesOnceAndTableQuestionsWaitForIt) {
  // A new fake and new metadata for each question make it the first one asked; with a shared
  // object, the Load of an earlier round would hide a question that does not check for it.
  for (const auto& [name, ask] : kMatchedQuestions) {
    SCOPED_TRACE(name);
    FakeDescriptions fake;
    fake.tables["bauteil"] = Bauteil();
    TZSQLiteResultSetMetadata metadata(BauteilResult(), kPartsQuery, fake.Provider());
    // Caught by hand, not with EXPECT_THROW, because the message is compared too. ADD_FAILURE does
    // not throw, so the remaining checks of the round still run.
    try {
      ask(metadata);
      ADD_FAILURE() << "answered before Load";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "Column information is not loaded.");
    }
    EXPECT_FALSE(metadata.IsLoaded());
    EXPECT_TRUE(fake.requests.empty());
    metadata.Load();
    EXPECT_TRUE(metadata.IsLoaded());
    // Three columns from one table lead to a single request.
    EXPECT_EQ(fake.requests, std::vector<std::string>{"bauteil"});
    ask(metadata);
    EXPECT_EQ(metadata.GetTableName(3), "bauteil");
    for (const auto& [other_name, other] : kMatchedQuestions) other(metadata);
    metadata.Load();  // done already
    EXPECT_EQ(fake.requests.size(), 1u);
  }
}

TEST(ResultSetMetadataTest, AnswersFromTheDescription) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  TZSQLiteResultSetMetadata metadata(BauteilResult(), kPartsQuery, fake.Provider());
  metadata.Load();
  for (int column = 1; column <= 3; ++column) {
    SCOPED_TRACE(column);
    EXPECT_FALSE(metadata.IsReadOnly(column));
    EXPECT_TRUE(metadata.IsWritable(column));
    EXPECT_EQ(metadata.GetTableName(column), "bauteil");
  }
  EXPECT_EQ(metadata.GetColumnName(2), "name");
}

// id INTEGER NOT NULL PRIMARY KEY is auto-increment and answers nullable;
// INT PRIMARY KEY NOT NULL is neither.
TEST(ResultSetMetadataTest, AutoIncrementColumnIsNullable) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  fake.tables["k"] = Describe("k", {{"id", "INT", true, 1}});
  TZSQLiteResultSetMetadata parts(BauteilResult(), kPartsQuery, fake.Provider());
  parts.Load();
  EXPECT_TRUE(parts.IsAutoIncrement(1));
  // The column's information keeps the declared NOT NULL; only the answer of IsNullable differs
  // for an auto-increment column.
  EXPECT_EQ(parts.GetColumnInfo(1).nullable, ntNoNulls);
  EXPECT_EQ(parts.IsNullable(1), ntNullable);
  EXPECT_FALSE(parts.IsAutoIncrement(2));
  EXPECT_EQ(parts.IsNullable(2), ntNoNulls);
  EXPECT_EQ(parts.IsNullable(3), ntNullable);

  TZSQLiteResultSetMetadata int_key({ResultColumn("id", "INT")}, "SELECT * FROM k",
                                    fake.Provider());
  int_key.Load();
  EXPECT_FALSE(int_key.IsAutoIncrement(1));
  EXPECT_EQ(int_key.IsNullable(1), ntNoNulls);
}

// An unknown table is not an error: Load succeeds, and the table questions then answer with empty
// names instead of throwing.
TEST(ResultSetMetadataTest, EmptyDescriptionMakesEveryColumnReadOnly) {
  FakeDescriptions fake;  // bauteil unknown: empty description
  TZSQLiteResultSetMetadata metadata(BauteilResult(), kPartsQuery, fake.Provider());
  metadata.Load();
  for (int column = 1; column <= 3; ++column) {
    EXPECT_TRUE(metadata.IsReadOnly(column));
    EXPECT_FALSE(metadata.IsWritable(column));
    EXPECT_EQ(metadata.GetTableName(column), "");
    EXPECT_EQ(metadata.GetColumnName(column), "");
  }
}

// The labels equal bauteil's column names, yet without a FROM no table is asked for. The columns
// are then neither read-only nor writable, so one answer cannot be derived by negating the other.
TEST(ResultSetMetadataTest, NoSelectSchemaKeepsTheResultsInformation) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  TZSQLiteResultSetMetadata metadata(BauteilResult(), "SELECT 1 AS id, 2 AS name, 3 AS note",
                                     fake.Provider());
  metadata.Load();
  for (int column = 1; column <= 3; ++column) {
    EXPECT_FALSE(metadata.IsReadOnly(column));
    EXPECT_FALSE(metadata.IsWritable(column));
    EXPECT_FALSE(metadata.IsAutoIncrement(column));
    EXPECT_EQ(metadata.IsNullable(column), ntNullable);
  }
  EXPECT_TRUE(fake.requests.empty());
}

// A failed matching counts as not run: nothing it did stays, the questions
// still wait for it, and the next Load runs it again.
TEST(ResultSetMetadataTest, FailedMatchingIsRetried) {
  FakeDescriptions fake;
  fake.tables["a"] = Describe("a", {{"id", "INTEGER", true, 1}, {"x", ""}});
  fake.failing = {"b"};
  // Column 2 was declared without a type and read as integers; column 3 only
  // exists in b, whose description fails after a's columns were matched.
  std::vector<ColumnInfo> result = {ResultColumn("id", "INTEGER"), ResultColumn("x", "INT"),
                                    ResultColumn("z", "TEXT")};
  TZSQLiteResultSetMetadata metadata(result, "SELECT a.id, a.x, z FROM a, b", fake.Provider());

  EXPECT_THROW(metadata.Load(), EZSQLException);
  EXPECT_FALSE(metadata.IsLoaded());
  // Matching with a alone would have turned column 2 into stString, as the successful Load below
  // does; the old type and the empty table name show that no half-finished result was kept.
  EXPECT_EQ(metadata.GetColumnType(2), stInteger);
  EXPECT_EQ(metadata.GetColumnInfo(1).table, "");
  EXPECT_THROW(metadata.IsWritable(2), Exception);
  EXPECT_THROW(metadata.Load(), EZSQLException);

  // The provider consults the fake at each request, so this change reaches the metadata object
  // that already exists.
  fake.failing.clear();
  fake.tables["b"] = Describe("b", {{"z", "TEXT"}});
  metadata.Load();
  EXPECT_FALSE(metadata.IsReadOnly(1));
  EXPECT_TRUE(metadata.IsLoaded());
  EXPECT_EQ(metadata.GetColumnType(2), stString);
  // The shown type follows the table's untyped declaration, while the kind the values are read as
  // stays integer.
  EXPECT_EQ(metadata.GetColumnInfo(2).read_kind, stInteger);
  EXPECT_EQ(metadata.GetTableName(3), "b");
}

// With three columns the valid numbers are 1 to 3, so 0 and 4 are the nearest bad ones on either
// side.
TEST(ResultSetMetadataTest, ColumnNumbersCountFromOne) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  TZSQLiteResultSetMetadata metadata(BauteilResult(), kPartsQuery, fake.Provider());
  EXPECT_THROW(metadata.GetColumnLabel(0), Exception);
  EXPECT_THROW(metadata.GetColumnType(4), Exception);
  EXPECT_THROW(metadata.IsReadOnly(-1), Exception);
  EXPECT_FALSE(metadata.IsLoaded());  // a bad number runs no matching
  EXPECT_EQ(metadata.GetColumnLabel(3), "note");
  metadata.Load();
  // Asked again after Load, when a missing Load can no longer be the cause of the exception.
  EXPECT_THROW(metadata.IsWritable(4), Exception);
  EXPECT_THROW(metadata.IsReadOnly(0), Exception);
}

}  // namespace
