// The points at which a Mamdani output's range is sampled, as evalfls
// places them: the step is rounded once, point k is lower + k * step, and a
// single point is the lower bound.
#ifndef OVRIN_CODEGEN_OUTPUT_POINTS_H
#define OVRIN_CODEGEN_OUTPUT_POINTS_H

#include <cstdint>

namespace ovrin::codegen {

inline double output_step(double lower, double upper, std::int64_t n) {
  return (upper - lower) / static_cast<double>(n - 1);
}

inline double output_point(double lower, double upper, std::int64_t n, std::int64_t k) {
  if (n == 1) return lower;
  return lower + static_cast<double>(k) * output_step(lower, upper, n);
}

}  // namespace ovrin::codegen

#endif
