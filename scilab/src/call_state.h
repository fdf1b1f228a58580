// The Scilab bridge's side of a host call: its work area (the stack block
// the library reads, laid out by the host core), how much of it a call may
// use, and the messages raised so far.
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

#include "ovrin/host_core/call_area.h"
#include "ovrin/host_core/refusals.h"

namespace ovrin::bridge {

struct RaisedMessage {
  int number;
  std::string text;
  bool operator==(const RaisedMessage &) const = default;
};

// Size of the work area in 8-byte words, fixed when the toolbox is built.
std::int64_t stack_words();
// The setting that lets a user change the words a call may use.
inline constexpr const char *kWorkAreaSetting = "OVRIN_SCILAB_WORK_AREA_WORDS";
// Words a call started now may use: the setting's value when it is a
// positive number (at most stack_words()), else kDefaultUsableWords.
std::int64_t usable_words();
inline constexpr std::int64_t kDefaultUsableWords = 67108864;  // 512 MB

// Starts a call of host function `fname` with `arguments` arguments and
// `outputs` requested results: the core's call area over the usable words,
// and no messages yet.
void begin_call(const std::string &fname, int function_number, int arguments, int outputs);
// Ends the call: later messages belong to no call (block routines).
void end_call();

// Records a message. During a call it belongs to the call; otherwise it
// waits for the block wrappers (block routines run outside any call).
void raise_message(int number, std::string text);
const std::vector<RaisedMessage> &call_messages();
std::vector<RaisedMessage> take_block_messages();

}  // namespace ovrin::bridge

#endif
