// Damaged FLL and FCL files: every reading ends in a system or a
// FormatError, never another exception or a crash. The files are ours of
// the example systems, cut, with bytes changed, lines dropped or repeated.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

#include "formats/fcl_system.h"
#include "formats/fll_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"

namespace ovrin::formats {
namespace {

std::string damaged(const std::string &text, std::mt19937_64 &rng) {
  std::string s = text;
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  };
  const std::string alphabet = " \n\t:;=()*,./#-+eE0123456789abcxyzISNOTANDOR";
  for (int edits = 1 + static_cast<int>(pick(4)); edits > 0 && !s.empty(); --edits) {
    switch (pick(4)) {
      case 0: s[pick(s.size())] = alphabet[pick(alphabet.size())]; break;
      case 1: s.erase(pick(s.size()), 1 + pick(8)); break;
      case 2: s.resize(pick(s.size())); break;
      default: {
        const std::size_t at = pick(s.size());
        const std::size_t end = s.find('\n', at);
        s.insert(pick(s.size()), s.substr(at, end == std::string::npos ? 0 : end - at + 1));
      }
    }
  }
  return s;
}

TEST(FllFclMutation, DamagedFilesAreReadOrRefused) {
  std::mt19937_64 rng(19);
  int refused = 0, read = 0;
  for (const char *name : {"tipper", "controller25", "sugeno"}) {
    const host::Value system =
        read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name + ".json");
    const std::pair<std::string, std::function<host::Value(const std::string &)>> formats[] = {
        {write_system_fll(system, name), [](const std::string &t) { return parse_system_fll(t, "f"); }},
        {write_system_fcl(system, name), [](const std::string &t) { return parse_system_fcl(t, "f"); }},
    };
    for (const auto &[text, parse] : formats)
      for (int k = 0; k < 1500; ++k) {
        const std::string s = damaged(text, rng);
        try {
          parse(s);
          ++read;
        } catch (const FormatError &) {
          ++refused;
        } catch (const std::exception &e) {
          FAIL() << "neither read nor refused: " << e.what() << "\n" << s;
        }
      }
  }
  // Both outcomes occur, so the damage reaches past the first line.
  EXPECT_GT(read, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace ovrin::formats
