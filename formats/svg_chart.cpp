/*
 * Draws line charts and coloured surface grids as one SVG page. render_charts works out the panel
 * heights first, because the document needs its full height before anything is drawn, then places
 * the panels two to a row and hands each to the drawing function of its kind. Both kinds map data
 * to page coordinates through a Frame and share draw_axes. Non-finite values are left out of the
 * scaling, so that one NaN does not spoil a panel.
 */
#include "formats/svg_chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "formats/svg_writer.h"

namespace ovrin::formats {
namespace {

constexpr std::array<const char *, 10> kPalette{"#1f77b4", "#ff7f0e", "#2ca02c", "#d62728",
                                               "#9467bd", "#8c564b", "#e377c2", "#7f7f7f",
                                               "#bcbd22", "#17becf"};
constexpr const char *kAxis = "#444444";
constexpr const char *kGrid = "#e3e3e3";
constexpr const char *kMissing = "#bdbdbd";

constexpr double kPageWidth = 960;
constexpr double kMargin = 20;
constexpr double kTitleHeight = 44;
// Three margins (left, middle, right) leave (960 - 60) / 2 = 450 for a panel.
constexpr double kPanelWidth = (kPageWidth - 3 * kMargin) / 2;
constexpr double kPlotHeight = 200;
constexpr double kLegendRow = 16;
constexpr int kLegendColumns = 3;

// Plot area inside a panel: room for the title above and axis labels around.
constexpr double kPadLeft = 54;
constexpr double kPadRight = 16;
constexpr double kPadTop = 30;
constexpr double kPadBottom = 46;

// Frame divides by hi - lo, so the two ends must differ by the time a Frame is built; drawable is
// there for that.
struct Range {
  double lo;
  double hi;
};

// A degenerate or reversed range is widened so that it can be drawn.
Range drawable(double lo, double hi) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) return {0, 1};
  if (lo > hi) std::swap(lo, hi);
  if (lo == hi) {
    // The padding follows the value's size: 200 becomes 190 to 210. Zero has no size to go by and
    // gets half a unit.
    const double pad = lo == 0 ? 0.5 : std::fabs(lo) * 0.05;
    return {lo - pad, hi + pad};
  }
  return {lo, hi};
}

// Round tick steps: 1, 2 or 5 times a power of ten, about five per axis.
double tick_step(Range r) {
  // A range of 0 to 7 gives raw 1.4 and power 1; a step of 1 is too small, so it is 2, with ticks
  // at 0, 2, 4 and 6.
  const double raw = (r.hi - r.lo) / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  // Reached when raw is more than 5 powers: 7 gives a step of 10.
  return 10 * power;
}

// The multiples of the step inside the range; none when the range is too
// narrow for its magnitude to be told apart in doubles. The count is fixed
// before the loop: past 2^53 adding one to a multiple no longer changes it.
std::vector<double> ticks(Range r, double step) {
  std::vector<double> values;
  constexpr double kExactIntegers = 9007199254740992.0;  // 2^53
  constexpr double kMostTicks = 50;
  // A range whose width overflows gives an infinite step, and the axis then has no ticks.
  if (!std::isfinite(step) || step <= 0) return values;
  const double first = std::ceil(r.lo / step);
  // The allowance keeps a last tick that division leaves just short: 0.3 / 0.1 is
  // 2.9999999999999996, not 3.
  const double last = std::floor(r.hi / step + 1e-9);
  if (!(std::fabs(first) < kExactIntegers && std::fabs(last) < kExactIntegers)) return values;
  if (!(last >= first && last - first < kMostTicks)) return values;
  const auto count = static_cast<int>(last - first) + 1;
  // Multiplying afresh, instead of adding the step up, keeps rounding errors from growing along
  // the axis.
  for (int k = 0; k < count; ++k) values.push_back((first + k) * step);
  return values;
}

std::string tick_text(double v, double step) {
  // Snap to the step so that 0.30000000000000004 reads 0.3.
  v = std::round(v / step) * step;
  // Rounding a small negative value gives -0.0, which would print as "-0".
  if (std::fabs(v) < step * 1e-9) v = 0;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6g", v);
  return buffer;
}

std::string value_text(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.4g", v);
  return buffer;
}

// Maps data to the page without clipping: a value outside the ranges lands outside the rectangle.
struct Frame {
  double left, top, width, height;
  Range x, y;
  double px(double v) const { return left + (v - x.lo) / (x.hi - x.lo) * width; }
  // Page y grows downward, so y.lo lands on the bottom edge and y.hi on the top one.
  double py(double v) const { return top + height - (v - y.lo) / (y.hi - y.lo) * height; }
};

// The offsets of ticks and labels must stay within the paddings: the x label sits 32 below the
// plot, out of 46, and the y label 40 to its left, out of 54.
void draw_axes(SvgDocument &svg, const Frame &f, const std::string &x_label,
               const std::string &y_label, bool grid) {
  const double x_step = tick_step(f.x);
  for (double v : ticks(f.x, x_step)) {
    const double x = f.px(v);
    if (grid) svg.line(x, f.top, x, f.top + f.height, kGrid, 1);
    svg.line(x, f.top + f.height, x, f.top + f.height + 4, kAxis, 1);
    svg.text(x, f.top + f.height + 16, tick_text(v, x_step), 10, SvgDocument::Anchor::Middle);
  }
  const double y_step = tick_step(f.y);
  for (double v : ticks(f.y, y_step)) {
    const double y = f.py(v);
    if (grid) svg.line(f.left, y, f.left + f.width, y, kGrid, 1);
    svg.line(f.left - 4, y, f.left, y, kAxis, 1);
    svg.text(f.left - 7, y + 3.5, tick_text(v, y_step), 10, SvgDocument::Anchor::End);
  }
  svg.rect(f.left, f.top, f.width, f.height, "none", kAxis, 1);
  svg.text(f.left + f.width / 2, f.top + f.height + 32, x_label, 11,
           SvgDocument::Anchor::Middle);
  svg.text(f.left - 40, f.top + f.height / 2, y_label, 11, SvgDocument::Anchor::Middle,
           "#222222", false, -90);
}

// Curves and spikes share rows of three, rounded up, and a note takes a whole row: 4 curves, 1
// spike and 2 notes need 2 + 2 = 4 rows.
double legend_rows(const CurvePanel &p) {
  const std::size_t entries = p.curves.size() + p.spikes.size();
  return static_cast<double>((entries + kLegendColumns - 1) / kLegendColumns + p.notes.size());
}

// Must keep step with the spacing of the legend and notes in draw_curve_panel, or they run out of
// the panel's box.
double curve_panel_height(const CurvePanel &p) {
  return kPadTop + kPlotHeight + kPadBottom + legend_rows(p) * kLegendRow + 8;
}

void draw_curve_panel(SvgDocument &svg, const CurvePanel &p, double left, double top) {
  svg.text(left + kPanelWidth / 2, top + 18, p.title, 13, SvgDocument::Anchor::Middle, "#111111",
           true);
  // Both ends start around zero and data only push them outward, so zero, where the spikes stand,
  // stays on the axis.
  double y_lo = 0;
  double y_hi = p.y_spans_unit ? 1 : 0;
  for (const auto &c : p.curves)
    for (double v : c.y)
      if (std::isfinite(v)) {
        y_lo = std::min(y_lo, v);
        y_hi = std::max(y_hi, v);
      }
  for (const auto &s : p.spikes)
    if (std::isfinite(s.height)) {
      y_lo = std::min(y_lo, s.height);
      y_hi = std::max(y_hi, s.height);
    }
  Range x = drawable(p.x_min, p.x_max);
  // A spike beyond the given bounds widens the axis. This comes after drawable, which has made the
  // ends finite and put them in order.
  for (const auto &s : p.spikes)
    if (std::isfinite(s.x)) x = {std::min(x.lo, s.x), std::max(x.hi, s.x)};
  // Headroom of 4 % keeps the top of a curve off the frame: 0 to 1 is drawn as 0 to 1.04. Data of
  // zeros alone leave 0 to 0, which drawable turns into -0.5 to 0.5.
  const Range y = drawable(y_lo, y_hi + (y_hi - y_lo) * 0.04);
  const Frame f{left + kPadLeft, top + kPadTop, kPanelWidth - kPadLeft - kPadRight, kPlotHeight,
                x, y};
  draw_axes(svg, f, p.x_label, p.y_label, true);

  // One count runs on from curves to spikes, so that they differ in colour until the ten of the
  // palette are used up and it starts over.
  std::size_t colour = 0;
  std::vector<std::pair<std::string, const char *>> legend;
  for (const auto &c : p.curves) {
    const char *stroke = kPalette[colour++ % kPalette.size()];
    // A non-finite y goes to polyline as NaN; dropping it here would join the points on either
    // side.
    std::vector<std::pair<double, double>> points;
    for (std::size_t k = 0; k < c.x.size() && k < c.y.size(); ++k)
      points.emplace_back(f.px(c.x[k]), std::isfinite(c.y[k]) ? f.py(c.y[k]) : NAN);
    svg.polyline(points, stroke, 2);
    legend.emplace_back(c.label, stroke);
  }
  for (const auto &s : p.spikes) {
    const char *stroke = kPalette[colour++ % kPalette.size()];
    // A spike that cannot be placed still takes its colour and legend entry, so the colours of
    // later ones do not shift.
    if (std::isfinite(s.x) && std::isfinite(s.height)) {
      svg.line(f.px(s.x), f.py(0), f.px(s.x), f.py(s.height), stroke, 3);
      svg.rect(f.px(s.x) - 3, f.py(s.height) - 3, 6, 6, stroke);
    }
    legend.emplace_back(s.label, stroke);
  }

  const double legend_top = f.top + f.height + kPadBottom + 4;
  const double column_width = kPanelWidth / kLegendColumns;
  for (std::size_t k = 0; k < legend.size(); ++k) {
    // Entries fill a row before the next begins: the fifth (k = 4) is in the second column of the
    // second row.
    const double lx = left + 12 + static_cast<double>(k % kLegendColumns) * column_width;
    const double ly = legend_top + static_cast<double>(k / kLegendColumns) * kLegendRow;
    svg.line(lx, ly - 4, lx + 18, ly - 4, legend[k].second, 3);
    svg.text(lx + 24, ly, legend[k].first, 11);
  }
  // Rounded up as in legend_rows, so the notes start on the row below the last entry.
  const double notes_top =
      legend_top +
      static_cast<double>((legend.size() + kLegendColumns - 1) / kLegendColumns) * kLegendRow;
  for (std::size_t k = 0; k < p.notes.size(); ++k)
    svg.text(left + 12, notes_top + static_cast<double>(k) * kLegendRow, p.notes[k], 11,
             SvgDocument::Anchor::Start, "#555555");
}

// Of a panel's 450, the left padding takes 54 and the plot 300, leaving 96 for the colour bar and
// its labels.
constexpr double kSurfaceSide = 300;
constexpr double kSurfaceHeight = kPadTop + kSurfaceSide + kPadBottom + 12;

// Cell edges halfway between centres, the outer ones mirrored.
std::vector<double> cell_edges(const std::vector<double> &centres) {
  // Centres 0, 1, 3 give edges -0.5, 0.5, 2, 4. There must be at least one centre.
  std::vector<double> edges(centres.size() + 1);
  if (centres.size() == 1) {
    edges[0] = centres[0] - 0.5;
    edges[1] = centres[0] + 0.5;
    return edges;
  }
  for (std::size_t k = 1; k < centres.size(); ++k) edges[k] = (centres[k - 1] + centres[k]) / 2;
  edges.front() = centres.front() - (edges[1] - centres.front());
  edges.back() = centres.back() + (centres.back() - edges[centres.size() - 1]);
  return edges;
}

void draw_surface_panel(SvgDocument &svg, const SurfacePanel &p, double left, double top) {
  svg.text(left + kPanelWidth / 2, top + 18, p.title, 13, SvgDocument::Anchor::Middle, "#111111",
           true);
  const std::size_t nx = p.x.size();
  const std::size_t ny = p.y.size();
  // A grid that is empty or does not match z leaves just the title; past this check cell_edges has
  // a centre to start from and the indexing of z stays in range.
  if (nx == 0 || ny == 0 || p.z.size() != nx * ny) return;
  const std::vector<double> xe = cell_edges(p.x);
  const std::vector<double> ye = cell_edges(p.y);
  const Frame f{left + kPadLeft, top + kPadTop, kSurfaceSide, kSurfaceSide,
                drawable(xe.front(), xe.back()), drawable(ye.front(), ye.back())};

  // The ends start crossed and stay so when no value is finite, which is how `any` tells.
  double z_lo = HUGE_VAL;
  double z_hi = -HUGE_VAL;
  for (double v : p.z)
    if (std::isfinite(v)) {
      z_lo = std::min(z_lo, v);
      z_hi = std::max(z_hi, v);
    }
  const bool any = z_lo <= z_hi;
  for (std::size_t j = 0; j < ny; ++j)
    for (std::size_t i = 0; i < nx; ++i) {
      // z holds x running fastest: with nx = 10, cell (3, 2) is element 23.
      const double v = p.z[i + j * nx];
      std::string fill = kMissing;
      // A flat surface has no span to divide by and takes the middle of the scale.
      if (std::isfinite(v)) fill = scale_colour(z_hi > z_lo ? (v - z_lo) / (z_hi - z_lo) : 0.5);
      const double x0 = f.px(xe[i]);
      const double x1 = f.px(xe[i + 1]);
      // The upper data edge gives the cell's top on the page, so the height is positive when the
      // centres ascend.
      const double y0 = f.py(ye[j + 1]);
      const double y1 = f.py(ye[j]);
      // A hair of overlap hides the seams between neighbouring cells.
      svg.rect(x0, y0, x1 - x0 + 0.4, y1 - y0 + 0.4, fill);
    }
  // Drawn after the cells, which would otherwise cover the outline, and without grid lines, which
  // would cross the colours.
  draw_axes(svg, f, p.x_label, p.y_label, false);

  // The colour legend: a bar from the smallest to the largest value.
  const double bar_left = f.left + f.width + 24;
  const double bar_width = 16;
  const int steps = 64;
  for (int k = 0; k < steps; ++k) {
    // Slices stack from the bottom up, coloured by their middle: the lowest takes t = 0.5 / 64.
    const double t = (k + 0.5) / steps;
    const double y = f.top + f.height - (k + 1) * f.height / steps;
    svg.rect(bar_left, y, bar_width, f.height / steps + 0.4, scale_colour(t));
  }
  svg.rect(bar_left, f.top, bar_width, f.height, "none", kAxis, 1);
  if (any) {
    // Labels stand at quarters of the span: 10 to 20 reads 10, 12.5, 15, 17.5, 20.
    for (int k = 0; k <= 4; ++k) {
      const double t = k / 4.0;
      const double y = f.top + f.height - t * f.height;
      svg.line(bar_left + bar_width, y, bar_left + bar_width + 4, y, kAxis, 1);
      svg.text(bar_left + bar_width + 7, y + 3.5, value_text(z_lo + t * (z_hi - z_lo)), 10);
    }
  } else {
    svg.text(bar_left + bar_width + 7, f.top + f.height / 2, "no value", 10);
  }
}

}  // namespace

std::string scale_colour(double t) {
  // Anchors of a perceptually even scale from dark blue to yellow.
  static constexpr std::array<std::array<double, 3>, 9> anchors{{{68, 1, 84},
                                                                  {71, 44, 122},
                                                                  {59, 81, 139},
                                                                  {44, 113, 142},
                                                                  {33, 144, 141},
                                                                  {39, 173, 129},
                                                                  {92, 200, 99},
                                                                  {170, 220, 50},
                                                                  {253, 231, 37}}};
  // The negated test also turns NaN into 0; converting a NaN to an integer below would be
  // undefined.
  if (!(t >= 0)) t = 0;
  if (t > 1) t = 1;
  // Nine anchors make eight stretches: t = 0.3 gives pos 2.4, so the colour lies 0.4 of the way
  // from anchors[2] to anchors[3].
  const double pos = t * static_cast<double>(anchors.size() - 1);
  // At t = 1 pos is 8; holding k at 7 keeps anchors[k + 1] in range, and u = 1 then gives the last
  // anchor.
  const auto k = std::min(static_cast<std::size_t>(pos), anchors.size() - 2);
  const double u = pos - static_cast<double>(k);
  // Holds '#', six digits and the terminator; a blend stays between its anchors, so two digits per
  // channel are enough.
  char buffer[8];
  int rgb[3];
  for (int c = 0; c < 3; ++c)
    rgb[c] = static_cast<int>(std::lround(anchors[k][c] + u * (anchors[k + 1][c] - anchors[k][c])));
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  return buffer;
}

std::string render_charts(const std::string &title, const std::vector<CurvePanel> &curves,
                          const std::vector<SurfacePanel> &surfaces) {
  // One flow of panels, two to a row: the curves, then the surfaces. The
  // panels of one row share the height of the taller.
  const std::size_t count = curves.size() + surfaces.size();
  // One index covers both lists: after 3 curves, panel 4 is surfaces[1].
  auto height_of = [&](std::size_t k) {
    return k < curves.size() ? curve_panel_height(curves[k]) : kSurfaceHeight;
  };
  std::vector<double> row_heights;
  for (std::size_t k = 0; k < count; k += 2)
    row_heights.push_back(k + 1 < count ? std::max(height_of(k), height_of(k + 1)) : height_of(k));
  // Must add up as the drawing loop moves down, a margin after each row, with one more margin at
  // the foot.
  double height = kTitleHeight + kMargin;
  for (double h : row_heights) height += h + kMargin;

  SvgDocument svg(kPageWidth, height);
  svg.text(kPageWidth / 2, 30, title, 18, SvgDocument::Anchor::Middle, "#111111", true);
  double top = kTitleHeight;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t row = k / 2;
    const double left = kMargin + static_cast<double>(k % 2) * (kPanelWidth + kMargin);
    // The box comes first, as later shapes paint over it, and takes the row's height so that
    // neighbours line up.
    svg.rect(left, top, kPanelWidth, row_heights[row], "#fbfbfb", "#dddddd", 1);
    if (k < curves.size())
      draw_curve_panel(svg, curves[k], left, top);
    else
      draw_surface_panel(svg, surfaces[k - curves.size()], left, top);
    if (k % 2 == 1 || k + 1 == count) top += row_heights[row] + kMargin;
  }
  return svg.str();
}

}  // namespace ovrin::formats
