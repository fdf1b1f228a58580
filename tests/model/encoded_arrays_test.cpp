// The one decoder of flsencode's seven arrays, and the C handle built on it:
// what it refuses, and that what it accepts evaluates as evalfls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fls/fls_fixtures.h"
#include "model/encoded_arrays.h"
#include "ovrin_system.h"
#include "support/encoded_results.h"

namespace ovrin::testing {
namespace {

// flsencode's results as vectors a test may change.
struct Results {
  // In the order in which flsencode returns them; spans() and the C calls rely on these positions.
  std::vector<std::vector<double>> arrays;
  // Kept separately because the flattened arrays have lost their shapes, from which the counts are
  // taken. A test can therefore change an array and its counts independently.
  model::EncodedCounts counts;

  // Asks for all seven results, since the decoder and the C handle both need the complete set.
  explicit Results(const Value &system) {
    const CallResult r = call("flsencode", {system}, 7);
    for (std::size_t j = 0; j < 7; ++j) arrays.push_back(r.output(j).reals());
    counts = counts_of(r);
  }
  // Call this after a test has changed the arrays: resizing a vector can move its storage, which
  // would leave earlier views dangling.
  model::EncodedResults spans() const {
    return {arrays[0], arrays[1], arrays[2], arrays[3], arrays[4], arrays[5], arrays[6]};
  }
};

// One way to spoil valid results, with a part of the message that the decoder must then give.
struct Refusal {
  const char *what;
  std::function<void(Results &)> mutate;
  const char *reason;
};

TEST(EncodedArrays, DecoderRefusesResultsThatGiveNoSystem) {
  const Refusal refusals[] = {
      {"no rule", [](Results &r) { r.counts.nrules = 0; }, "counts out of range"},
      {"a negative input count", [](Results &r) { r.counts.nin = -1; }, "counts out of range"},
      {"an input count beyond 32 bits", [](Results &r) { r.counts.nin = std::int64_t{1} << 31; },
       "counts out of range"},
      {"six codes", [](Results &r) { r.arrays[0].pop_back(); }, "fls_codes needs 7 values"},
      {"system type 2", [](Results &r) { r.arrays[0][0] = 2; }, "neither 0 nor 1"},
      {"a rule code short", [](Results &r) { r.arrays[3].pop_back(); }, "rule_codes does not"},
      {"a range too many", [](Results &r) { r.arrays[4].push_back(1); }, "output_ranges does not"},
      {"Takagi-Sugeno widths for a Mamdani system", [](Results &r) { r.arrays[0][0] = 1; },
       "consequent_params does not"},
  };
  // Each case starts from fresh, valid results, so a refusal can be traced to its single change.
  // The limit case uses 2^31, one more than the largest signed 32-bit value.
  for (const Refusal &f : refusals) {
    SCOPED_TRACE(f.what);
    Results r(hand_mamdani());
    f.mutate(r);
    const model::Encoding e = model::encode(r.spans(), r.counts);
    EXPECT_FALSE(e.ok());
    // Only a fragment is searched for, so the wording around it may change without breaking the
    // test.
    EXPECT_NE(e.message.find(f.reason), std::string::npos) << e.message;
  }
}

TEST(EncodedArrays, CountsComeFromTheResultsShapes) {
  const Value system = example("controller25");
  const model::EncodedCounts c = counts_of(call("flsencode", {system}, 7));
  // The example's own counts, read off its description.
  EXPECT_EQ(c.nin, static_cast<std::int64_t>(system.field("input")->items().size()));
  // Inputs and outputs are counted as list items, while rules are counted as rows of one matrix.
  EXPECT_EQ(c.nout, static_cast<std::int64_t>(system.field("output")->items().size()));
  EXPECT_EQ(c.nrules, system.field("rule")->rows());
}

// The C handle: made from the seven arrays, evaluated as evalfls evaluates.
TEST(SystemHandle, FromArraysEvaluatesAsEvalfls) {
  // One system of each kind, since Mamdani and Takagi-Sugeno differ in the layout of their
  // consequent parameters.
  for (const char *name : {"tipper", "sugeno"}) {
    SCOPED_TRACE(name);
    const Value system = example(name);
    const Results r(system);
    // A known text shows that a successful call leaves the caller's buffer alone.
    char why[128] = "unchanged";
    ovrin_system *s = ovrin_system_from_arrays(
        r.arrays[0].data(), r.arrays[1].data(), r.arrays[2].data(), r.arrays[3].data(),
        r.arrays[4].data(), r.arrays[5].data(), r.arrays[6].data(), r.counts.nin, r.counts.nout,
        r.counts.nrules, why, sizeof why);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_STREQ(why, "unchanged");

    const Value samples = grid({{0, 10}, {0, 10}}, 7);
    const double resolution = 55;
    const CallResult host = call("evalfls", {samples, system, Value::scalar(resolution)}, 2);
    ASSERT_TRUE(succeeded(host));
    // The C function writes into memory owned by the caller, so both buffers are sized from what
    // the host returned for the same samples.
    std::vector<double> y(host.output(0).reals().size()), w(host.output(1).reals().size());
    ASSERT_EQ(ovrin_system_evaluate(s, samples.reals().data(), samples.rows(), samples.cols(),
                                    &resolution, 1, 2, y.data(), w.data(), why, sizeof why),
              0)
        << why;
    // Compares bytes and not values, so even the sign of a zero or the bits of a NaN must agree.
    EXPECT_EQ(std::memcmp(y.data(), host.output(0).reals().data(), y.size() * sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(w.data(), host.output(1).reals().data(), w.size() * sizeof(double)), 0);

    // Each array as flsencode gave it.
    for (int j = 0; j < 7; ++j) {
      std::int64_t rows = 0, cols = 0;
      // Two steps: the first call passes no value buffer and asks for the shape, and the second
      // fills a buffer of rows * cols values.
      ASSERT_EQ(ovrin_system_array(s, j, &rows, &cols, nullptr), 0);
      std::vector<double> values(static_cast<std::size_t>(rows * cols));
      ovrin_system_array(s, j, nullptr, nullptr, values.data());
      EXPECT_EQ(values, r.arrays[static_cast<std::size_t>(j)]) << "array " << j;
    }
    // Valid indices are 0 to 6, so 7 is the first one refused.
    EXPECT_EQ(ovrin_system_array(s, 7, nullptr, nullptr, nullptr), 1);
    // The handle belongs to the caller and has to be released in each pass of the loop.
    ovrin_system_free(s);
  }
}

TEST(SystemHandle, FailuresGoToTheCallersBufferCutToFit) {
  const Results r(hand_mamdani());
  // The message buffer is optional: a null pointer with capacity 0 is accepted here.
  ovrin_system *s = ovrin_system_from_arrays(
      r.arrays[0].data(), r.arrays[1].data(), r.arrays[2].data(), r.arrays[3].data(),
      r.arrays[4].data(), r.arrays[5].data(), r.arrays[6].data(), r.counts.nin, r.counts.nout,
      r.counts.nrules, nullptr, 0);
  ASSERT_NE(s, nullptr);
  const double x[3] = {1, 2, 3};
  double y[1] = {0};
  // The system has two inputs and each sample below has three columns, so every call that passes x
  // with three columns must fail with this message.
  const std::string expected = message_of(200);  // one column too many
  char why[64];
  EXPECT_EQ(ovrin_system_evaluate(s, x, 1, 3, nullptr, 0, 0, y, nullptr, why, sizeof why), 1);
  EXPECT_EQ(why, expected);
  char cut[5] = {'x', 'x', 'x', 'x', 'x'};
  // The capacity passed is 4 although the array has 5 bytes. Three characters and the terminating
  // zero fit, and the fifth byte must keep its x.
  EXPECT_EQ(ovrin_system_evaluate(s, x, 1, 3, nullptr, 0, 0, y, nullptr, cut, 4), 1);
  EXPECT_EQ(std::string(cut), expected.substr(0, 3));
  EXPECT_EQ(cut[4], 'x') << "written past the capacity";
  // With no buffer the message is dropped, but the return value still reports the failure.
  EXPECT_EQ(ovrin_system_evaluate(s, x, 1, 3, nullptr, 0, 0, y, nullptr, nullptr, 0), 1);
  // Sample counts a host matrix cannot have.
  EXPECT_EQ(ovrin_system_evaluate(s, x, -1, 2, nullptr, 0, 0, y, nullptr, why, sizeof why), 1);
  EXPECT_EQ(why, message_of(200));
  // 2^31 rows is refused from the count alone: x holds just three values, so reading that many
  // samples would run far past it.
  EXPECT_EQ(ovrin_system_evaluate(s, x, std::int64_t{1} << 31, 2, nullptr, 0, 0, y, nullptr, why,
                                  sizeof why),
            1);
  EXPECT_EQ(why, message_of(999));
  // Missing arrays are refused before anything is read.
  EXPECT_EQ(ovrin_system_evaluate(s, nullptr, 1, 2, nullptr, 0, 0, y, nullptr, why, sizeof why), 1);
  EXPECT_NE(std::string(why).find("missing"), std::string::npos) << why;
  // A null handle is reported as a failure, while freeing a null handle below does nothing.
  EXPECT_EQ(ovrin_system_evaluate(nullptr, x, 1, 2, nullptr, 0, 0, y, nullptr, why, sizeof why), 1);
  ovrin_system_free(s);
  ovrin_system_free(nullptr);

  // Creation reports failure by returning null, where evaluation returns 1; the message goes to
  // the buffer in the same way.
  EXPECT_EQ(ovrin_system_from_description(nullptr, nullptr, why, sizeof why), nullptr);
  EXPECT_EQ(why, message_of(1));
}

}  // namespace
}  // namespace ovrin::testing
