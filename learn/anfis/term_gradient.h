// The membership shapes whose parameters training adjusts, graded by the
// library's own routines (so training sees the grades evalfls computes) and
// differentiated by hand with respect to each parameter, in the library's
// parameter order:
//   trimf    [a b c]      trapmf   [a b c d]
//   gaussmf  [c w]        exp(-(x - c)^2 / w^2)
//   gauss2mf [c1 w1 c2 w2]  left flank below c1 times right flank above c2
//   gbellmf  [c w e]      1 / (1 + |(x - c) / w|^e)
// At a kink of a piecewise shape (a breakpoint, the centre of a bell with
// e <= 1) the derivative taken is that of the piece the library grades the
// point with, 0 where that piece is flat.
#ifndef OVRIN_LEARN_ANFIS_TERM_GRADIENT_H
#define OVRIN_LEARN_ANFIS_TERM_GRADIENT_H

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ovrin::learn {

enum class TrainableShape { Trimf, Trapmf, Gaussmf, Gauss2mf, Gbellmf };

struct SugenoTerm {
  TrainableShape shape = TrainableShape::Gaussmf;
  std::vector<double> params;
};

// The shape's name as the library knows it ("gbellmf", ...), and back.
std::string_view shape_name(TrainableShape shape);
std::optional<TrainableShape> trainable_shape(std::string_view name);
std::size_t parameter_count(TrainableShape shape);

// True when the library accepts the parameters (and, for gbellmf, the
// exponent is above 0, where the bell has a slope to follow).
bool parameters_valid(const SugenoTerm &term);

// Grades of the points x, computed by the library's shape routine. The
// parameters must be valid.
void grade(const SugenoTerm &term, std::span<const double> x, std::span<double> grades);

// d grade / d parameter at point x, for every parameter (`out` holds
// parameter_count values).
void grade_gradient(const SugenoTerm &term, double x, std::span<double> out);

}  // namespace ovrin::learn

#endif
