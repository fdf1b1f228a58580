// Runs a script in Octave with the fuzzy-logic-toolkit loaded and returns
// what it printed: the independent side of the tests in this folder.
#ifndef OVRIN_TESTS_OCTAVE_OCTAVE_SESSION_H
#define OVRIN_TESTS_OCTAVE_OCTAVE_SESSION_H

#include <string>
#include <vector>

namespace ovrin::testing {

struct OctaveRun {
  int status = -1;     // octave-cli's exit status
  std::string output;  // its standard output
  std::string errors;  // its standard error
};

// The script runs after "pkg load fuzzy-logic-toolkit" in a fresh
// octave-cli with no init file.
OctaveRun run_octave(const std::string &script);

// Every number in text, in order (what printf("%.17g ", ...) wrote).
std::vector<double> numbers_in(const std::string &text);

// The folder of the toolkit's example .fis files.
std::string octave_toolkit_dir();

}  // namespace ovrin::testing

#endif
