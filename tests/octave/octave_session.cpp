/*
 * Runs each script in its own octave-cli process, with script, output and errors held in a scratch
 * folder that is deleted once they are read into the result. Numbers are then picked out of the
 * printed text.
 */
#include "octave/octave_session.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ovrin::testing {
namespace {

std::string read_file(const std::filesystem::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

OctaveRun run_octave(const std::string &script) {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char folder_template[] = "/tmp/ovrin-octave-XXXXXX";
  const char *folder = mkdtemp(folder_template);
  if (folder == nullptr) {
    ADD_FAILURE() << "cannot make a scratch folder for Octave";
    return {};
  }
  const std::filesystem::path dir(folder);
  {
    // The enclosing block closes the stream, so the whole script is on disk before Octave starts.
    std::ofstream out(dir / "script.m");
    out << "pkg load fuzzy-logic-toolkit;\n" << script << "\n";
  }
  const std::string command = std::string("'") + OVRIN_OCTAVE_CLI +
                              "' --no-gui --quiet --no-init-file --no-history '" +
                              (dir / "script.m").string() + "' > '" + (dir / "out").string() +
                              "' 2> '" + (dir / "err").string() + "'";
  const int raw = std::system(command.c_str());
  OctaveRun run;
  // Stays -1 when the shell could not be started or did not exit normally, so a check for 0 fails.
  run.status = (raw != -1 && WIFEXITED(raw)) ? WEXITSTATUS(raw) : -1;
  run.output = read_file(dir / "out");
  run.errors = read_file(dir / "err");
  std::filesystem::remove_all(dir);
  return run;
}

std::vector<double> numbers_in(const std::string &text) {
  std::vector<double> numbers;
  const char *p = text.c_str();
  while (*p != '\0') {
    char *end = nullptr;
    errno = 0;
    const double value = std::strtod(p, &end);
    // No number starts here, so step one character on: "1.5 | 2" gives 1.5 and 2.
    if (end == p) {
      ++p;
      continue;
    }
    numbers.push_back(value);
    p = end;
  }
  return numbers;
}

std::string octave_toolkit_dir() { return OVRIN_OCTAVE_TOOLKIT_DIR; }

}  // namespace ovrin::testing
