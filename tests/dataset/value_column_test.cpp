#include "dataset/ValueColumn.h"

#include <gtest/gtest.h>

#include "core/Exceptions.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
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
      column.AppendNull();
    else
      column.AppendInteger(IntegerAt(row));
  }
  ASSERT_EQ(column.Size(), rows);
  for (size_t row = 0; row < rows; ++row) {
    ASSERT_EQ(column.IsNull(row), NullAt(row)) << row;
    ASSERT_EQ(column.IntegerAt(row), NullAt(row) ? 0 : IntegerAt(row)) << row;
  }
}

// Chunks that begin with the widest values (their cells made wide at once),
// with a null, or with narrow values that later widen: every value is kept,
// the narrow ones after a wide first one included.
TEST(ValueColumnTest, ChunksThatBeginWithAWideValueOrANull) {
  const auto value = [](size_t row) -> int64_t {
    if (row % 4096 == 0) return row / 4096 % 2 == 0 ? kMin64 : kMax64;
    if (row % 4096 == 1) return -129;
    return static_cast<int64_t>(row % 7) - 3;
  };
  const auto null = [](size_t row) { return row / 4096 == 3 && row % 4096 < 2; };
  ValueColumn column(StorageKind::Integer);
  const size_t rows = 5 * 4096;
  for (size_t row = 0; row < rows; ++row)
    null(row) ? column.AppendNull() : column.AppendInteger(value(row));
  for (size_t row = 0; row < rows; ++row) {
    ASSERT_EQ(column.IsNull(row), null(row)) << row;
    ASSERT_EQ(column.IntegerAt(row), null(row) ? 0 : value(row)) << row;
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
        column.AppendNull();
      else if (kind == StorageKind::Float)
        column.AppendFloat(v);
      else
        column.AppendDateTime(v);
    }
    for (size_t row = 0; row < rows; ++row) {
      const double got = kind == StorageKind::Float ? column.FloatAt(row) : column.DateTimeAt(row);
      const double want = NullAt(row) ? 0.0 : values[row % values.size()];
      ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << row;
      ASSERT_EQ(column.IsNull(row), NullAt(row)) << row;
    }
  }
}

TEST(ValueColumnTest, BooleansAndNullsAreIndependentBits) {
  ValueColumn column(StorageKind::Boolean);
  const size_t rows = 4096 + 100;
  auto value = [](size_t row) { return row % 3 == 1; };
  for (size_t row = 0; row < rows; ++row)
    NullAt(row) ? column.AppendNull() : column.AppendBoolean(value(row));
  for (size_t row = 0; row < rows; ++row) {
    ASSERT_EQ(column.IsNull(row), NullAt(row)) << row;
    ASSERT_EQ(column.BooleanAt(row), !NullAt(row) && value(row)) << row;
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
      column.AppendNull();
      expected.emplace_back();
      nulls.push_back(true);
      continue;
    }
    const size_t length = row < 300 ? lengths[row % lengths.size()] : row % 1500;
    expected.push_back(TextFor(row, length));
    nulls.push_back(false);
    column.AppendText(expected.back());
  }
  ASSERT_EQ(column.Size(), expected.size());
  size_t stored = 0;
  for (size_t row = 0; row < expected.size(); ++row) {
    ASSERT_EQ(column.IsNull(row), nulls[row]) << row;
    ASSERT_EQ(column.TextAt(row), expected[row]) << row << " length " << expected[row].size();
    stored += expected[row].size();
  }
  EXPECT_GE(column.MemoryBytes(), stored);
}

// Text positions are kept in 16 bits per row while a chunk's texts span
// less than 64 KiB and in 32 bits once they do. Chunks of short, long and
// short texts again, with empty and null values where the width changes.
TEST(ValueColumnTest, TextPositionsWidenAndNarrowBetweenChunks) {
  const auto length = [](size_t row) -> size_t {
    const size_t chunk = row / 4096;
    if (chunk == 1 && row % 4096 >= 2000) return 40 + row % 13;  // passes 64 KiB mid-chunk
    if (chunk == 2) return 30;                                   // 120 KiB: wide from the start
    return row % 9;                                              // short, empty ones included
  };
  ValueColumn column(StorageKind::Text);
  const size_t rows = 6 * 4096 + 5;
  for (size_t row = 0; row < rows; ++row) {
    if (row % 29 == 0 || row % 4096 == 4095)
      column.AppendNull();
    else
      column.AppendText(TextFor(row, length(row)));
  }
  for (size_t row = 0; row < rows; ++row) {
    const bool null = row % 29 == 0 || row % 4096 == 4095;
    ASSERT_EQ(column.IsNull(row), null) << row;
    ASSERT_EQ(column.TextAt(row), null ? "" : TextFor(row, length(row))) << row;
  }
}

// The position of a short text costs about two bytes, not four: only the
// few chunks where the texts move on to a new block take four.
TEST(ValueColumnTest, ShortTextsTakeAboutTwoBytesOfPositionPerRow) {
  ValueColumn column(StorageKind::Text);
  const size_t rows = 100 * 4096;
  for (size_t row = 0; row < rows; ++row) column.AppendText(TextFor(row, 10));
  column.ShrinkToFit();
  EXPECT_LE(column.MemoryBytes(), rows * 10 + rows * 5 / 2);
  for (size_t row = 0; row < rows; row += 101) ASSERT_EQ(column.TextAt(row), TextFor(row, 10));
}

TEST(ValueColumnTest, EmptyTextIsNotNull) {
  ValueColumn column(StorageKind::Text);
  column.AppendText("");
  column.AppendNull();
  column.AppendText("x");
  EXPECT_FALSE(column.IsNull(0));
  EXPECT_TRUE(column.TextAt(0).empty());
  EXPECT_TRUE(column.IsNull(1));
  EXPECT_TRUE(column.TextAt(1).empty());
  EXPECT_EQ(column.TextAt(2), "x");
}

TEST(ValueColumnTest, AppendingNeverMovesStoredTexts) {
  ValueColumn column(StorageKind::Text);
  std::vector<std::string_view> early;
  for (size_t row = 0; row < 200; ++row) column.AppendText(TextFor(row, row * 37 % 5000));
  column.AppendText(TextFor(200, 100000));  // one with an allocation of its own
  for (size_t row = 0; row <= 200; ++row) early.push_back(column.TextAt(row));
  for (size_t row = 201; row < 40000; ++row) column.AppendText(TextFor(row, row % 300));
  for (size_t row = 0; row <= 200; ++row) {
    ASSERT_EQ(column.TextAt(row).data(), early[row].data()) << row;
    ASSERT_EQ(early[row], TextFor(row, row == 200 ? 100000 : row * 37 % 5000)) << row;
  }
}

TEST(ValueColumnTest, ReadsOutsideTheColumnOrOfAnotherKindAreNullLike) {
  ValueColumn integers(StorageKind::Integer);
  integers.AppendInteger(42);
  ValueColumn texts(StorageKind::Text);
  texts.AppendText("abc");

  EXPECT_TRUE(integers.IsNull(1));
  EXPECT_TRUE(integers.IsNull(std::numeric_limits<size_t>::max()));
  EXPECT_EQ(integers.IntegerAt(1), 0);
  EXPECT_EQ(texts.TextAt(1), "");
  // Same row, wrong accessor.
  EXPECT_EQ(integers.TextAt(0), "");
  EXPECT_EQ(integers.FloatAt(0), 0.0);
  EXPECT_FALSE(integers.BooleanAt(0));
  EXPECT_EQ(texts.IntegerAt(0), 0);
  EXPECT_EQ(texts.DateTimeAt(0), 0.0);

  ValueColumn empty(StorageKind::Float);
  EXPECT_TRUE(empty.IsNull(0));
  EXPECT_EQ(empty.FloatAt(0), 0.0);
}

TEST(ValueColumnTest, AppendingAValueOfAnotherKindIsAMisuse) {
  ValueColumn texts(StorageKind::Text);
  EXPECT_DEBUG_DEATH(texts.AppendInteger(5), "another storage kind");
#ifdef NDEBUG
  // Release builds keep the rows aligned: the misused row is null.
  ASSERT_EQ(texts.Size(), 1u);
  EXPECT_TRUE(texts.IsNull(0));
#endif
}

TEST(ValueColumnTest, MovingKeepsTheValuesWhereTheyAre) {
  ValueColumn column(StorageKind::Text);
  for (size_t row = 0; row < 5000; ++row) column.AppendText(TextFor(row, 40));
  const char* first = column.TextAt(0).data();

  ValueColumn moved(std::move(column));
  EXPECT_EQ(moved.Size(), 5000u);
  EXPECT_EQ(moved.TextAt(0).data(), first);
  EXPECT_EQ(moved.TextAt(4999), TextFor(4999, 40));
  EXPECT_EQ(column.Size(), 0u);  // NOLINT(bugprone-use-after-move): moved-from is empty
  EXPECT_TRUE(column.IsNull(0));
  column.AppendText("again");  // and usable
  EXPECT_EQ(column.TextAt(0), "again");

  ValueColumn assigned(StorageKind::Text);
  assigned.AppendText("old");
  assigned = std::move(moved);
  EXPECT_EQ(assigned.Size(), 5000u);
  EXPECT_EQ(assigned.TextAt(0).data(), first);
}

TEST(ValueColumnTest, ClearDropsValuesAndMemory) {
  ValueColumn column(StorageKind::Text);
  for (size_t row = 0; row < 20000; ++row) column.AppendText(TextFor(row, 100));
  const size_t full = column.MemoryBytes();
  EXPECT_GE(full, 20000u * 100u);
  column.Clear();
  EXPECT_EQ(column.Size(), 0u);
  EXPECT_TRUE(column.IsNull(0));
  EXPECT_LT(column.MemoryBytes(), full / 100);
  column.AppendText("fresh");
  EXPECT_EQ(column.TextAt(0), "fresh");
}

}  // namespace

namespace {

// Texts across several full-size blocks, the last one given back in part;
// appending goes on after it, values of every length landing where the
// reader looks for them.
TEST(ValueColumnTest, ShrinkingTheLastBlockKeepsEveryTextAndAppendingGoesOn) {
  ValueColumn column(StorageKind::Text);
  const auto length = [](size_t row) { return row % 97 == 0 ? 70000 : row % 300; };
  size_t row = 0;
  for (; row < 40000; ++row) column.AppendText(TextFor(row, length(row)));
  const size_t before = column.MemoryBytes();
  column.ShrinkToFit();
  EXPECT_LT(column.MemoryBytes(), before);
  for (; row < 42000; ++row) {
    if (row % 500 == 0) column.ShrinkToFit();
    column.AppendText(TextFor(row, length(row)));
  }
  ASSERT_EQ(column.Size(), row);
  for (size_t r = 0; r < row; ++r) ASSERT_EQ(column.TextAt(r), TextFor(r, length(r))) << r;
}

// A column of any kind but text keeps the texts of the values it cannot
// read: every kept text comes back, in every chunk, long ones included, in
// a chunk that starts with one and in one that starts with a number; other
// rows keep none and read as stored, the kept ones as 0; a budget that runs
// out leaves the column as it was.
TEST(ValueColumnTest, UnreadableValuesKeepTheirText) {
  const auto unreadable = [](size_t row) {
    return row % 1000 == 7 || row == 4096 || (row >= 8192 && row < 8200);
  };
  const auto kept = [](size_t row) { return TextFor(row + 1, row == 4096 ? 70000 : row % 13 + 1); };
  const auto append = [](ValueColumn& column, size_t row) {
    switch (column.Kind()) {
      case StorageKind::Integer:
        return column.AppendInteger(static_cast<int64_t>(row));
      case StorageKind::Float:
        return column.AppendFloat(static_cast<double>(row));
      case StorageKind::DateTime:
        return column.AppendDateTime(static_cast<double>(row));
      case StorageKind::Boolean:
        return column.AppendBoolean(row % 2 == 1);
      case StorageKind::Text:
        break;
    }
  };
  const auto number = [](const ValueColumn& column, size_t row) -> double {
    switch (column.Kind()) {
      case StorageKind::Integer:
        return static_cast<double>(column.IntegerAt(row));
      case StorageKind::Float:
        return column.FloatAt(row);
      case StorageKind::DateTime:
        return column.DateTimeAt(row);
      case StorageKind::Boolean:
        return column.BooleanAt(row) ? 1 : 0;
      case StorageKind::Text:
        break;
    }
    return -1;
  };
  for (StorageKind kind :
       {StorageKind::Integer, StorageKind::Float, StorageKind::DateTime, StorageKind::Boolean}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ValueColumn column(kind);
    const size_t rows = 3 * 4096;
    for (size_t row = 0; row < rows; ++row) {
      if (row % 4096 == 100) column.ShrinkToFit();
      if (row == 9000)
        column.AppendNull();
      else if (unreadable(row))
        column.AppendUnreadable(kept(row));
      else
        append(column, row);
    }
    ASSERT_EQ(column.Size(), rows);
    for (size_t row = 0; row < rows; ++row) {
      ASSERT_EQ(column.IsNull(row), row == 9000) << row;
      if (unreadable(row)) {
        ASSERT_EQ(column.UnreadableAt(row), kept(row)) << row;
        ASSERT_EQ(number(column, row), 0) << row;
      } else {
        ASSERT_EQ(column.UnreadableAt(row), std::nullopt) << row;
        if (row != 9000) {
          ValueColumn one(kind);
          append(one, row);
          ASSERT_EQ(number(column, row), number(one, 0)) << row;
        }
      }
    }
    EXPECT_EQ(column.UnreadableAt(rows), std::nullopt);

    ValueColumn numbers(kind);
    append(numbers, 1);
    MemoryBudget budget(50);  // room for the row's place, not for its text
    numbers.SetBudget(&budget);
    EXPECT_THROW(numbers.AppendUnreadable(std::string(100, 'x')), EOutOfMemory);
    numbers.SetBudget(nullptr);
    EXPECT_EQ(numbers.Size(), 1u);
    EXPECT_EQ(numbers.UnreadableAt(0), std::nullopt);
    EXPECT_EQ(numbers.UnreadableAt(1), std::nullopt);
  }
}

// Values that a column cannot read cost what the same texts cost in a text
// column: their texts share its store and take ends as narrow as its, and
// a chunk of them holds no number cells.
TEST(ValueColumnTest, UnreadableValuesCostWhatTextCosts) {
  const size_t rows = 100000;
  for (StorageKind kind :
       {StorageKind::Integer, StorageKind::Float, StorageKind::DateTime, StorageKind::Boolean}) {
    ValueColumn codes(kind), texts(StorageKind::Text);
    for (size_t row = 0; row < rows; ++row) {
      const std::string code = "EARTH" + std::to_string(row);
      codes.AppendUnreadable(code);
      texts.AppendText(code);
    }
    codes.ShrinkToFit();
    texts.ShrinkToFit();
    EXPECT_LE(codes.MemoryBytes(), texts.MemoryBytes() * 101 / 100) << static_cast<int>(kind);
  }
}

// A column whose every third value cannot be read costs at most what the
// same values cost as texts: the kept rows take no number cell, and a
// full chunk's cells and ends are cut to its rows. Each cell of every
// kind comes back as stored, through CellAt as through the single reads,
// in every chunk, cut ones included, and appending goes on after a cut.
TEST(ValueColumnTest, MixedChunksCostWhatTheirTextsCost) {
  const size_t rows = 6 * 4096;  // the last chunk full too, so cut
  const auto kept = [](size_t row) { return row % 3 == 0; };
  const auto code = [](size_t row) { return "US_IN" + std::to_string(row % 97); };
  for (StorageKind kind : {StorageKind::Integer, StorageKind::Float, StorageKind::DateTime}) {
    SCOPED_TRACE(static_cast<int>(kind));
    ValueColumn mixed(kind), texts(StorageKind::Text);
    for (size_t row = 0; row < rows; ++row) {
      if (kept(row)) {
        mixed.AppendUnreadable(code(row));
        texts.AppendText(code(row));
      } else if (row % 11 == 5) {
        mixed.AppendNull();
        texts.AppendNull();
      } else if (kind == StorageKind::Integer) {
        mixed.AppendInteger(static_cast<int64_t>(row) * 1000003);  // 4-byte cells at most
        texts.AppendText(std::to_string(static_cast<int64_t>(row) * 1000003));
      } else {
        const double value = static_cast<double>(row) + 0.5;  // "12345.5", 8-byte cells
        kind == StorageKind::Float ? mixed.AppendFloat(value) : mixed.AppendDateTime(value);
        texts.AppendText(std::to_string(row) + ".5");
      }
      if (row == 4 * 4096) mixed.ShrinkToFit();  // the last chunk full: cut, appending goes on
    }
    mixed.ShrinkToFit();
    texts.ShrinkToFit();
    EXPECT_LE(mixed.MemoryBytes(), texts.MemoryBytes() * 105 / 100);
    for (size_t row = 0; row < rows; ++row) {
      const StoredCell cell = mixed.CellAt(row);
      if (kept(row)) {
        ASSERT_EQ(cell.holds, StoredCell::Holds::KeptText) << row;
        ASSERT_EQ(cell.text, code(row)) << row;
        ASSERT_EQ(mixed.UnreadableAt(row), code(row)) << row;
      } else if (row % 11 == 5) {
        ASSERT_EQ(cell.holds, StoredCell::Holds::Null) << row;
        ASSERT_TRUE(mixed.IsNull(row)) << row;
      } else {
        ASSERT_EQ(cell.holds, StoredCell::Holds::Value) << row;
        ASSERT_EQ(mixed.UnreadableAt(row), std::nullopt) << row;
        if (kind == StorageKind::Integer) {
          ASSERT_EQ(cell.whole, static_cast<int64_t>(row) * 1000003) << row;
          ASSERT_EQ(mixed.IntegerAt(row), cell.whole) << row;
        } else {
          ASSERT_EQ(cell.number, static_cast<double>(row) + 0.5) << row;
          ASSERT_EQ(kind == StorageKind::Float ? mixed.FloatAt(row) : mixed.DateTimeAt(row),
                    cell.number)
              << row;
        }
      }
    }
    EXPECT_EQ(mixed.CellAt(rows).holds, StoredCell::Holds::Null);
  }
}

// A yes/no chunk whose first rows cannot be read makes its bits at the first
// yes, no or null that follows, all cleared: a "no" after them reads no,
// also where the allocator hands back memory that held set bits.
TEST(ValueColumnTest, YesNoChunkThatStartsWithKeptTextsReadsEachValue) {
  for (size_t first : {size_t{0}, size_t{4096}}) {
    SCOPED_TRACE(first);
    // Freed blocks of a chunk's bits' size, every bit set, for the next
    // allocations to reuse.
    std::vector<std::unique_ptr<unsigned char[]>> dirty;
    for (int i = 0; i < 8; ++i) {
      dirty.push_back(std::make_unique_for_overwrite<unsigned char[]>(4096 / 8));
      std::memset(dirty.back().get(), 0xFF, 4096 / 8);
    }
    ValueColumn column(StorageKind::Boolean);
    for (size_t row = 0; row < first; ++row) column.AppendBoolean(true);
    dirty.clear();
    const std::vector<std::optional<bool>> values = {false, true, std::nullopt, false, false};
    for (size_t row = 0; row < 3; ++row) column.AppendUnreadable("maybe");
    for (const std::optional<bool>& value : values)
      value ? column.AppendBoolean(*value) : column.AppendNull();
    column.AppendUnreadable("yes and no");
    column.AppendBoolean(false);
    ASSERT_EQ(column.Size(), first + 3 + values.size() + 2);
    for (size_t row = 0; row < first; ++row) ASSERT_TRUE(column.BooleanAt(row)) << row;
    for (size_t row = first; row < first + 3; ++row) {
      EXPECT_EQ(column.UnreadableAt(row), "maybe") << row;
      EXPECT_EQ(column.CellAt(row).holds, StoredCell::Holds::KeptText) << row;
      EXPECT_FALSE(column.BooleanAt(row)) << row;
    }
    for (size_t k = 0; k < values.size(); ++k) {
      const size_t row = first + 3 + k;
      const StoredCell cell = column.CellAt(row);
      EXPECT_EQ(column.IsNull(row), !values[k]) << row;
      EXPECT_EQ(column.UnreadableAt(row), std::nullopt) << row;
      EXPECT_EQ(column.BooleanAt(row), values[k].value_or(false)) << row;
      EXPECT_EQ(cell.holds, values[k] ? StoredCell::Holds::Value : StoredCell::Holds::Null) << row;
      EXPECT_EQ(cell.whole, values[k].value_or(false) ? 1 : 0) << row;
    }
    const size_t last = column.Size() - 1;
    EXPECT_EQ(column.UnreadableAt(last - 1), "yes and no");
    EXPECT_EQ(column.CellAt(last).holds, StoredCell::Holds::Value);
    EXPECT_FALSE(column.BooleanAt(last));
  }
}

// Every allocation is charged before it is made: passing the budget throws
// and leaves the column as it was.
TEST(ValueColumnTest, PassingTheBudgetThrowsAndKeepsTheColumn) {
  for (StorageKind kind : {StorageKind::Integer, StorageKind::Float, StorageKind::Text}) {
    MemoryBudget budget(200 * 1024);
    ValueColumn column(kind);
    column.SetBudget(&budget);
    size_t row = 0;
    try {
      for (;; ++row) {
        if (kind == StorageKind::Integer) column.AppendInteger(static_cast<int64_t>(row) << 40);
        if (kind == StorageKind::Float) column.AppendFloat(static_cast<double>(row));
        if (kind == StorageKind::Text) column.AppendText(TextFor(row, 50));
      }
    } catch (const EOutOfMemory&) {
    }
    EXPECT_LE(budget.Held(), budget.Limit());
    EXPECT_GT(budget.Held(), budget.Limit() / 2);
    ASSERT_EQ(column.Size(), row);
    EXPECT_LE(column.MemoryBytes(), budget.Held() + 4096);
    column.SetBudget(nullptr);
    for (size_t r = 0; r < row; r += 97) {
      switch (kind) {
        case StorageKind::Integer:
          ASSERT_EQ(column.IntegerAt(r), static_cast<int64_t>(r) << 40);
          break;
        case StorageKind::Float:
          ASSERT_EQ(column.FloatAt(r), static_cast<double>(r));
          break;
        default:
          ASSERT_EQ(column.TextAt(r), TextFor(r, 50));
          break;
      }
    }
    column.AppendNull();  // without a budget nothing is charged
    EXPECT_TRUE(column.IsNull(row));
  }
}

// An append that passes the budget leaves a column that takes further
// values: at the first row of a chunk (the chunk is made, the text is not
// stored), and after the chunk's text positions were widened for a text
// that then found no room for its new block.
TEST(ValueColumnTest, AnAppendThatPassedTheBudgetLeavesTheColumnUsable) {
  struct Case {
    const char* name;
    size_t failing_row;
    size_t failing_length;
    uint64_t shortfall;  // the budget's room below what the failing append takes
  };
  // Rows of 100 bytes and a null: the 42nd row finds the first 4 KiB block full.
  // A text over 64 KiB takes its bytes, then the chunk's bits that mark it.
  const Case cases[] = {{"chunk start", 4096, 70000, 1000},
                        {"widened, then no block", 41, 100, 1000},
                        {"a long text's bytes, not its mark", 4096, 70000, 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto length = [&](size_t row) { return row == c.failing_row ? c.failing_length : 100; };
    // What the rows before the failing one hold, with a null among them.
    MemoryBudget measure(uint64_t{1} << 40);
    ValueColumn probe(StorageKind::Text);
    probe.SetBudget(&measure);
    for (size_t row = 0; row < c.failing_row; ++row)
      row == 7 ? probe.AppendNull() : probe.AppendText(TextFor(row, length(row)));
    const uint64_t held = measure.Held();
    probe.AppendText(TextFor(c.failing_row, length(c.failing_row)));
    const uint64_t needed = measure.Held() - held;
    ASSERT_GT(needed, 8192u);  // cells or a widening, then bytes
    probe.SetBudget(nullptr);

    // Room for the chunk's cells or the widening, not for all the rest.
    MemoryBudget budget(held + needed - c.shortfall);
    ValueColumn column(StorageKind::Text);
    column.SetBudget(&budget);
    for (size_t row = 0; row < c.failing_row; ++row)
      row == 7 ? column.AppendNull() : column.AppendText(TextFor(row, length(row)));
    EXPECT_THROW(column.AppendText(TextFor(c.failing_row, length(c.failing_row))), EOutOfMemory);
    ASSERT_EQ(column.Size(), c.failing_row);

    column.SetBudget(nullptr);
    const size_t rows = 3 * 4096 + 9;
    // A null first: it takes the quickest path there is.
    const auto null_at = [&](size_t row) {
      return row < c.failing_row ? row == 7 : row == c.failing_row || row % 5 == 0;
    };
    for (size_t row = c.failing_row; row < rows; ++row)
      null_at(row) ? column.AppendNull() : column.AppendText(TextFor(row, 100));
    for (size_t row = 0; row < rows; ++row) {
      const bool null = null_at(row);
      ASSERT_EQ(column.IsNull(row), null) << row;
      const std::string expected =
          null ? "" : TextFor(row, row < c.failing_row ? length(row) : 100);
      ASSERT_EQ(column.TextAt(row), expected) << row;
    }
  }
}

}  // namespace
