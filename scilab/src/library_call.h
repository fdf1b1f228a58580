// One call of a library host function inside the bridge: the arguments laid
// out in the stack area, the old host protocol run through libovrin_, and
// the named outputs left in the area until the call ends.
#ifndef OVRIN_SCILAB_LIBRARY_CALL_H
#define OVRIN_SCILAB_LIBRARY_CALL_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "call_state.h"
#include "ovrin/host_value.h"
#include "value_conversion.h"

namespace ovrin::bridge {

// Number of the library host function `name` (1 to 20), or nothing.
std::optional<int> library_function_number(std::string_view name);

// An argument of a library call: a host value, or (from the gateway) a
// real matrix still in Scilab's memory.
struct CallArgument {
  const host::Value *value = nullptr;
  RealView real;
};

// The results of flsencode: the seven encoded arrays.
inline constexpr int kEncodedResults = 7;

// Starts the call and lays the arguments out as variables 1, 2, ...; when
// one does not fit, ends the call and returns the message to raise.
std::optional<std::string> start_library_call(const std::string &fname, int number,
                                              const std::vector<CallArgument> &args, int outputs);
std::optional<std::string> start_library_call(const std::string &fname, int number,
                                              const std::vector<host::Value> &args, int outputs);

// Runs the interface function; the first message it raised, if any (the
// library raises one per failure; a second could only repeat the cause).
std::optional<RaisedMessage> run_library_call();

// Header of the real matrix named as output j of the call, or nullptr
// (also for j outside the output table).
const int *named_real_output(int j);

}  // namespace ovrin::bridge

#endif
