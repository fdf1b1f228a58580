// The bridge's functions for systems from data, without Scilab (and so
// under the sanitizers): whatever a user passes is refused with one message
// naming the function, before any work that cannot fit is taken; the two
// calls from samples to a trained system give the errors evalfls gives.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bridge_functions.h"
#include "call_state.h"
#include "host_cases.h"
#include "library_call.h"
#include "ovrin/host_core/layout.h"

namespace ovrin::testing {
namespace {

using host::Value;

// Finds the function by a linear scan of the bridge's own table, so a case runs the entry that the
// bridge registers. The name is passed on to the function as well as used for the search. An
// unknown name throws, so a misspelled case ends the test with an exception instead of passing as
// a refused call.
bridge::BridgeOutcome run(std::string_view name, const std::vector<Value> &args) {
  for (const auto &f : bridge::bridge_functions())
    if (f.name == name) return f.run(name, args);
  throw std::invalid_argument("no bridge function " + std::string(name));
}

Value text(const char *t) { return Value::string(t); }

// Samples of sin(2 x1) x2 on a grid of 5 x 5 points of [-1, 1]^2.
Value grid_samples() {
  std::vector<double> x1, x2, y;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      // Steps of 0.5 from -1 are exact doubles: -1, -0.5, 0, 0.5, 1. x1 changes slowest, and
      // back() below reads the pair just pushed.
      x1.push_back(-1 + 0.5 * i);
      x2.push_back(-1 + 0.5 * j);
      y.push_back(std::sin(2 * x1.back()) * x2.back());
    }
  // Matrices are stored by columns, so the three vectors go end to end: entries 0 to 24 are x1, 25
  // to 49 are x2 and 50 to 74 are the target. The training test below slices the data at these
  // offsets.
  std::vector<double> all(x1);
  all.insert(all.end(), x2.begin(), x2.end());
  all.insert(all.end(), y.begin(), y.end());
  return Value::real(25, 3, all);
}

TEST(BridgeLearning, EveryFaultIsOneMessageNamingTheFunction) {
  const Value data = grid_samples();
  // Taken by position: the fls_anfis cases need a system whose structure is accepted but which
  // training refuses, so reordering the fixtures can break them.
  const Value mamdani = host_cases::fixtures()[3].value;
  struct Fault {
    const char *function;
    std::vector<Value> args;
    // Written without the function's name, which the loop puts in front.
    std::string begins;  // the message's start
  };
  // Argument numbers count option names and values separately: in the "seed" case the data is #1,
  // the clusters #2, the first pair #3 and #4, so the repeated name is #5, and it matches although
  // its case differs. The data has three columns, two inputs and a target, so term counts {2, 2,
  // 2} are one too many, and {5000, 5000} means 5000 * 5000 = 25000000 rules.
  const std::vector<Fault> faults = {
      {"fls_fcm", {Value::other(4), Value::scalar(2)}, "Wrong type for input argument #1 (data)"},
      {"fls_fcm", {Value::complex(1, 1, {1}, {1}), Value::scalar(1)}, "Wrong type for input argument #1"},
      {"fls_fcm", {data, Value::scalar(NAN)}, "Wrong value for input argument #2 (clusters)"},
      {"fls_fcm", {data, Value::scalar(1e300)}, "Wrong value for input argument #2 (clusters)"},
      {"fls_fcm", {data, text("2")}, "Wrong type for input argument #2 (clusters)"},
      {"fls_fcm", {data, Value::scalar(2), Value::list({})}, "Wrong type for input argument #3 (option name)"},
      {"fls_fcm", {data, Value::scalar(2), text("seed")}, "Wrong number of input arguments"},
      {"fls_fcm", {data, Value::scalar(2), text("seed"), Value::scalar(1), text("SEED"), Value::scalar(2)},
       "Wrong value for input argument #5: the option \"seed\" is given twice"},
      {"fls_fcm", {data, Value::scalar(2), text("partition"), Value::real(2, 2, {1, 0, 0, 1})},
       "the initial partition must be"},
      {"fls_fcm", {Value::empty(), Value::scalar(1)}, "the data has no samples"},
      {"fls_cluster_validity", {data, Value::real(1, 2, {0, 0}), Value::real(1, 25, std::vector<double>(25, 1))},
       "Wrong size for input argument #2 (centres)"},
      {"fls_subclust", {data, Value::real(2, 2, {1, 1, 1, 1})}, "Wrong size for input argument #2 (radii)"},
      {"fls_subclust", {data, Value::scalar(0.5), text("bounds"), Value::scalar(1)}, "the bounds must be"},
      {"fls_genfis", {Value::real(3, 1, {1, 2, 3})}, "Wrong size for input argument #1 (data)"},
      {"fls_genfis", {data, text("mfs"), Value::row({2, 2, 2})}, "give one term count"},
      {"fls_genfis", {data, text("mfs"), Value::row({5000, 5000})}, "a fit of 25000000 rules on 25 samples needs"},
      {"fls_genfis", {data, text("mfs"), Value::scalar(2147483647)}, "a fit of "},
      {"fls_genfis", {data, text("method"), text("fcm"), text("clusters"), Value::scalar(1e9)}, "a fit of "},
      {"fls_genfis", {data, text("method"), text("subclust"), text("mfs"), Value::scalar(2)},
       "the option \"mfs\" is for the method \"grid\""},
      {"fls_anfis", {Value::list({}), data}, "Wrong type for input argument #1 (fls)"},
      {"fls_anfis", {Value::typed_list("fls", {}), data}, "Incorrect fls internal structure."},
      {"fls_anfis", {mamdani, data}, "the system cannot be trained"},
      {"fls_anfis", {mamdani, data, text("validation"), Value::other(4)}, "Wrong type for input argument #4 (\"validation\")"},
      {"fls_anfis", {mamdani, data, text("epochs"), Value::scalar(-1)}, "Wrong value for input argument #4 (\"epochs\")"},
  };
  for (const Fault &f : faults) {
    SCOPED_TRACE(f.begins);
    const bridge::BridgeOutcome o = run(f.function, f.args);
    // The library's own messages name no function.
    const std::string expected =
        f.begins.starts_with("Incorrect") ? f.begins : std::string(f.function) + ": " + f.begins;
    // rfind from position 0 can match only at the start, so this is a prefix test. A call that
    // succeeds has an empty error and fails here too.
    EXPECT_EQ(o.error.rfind(expected, 0), 0u) << o.error;
    EXPECT_TRUE(o.outputs.empty());
    // The refusal must come back in the outcome alone, with nothing left among the block messages.
    EXPECT_TRUE(bridge::take_block_messages().empty());
  }
}

// The two calls, then evalfls through the bridge's library call: the RMSE
// of its outputs is the one training reported for the kept epoch.
TEST(BridgeLearning, TrainedSystemGivesTheReportedErrorThroughEvalfls) {
  const Value data = grid_samples();
  // No method is named, and "mfs" is accepted because the default method is the grid.
  const bridge::BridgeOutcome initial = run("fls_genfis", {data, text("mfs"), Value::scalar(3)});
  ASSERT_TRUE(initial.error.empty()) << initial.error;
  const bridge::BridgeOutcome trained =
      run("fls_anfis", {initial.outputs.at(0), data, text("epochs"), Value::scalar(5)});
  ASSERT_TRUE(trained.error.empty()) << trained.error;
  const Value &history = trained.outputs.at(1);
  const std::vector<double> &errors = history.field("training")->reals();
  ASSERT_EQ(errors.size(), 5u);
  // Counts epochs from 1, hence the - 1 when it indexes the errors below: epoch 1 is errors[0].
  const double best = history.field("best_epoch")->reals().at(0);

  const std::vector<double> &all = data.reals();
  // The first 50 entries are the two input columns; the target stays behind for the comparison.
  const Value inputs = Value::real(25, 2, std::vector<double>(all.begin(), all.begin() + 50));
  ASSERT_FALSE(bridge::start_library_call("evalfls", *bridge::library_function_number("evalfls"),
                                          std::vector<Value>{inputs, trained.outputs.at(0)}, 1));
  ASSERT_FALSE(bridge::run_library_call());
  // The output is read back into a value of its own before end_call ends the call it belongs to.
  const Value y = host::core::read_back(bridge::named_real_output(1));
  bridge::end_call();
  double squares = 0;
  for (int k = 0; k < 25; ++k) squares += (y.reals()[k] - all[50 + k]) * (y.reals()[k] - all[50 + k]);
  const double rmse = std::sqrt(squares / 25);
  // The tolerance is relative and leaves room for rounding only. A system kept from an epoch other
  // than the reported best would show a different error.
  EXPECT_NEAR(rmse, errors.at(static_cast<std::size_t>(best - 1)), 1e-13 * rmse);
}

}  // namespace
}  // namespace ovrin::testing
