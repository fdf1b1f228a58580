/*
 * Bounds the stack and heap a fuzz target gives the library, and turns an outcome the library does
 * not promise into an abort. A target picks a stack limit, holds a BoundedHeap while the call
 * runs, then hands the result to check_outcome, which checks the messages first and the outputs
 * after. A failed check goes to broken, which does not return.
 */
#include "fuzz_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "ovrin.h"

namespace ovrin::fuzz {

std::size_t stack_limit_choice(std::uint8_t b) {
  static constexpr std::array<std::size_t, 8> kLimits{
      std::size_t{1} << 21, std::size_t{1} << 16, 4096, 1024, 256, 64, 16, std::size_t{1} << 21};
  // The modulus makes every byte a valid choice: 10 gives 10 % 8 = 2, so 4096 words.
  return kLimits[b % kLimits.size()];
}

BoundedHeap::BoundedHeap(int fail_at) : fail_at_(fail_at), scope_(&BoundedHeap::allow, this) {}

bool BoundedHeap::allow(void *context, std::size_t bytes) {
  auto *self = static_cast<BoundedHeap *>(context);
  // Counting comes before both refusals, so refused requests count too. seen_ is already at least
  // 1 here, which is why a fail_at_ of 0 never matches.
  if (++self->seen_ == self->fail_at_) return false;
  return bytes <= kLargestWorkBuffer;
}

host::Host &fuzz_host() {
  static host::Host h(&libovrin_);
  return h;
}

void broken(std::string_view what, const std::vector<host::Message> &messages) {
  // The explicit precision is needed because a string_view need not end in a NUL.
  std::fprintf(stderr, "broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
  for (const auto &m : messages)
    std::fprintf(stderr, "  message (channel %d, length %zu): %s\n", static_cast<int>(m.channel),
                 m.length, m.text.c_str());
  std::abort();
}

void check_messages(const std::vector<host::Message> &messages) {
  if (messages.size() > 1) broken("more than one message", messages);
  for (const auto &m : messages) {
    if (m.text.empty()) broken("an empty message", messages);
    if (m.channel == host::Channel::Direct && m.length != m.text.size())
      broken("a direct message with the wrong length", messages);
  }
}

void check_outcome(const host::CallResult &r) {
  // OVRIN_FUZZ_VERBOSE=1 shows what each input did (when replaying one).
  static const bool verbose = std::getenv("OVRIN_FUZZ_VERBOSE") != nullptr;
  if (verbose) {
    std::fprintf(stderr, "outputs named:");
    for (const auto &o : r.outputs)
      if (o) std::fprintf(stderr, " %dx%d", o->rows(), o->cols());
      else std::fprintf(stderr, " -");
    std::fprintf(stderr, "\n");
    for (const auto &m : r.messages) std::fprintf(stderr, "  message: %s\n", m.text.c_str());
  }
  check_messages(r.messages);
  if (r.messages.empty() && !r.ok()) broken("no message, yet an output is missing", r.messages);
  if (!r.messages.empty() && !r.named_nothing())
    broken("an output named after a failure", r.messages);
}

}  // namespace ovrin::fuzz
