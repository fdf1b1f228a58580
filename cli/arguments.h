// The command line of one command: its positional arguments and its
// options, checked against what the command accepts.
#ifndef OVRIN_CLI_ARGUMENTS_H
#define OVRIN_CLI_ARGUMENTS_H

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ovrin::cli {

// A command line that does not fit its command: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Option {
  std::string name;        // "--grid"
  std::string short_name;  // "-o", or empty
  bool takes_value;
};

class Arguments {
 public:
  // Options come as "--name value", "--name=value" or "-o value"; "--" ends
  // them; "-" alone is a positional argument (standard input or output).
  Arguments(const std::vector<std::string> &args, const std::vector<Option> &options);

  const std::vector<std::string> &positional() const { return positional_; }
  bool flag(const std::string &name) const { return values_.count(name) > 0; }
  std::optional<std::string> value(const std::string &name) const;

  // Checks the number of positional arguments.
  void expect_positional(std::size_t min, std::size_t max, const std::string &what) const;

 private:
  std::vector<std::string> positional_;
  std::map<std::string, std::string> values_;
};

// A whole number from `min` up to `max`, the value of option `name`.
long long count_option(const std::string &name, const std::string &text, long long min,
                       long long max);

// Reals separated by commas ("101" or "101,51").
std::vector<double> real_list_option(const std::string &name, const std::string &text);

}  // namespace ovrin::cli

#endif
