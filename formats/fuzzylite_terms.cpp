/*
 * Converts single membership functions between fuzzylite's terms and the library's types and
 * parameter order. Both directions share one name table, one parameter mapping and the same checks
 * of role and meaning, and what would be graded differently is refused with a TermRefusal.
 * Triangles and trapezoids being read, whether from words or from a list of points, pass through
 * one function that deals with vertical sides and needs the variable's range for them.
 */
#include "formats/fuzzylite_terms.h"

#include <cmath>

#include "formats/number_text.h"
#include "formats/shoulder_trapezoid.h"

namespace ovrin::formats {

namespace {

using membership::MfType;

// The other side's name of each of our types, keyed on the library's table.
struct ShapeSpelling {
  MfType ours;
  std::string_view theirs;
};

// Searched by either column, so a type and a name should each appear once. A type name that is
// absent here is refused on reading.
constexpr std::array<ShapeSpelling, 13> kShapeSpellings{{
    {MfType::Trimf, "Triangle"},
    {MfType::Trapmf, "Trapezoid"},
    {MfType::Gaussmf, "Gaussian"},
    {MfType::Gauss2mf, "GaussianProduct"},
    {MfType::Sigmf, "Sigmoid"},
    {MfType::Psigmf, "SigmoidProduct"},
    {MfType::Dsigmf, "SigmoidDifference"},
    {MfType::Gbellmf, "Bell"},
    {MfType::Pimf, "PiShape"},
    {MfType::Smf, "SShape"},
    {MfType::Zmf, "ZShape"},
    {MfType::Constant, "Constant"},
    {MfType::Linear, "Linear"},
}};

std::string_view their_name(MfType t) {
  for (const auto &s : kShapeSpellings)
    if (s.ours == t) return s.theirs;
  return {};
}

std::string ours(MfType t) { return std::string(membership::mf_type_name(t)); }

// Our Gaussian width is their standard deviation times sqrt(2).
const double kSqrt2 = std::sqrt(2.0);

// Parameters are reordered or scaled between the conventions; the mapping
// is its own inverse up to the direction of the scaling.
std::vector<double> converted(MfType t, std::span<const double> p, bool to_theirs) {
  // Reading multiplies and writing divides: a standard deviation of 2 becomes a width of about
  // 2.828 here and goes back to 2.
  const auto width = [&](double v) { return to_theirs ? v / kSqrt2 : v * kSqrt2; };
  // The cases index `p` without a check, so it must already hold the full number of parameters for
  // `t`.
  switch (t) {
    case MfType::Gaussmf: return {p[0], width(p[1])};
    case MfType::Gauss2mf: return {p[0], width(p[1]), p[2], width(p[3])};
    // Slope 3 there is exponent 6 here.
    case MfType::Gbellmf: return {p[0], p[1], to_theirs ? p[2] / 2 : p[2] * 2};
    // The pair is swapped: "5 2" there is [2, 5] here, and the same swap leads back.
    case MfType::Sigmf: return {p[1], p[0]};
    case MfType::Psigmf:
    // Just the first pair is swapped; the second has the same order on both sides. So [2, 5, -3,
    // 8] here is "5 2 -3 8" there.
    case MfType::Dsigmf: return {p[1], p[0], p[2], p[3]};
    default: return {p.begin(), p.end()};
  }
}

// What both sides grade the same way; `p` in our convention.
void check_shared_meaning(MfType t, std::span<const double> p) {
  // Because `p` is in our convention, reading calls this after converted() and writing before it.
  switch (t) {
    case MfType::Gbellmf:
      if (p[2] < 0)
        throw TermRefusal(
            "a bell with a negative exponent has no counterpart (it turns upside "
            "down there and grades 0 here)");
      break;
    case MfType::Smf:
    case MfType::Zmf:
      // Written as a negated comparison so that a NaN is refused along with a >= b.
      if (!(p[0] < p[1]))
        throw TermRefusal(ours(t) + " with a >= b is a step at a there and at the midpoint here");
      break;
    case MfType::Pimf:
      if (!(p[0] < p[1]) || !(p[2] < p[3]))
        throw TermRefusal(
            "pimf with a >= b or c >= d has steps at a or d there and at the "
            "midpoints here");
      break;
    default: break;
  }
}

// Inputs take shapes, Takagi-Sugeno outputs take constant and linear, and Mamdani outputs take
// shapes and constant.
void check_role(MfType t, TermRole role) {
  const bool function = !membership::is_shape(t);
  if (role == TermRole::Input && function)
    throw TermRefusal(ours(t) + " is an output function, not an input term");
  if (role == TermRole::TakagiSugenoOutput && !function)
    throw TermRefusal(ours(t) + " in a Takagi-Sugeno output (only constant and linear)");
  if (role == TermRole::MamdaniOutput && t == MfType::Linear)
    throw TermRefusal(
        "linear in a Mamdani output is graded by the inputs there and by the "
        "output point here");
}

// A triangle arrives with its peak doubled, as a, b, b, c, so both shapes share this path. Sloping
// sides pass unchanged.
ShapeTerm trapezoid_term(std::array<double, 4> p, bool triangle,
                         std::optional<std::array<double, 2>> range) {
  // A side is vertical when its two ends coincide, as the left one of "Triangle 0 0 5", or when
  // the plateau runs to infinity.
  const bool vertical =
      p[0] == p[1] || p[2] == p[3] || !std::isfinite(p[1]) || !std::isfinite(p[2]);
  if (!vertical) {
    if (triangle) return {MfType::Trimf, {p[0], p[1], p[3]}};
    return {MfType::Trapmf, {p.begin(), p.end()}};
  }
  const auto r = range.value_or(std::array<double, 2>{NAN, NAN});
  // A missing range arrives here as two NaNs. Conversion depends on where the side lies: with
  // range 0 to 10, a triangle 3 3 5 has its vertical side inside and is refused.
  const auto q = shoulder_trapezoid(p, r[0], r[1]);
  if (!q)
    throw TermRefusal(std::string(triangle ? "a triangle" : "a trapezoid") +
                      " with a vertical side inside the variable's range (or without a range) "
                      "has no counterpart");
  // A triangle with a vertical side also comes back as a trapmf, so the type can differ from the
  // one read.
  return {MfType::Trapmf, {q->begin(), q->end()}};
}

}  // namespace

// Both checks come before the conversion, as they expect our convention. A gaussmf [5, 2*sqrt(2)]
// is written as "Gaussian 5 2", up to rounding.
std::string term_words(const ShapeTerm &term, TermRole role) {
  check_role(term.type, role);
  check_shared_meaning(term.type, term.par);
  std::string s(their_name(term.type));
  for (double v : converted(term.type, term.par, true)) s += " " + format_real(v);
  return s;
}

bool is_known_shape(std::string_view shape) {
  for (const auto &s : kShapeSpellings)
    if (s.theirs == shape) return true;
  return false;
}

// Name and role are checked before the numbers are counted, so a term in the wrong place is
// refused for that reason first.
ShapeTerm term_of_words(std::string_view shape, std::span<const double> numbers, std::size_t inputs,
                        std::optional<std::array<double, 2>> range, TermRole role) {
  const ShapeSpelling *spelling = nullptr;
  for (const auto &s : kShapeSpellings)
    if (s.theirs == shape) spelling = &s;
  if (spelling == nullptr)
    throw TermRefusal("the term type " + std::string(shape) + " has no counterpart here");
  const MfType t = spelling->ours;
  check_role(t, role);
  // The cap keeps the cast to int from overflowing.
  const auto count = static_cast<std::size_t>(
      membership::parameter_count(t, static_cast<int>(std::min<std::size_t>(inputs, 1 << 20))));
  std::vector<double> p(numbers.begin(), numbers.end());
  // With two inputs, "Linear 1 2" becomes [1, 2, 0].
  if (t == MfType::Linear && p.size() == inputs) p.push_back(0);  // no constant given
  // "Triangle 0 5 10 1" has one number more than its three, and the 1 is dropped; 0.5 in its place
  // is refused. Linear and Constant are left out, so an extra number there is a wrong count.
  if (t != MfType::Linear && t != MfType::Constant && p.size() == count + 1) {
    // An optional last number, the height, scales the term.
    if (p.back() != 1) throw TermRefusal("a height other than 1 has no counterpart here");
    p.pop_back();
  }
  // Guards the indexing below. The message gives numbers.size(), what the user wrote, because `p`
  // may have changed since.
  if (p.size() != count)
    throw TermRefusal(std::string(shape) + " takes " + std::to_string(count) + " numbers, " +
                      std::to_string(numbers.size()) + " given");
  if (t == MfType::Trimf) return trapezoid_term({p[0], p[1], p[1], p[2]}, true, range);
  if (t == MfType::Trapmf) return trapezoid_term({p[0], p[1], p[2], p[3]}, false, range);
  std::vector<double> par = converted(t, p, false);
  check_shared_meaning(t, par);
  return {t, std::move(par)};
}

// Reduces the points to their corners and matches the grades that remain. For example (0,0) (2,0)
// (5,1) (8,0) (10,0) loses its flat ends and gives the triangle 2 5 8.
ShapeTerm term_of_points(std::span<const std::array<double, 2>> points,
                         std::optional<std::array<double, 2>> range) {
  std::vector<std::array<double, 2>> kept;
  for (const auto &pt : points) {
    if (!std::isfinite(pt[0]) || !std::isfinite(pt[1]))
      throw TermRefusal("a point that is not finite");
    // Equal x values are allowed, since two heights at one x make a vertical side.
    if (!kept.empty() && pt[0] < kept.back()[0])
      throw TermRefusal("the points must go from left to right");
    if (!kept.empty() && pt == kept.back()) continue;
    kept.push_back(pt);
  }
  // Flat runs carry no corner: the first and last y extend beyond the list,
  // and a point between two of its own height lies on their line.
  while (kept.size() > 1 && kept[0][1] == kept[1][1]) kept.erase(kept.begin());
  while (kept.size() > 1 && kept[kept.size() - 1][1] == kept[kept.size() - 2][1]) kept.pop_back();
  // k stays put after an erase, because the next point has moved into its place. Of a plateau at
  // 2, 3 and 4 the middle point goes.
  for (std::size_t k = 1; k + 1 < kept.size();) {
    if (kept[k - 1][1] == kept[k][1] && kept[k][1] == kept[k + 1][1])
      kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(k));
    else
      ++k;
  }
  std::vector<double> ys, xs;
  for (const auto &pt : kept) {
    xs.push_back(pt[0]);
    ys.push_back(pt[1]);
  }
  using Ys = std::vector<double>;
  // Grades are compared exactly, so a peak of 0.99 is refused, as are an empty list and a line of
  // constant height, which shrinks to one point.
  if (ys == Ys{0, 1, 0}) return trapezoid_term({xs[0], xs[1], xs[1], xs[2]}, true, range);
  if (ys == Ys{0, 1, 1, 0}) return trapezoid_term({xs[0], xs[1], xs[2], xs[3]}, false, range);
  // A list that starts high stays high to the left, hence the infinite plateau: (3,1) (5,0)
  // becomes -inf -inf 3 5, which trapezoid_term treats as a vertical side.
  if (ys == Ys{1, 0}) return trapezoid_term({-INFINITY, -INFINITY, xs[0], xs[1]}, false, range);
  if (ys == Ys{0, 1}) return trapezoid_term({xs[0], xs[1], INFINITY, INFINITY}, false, range);
  throw TermRefusal(
      "the points form no triangle or trapezoid (grades 0 and 1 only, one peak "
      "or plateau)");
}

}  // namespace ovrin::formats
