#include "dataset/BlockAllocator.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <new>

void BlockRelease::operator()(char* bytes) const noexcept {
  if (mapped != 0)
    munmap(bytes, mapped);
  else
    std::free(bytes);
}

BlockBytes AllocateBlock(size_t bytes) {
  if (bytes == kHugeBlockBytes) {
    // Map twice the size and give back what lies outside the aligned part.
    constexpr uintptr_t kMask = kHugeBlockBytes - 1;
    const size_t span = 2 * kHugeBlockBytes;
    void* mapping = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t begin = reinterpret_cast<uintptr_t>(mapping);
    const uintptr_t aligned = (begin + kMask) & ~kMask;
    if (aligned > begin) munmap(mapping, aligned - begin);
    if (aligned + kHugeBlockBytes < begin + span)
      munmap(reinterpret_cast<void*>(aligned + kHugeBlockBytes),
             begin + span - aligned - kHugeBlockBytes);
    char* block = reinterpret_cast<char*>(aligned);
    madvise(block, kHugeBlockBytes, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
    return BlockBytes(block, BlockRelease{kHugeBlockBytes});
  }
  if (void* block = std::malloc(bytes)) return BlockBytes(static_cast<char*>(block));
  throw std::bad_alloc();
}
