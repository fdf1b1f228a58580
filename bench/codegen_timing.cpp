// Generated C code against the fast evaluator (and fuzzylite, when built
// with it) on the example systems: time per sample and object code size.
//
//   ovrin_codegen_timing [samples]
//
// Each example is generated twice for Mamdani systems (consequent sets
// graded at run time, and read from constant tables), compiled with
// `cc -std=c99 -O2 -ffp-contract=off` into a shared object and loaded. The
// generated code runs one sample per call, as a controller would; the fast
// evaluator runs on one thread over all samples in one call. The program
// first checks that the generated code gives the fast evaluator's bits on
// every sample, and exits with status 1 where it does not.
#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench_systems.h"
#include "c_generator.h"
#include "embedded_host_answer.h"
#include "fls/fast_engine.h"
#include "host_system.h"
#ifdef OVRIN_WITH_FUZZYLITE
#include "peers/fuzzylite_system.h"
#endif

namespace {

using ovrin::host::Value;
using Clock = std::chrono::steady_clock;
using Entry = int (*)(const double *, double *);

constexpr int kPoints = 1001;
constexpr int kRepeats = 5;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Compiles the generated source into a shared object and an object file;
// returns the entry and, through `text_bytes`, the object's code and data.
Entry compile_and_load(const std::string &folder, const std::string &name, const std::string &source,
                       long &text_bytes) {
  const std::string c = folder + "/" + name + ".c";
  std::ofstream(c) << source;
  const std::string flags = "cc -std=c99 -O2 -ffp-contract=off";
  const std::string build = flags + " -fPIC -shared -o '" + folder + "/" + name + ".so' '" + c + "' -lm && " +
                            flags + " -c -o '" + folder + "/" + name + ".o' '" + c + "'";
  if (std::system(build.c_str()) != 0) throw std::runtime_error("cannot compile " + c);
  const std::string size = "size -B '" + folder + "/" + name + ".o' | tail -1";
  FILE *pipe = popen(size.c_str(), "r");
  long text = 0, data = 0, bss = 0;
  if (!pipe || std::fscanf(pipe, "%ld %ld %ld", &text, &data, &bss) != 3) text = -1;
  if (pipe) pclose(pipe);
  text_bytes = text + data;
  void *handle = dlopen((folder + "/" + name + ".so").c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(dlerror());
  return reinterpret_cast<Entry>(dlsym(handle, name.c_str()));
}

// Microseconds per sample of the generated entry, best of kRepeats; the
// outputs land in `y` (nsamples x nout, column-major).
double time_generated(Entry entry, const std::vector<double> &rows, int nin, int nout, int n,
                      std::vector<double> &y, bool &failed) {
  double best = 1e300;
  std::vector<double> out(static_cast<std::size_t>(nout));
  y.assign(static_cast<std::size_t>(n) * nout, 0);
  for (int k = 0; k < kRepeats; ++k) {
    failed = false;
    const auto start = Clock::now();
    for (int s = 0; s < n; ++s) {
      failed |= entry(rows.data() + static_cast<std::size_t>(s) * nin, out.data()) != 0;
      for (int o = 0; o < nout; ++o) y[static_cast<std::size_t>(o) * n + s] = out[static_cast<std::size_t>(o)];
    }
    best = std::min(best, seconds_since(start));
  }
  return best / n * 1e6;
}

double time_fast(ovrin::bench::EngineCall &call, int n) {
  double best = 1e300;
  for (int k = 0; k < kRepeats; ++k) {
    ovrin::bench::NoMessages sink;
    const auto start = Clock::now();
    ovrin::fls::run_engine_fast(call.e.view(), call.arrays(), sink, ovrin::fls::FastOptions{1, false});
    best = std::min(best, seconds_since(start));
    if (sink.failed) throw std::runtime_error("the fast evaluator failed");
  }
  return best / n * 1e6;
}

std::string fuzzylite_time(const Value &system, const Value &x, int n) {
#ifdef OVRIN_WITH_FUZZYLITE
  try {
    fl::fuzzylite::setMachEps(0.0);
    auto engine = ovrin::peers::fuzzylite_engine(system, kPoints);
    double best = 1e300;
    for (int k = 0; k < kRepeats; ++k) {
      const auto start = Clock::now();
      ovrin::peers::fuzzylite_outputs(*engine, x, n);
      best = std::min(best, seconds_since(start));
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", best / n * 1e6);
    return text;
  } catch (const std::exception &) {
    return "n/a";
  }
#else
  (void)system;
  (void)x;
  (void)n;
  return "n/a";
#endif
}

}  // namespace

int main(int argc, char **argv) {
  const int requested = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int samples = std::max(1, requested);
  const std::string folder = (std::filesystem::temp_directory_path() /
                              ("ovrin_codegen_timing_" + std::to_string(getpid()))).string();
  std::filesystem::create_directories(folder);
  std::printf("microseconds per sample over %d samples (Mamdani: %d points per output); generated\n"
              "code: one call per sample; fast evaluator: one call on one thread\n\n", samples, kPoints);
  std::printf("%-13s %-9s %10s %10s %10s %12s\n", "system", "sets", "generated", "fast", "fuzzylite",
              "object bytes");
  bool all_equal = true;
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    const Value system = ovrin::bench::example_system(name);
    ovrin::bench::EngineCall call(system, samples, kPoints);
    const double fast = time_fast(call, samples);
    const std::vector<double> expected = call.outputs;
    std::vector<Value> encoded;
    const auto r = ovrin::bench::embedded_host().call("flsencode", {system}, 7);
    for (int k = 0; k < 7; ++k) encoded.push_back(r.output(static_cast<std::size_t>(k)));
    const ovrin::codegen::CodegenSystem s = ovrin::codegen::codegen_system(system, encoded, std::string(name) + ".json");
    std::vector<double> rows(static_cast<std::size_t>(samples) * s.nin);
    for (int i = 0; i < s.nin; ++i)
      for (int k = 0; k < samples; ++k)
        rows[static_cast<std::size_t>(k) * s.nin + i] = call.x.reals()[static_cast<std::size_t>(i) * samples + k];
    const std::string peer = fuzzylite_time(system, call.x, samples);
    for (const bool tables : {false, true}) {
      if (tables && s.takagi_sugeno()) continue;
      ovrin::codegen::CodegenOptions options;
      options.function = std::string(name) + (tables ? "_tables" : "_sets");
      options.resolution.assign(static_cast<std::size_t>(s.nout), kPoints);
      options.constant_tables = tables;
      options.tables = ovrin::codegen::consequent_tables(
            [](const std::string &f, std::vector<Value> args) {
              return ovrin::codegen::answer_of(ovrin::bench::embedded_host().call(f, std::move(args)));
            },
            s, options.resolution);
      long bytes = 0;
      const Entry entry = compile_and_load(folder, options.function,
                                           ovrin::codegen::generate_c(s, options).source, bytes);
      std::vector<double> y;
      bool failed = false;
      const double generated = time_generated(entry, rows, s.nin, s.nout, samples, y, failed);
      for (std::size_t k = 0; k < y.size(); ++k)
        if (std::bit_cast<std::uint64_t>(y[k]) != std::bit_cast<std::uint64_t>(expected[k])) {
          std::printf("%s: sample %zu differs from the fast evaluator\n", options.function.c_str(),
                      k % static_cast<std::size_t>(samples));
          all_equal = false;
          break;
        }
      if (failed) all_equal = false;
      std::printf("%-13s %-9s %10.2f %10.2f %10s %12ld\n", name, s.takagi_sugeno() ? "-" : tables ? "tables" : "run time",
                  generated, fast, peer.c_str(), bytes);
    }
  }
  std::filesystem::remove_all(folder);
  std::printf("\n%s\n", all_equal ? "generated code and fast evaluator: the same bits on every sample"
                                   : "generated code and fast evaluator DIFFER");
  return all_equal ? 0 : 1;
}
