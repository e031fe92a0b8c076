/*
 * Counts bytes up to a limit; held_ never exceeds limit_, so the subtraction cannot wrap.
 */
#include "dataset/MemoryBudget.h"

#include "core/Exceptions.h"

void MemoryBudget::Charge(size_t bytes) {
  if (bytes > limit_ - held_) throw EOutOfMemory();
  held_ += bytes;
}
