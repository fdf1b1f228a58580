// The ovrin command in process: argument vectors and file contents from the
// fuzzer's bytes, run in a scratch folder of their own.
//
// Input: sections separated by NUL bytes: the arguments (one per line),
// then the text of sys.json, sys.fis, samples.csv and standard input. An
// argument holding '/' has it replaced, so that every file named is one of
// the scratch folder's.
//
// The command's promises: exit status 0, 1 or 2; no internal error; a
// failure writes nothing, to standard output or to any file (a streamed
// eval keeps the rows before its bad line); -o gives the bytes standard
// output gets; any --chunk-rows gives the same bytes and the same message.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "ovrin.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

constexpr const char *kInputFiles[] = {"sys.json", "sys.fis", "samples.csv"};

struct Case {
  std::vector<std::string> args;
  Files files;
  std::string input;
};

Case decode(std::string_view data) {
  std::vector<std::string> sections;
  while (sections.size() < 5) {
    const auto end = data.find('\0');
    sections.emplace_back(data.substr(0, end));
    if (end == std::string_view::npos) {
      data = {};
    } else {
      data.remove_prefix(end + 1);
    }
  }
  Case c;
  std::istringstream lines(sections[0]);
  for (std::string line; std::getline(lines, line);) {
    std::replace(line.begin(), line.end(), '/', '_');
    c.args.push_back(line);
  }
  for (int k = 0; k < 3; ++k) c.files[kInputFiles[k]] = sections[static_cast<std::size_t>(k) + 1];
  c.input = sections[4];
  return c;
}

// The scratch folder's regular files and their contents; a folder counts
// with empty contents.
Files snapshot() {
  Files files;
  for (const auto &e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file()) {
      std::ifstream in(e.path(), std::ios::binary);
      files[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    } else {
      files[name + "/"] = "";
    }
  }
  return files;
}

void lay_out(const Files &files) {
  for (const auto &e : fs::directory_iterator(".")) fs::remove_all(e.path());
  for (const auto &[name, text] : files) std::ofstream(name, std::ios::binary) << text;
  fs::create_directory("folder");
}

struct Outcome {
  int status;
  std::string out, err;
};

Outcome run(const std::vector<std::string> &args, const std::string &input) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = ovrin::cli::run(args, &libovrin_, in, out, err);
  return {status, out.str(), err.str()};
}

[[noreturn]] void broken(const std::string &what, const Outcome &o) {
  std::fprintf(stderr, "command fuzzer: %s\nstatus %d\nerr: %s\n", what.c_str(), o.status,
               o.err.c_str());
  std::abort();
}

// The value of an option ("--grid 3" or "--grid=3"), or empty.
std::string option_value(const std::vector<std::string> &args, const std::string &name) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--") break;
    if (args[k] == name && k + 1 < args.size()) return args[k + 1];
    if (args[k].rfind(name + "=", 0) == 0) return args[k].substr(name.size() + 1);
  }
  return "";
}

double largest_number(const std::string &text) {
  double largest = 0;
  std::string item;
  std::istringstream items(text);
  while (std::getline(items, item, ',')) largest = std::max(largest, std::strtod(item.c_str(), nullptr));
  return largest;
}

// Runs that would take long without finding more: big grids, curves and
// resolutions that are not refused at once.
bool too_slow(const std::vector<std::string> &args) {
  const double grid = largest_number(option_value(args, "--grid"));
  const double points = largest_number(option_value(args, "--points"));
  const double resolution = largest_number(option_value(args, "--resolution"));
  return grid > 60 || points > 2000 || (resolution > 20000 && resolution < 1e7);
}

// The arguments without -o and its value (none when they cannot be told).
bool without_output(const std::vector<std::string> &args, std::vector<std::string> &rest,
                    std::string &path) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--") return false;
    if ((args[k] == "-o" || args[k] == "--output") && k + 1 < args.size()) {
      path = args[k + 1];
      ++k;
    } else if (args[k].rfind("--output=", 0) == 0) {
      path = args[k].substr(9);
    } else {
      rest.push_back(args[k]);
    }
  }
  return !path.empty() && path != "-";
}

// A message line "ovrin COMMAND: internal error: ..." (quoted text cannot
// break a line: messages show line breaks escaped).
bool internal_error(const std::string &err) {
  std::istringstream lines(err);
  for (std::string line; std::getline(lines, line);) {
    const auto colon = line.find(": ");
    if (line.rfind("ovrin ", 0) == 0 && colon != std::string::npos &&
        line.compare(colon + 2, 16, "internal error: ") == 0)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Evaluations that would not fit are refused at once rather than run.
  setenv("OVRIN_EVAL_MEMORY_MB", "256", 0);
  static const fs::path scratch =
      fs::temp_directory_path() / ("ovrin_command_fuzz_" + std::to_string(getpid()));
  fs::create_directories(scratch);
  fs::current_path(scratch);
  // A run that ends normally leaves nothing behind; a crash keeps the folder.
  std::atexit([] {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(scratch, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const Case c = decode({reinterpret_cast<const char *>(data), size});
  if (c.args.empty() || c.args.size() > 16 || too_slow(c.args)) return 0;
  lay_out(c.files);
  const Files before = snapshot();
  const Outcome o = run(c.args, c.input);
  if (o.status < 0 || o.status > 2) broken("exit status outside 0, 1, 2", o);
  if (internal_error(o.err)) broken("internal error", o);
  if (o.status == 0 && !o.err.empty()) broken("a message on success", o);
  if (o.status != 0 && o.err.empty()) broken("a failure without a message", o);

  const bool streamed = c.args[0] == "eval" && option_value(c.args, "--grid").empty();
  const Files after = snapshot();
  if (o.status != 0 && !streamed) {
    if (!o.out.empty()) broken("output after a failure", o);
    if (after != before) broken("a file changed by a failed command", o);
  }
  if (o.status != 0 && streamed) {
    // Only the rows' own file may have changed.
    std::string target = option_value(c.args, "-o");
    if (target.empty()) target = option_value(c.args, "--output");
    Files kept = after, old = before;
    kept.erase(target);
    old.erase(target);
    if (kept != old) broken("a file changed by a failed eval", o);
  }
  // Nothing is left beside the files: no temporary survives.
  for (const auto &[name, text] : after)
    if (!before.count(name) && name.find(".tmp") != std::string::npos)
      broken("a temporary file left: " + name, o);

  std::vector<std::string> rest;
  std::string path;
  const bool writes_output = c.args[0] == "eval" || c.args[0] == "encode" || c.args[0] == "plot";
  const bool help = std::find_if(c.args.begin(), c.args.end(), [](const std::string &a) {
                      return a == "--help" || a == "-h";
                    }) != c.args.end();
  if (o.status == 0 && writes_output && !help && without_output(c.args, rest, path) &&
      after.count(path)) {
    const std::string written = after.at(path);
    lay_out(c.files);
    const Outcome direct = run(rest, c.input);
    if (direct.status != 0 || direct.out != written) broken("-o differs from standard output", o);
  }

  if (streamed && o.status != 2 && std::find(c.args.begin(), c.args.end(), "--") == c.args.end()) {
    // The options of eval that take the next argument as their value: such
    // a value is kept even when it reads like --chunk-rows.
    const std::set<std::string> takes_value{"-o", "--output", "--resolution", "--grid",
                                            "--unfired"};
    std::vector<std::string> chunked;
    for (std::size_t k = 0; k < c.args.size(); ++k) {
      if (takes_value.count(c.args[k]) && k + 1 < c.args.size()) {
        chunked.push_back(c.args[k]);
        chunked.push_back(c.args[++k]);
        continue;
      }
      if (c.args[k] == "--chunk-rows") {
        ++k;
        continue;
      }
      if (c.args[k].rfind("--chunk-rows=", 0) == 0) continue;
      chunked.push_back(c.args[k]);
    }
    for (const char *rows : {"1", "3"}) {
      std::vector<std::string> args = chunked;
      args.insert(args.end(), {"--chunk-rows", rows});
      lay_out(c.files);
      const Outcome again = run(args, c.input);
      if (again.status != o.status || again.out != o.out || again.err != o.err ||
          snapshot() != after)
        broken(std::string("--chunk-rows ") + rows + " changes the result", again);
    }
  }
  return 0;
}
