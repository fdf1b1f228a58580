// Heap work buffers with one owner each, sized in 64 bits and checked.
//
// A buffer whose element count is negative, does not fit the address space
// or cannot be allocated is reported as a failed allocation; the caller
// raises "No more memory!". Allocation goes through allocate_bytes(), which
// honours the thread's fault-injection hook (tests make the k-th allocation
// fail through it).
#ifndef OVRIN_FOUNDATION_WORK_BUFFER_H
#define OVRIN_FOUNDATION_WORK_BUFFER_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

namespace ovrin {

// Decides whether an allocation may proceed; returns false to make it fail.
using AllocationHook = bool (*)(void *context, std::size_t bytes);
struct AllocationHookScope {
  AllocationHookScope(AllocationHook hook, void *context);
  ~AllocationHookScope();
  AllocationHookScope(const AllocationHookScope &) = delete;
  AllocationHookScope &operator=(const AllocationHookScope &) = delete;

 private:
  AllocationHook previous_hook_;
  void *previous_context_;
};

// nullptr when the hook refuses or the heap is exhausted.
void *allocate_bytes(std::size_t bytes);

// Largest element count we accept for one buffer: well inside size_t and
// inside what a 64-bit index can address.
inline constexpr std::int64_t kMaxBufferElements = std::int64_t{1} << 40;

// Product of non-negative counts, or -1 when any factor is negative or the
// product exceeds kMaxBufferElements.
inline std::int64_t checked_count(std::initializer_list<std::int64_t> factors) {
  std::int64_t product = 1;
  for (std::int64_t f : factors) {
    if (f < 0) return -1;
    if (f != 0 && product > kMaxBufferElements / f) return -1;
    product *= f;
  }
  return product;
}

template <class T>
class WorkBuffer {
 public:
  WorkBuffer() = default;
  WorkBuffer(const WorkBuffer &) = delete;
  WorkBuffer &operator=(const WorkBuffer &) = delete;
  WorkBuffer(WorkBuffer &&other) noexcept
      : data_(std::exchange(other.data_, nullptr)),
        size_(std::exchange(other.size_, 0)) {}
  WorkBuffer &operator=(WorkBuffer &&other) noexcept {
    if (this != &other) {
      release();
      data_ = std::exchange(other.data_, nullptr);
      size_ = std::exchange(other.size_, 0);
    }
    return *this;
  }
  ~WorkBuffer() { release(); }

  // Takes `count` elements (at least one is allocated, so the address is
  // always valid). False on a bad count or a failed allocation.
  bool take(std::int64_t count) {
    release();
    if (count < 0 || count > kMaxBufferElements) return false;
    const std::size_t elements = count == 0 ? 1 : static_cast<std::size_t>(count);
    if (elements > std::numeric_limits<std::size_t>::max() / sizeof(T)) return false;
    data_ = static_cast<T *>(allocate_bytes(elements * sizeof(T)));
    if (data_ == nullptr) return false;
    size_ = static_cast<std::size_t>(count);
    return true;
  }
  void release() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
  }

  bool taken() const { return data_ != nullptr; }
  T *data() { return data_; }
  const T *data() const { return data_; }
  std::size_t size() const { return size_; }
  std::span<T> span() { return {data_, size_}; }
  std::span<const T> span() const { return {data_, size_}; }

 private:
  T *data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace ovrin

#endif
