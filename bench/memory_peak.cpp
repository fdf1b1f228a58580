// The peak working set of one evalfls call.
//
//   ovrin_memory_peak [samples [system [points]]]
//
// Builds the samples (default 10^6 rows of the controller25 example, 1001
// points), calls evalfls once through the embedded host and prints the
// process's peak resident set before and after the call, with the sizes of
// the call's own arrays for comparison.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_systems.h"

namespace {

double peak_mib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

double mib(double doubles) { return doubles * 8.0 / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char **argv) {
  using namespace ovrin;
  const long samples = argc > 1 ? std::atol(argv[1]) : 1000000;
  const std::string name = argc > 2 ? argv[2] : "controller25";
  const double points = argc > 3 ? std::atof(argv[3]) : 1001;

  const host::Value system = bench::example_system(name);
  const bench::Encoded e(system);
  const host::Value x = bench::random_samples(system, samples);
  const double before = peak_mib();

  const model::EncodedSystem encoded = bench::encoded_system(system);
  model::EvaluationOptions options;
  options.resolution = std::span<const double>(&points, 1);
  const model::Evaluation r =
      model::evaluate(encoded, model::Samples{x.rows(), x.cols(), x.reals().data()}, options);
  if (!r.ok()) {
    std::fprintf(stderr, "evalfls failed: %s\n", r.message.c_str());
    return 1;
  }
  const double after = peak_mib();

  const double ns = static_cast<double>(samples);
  const double rows = ns * (2.0 * e.nin + e.nrules + 2.0 * e.nout);
  const double sets = static_cast<double>(e.nout) * e.nrules * points;
  std::printf("evalfls on %s, %ld samples, %g points\n", name.c_str(), samples, points);
  std::printf("  peak resident set before the call: %8.1f MiB (samples built)\n", before);
  std::printf("  peak resident set after the call:  %8.1f MiB\n", after);
  std::printf("  growth during the call:            %8.1f MiB\n", after - before);
  std::printf("  for comparison: nsamples x (2 nin + nrules + 2 nout) doubles = %.1f MiB,\n"
              "                  nout x nrules x points doubles = %.1f MiB\n",
              mib(rows), mib(sets));
  return 0;
}
