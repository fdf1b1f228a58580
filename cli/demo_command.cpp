// ovrin demo: grades of five membership shapes on 0..10, through the host.
#include <cstdio>

#include "commands.h"

namespace ovrin::cli {

using host::Value;

// Prints a fixed table with x from 0 to 10 down the side and one column of grades per membership
// shape. Each shape is evaluated by one host call on the whole column of points, and the text is
// then laid out row by row from those results.
Output run_demo(const Arguments &args, Context &ctx) {
  args.expect_positional(0, 0, "");
  std::vector<double> points;
  for (int i = 0; i <= 10; ++i) points.push_back(i);
  const Value x = Value::column(points);
  struct Shape {
    const char *name;
    std::vector<double> params;
  };
  const std::vector<Shape> shapes{{"trimf", {0, 5, 10}},
                                  {"trapmf", {0, 2, 6, 10}},
                                  {"gaussmf", {5, 3}},
                                  {"gbellmf", {5, 2, 2}},
                                  {"smf", {2, 8}}};
  std::vector<Value> columns;
  for (const auto &s : shapes)
    columns.push_back(ctx.library.function(s.name, {x, Value::row(s.params)}));

  Output out;
  char cell[64];
  std::snprintf(cell, sizeof cell, "%6s", "x");
  out.text += cell;
  for (const auto &s : shapes) {
    // Eleven characters, a space and a field of ten, match the " %10.6f" of the grades below, so
    // names and numbers line up.
    std::snprintf(cell, sizeof cell, " %10s", s.name);
    out.text += cell;
  }
  out.text += "\n";
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::snprintf(cell, sizeof cell, "%6g", points[i]);
    out.text += cell;
    for (const auto &c : columns) {
      std::snprintf(cell, sizeof cell, " %10.6f", c.reals()[i]);
      out.text += cell;
    }
    out.text += "\n";
  }
  return out;
}

}  // namespace ovrin::cli
