// Rules as FLL and FCL write them:
//   if IN is [not] TERM {and|or IN is [not] TERM} then OUT is TERM {and OUT is TERM} [with W]
// keywords in any case. One connective per rule (the rule matrix has one),
// each variable at most once; a single proposition reads as OR, whose
// s-norms all return a lone grade unchanged.
//
// Refused, naming what: parentheses, a mix of and and or, hedges other
// than not (very, somewhat, seldom, extremely, any), a negated or hedged
// consequent (their readers negate the rule's activation, not the set),
// unknown variables and terms.
#ifndef OVRIN_FORMATS_RULE_STATEMENT_H
#define OVRIN_FORMATS_RULE_STATEMENT_H

#include <stdexcept>
#include <string>
#include <string_view>

#include "formats/plain_system.h"

namespace ovrin::formats {

struct RuleRefusal : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Whether the file gave the operators that join propositions: a rule
// joined by and needs a conjunction, one joined by or a disjunction.
struct GivenOperators {
  bool conjunction = true;
  bool disjunction = true;
};

// `text` starts at "if". Throws RuleRefusal.
PlainRule parse_rule_statement(std::string_view text, const PlainSystem &system,
                               GivenOperators given = {});

// The rule's text, keywords in lower case (fuzzylite's FCL reader reads no
// other, and FCL's keywords take any case); "with W" only when W is not 1.
std::string rule_statement(const PlainRule &rule, const PlainSystem &system);

}  // namespace ovrin::formats

#endif
