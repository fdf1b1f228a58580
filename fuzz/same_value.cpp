/*
 * Compares two host values recursively: shape, type and texts first, then numbers as 64-bit
 * patterns, then nested items pair by pair. The first difference ends the comparison.
 */
#include "same_value.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace ovrin::fuzz {

namespace {

bool same_reals(const std::vector<double> &a, const std::vector<double> &b) {
  if (a.size() != b.size()) return false;
  // Comparing with == would call a NaN unequal to itself and 0 equal to -0.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::bit_cast<std::uint64_t>(a[i]) != std::bit_cast<std::uint64_t>(b[i])) return false;
  return true;
}

}  // namespace

bool same_value(const host::Value &a, const host::Value &b) {
  if (a.kind() != b.kind() || a.rows() != b.rows() || a.cols() != b.cols() ||
      a.type_word() != b.type_word() || a.texts() != b.texts() ||
      !same_reals(a.reals(), b.reals()) || !same_reals(a.imag(), b.imag()) ||
      a.items().size() != b.items().size())
    return false;
  for (std::size_t i = 0; i < a.items().size(); ++i)
    if (!same_value(a.items()[i], b.items()[i])) return false;
  return true;
}

}  // namespace ovrin::fuzz
