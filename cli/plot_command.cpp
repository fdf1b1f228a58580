// ovrin plot: the membership functions of every variable, evaluated with
// mfeval, and the outputs evaluated with evalfls: against the input for a
// one-input system, as colour maps over the two inputs of a two-input one.

#include "commands.h"
#include "fls/inference_rules.h"
#include "formats/svg_chart.h"
#include "membership_panel.h"
#include "sample_grid.h"
#include "system_file.h"
#include "system_view.h"

namespace ovrin::cli {

using formats::Curve;
using formats::CurvePanel;
using formats::SurfacePanel;
using host::Value;

Output run_plot(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const std::int64_t points =
      count_option("--points", args.value("--points").value_or("201"), 2, 100000);
  const std::int64_t grid = count_option("--grid", args.value("--grid").value_or("41"), 2, 300);
  // Stays empty without --resolution, and both evaluate calls below are then given the empty
  // optional.
  std::optional<Value> resolution;
  if (args.value("--resolution")) resolution = resolution_value(args);

  const std::string &path = args.positional()[0];
  const Value system = load_system(path);
  // The arrays are told apart by position alone: this function reads arrays[0] for the system type
  // and arrays[4] for the output ranges.
  const std::vector<Value> arrays = ctx.library.encode(system);
  const SystemView view = view_of(system, stem_of(path));
  // fls_codes[0], the system type, under the engine's own rule.
  const bool mamdani = !fls::runs_as_takagi_sugeno(static_cast<std::int32_t>(arrays[0].reals()[0]));
  const std::string kind = mamdani ? "Mamdani" : "Takagi-Sugeno";

  std::vector<CurvePanel> curves;
  std::vector<std::pair<double, double>> input_ranges;
  for (std::size_t i = 0; i < view.inputs.size(); ++i) {
    // input_range throws when an input has no usable range, so such a system stops here, before
    // anything is evaluated. The ranges are kept because the sample grids below need them again.
    input_ranges.push_back(input_range(view, i, path));
    curves.push_back(variable_panel(ctx.library, view.inputs[i], "input " + std::to_string(i + 1),
                                    input_ranges.back(), points, false, false));
  }
  // Output ranges: the library has checked them (output_ranges, nout x 2).
  const Value &output_ranges = arrays[4];
  for (std::size_t o = 0; o < view.outputs.size(); ++o) {
    const std::pair<double, double> range{output_ranges.at(static_cast<int>(o), 0),
                                          output_ranges.at(static_cast<int>(o), 1)};
    // For an output exactly one of the last two flags is true, so the panel knows which kind of
    // output it draws; for an input both are false.
    curves.push_back(variable_panel(ctx.library, view.outputs[o],
                                    "output " + std::to_string(o + 1), range, points,
                                    !mamdani, mamdani));
  }

  // With no inputs, or with three or more, neither branch below runs and the page holds membership
  // panels only.
  std::vector<SurfacePanel> surfaces;
  if (view.inputs.size() == 1 && !view.outputs.empty()) {
    const auto [lo, hi] = input_ranges[0];
    // A single axis gives a matrix of one column, so samples.reals() serves directly as the
    // curve's x values further down.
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
      // The result has a row per sample and a column per output, so reading down column o gives
      // the y values in the order of the samples.
      for (int s = 0; s < e.outputs.rows(); ++s) c.y.push_back(e.outputs.at(s, static_cast<int>(o)));
      panel.curves.push_back(std::move(c));
      curves.push_back(std::move(panel));
    }
  } else if (view.inputs.size() == 2 && !view.outputs.empty()) {
    // The axes take --grid and not --points because the sample count is the product of both: the
    // default 41 already means 1681 rows, and the upper limit of 300 means 90000.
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
      // The panel wants x fastest while the samples run y fastest, so the values are transposed.
      // With 3 x points and 2 y points, i = 1 and j = 0 is read from row 1 * 2 + 0 = 2 and stored
      // at z[1 + 0 * 3] = z[1].
      for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = 0; j < y.size(); ++j)
          panel.z[i + j * x.size()] =
              e.outputs.at(static_cast<int>(i * y.size() + j), static_cast<int>(o));
      surfaces.push_back(std::move(panel));
    }
  }

  Output out;
  // Without --output the path is empty, which is_standard_output takes as standard output.
  out.path = args.value("--output").value_or("");
  out.text = formats::render_charts(view.name + " (" + kind + " system)", curves, surfaces);
  return out;
}

}  // namespace ovrin::cli
