/*
 * Converts one rule between its text, such as "if a is low and b is not high then c is big", and
 * the index row of a PlainRule. Parsing splits the text at white space and walks the words once
 * from left to right, looking names up in the system, whose variables and terms must therefore be
 * filled in first. What the row cannot hold is refused with a RuleRefusal, so a half-read rule is
 * not returned. Writing turns the term numbers back into names.
 */
#include "formats/rule_statement.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "formats/number_text.h"
#include "formats/plain_text.h"

namespace ovrin::formats {

namespace {

// The words are views into the text, which must outlive them. Blank text gives no words.
std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    const std::size_t start = i;
    while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

// Expects the word in lower case already.
bool is_hedge(const std::string &w) {
  return w == "very" || w == "somewhat" || w == "seldom" || w == "extremely" || w == "any";
}

// Gives the position from 0, or -1 when there is none. Names must match in case, unlike the
// keywords.
int index_of(const std::vector<PlainVariable> &vars, std::string_view name) {
  for (std::size_t k = 0; k < vars.size(); ++k)
    if (vars[k].name == name) return static_cast<int>(k);
  return -1;
}

// Counts from 1 because 0 in a rule row means absent: the second term gives 2.
int term_of(const PlainVariable &v, std::string_view name) {
  for (std::size_t k = 0; k < v.terms.size(); ++k)
    if (v.terms[k].name == name) return static_cast<int>(k) + 1;
  throw RuleRefusal(v.name + " has no term " + std::string(name));
}

class RuleParser {
 public:
  RuleParser(std::string_view text, const PlainSystem &s) : words_(words_of(text)), s_(s) {
    // Words are split at white space alone, so a parenthesis would stick to a name, as in "(a",
    // and be reported as an unknown input. Checking first gives the real reason.
    for (std::string_view w : words_)
      if (w.find_first_of("()") != std::string_view::npos)
        throw RuleRefusal("parentheses (nested premises) have no counterpart here");
  }

  PlainRule parse() {
    PlainRule r;
    // Zero marks a variable the rule has not named yet; the checks for a repeated variable depend
    // on it.
    r.antecedents.assign(s_.inputs.size(), 0);
    r.consequents.assign(s_.outputs.size(), 0);
    expect("if");
    std::string connective;
    for (;;) {
      premise(r);
      const std::string w = next("and, or or then");
      if (w == "then") break;
      if (w != "and" && w != "or") throw RuleRefusal("expected and, or or then, found " + w);
      if (!connective.empty() && w != connective)
        throw RuleRefusal("a rule mixing and and or has no counterpart here");
      connective = w;
    }
    // With a single premise no connective was read, so the row gets 0.
    r.connective = connective == "and" ? 1 : 0;
    for (;;) {
      conclusion(r);
      if (at_end()) break;
      const std::string w = next("and or with");
      if (w == "with") {
        const std::string_view number = raw("a weight");
        const auto v = parse_real(number);
        if (!v) throw RuleRefusal("the weight " + std::string(number) + " is not a number");
        r.weight = *v;
        if (!at_end()) throw RuleRefusal("text after the weight");
        // fuzzylite scales a rule by its weight; our Mamdani rules take none.
        if (s_.mamdani && r.weight != 1)
          throw RuleRefusal("weight " + std::string(number) +
                            ": a Mamdani rule has no weight here (only 1 converts)");
        break;
      }
      if (w != "and") throw RuleRefusal("expected and or with, found " + w);
    }
    return r;
  }

 private:
  bool at_end() const { return pos_ >= words_.size(); }

  std::string_view raw(const char *what) {
    if (at_end()) throw RuleRefusal(std::string("expected ") + what + " at the end");
    return words_[pos_++];
  }

  // Keywords are compared in lower case and so accepted in any case. Names are taken with raw()
  // instead, which keeps their spelling for the lookup.
  std::string next(const char *what) { return lower(raw(what)); }

  void expect(const char *word) {
    const std::string w = next(word);
    if (w != word) throw RuleRefusal(std::string("expected ") + word + ", found " + w);
  }

  void premise(PlainRule &r) {
    const std::string_view name = raw("an input");
    const int i = index_of(s_.inputs, name);
    if (i < 0) {
      if (index_of(s_.outputs, name) >= 0)
        throw RuleRefusal(std::string(name) + " is an output, not an input");
      throw RuleRefusal("no input " + std::string(name));
    }
    expect("is");
    bool negated = false;
    std::string_view term = raw("a term");
    // At most one "not" is passed over. For "not low" the second round sees "low" and ends the
    // loop; "not very low" is refused at "very".
    for (std::string w = lower(term); w == "not" || is_hedge(w); w = lower(term)) {
      if (w != "not") throw RuleRefusal("the hedge " + w + " has no counterpart here");
      if (negated) throw RuleRefusal("not not has no counterpart here");
      negated = true;
      term = raw("a term");
    }
    int &slot = r.antecedents[static_cast<std::size_t>(i)];
    if (slot != 0) throw RuleRefusal(std::string(name) + " appears twice in the premise");
    const int k = term_of(s_.inputs[static_cast<std::size_t>(i)], term);
    // The sign carries the negation: "not" before the second term is stored as -2.
    slot = negated ? -k : k;
  }

  void conclusion(PlainRule &r) {
    const std::string_view name = raw("an output");
    const int o = index_of(s_.outputs, name);
    if (o < 0) throw RuleRefusal("no output " + std::string(name));
    expect("is");
    const std::string_view term = raw("a term");
    const std::string w = lower(term);
    if (w == "not" || is_hedge(w))
      throw RuleRefusal("a consequent with " + w +
                        " has no counterpart here (the rule's activation is modified there)");
    int &slot = r.consequents[static_cast<std::size_t>(o)];
    if (slot != 0) throw RuleRefusal(std::string(name) + " appears twice in the conclusion");
    slot = term_of(s_.outputs[static_cast<std::size_t>(o)], term);
  }

  std::vector<std::string_view> words_;
  const PlainSystem &s_;
  std::size_t pos_ = 0;
};

}  // namespace

PlainRule parse_rule_statement(std::string_view text, const PlainSystem &system,
                               GivenOperators given) {
  PlainRule r = RuleParser(text, system).parse();
  // The operators matter only where two or more inputs are joined, so a rule testing one input
  // passes whatever was given.
  const auto tested = std::count_if(r.antecedents.begin(), r.antecedents.end(),
                                    [](int k) { return k != 0; });
  if (tested > 1 && r.connective == 1 && !given.conjunction)
    throw RuleRefusal("a rule joined by and, but no conjunction is given");
  if (tested > 1 && r.connective == 0 && !given.disjunction)
    throw RuleRefusal("a rule joined by or, but no disjunction is given");
  return r;
}

// The term numbers must lie within each variable's terms, and those of the consequents must not be
// negative, as they are used as indices directly.
std::string rule_statement(const PlainRule &rule, const PlainSystem &s) {
  std::string premise;
  for (std::size_t i = 0; i < rule.antecedents.size(); ++i) {
    const int k = rule.antecedents[i];
    if (k == 0) continue;
    if (!premise.empty()) premise += rule.connective == 0 ? " or " : " and ";
    // The sign becomes "not" and the size the position: -2 writes "not" and the name at index 1.
    premise += s.inputs[i].name + " is " + (k < 0 ? "not " : "") +
               s.inputs[i].terms[static_cast<std::size_t>(std::abs(k) - 1)].name;
  }
  std::string conclusion;
  for (std::size_t o = 0; o < rule.consequents.size(); ++o) {
    const int k = rule.consequents[o];
    if (k == 0) continue;
    if (!conclusion.empty()) conclusion += " and ";
    conclusion +=
        s.outputs[o].name + " is " + s.outputs[o].terms[static_cast<std::size_t>(k - 1)].name;
  }
  std::string text = "if " + premise + " then " + conclusion;
  // A weight of 1 is left out, since parsing a rule without "with" gives 1 again.
  if (rule.weight != 1) text += " with " + format_real(rule.weight);
  return text;
}

}  // namespace ovrin::formats
