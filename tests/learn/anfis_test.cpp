// Training checked where an independent answer exists: every shape's
// parameter derivatives and the whole error gradient against central finite
// differences, least squares against a target the system can represent
// exactly, and the kept system against the recorded validation errors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "learn/anfis/anfis_training.h"
#include "learn/anfis/least_squares.h"
#include "learn/term_grading.h"

namespace ovrin::learn {
namespace {

struct ShapeCase {
  TrainableShape shape;
  std::vector<double> params;
  std::vector<double> points;  // away from the shape's kinks
};

TEST(TermGradient, MatchesCentralDifferencesForEveryTrainableShape) {
  const std::vector<ShapeCase> cases = {
      {TrainableShape::Trimf, {0, 2, 5}, {0.5, 1.5, 3, 4.9}},
      {TrainableShape::Trapmf, {0, 1, 3, 6}, {0.3, 2, 4, 5.5}},
      {TrainableShape::Gaussmf, {1, 0.7}, {-1, 0.2, 1.3, 3}},
      {TrainableShape::Gaussmf, {1, -0.7}, {0.2, 1.3}},
      {TrainableShape::Gauss2mf, {1, 0.5, 2, 1.5}, {0, 0.9, 1.5, 2.5, 5}},
      {TrainableShape::Gbellmf, {2, 1.5, 3}, {-1, 1.9, 2.5, 6}},
      {TrainableShape::Gbellmf, {2, 1.5, 0.8}, {0, 3}},
  };
  const double h = 1e-6;
  for (const ShapeCase &c : cases) {
    const SugenoTerm term{c.shape, c.params};
    for (double x : c.points) {
      std::vector<double> analytic(c.params.size());
      grade_gradient(term, x, analytic);
      for (std::size_t p = 0; p < c.params.size(); ++p) {
        SugenoTerm up = term, down = term;
        up.params[p] += h;
        down.params[p] -= h;
        const double numeric = (grade_at(up, x) - grade_at(down, x)) / (2 * h);
        EXPECT_NEAR(analytic[p], numeric, 1e-6 * (1 + std::fabs(numeric)))
            << shape_name(c.shape) << " parameter " << p + 1 << " at x = " << x;
      }
    }
  }
}

// Two inputs with two bells each, four rules, linear consequents.
SugenoNetwork two_by_two() {
  SugenoNetwork n;
  n.inputs = {{{TrainableShape::Gbellmf, {0, 1, 2}}, {TrainableShape::Gbellmf, {2, 1, 2}}},
              {{TrainableShape::Gaussmf, {0, 1.2}}, {TrainableShape::Gaussmf, {2, 1.2}}}};
  n.rules = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  n.coefficients = {{1, 2, 0.5}, {-1, 0.5, 1}, {0.3, -2, 2}, {1.5, 1, -1}};
  return n;
}

TrainingData samples_of(double (*f)(double, double)) {
  TrainingData d;
  d.inputs = DataMatrix(25, 2);
  for (int k = 0; k < 25; ++k) {
    d.inputs(k, 0) = 0.5 * (k % 5);
    d.inputs(k, 1) = 0.5 * (k / 5);
    d.targets.push_back(f(d.inputs(k, 0), d.inputs(k, 1)));
  }
  return d;
}

// A smooth surface the two-by-two grid can learn but not fit exactly.
double wave(double x, double y) { return std::sin(2 * x) + 0.5 * y * y; }

double squared_error(const SugenoNetwork &n, const TrainingData &d) {
  const DataMatrix firing = firing_strengths(n, grade_terms(n, d.inputs), d.inputs.rows());
  const double e = rmse(network_outputs(n, d.inputs, firing), d.targets);
  return e * e * static_cast<double>(d.targets.size());
}

TEST(Anfis, ErrorGradientMatchesCentralDifferences) {
  const SugenoNetwork n = two_by_two();
  const TrainingData d = samples_of([](double x, double y) { return std::sin(x) * std::cos(y); });
  const TermGradient g = error_gradient(n, d);
  const double h = 1e-6;
  for (std::size_t i = 0; i < n.inputs.size(); ++i)
    for (std::size_t j = 0; j < n.inputs[i].size(); ++j)
      for (std::size_t p = 0; p < n.inputs[i][j].params.size(); ++p) {
        SugenoNetwork up = n, down = n;
        up.inputs[i][j].params[p] += h;
        down.inputs[i][j].params[p] -= h;
        const double numeric = (squared_error(up, d) - squared_error(down, d)) / (2 * h);
        EXPECT_NEAR(g[i][j][p], numeric, 1e-5 * (1 + std::fabs(numeric)))
            << "input " << i + 1 << " term " << j + 1 << " parameter " << p + 1;
      }
}

TEST(Anfis, LeastSquaresReproducesARepresentableTarget) {
  // An affine target is every rule's consequent at once, whatever the
  // firing strengths: one fit leaves only rounding.
  AnfisOptions o;
  o.epochs = 1;
  const AnfisResult r =
      train_anfis(two_by_two(), samples_of([](double x, double y) { return 2 * x - 3 * y + 1; }), o);
  ASSERT_EQ(r.training_rmse.size(), 1u);
  EXPECT_LT(r.training_rmse[0], 1e-12);
}

TEST(Anfis, TrainingLowersTheErrorAndKeepsTheBestValidationEpoch) {
  const TrainingData train = samples_of(wave);
  AnfisOptions o;
  o.epochs = 30;
  o.initial_step = 0.05;
  o.validation = samples_of([](double x, double y) { return wave(x, y) + 0.01; });
  const AnfisResult r = train_anfis(two_by_two(), train, o);
  ASSERT_EQ(r.training_rmse.size(), 30u);
  EXPECT_LT(r.training_rmse.back(), r.training_rmse.front());
  std::size_t best = 0;
  for (std::size_t e = 1; e < r.validation_rmse.size(); ++e)
    if (r.validation_rmse[e] < r.validation_rmse[best]) best = e;
  EXPECT_EQ(r.best_epoch, static_cast<std::int64_t>(best) + 1);
  const DataMatrix firing =
      firing_strengths(r.system, grade_terms(r.system, o.validation->inputs), 25);
  EXPECT_EQ(rmse(network_outputs(r.system, o.validation->inputs, firing), o.validation->targets),
            r.validation_rmse[best]);
  // The same data and options, the same bits.
  EXPECT_EQ(train_anfis(two_by_two(), train, o).training_rmse, r.training_rmse);
}

TEST(Anfis, StepMovesTheTermsByItsLengthAndFollowsTheErrorHistory) {
  const TrainingData train = samples_of(wave);
  AnfisOptions o;
  o.epochs = 2;
  o.initial_step = 0.05;
  // One gradient step: the term parameters, all of them together, moved by
  // the step size in Euclidean length.
  const AnfisResult one = train_anfis(two_by_two(), train, o);
  ASSERT_EQ(one.best_epoch, 2);
  const SugenoNetwork start = two_by_two();
  double moved = 0.0;
  for (std::size_t i = 0; i < start.inputs.size(); ++i)
    for (std::size_t j = 0; j < start.inputs[i].size(); ++j)
      for (std::size_t p = 0; p < start.inputs[i][j].params.size(); ++p) {
        const double d = one.system.inputs[i][j].params[p] - start.inputs[i][j].params[p];
        moved += d * d;
      }
  EXPECT_NEAR(std::sqrt(moved), 0.05, 1e-12);

  // Over a longer run: up by 10% after four decreases of the error in a
  // row, down by 10% after two oscillations, otherwise unchanged.
  o.epochs = 60;
  const AnfisResult r = train_anfis(two_by_two(), train, o);
  ASSERT_EQ(r.step_sizes.size(), 60u);
  const std::vector<double> &e = r.training_rmse;
  int grown = 0, shrunk = 0;
  for (std::size_t t = 1; t < r.step_sizes.size(); ++t) {
    double expected = r.step_sizes[t - 1];
    const std::size_t last = t - 1;  // the error just recorded
    auto fell = [&](std::size_t k) { return e[k] < e[k - 1]; };
    auto rose = [&](std::size_t k) { return e[k] > e[k - 1]; };
    if (last >= 4 && fell(last) && fell(last - 1) && fell(last - 2) && fell(last - 3)) {
      expected *= 1.1;
      ++grown;
    } else if (last >= 3 && ((rose(last - 2) && fell(last - 1) && rose(last)) ||
                             (fell(last - 2) && rose(last - 1) && fell(last)))) {
      expected *= 0.9;
      ++shrunk;
    }
    EXPECT_DOUBLE_EQ(r.step_sizes[t], expected) << "epoch " << t + 1;
  }
  EXPECT_GT(grown, 0);
  EXPECT_GT(shrunk, 0);
}

TEST(LeastSquares, RankDeficientSystemsGetTheMinimumNormSolution) {
  // Two equal columns: x1 + x2 = 2 from every row; minimum norm splits it.
  const LeastSquaresSolution s = least_squares({1, 1, 1, 1, 1, 1}, 3, 2, {2, 2, 2});
  EXPECT_EQ(s.rank, 1);
  EXPECT_NEAR(s.x[0], 1.0, 1e-12);
  EXPECT_NEAR(s.x[1], 1.0, 1e-12);
  // More unknowns than equations.
  const LeastSquaresSolution wide = least_squares({1, 1}, 1, 2, {4});
  EXPECT_NEAR(wide.x[0], 2.0, 1e-12);
  EXPECT_NEAR(wide.x[1], 2.0, 1e-12);
}

TEST(Anfis, RefusesInconsistentSystemsAndData) {
  SugenoNetwork bad_term = two_by_two();
  bad_term.rules[1] = {0, 2};
  SugenoNetwork bad_params = two_by_two();
  bad_params.inputs[0][0].params = {0, 0, 2};  // zero bell width
  const TrainingData d = samples_of([](double x, double) { return x; });
  for (const SugenoNetwork &n : {bad_term, bad_params})
    EXPECT_THROW(train_anfis(n, d, AnfisOptions{}), std::invalid_argument);
  TrainingData wrong_width = d;
  wrong_width.inputs = DataMatrix(25, 3);
  EXPECT_THROW(train_anfis(two_by_two(), wrong_width, AnfisOptions{}), std::invalid_argument);

  // Triangles that leave a sample uncovered: no rule fires there.
  SugenoNetwork narrow = two_by_two();
  for (auto &input : narrow.inputs)
    input = {{TrainableShape::Trimf, {-1, 0, 0.4}}, {TrainableShape::Trimf, {1.6, 2, 3}}};
  EXPECT_THROW(train_anfis(narrow, d, AnfisOptions{}), std::runtime_error);
}

}  // namespace
}  // namespace ovrin::learn
