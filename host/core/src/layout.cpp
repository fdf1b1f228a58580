/*
 * Converts values to and from the flat layout of the host's stack, where a variable is a header of
 * ints followed by its data, measured in 8-byte words. Measuring and laying out share the same
 * size helpers, so both agree on the length of a block. A size that cannot be held becomes kNever,
 * which passes through sums and recursion to the outermost caller. Offsets inside string and list
 * blocks count from 1, and list items are nested blocks of the same form. The lookups at the end
 * walk such blocks in place, without building values.
 */
#include "ovrin/host_core/layout.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "character_code_rules.h"
#include "gateway/host_interface.h"

namespace ovrin::host::core {
namespace {

constexpr std::int64_t kNever = -1;

// Two ints share a word and an odd one out takes a whole word: 5 ints need 3 words.
std::int64_t ints_to_words(std::int64_t ints) { return (ints + 1) / 2; }

// Sums of sizes saturate far below any real stack, so they cannot wrap.
std::int64_t add(std::int64_t a, std::int64_t b) {
  // A negative operand is the kNever of an earlier step, so one failure carries through a whole
  // chain of sums.
  if (a < 0 || b < 0) return kNever;
  if (a > (std::int64_t{1} << 50) - b) return kNever;
  return a + b;
}

// Four header ints, one offset per string plus a closing one, then one int per character: "ab" and
// "c" need 5 + 2 + 3 = 10 ints, so 5 words.
std::int64_t string_matrix_words(const Value &v) {
  std::int64_t chars = 0;
  for (const auto &t : v.texts()) chars = add(chars, static_cast<std::int64_t>(t.size()));
  return ints_to_words(add(add(5, v.size()), chars));
}

}  // namespace

std::int64_t real_matrix_words(std::int64_t rows, std::int64_t cols) {
  constexpr std::int64_t kDimension = std::numeric_limits<std::int32_t>::max();
  if (rows < 0 || cols < 0 || rows > kDimension || cols > kDimension) return kNever;
  // The header takes 2 words, so a 3 x 2 matrix needs 8 and an empty one still needs 2.
  return add(2, rows * cols);  // below 2^62: cannot wrap
}

std::int64_t list_header_words(std::int64_t items) {
  const std::int64_t ints = add(3, items);
  // Failure is tested before rounding, since ints_to_words(-1) would give 0, which reads as a
  // valid size.
  return ints < 0 ? kNever : ints_to_words(ints);
}

std::int64_t words_needed(const Value &v) {
  switch (v.kind()) {
    case Value::Kind::Real:
      return real_matrix_words(v.rows(), v.cols());
    case Value::Kind::String:
      return string_matrix_words(v);
    case Value::Kind::List:
    case Value::Kind::TypedList: {
      std::int64_t words = list_header_words(static_cast<std::int64_t>(v.items().size()));
      // An item that cannot be measured turns the whole list into kNever. A list of one scalar
      // takes 2 header words plus 3, so 5.
      for (const auto &item : v.items()) words = add(words, words_needed(item));
      return words;
    }
    case Value::Kind::Other:
      return 3;
  }
  return kNever;
}

namespace {

// Lays `v` out at `at` within `room` words and returns words_needed(v), or
// kNever, having written nothing past `room`, when it does not fit. A list
// places each item after the words the one before used, without measuring
// every item again at every level of nesting. `complex` is set when any
// value met holds imaginary parts.
std::int64_t lay_out_counted(const Value &v, double *at, std::int64_t room, bool &complex) {
  int *h = reinterpret_cast<int *>(at);
  // Set before any size check, so a value that does not fit still reports its own imaginary parts.
  // Items after the first one that fails are not visited.
  complex = complex || v.is_complex();
  switch (v.kind()) {
    case Value::Kind::Real: {
      const std::int64_t words = real_matrix_words(v.rows(), v.cols());
      if (words < 0 || words > room) return kNever;
      lay_out_real(at, v.rows(), v.cols(), v.reals().data());
      return words;
    }
    case Value::Kind::String: {
      const std::int64_t words = string_matrix_words(v);
      if (words < 0 || words > room) return kNever;
      h[0] = host_blocks::kStringMatrix;
      h[1] = v.rows();
      h[2] = v.cols();
      h[3] = 0;
      const std::size_t count = v.texts().size();
      int *offsets = h + 4;
      int *codes = h + 5 + count;
      // Offsets are 1-based positions in codes. String i runs from offsets[i] up to, but not
      // including, offsets[i + 1]: "ab" and "c" give 1, 3, 4.
      offsets[0] = 1;
      std::size_t written = 0;
      for (std::size_t i = 0; i < count; ++i) {
        // The text's bytes and length held in locals: the stores into the
        // stack cannot be taken for writes to the string.
        const std::string &text = v.texts()[i];
        // Read as unsigned because a plain char can be negative and would index before the start
        // of the table.
        const auto *bytes = reinterpret_cast<const unsigned char *>(text.data());
        const std::size_t length = text.size();
        int *to = codes + written;
        for (std::size_t c = 0; c < length; ++c) to[c] = kCodeOfByte[bytes[c]];
        written += length;
        offsets[i + 1] = static_cast<int>(written + 1);
      }
      return words;
    }
    case Value::Kind::List:
    case Value::Kind::TypedList: {
      const auto n = static_cast<int>(v.items().size());
      const std::int64_t header = list_header_words(n);
      if (header < 0 || header > room) return kNever;
      h[0] = v.type_word();
      h[1] = n;
      double *data = at + header;
      // The 1-based word position of the next item after the header. Each new value stored is the
      // end of one item and the start of the next: two scalars of 3 words give 1, 4, 7 and a total
      // of 3 + 6 = 9 words.
      std::int64_t rel = 1;
      h[2] = 1;
      for (int i = 0; i < n; ++i) {
        const std::int64_t words = lay_out_counted(v.items()[static_cast<std::size_t>(i)],
                                                   data + rel - 1, room - header - (rel - 1),
                                                   complex);
        // The header is only partly filled at this point, so the block must not be read after a
        // failure.
        if (words < 0) return kNever;
        rel += words;
        h[3 + i] = static_cast<int>(rel);
      }
      return add(header, rel - 1);
    }
    case Value::Kind::Other:
      if (room < 3) return kNever;
      h[0] = v.type_word();
      h[1] = 1;
      h[2] = 1;
      h[3] = 0;
      at[2] = 0.0;
      return 3;
  }
  return kNever;
}

}  // namespace

// The caller must provide words_needed(v) words at `at`, because the room passed on here is
// unlimited.
void lay_out(const Value &v, double *at) {
  bool complex = false;
  lay_out_counted(v, at, std::numeric_limits<std::int64_t>::max(), complex);
}

std::int64_t lay_out_within(const Value &v, double *at, std::int64_t room, bool &complex) {
  // Cleared here because the recursion only sets it.
  complex = false;
  return lay_out_counted(v, at, room, complex);
}

void lay_out_real(double *at, int rows, int cols, const double *data) {
  int *h = reinterpret_cast<int *>(at);
  h[0] = host_blocks::kRealMatrix;
  h[1] = rows;
  h[2] = cols;
  h[3] = 0;
  const std::int64_t n = std::int64_t{rows} * cols;
  // An empty matrix never touches `data`, which may then be null.
  if (n > 0) std::memcpy(at + 2, data, static_cast<std::size_t>(n) * sizeof(double));
}

// Copies a block out into a value that no longer depends on the stack, recursing into list items.
// The block must start on a word boundary, as its elements are read as doubles.
Value read_back(const int *h) {
  switch (h[0]) {
    case host_blocks::kRealMatrix: {
      const int rows = h[1], cols = h[2];
      const auto *reals = reinterpret_cast<const double *>(h + 4);
      return Value::real(rows, cols,
                         std::vector<double>(reals, reals + std::int64_t{rows} * cols));
    }
    case host_blocks::kStringMatrix: {
      const int rows = h[1], cols = h[2];
      const std::int64_t count = std::int64_t{rows} * cols;
      const int *offsets = h + 4;
      const int *codes = h + 5 + count;
      std::vector<std::string> texts;
      for (std::int64_t i = 0; i < count; ++i) {
        std::string t;
        for (int k = offsets[i]; k < offsets[i + 1]; ++k) t.push_back(char_of_code(codes[k - 1]));
        texts.push_back(std::move(t));
      }
      return Value::strings(rows, cols, std::move(texts));
    }
    case host_blocks::kList:
    case host_blocks::kTypedList: {
      const int n = h[1];
      const auto *base = reinterpret_cast<const double *>(h) + ints_to_words(3 + n);
      std::vector<Value> items;
      for (int i = 0; i < n; ++i)
        items.push_back(read_back(reinterpret_cast<const int *>(base + h[2 + i] - 1)));
      if (h[0] == host_blocks::kList) return Value::list(std::move(items));
      // Item 0 of a typed list holds the names and is passed apart from the entries. A typed list
      // with no items gets an empty string matrix in that place.
      Value header = items.empty() ? Value::strings(0, 0, {}) : std::move(items.front());
      if (!items.empty()) items.erase(items.begin());
      return Value::typed_list_raw(std::move(header), std::move(items));
    }
    default:
      // Only the type word is kept; the contents of such a block are not read.
      return Value::other(h[0]);
  }
}

void start_real_matrix(double *at, int rows, int cols) {
  int *h = reinterpret_cast<int *>(at);
  h[0] = host_blocks::kRealMatrix;
  h[1] = rows;
  h[2] = cols;
  h[3] = 0;
  // Elements the function never stores read back as NaN instead of whatever the stack held before.
  std::fill_n(at + 2, std::int64_t{rows} * cols, std::numeric_limits<double>::quiet_NaN());
}

// Positions count from 1. The pointer returned leads into the same block, so writes through it
// change the list itself.
int *list_entry(int *header, int position) {
  if (header == nullptr) return nullptr;
  const bool is_list = header[0] == host_blocks::kList || header[0] == host_blocks::kTypedList ||
                       header[0] == 17;
  if (!is_list || position < 1 || position > header[1]) return nullptr;
  const int n = header[1];
  auto *base = reinterpret_cast<double *>(header) + ints_to_words(3 + n);
  return reinterpret_cast<int *>(base + header[2 + position - 1] - 1);
}

// Returns the position to pass to list_entry, 0 when the field is absent, or -1 when the block is
// not a typed list headed by a string matrix.
int field_entry(int *header, const char *field) {
  if (header == nullptr || (header[0] != host_blocks::kTypedList && header[0] != 17)) return -1;
  const int entries = header[1];
  const int *names = list_entry(header, 1);
  if (names == nullptr || names[0] != host_blocks::kStringMatrix) return -1;
  const std::int64_t count = std::int64_t{names[1]} * names[2];
  const int *offsets = names + 4;
  const int *codes = names + 5 + count;
  const std::size_t field_length = std::strlen(field);
  // String 0 is the type name, so the search starts at 1. With names "T", "a", "b", field "b" is i
  // = 2 and its value is entry 3, because entry 1 is the names themselves.
  for (std::int64_t i = 1; i < count; ++i) {
    const int begin = offsets[i], end = offsets[i + 1];
    if (static_cast<std::size_t>(end - begin) != field_length) continue;
    bool same = true;
    for (int c = 0; c < end - begin && same; ++c)
      same = char_of_code(codes[begin - 1 + c]) == field[c];
    // Field i (string i + 1) is entry i + 1; a name without a value is absent.
    if (same) return i + 1 <= entries ? static_cast<int>(i + 1) : 0;
  }
  return 0;
}

// Writes exactly n characters and no terminating NUL.
void codes_to_text(int n, const int *codes, char *text) {
  for (int i = 0; i < n; ++i) text[i] = char_of_code(codes[i]);
}

}  // namespace ovrin::host::core
