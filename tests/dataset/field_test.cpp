/*
 * Checks how a TField turns the stored values of a ValueColumn into text, numbers, dates and null.
 * A field is bound to a column by pointer and reads it by row through the methods ending in At, or
 * at the current record when it belongs to a data set. Most tests bind a free-standing field to a
 * column of one row made by the helpers below; the last two go through a MemoryDataSet, whose
 * fields exist only once it is open. A column has to stay alive for as long as a field reads from
 * it.
 */
#include "dataset/Field.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/Exceptions.h"
#include "dataset/DateTime.h"
#include "dataset/ValueColumn.h"
#include "memory_data_set.h"

namespace {

using namespace std::string_literals;

// The result of TryEncodeDate is ignored, so an invalid date would silently become 0, the day
// 1899-12-30. Pass real dates only.
TDateTime DateOf(int y, int m, int d) {
  TDateTime date = 0;
  TryEncodeDate(y, m, d, date);
  return date;
}

// Gives a fraction of a day, which can be added to DateOf to make a full date and time.
TDateTime TimeOf(int h, int n, int s) {
  TDateTime time = 0;
  TryEncodeTime(h, n, s, 0, time);
  return time;
}

// Like the helpers after it, makes a column with a single row, so 0 is the only row that holds a
// value.
ValueColumn OneInteger(int64_t value) {
  ValueColumn c(StorageKind::Integer);
  c.AppendInteger(value);
  return c;
}
ValueColumn OneFloat(double value) {
  ValueColumn c(StorageKind::Float);
  c.AppendFloat(value);
  return c;
}
ValueColumn OneDateTime(double value) {
  ValueColumn c(StorageKind::DateTime);
  c.AppendDateTime(value);
  return c;
}
ValueColumn OneBoolean(bool value) {
  ValueColumn c(StorageKind::Boolean);
  c.AppendBoolean(value);
  return c;
}
// Text storage also serves the memo, blob and bytes fields, so their cases use this helper too.
ValueColumn OneText(std::string_view value) {
  ValueColumn c(StorageKind::Text);
  c.AppendText(value);
  return c;
}
// The row exists but holds no value, which is not the same as a column without rows.
ValueColumn OneNull(StorageKind kind) {
  ValueColumn c(kind);
  c.AppendNull();
  return c;
}

struct DisplayCase {
  TFieldType type;
  // A function instead of a column, so each case builds its own when its turn comes.
  std::function<ValueColumn()> values;
  std::string text;
  // Matters to the ftFloat cases; the other kinds leave it at 15.
  int precision = 15;
};

TEST(FieldTest, DisplayTextByKind) {
  // For memos the letter case carries meaning: "(MEMO)" has a value, even an empty one, while
  // "(memo)" is null. Blobs show the same text for both. The bytes case needs the s suffix,
  // because a plain literal would end at its zero byte. The float 150 at precision 2 becomes
  // "1.5E2", as its three integer digits exceed the precision.
  const DisplayCase cases[] = {
      {ftString, [] { return OneText("Widerstand 10k"); }, "Widerstand 10k"},
      {ftString, [] { return OneText(""); }, ""},
      {ftSmallint, [] { return OneInteger(-56); }, "-56"},
      {ftInteger, [] { return OneInteger(-1294967296); }, "-1294967296"},
      {ftLargeint, [] { return OneInteger(std::numeric_limits<int64_t>::min()); },
       "-9223372036854775808"},
      {ftFloat, [] { return OneFloat(3.14159); }, "3.1", 2},
      {ftFloat, [] { return OneFloat(1234.5); }, "1234.5", 10},
      {ftFloat, [] { return OneFloat(12.5); }, "12.5"},
      {ftFloat, [] { return OneFloat(150); }, "1.5E2", 2},
      {ftBoolean, [] { return OneBoolean(true); }, "True"},
      {ftBoolean, [] { return OneBoolean(false); }, "False"},
      {ftDate, [] { return OneDateTime(DateOf(2013, 5, 17)); }, "17-5-13"},
      {ftTime, [] { return OneDateTime(TimeOf(10, 20, 30)); }, "10:20:30"},
      {ftDateTime, [] { return OneDateTime(DateOf(2013, 5, 17)); }, "17-5-13"},
      {ftDateTime, [] { return OneDateTime(DateOf(2013, 5, 17) + TimeOf(14, 3, 9)); },
       "17-5-13 14:03:09"},
      // Placeholders, never the content.
      {ftMemo, [] { return OneText("long note"); }, "(MEMO)"},
      {ftMemo, [] { return OneText(""); }, "(MEMO)"},
      {ftBlob, [] { return OneText("\x89PNG"); }, "(blob)"},
      // Bytes as stored, zero bytes included.
      {ftBytes, [] { return OneText("ab\0c\xff"s); }, "ab\0c\xff"s},
      // Null shows nothing, except for the object kinds.
      {ftString, [] { return OneNull(StorageKind::Text); }, ""},
      {ftInteger, [] { return OneNull(StorageKind::Integer); }, ""},
      {ftFloat, [] { return OneNull(StorageKind::Float); }, ""},
      {ftBoolean, [] { return OneNull(StorageKind::Boolean); }, ""},
      {ftDate, [] { return OneNull(StorageKind::DateTime); }, ""},
      {ftTime, [] { return OneNull(StorageKind::DateTime); }, ""},
      {ftDateTime, [] { return OneNull(StorageKind::DateTime); }, ""},
      {ftBytes, [] { return OneNull(StorageKind::Text); }, ""},
      {ftMemo, [] { return OneNull(StorageKind::Text); }, "(memo)"},
      {ftBlob, [] { return OneNull(StorageKind::Text); }, "(blob)"},
  };
  for (const DisplayCase& c : cases) {
    // Needs to be a named local: the field keeps only a pointer to it.
    const ValueColumn values = c.values();
    TField field(nullptr, "F", c.type);
    field.SetPrecision(c.precision);
    field.Bind(&values);
    EXPECT_EQ(field.DisplayTextAt(0), c.text) << FieldTypeName(c.type);
  }
}

TEST(FieldTest, RowsWithoutAValueReadAsNull) {
  const ValueColumn values = OneInteger(7);
  TField bound(nullptr, "n", ftInteger);
  bound.Bind(&values);
  TField unbound(nullptr, "n", ftInteger);
  TField memo(nullptr, "m", ftMemo);
  // The column has one row, so -1 and 1 lie just outside it, and the two limits are the furthest a
  // caller can go.
  for (int64_t row : {int64_t{-1}, int64_t{1}, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()}) {
    EXPECT_TRUE(bound.IsNullAt(row)) << row;
    EXPECT_EQ(bound.DisplayTextAt(row), "") << row;
    EXPECT_EQ(bound.AsLargeIntAt(row), 0) << row;
    // This field was never bound, yet it shows the null placeholder of its kind instead of empty
    // text.
    EXPECT_EQ(memo.DisplayTextAt(row), "(memo)") << row;
  }
  EXPECT_FALSE(bound.IsNullAt(0));
  EXPECT_TRUE(unbound.IsNullAt(0));
  EXPECT_EQ(unbound.DisplayTextAt(0), "");
  EXPECT_EQ(unbound.AsStringAt(0), "");
}

TEST(FieldTest, DisplayWidthAlignmentClassAndLabel) {
  struct Case {
    TFieldType type;
    int size;
    int width;
    TAlignment alignment;
    const char* class_name;
  };
  // Only a string takes its width from its size, 33 here; ftBytes has size 16 and still gets 10.
  // Numbers align right, everything else left.
  const Case cases[] = {
      {ftString, 33, 33, taLeftJustify, "TStringField"},
      {ftSmallint, 0, 10, taRightJustify, "TSmallintField"},
      {ftInteger, 0, 10, taRightJustify, "TIntegerField"},
      {ftLargeint, 0, 10, taRightJustify, "TLargeintField"},
      {ftFloat, 0, 10, taRightJustify, "TFloatField"},
      {ftBoolean, 0, 5, taLeftJustify, "TBooleanField"},
      {ftDate, 0, 10, taLeftJustify, "TDateField"},
      {ftTime, 0, 10, taLeftJustify, "TTimeField"},
      {ftDateTime, 0, 10, taLeftJustify, "TDateTimeField"},
      {ftBytes, 16, 10, taLeftJustify, "TBytesField"},
      {ftMemo, 0, 10, taLeftJustify, "TMemoField"},
      {ftBlob, 0, 10, taLeftJustify, "TBlobField"},
  };
  for (const Case& c : cases) {
    TField field(nullptr, "F", c.type);
    field.SetSize(c.size);
    EXPECT_EQ(field.DisplayWidth(), c.width) << FieldTypeName(c.type);
    EXPECT_EQ(field.Alignment(), c.alignment) << FieldTypeName(c.type);
    EXPECT_STREQ(field.ClassName(), c.class_name) << FieldTypeName(c.type);
    // A width of 0 that was set explicitly is kept and does not bring the default back.
    field.SetDisplayWidth(0);
    EXPECT_EQ(field.DisplayWidth(), 0) << FieldTypeName(c.type);
  }

  TField field(nullptr, "name", ftString);
  EXPECT_EQ(field.DisplayLabel(), "name");
  field.SetDisplayLabel("Bezeichnung");
  EXPECT_EQ(field.DisplayLabel(), "Bezeichnung");
  // An empty label counts as none, so the field name shows again.
  field.SetDisplayLabel("");
  EXPECT_EQ(field.DisplayLabel(), "name");
}

TEST(FieldTest, ValuesAsOtherKinds) {
  const ValueColumn ints = OneInteger(-42);
  const ValueColumn floats = OneFloat(2.5);
  const ValueColumn bools = OneBoolean(true);
  // Half a day after midnight, hence the 12:00:00 expected below.
  const ValueColumn dates = OneDateTime(DateOf(2013, 5, 17) + 0.5);
  const ValueColumn number_text = OneText("123");
  const ValueColumn float_text = OneText("-1.25e2");
  const ValueColumn bool_text = OneText("tRuE");
  const ValueColumn memo_text = OneText("note");
  // Returns a field that still points at the caller's column. A temporary such as OneFloat(2.5) is
  // fine as long as the value is read in the same full expression, since it lives until that ends.
  auto field = [](TFieldType type, const ValueColumn& values, int precision = 2) {
    TField f(nullptr, "F", type);
    f.SetPrecision(precision);
    f.Bind(&values);
    return f;
  };

  EXPECT_EQ(field(ftInteger, ints).AsLargeIntAt(0), -42);
  EXPECT_EQ(field(ftInteger, ints).AsFloatAt(0), -42.0);
  EXPECT_TRUE(field(ftInteger, ints).AsBooleanAt(0));
  EXPECT_EQ(field(ftInteger, ints).AsStringAt(0), "-42");
  EXPECT_EQ(field(ftFloat, floats).AsLargeIntAt(0), 3);  // nearest, half away from zero
  EXPECT_EQ(field(ftFloat, floats).AsFloatAt(0), 2.5);
  // Precision 2 would give 0.33; AsStringAt ignores it and writes 15 digits, unlike the display
  // text.
  EXPECT_EQ(field(ftFloat, OneFloat(1.0 / 3), 2).AsStringAt(0), "0.333333333333333");
  EXPECT_EQ(field(ftBoolean, bools).AsLargeIntAt(0), 1);
  EXPECT_EQ(field(ftBoolean, bools).AsStringAt(0), "True");
  EXPECT_EQ(field(ftDateTime, dates).AsDateTimeAt(0), DateOf(2013, 5, 17) + 0.5);
  EXPECT_EQ(field(ftDateTime, dates).AsStringAt(0), "17-5-13 12:00:00");
  // Same column as the line before: the field type decides that the time is left out.
  EXPECT_EQ(field(ftDate, dates).AsStringAt(0), "17-5-13");
  EXPECT_EQ(field(ftString, number_text).AsLargeIntAt(0), 123);
  EXPECT_EQ(field(ftString, float_text).AsFloatAt(0), -125.0);
  EXPECT_TRUE(field(ftString, bool_text).AsBooleanAt(0));
  EXPECT_EQ(field(ftMemo, memo_text).AsStringAt(0), "note");  // content, not "(MEMO)"

  // Conversions that do not make sense fail with the field's name.
  const std::function<void()> failing[] = {
      [&] { field(ftString, memo_text).AsLargeIntAt(0); },
      [&] { field(ftString, OneText("12 ")).AsLargeIntAt(0); },
      [&] { field(ftString, OneText("1,5")).AsFloatAt(0); },
      [&] { field(ftString, memo_text).AsBooleanAt(0); },
      [&] { field(ftString, memo_text).AsDateTimeAt(0); },
      [&] { field(ftBoolean, bools).AsDateTimeAt(0); },
      [&] { field(ftDate, dates).AsBooleanAt(0); },
      [&] { field(ftFloat, OneFloat(1e19)).AsLargeIntAt(0); },
      [&] { field(ftFloat, OneFloat(std::numeric_limits<double>::quiet_NaN())).AsLargeIntAt(0); },
  };
  // Text has to match as a whole, so the trailing blank in "12 " and the comma in "1,5" are
  // refused. The float 1e19 fails because an int64_t ends near 9.22e18, and NaN has no whole
  // number at all.
  for (size_t i = 0; i < std::size(failing); ++i) {
    try {
      failing[i]();
      // Records the failure and goes on, so the remaining conversions are still tried.
      ADD_FAILURE() << "case " << i << " did not fail";
    } catch (const EDatabaseError& e) {
      // Searching backwards from position 0 can only match at the very start, so 0 means that the
      // message begins with this prefix. F is the name given by the lambda above.
      EXPECT_EQ(std::string(e.Message()).rfind("F : cannot be read as ", 0), 0u) << e.Message();
    }
  }
}

TEST(FieldTest, CurrentRecordValuesFollowTheDataSet) {
  MemoryDataSet set;
  ValueColumn names(StorageKind::Text);
  names.AppendText("R1");
  names.AppendNull();
  names.AppendText("C7");
  // Has to come before Open, which makes one field for each column added so far.
  set.AddColumn("name", ftString, std::move(names));

  // Has neither a data set nor a column, so there is no current record to read and it counts as
  // null.
  TField detached(nullptr, "x", ftString);
  EXPECT_TRUE(detached.IsNull());

  set.Open();
  // Found despite the different letter case. The pointer is fetched once and then follows the set
  // as it moves, without being looked up again.
  TField* name = set.FieldByName("NAME");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->DataSet(), &set);
  EXPECT_EQ(name->DisplayText(), "R1");
  set.Next();
  EXPECT_TRUE(name->IsNull());
  EXPECT_EQ(name->AsString(), "");
  set.Last();
  EXPECT_EQ(name->AsString(), "C7");
}

TEST(FieldTest, CurrentRecordValuesOfAnEmptySetAreNull) {
  MemoryDataSet set;
  // A column without rows, so the set opens with a field but no record.
  set.AddColumn("n", ftInteger, ValueColumn(StorageKind::Integer));
  set.Open();
  // The set's list keeps ownership; this pointer is only borrowed.
  TField* n = set.Fields().at(0).get();
  EXPECT_TRUE(n->IsNull());
  EXPECT_EQ(n->DisplayText(), "");
  // Null reads as zero, false or empty text and does not throw, unlike text that cannot be
  // converted.
  EXPECT_EQ(n->AsLargeInt(), 0);
  EXPECT_EQ(n->AsFloat(), 0.0);
  EXPECT_FALSE(n->AsBoolean());
  EXPECT_EQ(n->AsDateTime(), 0.0);
}

}  // namespace
