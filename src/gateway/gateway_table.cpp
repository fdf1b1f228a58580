#include "gateway/gateway_table.h"

#include "ovrin.h"

namespace ovrin::gateway {
namespace {

// In host function number order; s-norm stands before t-norm.
constexpr std::array<GatewayRow, kFunctionCount> kTable{{
    {sci_gateway, inter_anymf, "trimf"},
    {sci_gateway, inter_anymf, "trapmf"},
    {sci_gateway, inter_anymf, "gaussmf"},
    {sci_gateway, inter_anymf, "gauss2mf"},
    {sci_gateway, inter_anymf, "sigmf"},
    {sci_gateway, inter_anymf, "psigmf"},
    {sci_gateway, inter_anymf, "dsigmf"},
    {sci_gateway, inter_anymf, "gbellmf"},
    {sci_gateway, inter_anymf, "smf"},
    {sci_gateway, inter_anymf, "zmf"},
    {sci_gateway, inter_anymf, "pimf"},
    {sci_gateway, inter_anymf, "constant"},
    {sci_gateway, inter_anymf, "linear"},
    {sci_gateway, inter_mfeval, "mfeval"},
    {sci_gateway, inter_complement, "complement"},
    {sci_gateway, inter_snorm, "snorm"},
    {sci_gateway, inter_tnorm, "tnorm"},
    {sci_gateway, inter_defuzzm, "defuzzm"},
    {sci_gateway, inter_flsencode, "flsencode"},
    {sci_gateway, inter_evalfls, "evalfls"},
}};

}  // namespace

std::optional<GatewayRow> gateway_row(int k) {
  if (k < 1 || k > kFunctionCount) return std::nullopt;
  return kTable[static_cast<std::size_t>(k - 1)];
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
