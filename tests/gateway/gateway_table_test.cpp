// The host function numbering: row k of the gateway table, the name the
// embedded host registers as number k, and the interface function behind it.
#include <gtest/gtest.h>

#include <string>

#include "gateway/gateway_table.h"
#include "ovrin.h"
#include "ovrin/host.h"

namespace ovrin::testing {
namespace {

TEST(GatewayTable, NumbersTheTwentyHostFunctionsInTableOrder) {
  struct Row {
    const char *name;
    ovrin_interface_fn interface_function;
  };
  // The position in this list is the function number less one, so inserting or moving a row
  // renumbers the functions after it.
  const Row rows[] = {
      {"trimf", inter_anymf},        {"trapmf", inter_anymf},       {"gaussmf", inter_anymf},
      {"gauss2mf", inter_anymf},     {"sigmf", inter_anymf},        {"psigmf", inter_anymf},
      {"dsigmf", inter_anymf},       {"gbellmf", inter_anymf},      {"smf", inter_anymf},
      {"zmf", inter_anymf},          {"pimf", inter_anymf},         {"constant", inter_anymf},
      {"linear", inter_anymf},       {"mfeval", inter_mfeval},      {"complement", inter_complement},
      {"snorm", inter_snorm},        {"tnorm", inter_tnorm},        {"defuzzm", inter_defuzzm},
      {"flsencode", inter_flsencode}, {"evalfls", inter_evalfls},
  };
  // Checked before the loop, which takes its upper bound from this list and not from the host.
  ASSERT_EQ(host::Host::function_names().size(), std::size(rows));
  // Numbers start at 1 and the list at 0: mfeval is number 14 and sits at rows[13].
  for (int k = 1; k <= static_cast<int>(std::size(rows)); ++k) {
    const Row &expected = rows[k - 1];
    const auto row = gateway::gateway_row(k);
    ASSERT_TRUE(row.has_value()) << k;
    EXPECT_EQ(std::string(row->name), expected.name) << k;
    // The first thirteen rows share inter_anymf, so only the name and number checks tell them
    // apart.
    EXPECT_EQ(row->interface_function, expected.interface_function) << expected.name;
    EXPECT_EQ(row->gateway, &sci_gateway) << expected.name;
    EXPECT_EQ(host::Host::function_number(expected.name), k) << expected.name;
  }
  // 0 and 21 are the nearest numbers outside the valid range 1 to 20.
  for (int k : {0, -1, 21}) EXPECT_FALSE(gateway::gateway_row(k).has_value()) << k;
}

}  // namespace
}  // namespace ovrin::testing
