/*
 * Builds the page for a training run as one list of chart panels. The errors and step sizes are
 * plotted against the epoch from the training result, and the membership functions come from views
 * of the initial and trained systems. The finished list goes to render_charts, which returns the
 * page's text.
 */
#include "training_plot.h"

#include "formats/svg_chart.h"
#include "membership_panel.h"
#include "system_view.h"

namespace ovrin::cli {

using formats::Curve;
using formats::CurvePanel;

namespace {

constexpr std::int64_t kPoints = 201;

// A panel over the epochs 1 to `epochs`.
CurvePanel by_epoch(const std::string &title, const std::string &y_label, std::size_t epochs) {
  CurvePanel p;
  p.title = title;
  p.x_label = "epoch";
  p.y_label = y_label;
  // RMSE and step sizes are not confined to 0 to 1 as membership grades are.
  p.y_spans_unit = false;
  p.x_min = 1;
  p.x_max = static_cast<double>(epochs);
  return p;
}

// Epochs are numbered from 1, so values[0] is drawn at x = 1, which matches the x_min of by_epoch.
Curve epoch_curve(const std::string &label, const std::vector<double> &values) {
  Curve c{label, {}, values};
  for (std::size_t e = 0; e < values.size(); ++e) c.x.push_back(static_cast<double>(e + 1));
  return c;
}

}  // namespace

std::string training_plot(Library &library, const host::Value &initial,
                          const host::Value &trained, const learn::AnfisResult &result,
                          const std::string &source) {
  // The training errors set the epoch axis of both panels, including the one for the step sizes.
  const std::size_t epochs = result.training_rmse.size();
  CurvePanel errors = by_epoch("errors by epoch", "RMSE", epochs);
  errors.curves.push_back(epoch_curve("training", result.training_rmse));
  // Without validation errors the curve is left out altogether instead of being added with no
  // points.
  if (!result.validation_rmse.empty())
    errors.curves.push_back(epoch_curve("validation", result.validation_rmse));
  errors.notes.push_back("epoch " + std::to_string(result.best_epoch) + " kept");
  CurvePanel steps = by_epoch("step size by epoch", "step size", epochs);
  steps.curves.push_back(epoch_curve("step size", result.step_sizes));

  // errors and steps are moved from here, so their curves and notes must be complete before this
  // line.
  std::vector<CurvePanel> panels{std::move(errors), std::move(steps)};
  const SystemView before = view_of(initial, "initial"), after = view_of(trained, "trained");
  // Pairs the inputs by position and stops at the shorter list, so an input present in only one
  // system gets no panels. input_range throws when the initial system gives no range.
  for (std::size_t i = 0; i < before.inputs.size() && i < after.inputs.size(); ++i) {
    // Both drawn over the initial system's range, so that they compare.
    const auto range = input_range(before, i, source);
    const std::string input = "input " + std::to_string(i + 1);
    panels.push_back(variable_panel(library, before.inputs[i], input + " before", range, kPoints,
                                    false, false));
    panels.push_back(variable_panel(library, after.inputs[i], input + " after", range, kPoints,
                                    false, false));
  }
  return formats::render_charts(after.name + " (training)", panels, {});
}

}  // namespace ovrin::cli
