/*
 * Takes one command line from its words to an exit status. A single table holds each command's
 * name, synopsis, help, accepted options and function; the lookup, the help texts and the option
 * parsing all read it, so a command without an entry cannot be reached. run() answers requests for
 * help first, then parses the options, calls the command's function and writes the text it
 * returns, unless the command has marked it as written. Failures inside a command travel as
 * exceptions to the handlers at the end of run(), which turn them into messages and a status.
 */
#include "cli.h"

#include <istream>
#include <exception>
#include <new>
#include <ostream>

#include "commands.h"
#include "formats/format_error.h"
#include "formats/message_text.h"
#include "output_sink.h"

namespace ovrin::cli {

namespace {

// Options that several commands share, copied into their entries when commands() first runs. They
// are built during static initialisation, so commands() must not be called from another file's
// static initialiser, where they might not exist yet.
const Option kOutput{"--output", "-o", true};
const Option kResolution{"--resolution", "", true};

}  // namespace

// The table is built at the first call and stays unchanged until the program ends, so a pointer to
// one of its entries can be kept. Its order is the order of the general help. An entry's option
// list is all that Arguments will accept for that command: an option described in the help but
// absent from the list is refused as unknown. The defaults and limits in the help are plain text
// that nothing here ties to the code applying them, so both have to be changed together.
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
       "  --chunk-rows N     samples read and evaluated at a time (default 8192 a thread,\n"
       "                     at most 65536): each chunk's rows are written before the next\n"
       "                     is read, so memory stays bounded whatever the size of SAMPLES;\n"
       "                     a malformed line stops the command after the rows before it\n"
       "                     are written\n"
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
      {"convert", "ovrin convert INPUT OUTPUT [--to json|fis|fll|fcl]",
       "Converts a system between JSON, FIS, FLL and FCL, by the files' extensions (or --to;\n"
       "OUTPUT - is standard output). The system must be accepted by flsencode first.\n"
       "Parameter conventions are converted (gaussmf, gauss2mf, gbellmf, method names); what\n"
       "the target format cannot express is refused with a message naming it.\n",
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
      {"codegen",
       "ovrin codegen SYSTEM -o FILE.c [--header FILE.h] [--function NAME] [--resolution R[,R...]]\n"
       "              [--tables]",
       "Writes the system as one self-contained C99 source: int NAME(const double *inputs,\n"
       "double *outputs) returns 0 or a code for the failure evalfls reports for the sample,\n"
       "NAME_firing gives the firing strengths, NAME_message evalfls's message for a code.\n"
       "Compiled with -ffp-contract=off and without -ffast-math, it gives evalfls's bits.\n"
       "\n"
       "  -o, --output FILE  the C file to write\n"
       "  --header FILE      also write the declarations to FILE, which the source includes\n"
       "  --function NAME    the entry's name, prefix of every other name (default: the\n"
       "                     system file's name)\n"
       "  --resolution R     points at which each output range is sampled (Mamdani), as\n"
       "                     for eval; default 1001\n"
       "  --tables           Mamdani: the consequent sets' grades as constant tables,\n"
       "                     computed by the library, instead of grading them per sample\n",
       {kOutput, {"--header", "", true}, {"--function", "", true}, kResolution, {"--tables", "", false}},
       &run_codegen},
      {"fcm",
       "ovrin fcm DATA --clusters C [--exponent M] [--iterations N] [--min-improvement E]\n"
       "          [--seed S] [--gustafson-kessel] [--partition] [-o FILE]",
       "Fuzzy c-means clustering of the samples of DATA (one a row, as eval reads them): the\n"
       "centres, the objective of every iteration and the validity indices (partition\n"
       "coefficient, partition entropy, Xie-Beni), as sections like encode's.\n"
       "\n"
       "  --clusters C         number of clusters\n"
       "  --exponent M         fuzziness exponent, above 1 (default 2)\n"
       "  --iterations N       most iterations (default 100)\n"
       "  --min-improvement E  stop once the objective changes by less (default 1e-5)\n"
       "  --seed S             the initial partition's seed (default 0): same seed, same bits\n"
       "  --gustafson-kessel   the Gustafson-Kessel variant (each cluster's own covariance norm)\n"
       "  --partition          also write the partition matrix (clusters x samples)\n"
       "  -o, --output FILE    write to FILE instead of standard output\n",
       {{"--clusters", "", true}, {"--exponent", "", true}, {"--iterations", "", true},
        {"--min-improvement", "", true}, {"--seed", "", true}, {"--gustafson-kessel", "", false},
        {"--partition", "", false}, kOutput},
       &run_fcm},
      {"subclust",
       "ovrin subclust DATA --radius R[,R...] [--squash S] [--accept A] [--reject R] [-o FILE]",
       "Subtractive clustering of the samples of DATA: the centres (samples of high potential)\n"
       "and the spread per column.\n"
       "\n"
       "  --radius R     influence radius in the data's unit box, one or one per column\n"
       "  --squash S     radius factor of the potential taken by a centre (default 1.25)\n"
       "  --accept A     potential ratio accepted at once (default 0.5)\n"
       "  --reject R     potential ratio that ends the search (default 0.15)\n"
       "  -o, --output FILE  write to FILE instead of standard output\n",
       {{"--radius", "", true}, {"--squash", "", true}, {"--accept", "", true},
        {"--reject", "", true}, kOutput},
       &run_subclust},
      {"genfis",
       "ovrin genfis DATA -o SYSTEM [--method grid|subclust|fcm] [--mfs N[,N...]] [--shape S]\n"
       "             [--consequent linear|constant] [--clusters C] [--radius R[,R...]] [--to F]",
       "Generates a Takagi-Sugeno system from DATA (inputs first, the target last): terms on a\n"
       "grid over the inputs' ranges (every combination a rule), or one rule per cluster\n"
       "(gaussmf terms from the centres and spreads), AND = aprod, weighted average; the\n"
       "consequents are fitted to the data by least squares.\n"
       "\n"
       "  --method M        grid (default), subclust or fcm\n"
       "  --mfs N           grid: terms per input, one or one per input (default 2)\n"
       "  --shape S         grid: trimf, trapmf, gaussmf, gauss2mf or gbellmf (default)\n"
       "  --consequent K    linear (default) or constant\n"
       "  --clusters C      fcm: number of clusters\n"
       "  --radius R        subclust: radius (default 0.5)\n"
       "  --to F            json, fis, fll or fcl (default: SYSTEM's extension)\n",
       {kOutput, {"--method", "", true}, {"--mfs", "", true}, {"--shape", "", true},
        {"--consequent", "", true}, {"--clusters", "", true}, {"--radius", "", true},
        {"--to", "", true}},
       &run_genfis},
      {"train",
       "ovrin train SYSTEM DATA --epochs N -o TRAINED [--validation DATA2] [--history FILE]\n"
       "            [--plot FILE.svg] [--step S] [--to F]",
       "Trains a Takagi-Sugeno system (one output, AND = aprod, weighted average, trainable\n"
       "terms) on DATA (inputs first, the target last) by the hybrid rule: consequents by\n"
       "least squares, terms by gradient steps. Writes the system of the epoch with the\n"
       "smallest validation error (training error without DATA2) and prints its errors,\n"
       "which are those evalfls gives for it. Nothing is written on failure.\n"
       "\n"
       "  --epochs N          number of epochs\n"
       "  --validation DATA2  samples that choose the epoch kept\n"
       "  --history FILE      every epoch's errors and step size, as CSV\n"
       "  --plot FILE.svg     those by epoch, and each input's terms before and after\n"
       "  --step S            initial step size (default 0.01)\n"
       "  --to F              json, fis, fll or fcl (default: TRAINED's extension)\n",
       {kOutput, {"--epochs", "", true}, {"--validation", "", true}, {"--history", "", true},
        {"--plot", "", true}, {"--step", "", true}, {"--to", "", true}},
       &run_train},
      {"demo", "ovrin demo",
       "Prints the grades of five membership shapes (trimf, trapmf, gaussmf, gbellmf, smf)\n"
       "at 0, 1, ..., 10, computed by the host functions of the same names.\n",
       {},
       &run_demo},
  };
  return table;
}

namespace {

// The command list comes from the synopses in the table, so a new entry appears here by itself;
// "help" has no entry and is added by hand after the loop.
std::string general_help() {
  std::string s =
      "usage: ovrin COMMAND [ARGUMENTS]\n"
      "\n"
      "Runs fuzzy logic systems stored in JSON (.json), FIS (.fis), FLL (.fll) or FCL (.fcl)\n"
      "files through the library's own host functions (flsencode, evalfls, mfeval) on the\n"
      "embedded host, so the results and messages are those a Scilab user gets.\n"
      "\n"
      "commands:\n";
  for (const auto &c : commands()) {
    std::string lines = c.synopsis;
    // Indents the continuation lines of a synopsis like its first. The search resumes one past the
    // newline because the replacement begins with a newline too: from the same position it would
    // find that one again and never end. In "a\nb" the newline is at 1, and the next search starts
    // at 2, in the blanks just inserted.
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

// The synopsis as shown after a usage error and at the top of a command's help. The seven blanks
// put after each newline are the width of "usage: ", so continuation lines keep their alignment
// with the first.
std::string usage_lines(const Command &c) {
  std::string s = "usage: " + c.synopsis;
  for (std::size_t at = s.find('\n'); at != std::string::npos; at = s.find('\n', at + 1))
    s.replace(at, 1, "\n       ");
  return s + "\n";
}

// The help text brings its own final newline; the one added here makes the blank line after the
// synopsis.
std::string command_help(const Command &c) { return usage_lines(c) + "\n" + c.help; }

// Matches the whole name, with no abbreviations, and gives null for an unknown one, which callers
// must test before use. The pointer is into the static table and is not to be freed.
const Command *find_command(const std::string &name) {
  for (const auto &c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

// Looks at the bare words before any option is parsed, so help is given even when the rest of the
// line would be refused. It does not know which options take values: in "-o -h" the second word
// still asks for help. After "--" the words are positional, and a file named "-h" can be given
// there.
bool asks_for_help(const std::vector<std::string> &args) {
  for (const auto &a : args) {
    if (a == "--") return false;
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Called inside run()'s try block, so an exception from the sink ends as a message and a status
// like one from the command itself. finish() has to come last, once the whole text has been handed
// over.
void write_output(const Output &output, std::ostream &out) {
  OutputSink sink(output.path, out);
  sink.write(output.text);
  sink.finish();
}

// A message line, with what it quotes from files and arguments made safe
// for the terminal.
void report(std::ostream &err, const std::string &prefix, const std::string &message) {
  // Only the message goes through printable(). The prefix is written as it is, which holds as long
  // as callers build it from fixed text and names in the table, not from what the user typed.
  err << prefix << formats::printable(message, std::string_view::npos) << "\n";
}

// Text already handed to standard output counts only once it got there.
int flushed(std::ostream &out, std::ostream &err, int status) {
  // A buffered stream may accept text and fail only when it is pushed out, so the state is tested
  // after the flush. Stream errors persist, so this one test also catches a write that failed
  // earlier, and the given status is then replaced by failure.
  out.flush();
  if (!out) {
    report(err, "ovrin: ", "standard output: cannot be written");
    return kExitFailure;
  }
  return status;
}

}  // namespace

// The arguments start with the command's name, without the program's. Results and requested help
// go to `out`, complaints to `err`, so redirected results are not mixed with messages.
int run(const std::vector<std::string> &args, host::EntryPoint entry, std::istream &in,
        std::ostream &out, std::ostream &err) {
  if (args.empty()) {
    // Help that nobody asked for is a usage error: it goes to `err` with status 2, while "ovrin
    // --help" prints the same text to `out` with status 0.
    err << general_help();
    return kExitUsage;
  }
  const std::string &name = args[0];
  if (name == "--help" || name == "-h" || name == "help") {
    // Only the word "help" takes a command name: "help eval" describes eval, but "--help eval"
    // gives the general help. Words after the command name are ignored.
    if (name == "help" && args.size() > 1) {
      const Command *c = find_command(args[1]);
      if (c == nullptr) {
        report(err, "ovrin: ", "unknown command \"" + args[1] + "\"");
        return kExitUsage;
      }
      out << command_help(*c);
      return flushed(out, err, kExitOk);
    }
    out << general_help();
    return flushed(out, err, kExitOk);
  }
  const Command *command = find_command(name);
  if (command == nullptr) {
    report(err, "ovrin: ",
           "unknown command \"" + name + "\"; 'ovrin --help' lists the commands");
    return kExitUsage;
  }
  // At least one argument exists here, so begin() + 1 is valid; with the command name alone, the
  // rest is empty.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Comes before the library is set up and the options are checked, so "ovrin eval --help" works
  // without the arguments eval needs.
  if (asks_for_help(rest)) {
    out << command_help(*command);
    return flushed(out, err, kExitOk);
  }

  // Declared outside the try block because the handlers use it too.
  const std::string prefix = "ovrin " + command->name + ": ";
  try {
    Library library(entry);
    Context ctx{library, in, out};
    // The Arguments object is built before the command is entered, so an unknown, repeated or
    // incomplete option stops the line before the command has done anything. For "check --grid 5",
    // check accepts no options, so the constructor throws and the result is a message, the usage
    // lines and status 2.
    const Output output = command->run(Arguments(rest, command->options), ctx);
    // With `written` set, neither the text nor the path of the output is used here.
    if (!output.written) write_output(output, out);
    return flushed(out, err, kExitOk);
  } catch (const UsageError &e) {
    // Reached from the parsing above as well as from checks a command makes on its option values.
    // This handler must stay before the one for std::exception, from which UsageError derives:
    // handlers are tried in order, and the general one would report wrong usage as an internal
    // error with status 1.
    report(err, prefix, e.what());
    err << usage_lines(*command);
    return kExitUsage;
  } catch (const LibraryError &e) {
    // One refusal can carry several messages; each gets its own line with the prefix.
    for (const auto &m : e.messages()) report(err, prefix, m);
    return kExitFailure;
  } catch (const formats::FormatError &e) {
    report(err, prefix, e.what());
    return kExitFailure;
  } catch (const FileError &e) {
    report(err, prefix, e.what());
    return kExitFailure;
  } catch (const std::bad_alloc &) {
    // bad_alloc derives from std::exception as well, so it too has to be caught before the general
    // handler to get its plain message.
    report(err, prefix, "out of memory");
    return kExitFailure;
  } catch (const std::exception &e) {
    // Nothing else is expected to escape; say what it was rather than abort.
    report(err, prefix, std::string("internal error: ") + e.what());
    return kExitFailure;
  }
}

}  // namespace ovrin::cli
