// Allocation hooks for the robustness tests: make one chosen allocation fail,
// or refuse every allocation above a size as an exhausted heap would, and
// remember what was asked for.
#ifndef OVRIN_TESTS_ROBUSTNESS_ALLOCATION_HOOKS_H
#define OVRIN_TESTS_ROBUSTNESS_ALLOCATION_HOOKS_H

#include <cstddef>
#include <vector>

#include "foundation/work_buffer.h"

namespace ovrin::testing {

// Counts allocations and makes the k-th fail (none when k is 0).
class FailKth {
 public:
  explicit FailKth(int k = 0) : k_(k), scope_(&FailKth::allow, this) {}
  int seen() const { return seen_; }

 private:
  static bool allow(void *context, std::size_t) {
    auto *self = static_cast<FailKth *>(context);
    return ++self->seen_ != self->k_;
  }
  int k_;
  int seen_ = 0;
  AllocationHookScope scope_;
};

// Refuses every allocation above `limit` bytes and records the sizes of the
// refused ones, so that a test can check the size that was asked for.
class RefuseAbove {
 public:
  explicit RefuseAbove(std::size_t limit) : limit_(limit), scope_(&RefuseAbove::allow, this) {}
  const std::vector<std::size_t> &refused() const { return refused_; }

 private:
  static bool allow(void *context, std::size_t bytes) {
    auto *self = static_cast<RefuseAbove *>(context);
    if (bytes <= self->limit_) return true;
    self->refused_.push_back(bytes);
    return false;
  }
  std::size_t limit_;
  std::vector<std::size_t> refused_;
  AllocationHookScope scope_;
};

}  // namespace ovrin::testing

#endif
