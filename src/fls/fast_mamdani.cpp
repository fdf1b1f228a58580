#include "fls/fast_mamdani.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "defuzz/defuzzify.h"
#include "foundation/vector_helpers.h"
#include "membership/mf_dispatch.h"
#include "operators/complement.h"

namespace ovrin::fls::fast {
namespace {

// Consequent slots k = o * nrules + r, in the order of consequent_params.
std::int32_t consequent_entry(const EncodedSystem &s, std::int64_t slot) {
  return s.rule_codes[s.layout().consequent_of_slot(slot)];
}
const double *consequent_params(const EncodedSystem &s, std::int64_t slot) {
  return s.consequent_params + slot * s.consequent_width;
}

// Orders consequent slots by output, signed entry and parameter bits.
struct SameSetFirst {
  const EncodedSystem &s;
  // Negative, zero or positive as slot x sorts before, with or after slot y.
  int compare(std::int64_t x, std::int64_t y) const {
    const std::int64_t ox = x / s.nrules, oy = y / s.nrules;
    if (ox != oy) return ox < oy ? -1 : 1;
    const std::int32_t ex = consequent_entry(s, x), ey = consequent_entry(s, y);
    if (ex != ey) return ex < ey ? -1 : 1;
    return std::memcmp(consequent_params(s, x), consequent_params(s, y),
                       static_cast<std::size_t>(std::max<std::int64_t>(s.consequent_width, 0)) *
                           sizeof(double));
  }
  bool operator()(std::int64_t x, std::int64_t y) const {
    const int c = compare(x, y);
    return c != 0 ? c < 0 : x < y;
  }
  bool same(std::int64_t x, std::int64_t y) const { return compare(x, y) == 0; }
};

bool unit(double g) { return g >= 0.0 && g <= 1.0; }

}  // namespace

MamdaniPlan::Outcome MamdaniPlan::build(const EncodedSystem &s, const EngineArrays &a) {
  if (!points_per_output_.take(s.nout) || !finite_points_.take(s.nout) ||
      !first_set_.take(s.nout + 1) || !concluding_.take(s.nrules))
    return Outcome::NoMemory;
  max_points_ = 0;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    points_per_output_.data()[o] = std::max<std::int64_t>(a.resolution[o], 0);
    max_points_ = std::max(max_points_, points_per_output_.data()[o]);
  }
  if (!points_.take(checked_count({s.nout, max_points_}))) return Outcome::NoMemory;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    double *z = points_.data() + o * max_points_;
    const std::int64_t n = points(o);
    even_spacing(s.output_ranges[o], s.output_ranges[s.nout + o],
                 std::span<double>(z, static_cast<std::size_t>(n)));
    finite_points_.data()[o] = std::all_of(z, z + n, [](double v) { return std::isfinite(v); });
  }

  // Equal consequents of one output share their grades.
  const std::int64_t slots = checked_count({s.nout, s.nrules});
  WorkBuffer<std::int64_t> order, set_of;
  if (!order.take(slots) || !set_of.take(slots)) return Outcome::NoMemory;
  std::int64_t used = 0;
  for (std::int64_t k = 0; k < slots; ++k)
    if (consequent_entry(s, k) != 0) order.data()[used++] = k;
  const SameSetFirst before{s};
  std::sort(order.data(), order.data() + used, before);
  std::int64_t distinct = 0;
  for (std::int64_t k = 0; k < used; ++k) {
    if (k > 0 && !before.same(order.data()[k - 1], order.data()[k])) ++distinct;
    set_of.data()[order.data()[k]] = distinct;
  }
  if (used > 0) ++distinct;

  WorkBuffer<std::int64_t> lo, hi;
  WorkBuffer<unsigned char> done;
  if (!grades_.take(checked_count({distinct, max_points_})) || !sets_.take(used) ||
      !lo.take(distinct) || !hi.take(distinct) || !done.take(distinct))
    return Outcome::NoMemory;
  std::fill_n(done.data(), distinct, 0);

  // In the plain engine's order (output, then rule), which decides the
  // failure the first sample meets.
  unit_sets_ = true;
  KeyedFailure ignored;
  const int complement_class = s.fls_codes[kComplementClass];
  std::int64_t count = 0;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    first_set_.data()[o] = count;
    const std::int64_t n = points(o);
    for (std::int64_t r = 0; r < s.nrules; ++r) {
      const std::int64_t k = s.layout().consequent_slot(r, o);
      const std::int32_t entry = consequent_entry(s, k);
      if (entry == 0) continue;
      const std::int64_t g = set_of.data()[k];
      double *grades = grades_.data() + g * max_points_;
      if (!done.data()[g]) {
        if (!membership::evaluate_by_code(entry_type_code(entry), z(o), n, 1, consequent_params(s, k),
                                          grades, ignored))
          return Outcome::ConsequentFails;
        if (entry < 0 && !operators::complement_by_code(complement_class, grades, n, 1,
                                                        s.fls_params + kComplementParam, grades,
                                                        ignored))
          return Outcome::ConsequentFails;
        std::int64_t first = 0, last = n;
        while (first < n && grades[first] == 0.0) ++first;
        while (last > first && grades[last - 1] == 0.0) --last;
        lo.data()[g] = first;
        hi.data()[g] = last;
        unit_sets_ = unit_sets_ && std::all_of(grades, grades + n, unit);
        done.data()[g] = 1;
      }
      sets_.data()[count++] = {grades, lo.data()[g], hi.data()[g], r};
    }
  }
  first_set_.data()[s.nout] = count;

  concluding_count_ = 0;
  for (std::int64_t r = 0; r < s.nrules; ++r) {
    bool concludes = false;
    for (std::int64_t o = 0; o < s.nout && !concludes; ++o)
      concludes = s.consequent(r, o) != 0;
    if (concludes) concluding_.data()[concluding_count_++] = r;
  }
  return Outcome::Ready;
}

std::int64_t mamdani_scratch_size(const EncodedSystem &s, std::int64_t max_points) {
  const std::int64_t lanes = checked_count({kLanes, max_points});
  const std::int64_t work = checked_count({3, std::max<std::int64_t>(max_points, 1)});
  if (lanes < 0 || work < 0) return -1;
  const std::int64_t size = lanes + work + 2 * s.nin + s.nrules + 1 + s.nout;
  return size > kMaxBufferElements ? -1 : size;
}

void carve_mamdani_scratch(const EncodedSystem &s, std::int64_t max_points, double *room,
                           MamdaniScratch &scratch) {
  scratch.lanes = room;
  room += kLanes * max_points;
  scratch.row_mamdani_work = room;
  room += 3 * std::max<std::int64_t>(max_points, 1);
  scratch.row_samples = room;
  room += s.nin;
  scratch.row_grades = room;
  room += s.nin;
  scratch.row_strengths = room;
  room += s.nrules;
  scratch.row_sugeno_work = room;
  room += 1;
  scratch.row_outputs = room;
  std::fill_n(scratch.lanes, kLanes * max_points, kEmptyAggregate);
}

bool plain_row(const EncodedSystem &s, const EngineArrays &a, std::int64_t max_points,
               std::int64_t row, MamdaniScratch &scratch, ErrorSink &sink) {
  for (std::int64_t i = 0; i < s.nin; ++i)
    scratch.row_samples[i] = a.samples[i * a.nsamples + row];
  EngineArrays one;
  one.samples = scratch.row_samples;
  one.nsamples = 1;
  one.resolution = a.resolution;
  one.max_resolution = std::max<std::int64_t>(max_points, 1);
  one.term_grades = scratch.row_grades;
  one.firing_strengths = scratch.row_strengths;
  one.sugeno_work = scratch.row_sugeno_work;
  one.mamdani_work = scratch.row_mamdani_work;
  one.outputs = scratch.row_outputs;
  if (!run_engine(s, one, sink)) return false;
  for (std::int64_t o = 0; o < s.nout; ++o) a.outputs[o * a.nsamples + row] = scratch.row_outputs[o];
  return true;
}

namespace {

// The clean samples of a block, evaluated kLanes at a time.
class LaneGroup {
 public:
  LaneGroup(const EncodedSystem &s, const EngineArrays &a, const MamdaniPlan &plan,
            const Kernels &kernels, std::int64_t first, const BlockStrengths &strengths,
            MamdaniScratch &scratch, KeyedFailure &failure, EarliestFailure &earliest)
      : s_(s), a_(a), plan_(plan), first_(first), strengths_(strengths), failure_(failure),
        earliest_(earliest) {
    imply_aggregate_ =
        imply_aggregate_for(kernels, s.fls_codes[kImplication], s.fls_codes[kAggregation]);
    centroid_sums_ = kernels.centroid_sums;
    for (int l = 0; l < kLanes; ++l) lane_[l] = scratch.lanes + l * plan.max_points();
  }

  bool full() const { return size_ == kLanes; }
  bool empty() const { return size_ == 0; }
  void add(std::int64_t s) { sample_[size_++] = s; }

  void evaluate() {
    for (std::int64_t o = 0; o < s_.nout; ++o) evaluate_output(o);
    size_ = 0;
  }

 private:
  void evaluate_output(std::int64_t o) {
    const std::int64_t n = plan_.points(o);
    const double *z = plan_.z(o);
    std::int64_t lo[kLanes], hi[kLanes];
    for (int l = 0; l < size_; ++l) {
      lo[l] = n;
      hi[l] = 0;
      for (const ConsequentSet &set : plan_.sets(o)) {
        const double f = strengths_.at(set.rule, sample_[l] - first_);
        if (f == 0.0 || set.lo >= set.hi) continue;
        imply_aggregate_(lane_[l] + set.lo, set.grades + set.lo, set.hi - set.lo, f);
        lo[l] = std::min(lo[l], set.lo);
        hi[l] = std::max(hi[l], set.hi);
      }
    }

    const int method = s_.fls_codes[kDefuzzification];
    if (method == static_cast<int>(defuzz::Method::Centroid) && n >= 1 && plan_.finite_points(o)) {
      std::int64_t from = n, to = 0;
      for (int l = 0; l < size_; ++l) {
        from = std::min(from, lo[l]);
        to = std::max(to, hi[l]);
      }
      double weighted[kLanes] = {}, total[kLanes] = {};
      if (from < to) centroid_sums_(z, lane_, from, to, weighted, total);
      for (int l = 0; l < size_; ++l) {
        double &out = a_.outputs[o * a_.nsamples + sample_[l]];
        if (total[l] != 0.0) {
          out = weighted[l] / total[l];
        } else {
          // The plain routine raises the zero-area message itself.
          defuzzify_plainly(o, l, [&](double &result) {
            return defuzz::defuzzify(defuzz::Method::Centroid, z, n, lane_[l], result, failure_);
          });
        }
      }
    } else {
      for (int l = 0; l < size_; ++l)
        defuzzify_plainly(o, l, [&](double &result) {
          return defuzz::defuzzify_by_code(method, z, n, lane_[l], result, failure_);
        });
    }

    for (int l = 0; l < size_; ++l)
      if (lo[l] < hi[l]) std::fill(lane_[l] + lo[l], lane_[l] + hi[l], kEmptyAggregate);
  }

  template <class Defuzzify>
  void defuzzify_plainly(std::int64_t o, int l, Defuzzify defuzzify) {
    const std::uint64_t key = mamdani_key(s_, sample_[l], o);
    failure_.at(key);
    if (!defuzzify(a_.outputs[o * a_.nsamples + sample_[l]])) earliest_.lower_to(failure_.key());
  }

  const EncodedSystem &s_;
  const EngineArrays &a_;
  const MamdaniPlan &plan_;
  std::int64_t first_;
  const BlockStrengths &strengths_;
  KeyedFailure &failure_;
  EarliestFailure &earliest_;
  ImplyAggregate imply_aggregate_;
  CentroidSums centroid_sums_;
  double *lane_[kLanes];
  std::int64_t sample_[kLanes];
  int size_ = 0;
};

}  // namespace

void mamdani_block(const EncodedSystem &s, const EngineArrays &a, const MamdaniPlan &plan,
                   const Kernels &kernels, std::int64_t first, std::int64_t count,
                   const BlockStrengths &strengths, MamdaniScratch &scratch,
                   KeyedFailure &failure, EarliestFailure &earliest) {
  LaneGroup group(s, a, plan, kernels, first, strengths, scratch, failure, earliest);
  const std::span<const std::int64_t> rules = plan.concluding_rules();
  for (std::int64_t row = first; row < first + count; ++row) {
    if (mamdani_key(s, row, 0) >= earliest.get()) break;
    bool clean = plan.unit_sets();
    for (std::size_t k = 0; clean && k < rules.size(); ++k)
      clean = unit(strengths.at(rules[k], row - first));
    if (clean) {
      group.add(row);
      if (group.full()) group.evaluate();
      continue;
    }
    failure.at(mamdani_key(s, row, 0));
    if (!plain_row(s, a, plan.max_points(), row, scratch, failure))
      earliest.lower_to(failure.key());
  }
  if (!group.empty()) group.evaluate();
}

}  // namespace ovrin::fls::fast
