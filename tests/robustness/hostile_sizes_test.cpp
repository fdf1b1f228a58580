// Sizes far beyond what fits: resolutions near the 32-bit limit, sample and
// rule counts whose products overflow 32 bits, variables larger than the
// host's stack. Each must end in one clear message (999, or the host's own
// refusal) with no output, never a crash or a buffer of a wrapped size.
//
// Variables that large cannot be built on this machine. A host that holds
// them is stood for by an entry point that rewrites the row and column words
// of an argument's header before the library runs: the library trusts the
// host's headers, and must refuse before it reads any element. The heap is
// stood for by a hook that refuses every buffer above 1 GiB, as an exhausted
// heap would, and records the size asked for, which must be the exact
// 64-bit product.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "blocks/block_call.h"
#include "fls/fls_fixtures.h"
#include "gateway/host_interface.h"
#include "robustness/allocation_hooks.h"
#include "robustness/memory_setting.h"

namespace ovrin::testing {
namespace {

const std::string kNoMemory = "No more memory!";
constexpr std::size_t kHeapLimit = std::size_t{1} << 30;
constexpr std::size_t kDouble = sizeof(double);
constexpr std::size_t kInt = sizeof(std::int32_t);

// ---- a host that holds huge variables ----------------------------------------------

// Rewrites the rows and columns of argument `argument`, or of one field of it
// when `field` names one.
struct HeaderPatch {
  int argument;
  const char *field;
  std::int32_t rows;
  std::int32_t cols;
};

std::vector<HeaderPatch> &patches() {
  static std::vector<HeaderPatch> p;
  return p;
}

int patching_entry() {
  for (const HeaderPatch &p : patches()) {
    int *h = GetData(p.argument);
    if (p.field != nullptr) h = listentry(h, MlistGetFieldNumber(h, p.field));
    h[1] = p.rows;
    h[2] = p.cols;
  }
  return libovrin_();
}

CallResult call_patched(std::vector<HeaderPatch> with, std::string_view function,
                        std::vector<Value> args, int nout = 1) {
  static host::Host host(&patching_entry);
  patches() = std::move(with);
  CallResult r = host.call(function, std::move(args), nout);
  patches().clear();
  return r;
}

// ---- systems --------------------------------------------------------------------

// The tipper with its rules repeated to `nrules` rows.
Value tipper_with_rules(int nrules) {
  Value fls = example("tipper");
  const Value &rule = *fls.field("rule");
  std::vector<double> entries(static_cast<std::size_t>(nrules) * 5);
  for (int r = 0; r < nrules; ++r)
    for (int c = 0; c < 5; ++c)
      entries[static_cast<std::size_t>(c) * nrules + r] = rule.at(r % rule.rows(), c);
  fls.set_field("rule", Value::real(nrules, 5, std::move(entries)));
  return fls;
}

// Mamdani with `nin` inputs and one output; its one rule tests input 1 only.
Value wide_system(int nin) {
  std::vector<Value> inputs(static_cast<std::size_t>(nin), input({mf("trimf", {0, 1, 2})}));
  std::vector<double> rule(static_cast<std::size_t>(nin) + 3, 0.0);
  rule[0] = 1;
  rule[static_cast<std::size_t>(nin)] = 1;      // consequent
  rule[static_cast<std::size_t>(nin) + 1] = 1;  // AND
  rule[static_cast<std::size_t>(nin) + 2] = 1;  // weight
  return mamdani(std::move(inputs), {output({0, 10}, {mf("trimf", {0, 5, 10})})},
                 Value::row(std::move(rule)));
}

const Value kOneSample = Value::row({2, 8});

// The call failed with "No more memory!" after asking for exactly the
// refused sizes listed (none: the size was refused before asking).
::testing::AssertionResult out_of_memory(const CallResult &r, const RefuseAbove &heap,
                                         std::vector<std::size_t> asked) {
  if (auto f = failed_with(r, Channel::Scierror, kNoMemory); !f) return f;
  if (heap.refused() != asked) {
    auto failure = ::testing::AssertionFailure() << "refused sizes:";
    for (std::size_t b : heap.refused()) failure << " " << b;
    return failure;
  }
  return ::testing::AssertionSuccess();
}

// ---- resolutions ------------------------------------------------------------------

TEST(HostileSizes, LargestResolutionAsksForItsWholeWorkBuffer) {
  constexpr std::size_t kLargest = INT32_MAX;
  // A limit above the request, so that the request reaches the heap.
  const MemorySetting memory("1000000000");
  RefuseAbove heap(kHeapLimit);
  EXPECT_TRUE(out_of_memory(call("evalfls", {kOneSample, example("tipper"), Value::scalar(kLargest)}),
                            heap, {3 * kLargest * kDouble}));
}

TEST(HostileSizes, ResolutionsBeyond32BitsAreBelowOne) {
  // Truncation must not wrap: 2^32 + 1 is not 1, 2^31 is not positive.
  const double beyond[] = {2147483648.0, 4294967297.0, 1e300, INFINITY, -INFINITY, NAN};
  for (double r : beyond)
    EXPECT_TRUE(failed_with(call("evalfls", {kOneSample, example("tipper"), Value::scalar(r)}),
                            Channel::Scierror, message_of(211)))
        << r;
  // A Takagi-Sugeno system does not read it.
  EXPECT_TRUE(succeeded(call("evalfls", {kOneSample, example("sugeno"), Value::scalar(INT32_MAX)})));
}

// ---- samples ------------------------------------------------------------------------

TEST(HostileSizes, SamplesTimesRulesBeyond32Bits) {
  // 2^20 samples and 4096 rules: 2^32 firing strengths.
  constexpr std::size_t kSamples = std::size_t{1} << 20, kRules = 4096;
  const MemorySetting memory("1000000000");  // the request reaches the heap
  RefuseAbove heap(kHeapLimit);
  const CallResult r = call_patched({{1, nullptr, kSamples, 2}}, "evalfls",
                                    {kOneSample, tipper_with_rules(kRules)});
  EXPECT_TRUE(out_of_memory(r, heap, {kSamples * kRules * kDouble}));
}

TEST(HostileSizes, SamplesTimesInputsBeyond32Bits) {
  // 2^20 samples of 4096 inputs: 2^32 term grades.
  constexpr std::size_t kSamples = std::size_t{1} << 20, kInputs = 4096;
  const MemorySetting memory("1000000000");  // the request reaches the heap
  RefuseAbove heap(kHeapLimit);
  const CallResult r = call_patched({{1, nullptr, kSamples, kInputs}}, "evalfls",
                                    {Value::real(1, kInputs, std::vector<double>(kInputs, 1.0)),
                                     wide_system(kInputs)});
  EXPECT_TRUE(out_of_memory(r, heap, {kSamples * kInputs * kDouble}));
}

TEST(HostileSizes, OutputsTheHostCannotHoldAreRefusedByTheHost) {
  const CallResult r =
      call_patched({{1, nullptr, INT32_MAX, 2}}, "evalfls", {kOneSample, example("tipper")});
  EXPECT_TRUE(refused_by_host(r));
}

// ---- rule tables ------------------------------------------------------------------------

TEST(HostileSizes, RuleTablesWhoseEntryCountsOverflow) {
  constexpr std::size_t kMaxRows = INT32_MAX, kRows = std::size_t{1} << 20, kInputs = 4096;
  struct Case {
    const char *what;
    Value system;
    std::int32_t rows, cols;
    std::vector<std::size_t> asked;  // the rule codes' buffer, or nothing
  };
  const Case cases[] = {
      {"2^31 - 1 rules", example("tipper"), INT32_MAX, 5, {kMaxRows * 4 * kInt}},
      {"2^20 rules of 4096 inputs", wide_system(kInputs), kRows, kInputs + 3,
       {kRows * (kInputs + 2) * kInt}},
      // More entries than any buffer may hold: refused without asking.
      {"2^31 - 1 rules of 4096 inputs", wide_system(kInputs), INT32_MAX, kInputs + 3, {}},
  };
  for (const Case &c : cases) {
    {
      RefuseAbove heap(kHeapLimit);
      EXPECT_TRUE(out_of_memory(
          call_patched({{1, "rule", c.rows, c.cols}}, "flsencode", {c.system}, 7), heap, c.asked))
          << "flsencode, " << c.what;
    }
    RefuseAbove heap(kHeapLimit);
    EXPECT_TRUE(out_of_memory(
        call_patched({{2, "rule", c.rows, c.cols}}, "evalfls", {kOneSample, c.system}), heap,
        c.asked))
        << "evalfls, " << c.what;
  }
  // A column count that does not fit the system, however large.
  EXPECT_TRUE(failed_with(
      call_patched({{1, "rule", 1, INT32_MAX}}, "flsencode", {example("tipper")}, 7),
      Channel::Scierror, message_of(111)));
}

// ---- host variables ------------------------------------------------------------------------

TEST(HostileSizes, ArgumentsLargerThanTheStackAreRefusedByTheHost) {
  struct Restore {
    ~Restore() { host::Host::set_stack_limit(0); }
  } restore;
  host::Host::set_stack_limit(1024);
  const Value big(Value::real(2000, 2, std::vector<double>(4000, 1.0)));
  EXPECT_TRUE(refused_by_host(call("evalfls", {big, example("tipper")})));
  EXPECT_TRUE(refused_by_host(call("flsencode", {tipper_with_rules(400)}, 7)));
  EXPECT_TRUE(refused_by_host(call("trimf", {big, Value::row({0, 1, 2})})));
}

TEST(HostileSizes, HostFunctionsOnMatricesOfMoreThan2To62Elements) {
  // The result of each does not fit the host's stack, which refuses it.
  const Value x = Value::real(1, 1, {0.5});
  const Value p = Value::row({0, 1, 2});
  struct Case {
    const char *function;
    std::vector<Value> args;
  };
  const Case cases[] = {
      {"trimf", {x, p}},
      {"linear", {x, Value::row({1, 2})}},
      {"mfeval", {x, Value::string("gaussmf"), Value::row({1, 1})}},
      {"complement", {x, Value::string("one")}},
      {"tnorm", {x, Value::string("min")}},
      {"snorm", {x, Value::string("dubois"), Value::scalar(0.5)}},
  };
  for (const Case &c : cases)
    EXPECT_TRUE(refused_by_host(call_patched({{1, nullptr, INT32_MAX, INT32_MAX}}, c.function, c.args)))
        << c.function;
}

// ---- the FLS block ------------------------------------------------------------------------

TEST(HostileSizes, FlsBlockCountsWhoseLayoutOverflows) {
  // Short vectors that claim huge systems: the lengths the layout needs are
  // computed in 64 bits and found missing before anything is read. nu is the
  // claimed input count, so that the length check is the one that refuses.
  const std::int32_t cases[][3] = {
      {INT32_MAX, INT32_MAX, INT32_MAX},
      {1, 1, INT32_MAX},
      {INT32_MAX, 1, 1},
      {65536, 65535, 65536},
  };
  for (const auto &[nin, nout, nrules] : cases) {
    BlockCall block({1, nin, nout, nrules, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 1}, {0.5}, {-7.0});
    block.nu = nin;
    block.run(sfls_);
    EXPECT_TRUE(raised(Channel::Scierror, "Please choose a fls structure from a file."))
        << nin << " " << nout << " " << nrules;
    EXPECT_EQ(block.flag, -999);
    EXPECT_EQ(block.y, std::vector<double>{-7.0});
  }
}

}  // namespace
}  // namespace ovrin::testing
