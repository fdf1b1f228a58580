// What the commands that learn from data share: a data file read into a
// matrix (one sample a row, in the sample-file formats eval reads) and
// matrices written as the sections encode writes ("# NAME ROWS x COLS",
// then the rows as CSV).
#ifndef OVRIN_CLI_LEARNING_DATA_H
#define OVRIN_CLI_LEARNING_DATA_H

#include <istream>
#include <string>
#include <vector>

#include "arguments.h"
#include "commands.h"
#include "learn/clustering/data_matrix.h"

namespace ovrin::cli {

// `path` "-" reads `standard_input`. Throws formats::FormatError for a
// malformed file.
learn::DataMatrix read_data(const std::string &path, std::istream &standard_input);

std::string matrix_section(const std::string &name, const learn::DataMatrix &m);
std::string column_section(const std::string &name, const std::vector<double> &values);

// The training pairs of a data file: its first columns the inputs, its last
// the target (a usage error for a file of one column).
struct TrainingColumns {
  learn::DataMatrix inputs;
  std::vector<double> targets;
};
TrainingColumns training_columns(const learn::DataMatrix &data, const std::string &path);

// The one number option `name` gives, `fallback` without it.
double real_option(const Arguments &args, const std::string &name, double fallback);

// Runs a learning command: what the learning code refuses (an option out of
// range, data it cannot cluster or train on) becomes the command's failure
// with that message, exit status 1, like a library message.
Output refusals_as_failures(Output (*command)(const Arguments &, Context &), const Arguments &args,
                            Context &ctx);

}  // namespace ovrin::cli

#endif
