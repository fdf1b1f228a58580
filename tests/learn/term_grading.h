// One grade of a trainable term, as the library's shape routine gives it.
#ifndef OVRIN_TESTS_LEARN_TERM_GRADING_H
#define OVRIN_TESTS_LEARN_TERM_GRADING_H

#include <span>

#include "learn/anfis/term_gradient.h"

namespace ovrin::learn {

inline double grade_at(const SugenoTerm &t, double x) {
  double y = 0.0;
  grade(t, std::span<const double>(&x, 1), std::span<double>(&y, 1));
  return y;
}

}  // namespace ovrin::learn

#endif
