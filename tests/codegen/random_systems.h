// Seeded random fuzzy systems as JSON text, covering every membership shape,
// output function, norm and complement class, implication, aggregation and
// defuzzification method, with the edge cases that matter for exactness:
// parameters of 0 and -0, degenerate splines, bad parameters evalfls
// refuses at run time, connectives other than 0 and 1, zero weights and
// norm parameters that make denominators vanish.
#ifndef OVRIN_TESTS_CODEGEN_RANDOM_SYSTEMS_H
#define OVRIN_TESTS_CODEGEN_RANDOM_SYSTEMS_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace ovrin::codegen::testing {

struct RandomSystem {
  std::string json;
  std::vector<double> lower, upper;  // input ranges, for the samples
  std::vector<double> breakpoints;   // parameters worth sampling exactly
  bool mamdani = true;
  std::int32_t nout = 0;
};

RandomSystem random_system(std::mt19937_64 &rng, int index);

}  // namespace ovrin::codegen::testing

#endif
