/*
 * Translates the method names of a FIS [System] section to the library's names and back, going
 * through the library's enum values in both directions. Each field has one constant table that
 * pairs its keys with our names and the FIS spellings. The public functions pick that table at run
 * time through with_table and run a generic lambda on it, so a lookup is written once although the
 * enum type differs between fields. A name without a counterpart comes back as an empty optional
 * or a refusal text, and the caller decides how to report it.
 */
#include "formats/fis_methods.h"

#include <array>
#include <span>
#include <type_traits>

#include "defuzz/defuzz_methods.h"
#include "fls/system_names.h"
#include "formats/number_text.h"
#include "formats/spelling.h"
#include "foundation/name_match.h"
#include "operators/operator_classes.h"

namespace ovrin::formats {
namespace {

using defuzz::Method;
using fls::Aggregation;
using fls::Implication;
using operators::SNormClass;
using operators::TNormClass;

// The bounded difference max(0, a + b - 1) and the bounded sum min(1, a + b)
// are the Yager norms of parameter 1; no other parameterised norm has a FIS
// name.
constexpr double kBoundedYagerParameter = 1.0;

// Row order matters where one class has two spellings: Aprod is written as "prod" because that row
// stands before "algebraic_product", while both are read.
constexpr std::array<Spelling<TNormClass>, 6> kAndSpellings{{
    {TNormClass::Min, "min"},
    {TNormClass::Aprod, "prod"},
    {TNormClass::Aprod, "algebraic_product"},
    {TNormClass::Eprod, "einstein_product"},
    {TNormClass::Dprod, "drastic_product"},
    {TNormClass::Yager, "bounded_difference"},
}};
constexpr std::array<Spelling<SNormClass>, 6> kOrSpellings{{
    {SNormClass::Max, "max"},
    {SNormClass::Asum, "probor"},
    {SNormClass::Asum, "algebraic_sum"},
    {SNormClass::Esum, "einstein_sum"},
    {SNormClass::Dsum, "drastic_sum"},
    {SNormClass::Yager, "bounded_sum"},
}};
constexpr std::array<Spelling<Implication>, 3> kImplicationSpellings{{
    {Implication::Minimum, "min"},
    {Implication::Product, "prod"},
    {Implication::Product, "algebraic_product"},
}};
constexpr std::array<Spelling<Aggregation>, 4> kAggregationSpellings{{
    {Aggregation::Maximum, "max"},
    {Aggregation::Sum, "sum"},
    {Aggregation::ProbabilisticOr, "probor"},
    {Aggregation::ProbabilisticOr, "algebraic_sum"},
}};
constexpr std::array<Spelling<Method>, 7> kDefuzzSpellings{{
    {Method::Centroid, "centroid"},
    {Method::Bisector, "bisector"},
    {Method::MeanOfMaximum, "mom"},
    {Method::SmallestOfMaximum, "som"},
    {Method::LargestOfMaximum, "lom"},
    {Method::WeightedAverage, "wtaver"},
    {Method::WeightedSum, "wtsum"},
}};

// One field: its keys, our names in the library's order and the FIS
// spellings.
template <class V>
struct FieldTable {
  // The key as the FIS file spells it; ours_field is the field name in the host list, and
  // parameter_field is empty where a method has no parameter.
  std::string_view key;
  std::string_view ours_field;
  std::string_view parameter_field;
  std::span<const NamedEntry<V>> ours;
  std::span<const Spelling<V>> spellings;
};

constexpr FieldTable<TNormClass> kAnd{"AndMethod", "TNorm", "TNormPar", operators::kTNormNames,
                                      kAndSpellings};
constexpr FieldTable<SNormClass> kOr{"OrMethod", "SNorm", "SNormPar", operators::kSNormNames,
                                     kOrSpellings};
// The empty parameter field tells the writer not to look for a parameter in the system at all.
constexpr FieldTable<Implication> kImplication{"ImpMethod", "ImpMethod", "",
                                               fls::kImplicationNames, kImplicationSpellings};
constexpr FieldTable<Aggregation> kAggregation{"AggMethod", "AggMethod", "",
                                               fls::kAggregationNames, kAggregationSpellings};
constexpr FieldTable<Method> kDefuzzification{"DefuzzMethod", "defuzzMethod", "",
                                              defuzz::kSystemMethodNames, kDefuzzSpellings};

template <class V>
bool takes_parameter(V value) {
  // The library's function is called for the two norm enums alone; for the other enums this branch
  // is not compiled and the answer is false.
  if constexpr (std::is_same_v<V, TNormClass> || std::is_same_v<V, SNormClass>)
    return operators::takes_parameter(value);
  return false;
}

template <class F>
decltype(auto) with_table(FisMethodField field, F &&f) {
  // Each case hands f a table of a different type, so f has to be generic and must return the same
  // type for all of them, or the deduced return type would conflict.
  switch (field) {
    case FisMethodField::And: return f(kAnd);
    case FisMethodField::Or: return f(kOr);
    case FisMethodField::Implication: return f(kImplication);
    case FisMethodField::Aggregation: return f(kAggregation);
    case FisMethodField::Defuzzification: break;
  }
  return f(kDefuzzification);
}

constexpr std::array<FisMethodField, 5> kFields{
    FisMethodField::And, FisMethodField::Or, FisMethodField::Implication,
    FisMethodField::Aggregation, FisMethodField::Defuzzification};

}  // namespace

std::string_view fis_key(FisMethodField field) {
  return with_table(field, [](const auto &t) { return t.key; });
}

std::string_view our_field(FisMethodField field) {
  return with_table(field, [](const auto &t) { return t.ours_field; });
}

std::string_view our_parameter_field(FisMethodField field) {
  return with_table(field, [](const auto &t) { return t.parameter_field; });
}

// For example "bounded_difference" in AndMethod finds the Yager class and returns its name with
// parameter 1, while "min" returns a name and no parameter.
std::optional<OurMethod> method_from_fis(FisMethodField field, std::string_view fis_name) {
  return with_table(field, [&](const auto &t) -> std::optional<OurMethod> {
    const auto value = ours_of(t.spellings, fis_name, false);
    if (!value) return std::nullopt;
    OurMethod m{name_of(t.ours, *value), std::nullopt};
    // One constant serves both norm tables, since Yager is the one parameterised class with a FIS
    // spelling in either.
    if (takes_parameter(*value)) m.parameter = kBoundedYagerParameter;
    return m;
  });
}

// Takes for granted that the name was already refused in this field. For 'max' in AndMethod the
// text lists the And spellings and adds "it converts as OrMethod and AggMethod".
std::string no_counterpart(FisMethodField field, std::string_view fis_name) {
  std::string converting;
  with_table(field, [&](const auto &t) {
    for (const auto &s : t.spellings)
      converting += (converting.empty() ? "'" : ", '") + std::string(s.theirs) + "'";
    // The value is not used; the lambda's work is what it appends to the captured string.
    return 0;
  });
  std::string elsewhere;
  // Runs the real lookup for every other field, so the hint cannot drift from what the reader
  // accepts.
  for (FisMethodField other : kFields)
    if (other != field && method_from_fis(other, fis_name))
      elsewhere += (elsewhere.empty() ? "" : " and ") + std::string(fis_key(other));
  std::string s = "'" + std::string(fis_name) + "' has no counterpart here as " +
                  std::string(fis_key(field));
  if (!elsewhere.empty()) s += " (it converts as " + elsewhere + ")";
  return s + "; " + converting + " convert";
}

// Sets either the FIS name or the refusal, not both. The given name is first resolved to its enum
// value, so the messages show the library's full name and not the form the caller typed.
FisMethodName method_to_fis(FisMethodField field, const std::string &ours,
                            std::optional<double> parameter) {
  return with_table(field, [&](const auto &t) -> FisMethodName {
    const auto value = select_by_name(ours.c_str(), t.ours);
    if (!value) return {{}, "\"" + ours + "\" is not a known name"};
    const std::string name(name_of(t.ours, *value));
    const auto fis = theirs_of(t.spellings, *value);
    if (!fis) return {{}, "\"" + name + "\" has no FIS counterpart"};
    // A missing parameter compares unequal to 1 and is refused like a wrong one: Yager with 2 or
    // with none has no FIS name, Yager with 1 becomes the bounded norm.
    if (takes_parameter(*value) && parameter != kBoundedYagerParameter)
      return {{},
              "\"" + name + "\" with parameter " +
                  (parameter ? format_real(*parameter) : std::string("none")) +
                  " has no FIS counterpart (only parameter 1, '" + std::string(*fis) + "')"};
    return {*fis, {}};
  });
}

}  // namespace ovrin::formats
