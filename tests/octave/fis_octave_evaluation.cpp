/*
 * Turns FIS files and samples into Octave script text, reads the printed numbers back, and holds
 * them against what evalfls gives for the same system and samples. Each case's numbers end at a
 * bar, and results are matched to cases by position alone. The script must therefore hold one
 * block of statements per case, in the order of the case list, after the prelude that defines
 * probor.
 */
#include "octave/fis_octave_evaluation.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_systems.h"
#include "formats/number_text.h"
#include "octave/octave_session.h"
#include "support/host_testing.h"

namespace ovrin::testing {

std::string octave_fis_prelude() {
  return "function r = probor(varargin)\n"
         "  r = algebraic_sum(varargin{:});\n"
         "endfunction\n";
}

std::string octave_fis_statements(const std::string &fis_path, const host::Value &samples,
                                  int points, const std::string &adjust) {
  // Builds an Octave matrix literal with one sample a row; two samples of two inputs become [a b;c
  // d;].
  std::string x = "[";
  for (int r = 0; r < samples.rows(); ++r) {
    for (int c = 0; c < samples.cols(); ++c)
      x += (c ? " " : "") + formats::format_real(samples.at(r, c));
    x += ";";
  }
  x += "]";
  const std::string n = std::to_string(points);
  // The adjust text runs between readfis and the first evalfis, so it can change fis for every
  // sample. For a Mamdani centroid, y(j) is replaced by the grade-weighted mean: points 0, 10, 20
  // with grades 0, 1, 1 give 30 / 2 = 15.
  return "fis = readfis('" + fis_path + "');\n" + adjust + "\n" + "x = " + x + ";\n" +
         "for i = 1:rows(x)\n"
         "  [y, ri, ro, fo] = evalfis(x(i, :), fis, " + n + ");\n"
         "  if (strcmp(fis.type, 'mamdani') && strcmp(fis.defuzzMethod, 'centroid'))\n"
         "    for j = 1:columns(fis.output)\n"
         "      g = linspace(fis.output(j).range(1), fis.output(j).range(2), " + n + ");\n"
         "      y(j) = sum(g .* fo(:, j)') / sum(fo(:, j));\n"
         "    endfor\n"
         "  endif\n"
         "  printf('%.17g ', y);\n"
         "endfor\n"
         "printf('| ');\n";
}

std::vector<std::vector<double>> octave_fis_results(const std::string &output) {
  std::vector<std::vector<double>> results;
  // Only text closed by a bar counts: "1 2 | 3 | " gives {1, 2} and {3}, and the trailing space is
  // dropped. A block that printed nothing still yields an empty entry, so later cases keep their
  // positions.
  std::size_t start = 0;
  for (std::size_t bar = output.find('|'); bar != std::string::npos;
       start = bar + 1, bar = output.find('|', start))
    results.push_back(numbers_in(output.substr(start, bar - start)));
  return results;
}

std::vector<double> our_fis_outputs(const host::Value &system, const host::Value &samples,
                                    int points) {
  const CallResult r = call("evalfls", {samples, system, host::Value::scalar(points)});
  EXPECT_TRUE(succeeded(r));
  // A failed call returns no numbers, which the size check in agree_with_octave then reports
  // against Octave's.
  if (!r.ok()) return {};
  const host::Value &y = r.output(0);
  std::vector<double> row_major;
  for (int i = 0; i < y.rows(); ++i)
    for (int j = 0; j < y.cols(); ++j) row_major.push_back(y.at(i, j));
  return row_major;
}

host::Value seeded_samples(const host::Value &system, int n, std::uint64_t seed) {
  return bench::random_samples(system, n, seed);
}

::testing::AssertionResult agree_with_octave(const std::vector<double> &ours,
                                             const std::vector<double> &octave) {
  if (ours.size() != octave.size())
    return ::testing::AssertionFailure()
           << ours.size() << " numbers here, " << octave.size() << " from Octave";
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const double a = ours[k], b = octave[k];
    // The allowed gap is 1e-9 up to magnitude 1 and grows beyond it: 2e-7 when Octave gives 200. A
    // NaN on either side fails this test, so it counts as a disagreement.
    if (std::fabs(a - b) <= kOctaveTolerance * std::max(1.0, std::fabs(b))) continue;
    char text[128];
    std::snprintf(text, sizeof text, "ours %.17g, Octave %.17g", a, b);
    return ::testing::AssertionFailure() << "number " << k + 1 << ": " << text;
  }
  return ::testing::AssertionSuccess();
}

void expect_same_as_octave(const std::string &script, const std::vector<FisCase> &cases,
                           int points) {
  const OctaveRun run = run_octave(script);
  ASSERT_EQ(run.status, 0) << run.errors;
  const auto octave = octave_fis_results(run.output);
  // The counts must match before octave[k] is indexed below.
  ASSERT_EQ(octave.size(), cases.size()) << run.output;
  for (std::size_t k = 0; k < cases.size(); ++k)
    EXPECT_TRUE(agree_with_octave(our_fis_outputs(cases[k].system, cases[k].samples, points),
                                  octave[k]))
        << cases[k].label;
}

ScratchFile::ScratchFile(const std::string &stem, const std::string &text) {
  // The process id keeps test processes running at once apart; within one process each live file
  // needs its own stem.
  path_ = (std::filesystem::temp_directory_path() /
           ("ovrin-" + std::to_string(getpid()) + "-" + stem))
              .string();
  // The temporary stream closes at the end of this statement, so the text is written out before
  // Octave opens the file.
  std::ofstream(path_) << text;
}

ScratchFile::~ScratchFile() { std::filesystem::remove(path_); }

}  // namespace ovrin::testing
