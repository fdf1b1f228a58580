// C interface to host values and host calls (see ovrin/host_c.h): opaque
// handles over Value and CallResult. Nothing throws across this boundary; a
// bad argument or a failed allocation gives NULL.
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ovrin/host.h"
#include "ovrin/host_c.h"

// Each handle owns its Value outright: handles passed as list items, fields or call arguments are
// copied, so the caller still has to free them separately.
struct ovrin_host_value {
  ovrin::host::Value value;
};

struct ovrin_host_result {
  ovrin::host::CallResult result;
};

namespace {

using ovrin::host::Value;

// Runs a builder, turning any exception into NULL.
template <typename Build>
ovrin_host_value *make_value(Build build) noexcept {
  // Both the builder and the allocation run inside the try, so a failure in either leaves through
  // the same NULL return and no half-built handle remains.
  try {
    return new ovrin_host_value{build()};
  } catch (...) {
    return nullptr;
  }
}

// Copies count handles into values; false when the array or a handle is NULL.
bool copy_values(int count, ovrin_host_value *const *items, std::vector<Value> &out) {
  // A negative count is refused before the cast to size_t, which would turn it into an enormous
  // reservation. A NULL array is fine when count is 0. On false, out may already hold the items
  // before the bad one, so callers drop it.
  if (count < 0 || (count > 0 && items == nullptr)) return false;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (items[i] == nullptr) return false;
    out.push_back(items[i]->value);
  }
  return true;
}

const ovrin::host::Message *message_at(const ovrin_host_result *r, int i) {
  // The sign test comes first because the cast would turn -1 into a huge index. The pointer
  // returned points into the result and dies with it.
  if (r == nullptr || i < 0 || static_cast<std::size_t>(i) >= r->result.messages.size())
    return nullptr;
  return &r->result.messages[static_cast<std::size_t>(i)];
}

}  // namespace

extern "C" {

// Returns the full length, not the number of bytes copied, so a caller can detect truncation: a
// 10-character message with size 4 stores 3 characters and a NUL, and returns 10. A NULL buffer or
// size 0 just asks for the length. A missing message stores an empty string and returns -1, which
// sets it apart from an empty message that returns 0.
int ovrin_host_copy_message(int i, char *buffer, size_t size) {
  const bool present = i >= 0 && i < ovrin_host_message_count();
  const char *text = present ? ovrin_host_message(i) : "";
  const std::size_t length = std::strlen(text);
  if (buffer != nullptr && size > 0) {
    const std::size_t n = std::min(length, size - 1);
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
  }
  if (!present) return -1;
  return static_cast<int>(std::min<std::size_t>(length, 2147483647));
}

ovrin_host_value *ovrin_host_real(int rows, int cols, const double *data) {
  if (rows < 0 || cols < 0) return nullptr;
  // Multiplied in 64 bits because two valid ints can overflow one: 65536 x 65536 is 4294967296. A
  // zero dimension makes count 0, and data may then be NULL.
  const std::int64_t count = std::int64_t{rows} * cols;
  if (count > 0 && data == nullptr) return nullptr;
  return make_value([&] {
    return Value::real(rows, cols,
                       std::vector<double>(data, data + static_cast<std::size_t>(count)));
  });
}

ovrin_host_value *ovrin_host_string(const char *text) {
  if (text == nullptr) return nullptr;
  return make_value([&] { return Value::string(text); });
}

ovrin_host_value *ovrin_host_list(int count, ovrin_host_value *const *items) {
  return make_value([&]() -> Value {
    std::vector<Value> values;
    // The builder can only return a Value, so a refused item is reported by throwing, which
    // make_value turns into NULL.
    if (!copy_values(count, items, values)) throw std::invalid_argument("list items");
    return Value::list(std::move(values));
  });
}

ovrin_host_value *ovrin_host_typed_list(const char *type, int count,
                                        const char *const *names,
                                        ovrin_host_value *const *values) {
  return make_value([&]() -> Value {
    std::vector<Value> copies;
    // The names array is checked here, each name in the loop below. A negative count passes the
    // names test but is refused by copy_values, so copies.size() equals count once this check is
    // passed.
    if (type == nullptr || (count > 0 && names == nullptr) ||
        !copy_values(count, values, copies))
      throw std::invalid_argument("typed list fields");
    std::vector<std::pair<std::string, Value>> fields;
    fields.reserve(copies.size());
    for (std::size_t i = 0; i < copies.size(); ++i) {
      if (names[i] == nullptr) throw std::invalid_argument("field name");
      // The name is copied into a std::string, while the value is moved because copies is already
      // a private duplicate of the caller's handles.
      fields.emplace_back(names[i], std::move(copies[i]));
    }
    return Value::typed_list(type, std::move(fields));
  });
}

void ovrin_host_free_value(ovrin_host_value *value) { delete value; }

ovrin_host_result *ovrin_host_call(ovrin_host_entry entry, const char *name, int nargs,
                                   ovrin_host_value *const *args, int nout) {
  // NULL from this function means a bad argument or an exception. A call that completes gives a
  // handle, and ovrin_host_result_ok tells whether it succeeded.
  if (entry == nullptr || name == nullptr) return nullptr;
  try {
    std::vector<Value> values;
    if (!copy_values(nargs, args, values)) return nullptr;
    ovrin::host::Host host(entry);
    return new ovrin_host_result{host.call(name, std::move(values), nout)};
  } catch (...) {
    return nullptr;
  }
}

int ovrin_host_result_ok(const ovrin_host_result *result) {
  return result != nullptr && result->result.ok() ? 1 : 0;
}

int ovrin_host_result_real(const ovrin_host_result *result, int j, int *rows, int *cols,
                           const double **data) {
  if (result == nullptr || j < 0 || static_cast<std::size_t>(j) >= result->result.outputs.size())
    return -1;
  const auto &output = result->result.outputs[static_cast<std::size_t>(j)];
  // The output slot may be empty, so it is tested before its kind is read. Complex matrices are
  // refused because the signature has room for one data array only. Every refusal comes before the
  // first write, leaving the caller's variables untouched.
  if (!output || output->kind() != Value::Kind::Real || output->is_complex()) return -1;
  if (rows != nullptr) *rows = output->rows();
  if (cols != nullptr) *cols = output->cols();
  if (data != nullptr) *data = output->reals().data();
  return 0;
}

int ovrin_host_result_message_count(const ovrin_host_result *result) {
  return result == nullptr ? 0 : static_cast<int>(result->result.messages.size());
}

const char *ovrin_host_result_message(const ovrin_host_result *result, int i) {
  const auto *m = message_at(result, i);
  // The text belongs to the result and must not be used after ovrin_host_free_result. A bad index
  // gives an empty string, so use the message count to tell it from an empty message.
  return m == nullptr ? "" : m->text.c_str();
}

int ovrin_host_result_message_number(const ovrin_host_result *result, int i) {
  const auto *m = message_at(result, i);
  return m == nullptr ? 0 : m->number;
}

void ovrin_host_free_result(ovrin_host_result *result) { delete result; }

}  // extern "C"
