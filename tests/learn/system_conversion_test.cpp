// A trained network as a system file's model: evalfls (through the
// in-process API), on many samples a call or one, computes exactly the
// outputs training computed, and the model reads back to the same network;
// systems training cannot take are refused naming why.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "learn/generate/initial_systems.h"
#include "learn/generate/system_conversion.h"
#include "model/encoded_system.h"

namespace ovrin::learn {
namespace {

// Takes a grid network with random consequents through to_system, model::encode and
// model::evaluate, and compares the outputs with those of network_outputs by exact equality. The
// same model then goes back through to_network to show that rules and coefficients survive the
// trip. The refusal test starts from a model that converts, breaks one thing per case and looks
// for the matching words in the exception. The random engines have fixed seeds, so repeated runs
// see the same numbers.
SugenoNetwork sample_network(TrainableShape shape, ConsequentKind kind) {
  // Two opposite corners are enough, since the grid depends on each column's range: 0 to 4, -1 to
  // 1 and 2 to 5.
  DataMatrix corners = DataMatrix::from_rows({{0, -1, 2}, {4, 1, 5}});
  SugenoNetwork n = grid_partition(corners, {2, 3, 2}, shape, kind);
  std::mt19937_64 draw(11);
  std::uniform_real_distribution<double> coefficient(-2, 2);
  // Differing coefficients make a mix-up in the order of rules or inputs show in the outputs.
  for (auto &c : n.coefficients)
    for (double &v : c) v = coefficient(draw);
  return n;
}

TEST(SystemConversion, EvalflsComputesTheNetworksOwnOutputsBitForBit) {
  std::mt19937_64 draw(5);
  // Wider than the grid's ranges, so some samples lie outside them, where terms of finite support
  // can grade 0 and leave no rule firing.
  std::uniform_real_distribution<double> x(-1, 5);
  DataMatrix samples(200, 3);
  for (std::int64_t k = 0; k < 200; ++k)
    for (std::int64_t i = 0; i < 3; ++i) samples(k, i) = x(draw);
  std::vector<double> column_major(600);
  // model::Samples is read column by column: sample k of input i sits at i * 200 + k, so sample 5
  // of input 3 (i = 2) is at 405.
  for (std::int64_t k = 0; k < 200; ++k)
    for (std::int64_t i = 0; i < 3; ++i) column_major[static_cast<std::size_t>(i * 200 + k)] = samples(k, i);

  for (TrainableShape shape : {TrainableShape::Gbellmf, TrainableShape::Gaussmf,
                               TrainableShape::Gauss2mf, TrainableShape::Trapmf})
    for (ConsequentKind kind : {ConsequentKind::Linear, ConsequentKind::Constant}) {
      const SugenoNetwork n = sample_network(shape, kind);
      const model::System system = to_system(n, NetworkNaming{});
      const model::Encoding encoding = model::encode(system);
      // Has to stop the test on failure, because the next step dereferences encoding.system.
      ASSERT_TRUE(encoding.ok()) << encoding.message;
      const model::Evaluation ev =
          model::evaluate(*encoding.system, model::Samples{200, 3, column_major.data()});
      ASSERT_TRUE(ev.ok()) << ev.message;
      const std::vector<double> ours =
          network_outputs(n, samples, firing_strengths(n, grade_terms(n, samples), 200));
      for (std::size_t k = 0; k < ours.size(); ++k) {
        // NaN never equals itself, so a matching pair must be skipped; if only one side is NaN,
        // the comparison below fails as it should.
        if (std::isnan(ours[k]) && std::isnan(ev.outputs[k])) continue;  // no rule fires
        ASSERT_EQ(ours[k], ev.outputs[k]) << shape_name(shape) << " sample " << k;
      }
      // One sample a call runs the engine the simulator block runs each step.
      for (std::int64_t k = 0; k < 200; k += 7) {
        // With a single sample, row and column order coincide, so the matrix row can be passed as
        // it is.
        const model::Evaluation one =
            model::evaluate(*encoding.system, model::Samples{1, 3, samples.row(k).data()});
        const double expected = ours[static_cast<std::size_t>(k)];
        if (std::isnan(expected)) continue;  // no rule fires: refused, as evalfls refuses it
        ASSERT_TRUE(one.ok()) << one.message;
        ASSERT_EQ(one.outputs[0], expected) << shape_name(shape) << " one sample " << k;
      }

      const SugenoNetwork back = to_network(system);
      EXPECT_EQ(back.rules, n.rules);
      EXPECT_EQ(back.coefficients, n.coefficients);
      EXPECT_EQ(back.inputs[2][1].params, n.inputs[2][1].params);
    }
}

TEST(SystemConversion, RefusesWhatTrainingCannotTakeNamingIt) {
  // Linear consequents are needed here: the last case swaps one of them for a constant to get a
  // mixture.
  const model::System good =
      to_system(sample_network(TrainableShape::Gaussmf, ConsequentKind::Linear), NetworkNaming{});
  const std::vector<std::pair<std::string, std::function<void(model::System &)>>> cases = {
      {"not a Takagi-Sugeno", [](model::System &s) { s.type = fls::SystemType::Mamdani; }},
      {"weighted average", [](model::System &s) { s.defuzzification = defuzz::Method::WeightedSum; }},
      {"weight", [](model::System &s) { s.rules[2].weight = 0.5; }},
      {"OR", [](model::System &s) { s.rules[0].connective = 0; }},
      {"does not test input", [](model::System &s) { s.rules[1].antecedents[0] = 0; }},
      {"not a trainable shape", [](model::System &s) { s.inputs[1].terms[0].type = membership::MfType::Sigmf; }},
      {"mixes constant and linear", [](model::System &s) {
         s.outputs[0].terms[0] = {"c", membership::MfType::Constant, {1}};
       }},
  };
  for (const auto &[words, change] : cases) {
    // A fresh copy per case keeps each change the only defect, so an earlier one cannot cause the
    // refusal.
    model::System s = good;
    change(s);
    try {
      to_network(s);
      // Reached only when to_network returns normally; an exception of another type is not caught
      // here and fails the test too.
      ADD_FAILURE() << words << ": accepted";
    } catch (const std::invalid_argument &e) {
      // Checking the words, not just the type, catches a model refused for a different reason than
      // the one the case sets up.
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace ovrin::learn
