// The memory a result may take while it is read: what the system reported
// available when the read began. Allocations are charged before they are
// made, so passing the limit is an error rather than a kill by the kernel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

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

// The bytes a store holds, counted as they are allocated, each charged to
// the store's budget (when it has one) before it is allocated.
class HeldBytes {
 public:
  // Charges `budget` (which may throw, counting nothing), then counts.
  void Charge(MemoryBudget* budget, size_t bytes) {
    if (budget != nullptr) budget->Charge(bytes);
    held_ += bytes;
  }
  void Release(size_t bytes) { held_ -= bytes; }
  size_t Held() const { return held_; }

  // Before a push_back on a full vector: its growth, charged to the budget
  // only (MemoryBytes counts vectors by their capacity).
  template <typename T>
  static void ChargeGrowth(MemoryBudget* budget, const std::vector<T>& v) {
    if (budget != nullptr && v.size() == v.capacity())
      budget->Charge(std::max<size_t>(v.size(), 1) * sizeof(T));
  }

 private:
  size_t held_ = 0;
};
