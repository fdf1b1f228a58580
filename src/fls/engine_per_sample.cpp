#include "fls/engine_per_sample.h"
#include "fls/engine_per_sample_grades.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <span>

#include "defuzz/defuzzify.h"
#include "fls/engine_stages.h"
#include "fls/fast_kernels.h"
#include "foundation/vector_helpers.h"
#include "membership/membership_types.h"
#include "membership/mf_dispatch.h"
#include "operators/column_fold.h"
#include "operators/complement.h"
#include "operators/norms.h"

namespace ovrin::fls {
namespace {

// A failure met by an attempt that the plain engine then repeats.
class Discard final : public ErrorSink {
 public:
  void coded(int) override {}
  void direct(std::string_view) override {}
};

bool unit(double g) { return g >= 0.0 && g <= 1.0; }

// Values this size or smaller keep the differences and squares inside the
// triangle, trapezoid and Gaussian finite, and a Gaussian width squared
// above zero.
constexpr double kModerate = 1e150;
bool moderate(double v) { return v >= -kModerate && v <= kModerate; }  // false for NaN
bool moderate_width(double v) {
  return moderate(v) && (v >= 1.0 / kModerate || v <= -1.0 / kModerate);
}

// Scans written with vector types, as at -O2 the compiler leaves loops with
// comparisons scalar: two lanes, what the baseline processor holds in one
// register, selected with ?: (a blend), which stays in registers.
using Lanes = double __attribute__((vector_size(16)));
constexpr std::int64_t kLaneCount = 2;

// No vector crosses a call (the calling convention would depend on the
// instruction set).
[[gnu::always_inline]] inline void load_lanes(const double *x, Lanes &v) {
  std::memcpy(&v, x, sizeof v);
}

// Every x(0..n) in [lo, hi] (so none NaN).
bool all_between(const double *x, std::int64_t n, double lo, double hi) {
  const Lanes lo_v = {lo, lo}, hi_v = {hi, hi}, no = {0.0, 0.0};
  Lanes inside = {1.0, 1.0};
  std::int64_t k = 0;
  for (; k + kLaneCount <= n; k += kLaneCount) {
    Lanes v;
    load_lanes(x + k, v);
    inside = v >= lo_v ? inside : no;
    inside = v <= hi_v ? inside : no;
  }
  bool ok = inside[0] == 1.0 && inside[1] == 1.0;
  for (; k < n; ++k) ok = ok && x[k] >= lo && x[k] <= hi;
  return ok;
}

// x(0) <= x(1) <= ... <= x(n - 1).
bool non_decreasing(const double *x, std::int64_t n) {
  const Lanes no = {0.0, 0.0};
  Lanes rises = {1.0, 1.0};
  std::int64_t k = 1;
  for (; k + kLaneCount <= n; k += kLaneCount) {
    Lanes before, v;
    load_lanes(x + k - 1, before);
    load_lanes(x + k, v);
    rises = before <= v ? rises : no;
  }
  bool ok = rises[0] == 1.0 && rises[1] == 1.0;
  for (; k < n; ++k) ok = ok && x[k - 1] <= x[k];
  return ok;
}

// The bits of x(0..n) and y(0..n) equal, as memcmp compares them, without
// the call.
template <std::int64_t n>
bool same_bits(const double *x, const double *y) {
  // Different terms mostly differ in the first parameter already.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  if (bits(x[0]) != bits(y[0])) return false;
  std::uint64_t differ = 0;
  for (std::int64_t k = 1; k < n; ++k) differ |= bits(x[k]) ^ bits(y[k]);
  return differ == 0;
}

enum class Shape { Other, Triangle, Trapezoid, Gaussian };

// The shapes whose grades provably lie in [0, 1] or are NaN, for any
// parameters their check lets through; a complemented term is Other.
Shape shape_of(std::int32_t entry) {
  if (entry <= 0) return Shape::Other;
  switch (membership::mf_type_by_code(entry).value_or(membership::MfType::Constant)) {
    case membership::MfType::Trimf: return Shape::Triangle;
    case membership::MfType::Trapmf: return Shape::Trapezoid;
    case membership::MfType::Gaussmf: return Shape::Gaussian;
    default: return Shape::Other;
  }
}

// True when the shape's grades on moderate points are certainly finite,
// so that the product implication of +-0 on them is +-0 too.
bool finite_grades(Shape shape, const double *p) {
  switch (shape) {
    case Shape::Triangle: return moderate(p[0]) && moderate(p[1]) && moderate(p[2]);
    case Shape::Trapezoid:
      return moderate(p[0]) && moderate(p[1]) && moderate(p[2]) && moderate(p[3]);
    case Shape::Gaussian: return moderate(p[0]) && moderate_width(p[1]);
    case Shape::Other: return false;
  }
  return false;
}

// The sample points of one output, and what the short cuts need to know
// of them.
struct OutputPoints {
  std::int64_t output = -1;  // whose points `z` holds
  std::int64_t n = 0;
  bool increasing = false;  // in non-decreasing order, every point moderate
};

void space_points(const EncodedSystem &s, const EngineArrays &a, std::int64_t o, double *z,
                  OutputPoints &points) {
  const std::int64_t n = std::max<std::int64_t>(a.resolution[o], 0);
  even_spacing(s.output_ranges[o], s.output_ranges[s.nout + o],
               std::span<double>(z, static_cast<std::size_t>(n)));
  // Ends in order and well inside the moderate range give points in order
  // and moderate (a + i step rounds monotonically in i, and stays within
  // the ends to a few rounding errors); other ends are looked at.
  const double low = s.output_ranges[o], high = s.output_ranges[s.nout + o];
  const bool ordered_ends = low <= high && moderate(low * 1e4) && moderate(high * 1e4);
  points = {o, n,
            n >= 1 && (ordered_ends ||
                       (all_between(z, n, -kModerate, kModerate) && non_decreasing(z, n)))};
}

// The stretch [lo, hi) of the points outside which a term's grades are
// certainly +0: between the feet of a triangle or trapezoid, everywhere
// otherwise.
void stretch_of(Shape shape, const double *p, const double *z, const OutputPoints &points,
                std::int64_t &lo, std::int64_t &hi) {
  lo = 0;
  hi = points.n;
  if (!points.increasing || (shape != Shape::Triangle && shape != Shape::Trapezoid)) return;
  const double left = p[0], right = shape == Shape::Triangle ? p[2] : p[3];
  if (left != left || right != right) return;
  // A point at or below the left foot, or at or past the right one, grades
  // exactly 0 (the shapes test those first).
  lo = std::upper_bound(z, z + points.n, left) - z;
  hi = std::max(lo, static_cast<std::int64_t>(std::lower_bound(z, z + points.n, right) - z));
}

// Grades of one consequent set on the current points, stored on [lo, hi)
// only: the set is +0 elsewhere.
struct GradedSet {
  const double *grades = nullptr;
  std::int64_t lo = 0;
  std::int64_t hi = 0;
};

class CleanSample {
 public:
  CleanSample(const EncodedSystem &s, const EngineArrays &a)
      : s_(s), a_(a),
        imply_aggregate_(fast::imply_aggregate_for(fast::kernels(), s.fls_codes[kImplication],
                                                   s.fls_codes[kAggregation])),
        aggregate_by_chunks_(fast::aggregate_by_chunks_for(
            fast::kernels(), s.fls_codes[kImplication], s.fls_codes[kAggregation])),
        product_(implication_kind(s.fls_codes[kImplication]) == kImplyProduct),
        aggregated_(a.mamdani_work), implied_(a.mamdani_work + a.max_resolution),
        z_(a.mamdani_work + 2 * a.max_resolution) {}

  // Row s of outputs, or false when the plain engine must do the sample.
  bool evaluate(std::int64_t s) {
    for (std::int64_t o = 0; o < s_.nout; ++o)
      if (!evaluate_output(s, o)) return false;
    return true;
  }
  // The plain stage has written over the segment that holds the points.
  void forget_points() { points_.output = -1; }

 private:
  // Equal consequents on the same points share their grades: several rules
  // often conclude with one term. The copies live here, on the stack, as the
  // engine takes no buffer of its own; they last for the call only.
  static constexpr int kKeptSets = 6;
  static constexpr std::int64_t kKeptPoints = 1024;
  struct KeptSet {
    std::int32_t entry = 0;
    const double *params = nullptr;
    GradedSet set;
  };

  void respace(std::int64_t o) {
    if (points_.output == o) return;
    space_points(s_, a_, o, z_, points_);
    kept_count_ = 0;
    checked_count_ = 0;
  }

  // Consequents whose parameters passed their shape's check, beside the
  // kept ones: a term that many rules conclude but none fires with is
  // checked once.
  bool checked(std::int32_t entry, const double *p) const {
    for (int k = 0; k < checked_count_; ++k)
      if (same_term(checked_[k].entry, checked_[k].params, entry, p)) return true;
    return false;
  }
  void remember_checked(std::int32_t entry, const double *p) {
    if (checked_count_ < kChecked) checked_[checked_count_++] = {entry, p};
  }
  // The same signed entry with the same parameters (at one address, or
  // with the same bits).
  bool same_term(std::int32_t entry_x, const double *x, std::int32_t entry_y,
                 const double *y) const {
    return entry_x == entry_y && (x == y || same_params(x, y));
  }
  bool same_params(const double *x, const double *y) const {
    const auto bytes = static_cast<std::size_t>(std::max<std::int64_t>(s_.consequent_width, 0)) *
                       sizeof(double);
    return bytes == sizeof(double) * kMamdaniConsequentWidth
               ? same_bits<kMamdaniConsequentWidth>(x, y)
               : std::memcmp(x, y, bytes) == 0;
  }

  const KeptSet *kept(std::int32_t entry, const double *p) const {
    for (int k = 0; k < kept_count_; ++k)
      if (same_term(kept_[k].entry, kept_[k].params, entry, p)) return &kept_[k];
    return nullptr;
  }

  // False on a failure, or a grade outside [0, 1].
  // `known` is kept(entry, p).
  bool grade(std::int32_t entry, const double *p, Shape shape, const KeptSet *known,
             GradedSet &set) {
    const bool keep = points_.n <= kKeptPoints;
    if (known != nullptr) {
      set = known->set;
      return true;
    }
    const int slot = kept_count_ < kKeptSets ? kept_count_ : next_slot_;
    double *out = keep ? kept_grades_[slot] : implied_;
    std::int64_t lo = 0, hi = 0;
    stretch_of(shape, p, z_, points_, lo, hi);
    const std::int64_t m = hi - lo;
    if (shape == Shape::Gaussian && p[1] != 0.0)
      gaussian_grades(z_ + lo, m, p[0], p[1], out + lo);  // gaussmf's bits
    else if (!linear_pieces(entry, shape, p, lo, hi, out) &&
             !membership::evaluate_by_code(entry_type_code(entry), z_ + lo, m, 1, p, out + lo,
                                           discard_))
      return false;
    if (entry < 0 &&
        !operators::complement_by_code(s_.fls_codes[kComplementClass], out + lo, m, 1,
                                       s_.fls_params + kComplementParam, out + lo, discard_))
      return false;
    // Grades of these shapes lie in [0, 1] or are NaN, and certainly finite
    // on moderate parameters and points: no need to look.
    const bool certainly_unit = points_.increasing && finite_grades(shape, p);
    if (!certainly_unit && !all_between(out + lo, m, 0.0, 1.0)) return false;
    // The chunks of aggregate_by_chunks read a set up to a chunk past its
    // stretch, where it is +0.
    std::fill(out + std::max<std::int64_t>(0, lo - fast::kChunk), out + lo, 0.0);
    std::fill(out + hi, out + std::min(points_.n, hi + fast::kChunk), 0.0);
    set = {out, lo, hi};
    if (keep) {
      kept_[slot] = {entry, p, set};
      if (kept_count_ < kKeptSets)
        ++kept_count_;
      else
        next_slot_ = (next_slot_ + 1) % kKeptSets;
    }
    return true;
  }

  // A triangle's or trapezoid's grades on its stretch [lo, hi), which lies
  // strictly between its feet, by trimf's and trapmf's operations: the
  // rising side, the top, the falling side, each a stretch found by
  // bisection of the increasing points and graded without a test per point.
  // False (nothing written) unless the points are increasing and the
  // parameters moderate and accepted by the shape's check (run on no
  // point), which then raises nothing.
  bool linear_pieces(std::int32_t entry, Shape shape, const double *p, std::int64_t lo,
                     std::int64_t hi, double *out) {
    if ((shape != Shape::Triangle && shape != Shape::Trapezoid) || !points_.increasing ||
        !finite_grades(shape, p) ||
        !membership::evaluate_by_code(entry_type_code(entry), z_, 0, 1, p, out, discard_))
      return false;
    const bool triangle = shape == Shape::Triangle;
    const double a = p[0], b = p[1], c = triangle ? p[1] : p[2], d = triangle ? p[2] : p[3];
    // Rising where x < b; the top where x == b (triangle) or b <= x <= c.
    const double *z = z_;
    const std::int64_t top = std::lower_bound(z + lo, z + hi, b) - z;
    const std::int64_t fall = std::upper_bound(z + top, z + hi, c) - z;
    side_grades(z + lo, top - lo, a, b - a, /*rising=*/true, out + lo);
    std::fill(out + top, out + fall, 1.0);
    side_grades(z + fall, hi - fall, d, d - c, /*rising=*/false, out + fall);
    return true;
  }

  // The sets of the rules that fire, in rule order, while their grades are
  // all kept; they are then aggregated in one pass over the points, each
  // point's value held in a register through the rules. A set about to be
  // written over (a seventh consequent, or one not kept), or a full list,
  // ends that: the sets so far are aggregated rule by rule, and so are the
  // rest.
  bool gather_set(const GradedSet &set, double f) {
    if (fusing_ && pending_count_ == kGathered) stop_fusing();
    if (!fusing_) return false;
    pending_[pending_count_++] = {set.grades, f, set.lo, set.hi};
    return true;
  }
  void stop_fusing() {
    if (!fusing_) return;
    fusing_ = false;
    std::fill(aggregated_, aggregated_ + points_.n, kEmptyAggregate);
    for (int j = 0; j < pending_count_; ++j) {
      const fast::FiringSet &p = pending_[j];
      imply_aggregate_(aggregated_ + p.lo, p.grades + p.lo, p.hi - p.lo, p.f);
    }
  }
  // Whether grading a set not kept yet would write over a gathered one.
  bool overwrites_gathered() const {
    if (!fusing_ || pending_count_ == 0) return false;
    if (points_.n > kKeptPoints) return true;
    if (kept_count_ < kKeptSets) return false;
    const double *next = kept_grades_[next_slot_];
    for (int j = 0; j < pending_count_; ++j)
      if (pending_[j].grades == next) return true;
    return false;
  }
  // The gathered sets aggregated, and with centroid_sums the centroid's
  // sums on [from, to) too; true if they are in centroid_sums.
  bool finish_aggregation(std::int64_t from, std::int64_t to, double *centroid_sums) {
    if (!fusing_) return false;
    const std::int64_t n = points_.n;
    from = std::min(from, to);
    // The centroid's sums need no point outside [from, to); the other
    // methods read the whole set.
    if (centroid_sums == nullptr) {
      std::fill(aggregated_, aggregated_ + from, kEmptyAggregate);
      std::fill(aggregated_ + to, aggregated_ + n, kEmptyAggregate);
    }
    fast::ActiveSets active{pending_, pending_count_, active_sets_};
    aggregate_by_chunks_(active, from, to, aggregated_, centroid_sums ? z_ : nullptr,
                         centroid_sums);
    return centroid_sums != nullptr;
  }

  bool evaluate_output(std::int64_t s, std::int64_t o) {
    respace(o);
    fusing_ = true;
    pending_count_ = 0;
    std::int64_t from = points_.n, to = 0;
    for (std::int64_t r = 0; r < s_.nrules; ++r) {
      const std::int32_t entry = s_.consequent(r, o);
      if (entry == 0) continue;
      const double f = a_.firing_strengths[r * a_.nsamples + s];
      if (!unit(f)) return false;
      const double *p = s_.consequent_params_of(r, o);
      const Shape shape = shape_of(entry);
      const KeptSet *known = kept(entry, p);
      if (f == 0.0 && shape != Shape::Other &&
          (!product_ || (points_.increasing && finite_grades(shape, p)))) {
        // Unused grades: only the parameter check, on no point, once.
        if (known == nullptr && !checked(entry, p)) {
          if (!membership::evaluate_by_code(entry_type_code(entry), z_, 0, 1, p, implied_,
                                            discard_))
            return false;
          remember_checked(entry, p);
        }
        continue;
      }
      if (known == nullptr && overwrites_gathered()) stop_fusing();
      GradedSet set;
      if (!grade(entry, p, shape, known, set)) return false;
      if (set.lo >= set.hi) continue;
      if (!gather_set(set, f))
        imply_aggregate_(aggregated_ + set.lo, set.grades + set.lo, set.hi - set.lo, f);
      from = std::min(from, set.lo);
      to = std::max(to, set.hi);
    }
    double sums[2] = {0.0, 0.0};
    const bool summed = finish_aggregation(from, to, centroid_on_points() ? sums : nullptr);
    return defuzzify(s, o, from, to, summed ? sums : nullptr);
  }

  bool centroid_on_points() const {
    return s_.fls_codes[kDefuzzification] == static_cast<int>(defuzz::Method::Centroid) &&
           points_.increasing;
  }

  // Outside [from, to) the set is +0, which adds nothing to the centroid's
  // sums on finite points (neither of which can be -0). `sums`, when not
  // null, holds them already.
  bool defuzzify(std::int64_t s, std::int64_t o, std::int64_t from, std::int64_t to,
                 const double *sums) {
    double &out = a_.outputs[o * a_.nsamples + s];
    const int method = s_.fls_codes[kDefuzzification];
    if (!centroid_on_points())
      return defuzz::defuzzify_by_code(method, z_, points_.n, aggregated_, out, discard_);
    double weighted = 0.0, total = 0.0;
    if (sums != nullptr) {
      weighted = sums[0];
      total = sums[1];
    } else {
      for (std::int64_t k = from; k < to; ++k) {
        weighted += z_[k] * aggregated_[k];
        total += aggregated_[k];
      }
    }
    if (total == 0.0) return false;  // the plain engine raises the zero area
    out = weighted / total;
    return true;
  }

  const EncodedSystem &s_;
  const EngineArrays &a_;
  fast::ImplyAggregate imply_aggregate_;
  fast::AggregateByChunks aggregate_by_chunks_;
  bool product_;
  double *aggregated_;
  double *implied_;
  double *z_;
  OutputPoints points_;
  Discard discard_;
  KeptSet kept_[kKeptSets];
  int kept_count_ = 0;
  int next_slot_ = 0;
  static constexpr int kChecked = 8;
  struct CheckedSet {
    std::int32_t entry;
    const double *params;
  };
  CheckedSet checked_[kChecked];
  int checked_count_ = 0;
  double kept_grades_[kKeptSets][kKeptPoints];
  static constexpr int kGathered = 64;
  bool fusing_ = false;
  fast::FiringSet pending_[kGathered];
  fast::FiringSet active_sets_[kGathered];
  int pending_count_ = 0;
};

// Stage 1 for a single sample: fire_rules' calls, in its order, except
// that a term several rules test (same input, signed entry and parameters)
// is graded once; the first time is where fire_rules grades it first, so a
// failure is met where it meets it.
class OneSampleFiring {
 public:
  bool fire(const EncodedSystem &s, const EngineArrays &a, ErrorSink &sink) {
    const int complement = s.fls_codes[kComplementClass];
    for (std::int64_t r = 0; r < s.nrules; ++r) {
      const std::int32_t connective = s.connective(r);
      for (std::int64_t i = 0; i < s.nin; ++i) {
        const std::int32_t entry = s.antecedent(r, i);
        double &grade = a.term_grades[i];
        if (entry == 0) {
          grade = absent_term_grade(connective);
          continue;
        }
        const double *p = s.antecedent_params_of(r, i);
        if (const double *known = graded(i, entry, p)) {
          grade = *known;
          continue;
        }
        if (!membership::evaluate_by_code(entry_type_code(entry), a.samples + i, 1, 1, p, &grade,
                                          sink))
          return false;
        if (entry < 0 && !operators::complement_by_code(complement, &grade, 1, 1,
                                                        s.fls_params + kComplementParam, &grade,
                                                        sink))
          return false;
        keep(i, entry, p, grade);
      }
      double *strength = a.firing_strengths + r;
      if (fold_min_or_max(s, connective, a.term_grades, strength)) continue;
      const bool ok = combines_with_snorm(connective)
                          ? operators::snorm_by_code(s.fls_codes[kSNormClass], a.term_grades, 1,
                                                     s.nin, s.fls_params + kSNormParam, strength,
                                                     sink)
                          : operators::tnorm_by_code(s.fls_codes[kTNormClass], a.term_grades, 1,
                                                     s.nin, s.fls_params + kTNormParam, strength,
                                                     sink);
      if (!ok) return false;
    }
    return true;
  }

 private:
  // The min t-norm and max s-norm of one row, as their routines fold it
  // (which for them raise nothing); false for the other norms.
  static bool fold_min_or_max(const EncodedSystem &s, std::int32_t connective,
                              const double *grades, double *strength) {
    if (s.nin < 1 ||
        !folds_by_min_or_max(connective, s.fls_codes[kTNormClass], s.fls_codes[kSNormClass]))
      return false;
    const bool by_max = combines_with_snorm(connective);
    double y = grades[0];
    for (std::int64_t i = 1; i < s.nin; ++i)
      y = by_max ? operators::max_step(y, grades[i]) : operators::min_step(y, grades[i]);
    *strength = y;
    return true;
  }

  static constexpr int kKeptTerms = 64;
  struct Term {
    std::int64_t input;
    std::int32_t entry;
    const double *params;
    double grade;
  };

  const double *graded(std::int64_t input, std::int32_t entry, const double *p) const {
    for (int k = 0; k < count_; ++k) {
      const Term &t = terms_[k];
      if (t.input == input && t.entry == entry &&
          (t.params == p || same_bits<kAntecedentWidth>(t.params, p)))
        return &t.grade;
    }
    return nullptr;
  }
  void keep(std::int64_t input, std::int32_t entry, const double *p, double grade) {
    if (count_ < kKeptTerms) terms_[count_++] = {input, entry, p, grade};
  }

  Term terms_[kKeptTerms];
  int count_ = 0;
};

}  // namespace

bool run_engine_per_sample(const EncodedSystem &system, const EngineArrays &arrays,
                           ErrorSink &sink) {
  OneSampleFiring one;
  if (!(arrays.nsamples == 1 ? one.fire(system, arrays, sink) : fire_rules(system, arrays, sink)))
    return false;
  if (runs_as_takagi_sugeno(system.fls_codes[kSystemType]))
    return takagi_sugeno_outputs(system, arrays, sink);
  CleanSample clean(system, arrays);
  for (std::int64_t s = 0; s < arrays.nsamples; ++s)
    if (!clean.evaluate(s)) {
      if (!mamdani_sample_outputs(system, arrays, s, sink)) return false;
      clean.forget_points();
    }
  return true;
}

}  // namespace ovrin::fls
