// The method fields of a FIS file's [System] section (AndMethod, OrMethod,
// ImpMethod, AggMethod, DefuzzMethod) and the library's names they stand
// for, in both directions. Each field takes the names other toolboxes write
// for it that have a counterpart in that role here:
//   AndMethod    min, prod, algebraic_product, einstein_product,
//                drastic_product, bounded_difference (yager 1)
//   OrMethod     max, probor, algebraic_sum, einstein_sum, drastic_sum,
//                bounded_sum (yager 1)
//   ImpMethod    min, prod, algebraic_product
//   AggMethod    max, sum, probor, algebraic_sum
//   DefuzzMethod centroid, bisector, mom, som, lom, wtaver, wtsum
// The first name of a counterpart is the one written.
#ifndef OVRIN_FORMATS_FIS_METHODS_H
#define OVRIN_FORMATS_FIS_METHODS_H

#include <optional>
#include <string>
#include <string_view>

namespace ovrin::formats {

enum class FisMethodField { And, Or, Implication, Aggregation, Defuzzification };

// The field's key in [System] ("AndMethod") and the field of our system
// that holds its counterpart ("TNorm").
std::string_view fis_key(FisMethodField field);
std::string_view our_field(FisMethodField field);
// The field of our system that holds the norm's parameter ("TNormPar"),
// empty for the fields without one.
std::string_view our_parameter_field(FisMethodField field);

// Our name for a FIS method, with the parameter it takes (the Yager norms
// that the bounded ones are).
struct OurMethod {
  std::string_view name;
  std::optional<double> parameter;
};

// Our counterpart of `fis_name` in `field`; nothing when it has none.
std::optional<OurMethod> method_from_fis(FisMethodField field, std::string_view fis_name);

// Why `fis_name` is refused in `field`: the names that convert there, and
// the fields where it would convert.
std::string no_counterpart(FisMethodField field, std::string_view fis_name);

// The FIS name of one of our names (taken by the library's prefix rule)
// with its parameter; `refusal` says why there is none.
struct FisMethodName {
  std::string_view fis;
  std::string refusal;  // empty when `fis` is set
};
FisMethodName method_to_fis(FisMethodField field, const std::string &ours,
                            std::optional<double> parameter);

}  // namespace ovrin::formats

#endif
