// Random system descriptions restricted to what evalfls and fuzzylite
// compute with the same operations in the same order, so that both give
// the same doubles: every shape but the Gaussians (fuzzylite's width goes
// through sqrt(2)), psigmf (fuzzylite rounds the product of the sigmoids
// differently) and the smf/zmf steps (fuzzylite steps at a, we at the
// midpoint); the norms min, aprod, dprod, eprod, max, asum, dsum, esum; both
// implications and the three aggregations; centroide, waver and wsum; the
// complement "one"; Takagi-Sugeno linear functions whose constant is 0 (we
// add the constant first, fuzzylite last).
//
// Breakpoints, ranges and Mamdani grids are dyadic (multiples of 1/8, grids
// of 2^k + 1 points on a width of 2^j), so that the grid points are the
// same doubles on both sides and samples on the lattice hit the corners.
// Every output has a guard rule that fires on every sample with a set that
// is positive on the whole grid: no output is left empty, where the two
// disagree by convention (we refuse a zero area or give 0 for wsum,
// fuzzylite gives NaN).
#ifndef OVRIN_TESTS_PEERS_SHARED_SEMANTICS_SYSTEM_H
#define OVRIN_TESTS_PEERS_SHARED_SEMANTICS_SYSTEM_H

#include <cstdint>

#include "ovrin/host.h"

namespace ovrin::testing {

struct SharedSemanticsSystem {
  host::Value description;
  int points = 0;  // Mamdani grid points per output; 0 for Takagi-Sugeno
};

SharedSemanticsSystem shared_semantics_system(std::uint64_t seed);

}  // namespace ovrin::testing

#endif
