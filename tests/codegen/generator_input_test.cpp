// The generator's own guards: exact literals, and input it refuses rather
// than reading outside its arrays.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <stdexcept>

#include "c_generator.h"
#include "c_literal.h"
#include "formats/json_system.h"
#include "host_system.h"
#include "ovrin.h"
#include "ovrin/host.h"

namespace ovrin::codegen::testing {
namespace {

// The values take in both zeros, the smallest subnormal, the smallest normal and the largest
// double. Bit patterns are compared because 0.0 == -0.0 holds, so a plain comparison would miss a
// lost sign.
TEST(CDouble, ReadsBackToTheSameBits) {
  const double values[] = {0.0, -0.0, 0.1, 1.0 / 3, -5.0, 1e300, 4.9406564584124654e-324,
                           2.2250738585072014e-308, std::numeric_limits<double>::max(), 15.000000000000002};
  for (const double v : values) {
    const std::string text = c_double(v);
    EXPECT_NE(text.find_first_of(".e"), std::string::npos) << text;  // a double constant, not an int
    EXPECT_EQ(std::bit_cast<std::uint64_t>(std::strtod(text.c_str(), nullptr)), std::bit_cast<std::uint64_t>(v)) << text;
  }
  // Infinity and NaN have no numeric literal in C, so the macros of math.h stand for them. The
  // parentheses keep the minus sign bound to its operand inside a larger expression.
  EXPECT_EQ(c_double(std::numeric_limits<double>::infinity()), "HUGE_VAL");
  EXPECT_EQ(c_double(-std::numeric_limits<double>::infinity()), "(-HUGE_VAL)");
  EXPECT_EQ(c_double(-std::nan("")), "(-(double)NAN)");
}

TEST(CIdentifier, MakesNamesUsable) {
  EXPECT_EQ(c_identifier("Service Level"), "service_level");
  // A C identifier can neither begin with a digit nor be empty, so an x is supplied in both cases.
  EXPECT_EQ(c_identifier("2nd"), "x2nd");
  EXPECT_EQ(c_identifier(""), "x");
  EXPECT_EQ(comment_text("a */ b"), "a * / b");
}

// Runs the whole path from text to generator input: the JSON becomes a host value, flsencode turns
// it into seven arrays, and codegen_system takes both.
CodegenSystem tipper() {
  host::Host host(&libovrin_);
  const host::Value system =
      formats::read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/tipper.json");
  const auto r = host.call("flsencode", {system}, 7);
  std::vector<host::Value> encoded;
  for (std::size_t k = 0; k < 7; ++k) encoded.push_back(r.output(k));
  return codegen_system(system, encoded, "tipper.json");
}

TEST(GenerateC, RefusesInputThatWouldReadOutsideItsArrays) {
  const std::vector<std::pair<std::string, std::function<void(CodegenSystem &, CodegenOptions &)>>> faults{
      {"short rule codes", [](CodegenSystem &s, CodegenOptions &) { s.rule_codes.pop_back(); }},
      {"a count beyond the arrays", [](CodegenSystem &s, CodegenOptions &) { ++s.nrules; }},
      {"defuzzification 9", [](CodegenSystem &s, CodegenOptions &) { s.fls_codes[6] = 9; }},
      {"t-norm class 6", [](CodegenSystem &s, CodegenOptions &) { s.fls_codes[2] = 6; }},
      {"an output function as antecedent", [](CodegenSystem &s, CodegenOptions &) { s.rule_codes[0] = 12; }},
      {"type code 14", [](CodegenSystem &s, CodegenOptions &) { s.rule_codes[0] = -14; }},
      {"no resolution", [](CodegenSystem &, CodegenOptions &o) { o.resolution.clear(); }},
      {"resolution 0", [](CodegenSystem &, CodegenOptions &o) { o.resolution = {0}; }},
      {"tables of the wrong size", [](CodegenSystem &, CodegenOptions &o) { o.tables.resize(4); }},
  };
  for (const auto &[what, fault] : faults) {
    CodegenSystem s = tipper();
    CodegenOptions o;
    o.resolution = {11};
    // The unchanged input must be accepted first; otherwise a throw after the fault would not show
    // that the fault caused it. Building a fresh system in each pass keeps one fault from carrying
    // over into the next.
    EXPECT_NO_THROW(generate_c(s, o));
    fault(s, o);
    EXPECT_THROW(generate_c(s, o), std::invalid_argument) << what;
  }
}

}  // namespace
}  // namespace ovrin::codegen::testing
