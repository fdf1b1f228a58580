/*
 * Sorts a command's arguments into positional ones and options by the command's own list of
 * options, and turns option texts into numbers. The constructor does all the parsing, so value()
 * and expect_positional() only look at what it stored. The two number readers keep no state: they
 * take an option's text, and its name just for the message. Whatever does not fit is thrown as a
 * UsageError.
 */
#include "arguments.h"

#include <charconv>

#include "formats/number_text.h"

namespace ovrin::cli {

Arguments::Arguments(const std::vector<std::string> &args, const std::vector<Option> &options) {
  bool options_ended = false;
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string &a = args[k];
    if (options_ended || a == "-" || a.empty() || a.front() != '-') {
      positional_.push_back(a);
      continue;
    }
    if (a == "--") {
      options_ended = true;
      continue;
    }
    std::string name = a;
    std::optional<std::string> inline_value;
    // Only a long option is split, at its first '=': "--grid=5" becomes "--grid" and "5", whereas
    // "-o=x" is looked up whole and found unknown.
    if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
      name = a.substr(0, eq);
      inline_value = a.substr(eq + 1);
    }
    const Option *option = nullptr;
    for (const auto &s : options)
      if (s.name == name || (!s.short_name.empty() && s.short_name == name)) option = &s;
    if (option == nullptr) throw UsageError("unknown option " + name);
    // Values are kept under the long name, so "-o a --output b" is caught as a repeat.
    if (values_.count(option->name) > 0) throw UsageError("option " + option->name + " given twice");
    if (!option->takes_value) {
      if (inline_value) throw UsageError("option " + option->name + " takes no value");
      values_[option->name] = "";
      continue;
    }
    if (inline_value) {
      values_[option->name] = *inline_value;
      continue;
    }
    if (k + 1 >= args.size()) throw UsageError("option " + option->name + " needs a value");
    // The next argument is taken whatever it looks like, even "--" or "-1".
    values_[option->name] = args[++k];
  }
}

std::optional<std::string> Arguments::value(const std::string &name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void Arguments::expect_positional(std::size_t min, std::size_t max,
                                  const std::string &what) const {
  if (positional_.size() < min) throw UsageError("missing " + what);
  if (positional_.size() > max)
    throw UsageError("unexpected argument \"" + positional_[max] + "\"");
}

long long count_option(const std::string &name, const std::string &text, long long min,
                       long long max) {
  long long v = 0;
  const char *first = text.data();
  const char *last = first + text.size();
  const auto [end, ec] = std::from_chars(first, last, v);
  // from_chars stops at the first character it cannot use, so "12x" is caught by end != last, and
  // a number too large for long long by ec.
  if (text.empty() || end != last || ec != std::errc() || v < min || v > max)
    throw UsageError("option " + name + " takes a whole number from " + std::to_string(min) +
                     " to " + std::to_string(max) + ", not \"" + text + "\"");
  return v;
}

std::vector<double> real_list_option(const std::string &name, const std::string &text) {
  std::vector<double> values;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string item = text.substr(start, comma == std::string::npos ? comma : comma - start);
    const auto v = formats::parse_real(item);
    if (!v)
      throw UsageError("option " + name + " takes numbers separated by commas, not \"" + text +
                       "\"");
    values.push_back(*v);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return values;
}

}  // namespace ovrin::cli
