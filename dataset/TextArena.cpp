/*
 * Appends texts to blocks and measures or trims them. The caller keeps the end position: Put
 * derives the start from it, makes a block when that start lies past the last one, copies, then
 * advances it. PutLarge stores the value apart and sends its index through Put.
 */
#include "dataset/TextArena.h"

#include <algorithm>

#include "core/FaultableCalls.h"

void TextArena::Put(MemoryBudget* budget, std::string_view bytes, uint64_t& end) {
  const uint64_t start = TextStart(end, bytes.size());
  const uint64_t block = start >> kSlotShift;
  if (!bytes.empty() && block >= blocks_.size()) {
    // Doubles from 4096 bytes; the shift stops at 9 because 4096 << 9 is a whole 2 MiB slot. A
    // first text of 10,000 bytes gets a block of exactly 10,000.
    const uint64_t grown = uint64_t{kFirstBlockBytes} << std::min<size_t>(blocks_.size(), 9);
    Block b;
    b.capacity =
        static_cast<uint32_t>(std::min(std::max<uint64_t>(grown, bytes.size()), kSlotBytes));
    HeldBytes::ChargeGrowth(budget, blocks_);
    held_.Charge(budget, b.capacity);
    b.bytes = AllocateBlock(b.capacity);
    blocks_.push_back(std::move(b));
  }
  if (!bytes.empty())
    FaultableCopy(blocks_[block].bytes.get() + (start & kSlotMask), bytes.data(), bytes.size());
  end = start + bytes.size();
}

void TextArena::PutLarge(MemoryBudget* budget, std::string_view bytes, uint64_t& end) {
  LargeValue value;
  HeldBytes::ChargeGrowth(budget, large_values_);
  held_.Charge(budget, bytes.size());
  value.bytes = std::make_unique_for_overwrite<char[]>(bytes.size());
  FaultableCopy(value.bytes.get(), bytes.data(), bytes.size());
  value.size = bytes.size();
  const uint64_t index = large_values_.size();
  large_values_.push_back(std::move(value));
  Put(budget, {reinterpret_cast<const char*>(&index), sizeof index}, end);
}

uint64_t TextArena::BytesBetween(uint64_t from, uint64_t to) const {
  uint64_t block = from >> kSlotShift;
  const uint64_t last = to >> kSlotShift;
  if (block == last) return to - from;
  // From offset 4000 in a 4096-byte block to offset 100 in the next: 100 + 96 = 196.
  uint64_t bytes = to & kSlotMask;
  for (uint64_t offset = from & kSlotMask; block < last && block < blocks_.size(); ++block) {
    bytes += blocks_[block].capacity - offset;
    offset = 0;
  }
  return bytes;
}

void TextArena::ShrinkLastBlock(uint64_t end) {
  // A shorter last block keeps every stored position: each text in it ends
  // within the used part, so the reader's fit test still places it there,
  // and a later text that does not fit starts the next block as it would.
  if (blocks_.empty()) return;
  Block& last = blocks_.back();
  // A completely filled 2 MiB block puts `end` in the next slot, so it counts as full here, not as
  // empty.
  const uint64_t used = (end >> kSlotShift) == blocks_.size() - 1 ? end & kSlotMask : last.capacity;
  if (used == 0 || used >= last.capacity) return;
  BlockBytes bytes = AllocateBlock(used);
  std::memcpy(bytes.get(), last.bytes.get(), used);
  held_.Release(last.capacity - used);
  last.bytes = std::move(bytes);
  last.capacity = static_cast<uint32_t>(used);
}

size_t TextArena::MemoryBytes() const {
  // The lists count by capacity, since held_ covers only what they point to.
  return blocks_.capacity() * sizeof(Block) + large_values_.capacity() * sizeof(LargeValue) +
         held_.Held();
}
