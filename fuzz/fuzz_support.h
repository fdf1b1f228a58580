// What every fuzz target shares: bounded heap and stack for the library, an
// optional injected allocation failure, and the checks that a call's outcome
// is one the library promises (its result, or exactly one message and no
// output).
#ifndef OVRIN_FUZZ_FUZZ_SUPPORT_H
#define OVRIN_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/work_buffer.h"
#include "ovrin/host.h"

namespace ovrin::fuzz {

// Work buffers above this size are refused, as a heap that cannot give them
// would: the library must then say "No more memory!" (and the fuzzer never
// allocates gigabytes on its behalf).
inline constexpr std::size_t kLargestWorkBuffer = std::size_t{8} << 20;

// Stack limits (in 8-byte words) a fuzz input may choose: the largest keeps
// the host's own copies of arguments and results small, the smaller ones
// make the host refuse arguments and results that do not fit.
std::size_t stack_limit_choice(std::uint8_t b);

// Installs the bounded-heap hook for one call; `fail_at` (from 1) also makes
// that allocation fail (0: none).
class BoundedHeap {
 public:
  explicit BoundedHeap(int fail_at);
  int allocations() const { return seen_; }

 private:
  static bool allow(void *context, std::size_t bytes);
  int fail_at_;
  int seen_ = 0;
  AllocationHookScope scope_;
};

// Sets the host's stack limit for the scope of one call.
class StackLimit {
 public:
  explicit StackLimit(std::size_t words) { host::Host::set_stack_limit(words); }
  ~StackLimit() { host::Host::set_stack_limit(0); }
  StackLimit(const StackLimit &) = delete;
  StackLimit &operator=(const StackLimit &) = delete;
};

// The host on the library's entry point.
host::Host &fuzz_host();

// Aborts (so the fuzzer keeps the input) with a description of what broke.
[[noreturn]] void broken(std::string_view what, const std::vector<host::Message> &messages);

// A host call either succeeded (no message, every requested output named) or
// failed (exactly one message, nothing named); a direct message carries its
// exact length and no message is empty.
void check_outcome(const host::CallResult &r);
void check_messages(const std::vector<host::Message> &messages);

}  // namespace ovrin::fuzz

#endif
