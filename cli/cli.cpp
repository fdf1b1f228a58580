#include "cli.h"

#include <istream>
#include <exception>
#include <new>
#include <ostream>

#include "commands.h"
#include "formats/format_error.h"
#include "output_sink.h"

namespace ovrin::cli {

namespace {

const Option kOutput{"--output", "-o", true};
const Option kResolution{"--resolution", "", true};

}  // namespace

const std::vector<Command> &commands() {
  static const std::vector<Command> table{
      {"eval",
       "ovrin eval SYSTEM SAMPLES [--chunk-rows N] [--resolution R[,R...]] [--firing] [--header]\n"
       "           [--unfired V] [-o FILE]\n"
       "ovrin eval SYSTEM --grid N [--resolution R[,R...]] [--firing] [--header] [-o FILE]",
       "Evaluates the system with evalfls on every sample and writes one CSV row of outputs\n"
       "per sample.\n"
       "\n"
       "  SAMPLES            a file of samples, one per line, one column per input, values\n"
       "                     separated by commas or blanks ('#' starts a comment line, a first\n"
       "                     line of names is skipped); - reads standard input\n"
       "  --chunk-rows N     samples read and evaluated at a time (default 65536): each\n"
       "                     chunk's rows are written before the next is read, so memory\n"
       "                     stays bounded whatever the size of SAMPLES; a malformed line\n"
       "                     stops the command after the rows before it are written\n"
       "  --grid N           samples on a grid of N points per input over the input ranges\n"
       "                     (every combination, the last input varying fastest); each row\n"
       "                     then starts with the sample's inputs\n"
       "  --resolution R     points at which each output range is sampled (Mamdani), one\n"
       "                     value for every output or one per output; default 1001\n"
       "  --firing           append the firing strength of every rule\n"
       "  --unfired V        a sample that no rule reaches (\"Total area is cero.\") gets V\n"
       "                     (a number or nan) as its outputs instead of failing the command\n"
       "  --header           start with a line of column names\n"
       "  -o, --output FILE  write to FILE instead of standard output\n",
       {{"--grid", "", true}, {"--chunk-rows", "", true}, kResolution, {"--firing", "", false}, {"--header", "", false},
        {"--unfired", "", true}, kOutput},
       &run_eval},
      {"encode", "ovrin encode SYSTEM [-o FILE]",
       "Encodes the system with flsencode and writes its seven arrays (fls_codes, fls_params,\n"
       "rule_weights, rule_codes, output_ranges, antecedent_params, consequent_params), each\n"
       "as a line \"# NAME ROWS x COLS\" followed by its rows as CSV.\n"
       "\n"
       "  -o, --output FILE  write to FILE instead of standard output\n",
       {kOutput},
       &run_encode},
      {"check", "ovrin check SYSTEM",
       "Reads the system and encodes it with flsencode: prints a summary when the library\n"
       "accepts it, the library's message otherwise. Parameter values (a trimf's order, a\n"
       "norm's parameter) are judged when the system is evaluated, as in Scilab.\n",
       {},
       &run_check},
      {"convert", "ovrin convert INPUT OUTPUT [--to json|fis]",
       "Converts a system between JSON and FIS, by the files' extensions (or --to; OUTPUT - is\n"
       "standard output). The system must be accepted by flsencode first. FIS parameter\n"
       "conventions are converted (gaussmf, gauss2mf, gbellmf, method names); what FIS cannot\n"
       "express is refused with a message naming it.\n",
       {{"--to", "", true}},
       &run_convert},
      {"plot", "ovrin plot SYSTEM [-o FILE.svg] [--points N] [--grid N] [--resolution R[,R...]]",
       "Draws an SVG page: the membership functions of every variable (evaluated with mfeval),\n"
       "each output against the input of a one-input system, and for a two-input system each\n"
       "output over both inputs as a colour map with its legend (evaluated with evalfls).\n"
       "\n"
       "  --points N         points per membership function curve (default 201)\n"
       "  --grid N           points per input of the colour maps (default 41)\n"
       "  --resolution R     as for eval\n"
       "  -o, --output FILE  write to FILE instead of standard output\n",
       {{"--points", "", true}, {"--grid", "", true}, kResolution, kOutput},
       &run_plot},
      {"demo", "ovrin demo",
       "Prints the grades of five membership shapes (trimf, trapmf, gaussmf, gbellmf, smf)\n"
       "at 0, 1, ..., 10, computed by the host functions of the same names.\n",
       {},
       &run_demo},
  };
  return table;
}

namespace {

std::string general_help() {
  std::string s =
      "usage: ovrin COMMAND [ARGUMENTS]\n"
      "\n"
      "Runs fuzzy logic systems stored in JSON (.json) or FIS (.fis) files through the\n"
      "library's own host functions (flsencode, evalfls, mfeval) on the embedded host, so the\n"
      "results and messages are those a Scilab user gets.\n"
      "\n"
      "commands:\n";
  for (const auto &c : commands()) {
    std::string lines = c.synopsis;
    for (std::size_t at = lines.find('\n'); at != std::string::npos; at = lines.find('\n', at + 1))
      lines.replace(at, 1, "\n  ");
    s += "  " + lines + "\n";
  }
  s +=
      "  ovrin help [COMMAND]\n"
      "\n"
      "Exit status: 0 success, 1 the library refused or a file is malformed, 2 wrong usage.\n"
      "'ovrin COMMAND --help' describes a command.\n";
  return s;
}

std::string usage_lines(const Command &c) {
  std::string s = "usage: " + c.synopsis;
  for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 1))
    s.replace(at, 1, "\n       ");
  return s + "\n";
}

std::string command_help(const Command &c) { return usage_lines(c) + "\n" + c.help; }

const Command *find_command(const std::string &name) {
  for (const auto &c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

bool asks_for_help(const std::vector<std::string> &args) {
  for (const auto &a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

void write_output(const Output &output, std::ostream &out) {
  OutputSink sink(output.path, out);
  sink.write(output.text);
  sink.finish();
}

}  // namespace

int run(const std::vector<std::string> &args, host::EntryPoint entry, std::istream &in,
        std::ostream &out, std::ostream &err) {
  if (args.empty()) {
    err << general_help();
    return kExitUsage;
  }
  const std::string &name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    if (name == "help" && args.size() > 1) {
      const Command *c = find_command(args[1]);
      if (c == nullptr) {
        err << "ovrin: unknown command \"" << args[1] << "\"\n";
        return kExitUsage;
      }
      out << command_help(*c);
      return kExitOk;
    }
    out << general_help();
    return kExitOk;
  }
  const Command *command = find_command(name);
  if (command == nullptr) {
    err << "ovrin: unknown command \"" << name << "\"; 'ovrin --help' lists the commands\n";
    return kExitUsage;
  }
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (asks_for_help(rest)) {
    out << command_help(*command);
    return kExitOk;
  }

  const std::string prefix = "ovrin " + command->name + ": ";
  try {
    Library library(entry);
    Context ctx{library, in, out};
    const Output output = command->run(Arguments(rest, command->options), ctx);
    if (!output.written) write_output(output, out);
    return kExitOk;
  } catch (const UsageError &e) {
    err << prefix << e.what() << "\n" << usage_lines(*command);
    return kExitUsage;
  } catch (const LibraryError &e) {
    for (const auto &m : e.messages()) err << prefix << m << "\n";
    return kExitFailure;
  } catch (const formats::FormatError &e) {
    err << prefix << e.what() << "\n";
    return kExitFailure;
  } catch (const FileError &e) {
    err << prefix << e.what() << "\n";
    return kExitFailure;
  } catch (const std::bad_alloc &) {
    err << prefix << "out of memory\n";
    return kExitFailure;
  } catch (const std::exception &e) {
    // Nothing else is expected to escape; say what it was rather than abort.
    err << prefix << "internal error: " << e.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace ovrin::cli
