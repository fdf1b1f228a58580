/*
 * Raises error codes and checks what reaches the host: the text, the channel and the number 999.
 * Each case pairs a code with its message, and one parameterised test sends it first through
 * ovrin_doerror, by value, and then through ovrinerr_, by address. The count of exactly one
 * message must be checked between the two calls, while only the first has been made.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "foundation/error_table.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

struct CodeCase {
  int code;
  std::string message;
};

void PrintTo(const CodeCase &c, std::ostream *os) { *os << "code " << c.code; }

class ErrorCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ErrorCodeTest, RaisesTheTableMessageOnceWithNumber999) {
  const auto &c = GetParam();
  EXPECT_EQ(ovrin_doerror(c.code), 0);
  auto m = messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].channel, Channel::Scierror);
  EXPECT_EQ(m[0].number, 999);
  EXPECT_EQ(m[0].text, c.message);

  EXPECT_EQ(ovrinerr_(&c.code), 0);
  EXPECT_TRUE(raised(Channel::Scierror, c.message));
}

const std::string kContact = OVRIN_TEST_CONTACT_ADDRESS;

// Messages are compared whole, so their odd spellings are part of what is expected and must match
// the table letter by letter.
INSTANTIATE_TEST_SUITE_P(
    Table, ErrorCodeTest,
    ::testing::Values(
        CodeCase{0, "INTERNAL ERROR -> PLEASE REPORT mailto:" + kContact},
        CodeCase{1, "Incorrect fls internal structure."},
        CodeCase{30, "Invalid type of SnormPar, must be sacalar."},
        CodeCase{70, "Invalid type of CompPar must, be scalar."},
        CodeCase{110, "Invalid rule type, must be a real matrix."},
        CodeCase{120, "Invalid type in range in variable, must be a row vector with 2 elements."},
        CodeCase{211, "The third parameter must be a vector with integers."},
        CodeCase{999, "No more memory!"},
        CodeCase{1000, "Invalid parameters, trimf need [a,b,c] with a<b<c."},
        CodeCase{1030, "Invalid parameters, gauss2mf need [a,b,c,d] with b<>0, d<>0."},
        CodeCase{2001, "The fls structure have 0 inputs or 0 outputs or 0 rules to evaluate."},
        // Codes outside the table, negative ones included, show the fallback.
        CodeCase{2, "UNKNOW ERROR -> PLEASE REPORT mailto:" + kContact},
        CodeCase{-1, "UNKNOW ERROR -> PLEASE REPORT mailto:" + kContact},
        CodeCase{3000, "UNKNOW ERROR -> PLEASE REPORT mailto:" + kContact}),
    [](const auto &p) {
      // GoogleTest allows no minus sign in a test name, so -1 becomes "minus1" and 30 becomes
      // "code30". Names must be unique, so a code may be listed once.
      return (p.param.code < 0 ? "minus" : "code") + std::to_string(std::abs(p.param.code));
    });

}  // namespace
}  // namespace ovrin::testing
