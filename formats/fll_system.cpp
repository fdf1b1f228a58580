/*
 * Converts FLL text to the host typed list and back, with PlainSystem as the form in between. On
 * reading, the text is first split into sections whose items keep their line numbers. Then the
 * system is built in steps: the outputs settle the defuzzifier and whether it is Mamdani or
 * Takagi-Sugeno, the rule blocks give the operators, then come the variables, and last the rules,
 * parsed against the system so far. Writing uses the same spelling tables in the other direction.
 * What does not convert ends in an exception, so the caller gets no partial result.
 */
#include "formats/fll_system.h"

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "formats/format_error.h"
#include "formats/fuzzylite_terms.h"
#include "formats/number_text.h"
#include "formats/plain_system.h"
#include "formats/plain_text.h"
#include "formats/rule_statement.h"
#include "formats/spelling.h"
#include "formats/text_file.h"

namespace ovrin::formats {

using host::Value;

namespace {

// ---- The names FLL gives the library's classes ------------------------------

using operators::SNormClass;
using operators::TNormClass;

// Each role has its own table, used for reading and for writing. They cannot be merged, because
// one FLL word serves several roles: "AlgebraicProduct" is a TNorm here and an implication below,
// "AlgebraicSum" an SNorm and an aggregation.
constexpr std::array<Spelling<TNormClass>, 4> kConjunctions{
    {{TNormClass::Min, "Minimum"},
     {TNormClass::Aprod, "AlgebraicProduct"},
     {TNormClass::Dprod, "DrasticProduct"},
     {TNormClass::Eprod, "EinsteinProduct"}}};
constexpr std::array<Spelling<SNormClass>, 4> kDisjunctions{{{SNormClass::Max, "Maximum"},
                                                             {SNormClass::Asum, "AlgebraicSum"},
                                                             {SNormClass::Dsum, "DrasticSum"},
                                                             {SNormClass::Esum, "EinsteinSum"}}};
constexpr std::array<Spelling<fls::Implication>, 2> kImplications{
    {{fls::Implication::Minimum, "Minimum"}, {fls::Implication::Product, "AlgebraicProduct"}}};
// Narrower than the disjunctions above: "EinsteinSum" converts as an SNorm but is refused as an
// aggregation.
constexpr std::array<Spelling<fls::Aggregation>, 3> kAggregations{
    {{fls::Aggregation::Maximum, "Maximum"},
     {fls::Aggregation::Sum, "UnboundedSum"},
     {fls::Aggregation::ProbabilisticOr, "AlgebraicSum"}}};
// fuzzylite's Bisector and MeanOfMaximum compute otherwise than ours (its
// bisector splits the area between grid points, its mean of maximum is the
// midpoint of the first and last maximum): no counterpart.
constexpr std::array<Spelling<defuzz::Method>, 5> kDefuzzifiers{
    {{defuzz::Method::Centroid, "Centroid"},
     {defuzz::Method::SmallestOfMaximum, "SmallestOfMaximum"},
     {defuzz::Method::LargestOfMaximum, "LargestOfMaximum"},
     {defuzz::Method::WeightedAverage, "WeightedAverage"},
     {defuzz::Method::WeightedSum, "WeightedSum"}}};

// ---- Reading ----------------------------------------------------------------

struct Item {
  // Trimmed and with any comment cut off; may be empty.
  std::string value;
  // Counted from 1, since FormatError takes 0 as unknown.
  int line = 0;
};

// A heading line and what follows it up to the next heading. The line in `name` is the heading's
// own and serves errors about something the section lacks.
struct Section {
  std::string kind;  // Engine, InputVariable, OutputVariable, RuleBlock
  Item name;
  // Holds a key once: split() refuses a second line with the same key.
  std::map<std::string, Item> keys;
  std::vector<Item> terms;  // term: lines
  std::vector<Item> rules;  // rule: lines
};

// Splits at runs of blanks, so "Centroid   200" gives two words and a blank text gives none.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::istringstream in{std::string(text)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Works in two stages: the constructor cuts the text into sections_, and read() builds the system
// from them. Errors of structure, such as an unknown key, are thrown by the constructor already.
// sections_ does not change afterwards, so read() may keep pointers to its elements.
class FllReader {
 public:
  // source_ has to be set before the body runs, because split() can call fail(), which puts it in
  // the message. The items copy their text, so `text` need not outlive this call.
  FllReader(std::string_view text, std::string source) : source_(std::move(source)) { split(text); }

  Value read();

 private:
  // Does not return, and callers build on that: after a failed check they go on to dereference the
  // optional or pointer they tested, and flag() ends in this call instead of a return.
  [[noreturn]] void fail(int line, const std::string &item, const std::string &what) const {
    throw FormatError(source_, line, item, what);
  }

  void split(std::string_view text);
  // Null when the section lacks the key. Where a caller uses the result's line directly in a
  // message, an earlier test has shown that the key is there.
  const Item *key(const Section &s, const std::string &name) const {
    const auto it = s.keys.find(name);
    return it == s.keys.end() ? nullptr : &it->second;
  }
  bool flag(const Section &s, const std::string &name, bool fallback) const;
  std::optional<std::array<double, 2>> range(const Section &s) const;
  template <class V>
  std::optional<V> method(const Section &s, const std::string &name,
                          std::span<const Spelling<V>> table) const;
  std::vector<PlainTerm> terms(const Section &s, std::size_t inputs,
                               std::optional<std::array<double, 2>> range, TermRole role) const;

  std::string source_;
  std::vector<Section> sections_;
};

// Sorts the lines into headings, terms, rules and keys, and checks structure: the place of the
// engine, names of variables, known keys, no repeats. The values of the keys are judged later, in
// read().
void FllReader::split(std::string_view text) {
  int number = 0;
  std::size_t start = 0;
  // After a last line without a newline, start becomes size + 1, which ends the loop. A start
  // equal to size still gives one empty line, which counts as a line and is skipped.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++number;
    // The comment goes before the colon is looked for, so a colon inside a comment cannot make a
    // key of the line.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) continue;
    // The first colon separates key and value, so a value may contain further colons.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) fail(number, "", "expected \"key: value\"");
    const std::string name(trim(line.substr(0, colon)));
    const Item value{std::string(trim(line.substr(colon + 1))), number};
    if (name == "Engine" || name == "InputVariable" || name == "OutputVariable" ||
        name == "RuleBlock") {
      // Refuses a second engine and one that follows another section. A file with no Engine line
      // passes, and its system keeps the name that PlainSystem starts with.
      if (name == "Engine" && !sections_.empty())
        fail(number, name, "the engine must come first, once");
      if (name != "Engine" && name != "RuleBlock" && value.value.empty())
        fail(number, name, "needs a name");
      if (name.ends_with("Variable") && value.value.find_first_of(" \t") != std::string::npos)
        fail(number, name, "a name of several words (\"" + value.value + "\")");
      sections_.push_back(Section{name, value, {}, {}, {}});
      continue;
    }
    // Also keeps back() below from being called on an empty vector.
    if (sections_.empty()) fail(number, name, "before the first section");
    Section &s = sections_.back();
    // A term line in an Engine or RuleBlock goes on to the key check and is refused there, as is a
    // rule line outside a RuleBlock.
    if (name == "term" && s.kind != "Engine" && s.kind != "RuleBlock") {
      s.terms.push_back(value);
      continue;
    }
    if (name == "rule" && s.kind == "RuleBlock") {
      s.rules.push_back(value);
      continue;
    }
    // The lookup with at() finds its entry because headings are limited to these four names. A key
    // listed here is accepted, not necessarily used: "description" and "default" pass and have no
    // effect on the system.
    static const std::map<std::string, std::set<std::string>> kKeys{
        {"Engine", {"description"}},
        {"InputVariable", {"description", "enabled", "range", "lock-range"}},
        {"OutputVariable",
         {"description", "enabled", "range", "lock-range", "aggregation", "defuzzifier", "default",
          "lock-previous", "lock-valid"}},
        {"RuleBlock",
         {"description", "enabled", "conjunction", "disjunction", "implication", "activation"}}};
    if (kKeys.at(s.kind).count(name) == 0) fail(number, name, "is no key of " + s.kind + " here");
    // emplace leaves an existing entry alone, so on a repeat `it` still holds the earlier line's
    // number for the message.
    const auto [it, inserted] = s.keys.emplace(name, value);
    if (!inserted) fail(number, name, "repeats the key of line " + std::to_string(it->second.line));
  }
}

// Matches the exact words, so "True" or "1" fails. When the result differs from `fallback`, the
// key must be present, and callers rely on this to take its line without a null test.
bool FllReader::flag(const Section &s, const std::string &name, bool fallback) const {
  const Item *e = key(s, name);
  if (e == nullptr) return fallback;
  if (e->value == "true") return true;
  if (e->value == "false") return false;
  fail(e->line, name, "expected true or false, found " + e->value);
}

// No key and an infinite bound both give nullopt: "-inf inf" and "0 inf" read as no range.
// Anything but two numbers fails. Whether a range may be missing is left to the caller; outputs
// need one, inputs do not.
std::optional<std::array<double, 2>> FllReader::range(const Section &s) const {
  const Item *e = key(s, "range");
  if (e == nullptr) return std::nullopt;
  const auto w = words_of(e->value);
  const auto lo = w.size() == 2 ? parse_real(w[0]) : std::nullopt;
  const auto hi = w.size() == 2 ? parse_real(w[1]) : std::nullopt;
  if (!lo || !hi) fail(e->line, "range", "expected two numbers, found " + e->value);
  // fuzzylite's unbounded variable: no range here.
  if (!std::isfinite(*lo) || !std::isfinite(*hi)) return std::nullopt;
  return std::array<double, 2>{*lo, *hi};
}

// Looks up the first word and leaves the others to the caller: "Centroid 200" gives Centroid. An
// absent key, an empty value and "none" give nullopt, while a name outside the table fails, so
// nullopt does not hide an unknown method.
template <class V>
std::optional<V> FllReader::method(const Section &s, const std::string &name,
                                   std::span<const Spelling<V>> table) const {
  const Item *e = key(s, name);
  if (e == nullptr || e->value == "none" || e->value.empty()) return std::nullopt;
  const auto w = words_of(e->value);
  const auto v = ours_of(table, w.front(), false);
  if (!v)
    fail(e->line, name,
         w.front() + " has no counterpart here (" + spellings_of(table) + " convert)");
  return v;
}

// `inputs` is the system's number of inputs, which decides how many numbers a Linear term takes.
// `r` is the variable's range, needed to convert terms with a vertical side at its bounds.
std::vector<PlainTerm> FllReader::terms(const Section &s, std::size_t inputs,
                                        std::optional<std::array<double, 2>> r,
                                        TermRole role) const {
  std::vector<PlainTerm> out;
  std::set<std::string> names;
  for (const Item &e : s.terms) {
    const auto w = words_of(e.value);
    if (w.size() < 2) fail(e.line, "term", "expected \"term: NAME TYPE PARAMETERS\"");
    const std::string item = "term " + w[0] + " of " + s.name.value;
    // Names are unique within one variable; another variable may use the same ones.
    if (!names.insert(w[0]).second) fail(e.line, item, "names two terms");
    std::vector<double> numbers;
    for (std::size_t k = 2; k < w.size(); ++k) {
      const auto v = parse_real(w[k]);
      if (!v) {
        // A type such as Function is followed by a formula, not numbers. Naming the type as the
        // cause tells the user more than naming the formula's first word.
        if (!is_known_shape(w[1]))
          fail(e.line, item, "the term type " + w[1] + " has no counterpart here");
        fail(e.line, item, "\"" + w[k] + "\" is not a number");
      }
      numbers.push_back(*v);
    }
    try {
      // A TermRefusal gives the reason but not the place; the catch below adds line and item.
      ShapeTerm t = term_of_words(w[1], numbers, inputs, r, role);
      out.push_back(PlainTerm{w[0], t.type, std::move(t.par)});
    } catch (const TermRefusal &refusal) {
      fail(e.line, item, refusal.what());
    }
  }
  return out;
}

// The order of the steps matters. The defuzzifier settles s.mamdani, which decides whether an
// implication is read and which role the output terms have, and the variables must be in `s`
// before the rules are parsed against it.
Value FllReader::read() {
  PlainSystem s;
  // Collected before anything is converted, so the number of inputs is known to the terms wherever
  // the file places its sections.
  std::vector<const Section *> inputs, outputs, blocks;
  for (const Section &sec : sections_) {
    if (sec.kind == "Engine") s.name = sec.name.value;
    if (sec.kind == "InputVariable") inputs.push_back(&sec);
    if (sec.kind == "OutputVariable") outputs.push_back(&sec);
    if (sec.kind == "RuleBlock") blocks.push_back(&sec);
    if (sec.kind != "Engine" && !flag(sec, "enabled", true))
      fail(key(sec, "enabled")->line, sec.kind + " " + sec.name.value,
           "a disabled one has no counterpart here");
  }
  if (outputs.empty()) fail(0, "", "no OutputVariable: a system here has at least one output");

  // One defuzzifier and one aggregation per system here, per output there.
  const Section *first = outputs.front();
  // The first output sets the defuzzifier and the kind of system, and later ones must match it.
  // Since it is also handled first, s.mamdani is settled before the checks below use it.
  for (const Section *o : outputs) {
    const std::string item = "OutputVariable " + o->name.value;
    const auto d = method<defuzz::Method>(*o, "defuzzifier", kDefuzzifiers);
    if (!d) fail(o->name.line, item, "needs a defuzzifier");
    if (o == first) {
      s.defuzz = *d;
      s.mamdani = defuzz::is_mamdani_method(*d);
    } else if (*d != s.defuzz) {
      fail(key(*o, "defuzzifier")->line, item,
           "defuzzifier differs from that of " + first->name.value + " (one per system here)");
    }
    const Item *de = key(*o, "defuzzifier");
    const auto dw = words_of(de->value);
    // The second word is the weighting in a Takagi-Sugeno system, where leaving it out is
    // accepted. In a Mamdani system it is the resolution and is not looked at.
    if (!s.mamdani && dw.size() > 1 && dw[1] != "TakagiSugeno" && dw[1] != "Automatic")
      fail(de->line, item, dw[1] + " weighting has no counterpart here (TakagiSugeno only)");
    const auto a = method<fls::Aggregation>(*o, "aggregation", kAggregations);
    if (s.mamdani) {
      if (!a) fail(o->name.line, item, "a Mamdani output needs an aggregation");
      if (o == first)
        s.aggregation = *a;
      else if (*a != s.aggregation)
        fail(key(*o, "aggregation")->line, item,
             "aggregation differs from that of " + first->name.value + " (one per system here)");
    } else {
      if (a)
        fail(key(*o, "aggregation")->line, item, "a Takagi-Sugeno output aggregates nothing here");
      if (flag(*o, "lock-range", false))
        fail(key(*o, "lock-range")->line, item,
             "clipping a Takagi-Sugeno output has no counterpart here");
    }
  }

  // The rule blocks share their operators, as our rules do.
  std::optional<TNormClass> conjunction;
  std::optional<SNormClass> disjunction;
  std::optional<fls::Implication> implication;
  // A block that leaves an operator out agrees with any other: Minimum, none, Minimum merges to
  // Minimum, while Minimum followed by DrasticProduct fails at the second block's key. A present
  // value implies a present key, so key() is not null in the message.
  auto merge = [&](auto &merged, const auto &value, const Section &b, const char *name) {
    if (!value) return;
    if (merged && *merged != *value)
      fail(key(b, name)->line, "RuleBlock " + b.name.value,
           std::string(name) + " differs from an earlier block's (one per system here)");
    merged = value;
  };
  for (const Section *b : blocks) {
    merge(conjunction, method<TNormClass>(*b, "conjunction", kConjunctions), *b, "conjunction");
    merge(disjunction, method<SNormClass>(*b, "disjunction", kDisjunctions), *b, "disjunction");
    // For a Takagi-Sugeno system the implication is skipped altogether, so even a name outside the
    // table does not stop the import.
    if (s.mamdani)
      merge(implication, method<fls::Implication>(*b, "implication", kImplications), *b,
            "implication");
    if (const Item *act = key(*b, "activation");
        act && act->value != "none" && act->value != "General")
      fail(act->line, "RuleBlock " + b->name.value,
           "activation " + act->value + " has no counterpart here (General only)");
    // A block without rules has nothing to apply an implication to and passes.
    if (s.mamdani && !b->rules.empty() && !implication)
      fail(b->name.line, "RuleBlock " + b->name.value, "a Mamdani rule block needs an implication");
  }
  // An operator that no block names leaves the field at the value PlainSystem starts with.
  if (conjunction) s.tnorm = *conjunction;
  if (disjunction) s.snorm = *disjunction;
  if (implication) s.implication = *implication;

  // One set for inputs and outputs together, so an input and an output cannot share a name either.
  std::set<std::string> names;
  auto variable = [&](const Section &sec, TermRole role) {
    const std::string item = sec.kind + " " + sec.name.value;
    if (!names.insert(sec.name.value).second) fail(sec.name.line, item, "names two variables");
    PlainVariable v;
    v.name = sec.name.value;
    v.range = range(sec);
    if (role != TermRole::Input && !v.range)
      fail(sec.name.line, item, "an output needs a finite range here");
    if (role == TermRole::Input && flag(sec, "lock-range", false))
      fail(key(sec, "lock-range")->line, item,
           "clipping an input to its range has no counterpart here");
    v.terms = terms(sec, inputs.size(), v.range, role);
    return v;
  };
  for (const Section *in : inputs) s.inputs.push_back(variable(*in, TermRole::Input));
  for (const Section *out : outputs)
    s.outputs.push_back(
        variable(*out, s.mamdani ? TermRole::MamdaniOutput : TermRole::TakagiSugenoOutput));

  // Counted over all blocks first, so a refusal for the size comes before any rule is parsed.
  std::size_t rule_count = 0;
  for (const Section *b : blocks) rule_count += b->rules.size();
  if (const auto refusal = rule_matrix_refusal(rule_count, s))
    fail(blocks.front()->name.line, "RuleBlock", *refusal);
  for (const Section *b : blocks)
    for (const Item &e : b->rules) {
      // Numbered across blocks: after a block of three rules the next block starts with rule 4.
      const std::string item = "rule " + std::to_string(s.rules.size() + 1);
      try {
        // The two flags say whether the file named a conjunction and a disjunction. `s` cannot
        // tell, because its tnorm and snorm hold a value either way.
        s.rules.push_back(parse_rule_statement(
            e.value, s, {conjunction.has_value(), disjunction.has_value()}));
      } catch (const RuleRefusal &refusal) {
        fail(e.line, item, refusal.what());
      }
    }
  return typed_list_of(s);
}

// ---- Writing ----------------------------------------------------------------

}  // namespace

Value parse_system_fll(std::string_view text, const std::string &source_name) {
  return FllReader(text, source_name).read();
}

// The path is also the source name, so errors point to the file.
Value read_system_fll(const std::string &path) {
  return parse_system_fll(read_system_text(path), path);
}

// Gathers the text in memory and returns it at the end, so a refusal halfway leaves the caller
// with an exception and no cut-off text.
std::string write_system_fll(const Value &system, std::string_view fallback_name,
                             const std::string &source_name) {
  const PlainSystem s = plain_system_of(system, source_name, "FLL", fallback_name);
  // The conjunction, disjunction and defuzzifier are looked up for both kinds of system, whether
  // or not a rule uses them. Aggregation and implication are looked up further down, for Mamdani
  // systems.
  const auto conjunction =
      written_spelling<TNormClass>(kConjunctions, s.tnorm, name_of(operators::kTNormNames, s.tnorm),
                                   "FLL", source_name, "TNorm");
  const auto disjunction =
      written_spelling<SNormClass>(kDisjunctions, s.snorm, name_of(operators::kSNormNames, s.snorm),
                                   "FLL", source_name, "SNorm");
  const auto defuzzifier = written_spelling<defuzz::Method>(
      kDefuzzifiers, s.defuzz, name_of(defuzz::kSystemMethodNames, s.defuzz), "FLL", source_name,
      "defuzzMethod");
  // The engine's name runs to the end of its line; a comment would cut it.
  const std::string name =
      s.name.find_first_of("#\r\n") == std::string::npos && !s.name.empty() ? s.name : "system";
  std::ostringstream out;
  out << "Engine: " << name << "\n";
  // `path` is the variable's place in the typed list, counted from 1, so a refusal of the first
  // input's second term names input[1].mf[2].
  auto terms = [&](const PlainVariable &v, TermRole role, const std::string &path) {
    for (std::size_t k = 0; k < v.terms.size(); ++k) {
      const PlainTerm &t = v.terms[k];
      try {
        out << "  term: " << t.name << " " << term_words({t.type, t.par}, role) << "\n";
      } catch (const TermRefusal &refusal) {
        throw FormatError(source_name, 0, path + ".mf[" + std::to_string(k + 1) + "]",
                          refusal.what());
      }
    }
  };
  // FllReader::range() turns "-inf inf" back into no range, so an input without one survives a
  // round trip.
  auto range = [](const PlainVariable &v) {
    if (!v.range) return std::string("-inf inf");
    return format_real((*v.range)[0]) + " " + format_real((*v.range)[1]);
  };
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    const PlainVariable &v = s.inputs[i];
    out << "InputVariable: " << v.name << "\n"
        << "  enabled: true\n"
        << "  range: " << range(v) << "\n"
        << "  lock-range: false\n";
    terms(v, TermRole::Input, "input[" + std::to_string(i + 1) + "]");
  }
  for (std::size_t o = 0; o < s.outputs.size(); ++o) {
    const PlainVariable &v = s.outputs[o];
    out << "OutputVariable: " << v.name << "\n"
        << "  enabled: true\n"
        << "  range: " << range(v) << "\n"
        << "  lock-range: false\n";
    // The reader takes the method from the first word, so the resolution is lost on the way back,
    // and "TakagiSugeno" is a weighting it accepts.
    if (s.mamdani)
      out << "  aggregation: "
          << written_spelling<fls::Aggregation>(kAggregations, s.aggregation,
                                                name_of(fls::kAggregationNames, s.aggregation),
                                                "FLL", source_name, "AggMethod")
          << "\n  defuzzifier: " << defuzzifier << " " << kWrittenResolution << "\n";
    else
      out << "  aggregation: none\n  defuzzifier: " << defuzzifier << " TakagiSugeno\n";
    // Fixed text, because a PlainSystem has nothing to fill these in from; the reader accepts both
    // keys and drops them.
    out << "  default: nan\n  lock-previous: false\n";
    terms(v, s.mamdani ? TermRole::MamdaniOutput : TermRole::TakagiSugenoOutput,
          "output[" + std::to_string(o + 1) + "]");
  }
  // One block is enough, since the operators belong to the whole system and not to single rules.
  out << "RuleBlock: rules\n"
      << "  enabled: true\n"
      << "  conjunction: " << conjunction << "\n"
      << "  disjunction: " << disjunction << "\n"
      << "  implication: "
      << (s.mamdani
              ? written_spelling<fls::Implication>(kImplications, s.implication,
                                                   name_of(fls::kImplicationNames, s.implication),
                                                   "FLL", source_name, "ImpMethod")
              : std::string_view("none"))
      << "\n  activation: General\n";
  // Reading appends rules in file order, so a rule keeps its number through a round trip.
  for (const PlainRule &r : s.rules) out << "  rule: " << rule_statement(r, s) << "\n";
  return out.str();
}

}  // namespace ovrin::formats
