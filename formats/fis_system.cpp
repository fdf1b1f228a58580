/*
 * Converts a fuzzy system between the text of a FIS file and the host typed list, in both
 * directions. FisReader first splits the text into sections and then builds the list from them,
 * checking each section, key and count against what [System] declares. FisWriter walks a typed
 * list, checks the kind and size of each field it uses and produces the text in the same layout.
 * Both sides share the method names of fis_methods.h and mirror each other's parameter
 * conversions, so a change to one conversion needs the matching change in the other. The first
 * thing that cannot be converted ends the work with a FormatError, so no partial system or text is
 * returned.
 */
#include "formats/fis_system.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "formats/format_error.h"
#include "formats/message_text.h"
#include "formats/number_text.h"
#include "fls/system_names.h"
#include "formats/fis_methods.h"
#include "formats/shoulder_trapezoid.h"
#include "foundation/name_match.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "formats/text_file.h"

namespace ovrin::formats {

using host::Value;

namespace {

// ---- The conversion tables ------------------------------------------------

// Our complement classes: FIS negates a term by 1 - x only.
bool complement_is_one(const std::string &ours) {
  return select_by_name<operators::ComplementClass>(ours.c_str(), operators::kComplementNames) ==
         operators::ComplementClass::One;
}

// How a membership type's parameters travel between the two conventions;
// the type names are the same in both.
enum class Conversion { None, Gauss, Gauss2, Bell };

using membership::MfType;

// Types that fall to the default keep their parameters in the same order and scale on both sides.
Conversion conversion_of(MfType type) {
  switch (type) {
    case MfType::Gaussmf: return Conversion::Gauss;
    case MfType::Gauss2mf: return Conversion::Gauss2;
    case MfType::Gbellmf: return Conversion::Bell;
    default: return Conversion::None;
  }
}

// The library's count for a points matrix of `inputs` columns.
int parameter_count(MfType type, std::int64_t inputs) {
  // The clamp comes before the cast to int, because a larger column count would otherwise narrow
  // to an unrelated number.
  constexpr std::int64_t kMostColumns = std::numeric_limits<int>::max() - 1;
  return membership::parameter_count(type, static_cast<int>(std::min(inputs, kMostColumns)));
}

std::optional<MfType> mf_type_by_fis_name(std::string_view name) {
  // Compares the whole name exactly, so a shortened or differently capitalised type in a file
  // finds nothing.
  for (const auto &entry : membership::kMfTypeNames)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// Our Gaussian width is sigma * sqrt(2). Dividing back gives a sigma that
// multiplies to exactly the same width whenever any double sigma does (both
// operations are correctly rounded), so a system written and read again
// evaluates to the same bits unless its width is no double sigma times
// sqrt(2); then it comes back one unit in the last place away.
const double kSqrt2 = std::sqrt(2.0);

// Used when reading: a sigma of 1 becomes a width of about 1.414. The writer applies
// sigma_from_width to the same parameter, and the two must stay inverse.
double width_from_sigma(double sigma) { return sigma * kSqrt2; }

double sigma_from_width(double width) { return width / kSqrt2; }

// trimf [a b c] and trapmf [a b c d] as the trapezoid they are, when its
// corners are in order: the only ones that may be shoulders.
std::optional<std::array<double, 4>> as_trapezoid(MfType type, const std::vector<double> &p) {
  // Reads p without checking its length, so the caller must have compared it with the type's
  // parameter count first. A triangle repeats its peak: [0 2 5] becomes {0, 2, 2, 5}.
  std::array<double, 4> q{};
  if (type == MfType::Trimf)
    q = {p[0], p[1], p[1], p[2]};
  else if (type == MfType::Trapmf)
    q = {p[0], p[1], p[2], p[3]};
  else
    return std::nullopt;
  if (!(q[0] <= q[1] && q[1] <= q[2] && q[2] <= q[3])) return std::nullopt;  // NaN too
  return q;
}

// Compares exactly, so a very steep side still counts as sloped. The triangle [0 0 5] arrives as
// {0, 0, 0, 5} and has a vertical left side.
bool has_vertical_side(const std::array<double, 4> &q) { return q[0] == q[1] || q[2] == q[3]; }

// "[0 0 5]", as the file writes parameters.
std::string parameter_text(const std::vector<double> &p) {
  // Serves both the written file and the error messages, so a message shows numbers just as the
  // file would. An empty vector gives "[]".
  std::string s = "[";
  for (std::size_t k = 0; k < p.size(); ++k) s += (k ? " " : "") + format_real(p[k]);
  return s + "]";
}

// What a Takagi-Sugeno file says for the implication and aggregation it
// does not use here.
constexpr std::string_view kUnusedImplication = "prod";
// Both words must keep a row in their field's table in fis_methods.cpp, because the reader
// dereferences their lookup without testing it.
constexpr std::string_view kUnusedAggregation = "sum";

// ---- Reading ----------------------------------------------------------------

// The keys of a [System] section and of a variable's section (besides its
// MF1, MF2, ...): what other toolboxes write in versions 1.0 and 2.0. A key
// outside them would carry what this reader does not know, and is refused.
constexpr std::array<std::string_view, 11> kSystemKeys{
    "Name",     "Type",      "Version",   "NumInputs", "NumOutputs",  "NumRules",
    "AndMethod", "OrMethod", "ImpMethod", "AggMethod", "DefuzzMethod"};
// Also printed in the message that refuses an unknown key, so the list the user sees is the list
// that is checked.
constexpr std::array<std::string_view, 3> kVariableKeys{"Name", "Range", "NumMFs"};

template <std::size_t N>
std::string keys_text(const std::array<std::string_view, N> &keys) {
  // Joins the keys with commas for an error message, in the order of the array.
  std::string s;
  for (std::string_view k : keys) s += (s.empty() ? "" : ", ") + std::string(k);
  return s;
}

// Values are views of the file's text, which outlives the reader: a file of
// short lines costs no string per line.
struct Entry {
  // Already trimmed of blanks, but quotes and brackets are still in place; each value's own parser
  // removes them.
  std::string_view value;
  int line;
};

struct Section {
  // The name with its blanks removed, as the lookups spell it.
  std::string name;
  // The line of the section header, reported when a key is missing and so has no line of its own.
  int line = 0;
  // Sorted by key, so when several keys of a section are unknown, the one reported is the first in
  // that order and not the first in the file.
  std::map<std::string, Entry> keys;
  std::vector<Entry> rules;  // [Rules] only
};

// The carriage return counts as blank, so lines ending in CR LF read like those ending in LF. The
// line feed is absent because the lines are already split at it.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Returns a view into the same text; a string of blanks gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// The number that ends a key or section name ("MF3", "Input12"), in the one
// form the writer gives it: decimal digits without a leading zero. "MF03",
// "MF3.0" or "MF+3" would name the same function as "MF3" and be ignored.
std::optional<std::int64_t> index_suffix(std::string_view name, std::string_view prefix) {
  if (name.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = name.substr(prefix.size());
  // Nine digits at most keep the value below a thousand million, so the sum cannot overflow.
  // Refusing a leading zero also refuses "0", so a result is at least 1.
  if (digits.empty() || digits.size() > 9 || digits.front() == '0') return std::nullopt;
  std::int64_t index = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    index = index * 10 + (c - '0');
  }
  return index;
}

// A name written between single quotes: it may hold neither a quote nor a
// line break. The reader keeps to the same rule, so every name it takes is
// one the writer writes back.
bool quotable(std::string_view s) { return s.find_first_of("'\n\r") == std::string_view::npos; }

// What a value quoted in a message looks like.
std::string quote(std::string_view text) { return "\"" + printable(text) + "\""; }

// Parses one FIS text. The constructor splits it into sections, and read() then interprets them
// through const methods that look entries up by section and key. The entries view the caller's
// text, which must stay alive and unchanged until read() has returned.
class FisReader {
 public:
  // The size check runs before the split, which is the step that starts to store sections and
  // entries.
  FisReader(std::string_view text, std::string source) : source_(std::move(source)) {
    check_system_text_size(text, source_);
    split_sections(text);
  }

  Value read();

 private:
  // Ends the reading by throwing, which lets callers go on without testing a result. An empty
  // field means that the message concerns the line as a whole.
  [[noreturn]] void fail(int line, const std::string &field, const std::string &what) const {
    throw FormatError(source_, line, field, what);
  }

  void split_sections(std::string_view text);
  const Section &section(const std::string &name, int referring_line) const;
  const Entry &key(const Section &s, const std::string &name) const;
  const Entry *optional_key(const Section &s, const std::string &name) const;
  std::string text_value(const Section &s, const std::string &name) const;
  std::int64_t count_value(const Section &s, const std::string &name) const;
  std::vector<double> number_list(const Entry &e, const std::string &field,
                                  std::string_view list) const;
  std::string name_value(const Entry &e, const std::string &field, std::string_view v) const;
  Value variable(const std::string &section_name, int line, std::int64_t inputs) const;
  Value membership_function(const Entry &e, const std::string &field, std::int64_t inputs,
                            std::array<double, 2> range) const;
  Value rules(std::int64_t inputs, std::int64_t outputs, std::int64_t declared, bool mamdani) const;

  std::string source_;
  // Kept in file order.
  std::vector<Section> sections_;
  // Holds positions in sections_ and not pointers, because the vector may move its elements while
  // it grows.
  std::map<std::string, std::size_t> section_index_;
};

// Handles layout only: headers, KEY=VALUE pairs and raw rule lines. Whether the values make sense
// is decided later, when the counts of [System] can be looked up wherever that section stands in
// the file.
void FisReader::split_sections(std::string_view text) {
  int line_number = 0;
  std::size_t start = 0;
  Section *current = nullptr;
  // After the last line start is set to size + 1, which ends the loop. A text that ends in a line
  // feed gives one more, empty line, which is skipped.
  while (start <= text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view raw =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? text.size() + 1 : end + 1;
    ++line_number;

    const std::string_view line = trim(raw);
    // The comment signs count at the start of a line only; later in a line they are part of the
    // value.
    if (line.empty() || line.front() == '#' || line.front() == '%') continue;
    if (line.front() == '[') {
      // A lone "[" also fails here, since its last character is not ']'. The line therefore has at
      // least two characters when the brackets are cut off below.
      if (line.back() != ']') fail(line_number, "", "section header without its closing ']'");
      std::string name;
      for (char c : line.substr(1, line.size() - 2))
        if (!is_blank(c)) name += c;  // "[Input 1]" is "[Input1]"
      // Refused at once, before the sections that follow take memory.
      if (name != "System" && name != "Rules" && !index_suffix(name, "Input") &&
          !index_suffix(name, "Output"))
        fail(line_number, "", "unexpected section [" + printable(name) + "]");
      if (const auto it = section_index_.find(name); it != section_index_.end())
        fail(line_number, "", "section [" + name + "] repeats the one of line " +
                                  std::to_string(sections_[it->second].line));
      section_index_.emplace(name, sections_.size());
      sections_.push_back(Section{name, line_number, {}, {}});
      // Taken anew after each push_back, which may have moved the sections. It stays valid until
      // the next header because nothing else adds to the vector.
      current = &sections_.back();
      continue;
    }
    if (current == nullptr) fail(line_number, "", "text before the first section");
    // Rule lines hold no key, and their form depends on the numbers of inputs and outputs, so they
    // are stored whole for rules() to parse.
    if (current->name == "Rules") {
      current->rules.push_back(Entry{line, line_number});
      continue;
    }
    // The first '=' separates; any further one belongs to the value, as in Name='a=b'.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) fail(line_number, "", "expected KEY=VALUE");
    const std::string name(trim(line.substr(0, eq)));
    if (name.empty()) fail(line_number, "", "a value without its key");
    // emplace leaves an existing entry alone, so after a repeat the iterator still points at the
    // first one and its line can be named.
    const auto [it, inserted] =
        current->keys.emplace(name, Entry{trim(line.substr(eq + 1)), line_number});
    if (!inserted)
      fail(line_number, name, "repeats the key of line " + std::to_string(it->second.line));
  }
}

// The referring line is where the file promised the section, such as the line of NumInputs, and is
// what the error points to. Callers pass 0 for [System], which nothing refers to.
const Section &FisReader::section(const std::string &name, int referring_line) const {
  const auto it = section_index_.find(name);
  if (it == section_index_.end()) fail(referring_line, "", "section [" + name + "] is missing");
  return sections_[it->second];
}

// Returns null when the key is absent, for keys that may be left out; key() turns the same case
// into an error.
const Entry *FisReader::optional_key(const Section &s, const std::string &name) const {
  const auto it = s.keys.find(name);
  return it == s.keys.end() ? nullptr : &it->second;
}

const Entry &FisReader::key(const Section &s, const std::string &name) const {
  const Entry *e = optional_key(s, name);
  if (e == nullptr) fail(s.line, name, "missing in section [" + s.name + "]");
  return *e;
}

// A quoted text ('tipper'); a bare word is taken as it stands.
std::optional<std::string> unquote(std::string_view v) {
  // An empty value gives an empty text, not a failure. A bare word with a quote further in also
  // passes here, and name_value refuses it afterwards.
  if (v.empty() || v.front() != '\'') return std::string(v);
  // A single quote character alone is both first and last, so the size is tested as well.
  if (v.size() < 2 || v.back() != '\'') return std::nullopt;
  v = v.substr(1, v.size() - 2);
  if (v.find('\'') != std::string_view::npos) return std::nullopt;
  return std::string(v);
}

// A name: a quoted text or a bare word, either one the writer can give back.
std::string FisReader::name_value(const Entry &e, const std::string &field,
                                  std::string_view v) const {
  // Two checks are needed: unquote finds broken quoting, and quotable then catches the quotes that
  // a bare word may still hold.
  const auto text = unquote(v);
  if (!text) fail(e.line, field, "expected a text in single quotes, found " + quote(v));
  if (!quotable(*text)) fail(e.line, field, "a FIS name holds no quote and no line break");
  return *text;
}

std::string FisReader::text_value(const Section &s, const std::string &name) const {
  const Entry &e = key(s, name);
  return name_value(e, name, e.value);
}

// Counts are bounded far below the 32-bit range so that every size built
// from them fits the host's matrices.
constexpr std::int64_t kMaxCount = 1000000;

std::int64_t FisReader::count_value(const Section &s, const std::string &name) const {
  const Entry &e = key(s, name);
  const auto v = parse_real(e.value);
  // NaN fails the first comparison because it differs from itself, and infinity fails the upper
  // bound. The range is therefore settled before the cast to an integer.
  if (!v || *v != std::trunc(*v) || *v < 0 || *v > static_cast<double>(kMaxCount))
    fail(e.line, name, "expected a count from 0 to " + std::to_string(kMaxCount) + ", found " +
                           quote(e.value));
  return static_cast<std::int64_t>(*v);
}

// Returns as many numbers as the brackets hold, which is none for "[]"; the caller compares the
// length with what it needs.
std::vector<double> FisReader::number_list(const Entry &e, const std::string &field,
                                           std::string_view list) const {
  list = trim(list);
  if (list.size() < 2 || list.front() != '[' || list.back() != ']')
    fail(e.line, field, "expected numbers in brackets, found " + quote(list));
  std::vector<double> values;
  std::string token;
  auto flush = [&] {
    // Separators often come in pairs. In "[1, 2]" the comma ends the token "1" and the blank after
    // it finds nothing to store.
    if (token.empty()) return;
    const auto v = parse_real(token);
    if (!v) fail(e.line, field, quote(token) + " is not a number");
    values.push_back(*v);
    token.clear();
  };
  for (char c : list.substr(1, list.size() - 2)) {
    if (is_blank(c) || c == ',')
      flush();
    else
      token += c;
  }
  // The last number has no separator behind it, so it is stored here.
  flush();
  return values;
}

// Whether an output function may stand where it is used is the library's
// check (it sees the rules); here only the parameters are converted.
Value FisReader::membership_function(const Entry &e, const std::string &field,
                                     std::int64_t inputs, std::array<double, 2> range) const {
  // 'name':'type',[p1 p2 ...]; the colon is the first one after a quoted
  // name, which may hold colons and commas itself.
  const std::string_view v = e.value;
  // In 'a:b':'trimf',[0 1 2] the name's closing quote is at position 4, so the search finds the
  // colon at 5 and the comma at 13. A quote that is never closed gives npos, which the next two
  // lines pass on to the check.
  const std::size_t name_end = v.empty() || v.front() != '\'' ? 0 : v.find('\'', 1);
  const std::size_t colon = name_end == std::string_view::npos ? name_end : v.find(':', name_end);
  const std::size_t comma = colon == std::string_view::npos ? colon : v.find(',', colon);
  if (colon == std::string_view::npos || comma == std::string_view::npos)
    fail(e.line, field, "expected 'name':'type',[parameters]");
  const std::string name = name_value(e, field, trim(v.substr(0, colon)));
  const auto type = unquote(trim(v.substr(colon + 1, comma - colon - 1)));
  if (!type) fail(e.line, field, "expected 'name':'type',[parameters]");
  std::vector<double> p = number_list(e, field, v.substr(comma + 1));

  // Taken from the exact FIS name; kind may change below, when a shoulder becomes a trapmf.
  auto kind = mf_type_by_fis_name(*type);
  if (!kind)
    fail(e.line, field, "membership function type '" + printable(*type) + "' has no counterpart here");
  // The number of inputs goes in because the library's count takes the number of columns as well
  // as the type.
  const int count = parameter_count(*kind, inputs);
  // Must come before as_trapezoid and the conversions below, which index p without looking at its
  // length.
  if (static_cast<int>(p.size()) != count)
    fail(e.line, field, std::string(membership::mf_type_name(*kind)) + " takes " +
                            std::to_string(count) + " parameters, " + std::to_string(p.size()) +
                            " given");
  // A triangle or trapezoid with sloped sides skips this block and keeps its type. So do corners
  // out of order or NaN, for which as_trapezoid returns nothing.
  if (const auto shoulder = as_trapezoid(*kind, p); shoulder && has_vertical_side(*shoulder)) {
    // A shoulder (trimf [0 0 5], trapmf [0 0 1 3]): a trapmf with the same
    // grades over the variable's range.
    const auto q = shoulder_trapezoid(*shoulder, range[0], range[1]);
    if (!q)
      fail(e.line, field, "term '" + printable(name) + "': " +
                              std::string(membership::mf_type_name(*kind)) + " " +
                              parameter_text(p) + " has a vertical side inside the range " +
                              parameter_text({range[0], range[1]}) +
                              ", which has no counterpart here (a shoulder converts at the "
                              "range's bounds or beyond)");
    *kind = MfType::Trapmf;
    // The new corners belong to the type set just above, and Trapmf has no conversion, so the
    // switch below leaves them as they are.
    p.assign(q->begin(), q->end());
  }
  switch (conversion_of(*kind)) {
    case Conversion::None: break;
    // FIS puts the spread first and the centre second, ours the other way round: [1 5] becomes [5
    // 1.414...].
    case Conversion::Gauss: p = {p[1], width_from_sigma(p[0])}; break;
    case Conversion::Gauss2:
      // The same swap for each of the two halves: spread and centre of the left one, then of the
      // right one.
      p = {p[1], width_from_sigma(p[0]), p[3], width_from_sigma(p[2])};
      break;
    case Conversion::Bell:
      // A negative slope gives a bell turned upside down in FIS; ours
      // grades every point 0 for a negative exponent.
      if (p[1] < 0) fail(e.line, field, "gbellmf with a negative slope has no counterpart here");
      // FIS gives width, slope and centre; ours is centre, width and exponent, with the exponent
      // twice the slope. [2 4 6] becomes [6 2 8], and the writer halves the exponent again.
      p = {p[2], p[0], 2 * p[1]};
      break;
  }
  // Taken from kind and not from the file's text, which would still say trimf for a shoulder that
  // became a trapmf.
  const std::string kind_name(membership::mf_type_name(*kind));
  return Value::typed_list("mf", {{"name", Value::string(name)},
                                  {"type", Value::string(kind_name)},
                                  {"par", Value::row(std::move(p))}});
}

Value FisReader::variable(const std::string &section_name, int line,
                          std::int64_t inputs) const {
  // The line passed in is that of the count that promised this variable, so a missing section is
  // reported there.
  const Section &s = section(section_name, line);
  const std::string name = text_value(s, "Name");
  const Entry &range_entry = key(s, "Range");
  const std::vector<double> range = number_list(range_entry, "Range", range_entry.value);
  if (range.size() != 2) fail(range_entry.line, "Range", "expected [lower upper]");
  const std::int64_t count = count_value(s, "NumMFs");
  // This loop refuses keys beyond NumMFs, and the loop below demands each key up to it. Together
  // they make the section hold exactly MF1 to MF<count>.
  for (const auto &[k, e] : s.keys) {
    if (std::find(kVariableKeys.begin(), kVariableKeys.end(), k) != kVariableKeys.end()) continue;
    // rfind with position 0 looks at the start of the key only, so this is a prefix test.
    if (k.rfind("MF", 0) != 0)
      fail(e.line, k, "is not a key of [" + s.name + "] (" + keys_text(kVariableKeys) +
                          ", MF1, MF2, ...)");
    const auto index = index_suffix(k, "MF");
    if (!index)
      fail(e.line, k, "a membership function is MF1, MF2, ... (digits only, no leading zero)");
    if (*index > count)
      fail(e.line, k, "no such membership function: NumMFs is " + std::to_string(count));
  }
  std::vector<Value> mfs;
  for (std::int64_t j = 1; j <= count; ++j) {
    const std::string k = "MF" + std::to_string(j);
    // The range goes along because a shoulder is judged against the variable's bounds.
    mfs.push_back(membership_function(key(s, k), k, inputs, {range[0], range[1]}));
  }
  // The functions stand in the order of their numbers, and rule entries refer to them by that
  // number, so the order must not change.
  return Value::typed_list("var", {{"name", Value::string(name)},
                                   {"range", Value::row(range)},
                                   {"mf", Value::list(std::move(mfs))}});
}

// A rule entry: a whole number in the 32-bit range. FIS writers put
// fractional entries for hedges ("very", "somewhat"), which the library
// does not have.
std::optional<double> rule_index(std::string_view token) {
  // Accepts negative numbers as well as zero, so -2 passes and 1.5 does not. The bound is tested
  // before the cast to 32 bits, which would be undefined for a larger value.
  const auto v = parse_real(token);
  if (!v || *v != std::trunc(*v) || std::fabs(*v) > 2147483647.0) return std::nullopt;
  return static_cast<double>(static_cast<std::int32_t>(*v));  // "-0" is 0, as it is written
}

// Builds one row per rule: the input entries, the output entries, the connective and the weight,
// which makes inputs + outputs + 2 columns.
Value FisReader::rules(std::int64_t inputs, std::int64_t outputs, std::int64_t declared,
                       bool mamdani) const {
  // Looks the section up directly and not through section(), because a file with no rules may
  // leave it out.
  const auto found = section_index_.find("Rules");
  const Section *s = found == section_index_.end() ? nullptr : &sections_[found->second];
  if (s == nullptr) {
    // Even with no rows the matrix has its full number of columns.
    if (declared == 0) return Value::real(0, static_cast<int>(inputs + outputs + 2), {});
    fail(section("System", 0).line, "NumRules", "section [Rules] is missing");
  }
  const std::int64_t nrules = static_cast<std::int64_t>(s->rules.size());
  if (nrules != declared)
    fail(s->line, "NumRules",
         "NumRules is " + std::to_string(declared) + " but [Rules] holds " +
             std::to_string(nrules) + " rules");
  const std::int64_t cols = inputs + outputs + 2;
  // A host matrix is indexed in 32 bits; the size is checked before the
  // matrix is allocated.
  if (nrules > 0 && cols > std::numeric_limits<int>::max() / nrules)
    fail(s->line, "NumRules", "the rule matrix of " + std::to_string(nrules) + " x " +
                                  std::to_string(cols) + " entries is too large");
  // Rows are kept only once their line is read and checked, so memory grows
  // with the entries the text really holds, never with what the counts
  // claim (a million rule lines of one entry each for 2000 inputs).
  std::vector<double> row_major;
  // One buffer serves all the rules. Each pass writes every column before the row is copied out,
  // so nothing of the previous rule remains.
  std::vector<double> row(static_cast<std::size_t>(cols));
  // The rule number is ignored: the buffer holds just the current row.
  auto at = [&](std::int64_t, std::int64_t c) -> double & {
    return row[static_cast<std::size_t>(c)];
  };
  const char *form = "expected \"antecedents, consequents (weight) : connective\"";
  for (std::int64_t r = 0; r < nrules; ++r) {
    const Entry &e = s->rules[static_cast<std::size_t>(r)];
    const std::string field = "rule " + std::to_string(r + 1);
    const std::string_view line = e.value;
    // The first of each mark is taken, and their order is then checked. In "1 2, 3 (0.5) : 1" they
    // stand at 3, 7, 11 and 13. The order also keeps the substring lengths below from wrapping
    // around.
    const std::size_t comma = line.find(',');
    const std::size_t open = line.find('(');
    const std::size_t close = line.find(')');
    const std::size_t colon = line.find(':');
    if (comma == std::string_view::npos || open == std::string_view::npos ||
        close == std::string_view::npos || colon == std::string_view::npos || comma > open ||
        open > close || close > colon)
      fail(e.line, field, form);
    // Splits at blanks only and returns views into the line. A comma inside a group stays in its
    // token.
    auto split = [](std::string_view part) {
      std::vector<std::string_view> tokens;
      std::size_t i = 0;
      while (i < part.size()) {
        while (i < part.size() && is_blank(part[i])) ++i;
        const std::size_t start = i;
        while (i < part.size() && !is_blank(part[i])) ++i;
        if (i > start) tokens.push_back(part.substr(start, i - start));
      }
      return tokens;
    };
    const auto antecedents = split(line.substr(0, comma));
    const auto consequents = split(line.substr(comma + 1, open - comma - 1));
    // Both group sizes are checked before any entry is stored, so c cannot run past the columns of
    // the row.
    if (static_cast<std::int64_t>(antecedents.size()) != inputs)
      fail(e.line, field, std::to_string(antecedents.size()) + " antecedents for " +
                              std::to_string(inputs) + " inputs");
    if (static_cast<std::int64_t>(consequents.size()) != outputs)
      fail(e.line, field, std::to_string(consequents.size()) + " consequents for " +
                              std::to_string(outputs) + " outputs");
    std::int64_t c = 0;
    for (const auto &group : {antecedents, consequents})
      for (std::string_view token : group) {
        const auto v = rule_index(token);
        // A token that is a number but not a whole one in range gets the extra hint about hedged
        // terms.
        if (!v)
          fail(e.line, field,
               quote(token) + " is not a membership function number" +
                   (parse_real(token) ? " (hedged terms have no counterpart here)" : ""));
        at(r, c++) = *v;
      }
    const auto weight = parse_real(trim(line.substr(open + 1, close - open - 1)));
    if (!weight) fail(e.line, field, "the weight in parentheses is not a number");
    // Nothing but blanks may stand between the weight and the colon; text there would otherwise be
    // dropped silently.
    if (!trim(line.substr(close + 1, colon - close - 1)).empty()) fail(e.line, field, form);
    const std::string_view connective = trim(line.substr(colon + 1));
    // Compared as text, so "1.0" is refused although it is the same number.
    if (connective != "1" && connective != "2")
      fail(e.line, field, "the connective after ':' must be 1 (AND) or 2 (OR)");
    // Mamdani rules here take no weight; FIS readers scale a rule by it.
    if (mamdani && *weight != 1)
      fail(e.line, field, "weight " + format_real(*weight) +
                              ": a Mamdani rule has no weight here (only 1 converts)");
    // FIS writes 1 for AND and 2 for OR, the library's matrix has 1 for AND and 0 for OR.
    at(r, c++) = connective == "1" ? 1 : 0;
    at(r, c) = *weight;
    row_major.insert(row_major.end(), row.begin(), row.end());
  }
  // The host keeps matrices by column, the rows were gathered one after another. With 2 rules and
  // 4 columns, the entry at row 1, column 2 (from 0) moves from index 6 to index 5.
  std::vector<double> matrix(row_major.size());
  for (std::int64_t r = 0; r < nrules; ++r)
    for (std::int64_t c = 0; c < cols; ++c)
      matrix[static_cast<std::size_t>(c * nrules + r)] =
          row_major[static_cast<std::size_t>(r * cols + c)];
  return Value::real(static_cast<int>(nrules), static_cast<int>(cols), std::move(matrix));
}

// Checks the section names first, then the type and keys of [System], then converts the methods,
// the variables and the rules. The type has to be known before the methods and rules, whose checks
// differ between Mamdani and Takagi-Sugeno.
Value FisReader::read() {
  const Section &sys = section("System", 0);
  for (const auto &s : sections_) {
    if (s.name == "System" || s.name == "Rules") continue;
    bool known = false;
    for (std::string_view prefix : {"Input", "Output"}) {
      const auto index = index_suffix(s.name, prefix);
      const std::string count_key = prefix == "Input" ? "NumInputs" : "NumOutputs";
      // The header's form was checked during the split; here its number is held against the
      // declared count. [Input3] with NumInputs=2 is refused, while a missing [Input2] is found
      // later by variable().
      if (index && *index <= count_value(sys, count_key)) known = true;
    }
    if (!known) fail(s.line, "", "unexpected section [" + s.name + "]");
  }

  const std::string type = text_value(sys, "Type");
  // Both words must match exactly, in lower case.
  if (type != "mamdani" && type != "sugeno")
    fail(key(sys, "Type").line, "Type", "'" + printable(type) + "' is neither 'mamdani' nor 'sugeno'");
  const bool mamdani = type == "mamdani";

  for (const auto &[k, e] : sys.keys)
    if (std::find(kSystemKeys.begin(), kSystemKeys.end(), k) == kSystemKeys.end())
      fail(e.line, k, "is not a key of [System] (" + keys_text(kSystemKeys) + ")");
  // The version may be missing and its value changes nothing in the reading; it just has to be a
  // number.
  if (const Entry *version = optional_key(sys, "Version"); version && !parse_real(version->value))
    fail(version->line, "Version", "expected a number, found " + quote(version->value));

  // A Takagi-Sugeno system here uses no implication and no aggregation; the
  // file carries them all the same, and one without a counterpart reads as
  // the names the writer gives a system without them.
  auto method = [&](FisMethodField field) -> OurMethod {
    const std::string key_name(fis_key(field));
    // Read before the fallbacks below, so the key must be present even in a Takagi-Sugeno file
    // that does not use it.
    const std::string name = text_value(sys, key_name);
    if (const auto ours = method_from_fis(field, name)) return *ours;
    if (!mamdani && field == FisMethodField::Implication)
      return *method_from_fis(field, kUnusedImplication);
    if (!mamdani && field == FisMethodField::Aggregation)
      return *method_from_fis(field, kUnusedAggregation);
    fail(key(sys, key_name).line, key_name, no_counterpart(field, printable(name)));
  };
  std::vector<std::pair<std::string, Value>> methods;
  // The order of this list is the order of the fields in the result, each parameter right behind
  // its norm and Comp after the T-norm.
  for (FisMethodField field : {FisMethodField::Or, FisMethodField::And,
                               FisMethodField::Implication, FisMethodField::Aggregation,
                               FisMethodField::Defuzzification}) {
    const OurMethod ours = method(field);
    methods.emplace_back(our_field(field), Value::string(std::string(ours.name)));
    if (ours.parameter)
      methods.emplace_back(our_parameter_field(field), Value::scalar(*ours.parameter));
    if (field == FisMethodField::And) methods.emplace_back("Comp", Value::string("one"));
  }

  const std::int64_t nin = count_value(sys, "NumInputs");
  const std::int64_t nout = count_value(sys, "NumOutputs");
  const std::int64_t nrules = count_value(sys, "NumRules");
  // All the inputs share this line as the place to report a missing section.
  const int count_line = key(sys, "NumInputs").line;

  std::vector<Value> inputs;
  for (std::int64_t i = 1; i <= nin; ++i)
    inputs.push_back(variable("Input" + std::to_string(i), count_line, nin));
  std::vector<Value> outputs;
  // Outputs also receive the number of inputs, not of outputs, since that is what the parameter
  // count is computed from.
  for (std::int64_t o = 1; o <= nout; ++o)
    outputs.push_back(variable("Output" + std::to_string(o), key(sys, "NumOutputs").line, nin));

  // Only the fields the library reads for such a system; its complement is
  // 1 - x.
  std::vector<std::pair<std::string, Value>> fields;
  // Without a name in the file the field is left out; the writer then falls back on the name its
  // caller gives.
  if (const Entry *name = optional_key(sys, "Name"))
    fields.emplace_back("name", Value::string(name_value(*name, "Name", name->value)));
  fields.emplace_back("type", Value::string(mamdani ? "m" : "ts"));
  for (auto &m : methods) fields.push_back(std::move(m));
  fields.emplace_back("input", Value::list(std::move(inputs)));
  fields.emplace_back("output", Value::list(std::move(outputs)));
  fields.emplace_back("rule", rules(nin, nout, nrules, mamdani));
  return Value::typed_list("fls", std::move(fields));
}

// ---- Writing ----------------------------------------------------------------

class FisWriter {
 public:
  explicit FisWriter(std::string source) : source_(std::move(source)) {}

  std::string write(const Value &system, std::string_view system_name);

 private:
  [[noreturn]] void fail(const std::string &field, const std::string &what) const {
    // The line is 0 because a host list has no lines; the field path, such as "input[1].range",
    // locates the problem instead.
    throw FormatError(source_, 0, field, what);
  }

  const Value &field(const Value &tlist, const std::string &name, const std::string &path) const;
  std::string text(const Value &tlist, const std::string &name, const std::string &path) const;
  std::optional<std::string> optional_text(const Value &tlist, const std::string &name,
                                           const std::string &path) const;
  std::string_view fis_method(const Value &system, FisMethodField field) const;
  void variable(std::ostringstream &out, const Value &var, const std::string &path,
                const std::string &section, std::int64_t index, std::int64_t inputs) const;
  std::string membership_function(const Value &mf, const std::string &path, std::int64_t index,
                                  std::int64_t inputs) const;

  std::string source_;
};

// The path is a prefix that already ends in its separator, "input[1]." for a variable or empty for
// the system itself, so it joins the name directly.
const Value &FisWriter::field(const Value &tlist, const std::string &name,
                              const std::string &path) const {
  const Value *v = tlist.field(name);
  if (v == nullptr) fail(path + name, "missing");
  return *v;
}

std::optional<std::string> FisWriter::optional_text(const Value &tlist, const std::string &name,
                                                    const std::string &path) const {
  const Value *v = tlist.field(name);
  if (v == nullptr) return std::nullopt;
  // A field that is present with the wrong kind or size is an error and does not count as absent,
  // so a default never hides it.
  if (v->kind() != Value::Kind::String || v->texts().size() != 1)
    fail(path + name, "must be a single string");
  return v->texts().front();
}

std::string FisWriter::text(const Value &tlist, const std::string &name,
                            const std::string &path) const {
  // Adds to optional_text just the demand that the field exists.
  const auto t = optional_text(tlist, name, path);
  if (!t) fail(path + name, "missing");
  return *t;
}

std::string_view FisWriter::fis_method(const Value &system, FisMethodField method) const {
  const std::string name(our_field(method));
  const std::string ours = text(system, name, "");
  std::optional<double> parameter;
  const std::string parameter_name(our_parameter_field(method));
  // A parameter that is not a single real number is treated as absent. That matters for the
  // bounded norms alone, which are then refused; a norm that takes no parameter is written
  // whatever this field holds.
  if (const Value *par = parameter_name.empty() ? nullptr : system.field(parameter_name);
      par != nullptr && par->kind() == Value::Kind::Real && par->size() == 1)
    parameter = par->reals().front();
  const FisMethodName fis = method_to_fis(method, ours, parameter);
  if (!fis.refusal.empty()) fail(name, fis.refusal);
  return fis.fis;
}

// Mirrors the reader's method of the same name and returns the text after "MF1=". The index is
// used for the default name, "mf1" and so on.
std::string FisWriter::membership_function(const Value &mf, const std::string &path,
                                           std::int64_t index, std::int64_t inputs) const {
  if (mf.kind() != Value::Kind::TypedList) fail(path, "must be a typed list");
  const std::string name = optional_text(mf, "name", path + ".").value_or("mf" + std::to_string(index));
  // Tested because the name is written between single quotes with no escape; a quote in it would
  // end the name early for the reader.
  if (!quotable(name)) fail(path + ".name", "a FIS name holds no quote and no line break");
  const std::string type = text(mf, "type", path + ".");
  const auto kind = membership::mf_type_by_name(type.c_str());
  if (!kind) fail(path + ".type", quote(type) + " is not a membership function type");
  const std::string kind_name(membership::mf_type_name(*kind));
  const Value &par = field(mf, "par", path + ".");
  const int count = parameter_count(*kind, inputs);
  // At least one row and exactly count columns mean that the data holds count elements or more,
  // which the copy below relies on.
  if (par.kind() != Value::Kind::Real || par.cols() != count || par.rows() < 1)
    fail(path + ".par", kind_name + " takes a row of " + std::to_string(count) + " parameters");
  // The parameters are the first `count` elements in column order, as the
  // library reads them.
  std::vector<double> p(par.reals().begin(), par.reals().begin() + count);
  // FIS readers take a vertical side as a shoulder; here it is no term.
  if (const auto q = as_trapezoid(*kind, p); q && has_vertical_side(*q))
    fail(path + ".par", kind_name + " " + parameter_text(p) +
                            " has a vertical side, which FIS reads as a shoulder and the library "
                            "refuses");
  switch (conversion_of(*kind)) {
    case Conversion::None: break;
    // Undoes the reader's swap: centre and width [5 1.414...] go back to sigma and centre [1 5].
    case Conversion::Gauss: p = {sigma_from_width(p[1]), p[0]}; break;
    case Conversion::Gauss2:
      p = {sigma_from_width(p[1]), p[0], sigma_from_width(p[3]), p[2]};
      break;
    case Conversion::Bell:
      // The counterpart of the reader's refusal of a negative slope, so a bell that is written can
      // be read back.
      if (p[2] < 0) fail(path + ".par", "gbellmf with a negative exponent has no FIS counterpart");
      // Centre, width and exponent [6 2 8] become width, slope and centre [2 4 6].
      p = {p[1], p[2] / 2, p[0]};
      break;
  }
  // The reader looks for these separators in this order: the colon behind the name's closing
  // quote, then the comma, then the brackets.
  return "'" + name + "':'" + kind_name + "'," + parameter_text(p);
}

void FisWriter::variable(std::ostringstream &out, const Value &var, const std::string &path,
                         const std::string &section, std::int64_t index,
                         std::int64_t inputs) const {
  if (var.kind() != Value::Kind::TypedList) fail(path, "must be a typed list");
  std::string default_name = section;
  // A variable without a name is called after its section, "input1" for [Input1]. The cast to
  // unsigned char is needed because tolower is undefined for negative char values.
  for (char &c : default_name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string name =
      optional_text(var, "name", path + ".").value_or(default_name + std::to_string(index));
  if (!quotable(name)) fail(path + ".name", "a FIS name holds no quote and no line break");
  const Value &range = field(var, "range", path + ".");
  if (range.kind() != Value::Kind::Real || range.size() != 2)
    fail(path + ".range", "must be a real row of two elements");
  const Value &mf = field(var, "mf", path + ".");
  // The kind is checked before items() is used, here for the count and again in the loop.
  if (mf.kind() != Value::Kind::List) fail(path + ".mf", "must be a list");

  out << "\n[" << section << index << "]\n";
  out << "Name='" << name << "'\n";
  out << "Range=[" << format_real(range.reals()[0]) << " " << format_real(range.reals()[1])
      << "]\n";
  // Written from the list's real size, so the count always agrees with the MF lines that follow.
  out << "NumMFs=" << mf.items().size() << "\n";
  for (std::size_t j = 0; j < mf.items().size(); ++j) {
    const auto number = static_cast<std::int64_t>(j + 1);
    out << "MF" << number << "="
        << membership_function(mf.items()[j], path + ".mf[" + std::to_string(number) + "]", number,
                               inputs)
        << "\n";
  }
}

// A rule entry as the library reads it: truncated toward zero; it must be a
// number that has a 32-bit integer value.
std::optional<std::int64_t> truncated_entry(double v) {
  // Negated so that NaN, for which every comparison is false, is refused as well. What remains is
  // 2.9 giving 2 and -0.5 giving 0; the result always lies within the bounds that rule_index
  // accepts.
  if (!(std::fabs(v) < 2147483648.0)) return std::nullopt;  // NaN fails too
  return static_cast<std::int64_t>(std::trunc(v));
}

// The text is gathered in memory and returned at the end, so an error in a late rule leaves no
// half-written result behind.
std::string FisWriter::write(const Value &system, std::string_view system_name) {
  if (system.kind() != Value::Kind::TypedList) fail("", "the system must be a typed list");
  const std::string type = text(system, "type", "");
  const auto system_type = select_by_name<fls::SystemType>(type.c_str(), fls::kSystemTypeNames);
  // An empty result compares unequal to Mamdani, so an unknown type gives false here and is then
  // refused by the next test.
  const bool mamdani = system_type == fls::SystemType::Mamdani;
  if (!system_type)
    fail("type", quote(type) + " is neither Mamdani (m) nor Takagi-Sugeno (ts)");

  const std::string_view and_method = fis_method(system, FisMethodField::And);
  const std::string_view or_method = fis_method(system, FisMethodField::Or);
  const std::string complement = text(system, "Comp", "");
  if (!complement_is_one(complement))
    fail("Comp", quote(complement) + " has no FIS counterpart (FIS negates by 1 - x, \"one\")");
  // A Takagi-Sugeno system reads no implication or aggregation; FIS files
  // carry them all the same.
  std::string_view imp_method = kUnusedImplication;
  // These defaults stand when a Takagi-Sugeno system lacks the field. If the field is present it
  // is converted, and a name without a counterpart is refused even though the system does not use
  // it.
  std::string_view agg_method = kUnusedAggregation;
  if (mamdani || system.field("ImpMethod") != nullptr)
    imp_method = fis_method(system, FisMethodField::Implication);
  if (mamdani || system.field("AggMethod") != nullptr)
    agg_method = fis_method(system, FisMethodField::Aggregation);
  const std::string_view defuzz_method = fis_method(system, FisMethodField::Defuzzification);

  const Value &inputs = field(system, "input", "");
  const Value &outputs = field(system, "output", "");
  if (inputs.kind() != Value::Kind::List) fail("input", "must be a list");
  if (outputs.kind() != Value::Kind::List) fail("output", "must be a list");
  const auto nin = static_cast<std::int64_t>(inputs.items().size());
  const auto nout = static_cast<std::int64_t>(outputs.items().size());
  const Value &rule = field(system, "rule", "");
  // A matrix without rows passes whatever its number of columns, since an empty one may have lost
  // its width.
  if (rule.kind() != Value::Kind::Real || (rule.rows() > 0 && rule.cols() != nin + nout + 2))
    fail("rule", "must be a real matrix of " + std::to_string(nin + nout + 2) + " columns");
  const std::int64_t nrules = rule.rows();

  // The system's own name comes first, then the caller's fallback, and "system" when that is
  // empty.
  const std::string name = optional_text(system, "name", "")
                               .value_or(std::string(system_name.empty() ? "system" : system_name));
  if (!quotable(name)) fail("name", "a FIS name holds no quote and no line break");

  std::ostringstream out;
  out << "[System]\n"
      << "Name='" << name << "'\n"
      << "Type='" << (mamdani ? "mamdani" : "sugeno") << "'\n"
      << "Version=2.0\n"
      << "NumInputs=" << nin << "\n"
      << "NumOutputs=" << nout << "\n"
      << "NumRules=" << nrules << "\n"
      << "AndMethod='" << and_method << "'\n"
      << "OrMethod='" << or_method << "'\n"
      << "ImpMethod='" << imp_method << "'\n"
      << "AggMethod='" << agg_method << "'\n"
      << "DefuzzMethod='" << defuzz_method << "'\n";
  // The paths in messages count from 1, like the section numbers.
  for (std::int64_t i = 0; i < nin; ++i)
    variable(out, inputs.items()[static_cast<std::size_t>(i)], "input[" + std::to_string(i + 1) + "]",
             "Input", i + 1, nin);
  // The last argument is the number of inputs here too, as in the reader.
  for (std::int64_t o = 0; o < nout; ++o)
    variable(out, outputs.items()[static_cast<std::size_t>(o)],
             "output[" + std::to_string(o + 1) + "]", "Output", o + 1, nin);

  out << "\n[Rules]\n";
  // Reads the matrix by column, the same layout the reader builds: column c starts at index c *
  // nrules.
  const auto value = [&](std::int64_t r, std::int64_t c) {
    return rule.reals()[static_cast<std::size_t>(c * nrules + r)];
  };
  for (std::int64_t r = 0; r < nrules; ++r) {
    const std::string path = "rule(" + std::to_string(r + 1) + ", ";
    std::string line;
    for (std::int64_t c = 0; c < nin + nout; ++c) {
      const auto entry = truncated_entry(value(r, c));
      if (!entry)
        fail(path + std::to_string(c + 1) + ")",
             format_real(value(r, c)) + " is not a membership function number");
      // The comma goes before the first output entry, which gives "1 2, 3" for two inputs and one
      // output. With no inputs the line starts with the comma, and the reader then finds an empty
      // antecedent group.
      if (c == nin) line += ",";
      if (!line.empty()) line += " ";
      line += std::to_string(*entry);
    }
    // Without outputs the loop never reaches the column that adds the comma, and the reader
    // requires one.
    if (nout == 0) line += ",";
    // Truncated before it is compared, like the other entries, so 1.5 counts as 1.
    const auto connective = truncated_entry(value(r, nin + nout));
    if (!connective || (*connective != 0 && *connective != 1))
      fail(path + std::to_string(nin + nout + 1) + ")",
           "connective " + format_real(value(r, nin + nout)) +
               " has no FIS counterpart (1 AND, 0 OR)");
    const double weight = value(r, nin + nout + 1);
    // NaN differs from 1 and is refused too. Takagi-Sugeno weights are written as they are.
    if (mamdani && weight != 1)
      fail(path + std::to_string(nin + nout + 2) + ")",
           "weight " + format_real(weight) +
               ": a Mamdani rule takes no weight here, and FIS readers would apply it");
    // The connective is mapped back to the FIS numbers: 1 stays 1 for AND, 0 becomes 2 for OR.
    out << line << " (" << format_real(weight) << ") : " << (*connective == 1 ? 1 : 2) << "\n";
  }
  return out.str();
}

}  // namespace

// The reader lives just for this call, while the text belongs to the caller, so its views into the
// text stay valid until the list is built.
Value parse_system_fis(std::string_view text, const std::string &source_name) {
  return FisReader(text, source_name).read();
}

Value read_system_fis(const std::string &path) {
  // The path doubles as the source name, so errors name the file.
  return parse_system_fis(read_system_text(path), path);
}

std::string write_system_fis(const Value &system, std::string_view fallback_name,
                             const std::string &source_name) {
  // The writer takes the names in the other order: the source goes to its constructor for the
  // messages, the fallback to write() for the Name line.
  return FisWriter(source_name).write(system, fallback_name);
}

}  // namespace ovrin::formats
