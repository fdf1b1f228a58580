// Runs the ovrin command in process, with its standard streams captured.
#ifndef OVRIN_TESTS_CLI_CLI_TESTING_H
#define OVRIN_TESTS_CLI_CLI_TESTING_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"
#include "ovrin.h"

namespace ovrin::cli::testing {

struct CommandResult {
  int status;
  std::string out;
  std::string err;
};

inline CommandResult ovrin(const std::vector<std::string> &args, const std::string &input = "") {
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  const int status = run(args, &libovrin_, in, out, err);
  return {status, out.str(), err.str()};
}

inline std::string example(const std::string &file) {
  return std::string(OVRIN_SOURCE_DIR) + "/examples/" + file;
}

// A fresh path in the test's temporary folder, apart from other processes;
// the files are removed when the test program ends.
inline std::string temp_path(const std::string &name) {
  struct Created {
    std::vector<std::string> paths;
    ~Created() {
      for (const auto &p : paths) std::remove(p.c_str());
    }
  };
  static Created created;
  const std::string path =
      ::testing::TempDir() + "ovrin_cli_" + std::to_string(getpid()) + "_" + name;
  std::remove(path.c_str());
  created.paths.push_back(path);
  return path;
}

inline std::string write_file(const std::string &name, const std::string &text) {
  const std::string path = temp_path(name);
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

inline std::string read_file(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `text` with the first `from` replaced by `to` (a test failure when absent).
inline std::string replaced(std::string text, const std::string &from, const std::string &to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The tipper with one piece of its JSON replaced, as a file.
inline std::string tipper_with(const std::string &from, const std::string &to,
                               const std::string &name) {
  return write_file(name, replaced(read_file(example("tipper.json")), from, to));
}

inline bool exists(const std::string &path) { return std::ifstream(path).good(); }

}  // namespace ovrin::cli::testing

#endif
