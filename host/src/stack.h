// The embedded host's data blocks and the state of the call in progress:
// which stack region holds each variable, and where free space begins.
#ifndef OVRIN_HOST_STACK_H
#define OVRIN_HOST_STACK_H

#include <cstdint>
#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::host::detail {

inline constexpr int kMaxOutputs = 32;
inline constexpr int kMaxVariables = 4096;

struct Variable {
  std::int64_t offset = -1;  // in 8-byte words from the start of the stack
  std::int64_t words = 0;
};

struct CallState {
  bool active = false;
  std::string fname;
  int arguments = 0;
  std::vector<Variable> variables;  // index = variable number
  std::int64_t top = 0;             // first free word
};

CallState &call_state();
std::int64_t stack_limit();  // words usable by the current call
void set_stack_limit_words(std::size_t words);
std::size_t stack_words();   // built-in size

// A header of type 0 that every reader refuses; returned for lookups that
// find nothing, so the library never follows a dangling address.
int *null_header();

int *header_at(std::int64_t offset);

// Reserves `words` at the top for variable `number`; -1 when it does not fit.
std::int64_t reserve(int number, std::int64_t words);

}  // namespace ovrin::host::detail

#endif
