/*
 * Reads sample files into matrices, splits them into inputs and target, formats matrices as headed
 * CSV sections and sorts the errors of the learning commands. Data goes from read_data into
 * training_columns, which copies the values into a new matrix and a vector. refusals_as_failures
 * wraps a whole command, so what these functions throw inside it passes through its handlers too.
 */
#include "learning_data.h"

#include "commands.h"
#include "formats/format_error.h"
#include "formats/samples.h"

namespace ovrin::cli {

learn::DataMatrix read_data(const std::string &path, std::istream &standard_input) {
  const formats::SampleMatrix s = path == "-" ? formats::read_samples(standard_input, "standard input")
                                             : formats::read_samples_file(path);
  return learn::DataMatrix::from_column_major(s.rows, s.cols, s.column_major);
}

std::string matrix_section(const std::string &name, const learn::DataMatrix &m) {
  std::string text =
      "# " + name + " " + std::to_string(m.rows()) + " x " + std::to_string(m.cols()) + "\n";
  for (std::int64_t r = 0; r < m.rows(); ++r) {
    const auto row = m.row(r);
    text += csv_line(std::vector<double>(row.begin(), row.end()));
  }
  return text;
}

std::string column_section(const std::string &name, const std::vector<double> &values) {
  std::string text = "# " + name + " " + std::to_string(values.size()) + " x 1\n";
  for (double v : values) text += csv_line({v});
  return text;
}

TrainingColumns training_columns(const learn::DataMatrix &data, const std::string &path) {
  if (data.cols() < 2)
    throw UsageError(path + ": needs the inputs and, last, the target: at least two columns");
  TrainingColumns t{learn::DataMatrix(data.rows(), data.cols() - 1), {}};
  for (std::int64_t r = 0; r < data.rows(); ++r) {
    // With 3 columns, c + 1 < 3 copies columns 0 and 1 as inputs, and column 2 becomes the target.
    for (std::int64_t c = 0; c + 1 < data.cols(); ++c) t.inputs(r, c) = data(r, c);
    t.targets.push_back(data(r, data.cols() - 1));
  }
  return t;
}

double real_option(const Arguments &args, const std::string &name, double fallback) {
  const auto text = args.value(name);
  if (!text) return fallback;
  const std::vector<double> v = real_list_option(name, *text);
  // An empty list is refused as well as one of several numbers.
  if (v.size() != 1) throw UsageError(name + " takes one number");
  return v[0];
}

Output refusals_as_failures(Output (*command)(const Arguments &, Context &), const Arguments &args,
                            Context &ctx) {
  // Handlers are tried in order, so the command's own exceptions are rethrown first: LibraryError
  // is a std::runtime_error, and the last handler would otherwise turn it into a FileError and
  // lose its list of messages. Exceptions of types not listed here pass through unchanged.
  try {
    return command(args, ctx);
  } catch (const UsageError &) {
    throw;
  } catch (const FileError &) {
    throw;
  } catch (const LibraryError &) {
    throw;
  } catch (const formats::FormatError &) {
    throw;
  } catch (const std::invalid_argument &e) {
    throw FileError(e.what());
  } catch (const std::length_error &e) {
    throw FileError(e.what());
  } catch (const std::runtime_error &e) {
    throw FileError(e.what());
  }
}

}  // namespace ovrin::cli
