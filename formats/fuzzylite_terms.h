// The term language of FLL files and of FCL's shape terms: a shape name and
// its numbers ("Gaussian 5 1.5"), mapped onto our membership types.
//
//   ours                   theirs
//   trimf    [a b c]       Triangle a b c
//   trapmf   [a b c d]     Trapezoid a b c d
//   gaussmf  [c w]         Gaussian c w/sqrt(2)     (exp(-(x-c)^2 / (2 sd^2)))
//   gauss2mf [c1 w1 c2 w2] GaussianProduct c1 w1/sqrt(2) c2 w2/sqrt(2)
//   gbellmf  [c w e]       Bell c w e/2             (1 / (1 + |(x-c)/w|^(2 slope)))
//   sigmf    [a b]         Sigmoid b a              (inflection, slope)
//   dsigmf   [a b c d]     SigmoidDifference b a c d   (left, rising, falling, right)
//   psigmf   [a b c d]     SigmoidProduct b a c d
//   pimf     [a b c d]     PiShape a b c d
//   smf, zmf [a b]         SShape a b, ZShape a b
//   constant [c]           Constant c
//   linear   [a1..an b]    Linear a1 .. an b
//
// Refused: every other shape (Rectangle, Ramp, Cosine, Concave, Spike,
// Binary, Discrete, Function), a height other than 1, a bell with a
// negative exponent (theirs turns upside down, ours grades 0), the steps of
// smf, zmf and pimf (a >= b: theirs steps at a, ours at the midpoint), and
// a triangle or trapezoid with a vertical side inside the variable's range
// (shoulder_trapezoid.h converts the others).
#ifndef OVRIN_FORMATS_FUZZYLITE_TERMS_H
#define OVRIN_FORMATS_FUZZYLITE_TERMS_H

#include <array>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "membership/membership_types.h"

namespace ovrin::formats {

// A term that the other side cannot say; the text is the reason.
struct TermRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where a term stands decides which types it may have.
enum class TermRole { Input, MamdaniOutput, TakagiSugenoOutput };

struct ShapeTerm {
  membership::MfType type;
  std::vector<double> par;  // our convention
};

// The words after a term's name: "Triangle 0 5 10". Throws TermRefusal.
std::string term_words(const ShapeTerm &term, TermRole role);

// Whether `shape` names one of the shapes above.
bool is_known_shape(std::string_view shape);

// The term of a shape name and its numbers, on a variable of range `range`
// (for shoulders; nothing when the file gives none) in a system of
// `inputs` inputs (Linear takes inputs + 1 numbers). Throws TermRefusal.
ShapeTerm term_of_words(std::string_view shape, std::span<const double> numbers,
                        std::size_t inputs, std::optional<std::array<double, 2>> range,
                        TermRole role);

// The piecewise-linear term through the points (x, y), grading the first
// and last y beyond them (FCL's point lists): a triangle or a trapezoid,
// shoulders included. Throws TermRefusal for any other line.
ShapeTerm term_of_points(std::span<const std::array<double, 2>> points,
                         std::optional<std::array<double, 2>> range);

}  // namespace ovrin::formats

#endif
