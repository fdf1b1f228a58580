// The example systems evaluated by fuzzylite and by evalfls, side by side.
//
//   ovrin_side_by_side [samples]
//   ovrin_side_by_side --per-call [samples]   (the one-sample table only)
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
// How each example is built in fuzzylite, and why the grids agree, is told
// in peers/fuzzylite_system.h. fuzzylite::macheps is set to 0, so that both
// sides compute the same sets with exact comparisons.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_systems.h"
#include "per_call_timing.h"
#include "fls/fast_engine.h"
#include "peers/fuzzylite_system.h"

namespace {

using ovrin::host::Value;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// fuzzylite on the first n rows: outputs column-major, and seconds taken.
std::vector<double> run_fuzzylite(fl::Engine &engine, const Value &x, int n, double &seconds) {
  const auto start = Clock::now();
  std::vector<double> y = ovrin::peers::fuzzylite_outputs(engine, x, n);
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

// One sample per call, on one thread: the block and flsengine_ at the
// block's 1001 points, evalfls through the host; fuzzylite's time per
// sample from the batch rows above (it evaluates one sample at a time
// anyway).
void print_per_call(const std::map<std::string, double> &fuzzylite_us) {
  setenv("OVRIN_THREADS", "1", 1);
  constexpr int kCalls = 2000;
  std::printf("\nOne sample per call, one thread, us per call (min / median of 7 interleaved "
              "rounds of %d calls):\n\n", kCalls);
  std::printf("| system | points | caller | fuzzylite us/sample | ovrin min | ovrin median | "
              "ratio (median) |\n|---|---:|---|---:|---:|---:|---:|\n");
  struct PerCallRow {
    const char *system;
    int points;
  };
  for (const PerCallRow row : {PerCallRow{"tipper", 101}, PerCallRow{"controller25", 1001},
                               PerCallRow{"sugeno", 1001}}) {
    const Value system = ovrin::bench::example_system(row.system);
    const Value x = ovrin::bench::random_samples(system, kCalls);
    ovrin::bench::EngineCall one(system, 1, 1001);
    ovrin::blocks::BlockParameters p = ovrin::bench::block_parameters(system);
    int nrpar = static_cast<int>(p.rpar.size()), nipar = static_cast<int>(p.ipar.size());
    int nu = one.e.nin, ny = one.e.nout, zero = 0;
    double t = 0;
    std::vector<std::vector<double>> rows(kCalls);
    for (int k = 0; k < kCalls; ++k) rows[static_cast<std::size_t>(k)] = ovrin::bench::sample_row(x, k);
    std::vector<double> y(static_cast<std::size_t>(ny));
    auto block = [&](int k) {
      int flag = 1;
      sfls_(&flag, &zero, &t, nullptr, nullptr, &zero, nullptr, &zero, nullptr, &zero,
            p.rpar.data(), &nrpar, p.ipar.data(), &nipar, rows[static_cast<std::size_t>(k)].data(),
            &nu, y.data(), &ny);
    };
    auto engine = [&](int k) { one.flsengine(rows[static_cast<std::size_t>(k)].data()); };
    const Value points = Value::scalar(row.points);
    // As in a host loop over samples, every call takes the same description
    // and a new sample row: the rows are made outside the clock and swapped
    // in, and the embedded host's C++ copies of the arguments are never
    // freed on the clock (Scilab's values are on its stack already).
    std::vector<Value> sample_rows(kCalls);
    for (int k = 0; k < kCalls; ++k)
      sample_rows[static_cast<std::size_t>(k)] =
          Value::real(1, x.cols(), rows[static_cast<std::size_t>(k)]);
    std::vector<Value> call_args{Value(), system, points};
    auto evalfls = [&](int k) {
      std::swap(call_args[0], sample_rows[static_cast<std::size_t>(k)]);
      ovrin::bench::embedded_host().call_on("evalfls", call_args, 1);
      std::swap(call_args[0], sample_rows[static_cast<std::size_t>(k)]);
    };
    std::vector<ovrin::bench::MinMedian> block_t, engine_t, evalfls_t;
    for (int round = 0; round < 7; ++round) {
      const auto r = ovrin::bench::time_per_call({block, engine, evalfls}, kCalls, 1);
      block_t.push_back(r[0]), engine_t.push_back(r[1]), evalfls_t.push_back(r[2]);
    }
    auto summary = [](std::vector<ovrin::bench::MinMedian> v) {
      std::sort(v.begin(), v.end(), [](auto a, auto b) { return a.min < b.min; });
      return ovrin::bench::MinMedian{v.front().min, v[v.size() / 2].min};
    };
    const bool mamdani = ovrin::bench::is_mamdani(system);
    const auto fl = [&](int pts) {
      const auto it = fuzzylite_us.find(std::string(row.system) + "/" + std::to_string(pts));
      return it == fuzzylite_us.end() ? 0.0 : it->second;
    };
    const struct {
      const char *caller;
      int points;
      ovrin::bench::MinMedian t;
    } lines[] = {{"sfls_ (block step)", 1001, summary(block_t)},
                 {"flsengine_", 1001, summary(engine_t)},
                 {"evalfls via host", row.points, summary(evalfls_t)}};
    for (const auto &l : lines) {
      const double theirs = fl(mamdani ? l.points : 1001);
      std::printf("| %s | %s | %s | %.3f | %.3f | %.3f | %.1f |\n", row.system,
                  mamdani ? std::to_string(l.points).c_str() : "-", l.caller, theirs, l.t.min,
                  l.t.median, theirs / l.t.median);
    }
  }
}

}  // namespace

// fuzzylite's microseconds per sample on the systems and points of the
// one-sample table, best of three on `compared` samples, for a run of that
// table alone.
std::map<std::string, double> fuzzylite_per_sample(int compared) {
  std::map<std::string, double> us;
  fl::fuzzylite::setMachEps(0.0);
  for (const auto &[name, points] : {std::pair<const char *, int>{"tipper", 101}, {"tipper", 1001},
                                     {"controller25", 1001}, {"sugeno", 1001}}) {
    const Value system = ovrin::bench::example_system(name);
    const Value x = ovrin::bench::random_samples(system, compared);
    auto engine = ovrin::peers::fuzzylite_engine(system, points);
    double best = 1e300;
    for (int k = 0; k < 3; ++k) {
      double seconds = 0;
      run_fuzzylite(*engine, x, compared, seconds);
      best = std::min(best, seconds);
    }
    us[std::string(name) + "/" + std::to_string(points)] = best / compared * 1e6;
  }
  return us;
}

int main(int argc, char **argv) {
  if (argc > 1 && std::string(argv[1]) == "--per-call") {
    const int compared = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10000;
    print_per_call(fuzzylite_per_sample(compared));
    return 0;
  }
  const int samples = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int compared = std::min(samples, 10000);  // rows fuzzylite evaluates
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const char *setting = std::getenv("OVRIN_THREADS");
  const std::string all_threads = setting ? setting : std::to_string(cores);

  struct Row {
    const char *system;
    int points;
  };
  const Row rows[] = {{"tipper", 101},         {"tipper", 1001}, {"controller25", 101},
                      {"controller25", 1001}, {"sugeno", 0},    {"gauss_trap81", 1001}};
  std::map<std::string, double> fuzzylite_us;  // per sample, by system and points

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
    auto engine = ovrin::peers::fuzzylite_engine(system, points);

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
    fuzzylite_us[std::string(row.system) + "/" + std::to_string(points)] = fl_us;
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
  print_per_call(fuzzylite_us);
  if (setting) setenv("OVRIN_THREADS", setting, 1); else unsetenv("OVRIN_THREADS");
  std::printf("\nIndependent calls: as many one-thread calls of the fast evaluator as there are "
              "threads, all at once, each on the whole sample set; what they get through "
              "together is the most a split of one call can reach on this machine right now.\n");
  return agree ? 0 : 1;
}
