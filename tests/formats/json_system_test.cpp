// System files in JSON: the mapping onto host values, the round trip of the
// example systems, exact reals, and the errors that name where a file is
// wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "formats/json_system.h"

namespace ovrin::formats {
namespace {

using host::Value;

// OVRIN_SOURCE_DIR has to reach the compiler as a string literal. The name comes without folder or
// extension: "tipper" gives OVRIN_SOURCE_DIR/examples/tipper.json.
std::string example_path(const std::string &name) {
  return std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json";
}

// The field name takes part in the mapping, not just the JSON form. The root becomes an "fls"
// list, objects under "input" become "var", those under "mf" become "mf", and an object elsewhere
// takes its field's own name, as "extra" does. An empty array is likewise a list under "output"
// but an empty matrix under "nothing".
TEST(JsonSystem, MapsEveryJsonFormOntoItsHostValue) {
  const char *text = R"({
    "type": "m", "SNormPar": 0.5,
    "input": [{"name": "a", "range": [0, 10], "mf": [{"type": "trimf", "par": [0, 1, 2]}]}],
    "output": [],
    "rule": [[1, 2, 3], [4, 5, 6]],
    "column": [[1], [2]],
    "nothing": [],
    "names": ["a", "b"],
    "extra": {"k": -1e-3}
  })";
  // Matrices are held column by column, so the rows [1, 2, 3] and [4, 5, 6] are expected as 1, 4,
  // 2, 5, 3, 6. A flat array of numbers is a row; a column needs one inner array per element.
  const Value expected = Value::typed_list(
      "fls",
      {{"type", Value::string("m")},
       {"SNormPar", Value::scalar(0.5)},
       {"input", Value::list({Value::typed_list(
                     "var", {{"name", Value::string("a")},
                             {"range", Value::row({0, 10})},
                             {"mf", Value::list({Value::typed_list(
                                        "mf", {{"type", Value::string("trimf")},
                                               {"par", Value::row({0, 1, 2})}})})}})})},
       {"output", Value::list({})},
       {"rule", Value::real(2, 3, {1, 4, 2, 5, 3, 6})},
       {"column", Value::column({1, 2})},
       {"nothing", Value::empty()},
       {"names", Value::strings(1, 2, {"a", "b"})},
       {"extra", Value::typed_list("extra", {{"k", Value::scalar(-1e-3)}})}});
  const Value parsed = parse_system_json(text, "inline");
  EXPECT_EQ(parsed, expected);
  // Compares values, not text, so the writer may lay the file out its own way. It must still keep
  // shapes apart: the column has to come back as a column, not as a row.
  EXPECT_EQ(parse_system_json(write_system_json(parsed), "written"), expected);
  // An empty list of membership functions stays a list.
  EXPECT_EQ(parse_system_json(R"({"mf": []})", "inline").field("mf")->kind(), Value::Kind::List);
}

// Checks two things for each example: the value is unchanged by a write and a read, and a second
// write gives the same text as the first, so saving a file repeatedly does not make it drift.
TEST(JsonSystem, ExamplesSurviveWritingAndReadingBack) {
  for (const char *name : {"tipper", "sugeno", "controller25"}) {
    const Value system = read_system_json(example_path(name));
    // The first item of a typed list holds the type name as its first text.
    EXPECT_EQ(system.items()[0].texts()[0], "fls") << name;
    const std::string written = write_system_json(system);
    const Value again = parse_system_json(written, "written");
    EXPECT_EQ(again, system) << name;
    EXPECT_EQ(write_system_json(again), written) << name;
  }
}

// The values sit where number writers tend to slip: a negative zero, subnormals (5e-324, 1e-310),
// the largest double, and whole numbers beyond 2^53, beyond the signed 64-bit range (1.23e19) and
// beyond the unsigned one (3e20).
TEST(JsonSystem, RealsReadBackBitForBit) {
  const std::vector<double> reals = {0.1,
                                     1.0 / 3,
                                     -0.0,
                                     2.5e-7,
                                     5e-324,
                                     1e-310,
                                     std::numeric_limits<double>::max(),
                                     123456789012345680.0,
                                     1.2345678901234567e19,
                                     3e20,
                                     -7.0};
  const Value system = Value::typed_list("fls", {{"par", Value::row(reals)}});
  const Value back = parse_system_json(write_system_json(system), "written");
  const auto &read = back.field("par")->reals();
  // Stops the test on a wrong size, because the loop below indexes both vectors by the same i. The
  // bits are compared since -0.0 == 0.0 would hide a lost sign.
  ASSERT_EQ(read.size(), reals.size());
  for (std::size_t i = 0; i < reals.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read[i]), std::bit_cast<std::uint64_t>(reals[i]))
        << reals[i];
}

// One refused text and where the error must point. Lines and positions in a field path count from
// 1, and an empty field means that the fault lies in the root.
struct BadFile {
  const char *what;
  const char *text;
  const char *field;
  int line;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const BadFile &b, std::ostream *os) { *os << b.what; }

class JsonSystemError : public ::testing::TestWithParam<BadFile> {};

TEST_P(JsonSystemError, NamesTheFileTheLineAndTheField) {
  const BadFile &b = GetParam();
  try {
    parse_system_json(b.text, "bad.json");
    FAIL() << "accepted";
  } catch (const FormatError &e) {
    EXPECT_EQ(e.file(), "bad.json");
    EXPECT_EQ(e.field(), b.field);
    EXPECT_EQ(e.line(), b.line);
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
  }
}

const BadFile kBadFiles[] = {
    {"boolean", "{\n  \"type\": true\n}", "type", 2},
    {"null deep inside", "{\"input\": [\n {\"mf\": [\n  {\"par\": null}]}]}", "input[1].mf[1].par", 3},
    {"boolean in a row", "{\n\"par\": [1,\n false]}", "par[2]", 3},
    {"mixed array", "{\n\"rule\": [[1, 2], 3]\n}", "rule", 2},
    {"rows of different lengths", "{\"rule\": [\n[1, 2],\n[1]\n]}", "rule", 3},
    {"string in a matrix", "{\"rule\": [[1, \"a\"]]}", "rule", 1},
    {"three levels of arrays", "{\n\"par\": [[[1]]]}", "par", 2},
    {"objects and numbers", "{\"mf\": [{}, 1]}", "mf", 1},
    {"duplicate field", "{\"type\": \"m\",\n \"type\": \"ts\"}", "type", 2},
    {"duplicate nested field", "{\"output\": [{\"mf\": [],\n\"mf\": []}]}", "output[1].mf", 2},
    {"syntax error", "{\"type\": \"m\",\n\"SNorm\" \"max\"}", "SNorm", 2},
    {"number out of range", "{\"par\": [1e400]}", "par[1]", 1},
    {"not an object", "[1, 2]", "", 1},
    {"empty text", "", "", 1},
};

INSTANTIATE_TEST_SUITE_P(Cases, JsonSystemError, ::testing::ValuesIn(kBadFiles));

TEST(JsonSystem, RefusesHostileShapesBeforeBuildingThem) {
  struct Case {
    const char *what;
    std::string text;
    const char *fragment;
  };
  std::string objects;
  for (int i = 0; i < 30000; ++i) objects += "{\"a\": ";
  // Builds the keys k0 to k99999 and then k5 once more, so that the one duplicate comes last. A
  // search comparing each new key with all earlier ones would need about five billion comparisons
  // to get there.
  std::string keys = "{";
  for (int i = 0; i < 100000; ++i) keys += "\"k" + std::to_string(i) + "\": 1, ";
  keys += "\"k5\": 2}";
  // The unclosed brackets are also a syntax error at their end, so a message about depth shows
  // that the limit is applied on the way down.
  const Case cases[] = {
      {"30000 nested objects", objects + "1" + std::string(30000, '}'), "nested deeper than 64"},
      {"unclosed brackets", std::string(300000, '['), "nested deeper than 64"},
      {"deep arrays in a field", "{\"par\": " + std::string(100000, '[') + "1]}", "nested deeper"},
      {"100000 keys, one twice", keys, "appears twice"},
  };
  for (const Case &c : cases) {
    try {
      parse_system_json(c.text, "hostile.json");
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const FormatError &e) {
      EXPECT_EQ(e.line(), 1) << c.what;
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(JsonSystem, MissingFileIsNamed) {
  try {
    read_system_json("/nonexistent/system.json");
    FAIL() << "read";
  } catch (const FormatError &e) {
    EXPECT_EQ(e.file(), "/nonexistent/system.json");
  }
}

TEST(JsonSystem, RefusesToWriteWhatJsonCannotHold) {
  // Puts the value in field "x" of an otherwise plain system, so that only the value can be the
  // reason for a refusal.
  auto system_with = [](Value v) { return Value::typed_list("fls", {{"x", std::move(v)}}); };
  // The infinity stands second in its row, so looking at the first element is not enough. The
  // texts form a 2 by 1 column, while a JSON array of strings reads back as a row.
  const Value cases[] = {
      Value::scalar(std::nan("")),
      Value::row({1, std::numeric_limits<double>::infinity()}),
      Value::complex(1, 1, {1}, {2}),
      Value::other(4),
      Value::list({Value::scalar(1)}),
      Value::strings(2, 1, {"a", "b"}),
  };
  for (const Value &v : cases) {
    try {
      write_system_json(system_with(v));
      ADD_FAILURE() << "written";
    } catch (const FormatError &e) {
      // Only the first character is compared, since the path may go on with an index after "x".
      EXPECT_EQ(e.field().substr(0, 1), "x") << e.what();
    }
  }
  // A bare number cannot be the root, just as the reader refuses a text whose root is not an
  // object.
  EXPECT_THROW(write_system_json(Value::scalar(1)), FormatError);
}

}  // namespace
}  // namespace ovrin::formats
