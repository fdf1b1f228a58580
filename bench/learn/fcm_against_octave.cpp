// Fuzzy c-means here and in the toolkit's fcm (Octave), timed on the same
// larger data set from the same start for the same number of iterations (one
// thread on both sides; Octave's own timing of its fcm call, start-up
// excluded). The centres are compared too, so that the times are of the same
// computation.
//
//   build/bench/learn/ovrin_fcm_against_octave [SAMPLES [CLUSTERS [ITERATIONS]]]
//   (default: 4000 samples in 3 dimensions, 5 clusters, 40 iterations)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "learn/clustering/fuzzy_cmeans.h"

namespace {

using ovrin::learn::DataMatrix;

// Samples around `clusters` centres on a ring, with normal scatter.
DataMatrix samples(std::int64_t count, std::int64_t clusters) {
  // The fixed seed gives the same data on every run with the same arguments.
  std::mt19937_64 draw(20);
  std::normal_distribution<double> scatter(0.0, 0.6);
  DataMatrix x(count, 3);
  for (std::int64_t k = 0; k < count; ++k) {
    // Samples take the centres in rotation: with 5 clusters, sample 7 belongs to centre 2, at 2/5
    // of a turn (144 degrees) on the circle of radius 4.
    const double angle = 6.283185307179586 * static_cast<double>(k % clusters) /
                         static_cast<double>(clusters);
    x(k, 0) = 4 * std::cos(angle) + scatter(draw);
    x(k, 1) = 4 * std::sin(angle) + scatter(draw);
    // The third coordinate alternates between levels 0 and 1 by sample. With 5 clusters, samples 2
    // and 7 share a centre on the ring but sit on different levels.
    x(k, 2) = static_cast<double>(k % 2) + scatter(draw);
  }
  return x;
}

void write_matrix(const std::filesystem::path &file, const DataMatrix &m) {
  std::ofstream out(file);
  char number[32];
  for (std::int64_t r = 0; r < m.rows(); ++r) {
    for (std::int64_t c = 0; c < m.cols(); ++c) {
      // Seventeen significant digits bring a double back unchanged, so Octave works on the same
      // values.
      std::snprintf(number, sizeof number, "%.17g ", m(r, c));
      out << number;
    }
    out << "\n";
  }
}

// Reading stops at the first thing that is not a number, and a file that cannot be opened gives an
// empty vector, which the size check in main catches.
std::vector<double> read_numbers(const std::filesystem::path &file) {
  std::ifstream in(file);
  return {std::istream_iterator<double>(in), std::istream_iterator<double>()};
}

}  // namespace

int main(int argc, char **argv) {
  const std::int64_t n = argc > 1 ? std::strtoll(argv[1], nullptr, 10) : 4000;
  const std::int64_t c = argc > 2 ? std::strtoll(argv[2], nullptr, 10) : 5;
  const std::int64_t iterations = argc > 3 ? std::strtoll(argv[3], nullptr, 10) : 40;
  const DataMatrix x = samples(n, c);
  DataMatrix start(c, 3);  // fractions of each dimension's range, as the toolkit's draw
  // Fractional parts of golden-ratio steps spread the start over [0, 1) without a random draw: the
  // first two are 0.748 and 0.366.
  for (std::int64_t i = 0; i < c; ++i)
    for (std::int64_t d = 0; d < 3; ++d)
      start(i, d) = std::fmod(0.13 + 0.61803398875 * static_cast<double>(i * 3 + d + 1), 1.0);

  // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
  // pointer to a literal.
  char folder_template[] = "/tmp/ovrin-fcm-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(folder_template);
  write_matrix(dir / "x.txt", x);
  write_matrix(dir / "start.txt", start);
  {
    // The enclosing block closes the stream, so the whole script is on disk before Octave starts.
    std::ofstream script(dir / "run.m");
    // fprintf in Octave walks a matrix down its columns. U0 therefore comes out sample by sample,
    // while V is transposed to come out centre by centre; the indexing further down relies on
    // both. numel(J) reports how many iterations were run.
    script << "pkg load fuzzy-logic-toolkit;\naddpath('" OVRIN_SOURCE_DIR "/tests/octave');\n"
           << "X = load('" << (dir / "x.txt").string() << "'); R = load('"
           << (dir / "start.txt").string() << "');\n"
           << "[V, J, U0, seconds] = fcm_from_start(X, R, 2, " << iterations << ");\n"
           << "f = fopen('" << (dir / "u0.txt").string() << "', 'w'); fprintf(f, '%.17g ', U0); fclose(f);\n"
           << "f = fopen('" << (dir / "v.txt").string() << "', 'w'); fprintf(f, '%.17g ', V'); fclose(f);\n"
           << "f = fopen('" << (dir / "time.txt").string() << "', 'w'); fprintf(f, '%.17g %d', seconds, numel(J)); fclose(f);\n"
           << "f = fopen('" << (dir / "version.txt").string() << "', 'w'); fprintf(f, '%s', version()); fclose(f);\n";
  }
  const std::string command = "'" OVRIN_OCTAVE_CLI "' --no-gui --quiet --no-init-file --no-history '" +
                              (dir / "run.m").string() + "' > /dev/null 2>&1";
  // Octave's own output is discarded, so the exit status is the only sign of failure here.
  // Returning before the cleanup leaves run.m in place to be run by hand.
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "octave-cli failed on %s\n", (dir / "run.m").string().c_str());
    return 1;
  }
  const std::vector<double> u0 = read_numbers(dir / "u0.txt"), v = read_numbers(dir / "v.txt"),
                            timing = read_numbers(dir / "time.txt");
  std::string version;
  std::ifstream(dir / "version.txt") >> version;
  // All four result files have been read by now, so the folder can go.
  std::filesystem::remove_all(dir);
  // Guards the indexing below: the defaults need 20000 memberships, 15 centre coordinates and 2
  // timing figures.
  if (static_cast<std::int64_t>(u0.size()) != c * n || static_cast<std::int64_t>(v.size()) != c * 3 ||
      timing.size() != 2) {
    std::fprintf(stderr, "unexpected output from Octave\n");
    return 1;
  }

  ovrin::learn::FcmOptions o;
  o.clusters = c;
  // The cap is the count Octave actually ran, not the one requested, so an early stop there
  // shortens this run too.
  o.max_iterations = static_cast<std::int64_t>(timing[1]);
  o.min_improvement = 0.0;
  DataMatrix partition(c, n);
  // u0 holds c memberships per sample: with c = 5, cluster 1 of sample 2 is at 11.
  for (std::int64_t k = 0; k < n; ++k)
    for (std::int64_t i = 0; i < c; ++i) partition(i, k) = u0[static_cast<std::size_t>(k * c + i)];
  o.initial_partition = partition;
  // Only the clustering call is timed; reading files and filling the partition stay outside the
  // clock, as start-up does on the Octave side.
  const auto begin = std::chrono::steady_clock::now();
  const ovrin::learn::FcmResult ours = ovrin::learn::fuzzy_cmeans(x, o);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  double largest = 0.0;
  // Centres are compared index by index with no matching step, which works because both runs start
  // from the same partition and so number the clusters alike.
  for (std::int64_t i = 0; i < c; ++i)
    for (std::int64_t d = 0; d < 3; ++d)
      largest = std::fmax(largest, std::fabs(ours.centres(i, d) - v[static_cast<std::size_t>(i * 3 + d)]));

  std::printf("%lld samples x 3, %lld clusters, %lld iterations, largest centre difference %.1e\n\n",
              static_cast<long long>(n), static_cast<long long>(c), static_cast<long long>(o.max_iterations),
              largest);
  std::printf("| | seconds | ms per iteration |\n|---|---:|---:|\n");
  std::printf("| ovrin | %.4f | %.3f |\n", seconds, 1e3 * seconds / static_cast<double>(o.max_iterations));
  std::printf("| toolkit's fcm (Octave %s) | %.3f | %.1f |\n", version.c_str(), timing[0],
              1e3 * timing[0] / timing[1]);
  std::printf("\nratio: %.0f times faster\n", timing[0] / seconds);
  // The table is printed either way; a centre coordinate off by 1e-9 or more shows up in the exit
  // status.
  return largest < 1e-9 ? 0 : 1;
}
