/*
 * Solves a dense least-squares problem through LAPACK's dgelsd, an SVD method that gives the
 * minimum-norm solution when the columns are dependent. The routine is called twice with the same
 * arguments, first to learn its workspace sizes and then to solve.
 */
#include "learn/anfis/least_squares.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

// Fortran interface: every argument goes by pointer and matrices are column-major. The linked
// LAPACK must use integers as wide as int.
extern "C" void dgelsd_(const int *m, const int *n, const int *nrhs, double *a, const int *lda,
                        double *b, const int *ldb, double *s, const double *rcond, int *rank,
                        double *work, const int *lwork, int *iwork, int *info);

namespace ovrin::learn {

LeastSquaresSolution least_squares(const std::vector<double> &a, std::int64_t rows,
                                   std::int64_t cols, const std::vector<double> &b,
                                   double rcond) {
  // The right-hand side is overwritten by the solution, so it needs room for the longer of the
  // two: 3 rows and 8 columns need 8 entries.
  const std::int64_t ldb = std::max<std::int64_t>({rows, cols, 1});
  // Both factors are bounded before they are multiplied, so the 64-bit product cannot overflow.
  if (rows < 1 || cols < 1 || rows > INT_MAX || cols > INT_MAX || rows * cols > INT_MAX ||
      static_cast<std::int64_t>(a.size()) != rows * cols ||
      static_cast<std::int64_t>(b.size()) != rows)
    throw std::runtime_error("least squares: sizes out of range");
  const int m = static_cast<int>(rows), n = static_cast<int>(cols), nrhs = 1;
  const int lda = std::max(1, m), ldb32 = static_cast<int>(ldb);
  // dgelsd destroys its matrix, so it works on a copy.
  std::vector<double> work_a(a);
  std::vector<double> rhs(static_cast<std::size_t>(ldb), 0.0);
  std::copy(b.begin(), b.end(), rhs.begin());
  std::vector<double> singular(static_cast<std::size_t>(std::min(m, n)));
  int rank = 0, info = 0;

  // Ask for the work sizes first.
  int lwork = -1;
  // The query returns the optimal size of work as a double and the minimum size of iwork as an
  // int.
  double work_size = 0.0;
  int iwork_size = 0;
  dgelsd_(&m, &n, &nrhs, work_a.data(), &lda, rhs.data(), &ldb32, singular.data(), &rcond,
          &rank, &work_size, &lwork, &iwork_size, &info);
  if (info != 0) throw std::runtime_error("least squares: workspace query failed");
  lwork = static_cast<int>(work_size);
  std::vector<double> work(static_cast<std::size_t>(std::max(lwork, 1)));
  std::vector<int> iwork(static_cast<std::size_t>(std::max(iwork_size, 1)));
  dgelsd_(&m, &n, &nrhs, work_a.data(), &lda, rhs.data(), &ldb32, singular.data(), &rcond,
          &rank, work.data(), &lwork, iwork.data(), &info);
  if (info != 0) throw std::runtime_error("least squares: the SVD did not converge");

  LeastSquaresSolution solution;
  // Only the first n entries are the solution; with more rows than columns the rest are left over.
  solution.x.assign(rhs.begin(), rhs.begin() + n);
  solution.rank = rank;
  return solution;
}

}  // namespace ovrin::learn
