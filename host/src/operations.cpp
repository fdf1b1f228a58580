// The host operations that libovrin imports, over the embedded host's stack.
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <limits>

#include "gateway/host_interface.h"
#include "layout.h"
#include "message_log.h"
#include "stack.h"

using ovrin::host::Channel;
using ovrin::host::Message;
using namespace ovrin::host::detail;
namespace blocks = ovrin::host_blocks;

namespace {

void host_message(const std::string &text) {
  log_message(Message{Channel::Host, 999, text, text.size()});
}

const char *current_name() {
  const CallState &s = call_state();
  // The stored name can outlast its call, so it is used only while a call is active.
  return s.active ? s.fname.c_str() : "(no call)";
}

// Header of variable k of the call in progress, or nullptr.
int *variable_header(int k) {
  const CallState &s = call_state();
  // Variables count from 1, so index 0 is refused. A negative offset marks a slot with no data on
  // the stack.
  if (!s.active || k < 1 || static_cast<std::size_t>(k) >= s.variables.size()) return nullptr;
  const Variable &v = s.variables[static_cast<std::size_t>(k)];
  return v.offset < 0 ? nullptr : header_at(v.offset);
}

int check_count(const char *what, int given, int min, int max) {
  // Both bounds are inclusive. The message is logged here, so callers only need to pass the 0 on.
  if (given >= min && given <= max) return 1;
  if (min == max)
    host_message(format("%s: Wrong number of %s arguments: %d expected.", current_name(), what, min));
  else
    host_message(format("%s: Wrong number of %s arguments: %d to %d expected.", current_name(),
                        what, min, max));
  return 0;
}

}  // namespace

extern "C" {

int sci_gateway(const char *fname, ovrin_interface_fn fn) {
  CallState &s = call_state();
  // Set before fn runs so that messages raised inside it carry this name; a NULL fname keeps the
  // previous one.
  if (fname != nullptr) s.fname = fname;
  fn(fname);
  return 0;
}

int checkrhs_(const char *, const int *min, const int *max, std::size_t) {
  return check_count("input", blocks::arguments_given(), *min, *max);
}

int checklhs_(const char *, const int *min, const int *max, std::size_t) {
  // A call that requests 0 outputs is counted as asking for one, so it passes a check with min 1
  // and max 1.
  return check_count("output", std::max(1, blocks::outputs_requested()), *min, *max);
}

// Returns 1 on success. On 0 a message has been logged and rows, cols and l are unchanged.
int getrhsvar_(const int *k, const char *type, int *rows, int *cols, int *l, std::size_t) {
  int *h = variable_header(*k);
  if (h == nullptr) {
    host_message(format("%s: Argument #%d is missing.", current_name(), *k));
    return 0;
  }
  if (type[0] == 'd') {
    if (h[0] != blocks::kRealMatrix) {
      host_message(format("%s: Wrong type for argument #%d: Real matrix expected.",
                          current_name(), *k));
      return 0;
    }
    *rows = h[1];
    *cols = h[2];
    // The header takes two 8-byte words and l counts from 1, hence offset + 3: at offset 10 the
    // elements start at stack_[12], and l is 13.
    const Variable &v = call_state().variables[static_cast<std::size_t>(*k)];
    *l = static_cast<int>(v.offset + 3);
    return 1;
  }
  if (type[0] == 'c') {
    // The product is taken in 64 bits so that large dimensions cannot wrap around to 1.
    if (h[0] != blocks::kStringMatrix || std::int64_t{h[1]} * h[2] != 1) {
      host_message(format("%s: Wrong type for argument #%d: A single string expected.",
                          current_name(), *k));
      return 0;
    }
    // h[5] is one more than the text length, and the character codes start at h + 6: a 5-character
    // string has h[5] equal to 6.
    const int length = h[5] - 1;
    // The text goes to free space at the top: length bytes and a NUL.
    CallState &s = call_state();
    // Rounds length plus the NUL up to whole words: 7 characters fit in one word, 8 need two.
    const std::int64_t words = (std::int64_t{length} + 1 + 7) / 8;
    if (words > stack_limit() - s.top) {
      host_message(format("%s: stack size exceeded by argument #%d.", current_name(), *k));
      return 0;
    }
    const std::int64_t offset = s.top;
    // Claims the words so that the next string fetched lands after this one. Fetching the same
    // argument again makes another copy. Here l is a character index from 1, so offset 10 gives
    // 81.
    s.top += words;
    char *text = reinterpret_cast<char *>(stack_ + offset);
    int n = length;
    int job = 1;
    cvstr_(&n, h + 6, text, &job, static_cast<std::size_t>(length));
    text[length] = '\0';
    *rows = length;
    *cols = 1;
    *l = static_cast<int>(offset * 8 + 1);
    return 1;
  }
  host_message(format("%s: getrhsvar_: unsupported type \"%c\".", current_name(), type[0]));
  return 0;
}

int createvar_(const int *k, const char *type, const int *rows, const int *cols, int *l,
               std::size_t) {
  if (!call_state().active) {
    host_message("createvar_: no call in progress.");
    return 0;
  }
  if (type[0] != 'd') {
    host_message(format("%s: createvar_: unsupported type \"%c\".", current_name(), type[0]));
    return 0;
  }
  // Checked before anything is reserved. Zero rows or columns are accepted and take only the
  // header's two words.
  if (*rows < 0 || *cols < 0 || *k < 1 || *k > kMaxVariables) {
    host_message(format("%s: cannot create variable #%d of %d x %d.", current_name(), *k, *rows,
                        *cols));
    return 0;
  }
  const std::int64_t elements = std::int64_t{*rows} * *cols;
  // Two words for the header plus one per element, so a 3 x 4 matrix reserves 14. A negative
  // offset means it did not fit.
  const std::int64_t offset = reserve(*k, 2 + elements);
  if (offset < 0) {
    host_message(format("%s: stack size exceeded: variable #%d (%d x %d) does not fit.",
                        current_name(), *k, *rows, *cols));
    return 0;
  }
  start_real_matrix(stack_ + offset, *rows, *cols);
  *l = static_cast<int>(offset + 3);
  return 1;
}

// Logs and returns normally, so the calling routine keeps running and must stop by itself.
int Scierror(int number, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat(fmt, args);
  va_end(args);
  log_message(Message{Channel::Scierror, number, text, text.size()});
  return 0;
}

// The text is not a format string, so percent signs are kept as they are.
void erro_(const char *text, std::size_t length) {
  // The text is taken up to its terminator and the length kept apart, so a
  // length that disagrees with the text stays visible.
  log_message(Message{Channel::Direct, 9999, std::string(text), length});
}

int *GetData(int k) {
  int *h = variable_header(k);
  // Gives null_header() where variable_header gives nullptr; listentry does the same for a missing
  // entry.
  return h != nullptr ? h : null_header();
}

int MlistGetFieldNumber(int *header, const char *field) { return field_entry(header, field); }

int *listentry(int *header, int position) {
  int *entry = list_entry(header, position);
  return entry != nullptr ? entry : null_header();
}

void cvstr_(int *n, int *codes, char *text, int *job, std::size_t) {
  // Only job 1, codes to text, is handled; other values leave text unchanged.
  if (*job == 1) codes_to_text(*n, codes, text);
}

}
