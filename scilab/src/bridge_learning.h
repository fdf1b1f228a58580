// The bridge's functions that build systems from data (learn/): clustering,
// generated initial systems and hybrid training. Options are name/value
// pairs after the fixed arguments, the names matched without regard to case:
//
//   [centres, U, objective] = fls_fcm(data, clusters, "exponent", m, "iterations", n,
//                                     "improvement", e, "partition", U0, "seed", s,
//                                     "method", "fcm" | "gk")
//   [pc, pe, xb] = fls_cluster_validity(data, centres, U [, exponent])
//   [centres, spreads] = fls_subclust(data, radii, "squash", s, "accept", a, "reject", r,
//                                     "bounds", [minima; maxima])
//   fls = fls_genfis(data, "method", "grid" | "subclust" | "fcm", "mfs", n, "shape", name,
//                    "output", "linear" | "constant", "radii", r, "clusters", c, "name", text)
//   [fls, history] = fls_anfis(fls, data, "epochs", n, "validation", check, "step", s,
//                              "decrease", d, "increase", i, "goal", g)
//
// data holds one sample a row; for fls_genfis and fls_anfis the inputs
// first and the target last. history is a typed list "fls_history" with the
// fields training, validation (one RMSE per epoch, columns), step (the step
// size of each epoch) and best_epoch (the epoch whose system is returned).
#ifndef OVRIN_SCILAB_BRIDGE_LEARNING_H
#define OVRIN_SCILAB_BRIDGE_LEARNING_H

#include <string_view>
#include <vector>

#include "bridge_functions.h"

namespace ovrin::bridge {

// At least as many arguments as a learning function takes with its fixed
// ones and every option once (15 for fls_genfis), with room for options to
// come.
inline constexpr int kMaxLearningArguments = 20;

BridgeOutcome cmeans_clustering(std::string_view fname, const std::vector<host::Value> &args);
BridgeOutcome cluster_validity(std::string_view fname, const std::vector<host::Value> &args);
BridgeOutcome subtractive_clustering(std::string_view fname, const std::vector<host::Value> &args);
BridgeOutcome generate_system(std::string_view fname, const std::vector<host::Value> &args);
BridgeOutcome train_system(std::string_view fname, const std::vector<host::Value> &args);

}  // namespace ovrin::bridge

#endif
