// Uninitialised memory for the blocks that text is packed into. A block of
// kHugeBlockBytes is mapped on its own, aligned to its size and marked for
// transparent huge pages: the first touch of a gigabyte of text then costs
// about 512 page faults instead of 262,144, which at ten million rows was a
// tenth of the whole read. Where the kernel gives no huge pages it works as
// ordinary memory. Smaller blocks come from malloc.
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
