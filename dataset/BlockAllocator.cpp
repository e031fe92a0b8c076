/*
 * Hands out raw memory blocks and takes them back by the route they came. A request of exactly
 * kHugeBlockBytes is mapped, and its deleter carries the mapped length; other sizes come from
 * malloc with a length of 0, which makes the deleter call free.
 */
#include "dataset/BlockAllocator.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>

void BlockRelease::operator()(char* bytes) const noexcept {
  if (mapped != 0)
    munmap(bytes, mapped);
  else
    std::free(bytes);
}

size_t PageBytes() {
  static const size_t bytes = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<size_t>(size) : size_t{4096};
  }();
  return bytes;
}

size_t HugePageBytes() {
  static const size_t bytes = [] {
    std::ifstream file("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    unsigned long long size = 0;
    if (!(file >> size)) return size_t{0};
    return static_cast<size_t>(size);
  }();
  return bytes;
}

size_t BlockAlignment(size_t block, size_t page, size_t huge) {
  // A huge size of 0 fails the first test and so never reaches the modulo.
  if (huge > page && huge <= block && block % huge == 0) return huge;
  return page;
}

BlockBytes AllocateBlock(size_t bytes) {
  if (bytes == kHugeBlockBytes) {
    const size_t page = PageBytes();
    const size_t align = BlockAlignment(bytes, page, HugePageBytes());
    // Map the block and one alignment more, then give back what lies
    // outside the aligned part.
    const uintptr_t mask = align - 1;
    const size_t span = align > page ? bytes + align : bytes;
    void* mapping = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t begin = reinterpret_cast<uintptr_t>(mapping);
    // With 2 MiB alignment the span is 4 MiB. A mapping that begins at 5 MiB is aligned up to 6
    // MiB, and 1 MiB is given back on either side.
    const uintptr_t aligned = (begin + mask) & ~mask;
    if (aligned > begin) munmap(mapping, aligned - begin);
    if (aligned + bytes < begin + span)
      munmap(reinterpret_cast<void*>(aligned + bytes), begin + span - aligned - bytes);
    char* block = reinterpret_cast<char*>(aligned);
    if (align > page) madvise(block, bytes, MADV_HUGEPAGE);  // a hint: without it, ordinary pages
    return BlockBytes(block, BlockRelease{bytes});
  }
  if (void* block = std::malloc(bytes)) return BlockBytes(static_cast<char*>(block));
  throw std::bad_alloc();
}
