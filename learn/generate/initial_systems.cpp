/*
 * Builds untrained networks in two ways: as a full grid of terms per input, or as one rule per
 * cluster centre. Both fill the term lists of each input, then add rules that refer to those terms
 * by index from 0, with one zeroed coefficient vector per rule. Rules and coefficients are
 * therefore pushed together and share their index.
 */
#include "learn/generate/initial_systems.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ovrin::learn {
namespace {

// Places one term with centre c so that its grade is 0.5 at c - s/2 and c + s/2, where the
// neighbours at distance s meet it. For the Gaussian, ((s/2) / w)^2 = ln 2 there, and exp(-ln 2) =
// 0.5.
SugenoTerm grid_term(TrainableShape shape, double c, double s) {
  const double root_ln2 = std::sqrt(std::log(2.0));
  switch (shape) {
    case TrainableShape::Gbellmf: return {shape, {c, s / 2, 4}};
    case TrainableShape::Gaussmf: return {shape, {c, (s / 2) / root_ln2}};
    // The flat top ends s/4 from the centre, which leaves another s/4 to fall to 0.5, hence half
    // the width of the plain Gaussian.
    case TrainableShape::Gauss2mf: {
      const double w = (s / 4) / root_ln2;
      return {shape, {c - s / 4, w, c + s / 4, w}};
    }
    case TrainableShape::Trimf: return {shape, {c - s, c, c + s}};
    case TrainableShape::Trapmf: return {shape, {c - 0.75 * s, c - 0.25 * s, c + 0.25 * s, c + 0.75 * s}};
  }
  throw std::logic_error("unknown shape");
}

// A linear consequent has one coefficient per input plus a constant, so two inputs need three; a
// constant one needs a single value.
std::vector<double> zero_coefficients(ConsequentKind kind, std::int64_t inputs) {
  return std::vector<double>(static_cast<std::size_t>(kind == ConsequentKind::Linear ? inputs + 1 : 1), 0.0);
}

}  // namespace

SugenoNetwork grid_partition(const DataMatrix &inputs, const std::vector<std::int64_t> &terms,
                             TrainableShape shape, ConsequentKind consequent) {
  check_data(inputs, "the data");
  const std::int64_t nin = inputs.cols();
  if (terms.size() != 1 && static_cast<std::int64_t>(terms.size()) != nin)
    throw std::invalid_argument("give one term count, or one per input (" + std::to_string(nin) + ")");
  SugenoNetwork n;
  n.consequent = consequent;
  std::int64_t rules = 1;
  for (std::int64_t i = 0; i < nin; ++i) {
    const std::int64_t count = terms.size() == 1 ? terms[0] : terms[static_cast<std::size_t>(i)];
    if (count < 1) throw std::invalid_argument("every input needs at least one term");
    // Dividing the limit instead of multiplying the counts keeps the test itself from overflowing.
    // With 2^20 rules so far and 2^12 terms the bound is 2^19, so the grid is refused.
    if (rules > (std::int64_t{1} << 31) / count)
      throw std::invalid_argument("the grid has more than 2^31 rules; use fewer terms");
    rules *= count;
    double lo = inputs(0, i), hi = inputs(0, i);
    for (std::int64_t k = 1; k < inputs.rows(); ++k) {
      lo = std::min(lo, inputs(k, i));
      hi = std::max(hi, inputs(k, i));
    }
    // Equal bounds would make the step 0 and every term zero wide.
    if (!(hi > lo))
      throw std::invalid_argument("input " + std::to_string(i + 1) +
                                  " takes a single value in the data; it cannot be partitioned");
    // For a range 0 to 10, three terms give s = 5 and centres 0, 5, 10; one term gives s = 10 and
    // centre 5. The single term has its own case because count - 1 would be 0.
    const double s = count == 1 ? hi - lo : (hi - lo) / static_cast<double>(count - 1);
    std::vector<SugenoTerm> input_terms;
    for (std::int64_t j = 0; j < count; ++j) {
      const double c = count == 1 ? (lo + hi) / 2 : lo + static_cast<double>(j) * s;
      input_terms.push_back(grid_term(shape, c, s));
    }
    n.inputs.push_back(std::move(input_terms));
  }
  for (std::int64_t r = 0; r < rules; ++r) {
    std::vector<std::int64_t> rule(static_cast<std::size_t>(nin));
    std::int64_t rest = r;
    // Reads r as a number whose digits are term indices, the last input being the lowest digit.
    // With 2 and 3 terms, r = 4 gives 4 % 3 = 1, then 1 % 2 = 1, so the rule is {1, 1}.
    for (std::int64_t i = nin - 1; i >= 0; --i) {
      const std::int64_t count = static_cast<std::int64_t>(n.inputs[static_cast<std::size_t>(i)].size());
      rule[static_cast<std::size_t>(i)] = rest % count;
      rest /= count;
    }
    n.rules.push_back(std::move(rule));
    n.coefficients.push_back(zero_coefficients(consequent, nin));
  }
  return n;
}

SugenoNetwork cluster_rules(const DataMatrix &centres, const DataMatrix &spreads,
                            ConsequentKind consequent) {
  check_data(centres, "the cluster centres");
  const std::int64_t clusters = centres.rows(), nin = centres.cols();
  // With a single cluster both layouts are the same one row, and row 0 is read either way.
  const bool per_cluster = spreads.rows() == clusters && spreads.cols() == nin;
  if (!per_cluster && !(spreads.rows() == 1 && spreads.cols() == nin))
    throw std::invalid_argument("give one spread per input, or one per cluster and input");
  SugenoNetwork n;
  n.consequent = consequent;
  n.inputs.resize(static_cast<std::size_t>(nin));
  for (std::int64_t r = 0; r < clusters; ++r) {
    for (std::int64_t i = 0; i < nin; ++i) {
      const double spread = spreads(per_cluster ? r : 0, i);
      if (!(spread > 0.0) || !std::isfinite(spread))
        throw std::invalid_argument("every spread must be a finite number above 0");
      n.inputs[static_cast<std::size_t>(i)].push_back(
          {TrainableShape::Gaussmf, {centres(r, i), spread * std::sqrt(2.0)}});
    }
    // Each cluster adds exactly one term to every input, so term r belongs to cluster r
    // throughout: with three inputs, rule 2 is {2, 2, 2}.
    n.rules.emplace_back(static_cast<std::size_t>(nin), r);
    n.coefficients.push_back(zero_coefficients(consequent, nin));
  }
  return n;
}

}  // namespace ovrin::learn
