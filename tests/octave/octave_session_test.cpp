// The Octave side itself: it runs, loads the toolkit and prints every digit
// we read back. A failure here explains the failures of the other tests of
// this folder.
#include <gtest/gtest.h>

#include "octave/octave_session.h"

namespace ovrin::testing {
namespace {

TEST(OctaveSession, PrintsRoundTripDigitsWithTheToolkitLoaded) {
  const OctaveRun run = run_octave(
      "printf('%.17g ', 0.1, 1/3, trimf(0.25, [0 0.5 1]));\n"
      "printf('%d', exist('evalfis'));");
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<double> numbers = numbers_in(run.output);
  ASSERT_EQ(numbers.size(), 4u) << run.output;
  EXPECT_EQ(numbers[0], 0.1);
  EXPECT_EQ(numbers[1], 1.0 / 3.0);
  EXPECT_EQ(numbers[2], 0.5);
  EXPECT_EQ(numbers[3], 2.0);  // evalfis is a function file
}

}  // namespace
}  // namespace ovrin::testing
