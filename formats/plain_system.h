// A fuzzy system as the FLL and FCL readers and writers exchange it with the
// host typed list: variables by name, terms as membership types with our
// parameters, rules as index rows, methods as the library's classes.
//
// plain_system_of() takes a typed list that the library accepts and checks
// what the two languages need besides: every name an identifier that is no
// keyword, unique among the variables and within a variable's terms
// (absent names become input1, output1, mf1, ...). typed_list_of() builds
// the typed list a reader gives back.
#ifndef OVRIN_FORMATS_PLAIN_SYSTEM_H
#define OVRIN_FORMATS_PLAIN_SYSTEM_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "defuzz/defuzz_methods.h"
#include "fls/system_names.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "ovrin/host.h"

namespace ovrin::formats {

struct PlainTerm {
  std::string name;
  membership::MfType type;
  std::vector<double> par;  // our convention
};

struct PlainVariable {
  std::string name;
  std::optional<std::array<double, 2>> range;
  std::vector<PlainTerm> terms;
};

// A rule row: per input and output the term number from 1 (0 absent,
// negative complemented), the connective (0 OR, 1 AND) and the weight.
struct PlainRule {
  std::vector<int> antecedents;
  std::vector<int> consequents;
  int connective = 1;
  double weight = 1;
};

struct PlainSystem {
  std::string name;
  bool mamdani = true;
  operators::TNormClass tnorm = operators::TNormClass::Min;
  operators::SNormClass snorm = operators::SNormClass::Max;
  fls::Implication implication = fls::Implication::Minimum;
  fls::Aggregation aggregation = fls::Aggregation::Maximum;
  defuzz::Method defuzz = defuzz::Method::Centroid;
  std::vector<PlainVariable> inputs;
  std::vector<PlainVariable> outputs;
  std::vector<PlainRule> rules;
};

// Throws FormatError naming `source` and the field (such as
// input[1].mf[2].name) for what the two languages cannot hold; `language`
// ("FLL", "FCL") goes into the messages. The complement must be "one"
// (1 - x, the only negation both languages have).
PlainSystem plain_system_of(const host::Value &system, const std::string &source,
                            std::string_view language, std::string_view fallback_name);

host::Value typed_list_of(const PlainSystem &system);

// The most entries a reader builds a rule matrix of (rules x (inputs +
// outputs + 2)), checked before the rules are read: a file of a few
// megabytes could otherwise ask for gigabytes.
inline constexpr std::int64_t kMostRuleEntries = std::int64_t{1} << 24;

// A reader's refusal of `rules` rules over the system's variables, if the
// matrix would be too large.
std::optional<std::string> rule_matrix_refusal(std::size_t rules, const PlainSystem &system);

// A name both languages take: a letter or '_', then letters, digits and
// '_', and none of their keywords (in any case).
bool is_identifier(std::string_view name);

}  // namespace ovrin::formats

#endif
