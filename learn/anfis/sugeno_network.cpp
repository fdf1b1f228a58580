/*
 * Checks a Sugeno system and runs its forward pass over a batch of samples. Grades come first, one
 * per term and sample; the firing strengths multiply those stored grades rule by rule, the outputs
 * average the consequents by those strengths, and rmse compares the outputs with the targets. The
 * passes index terms, rules and coefficients without testing bounds, so check_network must have
 * accepted the system beforehand. Floating-point results depend on the order of operations, so
 * reordering a sum or product can change the last bits.
 */
#include "learn/anfis/sugeno_network.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ovrin::learn {

void check_network(const SugenoNetwork &n) {
  if (n.inputs.empty()) throw std::invalid_argument("the system has no inputs");
  if (n.rules.empty()) throw std::invalid_argument("the system has no rules");
  for (std::size_t i = 0; i < n.inputs.size(); ++i)
    for (std::size_t j = 0; j < n.inputs[i].size(); ++j)
      if (!parameters_valid(n.inputs[i][j]))
        throw std::invalid_argument("input " + std::to_string(i + 1) + ", term " +
                                    std::to_string(j + 1) + ": invalid " +
                                    std::string(shape_name(n.inputs[i][j].shape)) +
                                    " parameters");
  if (n.coefficients.size() != n.rules.size())
    throw std::invalid_argument("one coefficient row per rule is needed");
  for (std::size_t r = 0; r < n.rules.size(); ++r) {
    // The row's length is tested before the loop below reads one element per input from it.
    if (n.rules[r].size() != n.inputs.size())
      throw std::invalid_argument("rule " + std::to_string(r + 1) + " must name one term per input");
    // An input without terms is refused here too, since no index lies in an empty range. Stored
    // indices count from 0 and messages from 1, so a stored 3 is reported as term 4.
    for (std::size_t i = 0; i < n.inputs.size(); ++i)
      if (n.rules[r][i] < 0 || n.rules[r][i] >= static_cast<std::int64_t>(n.inputs[i].size()))
        throw std::invalid_argument("rule " + std::to_string(r + 1) + ": input " +
                                    std::to_string(i + 1) + " has no term " +
                                    std::to_string(n.rules[r][i] + 1));
    if (static_cast<std::int64_t>(n.coefficients[r].size()) != n.coefficient_count())
      throw std::invalid_argument("rule " + std::to_string(r + 1) + " needs " +
                                  std::to_string(n.coefficient_count()) + " coefficients");
  }
}

TermGrades grade_terms(const SugenoNetwork &n, const DataMatrix &inputs) {
  TermGrades grades(n.inputs.size());
  // The matrix is stored by rows while the shape routines take consecutive points, so each input's
  // column is copied out once and shared by its terms.
  std::vector<double> column(static_cast<std::size_t>(inputs.rows()));
  for (std::size_t i = 0; i < n.inputs.size(); ++i) {
    for (std::int64_t k = 0; k < inputs.rows(); ++k)
      column[static_cast<std::size_t>(k)] = inputs(k, static_cast<std::int64_t>(i));
    for (const SugenoTerm &term : n.inputs[i]) {
      std::vector<double> g(column.size());
      grade(term, column, g);
      grades[i].push_back(std::move(g));
    }
  }
  return grades;
}

DataMatrix firing_strengths(const SugenoNetwork &n, const TermGrades &grades,
                            std::int64_t samples) {
  DataMatrix f(n.rule_count(), samples);
  for (std::int64_t r = 0; r < n.rule_count(); ++r) {
    const auto &rule = n.rules[static_cast<std::size_t>(r)];
    for (std::int64_t k = 0; k < samples; ++k) {
      // Starting from the first grade needs at least one input. Grades 0.5, 0.4 and 0.5 give 0.2,
      // then 0.1.
      double t = grades[0][static_cast<std::size_t>(rule[0])][static_cast<std::size_t>(k)];
      for (std::size_t i = 1; i < rule.size(); ++i)
        t = t * grades[i][static_cast<std::size_t>(rule[i])][static_cast<std::size_t>(k)];
      f(r, k) = t;
    }
  }
  return f;
}

double consequent_value(const SugenoNetwork &n, std::int64_t rule, const DataMatrix &inputs,
                        std::int64_t k) {
  const std::vector<double> &p = n.coefficients[static_cast<std::size_t>(rule)];
  if (n.consequent == ConsequentKind::Constant) return p[0];
  const std::size_t nin = n.inputs.size();
  // Coefficients {2, 0, 1} at inputs (3, 7) give 1 + 2 * 3 = 7. Skipping a zero coefficient also
  // keeps an infinite or NaN input from turning the sum into NaN.
  double y = p[nin];
  for (std::size_t i = 0; i < nin; ++i)
    if (p[i] != 0.0) y = y + p[i] * inputs(k, static_cast<std::int64_t>(i));
  return y;
}

std::vector<double> network_outputs(const SugenoNetwork &n, const DataMatrix &inputs,
                                    const DataMatrix &firing) {
  std::vector<double> out(static_cast<std::size_t>(inputs.rows()));
  for (std::int64_t k = 0; k < inputs.rows(); ++k) {
    // Strengths 0.2 and 0.6 with consequents 10 and 20 give (2 + 12) / 0.8 = 17.5. When every
    // strength is 0 the division is 0 / 0, which is where the NaN comes from.
    double sum = 0.0, weight = 0.0;
    for (std::int64_t r = 0; r < n.rule_count(); ++r)
      sum = sum + (firing(r, k) * 1.0) * consequent_value(n, r, inputs, k);
    for (std::int64_t r = 0; r < n.rule_count(); ++r) weight = weight + 1.0 * firing(r, k);
    out[static_cast<std::size_t>(k)] = sum / weight;
  }
  return out;
}

// The targets must be at least as many as the outputs. Errors 3 and 4 give sqrt(25 / 2), about
// 3.54; no outputs at all give NaN.
double rmse(const std::vector<double> &outputs, std::span<const double> targets) {
  double sum = 0.0;
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    const double e = outputs[k] - targets[k];
    sum += e * e;
  }
  return std::sqrt(sum / static_cast<double>(outputs.size()));
}

}  // namespace ovrin::learn
