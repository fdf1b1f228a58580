/*
 * Turns a sample matrix into a fuzzy system in three steps: a starting network from the chosen
 * method, one fitting pass with its terms held still, and conversion to the system model with
 * ranges read from the samples. The clustering methods see the whole matrix, target included,
 * while the grid and the fit work on the split input and target pairs.
 */
#include "learn/generate/generated_system.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "learn/anfis/anfis_training.h"
#include "learn/generate/system_conversion.h"

namespace ovrin::learn {
namespace {

// Each cluster's spread per input: the standard deviation of the data
// around its centre, weighted by the memberships (u^m).
DataMatrix cluster_spreads(const DataMatrix &data, const FcmResult &r, double exponent,
                           std::int64_t inputs) {
  DataMatrix s(r.centres.rows(), inputs);
  for (std::int64_t i = 0; i < r.centres.rows(); ++i)
    for (std::int64_t d = 0; d < inputs; ++d) {
      // Equal weights on samples 1 and 3 around centre 2 give sqrt(2w / 2w) = 1.
      double sum = 0.0, total = 0.0;
      for (std::int64_t k = 0; k < data.rows(); ++k) {
        const double w = std::pow(r.partition(i, k), exponent);
        sum += w * (data(k, d) - r.centres(i, d)) * (data(k, d) - r.centres(i, d));
        total += w;
      }
      s(i, d) = std::sqrt(sum / total);
      // The negated test also refuses NaN, which 0 / 0 yields when every weight of a cluster is
      // zero. A zero spread would make a term of no width.
      if (!(s(i, d) > 0.0))
        throw std::invalid_argument("cluster " + std::to_string(i + 1) +
                                    " has no spread along input " + std::to_string(d + 1));
    }
  return s;
}

// Cuts the target, the last column, off each centre; count must not exceed the columns of m.
DataMatrix first_columns(const DataMatrix &m, std::int64_t count) {
  DataMatrix out(m.rows(), count);
  for (std::int64_t r = 0; r < m.rows(); ++r)
    for (std::int64_t c = 0; c < count; ++c) out(r, c) = m(r, c);
  return out;
}

SugenoNetwork initial_network(const DataMatrix &data, const TrainingData &pairs,
                              const GenerationOptions &o) {
  const std::int64_t nin = pairs.inputs.cols();
  switch (o.method) {
    case GenerationMethod::Grid:
      return grid_partition(pairs.inputs, o.terms, o.shape, o.consequent);
    case GenerationMethod::Subtractive: {
      const SubtractiveResult r = subtractive_clustering(data, o.subtractive);
      // A single row makes cluster_rules share these spreads among all clusters. The target's own
      // spread, last in r.spreads, is left behind.
      DataMatrix spreads(1, nin);
      for (std::int64_t d = 0; d < nin; ++d) spreads(0, d) = r.spreads[static_cast<std::size_t>(d)];
      return cluster_rules(first_columns(r.centres, nin), spreads, o.consequent);
    }
    case GenerationMethod::CMeans: {
      const FcmResult r = fuzzy_cmeans(data, o.cmeans);
      return cluster_rules(first_columns(r.centres, nin),
                           cluster_spreads(data, r, o.cmeans.exponent, nin), o.consequent);
    }
  }
  throw std::logic_error("unknown generation method");
}

}  // namespace

model::System generated_system(const DataMatrix &data, const GenerationOptions &o) {
  check_data(data, "the data");
  const TrainingData pairs = TrainingData::from_matrix(data);
  AnfisOptions fit;
  // With the terms fixed, the consequents, zero until now, are all that is left to fit.
  fit.epochs = 1;
  fit.train_terms = false;
  const SugenoNetwork network = train_anfis(initial_network(data, pairs, o), pairs, fit).system;

  NetworkNaming naming;
  naming.system = o.name;
  naming.input_ranges = column_ranges(pairs.inputs, pairs.inputs.cols());
  // Both iterators are dereferenced below, so there must be at least one target.
  const auto [lo, hi] = std::minmax_element(pairs.targets.begin(), pairs.targets.end());
  naming.output_range = {*lo, *hi};
  return to_system(network, naming);
}

}  // namespace ovrin::learn
