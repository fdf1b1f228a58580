/*
 * Encodes and evaluates systems by direct library calls and sends other functions by name to the
 * embedded host; a failure on either route becomes a LibraryError. A description is first turned
 * into a SystemHandle, from which encode and evaluate read the sizes they need to allocate buffers
 * for the library to fill. They then wrap the filled buffers as host values. evaluate_into skips
 * the allocation and wrapping and writes to the caller's arrays.
 */
#include "library.h"

#include <cstdint>
#include <utility>

namespace ovrin::cli {

namespace {

std::string joined(const std::vector<std::string> &messages) {
  std::string s;
  for (const auto &m : messages) s += (s.empty() ? "" : "\n") + m;
  return s;
}

}  // namespace

// The base class is built before messages_, so joined reads the list before it is moved from.
LibraryError::LibraryError(std::vector<std::string> messages)
    : std::runtime_error(joined(messages)), messages_(std::move(messages)) {}

host::CallResult Library::call(const std::string &name, std::vector<host::Value> args, int nout) {
  host::CallResult r = host_.call(name, std::move(args), nout);
  if (r.ok()) return r;
  std::vector<std::string> messages;
  for (const auto &m : r.messages) messages.push_back(m.text);
  // Keeps the list non-empty, which code that reads messages().front() relies on.
  if (messages.empty()) messages.push_back(name + ": the call produced no result.");
  throw LibraryError(std::move(messages));
}

SystemHandle Library::encoded(const host::Value &system) {
  std::string message;
  SystemHandle handle = description::encode_value(system, message);
  if (!handle) throw LibraryError({message});
  return handle;
}

std::vector<host::Value> Library::encode(const host::Value &system) {
  const SystemHandle handle = encoded(system);
  std::vector<host::Value> arrays;
  for (int j = 0; j < 7; ++j) {
    std::int64_t rows = 0, cols = 0;
    // The first call, with no data pointer, asks for the size; the second fills a buffer of that
    // size. A 3 x 4 array needs 12 doubles.
    ovrin_system_array(handle.get(), j, &rows, &cols, nullptr);
    std::vector<double> values(static_cast<std::size_t>(rows * cols));
    ovrin_system_array(handle.get(), j, nullptr, nullptr, values.data());
    arrays.push_back(
        host::Value::real(static_cast<int>(rows), static_cast<int>(cols), std::move(values)));
  }
  return arrays;
}

void Library::evaluate_into(const double *samples, std::int64_t rows, std::int64_t cols,
                            const SystemHandle &system,
                            const std::optional<host::Value> &resolution, double *outputs,
                            double *firing) {
  char message[512] = {};
  // Without a resolution the library gets a null pointer and a count of 0. A non-zero return is a
  // failure, reported with the text in message.
  if (ovrin_system_evaluate(system.get(), samples, rows, cols,
                            resolution ? resolution->reals().data() : nullptr,
                            resolution ? resolution->size() : 0, 0, outputs, firing, message,
                            sizeof message) != 0)
    throw LibraryError({message});
}

Evaluation Library::evaluate(const host::Value &samples, const SystemHandle &system,
                             const std::optional<host::Value> &resolution, bool firing) {
  const std::int64_t rows = samples.rows();
  const auto nout = ovrin_system_outputs(system.get());
  const auto nrules = ovrin_system_rules(system.get());
  std::vector<double> outputs(static_cast<std::size_t>(rows * nout));
  // Left empty without firing; evaluate_into is then given an explicit null, which is how it is
  // told that no strengths are wanted.
  std::vector<double> strengths(firing ? static_cast<std::size_t>(rows * nrules) : 0);
  evaluate_into(samples.reals().data(), rows, samples.cols(), system, resolution, outputs.data(),
                firing ? strengths.data() : nullptr);
  Evaluation e{host::Value::real(static_cast<int>(rows), static_cast<int>(nout), std::move(outputs)),
               std::nullopt};
  if (firing)
    e.firing =
        host::Value::real(static_cast<int>(rows), static_cast<int>(nrules), std::move(strengths));
  return e;
}

// Encodes the description on each call, so repeated evaluations of one system do less work through
// the handle overload.
Evaluation Library::evaluate(const host::Value &samples, const host::Value &system,
                             const std::optional<host::Value> &resolution, bool firing) {
  return evaluate(samples, encoded(system), resolution, firing);
}

host::Value Library::function(const std::string &name, std::vector<host::Value> args) {
  return call(name, std::move(args), 1).output(0);
}

host::Value Library::membership(const host::Value &points, const std::string &type,
                                const host::Value &parameters) {
  return call("mfeval", {points, host::Value::string(type), parameters}, 1).output(0);
}

}  // namespace ovrin::cli
