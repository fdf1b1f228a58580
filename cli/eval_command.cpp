// ovrin eval: evalfls on samples from a file, standard input or a grid.
#include <limits>

#include "commands.h"
#include "formats/format_error.h"
#include "formats/number_text.h"
#include "formats/samples.h"
#include "sample_grid.h"
#include "system_file.h"
#include "system_view.h"

namespace ovrin::cli {

using host::Value;

namespace {

Value samples_value(const formats::SampleMatrix &m, const std::string &source) {
  if (m.rows > std::numeric_limits<int>::max() || m.cols > std::numeric_limits<int>::max())
    throw formats::FormatError(source, 0, "", "too many samples for a host matrix");
  return Value::real(static_cast<int>(m.rows), static_cast<int>(m.cols), m.column_major);
}

formats::SampleMatrix read_samples(const std::string &path, std::istream &in) {
  if (path == "-") return formats::read_samples(in, "standard input");
  return formats::read_samples_file(path);
}

}  // namespace

std::string csv_line(const std::vector<double> &values) {
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (k) line += ',';
    line += formats::format_real(values[k]);
  }
  return line + "\n";
}

Value resolution_value(const Arguments &args) {
  return Value::row(real_list_option("--resolution", *args.value("--resolution")));
}

Output run_eval(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 2, "system file");
  const auto grid = args.value("--grid");
  if (grid && args.positional().size() == 2)
    throw UsageError("give samples or --grid, not both");
  if (!grid && args.positional().size() == 1)
    throw UsageError("missing samples: a file, - for standard input, or --grid N");
  std::optional<Value> resolution;
  if (args.value("--resolution")) resolution = resolution_value(args);
  const std::int64_t grid_points = grid ? count_option("--grid", *grid, 1, 1000000) : 0;

  const std::string &system_path = args.positional()[0];
  const Value system = load_system(system_path);
  const SystemView view = view_of(system, stem_of(system_path));

  Value samples;
  if (grid) {
    std::vector<std::vector<double>> axes;
    for (std::size_t i = 0; i < view.inputs.size(); ++i) {
      const auto [lo, hi] = input_range(view, i, system_path);
      axes.push_back(axis_points(lo, hi, grid_points));
    }
    samples = grid_samples(axes);
  } else {
    const std::string &path = args.positional()[1];
    const formats::SampleMatrix m = read_samples(path, ctx.in);
    // No sample at all is no row of the inputs' width.
    samples = m.rows == 0 ? Value::real(0, static_cast<int>(view.inputs.size()), {})
                          : samples_value(m, path == "-" ? "standard input" : path);
  }

  const bool firing = args.flag("--firing");
  const Evaluation e = ctx.library.evaluate(samples, system, resolution, firing);

  Output out;
  out.path = args.value("--output").value_or("");
  if (args.flag("--header")) {
    std::vector<std::string> names;
    if (grid)
      for (const auto &v : view.inputs) names.push_back(v.name);
    for (const auto &v : view.outputs) names.push_back(v.name);
    if (e.firing)
      for (int r = 0; r < e.firing->cols(); ++r) names.push_back("rule" + std::to_string(r + 1));
    for (std::size_t k = 0; k < names.size(); ++k) out.text += (k ? "," : "") + names[k];
    out.text += "\n";
  }
  const int rows = e.outputs.rows();
  std::vector<double> line;
  for (int s = 0; s < rows; ++s) {
    line.clear();
    if (grid)
      for (int i = 0; i < samples.cols(); ++i) line.push_back(samples.at(s, i));
    for (int o = 0; o < e.outputs.cols(); ++o) line.push_back(e.outputs.at(s, o));
    if (e.firing)
      for (int r = 0; r < e.firing->cols(); ++r) line.push_back(e.firing->at(s, r));
    out.text += csv_line(line);
  }
  return out;
}

}  // namespace ovrin::cli
