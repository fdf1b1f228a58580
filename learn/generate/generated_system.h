// A Takagi-Sugeno system generated from data and ready for training: its
// terms on a grid, from subtractive clustering or from fuzzy c-means, then
// the consequents that fit the data best for those terms (least squares).
//
// The data hold one sample a row, inputs first and the target last. The
// clustering methods cluster inputs and target together and take each
// centre's input part; a c-means cluster's spread along an input is the
// standard deviation of the data around its centre, weighted by u^m. Input
// ranges are the data's; the output's range is the targets'.
#ifndef OVRIN_LEARN_GENERATE_GENERATED_SYSTEM_H
#define OVRIN_LEARN_GENERATE_GENERATED_SYSTEM_H

#include <cstdint>
#include <string>
#include <vector>

#include "learn/clustering/fuzzy_cmeans.h"
#include "learn/clustering/subtractive.h"
#include "learn/generate/initial_systems.h"
#include "model/system.h"

namespace ovrin::learn {

enum class GenerationMethod { Grid, Subtractive, CMeans };

struct GenerationOptions {
  GenerationMethod method = GenerationMethod::Grid;
  std::vector<std::int64_t> terms = {2};              // grid: per input, or one for all
  TrainableShape shape = TrainableShape::Gbellmf;     // grid
  ConsequentKind consequent = ConsequentKind::Linear;
  SubtractiveOptions subtractive;                     // subtractive: radii, ratios
  FcmOptions cmeans;                                  // c-means: clusters, exponent, seed
  std::string name = "generated";
};

// Throws std::invalid_argument naming what the data or options hold that
// no system can be made from.
model::System generated_system(const DataMatrix &data, const GenerationOptions &options);

}  // namespace ovrin::learn

#endif
