#include "data/ColumnMatching.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "description_fixtures.h"

namespace {

// Each column written as "table.column_name" plus " w" when writable, or
// "ro" when read-only and unmatched; columns joined by ", ".
std::string Render(const std::vector<ColumnInfo>& columns) {
  std::string out;
  for (const ColumnInfo& c : columns) {
    if (!out.empty()) out += ", ";
    if (c.table.empty() && c.column_name.empty()) {
      out += c.read_only ? "ro" : "?";
    } else {
      out += c.table + '.' + c.column_name;
      if (c.read_only) out += " ro";
    }
    if (c.writable) out += " w";
  }
  return out;
}

struct MatchCase {
  const char* name;
  const char* sql;
  std::vector<const char*> engine_names;
  const char* matched;
};

void PrintTo(const MatchCase& c, std::ostream* os) {
  *os << c.name;
}

class MatchColumnsTest : public ::testing::TestWithParam<MatchCase> {
 protected:
  void SetUp() override {
    fake_.tables["bauteil"] = Bauteil();
    fake_.tables["a"] = Describe("a", {{"id", "INTEGER"}, {"x", "TEXT"}});
    fake_.tables["b"] = Describe("b", {{"a_id", "INTEGER"}, {"x", "TEXT"}, {"y", "REAL"}});
    fake_.tables["unnamed"] = Describe("unnamed", {{"", "TEXT"}, {"k", "TEXT"}});
    fake_.tables["empty"] = {};
  }
  FakeDescriptions fake_;
};

TEST_P(MatchColumnsTest, FindsEachColumnsTableColumn) {
  const MatchCase& c = GetParam();
  std::vector<ColumnInfo> columns;
  for (const char* name : c.engine_names) columns.push_back(ResultColumn(name));
  MatchColumns(columns, c.sql, fake_.Provider());
  EXPECT_EQ(Render(columns), c.matched) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchColumnsTest,
    ::testing::Values(
        MatchCase{"PartsQuery",
                  "SELECT * FROM bauteil",
                  {"id", "name", "note"},
                  "bauteil.id w, bauteil.name w, bauteil.note w"},
        MatchCase{
            "EmptyDescriptionLeavesAllReadOnly", "SELECT * FROM empty", {"id", "name"}, "ro, ro"},
        MatchCase{"UnknownTableLeavesAllReadOnly",
                  "SELECT id, name FROM nowhere",
                  {"id", "name"},
                  "ro, ro"},
        MatchCase{"EmptyEngineNameFindsNothing",
                  "SELECT * FROM bauteil",
                  {"", "name", "note"},
                  "ro, bauteil.name w, bauteil.note w"},
        // Aliases: the alias names the result column, the field is looked up.
        MatchCase{"AliasOfQualifiedField",
                  "SELECT b.name AS title, id FROM bauteil b",
                  {"title", "id"},
                  "bauteil.name w, bauteil.id w"},
        MatchCase{"AliasWinsOverFieldName",
                  "SELECT name AS id, id AS name FROM bauteil",
                  {"id", "name"},
                  "bauteil.name w, bauteil.id w"},
        // The reference at the column's own place comes before an alias elsewhere.
        MatchCase{"PositionBeforeAlias",
                  "SELECT note, name AS note FROM bauteil",
                  {"note", "note"},
                  "bauteil.note w, bauteil.name w"},
        // Expressions are no table columns, even under a column's name.
        MatchCase{"ExpressionUnderColumnName",
                  "SELECT upper(name) AS name, note FROM bauteil",
                  {"name", "note"},
                  "ro, bauteil.note w"},
        MatchCase{"ExpressionNeverFindsAnUnnamedColumn",
                  "SELECT 1 AS one, k FROM unnamed",
                  {"one", "k"},
                  "ro, unnamed.k w"},
        // Names: exact first, then both upper-cased; the searched name is kept.
        MatchCase{"UpperCasedLookup",
                  "SELECT NAME, Note FROM bauteil",
                  {"NAME", "Note"},
                  "bauteil.NAME w, bauteil.Note w"},
        // Several tables: "*" per table, position, qualified names, FROM order.
        MatchCase{"JoinStarByPosition",
                  "SELECT * FROM a JOIN b ON a.id = b.a_id",
                  {"id", "x", "a_id", "x", "y"},
                  "a.id w, a.x w, b.a_id w, b.x w, b.y w"},
        MatchCase{
            "QualifiedStar", "SELECT b.* FROM a, b", {"a_id", "x", "y"}, "b.a_id w, b.x w, b.y w"},
        MatchCase{"UnlinkedFieldTriesFromTablesInOrder",
                  "SELECT y, x FROM a, b",
                  {"y", "x"},
                  "b.y w, a.x w"},
        MatchCase{
            "QualifiedEngineNameByAlias", "SELECT * FROM bauteil t", {"t.name"}, "bauteil.name w"},
        MatchCase{"QualifiedEngineNameByTable",
                  "SELECT * FROM bauteil",
                  {"bauteil.note"},
                  "bauteil.note w"},
        MatchCase{
            "QualifiedEngineNameNeedsTheAlias", "SELECT * FROM bauteil t", {"bauteil.note"}, "ro"},
        // Each reference serves one column; the second "x" falls back to a's x.
        MatchCase{"ReferenceUsedOnce", "SELECT b.x FROM a, b", {"x", "x"}, "b.x w, a.x w"},
        MatchCase{"SameFieldTwice",
                  "SELECT name, name FROM bauteil",
                  {"name", "name"},
                  "bauteil.name w, bauteil.name w"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MatchColumnsTest, TakesOverTheDescriptionsFlags) {
  FakeDescriptions fake;
  fake.tables["bauteil"] = Bauteil();
  std::vector<ColumnInfo> columns = {ResultColumn("id", "INTEGER"),
                                     ResultColumn("name", "VARCHAR(20)"),
                                     ResultColumn("note", "TEXT")};
  MatchColumns(columns, "SELECT * FROM bauteil", fake.Provider());

  struct Expected {
    TZSQLType kind;
    TZColumnNullableType nullable;
    bool auto_increment;
  } expected[] = {{stInteger, ntNoNulls, true},
                  {stString, ntNoNulls, false},
                  {stAsciiStream, ntNullable, false}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    SCOPED_TRACE(columns[i].engine_name);
    EXPECT_EQ(columns[i].table, "bauteil");
    EXPECT_EQ(columns[i].column_name, columns[i].engine_name);
    EXPECT_EQ(columns[i].declared_kind, expected[i].kind);
    EXPECT_EQ(columns[i].nullable, expected[i].nullable);
    EXPECT_EQ(columns[i].auto_increment, expected[i].auto_increment);
    EXPECT_FALSE(columns[i].read_only);
    EXPECT_TRUE(columns[i].writable);
  }
}

TEST(MatchColumnsTest, IntPrimaryKeyIsNoAutoIncrement) {
  FakeDescriptions fake;
  fake.tables["k"] = Describe("k", {{"id", "INT", true, 1}, {"n", "INTEGER", true, 2}});
  std::vector<ColumnInfo> columns = ResultColumns({"id", "n"});
  MatchColumns(columns, "SELECT * FROM k", fake.Provider());
  EXPECT_FALSE(columns[0].auto_increment);
  EXPECT_FALSE(columns[1].auto_increment);  // INTEGER, but second in the key
  EXPECT_EQ(columns[0].nullable, ntNoNulls);
}

// A column declared without a type: the result gave it a kind from the
// storage class of its first value; the description's kind replaces it,
// while size, scale and the kind values are read with stay.
TEST(MatchColumnsTest, DescriptionKindReplacesKindButNotSizeOrReadKind) {
  FakeDescriptions fake;
  fake.tables["t"] = Describe("t", {{"u", ""}, {"d", "DECIMAL(10,2)"}});
  std::vector<ColumnInfo> columns = {
      ResultColumn("u", std::string(StorageClassTypeName(SQLITE_INTEGER))),
      ResultColumn("d", "DECIMAL(10,2)")};
  MatchColumns(columns, "SELECT * FROM t", fake.Provider());
  EXPECT_EQ(columns[0].declared_kind, stString);
  EXPECT_EQ(columns[0].read_kind, stInteger);
  EXPECT_EQ(columns[0].size, 0);
  EXPECT_EQ(columns[1].declared_kind, stDouble);
  EXPECT_EQ(columns[1].size, 10);
  EXPECT_EQ(columns[1].scale, 2);
}

// "VAL" finds its own row; "val" has none and takes the first row that
// upper-cases to VAL.
TEST(MatchColumnsTest, ExactNameBeforeUpperCasedName) {
  FakeDescriptions fake;
  fake.tables["mixed"] = Describe("mixed", {{"Val", "INTEGER"}, {"VAL", "TEXT"}});
  std::vector<ColumnInfo> columns = ResultColumns({"VAL", "val"});
  MatchColumns(columns, "SELECT VAL, val FROM mixed", fake.Provider());
  EXPECT_EQ(columns[0].declared_kind, stAsciiStream);
  EXPECT_EQ(columns[0].column_name, "VAL");
  EXPECT_EQ(columns[1].declared_kind, stInteger);
  EXPECT_EQ(columns[1].column_name, "val");
}

// A wide table whose result names differ from its description's names:
// either only in letter case (all found by the case-blind lookup), or
// because the description cut long names short (none found). Either way the
// lookup upper-cases each description name once and each searched name
// once, not every description name again for every column.
TEST(MatchColumnsTest, UpperCasesEachNameOncePerMatching) {
  constexpr int kColumns = 300;
  const std::string long_prefix(40, 'n');
  struct Case {
    const char* name;
    std::string (*described)(const std::string& prefix, int i);
    std::string (*engine)(const std::string& prefix, int i);
    bool found;
  } cases[] = {
      {"letter case", [](const std::string&, int i) { return "col_" + std::to_string(i); },
       [](const std::string&, int i) { return "COL_" + std::to_string(i); }, true},
      {"cut names", [](const std::string& p, int) { return p; },
       [](const std::string& p, int i) { return p + std::to_string(i); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DeclaredColumn> declared;
    std::vector<ColumnInfo> columns;
    for (int i = 0; i < kColumns; ++i) {
      declared.push_back({c.described(long_prefix, i), "INTEGER"});
      columns.push_back(ResultColumn(c.engine(long_prefix, i), "INTEGER"));
    }
    FakeDescriptions fake;
    fake.tables["wide"] = Describe("wide", declared);
    int calls = 0;
    MatchColumns(columns, "SELECT * FROM wide", fake.Provider(), [&](std::string_view name) {
      ++calls;
      return LocaleUpperCase(name);
    });
    EXPECT_LE(calls, 2 * kColumns);
    for (int i = 0; i < kColumns; ++i) {
      EXPECT_EQ(columns[i].read_only, !c.found) << i;
      EXPECT_EQ(columns[i].column_name, c.found ? columns[i].engine_name : "") << i;
    }
  }
}

// Fields the description leaves NULL are not taken over; a found row
// without a READONLY value leaves the column read-only.
TEST(MatchColumnsTest, NullFieldsAreNotTakenOver) {
  FakeDescriptions fake;
  TableColumnRow bare;
  bare.table_name = "t";
  bare.column_name = "c";
  fake.tables["t"] = {bare};
  std::vector<ColumnInfo> columns = {ResultColumn("c", "BOOLEAN")};
  columns[0].nullable = ntNullableUnknown;
  columns[0].auto_increment = true;
  MatchColumns(columns, "SELECT c FROM t", fake.Provider());
  EXPECT_EQ(columns[0].table, "t");
  EXPECT_EQ(columns[0].column_name, "c");
  EXPECT_EQ(columns[0].declared_kind, stBoolean);
  EXPECT_EQ(columns[0].nullable, ntNullableUnknown);
  EXPECT_TRUE(columns[0].auto_increment);
  EXPECT_TRUE(columns[0].read_only);
  EXPECT_FALSE(columns[0].writable);
}

// Without a select schema nothing is asked and nothing changes.
TEST(MatchColumnsTest, NoSelectSchemaLeavesColumnsAsTheyAre) {
  for (const char* sql : {"UPDATE bauteil SET name = 'x'", "SELECT 1 AS id", ""}) {
    FakeDescriptions fake;
    fake.tables["bauteil"] = Bauteil();
    std::vector<ColumnInfo> columns = ResultColumns({"id", "name"});
    columns[1].read_only = true;  // whatever the execution left stays
    MatchColumns(columns, sql, fake.Provider());
    EXPECT_TRUE(fake.requests.empty()) << sql;
    EXPECT_EQ(Render(columns), "?, ro") << sql;
    EXPECT_EQ(columns[0].nullable, ntNullable) << sql;
  }
}

TEST(MatchColumnsTest, ProviderErrorPropagates) {
  FakeDescriptions fake;
  fake.failing = {"bauteil"};
  std::vector<ColumnInfo> columns = ResultColumns({"id"});
  EXPECT_THROW(MatchColumns(columns, "SELECT * FROM bauteil", fake.Provider()), EZSQLException);
}

}  // namespace
