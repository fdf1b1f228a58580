// Charts of a fuzzy system as one SVG page: panels of curves (membership
// functions of a variable, an output against its input) and colour maps (an
// output over two inputs) with a colour legend.
#ifndef OVRIN_FORMATS_SVG_CHART_H
#define OVRIN_FORMATS_SVG_CHART_H

#include <string>
#include <vector>

namespace ovrin::formats {

struct Curve {
  std::string label;
  std::vector<double> x;
  std::vector<double> y;  // a value that is not finite breaks the curve
};

// A vertical bar of the given height at x: a Takagi-Sugeno constant output.
struct Spike {
  std::string label;
  double x = 0;
  double height = 1;
};

struct CurvePanel {
  std::string title;
  std::string x_label;
  std::string y_label = "grade";
  // The y axis spans at least [0, 1], as grades do; false: 0 and the data
  // only (an error history).
  bool y_spans_unit = true;
  double x_min = 0;
  double x_max = 1;
  std::vector<Curve> curves;
  std::vector<Spike> spikes;
  std::vector<std::string> notes;  // shown under the legend (what is not drawn)
};

struct SurfacePanel {
  std::string title;
  std::string x_label;
  std::string y_label;
  std::vector<double> x;  // nx increasing cell centres
  std::vector<double> y;  // ny increasing cell centres
  std::vector<double> z;  // nx * ny values, z[i + j * nx] at (x[i], y[j]); NaN shown grey
};

// The page: a title, then the panels two to a row, the curves first.
std::string render_charts(const std::string &title, const std::vector<CurvePanel> &curves,
                          const std::vector<SurfacePanel> &surfaces);

// The colour of a value t in [0, 1] on the page's colour scale (dark blue
// through green to yellow), as "#rrggbb".
std::string scale_colour(double t);

}  // namespace ovrin::formats

#endif
