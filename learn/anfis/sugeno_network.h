// A one-output Takagi-Sugeno system in the form training adjusts: terms per
// input, rules that test every input with one term each (AND = product),
// constant or linear consequents, rule weights 1, weighted average.
//
// The forward pass computes, for each sample, what the library's engine
// computes for the same system, in the same operation order:
//   firing f_r  = ((mu_1 mu_2) mu_3) ...         over the inputs in order
//   consequent  g_r = p_(n+1) + p_1 x_1 + ... + p_n x_n   (zero coefficients skipped)
//   output      y = (sum_r (f_r 1) g_r) / (sum_r 1 f_r)   over the rules in order
// so the errors training reports are those evalfls gives.
#ifndef OVRIN_LEARN_ANFIS_SUGENO_NETWORK_H
#define OVRIN_LEARN_ANFIS_SUGENO_NETWORK_H

#include <cstdint>
#include <vector>

#include "learn/anfis/term_gradient.h"
#include "learn/clustering/data_matrix.h"

namespace ovrin::learn {

enum class ConsequentKind { Constant, Linear };

struct SugenoNetwork {
  std::vector<std::vector<SugenoTerm>> inputs;        // terms of each input
  std::vector<std::vector<std::int64_t>> rules;       // term (from 0) of each input, per rule
  ConsequentKind consequent = ConsequentKind::Linear;
  std::vector<std::vector<double>> coefficients;      // per rule: 1, or nin + 1 (constant last)

  std::int64_t input_count() const { return static_cast<std::int64_t>(inputs.size()); }
  std::int64_t rule_count() const { return static_cast<std::int64_t>(rules.size()); }
  std::int64_t coefficient_count() const {
    return consequent == ConsequentKind::Linear ? input_count() + 1 : 1;
  }
};

// Throws std::invalid_argument naming what is inconsistent (term indices,
// coefficient counts, invalid parameters).
void check_network(const SugenoNetwork &network);

// Grades of every term of every input for every sample: [input][term][sample].
using TermGrades = std::vector<std::vector<std::vector<double>>>;
TermGrades grade_terms(const SugenoNetwork &network, const DataMatrix &inputs);

// Firing strengths, rules x samples (row r holds rule r).
DataMatrix firing_strengths(const SugenoNetwork &network, const TermGrades &grades,
                            std::int64_t samples);

// Consequent value of rule r at sample row k of `inputs`.
double consequent_value(const SugenoNetwork &network, std::int64_t rule, const DataMatrix &inputs,
                        std::int64_t k);

// The output for every sample (NaN where no rule fires).
std::vector<double> network_outputs(const SugenoNetwork &network, const DataMatrix &inputs,
                                    const DataMatrix &firing);

// Root mean square of output - target over the samples.
double rmse(const std::vector<double> &outputs, std::span<const double> targets);

}  // namespace ovrin::learn

#endif
