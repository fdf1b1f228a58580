#include "library.h"

#include <utility>

namespace ovrin::cli {

namespace {

std::string joined(const std::vector<std::string> &messages) {
  std::string s;
  for (const auto &m : messages) s += (s.empty() ? "" : "\n") + m;
  return s;
}

}  // namespace

LibraryError::LibraryError(std::vector<std::string> messages)
    : std::runtime_error(joined(messages)), messages_(std::move(messages)) {}

host::CallResult Library::call(const std::string &name, std::vector<host::Value> args, int nout) {
  host::CallResult r = host_.call(name, std::move(args), nout);
  if (r.ok()) return r;
  std::vector<std::string> messages;
  for (const auto &m : r.messages) messages.push_back(m.text);
  if (messages.empty()) messages.push_back(name + ": the call produced no result.");
  throw LibraryError(std::move(messages));
}

std::vector<host::Value> Library::encode(const host::Value &system) {
  const host::CallResult r = call("flsencode", {system}, 7);
  std::vector<host::Value> arrays;
  for (std::size_t j = 0; j < 7; ++j) arrays.push_back(r.output(j));
  return arrays;
}

Evaluation Library::evaluate(host::Value samples, const host::Value &system,
                             const std::optional<host::Value> &resolution, bool firing) {
  std::vector<host::Value> args;
  args.reserve(3);
  args.push_back(std::move(samples));
  args.push_back(system);
  if (resolution) args.push_back(*resolution);
  const host::CallResult r = call("evalfls", std::move(args), firing ? 2 : 1);
  Evaluation e{r.output(0), std::nullopt};
  if (firing) e.firing = r.output(1);
  return e;
}

host::Value Library::function(const std::string &name, std::vector<host::Value> args) {
  return call(name, std::move(args), 1).output(0);
}

host::Value Library::membership(const host::Value &points, const std::string &type,
                                const host::Value &parameters) {
  return call("mfeval", {points, host::Value::string(type), parameters}, 1).output(0);
}

}  // namespace ovrin::cli
