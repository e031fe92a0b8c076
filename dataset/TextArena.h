// Texts packed end to end into byte blocks, addressed by positions.
//
// Each block sits at the start of its own 2 MiB slot of a "virtual" byte
// position space (block i starts at i << kSlotShift), so a position splits
// into block and offset by a shift. Blocks start small and double up to one
// slot (a full-size one comes from the block allocator, on huge pages where
// the system has them). A text never straddles two blocks: when it does not
// fit into the rest of the current block it starts the next one, so where a
// text starts follows from where the one before it ended and its length
// (TextStart), and a reader that knows both ends finds it again. A text is
// never moved once stored, and no block grows: appending keeps every text
// where it is.
//
// Values longer than kLargeText get an allocation of their own
// (PutLarge); the block then holds their index, 8 bytes. That keeps
// positions close together: a switch to the next 2 MiB block happens only
// after ~1984 KiB of data.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "dataset/BlockAllocator.h"
#include "dataset/MemoryBudget.h"

class TextArena {
 public:
  static constexpr unsigned kSlotShift = 21;
  static constexpr uint64_t kSlotBytes = uint64_t{1} << kSlotShift;
  static constexpr uint64_t kSlotMask = kSlotBytes - 1;
  static constexpr uint32_t kFirstBlockBytes = 4096;
  static constexpr size_t kLargeText = 64 * 1024;
  static_assert(kSlotBytes == kHugeBlockBytes, "a full-size block fills its slot");

  // Where a text of `length` bytes that follows position `end` starts:
  // `end` while it fits the rest of its block (or no block is made there
  // yet), else the start of the next block. Writer and reader alike.
  uint64_t TextStart(uint64_t end, uint64_t length) const {
    if (length == 0) return end;
    const uint64_t block = end >> kSlotShift;
    if (block >= blocks_.size()) return end;  // at a slot start, block not made yet
    if (length <= BytesLeft(blocks_[block], end)) return end;
    return (block + 1) << kSlotShift;
  }

  // Stores `bytes` after position `end` (at TextStart) and moves `end`
  // behind them; a new block is charged to `budget` (null: none) before it
  // is made. On an error nothing is stored and `end` stays.
  void Put(MemoryBudget* budget, std::string_view bytes, uint64_t& end);

  // Stores a text longer than kLargeText in an allocation of its own, and
  // its index (8 bytes) after `end` as Put does. Returns nothing: a reader
  // that knows the row holds a large value reads it with LargeAt.
  void PutLarge(MemoryBudget* budget, std::string_view bytes, uint64_t& end);

  // The bytes from `start` to `end` (in one block).
  std::string_view Get(uint64_t start, uint64_t end) const {
    if (end == start) return {};
    return {blocks_[start >> kSlotShift].bytes.get() + (start & kSlotMask),
            static_cast<size_t>(end - start)};
  }
  // The large value whose index PutLarge stored as `stored`.
  std::string_view LargeAt(std::string_view stored) const {
    uint64_t index;
    std::memcpy(&index, stored.data(), sizeof index);
    const LargeValue& large = large_values_[index];
    return {large.bytes.get(), large.size};
  }

  // The block bytes from position `from` to `to`, without the gaps between
  // blocks in the position space.
  uint64_t BytesBetween(uint64_t from, uint64_t to) const;

  // Where bytes after position `end` would go in its block without a new
  // block: the address and the bytes left there (nullptr and 0 when no
  // block is made there yet).
  struct Room {
    char* bytes = nullptr;
    size_t size = 0;
  };
  Room RoomAfter(uint64_t end) {
    const uint64_t block = end >> kSlotShift;
    if (block >= blocks_.size()) return {};
    const Block& last = blocks_[block];
    return {last.bytes.get() + (end & kSlotMask), BytesLeft(last, end)};
  }

  // Gives back the unused part of the last block, `end` being the position
  // after the last text; every stored position stays valid.
  void ShrinkLastBlock(uint64_t end);

  // Heap bytes held: blocks, large values and the lists of both.
  size_t MemoryBytes() const;

 private:
  struct Block {
    BlockBytes bytes;
    uint32_t capacity = 0;
  };
  struct LargeValue {
    std::unique_ptr<char[]> bytes;
    size_t size = 0;
  };

  // Whether a text fits this block: the one rule of where texts start,
  // for writer and reader alike. Within the block's capacity, so the rest
  // fits a size_t anywhere.
  static size_t BytesLeft(const Block& block, uint64_t end) {
    return static_cast<size_t>(block.capacity - (end & kSlotMask));
  }

  std::vector<Block> blocks_;  // block i at position i << kSlotShift
  std::vector<LargeValue> large_values_;
  HeldBytes held_;
};
