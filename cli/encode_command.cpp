// ovrin encode, ovrin check and ovrin convert: flsencode on a system file.
#include "commands.h"
#include "formats/format_error.h"
#include "system_file.h"

namespace ovrin::cli {

using host::Value;

namespace {

// Loads a system file, passes it through the library's encoding and uses the result in three ways:
// printing the arrays, summarising their sizes, or merely proving the system acceptable before it
// is rewritten in another format. These names label the encoded arrays by position, so their order
// must match the order in which the library returns them.
constexpr const char *kArrayNames[7] = {"fls_codes",     "fls_params",        "rule_weights",
                                        "rule_codes",    "output_ranges",     "antecedent_params",
                                        "consequent_params"};

// The reason a FormatError gives, without the file, line and field that
// its text starts with.
std::string reason_of(const formats::FormatError &e) {
  std::string prefix = e.file();
  if (e.line() > 0) prefix += ":" + std::to_string(e.line());
  if (!e.field().empty()) prefix += ": field \"" + e.field() + "\"";
  prefix += ": ";
  const std::string text = e.what();
  // Searching backwards from position 0 tests only the start of the text. A text that doesn't
  // begin with the prefix is returned whole.
  return text.rfind(prefix, 0) == 0 ? text.substr(prefix.size()) : text;
}

// Only exactly 1 takes the singular, so zero gives "0 rules".
std::string plural(std::int64_t n, const std::string &word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

Output run_encode(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const std::vector<Value> arrays = ctx.library.encode(load_system(args.positional()[0]));
  Output out;
  out.path = args.value("--output").value_or("");
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    const Value &a = arrays[k];
    // A blank line separates the arrays, with none before the first.
    if (k) out.text += "\n";
    out.text += "# " + std::string(kArrayNames[k]) + " " + std::to_string(a.rows()) + " x " +
                std::to_string(a.cols()) + "\n";
    std::vector<double> row;
    for (int i = 0; i < a.rows(); ++i) {
      row.clear();
      for (int j = 0; j < a.cols(); ++j) row.push_back(a.at(i, j));
      out.text += csv_line(row);
    }
  }
  return out;
}

Output run_check(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const std::string &path = args.positional()[0];
  const std::vector<Value> arrays = ctx.library.encode(load_system(path));
  // The counts as the library encoded them: rule_codes is nrules x
  // (nin + nout + 1), output_ranges nout x 2.
  const std::int64_t nrules = arrays[3].rows();
  const std::int64_t nout = arrays[4].rows();
  // With 2 inputs and 1 output rule_codes has 4 columns, and 4 - 1 - 1 gives back the 2 inputs.
  const std::int64_t nin = arrays[3].cols() - nout - 1;
  // The first entry of fls_codes tells the kind of system: 0 is reported as Mamdani, anything else
  // as Takagi-Sugeno.
  const bool mamdani = arrays[0].reals()[0] == 0;
  Output out;
  out.text = path + ": ok, " + (mamdani ? "Mamdani" : "Takagi-Sugeno") + " system of " +
             plural(nin, "input") + ", " + plural(nout, "output") + " and " +
             plural(nrules, "rule") + "\n";
  return out;
}

Output run_convert(const Arguments &args, Context &ctx) {
  args.expect_positional(2, 2, "input and output files");
  const std::string &from = args.positional()[0];
  const std::string &to = args.positional()[1];
  std::optional<SystemFormat> format;
  // An explicit --to wins over the output file's name. Standard output has no name to judge by, so
  // there --to is required. All of this is settled before the input is read.
  if (const auto name = args.value("--to")) {
    format = format_by_name(*name);
    if (!format) throw UsageError("--to takes json, fis, fll or fcl, not \"" + *name + "\"");
  } else if (to == "-") {
    throw UsageError("writing to standard output needs --to json, fis, fll or fcl");
  } else {
    format = format_of_path(to);
    if (!format)
      throw UsageError("cannot tell the format of \"" + to + "\": use --to json, fis, fll or fcl");
  }
  const Value system = load_system(from);
  // Only a system that the library accepts is written.
  ctx.library.encode(system);
  Output out;
  out.path = to;
  try {
    // The name handed to the writer comes from the output file, or from the input file when the
    // text goes to standard output.
    out.text = system_text(system, *format, stem_of(to == "-" ? from : to));
  } catch (const formats::FormatError &e) {
    // The writers name the field; the file is the one being converted.
    throw FileError(from + ": cannot be written as " + format_label(*format) + ": " +
                    (e.field().empty() ? "" : "field \"" + e.field() + "\": ") + reason_of(e));
  }
  return out;
}

}  // namespace ovrin::cli
