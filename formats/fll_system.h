// Systems in FLL, the fuzzylite language (Engine:, InputVariable:,
// OutputVariable:, RuleBlock: and their "key: value" lines), read into and
// written from the host typed list that the library takes.
//
// Terms go through fuzzylite_terms.h (Gaussian widths through sqrt(2), the
// bell exponent twice its slope, sigmoid parameters reordered), rules through
// rule_statement.h, methods through the tables of fll_system.cpp. An
// imported system keeps each output's range; evalfls samples it at its own
// resolution from the lower to the upper bound, where fuzzylite samples the
// midpoints of its resolution's cells: the defuzzifier's resolution is not
// part of a system here and is not kept. Its default value and
// lock-previous (what an output is when no rule fires) are not kept either.
//
// Refused, with the file, line and item: what has no counterpart (a term
// type, a hedge, an activation other than General, a conjunction,
// disjunction, implication, aggregation or defuzzifier outside the tables,
// Bisector and MeanOfMaximum included: fuzzylite computes them otherwise),
// outputs that differ in aggregation or defuzzifier (ours are per system),
// rule blocks that differ in their operators, a Mamdani rule weight other
// than 1 (fuzzylite scales the rule by it, our Mamdani rules take none), a
// disabled variable or block, an input with lock-range (fuzzylite clips the
// input), a Takagi-Sugeno output with lock-range or an aggregation.
#ifndef OVRIN_FORMATS_FLL_SYSTEM_H
#define OVRIN_FORMATS_FLL_SYSTEM_H

#include <string>
#include <string_view>

#include "ovrin/host.h"

namespace ovrin::formats {

// The resolution written for Mamdani outputs: evalfls's default.
inline constexpr int kWrittenResolution = 1001;

host::Value read_system_fll(const std::string &path);
host::Value parse_system_fll(std::string_view text, const std::string &source_name);

// The FLL text of a system typed list; `fallback_name` names an engine whose
// typed list has no name. Throws FormatError naming `source_name` and the
// field for what FLL cannot say.
std::string write_system_fll(const host::Value &system, std::string_view fallback_name,
                             const std::string &source_name = "system");

}  // namespace ovrin::formats

#endif
