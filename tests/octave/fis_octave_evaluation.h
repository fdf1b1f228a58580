// One FIS file evaluated on the same samples by Octave's toolkit and here.
// Many files go to one Octave process: each adds its statements to a
// script, and the script's output is split back into each file's numbers.
//
// Octave samples a Mamdani output at linspace(lo, hi, points), evalfls at
// the same `points` from lo to hi. Its centroid integrates by the trapezoid
// rule where ours is the grade-weighted mean of the points, so for a
// centroid system the script takes Octave's aggregated sets (evalfis's
// fourth output) and weights the points as we do: the comparison is of
// everything up to the defuzzification, and of the defuzzification itself
// for the other methods.
#ifndef OVRIN_TESTS_OCTAVE_FIS_OCTAVE_EVALUATION_H
#define OVRIN_TESTS_OCTAVE_FIS_OCTAVE_EVALUATION_H

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ovrin/host.h"

namespace ovrin::testing {

constexpr double kOctaveTolerance = 1e-9;

// What every script starts with: MATLAB's probor, which the toolkit calls
// algebraic_sum and has under no other name.
std::string octave_fis_prelude();

// Statements that read `fis_path`, apply `adjust` (Octave statements on
// `fis`), evaluate every row of `samples` with evalfis at `points` and print
// the outputs, sample by sample, then a '|'.
std::string octave_fis_statements(const std::string &fis_path, const host::Value &samples,
                                  int points, const std::string &adjust = "");

// The numbers each file's statements printed, in script order.
std::vector<std::vector<double>> octave_fis_results(const std::string &output);

// Our outputs for the samples, sample by sample (row-major, as Octave
// prints them).
std::vector<double> our_fis_outputs(const host::Value &system, const host::Value &samples,
                                    int points);

// `n` samples drawn uniformly over the inputs' ranges.
host::Value seeded_samples(const host::Value &system, int n, std::uint64_t seed);

// Equal within kOctaveTolerance, relative beyond 1.
::testing::AssertionResult agree_with_octave(const std::vector<double> &ours,
                                             const std::vector<double> &octave);

// A system and the samples its statements evaluate.
struct FisCase {
  host::Value system;
  host::Value samples;
  std::string label;  // names the case in a failure
};

// Runs `script` (the prelude, then each case's statements in order) and
// expects our outputs for every case to agree with what Octave printed.
void expect_same_as_octave(const std::string &script, const std::vector<FisCase> &cases,
                           int points);

// A scratch file that removes itself.
class ScratchFile {
 public:
  ScratchFile(const std::string &stem, const std::string &text);
  ~ScratchFile();
  ScratchFile(const ScratchFile &) = delete;
  ScratchFile &operator=(const ScratchFile &) = delete;
  const std::string &path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace ovrin::testing

#endif
