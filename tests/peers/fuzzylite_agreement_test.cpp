// evalfls against fuzzylite, an evaluator written independently of ours, on
// the example systems and on random systems of the semantics both share
// (peers/shared_semantics_system.h). Both sample Mamdani outputs on the same
// grid (bench/peers/fuzzylite_system.h).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "bench_systems.h"
#include "peers/fuzzylite_system.h"
#include "peers/shared_semantics_system.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

class FuzzyliteAgreement : public ::testing::Test {
 protected:
  // Exact comparisons inside fuzzylite, as in ours (its default treats
  // numbers within 1e-6 as equal).
  static void SetUpTestSuite() { fl::fuzzylite::setMachEps(0.0); }
};

// Samples over the input ranges: every second row uniform, the others on
// the lattice of eighths, where the breakpoints of the random systems lie.
Value samples_for(const Value &system, int n, std::uint64_t seed) {
  Value uniform = bench::random_samples(system, n, seed);
  std::vector<double> x = uniform.reals();
  for (std::size_t k = 1; k < x.size(); k += 2) x[k] = std::round(x[k] * 8) / 8;
  return Value::real(uniform.rows(), uniform.cols(), std::move(x));
}

// Ours and fuzzylite's outputs agree within `tolerance`, relative to the
// larger of 1 and fuzzylite's value; 0 asks for equal doubles (NaN with NaN).
::testing::AssertionResult agree(const Value &system, int points, const Value &x,
                                 double tolerance) {
  const CallResult ours = call("evalfls", {x, system, Value::scalar(points > 0 ? points : 1001)});
  if (!ours.ok())
    return ::testing::AssertionFailure()
           << "evalfls failed: " << (ours.messages.empty() ? "" : ours.messages.front().text);
  auto engine = peers::fuzzylite_engine(system, points);
  const std::vector<double> theirs = peers::fuzzylite_outputs(*engine, x, x.rows());
  const std::vector<double> &y = ours.output(0).reals();
  for (std::size_t k = 0; k < y.size(); ++k) {
    const double a = y[k], b = theirs[k];
    const bool same = tolerance == 0
                          ? a == b || (std::isnan(a) && std::isnan(b))
                          : std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
    if (!same) {
      char text[128];
      std::snprintf(text, sizeof text, "evalfls %.17g, fuzzylite %.17g", a, b);
      return ::testing::AssertionFailure()
             << "sample " << k % static_cast<std::size_t>(x.rows()) + 1 << ", output "
             << k / static_cast<std::size_t>(x.rows()) + 1 << ": " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

// The grids are dyadic (a step of 1/8 on [0, 30], of 1/128 on [-1, 1]), so
// tipper, all trapezoids and triangles, agrees to the bit. controller25 and
// sugeno hold gaussmf terms: fuzzylite divides by 2 (b / sqrt(2))^2, which
// is not b^2 to the last bit, and sugeno's linear functions add their
// constant first here and last there. Over 20000 samples the outputs then
// differ by at most 3.3 units in the last place (relative to the larger of 1
// and the output); 8 bounds that with a margin and still fails any
// difference of method, which moves outputs by far more.
constexpr double kGaussianRounding = 8 * std::numeric_limits<double>::epsilon();

TEST_F(FuzzyliteAgreement, ExampleSystems) {
  struct Case {
    const char *system;
    int points;
    double tolerance;
  };
  const Case cases[] = {
      {"tipper", 241, 0},
      {"controller25", 257, kGaussianRounding},
      {"sugeno", 0, kGaussianRounding},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.system);
    const Value system = bench::example_system(c.system);
    EXPECT_TRUE(agree(system, c.points, samples_for(system, 2000, 7), c.tolerance));
  }
}

TEST_F(FuzzyliteAgreement, RandomSystemsOfSharedSemantics) {
  for (std::uint64_t seed = 1; seed <= 500; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const SharedSemanticsSystem s = shared_semantics_system(seed);
    ASSERT_TRUE(agree(s.description, s.points, samples_for(s.description, 200, seed), 0));
  }
}

}  // namespace
}  // namespace ovrin::testing
