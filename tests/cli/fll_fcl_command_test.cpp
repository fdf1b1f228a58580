// The command on FLL and FCL files: the format chosen by extension, by
// --to, or by the content; every command reads them through load_system.
#include <gtest/gtest.h>

#include <string>

#include "cli_testing.h"

namespace ovrin::cli::testing {
namespace {

TEST(CliFllFcl, ConvertByExtensionOrToAndReadBack) {
  // Each system goes JSON to FLL to FCL, and every copy must then evaluate to the same text as the
  // JSON it came from.
  for (const char *system : {"tipper", "controller25", "sugeno"}) {
    SCOPED_TRACE(system);
    const std::string json = example(std::string(system) + ".json");
    const std::string fll = temp_path(std::string(system) + ".fll");
    const std::string fcl = temp_path(std::string(system) + ".fcl");
    // ASSERT rather than EXPECT, because everything below reads the files these two conversions
    // write.
    ASSERT_EQ(ovrin({"convert", json, fll}).status, 0);
    ASSERT_EQ(ovrin({"convert", fll, fcl}).status, 0);
    // Output "-" has no extension to go by, so --to has to name the format. The FCL file above was
    // made from the FLL, while this one comes straight from the JSON, so equality also shows that
    // the detour through FLL lost nothing. The upper-case "FCL" checks that case does not matter.
    EXPECT_EQ(ovrin({"convert", json, "-", "--to", "fll"}).out, read_file(fll));
    EXPECT_EQ(ovrin({"convert", json, "-", "--to", "FCL"}).out, read_file(fcl));
    // The files carry the system's own name; read without an extension,
    // the content tells the format.
    EXPECT_NE(read_file(fll).find("Engine: " + std::string(system) + "\n"), std::string::npos);
    // The name ends in "_fcl" with no dot, so it offers no extension.
    const std::string bare = write_file(std::string(system) + "_fcl", read_file(fcl));
    const std::string grid = ovrin({"eval", json, "--grid", "5"}).out;
    for (const std::string &path : {fll, fcl, bare}) {
      EXPECT_EQ(ovrin({"eval", path, "--grid", "5"}).out, grid) << path;
      EXPECT_EQ(ovrin({"check", path}).status, 0) << path;
      EXPECT_EQ(ovrin({"plot", path, "-o", temp_path("plot.svg")}).status, 0) << path;
    }
  }
}

TEST(CliFllFcl, WhatTheFormatCannotSayIsRefusedNamingIt) {
  const std::string yager = write_file(
      "yager.json",
      "{\"type\": \"m\", \"SNorm\": \"max\", \"TNorm\": \"yager\", \"TNormPar\": 2, \"Comp\": "
      "\"one\", \"ImpMethod\": \"min\", \"AggMethod\": \"max\", \"defuzzMethod\": \"centroide\","
      " \"input\": [{\"name\": \"x\", \"range\": [0, 1], \"mf\": [{\"name\": \"a\", \"type\": "
      "\"trimf\", \"par\": [0, 0.5, 1]}]}], \"output\": [{\"name\": \"y\", \"range\": [0, 1], "
      "\"mf\": [{\"name\": \"b\", \"type\": \"trimf\", \"par\": [0, 0.5, 1]}]}], \"rule\": [[1, 1,"
      " 1, 1]]}");
  const std::string out = temp_path("yager.fcl");
  const CommandResult r = ovrin({"convert", yager, out});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("cannot be written as FCL: field \"TNorm\": \"yager\" has no FCL counterpart"),
      std::string::npos)
      << r.err;
  // A refused conversion must not leave an empty or partial file behind.
  EXPECT_FALSE(exists(out));
  // The unsupported term stands on the third line of this text, after Engine and InputVariable,
  // which is where the 3 in "bad.fll:3" comes from.
  const std::string bad = write_file("bad.fll",
                                     "Engine: e\nInputVariable: x\n  term: a Rectangle 0 1\n"
                                     "OutputVariable: y\n  range: 0 1\n  aggregation: Maximum\n"
                                     "  defuzzifier: Centroid 100\n");
  const CommandResult c = ovrin({"check", bad});
  EXPECT_EQ(c.status, 1);
  EXPECT_NE(
      c.err.find(
          "bad.fll:3: field \"term a of x\": the term type Rectangle has no counterpart here"),
      std::string::npos)
      << c.err;
}

}  // namespace
}  // namespace ovrin::cli::testing
