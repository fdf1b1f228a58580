// Systems in the FIS text format of other fuzzy toolboxes ([System],
// [Input1].., [Output1].., [Rules]), read into and written from the host
// typed list that the library takes.
//
// Where the two conventions differ the values are converted:
//   gaussmf  FIS [sigma c]                  ours [c, sigma*sqrt(2)]
//   gauss2mf FIS [sigma1 c1 sigma2 c2]      ours [c1, sigma1*sqrt(2), c2, sigma2*sqrt(2)]
//   gbellmf  FIS [a b c] (width, slope, centre)  ours [c, a, 2b]
//   AndMethod, OrMethod, ImpMethod, AggMethod, DefuzzMethod: the names of
//   formats/fis_methods.h, each in the roles where it has a counterpart
//   trimf/trapmf shoulders (a = b, c = d) at or beyond the range's bounds
//                           trapmf with the same grades over the range
//   rule connective 1 (AND) / 2 (OR)        1 / 0
// The other shapes and the Sugeno output functions keep their parameters.
// What has no counterpart (a method outside its role, a parameterised norm
// other than yager 1, a complement other than 1 - x, a shoulder inside the
// range, hedges, rule weights in a Mamdani system, which FIS readers apply
// and the library does not, keys of later versions of the format) is
// refused with a FormatError that names it.
#ifndef OVRIN_FORMATS_FIS_SYSTEM_H
#define OVRIN_FORMATS_FIS_SYSTEM_H

#include <string>
#include <string_view>

#include "ovrin/host.h"

namespace ovrin::formats {

// Reads a FIS file into a system typed list: "fls" with name, type, SNorm,
// TNorm, Comp, ImpMethod, AggMethod, defuzzMethod, input, output and rule;
// variables "var" with name, range and mf; membership functions "mf" with
// name, type and par. Errors name the file, the line and the key.
host::Value read_system_fis(const std::string &path);
host::Value parse_system_fis(std::string_view text, const std::string &source_name);

// The FIS text of a system typed list. The system's "name" field is its FIS
// Name, `fallback_name` when it has none; `source_name` names the system in
// errors.
std::string write_system_fis(const host::Value &system, std::string_view fallback_name,
                             const std::string &source_name = "system");

}  // namespace ovrin::formats

#endif
