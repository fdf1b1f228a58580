#include "stack.h"

#include "gateway/host_interface.h"
#include "ovrin/host_core/call_area.h"

#ifndef OVRIN_HOST_STACK_WORDS
#define OVRIN_HOST_STACK_WORDS 67108864
#endif

extern "C" {
// The host's data blocks. The stack is large but untouched pages cost
// nothing.
alignas(16) double stack_[OVRIN_HOST_STACK_WORDS];
int com_[64];
int intersci_[ovrin::host_blocks::kOutputTableBase + 1 + ovrin::host::core::kMaxOutputs];
}

namespace ovrin::host::detail {
namespace {
std::int64_t g_limit = OVRIN_HOST_STACK_WORDS;
}  // namespace

std::int64_t stack_limit() { return g_limit; }
std::size_t stack_words() { return OVRIN_HOST_STACK_WORDS; }
void set_stack_limit_words(std::size_t words) {
  g_limit = (words == 0 || words > OVRIN_HOST_STACK_WORDS)
                ? OVRIN_HOST_STACK_WORDS
                : static_cast<std::int64_t>(words);
}

}  // namespace ovrin::host::detail
