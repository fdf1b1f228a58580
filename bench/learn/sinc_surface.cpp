// Generalisation on a surface with a known answer: z = sinc(x) sinc(y),
// sinc(u) = sin(u)/u, on [-10, 10]^2. Training samples on a 21 x 21 grid
// carry normal noise of standard deviation 0.05; the checking grid is the
// 20 x 20 grid of the cell midpoints, none of them a training point, scored
// against the noise-free surface. A system that generalises has a checking
// RMSE well below the noise and a training RMSE near it (a training error far
// below the noise is fitting the noise).
//
//   build/bench/learn/ovrin_sinc_surface [EPOCHS]   (default: 200)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "learn/anfis/anfis_training.h"
#include "learn/generate/initial_systems.h"

namespace {

using ovrin::learn::ConsequentKind;
using ovrin::learn::DataMatrix;
using ovrin::learn::TrainableShape;
using ovrin::learn::TrainingData;

constexpr double kNoise = 0.05;

double sinc(double u) { return u == 0.0 ? 1.0 : std::sin(u) / u; }

// A side x side grid over [-10, 10]^2 shifted by `shift` cells; noise from
// 53-bit uniforms through Box-Muller, the same values from every library.
TrainingData grid(int side, double shift, double noise, std::uint64_t seed) {
  std::mt19937_64 draw(seed);
  auto uniform = [&] { return static_cast<double>((draw() >> 11) + 1) * 0x1p-53; };
  TrainingData d;
  d.inputs = DataMatrix(side * side, 2);
  const double cell = 20.0 / (side - 1 + 2 * shift);
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j) {
      const double x = -10 + (i + shift) * cell, y = -10 + (j + shift) * cell;
      d.inputs(i * side + j, 0) = x;
      d.inputs(i * side + j, 1) = y;
      const double normal = std::sqrt(-2 * std::log(uniform())) * std::cos(6.283185307179586 * uniform());
      d.targets.push_back(sinc(x) * sinc(y) + noise * normal);
    }
  return d;
}

}  // namespace

int main(int argc, char **argv) {
  const long epochs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
  const TrainingData train = grid(21, 0.0, kNoise, 7);
  // Midpoints of the training cells: 20 per side, half a cell in.
  TrainingData check = grid(20, 0.5, 0.0, 0);
  const TrainingData truth = grid(21, 0.0, 0.0, 0);
  double noise_sum = 0.0;
  for (std::size_t k = 0; k < train.targets.size(); ++k)
    noise_sum += (train.targets[k] - truth.targets[k]) * (train.targets[k] - truth.targets[k]);
  std::printf("training: 21 x 21 grid, noise sd %.2f (RMS of the drawn noise %.4f); checking: 20 x 20 "
              "midpoints, noise-free; %ld epochs\n\n",
              kNoise, std::sqrt(noise_sum / static_cast<double>(train.targets.size())), epochs);
  std::printf("| terms per input | consequents | parameters | training RMSE | checking RMSE | checking RMSE, least squares only | ms per epoch |\n");
  std::printf("|---:|---|---:|---:|---:|---:|---:|\n");
  for (int terms : {4, 6, 8})
    for (ConsequentKind kind : {ConsequentKind::Constant, ConsequentKind::Linear}) {
      const auto initial = ovrin::learn::grid_partition(train.inputs, {terms}, TrainableShape::Gbellmf, kind);
      ovrin::learn::AnfisOptions o;
      o.validation = check;
      o.train_terms = false;
      const double untrained = ovrin::learn::train_anfis(initial, train, o).validation_rmse.back();
      o.train_terms = true;
      o.epochs = epochs;
      const auto start = std::chrono::steady_clock::now();
      const auto r = ovrin::learn::train_anfis(initial, train, o);
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const int rules = terms * terms, per_rule = kind == ConsequentKind::Linear ? 3 : 1;
      std::printf("| %d | %s | %d | %.4f | %.4f | %.4f | %.2f |\n", terms,
                  kind == ConsequentKind::Linear ? "linear" : "constant", 2 * terms * 3 + rules * per_rule,
                  r.training_rmse.back(), r.validation_rmse.back(), untrained, ms / static_cast<double>(epochs));
    }
  return 0;
}
