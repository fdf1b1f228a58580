// Generated initial systems: where the terms sit and that neighbouring terms
// cross at grade 0.5 (graded by the library), the rule order, and one rule
// per cluster.
#include <gtest/gtest.h>

#include <cmath>

#include "learn/generate/initial_systems.h"
#include "learn/term_grading.h"

namespace ovrin::learn {
namespace {

// Builds networks from a few rows of numbers and checks where the terms lie, mostly by grading
// them with grade_at instead of comparing parameters. The grid test expects terms spread evenly
// over each column's range and a rule for every combination of them. The cluster test expects rule
// r to use term r of both inputs.
TEST(GridPartition, NeighboursCrossAtOneHalfForEveryShape) {
  // Column 1 spans 0 to 2 and column 2 spans -1 to 1; the last row lies inside both ranges and
  // moves no centre.
  const DataMatrix data = DataMatrix::from_rows({{0, -1}, {2, 1}, {1, 0}});
  for (TrainableShape shape : {TrainableShape::Gbellmf, TrainableShape::Gaussmf,
                               TrainableShape::Gauss2mf, TrainableShape::Trimf,
                               TrainableShape::Trapmf}) {
    const SugenoNetwork n = grid_partition(data, {3, 2}, shape, ConsequentKind::Linear);
    ASSERT_EQ(n.inputs.size(), 2u);
    ASSERT_EQ(n.inputs[0].size(), 3u);
    ASSERT_EQ(n.inputs[1].size(), 2u);
    // Input 1: centres 0, 1, 2; input 2: centres -1, 1.
    const double expected[2][3] = {{0, 1, 2}, {-1, 1, 0}};
    // Input 2 has two terms, so the third number in its row of expected is padding that the inner
    // loop never reaches.
    for (std::size_t i = 0; i < 2; ++i)
      for (std::size_t j = 0; j < n.inputs[i].size(); ++j) {
        const double c = expected[i][j];
        EXPECT_NEAR(grade_at(n.inputs[i][j], c), 1.0, 1e-15) << shape_name(shape);
        if (j + 1 < n.inputs[i].size()) {
          // Centres 0 and 1 meet at 0.5, centres -1 and 1 at 0.
          const double mid = (c + expected[i][j + 1]) / 2;
          EXPECT_NEAR(grade_at(n.inputs[i][j], mid), 0.5, 1e-12) << shape_name(shape);
          EXPECT_NEAR(grade_at(n.inputs[i][j + 1], mid), 0.5, 1e-12) << shape_name(shape);
        }
      }
    // 3 x 2 terms give 6 rules with the last input running fastest: rule 2i + j is {i, j}, so rule
    // 5 is {2, 1}.
    ASSERT_EQ(n.rules.size(), 6u);
    EXPECT_EQ(n.rules[0], (std::vector<std::int64_t>{0, 0}));
    EXPECT_EQ(n.rules[1], (std::vector<std::int64_t>{0, 1}));
    EXPECT_EQ(n.rules[5], (std::vector<std::int64_t>{2, 1}));
    // A linear consequent has one coefficient per input and a constant term: 2 + 1 = 3.
    EXPECT_EQ(n.coefficients[0].size(), 3u);
  }
  // Column 1 is 1 in both rows, so its range has no width to spread terms over.
  EXPECT_THROW(grid_partition(DataMatrix::from_rows({{1, 0}, {1, 2}}), {2},
                              TrainableShape::Gaussmf, ConsequentKind::Constant),
               std::invalid_argument);
  EXPECT_THROW(grid_partition(data, {2, 2, 2}, TrainableShape::Gaussmf, ConsequentKind::Constant),
               std::invalid_argument);
}

TEST(ClusterRules, OneGaussianRulePerCluster) {
  // The single row of spreads, 0.5 for input 1 and 2 for input 2, serves both clusters.
  const SugenoNetwork n = cluster_rules(DataMatrix::from_rows({{0, 5}, {1, 7}}),
                                        DataMatrix::from_rows({{0.5, 2}}), ConsequentKind::Constant);
  ASSERT_EQ(n.rules.size(), 2u);
  EXPECT_EQ(n.rules[1], (std::vector<std::int64_t>{1, 1}));
  // A Gaussian of standard deviation 0.5 at one deviation: exp(-1/2).
  EXPECT_NEAR(grade_at(n.inputs[0][0], 0.5), std::exp(-0.5), 1e-15);
  // Input 2 of the second cluster: a Gaussian's first parameter is its centre, taken unchanged
  // from the row {1, 7}.
  EXPECT_EQ(n.inputs[1][1].params[0], 7.0);
  EXPECT_EQ(n.coefficients[0].size(), 1u);
}

}  // namespace
}  // namespace ovrin::learn
