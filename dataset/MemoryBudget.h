// The memory a result may take while it is read: what the system reported
// available when the read began. Allocations are charged before they are
// made, so passing the limit is an error rather than a kill by the kernel.
#pragma once

#include <cstddef>
#include <cstdint>

class MemoryBudget {
 public:
  explicit MemoryBudget(uint64_t limit) : limit_(limit) {}

  // Counts `bytes` as held, or throws EOutOfMemory (counting nothing) when
  // that would pass the limit.
  void Charge(size_t bytes);
  uint64_t Held() const { return held_; }
  uint64_t Limit() const { return limit_; }

 private:
  uint64_t limit_;
  uint64_t held_ = 0;
};
