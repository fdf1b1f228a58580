#include "stack.h"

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

constexpr std::int64_t kNever = -1;

std::int64_t ints_to_words(std::int64_t ints) { return (ints + 1) / 2; }

std::int64_t add(std::int64_t a, std::int64_t b) {
  if (a < 0 || b < 0) return kNever;
  if (a > (std::int64_t{1} << 50) - b) return kNever;
  return a + b;
}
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

std::int64_t words_needed(const Value &v) {
  switch (v.kind()) {
    case Value::Kind::Real:
      return add(2, v.size());
    case Value::Kind::String: {
      std::int64_t chars = 0;
      for (const auto &t : v.texts()) chars = add(chars, static_cast<std::int64_t>(t.size()));
      return ints_to_words(add(add(5, v.size()), chars));
    }
    case Value::Kind::List:
    case Value::Kind::TypedList: {
      const auto n = static_cast<std::int64_t>(v.items().size());
      std::int64_t words = ints_to_words(3 + n);
      for (const auto &item : v.items()) words = add(words, words_needed(item));
      return words;
    }
    case Value::Kind::Other:
      return 3;
  }
  return kNever;
}

void lay_out(const Value &v, std::int64_t offset) {
  int *h = header_at(offset);
  switch (v.kind()) {
    case Value::Kind::Real: {
      h[0] = host_blocks::kRealMatrix;
      h[1] = v.rows();
      h[2] = v.cols();
      h[3] = 0;
      if (!v.reals().empty())
        std::memcpy(stack_ + offset + 2, v.reals().data(), v.reals().size() * sizeof(double));
      return;
    }
    case Value::Kind::String: {
      h[0] = host_blocks::kStringMatrix;
      h[1] = v.rows();
      h[2] = v.cols();
      h[3] = 0;
      const std::size_t count = v.texts().size();
      int *offsets = h + 4;
      int *codes = h + 5 + count;
      offsets[0] = 1;
      std::size_t at = 0;
      for (std::size_t i = 0; i < count; ++i) {
        for (unsigned char c : v.texts()[i]) codes[at++] = char_to_code(c);
        offsets[i + 1] = static_cast<int>(at + 1);
      }
      return;
    }
    case Value::Kind::List:
    case Value::Kind::TypedList: {
      const auto n = static_cast<int>(v.items().size());
      h[0] = v.type_word();
      h[1] = n;
      const std::int64_t data = offset + ints_to_words(3 + n);
      std::int64_t rel = 1;
      h[2] = 1;
      for (int i = 0; i < n; ++i) {
        const Value &item = v.items()[static_cast<std::size_t>(i)];
        lay_out(item, data + rel - 1);
        rel += words_needed(item);
        h[3 + i] = static_cast<int>(rel);
      }
      return;
    }
    case Value::Kind::Other:
      h[0] = v.type_word();
      h[1] = 1;
      h[2] = 1;
      h[3] = 0;
      stack_[offset + 2] = 0.0;
      return;
  }
}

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
        for (int k = offsets[i]; k < offsets[i + 1]; ++k) t.push_back(code_to_char(codes[k - 1]));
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
      Value header = items.empty() ? Value::strings(0, 0, {}) : std::move(items.front());
      if (!items.empty()) items.erase(items.begin());
      return Value::typed_list_raw(std::move(header), std::move(items));
    }
    default:
      return Value::other(h[0]);
  }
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
