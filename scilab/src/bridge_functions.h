// Host functions that the bridge serves itself, beside the library's twenty:
// they work on whole values (reading and writing system files, packing a
// system into a simulator block's parameters).
#ifndef OVRIN_SCILAB_BRIDGE_FUNCTIONS_H
#define OVRIN_SCILAB_BRIDGE_FUNCTIONS_H

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ovrin/host_value.h"

namespace ovrin::bridge {

// What a bridge function returns: its outputs, or the one message it raises.
struct BridgeOutcome {
  std::vector<host::Value> outputs;
  std::string error;  // non-empty on failure
  int error_number = 999;
};

struct BridgeFunction {
  std::string_view name;
  int min_inputs, max_inputs;
  int min_outputs, max_outputs;
  BridgeOutcome (*run)(std::string_view name, const std::vector<host::Value> &args);
};

std::span<const BridgeFunction> bridge_functions();

// fls_codegen (bridge_codegen.cpp).
BridgeOutcome generate_code(std::string_view name, const std::vector<host::Value> &args);

}  // namespace ovrin::bridge

#endif
