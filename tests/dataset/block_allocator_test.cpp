#include "dataset/BlockAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

TEST(BlockAllocator, AFullSizeBlockIsAlignedToItsSizeAndWhollyUsable) {
  for (int round = 0; round < 3; ++round) {  // each mapping lands elsewhere
    BlockBytes block = AllocateBlock(kHugeBlockBytes);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block.get()) % kHugeBlockBytes, 0u);
    EXPECT_EQ(block.get_deleter().mapped, kHugeBlockBytes);
    std::memset(block.get(), 0x5A, kHugeBlockBytes);
    EXPECT_EQ(block[0], 0x5A);
    EXPECT_EQ(block[kHugeBlockBytes - 1], 0x5A);
  }
}

TEST(BlockAllocator, SmallerBlocksComeFromTheHeap) {
  for (size_t bytes : {size_t{1}, size_t{4096}, kHugeBlockBytes - 1, kHugeBlockBytes + 1}) {
    BlockBytes block = AllocateBlock(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(block.get_deleter().mapped, 0u) << bytes;
    std::memset(block.get(), 1, bytes);
  }
}

}  // namespace
