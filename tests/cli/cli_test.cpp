// The ovrin command: its usage and exit statuses, and every command against
// the host functions it stands for. A failed command writes nothing to its
// output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_testing.h"
#include "formats/json_system.h"
#include "formats/number_text.h"
#include "support/host_testing.h"

namespace ovrin::cli::testing {
namespace {

using host::Value;

// Runs the command in process through the ovrin helper and checks the exit status and both
// captured streams. Wrong usage ends with 2, a refusal by the library or a bad file with 1, and
// success with 0. Expected results of eval and encode are built from direct host calls and printed
// with format_real, so they are compared as exact text. Faulty systems are made by replacing one
// piece of the tipper example and saving the result as a temporary file.
TEST(Cli, HelpListsTheCommands) {
  for (const auto &args : std::vector<std::vector<std::string>>{{"--help"}, {"help"}, {"-h"}}) {
    const CommandResult r = ovrin(args);
    EXPECT_EQ(r.status, 0);
    for (const char *command : {"eval", "encode", "check", "convert", "plot", "demo"})
      EXPECT_NE(r.out.find("ovrin " + std::string(command)), std::string::npos) << command;
    EXPECT_NE(r.out.find("2 wrong usage"), std::string::npos);
  }
  // Help on a single command works as an option or through help, and -h wins even after an
  // operand, so x.json is not treated as a system to evaluate.
  for (const auto &args :
       {std::vector<std::string>{"eval", "--help"}, {"help", "eval"}, {"eval", "x.json", "-h"}}) {
    const CommandResult r = ovrin(args);
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at the very start, so this checks that the usage line
    // comes first.
    EXPECT_EQ(r.out.rfind("usage: ovrin eval SYSTEM SAMPLES", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("--grid N"), std::string::npos);
  }
  // Without arguments the usage goes to the error stream with status 2; asking for help prints to
  // the output with status 0.
  const CommandResult none = ovrin({});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.out.empty());
  EXPECT_NE(none.err.find("usage: ovrin COMMAND"), std::string::npos);
}

TEST(Cli, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string tipper = example("tipper.json");
  struct Case {
    std::vector<std::string> args;
    const char *fragment;
  };
  // Some pairs differ in one detail: "3x" shows that the whole argument must be a number, and
  // --firing=yes that a switch refuses a value. Converting to "-" needs --to because there is no
  // file extension to tell the format from.
  const Case cases[] = {
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"help", "frobnicate"}, "unknown command \"frobnicate\""},
      {{"eval", tipper, "--fast"}, "unknown option --fast"},
      {{"eval", tipper}, "missing samples"},
      {{"eval"}, "missing system file"},
      {{"eval", tipper, "s.csv", "--grid", "3"}, "not both"},
      {{"eval", tipper, "--grid", "0"}, "--grid takes a whole number from 1"},
      {{"eval", tipper, "--grid", "3x"}, "not \"3x\""},
      {{"eval", tipper, "--grid"}, "--grid needs a value"},
      {{"eval", tipper, "-", "--resolution", "101,x"}, "--resolution takes numbers"},
      {{"eval", tipper, "-", "--firing=yes"}, "--firing takes no value"},
      {{"eval", tipper, "-", "--firing", "--firing"}, "given twice"},
      {{"encode", tipper, "extra"}, "unexpected argument \"extra\""},
      {{"convert", tipper, "out.txt"}, "cannot tell the format"},
      {{"convert", tipper, "-"}, "needs --to json, fis, fll or fcl"},
      {{"convert", tipper, "-", "--to", "xml"}, "--to takes json, fis, fll or fcl"},
      {{"plot", tipper, "--points", "1"}, "--points takes a whole number from 2"},
      {{"demo", "now"}, "unexpected argument"},
      // 1000000^2 samples of two inputs: refused before anything is allocated.
      {{"eval", tipper, "--grid", "1000000"}, "more samples than the host's stack holds"},
  };
  for (const auto &c : cases) {
    // The standard input is a valid sample for the tipper, so a refusal comes from the arguments
    // and not from the data.
    const CommandResult r = ovrin(c.args, "1,2\n");
    EXPECT_EQ(r.status, 2) << c.fragment;
    EXPECT_TRUE(r.out.empty()) << c.fragment;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
  }
}

// evalfls through the host, for comparison.
host::CallResult evalfls(const std::vector<double> &column_major, int rows, int cols,
                         const std::string &system_file, int nout = 1) {
  // The values are column-major: all samples of the first input, then all of the second. With nout
  // 2 the second output holds the firing strengths, one row per sample and one column per rule.
  return ovrin::testing::call(
      "evalfls",
      {Value::real(rows, cols, column_major),
       formats::read_system_json(system_file)},
      nout);
}

TEST(Cli, EvalWritesOneCsvRowPerSampleAsEvalflsComputesIt) {
  // Columns 5, 0, 2.5 and 5, 10, 7.5 make the samples (5,5), (0,10) and (2.5,7.5), which are the
  // rows of the texts below.
  const auto expected = evalfls({5, 0, 2.5, 5, 10, 7.5}, 3, 2, example("tipper.json"), 2);
  ASSERT_TRUE(ovrin::testing::succeeded(expected));
  std::string outputs;
  std::string with_firing;
  for (int s = 0; s < 3; ++s) {
    outputs += formats::format_real(expected.output(0).at(s)) + "\n";
    with_firing += formats::format_real(expected.output(0).at(s));
    // The tipper has four rules, so a row with firing holds the output followed by four strengths.
    for (int r = 0; r < 4; ++r) with_firing += "," + formats::format_real(expected.output(1).at(s, r));
    with_firing += "\n";
  }
  // The names line is skipped and yields no row. The calls below vary the source, the separator,
  // the system format and the final newline, and must all give the same rows.
  const std::string file = write_file("tipper_samples.csv", "service,food\n5,5\n0,10\n2.5,7.5\n");
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), file}).out, outputs);
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), "-"}, "5 5\n0 10\n2.5 7.5\n").out, outputs);
  EXPECT_EQ(ovrin({"eval", example("tipper.fis"), "-"}, "5,5\n0,10\n2.5,7.5").out, outputs);
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), "-", "--firing"}, "5,5\n0,10\n2.5,7.5").out,
            with_firing);
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), "-", "--header"}, "5,5\n0,10\n2.5,7.5").out,
            "tip\n" + outputs);
  // No sample, no row.
  const CommandResult empty = ovrin({"eval", example("tipper.json"), "-"}, "");
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
}

TEST(Cli, EvalGridRowsStartWithTheSampleAndPassTheResolution) {
  const CommandResult r = ovrin({"eval", example("tipper.json"), "--grid", "3", "--resolution", "101",
                       "--header"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Three points over 0 to 10 are 0, 5 and 10. The first input varies slowest, so service stays at
  // 0 while food runs through its three values.
  const std::vector<double> service{0, 0, 0, 5, 5, 5, 10, 10, 10};
  const std::vector<double> food{0, 5, 10, 0, 5, 10, 0, 5, 10};
  // Appending food after service gives the column-major 9 x 2 matrix that evalfls takes.
  std::vector<double> samples = service;
  samples.insert(samples.end(), food.begin(), food.end());
  const auto expected = ovrin::testing::call(
      "evalfls",
      {Value::real(9, 2, samples), formats::read_system_json(example("tipper.json")),
       Value::scalar(101)});
  ASSERT_TRUE(ovrin::testing::succeeded(expected));
  std::string text = "service,food,tip\n";
  for (int s = 0; s < 9; ++s)
    text += formats::format_real(service[s]) + "," + formats::format_real(food[s]) + "," +
            formats::format_real(expected.output().at(s)) + "\n";
  EXPECT_EQ(r.out, text);
}

TEST(Cli, LibraryRefusalsGiveTheLibrarysMessageAndExitOne) {
  const std::string tipper = example("tipper.json");
  // The convert case names this path as its output; it must still be absent once the command has
  // failed.
  const std::string never = temp_path("never.fis");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    const char *message;
  };
  // The whole table is built before the first command runs, so each altered system needs its own
  // file name; a reused name would overwrite the file of an earlier case. In the data cases, 1,2,3
  // has three values for two inputs, and 101,51 gives two resolutions for one output.
  const Case cases[] = {
      {{"eval", tipper, "-"}, "1,2,3\n", "Invalid size of input."},
      {{"eval", tipper, "-", "--resolution", "0.5"}, "1,2\n",
       "The third parameter must be a vector with integers."},
      {{"eval", tipper, "-", "--resolution", "101,51"}, "1,2\n",
       "The third parameter must have the same size of the number of outputs."},
      {{"eval", tipper_with("\"TNorm\": \"min\"", "\"TNorm\": \"mix\"", "t1.json"), "-"}, "1,2\n",
       "Unknow TNorm class."},
      {{"check", tipper_with("\"TNorm\": \"min\"", "\"TNorm\": \"mix\"", "t2.json")}, "",
       "Unknow TNorm class."},
      {{"encode", tipper_with("[-1, -1, 2, 1, 1]", "[-1, -1, 4, 1, 1]", "t3.json")}, "",
       "Invalid index in rule."},
      {{"eval", tipper_with("[2, 5, 8]", "[8, 5, 2]", "t4.json"), "-"}, "5,5\n",
       "Invalid parameters, trimf need [a,b,c] with a<b<c."},
      {{"convert", tipper_with("\"Comp\": \"one\"", "\"Comp\": \"on\"", "t5.json"),
        never},
       "", "Unknow Complement class."},
      {{"plot", tipper_with("\"type\": \"m\"", "\"type\": \"x\"", "t6.json")}, "",
       "Unknow fls type."},
  };
  for (const auto &c : cases) {
    const CommandResult r = ovrin(c.args, c.input);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_TRUE(r.out.empty()) << c.message;
    // The whole error text is compared: the command name, the library's message with its own
    // spelling, and nothing more.
    EXPECT_EQ(r.err, "ovrin " + c.args[0] + ": " + c.message + "\n");
  }
  EXPECT_FALSE(exists(never));
}

TEST(Cli, MalformedFilesAreNamedWithTheirLineAndExitOne) {
  const std::string tipper = example("tipper.json");
  const std::string yager_fis = temp_path("yager.fis");
  // Only the AndMethod value changes, so the line number in the expected message is that of the
  // field in the example file.
  const std::string bad_fis = write_file(
      "bad.fis", replaced(read_file(example("tipper.fis")), "AndMethod='min'", "AndMethod='hamacher'"));
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string fragment;
  };
  const Case cases[] = {
      {{"eval", tipper, "-"}, "# samples\n3,x\n", "standard input:2: value 2 is not a number: \"x\""},
      {{"eval", tipper, temp_path("absent.csv")}, "", "absent.csv: cannot be opened"},
      {{"check", temp_path("absent.json")}, "", "absent.json: cannot be opened"},
      {{"check", bad_fis}, "", "bad.fis:8: field \"AndMethod\": 'hamacher' has no counterpart"},
      {{"check", write_file("broken.json", "{\"type\": \"m\",\n  \"rule\": [1, true]}")}, "",
       "broken.json:2"},
      {{"check", write_file("plain.txt", "type m\n")}, "", "neither a JSON (.json), FIS (.fis), FLL"},
      {{"eval", tipper_with("\"range\": [0, 10],", "", "norange.json"), "--grid", "2"}, "",
       "field \"input[1].range\""},
      {{"convert", tipper_with("\"TNorm\": \"min\", \"TNormPar\": 0", "\"TNorm\": \"yager\", \"TNormPar\": 2",
                               "yager.json"),
        yager_fis},
       "", "cannot be written as FIS: field \"TNorm\": \"yager\" with parameter 2 has no FIS counterpart"},
  };
  for (const auto &c : cases) {
    const CommandResult r = ovrin(c.args, c.input);
    EXPECT_EQ(r.status, 1) << c.fragment;
    EXPECT_TRUE(r.out.empty()) << c.fragment;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
  }
  // A system that cannot be expressed in the target format must leave no partial file behind.
  EXPECT_FALSE(exists(yager_fis));
}

TEST(Cli, OutputOptionWritesTheFileOnlyOnSuccess) {
  const std::string path = temp_path("grid.csv");
  const CommandResult r = ovrin({"eval", example("tipper.json"), "--grid", "2", "-o", path});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.empty());
  // The file holds the same bytes that would go to standard output; the second call also shows
  // that --grid=2 means the same as --grid 2.
  EXPECT_EQ(read_file(path), ovrin({"eval", example("tipper.json"), "--grid=2"}).out);

  const std::string failed = temp_path("failed.csv");
  // One value for a two-input system is refused by the library, so the output file must not be
  // created.
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), "-", "--output", failed}, "1\n").status, 1);
  EXPECT_FALSE(exists(failed));
  const CommandResult unwritable =
      ovrin({"eval", example("tipper.json"), "--grid", "2", "-o", "/nonexistent/dir/x.csv"});
  // A path that cannot be written is a failure of the run, not of the usage, so the status is 1.
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_NE(unwritable.err.find("/nonexistent/dir/x.csv: cannot be written"), std::string::npos);
}

TEST(Cli, EncodeWritesTheSevenArraysOfFlsencode) {
  const auto expected =
      ovrin::testing::call("flsencode", {formats::read_system_json(example("sugeno.json"))}, 7);
  ASSERT_TRUE(ovrin::testing::succeeded(expected));
  // Titles in the order of flsencode's outputs; the index below pairs them, so the two orders must
  // stay the same.
  const char *names[] = {"fls_codes",     "fls_params",        "rule_weights",     "rule_codes",
                         "output_ranges", "antecedent_params", "consequent_params"};
  std::string text;
  for (int k = 0; k < 7; ++k) {
    const Value &a = expected.output(static_cast<std::size_t>(k));
    // A blank line separates the arrays, with none before the first or after the last.
    if (k) text += "\n";
    text += "# " + std::string(names[k]) + " " + std::to_string(a.rows()) + " x " +
            std::to_string(a.cols()) + "\n";
    // Values are printed row by row, with a comma between columns and a newline after the last. An
    // array without columns leaves just its title line.
    for (int i = 0; i < a.rows(); ++i)
      for (int j = 0; j < a.cols(); ++j)
        text += formats::format_real(a.at(i, j)) + (j + 1 < a.cols() ? "," : "\n");
  }
  const CommandResult r = ovrin({"encode", example("sugeno.json")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, text);
}

TEST(Cli, CheckSummarisesWhatTheLibraryEncoded) {
  const CommandResult tipper = ovrin({"check", example("tipper.fis")});
  EXPECT_EQ(tipper.status, 0);
  // The path is printed as given, and the counts choose singular or plural: "2 inputs" but "1
  // output".
  EXPECT_EQ(tipper.out, example("tipper.fis") + ": ok, Mamdani system of 2 inputs, 1 output and 4 rules\n");
  const CommandResult sugeno = ovrin({"check", example("sugeno.json")});
  EXPECT_EQ(sugeno.out,
            example("sugeno.json") + ": ok, Takagi-Sugeno system of 2 inputs, 1 output and 4 rules\n");
}

TEST(Cli, ConvertGoesBothWaysAndToStandardOutput) {
  const std::string fis = temp_path("controller25.fis");
  const std::string json = temp_path("controller25.json");
  // The later checks read the files these two conversions write, so a failure here ends the test.
  ASSERT_EQ(ovrin({"convert", example("controller25.json"), fis}).status, 0);
  ASSERT_EQ(ovrin({"convert", fis, json}).status, 0);
  // Going from FIS to JSON and back to FIS must reproduce the first FIS file byte for byte, so the
  // second pass loses nothing.
  EXPECT_EQ(ovrin({"convert", json, "-", "--to", "fis"}).out, read_file(fis));
  // The JSON that came through FIS is compared with the original by its results on a 4 x 4 grid,
  // since its text may be laid out differently.
  EXPECT_EQ(ovrin({"eval", json, "--grid", "4"}).out,
            ovrin({"eval", example("controller25.json"), "--grid", "4"}).out);
  // The FIS Name is the system's own name field.
  EXPECT_NE(read_file(fis).find("Name='controller25'\n"), std::string::npos);
}

TEST(Cli, DemoPrintsTheGradesOfFiveShapes) {
  const CommandResult r = ovrin({"demo"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("     x      trimf     trapmf    gaussmf    gbellmf        smf\n", 0), 0u)
      << r.out;
  // The leading newline ties the match to the start of a row. At x = 5 the first four shapes grade
  // 1 and smf is halfway, at 0.5.
  EXPECT_NE(r.out.find("\n     5   1.000000   1.000000   1.000000   1.000000   0.500000\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace ovrin::cli::testing
