// The library as the command calls it: systems are encoded and evaluated
// in process (ovrin_system.h), with flsencode's and evalfls's results and
// messages; every other host function goes through the embedded host, by
// name, exactly as a Scilab user would call it.
#ifndef OVRIN_CLI_LIBRARY_H
#define OVRIN_CLI_LIBRARY_H

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ovrin/host.h"
#include "value_description.h"

namespace ovrin::cli {

// A host function call that failed: the messages it raised, in order (the
// library raises one; a host refusal is the host's own).
class LibraryError : public std::runtime_error {
 public:
  explicit LibraryError(std::vector<std::string> messages);
  const std::vector<std::string> &messages() const { return messages_; }

 private:
  std::vector<std::string> messages_;
};

struct Evaluation {
  host::Value outputs;                // nsamples x nout
  std::optional<host::Value> firing;  // nsamples x nrules, when asked for
};

using description::SystemHandle;

class Library {
 public:
  explicit Library(host::EntryPoint entry) : host_(entry) {}

  // The system encoded once, as flsencode encodes it.
  SystemHandle encoded(const host::Value &system);
  // flsencode(system): the seven encoded arrays.
  std::vector<host::Value> encode(const host::Value &system);
  // evalfls(samples, system[, resolution]), on a system encoded once or on
  // its description.
  Evaluation evaluate(const host::Value &samples, const SystemHandle &system,
                      const std::optional<host::Value> &resolution, bool firing);
  Evaluation evaluate(const host::Value &samples, const host::Value &system,
                      const std::optional<host::Value> &resolution, bool firing);
  // The same on `rows` samples of `cols` inputs, column-major at `samples`,
  // into the caller's arrays: `outputs` rows x nout, and `firing` rows x
  // nrules unless it is null.
  void evaluate_into(const double *samples, std::int64_t rows, std::int64_t cols,
                     const SystemHandle &system, const std::optional<host::Value> &resolution,
                     double *outputs, double *firing);
  // Any host function with one result, by name.
  host::Value function(const std::string &name, std::vector<host::Value> args);
  // mfeval(points, type, parameters).
  host::Value membership(const host::Value &points, const std::string &type,
                         const host::Value &parameters);

 private:
  host::CallResult call(const std::string &name, std::vector<host::Value> args, int nout);

  host::Host host_;
};

}  // namespace ovrin::cli

#endif
