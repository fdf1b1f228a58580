/*
 * Reads FCL text into a typed list and writes one back as FCL, with PlainSystem as the form
 * between. Reading takes two passes: the FclReader constructor cuts the text into statements and
 * files them as raw text with line numbers, then read() checks how the blocks fit together,
 * settles the one method and norms of the system, converts the terms and, last, parses the rules,
 * which need the finished variables. Errors of both passes leave as FormatError with the source's
 * name. Writing goes straight through in file order, and the spelling tables serve both
 * directions.
 */
#include "formats/fcl_system.h"

#include <algorithm>
#include <array>
#include <cctype>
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

// ---- The names FCL gives the library's classes ------------------------------

using operators::SNormClass;
using operators::TNormClass;

// Each table pairs a class with its FCL spelling; a class that is absent here has none and cannot
// be expressed in this format.
constexpr std::array<Spelling<TNormClass>, 4> kAnd{{{TNormClass::Min, "MIN"},
                                                    {TNormClass::Aprod, "PROD"},
                                                    {TNormClass::Dprod, "DPROD"},
                                                    {TNormClass::Eprod, "EPROD"}}};
constexpr std::array<Spelling<SNormClass>, 4> kOr{{{SNormClass::Max, "MAX"},
                                                   {SNormClass::Asum, "ASUM"},
                                                   {SNormClass::Dsum, "DSUM"},
                                                   {SNormClass::Esum, "ESUM"}}};
constexpr std::array<Spelling<fls::Implication>, 2> kAct{
    {{fls::Implication::Minimum, "MIN"}, {fls::Implication::Product, "PROD"}}};
// Sum is listed twice because reading accepts both spellings for it.
constexpr std::array<Spelling<fls::Aggregation>, 4> kAccu{
    {{fls::Aggregation::Maximum, "MAX"},
     {fls::Aggregation::Sum, "UnboundedSum"},
     {fls::Aggregation::Sum, "SUM"},
     {fls::Aggregation::ProbabilisticOr, "ASUM"}}};
// COA and MM, as fuzzylite computes them, differ from our bisector and mean
// of maximum (see fll_system.cpp): no counterpart.
constexpr std::array<Spelling<defuzz::Method>, 5> kMethods{
    {{defuzz::Method::Centroid, "COG"},
     {defuzz::Method::SmallestOfMaximum, "LM"},
     {defuzz::Method::LargestOfMaximum, "RM"},
     {defuzz::Method::WeightedAverage, "COGS"},
     {defuzz::Method::WeightedSum, "COGSS"}}};

// ---- Reading ----------------------------------------------------------------

struct Item {
  // A piece of the file kept as text with its line, so that read() can still point at the line
  // long after the text was split.
  std::string text;
  int line = 0;
};

// One block as written, not yet interpreted. Terms stay in a vector because their order in the
// file becomes their order in the variable, and repeated term names are found later, in read().
struct Block {
  std::string kind;  // FUZZIFY, DEFUZZIFY, RULEBLOCK
  Item name;
  // Keys are stored in upper case, as statement() builds them, and so must be looked up that way.
  std::map<std::string, Item> keys;  // RANGE, METHOD, ACCU, AND, ...
  std::vector<std::pair<std::string, Item>> terms;
  std::vector<Item> rules;
};

// The first word and the rest.
std::pair<std::string_view, std::string_view> first_word(std::string_view s) {
  // A colon ends the word too, and stays in the rest: "METHOD:COG" splits into "METHOD" and
  // ":COG", and "RANGE := (0 .. 1)" into "RANGE" and ":= (0 .. 1)".
  s = trim(s);
  std::size_t k = 0;
  while (k < s.size() && !std::isspace(static_cast<unsigned char>(s[k])) && s[k] != ':') ++k;
  return {s.substr(0, k), trim(s.substr(k))};
}

// Holds the state of one reading. The constructor does the whole first pass and may already throw;
// read() then works on what it collected, copied into strings, so the text itself is no longer
// needed.
class FclReader {
 public:
  // source_ is set before split runs, because fail() puts it into the messages.
  FclReader(std::string_view text, std::string source) : source_(std::move(source)) { split(text); }

  Value read();

 private:
  [[noreturn]] void fail(int line, const std::string &item, const std::string &what) const {
    throw FormatError(source_, line, item, what);
  }

  void split(std::string_view text);
  void statement(std::string_view line, int number);
  std::optional<std::array<double, 2>> range_of(const Block &b) const;
  std::vector<std::array<double, 2>> points(const Item &e, const std::string &item) const;
  template <class V>
  std::optional<V> method(const Block &b, const std::string &key,
                          std::span<const Spelling<V>> table) const;

  std::string source_;
  std::string name_;
  // These two flags are set once and not reset, which is how a second FUNCTION_BLOCK and
  // statements after the end are noticed.
  bool opened_ = false, closed_ = false;
  // Empty between blocks; otherwise it decides which statements are allowed and which END_ closes
  // the section.
  std::string section_;  // VAR_INPUT, VAR_OUTPUT, or a block kind
  // Kept in order of declaration, which becomes the order of the system's inputs and outputs
  // whatever the order of their blocks.
  std::vector<Item> input_names, output_names;
  // read() keeps pointers to these elements, so the vector must not grow once read() has started.
  std::vector<Block> blocks_;
};

void FclReader::split(std::string_view text) {
  // Comments become blanks, line breaks stay, so line numbers hold.
  std::string clean(text);
  for (std::size_t k = 0; k < clean.size(); ++k) {
    if (clean.compare(k, 2, "(*") == 0) {
      // The search starts after the opening pair, so "(*)" does not close itself. A comment that
      // is not closed blanks the rest of the text.
      const std::size_t end = clean.find("*)", k + 2);
      const std::size_t stop = end == std::string::npos ? clean.size() : end + 2;
      for (std::size_t j = k; j < stop; ++j)
        if (clean[j] != '\n') clean[j] = ' ';
      // The loop's own ++k then lands on the first character after the comment.
      k = stop - 1;
    } else if (clean.compare(k, 2, "//") == 0) {
      for (; k < clean.size() && clean[k] != '\n'; ++k) clean[k] = ' ';
    }
  }
  // last remembers the line of the latest statement, for the message about a missing
  // END_FUNCTION_BLOCK.
  int number = 0, last = 0;
  std::size_t start = 0;
  const std::string_view all(clean);
  // The bound is inclusive so that a last line without a line break is read as well; setting start
  // to size + 1 ends the loop.
  while (start <= all.size()) {
    const std::size_t end = all.find('\n', start);
    std::string_view line =
        all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? all.size() + 1 : end + 1;
    ++number;
    // Trailing semicolons go, with the blanks between them. A semicolon still inside the line
    // therefore separates two statements, which statement() refuses.
    line = trim(line);
    while (!line.empty() && line.back() == ';') line = trim(line.substr(0, line.size() - 1));
    if (line.empty()) continue;
    statement(line, number);
    last = number;
  }
  if (!opened_) fail(0, "", "no FUNCTION_BLOCK");
  if (!closed_) fail(last, "", "END_FUNCTION_BLOCK is missing after this line");
}

// A small state machine: section_ tells where the line stands, and each line either changes the
// state, is stored, or fails. The checks that hold in any state come first.
void FclReader::statement(std::string_view line, int number) {
  const auto [word, rest] = first_word(line);
  const std::string key = upper(word);
  if (line.find(';') != std::string_view::npos)
    fail(number, key, "holds two statements (one per line here)");
  if (closed_) fail(number, key, "after END_FUNCTION_BLOCK");
  // These keywords take nothing after them, so a remainder such as in "END_VAR FUZZIFY x" must be
  // a second statement whose semicolon is missing.
  const bool bare = key == "END_FUNCTION_BLOCK" || key == "VAR_INPUT" || key == "VAR_OUTPUT" ||
                    key.starts_with("END_");
  if (bare && !rest.empty()) fail(number, key, "holds two statements (one per line here)");
  // Tested before the section, so a second FUNCTION_BLOCK gets its own message even inside an open
  // block.
  if (key == "FUNCTION_BLOCK") {
    if (opened_) fail(number, key, "a second function block has no counterpart here");
    opened_ = true;
    name_ = std::string(rest);
    return;
  }
  if (!opened_) fail(number, key, "before FUNCTION_BLOCK");
  const bool in_block = section_ == "FUZZIFY" || section_ == "DEFUZZIFY" || section_ == "RULEBLOCK";
  if (section_.empty()) {
    if (key == "END_FUNCTION_BLOCK") {
      closed_ = true;
      return;
    }
    if (key == "VAR_INPUT" || key == "VAR_OUTPUT") {
      section_ = key;
      return;
    }
    if (key == "FUZZIFY" || key == "DEFUZZIFY" || key == "RULEBLOCK") {
      // A rule block may go unnamed; the other two need the name, because read() joins them to the
      // declared variables by it.
      if (rest.empty() && key != "RULEBLOCK") fail(number, key, "needs a variable's name");
      section_ = key;
      // The new block stays blocks_.back() until its END_ statement, and the statements in between
      // are added there.
      blocks_.push_back(Block{key, Item{std::string(rest), number}, {}, {}, {}});
      return;
    }
    fail(number, std::string(word), "is not a statement of a function block");
  }
  if (section_ == "VAR_INPUT" || section_ == "VAR_OUTPUT") {
    if (key == "END_VAR") {
      section_.clear();
      return;
    }
    // name : REAL
    const std::size_t colon = line.find(':');
    // Without a colon substr takes the whole line, which does no harm because the check below
    // refuses that case.
    const std::string name(trim(line.substr(0, colon)));
    const std::string type =
        colon == std::string_view::npos ? "" : upper(trim(line.substr(colon + 1)));
    if (name.empty() || colon == std::string_view::npos)
      fail(number, "", "expected \"name : REAL\"");
    if (type != "REAL") fail(number, name, "type " + type + " has no counterpart here (REAL)");
    (section_ == "VAR_INPUT" ? input_names : output_names).push_back(Item{name, number});
    return;
  }
  if (in_block) {
    Block &b = blocks_.back();
    // Just the matching END_ closes a block. END_RULEBLOCK inside FUZZIFY falls through to the
    // table of keys and is refused there.
    if (key == "END_" + section_) {
      section_.clear();
      return;
    }
    if (key == "TERM") {
      const std::size_t assign = rest.find(":=");
      if (assign == std::string_view::npos) fail(number, key, "expected TERM name := ...");
      const std::string name(trim(rest.substr(0, assign)));
      b.terms.emplace_back(name, Item{std::string(trim(rest.substr(assign + 2))), number});
      return;
    }
    // Outside a rule block RULE is no special case and ends up refused by the table of keys.
    if (key == "RULE" && section_ == "RULEBLOCK") {
      const std::size_t colon = rest.find(':');
      if (colon == std::string_view::npos) fail(number, key, "expected RULE n : IF ...");
      // What stands between RULE and the colon is dropped; read() numbers the rules by their
      // order.
      b.rules.push_back(Item{std::string(trim(rest.substr(colon + 1))), number});
      return;
    }
    // The keys each kind of block may hold. at(section_) below finds its entry because in_block
    // admits just these three names.
    static const std::map<std::string, std::set<std::string>> kKeys{
        {"FUZZIFY", {"RANGE", "LOCK", "ENABLED"}},
        {"DEFUZZIFY", {"RANGE", "METHOD", "ACCU", "DEFAULT", "LOCK", "ENABLED"}},
        {"RULEBLOCK", {"AND", "OR", "ACT", "ACCU", "ENABLED"}}};
    if (kKeys.at(section_).count(key) == 0)
      fail(number, std::string(word), "is not a statement of " + section_ + " here");
    // Both ":=" and ":" are accepted for every key. The longer one is tested first, since it
    // starts with the shorter and would otherwise leave "=" in the value.
    std::string_view value = rest;
    if (value.substr(0, 2) == ":=")
      value = trim(value.substr(2));
    else if (!value.empty() && value.front() == ':')
      value = trim(value.substr(1));
    else
      fail(number, key, "expected " + key + " : value or " + key + " := value");
    // emplace leaves an existing entry alone, so on a repeat the iterator still gives the line of
    // the first one.
    const auto [it, inserted] = b.keys.emplace(key, Item{std::string(value), number});
    if (!inserted) fail(number, key, "repeats the one of line " + std::to_string(it->second.line));
    return;
  }
  fail(number, std::string(word), "unexpected here");
}

std::optional<std::array<double, 2>> FclReader::range_of(const Block &b) const {
  const auto it = b.keys.find("RANGE");
  if (it == b.keys.end()) return std::nullopt;
  std::string_view v = it->second.text;
  // For "(0 .. 10)" the size is 9 and dots is 3: the lower limit is the 2 characters from 1, "0 ",
  // and the upper one the 9 - 3 - 3 = 3 characters from 5, " 10".
  const std::size_t dots = v.find("..");
  if (v.size() < 2 || v.front() != '(' || v.back() != ')' || dots == std::string_view::npos)
    fail(it->second.line, "RANGE", "expected (lo .. hi), found " + it->second.text);
  const auto lo = parse_real(trim(v.substr(1, dots - 1)));
  const auto hi = parse_real(trim(v.substr(dots + 2, v.size() - dots - 3)));
  if (!lo || !hi) fail(it->second.line, "RANGE", "expected (lo .. hi), found " + it->second.text);
  // An infinite limit counts as no range, so the caller falls back to the span of the terms. A
  // malformed range has failed before this point.
  if (!std::isfinite(*lo) || !std::isfinite(*hi)) return std::nullopt;
  return std::array<double, 2>{*lo, *hi};
}

// Takes one point off the front per turn. In "(2, 1) (5, 0)" the first turn finds the comma at 2
// and the bracket at 5, reads 2 and 1, and leaves " (5, 0)". An empty text yields no points.
std::vector<std::array<double, 2>> FclReader::points(const Item &e, const std::string &item) const {
  std::vector<std::array<double, 2>> pts;
  std::string_view s = e.text;
  while (!(s = trim(s)).empty()) {
    const std::size_t close = s.find(')');
    const std::size_t comma = s.find(',');
    // The comma must come before the closing bracket; otherwise "(2) (5, 0)" would borrow the
    // comma of the second point.
    if (s.front() != '(' || close == std::string_view::npos || comma == std::string_view::npos ||
        comma > close)
      fail(e.line, item, "expected points (x, y) (x, y) ...");
    const auto x = parse_real(trim(s.substr(1, comma - 1)));
    const auto y = parse_real(trim(s.substr(comma + 1, close - comma - 1)));
    if (!x || !y) fail(e.line, item, "a point's coordinates must be numbers");
    pts.push_back({*x, *y});
    s.remove_prefix(close + 1);
  }
  return pts;
}

template <class V>
std::optional<V> FclReader::method(const Block &b, const std::string &key,
                                   std::span<const Spelling<V>> table) const {
  // An absent key gives nullopt and is left to the caller to judge; a key with an unknown name
  // fails here, with the names that convert.
  const auto it = b.keys.find(key);
  if (it == b.keys.end()) return std::nullopt;
  const auto v = ours_of(table, it->second.text, true);
  if (!v)
    fail(it->second.line, key,
         it->second.text + " has no counterpart here (" + spellings_of(table) + " convert)");
  return v;
}

// The order matters: the method decides whether the system is Mamdani, that decides the role of
// the output terms, and the rules can be read only against finished variables and norms.
Value FclReader::read() {
  PlainSystem s;
  s.name = name_;
  std::map<std::string, const Block *> fuzzify, defuzzify;
  std::vector<const Block *> ruleblocks;
  for (const Block &b : blocks_) {
    // ENABLED may be left out or be TRUE in any case of letters; another value is refused rather
    // than the block being skipped.
    if (const auto it = b.keys.find("ENABLED");
        it != b.keys.end() && upper(it->second.text) != "TRUE")
      fail(it->second.line, b.kind + " " + b.name.text, "a disabled one has no counterpart here");
    // Several rule blocks are allowed and their names are not compared, unlike the blocks of
    // variables, which must be unique by name.
    if (b.kind == "RULEBLOCK") {
      ruleblocks.push_back(&b);
      continue;
    }
    auto &into = b.kind == "FUZZIFY" ? fuzzify : defuzzify;
    if (!into.emplace(b.name.text, &b).second)
      fail(b.name.line, b.kind + " " + b.name.text, "repeats an earlier block");
  }
  // (The names are copied out of the bindings: lambdas may not capture those
  // in every compiler the project builds with.)
  for (const auto &entry : fuzzify) {
    const std::string &name = entry.first;
    if (std::none_of(input_names.begin(), input_names.end(),
                     [&](const Item &i) { return i.text == name; }))
      fail(entry.second->name.line, "FUZZIFY " + name, "is no VAR_INPUT");
  }
  for (const auto &entry : defuzzify) {
    const std::string &name = entry.first;
    if (std::none_of(output_names.begin(), output_names.end(),
                     [&](const Item &i) { return i.text == name; }))
      fail(entry.second->name.line, "DEFUZZIFY " + name, "is no VAR_OUTPUT");
  }
  // This check also guarantees that the loop over the outputs runs at least once and leaves defuzz
  // set.
  if (output_names.empty()) fail(0, "", "no VAR_OUTPUT: a system here has at least one output");

  // One method and one accumulation per system here.
  std::optional<fls::Aggregation> accu;
  int accu_line = 0;
  // ACCU may stand in a DEFUZZIFY block or in a RULEBLOCK, so both loops feed this one merge.
  // Repeating the same accumulation is fine, while a different one fails and names the earlier
  // line.
  auto merge_accu = [&](const Block &b) {
    const auto a = method<fls::Aggregation>(b, "ACCU", kAccu);
    if (!a) return;
    if (accu && *accu != *a)
      fail(
          b.keys.at("ACCU").line, "ACCU",
          "differs from line " + std::to_string(accu_line) + " (one accumulation per system here)");
    accu = a;
    accu_line = b.keys.at("ACCU").line;
  };
  std::optional<defuzz::Method> defuzz;
  for (const Item &o : output_names) {
    const auto it = defuzzify.find(o.text);
    // Because this loop fails for an output without a block, defuzzify.at() further down finds
    // each of them.
    if (it == defuzzify.end()) fail(o.line, o.text, "has no DEFUZZIFY block");
    const Block &b = *it->second;
    const auto m = method<defuzz::Method>(b, "METHOD", kMethods);
    if (!m) fail(b.name.line, "DEFUZZIFY " + o.text, "needs a METHOD");
    if (defuzz && *defuzz != *m)
      fail(b.keys.at("METHOD").line, "METHOD",
           "differs from an earlier output's (one per system here)");
    defuzz = m;
    merge_accu(b);
  }
  s.defuzz = *defuzz;
  // The system's type is not written in the file; it follows from the method, COGS and COGSS being
  // the Takagi-Sugeno ones.
  s.mamdani = defuzz::is_mamdani_method(*defuzz);

  std::optional<TNormClass> conjunction;
  std::optional<SNormClass> disjunction;
  std::optional<fls::Implication> act;
  // Folds the setting of one block into the common one: an absent value changes nothing, an equal
  // one is harmless and a different one fails.
  auto merge = [&](auto &merged, const auto &value, const Block &b, const char *key) {
    if (!value) return;
    if (merged && *merged != *value)
      fail(b.keys.at(key).line, key, "differs from an earlier block's (one per system here)");
    merged = value;
  };
  for (const Block *b : ruleblocks) {
    merge(conjunction, method<TNormClass>(*b, "AND", kAnd), *b, "AND");
    merge(disjunction, method<SNormClass>(*b, "OR", kOr), *b, "OR");
    merge(act, method<fls::Implication>(*b, "ACT", kAct), *b, "ACT");
    merge_accu(*b);
  }
  // Without an AND or OR statement the norm that PlainSystem starts with stays in place.
  if (conjunction) s.tnorm = *conjunction;
  if (disjunction) s.snorm = *disjunction;
  if (s.mamdani) {
    if (act) s.implication = *act;
    if (!accu) fail(0, "ACCU", "a Mamdani system needs an accumulation (ACCU)");
    s.aggregation = *accu;
  } else if (accu) {
    fail(accu_line, "ACCU", "a Takagi-Sugeno output accumulates nothing here");
  }

  // Shared by inputs and outputs, so one name cannot serve as both an input and an output.
  std::set<std::string> names;
  // Builds one variable from its declaration and its block. The role decides which kinds of term
  // are allowed and whether a range is required.
  auto variable = [&](const Item &declared, const Block *b, TermRole role) {
    if (!names.insert(declared.text).second)
      fail(declared.line, declared.text, "names two variables");
    PlainVariable v;
    v.name = declared.text;
    if (b == nullptr) return v;  // an input no rule can test
    const std::string item = b->kind + " " + v.name;
    // LOCK with RANGE is accepted in a Mamdani output and refused for the other two roles.
    if (const auto lock = b->keys.find("LOCK");
        lock != b->keys.end() && upper(lock->second.text).find("RANGE") != std::string::npos &&
        role != TermRole::MamdaniOutput)
      fail(lock->second.line, item, "clipping to the range has no counterpart here");
    v.range = range_of(*b);
    // Without RANGE, the span of the points or singletons.
    if (!v.range) {
      // Starting from an empty interval lets the first coordinate set both ends. Points at 2, 5
      // and 8 give the range 2 to 8; with neither points nor numbers lo stays above hi and no
      // range is set.
      double lo = INFINITY, hi = -INFINITY;
      for (const auto &[name, e] : b->terms) {
        const std::string_view t = e.text;
        if (!t.empty() && t.front() == '(') {
          for (const auto &p : points(e, "TERM " + name)) {
            lo = std::min(lo, p[0]);
            hi = std::max(hi, p[0]);
          }
        } else if (const auto c = parse_real(t)) {
          lo = std::min(lo, *c);
          hi = std::max(hi, *c);
        }
      }
      if (lo <= hi) v.range = std::array<double, 2>{lo, hi};
      // An input may go without a range, but an output may not, so a Takagi-Sugeno output with
      // nothing but Linear terms needs an explicit RANGE.
      if (!v.range && role != TermRole::Input)
        fail(b->name.line, item, "an output needs a RANGE (or terms of points) here");
    }
    // Fresh for each variable: two variables may both have a term "low", one variable may not have
    // it twice.
    std::set<std::string> term_names;
    for (const auto &[name, e] : b->terms) {
      const std::string term_item = "TERM " + name + " of " + v.name;
      if (!term_names.insert(name).second) fail(e.line, term_item, "names two terms");
      // A TermRefusal carries a reason but no position; the catch below adds the line and the
      // term.
      try {
        // A placeholder: each branch below assigns t or throws.
        ShapeTerm t{membership::MfType::Constant, {}};
        const std::string_view text = e.text;
        // The first character and the number test tell the three notations apart: "(0, 0) (5, 1)"
        // is a list of points, "2.5" a singleton, and "Triangle 0 5 10" a shape's name followed by
        // numbers.
        if (!text.empty() && text.front() == '(') {
          if (role == TermRole::TakagiSugenoOutput)
            throw TermRefusal("points in a Takagi-Sugeno output (only singletons and Linear)");
          t = term_of_points(points(e, term_item), v.range);
        } else if (const auto c = parse_real(text)) {
          if (role != TermRole::TakagiSugenoOutput)
            throw TermRefusal(
                "a singleton outside a COGS or COGSS output has no counterpart "
                "here");
          t = {membership::MfType::Constant, {*c}};
        } else {
          std::istringstream in{std::string(text)};
          std::string shape;
          in >> shape;
          std::vector<double> numbers;
          for (std::string w; in >> w;) {
            const auto x = parse_real(w);
            if (!x) {
              // When a word is not a number, an unknown shape is the more useful complaint, since
              // its parameters may well be words.
              if (!is_known_shape(shape))
                throw TermRefusal("the term type " + shape + " has no counterpart here");
              throw TermRefusal("\"" + w + "\" is not a number");
            }
            numbers.push_back(*x);
          }
          t = term_of_words(shape, numbers, input_names.size(), v.range, role);
        }
        v.terms.push_back(PlainTerm{name, t.type, std::move(t.par)});
      } catch (const TermRefusal &refusal) {
        fail(e.line, term_item, refusal.what());
      }
    }
    return v;
  };
  for (const Item &i : input_names) {
    const auto it = fuzzify.find(i.text);
    // An input without a FUZZIFY block is still added, without terms, so that the later inputs
    // keep their positions.
    s.inputs.push_back(variable(i, it == fuzzify.end() ? nullptr : it->second, TermRole::Input));
  }
  for (const Item &o : output_names)
    s.outputs.push_back(
        variable(o, defuzzify.at(o.text),
                 s.mamdani ? TermRole::MamdaniOutput : TermRole::TakagiSugenoOutput));

  std::size_t rule_count = 0;
  // The rules of all blocks are counted before one is parsed, so that the size of the matrix can
  // be refused up front.
  for (const Block *b : ruleblocks) rule_count += b->rules.size();
  if (const auto refusal = rule_matrix_refusal(rule_count, s))
    fail(ruleblocks.front()->name.line, "RULEBLOCK", *refusal);
  for (const Block *b : ruleblocks)
    for (const Item &e : b->rules) {
      // Numbering runs on across blocks: after a first block of two rules, the first rule of the
      // next one is RULE 3, whatever number the file gives it.
      const std::string item = "RULE " + std::to_string(s.rules.size() + 1);
      try {
        // The two flags tell the rule parser whether the file itself named an AND and an OR
        // method, which the defaults in s would hide.
        s.rules.push_back(parse_rule_statement(
            e.text, s, {conjunction.has_value(), disjunction.has_value()}));
      } catch (const RuleRefusal &refusal) {
        fail(e.line, item, refusal.what());
      }
    }
  // ACT is demanded only once there are rules for it to act on; a Mamdani system without rules
  // passes.
  if (s.mamdani && !s.rules.empty() && !act)
    fail(0, "ACT", "a Mamdani rule block needs an activation method (ACT)");
  return typed_list_of(s);
}

// ---- Writing ----------------------------------------------------------------

std::string term_text(const PlainTerm &t, TermRole role) {
  // Both coordinates go through format_real, and the result has the form that FclReader::points
  // reads.
  const auto point = [](double x, double y) {
    return "(" + format_real(x) + ", " + format_real(y) + ")";
  };
  const auto &p = t.par;
  // The parameters are the x values, and the grades follow from the shape: 0, 5, 10 becomes points
  // with the grades 0, 1, 0.
  if (t.type == membership::MfType::Trimf)
    return point(p[0], 0) + " " + point(p[1], 1) + " " + point(p[2], 0);
  if (t.type == membership::MfType::Trapmf)
    return point(p[0], 0) + " " + point(p[1], 1) + " " + point(p[2], 1) + " " + point(p[3], 0);
  // In a Takagi-Sugeno output a bare number is read back as a constant, so it needs no shape name.
  if (t.type == membership::MfType::Constant && role == TermRole::TakagiSugenoOutput)
    return format_real(p[0]);
  // A constant grade in a Mamdani output: fuzzylite's words, since a bare
  // number is a singleton.
  return term_words({t.type, t.par}, role);
}

}  // namespace

Value parse_system_fcl(std::string_view text, const std::string &source_name) {
  // The reader is a temporary; the returned value is built from its strings and outlives it.
  return FclReader(text, source_name).read();
}

Value read_system_fcl(const std::string &path) {
  return parse_system_fcl(read_system_text(path), path);
}

std::string write_system_fcl(const Value &system, std::string_view fallback_name,
                             const std::string &source_name) {
  // The conversion and the lookups of the norms and the method come before the first line of
  // output. The text is collected in memory, so an exception leaves the caller no partial result.
  const PlainSystem s = plain_system_of(system, source_name, "FCL", fallback_name);
  const auto conjunction = written_spelling<TNormClass>(
      kAnd, s.tnorm, name_of(operators::kTNormNames, s.tnorm), "FCL", source_name, "TNorm");
  const auto disjunction = written_spelling<SNormClass>(
      kOr, s.snorm, name_of(operators::kSNormNames, s.snorm), "FCL", source_name, "SNorm");
  const auto method = written_spelling<defuzz::Method>(
      kMethods, s.defuzz, name_of(defuzz::kSystemMethodNames, s.defuzz), "FCL", source_name,
      "defuzzMethod");
  std::ostringstream out;
  out << "FUNCTION_BLOCK " << (is_identifier(s.name) ? s.name : "system") << "\n\nVAR_INPUT\n";
  for (const PlainVariable &v : s.inputs) out << "  " << v.name << " : REAL;\n";
  out << "END_VAR\n\nVAR_OUTPUT\n";
  for (const PlainVariable &v : s.outputs) out << "  " << v.name << " : REAL;\n";
  out << "END_VAR\n";
  // Writes the part common to FUZZIFY and DEFUZZIFY and leaves the block open: the loops below add
  // what is specific to the kind and the END_ line.
  auto block = [&](const PlainVariable &v, const char *kind, TermRole role,
                   const std::string &path) {
    out << "\n" << kind << " " << v.name << "\n";
    // Without a range no RANGE line is written, and the reader then works one out from the points.
    if (v.range)
      out << "  RANGE := (" << format_real((*v.range)[0]) << " .. " << format_real((*v.range)[1])
          << ");\n";
    for (std::size_t k = 0; k < v.terms.size(); ++k) {
      try {
        out << "  TERM " << v.terms[k].name << " := " << term_text(v.terms[k], role) << ";\n";
      } catch (const TermRefusal &refusal) {
        // There is no line to name when writing, so the error points into the system instead, as
        // in output[1].mf[2].
        throw FormatError(source_name, 0, path + ".mf[" + std::to_string(k + 1) + "]",
                          refusal.what());
      }
    }
  };
  for (std::size_t i = 0; i < s.inputs.size(); ++i) {
    block(s.inputs[i], "FUZZIFY", TermRole::Input, "input[" + std::to_string(i + 1) + "]");
    out << "END_FUZZIFY\n";
  }
  for (std::size_t o = 0; o < s.outputs.size(); ++o) {
    block(s.outputs[o], "DEFUZZIFY",
          s.mamdani ? TermRole::MamdaniOutput : TermRole::TakagiSugenoOutput,
          "output[" + std::to_string(o + 1) + "]");
    out << "  METHOD : " << method << ";\n";
    // Written for Mamdani systems alone, since read() refuses an accumulation in a Takagi-Sugeno
    // one.
    if (s.mamdani)
      out << "  ACCU : "
          << written_spelling<fls::Aggregation>(kAccu, s.aggregation,
                                                name_of(fls::kAggregationNames, s.aggregation),
                                                "FCL", source_name, "AggMethod")
          << ";\n";
    out << "END_DEFUZZIFY\n";
  }
  // One block takes all the rules. AND and OR are written even if no rule uses them, so reading
  // the file back does not fall on the defaults.
  out << "\nRULEBLOCK rules\n"
      << "  AND : " << conjunction << ";\n"
      << "  OR : " << disjunction << ";\n";
  if (s.mamdani)
    out << "  ACT : "
        << written_spelling<fls::Implication>(kAct, s.implication,
                                              name_of(fls::kImplicationNames, s.implication), "FCL",
                                              source_name, "ImpMethod")
        << ";\n";
  // Rules are numbered from 1 in the order of the system, the same numbers read() would give them.
  for (std::size_t r = 0; r < s.rules.size(); ++r)
    out << "  RULE " << r + 1 << " : " << rule_statement(s.rules[r], s) << ";\n";
  out << "END_RULEBLOCK\n\nEND_FUNCTION_BLOCK\n";
  return out.str();
}

}  // namespace ovrin::formats
