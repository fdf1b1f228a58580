// The FLS block and the packing of its parameter vectors.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "blocks/block_call.h"
#include "blocks/block_parameters.h"
#include "foundation/work_buffer.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

using blocks::BlockParameters;
using blocks::EncodedResults;
using blocks::pack_block_parameters;

constexpr double kUntouched = -5.0;

// The seven results of flsencode for a hand-made system, as reals.
struct Results {
  int nin, nout, nrules;
  std::vector<double> fls_codes, fls_params, rule_weights, rule_codes, output_ranges,
      antecedent_params, consequent_params;

  EncodedResults spans() const {
    return {fls_codes, fls_params, rule_weights, rule_codes,
            output_ranges, antecedent_params, consequent_params};
  }
  BlockParameters packed() const {
    auto p = pack_block_parameters(spans(), nin, nout, nrules);
    EXPECT_TRUE(p.has_value());
    return p.value_or(BlockParameters{});
  }
};

// One input graded by trimf [0, 1, 2] (its grade is the input on [0, 1]).
// Takagi-Sugeno: one rule, weight 2, concluding the constant 4.
Results one_rule_sugeno() {
  return {1, 1, 1, {1, 5, 5, 0, 0, 0, 5}, {0, 0, 0}, {2}, {1, 12, 1}, {0, 1},
          {0, 1, 2, 0}, {4, 0}};
}

// Mamdani: one rule onto trimf [0, 5, 10] over [0, 10], centroid.
Results one_rule_mamdani() {
  return {1, 1, 1, {0, 5, 5, 0, 0, 0, 0}, {0, 0, 0}, {1}, {1, 1, 1}, {0, 10},
          {0, 1, 2, 0}, {0, 5, 10, 0}};
}

// Takagi-Sugeno with two inputs, rule 1 concluding the shape code `consequent`.
Results two_input_sugeno(int consequent) {
  return {2, 1, 1, {1, 5, 5, 0, 0, 0, 5}, {0, 0, 0}, {1}, {1, 1, double(consequent), 1},
          {0, 1}, {0, 1, 2, 0, 0, 1, 2, 0}, {3, 0, 0}};
}

BlockCall fls_block(const BlockParameters &p, std::vector<double> u, int nout) {
  BlockCall block;
  block.ipar = p.ipar;
  block.rpar = p.rpar;
  block.u = std::move(u);
  block.y.assign(static_cast<std::size_t>(nout), kUntouched);
  return block;
}

// ---- Packing -------------------------------------------------------------------

TEST(BlockParameters, PacksTheSevenResultsInTheBlockLayout) {
  // Two inputs, one output, two rules, Mamdani (P = 4).
  const Results r{2, 1, 2,
                  {0, 1, 2, 0, 1, 3, 4},
                  {0.1, 0.2, 0.3},
                  {0.5, 0.75},
                  {1, -2, 0, 3, 2, 1, 1, 0},
                  {-1, 1},
                  {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0, 7, 8, 0, 0},
                  {10, 11, 12, 0, 13, 14, 15, 16}};
  const auto p = pack_block_parameters(r.spans(), 2, 1, 2);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->ipar, (std::vector<std::int32_t>{1, 2, 1, 2, 1, -2, 0, 3, 2, 1, 1, 0, 0, 1, 2,
                                                0, 1, 3, 4}));
  EXPECT_EQ(p->rpar, (std::vector<double>{-1, 1, 1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0, 7, 8, 0,
                                          0, 10, 11, 12, 0, 13, 14, 15, 16, 0.5, 0.75, 0.1,
                                          0.2, 0.3}));
  EXPECT_EQ(static_cast<std::int64_t>(p->ipar.size()), blocks::integer_parameter_length(2, 1, 2));
  EXPECT_EQ(static_cast<std::int64_t>(p->rpar.size()),
            blocks::real_parameter_length(2, 1, 2, 4));
}

TEST(BlockParameters, RefusesResultsThatDoNotMatchTheCounts) {
  const Results good = one_rule_sugeno();
  const std::vector<std::function<void(Results &)>> spoils = {
      [](Results &r) { r.fls_codes.pop_back(); },
      [](Results &r) { r.fls_params.push_back(0); },
      [](Results &r) { r.rule_weights.clear(); },
      [](Results &r) { r.rule_codes.push_back(1); },
      [](Results &r) { r.output_ranges.pop_back(); },
      [](Results &r) { r.antecedent_params.pop_back(); },
      // P is nin + 1 for a Takagi-Sugeno system, not 4.
      [](Results &r) { r.consequent_params = {4, 0, 0, 0}; },
      [](Results &r) { r.nin = -1; },
  };
  for (std::size_t k = 0; k < spoils.size(); ++k) {
    Results r = good;
    spoils[k](r);
    EXPECT_FALSE(pack_block_parameters(r.spans(), r.nin, r.nout, r.nrules).has_value())
        << "case " << k;
  }
  EXPECT_TRUE(pack_block_parameters(good.spans(), 1, 1, 1).has_value());
  EXPECT_EQ(blocks::integer_parameter_length(INT_MAX, INT_MAX, INT_MAX), -1);
}

// ---- Evaluation ------------------------------------------------------------------

TEST(FlsBlock, TakagiSugenoConstantConsequentIsTheOutput) {
  BlockCall block = fls_block(one_rule_sugeno().packed(), {0.5}, 1);
  block.run(sfls_);
  EXPECT_TRUE(raised_nothing());
  EXPECT_EQ(block.flag, 1);
  EXPECT_EQ(block.y, std::vector<double>{4.0});
}

TEST(FlsBlock, MamdaniSamplesEachOutputAt1001Points) {
  // The cut triangle is symmetric about 5 on any grid; the block's grid of
  // 1001 points puts the first positive grade at 0.01.
  Results r = one_rule_mamdani();
  r.fls_codes[6] = 3;  // som: the first point of the cut plateau, 2.5
  BlockCall block = fls_block(r.packed(), {0.5}, 1);
  block.run(sfls_);
  EXPECT_TRUE(raised_nothing());
  EXPECT_EQ(block.y, std::vector<double>{2.5});

  BlockCall centroid = fls_block(one_rule_mamdani().packed(), {0.5}, 1);
  centroid.run(sfls_);
  EXPECT_NEAR(centroid.y[0], 5.0, 1e-12);
}

TEST(FlsBlock, OtherFlagsDoNothingEvenUnconfigured) {
  for (int flag : {0, 2, -1}) {
    BlockCall block({}, {}, {0.5}, {kUntouched}, flag);
    block.run(sfls_);
    EXPECT_EQ(block.flag, flag);
    EXPECT_EQ(block.y, std::vector<double>{kUntouched});
    EXPECT_TRUE(raised_nothing());
  }
}

struct RefusalCase {
  std::string what;
  std::function<void(BlockCall &)> spoil;
  std::string message;
};

void PrintTo(const RefusalCase &c, std::ostream *os) { *os << c.what; }

class FlsBlockRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

const std::string kNotLoaded = "Please choose a fls structure from a file.";
const std::string kNoCounts =
    "The fls structure have 0 inputs or 0 outputs or 0 rules to evaluate.";

// Every refusal raises one coded message, sets flag to -999 and leaves y
// untouched. The vectors are exactly as long as declared, so a check that
// let a short configuration through would read past them.
TEST_P(FlsBlockRefusalTest, RefusesTheConfiguration) {
  const auto c = GetParam();
  BlockCall block = fls_block(two_input_sugeno(13).packed(), {0.5, 0.5}, 1);
  c.spoil(block);
  block.run(sfls_);
  EXPECT_TRUE(raised(Channel::Scierror, c.message));
  EXPECT_EQ(block.flag, -999);
  EXPECT_EQ(block.y, std::vector<double>(block.y.size(), kUntouched));
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, FlsBlockRefusalTest,
    ::testing::Values(
        RefusalCase{"NotLoaded", [](BlockCall &b) { b.ipar[0] = 0; }, kNotLoaded},
        RefusalCase{"NoIntegerParameters", [](BlockCall &b) { b.ipar.clear(); }, kNotLoaded},
        RefusalCase{"NoCounts", [](BlockCall &b) { b.ipar.resize(3); }, kNotLoaded},
        RefusalCase{"NoInputs", [](BlockCall &b) { b.ipar[1] = 0; }, kNoCounts},
        RefusalCase{"NoOutputs", [](BlockCall &b) { b.ipar[2] = 0; }, kNoCounts},
        RefusalCase{"NegativeRules", [](BlockCall &b) { b.ipar[3] = -1; }, kNoCounts},
        RefusalCase{"NegativeInputsAndOutputs",
                    [](BlockCall &b) {
                      b.ipar[1] = -1;
                      b.ipar[2] = -1;
                    },
                    kNoCounts},
        RefusalCase{"ThreeInputs", [](BlockCall &b) { b.u.push_back(0.5); },
                    "Incorrect number of inputs."},
        RefusalCase{"IntegerVectorShort", [](BlockCall &b) { b.ipar.pop_back(); }, kNotLoaded},
        RefusalCase{"RealVectorShort", [](BlockCall &b) { b.rpar.pop_back(); }, kNotLoaded},
        RefusalCase{"NoOutputElement", [](BlockCall &b) { b.y.clear(); }, kNotLoaded},
        RefusalCase{"OverflowingCounts",
                    [](BlockCall &b) {
                      b.ipar[1] = INT_MAX;
                      b.ipar[3] = INT_MAX;
                      b.nu = INT_MAX;
                    },
                    kNotLoaded},
        RefusalCase{"UnknownSystemType", [](BlockCall &b) { b.ipar[4 + 4] = 2; },
                    "Unknow fls type."},
        // A shape graded on the two inputs of the sample would not fit the
        // one-value work cell of a Takagi-Sugeno consequent.
        RefusalCase{"ShapeConsequent", [](BlockCall &b) { b.ipar[4 + 2] = -3; },
                    "Invalid member function in the IF or THEN part."}),
    [](const auto &test) { return test.param.what; });

TEST(FlsBlock, EngineFailureRaisesTheOperatorMessage) {
  // A Yager t-norm with parameter 0 in a system whose rule uses AND.
  Results r = one_rule_sugeno();
  r.fls_codes[2] = 1;
  BlockCall block = fls_block(r.packed(), {0.5}, 1);
  block.run(sfls_);
  EXPECT_TRUE(raised(Channel::Direct, "yagger t-norm class need parameter>0."));
  EXPECT_EQ(block.flag, -999);
}

// Fails the k-th allocation from the moment it is installed.
struct FailKth {
  int k;
  int seen = 0;
  static bool hook(void *context, std::size_t) {
    auto *self = static_cast<FailKth *>(context);
    return ++self->seen != self->k;
  }
};

TEST(FlsBlock, FailedAllocationRaisesNoMemoryAndFreesWhatWasTaken) {
  // Mamdani takes four buffers, Takagi-Sugeno two.
  for (const auto &[results, buffers] :
       {std::pair{one_rule_mamdani(), 4}, std::pair{one_rule_sugeno(), 2}}) {
    const BlockParameters packed = results.packed();
    for (int k = 1; k <= buffers + 1; ++k) {
      BlockCall block = fls_block(packed, {0.5}, 1);
      FailKth fail{k};
      {
        AllocationHookScope scope(&FailKth::hook, &fail);
        block.run(sfls_);
      }
      if (k <= buffers) {
        EXPECT_TRUE(raised(Channel::Scierror, "No more memory!")) << k;
        EXPECT_EQ(block.flag, -999);
        EXPECT_EQ(block.y[0], kUntouched);
      } else {
        EXPECT_TRUE(raised_nothing());
        EXPECT_EQ(block.flag, 1);
        EXPECT_EQ(fail.seen, buffers);
      }
    }
  }
}

}  // namespace
}  // namespace ovrin::testing
