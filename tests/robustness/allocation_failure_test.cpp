// Every heap allocation of flsencode, evalfls and the FLS block, made to fail
// in turn. Each failure must end the call at once with exactly one "No more
// memory!", no output named (flag -999 and y untouched for the block), and
// every buffer taken so far freed (the sanitizer build's leak checker sees
// a buffer that is not).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "blocks/block_call.h"
#include "blocks/block_parameters.h"
#include "fls/fls_fixtures.h"
#include "robustness/allocation_hooks.h"

namespace ovrin::testing {
namespace {

const std::string kNoMemory = "No more memory!";
constexpr double kUntouched = -7.0;

struct HostCase {
  const char *what;
  const char *function;
  std::function<std::vector<Value>()> args;
  int nout;
};

std::vector<HostCase> host_cases() {
  // Two samples of two inputs for tipper and sugeno, three for controller25.
  const Value two = matrix({{1, 2}, {8, 9}});
  const Value three = matrix({{0.5, -0.5, 1}, {0, 1, 0}});
  // Enough samples to share among threads.
  const Value many = grid({{0, 10}, {0, 10}}, 64);
  return {
      {"flsencode, Mamdani", "flsencode", [] { return std::vector{example("tipper")}; }, 7},
      {"flsencode, Takagi-Sugeno", "flsencode", [] { return std::vector{example("sugeno")}; }, 7},
      {"evalfls, Mamdani", "evalfls", [=] { return std::vector{two, example("tipper")}; }, 1},
      {"evalfls, Mamdani with strengths", "evalfls",
       [=] { return std::vector{two, example("tipper")}; }, 2},
      {"evalfls, Mamdani with a resolution and strengths", "evalfls",
       [=] { return std::vector{two, example("tipper"), Value::scalar(51)}; }, 2},
      {"evalfls, Mamdani of three inputs with strengths", "evalfls",
       [=] { return std::vector{three, example("controller25")}; }, 2},
      {"evalfls, Mamdani on many samples with strengths", "evalfls",
       [=] { return std::vector{many, example("tipper"), Value::scalar(101)}; }, 2},
      {"evalfls, Takagi-Sugeno", "evalfls", [=] { return std::vector{two, example("sugeno")}; }, 1},
      {"evalfls, Takagi-Sugeno on many samples", "evalfls",
       [=] { return std::vector{many, example("sugeno")}; }, 1},
      {"evalfls, Takagi-Sugeno with strengths and an ignored resolution", "evalfls",
       [=] { return std::vector{two, example("sugeno"), Value::string("x")}; }, 2},
  };
}

TEST(AllocationFailure, EveryAllocationOfAHostCallFailsWithOneMessage) {
  for (const HostCase &c : host_cases()) {
    int total = 0;
    {
      FailKth count;
      ASSERT_TRUE(succeeded(call(c.function, c.args(), c.nout))) << c.what;
      total = count.seen();
    }
    // At least the five arrays of the encoded system.
    ASSERT_GE(total, 5) << c.what;
    for (int k = 1; k <= total; ++k) {
      FailKth fail(k);
      const CallResult r = call(c.function, c.args(), c.nout);
      EXPECT_TRUE(failed_with(r, Channel::Scierror, kNoMemory))
          << c.what << ": allocation " << k << " of " << total;
      EXPECT_EQ(fail.seen(), k) << c.what << ": allocated again after allocation " << k
                                << " failed";
    }
  }
}

// The block's parameter vectors for a system, as the simulator's side packs
// them from the results of flsencode.
blocks::BlockParameters block_parameters(const Value &system) {
  const CallResult r = call("flsencode", {system}, 7);
  EXPECT_TRUE(succeeded(r));
  if (!r.ok()) return {};
  const blocks::EncodedResults results{r.output(0).reals(), r.output(1).reals(),
                                       r.output(2).reals(), r.output(3).reals(),
                                       r.output(4).reals(), r.output(5).reals(),
                                       r.output(6).reals()};
  const auto nin = static_cast<std::int64_t>(system.field("input")->items().size());
  const auto nout = static_cast<std::int64_t>(system.field("output")->items().size());
  auto packed = blocks::pack_block_parameters(results, nin, nout, system.field("rule")->rows());
  EXPECT_TRUE(packed.has_value());
  return packed.value_or(blocks::BlockParameters{});
}

TEST(AllocationFailure, EveryAllocationOfTheFlsBlockFailsWithFlagMinus999) {
  // A Mamdani block takes four buffers; a Takagi-Sugeno block neither the
  // resolution nor the Mamdani work buffer.
  const std::pair<const char *, int> systems[] = {{"tipper", 4}, {"sugeno", 2}};
  for (const auto &[name, buffers] : systems) {
    const blocks::BlockParameters p = block_parameters(example(name));
    ASSERT_FALSE(p.ipar.empty()) << name;
    const auto step = [&] {
      BlockCall block(p.ipar, p.rpar, {3, 7}, std::vector<double>(1, kUntouched));
      block.run(sfls_);
      return block;
    };
    {
      FailKth count;
      const BlockCall ok = step();
      ASSERT_EQ(ok.flag, 1) << name;
      ASSERT_TRUE(raised_nothing()) << name;
      ASSERT_EQ(count.seen(), buffers) << name;
    }
    for (int k = 1; k <= buffers; ++k) {
      FailKth fail(k);
      const BlockCall failed = step();
      EXPECT_TRUE(raised(Channel::Scierror, kNoMemory)) << name << ": allocation " << k;
      EXPECT_EQ(failed.flag, -999) << name << ": allocation " << k;
      EXPECT_EQ(failed.y, std::vector<double>(1, kUntouched)) << name << ": allocation " << k;
      EXPECT_EQ(fail.seen(), k) << name << ": allocated again after allocation " << k;
    }
  }
}

}  // namespace
}  // namespace ovrin::testing
