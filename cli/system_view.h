// What the command needs to know of a system beyond what the library reads:
// names, input ranges and membership functions, taken leniently from the
// typed list (the library has already judged what it reads itself).
#ifndef OVRIN_CLI_SYSTEM_VIEW_H
#define OVRIN_CLI_SYSTEM_VIEW_H

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::cli {

struct MfView {
  std::string name;
  std::string type;            // as written; empty when not a string
  std::vector<double> params;  // the first row of "par"'s columns, column order
};

struct VariableView {
  std::string name;
  std::optional<std::pair<double, double>> range;
  std::vector<MfView> mfs;
};

struct SystemView {
  std::string name;
  std::vector<VariableView> inputs;
  std::vector<VariableView> outputs;
};

// `fallback_name` names a system without a "name" field.
SystemView view_of(const host::Value &system, const std::string &fallback_name);

// The range of input i (from 0), or a FormatError naming the field in
// `source` when the system gives none.
std::pair<double, double> input_range(const SystemView &view, std::size_t i,
                                      const std::string &source);

}  // namespace ovrin::cli

#endif
