// One variable's membership functions as a chart panel: each graded by the
// library's shape routine (mfeval) over the range, a Takagi-Sugeno constant
// output as a spike, what cannot be drawn as a note saying why.
#ifndef OVRIN_CLI_MEMBERSHIP_PANEL_H
#define OVRIN_CLI_MEMBERSHIP_PANEL_H

#include <cstdint>
#include <string>
#include <utility>

#include "formats/svg_chart.h"
#include "library.h"
#include "system_view.h"

namespace ovrin::cli {

// `points` evenly spaced over the range, joined by the parameters inside it
// (so that corners are drawn where they are). The title reads "TITLE: NAME".
formats::CurvePanel variable_panel(Library &library, const VariableView &var,
                                   const std::string &title, std::pair<double, double> range,
                                   std::int64_t points, bool sugeno_output, bool mamdani_output);

}  // namespace ovrin::cli

#endif
