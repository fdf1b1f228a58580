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
  nrules_ = s.nrules;
  if (!points_per_output_.take(s.nout) || !finite_points_.take(s.nout) ||
      !first_set_.take(s.nout + 1) || !concluding_.take(s.nrules) ||
      !set_of_rule_.take(checked_count({s.nout, s.nrules})))
    return Outcome::NoMemory;
  std::fill_n(set_of_rule_.data(), set_of_rule_.size(), -1);
  max_points_ = 0;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    points_per_output_.data()[o] = std::max<std::int64_t>(a.resolution[o], 0);
    max_points_ = std::max(max_points_, points_per_output_.data()[o]);
  }
  stride_ = padded_points(max_points_);
  if (!points_.take(checked_count({s.nout, stride_}))) return Outcome::NoMemory;
  std::fill_n(points_.data(), points_.size(), 0.0);
  for (std::int64_t o = 0; o < s.nout; ++o) {
    double *z = points_.data() + o * stride_;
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
  if (!grades_.take(checked_count({distinct, stride_})) || !sets_.take(used) ||
      !lo.take(distinct) || !hi.take(distinct) || !done.take(distinct))
    return Outcome::NoMemory;
  std::fill_n(done.data(), distinct, 0);
  std::fill_n(grades_.data(), grades_.size(), kEmptyAggregate);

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
      double *grades = grades_.data() + g * stride_;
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
      if (lo.data()[g] < hi.data()[g]) set_of_rule_.data()[o * s.nrules + r] = count;
      sets_.data()[count++] = {grades, lo.data()[g], hi.data()[g], r};
    }
  }
  first_set_.data()[s.nout] = count;

  // The chunks where a set starts or stops meeting the centroid's chunks.
  if (!bounds_.take(2 * count) || !first_bound_.take(s.nout + 1)) return Outcome::NoMemory;
  std::int64_t bound_count = 0;
  for (std::int64_t o = 0; o < s.nout; ++o) {
    first_bound_.data()[o] = bound_count;
    std::int64_t *b = bounds_.data() + bound_count, m = 0;
    for (const ConsequentSet &set : sets(o)) {
      if (set.lo >= set.hi) continue;
      b[m++] = chunk_floor(set.lo);
      b[m++] = chunk_ceil(set.hi);
    }
    std::sort(b, b + m);
    bound_count += std::unique(b, b + m) - b;
  }
  first_bound_.data()[s.nout] = bound_count;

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
  const std::int64_t sets =
      checked_count({kResolutionsPerThread, std::max<std::int64_t>(max_points, 1)});
  if (sets < 0) return -1;
  const std::int64_t size = sets + kLanes * kChunk +
                            kLanes * std::min(max_points, kWholeLanePoints) + 2 * s.nin +
                            s.nrules + 1 + s.nout;
  return size > kMaxBufferElements ? -1 : size;
}

std::int64_t mamdani_list_size(const MamdaniPlan &plan) {
  const auto rules = static_cast<std::int64_t>(plan.concluding_rules().size());
  return checked_count({kLanes + 1, rules + 1});
}

std::int64_t mamdani_firing_set_count(const MamdaniPlan &plan) {
  return checked_count({2 * kLanes, static_cast<std::int64_t>(plan.concluding_rules().size())});
}

void carve_mamdani_scratch(const EncodedSystem &s, const MamdaniPlan &plan, double *room,
                           std::int32_t *lists, FiringSet *firing_sets, MamdaniScratch &scratch) {
  const std::int64_t max_points = plan.max_points();
  scratch.whole_set = room;
  room += max_points;
  scratch.tiles = room;
  room += kLanes * kChunk;
  const std::int64_t lane_points = std::min(max_points, kWholeLanePoints);
  scratch.lane_sets = room;
  room += kLanes * lane_points;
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
  std::fill_n(scratch.whole_set, max_points, kEmptyAggregate);
  std::fill_n(scratch.tiles, kLanes * kChunk, kEmptyAggregate);
  std::fill_n(scratch.lane_sets, kLanes * lane_points, kEmptyAggregate);
  scratch.firing_sets = firing_sets;
  const auto rules = static_cast<std::int64_t>(plan.concluding_rules().size());
  scratch.fired_count = lists;
  scratch.fired = lists + kLanes;
  scratch.live_rules = lists + kLanes + kLanes * rules;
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

// Up to this many concluding rules, every row reads them all.
constexpr std::size_t kFewRules = 64;

// The rules that conclude and fire on some row of rows [k0, k1) of the
// block, into live_rules; their count. A rule of strength +-0 on every
// row, the common case when many rules fire rarely, is set aside by one
// pass over its column; the rows are few, so that what is read here is
// still in the cache when the rows' lists are drawn. None when a
// consequent set lies outside [0, 1]: no row is clean.
std::int64_t list_live_rules(const MamdaniPlan &plan, std::int64_t k0, std::int64_t k1,
                             const BlockStrengths &strengths, MamdaniScratch &scratch) {
  if (!plan.unit_sets()) return -1;
  std::int64_t lives = 0;
  const std::span<const std::int64_t> rules = plan.concluding_rules();
  if (rules.size() <= kFewRules) {
    // Reading them all costs less than finding which fire.
    for (const std::int64_t r : rules) scratch.live_rules[lives++] = static_cast<std::int32_t>(r);
    return lives;
  }
  for (const std::int64_t r : rules) {
    const double *f = strengths.rule(r);
    std::uint64_t any = 0;  // +-0 has no bit set but the sign
    for (std::int64_t k = k0; k < k1; ++k) {
      std::uint64_t bits;
      std::memcpy(&bits, f + k, sizeof bits);
      any |= bits << 1;
    }
    scratch.live_rules[lives] = static_cast<std::int32_t>(r);
    lives += any != 0;
  }
  return lives;
}

// Lists into `fired` the live rules that fire on row k of the block; their
// count, or -1 when the row is not clean (a strength outside [0, 1], NaN
// included). Without branches: which rules fire on a row is not
// predictable.
// With no `fired`, only whether the row is clean (0) or not (-1).
template <bool List>
std::int32_t list_fired_rules(const std::int32_t *live, std::int64_t lives,
                              const BlockStrengths &strengths, std::int64_t k,
                              std::int32_t *fired) {
  std::int32_t n = 0;
  bool clean = true;
  const double *row = strengths.column + k;
  for (std::int64_t j = 0; j < lives; ++j) {
    const double v = row[live[j] * strengths.stride];
    clean &= (v >= 0.0) & (v <= 1.0);  // within [0, 1], NaN not; +-0 is
    if constexpr (List) {
      fired[n] = live[j];
      n += v != 0.0;
    }
  }
  return clean ? n : -1;
}

// The clean samples of a block, evaluated kLanes at a time.
class LaneGroup {
 public:
  LaneGroup(const EncodedSystem &s, const EngineArrays &a, const MamdaniPlan &plan,
            const Kernels &kernels, std::int64_t first, const BlockStrengths &strengths,
            MamdaniScratch &scratch, KeyedFailure &failure, EarliestFailure &earliest)
      : s_(s), a_(a), plan_(plan), first_(first), strengths_(strengths), scratch_(scratch),
        failure_(failure), earliest_(earliest) {
    imply_aggregate_ =
        imply_aggregate_for(kernels, s.fls_codes[kImplication], s.fls_codes[kAggregation]);
    centroid_by_chunks_ =
        centroid_by_chunks_for(kernels, s.fls_codes[kImplication], s.fls_codes[kAggregation]);
    centroid_sums_ = kernels.centroid_sums;
    listed_ = plan.max_points() >= kChunkedPoints ||
              plan.concluding_rules().size() > kFewRules;
    for (int l = 0; l < kLanes; ++l)
      lane_set_[l] = scratch.lane_sets + l * std::min(plan.max_points(), kWholeLanePoints);
  }

  bool full() const { return size_ == kLanes; }
  bool empty() const { return size_ == 0; }
  // Row `s` of the samples, or none when it is not clean: the plain engine
  // then does it.
  bool add(std::int64_t s, const std::int32_t *live, std::int64_t lives) {
    const std::int64_t width = static_cast<std::int64_t>(plan_.concluding_rules().size());
    std::int32_t *fired = scratch_.fired + size_ * width;
    const std::int32_t n =
        lives < 0 ? -1
        : listed_ ? list_fired_rules<true>(live, lives, strengths_, s - first_, fired)
                  : list_fired_rules<false>(live, lives, strengths_, s - first_, fired);
    if (n < 0) return false;
    scratch_.fired_count[size_] = n;
    sample_[size_++] = s;
    return true;
  }

  void evaluate() {
    for (std::int64_t o = 0; o < s_.nout; ++o) evaluate_output(o);
    size_ = 0;
  }

 private:
  // Lane l's firing rules with a set on output o, in rule order: from its
  // list, or, on short outputs with few rules, from all of them.
  template <class Visit>
  void for_each_set(int l, std::int64_t o, Visit visit) const {
    const std::int64_t k = sample_[l] - first_;
    if (!listed_) {
      for (const ConsequentSet &set : plan_.sets(o)) {
        const double f = strengths_.at(set.rule, k);
        if (f != 0.0 && set.lo < set.hi) visit(set, f);
      }
      return;
    }
    const auto width = static_cast<std::int64_t>(plan_.concluding_rules().size());
    const std::int32_t *fired = scratch_.fired + l * width;
    for (std::int32_t j = 0; j < scratch_.fired_count[l]; ++j)
      if (const ConsequentSet *set = plan_.set_of(o, fired[j]))
        visit(*set, strengths_.at(fired[j], k));
  }

  void evaluate_output(std::int64_t o) {
    const std::int64_t n = plan_.points(o);
    const int method = s_.fls_codes[kDefuzzification];
    if (method != static_cast<int>(defuzz::Method::Centroid) || n < 1 || !plan_.finite_points(o))
      defuzzify_whole_sets(o, method);
    else if (n > kWholeLanePoints || (n >= kChunkedPoints && many_rules()))
      centroid_by_chunks(o);
    else
      centroid_by_lanes(o);
  }

  // The group's samples fire kChunkedRules rules each on average.
  bool many_rules() const {
    std::int64_t fired = 0;
    for (int l = 0; l < size_; ++l) fired += scratch_.fired_count[l];
    return fired >= kChunkedRules * size_;
  }

  // Lane l's aggregated set of output o into `set` (held at +0 outside its
  // sets' stretches), and the stretch [lo, hi) it covers (lo = points, hi =
  // 0 when no rule of the lane fires).
  void build_set(int l, std::int64_t o, double *set, std::int64_t &lo, std::int64_t &hi) const {
    lo = plan_.points(o);
    hi = 0;
    for_each_set(l, o, [&](const ConsequentSet &c, double f) {
      imply_aggregate_(set + c.lo, c.grades + c.lo, c.hi - c.lo, f);
      lo = std::min(lo, c.lo);
      hi = std::max(hi, c.hi);
    });
  }

  // The centroid with whole sets: each lane's built on the stretches of its
  // rules, the sums of all lanes side by side.
  void centroid_by_lanes(std::int64_t o) {
    const std::int64_t n = plan_.points(o);
    std::int64_t lo[kLanes], hi[kLanes], from = n, to = 0;
    for (int l = 0; l < size_; ++l) {
      build_set(l, o, lane_set_[l], lo[l], hi[l]);
      from = std::min(from, lo[l]);
      to = std::max(to, hi[l]);
    }
    // Lanes without a sample hold +0.
    double weighted[kLanes] = {}, total[kLanes] = {};
    if (from < to) centroid_sums_(plan_.z(o), lane_set_, from, to, weighted, total);
    publish_centroids(o, weighted, total);
    for (int l = 0; l < size_; ++l)
      if (lo[l] < hi[l]) std::fill(lane_set_[l] + lo[l], lane_set_[l] + hi[l], kEmptyAggregate);
  }

  void publish_centroids(std::int64_t o, const double *weighted, const double *total) {
    for (int l = 0; l < size_; ++l) {
      if (total[l] != 0.0) {
        a_.outputs[o * a_.nsamples + sample_[l]] = weighted[l] / total[l];
      } else {
        // The set is +0 at every point, as whole_set is: the plain routine
        // raises the zero-area message itself.
        defuzzify_plainly(o, l, [&](double &result) {
          return defuzz::defuzzify(defuzz::Method::Centroid, plan_.z(o), plan_.points(o),
                                   scratch_.whole_set, result, failure_);
        });
      }
    }
  }

  // The centroid, the sets built chunk by chunk.
  void centroid_by_chunks(std::int64_t o) {
    const std::int64_t n = plan_.points(o);
    const double *z = plan_.z(o);
    const bool merge = aggregation_kind(s_.fls_codes[kAggregation]) == kAggregateMaximum;
    const auto width = static_cast<std::int64_t>(plan_.concluding_rules().size());
    std::int64_t from = n, to = 0;
    std::int64_t count[kLanes];
    for (int l = 0; l < size_; ++l) {
      FiringSet *mine = scratch_.firing_sets + l * width;
      count[l] = 0;
      for_each_set(l, o, [&](const ConsequentSet &set, double f) {
        from = std::min(from, set.lo);
        to = std::max(to, set.hi);
        if (merge)
          for (std::int64_t j = 0; j < count[l]; ++j)
            if (mine[j].grades == set.grades) {
              mine[j].f = f > mine[j].f ? f : mine[j].f;
              return;
            }
        mine[count[l]++] = {set.grades, f, set.lo, set.hi};
      });
    }

    double weighted[kLanes] = {}, total[kLanes] = {};
    LaneSets lanes[kLanes];
    for (int l = 0; l < size_; ++l)
      lanes[l] = {scratch_.firing_sets + l * width, count[l],
                  scratch_.firing_sets + (kLanes + l) * width};
    // Whole chunks (the points and grades run on at +0 up to them), which
    // add +0 where no set meets them.
    const std::span<const std::int64_t> bounds = plan_.chunk_bounds(o);
    if (from < to)
      centroid_by_chunks_(lanes, size_, z, chunk_floor(from), chunk_ceil(to), bounds.data(),
                          static_cast<std::int64_t>(bounds.size()), scratch_.tiles, weighted,
                          total);
    publish_centroids(o, weighted, total);
  }

  // Any other method: each lane's whole set in turn, cleared after use.
  void defuzzify_whole_sets(std::int64_t o, int method) {
    const std::int64_t n = plan_.points(o);
    const double *z = plan_.z(o);
    double *whole = scratch_.whole_set;
    for (int l = 0; l < size_; ++l) {
      std::int64_t lo, hi;
      build_set(l, o, whole, lo, hi);
      defuzzify_plainly(o, l, [&](double &result) {
        return defuzz::defuzzify_by_code(method, z, n, whole, result, failure_);
      });
      if (lo < hi) std::fill(whole + lo, whole + hi, kEmptyAggregate);
    }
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
  const MamdaniScratch &scratch_;
  KeyedFailure &failure_;
  EarliestFailure &earliest_;
  ImplyAggregate imply_aggregate_;
  CentroidByChunks centroid_by_chunks_;
  CentroidSums centroid_sums_;
  // Samples list the rules that fire on them: unless every output is short
  // and the rules few, when scanning them all costs less.
  bool listed_ = true;
  double *lane_set_[kLanes];
  std::int64_t sample_[kLanes];
  int size_ = 0;
};

}  // namespace

void mamdani_block(const EncodedSystem &s, const EngineArrays &a, const MamdaniPlan &plan,
                   const Kernels &kernels, std::int64_t first, std::int64_t count,
                   const BlockStrengths &strengths, MamdaniScratch &scratch,
                   KeyedFailure &failure, EarliestFailure &earliest) {
  LaneGroup group(s, a, plan, kernels, first, strengths, scratch, failure, earliest);
  std::int64_t lives = 0;
  for (std::int64_t row = first; row < first + count; ++row) {
    if (mamdani_key(s, row, 0) >= earliest.get()) break;
    const std::int64_t k = row - first;
    if (k % kLanes == 0 && (k == 0 || plan.concluding_rules().size() > kFewRules))
      lives = list_live_rules(plan, k, std::min(k + kLanes, count), strengths, scratch);
    if (group.add(row, scratch.live_rules, lives)) {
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
