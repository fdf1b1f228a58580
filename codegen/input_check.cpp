/*
 * Refuses a system or options whose counts, codes and tables do not fit together, throwing at the
 * first mismatch. The order matters: counts are tested before sizes are computed from them, and
 * array sizes before the loops that index by those counts. Resolution and tables are examined only
 * for Mamdani systems.
 */
#include "input_check.h"

#include <stdexcept>
#include <string>

namespace ovrin::codegen {

void check_input(const CodegenSystem &s, const CodegenOptions &o) {
  auto fail = [](const std::string &what) { throw std::invalid_argument("codegen: " + what); };
  if (s.nin < 0 || s.nout < 0 || s.nrules < 0) fail("negative count");
  const auto size = [](std::int64_t a, std::int64_t b) { return static_cast<std::size_t>(a * b); };
  const std::int64_t width = s.takagi_sugeno() ? std::int64_t{s.nin} + 1 : 4;
  if (s.consequent_width != width || s.rule_weights.size() != size(s.nrules, 1) ||
      s.rule_codes.size() != size(s.nrules, std::int64_t{s.nin} + s.nout + 1) ||
      s.output_ranges.size() != size(s.nout, 2) || s.antecedent_params.size() != size(4, std::int64_t{s.nin} * s.nrules) ||
      s.consequent_params.size() != size(width, std::int64_t{s.nout} * s.nrules))
    fail("arrays that do not match the counts");
  const auto &c = s.fls_codes;
  if (c[0] < 0 || c[0] > 1 || c[1] < 0 || c[1] > 5 || c[2] < 0 || c[2] > 5 || c[3] < 0 || c[3] > 2)
    fail("unknown system type, norm or complement class");
  // For Takagi-Sugeno only c[6] is tested, and it must be 5 or 6. Otherwise c[6] runs from 0 to 4,
  // c[4] from 0 to 1 and c[5] from 0 to 3.
  if (s.takagi_sugeno() ? (c[6] != 5 && c[6] != 6) : (c[6] < 0 || c[6] > 4 || c[4] < 0 || c[4] > 1 || c[5] < 0 || c[5] > 3))
    fail("unknown implication, aggregation or defuzzification");
  for (std::int32_t r = 0; r < s.nrules; ++r)
    for (std::int32_t v = 0; v < s.nin + s.nout; ++v) {
      const std::int32_t entry = s.rule_code(r, v);
      const std::int64_t t = entry < 0 ? -std::int64_t{entry} : entry;
      const bool input = v < s.nin;
      // 0 means the rule leaves the variable out. Inputs take types 1 to 11, Mamdani outputs 1 to
      // 13 and Takagi-Sugeno outputs 12 or 13; -12 is judged as 12.
      if (entry != 0 && (t > 13 || (input && t > 11) || (!input && s.takagi_sugeno() && t < 12)))
        fail("a membership type not allowed where the rule uses it");
    }
  if (!s.takagi_sugeno()) {
    if (o.resolution.size() < static_cast<std::size_t>(s.nout)) fail("a resolution per output");
    for (std::size_t k = 0; k < static_cast<std::size_t>(s.nout); ++k)
      if (o.resolution[k] < 1) fail("a resolution below 1");
    if (o.constant_tables && o.tables.empty()) fail("constant tables without the grades");
    if (!o.tables.empty()) {
      if (o.tables.size() != size(s.nout, s.nrules)) fail("a table per output and rule");
      for (std::int32_t out = 0; out < s.nout; ++out)
        for (std::int32_t r = 0; r < s.nrules; ++r) {
          const ConsequentTable &t = o.tables[size(out, s.nrules) + static_cast<std::size_t>(r)];
          // Grades are required, one per output point, only where the rule concludes on the output
          // and its grading succeeded; a failed table may be empty.
          if (s.rule_code(r, s.nin + out) != 0 && t.failure == 0 &&
              t.grades.size() != static_cast<std::size_t>(o.resolution[static_cast<std::size_t>(out)]))
            fail("a table of other than resolution grades");
        }
    }
  }
}

}  // namespace ovrin::codegen
