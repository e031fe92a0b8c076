/*
 * Prints at most 63 raw code addresses without symbol names, flushing so that they survive an
 * abrupt end.
 */
#include "toolkit/StackTrace.h"

#include <execinfo.h>

#include <cinttypes>
#include <cstdint>

void WriteStackTrace(std::FILE* out) {
  void* frames[64];
  const int count = backtrace(frames, 64);
  // Frame 0 is this function itself.
  for (int i = 1; i < count; ++i)
    std::fprintf(out, "  $%016" PRIxPTR "\n", reinterpret_cast<uintptr_t>(frames[i]));
  std::fflush(out);
}
