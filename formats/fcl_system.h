// Systems in the Fuzzy Control Language of IEC 61131-7, read into and
// written from the host typed list that the library takes.
//
// The dialect, one statement per line (a closing ';' optional; comments
// (* ... *) and // ...; keywords in any case):
//   FUNCTION_BLOCK name ... END_FUNCTION_BLOCK
//   VAR_INPUT / VAR_OUTPUT:  name : REAL;  ... END_VAR   (the variables' order)
//   FUZZIFY name / DEFUZZIFY name ... END_FUZZIFY / END_DEFUZZIFY:
//     RANGE := (lo .. hi);
//     TERM t := (x1, y1) (x2, y2) ...;   points, piecewise linear, the first
//                                        and last grade held beyond them
//     TERM t := 2.5;                     a singleton (Takagi-Sugeno outputs)
//     TERM t := Gaussian 5 1.5;          a shape of fuzzylite_terms.h
//     METHOD : COG;  ACCU : MAX;  DEFAULT := 0;  (DEFUZZIFY)
//   RULEBLOCK name ... END_RULEBLOCK:
//     AND : MIN;  OR : MAX;  ACT : MIN;  ACCU : MAX;
//     RULE 1 : IF a IS x AND b IS NOT y THEN z IS w WITH 0.5;
//
// Point lists become a trimf or trapmf when they form a triangle or a
// trapezoid (shoulders through shoulder_trapezoid.h, exact over the range);
// any other line is refused naming the term. A variable without RANGE takes
// the span of its points (an output's singletons); an output without either
// is refused. DEFAULT (the value when no rule fires) is not kept.
//
// The writer writes what fuzzylite's FCL reader takes: ACCU in DEFUZZIFY,
// triangles and trapezoids as points, other shapes in fuzzylite's words,
// Takagi-Sugeno constants as singletons, the unbounded sum as UnboundedSum
// (also read as SUM).
#ifndef OVRIN_FORMATS_FCL_SYSTEM_H
#define OVRIN_FORMATS_FCL_SYSTEM_H

#include <string>
#include <string_view>

#include "ovrin/host.h"

namespace ovrin::formats {

host::Value read_system_fcl(const std::string &path);
host::Value parse_system_fcl(std::string_view text, const std::string &source_name);

// Throws FormatError naming `source_name` and the field for what FCL
// cannot say.
std::string write_system_fcl(const host::Value &system, std::string_view fallback_name,
                             const std::string &source_name = "system");

}  // namespace ovrin::formats

#endif
