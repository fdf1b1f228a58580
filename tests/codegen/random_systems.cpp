/*
 * Builds a random fuzzy system as JSON text from the caller's random engine, together with the
 * facts a test needs to sample it. Draw wraps the engine, and small text helpers turn the drawn
 * numbers into JSON rows, membership functions and norm entries. Settings come first, then inputs,
 * outputs and rules, because rules pick their term numbers from the counts recorded before. The
 * order of draws is part of the result: adding, removing or moving one changes what the same seed
 * produces.
 */
#include "random_systems.h"

#include <algorithm>
#include <charconv>

namespace ovrin::codegen::testing {
namespace {

// Holds the engine by reference, so draws advance the caller's own engine and a second system
// continues where the first stopped. The engine must outlive this object.
class Draw {
 public:
  explicit Draw(std::mt19937_64 &rng) : rng_(rng) {}
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int integer(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  bool chance(double p) { return real(0, 1) < p; }
  // The vector must not be empty, or integer would get the range 0 to -1. The result refers into
  // v, so callers that pass a temporary copy the element within the same expression.
  template <class T>
  const T &pick(const std::vector<T> &v) { return v[static_cast<std::size_t>(integer(0, static_cast<int>(v.size()) - 1))]; }

 private:
  std::mt19937_64 &rng_;
};

// Without a precision, to_chars writes the shortest text that reads back as the same double, so
// the text itself loses no bits, and -0.0 keeps its sign as "-0".
std::string number(double v) {
  char buffer[64];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

std::string row(const std::vector<double> &v) {
  std::string s = "[";
  for (std::size_t k = 0; k < v.size(); ++k) s += (k ? ", " : "") + number(v[k]);
  return s + "]";
}

// Sorted points inside [lo, hi], rounded to quarters now and then so that
// samples hit them exactly.
std::vector<double> sorted_points(Draw &d, int n, double lo, double hi) {
  std::vector<double> p;
  for (int k = 0; k < n; ++k) {
    double v = d.real(lo, hi);
    // The cast cuts toward zero: 3.9 becomes 15.6, then 15, then 3.75. Points can coincide this
    // way, which gives degenerate shapes.
    if (d.chance(0.3)) v = static_cast<double>(static_cast<long>(v * 4)) / 4;
    p.push_back(v);
  }
  std::sort(p.begin(), p.end());
  return p;
}

const std::vector<std::string> kShapes{"trimf", "trapmf", "gaussmf", "gauss2mf", "sigmf", "psigmf",
                                       "dsigmf", "gbellmf", "pimf", "smf", "zmf"};

// A shape's parameters over [lo, hi]; now and then ones evalfls refuses.
std::vector<double> shape_parameters(Draw &d, const std::string &type, double lo, double hi) {
  const double w = hi - lo;
  const bool bad = d.chance(0.03);
  auto width = [&] { return d.chance(0.15) ? -d.real(0.05, 0.5) * w : d.real(0.05, 0.5) * w; };
  if (type == "trimf") {
    auto p = sorted_points(d, 3, lo - 0.2 * w, hi + 0.2 * w);
    // trimf needs a < b < c. In each of the three cases the swap leaves a < b false: [1 1 2] stays
    // as it is, [1 2 2] becomes [2 1 2], and [1 2 3] becomes [2 1 3].
    if (p[0] == p[1] || p[1] == p[2] || bad) std::swap(p[0], p[1]);
    return p;
  }
  if (type == "trapmf") {
    auto p = sorted_points(d, 4, lo - 0.2 * w, hi + 0.2 * w);
    if (bad) std::swap(p[1], p[3]);
    return p;
  }
  if (type == "gaussmf") return {d.real(lo, hi), bad ? 0.0 : width()};
  if (type == "gauss2mf") return {d.real(lo, hi), width(), d.real(lo, hi), bad ? -0.0 : width()};
  // Slopes shrink as the range grows: for w = 20 they lie between -2 and 2.
  if (type == "sigmf") return {d.real(-4, 4) / w * 10, d.real(lo, hi)};
  if (type == "psigmf" || type == "dsigmf")
    return {d.real(-4, 4) / w * 10, d.real(lo, hi), d.real(-4, 4) / w * 10, d.real(lo, hi)};
  // The nested draws work out to 15 percent special exponents, 34 percent exactly 2 (0.85 * 0.4)
  // and 51 percent between 0.5 and 4.
  if (type == "gbellmf") {
    // 2 is the usual exponent, and the one compilers like to turn into x * x.
    const double exponent = d.chance(0.15) ? d.pick(std::vector<double>{0.0, -1.0, 1.0})
                            : d.chance(0.4) ? 2.0 : d.real(0.5, 4);
    return {d.real(lo, hi), bad ? 0.0 : width(), exponent};
  }
  if (type == "pimf") {
    auto p = sorted_points(d, 4, lo, hi);
    if (d.chance(0.15)) std::swap(p[0], p[1]);  // a step
    return p;
  }
  // smf, zmf; a >= b is a step
  auto p = sorted_points(d, 2, lo, hi);
  if (d.chance(0.15)) std::swap(p[0], p[1]);
  return p;
}

std::string mf(const std::string &name, const std::string &type, const std::vector<double> &p) {
  return "{\"name\": \"" + name + "\", \"type\": \"" + type + "\", \"par\": " + row(p) + "}";
}

// A norm class with its parameter: dubois's alpha is often 0, which lets
// the denominators of its folds vanish.
std::string norm(Draw &d, const char *key, const std::vector<std::string> &classes) {
  const std::string c = d.pick(classes);
  double p = 0;
  if (c == "dubois") p = d.chance(0.12) ? 1.5 : (d.chance(0.35) ? 0.0 : d.real(0, 1));
  if (c == "yager") p = d.chance(0.12) ? -1.0 : (d.chance(0.4) ? 2.0 : d.real(0.5, 3));
  return "\"" + std::string(key) + "\": \"" + c + "\", \"" + key + "Par\": " + number(p) + ",\n";
}

}  // namespace

RandomSystem random_system(std::mt19937_64 &rng, int index) {
  Draw d(rng);
  RandomSystem sys;
  sys.mamdani = d.chance(0.7);
  const int nin = d.integer(1, 3);
  const int nout = d.integer(1, 2);
  sys.nout = nout;
  std::string j = "{\n\"name\": \"random " + std::to_string(index) + "\",\n";
  j += std::string("\"type\": \"") + (sys.mamdani ? "m" : "ts") + "\",\n";
  j += norm(d, "SNorm", {"dubois", "yager", "dsum", "esum", "asum", "max"});
  j += norm(d, "TNorm", {"dubois", "yager", "dprod", "eprod", "aprod", "min"});
  const std::string comp = d.pick(std::vector<std::string>{"one", "yager", "sugeno"});
  double comp_par = 0;
  if (comp == "yager") comp_par = d.chance(0.12) ? 0.0 : (d.chance(0.4) ? 2.0 : d.real(0.5, 3));
  // The usual draws stay above -1, where the Sugeno denominator 1 + p * x is positive for grades
  // in [0, 1]; the value -2 falls below that bound.
  if (comp == "sugeno") comp_par = d.chance(0.12) ? -2.0 : d.real(-0.9, 3);
  j += "\"Comp\": \"" + comp + "\", \"CompPar\": " + number(comp_par) + ",\n";
  if (sys.mamdani) {
    j += "\"ImpMethod\": \"" + d.pick(std::vector<std::string>{"min", "prod"}) + "\",\n";
    j += "\"AggMethod\": \"" + d.pick(std::vector<std::string>{"max", "sum", "probor"}) + "\",\n";
    j += "\"defuzzMethod\": \"" +
         d.pick(std::vector<std::string>{"centroide", "bisector", "mom", "som", "lom"}) + "\",\n";
  } else {
    j += "\"defuzzMethod\": \"" + d.pick(std::vector<std::string>{"waver", "wsum"}) + "\",\n";
  }

  std::vector<int> terms_in, terms_out;
  j += "\"input\": [\n";
  for (int i = 0; i < nin; ++i) {
    const double lo = d.real(-10, 10);
    // The added width is at least 1, so the division by w in shape_parameters has no zero divisor.
    const double hi = lo + d.real(1, 20);
    sys.lower.push_back(lo);
    sys.upper.push_back(hi);
    const int nmf = d.integer(1, 4);
    terms_in.push_back(nmf);
    j += std::string(i ? ",\n" : "") + "{\"name\": \"in" + std::to_string(i + 1) + "\", \"range\": " +
         row({lo, hi}) + ", \"mf\": [";
    for (int k = 0; k < nmf; ++k) {
      const std::string type = d.pick(kShapes);
      const auto p = shape_parameters(d, type, lo, hi);
      // Takes in widths, slopes and exponents as well as positions on the axis.
      for (const double v : p) sys.breakpoints.push_back(v);
      j += std::string(k ? ", " : "") + mf("A" + std::to_string(k + 1), type, p);
    }
    j += "]}";
  }
  j += "\n],\n\"output\": [\n";
  for (int o = 0; o < nout; ++o) {
    const double lo = d.real(-10, 10);
    const double hi = lo + d.real(0.5, 30);
    const int nmf = d.integer(1, 4);
    terms_out.push_back(nmf);
    j += std::string(o ? ",\n" : "") + "{\"name\": \"out" + std::to_string(o + 1) + "\", \"range\": " +
         row({lo, hi}) + ", \"mf\": [";
    for (int k = 0; k < nmf; ++k) {
      std::string type;
      std::vector<double> p;
      // Takagi-Sugeno outputs consist of functions alone, while a Mamdani output can mix shapes
      // and functions term by term.
      const bool function = !sys.mamdani || d.chance(0.15);
      if (function && d.chance(0.4)) {
        type = "constant";
        p = {d.chance(0.1) ? -2.0 : d.real(lo, hi)};  // -2 complemented by sugeno 0.5 has a pole
      } else if (function) {
        type = "linear";
        // The inclusive bound gives one coefficient per input and one more: 2 inputs make 3
        // numbers.
        for (int i = 0; i <= nin; ++i) p.push_back(d.chance(0.2) ? d.pick(std::vector<double>{0.0, -0.0}) : d.real(-2, 2));
      } else {
        type = d.pick(kShapes);
        p = shape_parameters(d, type, lo, hi);
      }
      j += std::string(k ? ", " : "") + mf("B" + std::to_string(k + 1), type, p);
    }
    j += "]}";
  }
  j += "\n],\n\"rule\": [\n";
  const int nrules = d.integer(1, 8);
  for (int r = 0; r < nrules; ++r) {
    std::vector<double> rule;
    // Gives 0 for no term, otherwise a term number, negated in 15 percent of cases; with nterms =
    // 3 the results are 0 and 1 to 3 with either sign. k is a double so that the lambda's return
    // statements deduce one type.
    auto entry = [&](int nterms, double absent) {
      if (d.chance(absent)) return 0.0;
      const double k = d.integer(1, nterms);
      return d.chance(0.15) ? -k : k;
    };
    for (int i = 0; i < nin; ++i) rule.push_back(entry(terms_in[static_cast<std::size_t>(i)], 0.2));
    for (int o = 0; o < nout; ++o) rule.push_back(entry(terms_out[static_cast<std::size_t>(o)], 0.15));
    rule.push_back(d.chance(0.1) ? d.pick(std::vector<double>{2.0, -1.0, 0.5, 1.7}) : (d.chance(0.35) ? 0.0 : 1.0));
    rule.push_back(d.chance(0.1) ? 0.0 : (d.chance(0.3) ? 1.0 : d.real(0, 1)));
    j += std::string(r ? ",\n" : "") + row(rule);
  }
  j += "\n]\n}\n";
  sys.json = j;
  return sys;
}

}  // namespace ovrin::codegen::testing
