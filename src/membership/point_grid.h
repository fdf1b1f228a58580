// The common loop of every shape: one grade per point, each depending on its
// own point only, column by column with the rows innermost.
#ifndef OVRIN_MEMBERSHIP_POINT_GRID_H
#define OVRIN_MEMBERSHIP_POINT_GRID_H

#include <cstdint>

namespace ovrin::membership {

// y(i, j) = grade(x(i, j)) for an m x n column-major matrix; nothing is
// written when m or n is zero or negative. y may be the same array as x.
template <class Grade>
void grade_each_point(const double *x, std::int64_t m, std::int64_t n, double *y,
                      Grade grade) {
  if (m <= 0 || n <= 0) return;
  for (std::int64_t j = 0; j < n; ++j) {
    const double *column = x + j * m;
    double *out = y + j * m;
    for (std::int64_t i = 0; i < m; ++i) out[i] = grade(column[i]);
  }
}

}  // namespace ovrin::membership

#endif
