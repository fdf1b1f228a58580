/*
 * Sums each rule's output, scaled by firing strength and weight, into the output columns for one
 * block of rows, then divides by the total weighted strength when the defuzzification averages.
 * The dry check of the consequents comes first, because the block loop ignores the result of its
 * own membership calls. Scratch must be carved before a block runs, and the block's rows are
 * copied into it at the start, where both the fast path and the plain engine read them.
 */
#include "fls/fast_sugeno.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/work_buffer.h"
#include "membership/mf_dispatch.h"

namespace ovrin::fls::fast {
namespace {

// Two doubles at a time, in any x86-64's registers; lanes round like scalars.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));

// No infinity and no NaN: every magnitude at most the largest double (a NaN
// fails the comparison).
bool all_finite(const double *x, std::int64_t n) {
  constexpr double kLargest = std::numeric_limits<double>::max();
  const Pair largest = {kLargest, kLargest};
  // Clearing the sign bit gives the magnitude, so one comparison covers both infinities.
  const PairMask magnitude_bits = {INT64_MAX, INT64_MAX};
  PairMask good = {-1, -1};
  std::int64_t k = 0;
  for (; k + 2 <= n; k += 2) {
    PairMask bits;
    std::memcpy(&bits, x + k, sizeof bits);
    bits &= magnitude_bits;
    Pair magnitude;
    std::memcpy(&magnitude, &bits, sizeof magnitude);
    good &= magnitude <= largest;
  }
  for (; k < n; ++k)
    if (!std::isfinite(x[k])) return false;
  // A lane stays -1 while its comparisons hold and drops to 0 for good after one fails. With n
  // below 2 both lanes keep their initial -1.
  return (good[0] & good[1]) == -1;
}

// out(k) := out(k) + (f(k) w) v(k) for k from 0 to n - 1.
void add_rule_outputs(double *out, const double *f, double w, const double *v, std::int64_t n) {
  const Pair wv = {w, w};
  std::int64_t k = 0;
  // The copies through memcpy allow any alignment: a column starting at an odd row need not lie on
  // 16 bytes.
  for (; k + 2 <= n; k += 2) {
    Pair o, fk, vk;
    std::memcpy(&o, out + k, sizeof o);
    std::memcpy(&fk, f + k, sizeof fk);
    std::memcpy(&vk, v + k, sizeof vk);
    add_rule_output(o, fk, wv, vk);
    std::memcpy(out + k, &o, sizeof o);
  }
  for (; k < n; ++k) add_rule_output(out[k], f[k], w, v[k]);
}

// A rule with no consequent adds to no sum, so its strength or weight may be non-finite without
// forcing the plain engine.
bool concludes(const EncodedSystem &s, std::int64_t r) {
  for (std::int64_t o = 0; o < s.nout; ++o)
    if (s.consequent(r, o) != 0) return true;
  return false;
}

// The plain engine on the block's rows; exact by construction.
void plain_block(const EncodedSystem &s, const EngineArrays &a, std::int64_t first,
                 std::int64_t count, SugenoScratch &scratch, KeyedFailure &failure) {
  const std::int32_t no_resolution = 0;
  double no_mamdani_work = 0.0;
  EngineArrays block;
  block.samples = scratch.rows;
  block.nsamples = count;
  block.resolution = &no_resolution;
  block.term_grades = scratch.grades;
  block.firing_strengths = scratch.strengths;
  block.sugeno_work = scratch.totals;
  block.mamdani_work = &no_mamdani_work;
  block.outputs = scratch.outputs;
  // Stage 1 succeeded on these rows and the rule outputs cannot fail, so
  // this cannot fail either; a failure would still be reported.
  failure.at(kSecondStage);
  if (!run_engine(s, block, failure)) return;
  // Scratch columns are count apart, the caller's a.nsamples apart. Every output is overwritten,
  // so partial sums left by the fast path do not matter.
  for (std::int64_t o = 0; o < s.nout; ++o)
    std::copy_n(scratch.outputs + o * count, count, a.outputs + o * a.nsamples + first);
}

}  // namespace

bool sugeno_outputs_callable(const EncodedSystem &s, const EngineArrays &a, ErrorSink &sink) {
  double nothing = 0.0;
  for (std::int64_t r = 0; r < s.nrules; ++r)
    for (std::int64_t o = 0; o < s.nout; ++o) {
      const std::int32_t entry = s.consequent(r, o);
      if (entry == 0) continue;
      if (!membership::evaluate_by_code(entry_type_code(entry), a.samples, 0, s.nin,
                                        s.consequent_params_of(r, o), &nothing, sink))
        return false;
    }
  return true;
}

std::int64_t sugeno_scratch_size(const EncodedSystem &s, std::int64_t block) {
  // With nin 2, nrules 3 and nout 1 this is 4 + 2 + 1 + 3 + 1 = 11 columns of block doubles.
  const std::int64_t size = checked_count(
      {block, 2 * s.nin + std::max<std::int64_t>(s.nin, 1) + 1 + s.nrules + s.nout});
  return size;
}

// The buffers are consecutive slices of room, which must hold sugeno_scratch_size doubles and
// outlive scratch. Their sizes here must add up to that count.
void carve_sugeno_scratch(const EncodedSystem &s, std::int64_t block, double *room,
                          SugenoScratch &scratch) {
  scratch.rows = room;
  room += block * s.nin;
  scratch.values = room;
  room += block * std::max<std::int64_t>(s.nin, 1);
  scratch.totals = room;
  room += block;
  scratch.grades = room;
  room += block * s.nin;
  scratch.strengths = room;
  room += block * s.nrules;
  scratch.outputs = room;
}

void sugeno_block(const EncodedSystem &s, const EngineArrays &a, std::int64_t first,
                  std::int64_t count, const BlockStrengths &strengths, SugenoScratch &scratch,
                  KeyedFailure &failure) {
  const std::int64_t ns = a.nsamples;
  // Columns are packed by count: with ns 1000, first 200 and count 100, input 1 is read from 1200
  // and written at 100.
  for (std::int64_t i = 0; i < s.nin; ++i)
    std::copy_n(a.samples + i * ns + first, count, scratch.rows + i * count);

  for (std::int64_t r = 0; r < s.nrules; ++r)
    if (concludes(s, r) &&
        (!std::isfinite(s.rule_weights[r]) ||
         !all_finite(strengths.rule(r), count)))
      return plain_block(s, a, first, count, scratch, failure);

  for (std::int64_t o = 0; o < s.nout; ++o) std::fill_n(a.outputs + o * ns + first, count, 0.0);
  KeyedFailure cannot_fail;
  for (std::int64_t r = 0; r < s.nrules; ++r) {
    const double w = s.rule_weights[r];
    const double *strength = strengths.rule(r);
    for (std::int64_t o = 0; o < s.nout; ++o) {
      const std::int32_t entry = s.consequent(r, o);
      if (entry == 0) continue;
      membership::evaluate_by_code(entry_type_code(entry), scratch.rows, count, s.nin,
                                   s.consequent_params_of(r, o), scratch.values, cannot_fail);
      // Outputs may already hold some rules' sums here; plain_block replaces them all.
      if (!all_finite(scratch.values, count)) return plain_block(s, a, first, count, scratch, failure);
      add_rule_outputs(a.outputs + o * ns + first, strength, w, scratch.values, count);
    }
  }
  if (!takagi_sugeno_averages(s.fls_codes[kDefuzzification])) return;

  for (std::int64_t o = 0; o < s.nout; ++o) {
    // Totals restart for each output because only the rules concluding on it count. Strengths 0.2
    // and 0.6 with weights 1 and rule outputs 10 and 20 sum to 14, over a total of 0.8: 17.5.
    std::fill_n(scratch.totals, count, 0.0);
    for (std::int64_t r = 0; r < s.nrules; ++r)
      if (s.consequent(r, o) != 0)
        add_weighted_strength(count, s.rule_weights[r], strengths.rule(r), scratch.totals);
    double *out = a.outputs + o * ns + first;
    for (std::int64_t k = 0; k < count; ++k) divide_by_total(out[k], scratch.totals[k]);
  }
}

}  // namespace ovrin::fls::fast
