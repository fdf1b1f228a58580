// The in-process API against the host functions it stands for: the same
// seven arrays as flsencode from every source (host values, a System, the
// seven arrays), the same outputs, firing strengths and messages as
// evalfls, and the same results from several threads at once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fls/fls_fixtures.h"
#include "model/encoded_system.h"
#include "model/system_description.h"
#include "robustness/allocation_hooks.h"
#include "support/encoded_results.h"
#include "support/value_encoding.h"
#include "system_files.h"

namespace ovrin::testing {
namespace {

// Unlike ==, this accepts NaN with equal bits and tells -0.0 from 0.0. Empty vectors are handled
// first because their data() may be null, which memcmp does not allow even for length 0.
bool same_bits(const std::vector<double> &x, const std::vector<double> &y) {
  return x.size() == y.size() &&
         (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(double)) == 0);
}

// The seven arrays of an encoded system, as flsencode returns them.
std::vector<Value> arrays_of(const model::EncodedSystem &s) {
  std::vector<Value> arrays;
  // The shapes are needed before the values, since write_result fills a buffer that must already
  // have rows * cols elements.
  const auto shapes = model::result_shapes(s.arrays());
  for (int j = 0; j < 7; ++j) {
    const auto [rows, cols] = shapes[static_cast<std::size_t>(j)];
    std::vector<double> values(static_cast<std::size_t>(rows * cols));
    model::write_result(s.arrays(), j, values);
    // Rebuilt as host values so that they can be compared directly with the results of flsencode.
    arrays.push_back(Value::real(static_cast<int>(rows), static_cast<int>(cols), values));
  }
  return arrays;
}

// Reference for the comparisons: the results as the host function hands them out. A failed call is
// recorded here, so the calling test also fails.
std::vector<Value> flsencode_arrays(const Value &system) {
  const CallResult r = call("flsencode", {system}, 7);
  EXPECT_TRUE(succeeded(r));
  std::vector<Value> arrays;
  for (std::size_t j = 0; j < 7; ++j) arrays.push_back(r.output(j));
  return arrays;
}

struct NamedSystem {
  const char *name;
  Value system;
};

// Covers both kinds of system, from the example descriptions and from the small ones built by
// hand.
std::vector<NamedSystem> systems() {
  return {{"tipper", example("tipper")},
          {"controller25", example("controller25")},
          {"sugeno", example("sugeno")},
          {"hand Mamdani", hand_mamdani()},
          {"hand Takagi-Sugeno", hand_sugeno()}};
}

TEST(EncodedSystem, EverySourceEncodesAsFlsencode) {
  for (const auto &[name, system] : systems()) {
    SCOPED_TRACE(name);
    const std::vector<Value> expected = flsencode_arrays(system);

    // First route: directly from the host values.
    const model::Encoding from_values = encode_value(system);
    ASSERT_TRUE(from_values.ok()) << from_values.message;
    EXPECT_EQ(arrays_of(*from_values.system), expected);

    // Second route: through a typed System. A field lost while reading the description would show
    // as a difference in the arrays.
    const model::System typed = system_of(system);
    const model::Encoding from_system = model::encode(typed);
    ASSERT_TRUE(from_system.ok()) << from_system.message;
    EXPECT_EQ(arrays_of(*from_system.system), expected);

    // A System read back from its own description is the same System.
    const model::SystemDescription description(typed);
    // The reader takes the encoded arrays along with the description, so encoding has to succeed
    // first.
    const auto again = model::read_system(description.root(), from_system.system->arrays());
    ASSERT_TRUE(std::holds_alternative<model::System>(again));
    EXPECT_EQ(std::get<model::System>(again), typed);

    // Third route: the seven arrays are fed back as input, so decoding them and writing them out
    // again must change nothing.
    const CallResult r = call("flsencode", {system}, 7);
    const model::Encoding from_arrays = model::encode(results_of(r), counts_of(r));
    ASSERT_TRUE(from_arrays.ok()) << from_arrays.message;
    EXPECT_EQ(arrays_of(*from_arrays.system), expected);
  }
}

// The file readers reach the validator through host values: a FIS file and
// its JSON twin encode alike, and as flsencode encodes what was read.
TEST(EncodedSystem, SystemFilesEncodeThroughHostValues) {
  const std::string folder = std::string(OVRIN_SOURCE_DIR) + "/examples/";
  for (const char *file : {"tipper.json", "tipper.fis"}) {
    SCOPED_TRACE(file);
    const Value read = description::load_system(folder + file);
    const model::Encoding e = encode_value(read);
    ASSERT_TRUE(e.ok()) << e.message;
    // Compared with flsencode of the value just read and then with the stored example, so both the
    // encoding and the file reader are covered.
    EXPECT_EQ(arrays_of(*e.system), flsencode_arrays(read));
    EXPECT_EQ(arrays_of(*e.system), flsencode_arrays(example("tipper")));
  }
}

TEST(EncodedSystem, SystemKeepsNamesRangesAndRulesOfTheDescription) {
  const model::System s = system_of(example("tipper"));
  ASSERT_EQ(s.inputs.size(), 2u);
  ASSERT_EQ(s.outputs.size(), 1u);
  const Value &json = example("tipper");
  EXPECT_EQ(s.inputs[0].name, json.field("input")->items()[0].field("name")->texts()[0]);
  EXPECT_EQ(s.outputs[0].range, (std::array<double, 2>{
                                    json.field("output")->items()[0].field("range")->reals()[0],
                                    json.field("output")->items()[0].field("range")->reals()[1]}));
  // The host keeps the rules as one matrix with a row for each, while the System keeps a list.
  EXPECT_EQ(s.rules.size(), static_cast<std::size_t>(json.field("rule")->rows()));
}

TEST(EncodedSystem, SystemReaderRefusesATermItCannotHold) {
  Value s = hand_mamdani();
  // The input already has two terms, so this scalar becomes term 3. No rule refers to it, which is
  // why encoding succeeds and only the complete reading fails.
  s.field("input")->items()[0].field("mf")->items().push_back(Value::scalar(7));  // unused
  const model::CallbackSource values(description::value_source());
  const model::Encoding e = model::encode(values.node(&s));
  ASSERT_TRUE(e.ok()) << "an unused term is never read by the validator";
  const auto read = model::read_system(values.node(&s), e.system->arrays());
  // The reader returns either a System or a text with the reason; the text counts inputs and terms
  // from 1.
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read), "input 1, term 3: not a typed list");
}

// One evaluation, through the host and through the API.
struct EvaluationCase {
  const char *what;
  Value system;
  Value samples;
  // When empty, the argument is left out of the host call and the option stays at its default, so
  // both sides use their own default resolution.
  std::optional<Value> resolution;
  bool fails = false;
};

// Encodes and evaluates in one go. Encoding is expected to succeed even for the failing cases,
// whose errors must come from the evaluation.
model::Evaluation through_api(const EvaluationCase &c, bool firing, int threads = 0) {
  const model::Encoding e = encode_value(c.system);
  EXPECT_TRUE(e.ok()) << e.message;
  model::EvaluationOptions options;
  // This is a view of the values held by the case, which therefore has to outlive the evaluation.
  if (c.resolution) options.resolution = std::span<const double>(c.resolution->reals());
  options.firing_strengths = firing;
  options.threads = threads;
  return model::evaluate(*e.system, {c.samples.rows(), c.samples.cols(), c.samples.reals().data()},
                         options);
}

CallResult through_host(const EvaluationCase &c, bool firing) {
  std::vector<Value> args{c.samples, c.system};
  if (c.resolution) args.push_back(*c.resolution);
  // The host has no flag for firing strengths; asking for a second output is what requests them.
  return call("evalfls", args, firing ? 2 : 1);
}

// Mamdani, one input, two outputs: a resolution count other than 1 or 2 is
// refused.
Value two_output_system() {
  // Each rule row has five entries here: one for the input, one for each of the two outputs, and
  // two more that belong to the rule itself.
  return mamdani({input({mf("trimf", {0, 1, 2})})},
                 {output({0, 10}, {mf("trimf", {0, 10, 20})}),
                  output({0, 10}, {mf("trapmf", {-1, 0, 0, 20})})},
                 rules({{1, 1, 1, 1, 1}}));
}

std::vector<EvaluationCase> evaluation_cases() {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The replaced term has its points in descending order. Encoding does not object to this, so the
  // error appears when the shape is evaluated.
  Value bad_order = hand_mamdani();
  bad_order.field("input")->items()[0].field("mf")->items()[0] = mf("trimf", {2, 1, 0});
  // The cases pair each accepted form with its limits: 101.7 stands for 101 points because the
  // fraction is dropped, while 0.9 is below 1 and refused. A Takagi-Sugeno system accepts even a 0
  // because it does not use the resolution.
  return {
      {"tipper on a grid", example("tipper"), grid({{0, 10}, {0, 10}}, 9), std::nullopt},
      {"tipper, 101 points", example("tipper"), grid({{0, 10}, {0, 10}}, 9), Value::scalar(101.7)},
      {"controller25, per output", example("controller25"), grid({{-10, 10}, {-5, 5}, {0, 1}}, 5),
       Value::row({33})},
      {"Takagi-Sugeno", example("sugeno"), grid({{-1, 11}, {-1, 11}}, 9), std::nullopt},
      {"Takagi-Sugeno ignores a resolution of 0", hand_sugeno(), matrix({{0.5, 1}, {1, 2}}),
       Value::row({0, 7})},
      {"no samples", hand_mamdani(), Value::real(0, 2, {}), std::nullopt},
      {"NaN samples", hand_mamdani(), matrix({{nan, 1}, {1, nan}}), std::nullopt},
      {"fractional entries, negated terms", hand_mamdani(), matrix({{0.5, 1}, {1.5, 2.5}}),
       std::nullopt},
      {"wrong sample width", hand_mamdani(), matrix({{1, 2, 3}}), std::nullopt, true},
      {"resolution of the wrong count", two_output_system(), matrix({{1}}), Value::row({5, 6, 7}), true},
      {"resolution below 1", hand_mamdani(), matrix({{1, 1}}), Value::scalar(0.9), true},
      {"a trimf out of order", bad_order, matrix({{1, 1}}), std::nullopt, true},
  };
}

TEST(EncodedSystem, EvaluatesAsEvalfls) {
  for (const EvaluationCase &c : evaluation_cases()) {
    SCOPED_TRACE(c.what);
    // Each case runs with and without firing strengths, as the request must not change the outputs
    // or the message.
    for (bool firing : {false, true}) {
      const CallResult host = through_host(c, firing);
      const model::Evaluation api = through_api(c, firing);
      // Checks the table against the host first, so that a wrong entry is not mistaken for a fault
      // of the API.
      ASSERT_EQ(host.ok(), !c.fails);
      if (!host.ok()) {
        ASSERT_EQ(host.messages.size(), 1u);
        // The API must give the very text of the single host message, with no partial outputs
        // beside it.
        EXPECT_EQ(api.message, host.messages[0].text);
        EXPECT_TRUE(api.outputs.empty());
        // A failed host call has no outputs to compare, so the rest of the loop body is skipped.
        continue;
      }
      ASSERT_TRUE(api.ok()) << api.message;
      EXPECT_EQ(api.rows, c.samples.rows());
      // Bitwise comparison is what lets the case with NaN samples pass; == would reject equal NaN
      // results.
      EXPECT_TRUE(same_bits(api.outputs, host.output(0).reals()));
      if (firing) EXPECT_TRUE(same_bits(api.firing_strengths, host.output(1).reals()));
      else EXPECT_TRUE(api.firing_strengths.empty());
    }
  }
}

TEST(EncodedSystem, OneSystemEvaluatedFromSeveralThreadsAtOnce) {
  const Value system = example("controller25");
  const Value samples = grid({{-10, 10}, {-5, 5}, {0, 1}}, 12);
  const model::Encoding e = encode_value(system);
  ASSERT_TRUE(e.ok());
  const model::Samples in{samples.rows(), samples.cols(), samples.reals().data()};
  model::EvaluationOptions options;
  options.firing_strengths = true;
  // One thread gives the reference result against which the concurrent runs are compared.
  options.threads = 1;
  const model::Evaluation serial = model::evaluate(*e.system, in, options);
  ASSERT_TRUE(serial.ok());

  constexpr int kCallers = 4;
  // Sized before the threads start: each caller assigns to its own element, so no lock is needed
  // and the vector never reallocates while in use.
  std::vector<model::Evaluation> results(kCallers);
  std::vector<std::thread> callers;
  for (int t = 0; t < kCallers; ++t)
    callers.emplace_back([&, t] {
      // Each caller changes its own copy of the options; the encoded system and the samples are
      // shared and only read. The index t is captured by value because the loop goes on changing
      // it.
      model::EvaluationOptions o = options;
      o.threads = t;  // 0 (the default), then caps of 1 to 3 threads
      results[static_cast<std::size_t>(t)] = model::evaluate(*e.system, in, o);
    });
  // All the callers must have finished before their results are read, and a std::thread destroyed
  // while still joinable would end the program.
  for (std::thread &t : callers) t.join();
  for (const model::Evaluation &r : results) {
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_TRUE(same_bits(r.outputs, serial.outputs));
    EXPECT_TRUE(same_bits(r.firing_strengths, serial.firing_strengths));
  }
}

// Every buffer the API takes (the encoded arrays, evalfls's work buffers)
// can fail: the one message is evalfls's "No more memory!", and nothing is
// taken after the failure.
TEST(EncodedSystem, EveryFailedBufferIsNoMoreMemory) {
  // Both kinds of system are tried, since their evaluations need not take the same buffers.
  for (const char *name : {"tipper", "sugeno"}) {
    SCOPED_TRACE(name);
    const Value system = example(name);
    const Value samples = grid({{0, 10}, {0, 10}}, 5);
    const model::Samples in{samples.rows(), samples.cols(), samples.reals().data()};
    model::EvaluationOptions options;
    options.firing_strengths = true;
    int encoding = 0, evaluation = 0;
    {
      // Without an argument the hook lets allocations succeed and just counts them. The inner
      // block ends the counting before the failing runs begin.
      FailKth count;
      const model::Encoding e = encode_value(system);
      // Read before the evaluation starts, so that the later difference gives the evaluation's
      // share: a total of 9 after an encoding count of 5 would leave 4.
      encoding = count.seen();
      ASSERT_TRUE(e.ok());
      ASSERT_TRUE(model::evaluate(*e.system, in, options).ok());
      evaluation = count.seen() - encoding;
    }
    ASSERT_GE(encoding, 5);  // the five arrays of the encoded system
    // Fails each allocation in turn, from the first to the last one counted in the successful run.
    for (int k = 1; k <= encoding; ++k) {
      FailKth fail(k);
      EXPECT_EQ(encode_value(system).message, message_of(999)) << "allocation " << k;
      // The count stops at the failing allocation, which shows that the code gives up at once and
      // does not try for another buffer.
      EXPECT_EQ(fail.seen(), k);
    }
    // Encoded while no hook is active, so the allocations failed below belong to the evaluation
    // alone.
    const model::Encoding e = encode_value(system);
    for (int k = 1; k <= evaluation; ++k) {
      // A new hook for each pass starts its count from zero, so k refers to the k-th buffer of
      // this one evaluation.
      FailKth fail(k);
      const model::Evaluation r = model::evaluate(*e.system, in, options);
      EXPECT_EQ(r.message, message_of(999)) << "allocation " << k;
      // Outputs stay empty even when the failure comes late, so a caller never receives
      // half-computed values.
      EXPECT_TRUE(r.outputs.empty());
      EXPECT_EQ(fail.seen(), k);
    }
  }
}

}  // namespace
}  // namespace ovrin::testing
