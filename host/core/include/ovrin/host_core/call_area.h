// The state of the host call in progress, shared by every host: which part
// of the stack area (the `stack_` block the host defines) holds each
// variable, where free space begins, and how much of the area the call may
// use. Each host lays its arguments out here and reads its results back.
#ifndef OVRIN_HOST_CORE_CALL_AREA_H
#define OVRIN_HOST_CORE_CALL_AREA_H

#include <cstdint>
#include <string>

namespace ovrin::host::core {

// Entries of the output table, and variable numbers, a call may use.
inline constexpr int kMaxOutputs = 32;
inline constexpr int kMaxVariables = 4096;

// Starts a call of host function `fname` (number `function_number`) with
// `arguments` arguments and `outputs` requested results (at least 1) that
// may use the first `usable_words` words of the area: clears the variables
// and the output table and fills the function number and counts.
void begin_call(std::string fname, int function_number, int arguments, int outputs,
                std::int64_t usable_words);
// Ends the call: later operations belong to no call.
void end_call();
bool call_active();
// The name of the call in progress, or "(no call)".
const char *call_name();
// Renames the call in progress (the library names the function it runs).
void rename_call(const char *fname);

// Reserves `words` at the top for variable `number` (which may replace an
// earlier one); the word offset, or -1 when it does not fit.
std::int64_t reserve_variable(int number, std::int64_t words);
// Reserves scratch words at the top that belong to no variable; -1 when
// they do not fit.
std::int64_t reserve_scratch(std::int64_t words);
// Words still free for the call, and the offset of the first of them (where
// the next reservation starts).
std::int64_t free_words();
std::int64_t first_free_word();
// Word offset of variable `number`, or -1 when it does not exist.
std::int64_t variable_offset(int number);
// Header of variable `number`, or nullptr.
int *variable_header(int number);
int *header_at(std::int64_t offset);
// A header of type 0, refused by every reader, for lookups that find
// nothing: the library never follows a dangling address.
int *null_header();

}  // namespace ovrin::host::core

#endif
