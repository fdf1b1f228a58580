// The ovrin codegen command: its files, its refusals, and a generated file
// that compiles on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cli/cli_testing.h"

namespace ovrin::cli::testing {
namespace {

// A file that cannot be opened gives an empty string, not an error, because its buffer yields no
// characters. The refusal test below relies on this.
std::string read_file(const std::string &path) {
  std::stringstream s;
  s << std::ifstream(path, std::ios::binary).rdbuf();
  return s.str();
}

TEST(CodegenCommand, WritesASourceThatIncludesItsHeaderAndCompilesAlone) {
  const std::string c = temp_path("tip.c");
  const std::string h = temp_path("tip.h");
  const auto r = ovrin({"codegen", example("tipper.json"), "-o", c, "--header", h, "--function", "tip"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string source = read_file(c);
  const std::string header = read_file(h);
  // The include must carry the header's bare name, here tip.h, and not the full path passed to
  // --header. A quoted include is looked up first in the source's own folder, so the two files can
  // move together.
  EXPECT_NE(source.find("#include \"" + h.substr(h.find_last_of('/') + 1) + "\""), std::string::npos);
  EXPECT_NE(source.find("tipper.json"), std::string::npos);
  EXPECT_NE(source.find("ovrin codegen 0."), std::string::npos);
  EXPECT_NE(header.find("int tip(const double *inputs, double *outputs);"), std::string::npos);
  // The macro prefix is the entry's name in upper case: tip gives TIP_, as bad gives BAD_ in the
  // last test.
  EXPECT_NE(header.find("#define TIP_E_TOTAL_AREA_ZERO 1"), std::string::npos);
  const std::string object = temp_path("tip.o");
  // -c stops before linking, so the source needs no main, and -Werror turns any warning into a
  // nonzero status.
  const std::string command = "gcc -std=c99 -Wall -Wextra -pedantic -Werror -ffp-contract=off -c '" + c +
                              "' -o '" + object + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(CodegenCommand, TablesHoldTheGradesAtEveryPoint) {
  const std::string c = temp_path("tables.c");
  const auto r = ovrin({"codegen", example("tipper.json"), "-o", c, "--tables", "--resolution", "21"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string source = read_file(c);
  // The array holds one grade per resolution point, so --resolution 21 must give 21 entries.
  EXPECT_NE(source.find("static const double tipper_tip_cheap_grades[21]"), std::string::npos);
  EXPECT_EQ(source.find("tipper_trimf(z"), std::string::npos);  // no set graded at run time
  // Without a header the source declares its entries itself, for C and C++ alike.
  const std::string object = temp_path("tables.o");
  const std::string command = "g++ -x c++ -std=c++17 -Wall -Wextra -pedantic -Werror -ffp-contract=off -c '" + c +
                              "' -o '" + object + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(CodegenCommand, RefusesWhatEvalflsOrCRefuses) {
  const std::string c = temp_path("refused.c");
  // The two cases with status 1 expect messages about the resolution as evalfls's third parameter;
  // the others are refused by the command itself with 2. The value 5,5 gives two resolutions for a
  // single output, and 1e9 is refused for its size.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"codegen", example("tipper.json")}, 2, "-o FILE.c"},
      {{"codegen", example("tipper.json"), "-o", c, "--function", "2tip"}, 2, "C identifier"},
      {{"codegen", example("tipper.json"), "-o", c, "--resolution", "0"}, 1,
       "The third parameter must be a vector with integers."},
      {{"codegen", example("tipper.json"), "-o", c, "--resolution", "5,5"}, 1,
       "The third parameter must have the same size of the number of outputs."},
      {{"codegen", example("tipper.json"), "-o", c, "--resolution", "1e9"}, 2, "at most"},
  };
  for (const auto &t : cases) {
    const auto r = ovrin(t.args);
    EXPECT_EQ(r.status, t.status) << t.message;
    EXPECT_NE(r.err.find(t.message), std::string::npos) << r.err;
  }
  // A missing file and an empty one both read as "", so one check after the loop covers the four
  // cases that name this path.
  EXPECT_EQ(read_file(c), "");  // nothing written
}

TEST(CodegenCommand, ASystemWhoseRulesAlwaysFailStillBecomesCode) {
  // evalfls refuses the trimf [5, 5, 8] at every call; the code returns its code.
  std::string text = read_file(example("tipper.json"));
  // The 9 is the length of "[2, 5, 8]". If the example no longer holds that text, find gives npos
  // and replace throws, so the test cannot pass on an unchanged system.
  text.replace(text.find("[2, 5, 8]"), 9, "[5, 5, 8]");
  const std::string system = write_file("bad.json", text);
  const std::string c = temp_path("bad.c");
  ASSERT_EQ(ovrin({"codegen", system, "-o", c, "--function", "bad"}).status, 0);
  EXPECT_NE(read_file(c).find("return BAD_E_TRIMF_PARAMETERS;"), std::string::npos);
}

}  // namespace
}  // namespace ovrin::cli::testing
