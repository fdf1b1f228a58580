/*
 * Runs one library function as the host would. Arguments are laid out on the shared stack, the
 * entry point is called, and the named outputs are copied back together with the messages raised.
 * Calls by name or by number end in call_values, which holds a lock throughout because the stack,
 * the call state and the message log are shared. Failures found here, such as an unknown name or
 * an argument that does not fit, are returned as messages in the result and the library is not
 * entered.
 */
#include "ovrin/host.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <mutex>
#include <stdexcept>

#include "gateway/host_function_names.h"
#include "gateway/host_interface.h"
#include "message_log.h"
#include "ovrin/host_core/call_area.h"
#include "ovrin/host_core/layout.h"
#include "ovrin/host_core/refusals.h"
#include "stack.h"

namespace ovrin::host {
namespace {

using namespace detail;
using namespace core;

constexpr const auto &kNames = gateway::kHostFunctionNames;

std::mutex &call_mutex() {
  static std::mutex m;
  return m;
}

// Complex values are refused wherever they sit, inside lists too.
bool holds_complex(const Value &v) {
  if (v.is_complex()) return true;
  for (const Value &item : v.items())
    if (holds_complex(item)) return true;
  return false;
}

// Adds the message straight to the result and not to the log.
void refuse(CallResult &r, Refusal refusal, ...) {
  va_list args;
  va_start(args, refusal);
  std::string text = refusal_vtext(refusal, args);
  va_end(args);
  // Taken before the text is moved into the message.
  const std::size_t length = text.size();
  r.messages.push_back(Message{Channel::Host, refusal_entry(refusal).number, std::move(text), length});
}

}  // namespace

bool CallResult::ok() const {
  return messages.empty() &&
         std::all_of(outputs.begin(), outputs.end(), [](const auto &o) { return o.has_value(); });
}

bool CallResult::named_nothing() const {
  return std::none_of(outputs.begin(), outputs.end(), [](const auto &o) { return o.has_value(); });
}

const Value &CallResult::output(std::size_t j) const {
  if (j >= outputs.size() || !outputs[j]) throw std::logic_error("output not named");
  return *outputs[j];
}

Host::Host(EntryPoint entry) : entry_(entry) {}

std::span<const std::string_view> Host::function_names() { return kNames; }

// Numbers count from 1, so name i of the table is function i + 1; call_values reverses this when
// it looks up the name.
std::optional<int> Host::function_number(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<int>(i + 1);
  return std::nullopt;
}

void Host::set_stack_limit(std::size_t words) { set_stack_limit_words(words); }
std::size_t Host::stack_capacity() { return stack_words(); }

CallResult Host::call(std::string_view name, std::vector<Value> args, int nout) {
  if (auto k = function_number(name)) return call_number(*k, std::move(args), nout);
  CallResult r;
  r.outputs.resize(static_cast<std::size_t>(std::max(1, nout)));
  // Copied into a string because a string_view need not end in NUL, which %s requires.
  refuse(r, Refusal::UnknownFunction, std::string(name).c_str());
  return r;
}

CallResult Host::call_number(int number, std::vector<Value> args, int nout) {
  return call_values(number, args, nout);
}

CallResult Host::call_on(std::string_view name, std::span<const Value> args, int nout) {
  if (auto k = function_number(name)) return call_values(*k, args, nout);
  return call(name, {}, nout);  // refused: no such function
}

CallResult Host::call_values(int number, std::span<const Value> args, int nout) {
  std::lock_guard lock(call_mutex());
  const int lhs = std::max(1, nout);
  CallResult r;
  // Capped so that a huge request does not allocate that many slots before it is refused below.
  r.outputs.resize(static_cast<std::size_t>(std::min(lhs, kMaxOutputs)));
  // A number outside the table is not refused here: 21 becomes "function21" and the call goes on.
  const std::string fname = (number >= 1 && number <= 20)
                                ? std::string(kNames[static_cast<std::size_t>(number - 1)])
                                : std::string("function") + std::to_string(number);
  if (lhs > kMaxOutputs || args.size() > static_cast<std::size_t>(kMaxVariables / 2)) {
    refuse(r, Refusal::TooManyArguments, fname.c_str());
    return r;
  }
  // Messages left over from direct calls stay in the log for take_messages().
  std::vector<Message> earlier = take_logged();

  begin_call(fname, number, static_cast<int>(args.size()), lhs, stack_limit());
  bool laid_out = true;
  for (std::size_t i = 0; i < args.size() && laid_out; ++i) {
    const int k = static_cast<int>(i + 1);
    // Laid out where the variable will start, measured on the way; the
    // complex refusal comes first, whether or not the value fits.
    const std::int64_t start = first_free_word();
    bool complex = false;
    const std::int64_t words = lay_out_within(args[i], stack_ + start, free_words(), complex);
    // Layout stops at the first item that does not fit and may not have reached a complex one
    // further on, so a failed value is searched in full.
    if (complex || (words < 0 && holds_complex(args[i]))) {
      refuse(r, Refusal::UnreadableArgument, fname.c_str(), k, kComplexReason);
      laid_out = false;
      break;
    }
    // The data is already written at `start`, so the reservation has to return that same place.
    if (words < 0 || reserve_variable(k, words) != start) {
      refuse(r, Refusal::ArgumentDoesNotFit, fname.c_str(), k);
      laid_out = false;
      break;
    }
  }

  if (laid_out) {
    entry_();
    for (int j = 1; j <= lhs; ++j) {
      // An output the function did not name has no header, and its slot stays empty.
      if (const int *h = variable_header(host_blocks::named_output(j)))
        r.outputs[static_cast<std::size_t>(j - 1)] = read_back(h);
    }
    // The log was emptied before the call, so what it holds now came from this call.
    for (auto &m : take_logged()) r.messages.push_back(std::move(m));
  }
  // Only after the outputs are read back, since they are copied out of the call's variables.
  end_call();
  // Put back last; any earlier and they would be taken for messages of this call.
  for (auto &m : earlier) log_message(std::move(m));
  return r;
}

}  // namespace ovrin::host
