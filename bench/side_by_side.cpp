// The example systems evaluated by fuzzylite and by evalfls, side by side.
//
//   ovrin_side_by_side [samples]
//
// Each example is built a second time with fuzzylite's classes, term by
// term and rule by rule. Both evaluate the same random samples; the outputs
// must agree to 1e-12 (relative to the larger of 1 and the value), or the
// program says where they differ and exits with status 1. It then prints
// the microseconds per sample of each, and the ratio, with evalfls on one
// thread (OVRIN_THREADS=1) and on every processor, in one run, and beside
// them how far as many independent one-thread calls at once get: the
// machine's own limit for spreading the work over threads.
//
// Grids: fuzzylite's centroid samples the midpoints of `resolution` equal
// cells of the output range, while evalfls samples n points from the lower
// to the upper bound. Widening fuzzylite's range by half a step h/2 on each
// side, h = (b - a) / (n - 1), with resolution n, puts both on the points
// a + k h.
//
// Parameter conventions: our gaussmf exp(-(x - a)^2 / b^2) is fuzzylite's
// Gaussian with standard deviation b / sqrt(2); our gbellmf exponent c is
// twice fuzzylite's Bell slope; sigmoids take (slope, crossover) here and
// (inflection, slope) there.
//
// Tolerance: fuzzylite compares numbers within fuzzylite::macheps (1e-6 by
// default) as equal, and so leaves a rule whose activation lies within it
// of 0 untriggered (gaussmf and gbellmf terms fire that weakly far from
// their centres). The run sets it to 0, so that both sides compute the same
// sets with exact comparisons.
#include <fl/Headers.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench_systems.h"
#include "fls/fast_engine.h"

namespace {

using ovrin::host::Value;

std::string text_field(const Value &v, const char *name) {
  const Value *f = v.field(name);
  return f && f->kind() == Value::Kind::String ? f->texts().front() : std::string();
}

// Our names select by prefix: a name that begins with a candidate picks it.
bool selects(const std::string &name, const char *candidate) {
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
  if (type == "psigmf") return new fl::SigmoidProduct(name, p[1], p[0], p[2], p[3]);
  if (type == "dsigmf") return new fl::SigmoidDifference(name, p[1], p[0], p[2], p[3]);
  if (type == "gbellmf") return new fl::Bell(name, p[0], p[1], p[2] / 2.0);
  if (type == "pimf") return new fl::PiShape(name, p[0], p[1], p[2], p[3]);
  if (type == "smf") return new fl::SShape(name, p[0], p[1]);
  if (type == "zmf") return new fl::ZShape(name, p[0], p[1]);
  if (type == "constant") return new fl::Constant(name, p[0]);
  if (type == "linear") return new fl::Linear(name, p, engine);
  throw std::runtime_error("no fuzzylite term for \"" + type + "\"");
}

std::string term_name(std::size_t variable, std::size_t k) {
  return "t" + std::to_string(variable) + "_" + std::to_string(k);
}

// The description's system in fuzzylite, outputs sampled at `points`.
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
      const double half_step = (hi - lo) / (points - 1) / 2.0;
      lo -= half_step;
      hi += half_step;
    }
    auto *v = new fl::OutputVariable("out" + std::to_string(o), lo, hi);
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

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// fuzzylite on the first n rows: outputs column-major, and seconds taken.
std::vector<double> run_fuzzylite(fl::Engine &engine, const Value &x, int n, double &seconds) {
  const int nin = x.cols(), rows = x.rows();
  const int nout = static_cast<int>(engine.numberOfOutputVariables());
  std::vector<double> y(static_cast<std::size_t>(n) * nout);
  const auto start = Clock::now();
  for (int s = 0; s < n; ++s) {
    for (int i = 0; i < nin; ++i)
      engine.getInputVariable(static_cast<std::size_t>(i))
          ->setValue(x.reals()[static_cast<std::size_t>(i) * rows + s]);
    engine.process();
    for (int o = 0; o < nout; ++o)
      y[static_cast<std::size_t>(o) * n + s] =
          engine.getOutputVariable(static_cast<std::size_t>(o))->getValue();
  }
  seconds = seconds_since(start);
  return y;
}

// evalfls's outputs on every row through the in-process API, best of
// `repeats` calls on the system encoded once.
std::vector<double> run_evalfls(const Value &system, const Value &x, int points, int repeats,
                                double &seconds) {
  const ovrin::model::EncodedSystem encoded = ovrin::bench::encoded_system(system);
  const double resolution = points;
  ovrin::model::EvaluationOptions options;
  options.resolution = std::span<const double>(&resolution, 1);
  const ovrin::model::Samples samples{x.rows(), x.cols(), x.reals().data()};
  std::vector<double> y;
  seconds = 1e300;
  for (int k = 0; k < repeats; ++k) {
    const auto start = Clock::now();
    ovrin::model::Evaluation r = ovrin::model::evaluate(encoded, samples, options);
    seconds = std::min(seconds, seconds_since(start));
    if (!r.ok()) throw std::runtime_error("evalfls failed: " + r.message);
    y = std::move(r.outputs);
  }
  return y;
}

// Seconds of one fast-evaluator call on one thread.
double one_thread_call(const ovrin::fls::EncodedSystem &system,
                       const ovrin::fls::EngineArrays &arrays) {
  ovrin::bench::NoMessages sink;
  const auto start = Clock::now();
  ovrin::fls::run_engine_fast(system, arrays, sink, ovrin::fls::FastOptions{1, false});
  return seconds_since(start);
}

// How many times the work of one thread `threads` threads get through when
// each makes the same one-thread call at the same time: the most that
// splitting this work across threads can reach on this machine right now,
// as processors shared with other programs, or two to a core, run slower.
double independent_speedup(const Value &system, int samples, int points, int threads) {
  // The calls share the samples; each writes its own outputs, and nothing
  // else (the fast evaluator leaves the work arrays untouched).
  ovrin::bench::EngineCall call(system, samples, points);
  const ovrin::fls::EncodedSystem encoded = call.e.view();
  std::vector<std::vector<double>> outputs(static_cast<std::size_t>(threads),
                                           std::vector<double>(call.outputs.size()));
  auto arrays_of = [&](std::size_t t) {
    ovrin::fls::EngineArrays a = call.arrays();
    a.outputs = outputs[t].data();
    return a;
  };
  double one = 1e300, together = 1e300;
  for (int k = 0; k < 3; ++k) one = std::min(one, one_thread_call(encoded, arrays_of(0)));
  for (int k = 0; k < 2; ++k) {
    const auto start = Clock::now();
    std::vector<std::thread> running;
    for (std::size_t t = 0; t < outputs.size(); ++t)
      running.emplace_back([&, t] { one_thread_call(encoded, arrays_of(t)); });
    for (std::thread &t : running) t.join();
    together = std::min(together, seconds_since(start));
  }
  return threads * one / together;
}

}  // namespace

int main(int argc, char **argv) {
  const int samples = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int compared = std::min(samples, 10000);  // rows fuzzylite evaluates
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const char *setting = std::getenv("OVRIN_THREADS");
  const std::string all_threads = setting ? setting : std::to_string(cores);

  struct Row {
    const char *system;
    int points;
  };
  const Row rows[] = {{"tipper", 101},       {"tipper", 1001}, {"controller25", 101},
                      {"controller25", 1001}, {"sugeno", 0}};

  std::printf("fuzzylite %s against evalfls; %d samples for evalfls, the first %d for "
              "fuzzylite; %u processors, OVRIN_THREADS=%s for \"all\"\n\n",
              fl::fuzzylite::version().c_str(), samples, compared, cores, all_threads.c_str());
  std::printf("| system | rules | points | fuzzylite us/sample | evalfls 1 thread us/sample | "
              "ratio | evalfls all threads us/sample | ratio | all / (threads x one) | "
              "independent calls / (threads x one) | max difference |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");

  fl::fuzzylite::setMachEps(0.0);
  bool agree = true;
  for (const Row &row : rows) {
    const Value system = ovrin::bench::example_system(row.system);
    const int points = ovrin::bench::is_mamdani(system) ? row.points : 1001;
    const Value x = ovrin::bench::random_samples(system, samples);
    auto engine = fuzzylite_engine(system, points);

    double fl_seconds = 1e300, one_seconds = 0, all_seconds = 0;
    std::vector<double> theirs;
    for (int k = 0; k < 3; ++k) {  // best of three, as for evalfls
      double seconds = 0;
      theirs = run_fuzzylite(*engine, x, compared, seconds);
      fl_seconds = std::min(fl_seconds, seconds);
    }
    setenv("OVRIN_THREADS", "1", 1);
    const std::vector<double> ours = run_evalfls(system, x, points, 3, one_seconds);
    setenv("OVRIN_THREADS", all_threads.c_str(), 1);
    const std::vector<double> ours_all = run_evalfls(system, x, points, 5, all_seconds);

    const int nout = static_cast<int>(engine->numberOfOutputVariables());
    double worst = 0;
    for (int o = 0; o < nout; ++o)
      for (int s = 0; s < compared; ++s) {
        const double a = ours[static_cast<std::size_t>(o) * samples + s];
        const double b = theirs[static_cast<std::size_t>(o) * compared + s];
        const double d = std::fabs(a - b) / std::max(1.0, std::fabs(b));
        if (!(d <= 1e-12)) {
          if (agree)
            std::fprintf(stderr, "%s, %d points, sample %d: evalfls %.17g, fuzzylite %.17g\n",
                         row.system, points, s, a, b);
          agree = false;
        }
        if (d > worst || std::isnan(d)) worst = d;
      }
    if (ours != ours_all) {
      std::fprintf(stderr, "%s: one thread and all threads disagree\n", row.system);
      agree = false;
    }

    const double fl_us = fl_seconds / compared * 1e6;
    const double one_us = one_seconds / samples * 1e6;
    const double all_us = all_seconds / samples * 1e6;
    const int threads = std::max(1, std::atoi(all_threads.c_str()));
    const double ceiling = independent_speedup(system, samples, points, threads);
    std::printf("| %s | %d | %s | %.3f | %.4f | %.1f | %.4f | %.1f | %.2f | %.2f | %.1e |\n",
                row.system,
                system.field("rule")->rows(),
                ovrin::bench::is_mamdani(system) ? std::to_string(points).c_str() : "-",
                fl_us, one_us, fl_us / one_us, all_us, fl_us / all_us,
                one_us / all_us / threads, ceiling / threads, worst);
  }
  if (setting) setenv("OVRIN_THREADS", setting, 1); else unsetenv("OVRIN_THREADS");
  std::printf("\nIndependent calls: as many one-thread calls of the fast evaluator as there are "
              "threads, all at once, each on the whole sample set; what they get through "
              "together is the most a split of one call can reach on this machine right now.\n");
  return agree ? 0 : 1;
}
