// Shared pieces of the t-norm and s-norm folds: the comparisons in the one
// order that fixes how NaN falls through, and the column-by-column reduction.
#ifndef OVRIN_OPERATORS_COLUMN_FOLD_H
#define OVRIN_OPERATORS_COLUMN_FOLD_H

#include <algorithm>
#include <cstdint>

#include "foundation/blas.h"

namespace ovrin::operators {

// u unless v is strictly smaller (a NaN v leaves u, a NaN u is kept).
inline double ordered_min(double u, double v) { return v >= u ? u : v; }
// u unless v is strictly larger (a NaN v leaves u, a NaN u is kept).
inline double ordered_max(double u, double v) { return u >= v ? u : v; }
// r when it does not exceed 1; a NaN r gives 1.
inline double at_most_one(double r) { return 1.0 >= r ? r : 1.0; }

// The min t-norm's and max s-norm's step from the running value a: b only
// when strictly smaller (larger), so a NaN operand leaves a.
inline double min_step(double a, double b) { return b < a ? b : a; }
inline double max_step(double a, double b) { return b > a ? b : a; }

// Column 1 of x into y through BLAS.
inline void copy_first_column(const double *x, std::int64_t m, double *y) {
  blas::copy(m, x, y);
}

// y(i) := x(i, 1), then y(i) := step(y(i), x(i, j)) for j = 2..n with rows
// innermost, so x is read in storage order. step(a, b, out) writes the
// combined value and returns false to stop the fold (its message raised);
// rows already combined keep their partial values.
//
// With no operand column (n <= 0) x is never read and every row gets the
// norm's neutral element: the fold of an empty set of grades.
template <class Step>
bool fold_columns(const double *x, std::int64_t m, std::int64_t n, double *y,
                  double neutral, Step step) {
  if (n <= 0) {
    std::fill(y, y + std::max<std::int64_t>(m, 0), neutral);
    return true;
  }
  copy_first_column(x, m, y);
  for (std::int64_t j = 1; j < n; ++j) {
    const double *column = x + j * m;
    for (std::int64_t i = 0; i < m; ++i)
      if (!step(y[i], column[i], y[i])) return false;
  }
  return true;
}

}  // namespace ovrin::operators

#endif
