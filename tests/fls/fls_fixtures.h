// Small hand-built system descriptions and the example systems, for the
// tests of the description reader, the encoded arrays and the evaluator.
#ifndef OVRIN_TESTS_FLS_FLS_FIXTURES_H
#define OVRIN_TESTS_FLS_FLS_FIXTURES_H

#include <string>
#include <utility>
#include <vector>

#include "formats/json_system.h"
#include "foundation/error_table.h"
#include "support/host_testing.h"

namespace ovrin::testing {

inline Value mf(const std::string &type, std::vector<double> par) {
  return Value::typed_list("mf", {{"name", Value::string("term")},
                                  {"type", Value::string(type)},
                                  {"par", Value::row(std::move(par))}});
}

inline Value input(std::vector<Value> mfs) {
  return Value::typed_list("var", {{"name", Value::string("in")},
                                   {"mf", Value::list(std::move(mfs))}});
}

inline Value output(std::vector<double> range, std::vector<Value> mfs) {
  return Value::typed_list("var", {{"name", Value::string("out")},
                                   {"range", Value::row(std::move(range))},
                                   {"mf", Value::list(std::move(mfs))}});
}

// Rows of the rule matrix, one initializer list per rule.
inline Value rules(std::vector<std::vector<double>> rows) {
  const int nrows = static_cast<int>(rows.size());
  const int ncols = nrows == 0 ? 0 : static_cast<int>(rows.front().size());
  std::vector<double> column_major(static_cast<std::size_t>(nrows * ncols));
  for (int i = 0; i < nrows; ++i)
    for (int j = 0; j < ncols; ++j)
      column_major[static_cast<std::size_t>(j * nrows + i)] =
          rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  return Value::real(nrows, ncols, std::move(column_major));
}

// A Mamdani description with the default methods: "max" s-norm, "min"
// t-norm, "one" complement, minimum implication, maximum aggregation,
// centroid.
inline Value mamdani(std::vector<Value> inputs, std::vector<Value> outputs, Value rule_matrix) {
  return Value::typed_list("fls", {{"type", Value::string("m")},
                                   {"SNorm", Value::string("max")},
                                   {"TNorm", Value::string("min")},
                                   {"Comp", Value::string("one")},
                                   {"ImpMethod", Value::string("min")},
                                   {"AggMethod", Value::string("max")},
                                   {"defuzzMethod", Value::string("centroide")},
                                   {"input", Value::list(std::move(inputs))},
                                   {"output", Value::list(std::move(outputs))},
                                   {"rule", std::move(rule_matrix)}});
}

// Mamdani, inputs x1 (trimf, gaussmf) and x2 (trapmf, sigmf), output y on
// [0, 10] (trimf, gaussmf). Rule 2 negates gaussmf terms; rule 3 tests no
// x1. Some entries are fractional and truncate: 0.9 -> 0, -0.5 -> 0,
// 1.5 -> 1.
inline Value hand_mamdani() {
  return mamdani({input({mf("trimf", {0, 1, 2}), mf("gaussmf", {1, 0.5})}),
                  input({mf("trapmf", {0, 1, 2, 3}), mf("sigmf", {2, 1})})},
                 {output({0, 10}, {mf("trimf", {0, 5, 10}), mf("gaussmf", {5, 2})})},
                 rules({{1, 2, 1, 1, 1}, {-2, 0.9, -2, -0.5, 0.5}, {0, 1, 2, 1.5, 2}}));
}

// Takagi-Sugeno, two inputs, one output with a constant and a linear
// consequent (the linear one negated: the sign is kept, not used).
inline Value hand_sugeno() {
  return Value::typed_list(
      "fls",
      {{"type", Value::string("ts")},
       {"SNorm", Value::string("max")},
       {"TNorm", Value::string("min")},
       {"Comp", Value::string("one")},
       {"defuzzMethod", Value::string("waver")},
       {"input", Value::list({input({mf("trimf", {0, 1, 2})}), input({mf("gaussmf", {1, 1})})})},
       {"output", Value::list({output({0, 1}, {mf("constant", {4}), mf("linear", {1, 2, 3})})})},
       {"rule", rules({{1, 0, 1, 1, 1}, {0, 1, -2, 1, 1}})}});
}

inline Value example(const std::string &name) {
  return formats::read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json");
}

// A column-major matrix from rows.
inline Value matrix(std::vector<std::vector<double>> rows) { return rules(std::move(rows)); }

// nrows x ncols samples spread evenly over the given input ranges.
inline Value grid(const std::vector<std::pair<double, double>> &ranges, int points_per_input) {
  int total = 1;
  for (std::size_t i = 0; i < ranges.size(); ++i) total *= points_per_input;
  const int nin = static_cast<int>(ranges.size());
  std::vector<double> values(static_cast<std::size_t>(total * nin));
  for (int s = 0; s < total; ++s) {
    int rest = s;
    for (int i = 0; i < nin; ++i) {
      const int k = rest % points_per_input;
      rest /= points_per_input;
      const auto [lo, hi] = ranges[static_cast<std::size_t>(i)];
      values[static_cast<std::size_t>(i * total + s)] =
          lo + (hi - lo) * k / (points_per_input - 1);
    }
  }
  return Value::real(total, nin, std::move(values));
}

inline std::string message_of(int code) { return error_message(code); }

}  // namespace ovrin::testing

#endif
