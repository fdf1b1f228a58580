/*
 * Trains a Takagi-Sugeno network by alternating a linear least-squares fit of the rule
 * coefficients with a gradient step on the term parameters. The training loop checks its
 * arguments, then in each epoch computes firing strengths, fits the coefficients, measures the
 * error, keeps a copy of the network if it scores best, and moves the terms. The order matters:
 * the gradient uses the coefficients just fitted, and each recorded error belongs to the terms
 * before that epoch's move. Firing matrices are indexed (rule, sample), while input matrices are
 * indexed (sample, input).
 */
#include "learn/anfis/anfis_training.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "learn/anfis/least_squares.h"

namespace ovrin::learn {
namespace {

void check_data_for(const SugenoNetwork &n, const TrainingData &d, const char *what) {
  check_data(d.inputs, what);
  if (d.inputs.cols() != n.input_count())
    throw std::invalid_argument(std::string(what) + " has " + std::to_string(d.inputs.cols()) +
                                " input columns; the system has " +
                                std::to_string(n.input_count()) + " inputs");
  if (static_cast<std::int64_t>(d.targets.size()) != d.inputs.rows())
    throw std::invalid_argument(std::string(what) + ": one target per sample is needed");
  // One NaN or infinite target would spread through the least-squares solution into the
  // coefficients.
  for (double t : d.targets)
    if (!std::isfinite(t)) throw std::invalid_argument(std::string(what) + ": a target is not finite");
}

void check_options(const AnfisOptions &o) {
  if (o.epochs < 1) throw std::invalid_argument("the number of epochs must be at least 1");
  // Written as a negated comparison so that NaN, for which every comparison is false, is refused
  // too; the checks below do the same.
  if (!(o.initial_step > 0.0) || !std::isfinite(o.initial_step))
    throw std::invalid_argument("the initial step size must be a finite number above 0");
  if (!(o.step_decrease > 0.0 && o.step_decrease < 1.0))
    throw std::invalid_argument("the step decrease rate must lie in (0, 1)");
  if (!(o.step_increase > 1.0) || !std::isfinite(o.step_increase))
    throw std::invalid_argument("the step increase rate must be a finite number above 1");
  if (!(o.error_goal >= 0.0)) throw std::invalid_argument("the error goal must be 0 or more");
}

// Refuses samples where no rule fires: the system's output is undefined there.
void check_fired(const DataMatrix &firing, const char *what) {
  for (std::int64_t k = 0; k < firing.cols(); ++k) {
    double sum = 0.0;
    for (std::int64_t r = 0; r < firing.rows(); ++r) sum += firing(r, k);
    // A positive sum is what lets the fit divide by it; the negated test also catches a NaN sum.
    // Samples are numbered from 1 in the message.
    if (!(sum > 0.0))
      throw std::runtime_error(std::string(what) + ": no rule fires for sample " +
                               std::to_string(k + 1) + "; widen the terms that cover it");
  }
}

double evaluate_rmse(const SugenoNetwork &n, const TrainingData &d, const char *what) {
  const DataMatrix firing = firing_strengths(n, grade_terms(n, d.inputs), d.inputs.rows());
  check_fired(firing, what);
  return rmse(network_outputs(n, d.inputs, firing), d.targets);
}

// back = 1 is the latest change, back = 4 the oldest one looked at. Errors 5, 4, 3, 2, 1 turn a
// step of 0.01 into 0.011 at the default rates; 3, 4, 3, 4 turn it into 0.009. Equal neighbours
// count as neither a fall nor a rise, and a fall that goes on past four epochs enlarges the step
// again in each further one.
void adapt_step(const std::vector<double> &errors, const AnfisOptions &o, double &step) {
  const std::size_t n = errors.size();
  auto fell = [&](std::size_t back) { return errors[n - back] < errors[n - back - 1]; };
  auto rose = [&](std::size_t back) { return errors[n - back] > errors[n - back - 1]; };
  if (n >= 5 && fell(1) && fell(2) && fell(3) && fell(4))
    step *= o.step_increase;
  else if (n >= 4 && ((rose(3) && fell(2) && rose(1)) || (fell(3) && rose(2) && fell(1))))
    step *= o.step_decrease;
}

}  // namespace

TrainingData TrainingData::from_matrix(const DataMatrix &data) {
  if (data.cols() < 2)
    throw std::invalid_argument("training data need at least one input column and the target column");
  TrainingData d;
  d.inputs = DataMatrix(data.rows(), data.cols() - 1);
  for (std::int64_t k = 0; k < data.rows(); ++k) {
    for (std::int64_t i = 0; i + 1 < data.cols(); ++i) d.inputs(k, i) = data(k, i);
    d.targets.push_back(data(k, data.cols() - 1));
  }
  return d;
}

void fit_consequents(SugenoNetwork &n, const TrainingData &d, const DataMatrix &firing) {
  const std::int64_t rows = d.inputs.rows(), width = n.coefficient_count();
  const std::int64_t cols = n.rule_count() * width;
  std::vector<double> a(static_cast<std::size_t>(rows * cols));
  for (std::int64_t k = 0; k < rows; ++k) {
    double total = 0.0;
    for (std::int64_t r = 0; r < n.rule_count(); ++r) total += firing(r, k);
    for (std::int64_t r = 0; r < n.rule_count(); ++r) {
      const double normalised = firing(r, k) / total;
      for (std::int64_t j = 0; j < width; ++j) {
        const bool constant_term = j == width - 1;
        const double value = constant_term ? normalised : normalised * d.inputs(k, j);
        // Column-major, one block of width columns per rule with the constant last; with width 3,
        // rule 1's constant is column 5. The loop that copies the solution back relies on the same
        // layout.
        a[static_cast<std::size_t>((r * width + j) * rows + k)] = value;
      }
    }
  }
  const LeastSquaresSolution s = least_squares(a, rows, cols, d.targets);
  for (std::int64_t r = 0; r < n.rule_count(); ++r)
    for (std::int64_t j = 0; j < width; ++j)
      n.coefficients[static_cast<std::size_t>(r)][static_cast<std::size_t>(j)] =
          s.x[static_cast<std::size_t>(r * width + j)];
}

// Applies the chain rule from squared error to firing strength, to grade, to parameter, with the
// coefficients held fixed. The result has the shape of the network's terms.
TermGradient error_gradient(const SugenoNetwork &n, const TrainingData &d) {
  const TermGrades grades = grade_terms(n, d.inputs);
  const DataMatrix firing = firing_strengths(n, grades, d.inputs.rows());
  const std::vector<double> y = network_outputs(n, d.inputs, firing);
  TermGradient g(n.inputs.size());
  for (std::size_t i = 0; i < n.inputs.size(); ++i)
    for (const SugenoTerm &t : n.inputs[i]) g[i].emplace_back(t.params.size(), 0.0);

  std::vector<double> partials(4);
  for (std::int64_t k = 0; k < d.inputs.rows(); ++k) {
    const std::size_t ks = static_cast<std::size_t>(k);
    double total = 0.0;
    for (std::int64_t r = 0; r < n.rule_count(); ++r) total += firing(r, k);
    // The output divides by this total, so a sample that fires no rule adds nothing to the
    // gradient.
    if (!(total > 0.0)) continue;
    const double error = y[ks] - d.targets[ks];
    for (std::int64_t r = 0; r < n.rule_count(); ++r) {
      // For example, output 2, target 1, rule value 4 and total 0.5 give de_df = 2 * 1 * (4 - 2) /
      // 0.5 = 8.
      const auto &rule = n.rules[static_cast<std::size_t>(r)];
      // dE/df_r = 2 e (g_r - y) / sum f
      const double de_df = 2.0 * error * (consequent_value(n, r, d.inputs, k) - y[ks]) / total;
      for (std::size_t i = 0; i < rule.size(); ++i) {
        // The derivative of the product of grades by one grade is the product of the others.
        // Multiplying them afresh, not dividing the strength by this grade, keeps it defined when
        // the grade is 0.
        double others = 1.0;
        for (std::size_t o = 0; o < rule.size(); ++o)
          if (o != i) others *= grades[o][static_cast<std::size_t>(rule[o])][ks];
        const SugenoTerm &term = n.inputs[i][static_cast<std::size_t>(rule[i])];
        partials.assign(term.params.size(), 0.0);
        grade_gradient(term, d.inputs(k, static_cast<std::int64_t>(i)), partials);
        auto &target = g[i][static_cast<std::size_t>(rule[i])];
        // Accumulates, because several rules may share a term and every sample contributes.
        for (std::size_t p = 0; p < partials.size(); ++p) target[p] += de_df * others * partials[p];
      }
    }
  }
  return g;
}

AnfisResult train_anfis(const SugenoNetwork &initial, const TrainingData &data,
                        const AnfisOptions &options) {
  check_network(initial);
  check_options(options);
  check_data_for(initial, data, "the training data");
  if (options.validation) check_data_for(initial, *options.validation, "the validation data");

  AnfisResult result;
  SugenoNetwork current = initial;
  double step = options.initial_step;
  // Any finite first score beats this. The strict comparison below keeps the earliest epoch on a
  // tie.
  double best = INFINITY;
  for (std::int64_t epoch = 1; epoch <= options.epochs; ++epoch) {
    const DataMatrix firing =
        firing_strengths(current, grade_terms(current, data.inputs), data.inputs.rows());
    check_fired(firing, "the training data");
    fit_consequents(current, data, firing);
    const double training = evaluate_rmse(current, data, "the training data");
    result.training_rmse.push_back(training);
    // This is the step for the move at the end of this epoch; an epoch that ends the loop records
    // it without moving.
    result.step_sizes.push_back(step);
    double score = training;
    if (options.validation) {
      // Throws if the moved terms leave a validation sample without a firing rule, which ends the
      // whole run.
      score = evaluate_rmse(current, *options.validation, "the validation data");
      result.validation_rmse.push_back(score);
    }
    if (score < best) {
      best = score;
      // Copied before the terms move, so the kept coefficients match the kept terms.
      result.system = current;
      result.best_epoch = epoch;
    }
    // Without term training the fit is the same every epoch: one is enough.
    if (training <= options.error_goal || epoch == options.epochs || !options.train_terms) break;

    const TermGradient g = error_gradient(current, data);
    double length = 0.0;
    for (const auto &input : g)
      for (const auto &term : input)
        for (double v : term) length += v * v;
    length = std::sqrt(length);
    // A zero gradient has no direction and a non-finite one no usable length; the terms then stay
    // as they are.
    if (length > 0.0 && std::isfinite(length)) {
      for (std::size_t i = 0; i < g.size(); ++i)
        for (std::size_t j = 0; j < g[i].size(); ++j) {
          SugenoTerm moved = current.inputs[i][j];
          for (std::size_t p = 0; p < moved.params.size(); ++p)
            moved.params[p] -= step * g[i][j][p] / length;
          if (parameters_valid(moved)) current.inputs[i][j] = std::move(moved);
        }
    }
    // Judged on training errors even when validation data choose the kept network; the new size
    // first applies in the next epoch.
    adapt_step(result.training_rmse, options, step);
  }
  return result;
}

}  // namespace ovrin::learn
