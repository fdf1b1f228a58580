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

#include "ovrin/host_value.h"

namespace ovrin::host {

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
  // The same call on arguments that stay the caller's: nothing of them is
  // copied or freed during the call (a timing loop frees them off the clock,
  // as a host whose values already live on its stack never frees them).
  CallResult call_on(std::string_view name, std::span<const Value> args, int nout = 1);

  // The twenty host function names, in function-number order.
  static std::span<const std::string_view> function_names();
  static std::optional<int> function_number(std::string_view name);

  // Limits the stack to `words` 8-byte words (at most the built-in size), to
  // exercise the refusal of variables that do not fit. 0 restores the full
  // size.
  static void set_stack_limit(std::size_t words);
  static std::size_t stack_capacity();

 private:
  CallResult call_values(int number, std::span<const Value> args, int nout);

  EntryPoint entry_;
};

// Messages raised outside any host call (direct calls of numeric routines),
// in order; taking them clears the log.
OVRIN_HOST_API std::vector<Message> take_messages();

}  // namespace ovrin::host

#endif
