// The messages with which a host refuses a call, one table for every host,
// in the wording and with the error numbers a Scilab user sees.
#ifndef OVRIN_HOST_CORE_REFUSALS_H
#define OVRIN_HOST_CORE_REFUSALS_H

#include <cstdarg>
#include <span>
#include <string>

namespace ovrin::host::core {

enum class Refusal {
  InputCount,           // name, expected
  InputCountRange,      // name, min, max
  OutputCount,          // name, expected
  OutputCountRange,     // name, min, max
  MissingArgument,      // name, k
  RealMatrixExpected,   // name, k
  SingleStringExpected, // name, k
  UnreadableArgument,   // name, k, why
  ArgumentDoesNotFit,   // name, k
  ResultDoesNotFit,     // name, rows, cols
  UnsupportedArgumentKind,  // name, type letter
  UnsupportedResultKind,    // name, type letter
  ImpossibleResult,     // name, k, rows, cols
  NoCallInProgress,     // (nothing)
  TooManyArguments,     // name
  FunctionNotAvailable, // name
  UnknownFunction,      // name (the embedded host's call by name)
  OutputNotProduced,    // name, j
  OutputNotCreated,     // name, j
  NotEnoughMemory,      // name
};

struct RefusalEntry {
  Refusal refusal;
  int number;          // the error number raised with it
  const char *format;  // printf format of the text, arguments as listed above
};

// Error numbers Scilab gives to count errors; every other refusal is 999.
inline constexpr int kInputCountNumber = 77;
inline constexpr int kOutputCountNumber = 78;
inline constexpr int kRefusalNumber = 999;
// The number of a direct message (erro_), which carries none of its own.
inline constexpr int kDirectMessageNumber = 9999;

// Why an argument that holds a complex number is refused (UnreadableArgument).
inline constexpr const char *kComplexReason = "complex values are not supported";

std::span<const RefusalEntry> refusal_table();
const RefusalEntry &refusal_entry(Refusal r);
// The text of refusal `r` with its arguments.
std::string refusal_text(Refusal r, ...);
std::string refusal_vtext(Refusal r, va_list args);

// printf-style formatting into a std::string.
std::string format_text(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_text(const char *fmt, va_list args);

}  // namespace ovrin::host::core

#endif
