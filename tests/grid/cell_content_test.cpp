// What the cells of each field kind show, read from a real data set.
#include <gtest/gtest.h>

#include <tuple>

#include "dataset/DateTime.h"
#include "grid/CellContent.h"
#include "grid/GridColumns.h"
#include "tests/dataset/memory_data_set.h"

namespace {

// An in-memory data set gets one column per field kind, and the tests check what the grid would
// show for each cell and title. The fixture's constructor adds the columns, opens the data set and
// then builds the grid columns from it; each test gets a fresh fixture and finds its columns by
// title. Record 0 holds the value and record 1 is NULL. DataContent takes the column, the record
// and the number of records, which is 2 here.
TDateTime Date(int y, int m, int d) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(y, m, d, value));
  return value;
}

// The fourth argument, the milliseconds, is 0. A failed encoding is reported but does not stop the
// caller. Adding the result to a Date gives a full time stamp.
TDateTime Time(int h, int n, int s) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeTime(h, n, s, 0, value));
  return value;
}

// Two records per field: a value and (where the kind has one) NULL.
class CellContentTest : public ::testing::Test {
 protected:
  CellContentTest() {
    Add("text", ftString, StorageKind::Text, [](ValueColumn& c) { c.AppendText("Widerstand"); });
    Add("small", ftSmallint, StorageKind::Integer, [](ValueColumn& c) { c.AppendInteger(-56); });
    Add("whole", ftInteger, StorageKind::Integer,
        [](ValueColumn& c) { c.AppendInteger(-1294967296); });
    // This lies above INT_MAX, so it shows correctly only if 64 bits are kept all the way. Cut to
    // 32 bits it would read -1294967296, the value of "whole".
    Add("large", ftLargeint, StorageKind::Integer,
        [](ValueColumn& c) { c.AppendInteger(3000000000); });
    Add("real", ftFloat, StorageKind::Float, [](ValueColumn& c) { c.AppendFloat(3.14159); });
    Add("decimal", ftFloat, StorageKind::Float, [](ValueColumn& c) { c.AppendFloat(1234.5); });
    Add("flag", ftBoolean, StorageKind::Boolean, [](ValueColumn& c) { c.AppendBoolean(true); });
    Add("off", ftBoolean, StorageKind::Boolean, [](ValueColumn& c) { c.AppendBoolean(false); });
    Add("day", ftDate, StorageKind::DateTime,
        [](ValueColumn& c) { c.AppendDateTime(Date(2013, 5, 17)); });
    Add("clock", ftTime, StorageKind::DateTime,
        [](ValueColumn& c) { c.AppendDateTime(Time(14, 3, 9)); });
    Add("stamp", ftDateTime, StorageKind::DateTime,
        [](ValueColumn& c) { c.AppendDateTime(Date(2013, 5, 17) + Time(14, 3, 9)); });
    // A time stamp whose time part is zero is expected to show the date alone.
    Add("midnight", ftDateTime, StorageKind::DateTime,
        [](ValueColumn& c) { c.AppendDateTime(Date(2013, 5, 17)); });
    Add("memo", ftMemo, StorageKind::Text, [](ValueColumn& c) { c.AppendText("long text"); });
    Add("blob", ftBlob, StorageKind::Text, [](ValueColumn& c) { c.AppendText("\x01\x02"); });
    Add("bytes", ftBytes, StorageKind::Text, [](ValueColumn& c) { c.AppendText("AB"); });
    Add("code", ftInteger, StorageKind::Integer,
        [](ValueColumn& c) { c.AppendUnreadable("EARTH"); });
    Add("price", ftFloat, StorageKind::Float, [](ValueColumn& c) { c.AppendUnreadable("abc"); });
    // Bytes that begin with a zero byte, kept and marked binary.
    for (const auto& [name, type, kind] : {std::tuple{"zero flag", ftBoolean, StorageKind::Boolean},
                                           std::tuple{"zero day", ftDate, StorageKind::DateTime},
                                           std::tuple{"zero text", ftString, StorageKind::Text}}) {
      // Before C++20 a lambda cannot capture a structured binding by its bare name, so kind is
      // copied into a capture of its own.
      Add(name, type, kind, [kind = kind](ValueColumn& c) {
        // The length is given because counting up to the first zero byte would yield an empty
        // view. The literal is split because "\01" would be read as a single octal escape instead
        // of a zero byte and the digit 1.
        const std::string_view bytes(
            "\0"
            "1",
            2);
        // Only a text column can take the bytes as a normal value; the other kinds keep them as
        // unreadable. The mark applies to the last entry, so it has to follow the append and come
        // before the NULL that Add appends.
        kind == StorageKind::Text ? c.AppendText(bytes) : c.AppendUnreadable(bytes);
        c.MarkLastBinary();
      });
    }
    // The hook has to be in place before Open. Precision counts significant digits, not decimals:
    // 3.14159 with 2 shows as 3.1, and 1234.5 with 10 gets no padding zeros.
    data.on_open = [this] {
      data.FindField("real")->SetPrecision(2);
      data.FindField("decimal")->SetPrecision(10);
    };
    data.Open();
    columns.Build(data, ColumnAccess::AsTheField, nullptr);
  }

  // A fill must append exactly one entry, so that with the NULL after it each column has two
  // records. The finished values are then moved into the data set.
  template <class Fill>
  void Add(const char* name, TFieldType type, StorageKind kind, Fill fill) {
    ValueColumn values(kind);
    fill(values);
    values.AppendNull();
    data.AddColumn(name, type, std::move(values));
  }

  const GridColumn& Column(const std::string& name) const {
    for (const GridColumn& c : columns.All())
      if (c.title == name) return c;
    // A reference must be returned even when nothing matches, so the first column stands in and
    // the test goes on, already marked as failed.
    ADD_FAILURE() << "no column " << name;
    return columns.At(0);
  }

  // Members are destroyed in reverse order, so the data set outlives the columns built from it.
  MemoryDataSet data;
  GridColumns columns;
};

TEST_F(CellContentTest, EachKindShowsItsDisplayText) {
  const struct {
    const char* column;
    const char* value;  // record 0
    const char* null;   // record 1, NULL
    TAlignment alignment;
  } cases[] = {
      {"text", "Widerstand", "", taLeftJustify},
      {"small", "-56", "", taRightJustify},
      {"whole", "-1294967296", "", taRightJustify},
      {"large", "3000000000", "", taRightJustify},
      {"real", "3.1", "", taRightJustify},
      {"decimal", "1234.5", "", taRightJustify},
      {"day", "17-5-13", "", taLeftJustify},
      {"clock", "14:03:09", "", taLeftJustify},
      {"stamp", "17-5-13 14:03:09", "", taLeftJustify},
      {"midnight", "17-5-13", "", taLeftJustify},
      {"memo", "(MEMO)", "(memo)", taLeftJustify},
      {"blob", "(blob)", "(blob)", taLeftJustify},
      {"bytes", "AB", "", taLeftJustify},
      // Numbers that could not be read: their text, where text starts.
      {"code", "EARTH", "", taLeftJustify},
      {"price", "abc", "", taLeftJustify},
  };
  for (const auto& c : cases) {
    const GridColumn& column = Column(c.column);
    const CellContent value = DataContent(column, 0, 2);
    EXPECT_EQ(value.kind, CellContent::Kind::Text) << c.column;
    EXPECT_EQ(value.text, c.value) << c.column;
    // Alignment belongs to the cell, not just to its column: a readable integer goes right, but
    // the unreadable "EARTH" in an integer column goes left. Titles stay left even above numbers.
    EXPECT_EQ(value.alignment, c.alignment) << c.column;
    EXPECT_EQ(DataContent(column, 1, 2).text, c.null) << c.column;
    EXPECT_EQ(column.style, CellStyle::Text) << c.column;
    const CellContent title = TitleContent(column);
    EXPECT_EQ(title.text, c.column);
    EXPECT_EQ(title.alignment, taLeftJustify) << c.column;
  }
}

TEST_F(CellContentTest, BooleansAreCentredCheckBoxes) {
  const GridColumn& flag = Column("flag");
  const GridColumn& off = Column("off");
  EXPECT_EQ(flag.style, CellStyle::CheckBox);
  EXPECT_EQ(flag.alignment, taCenter);
  EXPECT_EQ(DataContent(flag, 0, 2).kind, CellContent::Kind::CheckBox);
  EXPECT_EQ(DataContent(flag, 0, 2).check, CheckState::Ticked);
  EXPECT_EQ(DataContent(off, 0, 2).check, CheckState::Cleared);
  // NULL is a third state, distinct from false, whichever value the column's other record holds.
  EXPECT_EQ(DataContent(flag, 1, 2).check, CheckState::Mixed);
  EXPECT_EQ(DataContent(off, 1, 2).check, CheckState::Mixed);
}

// A binary value shows its placeholder at the left edge in every column,
// never a check box or a value of the column's kind; NULL stays as it was.
TEST_F(CellContentTest, BinaryValuesShowThePlaceholderAsText) {
  for (const char* name : {"zero flag", "zero day", "zero text"}) {
    const CellContent value = DataContent(Column(name), 0, 2);
    EXPECT_EQ(value.kind, CellContent::Kind::Text) << name;
    EXPECT_EQ(value.text, "(blob)") << name;
    EXPECT_EQ(value.alignment, taLeftJustify) << name;
    // The text column is excepted because its bytes were appended as ordinary text and only marked
    // binary, not stored as unreadable.
    EXPECT_TRUE(data.FindField(name)->IsUnreadableAt(0) ||
                data.FindField(name)->DataType() == ftString)
        << name;
  }
  EXPECT_EQ(DataContent(Column("zero flag"), 1, 2).check, CheckState::Mixed);
  EXPECT_EQ(DataContent(Column("zero day"), 1, 2).text, "");
}

// Valid records run from 0 to the count passed in, less one. The last check passes a count of 0
// although the data set has two records, so it is the argument that decides. Check box columns
// must be blank here too, not Mixed as for NULL.
TEST_F(CellContentTest, RowsWithoutRecordAreBlank) {
  for (const GridColumn& column : columns.All()) {
    EXPECT_EQ(DataContent(column, 2, 2).kind, CellContent::Kind::Blank) << column.title;
    EXPECT_EQ(DataContent(column, -1, 2).kind, CellContent::Kind::Blank) << column.title;
    EXPECT_EQ(DataContent(column, 0, 0).kind, CellContent::Kind::Blank) << column.title;
  }
}

}  // namespace
