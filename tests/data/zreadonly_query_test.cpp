// The read-only query against the real client library and real files.
#include "data/ZReadOnlyQuery.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "data/QueryOnDatabase.h"
#include "data/ZSqlException.h"
#include "dataset/DataSource.h"
#include "dataset/DateTime.h"
#include "sqlite_test_support.h"
#include "tests/child_exit.h"

namespace {

using testsupport::Database;
using testsupport::ErrorOf;
using testsupport::MakeDatabase;
using testsupport::TempDir;

// The window's data components as the program has them: the query created
// before the connection, both owned by one owner that frees the connection
// first.
class QueryTest : public ::testing::Test {
 protected:
  QueryTest() {
    query = new TZReadOnlyQuery(owner.get());
    query->SetName("ZReadOnlyQuery1");
    connection = new TZConnection(owner.get());
    connection->SetName("ZConnection1");
    connection->SetProtocol("sqlite-3");
    connection->SetDatabase(path);
    query->SetConnection(connection);
    query->SetSQL({"SELECT * FROM bauteil"});
  }

  void Make(const std::string& sql) { MakeDatabase(path, sql); }

  TField& Field(const std::string& name) { return *query->FieldByName(name); }

  TempDir dir;
  const std::string path = dir.file("Kivra.sq3");
  std::unique_ptr<TComponent> owner = std::make_unique<TComponent>(nullptr);
  TZReadOnlyQuery* query;
  TZConnection* connection;
};

TEST_F(QueryTest, DefaultSettings) {
  TZReadOnlyQuery fresh(nullptr);
  EXPECT_STREQ(fresh.ClassName(), "TZReadOnlyQuery");
  EXPECT_EQ(fresh.Connection(), nullptr);
  EXPECT_TRUE(fresh.SQL().empty());
  EXPECT_TRUE(fresh.Params().empty());
  EXPECT_FALSE(fresh.Active());
  EXPECT_FALSE(fresh.CanModify());
}

struct KindCase {
  const char* declared;  // column declaration after the name
  const char* value;     // SQL literal stored
  TFieldType type;
  int size;
  int display_width;
  int precision;        // ftFloat only
  const char* display;  // the field's display text
};

// One column per case, in one table, one row.
const KindCase kKindCases[] = {
    {"BOOLEAN", "'yes'", ftBoolean, 0, 5, 0, "True"},
    {"TINYINT", "5", ftSmallint, 0, 10, 0, "5"},
    {"SMALLINT", "-300", ftSmallint, 0, 10, 0, "-300"},
    {"MEDIUMINT", "70000", ftInteger, 0, 10, 0, "70000"},
    {"INTEGER", "' 12'", ftInteger, 0, 10, 0, "12"},
    {"INT(4)", "12", ftSmallint, 0, 10, 0, "12"},
    {"INTEGER(11)", "3000000000", ftLargeint, 0, 10, 0, "3000000000"},
    {"BIGINT", "'$1F'", ftLargeint, 0, 10, 0, "31"},
    {"REAL", "'$12.50'", ftFloat, 0, 10, 2, "13"},
    {"FLOAT", "'1,5'", ftFloat, 0, 10, 2, "1,5"},
    {"DECIMAL(10,2)", "1234.5", ftFloat, 0, 10, 10, "1234.5"},
    {"DOUBLE PRECISION", "0.25", ftFloat, 0, 10, 2, "0.25"},
    {"MONEY", "7", ftFloat, 0, 10, 2, "7"},
    {"CHAR(5)", "'abc'", ftString, 18, 5, 0, "abc"},
    {"VARCHAR(10)", "'0123456789012345678901234567890123456789'", ftString, 33, 10, 0,
     "012345678901234567890123456789012"},
    {"NVARCHAR(20)", "'n'", ftString, 63, 20, 0, "n"},
    {"VARCHAR", "'plain'", ftString, 768, 255, 0, "plain"},
    // The engine's text ends at the first zero byte.
    {"VARBINARY(8)", "x'41004243'", ftBytes, 8, 10, 0, "A"},
    {"DATE", "'2012-03-04 05:06:07'", ftDate, 0, 10, 0, "4-3-12"},
    {"TIME", "'10:20:30'", ftTime, 0, 10, 0, "10:20:30"},
    {"DATETIME", "'2012-03-04 05:06:07.8'", ftDateTime, 0, 10, 0, "4-3-12 05:06:07"},
    {"TIMESTAMP", "'2012-03-04'", ftDateTime, 0, 10, 0, "4-3-12"},
    {"BLOB", "x'00'", ftBlob, 0, 10, 0, "(blob)"},
    {"CLOB", "'c'", ftMemo, 0, 10, 0, "(MEMO)"},
    {"TEXT", "NULL", ftMemo, 0, 10, 0, "(memo)"},
    {"MEDIUMTEXT", "'m'", ftMemo, 0, 10, 0, "(MEMO)"},
};

// The query the benchmarks and fuzz targets open is wired as the main
// window's description wires its own: a connection of its own to the file.
TEST_F(QueryTest, QueryOnADatabaseIsWiredAsTheWindowsQuery) {
  Make(
      "CREATE TABLE bauteil(id INTEGER, name TEXT); INSERT INTO bauteil VALUES(1, 'a'), (2, 'b');");
  TComponent other_owner(nullptr);
  TZReadOnlyQuery& made = MakeQueryOnDatabase(other_owner, path, {"SELECT name FROM bauteil"});
  ASSERT_NE(made.Connection(), nullptr);
  EXPECT_NE(made.Connection(), connection);
  EXPECT_EQ(made.Connection()->Protocol(), connection->Protocol());
  EXPECT_EQ(made.Connection()->Database(), path);
  EXPECT_EQ(made.Owner(), &other_owner);
  EXPECT_EQ(made.Connection()->Owner(), &other_owner);
  made.Open();
  EXPECT_EQ(made.RecordCount(), 2);
  EXPECT_EQ(made.FieldCount(), 1);
}

TEST_F(QueryTest, EveryColumnKindThroughARealTable) {
  std::string columns, values;
  for (size_t i = 0; i < std::size(kKindCases); ++i) {
    columns += (i ? ", c" : "c") + std::to_string(i) + " " + kKindCases[i].declared;
    values += (i ? ", " : "") + std::string(kKindCases[i].value);
  }
  Make("CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil VALUES(" + values + ");");

  query->Open();
  ASSERT_TRUE(query->Active());
  ASSERT_EQ(query->FieldCount(), static_cast<int>(std::size(kKindCases)));
  EXPECT_EQ(query->RecordCount(), 1);
  EXPECT_EQ(query->CurrentIndex(), 0);
  for (size_t i = 0; i < std::size(kKindCases); ++i) {
    const KindCase& c = kKindCases[i];
    const TField& field = *query->Fields()[i];
    SCOPED_TRACE(c.declared);
    std::string name(1, 'c');  // appended: see CONTRIBUTING.md on -Wrestrict
    name += std::to_string(i);
    EXPECT_EQ(field.FieldName(), name);
    EXPECT_EQ(field.DataType(), c.type) << FieldTypeName(field.DataType());
    EXPECT_EQ(field.Size(), c.size);
    EXPECT_EQ(field.DisplayWidth(), c.display_width);
    if (c.type == ftFloat) {
      EXPECT_EQ(field.Precision(), c.precision);
    }
    EXPECT_EQ(field.DisplayText(), c.display);
    EXPECT_FALSE(field.ReadOnly());
  }
}

const std::string kUmlaut = "\xC3\xA4";  // two bytes in UTF-8

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST_F(QueryTest, ValuesAreReadAsTheEngineHoldsThem) {
  Make(
      "CREATE TABLE bauteil(i INTEGER, t TINYINT, b BIGINT, v VARCHAR(10), d DATETIME, "
      "f BOOLEAN, r REAL);"
      "INSERT INTO bauteil VALUES(3000000000, 200, 3000000000, '" +
      Repeat(kUmlaut, 40) +
      "', '2012-03-04 05:06:07.8', '-5', 1e300);"
      "INSERT INTO bauteil VALUES(12.5, 'x', '', '', '', 'abc', 'text');"
      "INSERT INTO bauteil VALUES(NULL, NULL, NULL, NULL, '0000-00-00', NULL, NULL);");
  query->Open();
  ASSERT_EQ(query->RecordCount(), 3);

  // Whole numbers as stored, wider than the declared width included.
  EXPECT_EQ(Field("i").AsLargeInt(), 3000000000);
  EXPECT_EQ(Field("t").AsLargeInt(), 200);
  EXPECT_EQ(Field("b").AsLargeInt(), 3000000000);
  // A text cut to the field size (33 bytes) ends before a split character.
  EXPECT_EQ(Field("v").AsString(), Repeat(kUmlaut, 16));
  TDateTime expected = 0, time = 0;
  ASSERT_TRUE(TryEncodeDate(2012, 3, 4, expected));
  ASSERT_TRUE(TryEncodeTime(5, 6, 7, 800, time));
  EXPECT_DOUBLE_EQ(Field("d").AsDateTime(), expected + time);
  EXPECT_TRUE(Field("f").AsBoolean());
  EXPECT_DOUBLE_EQ(Field("r").AsFloat(), 1e300);

  query->Next();
  EXPECT_EQ(Field("i").AsString(), "12.5");  // no whole number: the text as stored
  EXPECT_FALSE(Field("i").IsNull());
  EXPECT_EQ(Field("t").AsString(), "x");
  EXPECT_TRUE(Field("b").IsNull());  // an empty text is null
  EXPECT_TRUE(Field("v").IsNull());
  EXPECT_TRUE(Field("d").IsNull());
  EXPECT_EQ(Field("f").AsString(), "abc");  // no yes or no: the text as stored
  EXPECT_EQ(Field("r").AsString(), "text");

  query->Next();
  for (const char* name : {"i", "t", "b", "v", "f", "r"}) EXPECT_TRUE(Field(name).IsNull()) << name;
  EXPECT_EQ(Field("d").AsString(), "0000-00-00");  // no date: the text as stored
}

// A value that its number column cannot read shows the text the engine
// returns, left-justified; every reading that succeeds shows as before. One
// column per case, one row.
TEST_F(QueryTest, ValuesANumberColumnCannotReadShowTheirStoredText) {
  const struct {
    const char* declared;
    const char* value;    // SQL literal stored
    const char* display;  // the field's display text
    bool unreadable;      // shown as the stored text
  } cases[] = {
      // Codes in a column whose type starts with INT.
      {"INTEGER_OR_TEXT", "'EARTH'", "EARTH", true},
      {"INTEGER_OR_TEXT", "'DM'", "DM", true},
      {"INTEGER_OR_TEXT", "'US_IN'", "US_IN", true},
      {"INTEGER_OR_TEXT", "'WGS60'", "WGS60", true},
      {"INTEGER_OR_TEXT", "4326", "4326", false},
      // No whole number; the engine writes a stored float its own way.
      {"INTEGER", "3.7", "3.7", true},
      {"INTEGER", "-0.5", "-0.5", true},
      {"INTEGER", "1e20", "1.0e+20", true},
      {"INTEGER", "'abc'", "abc", true},
      {"INTEGER", "CAST('12 ' AS BLOB)", "12 ", true},  // kept from the engine's own reading
      {"INTEGER", "' '", " ", true},
      {"BIGINT", "CAST('9223372036854775808' AS BLOB)", "9223372036854775808", true},
      {"REAL", "'abc'", "abc", true},
      {"FLOAT", "'abc'", "abc", true},
      {"DECIMAL", "'abc'", "abc", true},
      {"REAL", "'1e999'", "Inf", true},
      // Readings that succeed.
      {"INTEGER", "'$10'", "16", false},
      {"INTEGER", "'0x1F'", "31", false},
      {"INTEGER", "' 12'", "12", false},
      {"INTEGER", "-5", "-5", false},
      {"INTEGER", "3000000000", "3000000000", false},  // wider than its type: as stored
      {"TINYINT", "200", "200", false},
      {"REAL", "'$19.99'", "20", false},
      {"REAL", "-1234567.89", "-1.2E6", false},
      {"DECIMAL(10,2)", "1234.5", "1234.5", false},
      {"DATETIME", "'2013-05-17 14:03:09'", "17-5-13 14:03:09", false},
      // NULL and empty stay empty.
      {"INTEGER", "NULL", "", false},
      {"INTEGER", "''", "", false},
      {"REAL", "NULL", "", false},
      {"REAL", "''", "", false},
  };
  std::string columns, values;
  for (size_t i = 0; i < std::size(cases); ++i) {
    columns += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
    values += (i ? ", " : "") + std::string(cases[i].value);
  }
  Make("CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil VALUES(" + values + ");");
  query->Open();
  ASSERT_EQ(query->FieldCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TField& field = *query->Fields()[i];
    SCOPED_TRACE(std::string(cases[i].declared) + " " + cases[i].value);
    EXPECT_EQ(field.DisplayText(), cases[i].display);
    EXPECT_EQ(field.IsUnreadableAt(0), cases[i].unreadable);
    if (cases[i].unreadable) {
      EXPECT_FALSE(field.IsNull());
      EXPECT_EQ(field.AsString(), cases[i].display);
    }
  }
}

// A date, time, yes/no or binary value that its column cannot show as a
// value of its kind shows the text the engine returns (left-justified), or
// "(blob)" for bytes that are no text; every reading that succeeds shows as
// before, and only NULL and empty text are empty. One column per case, one
// row.
TEST_F(QueryTest, ValuesNoReadingOfTheirKindShowTheirStoredText) {
  const struct {
    const char* declared;
    const char* value;    // SQL literal stored
    const char* display;  // the field's display text
    bool unreadable;      // shown as the stored text
  } cases[] = {
      // Numbers in date columns: no Unix or Julian time is guessed.
      {"DATETIME", "1368799389", "1368799389", true},
      {"TIMESTAMP", "1368799389000", "1368799389000", true},
      {"DATE", "2456430.5", "2456430.5", true},
      {"TIME", "0.5", "0.5", true},
      {"TIME", "1368799389", "1368799389", true},
      {"TIME", "'abc'", "abc", true},
      {"TIME", "'25:00:00'", "25:00:00", true},
      {"TIME", "'10:61:00'", "10:61:00", true},
      {"TIME", "'2013-05-17'", "2013-05-17", true},  // a date holds no time
      {"DATETIME", "'2013-02-29 10:00:00'", "2013-02-29 10:00:00", true},
      {"DATETIME", "'2013-05-17 25:00:00'", "2013-05-17 25:00:00", true},
      {"DATETIME", "'10:20:30'", "10:20:30", true},  // a time holds no date
      {"DATE", "'2013-13-01'", "2013-13-01", true},
      {"DATE", "'0000-00-00'", "0000-00-00", true},
      {"DATE", "'abc'", "abc", true},
      // Day 0 is a date; readings that succeed stay as they are.
      {"DATE", "'1899-12-30'", "30-12-99", false},
      {"DATETIME", "'1899-12-30 00:00:00'", "30-12-99", false},
      {"DATE", "'2013-05-17xyz'", "17-5-13", false},
      {"DATETIME", "'2013-05-17T14:03:09.123Z'", "17-5-13 14:03:09", false},
      {"DATETIME", "'2012-03-04 05:06:07.8'", "4-3-12 05:06:07", false},
      {"DATETIME", "'2012/03/04 05:06'", "4-3-12 05:06:00", false},
      {"DATETIME", "'2013-05-17 00:00:00'", "17-5-13", false},  // midnight left out
      {"DATE", "'4.3.2012'", "4-3-12", false},
      {"TIME", "'00:00:00'", "00:00:00", false},  // a stored midnight
      {"TIME", "'2013-05-17 10:20:30'", "10:20:30", false},
      {"TIMESTAMP", "'2013-05-17 14:03:09'", "17-5-13 14:03:09", false},
      // Yes/no: the words and whole numbers; anything else is shown.
      {"BOOLEAN", "'abc'", "abc", true},
      {"BOOLEAN", "'on'", "on", true},
      {"BOOLEAN", "'ja'", "ja", true},
      {"BOOLEAN", "1.5", "1.5", true},
      {"BOOLEAN", "'Y'", "True", false},
      {"BOOLEAN", "'yes'", "True", false},
      {"BOOLEAN", "'t'", "True", false},
      {"BOOLEAN", "'TRUE'", "True", false},
      {"BOOLEAN", "-5", "True", false},
      {"BOOLEAN", "4294967296", "True", false},  // all 64 bits
      {"BOOLEAN", "'n'", "False", false},
      {"BOOLEAN", "'No'", "False", false},
      {"BOOLEAN", "'F'", "False", false},
      {"BOOLEAN", "'false'", "False", false},
      {"BOOLEAN", "0", "False", false},
      // Bytes with a zero byte in a column of no named type are no text.
      {"POINT", "x'4750000101000000'", "(blob)", false},
      {"MULTIPOLYGON", "x'0001020304'", "(blob)", false},
      {"IMAGE", "x'89504E470D0A1A0A0000000D'", "(blob)", false},
      {"GEOMETRY", "x'00'", "(blob)", false},
      {"VARCHAR(20)", "x'41004200'", "A", false},  // CHAR and VARCHAR are not looked at
      {"POINT", "CAST('plain text' AS BLOB)", "plain text", false},
      {"POINT", "CAST(x'41004200' AS TEXT)", "(blob)", false},  // a text with a zero byte too
      // NULL and empty stay empty.
      {"DATE", "NULL", "", false},
      {"DATETIME", "''", "", false},
      {"TIME", "NULL", "", false},
      {"TIME", "''", "", false},
      {"BOOLEAN", "NULL", "", false},
      {"BOOLEAN", "''", "", false},
      {"POINT", "NULL", "", false},
  };
  std::string columns, values;
  for (size_t i = 0; i < std::size(cases); ++i) {
    columns += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
    values += (i ? ", " : "") + std::string(cases[i].value);
  }
  Make("CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil VALUES(" + values + ");");
  query->Open();
  ASSERT_EQ(query->FieldCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TField& field = *query->Fields()[i];
    SCOPED_TRACE(std::string(cases[i].declared) + " " + cases[i].value);
    EXPECT_EQ(field.DisplayText(), cases[i].display);
    EXPECT_EQ(field.IsUnreadableAt(0), cases[i].unreadable);
    EXPECT_EQ(field.IsNull(), *cases[i].display == '\0');
    if (cases[i].unreadable) {
      EXPECT_EQ(field.AsString(), cases[i].display);
    }
  }
}

// A date or a time shows only digits that the stored text holds, each field
// from one whole run of digits: a value whose fields the reading would have
// to take from part of a longer run, or from a blank, a sign or a letter,
// shows as stored, unless the general forms read it whole. Blanks around the
// whole value are read as if they were not there. A yes or no is read from
// the whole text. One column per case, one row.
TEST_F(QueryTest, DatesAndTimesShowOnlyDigitsTheStoredTextHolds) {
  const struct {
    const char* declared;
    const char* value;    // SQL literal stored
    const char* display;  // the field's display text
    bool unreadable;      // shown as the stored text
  } cases[] = {
      // Read from parts of longer runs, blanks or letters until now.
      {"TIME", "' 23:59:59'", "23:59:59", false},
      {"TIME", "'100:20:30'", "100:20:30", true},
      {"TIME", "'10:20:300'", "10:20:300", true},
      {"TIME", "'22013-05-17 14:03:09'", "22013-05-17 14:03:09", true},
      {"TIME", "'x10:20:30'", "x10:20:30", true},
      {"TIME", "'10:2:30'", "10:2:30", true},
      {"DATETIME", "'2013-05-17  14:03:09'", "17-5-13 14:03:09", false},
      {"DATETIME", "'2013-05-17 14:3:9'", "2013-05-17 14:3:9", true},
      {"DATETIME", "'2013-05-17 14:03:9'", "2013-05-17 14:03:9", true},
      {"DATETIME", "'2013-05-17 14:03:090'", "2013-05-17 14:03:090", true},
      {"DATETIME", "'2013-05-17 1:03:09'", "17-5-13 01:03:09", false},
      {"DATETIME", "'2013-05-1714:03:09'", "2013-05-1714:03:09", true},
      {"DATETIME", "'2013-05-17114:03:09'", "2013-05-17114:03:09", true},
      {"DATETIME", "'2013-05-17 a14:03:09'", "2013-05-17 a14:03:09", true},
      {"DATETIME", "'2012-03-04 05:06+02:00'", "4-3-12 05:06:00", false},
      {"TIMESTAMP", "'2013-05-17 5'", "2013-05-17 5", true},
      {"DATE", "'2013-05-017'", "2013-05-017", true},
      {"DATE", "'2000-02-129'", "2000-02-129", true},
      {"DATE", "'2013-05- 17'", "2013-05- 17", true},
      {"DATE", "'2013-05-+7'", "2013-05-+7", true},
      {"DATE", "'2013-+5-17'", "2013-+5-17", true},
      {"DATE", "' 013-05-17'", " 013-05-17", true},
      // Blanks around the whole value do not count.
      {"DATE", "' 2013-05-17xyz'", "17-5-13", false},
      {"DATETIME", "'\t2013-05-17 14:03:09 '", "17-5-13 14:03:09", false},
      {"TIME", "'14:03:09\t'", "14:03:09", false},
      // Readings that were right stay as they are.
      {"DATE", "'2013-05-17xyz'", "17-5-13", false},
      {"DATE", "'2013-05-17 14:03:09'", "17-5-13", false},
      {"DATETIME", "'2013-05-17T14:03:09.123Z'", "17-5-13 14:03:09", false},
      {"DATETIME", "'2013-05-17 14:03:09+02:00'", "17-5-13 14:03:09", false},
      {"DATETIME", "'2013-05-17 14:03'", "17-5-13 14:03:00", false},
      {"DATETIME", "'2013-05-17 00:00:00'", "17-5-13", false},
      {"DATETIME", "'2013-5-17 1:03:09'", "17-5-13 01:03:09", false},
      {"DATETIME", "'17.5.2013 14:03'", "17-5-13 14:03:00", false},
      {"TIMESTAMP", "'2013-05-17 14:03:09'", "17-5-13 14:03:09", false},
      {"TIME", "'14:03:09.250'", "14:03:09", false},
      {"TIME", "'2013-05-17T14:03:09'", "14:03:09", false},
      {"TIME", "'1:03:09'", "01:03:09", false},
      // A yes or no comes from the whole text, as it did.
      {"BOOLEAN", "'yes '", "yes ", true},
      {"BOOLEAN", "' yes'", " yes", true},
      {"BOOLEAN", "'yes1'", "yes1", true},
      {"BOOLEAN", "CAST('1 ' AS BLOB)", "1 ", true},  // as text the engine makes it 1
      {"BOOLEAN", "'0x'", "0x", true},
      {"BOOLEAN", "'no'", "False", false},
  };
  std::string columns, values;
  for (size_t i = 0; i < std::size(cases); ++i) {
    columns += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
    values += (i ? ", " : "") + std::string(cases[i].value);
  }
  Make("CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil VALUES(" + values + ");");
  query->Open();
  ASSERT_EQ(query->FieldCount(), static_cast<int>(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TField& field = *query->Fields()[i];
    SCOPED_TRACE(std::string(cases[i].declared) + " " + cases[i].value);
    EXPECT_EQ(field.DisplayText(), cases[i].display);
    EXPECT_EQ(field.IsUnreadableAt(0), cases[i].unreadable);
    EXPECT_FALSE(field.IsNull());
  }
}

// Only NULL and an empty text are null, in every column: a value whose
// text is empty but whose bytes are not (its first byte is zero) is a
// binary value, shown as one, never as an empty cell or the mixed box. Each
// case is one column of three rows, so that a binary value's next row is
// read too.
TEST_F(QueryTest, NoStoredValueLooksLikeNull) {
  const struct {
    const char* declared;
    const char* values[3];   // SQL literals stored, one row each
    const char* display[3];  // the field's display texts
  } cases[] = {
      // A zero byte first: the text is empty, the bytes are not.
      {"DATE",
       {"CAST(x'00' || '2013-05-17' AS TEXT)", "'2013-05-17'", "NULL"},
       {"(blob)", "17-5-13", ""}},
      {"DATE", {"x'000102'", "''", "x'00'"}, {"(blob)", "", "(blob)"}},
      {"DATETIME",
       {"CAST(x'00' AS TEXT)", "'2013-05-17 14:03:09'", "''"},
       {"(blob)", "17-5-13 14:03:09", ""}},
      {"TIME", {"x'00'", "'10:20:30'", "x''"}, {"(blob)", "10:20:30", ""}},
      {"BOOLEAN", {"CAST(x'00' || '1' AS TEXT)", "'yes'", "x'00'"}, {"(blob)", "True", "(blob)"}},
      {"INTEGER", {"x'0031'", "12", "NULL"}, {"(blob)", "12", ""}},
      {"REAL", {"1.5", "x'00'", "2.5"}, {"1.5", "(blob)", "2.5"}},
      {"VARCHAR(20)", {"x'00'", "'after'", "''"}, {"(blob)", "after", ""}},
      {"NUMERIC", {"x'00'", "7", "NULL"}, {"(blob)", "7", ""}},
      // No declared type: looked at whatever kind the first value gives.
      {"", {"5", "x'00'", "x'4750000101000000'"}, {"5", "(blob)", "(blob)"}},
      {"", {"5", "CAST(x'3700' AS TEXT)", "6"}, {"5", "(blob)", "6"}},
      {"", {"2.5", "x'4750000101000000'", "NULL"}, {"2.5", "(blob)", ""}},
      {"", {"'text'", "x'41004200'", "'more'"}, {"text", "(blob)", "more"}},
      // A zero byte after a readable start: yes/no columns are checked for
      // one, number columns read up to it.
      {"BOOLEAN",
       {"CAST('yes' || x'00' || 'no' AS TEXT)", "CAST('0' || x'00' AS TEXT)", "'no'"},
       {"(blob)", "(blob)", "False"}},
      {"INTEGER", {"CAST('12' || x'00' || ' 3' AS TEXT)", "7", "NULL"}, {"12", "7", ""}},
      // A binary value, then ordinary rows of the same column.
      {"POINT", {"x'4750000101000000'", "'plain'", "NULL"}, {"(blob)", "plain", ""}},
  };
  std::string columns;
  std::string rows[3];
  for (size_t i = 0; i < std::size(cases); ++i) {
    columns += (i ? ", c" : "c") + std::to_string(i) + " " + cases[i].declared;
    for (int row = 0; row < 3; ++row)
      rows[row] += (i ? ", " : "") + std::string(cases[i].values[row]);
  }
  Make("CREATE TABLE bauteil(" + columns + "); INSERT INTO bauteil VALUES(" + rows[0] + "), (" +
       rows[1] + "), (" + rows[2] + ");");
  query->Open();
  ASSERT_EQ(query->FieldCount(), static_cast<int>(std::size(cases)));
  ASSERT_EQ(query->RecordCount(), 3);
  for (int row = 0; row < 3; ++row) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const TField& field = *query->Fields()[i];
      const std::string display = cases[i].display[row];
      SCOPED_TRACE(std::string(cases[i].declared) + " " + cases[i].values[row]);
      EXPECT_EQ(field.DisplayText(), display);
      EXPECT_EQ(field.IsNull(), display.empty());
      // Shown as it is, never as a number, date or check box of its kind.
      if (display == "(blob)" && field.DataType() != ftString) {
        EXPECT_TRUE(field.IsUnreadableAt(row));
      }
    }
    query->Next();
  }
}

struct FlagCase {
  const char* field;
  bool required;
};

TEST_F(QueryTest, FieldsOfATableAreWritableAndRequiredFollowsNotNull) {
  Make(
      "CREATE TABLE bauteil(id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL, "
      "note TEXT, qty INT NOT NULL DEFAULT 0);");
  query->Open();
  const FlagCase cases[] = {{"id", false}, {"name", true}, {"note", false}, {"qty", true}};
  for (const FlagCase& c : cases) {
    EXPECT_FALSE(Field(c.field).ReadOnly()) << c.field;
    EXPECT_EQ(Field(c.field).Required(), c.required) << c.field;
  }
  EXPECT_EQ(query->RecordCount(), 0);  // an empty table opens with its fields
  EXPECT_EQ(query->FieldCount(), 4);
}

TEST_F(QueryTest, OnlyTheExactTypeIntegerMakesAnAutoIncrementKey) {
  Make("CREATE TABLE bauteil(code INT PRIMARY KEY NOT NULL, name TEXT);");
  query->Open();
  EXPECT_TRUE(Field("code").Required());
}

TEST_F(QueryTest, WithoutMetadataEveryFieldIsReadOnly) {
  Make("CREATE TABLE bauteil(id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20) NOT NULL);");
  connection->SetUseMetadata(false);
  query->Open();
  for (const char* name : {"id", "name"}) {
    EXPECT_TRUE(Field(name).ReadOnly()) << name;
    EXPECT_FALSE(Field(name).Required()) << name;
  }
  EXPECT_EQ(Field("name").DataType(), ftString);
  EXPECT_EQ(Field("name").Size(), 63);
}

TEST_F(QueryTest, ColumnsNoDescriptionListsAreReadOnly) {
  Make("CREATE TABLE bauteil(id INTEGER, name TEXT); INSERT INTO bauteil VALUES(1, 'a');");
  query->SetSQL({"SELECT id, id AS ID, 1 + 1 AS two FROM bauteil"});
  query->Open();
  ASSERT_EQ(query->FieldCount(), 3);
  EXPECT_EQ(query->Fields()[0]->FieldName(), "id");
  EXPECT_EQ(query->Fields()[1]->FieldName(), "ID_1");
  EXPECT_FALSE(Field("id").ReadOnly());
  EXPECT_TRUE(Field("two").ReadOnly());
  EXPECT_EQ(Field("two").AsLargeInt(), 2);
}

TEST_F(QueryTest, ColumnsWithoutDeclaredTypeKeepTheKindTheirValuesWereReadWith) {
  Make(
      "CREATE TABLE bauteil(a, b, c, d);"
      "INSERT INTO bauteil VALUES(1234567, 1234567, 2.5, 'some text');");
  query->Open();
  // The first column and later ones alike.
  EXPECT_EQ(Field("a").DataType(), ftInteger);
  EXPECT_EQ(Field("b").DataType(), ftInteger);
  EXPECT_EQ(Field("b").DisplayText(), "1234567");
  EXPECT_EQ(Field("c").DataType(), ftFloat);
  EXPECT_EQ(Field("d").DataType(), ftString);
  EXPECT_EQ(Field("d").Size(), 768);
  EXPECT_EQ(Field("d").AsString(), "some text");
  EXPECT_FALSE(Field("b").ReadOnly());
}

TEST_F(QueryTest, ColumnsWithoutDeclaredTypeInAnEmptyResultAreText) {
  Make("CREATE TABLE bauteil(a, b VARCHAR(10));");
  query->Open();
  EXPECT_EQ(Field("a").DataType(), ftString);
  EXPECT_EQ(Field("a").Size(), 768);
  EXPECT_EQ(Field("a").DisplayWidth(), 255);
  EXPECT_EQ(Field("b").Size(), 33);
  EXPECT_EQ(Field("b").DisplayWidth(), 10);
}

TEST_F(QueryTest, ASecondOpenKeepsTheRowsReadAtTheFirst) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  query->Open();
  MakeDatabase(path, "INSERT INTO bauteil VALUES(2);");
  query->Open();
  EXPECT_EQ(query->RecordCount(), 1);

  query->Close();
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(query->FieldCount(), 0);
  EXPECT_TRUE(query->Prepared());  // the statement object stays while connected
  query->Open();
  EXPECT_EQ(query->RecordCount(), 2);
}

TEST_F(QueryTest, EditingIsRefused) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  query->Open();
  std::string class_name;
  EXPECT_EQ(ErrorOf([&] { query->Edit(); }, &class_name),
            "ZReadOnlyQuery1 : Dataset is read-only.");
  EXPECT_EQ(class_name, "EDatabaseError");
  EXPECT_TRUE(query->Active());
}

// Failures of an open: the message, and the state afterwards.
void ExpectFailedOpen(TZReadOnlyQuery& query, const std::string& message, const char* error_class,
                      bool connected) {
  std::string class_name;
  EXPECT_EQ(ErrorOf([&] { query.Open(); }, &class_name), message);
  EXPECT_EQ(class_name, error_class);
  EXPECT_FALSE(query.Active());
  EXPECT_EQ(query.FieldCount(), 0);
  EXPECT_EQ(query.Connection()->Connected(), connected);
}

TEST_F(QueryTest, AMissingFileIsCreatedAndTheMissingTableReported) {
  testsupport::WorkingDirectory cwd(dir.path());
  connection->SetDatabase("./Kivra.sq3");
  for (int press = 0; press < 2; ++press) {
    ExpectFailedOpen(*query, "SQL Error: SQL logic error or missing database", "EZSQLException",
                     true);
  }
  EXPECT_TRUE(testsupport::fs::exists(path));
  // The table appears: the next open succeeds on the same connection.
  sqlite3* handle = connection->Handle();
  Make("CREATE TABLE bauteil(id INTEGER);");
  query->Open();
  EXPECT_TRUE(query->Active());
  EXPECT_EQ(connection->Handle(), handle);
}

TEST_F(QueryTest, AFileThatIsNoDatabaseIsReported) {
  testsupport::WriteFile(path, std::string(4096, 'x'));
  ExpectFailedOpen(*query, "SQL Error: file is encrypted or is not a database", "EZSQLException",
                   true);
}

// Damaged files are engine errors on the connection they were opened with,
// and none of them is written to.
TEST_F(QueryTest, DamagedFilesAreReportedAndLeftUntouched) {
  Make(
      "CREATE TABLE bauteil(id INTEGER PRIMARY KEY, name TEXT);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
      "INSERT INTO bauteil SELECT i, printf('%.*c', 300, 'x') FROM n;");
  const std::string whole = testsupport::ReadFile(path);
  ASSERT_GT(whole.size(), 100000u);
  const struct {
    const char* what;
    std::string bytes;
    const char* message;  // nullptr: the engine's word for the damage may vary
  } cases[] = {
      {"not a database", std::string(4096, 'x'),
       "SQL Error: file is encrypted or is not a database"},
      {"empty file", "", "SQL Error: SQL logic error or missing database"},
      {"cut in half", whole.substr(0, whole.size() / 2), nullptr},
      {"header only", whole.substr(0, 100), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    connection->Disconnect();
    testsupport::WriteFile(path, c.bytes);
    const std::string message = ErrorOf<EZSQLException>([&] { query->Open(); });
    if (c.message != nullptr) {
      EXPECT_EQ(message, c.message);
    } else {
      EXPECT_TRUE(message.starts_with("SQL Error: ")) << message;
    }
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
    connection->Disconnect();
    EXPECT_TRUE(testsupport::ReadFile(path) == c.bytes);
  }
}

// As an ordinary user (root may read anything): a file that may not be read
// cannot be opened; one that may only be read opens, and stays as it was.
TEST_F(QueryTest, AFileWithoutReadPermissionFailsAndAReadOnlyFileOpens) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  const std::string before = testsupport::ReadFile(path);
  chmod(dir.path().c_str(), 0755);
  for (const mode_t mode : {mode_t{0000}, mode_t{0444}}) {
    SCOPED_TRACE(mode);
    chmod(path.c_str(), mode);
    EXPECT_EXIT(
        {
          if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            testsupport::ChildExit(3);
          bool as_expected = false;
          try {
            query->Open();
            as_expected = mode == 0444 && query->RecordCount() == 1;
            connection->Disconnect();
            as_expected = as_expected && testsupport::ReadFile(path) == before;
          } catch (const EZSQLException& e) {
            as_expected = mode == 0000 &&
                          e.Message() == "SQL Error: unable to open database file" &&
                          !connection->Connected();
          }
          testsupport::ChildExit(as_expected ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

// Another process holds an exclusive lock with a change of its own until it
// is told to roll back.
class LockingProcess {
 public:
  explicit LockingProcess(const std::string& path) {
    int locked[2], release[2];
    if (pipe(locked) != 0 || pipe(release) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      close(locked[0]);
      close(release[1]);
      int status = 1;
      try {
        Database other(path);
        other.Exec("BEGIN EXCLUSIVE; INSERT INTO bauteil VALUES(2);");
        char byte;
        if (write(locked[1], "L", 1) == 1 && read(release[0], &byte, 1) >= 0) status = 0;
        other.Exec("ROLLBACK;");  // also when the test went away early
      } catch (...) {
        status = 2;
      }
      _exit(status);
    }
    close(locked[1]);
    close(release[0]);
    release_ = release[1];
    char byte;
    holding_ = pid_ > 0 && read(locked[0], &byte, 1) == 1;
    close(locked[0]);
  }
  ~LockingProcess() { Release(); }

  bool holding() const { return holding_; }
  // Lets go of the lock; the exit status of the other process, 0 when all
  // went as planned.
  int Release() {
    if (release_ >= 0) {
      if (write(release_, "R", 1) != 1) status_ = -1;
      close(release_);
      release_ = -1;
      int status = 0;
      if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_ && status_ == 0)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool holding_ = false;
  int status_ = 0;
};

void ExpectDatabaseLocked(const EZSQLException& e) {
  EXPECT_EQ(e.Message(), "SQL Error: database is locked");
  EXPECT_EQ(e.ErrorCode(), SQLITE_BUSY);
}

TEST_F(QueryTest, ADatabaseLockedByAnotherProcessFailsAndTheNextPressReadsIt) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  const std::string before = testsupport::ReadFile(path);
  {
    LockingProcess other(path);
    ASSERT_TRUE(other.holding());
    testsupport::ExpectError<EZSQLException>([&] { query->Open(); }, ExpectDatabaseLocked);
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
    EXPECT_EQ(other.Release(), 0);
  }
  query->Open();
  EXPECT_EQ(query->RecordCount(), 1);
  owner.reset();
  EXPECT_TRUE(testsupport::ReadFile(path) == before);
}

TEST_F(QueryTest, ADatabaseLockedByAnotherConnectionFailsAtOnce) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  {
    Database other(path);
    other.Exec("BEGIN EXCLUSIVE; INSERT INTO bauteil VALUES(2);");
    testsupport::ExpectError<EZSQLException>([&] { query->Open(); }, ExpectDatabaseLocked);
    EXPECT_FALSE(query->Active());
    EXPECT_TRUE(connection->Connected());
  }  // the other connection goes, its transaction rolled back
  query->Open();
  EXPECT_EQ(query->RecordCount(), 1);
}

// Values far beyond their field's size, empty ones and bytes that are no
// UTF-8 read by the value rules; text is cut on whole characters only.
TEST_F(QueryTest, HugeEmptyAndInvalidUtf8Values) {
  const size_t huge = size_t{2} << 20;
  const std::string n = std::to_string(huge);
  Make(
      "CREATE TABLE bauteil(v VARCHAR(1), m TEXT, b BLOB, i INTEGER, r REAL, d DATETIME, "
      "y VARBINARY(4));"
      "INSERT INTO bauteil VALUES(printf('%.*c', " +
      n + ", 'v'), printf('%.*c', " + n + ", 'm'), CAST(printf('%.*c', " + n +
      ", 'b') AS BLOB), printf('%.*c', " + n + ", '9'), printf('%.*c', " + n +
      ", '1'), printf('%.*c', " + n + ", '2'), CAST(printf('%.*c', " + n +
      ", 'y') AS BLOB));"
      "INSERT INTO bauteil VALUES(x'41c3a4c3a4c3a4', x'ff00fe', x'', x'ff', x'ff', x'c3a4', "
      "x'ff');"
      "INSERT INTO bauteil VALUES(x'ffffffffffffff', '', '', '', '', '', '');");
  query->Open();
  ASSERT_EQ(query->RecordCount(), 3);
  EXPECT_EQ(Field("v").Size(), 6);

  // Huge: text cut to the field size, memos and large objects whole, no
  // number (the engine made its own infinite float of the digits) and no
  // date.
  EXPECT_EQ(Field("v").AsString(), "vvvvvv");
  EXPECT_TRUE(Field("m").AsString() == std::string(huge, 'm'));
  EXPECT_TRUE(Field("b").AsString() == std::string(huge, 'b'));
  EXPECT_EQ(Field("b").DisplayText(), "(blob)");
  EXPECT_FALSE(Field("i").IsNull());
  EXPECT_EQ(Field("i").DisplayText(), "Inf");
  EXPECT_FALSE(Field("r").IsNull());
  EXPECT_EQ(Field("r").DisplayText(), "Inf");
  EXPECT_TRUE(Field("d").IsUnreadableAt(0));
  EXPECT_EQ(Field("d").DisplayText(), "Inf");
  EXPECT_TRUE(Field("y").AsString() == std::string(huge, 'y'));  // bytes are not cut

  // Not UTF-8, or a character that the cut would split.
  query->Next();
  EXPECT_EQ(Field("v").AsString(), "A\xC3\xA4\xC3\xA4");  // "Aää" of "Aäää"
  EXPECT_EQ(Field("m").AsString(), "\xFF");               // up to the zero byte
  EXPECT_TRUE(Field("b").IsNull());                       // an empty blob
  EXPECT_EQ(Field("i").DisplayText(), "\xFF");            // no number: the bytes as stored
  EXPECT_EQ(Field("r").DisplayText(), "\xFF");
  EXPECT_EQ(Field("d").DisplayText(), "\xC3\xA4");  // no date: as stored
  EXPECT_EQ(Field("y").AsString(), "\xFF");

  // Bytes that form no character are cut anywhere; empty texts are null.
  query->Next();
  EXPECT_EQ(Field("v").AsString(), std::string(6, '\xFF'));
  for (const char* name : {"m", "b", "i", "r", "d", "y"}) EXPECT_TRUE(Field(name).IsNull()) << name;
}

TEST_F(QueryTest, ARowWiderThanTheLimitFails) {
  for (int count : {85, 86}) {
    std::string columns;
    for (int i = 0; i < count; ++i) columns += (i ? ", v" : "v") + std::to_string(i) + " VARCHAR";
    TempDir other;
    connection->Disconnect();
    connection->SetDatabase(other.file("wide.sq3"));
    MakeDatabase(other.file("wide.sq3"), "CREATE TABLE bauteil(" + columns + ");");
    if (count == 85) {
      query->Open();
      EXPECT_EQ(query->FieldCount(), 85);
      query->Close();
    } else {
      ExpectFailedOpen(*query,
                       "Row buffer width exceeded. Try using fewer or longer columns in SQL query.",
                       "EZSQLException", true);
    }
  }
}

// A result larger than the memory the system reports available fails with
// the out-of-memory error instead of being read until the kernel kills the
// program; what was read is freed, and the next press tries again.
TEST_F(QueryTest, AResultLargerThanTheAvailableMemoryFailsAndTheNextPressTriesAgain) {
  Make(
      "CREATE TABLE bauteil(id INTEGER, name VARCHAR(80), price REAL);"
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)"
      " INSERT INTO bauteil SELECT i, printf('part %06d of a long enough name', i), i * 0.5"
      " FROM n;");
  int asked = 0;
  uint64_t available = 256 * 1024;  // the result needs about 1 MB
  query->SetAvailableMemorySource([&]() -> std::optional<uint64_t> {
    ++asked;
    return available;
  });
  for (int press = 1; press <= 2; ++press) {
    ExpectFailedOpen(*query, "Out of memory", "EOutOfMemory", true);
    EXPECT_EQ(query->RecordCount(), 0);
    EXPECT_EQ(asked, press);  // read once, as each open begins
  }
  available = 64 * 1024 * 1024;
  query->Open();
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(query->RecordCount(), 20000);
  query->Last();
  EXPECT_EQ(Field("name").DisplayText(), "part 020000 of a long enough name");
  query->Close();

  // Without a figure from the system there is no limit.
  query->SetAvailableMemorySource([] { return std::optional<uint64_t>(); });
  query->Open();
  EXPECT_EQ(query->RecordCount(), 20000);
}

TEST_F(QueryTest, ABinaryColumnWithoutSizeFails) {
  Make("CREATE TABLE bauteil(id INTEGER, raw BINARY, ok VARBINARY(4));");
  ExpectFailedOpen(*query, "Invalid field size : 0", "EDatabaseError", true);
}

// A declared size that leaves a field no room at all fails the open once the
// table description has been read, whichever column it is in.
TEST_F(QueryTest, FieldsWithoutRoomFailTheOpen) {
  const struct {
    const char* columns;
    const char* message;
  } cases[] = {
      {"raw VARBINARY", "Invalid field size : 0"},
      {"raw VARBINARY(-3)", "Invalid field size : -3"},
      {"name VARCHAR(-5)", "Invalid field size : -12"},
      // Sizes far apart must not cancel out in the row width and pass.
      {"wide VARCHAR(715827882), name VARCHAR(-715827882)", "Invalid field size : -2147483643"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    TempDir other;
    connection->Disconnect();
    connection->SetDatabase(other.file("sized.sq3"));
    MakeDatabase(other.file("sized.sq3"), std::string("CREATE TABLE bauteil(id INTEGER, ") +
                                              c.columns + "); INSERT INTO bauteil(id) VALUES(1);");
    ExpectFailedOpen(*query, c.message, "EDatabaseError", true);
  }
}

TEST_F(QueryTest, DestroyingTheConnectionClosesTheQueryAndForgetsIt) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  auto separate = std::make_unique<TZConnection>(nullptr);  // owned elsewhere
  separate->SetProtocol("sqlite-3");
  separate->SetDatabase(path);
  query->SetConnection(separate.get());
  query->Open();
  separate.reset();
  EXPECT_FALSE(query->Active());
  EXPECT_EQ(query->Connection(), nullptr);
  std::string class_name;
  EXPECT_EQ(ErrorOf([&] { query->Open(); }, &class_name),
            "ZReadOnlyQuery1 : Database connection component is not assigned.");
  EXPECT_EQ(class_name, "EDatabaseError");
}

TEST_F(QueryTest, DisconnectingClosesTheQuery) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  query->Open();
  connection->Disconnect();
  EXPECT_FALSE(query->Active());
  EXPECT_FALSE(query->Prepared());
  query->Open();  // connects again
  EXPECT_TRUE(connection->Connected());
  EXPECT_EQ(query->RecordCount(), 1);
}

// A link that fails when told the query closed, while armed.
class FailingOnClose : public TDataLink {
 public:
  void DataEvent(TDataSource*, TDataEvent event) override {
    if (armed && event == TDataEvent::Closed) throw EDatabaseError("the grid refused");
  }
  void DataSourceRemoved(TDataSource*) override {}
  bool armed = true;
};

// The disconnect closes the query whatever it says; the error it drops is
// written out.
TEST_F(QueryTest, AnErrorWhileClosingForTheConnectionIsWrittenNotDropped) {
  Make("CREATE TABLE bauteil(id INTEGER); INSERT INTO bauteil VALUES(1);");
  FailingOnClose link;
  TDataSource source(nullptr);
  source.AddLink(&link);
  source.SetDataSet(query);
  query->Open();

  testing::internal::CaptureStdout();
  connection->Disconnect();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "An error was dropped while a query closed as its connection disconnected:\n"
            "  Sender=EDatabaseError\n"
            "  Exception=the grid refused\n");
  EXPECT_FALSE(query->Active());
  EXPECT_FALSE(query->Prepared());
  EXPECT_FALSE(connection->Connected());
  link.armed = false;
  source.RemoveLink(&link);
}

TEST_F(QueryTest, AnExistingDatabaseFileIsLeftByteForByteUnchanged) {
  Make(
      "CREATE TABLE bauteil(id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(20));"
      "INSERT INTO bauteil VALUES(1, 'Widerstand'), (2, 'Kondensator');");
  const std::string before = testsupport::ReadFile(path);
  query->Open();
  query->Close();
  query->Open();
  owner.reset();  // the connection, then the query, go as at program end
  EXPECT_EQ(testsupport::ReadFile(path), before);
  EXPECT_FALSE(testsupport::fs::exists(path + "-journal"));
  EXPECT_FALSE(testsupport::fs::exists(path + "-wal"));
}

}  // namespace
