#include "gateway/gateway_table.h"

#include "ovrin.h"

namespace ovrin::gateway {
namespace {

// The interface function of each host function, in host function number
// order beside kHostFunctionNames: the thirteen membership functions share
// one; every host function goes through sci_gateway.
constexpr std::array<ovrin_interface_fn, kFunctionCount> kInterfaceFunctions{
    inter_anymf, inter_anymf, inter_anymf,   inter_anymf,     inter_anymf,
    inter_anymf, inter_anymf, inter_anymf,   inter_anymf,     inter_anymf,
    inter_anymf, inter_anymf, inter_anymf,   inter_mfeval,    inter_complement,
    inter_snorm, inter_tnorm, inter_defuzzm, inter_flsencode, inter_evalfls,
};

}  // namespace

std::optional<GatewayRow> gateway_row(int k) {
  if (k < 1 || k > kFunctionCount) return std::nullopt;
  const auto i = static_cast<std::size_t>(k - 1);
  // The names are literals, so each view ends at a terminator.
  return GatewayRow{sci_gateway, kInterfaceFunctions[i], kHostFunctionNames[i].data()};
}

}  // namespace ovrin::gateway

extern "C" int libovrin_() {
  using namespace ovrin::host_blocks;
  if (arguments_given() < 0) set_arguments_given(0);
  const int k = function_number();
  const auto row = ovrin::gateway::gateway_row(k);
  if (!row) {
    // The host only calls numbers it registered; refuse anything else safely.
    Scierror(999, "libovrin: function number %d not available.", k);
    return 0;
  }
  row->gateway(row->name, row->interface_function);
  return 0;
}
