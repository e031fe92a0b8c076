#include "dataset/ValueColumn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr int64_t kMin64 = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax64 = std::numeric_limits<int64_t>::max();

// Whole numbers whose cell width changes within and between chunks: small
// ones first, then each wider kind, with nulls in between.
int64_t IntegerAt(size_t row) {
  static const int64_t kEdges[] = {
      0,     -1,     127,        -128,          128,          -129,          32767,  -32768,
      32768, -32769, 2147483647, -2147483648LL, 2147483648LL, -2147483649LL, kMax64, kMin64};
  if (row < 3000) return static_cast<int64_t>(row % 200) - 100;
  return kEdges[row % std::size(kEdges)];
}

bool NullAt(size_t row) {
  return row % 7 == 3;
}

// Deterministic bytes of a given length, different for every row, zeros included.
std::string TextFor(size_t row, size_t length) {
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>((row * 131 + i * 7) % 256);
  return text;
}

TEST(ValueColumnTest, IntegersKeepEveryValueWhileCellsWiden) {
  ValueColumn column(StorageKind::Integer);
  const size_t rows = 3 * 4096 + 17;
  for (size_t row = 0; row < rows; ++row) {
    if (NullAt(row))
      column.append_null();
    else
      column.append_integer(IntegerAt(row));
  }
  ASSERT_EQ(column.size(), rows);
  for (size_t row = 0; row < rows; ++row) {
    ASSERT_EQ(column.is_null(row), NullAt(row)) << row;
    ASSERT_EQ(column.integer_at(row), NullAt(row) ? 0 : IntegerAt(row)) << row;
  }
}

TEST(ValueColumnTest, FloatsAndDateTimesKeepTheirExactBits) {
  const std::vector<double> values = {0.0,
                                      -0.0,
                                      3.14159,
                                      -1e-300,
                                      std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::denorm_min(),
                                      std::numeric_limits<double>::infinity(),
                                      41411.5848263889};
  for (StorageKind kind : {StorageKind::Float, StorageKind::DateTime}) {
    ValueColumn column(kind);
    const size_t rows = 5000;
    for (size_t row = 0; row < rows; ++row) {
      const double v = values[row % values.size()];
      if (NullAt(row))
        column.append_null();
      else if (kind == StorageKind::Float)
        column.append_float(v);
      else
        column.append_datetime(v);
    }
    for (size_t row = 0; row < rows; ++row) {
      const double got =
          kind == StorageKind::Float ? column.float_at(row) : column.datetime_at(row);
      const double want = NullAt(row) ? 0.0 : values[row % values.size()];
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << row;
      ASSERT_EQ(column.is_null(row), NullAt(row)) << row;
    }
  }
}

TEST(ValueColumnTest, BooleansAndNullsAreIndependentBits) {
  ValueColumn column(StorageKind::Boolean);
  const size_t rows = 4096 + 100;
  auto value = [](size_t row) { return row % 3 == 1; };
  for (size_t row = 0; row < rows; ++row)
    NullAt(row) ? column.append_null() : column.append_boolean(value(row));
  for (size_t row = 0; row < rows; ++row) {
    ASSERT_EQ(column.is_null(row), NullAt(row)) << row;
    ASSERT_EQ(column.boolean_at(row), !NullAt(row) && value(row)) << row;
  }
}

TEST(ValueColumnTest, TextsOfEverySizeComeBackByteForByte) {
  // Lengths around the block and own-allocation limits, empty and null ones,
  // and enough bytes to fill several blocks and chunks.
  const std::vector<size_t> lengths = {
      0,     1,     17,  255, 4095,    4096,          4097,    65535, 65536,
      65537, 70000, 900, 3,   1 << 20, (1 << 20) + 1, 3 << 20, 12};
  ValueColumn column(StorageKind::Text);
  std::vector<std::string> expected;
  std::vector<bool> nulls;
  for (size_t row = 0; row < 9000; ++row) {
    if (row % 11 == 5) {
      column.append_null();
      expected.emplace_back();
      nulls.push_back(true);
      continue;
    }
    const size_t length = row < 300 ? lengths[row % lengths.size()] : row % 1500;
    expected.push_back(TextFor(row, length));
    nulls.push_back(false);
    column.append_text(expected.back());
  }
  ASSERT_EQ(column.size(), expected.size());
  size_t stored = 0;
  for (size_t row = 0; row < expected.size(); ++row) {
    ASSERT_EQ(column.is_null(row), nulls[row]) << row;
    ASSERT_EQ(column.text_at(row), expected[row]) << row << " length " << expected[row].size();
    stored += expected[row].size();
  }
  EXPECT_GE(column.memory_bytes(), stored);
}

TEST(ValueColumnTest, EmptyTextIsNotNull) {
  ValueColumn column(StorageKind::Text);
  column.append_text("");
  column.append_null();
  column.append_text("x");
  EXPECT_FALSE(column.is_null(0));
  EXPECT_TRUE(column.text_at(0).empty());
  EXPECT_TRUE(column.is_null(1));
  EXPECT_TRUE(column.text_at(1).empty());
  EXPECT_EQ(column.text_at(2), "x");
}

TEST(ValueColumnTest, AppendingNeverMovesStoredTexts) {
  ValueColumn column(StorageKind::Text);
  std::vector<std::string_view> early;
  for (size_t row = 0; row < 200; ++row) column.append_text(TextFor(row, row * 37 % 5000));
  column.append_text(TextFor(200, 100000));  // one with an allocation of its own
  for (size_t row = 0; row <= 200; ++row) early.push_back(column.text_at(row));
  for (size_t row = 201; row < 40000; ++row) column.append_text(TextFor(row, row % 300));
  for (size_t row = 0; row <= 200; ++row) {
    ASSERT_EQ(column.text_at(row).data(), early[row].data()) << row;
    ASSERT_EQ(early[row], TextFor(row, row == 200 ? 100000 : row * 37 % 5000)) << row;
  }
}

TEST(ValueColumnTest, ReadsOutsideTheColumnOrOfAnotherKindAreNullLike) {
  ValueColumn integers(StorageKind::Integer);
  integers.append_integer(42);
  ValueColumn texts(StorageKind::Text);
  texts.append_text("abc");

  EXPECT_TRUE(integers.is_null(1));
  EXPECT_TRUE(integers.is_null(std::numeric_limits<size_t>::max()));
  EXPECT_EQ(integers.integer_at(1), 0);
  EXPECT_EQ(texts.text_at(1), "");
  // Same row, wrong accessor.
  EXPECT_EQ(integers.text_at(0), "");
  EXPECT_EQ(integers.float_at(0), 0.0);
  EXPECT_FALSE(integers.boolean_at(0));
  EXPECT_EQ(texts.integer_at(0), 0);
  EXPECT_EQ(texts.datetime_at(0), 0.0);

  ValueColumn empty(StorageKind::Float);
  EXPECT_TRUE(empty.is_null(0));
  EXPECT_EQ(empty.float_at(0), 0.0);
}

TEST(ValueColumnTest, AppendingAValueOfAnotherKindIsAMisuse) {
  ValueColumn texts(StorageKind::Text);
  EXPECT_DEBUG_DEATH(texts.append_integer(5), "append_integer on a column of another kind");
#ifdef NDEBUG
  // Release builds keep the rows aligned: the misused row is null.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_TRUE(texts.is_null(0));
#endif
}

TEST(ValueColumnTest, MovingKeepsTheValuesWhereTheyAre) {
  ValueColumn column(StorageKind::Text);
  for (size_t row = 0; row < 5000; ++row) column.append_text(TextFor(row, 40));
  const char* first = column.text_at(0).data();

  ValueColumn moved(std::move(column));
  EXPECT_EQ(moved.size(), 5000u);
  EXPECT_EQ(moved.text_at(0).data(), first);
  EXPECT_EQ(moved.text_at(4999), TextFor(4999, 40));
  EXPECT_EQ(column.size(), 0u);  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_TRUE(column.is_null(0));
  column.append_text("again");  // and usable
  EXPECT_EQ(column.text_at(0), "again");

  ValueColumn assigned(StorageKind::Text);
  assigned.append_text("old");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.size(), 5000u);
  EXPECT_EQ(assigned.text_at(0).data(), first);
}

TEST(ValueColumnTest, ClearDropsValuesAndMemory) {
  ValueColumn column(StorageKind::Text);
  for (size_t row = 0; row < 20000; ++row) column.append_text(TextFor(row, 100));
  const size_t full = column.memory_bytes();
  EXPECT_GE(full, 20000u * 100u);
  column.clear();
  EXPECT_EQ(column.size(), 0u);
  EXPECT_TRUE(column.is_null(0));
  EXPECT_LT(column.memory_bytes(), full / 100);
  column.append_text("fresh");
  EXPECT_EQ(column.text_at(0), "fresh");
}

}  // namespace
