// flsencode's seven results, from a host call, read back with the library's
// one decoder.
#ifndef OVRIN_TESTS_SUPPORT_ENCODED_RESULTS_H
#define OVRIN_TESTS_SUPPORT_ENCODED_RESULTS_H

#include <stdexcept>

#include "model/encoded_arrays.h"
#include "model/encoded_system.h"
#include "ovrin/host.h"

namespace ovrin::testing {

inline model::EncodedResults results_of(const host::CallResult &r) {
  auto reals = [&](std::size_t j) { return std::span<const double>(r.output(j).reals()); };
  return {reals(0), reals(1), reals(2), reals(3), reals(4), reals(5), reals(6)};
}

inline model::EncodedCounts counts_of(const host::CallResult &r) {
  return model::encoded_counts(r.output(2).rows(), r.output(4).rows(), r.output(3).cols());
}

// The encoded system of a successful flsencode call.
inline model::EncodedSystem decoded(const host::CallResult &r) {
  model::Encoding e = model::encode(results_of(r), counts_of(r));
  if (!e.ok()) throw std::runtime_error("flsencode's results do not decode: " + e.message);
  return std::move(*e.system);
}

}  // namespace ovrin::testing

#endif
