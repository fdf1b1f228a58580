// Generated C code against evalfls: for the example systems and a seeded set
// of random ones, the code compiled by gcc and clang as C99, by g++ as C++
// and by gcc with the address and undefined-behaviour sanitizers returns,
// sample by sample, evalfls's bits (outputs and firing strengths) or the
// code of evalfls's message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <random>
#include <sstream>
#include <stdexcept>

#include "c_generator.h"
#include "compiled_batch.h"
#include "embedded_host_answer.h"
#include "failure_codes.h"
#include "formats/fis_system.h"
#include "formats/json_system.h"
#include "host_system.h"
#include "ovrin.h"
#include "ovrin/host.h"
#include "random_systems.h"

namespace ovrin::codegen::testing {
namespace {

using host::Value;

constexpr int kRandomSystems = 160;
constexpr int kSamplesPerSystem = 48;

struct Compiler {
  std::string name;
  std::string command;  // followed by the output and the source
};

void PrintTo(const Compiler &c, std::ostream *os) { *os << c.name; }

const std::vector<Compiler> &compilers() {
  static const std::vector<Compiler> list{
      {"gcc", "gcc -std=c99 -O2 -Wall -Wextra -pedantic -Werror -ffp-contract=off"},
      {"clang", "clang -std=c99 -O2 -Wall -Wextra -pedantic -Werror -ffp-contract=off"},
      {"gxx", "g++ -x c++ -std=c++17 -O2 -Wall -Wextra -pedantic -Werror -ffp-contract=off"},
      // Every array index and arithmetic step checked while it runs.
      {"gcc_sanitized", "gcc -std=c99 -O1 -Wall -Wextra -pedantic -Werror -ffp-contract=off "
                        "-fsanitize=address,undefined -fno-sanitize-recover=all"},
  };
  return list;
}

// What evalfls gives for one sample: its outputs and strengths, or the code
// of its message.
struct Expected {
  int code = 0;
  std::string message;
  std::vector<double> outputs;
  std::vector<double> firing;
};

struct Case {
  std::string label;
  BatchCase batch;
  std::vector<Expected> expected;
};

struct Suite {
  // The generated files stay for a look when OVRIN_KEEP_CODEGEN is set.
  ~Suite() {
    if (!folder.empty() && !std::getenv("OVRIN_KEEP_CODEGEN")) std::filesystem::remove_all(folder);
  }
  std::string folder;
  std::vector<Case> cases;
};

// Samples inside and outside the input ranges, on the terms' breakpoints,
// and a NaN now and then.
std::vector<double> samples_for(std::mt19937_64 &rng, const std::vector<double> &lower,
                                const std::vector<double> &upper, const std::vector<double> &breakpoints,
                                int count) {
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<double> samples;
  for (int s = 0; s < count; ++s)
    for (std::size_t i = 0; i < lower.size(); ++i) {
      const double w = upper[i] - lower[i];
      const double u = unit(rng);
      double v = lower[i] + unit(rng) * w;
      if (u < 0.2) v = lower[i] - w + unit(rng) * 3 * w;  // outside, often
      if (u > 0.9 && !breakpoints.empty())
        v = breakpoints[static_cast<std::size_t>(unit(rng) * static_cast<double>(breakpoints.size())) % breakpoints.size()];
      if (u > 0.98) v = std::nan("");
      samples.push_back(v);
    }
  return samples;
}

Value sample_matrix(const std::vector<double> &samples, std::size_t first, std::size_t count, int nin) {
  std::vector<double> column_major(count * static_cast<std::size_t>(nin));
  for (std::size_t s = 0; s < count; ++s)
    for (int i = 0; i < nin; ++i)
      column_major[static_cast<std::size_t>(i) * count + s] = samples[(first + s) * static_cast<std::size_t>(nin) + static_cast<std::size_t>(i)];
  return Value::real(static_cast<int>(count), nin, column_major);
}

// evalfls on all samples at once; where that fails, sample by sample, so
// that each sample gets the failure evalfls reports for it alone.
std::vector<Expected> evalfls_results(host::Host &host, const Value &system, const Value &resolution,
                                      const BatchCase &c) {
  const std::size_t count = c.samples.size() / static_cast<std::size_t>(c.nin);
  auto outputs_of = [&](const host::CallResult &r, std::size_t rows, std::vector<Expected> &out) {
    const Value &y = r.output(0);
    const Value &f = r.output(1);
    for (std::size_t s = 0; s < rows; ++s) {
      Expected e;
      for (int o = 0; o < c.nout; ++o) e.outputs.push_back(y.at(static_cast<int>(s), o));
      for (int k = 0; k < c.nrules; ++k) e.firing.push_back(f.at(static_cast<int>(s), k));
      out.push_back(e);
    }
  };
  std::vector<Expected> expected;
  const auto all = host.call("evalfls", {sample_matrix(c.samples, 0, count, c.nin), system, resolution}, 2);
  if (all.ok()) {
    outputs_of(all, count, expected);
    return expected;
  }
  for (std::size_t s = 0; s < count; ++s) {
    const auto one = host.call("evalfls", {sample_matrix(c.samples, s, 1, c.nin), system, resolution}, 2);
    if (one.ok()) {
      outputs_of(one, 1, expected);
    } else {
      Expected e;
      e.message = one.messages.empty() ? "" : one.messages.front().text;
      e.code = failure_of_message(e.message);
      if (e.code == kOk) e.code = -1;  // a message without a code: the comparison fails
      expected.push_back(e);
    }
  }
  return expected;
}

void write_text(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

// How a Mamdani system's consequent sets reach the code: graded at run time
// knowing nothing (as from a caller without the library), graded at run time
// knowing where the library's grades are 0 (the command's default), or read
// from constant tables.
enum class Sets { Unknown, Known, Tables };

const char *label_of(Sets sets) {
  return sets == Sets::Unknown ? "" : sets == Sets::Known ? " (sets known)" : " (tables)";
}

// Generates one system, with a header, and computes evalfls's results.
void add_case(Suite &suite, host::Host &host, const std::string &label, const Value &system,
              const std::vector<std::int32_t> &resolution, Sets sets, std::vector<double> samples) {
  const auto encoded_call = host.call("flsencode", {system}, 7);
  ASSERT_TRUE(encoded_call.ok()) << label << ": " << encoded_call.messages.front().text;
  std::vector<Value> encoded;
  for (int k = 0; k < 7; ++k) encoded.push_back(encoded_call.output(static_cast<std::size_t>(k)));
  const CodegenSystem s = codegen_system(system, encoded, label);

  Case c;
  c.label = label;
  c.batch.function = "sys" + std::to_string(suite.cases.size());
  c.batch.nin = s.nin;
  c.batch.nout = s.nout;
  c.batch.nrules = s.nrules;
  c.batch.samples = std::move(samples);
  ASSERT_TRUE(s.nin <= 16 && s.nout <= 16 && s.nrules <= 64) << label << ": beyond the test program's buffers";

  CodegenOptions options;
  options.function = c.batch.function;
  options.header = c.batch.function + ".h";
  options.resolution = resolution;
  options.constant_tables = sets == Sets::Tables && !s.takagi_sugeno();
  if (sets != Sets::Unknown && !s.takagi_sugeno())
    options.tables = consequent_tables(
        [&](const std::string &name, std::vector<Value> args) { return answer_of(host.call(name, std::move(args))); }, s,
        resolution);
  const GeneratedCode code = generate_c(s, options);
  write_text(suite.folder + "/" + c.batch.function + ".c", code.source);
  write_text(suite.folder + "/" + c.batch.function + ".h", code.header);

  std::vector<double> r(resolution.begin(), resolution.end());
  c.expected = evalfls_results(host, system, Value::row(r), c.batch);
  suite.cases.push_back(std::move(c));
}

std::vector<double> uniform_samples(std::mt19937_64 &rng, const Value &system, int count) {
  std::vector<double> lower, upper;
  for (const Value &var : system.field("input")->items()) {
    lower.push_back(var.field("range")->reals()[0]);
    upper.push_back(var.field("range")->reals()[1]);
  }
  return samples_for(rng, lower, upper, {}, count);
}

// Systems written for one failure each, which random systems rarely meet.
const char *const kHandWritten[] = {
    // A negated constant consequent of -2 under the sugeno complement with
    // lambda 0.5: 1 + 0.5 * -2 is 0 at every point.
    R"({"name": "sugeno pole", "type": "m", "SNorm": "max", "TNorm": "min", "Comp": "sugeno",
        "CompPar": 0.5, "ImpMethod": "min", "AggMethod": "max", "defuzzMethod": "centroide",
        "input": [{"name": "x", "range": [0, 1], "mf": [{"name": "a", "type": "trimf", "par": [0, 0.5, 1]}]}],
        "output": [{"name": "y", "range": [0, 1], "mf": [{"name": "c", "type": "constant", "par": [-2]},
                                                        {"name": "t", "type": "trimf", "par": [0, 0.5, 1]}]}],
        "rule": [[1, 2, 1, 1], [1, -1, 1, 1]]})",
    // The Einstein product of 2 (an absent input under connective 2) and 0.
    R"({"name": "einstein pole", "type": "m", "SNorm": "max", "TNorm": "eprod", "Comp": "one",
        "ImpMethod": "prod", "AggMethod": "sum", "defuzzMethod": "bisector",
        "input": [{"name": "x", "range": [0, 1], "mf": [{"name": "a", "type": "trimf", "par": [0, 0.5, 1]}]},
                  {"name": "z", "range": [0, 1], "mf": [{"name": "b", "type": "trimf", "par": [0, 0.5, 1]}]}],
        "output": [{"name": "y", "range": [0, 1], "mf": [{"name": "t", "type": "trimf", "par": [0, 0.5, 1]}]}],
        "rule": [[0, 1, 1, 2, 1]]})",
    // A Takagi-Sugeno output no rule reaches: 0 / 0.
    R"({"name": "unreached", "type": "ts", "SNorm": "max", "TNorm": "min", "Comp": "one",
        "defuzzMethod": "waver",
        "input": [{"name": "x", "range": [0, 1], "mf": [{"name": "a", "type": "gaussmf", "par": [0.5, 0.2]}]}],
        "output": [{"name": "y", "range": [0, 1], "mf": [{"name": "c", "type": "linear", "par": [2, 1]}]},
                   {"name": "w", "range": [0, 1], "mf": [{"name": "d", "type": "constant", "par": [1]}]}],
        "rule": [[1, 1, 0, 1, 0.5]]})",
};

Suite build_suite() {
  Suite suite;
  suite.folder = ::testing::TempDir() + "ovrin_codegen_" + std::to_string(getpid());
  std::filesystem::create_directories(suite.folder);
  host::Host host(&libovrin_);
  std::mt19937_64 rng(20261224);

  const std::string examples = std::string(OVRIN_SOURCE_DIR) + "/examples/";
  for (const char *name : {"tipper.json", "tipper.fis", "controller25.json", "sugeno.json"}) {
    const std::string path = examples + name;
    const Value system = std::string(name).ends_with(".fis") ? formats::read_system_fis(path)
                                                            : formats::read_system_json(path);
    const int nout = static_cast<int>(system.field("output")->items().size());
    for (const Sets sets : {Sets::Unknown, Sets::Known, Sets::Tables}) {
      if (sets != Sets::Unknown && std::string(name) == "sugeno.json") continue;
      add_case(suite, host, std::string(name) + label_of(sets), system,
               std::vector<std::int32_t>(static_cast<std::size_t>(nout), sets == Sets::Tables ? 101 : 1001), sets,
               uniform_samples(rng, system, sets == Sets::Unknown ? 2000 : 500));
    }
  }
  // The tipper with each parameter evalfls refuses once a rule uses it: of
  // an operator, of an antecedent's shape, of a consequent's shape.
  std::stringstream tipper;
  tipper << std::ifstream(examples + "tipper.json").rdbuf();
  for (const auto &[from, to] : std::vector<std::pair<std::string, std::string>>{
           {"\"Comp\": \"one\", \"CompPar\": 0", "\"Comp\": \"yager\", \"CompPar\": 0"},
           {"\"Comp\": \"one\", \"CompPar\": 0", "\"Comp\": \"sugeno\", \"CompPar\": -1"},
           {"\"TNorm\": \"min\", \"TNormPar\": 0", "\"TNorm\": \"dubois\", \"TNormPar\": 1.5"},
           {"\"TNorm\": \"min\", \"TNormPar\": 0", "\"TNorm\": \"yager\", \"TNormPar\": -1"},
           {"\"SNorm\": \"max\", \"SNormPar\": 0", "\"SNorm\": \"dubois\", \"SNormPar\": -0.5"},
           {"\"SNorm\": \"max\", \"SNormPar\": 0", "\"SNorm\": \"yager\", \"SNormPar\": 0"},
           {"\"trimf\", \"par\": [2, 5, 8]", "\"trimf\", \"par\": [5, 5, 8]"},
           {"\"trimf\", \"par\": [2, 5, 8]", "\"trapmf\", \"par\": [2, 5, 4, 8]"},
           {"\"trimf\", \"par\": [2, 5, 8]", "\"gaussmf\", \"par\": [5, 0]"},
           {"\"trimf\", \"par\": [2, 5, 8]", "\"gauss2mf\", \"par\": [4, 1, 6, -0]"},
           {"\"trimf\", \"par\": [2, 5, 8]", "\"gbellmf\", \"par\": [5, 0, 2]"},
           {"\"trimf\", \"par\": [10, 15, 20]", "\"gbellmf\", \"par\": [15, 0, 2]"}}) {
    std::string text = tipper.str();
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error("tipper.json changed: " + from);
    text.replace(at, from.size(), to);
    add_case(suite, host, "tipper with " + to, formats::parse_system_json(text, "tipper"), {11}, Sets::Known,
             samples_for(rng, {0, 0}, {10, 10}, {}, 4));
  }
  int hand = 0;
  for (const char *json : kHandWritten) {
    const Value system = formats::parse_system_json(json, "hand-written");
    const int nout = static_cast<int>(system.field("output")->items().size());
    for (const Sets sets : {Sets::Unknown, Sets::Known, Sets::Tables})
      add_case(suite, host, "hand-written " + std::to_string(++hand), system,
               std::vector<std::int32_t>(static_cast<std::size_t>(nout), 11), sets,
               uniform_samples(rng, system, 8));
  }
  const std::vector<std::int32_t> resolutions{1, 2, 3, 7, 51, 101, 1001};
  for (int k = 0; k < kRandomSystems; ++k) {
    const RandomSystem r = random_system(rng, k);
    const Value system = formats::parse_system_json(r.json, "random");
    std::vector<std::int32_t> resolution;
    for (int o = 0; o < r.nout; ++o)
      resolution.push_back(resolutions[std::uniform_int_distribution<std::size_t>(0, resolutions.size() - 1)(rng)]);
    add_case(suite, host, "random " + std::to_string(k) + ":\n" + r.json, system, resolution,
             std::array{Sets::Unknown, Sets::Known, Sets::Tables}[static_cast<std::size_t>(k % 3)],
             samples_for(rng, r.lower, r.upper, r.breakpoints, kSamplesPerSystem));
  }

  std::vector<BatchCase> batch;
  for (const auto &c : suite.cases) batch.push_back(c.batch);
  write_text(suite.folder + "/batch.c", batch_program(batch));
  write_samples(suite.folder + "/samples.bin", batch);
  return suite;
}

// Compiles the batch with one compiler and runs it: per case, per sample,
// what the generated code returned. Throws with the compiler's messages.
// Each compiler is run by the test that needs it, so that the tests of the
// different compilers can run side by side.
std::vector<std::vector<SampleResult>> compiled_results(const Suite &suite, const Compiler &cc) {
  std::vector<BatchCase> batch;
  for (const auto &c : suite.cases) batch.push_back(c.batch);
  const std::string base = suite.folder + "/" + cc.name;
  const std::string build = "cd '" + suite.folder + "' && " + cc.command + " -o '" + base + ".exe' batch.c -lm > '" +
                            base + ".log' 2>&1";
  if (std::system(build.c_str()) != 0) {
    std::stringstream log;
    log << std::ifstream(base + ".log").rdbuf();
    throw std::runtime_error(cc.name + " refused the generated code:\n" + log.str().substr(0, 4000));
  }
  const std::string run = "'" + base + ".exe' '" + suite.folder + "/samples.bin' '" + base + ".out'";
  if (std::system(run.c_str()) != 0) throw std::runtime_error("the program built by " + cc.name + " failed");
  return read_results(base + ".out", batch);
}

const Suite &suite() {
  static const Suite built = build_suite();
  return built;
}

// Equal bits; NaN matches NaN (its payload is not part of the contract).
bool same(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class GeneratedCodeTest : public ::testing::TestWithParam<Compiler> {};

TEST_P(GeneratedCodeTest, CompilesAndGivesEvalflsBitsAndFailures) {
  const Suite &s = suite();
  const std::string &name = GetParam().name;
  std::vector<std::vector<SampleResult>> results;
  try {
    results = compiled_results(s, GetParam());
  } catch (const std::exception &e) {
    FAIL() << e.what();
  }
  ASSERT_EQ(results.size(), s.cases.size()) << "the program's results are short";
  int mismatches = 0;
  std::size_t samples = 0, failures = 0;
  for (std::size_t k = 0; k < s.cases.size() && mismatches < 5; ++k) {
    const Case &c = s.cases[k];
    const auto &got = results[k];
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size() && mismatches < 5; ++i) {
      const Expected &e = c.expected[i];
      const SampleResult &g = got[i];
      ++samples;
      std::ostringstream where;
      where << c.label << "\nsample " << i << ":";
      for (int v = 0; v < c.batch.nin; ++v)
        where << " " << std::hexfloat << c.batch.samples[i * static_cast<std::size_t>(c.batch.nin) + static_cast<std::size_t>(v)];
      if (g.code != e.code) {
        ADD_FAILURE() << where.str() << "\nreturned " << g.code << ", evalfls: \"" << e.message << "\"";
        ++mismatches;
        continue;
      }
      if (e.code != 0) {
        ++failures;
        // The firing entry fails alike, or succeeds when the failure is a later one.
        EXPECT_TRUE(g.firing_code == 0 || g.firing_code == e.code) << where.str();
        // The failing output and those after it are untouched; every output
        // when the rules could not be fired.
        for (std::size_t o = 0; o < g.outputs.size(); ++o)
          if (g.firing_code != 0 || o + 1 == g.outputs.size()) {
            EXPECT_TRUE(same(g.outputs[o], kUntouched)) << where.str() << "\noutput " << o + 1 << " written";
          }
        continue;
      }
      EXPECT_EQ(g.firing_code, 0) << where.str();
      for (std::size_t o = 0; o < e.outputs.size(); ++o)
        if (!same(g.outputs[o], e.outputs[o])) {
          ADD_FAILURE() << where.str() << "\noutput " << o + 1 << ": " << std::hexfloat << g.outputs[o]
                        << ", evalfls " << e.outputs[o];
          ++mismatches;
        }
      for (std::size_t r = 0; r < e.firing.size(); ++r)
        if (!same(g.firing[r], e.firing[r])) {
          ADD_FAILURE() << where.str() << "\nrule " << r + 1 << ": " << std::hexfloat << g.firing[r]
                        << ", evalfls " << e.firing[r];
          ++mismatches;
        }
    }
  }
  // Every code evalfls can reach occurs; a sum of grades in [0, 1] never
  // makes the Einstein s-norm's denominator vanish.
  std::set<int> met;
  for (const Case &c : s.cases)
    for (const Expected &e : c.expected) met.insert(e.code);
  for (const auto &entry : failure_table())
    if (entry.code != kEinsteinSNormPole) {
      EXPECT_TRUE(met.count(entry.code)) << entry.suffix << " never met";
    }
  // Both kinds of result must occur, or the comparison proves little.
  EXPECT_GT(failures, samples / 50);
  EXPECT_LT(failures, samples / 2);
  std::cout << name << ": " << s.cases.size() << " systems, " << samples << " samples, " << failures
            << " of them failures\n";
}

INSTANTIATE_TEST_SUITE_P(Compilers, GeneratedCodeTest, ::testing::ValuesIn(compilers()),
                         [](const auto &param_info) { return param_info.param.name; });

}  // namespace
}  // namespace ovrin::codegen::testing
