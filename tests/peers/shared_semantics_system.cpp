/*
 * Builds a random fuzzy system from a seed, limited to features that two evaluators treat alike.
 * One Draw supplies all the randomness, so adding, removing or moving a draw changes everything
 * drawn after it for the same seed. Inputs and outputs are made first because the rules refer to
 * their terms by number and need the term counts. The rules follow, and the fields are then
 * assembled into the description returned with its grid size.
 */
#include "peers/shared_semantics_system.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fls/fls_fixtures.h"

namespace ovrin::testing {
namespace {

// Owns the generator, whose state advances with the draws. The standard distributions may differ
// between library implementations, so a seed identifies a system only within one of them.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : rng_(seed) {}

  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  const T &one_of(const std::vector<T> &v) {
    // v must not be empty. The reference points into v, so a caller that passes a braced list has
    // to copy the result within the same expression.
    return v[static_cast<std::size_t>(integer(0, static_cast<int>(v.size()) - 1))];
  }
  // A multiple of 1/8 in [lo, hi].
  double lattice(double lo, double hi) {
    // The bounds are scaled to integers, so lattice(0.5, 4) picks 4 to 32 and divides by 8.
    // Eighths are exact in binary; a bound between two of them would be truncated toward zero.
    return integer(static_cast<int>(lo * 8), static_cast<int>(hi * 8)) / 8.0;
  }
  // k distinct multiples of 1/8 in [lo, hi], ascending.
  std::vector<double> ascending(int k, double lo, double hi) {
    std::vector<double> v;
    // Duplicates are drawn again, so [lo, hi] must contain at least k eighths or the loop never
    // ends. The narrowest range used, of width 1, has nine.
    while (static_cast<int>(v.size()) < k) {
      const double x = lattice(lo, hi);
      if (std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    }
    std::sort(v.begin(), v.end());
    return v;
  }

 private:
  std::mt19937_64 rng_;
};

// A bell over the whole range: positive wherever it is sampled.
Value wide_bell(double lo, double hi) {
  // At either end of the range the distance from the centre is half the width, giving 1 / (1 +
  // 0.5^4), about 0.94.
  return mf("gbellmf", {(lo + hi) / 2, hi - lo, 2});
}

Value random_shape(Draw &d, double lo, double hi) {
  const double width = hi - lo;
  // The magnitude is at least 0.5, so a sigmoid is never flat.
  const double slope = d.lattice(0.5, 4) * (d.chance(0.5) ? 1 : -1);
  switch (d.integer(0, 7)) {
    case 0: return mf("trimf", d.ascending(3, lo - 1, hi + 1));
    case 1: {
      std::vector<double> p = d.ascending(4, lo - 1, hi + 1);
      if (d.chance(0.25)) p[2] = p[1];  // a flat top of one point
      return mf("trapmf", p);
    }
    case 2: return mf("gbellmf", {d.lattice(lo, hi), d.lattice(0.25, width / 2), d.lattice(0.5, 4)});
    case 3: return mf("sigmf", {slope, d.lattice(lo, hi)});
    case 4: return mf("dsigmf", {slope, d.lattice(lo, hi), slope, d.lattice(lo, hi)});
    case 5: return mf("pimf", d.ascending(4, lo - 1, hi + 1));
    case 6: return mf("smf", d.ascending(2, lo, hi));
    default: return mf("zmf", d.ascending(2, lo, hi));
  }
}

Value takagi_sugeno_function(Draw &d, int nin) {
  if (d.chance(0.3)) return mf("constant", {d.lattice(-8, 8)});
  std::vector<double> p;
  for (int i = 0; i < nin; ++i) p.push_back(d.chance(0.2) ? 0.0 : d.lattice(-4, 4));
  // With more inputs the constant is zero, since adding several terms in another order can round
  // differently.
  p.push_back(nin == 1 ? d.lattice(-8, 8) : 0.0);  // one product and a constant commute
  return mf("linear", p);
}

}  // namespace

SharedSemanticsSystem shared_semantics_system(std::uint64_t seed) {
  Draw d(seed);
  const bool mamdani = d.chance(0.6);
  const int nin = d.integer(1, 3), nout = d.integer(1, 2);
  const std::string tnorm = d.one_of<std::string>({"min", "aprod", "dprod", "eprod"});
  const std::string snorm = d.one_of<std::string>({"max", "asum", "dsum", "esum"});

  auto range_of = [&] {
    // The width is 1, 2, 4, 8 or 16 from an integer start, which keeps the grid step a power of
    // two.
    const double lo = d.integer(-4, 4);
    return std::vector<double>{lo, lo + (1 << d.integer(0, 4))};
  };
  std::vector<Value> inputs;
  std::vector<int> input_terms;
  for (int i = 0; i < nin; ++i) {
    const std::vector<double> r = range_of();
    std::vector<Value> mfs;
    if (i == 0) mfs.push_back(wide_bell(r[0], r[1]));  // the guard rules' term
    for (int k = d.integer(1, 3); k > 0; --k) mfs.push_back(random_shape(d, r[0], r[1]));
    // The count includes the bell and becomes the upper bound for the term numbers in the rules.
    input_terms.push_back(static_cast<int>(mfs.size()));
    inputs.push_back(output(r, std::move(mfs)));
  }
  std::vector<Value> outputs;
  std::vector<int> output_terms;
  for (int o = 0; o < nout; ++o) {
    const std::vector<double> r = range_of();
    std::vector<Value> mfs;
    if (mamdani) mfs.push_back(wide_bell(r[0], r[1]));  // the guard rules' set
    for (int k = d.integer(1, 3); k > 0; --k)
      mfs.push_back(mamdani ? random_shape(d, r[0], r[1]) : takagi_sugeno_function(d, nin));
    output_terms.push_back(static_cast<int>(mfs.size()));
    outputs.push_back(output(r, std::move(mfs)));
  }

  // Rows: antecedents, consequents, connective, weight. An absent
  // antecedent folds in the connective's value, which the Einstein product
  // does not return unchanged: it gets none.
  std::vector<std::vector<double>> rows;
  // One guard rule per output links term 1 of the first input to term 1 of that output, so some
  // rule always fires. For two inputs and one output the row is 1, 0, 1, 0, 1. The connective
  // stays 0, so the absent antecedents are not folded with the t-norm.
  for (int o = 0; o < nout; ++o) {
    std::vector<double> guard(static_cast<std::size_t>(nin + nout + 2), 0.0);
    guard[0] = 1;
    guard[static_cast<std::size_t>(nin + o)] = 1;
    guard.back() = 1;
    rows.push_back(guard);
  }
  for (int r = d.integer(1, 6); r > 0; --r) {
    const bool conjunction = d.chance(0.5);
    const bool absent_allowed = !(conjunction && tnorm == "eprod");
    std::vector<double> row;
    bool any_antecedent = false;
    for (int i = 0; i < nin; ++i) {
      // Terms are numbered from 1; 0 marks an absent antecedent and a negative number a
      // complemented one. Negating 0 leaves it absent.
      int k = d.integer(1, input_terms[static_cast<std::size_t>(i)]);
      if (absent_allowed && d.chance(0.25)) k = 0;
      if (d.chance(0.25)) k = -k;
      any_antecedent = any_antecedent || k != 0;
      row.push_back(k);
    }
    if (!any_antecedent) row[0] = 1;  // fuzzylite takes no empty premise
    bool any_consequent = false;
    for (int o = 0; o < nout; ++o) {
      const int k = d.chance(0.3) ? 0 : d.integer(1, output_terms[static_cast<std::size_t>(o)]);
      any_consequent = any_consequent || k != 0;
      row.push_back(k);
    }
    // A rule without a consequent is pointed at the first output's term 1.
    if (!any_consequent) row[static_cast<std::size_t>(nin)] = 1;
    row.push_back(conjunction ? 1 : 0);
    // Takagi-Sugeno weights are eighths from 1/8 to 1, while Mamdani rules keep weight 1.
    row.push_back(mamdani ? 1.0 : d.integer(1, 8) / 8.0);
    rows.push_back(row);
  }

  std::vector<std::pair<std::string, Value>> fields{
      {"type", Value::string(mamdani ? "m" : "ts")},
      {"SNorm", Value::string(snorm)},
      {"TNorm", Value::string(tnorm)},
      {"Comp", Value::string("one")}};
  if (mamdani) {
    fields.emplace_back("ImpMethod", Value::string(d.one_of<std::string>({"min", "prod"})));
    fields.emplace_back("AggMethod", Value::string(d.one_of<std::string>({"max", "sum", "probor"})));
  }
  fields.emplace_back("defuzzMethod",
                      Value::string(mamdani ? "centroide" : d.chance(0.5) ? "waver" : "wsum"));
  fields.emplace_back("input", Value::list(std::move(inputs)));
  fields.emplace_back("output", Value::list(std::move(outputs)));
  fields.emplace_back("rule", rules(rows));
  // Mamdani grids have 17, 33, 65, 129 or 257 points, that is, a power of two intervals: width 16
  // with 17 points gives a step of exactly 1. Takagi-Sugeno systems return 0.
  return {Value::typed_list("fls", std::move(fields)), mamdani ? (1 << d.integer(4, 8)) + 1 : 0};
}

}  // namespace ovrin::testing
