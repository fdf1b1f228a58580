/*
 * Holds the number and wording of the host's refusals in one table and formats them printf-style.
 * A caller names a Refusal and passes the values its format needs; the entry is looked up and the
 * text built by vformat_text, which the variadic functions share.
 */
#include "ovrin/host_core/refusals.h"

#include <cstdio>
#include <stdexcept>

namespace ovrin::host::core {
namespace {

// Each format is a contract with the code that raises it: ResultDoesNotFit, for example, takes the
// function name, then rows, then columns. Changing the conversions here means changing those calls
// too.
constexpr RefusalEntry kRefusals[] = {
    {Refusal::InputCount, kInputCountNumber,
     "%s: Wrong number of input argument(s): %d expected."},
    {Refusal::InputCountRange, kInputCountNumber,
     "%s: Wrong number of input argument(s): %d to %d expected."},
    {Refusal::OutputCount, kOutputCountNumber,
     "%s: Wrong number of output argument(s): %d expected."},
    {Refusal::OutputCountRange, kOutputCountNumber,
     "%s: Wrong number of output argument(s): %d to %d expected."},
    {Refusal::MissingArgument, kRefusalNumber, "%s: Input argument #%d is missing."},
    {Refusal::RealMatrixExpected, kRefusalNumber,
     "%s: Wrong type for input argument #%d: A real matrix expected."},
    {Refusal::SingleStringExpected, kRefusalNumber,
     "%s: Wrong type for input argument #%d: A single string expected."},
    {Refusal::UnreadableArgument, kRefusalNumber, "%s: Wrong type for input argument #%d: %s."},
    {Refusal::ArgumentDoesNotFit, kRefusalNumber,
     "%s: Not enough room in the toolbox work area for input argument #%d."},
    {Refusal::ResultDoesNotFit, kRefusalNumber,
     "%s: Not enough room in the toolbox work area for a %d x %d result."},
    {Refusal::UnsupportedArgumentKind, kRefusalNumber, "%s: getrhsvar_: unsupported type \"%c\"."},
    {Refusal::UnsupportedResultKind, kRefusalNumber, "%s: createvar_: unsupported type \"%c\"."},
    {Refusal::ImpossibleResult, kRefusalNumber, "%s: cannot create variable #%d of %d x %d."},
    {Refusal::NoCallInProgress, kRefusalNumber, "createvar_: no call in progress."},
    {Refusal::TooManyArguments, kRefusalNumber, "%s: too many arguments."},
    {Refusal::FunctionNotAvailable, kRefusalNumber, "%s: function not available."},
    {Refusal::UnknownFunction, kRefusalNumber, "Undefined function \"%s\"."},
    {Refusal::OutputNotProduced, kRefusalNumber, "%s: output #%d was not produced."},
    {Refusal::OutputNotCreated, kRefusalNumber, "%s: output #%d cannot be created."},
    {Refusal::NotEnoughMemory, kRefusalNumber, "%s: not enough memory."},
};

}  // namespace

std::span<const RefusalEntry> refusal_table() { return kRefusals; }

// The reference points into the static table and stays valid. A Refusal added without a table
// entry throws when it is first raised, not when the code is built.
const RefusalEntry &refusal_entry(Refusal r) {
  for (const RefusalEntry &e : kRefusals)
    if (e.refusal == r) return e;
  throw std::logic_error("refusal without an entry");
}

std::string vformat_text(const char *fmt, va_list args) {
  // Formatting uses up a va_list, so the measuring pass works on a copy and `args` is kept for the
  // pass that writes.
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  // Covers both a formatting error, which is negative, and an empty result.
  if (n <= 0) return {};
  std::string text(static_cast<std::size_t>(n), '\0');
  // The extra byte is for the terminator, which lands on the string's own: for "abc", n is 3 and 4
  // is passed.
  std::vsnprintf(text.data(), text.size() + 1, fmt, args);
  return text;
}

std::string format_text(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_text(fmt, args);
  va_end(args);
  return text;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
// The format comes from the table and not from a literal, which is what the warning switched off
// around this function would report.
std::string refusal_vtext(Refusal r, va_list args) {
  return vformat_text(refusal_entry(r).format, args);
}
#pragma GCC diagnostic pop

std::string refusal_text(Refusal r, ...) {
  va_list args;
  va_start(args, r);
  std::string text = refusal_vtext(r, args);
  va_end(args);
  return text;
}

}  // namespace ovrin::host::core
