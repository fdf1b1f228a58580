// Between the form training adjusts (SugenoNetwork) and the typed system
// model that files, evalfls and the blocks take.
//
// A network becomes a Takagi-Sugeno system: t-norm "aprod" (AND), s-norm
// "max", complement "one", weighted average, every rule weight 1 and
// connective AND; input i is named after `input_names` (or "input<i>"), its
// range the given one, its terms "mf1".."mfK"; the one output "output" holds
// one constant or linear function per rule ("rule1"..), rule r concluding on
// function r.
//
// A system becomes a network when it has that shape: Takagi-Sugeno, one
// output, weighted average, t-norm "aprod" for AND rules, every rule weight
// 1, every antecedent a trainable shape (trimf, trapmf, gaussmf, gauss2mf,
// gbellmf) with every input tested and none complemented, and consequents
// all constant or all linear. Anything else is refused with a message naming
// the rule, variable or term.
#ifndef OVRIN_LEARN_GENERATE_SYSTEM_CONVERSION_H
#define OVRIN_LEARN_GENERATE_SYSTEM_CONVERSION_H

#include <array>
#include <string>
#include <vector>

#include "learn/anfis/sugeno_network.h"
#include "model/system.h"

namespace ovrin::learn {

struct NetworkNaming {
  std::string system = "trained";
  std::vector<std::string> inputs;          // default input1..
  std::string output = "output";
  std::vector<std::array<double, 2>> input_ranges;  // one per input
  std::array<double, 2> output_range{0.0, 1.0};
};

model::System to_system(const SugenoNetwork &network, const NetworkNaming &naming);

// Throws std::invalid_argument naming what the system holds that training
// cannot take.
SugenoNetwork to_network(const model::System &system);

// The names and ranges of `system` (its first output's), so that its
// trained network keeps them.
NetworkNaming naming_of(const model::System &system);

// The range of each column of `data` (the first `count` columns), for
// NetworkNaming.
std::vector<std::array<double, 2>> column_ranges(const DataMatrix &data, std::int64_t count);

}  // namespace ovrin::learn

#endif
