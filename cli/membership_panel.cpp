#include "membership_panel.h"

#include <algorithm>

#include "sample_grid.h"

namespace ovrin::cli {

using formats::Curve;
using formats::CurvePanel;
using formats::Spike;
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

}  // namespace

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

}  // namespace ovrin::cli
