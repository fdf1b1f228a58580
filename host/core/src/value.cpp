/*
 * Builds, reads and edits host values: real and complex matrices, string matrices, lists and typed
 * lists. The static builders check sizes and set the kind and type word together. Matrices are
 * stored by columns. A typed list keeps its names in item 0, as a string matrix that starts with
 * the type name, so the name at index i belongs to the item at index i. The field functions rely
 * on that pairing and edit both sides together.
 */
#include <algorithm>
#include <stdexcept>

#include "ovrin/host_value.h"

namespace ovrin::host {

Value::Value() = default;

Value Value::real(int rows, int cols, std::vector<double> column_major) {
  // The product is taken in 64 bits, so large dimensions cannot wrap round to match a small
  // vector.
  if (rows < 0 || cols < 0 ||
      static_cast<std::int64_t>(column_major.size()) != std::int64_t{rows} * cols)
    throw std::invalid_argument("Value::real: size does not match rows x cols");
  Value v;
  v.rows_ = rows;
  v.cols_ = cols;
  v.reals_ = std::move(column_major);
  return v;
}

Value Value::scalar(double x) { return real(1, 1, {x}); }

// An empty vector gives a 0 x 0 matrix, not 1 x 0; column does the same.
Value Value::row(std::vector<double> x) {
  const int n = static_cast<int>(x.size());
  return real(n == 0 ? 0 : 1, n, std::move(x));
}

Value Value::column(std::vector<double> x) {
  const int n = static_cast<int>(x.size());
  return real(n, n == 0 ? 0 : 1, std::move(x));
}

Value Value::empty() { return Value(); }

Value Value::complex(int rows, int cols, std::vector<double> re,
                     std::vector<double> im) {
  // Comparing the parts with each other is enough, since real() then checks `re` against rows x
  // cols.
  if (re.size() != im.size())
    throw std::invalid_argument("Value::complex: parts differ in size");
  Value v = real(rows, cols, std::move(re));
  v.imag_ = std::move(im);
  if (v.imag_.empty()) v.imag_.push_back(0.0);  // marks the value as complex
  return v;
}

Value Value::string(std::string text) { return strings(1, 1, {std::move(text)}); }

Value Value::strings(int rows, int cols, std::vector<std::string> column_major) {
  if (rows < 0 || cols < 0 ||
      static_cast<std::int64_t>(column_major.size()) != std::int64_t{rows} * cols)
    throw std::invalid_argument("Value::strings: size does not match rows x cols");
  Value v;
  v.kind_ = Kind::String;
  v.type_word_ = 10;
  v.rows_ = rows;
  v.cols_ = cols;
  v.texts_ = std::move(column_major);
  return v;
}

Value Value::list(std::vector<Value> items) {
  Value v;
  v.kind_ = Kind::List;
  v.type_word_ = 15;
  v.items_ = std::move(items);
  return v;
}

// The type name goes in front of the field names, which shifts them by one to line up with the
// items once the header sits at index 0.
Value Value::typed_list(std::string type,
                        std::vector<std::pair<std::string, Value>> fields) {
  std::vector<std::string> names{std::move(type)};
  std::vector<Value> entries;
  for (auto &[name, value] : fields) {
    names.push_back(name);
    entries.push_back(std::move(value));
  }
  // Counted before the call, because `names` may be moved from before the other arguments are
  // evaluated.
  const int n = static_cast<int>(names.size());
  return typed_list_raw(strings(1, n, std::move(names)), std::move(entries));
}

// The header is stored unchecked, so it need not be a string matrix; field_index tests its kind
// before reading names.
Value Value::typed_list_raw(Value header, std::vector<Value> entries) {
  Value v;
  v.kind_ = Kind::TypedList;
  v.type_word_ = 16;
  v.items_.reserve(entries.size() + 1);
  v.items_.push_back(std::move(header));
  for (auto &e : entries) v.items_.push_back(std::move(e));
  return v;
}

Value Value::other(int type_word) {
  // The kinds the host lays out itself have builders of their own; an
  // "other" value with their type word would claim a layout it lacks.
  if (type_word == 1 || type_word == 10 || type_word == 15 || type_word == 16)
    throw std::invalid_argument("Value::other: use the builder of that kind");
  Value v;
  v.kind_ = Kind::Other;
  v.type_word_ = type_word;
  v.rows_ = 1;
  v.cols_ = 1;
  return v;
}

// Indices count from 0. In a 3 x 2 matrix, at(1, 1) reads element 1 * 3 + 1 = 4. For a complex
// value this is the real part.
double Value::at(int i, int j) const {
  if (kind_ != Kind::Real || i < 0 || j < 0 || i >= rows_ || j >= cols_)
    throw std::out_of_range("Value::at");
  return reals_[static_cast<std::size_t>(j) * static_cast<std::size_t>(rows_) +
                static_cast<std::size_t>(i)];
}

namespace {
// Entry index of a field in a typed list's header, or 0.
std::size_t field_index(const std::vector<Value> &items, std::string_view name) {
  // Index 0 is the header itself, so it is free to mean "not found".
  if (items.empty() || items[0].kind() != Value::Kind::String) return 0;
  const auto &names = items[0].texts();
  for (std::size_t i = 1; i < names.size(); ++i)
    if (names[i] == name) return i < items.size() ? i : 0;
  return 0;
}
}  // namespace

// The pointer leads into the list's own storage, so adding or removing a field can invalidate it.
const Value *Value::field(std::string_view name) const {
  if (kind_ != Kind::TypedList) return nullptr;
  const std::size_t i = field_index(items_, name);
  return i == 0 ? nullptr : &items_[i];
}

Value *Value::field(std::string_view name) {
  // as_const selects the const overload; without it this function would call itself.
  return const_cast<Value *>(std::as_const(*this).field(name));
}

// Replaces the value of an existing field, or appends a new name and value at the end.
void Value::set_field(std::string_view name, Value v) {
  if (kind_ != Kind::TypedList) throw std::logic_error("set_field: not a typed list");
  if (Value *f = field(name)) {
    *f = std::move(v);
    return;
  }
  Value &header = items_[0];
  std::vector<std::string> names = header.texts();
  // Values must line up with names: drop names that have no value.
  names.resize(std::min(names.size(), items_.size()));
  // With names "T", "a", "b" and a value only for "a", "b" has been dropped, so the new name takes
  // index 2, where its value is appended below.
  names.emplace_back(name);
  const int count = static_cast<int>(names.size());  // before names is moved from
  header = strings(1, count, std::move(names));
  items_.push_back(std::move(v));
}

// Does nothing for other kinds or an absent field. The name and the value go from the same index,
// so later fields move down together and stay paired.
void Value::remove_field(std::string_view name) {
  if (kind_ != Kind::TypedList) return;
  const std::size_t i = field_index(items_, name);
  if (i == 0) return;
  std::vector<std::string> names = items_[0].texts();
  names.erase(names.begin() + static_cast<std::ptrdiff_t>(i));
  const int count = static_cast<int>(names.size());  // before names is moved from
  items_[0] = strings(1, count, std::move(names));
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace ovrin::host
