// One fast-evaluator call split over T threads against T independent
// one-thread processes doing the same work at the same time.
//
//   ovrin_threads_vs_processes [threads [samples [rounds]]]
//
// Defaults: every processor the process may use, 10^5 samples, 7 rounds,
// for controller25 at 1001 output points and the tipper at 101. Each
// process is forked before timing, evaluates all the samples on one thread
// (its own buffers, warmed by one call first) and waits at a pipe until all
// are released at once; T times the samples over the span from the first
// start to the last end is the processes' rate. (Each process is given the
// whole call, not a T-th of it: a share of the tipper takes a millisecond,
// less than the spread of their wake-ups on a busy machine.) Beside them,
// the same T one-thread calls on T threads of this process. Rounds are
// interleaved and the minimum of each is kept. The ratio is the split
// call's rate over the processes' rate: what one call gets of what the
// machine gives independent work. The load average before and after says
// what else ran.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_systems.h"
#include "fls/fast_engine.h"
#include "fls/fast_threads.h"

namespace {

using ovrin::bench::EngineCall;

double now_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Seconds of one fast-evaluator call on `threads` threads, as evalfls makes
// it when only the outputs are asked for.
double timed_call(EngineCall &call, int threads) {
  ovrin::bench::NoMessages sink;
  const ovrin::fls::EncodedSystem system = call.e.view();
  const double start = now_seconds();
  ovrin::fls::run_engine_fast(system, call.arrays(), sink, ovrin::fls::FastOptions{threads, false, false});
  const double seconds = now_seconds() - start;
  if (sink.failed) {
    std::fprintf(stderr, "the evaluation failed\n");
    std::exit(1);
  }
  return seconds;
}

// `count` processes, each evaluating `samples` samples on one thread, started
// together: the span from the first start to the last end.
double processes_span(const ovrin::host::Value &system, int count, int samples, int points) {
  int release[2], report[2];
  if (pipe(release) != 0 || pipe(report) != 0) {
    std::perror("pipe");
    std::exit(1);
  }
  std::vector<pid_t> children;
  for (int k = 0; k < count; ++k) {
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      std::exit(1);
    }
    if (pid == 0) {
      close(release[1]);
      close(report[0]);
      EngineCall call(system, samples, points);
      timed_call(call, 1);  // its pages touched, its allocations made
      const char ready = 'r';
      if (write(report[1], &ready, 1) != 1) _exit(1);
      char go = 0;
      if (read(release[0], &go, 1) != 1) _exit(1);
      double span[2];
      span[0] = now_seconds();
      timed_call(call, 1);
      span[1] = now_seconds();
      if (write(report[1], span, sizeof span) != static_cast<ssize_t>(sizeof span)) _exit(1);
      _exit(0);
    }
    children.push_back(pid);
  }
  close(release[0]);
  for (int k = 0; k < count; ++k) {
    char ready = 0;
    if (read(report[0], &ready, 1) != 1) std::exit(1);
  }
  const std::string go(static_cast<std::size_t>(count), 'g');
  if (write(release[1], go.data(), go.size()) != static_cast<ssize_t>(go.size())) std::exit(1);
  double first = 1e300, last = 0;
  for (int k = 0; k < count; ++k) {
    double span[2];
    std::size_t got = 0;
    while (got < sizeof span) {
      const ssize_t n = read(report[0], reinterpret_cast<char *>(span) + got, sizeof span - got);
      if (n <= 0) std::exit(1);
      got += static_cast<std::size_t>(n);
    }
    first = std::min(first, span[0]);
    last = std::max(last, span[1]);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);
  close(release[1]);
  close(report[0]);
  close(report[1]);
  return last - first;
}

// The same one-thread calls on `calls.size()` threads of this
// process, started together: the span of all of them.
double in_process_span(std::vector<EngineCall> &calls) {
  std::vector<std::thread> running;
  const double start = now_seconds();
  for (EngineCall &call : calls) running.emplace_back([&call] { timed_call(call, 1); });
  for (std::thread &t : running) t.join();
  return now_seconds() - start;
}

// Seconds to start and join `threads` threads that do nothing, as a split
// call starts its own: the least of 20 tries.
double thread_start(int threads) {
  double best = 1e300;
  for (int k = 0; k < 20; ++k) {
    auto nothing = [](int, std::int64_t) {};
    const double start = now_seconds();
    ovrin::fls::fast::run_tasks(threads, threads, nothing);
    best = std::min(best, now_seconds() - start);
  }
  return best;
}

}  // namespace

int main(int argc, char **argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : ovrin::fls::fast::thread_setting();
  const int samples = argc > 2 ? std::atoi(argv[2]) : 100000;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 7;
  if (threads < 1 || threads > ovrin::fls::fast::kMaxThreads || samples < 1 || rounds < 1) {
    std::fprintf(stderr, "usage: %s [threads [samples [rounds]]]\n", argv[0]);
    return 2;
  }
  std::printf("%d threads, %d samples, min of %d rounds; load average %s\n\n", threads, samples,
              rounds, load_average().c_str());
  std::printf("| system | points | one thread us/sample | %d threads us/sample | %d processes "
              "us/sample | %d calls in one process us/sample | threads / processes |\n"
              "|---|---:|---:|---:|---:|---:|---:|\n",
              threads, threads, threads);
  struct Case {
    const char *name;
    int points;
  };
  for (const Case c : {Case{"controller25", 1001}, Case{"tipper", 101}}) {
    const ovrin::host::Value system = ovrin::bench::example_system(c.name);
    std::vector<EngineCall> calls;
    for (int k = 0; k < threads; ++k) calls.emplace_back(system, samples, c.points);
    for (EngineCall &call : calls) timed_call(call, 1);
    timed_call(calls.front(), threads);
    double one = 1e300, split = 1e300, forked = 1e300, in_process = 1e300;
    for (int r = 0; r < rounds; ++r) {
      one = std::min(one, timed_call(calls.front(), 1));
      split = std::min(split, timed_call(calls.front(), threads));
      forked = std::min(forked, processes_span(system, threads, samples, c.points));
      in_process = std::min(in_process, in_process_span(calls));
    }
    // Microseconds per sample, all the threads' or processes' samples counted.
    const double n = samples, all = static_cast<double>(samples) * threads;
    std::printf("| %s | %d | %.4f | %.4f | %.4f | %.4f | %.2f |\n", c.name, c.points,
                one / n * 1e6, split / n * 1e6, forked / all * 1e6, in_process / all * 1e6,
                (forked / all) / (split / n));
    std::fflush(stdout);
  }
  std::printf("\nstarting and joining the %d threads of a call: %.0f us; load average after: %s\n",
              threads, thread_start(threads) * 1e6, load_average().c_str());
  return 0;
}
