#include "fls/fast_firing.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "fls/fast_term_grades.h"
#include "operators/column_fold.h"
#include "operators/complement.h"
#include "operators/norms.h"

namespace ovrin::fls::fast {
namespace {

const double *antecedent_params(const EncodedSystem &s, std::int64_t term) {
  return s.antecedent_params + term * kAntecedentWidth;
}

// Rules of up to this many inputs under the min t-norm or the max s-norm
// fold their terms' grades where they lie.
constexpr std::int64_t kFoldedInputs = 16;

// fold_columns (operators/column_fold.h) over columns held apart: y :=
// operand 0, then y := step(y, operand j) for j = 1..n-1, rows innermost.
template <class Step>
void fold_operands(const double *const *operands, std::int64_t n, std::int64_t m, double *y,
                   Step step) {
  std::copy_n(operands[0], m, y);
  for (std::int64_t j = 1; j < n; ++j) {
    const double *x = operands[j];
    for (std::int64_t i = 0; i < m; ++i) y[i] = step(y[i], x[i]);
  }
}

// Orders terms (index input * nrules + rule) by input, type and parameter
// bits, so that equal terms sit side by side.
struct SameTermFirst {
  const EncodedSystem &s;
  // Negative, zero or positive as term x sorts before, with or after term y.
  int compare(std::int64_t x, std::int64_t y) const {
    const std::int64_t ix = x / s.nrules, iy = y / s.nrules;
    if (ix != iy) return ix < iy ? -1 : 1;
    const int cx = entry_type_code(s.rule_codes[x]), cy = entry_type_code(s.rule_codes[y]);
    if (cx != cy) return cx < cy ? -1 : 1;
    return std::memcmp(antecedent_params(s, x), antecedent_params(s, y),
                       kAntecedentWidth * sizeof(double));
  }
  bool operator()(std::int64_t x, std::int64_t y) const {
    const int c = compare(x, y);
    return c != 0 ? c < 0 : x < y;
  }
  bool same(std::int64_t x, std::int64_t y) const { return compare(x, y) == 0; }
};

}  // namespace

bool FiringPlan::build(const EncodedSystem &s, bool baseline) {
  layout_ = s.layout();
  baseline_ = baseline;
  slots_ = 0;
  const std::int64_t terms = checked_count({s.nin, s.nrules});
  if (!grade_slot_.take(terms) || !complement_slot_.take(terms)) return false;
  std::fill_n(grade_slot_.data(), terms, -1);
  std::fill_n(complement_slot_.data(), terms, -1);

  // Terms are numbered as their antecedent entries: t = layout().antecedent(r, i).
  WorkBuffer<std::int64_t> order;
  if (!order.take(terms)) return false;
  std::int64_t used = 0;
  for (std::int64_t t = 0; t < terms; ++t)
    if (s.rule_codes[t] != 0) order.data()[used++] = t;
  const SameTermFirst before{s};
  std::sort(order.data(), order.data() + used, before);

  // A term earns a slot when two rules test it; its complement when two
  // rules test it negated.
  for (std::int64_t first = 0; first < used;) {
    std::int64_t last = first + 1;
    while (last < used && before.same(order.data()[first], order.data()[last])) ++last;
    std::int64_t negated = 0;
    for (std::int64_t k = first; k < last; ++k) negated += s.rule_codes[order.data()[k]] < 0;
    const bool shared = last - first >= 2 && slots_ < kMaxSlots;
    const bool shared_complement = negated >= 2 && slots_ + (shared ? 1 : 0) < kMaxSlots;
    const std::int32_t grade = shared ? slots_++ : -1;
    const std::int32_t complement = shared_complement ? slots_++ : -1;
    for (std::int64_t k = first; k < last; ++k) {
      grade_slot_.data()[order.data()[k]] = grade;
      complement_slot_.data()[order.data()[k]] = complement;
    }
    first = last;
  }
  return true;
}

bool fire_block(const EncodedSystem &s, const EngineArrays &a, const FiringPlan &plan,
                std::int64_t first, std::int64_t count, std::uint64_t stamp,
                FiringScratch &scratch, const BlockStrengths &strengths, KeyedFailure &failure,
                EarliestFailure &earliest) {
  const std::int64_t ns = a.nsamples;
  const int complement_class = s.fls_codes[kComplementClass];
  const double *complement_param = s.fls_params + kComplementParam;
  double *grades = scratch.grades;
  auto slot = [&](std::int32_t k) { return scratch.slot_grades + k * scratch.block; };
  auto fails = [&](bool ok) {
    if (!ok) earliest.lower_to(failure.key());
    return !ok;
  };

  // Under the min t-norm and the max s-norm, whose steps never fail, a
  // rule's strength is folded straight from its terms' grades, shared slots
  // included, rather than from copies of them in the rule's columns.
  const std::int32_t tnorm_class = s.fls_codes[kTNormClass];
  const std::int32_t snorm_class = s.fls_codes[kSNormClass];
  const double *operands[kFoldedInputs];

  for (std::int64_t r = 0; r < s.nrules; ++r) {
    const std::int32_t connective = s.connective(r);
    const bool folded = s.nin >= 1 && s.nin <= kFoldedInputs &&
                        folds_by_min_or_max(connective, tnorm_class, snorm_class);
    // Input i's grades are those at `at`, copied into its column unless folded.
    auto place = [&](std::int64_t i, const double *at) {
      double *column = grades + i * count;
      if (folded)
        operands[i] = at;
      else if (at != column)
        std::copy_n(at, count, column);
    };
    for (std::int64_t i = 0; i < s.nin; ++i) {
      const std::int64_t term = s.layout().antecedent(r, i);
      const std::int32_t entry = s.rule_codes[term];
      double *column = grades + i * count;
      if (entry == 0) {
        std::fill_n(column, count, absent_term_grade(connective));
        place(i, column);
        continue;
      }
      const std::uint64_t grade_key = firing_key(s, r, i, false);
      if (grade_key >= earliest.get()) return false;
      const std::int32_t grade_slot = plan.grade_slot(r, i);
      const std::int32_t complement_slot = entry < 0 ? plan.complement_slot(r, i) : -1;
      if (complement_slot >= 0 && scratch.stamps[complement_slot] == stamp) {
        place(i, slot(complement_slot));
        continue;
      }

      // The term's grades: from its slot, or graded where they are needed.
      const double *graded;
      if (grade_slot >= 0) {
        double *g = slot(grade_slot);
        if (scratch.stamps[grade_slot] != stamp) {
          failure.at(grade_key);
          if (fails(grade_term(entry_type_code(entry), a.samples + i * ns + first, count,
                               antecedent_params(s, term), plan.baseline(), g, failure)))
            return false;
          scratch.stamps[grade_slot] = stamp;
        }
        graded = g;
      } else {
        double *g = complement_slot >= 0 ? slot(complement_slot) : column;
        failure.at(grade_key);
        if (fails(grade_term(entry_type_code(entry), a.samples + i * ns + first, count,
                             antecedent_params(s, term), plan.baseline(), g, failure)))
          return false;
        graded = g;
      }
      if (entry > 0) {
        place(i, graded);
        continue;
      }

      const std::uint64_t complement_key = firing_key(s, r, i, true);
      if (complement_key >= earliest.get()) return false;
      double *complemented = complement_slot >= 0 ? slot(complement_slot) : column;
      failure.at(complement_key);
      if (fails(operators::complement_by_code(complement_class, graded, count, 1,
                                              complement_param, complemented, failure)))
        return false;
      if (complement_slot >= 0) scratch.stamps[complement_slot] = stamp;
      place(i, complemented);
    }

    const std::uint64_t norm_key = firing_key(s, r, s.nin, false);
    if (norm_key >= earliest.get()) return false;
    double *strength = strengths.rule(r);
    if (folded) {
      if (combines_with_snorm(connective))
        fold_operands(operands, s.nin, count, strength, operators::max_step);
      else
        fold_operands(operands, s.nin, count, strength, operators::min_step);
      continue;
    }
    failure.at(norm_key);
    const bool ok =
        combines_with_snorm(connective)
            ? operators::snorm_by_code(s.fls_codes[kSNormClass], grades, count, s.nin,
                                       s.fls_params + kSNormParam, strength, failure)
            : operators::tnorm_by_code(s.fls_codes[kTNormClass], grades, count, s.nin,
                                       s.fls_params + kTNormParam, strength, failure);
    if (fails(ok)) return false;
  }
  return true;
}

}  // namespace ovrin::fls::fast
