// The embedded host: a small stand-in for the numerical environment that
// loads libovrin. It defines every host operation and data block the library
// imports, and offers this C++ API to build host values, call a host
// function by name or by number, and get back the named outputs or the
// messages the call raised.
//
// The host runs one call at a time (calls are serialised by a lock).
#ifndef OVRIN_HOST_HOST_H
#define OVRIN_HOST_HOST_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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

// How a message reached the host.
enum class Channel {
  Scierror,  // the library's formatted channel (coded and gateway messages)
  Direct,    // the library's direct channel (erro_): text and length
  Host,      // the host's own message (counts, kinds, sizes)
};

struct OVRIN_HOST_API Message {
  Channel channel;
  int number;         // error number (999 for the library's Scierror, 9999 direct)
  std::string text;   // the message as shown
  std::size_t length; // the length passed along with a direct message
  bool operator==(const Message &) const = default;
};

struct OVRIN_HOST_API CallResult {
  // One slot per requested output (at least one); empty where the call named
  // no variable.
  std::vector<std::optional<Value>> outputs;
  std::vector<Message> messages;

  bool ok() const;                  // no message and every output named
  bool named_nothing() const;       // no output named at all
  const Value &output(std::size_t j = 0) const;  // throws when not named
};

// The entry point the host calls after leaving the function number in its
// common block (libovrin_).
using EntryPoint = int (*)();

class OVRIN_HOST_API Host {
 public:
  explicit Host(EntryPoint entry);

  // Calls a host function by its registered name or by its number (from 1).
  // `nout` is the number of requested outputs; 0 counts as 1.
  CallResult call(std::string_view name, std::vector<Value> args, int nout = 1);
  CallResult call_number(int number, std::vector<Value> args, int nout = 1);

  // The twenty host function names, in function-number order.
  static std::span<const std::string_view> function_names();
  static std::optional<int> function_number(std::string_view name);

  // Limits the stack to `words` 8-byte words (at most the built-in size), to
  // exercise the refusal of variables that do not fit. 0 restores the full
  // size.
  static void set_stack_limit(std::size_t words);
  static std::size_t stack_capacity();

 private:
  EntryPoint entry_;
};

// Messages raised outside any host call (direct calls of numeric routines),
// in order; taking them clears the log.
OVRIN_HOST_API std::vector<Message> take_messages();

// The host's character codes: digits 0..9, 'a'..'z' 10..35, 'A'..'Z'
// -10..-35, every other byte b as 100 + b.
OVRIN_HOST_API int char_to_code(unsigned char c);
OVRIN_HOST_API char code_to_char(int code);

}  // namespace ovrin::host

#endif
