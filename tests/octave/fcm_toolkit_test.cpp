// Fuzzy c-means against the toolkit's fcm, and the Gustafson-Kessel variant
// against its gustafson_kessel (unit cluster volumes). Both run on the same samples from
// the same start: the toolkit from initial prototypes we choose (in place of
// its random draw) and ours from the partition the toolkit computes from
// those prototypes (fcm_from_start.m). Both then update centres from the
// partition and the partition from the centres for the iterations the
// toolkit ran (the number asked for, fewer if its centres stopped moving
// exactly); compared are the final centres (to 1e-9) and the objective of
// every iteration (to 1e-9 relative).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "learn/clustering/fuzzy_cmeans.h"
#include "octave/octave_session.h"

namespace ovrin::testing {
namespace {

using learn::DataMatrix;

// Samples scattered around `centres` (one a row) at growing radii, each
// dimension at its own frequency so that no cloud lies in a plane: a
// deterministic cloud that fuzzy c-means separates only partly.
DataMatrix clouds(const std::vector<std::vector<double>> &centres, int per_cloud) {
  const std::int64_t dims = static_cast<std::int64_t>(centres[0].size());
  DataMatrix x(static_cast<std::int64_t>(centres.size()) * per_cloud, dims);
  for (std::size_t c = 0; c < centres.size(); ++c)
    for (int k = 0; k < per_cloud; ++k) {
      const std::int64_t row = static_cast<std::int64_t>(c) * per_cloud + k;
      const double radius = 1.5 * std::sqrt((k + 0.5) / per_cloud), angle = 2.39996 * k;
      for (std::int64_t d = 0; d < dims; ++d)
        x(row, d) = centres[c][static_cast<std::size_t>(d)] +
                    radius * std::cos(static_cast<double>(d + 1) * angle + 1.1 * static_cast<double>(d));
    }
  return x;
}

std::string octave_matrix(const DataMatrix &m) {
  std::string text = "[";
  char number[32];
  for (std::int64_t r = 0; r < m.rows(); ++r) {
    for (std::int64_t c = 0; c < m.cols(); ++c) {
      std::snprintf(number, sizeof number, "%.17g ", m(r, c));
      text += number;
    }
    text += ";";
  }
  return text + "]";
}

struct Case {
  const char *name;
  DataMatrix data;
  DataMatrix start;  // clusters x dimensions, fractions of each dimension's range
  double exponent;
  std::int64_t iterations;
  learn::ClusterDistance distance = learn::ClusterDistance::Euclidean;
};

TEST(FcmAgainstToolkit, SameCentresAndObjectiveFromTheSameStart) {
  const DataMatrix three = clouds({{0, 0}, {4, 1}, {1, 5}}, 40);
  const DataMatrix in_3d = clouds({{0, 0, 0}, {3, 3, 0}, {0, 3, 3}, {3, 0, 3}}, 25);
  const Case cases[] = {
      {"three clouds, a few iterations", three,
       DataMatrix::from_rows({{0.1, 0.2}, {0.5, 0.9}, {0.8, 0.3}}), 2.0, 5},
      {"three clouds, converged", three,
       DataMatrix::from_rows({{0.1, 0.2}, {0.5, 0.9}, {0.8, 0.3}}), 2.0, 200},
      {"more clusters than clouds, m = 1.5", three,
       DataMatrix::from_rows({{0.2, 0.2}, {0.3, 0.8}, {0.7, 0.6}, {0.9, 0.1}, {0.5, 0.5}}), 1.5,
       100},
      {"four clouds in three dimensions, m = 3", in_3d,
       DataMatrix::from_rows({{0.1, 0.1, 0.9}, {0.9, 0.2, 0.5}, {0.4, 0.8, 0.2}, {0.6, 0.5, 0.7}}),
       3.0, 60},
      {"Gustafson-Kessel, three clouds", three,
       DataMatrix::from_rows({{0.1, 0.2}, {0.5, 0.9}, {0.8, 0.3}}), 2.0, 40,
       learn::ClusterDistance::GustafsonKessel},
      {"Gustafson-Kessel, four clouds in three dimensions", in_3d,
       DataMatrix::from_rows({{0.1, 0.1, 0.9}, {0.9, 0.2, 0.5}, {0.4, 0.8, 0.2}, {0.6, 0.5, 0.7}}),
       2.0, 30, learn::ClusterDistance::GustafsonKessel},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t clusters = c.start.rows(), n = c.data.rows(), dims = c.data.cols();
    const OctaveRun run = run_octave(
        "addpath('" OVRIN_SOURCE_DIR "/tests/octave');\n"
        "[V, J, U0] = fcm_from_start(" + octave_matrix(c.data) + ", " + octave_matrix(c.start) +
        ", " + std::to_string(c.exponent) + ", " + std::to_string(c.iterations) + ", '" +
        (c.distance == learn::ClusterDistance::GustafsonKessel ? "gustafson_kessel" : "fcm") +
        "');\n"
        "printf('%.17g ', U0, V', J);");
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<double> numbers = numbers_in(run.output);
    const std::int64_t iterations =
        static_cast<std::int64_t>(numbers.size()) - clusters * n - clusters * dims;
    ASSERT_TRUE(iterations >= 1 && iterations <= c.iterations) << run.output << run.errors;

    learn::FcmOptions o;
    o.clusters = clusters;
    o.exponent = c.exponent;
    o.max_iterations = iterations;
    o.min_improvement = 0.0;  // every iteration, as the toolkit with tolerance 0
    o.distance = c.distance;
    DataMatrix u0(clusters, n);
    for (std::int64_t k = 0; k < n; ++k)  // Octave prints column by column
      for (std::int64_t i = 0; i < clusters; ++i)
        u0(i, k) = numbers[static_cast<std::size_t>(k * clusters + i)];
    o.initial_partition = u0;
    const learn::FcmResult ours = learn::fuzzy_cmeans(c.data, o);

    const double *centres = numbers.data() + clusters * n;
    for (std::int64_t i = 0; i < clusters; ++i)
      for (std::int64_t d = 0; d < dims; ++d)
        EXPECT_NEAR(ours.centres(i, d), centres[i * dims + d], 1e-9) << "centre " << i + 1;
    const double *objective = centres + clusters * dims;
    ASSERT_EQ(static_cast<std::int64_t>(ours.objective.size()), iterations);
    for (std::int64_t t = 0; t < iterations; ++t)
      EXPECT_NEAR(ours.objective[static_cast<std::size_t>(t)], objective[t], 1e-9 * objective[t])
          << "iteration " << t + 1;
  }
}

}  // namespace
}  // namespace ovrin::testing
