#include "fls/fast_work_estimate.h"

#include <algorithm>
#include <bitset>
#include <cmath>

#include "membership/membership_types.h"

namespace ovrin::fls::fast {
namespace {

// Measured on the example systems (one thread, 10^5 rows); within a factor
// of two is enough, as the thread count goes with the square root.
constexpr double kThreadStartNs = 40000.0;
constexpr double kPiecewiseGradeNs = 3.0;
constexpr double kExpGradeNs = 25.0;
constexpr double kFoldNs = 1.5;         // per rule and tested input
constexpr double kRuleNs = 2.0;         // per rule: its norm's call
constexpr double kOutputNs = 40.0;      // per Mamdani output: defuzzification call
constexpr double kPointNs = 0.36;       // per Mamdani output point
constexpr double kRulePointNs = 0.041;  // per Mamdani output point and rule
constexpr double kSugenoTermNs = 0.5;   // per Takagi-Sugeno output, rule and coefficient

double grade_ns(std::int32_t entry) {
  using membership::MfType;
  switch (membership::mf_type_by_code(entry_type_code(entry)).value_or(MfType::Trimf)) {
    case MfType::Gaussmf:
    case MfType::Gauss2mf:
    case MfType::Sigmf:
    case MfType::Psigmf:
    case MfType::Dsigmf:
    case MfType::Gbellmf:
      return kExpGradeNs;
    default:
      return kPiecewiseGradeNs;
  }
}

// Rough nanoseconds one sample row takes on one thread.
double row_nanoseconds(const EncodedSystem &s, const EngineArrays &a, const FiringPlan &firing) {
  // A term in a shared slot is graded once per row, any other once per use.
  std::bitset<FiringPlan::kMaxSlots> graded;
  double ns = kRuleNs * static_cast<double>(s.nrules);
  for (std::int64_t i = 0; i < s.nin; ++i)
    for (std::int64_t r = 0; r < s.nrules; ++r) {
      const std::int32_t entry = s.antecedent(r, i);
      if (entry == 0) continue;
      ns += kFoldNs;
      const std::int32_t slot = firing.grade_slot(r, i);
      if (slot >= 0 && graded[static_cast<std::size_t>(slot)]) continue;
      if (slot >= 0) graded[static_cast<std::size_t>(slot)] = true;
      ns += grade_ns(entry);
    }
  const double rules = static_cast<double>(s.nrules);
  for (std::int64_t o = 0; o < s.nout; ++o) {
    if (runs_as_takagi_sugeno(s.fls_codes[kSystemType])) {
      ns += kSugenoTermNs * rules * static_cast<double>(s.nin + 1);
    } else {
      const double points = static_cast<double>(std::max(a.resolution[o], 0));
      ns += kOutputNs + points * (kPointNs + kRulePointNs * rules);
    }
  }
  return ns;
}

}  // namespace

int threads_for(const EncodedSystem &s, const EngineArrays &a, const FiringPlan &firing,
                int setting) {
  const double work = row_nanoseconds(s, a, firing) * static_cast<double>(a.nsamples);
  const double best = std::sqrt(work / kThreadStartNs);
  if (!(best >= 1.0)) return 1;
  return best >= setting ? setting : static_cast<int>(best);
}

}  // namespace ovrin::fls::fast
