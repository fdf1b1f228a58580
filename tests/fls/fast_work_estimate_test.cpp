// The thread count of the fast evaluator: one thread for small calls, the
// setting for large ones, never more, and more threads for more work.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "fls/fast_firing.h"
#include "fls/fast_work_estimate.h"
#include "support/owned_encoded_system.h"

namespace ovrin::fls::fast {
namespace {

// Mamdani: two inputs, three rules each testing both inputs with `shape`
// (1 trimf, 3 gaussmf), one output concluding trimf.
struct ShapeSystem : OwnedEncodedSystem {
  explicit ShapeSystem(std::int32_t shape) {
    nin = 2;
    nout = 1;
    nrules = 3;
    width = kMamdaniConsequentWidth;
    codes = {0, 5, 5, 0, 0, 0, 0};
    weights.assign(3, 1.0);
    ranges = {0.0, 10.0};
    antecedents.assign(kAntecedentWidth * 2 * 3, 1.0);
    consequents.assign(kMamdaniConsequentWidth * 3, 1.0);
    // Rule r tests term r of each input: no term shared.
    rules = {shape, shape, shape, shape, shape, shape, 1, 1, 1, 1, 1, 1};
    for (std::int64_t k = 0; k < 6; ++k) antecedents[k * kAntecedentWidth] = static_cast<double>(k);
  }
};

int threads(const ShapeSystem &system, std::int64_t nsamples, std::int32_t points, int setting) {
  const EncodedSystem s = system.encoded();
  FiringPlan firing;
  EXPECT_TRUE(firing.build(s));
  EngineArrays a;
  a.nsamples = nsamples;
  a.resolution = &points;
  a.max_resolution = points;
  return threads_for(s, a, firing, setting);
}

TEST(FastWorkEstimate, OneThreadForLittleWorkTheSettingForMuchNeverMore) {
  for (const std::int32_t shape : {1, 3}) {
    const ShapeSystem system(shape);
    EXPECT_EQ(threads(system, 0, 1001, 15), 1);
    EXPECT_EQ(threads(system, 1, 1001, 15), 1);
    EXPECT_EQ(threads(system, 100000000, 101, 15), 15);
    EXPECT_EQ(threads(system, INT32_MAX, 1001, 256), 256);
    int before = 1;
    for (std::int64_t n = 1; n <= 100000000; n *= 10)
      for (const int setting : {1, 2, 7, 15}) {
        const int t = threads(system, n, 101, setting);
        EXPECT_GE(t, 1);
        EXPECT_LE(t, setting);
        if (setting == 15) {
          EXPECT_GE(t, before) << n << " samples";
          before = t;
        }
      }
  }
}

TEST(FastWorkEstimate, CostlierRowsGetThreadsSooner) {
  const ShapeSystem piecewise(1), gaussian(3);
  EXPECT_LT(threads(piecewise, 20000, 11, 15), threads(gaussian, 20000, 11, 15));
  EXPECT_LT(threads(piecewise, 20000, 11, 15), threads(piecewise, 20000, 1001, 15));
}

}  // namespace
}  // namespace ovrin::fls::fast
