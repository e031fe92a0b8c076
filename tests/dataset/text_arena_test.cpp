#include "dataset/TextArena.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exceptions.h"

namespace {

constexpr uint64_t kSlot = TextArena::kSlotBytes;

std::string Bytes(size_t length, char seed) {
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = static_cast<char>(seed + i * 7);
  return text;
}

// Stores `text` after `end`; returns where it starts.
uint64_t Store(TextArena& arena, const std::string& text, uint64_t& end) {
  const uint64_t start = arena.TextStart(end, text.size());
  arena.Put(nullptr, text, end);
  EXPECT_EQ(end, start + text.size());
  return start;
}

TEST(TextArena, WhereATextStarts) {
  TextArena arena;
  // No block yet: a text starts where the last one ended.
  EXPECT_EQ(arena.TextStart(0, 10), 0u);
  uint64_t end = 0;
  arena.Put(nullptr, "abc", end);  // makes the first block, 4096 bytes
  struct Case {
    const char* what;
    uint64_t end, length, start;
  };
  const Case cases[] = {
      {"an empty text starts anywhere", 4000, 0, 4000},
      {"one that fits its block", 3, 4093, 3},
      {"one byte too long for its block", 4, 4093, kSlot},
      {"at a slot whose block is not made yet", kSlot, 100000, kSlot},
  };
  for (const Case& c : cases) EXPECT_EQ(arena.TextStart(c.end, c.length), c.start) << c.what;
}

TEST(TextArena, TextsComeBackWhereTheyWereStoredAndNeverMove) {
  TextArena arena;
  uint64_t end = 0;
  struct Stored {
    uint64_t start;
    std::string text;
    const char* address;
  };
  std::vector<Stored> stored;
  // Blocks double from 4096 bytes to a whole slot; texts that do not fit
  // the rest of a block start the next one.
  for (size_t i = 0; i < 3000; ++i) {
    const std::string text = Bytes(i % 7 == 0 ? 3000 : i % 200 + 1, static_cast<char>(i));
    const uint64_t start = Store(arena, text, end);
    stored.push_back({start, text, arena.Get(start, end).data()});
  }
  EXPECT_GT(end >> TextArena::kSlotShift, 2u);  // several blocks
  for (const Stored& s : stored) {
    const std::string_view back = arena.Get(s.start, s.start + s.text.size());
    ASSERT_EQ(back, s.text) << s.start;
    ASSERT_EQ(back.data(), s.address) << s.start;
  }
}

TEST(TextArena, BlocksDoubleUpToAWholeSlot) {
  TextArena arena;
  uint64_t end = 0;
  std::vector<size_t> capacities;
  for (int block = 0; block < 12; ++block) {
    end = uint64_t(block) << TextArena::kSlotShift;
    arena.Put(nullptr, "x", end);
    capacities.push_back(arena.RoomAfter(end - 1).size);
  }
  const std::vector<size_t> expected = {4096,   8192,   16384,   32768,   65536,   131072,
                                        262144, 524288, 1 << 20, 1 << 21, 1 << 21, 1 << 21};
  EXPECT_EQ(capacities, expected);
  // A text longer than the next block's size gets a block of its own size.
  TextArena fresh;
  uint64_t at = 0;
  fresh.Put(nullptr, Bytes(10000, 'a'), at);
  EXPECT_EQ(fresh.RoomAfter(0).size, 10000u);
}

TEST(TextArena, BytesBetweenCountsNoGapBetweenBlocks) {
  TextArena arena;
  uint64_t end = 0;
  Store(arena, Bytes(4000, 'a'), end);  // block 0: 4096 bytes
  Store(arena, Bytes(200, 'b'), end);   // block 1 at the next slot
  EXPECT_EQ(arena.BytesBetween(100, 4000), 3900u);
  EXPECT_EQ(arena.BytesBetween(100, kSlot + 200), 4096u - 100 + 200);
}

TEST(TextArena, LargeValuesAreHeldApartAndFoundByTheirIndex) {
  TextArena arena;
  uint64_t end = 0;
  const std::string small = Bytes(10, 's');
  const std::string large = Bytes(TextArena::kLargeText + 1, 'L');
  const uint64_t small_start = Store(arena, small, end);
  const size_t before = arena.MemoryBytes();
  const uint64_t large_start = end;
  arena.PutLarge(nullptr, large, end);
  EXPECT_EQ(end, large_start + 8);  // the index only
  EXPECT_GE(arena.MemoryBytes(), before + large.size());
  EXPECT_EQ(arena.LargeAt(arena.Get(large_start, end)), large);
  EXPECT_EQ(arena.Get(small_start, small_start + small.size()), small);
}

TEST(TextArena, ABlockPastTheBudgetIsNotMadeAndNothingMoves) {
  TextArena arena;
  MemoryBudget budget(4096 + 64);  // the first block and its list only
  uint64_t end = 0;
  arena.Put(&budget, Bytes(4000, 'a'), end);
  const uint64_t held = budget.Held();
  EXPECT_THROW(arena.Put(&budget, Bytes(200, 'b'), end), EOutOfMemory);
  EXPECT_EQ(end, 4000u);
  // The block list's growth is charged before the block, and stays charged.
  EXPECT_LT(budget.Held() - held, 8192u);
  EXPECT_THROW(arena.PutLarge(&budget, Bytes(TextArena::kLargeText + 1, 'L'), end), EOutOfMemory);
  EXPECT_EQ(end, 4000u);
  arena.Put(&budget, Bytes(90, 'c'), end);  // still room in the block
  EXPECT_EQ(arena.Get(0, 4000), Bytes(4000, 'a'));
  EXPECT_EQ(arena.Get(4000, 4090), Bytes(90, 'c'));
}

TEST(TextArena, ShrinkingTheLastBlockKeepsEveryPosition) {
  TextArena arena;
  uint64_t end = 0;
  const uint64_t a = Store(arena, Bytes(1000, 'a'), end);
  const size_t before = arena.MemoryBytes();
  arena.ShrinkLastBlock(end);
  EXPECT_EQ(arena.MemoryBytes(), before - (4096 - 1000));
  EXPECT_EQ(arena.Get(a, a + 1000), Bytes(1000, 'a'));
  EXPECT_EQ(arena.RoomAfter(end).size, 0u);
  // The next text no longer fits the block: it starts the next one.
  const uint64_t b = Store(arena, Bytes(5, 'b'), end);
  EXPECT_EQ(b, kSlot);
  EXPECT_EQ(arena.Get(a, a + 1000), Bytes(1000, 'a'));
  EXPECT_EQ(arena.Get(b, b + 5), Bytes(5, 'b'));
  arena.ShrinkLastBlock(end);  // the second block: 5 of its 8192 bytes used
  EXPECT_EQ(arena.Get(b, b + 5), Bytes(5, 'b'));
  EXPECT_EQ(arena.Get(a, a + 1000), Bytes(1000, 'a'));
}

}  // namespace
