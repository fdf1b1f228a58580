#include "ovrin/host.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <stdexcept>

#include "gateway/host_function_names.h"
#include "gateway/host_interface.h"
#include "message_log.h"
#include "layout.h"
#include "stack.h"

namespace ovrin::host {
namespace {

using namespace detail;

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

void refuse(CallResult &r, const std::string &text) {
  r.messages.push_back(Message{Channel::Host, 999, text, text.size()});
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
  refuse(r, format("Undefined function \"%.*s\".", static_cast<int>(name.size()), name.data()));
  return r;
}

CallResult Host::call_number(int number, std::vector<Value> args, int nout) {
  std::lock_guard lock(call_mutex());
  const int lhs = std::max(1, nout);
  CallResult r;
  r.outputs.resize(static_cast<std::size_t>(std::min(lhs, kMaxOutputs)));
  if (lhs > kMaxOutputs) {
    refuse(r, format("Too many output arguments: at most %d.", kMaxOutputs));
    return r;
  }
  if (args.size() > static_cast<std::size_t>(kMaxVariables / 2)) {
    refuse(r, "Too many input arguments.");
    return r;
  }
  // Messages left over from direct calls stay in the log for take_messages().
  std::vector<Message> earlier = take_logged();

  CallState &s = call_state();
  s = CallState{};
  s.active = true;
  s.fname = (number >= 1 && number <= 20) ? std::string(kNames[static_cast<std::size_t>(number - 1)])
                                          : std::string("function") + std::to_string(number);
  s.arguments = static_cast<int>(args.size());

  bool laid_out = true;
  for (std::size_t i = 0; i < args.size() && laid_out; ++i) {
    const int k = static_cast<int>(i + 1);
    if (holds_complex(args[i])) {
      refuse(r, format("%s: Wrong type for argument #%d: complex values are not supported.",
                       s.fname.c_str(), k));
      laid_out = false;
      break;
    }
    const std::int64_t words = words_needed(args[i]);
    const std::int64_t offset = reserve(k, words);
    if (offset < 0) {
      refuse(r, format("%s: stack size exceeded: argument #%d does not fit.", s.fname.c_str(), k));
      laid_out = false;
      break;
    }
    lay_out(args[i], stack_ + offset);
  }

  if (laid_out) {
    com_[host_blocks::kFunctionNumberWord] = number;
    com_[host_blocks::kOutputsRequestedWord] = lhs;
    com_[host_blocks::kArgumentsGivenWord] = static_cast<int>(args.size());
    for (int j = 1; j <= kMaxOutputs; ++j) host_blocks::name_output(j, 0);
    entry_();
    for (int j = 1; j <= lhs; ++j) {
      const int variable = host_blocks::named_output(j);
      if (variable < 1 || static_cast<std::size_t>(variable) >= s.variables.size()) continue;
      const Variable &v = s.variables[static_cast<std::size_t>(variable)];
      if (v.offset < 0) continue;
      r.outputs[static_cast<std::size_t>(j - 1)] = read_back(header_at(v.offset));
    }
    for (auto &m : take_logged()) r.messages.push_back(std::move(m));
  }
  s = CallState{};
  for (auto &m : earlier) log_message(std::move(m));
  return r;
}

}  // namespace ovrin::host
