// Our FLL and FCL files against fuzzylite's own readers and writers: the
// files we write of the example systems and of random systems of the
// semantics both share (peers/shared_semantics_system.h) are read by
// fuzzylite and evaluated to our outputs; fuzzylite's exports of the same
// systems, built independently in fuzzylite (bench/peers/fuzzylite_system.h),
// are read here and evaluated to fuzzylite's outputs. Grids are aligned as in
// the agreement test: fuzzylite's output range widened by half a step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench_systems.h"
#include "formats/fcl_system.h"
#include "formats/fll_system.h"
#include "peers/fuzzylite_system.h"
#include "peers/shared_semantics_system.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

constexpr double kTolerance = 1e-9;

class FuzzyliteFiles : public ::testing::Test {
 protected:
  // Exact comparisons inside fuzzylite, and its writers' numbers to the
  // last bit (it writes 3 decimals by default).
  static void SetUpTestSuite() {
    fl::fuzzylite::setMachEps(0.0);
    fl::fuzzylite::setDecimals(17);
  }
};

struct Case {
  std::string label;
  Value system;
  int points;  // Mamdani grid points; 0 for Takagi-Sugeno
};

// The random systems name every variable "in" or "out" and every term
// "term"; the files refer to them by name, so each gets its own.
Value named(Value system) {
  int count = 0;
  for (const char *kind : {"input", "output"})
    for (Value &v : system.field(kind)->items()) {
      v.set_field("name", Value::string("v" + std::to_string(++count)));
      int k = 0;
      for (Value &m : v.field("mf")->items())
        m.set_field("name", Value::string("t" + std::to_string(++k)));
    }
  return system;
}

std::vector<Case> cases() {
  std::vector<Case> all{{"tipper", bench::example_system("tipper"), 241},
                        {"controller25", bench::example_system("controller25"), 257},
                        {"sugeno", bench::example_system("sugeno"), 0}};
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    SharedSemanticsSystem s = shared_semantics_system(seed);
    all.push_back({"seed " + std::to_string(seed), named(std::move(s.description)), s.points});
  }
  return all;
}

Value samples_for(const Value &system, std::uint64_t seed) {
  Value uniform = bench::random_samples(system, 100, seed);
  std::vector<double> x = uniform.reals();
  for (std::size_t k = 1; k < x.size(); k += 2) x[k] = std::round(x[k] * 8) / 8;
  return Value::real(uniform.rows(), uniform.cols(), std::move(x));
}

// fuzzylite's integral defuzzifiers on evalfls's grid of `points`.
void align(fl::Engine &engine, int points) {
  for (fl::OutputVariable *v : engine.outputVariables()) {
    auto *d = dynamic_cast<fl::IntegralDefuzzifier *>(v->getDefuzzifier());
    if (d == nullptr) continue;
    const double lo = v->getMinimum(), hi = v->getMaximum();
    const double half_step = (hi - lo) / (points - 1) / 2.0;
    v->setRange(lo - half_step, hi + half_step);
    d->setResolution(points);
    v->setDefaultValue(fl::nan);
  }
}

::testing::AssertionResult agree(const std::vector<double> &ours, const std::vector<double> &theirs,
                                 int rows) {
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const double a = ours[k], b = theirs[k];
    if (std::fabs(a - b) <= kTolerance * std::max(1.0, std::fabs(b))) continue;
    char text[128];
    std::snprintf(text, sizeof text, "ours %.17g, fuzzylite %.17g", a, b);
    return ::testing::AssertionFailure()
           << "sample " << k % static_cast<std::size_t>(rows) + 1 << ", output "
           << k / static_cast<std::size_t>(rows) + 1 << ": " << text;
  }
  return ::testing::AssertionSuccess();
}

std::vector<double> evalfls_outputs(const Value &system, const Value &x, int points) {
  const CallResult r = call("evalfls", {x, system, Value::scalar(points > 0 ? points : 1001)});
  EXPECT_TRUE(succeeded(r));
  return r.ok() ? r.output(0).reals() : std::vector<double>{};
}

struct Language {
  const char *name;
  std::function<std::string(const Value &)> write;
  std::function<Value(const std::string &)> read;
  std::function<fl::Engine *(const std::string &)> their_read;
  std::function<std::string(const fl::Engine &)> their_write;
};

const std::vector<Language> &languages() {
  static const std::vector<Language> all{
      {"FLL", [](const Value &s) { return formats::write_system_fll(s, "system"); },
       [](const std::string &t) { return formats::parse_system_fll(t, "fuzzylite.fll"); },
       [](const std::string &t) { return fl::FllImporter().fromString(t); },
       [](const fl::Engine &e) { return fl::FllExporter().toString(&e); }},
      {"FCL", [](const Value &s) { return formats::write_system_fcl(s, "system"); },
       [](const std::string &t) { return formats::parse_system_fcl(t, "fuzzylite.fcl"); },
       [](const std::string &t) { return fl::FclImporter().fromString(t); },
       [](const fl::Engine &e) { return fl::FclExporter().toString(&e); }},
  };
  return all;
}

// Mamdani systems also under the smallest and the largest of maximum, the
// other defuzzifications that convert. Through FLL only: fuzzylite reads an
// FCL point list as its Discrete term, which interpolates with another
// operation order, and a grade one unit in the last place off breaks a tie
// between maxima otherwise (tipper, lom: 16.625 here, 6.625 there).
std::vector<Case> with_each_method(std::vector<Case> all) {
  const std::size_t n = all.size();
  for (std::size_t k = 0; k < n; ++k)
    for (const char *method : {"som", "lom"}) {
      if (all[k].points == 0) continue;
      Case c = all[k];
      c.system.set_field("defuzzMethod", Value::string(method));
      c.label += std::string(", ") + method;
      all.push_back(std::move(c));
    }
  return all;
}

TEST_F(FuzzyliteFiles, FuzzyliteReadsWhatWeWrite) {
  for (const Language &language : languages())
    for (const Case &c :
         language.name == std::string("FLL") ? with_each_method(cases()) : cases()) {
      SCOPED_TRACE(std::string(language.name) + ", " + c.label);
      const std::string text = language.write(c.system);
      std::unique_ptr<fl::Engine> engine;
      try {
        engine.reset(language.their_read(text));
      } catch (const std::exception &e) {
        FAIL() << "fuzzylite refused the file: " << e.what() << "\n" << text;
      }
      std::string status;
      ASSERT_TRUE(engine->isReady(&status)) << status << "\n" << text;
      align(*engine, c.points);
      const Value x = samples_for(c.system, 11);
      ASSERT_TRUE(agree(evalfls_outputs(c.system, x, c.points),
                        peers::fuzzylite_outputs(*engine, x, x.rows()), x.rows()))
          << text;
    }
}

TEST_F(FuzzyliteFiles, WeReadWhatFuzzyliteWrites) {
  for (const Language &language : languages())
    for (const Case &c : cases()) {
      SCOPED_TRACE(std::string(language.name) + ", " + c.label);
      const auto engine = peers::fuzzylite_engine(c.system, c.points);
      const Value x = samples_for(c.system, 12);
      const std::vector<double> theirs = peers::fuzzylite_outputs(*engine, x, x.rows());
      // The export carries our ranges; the widening is fuzzylite's grid only.
      const auto &outputs = c.system.field("output")->items();
      for (std::size_t o = 0; o < outputs.size(); ++o) {
        const auto &r = outputs[o].field("range")->reals();
        engine->getOutputVariable(o)->setRange(r[0], r[1]);
      }
      const std::string text = language.their_write(*engine);
      Value ours;
      try {
        ours = language.read(text);
      } catch (const std::exception &e) {
        FAIL() << e.what() << "\n" << text;
      }
      ASSERT_TRUE(agree(evalfls_outputs(ours, x, c.points), theirs, x.rows())) << text;
    }
}

}  // namespace
}  // namespace ovrin::testing
