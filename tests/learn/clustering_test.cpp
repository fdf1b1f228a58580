// Clustering checked against values derived by hand from the update rules
// (fuzzy c-means and Gustafson-Kessel one iteration at a time, subtractive
// clustering on two separated groups, the validity indices on a small
// partition), and for convergence and reproducibility on separated data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "learn/clustering/fuzzy_cmeans.h"
#include "learn/clustering/subtractive.h"
#include "learn/clustering/validity.h"

namespace ovrin::learn {
namespace {

DataMatrix column(std::vector<double> values) {
  std::vector<std::vector<double>> rows;
  for (double v : values) rows.push_back({v});
  return DataMatrix::from_rows(rows);
}

FcmOptions one_iteration(std::vector<std::vector<double>> partition) {
  FcmOptions o;
  o.clusters = static_cast<std::int64_t>(partition.size());
  o.max_iterations = 1;
  o.initial_partition = DataMatrix::from_rows(partition);
  return o;
}

TEST(FuzzyCMeans, OneIterationFromAGivenPartition) {
  // x = 0, 1, 3; u = [1 .5 0; 0 .5 1]; m = 2: weights u^2 give centres
  // 0.25 / 1.25 = 0.2 and 3.25 / 1.25 = 2.6, objective 0.2 + 0.8, and the
  // partition from squared distances (0.04 6.76), (0.64 2.56), (7.84 0.16).
  const FcmResult r = fuzzy_cmeans(column({0, 1, 3}), one_iteration({{1, 0.5, 0}, {0, 0.5, 1}}));
  EXPECT_DOUBLE_EQ(r.centres(0, 0), 0.2);
  EXPECT_DOUBLE_EQ(r.centres(1, 0), 2.6);
  ASSERT_EQ(r.objective.size(), 1u);
  EXPECT_DOUBLE_EQ(r.objective[0], 1.0);
  const double expected[2][3] = {{6.76 / 6.8, 0.8, 0.02}, {0.04 / 6.8, 0.2, 0.98}};
  for (int i = 0; i < 2; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.partition(i, k), expected[i][k], 1e-15);
}

TEST(FuzzyCMeans, ASampleOnACentreBelongsToItAlone) {
  const FcmResult r = fuzzy_cmeans(column({0, 0, 4}), one_iteration({{1, 1, 0}, {0, 0, 1}}));
  EXPECT_EQ(r.partition(0, 0), 1.0);
  EXPECT_EQ(r.partition(1, 0), 0.0);
  EXPECT_EQ(r.partition(1, 2), 1.0);
}

TEST(FuzzyCMeans, ConvergesOnSeparatedGroupsWhateverTheSeed) {
  const DataMatrix data = column({0, 0.1, 0.2, 10, 10.1, 10.2});
  std::vector<double> first_centres;
  for (std::uint64_t seed : {1u, 7u, 12345u}) {
    FcmOptions o;
    o.seed = seed;
    o.min_improvement = 1e-12;
    const FcmResult r = fuzzy_cmeans(data, o);
    for (std::size_t t = 1; t < r.objective.size(); ++t)
      EXPECT_LE(r.objective[t], r.objective[t - 1] * (1 + 1e-12)) << "iteration " << t;
    std::vector<double> centres = {r.centres(0, 0), r.centres(1, 0)};
    std::sort(centres.begin(), centres.end());
    EXPECT_NEAR(centres[0], 0.1, 1e-3);
    EXPECT_NEAR(centres[1], 10.1, 1e-3);
    if (first_centres.empty()) first_centres = centres;
    EXPECT_NEAR(centres[0], first_centres[0], 1e-9);
    EXPECT_NEAR(centres[1], first_centres[1], 1e-9);
  }
  FcmOptions o;
  o.seed = 7;
  EXPECT_EQ(fuzzy_cmeans(data, o).centres.values(), fuzzy_cmeans(data, o).centres.values());
}

TEST(GustafsonKessel, DistanceIsTheCovarianceNormOfUnitDeterminant) {
  // One cluster around (0, 0) of (+-1, 0), (0, +-0.5): covariance diag(0.5,
  // 0.125), determinant 1/16, norm 0.25 diag(2, 8) = diag(0.5, 2): every
  // sample at squared distance 0.5, objective 2.
  const DataMatrix data = DataMatrix::from_rows({{-1, 0}, {1, 0}, {0, -0.5}, {0, 0.5}});
  FcmOptions o = one_iteration({{1, 1, 1, 1}});
  o.distance = ClusterDistance::GustafsonKessel;
  const FcmResult r = fuzzy_cmeans(data, o);
  EXPECT_NEAR(r.objective[0], 2.0, 1e-14);

  const DataMatrix on_a_line = DataMatrix::from_rows({{0, 0}, {1, 1}, {2, 2}});
  o.initial_partition = DataMatrix::from_rows({{1, 1, 1}});
  EXPECT_THROW(fuzzy_cmeans(on_a_line, o), std::runtime_error);
}

TEST(FuzzyCMeans, RefusesBadOptionsNamingThem) {
  const DataMatrix data = column({0, 1, 2});
  const std::vector<std::pair<std::string, std::function<void(FcmOptions &)>>> cases = {
      {"number of clusters", [](FcmOptions &o) { o.clusters = 0; }},
      {"number of clusters", [](FcmOptions &o) { o.clusters = 4; }},
      {"exponent", [](FcmOptions &o) { o.exponent = 1.0; }},
      {"exponent", [](FcmOptions &o) { o.exponent = NAN; }},
      {"iterations", [](FcmOptions &o) { o.max_iterations = 0; }},
      {"minimum improvement", [](FcmOptions &o) { o.min_improvement = -1; }},
      {"clusters x samples", [](FcmOptions &o) { o.initial_partition = DataMatrix(2, 2); }},
      {"does not sum to 1", [](FcmOptions &o) { o.initial_partition = DataMatrix(2, 3); }},
  };
  for (const auto &[words, change] : cases) {
    FcmOptions o;
    change(o);
    try {
      fuzzy_cmeans(data, o);
      ADD_FAILURE() << words << ": accepted";
    } catch (const std::invalid_argument &e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  }
  EXPECT_THROW(fuzzy_cmeans(column({0, NAN, 2}), FcmOptions{}), std::invalid_argument);
}

TEST(Subtractive, OneCentreAtTheDensestSampleOfEachGroup) {
  // The middle sample of each group has the highest potential; after the
  // first group's centre is taken, the second group's middle is far enough
  // (over a radius away) to be accepted, and what is left falls below the
  // reject ratio.
  SubtractiveOptions o;
  o.radii = {0.3};
  const SubtractiveResult r = subtractive_clustering(column({0, 0.05, 0.1, 0.9, 0.95, 1.0}), o);
  ASSERT_EQ(r.centres.rows(), 2);
  EXPECT_EQ(r.centres(0, 0), 0.05);
  EXPECT_EQ(r.centres(1, 0), 0.95);
  ASSERT_EQ(r.spreads.size(), 1u);
  EXPECT_DOUBLE_EQ(r.spreads[0], 0.3 / std::sqrt(8.0));

  const std::vector<std::function<void(SubtractiveOptions &)>> bad = {
      [](SubtractiveOptions &b) { b.radii = {0.3, 0.3}; },  // two radii for one dimension
      [](SubtractiveOptions &b) { b.radii = {0.0}; },
      [](SubtractiveOptions &b) { b.accept_ratio = 0.1; },  // below the reject ratio
      [](SubtractiveOptions &b) { b.bounds = DataMatrix(1, 1); },
  };
  for (const auto &change : bad) {
    SubtractiveOptions b;
    change(b);
    EXPECT_THROW(subtractive_clustering(column({0, 1}), b), std::invalid_argument);
  }
}

TEST(Validity, IndicesOfASmallPartition) {
  // u = [1 .5; 0 .5]: PC = (1 + .25 + .25) / 2, PE = ln 2 / 2; with x = 0, 2
  // and centres 0, 2 the spread is .25 * 4 and the separation 4.
  const DataMatrix u = DataMatrix::from_rows({{1, 0.5}, {0, 0.5}});
  EXPECT_DOUBLE_EQ(partition_coefficient(u), 0.75);
  EXPECT_DOUBLE_EQ(partition_entropy(u), std::log(2.0) / 2);
  EXPECT_DOUBLE_EQ(xie_beni(column({0, 2}), column({0, 2}), u, 2.0), 0.125);
  EXPECT_THROW(xie_beni(column({0, 2}), column({1, 1}), u, 2.0), std::invalid_argument);
}

}  // namespace
}  // namespace ovrin::learn
