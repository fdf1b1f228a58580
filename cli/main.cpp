// The ovrin command: runs the library's host functions through the embedded
// host.
#include <cstdio>
#include <string_view>
#include <vector>

#include "ovrin.h"
#include "ovrin/host.h"

namespace {

using ovrin::host::Host;
using ovrin::host::Value;

int demo() {
  Host host(&libovrin_);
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
  std::printf("%6s", "x");
  for (const auto &s : shapes) std::printf(" %10s", s.name);
  std::printf("\n");
  std::vector<Value> columns;
  for (const auto &s : shapes) {
    auto r = host.call(s.name, {x, Value::row(s.params)});
    if (!r.ok()) {
      for (const auto &m : r.messages) std::fprintf(stderr, "%s: %s\n", s.name, m.text.c_str());
      return 1;
    }
    columns.push_back(r.output());
  }
  for (std::size_t i = 0; i < points.size(); ++i) {
    std::printf("%6g", points[i]);
    for (const auto &c : columns) std::printf(" %10.6f", c.reals()[i]);
    std::printf("\n");
  }
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "demo") return demo();
  std::fprintf(stderr, "usage: ovrin demo\n");
  return 2;
}
