// ovrin plot: the membership functions of every variable, evaluated with
// mfeval, and the outputs evaluated with evalfls: against the input for a
// one-input system, as colour maps over the two inputs of a two-input one.
#include <algorithm>

#include "commands.h"
#include "fls/inference_rules.h"
#include "formats/svg_chart.h"
#include "sample_grid.h"
#include "system_file.h"
#include "system_view.h"

namespace ovrin::cli {

using formats::Curve;
using formats::CurvePanel;
using formats::Spike;
using formats::SurfacePanel;
using host::Value;

namespace {

bool begins_with(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

// One membership function as a curve over the points, or a note saying why
// it is not drawn.
void add_membership(CurvePanel &panel, Library &library, const std::vector<double> &x,
                    const MfView &mf, bool sugeno_output, bool mamdani_output) {
  if (mf.type.empty()) {
    panel.notes.push_back(mf.name + ": no type, not drawn");
    return;
  }
  std::vector<double> params = mf.params;
  if (sugeno_output && begins_with(mf.type, "constant") && !params.empty()) {
    panel.spikes.push_back(Spike{mf.name, params[0], 1});
    return;
  }
  if (sugeno_output && begins_with(mf.type, "linear")) {
    panel.notes.push_back(mf.name + ": linear in the inputs, not drawn");
    return;
  }
  // A Mamdani consequent is sampled as a one-column matrix of points, so a
  // linear one reads its first two coefficients only.
  if (mamdani_output && begins_with(mf.type, "linear") && params.size() > 2) params.resize(2);
  try {
    const Value grades = library.membership(Value::column(x), mf.type, Value::row(params));
    panel.curves.push_back(Curve{mf.name, x, grades.reals()});
  } catch (const LibraryError &e) {
    panel.notes.push_back(mf.name + ": " + e.messages().front());
  }
}

CurvePanel variable_panel(Library &library, const VariableView &var, const std::string &title,
                          std::pair<double, double> range, std::int64_t points,
                          bool sugeno_output, bool mamdani_output) {
  CurvePanel panel;
  panel.title = title + ": " + var.name;
  panel.x_label = var.name;
  panel.x_min = range.first;
  panel.x_max = range.second;
  const std::vector<double> x = axis_points(range.first, range.second, points);
  for (const auto &mf : var.mfs) {
    // The parameters inside the range join the points, so that the corners
    // of a triangle or trapezoid are drawn where they are.
    std::vector<double> xs = x;
    for (double p : mf.params)
      if (p > std::min(range.first, range.second) && p < std::max(range.first, range.second))
        xs.push_back(p);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    add_membership(panel, library, xs, mf, sugeno_output, mamdani_output);
  }
  if (var.mfs.empty()) panel.notes.push_back("no membership function");
  return panel;
}

}  // namespace

Output run_plot(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const std::int64_t points =
      count_option("--points", args.value("--points").value_or("201"), 2, 100000);
  const std::int64_t grid = count_option("--grid", args.value("--grid").value_or("41"), 2, 300);
  std::optional<Value> resolution;
  if (args.value("--resolution")) resolution = resolution_value(args);

  const std::string &path = args.positional()[0];
  const Value system = load_system(path);
  const std::vector<Value> arrays = ctx.library.encode(system);
  const SystemView view = view_of(system, stem_of(path));
  // fls_codes[0], the system type, under the engine's own rule.
  const bool mamdani = !fls::runs_as_takagi_sugeno(static_cast<std::int32_t>(arrays[0].reals()[0]));
  const std::string kind = mamdani ? "Mamdani" : "Takagi-Sugeno";

  std::vector<CurvePanel> curves;
  std::vector<std::pair<double, double>> input_ranges;
  for (std::size_t i = 0; i < view.inputs.size(); ++i) {
    input_ranges.push_back(input_range(view, i, path));
    curves.push_back(variable_panel(ctx.library, view.inputs[i], "input " + std::to_string(i + 1),
                                    input_ranges.back(), points, false, false));
  }
  // Output ranges: the library has checked them (output_ranges, nout x 2).
  const Value &output_ranges = arrays[4];
  for (std::size_t o = 0; o < view.outputs.size(); ++o) {
    const std::pair<double, double> range{output_ranges.at(static_cast<int>(o), 0),
                                          output_ranges.at(static_cast<int>(o), 1)};
    curves.push_back(variable_panel(ctx.library, view.outputs[o],
                                    "output " + std::to_string(o + 1), range, points,
                                    !mamdani, mamdani));
  }

  std::vector<SurfacePanel> surfaces;
  if (view.inputs.size() == 1 && !view.outputs.empty()) {
    const auto [lo, hi] = input_ranges[0];
    const Value samples = grid_samples({axis_points(lo, hi, points)});
    const Evaluation e = ctx.library.evaluate(samples, system, resolution, false);
    for (std::size_t o = 0; o < view.outputs.size(); ++o) {
      CurvePanel panel;
      panel.title = view.outputs[o].name + " against " + view.inputs[0].name;
      panel.x_label = view.inputs[0].name;
      panel.y_label = view.outputs[o].name;
      panel.x_min = lo;
      panel.x_max = hi;
      Curve c{view.outputs[o].name, samples.reals(), {}};
      for (int s = 0; s < e.outputs.rows(); ++s) c.y.push_back(e.outputs.at(s, static_cast<int>(o)));
      panel.curves.push_back(std::move(c));
      curves.push_back(std::move(panel));
    }
  } else if (view.inputs.size() == 2 && !view.outputs.empty()) {
    const std::vector<double> x = axis_points(input_ranges[0].first, input_ranges[0].second, grid);
    const std::vector<double> y = axis_points(input_ranges[1].first, input_ranges[1].second, grid);
    // Rows run through y fastest: row i * ny + j is (x[i], y[j]).
    const Value samples = grid_samples({x, y});
    const Evaluation e = ctx.library.evaluate(samples, system, resolution, false);
    for (std::size_t o = 0; o < view.outputs.size(); ++o) {
      SurfacePanel panel;
      panel.title = view.outputs[o].name + " over " + view.inputs[0].name + " and " +
                    view.inputs[1].name;
      panel.x_label = view.inputs[0].name;
      panel.y_label = view.inputs[1].name;
      panel.x = x;
      panel.y = y;
      panel.z.resize(x.size() * y.size());
      for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < y.size(); ++j)
          panel.z[i + j * x.size()] =
              e.outputs.at(static_cast<int>(i * y.size() + j), static_cast<int>(o));
      surfaces.push_back(std::move(panel));
    }
  }

  Output out;
  out.path = args.value("--output").value_or("");
  out.text = formats::render_charts(view.name + " (" + kind + " system)", curves, surfaces);
  return out;
}

}  // namespace ovrin::cli
