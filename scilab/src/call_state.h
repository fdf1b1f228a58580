// The state of the host call in progress inside the Scilab bridge: where each
// variable lies in the bridge's stack area, where free space begins, and the
// messages raised so far.
//
// Scilab 6 has no stack of its own any more, so the bridge keeps one: the
// arguments are laid out there in the header formats the library reads, the
// library creates its results there, and the gateway copies the named results
// out as Scilab values once the interface function has returned.
#ifndef OVRIN_SCILAB_CALL_STATE_H
#define OVRIN_SCILAB_CALL_STATE_H

#include <cstdint>
#include <string>
#include <vector>

namespace ovrin::bridge {

// Error numbers of the messages the bridge raises in Scilab. The library's
// Scierror calls keep their own number (999); a direct message (erro_) has
// no number of its own and is raised as 9999, the number Scilab gives it.
inline constexpr int kDirectMessageNumber = 9999;
inline constexpr int kInputCountNumber = 77;
inline constexpr int kOutputCountNumber = 78;
inline constexpr int kBridgeMessageNumber = 999;

inline constexpr int kMaxOutputs = 32;
inline constexpr int kMaxVariables = 4096;

struct RaisedMessage {
  int number;
  std::string text;
  bool operator==(const RaisedMessage &) const = default;
};

// Size of the stack area in 8-byte words.
std::int64_t stack_words();

// Starts a call of host function `fname` with `arguments` arguments and
// `outputs` requested results (at least 1): clears the variables, the output
// table and the messages, and fills the function number and counts.
void begin_call(const std::string &fname, int function_number, int arguments, int outputs);
// Ends the call: later messages belong to no call (block routines).
void end_call();
bool call_active();
const std::string &call_name();

// Reserves `words` at the top of the area for variable `number` (which may
// replace an earlier one); the word offset, or -1 when it does not fit.
std::int64_t reserve_variable(int number, std::int64_t words);
// Reserves scratch words at the top that belong to no variable; -1 when they
// do not fit.
std::int64_t reserve_scratch(std::int64_t words);
// Header of variable `number`, or nullptr when it does not exist.
int *variable_header(int number);
// Word offset of variable `number`, or -1.
std::int64_t variable_offset(int number);
int *header_at(std::int64_t offset);
// A header of type 0, refused by every reader, for lookups that find
// nothing; the library never follows a dangling address.
int *null_header();

// Records a message. During a call it belongs to the call; otherwise it
// waits for the block wrappers (block routines run outside any call).
void raise_message(int number, std::string text);
const std::vector<RaisedMessage> &call_messages();
std::vector<RaisedMessage> take_block_messages();

}  // namespace ovrin::bridge

#endif
