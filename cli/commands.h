// The subcommands of the ovrin command. Each one reads its arguments, calls
// the library through the embedded host and returns what it writes; the
// dispatcher writes it only once the command has succeeded, so that a
// failed command leaves no partial output. Evaluating samples is the
// exception: it streams, writing the rows of each chunk itself.
#ifndef OVRIN_CLI_COMMANDS_H
#define OVRIN_CLI_COMMANDS_H

#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "arguments.h"
#include "formats/replacing_file.h"
#include "library.h"

namespace ovrin::cli {

// A file that cannot be read or written, or an output that cannot be
// produced: exit status 1, like a library error. The same type as a
// ReplacingFile's refusal.
using formats::FileError;

struct Context {
  Library &library;
  std::istream &in;
  std::ostream &out;  // standard output, for a command that writes as it goes
};

struct Output {
  std::string text;
  std::string path;      // empty or "-": standard output
  bool written = false;  // the command has written its text itself
};

struct Command {
  std::string name;
  std::string synopsis;  // the usage line(s)
  std::string help;      // what it does, its options
  std::vector<Option> options;
  Output (*run)(const Arguments &, Context &);
};

const std::vector<Command> &commands();

Output run_eval(const Arguments &args, Context &ctx);
Output run_encode(const Arguments &args, Context &ctx);
Output run_check(const Arguments &args, Context &ctx);
Output run_convert(const Arguments &args, Context &ctx);
Output run_plot(const Arguments &args, Context &ctx);
Output run_demo(const Arguments &args, Context &ctx);
Output run_fcm(const Arguments &args, Context &ctx);
Output run_subclust(const Arguments &args, Context &ctx);
Output run_genfis(const Arguments &args, Context &ctx);
Output run_train(const Arguments &args, Context &ctx);
Output run_codegen(const Arguments &args, Context &ctx);

// Shared by the commands.
host::Value resolution_value(const Arguments &args);  // --resolution as a real row
std::string csv_line(const std::vector<double> &values);

}  // namespace ovrin::cli

#endif
