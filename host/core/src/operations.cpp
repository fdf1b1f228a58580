// The host operations that libovrin imports, over the call area. Every host
// links these; only where the messages go differs (delivery.h).
#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "gateway/host_interface.h"
#include "ovrin/host_core/call_area.h"
#include "ovrin/host_core/delivery.h"
#include "ovrin/host_core/layout.h"

namespace blocks = ovrin::host_blocks;
using namespace ovrin::host::core;

namespace ovrin::host::core {

// The arguments after `r` must match the conversions of that entry's format in number, order and
// type; nothing checks them at compile time.
void refuse(Refusal r, ...) {
  va_list args;
  va_start(args, r);
  std::string text = refusal_vtext(r, args);
  va_end(args);
  deliver_refusal(refusal_entry(r).number, std::move(text));
}

}  // namespace ovrin::host::core

namespace {

// Returns 1 when the count is in range, otherwise raises one refusal and returns 0. The format of
// `one` takes a single number and that of `range` takes both limits.
int check_count(Refusal one, Refusal range, int given, int min, int max) {
  if (given >= min && given <= max) return 1;
  if (min == max)
    refuse(one, call_name(), min);
  else
    refuse(range, call_name(), min, max);
  return 0;
}

}  // namespace

extern "C" {

int sci_gateway(const char *fname, ovrin_interface_fn fn) {
  // Renamed before the function runs, since the operations below read call_name() when they
  // refuse.
  rename_call(fname);
  fn(fname);
  return 0;
}

int checkrhs_(const char *, const int *min, const int *max, std::size_t) {
  return check_count(Refusal::InputCount, Refusal::InputCountRange, blocks::arguments_given(),
                     *min, *max);
}

int checklhs_(const char *, const int *min, const int *max, std::size_t) {
  // A call that requests 0 outputs counts as requesting 1, so it passes a check for exactly one
  // output.
  return check_count(Refusal::OutputCount, Refusal::OutputCountRange,
                     std::max(1, blocks::outputs_requested()), *min, *max);
}

// On success returns 1 and sets the size and a 1-based index in *l, counted in doubles for 'd' and
// in characters for 'c'. On refusal returns 0 and leaves all three untouched.
int getrhsvar_(const int *k, const char *type, int *rows, int *cols, int *l, std::size_t) {
  const int *h = (*k >= 1 && *k <= blocks::arguments_given()) ? variable_header(*k) : nullptr;
  if (h == nullptr) {
    refuse(Refusal::MissingArgument, call_name(), *k);
    return 0;
  }
  if (type[0] == 'd') {
    if (h[0] != blocks::kRealMatrix) {
      refuse(Refusal::RealMatrixExpected, call_name(), *k);
      return 0;
    }
    *rows = h[1];
    *cols = h[2];
    *l = static_cast<int>(variable_offset(*k) + 3);
    return 1;
  }
  if (type[0] == 'c') {
    if (h[0] != blocks::kStringMatrix || std::int64_t{h[1]} * h[2] != 1) {
      refuse(Refusal::SingleStringExpected, call_name(), *k);
      return 0;
    }
    // With a single string the offsets are h[4] and h[5] and the codes start at h[6]. The closing
    // offset is one past the last character, so 4 means a length of 3.
    int length = h[5] - 1;
    // The text, NUL-terminated, goes to scratch space at the top; its
    // character index must fit 32 bits.
    const std::int64_t words = (std::int64_t{length} + 1 + 7) / 8;
    // Rounded up with the NUL included: 8 characters need 9 bytes, so 2 words.
    const std::int64_t offset = reserve_scratch(words);
    if (offset < 0 || (offset + words) * 8 > std::int64_t{INT32_MAX}) {
      refuse(Refusal::ArgumentDoesNotFit, call_name(), *k);
      return 0;
    }
    char *text = reinterpret_cast<char *>(stack_ + offset);
    int job = 1;
    cvstr_(&length, const_cast<int *>(h + 6), text, &job, static_cast<std::size_t>(length));
    // cvstr_ writes only the characters, so the terminator is added here.
    text[length] = '\0';
    *rows = length;
    *cols = 1;
    *l = static_cast<int>(offset * 8 + 1);
    return 1;
  }
  refuse(Refusal::UnsupportedArgumentKind, call_name(), type[0]);
  return 0;
}

// Reserves a real matrix as variable *k and gives its first element's 1-based index in *l. At
// offset 10 the header fills words 10 and 11, the elements start at stack_[12], and *l is 13.
int createvar_(const int *k, const char *type, const int *rows, const int *cols, int *l,
               std::size_t) {
  // Tested first, and refused with a message that needs no function name.
  if (!call_active()) {
    refuse(Refusal::NoCallInProgress);
    return 0;
  }
  if (type[0] != 'd') {
    refuse(Refusal::UnsupportedResultKind, call_name(), type[0]);
    return 0;
  }
  if (*rows < 0 || *cols < 0 || *k < 1 || *k > kMaxVariables) {
    refuse(Refusal::ImpossibleResult, call_name(), *k, *rows, *cols);
    return 0;
  }
  // Widened before multiplying, so two large int dimensions cannot overflow.
  const std::int64_t elements = std::int64_t{*rows} * *cols;
  const std::int64_t offset = reserve_variable(*k, 2 + elements);
  // A real stack index must fit 32 bits too.
  if (offset < 0 || offset + 3 > std::int64_t{INT32_MAX}) {
    refuse(Refusal::ResultDoesNotFit, call_name(), *rows, *cols);
    return 0;
  }
  start_real_matrix(stack_ + offset, *rows, *cols);
  *l = static_cast<int>(offset + 3);
  return 1;
}

int Scierror(int number, const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_text(fmt, args);
  va_end(args);
  deliver_formatted(number, std::move(text));
  return 0;
}

void erro_(const char *text, std::size_t length) { deliver_direct(text, length); }

// A missing variable yields null_header() in place of a null pointer.
int *GetData(int k) {
  int *h = variable_header(k);
  return h != nullptr ? h : null_header();
}

int MlistGetFieldNumber(int *header, const char *field) { return field_entry(header, field); }

// Positions below 1 also end at null_header(), which covers the 0 and -1 that MlistGetFieldNumber
// returns for a field it cannot find.
int *listentry(int *header, int position) {
  int *entry = list_entry(header, position);
  return entry != nullptr ? entry : null_header();
}

// Only job 1, codes to text, does anything; with other values `text` is left as it was.
void cvstr_(int *n, int *codes, char *text, int *job, std::size_t) {
  if (*job == 1) codes_to_text(*n, codes, text);
}

}  // extern "C"
