// Stage 1 of the fast evaluator: every rule's firing strength for a block of
// sample rows.
//
// The block goes through the same membership (or routines with their bits,
// fast_term_grades.h), complement and norm routines as the plain engine,
// rule by rule and input by input, so each row gets exactly the plain
// engine's grades. What changes is the work: a term that several rules test
// (same input, type and parameters) is graded once per block, and its
// complement once as well.
#ifndef OVRIN_FLS_FAST_FIRING_H
#define OVRIN_FLS_FAST_FIRING_H

#include <cstdint>

#include "fls/engine.h"
#include "fls/fast_failure.h"
#include "foundation/work_buffer.h"

namespace ovrin::fls::fast {

// Position of a stage-1 call in the plain engine's order: rule, then input
// (membership before complement), the rule's norm after its inputs.
inline std::uint64_t firing_key(const EncodedSystem &s, std::int64_t rule, std::int64_t input,
                                bool complement) {
  const auto inputs = static_cast<std::uint64_t>(s.nin) + 1;
  return (static_cast<std::uint64_t>(rule) * inputs + static_cast<std::uint64_t>(input)) * 2 +
         (complement ? 1 : 0);
}

// A block's firing strengths: rule r's strength for row k of the block
// (from 0) at column[r * stride + k]. Either rows of the caller's
// firing_strengths (stride nsamples) or a thread's own block.
struct BlockStrengths {
  double *column = nullptr;
  std::int64_t stride = 0;
  double *rule(std::int64_t r) const { return column + r * stride; }
  double at(std::int64_t r, std::int64_t k) const { return column[r * stride + k]; }
};

// Which (rule, input) terms keep their grades in a shared slot.
class FiringPlan {
 public:
  // Shared slots per block are capped; further terms are graded where used.
  static constexpr std::int32_t kMaxSlots = 4096;

  // False when a table cannot be allocated. `baseline` grades with the
  // vector code of any x86-64.
  bool build(const EncodedSystem &system, bool baseline = false);

  std::int32_t slots() const { return slots_; }
  bool baseline() const { return baseline_; }
  // The slot of the term's grades, and of its complement; -1 for none.
  // Both tables are laid out as the antecedent entries.
  std::int32_t grade_slot(std::int64_t rule, std::int64_t input) const {
    return grade_slot_.data()[layout_.antecedent(rule, input)];
  }
  std::int32_t complement_slot(std::int64_t rule, std::int64_t input) const {
    return complement_slot_.data()[layout_.antecedent(rule, input)];
  }

 private:
  RuleLayout layout_;
  std::int32_t slots_ = 0;
  bool baseline_ = false;
  WorkBuffer<std::int32_t> grade_slot_;
  WorkBuffer<std::int32_t> complement_slot_;
};

// One thread's room: a rule's term grades for a block of rows (the
// caller's term_grades is left alone, so that its pages are never touched),
// slots() columns of shared grades and their stamps.
struct FiringScratch {
  double *grades = nullptr;         // block x nin
  double *slot_grades = nullptr;    // slots() x block
  std::uint64_t *stamps = nullptr;  // slot s holds this block's grades when == stamp
  std::int64_t block = 0;
};

// Fires every rule on rows [first, first + count) of the samples into
// `strengths`. `stamp` is unique to the block. Stops at the first failure,
// recorded with its position, and leaves undone whatever stands at or past
// `earliest`; false when the block failed.
bool fire_block(const EncodedSystem &system, const EngineArrays &arrays, const FiringPlan &plan,
                std::int64_t first, std::int64_t count, std::uint64_t stamp,
                FiringScratch &scratch, const BlockStrengths &strengths, KeyedFailure &failure,
                EarliestFailure &earliest);

}  // namespace ovrin::fls::fast

#endif
