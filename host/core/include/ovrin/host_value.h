// Host values: the real matrices, string matrices, lists and typed lists
// that a host passes to the library and gets back, and the host's character
// codes. Shared by every host (the embedded one and the Scilab bridge).
#ifndef OVRIN_HOST_VALUE_H
#define OVRIN_HOST_VALUE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__GNUC__)
#define OVRIN_HOST_API __attribute__((visibility("default")))
#else
#define OVRIN_HOST_API
#endif

namespace ovrin::host {

// A host value: real matrix, string matrix, list, typed list, or a value of
// another host type (kept with its own type word so the library refuses it).
class OVRIN_HOST_API Value {
 public:
  enum class Kind { Real, String, List, TypedList, Other };

  Value();  // the empty real matrix

  static Value real(int rows, int cols, std::vector<double> column_major);
  static Value scalar(double v);
  static Value row(std::vector<double> v);
  static Value column(std::vector<double> v);
  static Value empty();
  // A complex matrix: the host refuses it at the call boundary.
  static Value complex(int rows, int cols, std::vector<double> re,
                       std::vector<double> im);
  static Value string(std::string text);  // a 1 x 1 string matrix
  static Value strings(int rows, int cols, std::vector<std::string> column_major);
  static Value list(std::vector<Value> items);
  // A typed list whose entry 1 is [type, field names...] and whose entries
  // 2.. are the field values, in order.
  static Value typed_list(std::string type,
                          std::vector<std::pair<std::string, Value>> fields);
  // A typed list with an arbitrary header and entries (for malformed lists:
  // fewer values than field names, a header that is not a string row, ...).
  static Value typed_list_raw(Value header, std::vector<Value> entries);
  // A value of another host type (4 boolean, 8 integer, 13 function, ...).
  static Value other(int type_word);

  Kind kind() const { return kind_; }
  bool is_complex() const { return !imag_.empty(); }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  std::int64_t size() const { return std::int64_t{rows_} * cols_; }
  int type_word() const { return type_word_; }

  // Real matrices.
  const std::vector<double> &reals() const { return reals_; }
  const std::vector<double> &imag() const { return imag_; }
  double at(int i, int j = 0) const;  // 0-based row and column
  // String matrices.
  const std::vector<std::string> &texts() const { return texts_; }
  // Lists and typed lists: every entry (for a typed list, entry 0 is the
  // header string matrix).
  const std::vector<Value> &items() const { return items_; }
  std::vector<Value> &items() { return items_; }
  // Typed lists: the value of a field, or nullptr.
  const Value *field(std::string_view name) const;
  Value *field(std::string_view name);
  // Typed lists: sets a field (added at the end when absent).
  void set_field(std::string_view name, Value v);
  // Typed lists: removes a field and its value when present.
  void remove_field(std::string_view name);

  bool operator==(const Value &other) const = default;

 private:
  Kind kind_ = Kind::Real;
  int rows_ = 0;
  int cols_ = 0;
  int type_word_ = 1;
  std::vector<double> reals_;
  std::vector<double> imag_;
  std::vector<std::string> texts_;
  std::vector<Value> items_;
};

// The host's character codes: digits 0..9, 'a'..'z' 10..35, 'A'..'Z'
// -10..-35, every other byte b as 100 + b.
OVRIN_HOST_API int char_to_code(unsigned char c);
OVRIN_HOST_API char code_to_char(int code);

}  // namespace ovrin::host

#endif
