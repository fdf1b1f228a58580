/*
 * Builds a table of squared distances with one row per centre and one column per sample.
 * squared_distances allocates it and hands it to the routine of the chosen metric to fill. The
 * Gustafson-Kessel routine works cluster by cluster: it accumulates a weighted covariance, takes
 * its Cholesky factor with LAPACK, and measures each sample by a triangular solve, so no inverse
 * is ever formed.
 */
#include "learn/clustering/cluster_metric.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" {
// Fortran routines take every argument by address. The trailing sizes are the hidden lengths of
// the character arguments, one for each, which is why the calls end in 1 or 1, 1, 1.
void dpotrf_(const char *uplo, const int *n, double *a, const int *lda, int *info, std::size_t);
void dtrsv_(const char *uplo, const char *trans, const char *diag, const int *n, const double *a,
            const int *lda, double *x, const int *incx, std::size_t, std::size_t, std::size_t);
}

namespace ovrin::learn {

// The length of `a` drives the loop, so `b` must be at least as long.
double squared_euclidean(std::span<const double> a, std::span<const double> b) {
  double sum = 0.0;
  for (std::size_t d = 0; d < a.size(); ++d) sum += (a[d] - b[d]) * (a[d] - b[d]);
  return sum;
}

namespace {

void euclidean(const DataMatrix &data, const DataMatrix &centres, DataMatrix &out) {
  for (std::int64_t i = 0; i < centres.rows(); ++i)
    for (std::int64_t k = 0; k < data.rows(); ++k)
      out(i, k) = squared_euclidean(data.row(k), centres.row(i));
}

void gustafson_kessel(const DataMatrix &data, const DataMatrix &centres,
                      const DataMatrix &weights, DataMatrix &out) {
  const std::int64_t p = data.cols();
  // Keeps p * p within a 32-bit int, dividing so that the test itself cannot overflow: 46340
  // dimensions pass and 46341 do not. p must be at least 1 here.
  if (p > std::numeric_limits<int>::max() / static_cast<std::int64_t>(p))
    throw std::invalid_argument("too many dimensions for Gustafson-Kessel clustering");
  const int n = static_cast<int>(p), one = 1;
  std::vector<double> cov(static_cast<std::size_t>(p * p)), diff(static_cast<std::size_t>(p));
  for (std::int64_t i = 0; i < centres.rows(); ++i) {
    // The buffer still holds the previous cluster's factor, so it is cleared for each one.
    std::fill(cov.begin(), cov.end(), 0.0);
    double total = 0.0;
    for (std::int64_t k = 0; k < data.rows(); ++k) {
      const double w = weights(i, k);
      total += w;
      // Only the lower triangle is filled, column by column, which is the half that "L" makes the
      // factorisation read. With p = 3, row 2 of column 1 sits at index 5.
      for (std::int64_t a = 0; a < p; ++a)
        for (std::int64_t b = 0; b <= a; ++b)
          cov[static_cast<std::size_t>(b * p + a)] +=
              w * (data(k, a) - centres(i, a)) * (data(k, b) - centres(i, b));
    }
    for (double &x : cov) x /= total;
    int info = 0;
    dpotrf_("L", &n, cov.data(), &n, &info, 1);
    // A factor whose diagonal spans more than this ratio (squared) comes from
    // a covariance singular up to rounding: its norm would be noise.
    double smallest = INFINITY, largest = 0.0;
    for (std::int64_t j = 0; info == 0 && j < p; ++j) {
      const double l = cov[static_cast<std::size_t>(j * p + j)];
      smallest = std::min(smallest, l * l);
      largest = std::max(largest, l * l);
    }
    // Diagonal entries 1 and 1e-7 have squares 1e-14 apart in ratio and are refused.
    if (info != 0 || !(smallest > 1e-12 * largest))
      throw std::runtime_error("the fuzzy covariance of cluster " + std::to_string(i + 1) +
                               " is singular (its samples lie in a lower-dimensional set); "
                               "use fewer clusters or fuzzy c-means");
    // det(F) = prod(L_jj)^2; d^2 = det(F)^(1/p) |L^-1 (x - v)|^2.
    double log_det = 0.0;
    // Summing logarithms keeps a product over many dimensions from overflowing or vanishing. A
    // diagonal of 2 and 3 gives det(F) = 36 and, with p = 2, a scale of 6.
    for (std::int64_t j = 0; j < p; ++j)
      log_det += 2.0 * std::log(cov[static_cast<std::size_t>(j * p + j)]);
    const double scale = std::exp(log_det / static_cast<double>(p));
    for (std::int64_t k = 0; k < data.rows(); ++k) {
      for (std::int64_t a = 0; a < p; ++a)
        diff[static_cast<std::size_t>(a)] = data(k, a) - centres(i, a);
      // The solve overwrites `diff` with L^-1 (x - v), so it has to be refilled for every sample.
      dtrsv_("L", "N", "N", &n, cov.data(), &n, diff.data(), &one, 1, 1, 1);
      double sum = 0.0;
      for (double x : diff) sum += x * x;
      out(i, k) = scale * sum;
    }
  }
}

}  // namespace

DataMatrix squared_distances(const DataMatrix &data, const DataMatrix &centres,
                             const DataMatrix &weights, ClusterDistance metric) {
  DataMatrix out(centres.rows(), data.rows());
  if (metric == ClusterDistance::Euclidean)
    euclidean(data, centres, out);
  else
    gustafson_kessel(data, centres, weights, out);
  return out;
}

}  // namespace ovrin::learn
