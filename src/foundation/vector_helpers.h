// Fill, sign, copy, convert and even-spacing helpers on caller-owned arrays.
#ifndef OVRIN_FOUNDATION_VECTOR_HELPERS_H
#define OVRIN_FOUNDATION_VECTOR_HELPERS_H

#include <cstdint>
#include <span>

namespace ovrin {

void fill(std::span<double> x, double v);
int sign_of(int k);
// Truncation toward zero; NaN and values outside the 32-bit range give
// INT32_MIN, explicitly (a plain cast would be undefined).
std::int32_t truncate_to_int32(double v);
void truncate_all(std::span<const double> x, std::span<std::int32_t> k);
void widen_all(std::span<const std::int32_t> k, std::span<double> x);
// a + (i-1)(b-a)/(n-1); a single point is a.
void even_spacing(double a, double b, std::span<double> x);

}  // namespace ovrin

#endif
