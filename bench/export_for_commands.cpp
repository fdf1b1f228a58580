// Writes what the two command-line programs need to evaluate one example
// system on the same random samples, for timing them as whole processes:
//
//   ovrin_export_for_commands NAME POINTS SAMPLES DIR
//
// DIR/NAME.fll (the system in fuzzylite's language, built as the
// side-by-side run builds it, on the same grid), DIR/NAME.fld (the samples,
// with a header line of input names, for `fuzzylite -i NAME.fll -of fld
// -d NAME.fld`) and DIR/NAME.samples (the same samples for `ovrin eval`).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_systems.h"
#include "peers/fuzzylite_system.h"

int main(int argc, char **argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s NAME POINTS SAMPLES DIR\n", argv[0]);
    return 2;
  }
  const std::string name = argv[1], dir = argv[4];
  const int points = std::atoi(argv[2]), samples = std::atoi(argv[3]);
  const ovrin::host::Value system = ovrin::bench::example_system(name);
  const auto engine = ovrin::peers::fuzzylite_engine(system, points);
  fl::fuzzylite::setDecimals(17);  // every parameter as it is
  fl::FllExporter().toFile(dir + "/" + name + ".fll", engine.get());

  const ovrin::host::Value x = ovrin::bench::random_samples(system, samples);
  std::ofstream fld(dir + "/" + name + ".fld"), ours(dir + "/" + name + ".samples");
  fld.precision(17);
  ours.precision(17);
  for (std::size_t i = 0; i < engine->numberOfInputVariables(); ++i)
    fld << (i ? " " : "") << engine->getInputVariable(i)->getName();
  fld << "\n";
  for (int s = 0; s < samples; ++s) {
    for (int i = 0; i < x.cols(); ++i) {
      const double v = x.reals()[static_cast<std::size_t>(i) * samples + s];
      fld << (i ? " " : "") << v;
      ours << (i ? "," : "") << v;
    }
    fld << "\n";
    ours << "\n";
  }
  return 0;
}
