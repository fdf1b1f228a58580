/*
 * Hands out the stack area of one host call at a time by moving a single mark, `top`, upward from
 * 0 to `limit`. begin_call sets the limit and must come first, since reservations fail while no
 * call is active. Variables are remembered by number as word offsets, which the lookups turn into
 * header addresses inside `stack_`. Single words are never given back: the mark returns to 0 only
 * when a call begins or ends.
 */
#include "ovrin/host_core/call_area.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "gateway/host_interface.h"

namespace ovrin::host::core {
namespace {

struct Variable {
  std::int64_t offset = -1;  // in 8-byte words from the start of the area
  std::int64_t words = 0;
};

struct CallState {
  bool active = false;
  std::string fname;
  std::vector<Variable> variables;  // index = variable number
  std::int64_t top = 0;             // first free word
  std::int64_t limit = 0;           // words usable by this call
};

CallState &state() {
  static CallState s;
  return s;
}

int g_null_header[8];

// Forgets the call's variables but keeps their room: a call lays out a few
// variables, and the next call would otherwise allocate it again.
void reset(CallState &s) {
  s.active = false;
  s.fname.clear();
  s.variables.clear();
  s.top = 0;
  s.limit = 0;
}

}  // namespace

void begin_call(std::string fname, int function_number, int arguments, int outputs,
                std::int64_t usable_words) {
  CallState &s = state();
  reset(s);
  s.active = true;
  s.fname = std::move(fname);
  s.limit = std::max<std::int64_t>(0, usable_words);
  com_[host_blocks::kFunctionNumberWord] = function_number;
  com_[host_blocks::kOutputsRequestedWord] = std::max(1, outputs);
  com_[host_blocks::kArgumentsGivenWord] = arguments;
  for (int j = 1; j <= kMaxOutputs; ++j) host_blocks::name_output(j, 0);
}

void end_call() { reset(state()); }

bool call_active() { return state().active; }

const char *call_name() { return state().active ? state().fname.c_str() : "(no call)"; }

void rename_call(const char *fname) {
  if (state().active && fname != nullptr) state().fname = fname;
}

std::int64_t reserve_scratch(std::int64_t words) {
  CallState &s = state();
  // Subtracting keeps the test free of overflow, as top never exceeds limit. With limit 100 and
  // top 90, 10 words yield offset 90, while 11 yield -1.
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
  // Numbers may arrive in any order: reserving 3 first makes four entries, and 1 and 2 keep offset
  // -1, so they read as absent.
  if (index >= s.variables.size()) s.variables.resize(index + 1);
  // A replaced variable's old words stay used until the call ends.
  s.variables[index] = {offset, words};
  return offset;
}

std::int64_t free_words() {
  const CallState &s = state();
  return s.active ? s.limit - s.top : 0;
}

std::int64_t first_free_word() { return state().top; }

std::int64_t variable_offset(int number) {
  const CallState &s = state();
  if (!s.active || number < 1 || static_cast<std::size_t>(number) >= s.variables.size())
    return -1;
  return s.variables[static_cast<std::size_t>(number)].offset;
}

// The offset is not checked here, so callers must rule out -1 first, as variable_header does.
int *header_at(std::int64_t offset) { return reinterpret_cast<int *>(stack_ + offset); }

int *variable_header(int number) {
  const std::int64_t offset = variable_offset(number);
  return offset < 0 ? nullptr : header_at(offset);
}

int *null_header() {
  // Zeroed on every request, because callers get a writable pointer to this shared block.
  std::fill(std::begin(g_null_header), std::end(g_null_header), 0);
  return g_null_header;
}

}  // namespace ovrin::host::core
