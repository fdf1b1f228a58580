// Mackey-Glass prediction, the classic benchmark of hybrid training.
//
// The series: dx/dt = 0.2 x(t-17) / (1 + x(t-17)^10) - 0.1 x(t), x(0) = 1.2,
// x(t) = 0 for t < 0, integrated by fourth-order Runge-Kutta with step 0.1
// (the delayed value at half steps interpolated linearly; for comparison,
// also two other ways of taking it), read at integer times. Inputs
// [x(t-18), x(t-12), x(t-6), x(t)], target x(t+6), t = 118..1117: the
// first 500 pairs train, the last 500 check. Two gbellmf terms per
// input, 16 rules, linear consequents: 24 + 80 = 104 parameters.
//
// The series is chaotic: how the delayed value is taken inside a step changes
// the trajectory macroscopically after a few hundred time units, and which
// stretch of the attractor the checking pairs visit moves the checking error
// far more than training does. The second table trains the same way on later
// stretches of the same series (t0 = 118 + offset, 1000 pairs from there) to
// show that spread.
//
//   build/bench/learn/ovrin_mackey_glass [EPOCHS...]   (default: 10 500)
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "learn/anfis/anfis_training.h"
#include "learn/generate/initial_systems.h"

namespace {

using ovrin::learn::DataMatrix;
using ovrin::learn::TrainingData;

// How the delayed value x(s - 17) enters the four Runge-Kutta stages of the
// step from s to s + h (its grid values at s and s + h are exact, the half
// step falls between them):
//   Interpolated  at s, (s + h/2 linearly interpolated) twice, s + h
//   HeldHalfStep  at s, s, s, s + h     (the half step takes the start's)
//   HeldStep      at s, s, s, s         (constant over the step)
// All three are fourth-order Runge-Kutta with step 0.1 in the stages of x.
enum class DelayRule { Interpolated, HeldHalfStep, HeldStep };

std::vector<double> mackey_glass(int last_time, DelayRule rule) {
  const double h = 0.1;
  const int per_unit = 10, delay = 17 * per_unit;
  const int steps = last_time * per_unit;
  std::vector<double> x(static_cast<std::size_t>(steps) + 1);
  x[0] = 1.2;
  auto at = [&](int i) { return i < 0 ? 0.0 : x[static_cast<std::size_t>(i)]; };
  auto f = [](double now, double delayed) {
    return 0.2 * delayed / (1.0 + std::pow(delayed, 10)) - 0.1 * now;
  };
  for (int n = 0; n < steps; ++n) {
    const double d0 = at(n - delay);
    const double d1 = rule == DelayRule::HeldStep ? d0 : at(n + 1 - delay);
    const double dh = rule == DelayRule::Interpolated ? (d0 + d1) / 2 : d0;
    const double xn = x[static_cast<std::size_t>(n)];
    const double k1 = f(xn, d0);
    const double k2 = f(xn + h / 2 * k1, dh);
    const double k3 = f(xn + h / 2 * k2, dh);
    const double k4 = f(xn + h * k3, d1);
    x[static_cast<std::size_t>(n) + 1] = xn + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
  }
  std::vector<double> integer_times;
  for (int t = 0; t <= last_time; ++t) integer_times.push_back(x[static_cast<std::size_t>(t * per_unit)]);
  return integer_times;
}

TrainingData pairs(const std::vector<double> &x, int first_t, int count) {
  TrainingData d;
  d.inputs = DataMatrix(count, 4);
  for (int k = 0; k < count; ++k) {
    const int t = first_t + k;
    const int lags[4] = {18, 12, 6, 0};
    for (int i = 0; i < 4; ++i) d.inputs(k, i) = x[static_cast<std::size_t>(t - lags[i])];
    d.targets.push_back(x[static_cast<std::size_t>(t + 6)]);
  }
  return d;
}

double standard_deviation(const std::vector<double> &v) {
  double mean = 0.0;
  for (double x : v) mean += x;
  mean /= static_cast<double>(v.size());
  double sum = 0.0;
  for (double x : v) sum += (x - mean) * (x - mean);
  return std::sqrt(sum / static_cast<double>(v.size()));
}

struct Figures {
  double training_rmse, checking_rmse, training_ndei, checking_ndei, ms_per_epoch;
};

// Trains from two gbellmf terms per input on the 500 pairs from t0 and
// checks on the 500 after them; the errors are the last epoch's.
Figures train_and_check(const std::vector<double> &x, int t0, long epochs) {
  const TrainingData train = pairs(x, t0, 500), check = pairs(x, t0 + 500, 500);
  const auto initial = ovrin::learn::grid_partition(train.inputs, {2},
                                                    ovrin::learn::TrainableShape::Gbellmf,
                                                    ovrin::learn::ConsequentKind::Linear);
  ovrin::learn::AnfisOptions o;
  o.epochs = epochs;
  o.validation = check;
  const auto start = std::chrono::steady_clock::now();
  const auto r = ovrin::learn::train_anfis(initial, train, o);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double tr = r.training_rmse.back(), ch = r.validation_rmse.back();
  return {tr, ch, tr / standard_deviation(train.targets), ch / standard_deviation(check.targets),
          ms / static_cast<double>(epochs)};
}

}  // namespace

int main(int argc, char **argv) {
  std::vector<long> epoch_counts;
  for (int i = 1; i < argc; ++i) epoch_counts.push_back(std::strtol(argv[i], nullptr, 10));
  if (epoch_counts.empty()) epoch_counts = {10, 500};
  const std::vector<int> offsets = {0, 100, 200, 300, 400, 500, 1000, 2000};
  const std::vector<double> x = mackey_glass(1123 + offsets.back(), DelayRule::Interpolated);
  const std::vector<double> held_half = mackey_glass(1123, DelayRule::HeldHalfStep);
  const std::vector<double> held = mackey_glass(1123, DelayRule::HeldStep);

  std::printf("| delayed value | epochs | training RMSE | checking RMSE | training NDEI | checking NDEI | ms per epoch |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
  for (const auto &[series, name] : {std::pair{&x, "interpolated"}, std::pair{&held_half, "held at half steps"},
                                     std::pair{&held, "held over the step"}})
    for (long epochs : epoch_counts) {
      const Figures f = train_and_check(*series, 118, epochs);
      std::printf("| %s | %ld | %.6f | %.6f | %.5f | %.5f | %.2f |\n", name, epochs, f.training_rmse,
                  f.checking_rmse, f.training_ndei, f.checking_ndei, f.ms_per_epoch);
    }
  const long last = epoch_counts.back();
  std::printf("\n%ld epochs on the stretch from t0 = 118 + offset (interpolated):\n\n", last);
  std::printf("| offset | training NDEI | checking NDEI |\n|---:|---:|---:|\n");
  for (int offset : offsets) {
    const Figures f = train_and_check(x, 118 + offset, last);
    std::printf("| %d | %.5f | %.5f |\n", offset, f.training_ndei, f.checking_ndei);
  }
  return 0;
}
