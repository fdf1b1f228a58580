// The FLS block, stepped one sample at a time, against evalfls on the whole
// sample matrix at the default resolution: for every example system the
// outputs are the same bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "blocks/block_call.h"
#include "blocks/block_parameters.h"
#include "formats/json_system.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

std::vector<std::filesystem::path> example_systems() {
  std::vector<std::filesystem::path> paths;
  // This iterator throws if the directory does not exist, so the emptiness assertion in the test
  // covers only a directory without .json files.
  for (const auto &entry : std::filesystem::directory_iterator(OVRIN_SOURCE_DIR "/examples"))
    if (entry.path().extension() == ".json") paths.push_back(entry.path());
  // Directory order is unspecified; sorting makes the runs repeatable.
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Six points per input: its range in quarters and one point below it, every
// combination; [0, 1] for an input without a range.
std::vector<double> sample_grid(const Value &fls, int nin, int &nsamples) {
  std::vector<std::vector<double>> points(static_cast<std::size_t>(nin));
  const Value *inputs = fls.field("input");
  for (int i = 0; i < nin; ++i) {
    double lower = 0.0, upper = 1.0;
    if (inputs != nullptr && i < static_cast<int>(inputs->items().size())) {
      const Value *range = inputs->items()[static_cast<std::size_t>(i)].field("range");
      if (range != nullptr && range->reals().size() == 2) {
        lower = range->reals()[0];
        upper = range->reals()[1];
      }
    }
    const double step = (upper - lower) / 4.0;
    // For [0, 1] the step is 0.25 and the points are -0.125, 0, 0.25, 0.5, 0.75 and 1, so input
    // below the range is tried as well.
    points[i] = {lower - step / 2.0, lower, lower + step, lower + 2 * step, lower + 3 * step,
                 upper};
  }
  nsamples = 1;
  // 6^nin samples: an int holds this up to 11 inputs, and 12 would overflow.
  for (int i = 0; i < nin; ++i) nsamples *= 6;
  std::vector<double> samples(static_cast<std::size_t>(nsamples) * nin);
  for (int s = 0; s < nsamples; ++s) {
    // The base-6 digits of s choose the points, input 0 changing fastest: s = 8 takes point 2 of
    // input 0 and point 1 of input 1. Storage is column-major, one column per input.
    int rest = s;
    for (int i = 0; i < nin; ++i) {
      samples[static_cast<std::size_t>(i) * nsamples + s] = points[i][rest % 6];
      rest /= 6;
    }
  }
  return samples;
}

TEST(FlsBlockExamples, StepByStepMatchesEvalflsBitForBit) {
  const auto paths = example_systems();
  ASSERT_FALSE(paths.empty()) << "no example system in " OVRIN_SOURCE_DIR "/examples";
  for (const auto &path : paths) {
    SCOPED_TRACE(path.filename().string());
    const Value fls = formats::read_system_json(path.string());

    const CallResult encoded = call("flsencode", {fls}, 7);
    ASSERT_TRUE(succeeded(encoded));
    // The counts come from the encoded shapes: one weight row per rule, one range row per output,
    // and rule rows holding the inputs, the outputs and one more column.
    const int nrules = encoded.output(2).rows();
    const int nout = encoded.output(4).rows();
    const int nin = encoded.output(3).cols() - nout - 1;
    const auto packed = blocks::pack_block_parameters(
        {encoded.output(0).reals(), encoded.output(1).reals(), encoded.output(2).reals(),
         encoded.output(3).reals(), encoded.output(4).reals(), encoded.output(5).reals(),
         encoded.output(6).reals()},
        nin, nout, nrules);
    ASSERT_TRUE(packed.has_value());

    int nsamples = 0;
    const std::vector<double> samples = sample_grid(fls, nin, nsamples);
    const CallResult evaluated = call("evalfls", {Value::real(nsamples, nin, samples), fls});
    ASSERT_TRUE(succeeded(evaluated));
    const std::vector<double> &expected = evaluated.output().reals();

    for (int s = 0; s < nsamples; ++s) {
      // A fresh call per sample, so neither the flag nor the outputs of one sample can carry over
      // into the next.
      BlockCall block;
      block.ipar = packed->ipar;
      block.rpar = packed->rpar;
      for (int i = 0; i < nin; ++i)
        block.u.push_back(samples[static_cast<std::size_t>(i) * nsamples + s]);
      block.y.assign(static_cast<std::size_t>(nout), 0.0);
      block.run(sfls_);
      // A failed ASSERT leaves the whole test, later systems included; the EXPECT below lets the
      // remaining outputs still be compared.
      ASSERT_TRUE(raised_nothing()) << "sample " << s;
      ASSERT_EQ(block.flag, 1) << "sample " << s;
      for (int o = 0; o < nout; ++o) {
        // evalfls returns one column per output, so output o of sample s lies at o * nsamples + s.
        const double want = expected[static_cast<std::size_t>(o) * nsamples + s];
        // Comparing bit patterns tells 0.0 from -0.0 and lets identical NaNs match, neither of
        // which == on doubles would do.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(block.y[o]), std::bit_cast<std::uint64_t>(want))
            << "sample " << s << ", output " << o << ": " << block.y[o] << " against " << want;
      }
    }
  }
}

}  // namespace
}  // namespace ovrin::testing
