#include "call_state.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "gateway/host_interface.h"

#ifndef OVRIN_SCILAB_STACK_WORDS
#define OVRIN_SCILAB_STACK_WORDS 67108864
#endif

// Character indices into the area are 32-bit byte offsets from 1.
static_assert(OVRIN_SCILAB_STACK_WORDS > 0 &&
                  OVRIN_SCILAB_STACK_WORDS < (std::int64_t{1} << 28),
              "the stack area must stay addressable by 32-bit character indices");

extern "C" {
// The data blocks the library imports. The stack area is zero pages until a
// call touches them.
alignas(16) double stack_[OVRIN_SCILAB_STACK_WORDS];
int com_[64];
int intersci_[ovrin::host_blocks::kOutputTableBase + 1 + ovrin::bridge::kMaxOutputs];
}

namespace ovrin::bridge {
namespace {

struct Variable {
  std::int64_t offset = -1;
  std::int64_t words = 0;
};

struct CallState {
  bool active = false;
  std::string fname;
  std::vector<Variable> variables;  // index = variable number
  std::int64_t top = 0;             // first free word
  std::int64_t limit = 0;           // words usable by this call
  std::vector<RaisedMessage> messages;
};

CallState &state() {
  static CallState s;
  return s;
}

std::vector<RaisedMessage> &block_messages() {
  static std::vector<RaisedMessage> m;
  return m;
}

int g_null_header[8];

}  // namespace

std::int64_t stack_words() { return OVRIN_SCILAB_STACK_WORDS; }

// OVRIN_SCILAB_WORK_AREA_WORDS, when set to a positive number, lowers the
// usable part of the area (to cap the memory a call may take, and to test
// the refusal of calls that do not fit).
std::int64_t usable_words() {
  const char *setting = std::getenv("OVRIN_SCILAB_WORK_AREA_WORDS");
  if (setting == nullptr) return stack_words();
  std::int64_t words = 0;
  const char *end = setting + std::strlen(setting);
  const auto [ptr, ec] = std::from_chars(setting, end, words);
  if (ec != std::errc{} || ptr != end || words <= 0) return stack_words();
  return std::min(words, stack_words());
}

void begin_call(const std::string &fname, int function_number, int arguments, int outputs) {
  CallState &s = state();
  s = CallState{};
  s.active = true;
  s.fname = fname;
  s.limit = usable_words();
  com_[host_blocks::kFunctionNumberWord] = function_number;
  com_[host_blocks::kOutputsRequestedWord] = std::max(1, outputs);
  com_[host_blocks::kArgumentsGivenWord] = arguments;
  for (int j = 1; j <= kMaxOutputs; ++j) host_blocks::name_output(j, 0);
}

void end_call() {
  CallState &s = state();
  s = CallState{};
}

bool call_active() { return state().active; }
const std::string &call_name() { return state().fname; }

std::int64_t reserve_scratch(std::int64_t words) {
  CallState &s = state();
  if (!s.active || words < 0 || words > s.limit - s.top) return -1;
  const std::int64_t offset = s.top;
  s.top += words;
  return offset;
}

std::int64_t reserve_variable(int number, std::int64_t words) {
  if (number < 1 || number > kMaxVariables) return -1;
  const std::int64_t offset = reserve_scratch(words);
  if (offset < 0) return -1;
  CallState &s = state();
  const auto index = static_cast<std::size_t>(number);
  if (index >= s.variables.size()) s.variables.resize(index + 1);
  s.variables[index] = {offset, words};
  return offset;
}

std::int64_t variable_offset(int number) {
  const CallState &s = state();
  if (!s.active || number < 1 || static_cast<std::size_t>(number) >= s.variables.size())
    return -1;
  return s.variables[static_cast<std::size_t>(number)].offset;
}

int *header_at(std::int64_t offset) { return reinterpret_cast<int *>(stack_ + offset); }

int *variable_header(int number) {
  const std::int64_t offset = variable_offset(number);
  return offset < 0 ? nullptr : header_at(offset);
}

int *null_header() {
  std::fill(std::begin(g_null_header), std::end(g_null_header), 0);
  return g_null_header;
}

void raise_message(int number, std::string text) {
  CallState &s = state();
  if (s.active)
    s.messages.push_back({number, std::move(text)});
  else
    block_messages().push_back({number, std::move(text)});
}

const std::vector<RaisedMessage> &call_messages() { return state().messages; }

std::vector<RaisedMessage> take_block_messages() {
  std::vector<RaisedMessage> taken;
  taken.swap(block_messages());
  return taken;
}

}  // namespace ovrin::bridge
