// The page `ovrin train --plot` writes: the training (and validation) error
// and the step size of every epoch, then each input's membership functions
// before and after training, side by side.
#ifndef OVRIN_CLI_TRAINING_PLOT_H
#define OVRIN_CLI_TRAINING_PLOT_H

#include <string>

#include "learn/anfis/anfis_training.h"
#include "library.h"
#include "ovrin/host.h"

namespace ovrin::cli {

// `initial` and `trained` are the systems as typed lists; `source` names
// the initial system's file in messages.
std::string training_plot(Library &library, const host::Value &initial,
                          const host::Value &trained, const learn::AnfisResult &result,
                          const std::string &source);

}  // namespace ovrin::cli

#endif
