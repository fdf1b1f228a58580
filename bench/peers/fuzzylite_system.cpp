/*
 * Translates an encoded fuzzy system into a fuzzylite engine and runs samples through it. The
 * builder adds inputs first, then outputs, then rules, because the rules are written as text and
 * parsed against variables and terms already in the engine. Names generated from indices tie the
 * two stages together. Objects made with new pass to the variable, block or engine that receives
 * them, and the caller owns the engine. Running it is a separate step that overwrites the engine's
 * input and output values sample by sample, so one engine can't serve two threads at once.
 */
#include "peers/fuzzylite_system.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench_systems.h"

namespace ovrin::peers {
namespace {

using host::Value;

// A missing or non-text field gives an empty string, which no prefix matches, so the norm lookups
// then throw rather than pick a default.
std::string text_field(const Value &v, const char *name) {
  const Value *f = v.field(name);
  return f && f->kind() == Value::Kind::String ? f->texts().front() : std::string();
}

// Our names select by prefix: a name that begins with a candidate picks it.
bool selects(const std::string &name, const char *candidate) {
  // Searching backwards from position 0 can only match at the start, so this is a prefix test.
  return name.rfind(candidate, 0) == 0;
}

fl::TNorm *tnorm(const std::string &name) {
  if (selects(name, "min")) return new fl::Minimum;
  if (selects(name, "aprod") || selects(name, "prod")) return new fl::AlgebraicProduct;
  if (selects(name, "eprod")) return new fl::EinsteinProduct;
  if (selects(name, "dprod")) return new fl::DrasticProduct;
  throw std::runtime_error("no fuzzylite t-norm for \"" + name + "\"");
}

fl::SNorm *snorm(const std::string &name) {
  if (selects(name, "max")) return new fl::Maximum;
  if (selects(name, "asum") || selects(name, "probor")) return new fl::AlgebraicSum;
  if (selects(name, "esum")) return new fl::EinsteinSum;
  if (selects(name, "dsum")) return new fl::DrasticSum;
  if (selects(name, "sum")) return new fl::UnboundedSum;
  throw std::runtime_error("no fuzzylite s-norm for \"" + name + "\"");
}

// Parameters are read by position without a length check, so the description must hold as many as
// its type needs.
fl::Term *term(const Value &mf, const std::string &name, const fl::Engine *engine) {
  const std::string type = text_field(mf, "type");
  const std::vector<double> &p = mf.field("par")->reals();
  const double root2 = std::sqrt(2.0);
  if (type == "trimf") return new fl::Triangle(name, p[0], p[1], p[2]);
  if (type == "trapmf") return new fl::Trapezoid(name, p[0], p[1], p[2], p[3]);
  if (type == "gaussmf") return new fl::Gaussian(name, p[0], p[1] / root2);
  if (type == "gauss2mf")
    return new fl::GaussianProduct(name, p[0], p[1] / root2, p[2], p[3] / root2);
  if (type == "sigmf") return new fl::Sigmoid(name, p[1], p[0]);
  // Only the first pair is swapped: fuzzylite wants left inflection, rising slope, falling slope,
  // right inflection, and our second pair is already slope then crossover.
  if (type == "psigmf") return new fl::SigmoidProduct(name, p[1], p[0], p[2], p[3]);
  if (type == "dsigmf") return new fl::SigmoidDifference(name, p[1], p[0], p[2], p[3]);
  // An exponent of 4 here becomes a slope of 2, since fuzzylite doubles the slope itself.
  if (type == "gbellmf") return new fl::Bell(name, p[0], p[1], p[2] / 2.0);
  if (type == "pimf") return new fl::PiShape(name, p[0], p[1], p[2], p[3]);
  if (type == "smf") return new fl::SShape(name, p[0], p[1]);
  if (type == "zmf") return new fl::ZShape(name, p[0], p[1]);
  if (type == "constant") return new fl::Constant(name, p[0]);
  // The term keeps the engine pointer to read the current inputs when it is evaluated, so it must
  // not outlive the engine.
  if (type == "linear") return new fl::Linear(name, p, engine);
  throw std::runtime_error("no fuzzylite term for \"" + type + "\"");
}

// Variables count from 0, with outputs numbered after the inputs, and terms from 1 as in the rule
// table. With two inputs, the second term of the first output is t2_2.
std::string term_name(std::size_t variable, std::size_t k) {
  return "t" + std::to_string(variable) + "_" + std::to_string(k);
}

}  // namespace

std::unique_ptr<fl::Engine> fuzzylite_engine(const Value &system, int points) {
  auto engine = std::make_unique<fl::Engine>("system");
  const bool mamdani = ovrin::bench::is_mamdani(system);
  const auto &inputs = system.field("input")->items();
  const auto &outputs = system.field("output")->items();

  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const auto &range = inputs[i].field("range")->reals();
    auto *v = new fl::InputVariable("in" + std::to_string(i), range[0], range[1]);
    const auto &mfs = inputs[i].field("mf")->items();
    for (std::size_t k = 0; k < mfs.size(); ++k)
      v->addTerm(term(mfs[k], term_name(i, k + 1), engine.get()));
    engine->addInputVariable(v);
  }
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    const auto &range = outputs[o].field("range")->reals();
    double lo = range[0], hi = range[1];
    if (mamdani) {
      // For [0, 30] on 241 points the step is 0.125, so the range becomes [-0.0625, 30.0625] and
      // the first midpoint falls on 0. Needs at least 2 points.
      const double half_step = (hi - lo) / (points - 1) / 2.0;
      lo -= half_step;
      hi += half_step;
    }
    auto *v = new fl::OutputVariable("out" + std::to_string(o), lo, hi);
    // When no rule fires the output is NaN; with the lock on, the previous sample's value would
    // carry over instead.
    v->setDefaultValue(fl::nan);
    v->setLockPreviousValue(false);
    if (mamdani) {
      v->setAggregation(snorm(text_field(system, "AggMethod")));
      const std::string method = text_field(system, "defuzzMethod");
      if (selects(method, "centroide"))
        v->setDefuzzifier(new fl::Centroid(points));
      else
        throw std::runtime_error("side by side needs the centroid, not \"" + method + "\"");
    } else {
      v->setAggregation(nullptr);
      // Anything not starting with "wsum" is treated as the weighted average.
      if (selects(text_field(system, "defuzzMethod"), "wsum"))
        v->setDefuzzifier(new fl::WeightedSum);
      else
        v->setDefuzzifier(new fl::WeightedAverage);
    }
    const auto &mfs = outputs[o].field("mf")->items();
    for (std::size_t k = 0; k < mfs.size(); ++k)
      v->addTerm(term(mfs[k], term_name(inputs.size() + o, k + 1), engine.get()));
    engine->addOutputVariable(v);
  }

  // Required even if no rule negates a term.
  if (!selects(text_field(system, "Comp"), "one"))
    throw std::runtime_error("side by side needs the complement \"one\" (fuzzylite's not)");
  auto *block = new fl::RuleBlock;
  block->setConjunction(tnorm(text_field(system, "TNorm")));
  block->setDisjunction(snorm(text_field(system, "SNorm")));
  block->setImplication(mamdani ? tnorm(text_field(system, "ImpMethod")) : nullptr);
  block->setActivation(new fl::General);

  // Rows: antecedents, consequents, connective (0 or, 1 and), weight.
  const Value &rules = *system.field("rule");
  const std::size_t nin = inputs.size(), nout = outputs.size();
  // With two inputs and one output, the row -2 1 1 1 1 becomes "if in0 is not t0_2 and in1 is t1_1
  // then out0 is t2_1". A 0 leaves that variable out of the rule.
  for (int r = 0; r < rules.rows(); ++r) {
    std::string premise, conclusion;
    const char *connective = rules.at(r, static_cast<int>(nin + nout)) == 0 ? " or " : " and ";
    for (std::size_t i = 0; i < nin; ++i) {
      const int k = static_cast<int>(rules.at(r, static_cast<int>(i)));
      if (k == 0) continue;
      premise += (premise.empty() ? "" : connective) + ("in" + std::to_string(i)) + " is " +
                 (k < 0 ? "not " : "") + term_name(i, static_cast<std::size_t>(std::abs(k)));
    }
    for (std::size_t o = 0; o < nout; ++o) {
      const int k = static_cast<int>(rules.at(r, static_cast<int>(nin + o)));
      if (k == 0) continue;
      if (k < 0) throw std::runtime_error("side by side has no negated consequents");
      conclusion += (conclusion.empty() ? "" : " and ") + ("out" + std::to_string(o)) + " is " +
                    term_name(nin + o, static_cast<std::size_t>(k));
    }
    const double weight = rules.at(r, static_cast<int>(nin + nout + 1));
    // The weight passes through text, so it is written with 17 decimals to keep its precision;
    // fuzzylite's default is far shorter.
    std::string text = "if " + premise + " then " + conclusion;
    // Our Mamdani systems do not weigh rules; Takagi-Sugeno ones do.
    if (!mamdani && weight != 1.0) text += " with " + fl::Op::str(weight, 17);
    if (mamdani && weight != 1.0)
      throw std::runtime_error("side by side needs Mamdani rule weights of 1");
    block->addRule(fl::Rule::parse(text, engine.get()));
  }
  engine->addRuleBlock(block);
  std::string status;
  if (!engine->isReady(&status)) throw std::runtime_error("fuzzylite engine not ready: " + status);
  return engine;
}

// Needs n no larger than the rows of x. The strides differ: inputs step by all rows of x, outputs
// by n. With 100000 rows and n = 10000, sample 5 of the second input is at 100005, and of the
// second output at 10005.
std::vector<double> fuzzylite_outputs(fl::Engine &engine, const Value &x, int n) {
  const int nin = x.cols(), rows = x.rows();
  const int nout = static_cast<int>(engine.numberOfOutputVariables());
  std::vector<double> y(static_cast<std::size_t>(n) * nout);
  for (int s = 0; s < n; ++s) {
    for (int i = 0; i < nin; ++i)
      engine.getInputVariable(static_cast<std::size_t>(i))
          ->setValue(x.reals()[static_cast<std::size_t>(i) * rows + s]);
    engine.process();
    for (int o = 0; o < nout; ++o)
      y[static_cast<std::size_t>(o) * n + s] =
          engine.getOutputVariable(static_cast<std::size_t>(o))->getValue();
  }
  return y;
}

}  // namespace ovrin::peers
