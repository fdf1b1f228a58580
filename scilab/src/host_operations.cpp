// The host operations that libovrin imports, implemented over the bridge's
// stack area for the Scilab call in progress. Their messages follow Scilab's
// own wording and numbers, so that the user sees ordinary Scilab errors.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "call_state.h"
#include "gateway/host_interface.h"
#include "layout.h"
#include "ovrin/host.h"

namespace blocks = ovrin::host_blocks;
using namespace ovrin::bridge;
using ovrin::host::detail::codes_to_text;
using ovrin::host::detail::start_real_matrix;
using ovrin::host::detail::field_entry;
using ovrin::host::detail::list_entry;

namespace {

// Formats in two passes: the first only measures, the second writes. Each pass uses up a va_list,
// so the measuring one works on a copy. A formatting error or an empty result gives an empty
// string.
std::string vformat(const char *fmt, va_list args) {
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n), '\0');
  // The size counts the terminating NUL, which lands on the string's own terminator: "abc"
  // measures 3 and is written with a size of 4.
  std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  return text;
}

__attribute__((format(printf, 2, 3))) void bridge_message(int number, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat(fmt, args);
  va_end(args);
  raise_message(number, std::move(text));
}

const char *name() { return call_name().c_str(); }

// Returns 1 when the count lies within min to max, both included. Otherwise it raises a message
// and returns 0, as the other checks of this protocol do.
int check_count(int number, const char *what, int given, int min, int max) {
  if (given >= min && given <= max) return 1;
  if (min == max)
    bridge_message(number, "%s: Wrong number of %s argument(s): %d expected.", name(), what, min);
  else
    bridge_message(number, "%s: Wrong number of %s argument(s): %d to %d expected.", name(),
                   what, min, max);
  return 0;
}

}  // namespace

extern "C" {

// Failures of fn travel as raised messages, not through the return value, which is 0 either way.
int sci_gateway(const char *fname, ovrin_interface_fn fn) {
  // The gateway of the bridge copies the named outputs once this returns.
  fn(fname);
  return 0;
}

int checkrhs_(const char *, const int *min, const int *max, std::size_t) {
  return check_count(kInputCountNumber, "input", blocks::arguments_given(), *min, *max);
}

// A call that requests no output counts as requesting one, so a function whose minimum is 1
// accepts it.
int checklhs_(const char *, const int *min, const int *max, std::size_t) {
  return check_count(kOutputCountNumber, "output", std::max(1, blocks::outputs_requested()),
                     *min, *max);
}

int getrhsvar_(const int *k, const char *type, int *rows, int *cols, int *l, std::size_t) {
  const int *h = (*k >= 1 && *k <= blocks::arguments_given()) ? variable_header(*k) : nullptr;
  if (h == nullptr) {
    bridge_message(kBridgeMessageNumber, "%s: Input argument #%d is missing.", name(), *k);
    return 0;
  }
  // The matrix is used where it lies. l is the 1-based index of its first element, behind two
  // header words: at offset 10 the data starts at stack_[12], so l is 13.
  if (type[0] == 'd') {
    if (h[0] != blocks::kRealMatrix) {
      bridge_message(kBridgeMessageNumber,
                     "%s: Wrong type for input argument #%d: A real matrix expected.", name(), *k);
      return 0;
    }
    *rows = h[1];
    *cols = h[2];
    *l = static_cast<int>(variable_offset(*k) + 3);
    return 1;
  }
  if (type[0] == 'c') {
    if (h[0] != blocks::kStringMatrix || std::int64_t{h[1]} * h[2] != 1) {
      bridge_message(kBridgeMessageNumber,
                     "%s: Wrong type for input argument #%d: A single string expected.", name(),
                     *k);
      return 0;
    }
    // h[5] is the 1-based position just past the text, so a string of 5 characters has 6 there.
    // Its codes start at h[6].
    int length = h[5] - 1;
    // The text, NUL-terminated, goes to scratch space at the top.
    const std::int64_t offset = reserve_scratch((std::int64_t{length} + 1 + 7) / 8);
    if (offset < 0) {
      bridge_message(kBridgeMessageNumber,
                     "%s: Not enough room in the toolbox work area for input argument #%d.",
                     name(), *k);
      return 0;
    }
    char *text = reinterpret_cast<char *>(stack_ + offset);
    int job = 1;
    cvstr_(&length, const_cast<int *>(h + 6), text, &job, static_cast<std::size_t>(length));
    text[length] = '\0';
    *rows = length;
    *cols = 1;
    *l = static_cast<int>(offset * 8 + 1);
    // Here l counts characters from 1, eight to a word: offset 10 gives 81.
    return 1;
  }
  bridge_message(kBridgeMessageNumber, "%s: getrhsvar_: unsupported type \"%c\".", name(),
                 type[0]);
  return 0;
}

int createvar_(const int *k, const char *type, const int *rows, const int *cols, int *l,
               std::size_t) {
  // Outside a call this fails without raising a message.
  if (!call_active()) return 0;
  if (type[0] != 'd') {
    bridge_message(kBridgeMessageNumber, "%s: createvar_: unsupported type \"%c\".", name(),
                   type[0]);
    return 0;
  }
  if (*rows < 0 || *cols < 0 || *k < 1 || *k > kMaxVariables) {
    bridge_message(kBridgeMessageNumber, "%s: cannot create variable #%d of %d x %d.", name(),
                   *k, *rows, *cols);
    return 0;
  }
  // Multiplied in 64 bits, since the product of two ints can overflow an int. A matrix without
  // elements still takes its two header words.
  const std::int64_t elements = std::int64_t{*rows} * *cols;
  const std::int64_t offset = reserve_variable(*k, 2 + elements);
  if (offset < 0) {
    bridge_message(kBridgeMessageNumber,
                   "%s: Not enough room in the toolbox work area for a %d x %d result.", name(),
                   *rows, *cols);
    return 0;
  }
  start_real_matrix(stack_ + offset, *rows, *cols);
  *l = static_cast<int>(offset + 3);
  return 1;
}

int Scierror(int number, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat(fmt, args);
  va_end(args);
  raise_message(number, std::move(text));
  return 0;
}

// The text comes with a length and may lack a NUL; it ends at whichever comes first.
void erro_(const char *text, std::size_t length) {
  raise_message(kDirectMessageNumber, std::string(text, strnlen(text, length)));
}

// An unknown variable gives the null header instead of nullptr, as listentry does for a missing
// entry.
int *GetData(int k) {
  int *h = variable_header(k);
  return h != nullptr ? h : null_header();
}

int MlistGetFieldNumber(int *header, const char *field) { return field_entry(header, field); }

int *listentry(int *header, int position) {
  int *entry = list_entry(header, position);
  return entry != nullptr ? entry : null_header();
}

// Only job 1, codes to text, does anything; with another job the text is left unchanged.
void cvstr_(int *n, int *codes, char *text, int *job, std::size_t) {
  if (*job == 1) codes_to_text(*n, codes, text);
}

}  // extern "C"
