// Hybrid training of a Takagi-Sugeno system (ANFIS): each epoch fits the
// consequent coefficients by linear least squares for the current terms,
// records the errors, then moves the term parameters one step down the
// gradient of the squared training error.
//
//   step     every parameter moves by -step * g / |g|, g the gradient of
//            sum_k (y_k - t_k)^2 over all term parameters (|g| its length), so
//            `step` is the length of the whole move; a term whose new
//            parameters the library would refuse keeps its old ones
//   step size  grows by `step_increase` after four decreases of the training
//            error in a row, shrinks by `step_decrease` after two
//            oscillations (the last three changes up, down, up or down, up,
//            down)
//   result   the system of the epoch with the smallest validation error (the
//            smallest training error without validation data), with the
//            errors of every epoch
// Every error is the root mean square error of the outputs evalfls computes
// for that system. Training is sequential and deterministic: the same data
// and options give the same bits.
#ifndef OVRIN_LEARN_ANFIS_ANFIS_TRAINING_H
#define OVRIN_LEARN_ANFIS_ANFIS_TRAINING_H

#include <optional>
#include <vector>

#include "learn/anfis/sugeno_network.h"

namespace ovrin::learn {

// Samples one a row, inputs first and the target in the last column.
struct TrainingData {
  DataMatrix inputs;
  std::vector<double> targets;
  // Splits a matrix whose last column is the target.
  static TrainingData from_matrix(const DataMatrix &data);
};

struct AnfisOptions {
  std::int64_t epochs = 10;
  double error_goal = 0.0;
  double initial_step = 0.01;
  double step_decrease = 0.9;
  double step_increase = 1.1;
  bool train_terms = true;   // false: least squares once, one epoch
  std::optional<TrainingData> validation;
};

struct AnfisResult {
  SugenoNetwork system;             // the kept system
  std::int64_t best_epoch = 0;      // from 1
  std::vector<double> training_rmse;
  std::vector<double> validation_rmse;  // empty without validation data
  std::vector<double> step_sizes;
};

// Throws std::invalid_argument for inconsistent data, options or system
// (naming it), and std::runtime_error when a training sample fires no rule.
AnfisResult train_anfis(const SugenoNetwork &initial, const TrainingData &data,
                        const AnfisOptions &options);

// The consequent coefficients that fit the data best for the system's terms
// (least squares, minimum-norm where the data leave them undetermined).
void fit_consequents(SugenoNetwork &network, const TrainingData &data, const DataMatrix &firing);

// d sum_k (y_k - t_k)^2 / d parameter, for every term parameter:
// [input][term][parameter].
using TermGradient = std::vector<std::vector<std::vector<double>>>;
TermGradient error_gradient(const SugenoNetwork &network, const TrainingData &data);

}  // namespace ovrin::learn

#endif
