// The vector grades of engine_per_sample_grades.h, included once per
// instruction set with OVRIN_GRADES_LANES doubles per vector, in the
// namespace OVRIN_GRADES_SET.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

#include "fls/engine_per_sample_exp_table.h"
#include "fls/engine_per_sample_grades_set.h"

namespace ovrin::fls::OVRIN_GRADES_SET {
namespace {

using exp_table::kPower;
using exp_table::kPowerRest;
using exp_table::kTableSize;

// exp(u) = 2^K 2^(j/256) exp(r): k = 256 K + j is u / (ln 2 / 256) rounded
// to a whole number, |k| < 2^18 and |r| <= ln 2 / 512 < 2^-9.4.
constexpr double kInvStep = 0x1.71547652b82fep+8;   // 256 / ln 2
constexpr double kStepHi = 0x1.62e42fefc0000p-9;    // ln 2 / 256 in 35 bits
constexpr double kStepLo = -0x1.c610ca86c3899p-45;  // the rest of ln 2 / 256
constexpr double kShift = 0x1.8p52;                 // adding it rounds to a whole number
// Arguments whose exponential and every partial product of it are normal
// doubles, so that the scaling by 2^K is exact.
constexpr double kLowest = -707.0, kHighest = 707.0;
// The error of the computed value, in gaps between doubles (see lanes), and
// the C library exp's error, in ulps, with a little margin.
constexpr double kVectorGaps = 0.006;
constexpr double kLibraryUlps = 0.512;
// The largest distance, in gaps, from the computed value to the double it
// rounds to that is taken as clear: the largest that leaves the exponential
// nearer that double than the library's error from any other (see lanes).
constexpr double kClear = 1.0 - kLibraryUlps - kVectorGaps;
static_assert(kClear + kVectorGaps < 0.5, "the clear double must be the rounded exponential");
constexpr std::int64_t kFraction = (std::int64_t{1} << 52) - 1;  // a double's fraction bits

using Doubles = double __attribute__((vector_size(8 * OVRIN_GRADES_LANES)));
using Words = std::int64_t __attribute__((vector_size(8 * OVRIN_GRADES_LANES)));
constexpr int kLanes = OVRIN_GRADES_LANES;

// The table entries of every lane, built from scalars (writing the lanes
// of a vector in memory one by one stalls the load of the whole).
[[gnu::always_inline]] inline void gather(const Words &j, Doubles &t, Doubles &rest) {
#if OVRIN_GRADES_LANES == 8
  t = Doubles{kPower[j[0]], kPower[j[1]], kPower[j[2]], kPower[j[3]],
              kPower[j[4]], kPower[j[5]], kPower[j[6]], kPower[j[7]]};
  rest = Doubles{kPowerRest[j[0]], kPowerRest[j[1]], kPowerRest[j[2]], kPowerRest[j[3]],
                 kPowerRest[j[4]], kPowerRest[j[5]], kPowerRest[j[6]], kPowerRest[j[7]]};
#elif OVRIN_GRADES_LANES == 4
  t = Doubles{kPower[j[0]], kPower[j[1]], kPower[j[2]], kPower[j[3]]};
  rest = Doubles{kPowerRest[j[0]], kPowerRest[j[1]], kPowerRest[j[2]], kPowerRest[j[3]]};
#else
  t = Doubles{kPower[j[0]], kPower[j[1]]};
  rest = Doubles{kPowerRest[j[0]], kPowerRest[j[1]]};
#endif
}

// kLanes points, by arguments, reduce and lanes: grades in y, and in
// `clear` all ones where the grade is the correctly rounded one. Vectors go
// through memory or by reference: a vector argument's calling convention
// depends on the instruction set.
//
// Errors, relative to 2^(j/256) exp(r) in [1, 2): r is within 2^-62.9 of
// u - k ln 2 / 256 (a = u - kd kStepHi is exact: kd kStepHi is a multiple
// of 2^-43, u of 2^-62 whenever k != 0, and |a| < 2^-9); the polynomial
// misses 2^-65.9; r + w rounds by 2^-63, t tmp by 2^-62, and dropping
// rest * r costs 2^-62.4. In all below 2^-60.4 relative to t, which is at
// most 2 where the value exceeds 1 and 1 where it is below: under
// kVectorGaps = 0.006 of the gap g below the sum (2^-52 in (1, 2), 2^-53
// below 1), wherever sum is not a power of two.
//
// Say the computed value lies within kClear g of the double `sum`, which is
// not a power of two. Then the exponential E lies within kClear + 0.006 <
// 0.5 gap of it, so sum is E correctly rounded; and E lies in sum's binade,
// where both gaps are g and an ulp of E is g too. Every other double is
// more than (1 - kClear - 0.006) g from E, which is at least the C
// library's error of 0.512 ulp when kClear <= 1 - 0.512 - 0.006 = 0.482:
// sum is then the only double that exp can return. When sum is a power of two,
// E may lie just above it, where an ulp is 2 g and an error of 0.512 ulp
// could reach the double below; such points (rare: exp(0) = 1 is one) go
// to the library.
[[gnu::always_inline]] inline void arguments(const double *x, double c, double b2, double *u) {
  Doubles v;
  std::memcpy(&v, x, sizeof v);
  const Doubles d = v - c;
  const Doubles w = -(d * d) / b2;  // gaussmf's operations
  std::memcpy(u, &w, sizeof w);
}

// The reduction of kLanes arguments, in place: r (over the argument), k,
// and whether each lies in range; lanes below takes it from there.
[[gnu::always_inline]] inline void reduce(double *argument, std::int64_t *k_out,
                                          std::int64_t *range_out) {
  Doubles u;
  std::memcpy(&u, argument, sizeof u);
  const Words in_range = (u >= kLowest) & (u <= kHighest);
  u = in_range ? u : Doubles{};

  const Doubles rounded = u * kInvStep + kShift;
  const Words k = (Words)rounded - (Words)(Doubles{} + kShift);
  const Doubles kd = rounded - kShift;
  const Doubles a = u - kd * kStepHi;
  const Doubles r = a + -(kd * kStepLo);
  std::memcpy(argument, &r, sizeof r);
  std::memcpy(k_out, &k, sizeof k);
  std::memcpy(range_out, &in_range, sizeof in_range);
}

// The rest, from the reduced arguments.
[[gnu::always_inline]] inline void lanes(const double *reduced, const std::int64_t *k_in,
                                         const std::int64_t *range_in, double *y,
                                         Words &clear) {
  Doubles r;
  Words k, in_range;
  std::memcpy(&r, reduced, sizeof r);
  std::memcpy(&k, k_in, sizeof k);
  std::memcpy(&in_range, range_in, sizeof in_range);
  // exp(r) - 1 - r to r^5, in two halves.
  const Doubles r2 = r * r;
  const Doubles q = r2 * (0.5 + r * (1.0 / 6)) + (r2 * r2) * (1.0 / 24 + r * (1.0 / 120));

  const Words j = k & (kTableSize - 1);
  Doubles t, rest;
  gather(j, t, rest);
  const Doubles m = t * (r + (q + rest));
  const Doubles sum = t + m;
  const Doubles left = m - (sum - t);  // exact: t >= 1 > |m|
  // The gap to the double below, the smaller of the two neighbouring gaps.
  const Doubles gap = sum - (Doubles)((Words)sum - 1);
  const Doubles distance = (Doubles)((Words)left & std::numeric_limits<std::int64_t>::max());
  clear = in_range & (distance <= kClear * gap) & (((Words)sum & kFraction) != 0);

  const Words power = ((k - j) << 44) + (Words{} + (std::int64_t{1023} << 52));  // 2^K
  const Doubles grade = sum * (Doubles)power;
  std::memcpy(y, &grade, sizeof grade);
}

}  // namespace

// Grades on every point in groups of kLanes; the points whose vector grade
// is not clear, and the last n mod kLanes, through the C library. The
// hand-over is kept out of the vector loop: a branch per lane there costs
// more than the grades.
void grades(const double *x, std::int64_t n, double c, double b2, double *y,
            double (*library)(double, double, double)) {
  constexpr std::int64_t kBlock = 64;
  for (std::int64_t from = 0; from < n; from += kBlock) {
    const std::int64_t to = std::min(n, from + kBlock);
    std::int64_t clear[kBlock];  // all ones where y holds the vector grade
    // The arguments of exp, then their reductions r, with k and whether they
    // are in range. Each vector's chain of dependent operations is long: in
    // two loops, the second's table loads and polynomial start on vectors
    // whose divisions are done.
    double u[kBlock];
    std::int64_t ks[kBlock], in_range[kBlock];
    std::int64_t k = from;
    for (; k + kLanes <= to; k += kLanes) {
      arguments(x + k, c, b2, u + (k - from));
      reduce(u + (k - from), ks + (k - from), in_range + (k - from));
    }
    // Two vectors a turn, so that (scheduled) their chains of dependent
    // operations interleave.
#pragma GCC unroll 2
    for (k = from; k + kLanes <= to; k += kLanes) {
      Words lanes_clear;
      lanes(u + (k - from), ks + (k - from), in_range + (k - from), y + k, lanes_clear);
      std::memcpy(clear + (k - from), &lanes_clear, sizeof lanes_clear);
    }
    for (; k < to; ++k) clear[k - from] = 0;
    // The points left to the library, listed without a branch per point
    // (which would be mispredicted at every such point).
    std::int64_t unclear[kBlock];
    std::int64_t count = 0;
    for (k = from; k < to; ++k) {
      unclear[count] = k;
      count += clear[k - from] == 0 ? 1 : 0;
    }
    for (std::int64_t i = 0; i < count; ++i) y[unclear[i]] = library(x[unclear[i]], c, b2);
  }
}

void side_grades(const double *x, std::int64_t n, double base, double width, bool rising,
                 double *y) {
  std::int64_t k = 0;
  if (rising)
    for (; k + kLanes <= n; k += kLanes) {
      Doubles v;
      std::memcpy(&v, x + k, sizeof v);
      const Doubles g = (v - base) / width;
      std::memcpy(y + k, &g, sizeof g);
    }
  else
    for (; k + kLanes <= n; k += kLanes) {
      Doubles v;
      std::memcpy(&v, x + k, sizeof v);
      const Doubles g = (base - v) / width;
      std::memcpy(y + k, &g, sizeof g);
    }
  for (; k < n; ++k) y[k] = rising ? (x[k] - base) / width : (base - x[k]) / width;
}

}  // namespace ovrin::fls::OVRIN_GRADES_SET
