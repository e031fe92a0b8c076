// Uninitialised memory for the blocks that text is packed into. A block of
// kHugeBlockBytes is mapped on its own and, where the system's transparent
// huge pages are no larger than it and make it up whole, aligned to them
// and marked for them: the first touch of a gigabyte of text then costs
// about 512 page faults instead of 262,144 (2 MiB huge pages over 4 KiB
// ones), which at ten million rows was a tenth of the whole read. Where the
// kernel gives no huge pages it works as ordinary memory. Smaller blocks
// come from malloc.
#pragma once

#include <cstddef>
#include <memory>

inline constexpr size_t kHugeBlockBytes = size_t{1} << 21;

// Gives a block back the way it was got: unmaps a mapped one (`mapped`
// bytes), frees the others.
struct BlockRelease {
  size_t mapped = 0;
  void operator()(char* bytes) const noexcept;
};
using BlockBytes = std::unique_ptr<char[], BlockRelease>;

// `bytes` uninitialised bytes (at least 1); throws std::bad_alloc when the
// system has none.
BlockBytes AllocateBlock(size_t bytes);

// The system's page size, and the size of its transparent huge pages (0
// where it has none), as the kernel reports them; read once.
size_t PageBytes();
size_t HugePageBytes();

// What a mapped block of `block` bytes is aligned to: the huge page where
// whole huge pages make up the block, else the page.
size_t BlockAlignment(size_t block, size_t page, size_t huge);
