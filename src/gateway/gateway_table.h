// The constant table that maps a host function number to its interface
// function.
#ifndef OVRIN_GATEWAY_GATEWAY_TABLE_H
#define OVRIN_GATEWAY_GATEWAY_TABLE_H

#include <array>
#include <optional>

#include "gateway/host_function_names.h"
#include "gateway/host_interface.h"

namespace ovrin::gateway {

struct GatewayRow {
  int (*gateway)(const char *, ovrin_interface_fn);
  ovrin_interface_fn interface_function;
  const char *name;  // from kHostFunctionNames
};

// Row of function number k (from 1), or nullopt outside 1..20.
std::optional<GatewayRow> gateway_row(int k);

}  // namespace ovrin::gateway

#endif
