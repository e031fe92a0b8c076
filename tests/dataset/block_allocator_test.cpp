/*
 * Checks which requests BlockAllocator serves by a mapping and which from the heap, and how it
 * picks the alignment of a mapping. The deleter's mapped count tells the two apart: the full block
 * size for a mapping, zero for heap memory.
 */
#include "dataset/BlockAllocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(BlockAllocator, AFullSizeBlockIsAlignedForTheSystemsPagesAndWhollyUsable) {
  const size_t alignment = BlockAlignment(kHugeBlockBytes, PageBytes(), HugePageBytes());
  for (int round = 0; round < 3; ++round) {  // each mapping lands elsewhere
    BlockBytes block = AllocateBlock(kHugeBlockBytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % alignment, 0u);
    EXPECT_EQ(block.get_deleter().mapped, kHugeBlockBytes);
    // Writing the whole range touches each page, so a mapping shorter than the block would show up
    // here.
    std::memset(block.get(), 0x5A, kHugeBlockBytes);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[kHugeBlockBytes - 1], 0x5A);
  }
}

TEST(BlockAllocator, SmallerBlocksComeFromTheHeap) {
  // Only the exact size is mapped: one byte less and one byte more both expect heap memory.
  for (size_t bytes : {size_t{1}, PageBytes(), kHugeBlockBytes - 1, kHugeBlockBytes + 1}) {
    BlockBytes block = AllocateBlock(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(block.get_deleter().mapped, 0u) << bytes;
    std::memset(block.get(), 1, bytes);
  }
}

TEST(BlockAllocator, PageSizesAreTheSystems) {
  EXPECT_EQ(PageBytes(), static_cast<size_t>(sysconf(_SC_PAGESIZE)));
  const size_t huge = HugePageBytes();
  if (huge != 0) {
    EXPECT_GT(huge, PageBytes());
    EXPECT_EQ(huge % PageBytes(), 0u);
  }
}

// Huge pages count only if they divide the 2 MiB block. With 768 KiB pages, two fit and 512 KiB is
// left over, so the alignment falls back to the 4 KiB page.
TEST(BlockAllocator, AFullBlockTakesHugePagesOnlyWhereWholeOnesMakeItUp) {
  constexpr size_t KiB = 1024, MiB = 1024 * KiB;
  struct Case {
    const char* system;
    size_t page, huge, alignment;
  };
  const Case cases[] = {
      {"2 MiB huge pages (x86-64, arm64 and ppc64el on 4 KiB pages)", 4 * KiB, 2 * MiB, 2 * MiB},
      {"1 MiB huge pages (s390x)", 4 * KiB, 1 * MiB, 1 * MiB},
      {"huge pages larger than the block (arm64 on 64 KiB pages)", 64 * KiB, 512 * MiB, 64 * KiB},
      {"no huge pages", 4 * KiB, 0, 4 * KiB},
      {"a huge page that does not divide the block", 4 * KiB, 768 * KiB, 4 * KiB},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BlockAlignment(2 * MiB, c.page, c.huge), c.alignment) << c.system;
}

}  // namespace
