/*
 * Grades membership shapes through the library's routines and computes their partial derivatives
 * in closed form. One table ties each shape to its name, parameter count and routine, and the
 * lookups, the validity test and the grading all go through it. The gradient code does not read
 * that table: it has its own formulas, so a new shape needs both a table row and a case in the
 * switch. It does not test the parameters either, so a term should have passed parameters_valid
 * before its gradient is taken.
 */
#include "learn/anfis/term_gradient.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "ovrin.h"

namespace ovrin::learn {
namespace {

// The library's exported shape routines: the same grades evalfls computes,
// whether the caller links the shared library or its static archive.
using ShapeRoutine = void (*)(const double *, const int *, const int *, const double *, double *,
                              int *);

struct ShapeEntry {
  TrainableShape shape;
  std::string_view name;
  std::size_t count;
  ShapeRoutine routine;
};

// The names view string literals, so the view that shape_name returns stays valid for the whole
// run.
constexpr ShapeEntry kShapes[] = {
    {TrainableShape::Trimf, "trimf", 3, trimf_},
    {TrainableShape::Trapmf, "trapmf", 4, trapmf_},
    {TrainableShape::Gaussmf, "gaussmf", 2, gaussmf_},
    {TrainableShape::Gauss2mf, "gauss2mf", 4, gauss2mf_},
    {TrainableShape::Gbellmf, "gbellmf", 3, gbellmf_},
};

const ShapeEntry &entry(TrainableShape shape) {
  for (const ShapeEntry &e : kShapes)
    if (e.shape == shape) return e;
  throw std::logic_error("unknown trainable shape");
}

// Grades `count` points (at most 2^31 - 1 at a time, the routines' count);
// false when the shape refused its parameters.
bool run_shape(const ShapeEntry &e, const double *x, std::size_t count, const double *p,
               double *y) {
  // The largest value a 32-bit int holds, so the cast of each piece's size to int cannot overflow.
  constexpr std::size_t kPiece = 0x7fffffff;
  std::size_t done = 0;
  do {  // once even for no points: the shape still judges its parameters
    const int m = static_cast<int>(std::min(count - done, kPiece)), one = 1;
    int ierr = 0;
    e.routine(x + done, &m, &one, p, y + done, &ierr);
    if (ierr != 0) return false;
    // 3,000,000,000 points go as one piece of 2,147,483,647 and one of 852,516,353.
    done += static_cast<std::size_t>(m);
  } while (done < count);
  return true;
}

// d/dc and d/dw of exp(-(x - c)^2 / w^2), times `scale`.
void gaussian_partials(double x, double c, double w, double grade, double scale, double &dc,
                       double &dw) {
  // The caller passes the exponential it has already computed as `grade`, and in `scale` a factor
  // that does not depend on c or w. With x = 3, c = 1, w = 2 and scale 1, t is 2 and the grade
  // about 0.368; both partials then come to 0.368.
  const double t = x - c;
  dc = scale * grade * 2.0 * t / (w * w);
  dw = scale * grade * 2.0 * t * t / (w * w * w);
}

}  // namespace

std::string_view shape_name(TrainableShape shape) { return entry(shape).name; }

std::optional<TrainableShape> trainable_shape(std::string_view name) {
  for (const ShapeEntry &e : kShapes)
    if (e.name == name) return e.shape;
  return std::nullopt;
}

std::size_t parameter_count(TrainableShape shape) { return entry(shape).count; }

bool parameters_valid(const SugenoTerm &term) {
  const ShapeEntry &e = entry(term.shape);
  // The length comes first: the gbellmf test reads params[2], and the routine receives a bare
  // pointer without a length.
  if (term.params.size() != e.count) return false;
  for (double p : term.params)
    if (!std::isfinite(p)) return false;
  if (term.shape == TrainableShape::Gbellmf && !(term.params[2] > 0.0)) return false;
  // The shape's own check: it refuses before grading anything.
  const double x = 0.0;
  // The grade at this point is thrown away; only the routine's verdict on the parameters counts.
  double y = 0.0;
  return run_shape(e, &x, 1, term.params.data(), &y);
}

// `grades` must have room for as many values as `x`, since the routine writes through a bare
// pointer. Invalid parameters throw even when `x` is empty.
void grade(const SugenoTerm &term, std::span<const double> x, std::span<double> grades) {
  if (!run_shape(entry(term.shape), x.data(), x.size(), term.params.data(), grades.data()))
    throw std::invalid_argument(std::string(shape_name(term.shape)) + ": invalid parameters");
}

void grade_gradient(const SugenoTerm &term, double x, std::span<double> out) {
  const std::vector<double> &p = term.params;
  // Cleared first, so that the early returns below leave a zero gradient and each branch sets only
  // the parameters its piece depends on.
  for (double &d : out) d = 0.0;
  switch (term.shape) {
    case TrainableShape::Trimf: {
      const double a = p[0], b = p[1], c = p[2];
      // These returns also protect the divisions: when a = b, a point left of b is left of a as
      // well and has already gone, and likewise on the right when b = c.
      if (x <= a || x >= c || x == b) return;
      if (x < b) {
        // For [0 2 4] at x = 1 both partials are -0.25: moving a or b to the right lowers the
        // rising edge at that point.
        out[0] = (x - b) / ((b - a) * (b - a));
        out[1] = -(x - a) / ((b - a) * (b - a));
      } else {
        out[1] = (c - x) / ((c - b) * (c - b));
        out[2] = (x - b) / ((c - b) * (c - b));
      }
      return;
    }
    case TrainableShape::Trapmf: {
      const double a = p[0], b = p[1], c = p[2], d = p[3];
      if (x <= a || x >= d) return;
      // Points from b to c match neither branch and keep a zero gradient, the plateau being flat.
      if (x < b) {
        out[0] = (x - b) / ((b - a) * (b - a));
        out[1] = -(x - a) / ((b - a) * (b - a));
      } else if (x > c) {
        out[2] = (d - x) / ((d - c) * (d - c));
        out[3] = (x - c) / ((d - c) * (d - c));
      }
      return;
    }
    case TrainableShape::Gaussmf: {
      const double t = x - p[0];
      const double g = std::exp(-(t * t) / (p[1] * p[1]));
      gaussian_partials(x, p[0], p[1], g, 1.0, out[0], out[1]);
      return;
    }
    case TrainableShape::Gauss2mf: {
      double left = 1.0, right = 1.0;
      // Both flanks are computed before either derivative, because each one is scaled by the
      // other. The two overlap only when c2 <= c1; elsewhere the missing flank is 1.
      if (x <= p[0]) left = std::exp(-((x - p[0]) * (x - p[0])) / (p[1] * p[1]));
      if (x >= p[2]) right = std::exp(-((x - p[2]) * (x - p[2])) / (p[3] * p[3]));
      if (x <= p[0]) gaussian_partials(x, p[0], p[1], left, right, out[0], out[1]);
      if (x >= p[2]) gaussian_partials(x, p[2], p[3], right, left, out[2], out[3]);
      return;
    }
    case TrainableShape::Gbellmf: {
      const double c = p[0], w = p[1], e = p[2];
      const double z = (x - c) / w;
      const double abs_z = std::fabs(z);
      if (abs_z == 0.0) return;  // the top of the bell: flat for e > 1, taken as flat always
      // The chain rule runs through q = |z|^e. With c = 0, w = 2, e = 2 and x = 2, q is 1 and g is
      // 0.5, so the partials are 0.25, 0.25 and 0.
      const double q = std::pow(abs_z, e);
      const double g = 1.0 / (1.0 + q);
      const double dg_dq = -g * g;
      // dq/dz = e q / z; dz/dc = -1 / w; dz/dw = -z / w.
      out[0] = dg_dq * (e * q / z) * (-1.0 / w);
      out[1] = dg_dq * (-e * q / w);
      // This logarithm is another reason to leave early at the centre, where it would be infinite.
      out[2] = dg_dq * q * std::log(abs_z);
      return;
    }
  }
}

}  // namespace ovrin::learn
