#include "call_state.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "gateway/host_interface.h"
#include "ovrin/host_core/delivery.h"

#ifndef OVRIN_SCILAB_STACK_WORDS
#define OVRIN_SCILAB_STACK_WORDS 134217728
#endif

// Character indices into the area are 32-bit byte offsets from 1.
static_assert(OVRIN_SCILAB_STACK_WORDS > 0 &&
                  OVRIN_SCILAB_STACK_WORDS < (std::int64_t{1} << 28),
              "the stack area must stay addressable by 32-bit character indices");

extern "C" {
// The data blocks the library imports. The work area is zero pages that
// cost nothing until a call touches them, so its size is only an upper
// bound on what a user may let a call take.
alignas(16) double stack_[OVRIN_SCILAB_STACK_WORDS];
int com_[64];
int intersci_[ovrin::host_blocks::kOutputTableBase + 1 + ovrin::host::core::kMaxOutputs];
}

namespace ovrin::bridge {
namespace {

std::vector<RaisedMessage> &messages() {
  static std::vector<RaisedMessage> m;
  return m;
}

std::vector<RaisedMessage> &block_messages() {
  static std::vector<RaisedMessage> m;
  return m;
}

}  // namespace

std::int64_t stack_words() { return OVRIN_SCILAB_STACK_WORDS; }

// Read at the start of every call, so that setenv in a Scilab session takes
// effect at the next call.
std::int64_t usable_words() {
  const std::int64_t fallback = std::min(kDefaultUsableWords, stack_words());
  const char *setting = std::getenv(kWorkAreaSetting);
  if (setting == nullptr) return fallback;
  std::int64_t words = 0;
  const char *end = setting + std::strlen(setting);
  const auto [ptr, ec] = std::from_chars(setting, end, words);
  if (ec != std::errc{} || ptr != end || words <= 0) return fallback;
  return std::min(words, stack_words());
}

void begin_call(const std::string &fname, int function_number, int arguments, int outputs) {
  messages().clear();
  host::core::begin_call(fname, function_number, arguments, outputs, usable_words());
}

void end_call() {
  host::core::end_call();
  messages().clear();
}

void raise_message(int number, std::string text) {
  if (host::core::call_active())
    messages().push_back({number, std::move(text)});
  else
    block_messages().push_back({number, std::move(text)});
}

const std::vector<RaisedMessage> &call_messages() { return messages(); }

std::vector<RaisedMessage> take_block_messages() {
  std::vector<RaisedMessage> taken;
  taken.swap(block_messages());
  return taken;
}

}  // namespace ovrin::bridge

// Inside Scilab every message of a call becomes the call's Scilab error.
namespace ovrin::host::core {

void deliver_refusal(int number, std::string text) {
  bridge::raise_message(number, std::move(text));
}

void deliver_formatted(int number, std::string text) {
  bridge::raise_message(number, std::move(text));
}

void deliver_direct(const char *text, std::size_t length) {
  bridge::raise_message(kDirectMessageNumber, std::string(text, strnlen(text, length)));
}

}  // namespace ovrin::host::core
