// Initial Takagi-Sugeno systems generated from data, ready for training.
//
// Grid partition: n terms of one shape per input, centres evenly spread over
// the input's range [lo, hi] of the data, step s = (hi - lo) / (n - 1)
// (one term: centred, s = hi - lo); neighbouring terms cross at grade 0.5:
//   gbellmf  [c, s/2, 4]                    trimf  [c - s, c, c + s]
//   gaussmf  [c, (s/2) / sqrt(ln 2)]        trapmf [c - 3s/4, c - s/4, c + s/4, c + 3s/4]
//   gauss2mf [c - s/4, w, c + s/4, w],  w = (s/4) / sqrt(ln 2)
// Every combination of terms is a rule (the first input's term varies
// slowest), consequents zero until trained.
//
// One rule per cluster: input i of rule r is a gaussmf term at centre (r, i)
// with width spread_i sqrt(2) (our [c w] form of a Gaussian of that standard
// deviation).
#ifndef OVRIN_LEARN_GENERATE_INITIAL_SYSTEMS_H
#define OVRIN_LEARN_GENERATE_INITIAL_SYSTEMS_H

#include <vector>

#include "learn/anfis/sugeno_network.h"

namespace ovrin::learn {

// `terms` per input (one value for all inputs, or one per input). Throws
// std::invalid_argument for a count below 1, an input whose data take a
// single value, or more rules than fit (2^31).
SugenoNetwork grid_partition(const DataMatrix &inputs, const std::vector<std::int64_t> &terms,
                             TrainableShape shape, ConsequentKind consequent);

// `centres` clusters x inputs, `spreads` one per input (or per cluster and
// input: clusters x inputs).
SugenoNetwork cluster_rules(const DataMatrix &centres, const DataMatrix &spreads,
                            ConsequentKind consequent);

}  // namespace ovrin::learn

#endif
