// The kernel bodies, included by one file per instruction set with
// OVRIN_FAST_KERNEL_SET naming its namespace. Vectors are GCC's generic
// vector types: the compiler maps them onto whatever registers the file's
// target offers. No function takes or returns a vector, so the calling
// convention is the same for every target.
#include <cstdint>
#include <cstring>

#include "fls/fast_kernels.h"

namespace ovrin::fls::fast::OVRIN_FAST_KERNEL_SET {
namespace {

using Vec = double __attribute__((vector_size(32)));
constexpr int kWidth = 4;

// a := aggregate(a, imply(f, b)) on one vector of points.
template <ImplicationKind Imply, AggregationKind Aggregate>
struct StepVector {
  [[gnu::always_inline]] void operator()(Vec &a, const Vec &fv, const double *b) const {
    Vec bv, implied;
    std::memcpy(&bv, b, sizeof bv);
    imply_without_nan<Imply>(fv, bv, implied);
    aggregate_without_nan<Aggregate>(a, implied);
  }
};

// The first set's step from +0: its implied grade plus +0. Aggregating +0
// with a grade in [0, 1] or +-0 gives exactly that under every aggregation
// (+0 for -0, x for x >= +0), and the probabilistic or is left two
// operations fewer.
template <ImplicationKind Imply>
struct FirstVector {
  [[gnu::always_inline]] void operator()(Vec &a, const Vec &fv, const double *b) const {
    Vec bv;
    std::memcpy(&bv, b, sizeof bv);
    imply_without_nan<Imply>(fv, bv, a);
    a = a + kEmptyAggregate;
  }
};

// The eight vectors of one chunk of kChunk points, each an independent
// chain of operations while the sets are applied in turn; named, not an
// array, so that they stay in registers.
struct ChunkVectors {
  Vec a0 = {}, a1 = {}, a2 = {}, a3 = {}, a4 = {}, a5 = {}, a6 = {}, a7 = {};

  // op(vector, f, grades) on every vector, the set's grades from `first`.
  template <class Op>
  [[gnu::always_inline]] void apply(Op op, const FiringSet &set, std::int64_t first) {
    const Vec fv = {set.f, set.f, set.f, set.f};
    const double *b = set.grades + first;
    op(a0, fv, b);
    op(a1, fv, b + kWidth);
    op(a2, fv, b + 2 * kWidth);
    op(a3, fv, b + 3 * kWidth);
    op(a4, fv, b + 4 * kWidth);
    op(a5, fv, b + 5 * kWidth);
    op(a6, fv, b + 6 * kWidth);
    op(a7, fv, b + 7 * kWidth);
  }

  // The same, where the set's stretch [lo, hi) may start or end in the
  // chunk: only the vectors it meets (the others would be left as they are).
  template <class Op>
  [[gnu::always_inline]] void apply_where_met(Op op, const FiringSet &set, std::int64_t first) {
    if (set.lo <= first && set.hi >= first + 8 * kWidth) return apply(op, set, first);
    const Vec fv = {set.f, set.f, set.f, set.f};
    const double *b = set.grades + first;
    auto meets = [&](int v) {
      return first + (v + 1) * kWidth > set.lo && first + v * kWidth < set.hi;
    };
    if (meets(0)) op(a0, fv, b);
    if (meets(1)) op(a1, fv, b + kWidth);
    if (meets(2)) op(a2, fv, b + 2 * kWidth);
    if (meets(3)) op(a3, fv, b + 3 * kWidth);
    if (meets(4)) op(a4, fv, b + 4 * kWidth);
    if (meets(5)) op(a5, fv, b + 5 * kWidth);
    if (meets(6)) op(a6, fv, b + 6 * kWidth);
    if (meets(7)) op(a7, fv, b + 7 * kWidth);
  }

  // The vectors to out, one every `stride` doubles.
  [[gnu::always_inline]] void store(double *out, std::int64_t stride) const {
    std::memcpy(out, &a0, sizeof a0);
    std::memcpy(out + stride, &a1, sizeof a1);
    std::memcpy(out + 2 * stride, &a2, sizeof a2);
    std::memcpy(out + 3 * stride, &a3, sizeof a3);
    std::memcpy(out + 4 * stride, &a4, sizeof a4);
    std::memcpy(out + 5 * stride, &a5, sizeof a5);
    std::memcpy(out + 6 * stride, &a6, sizeof a6);
    std::memcpy(out + 7 * stride, &a7, sizeof a7);
  }
};

template <ImplicationKind Imply, AggregationKind Aggregate>
void imply_aggregate(double *a, const double *b, std::int64_t n, double f) {
  const Vec fv = {f, f, f, f};
  std::int64_t k = 0;
  for (; k + kWidth <= n; k += kWidth) {
    Vec av, bv, implied;
    std::memcpy(&av, a + k, sizeof av);
    std::memcpy(&bv, b + k, sizeof bv);
    imply_without_nan<Imply>(fv, bv, implied);
    aggregate_without_nan<Aggregate>(av, implied);
    std::memcpy(a + k, &av, sizeof av);
  }
  for (; k < n; ++k) {
    double implied;
    imply_without_nan<Imply>(f, b[k], implied);
    aggregate_without_nan<Aggregate>(a[k], implied);
  }
}

// out(i) := the aggregation from +0, over j < m in that order, of
// imply(sets[j].f, sets[j].grades(k0 + i)), for i from 0 to len - 1:
// chunk by chunk in eight vectors, then vector by vector, then point by
// point.
template <ImplicationKind Imply, AggregationKind Aggregate>
void aggregate_rules(double *out, const FiringSet *sets, std::int64_t m, std::int64_t k0,
                     std::int64_t len) {
  constexpr StepVector<Imply, Aggregate> step;
  std::int64_t i = 0;
  for (; i + 8 * kWidth <= len; i += 8 * kWidth) {
    ChunkVectors a;
    for (std::int64_t j = 0; j < m; ++j) a.apply_where_met(step, sets[j], k0 + i);
    a.store(out + i, kWidth);
  }
  for (; i + kWidth <= len; i += kWidth) {
    Vec a = {};
    for (std::int64_t j = 0; j < m; ++j) {
      const Vec fv = {sets[j].f, sets[j].f, sets[j].f, sets[j].f};
      step(a, fv, sets[j].grades + k0 + i);
    }
    std::memcpy(out + i, &a, sizeof a);
  }
  for (; i < len; ++i) {
    double a = kEmptyAggregate;
    for (std::int64_t j = 0; j < m; ++j) {
      double implied;
      imply_without_nan<Imply>(sets[j].f, sets[j].grades[k0 + i], implied);
      aggregate_without_nan<Aggregate>(a, implied);
    }
    out[i] = a;
  }
}

// kLanes sums as four vectors, and back.
void load_sums(const double *sums, Vec &s0, Vec &s1, Vec &s2, Vec &s3) {
  static_assert(kLanes == 4 * kWidth);
  std::memcpy(&s0, sums, sizeof s0);
  std::memcpy(&s1, sums + kWidth, sizeof s1);
  std::memcpy(&s2, sums + 2 * kWidth, sizeof s2);
  std::memcpy(&s3, sums + 3 * kWidth, sizeof s3);
}
void store_sums(double *sums, const Vec &s0, const Vec &s1, const Vec &s2, const Vec &s3) {
  std::memcpy(sums, &s0, sizeof s0);
  std::memcpy(sums + kWidth, &s1, sizeof s1);
  std::memcpy(sums + 2 * kWidth, &s2, sizeof s2);
  std::memcpy(sums + 3 * kWidth, &s3, sizeof s3);
}

// One point's terms added to a vector of each centroid sum: w += z x, t += x.
[[gnu::always_inline]] inline void add_point(Vec &w, Vec &t, const Vec &z, const Vec &x) {
  w = w + z * x;
  t = t + x;
}

// Four vectors of sums for each of the two totals: as many independent
// chains of additions, named so that they stay in registers.
void centroid_sums(const double *z, const double *const *lanes, std::int64_t lo,
                   std::int64_t hi, double *weighted, double *total) {
  static_assert(kLanes == 4 * kWidth);
  Vec w0, w1, w2, w3, t0, t1, t2, t3;
  load_sums(weighted, w0, w1, w2, w3);
  load_sums(total, t0, t1, t2, t3);
  auto column = [&](int first, std::int64_t k, Vec &x) {
    x = Vec{lanes[first][k], lanes[first + 1][k], lanes[first + 2][k], lanes[first + 3][k]};
  };
  for (std::int64_t k = lo; k < hi; ++k) {
    const Vec zk = {z[k], z[k], z[k], z[k]};
    Vec x0, x1, x2, x3;
    column(0, k, x0);
    column(4, k, x1);
    column(8, k, x2);
    column(12, k, x3);
    add_point(w0, t0, zk, x0);
    add_point(w1, t1, zk, x1);
    add_point(w2, t2, zk, x2);
    add_point(w3, t3, zk, x3);
  }
  store_sums(weighted, w0, w1, w2, w3);
  store_sums(total, t0, t1, t2, t3);
}

// The sets of `lane` that meet the chunk [c0, c0 + kChunk), in rule order,
// into lane.active; their count. Without branches: which sets a lane has is
// not predictable.
inline std::int64_t list_active_sets(const LaneSets &lane, std::int64_t c0) {
  // Held apart from `lane`, which the stores into the list could alias.
  const FiringSet *all = lane.all;
  FiringSet *active = lane.active;
  const std::int64_t count = lane.count, c1 = c0 + kChunk;
  std::int64_t m = 0;
  for (std::int64_t j = 0; j < count; ++j) {
    const FiringSet set = all[j];
    active[m] = set;
    m += (set.lo < c1) & (set.hi > c0);
  }
  return m;
}

// Vector v of a lane's chunk in the tiles of kLanes lanes: the lanes'
// vectors of one v side by side, so that four lanes' columns are read as
// whole vectors.
constexpr std::int64_t kTileRow = kLanes * kWidth;

// One lane's chunk [c0, c0 + kChunk) aggregated from +0 over `head`, if
// any, then sets[0..m), in rule order, every set applied on all of the
// chunk, into its tile column; the first set by FirstVector.
template <ImplicationKind Imply, AggregationKind Aggregate>
void aggregate_tile(double *tile, const FiringSet &head, bool headed, const FiringSet *sets,
                    std::int64_t m, std::int64_t c0) {
  static_assert(kChunk == 8 * kWidth);
  constexpr FirstVector<Imply> first;
  constexpr StepVector<Imply, Aggregate> step;
  ChunkVectors a;
  if (headed) a.apply(first, head, c0);
  for (std::int64_t j = 0; j < m; ++j) a.apply(step, sets[j], c0);
  a.store(tile, kTileRow);
}

// The centroid sums of kLanes lanes over one chunk of their tiles, z at
// the chunk's points: each four lanes' vectors of four points turned into
// four columns of four lanes (two halves joined, then their even and odd
// elements), added point by point in increasing order.
void chunk_sums(const double *z, const double *tiles, double *weighted, double *total) {
  static_assert(kLanes == 4 * kWidth);
  using Half = double __attribute__((vector_size(16)));
  Vec w0, w1, w2, w3, t0, t1, t2, t3;
  load_sums(weighted, w0, w1, w2, w3);
  load_sums(total, t0, t1, t2, t3);
  auto group = [](const double *p, const double *zv, Vec &w, Vec &t) {
    // Lane i's points 0-1, then 2-3.
    auto half = [p](int i, int second) {
      Half h;
      std::memcpy(&h, p + i * kWidth + 2 * second, sizeof h);
      return h;
    };
    const Vec r0 = __builtin_shufflevector(half(0, 0), half(2, 0), 0, 1, 2, 3);
    const Vec r1 = __builtin_shufflevector(half(1, 0), half(3, 0), 0, 1, 2, 3);
    const Vec r2 = __builtin_shufflevector(half(0, 1), half(2, 1), 0, 1, 2, 3);
    const Vec r3 = __builtin_shufflevector(half(1, 1), half(3, 1), 0, 1, 2, 3);
    const Vec x0 = __builtin_shufflevector(r0, r1, 0, 4, 2, 6);
    const Vec x1 = __builtin_shufflevector(r0, r1, 1, 5, 3, 7);
    const Vec x2 = __builtin_shufflevector(r2, r3, 0, 4, 2, 6);
    const Vec x3 = __builtin_shufflevector(r2, r3, 1, 5, 3, 7);
    const Vec z0 = {zv[0], zv[0], zv[0], zv[0]}, z1 = {zv[1], zv[1], zv[1], zv[1]};
    const Vec z2 = {zv[2], zv[2], zv[2], zv[2]}, z3 = {zv[3], zv[3], zv[3], zv[3]};
    add_point(w, t, z0, x0);
    add_point(w, t, z1, x1);
    add_point(w, t, z2, x2);
    add_point(w, t, z3, x3);
  };
  // Eight lanes at a time, which keeps their sums in registers.
  for (std::int64_t v = 0; v < kChunk / kWidth; ++v) {
    const double *row = tiles + v * kTileRow;
    const double *zv = z + v * kWidth;
    group(row, zv, w0, t0);
    group(row + 4 * kWidth, zv, w1, t1);
  }
  for (std::int64_t v = 0; v < kChunk / kWidth; ++v) {
    const double *row = tiles + v * kTileRow;
    const double *zv = z + v * kWidth;
    group(row + 8 * kWidth, zv, w2, t2);
    group(row + 12 * kWidth, zv, w3, t3);
  }
  store_sums(weighted, w0, w1, w2, w3);
  store_sums(total, t0, t1, t2, t3);
}

template <ImplicationKind Imply, AggregationKind Aggregate>
void centroid_by_chunks(const LaneSets *lanes, int used, const double *z, std::int64_t from,
                        std::int64_t to, const std::int64_t *bounds, std::int64_t nbounds,
                        double *tiles, double *weighted, double *total) {
  std::int64_t m[kLanes] = {};
  const std::int64_t *bound = bounds, *last = bounds + nbounds;
  // Lanes without a sample hold +0.
  for (std::int64_t v = 0; v < kChunk / kWidth; ++v)
    for (int l = used; l < kLanes; ++l)
      std::memset(tiles + v * kTileRow + l * kWidth, 0, kWidth * sizeof(double));
  for (std::int64_t c0 = from; c0 < to; c0 += kChunk) {
    const bool redraw = c0 == from || (bound < last && *bound <= c0);
    while (bound < last && *bound <= c0) ++bound;
    if (redraw)
      for (int l = 0; l < used; ++l) m[l] = list_active_sets(lanes[l], c0);
    // Each lane's first set is read while the lane before is at work, so
    // that its grades are not left waiting on two loads in a row.
    auto head_of = [&](int l) { return m[l] > 0 ? lanes[l].active[0] : FiringSet{}; };
    FiringSet next = head_of(0);
    for (int l = 0; l < used; ++l) {
      const FiringSet head = next;
      if (l + 1 < used) next = head_of(l + 1);
      aggregate_tile<Imply, Aggregate>(tiles + l * kWidth, head, m[l] > 0, lanes[l].active + 1,
                                       m[l] - 1, c0);
    }
    chunk_sums(z + c0, tiles, weighted, total);
  }
}

// One sample's chunk of 8 vectors, as aggregate_rules builds it, calling
// take_sums() after each rule: the caller's chain of centroid additions for
// the chunk before runs between the rules' independent operations, rather
// than after them, where it would hold back the next chunk. The first rule,
// when its stretch covers the chunk, goes by FirstVector (implied values
// are never NaN or below -0 in a clean sample).
template <ImplicationKind Imply, AggregationKind Aggregate, class TakeSums>
void aggregate_full_chunk(double *out, const FiringSet *sets, std::int64_t m, std::int64_t k0,
                          TakeSums &&take_sums) {
  static_assert(kChunk == 8 * kWidth);
  constexpr FirstVector<Imply> first;
  constexpr StepVector<Imply, Aggregate> step;
  ChunkVectors a;
  std::int64_t j = 0;
  if (m > 0 && sets[0].lo <= k0 && sets[0].hi >= k0 + kChunk) {
    a.apply(first, sets[0], k0);
    take_sums();
    j = 1;
  }
  for (; j < m; ++j) {
    a.apply_where_met(step, sets[j], k0);
    take_sums();
  }
  a.store(out, kWidth);
}

// The sums of each chunk are taken while the next one is aggregated, a few
// points per rule, and finished before that chunk's own begin: every point
// still adds in increasing order.
template <ImplicationKind Imply, AggregationKind Aggregate>
void aggregate_by_chunks(ActiveSets &active, std::int64_t from, std::int64_t to, double *out,
                         const double *z, double *sums) {
  double weighted = z ? sums[0] : 0.0, total = z ? sums[1] : 0.0;
  std::int64_t next = from, pending_end = from;  // the points aggregated, not yet summed
  auto sum_to = [&](std::int64_t end) {
    for (; next < end; ++next) {
      weighted += z[next] * out[next];
      total += out[next];
    }
  };
  constexpr std::int64_t kPointsPerRule = 4;
  auto take_sums = [&] {
    if (z != nullptr) sum_to(next + kPointsPerRule < pending_end ? next + kPointsPerRule
                                                                 : pending_end);
  };
  for (std::int64_t c0 = from; c0 < to; c0 += kChunk) {
    const std::int64_t c1 = c0 + kChunk < to ? c0 + kChunk : to;
    active.move_to(c0, c1);
    if (c1 - c0 == kChunk)
      aggregate_full_chunk<Imply, Aggregate>(out + c0, active.sets, active.m, c0, take_sums);
    else
      aggregate_rules<Imply, Aggregate>(out + c0, active.sets, active.m, c0, c1 - c0);
    if (z == nullptr) continue;
    sum_to(pending_end);
    pending_end = c1;
  }
  if (z == nullptr) return;
  sum_to(pending_end);
  sums[0] = weighted;
  sums[1] = total;
}

template <ImplicationKind Imply, AggregationKind Aggregate>
void fill_entry(Kernels &t) {
  t.imply_aggregate[Imply][Aggregate] = imply_aggregate<Imply, Aggregate>;
  t.centroid_by_chunks[Imply][Aggregate] = centroid_by_chunks<Imply, Aggregate>;
  t.aggregate_by_chunks[Imply][Aggregate] = aggregate_by_chunks<Imply, Aggregate>;
}

template <ImplicationKind Imply>
void fill_row(Kernels &t) {
  fill_entry<Imply, kAggregateMaximum>(t);
  fill_entry<Imply, kAggregateSum>(t);
  fill_entry<Imply, kAggregateProbOr>(t);
}

}  // namespace

const Kernels &kernel_table() {
  static const Kernels table = [] {
    Kernels t{};
    fill_row<kImplyMinimum>(t);
    fill_row<kImplyProduct>(t);
    t.centroid_sums = centroid_sums;
    return t;
  }();
  return table;
}

}  // namespace ovrin::fls::fast::OVRIN_FAST_KERNEL_SET
