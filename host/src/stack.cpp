#include "stack.h"

#include "layout.h"

#include <algorithm>
#include <cstring>

#include "gateway/host_interface.h"

#ifndef OVRIN_HOST_STACK_WORDS
#define OVRIN_HOST_STACK_WORDS 67108864
#endif

extern "C" {
// The host's data blocks. The stack is large but untouched pages cost
// nothing.
alignas(16) double stack_[OVRIN_HOST_STACK_WORDS];
int com_[64];
int intersci_[ovrin::host_blocks::kOutputTableBase + 1 +
              ovrin::host::detail::kMaxOutputs];
}

namespace ovrin::host::detail {
namespace {
std::int64_t g_limit = OVRIN_HOST_STACK_WORDS;
int g_null_header[8] = {0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

CallState &call_state() {
  static CallState state;
  return state;
}

std::int64_t stack_limit() { return g_limit; }
std::size_t stack_words() { return OVRIN_HOST_STACK_WORDS; }
void set_stack_limit_words(std::size_t words) {
  g_limit = (words == 0 || words > OVRIN_HOST_STACK_WORDS)
                ? OVRIN_HOST_STACK_WORDS
                : static_cast<std::int64_t>(words);
}

int *null_header() {
  std::fill(std::begin(g_null_header), std::end(g_null_header), 0);
  return g_null_header;
}

int *header_at(std::int64_t offset) {
  return reinterpret_cast<int *>(stack_ + offset);
}

std::int64_t reserve(int number, std::int64_t words) {
  CallState &s = call_state();
  if (words < 0 || number < 1 || number > kMaxVariables) return -1;
  if (words > stack_limit() - s.top) return -1;
  const std::int64_t offset = s.top;
  s.top += words;
  if (static_cast<std::size_t>(number) >= s.variables.size())
    s.variables.resize(static_cast<std::size_t>(number) + 1);
  s.variables[static_cast<std::size_t>(number)] = {offset, words};
  return offset;
}

}  // namespace ovrin::host::detail
