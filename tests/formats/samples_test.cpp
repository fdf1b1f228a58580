// Sample matrices in text (CSV or blank-separated) and the numbers in them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <streambuf>
#include <string>

#include "formats/format_error.h"
#include "formats/number_text.h"
#include "formats/samples.h"

namespace ovrin::formats {
namespace {

// Every text describes the same 3 by 2 matrix, stored column by column: 1, 3, 5 and then 2, 4, 6.
// A first line of names is skipped, as are comments and blank lines.
TEST(Samples, ReadsCsvAndBlankSeparatedTextColumnMajor) {
  struct Case {
    const char *what;
    const char *text;
  };
  const Case cases[] = {
      {"csv", "1,2\n3,4\n5,6\n"},
      {"csv with blanks and no last line end", " 1 , 2\n3,\t4\n5 ,6"},
      {"blanks", "1 2\n3\t4\n  5   6  \n"},
      {"windows line ends", "1,2\r\n3,4\r\n5,6\r\n"},
      {"header, comments and blank lines", "service,food\n# a comment\n1,2\n\n3,4\n   \n5,6\n"},
      {"header of blank-separated names", "x y\n1 2\n3 4\n5 6\n"},
      {"signs and exponents", "+1,2e0\n3,0.4e1\n5,6\n"},
  };
  for (const auto &c : cases) {
    const SampleMatrix m = parse_samples(c.text, "in");
    EXPECT_EQ(m.rows, 3) << c.what;
    EXPECT_EQ(m.cols, 2) << c.what;
    EXPECT_EQ(m.column_major, (std::vector<double>{1, 3, 5, 2, 4, 6})) << c.what;
  }
}

// A header with no data under it counts as no row, not as an error.
TEST(Samples, EmptyTextHasNoRow) {
  for (const char *text : {"", "\n\n", "# nothing\n", "a,b\n"}) {
    const SampleMatrix m = parse_samples(text, "in");
    EXPECT_EQ(m.rows, 0) << text;
    EXPECT_TRUE(m.column_major.empty());
  }
}

TEST(Samples, KeepsSpecialValuesForTheLibraryToJudge) {
  const SampleMatrix m = parse_samples("nan,inf,-inf,-0\n", "in");
  ASSERT_EQ(m.column_major.size(), 4u);
  EXPECT_TRUE(std::isnan(m.column_major[0]));
  EXPECT_EQ(m.column_major[1], HUGE_VAL);
  EXPECT_EQ(m.column_major[2], -HUGE_VAL);
  // -0 equals 0 under ==, so only the sign bit shows that it was kept.
  EXPECT_TRUE(std::signbit(m.column_major[3]));
}

// Every value of a line is the number its field alone reads as, bit for
// bit, whatever the forms and separators around it.
TEST(Samples, EachValueIsWhatItsFieldReadsAsAlone) {
  // Mixes plain decimals with special forms: 1e999 overflows, -1e-999 underflows, and one integer
  // has more digits than a double can hold.
  const std::vector<std::string> fields = {
      "0.1", "-2.2536909052704992", "+2.5", "1e999", "-1e-999", "5e-324", "nan", "-nan",
      "inf", "-Infinity", "-0", "1.", ".5", "7E+3", "123456789012345678901234567890"};
  for (const char *separator : {",", " , ", "\t", "  "}) {
    std::string line;
    for (std::size_t j = 0; j < fields.size(); ++j)
      line += (j ? std::string(separator) : "") + fields[j];
    // The line is given twice, so that both a first row and a later one are checked.
    const SampleMatrix m = parse_samples(line + "\n" + line + "\n", "in");
    ASSERT_EQ(m.cols, static_cast<int>(fields.size())) << line;
    for (std::size_t j = 0; j < fields.size(); ++j) {
      const auto alone = parse_real(fields[j]);
      ASSERT_TRUE(alone) << fields[j];
      // With two rows, field j of a row lies at j * 2 + row. Bits are compared because a NaN is
      // unequal to itself and a lost minus on zero would pass.
      for (int row = 0; row < 2; ++row)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(m.column_major[j * 2 + row]),
                  std::bit_cast<std::uint64_t>(*alone))
            << fields[j] << " in " << line;
    }
  }
}

TEST(Samples, NamesTheLineOfABadValue) {
  struct Case {
    const char *text;
    int line;
    const char *fragment;
  };
  const Case cases[] = {
      {"1,2\n3,4,5\n", 2, "3 values where earlier lines have 2"},
      {"x,y\n1\n", 2, "1 values where earlier lines have 2"},
      {"1 2\n\n# c\n3 four\n", 4, "value 2 is not a number: \"four\""},
      {"1,,2\n", 1, "value 2 is not a number: \"\""},
      {"1,2,\n", 1, "value 3 is not a number"},
      {"1, 0x10\n", 1, "\"0x10\""},
      {"1,2\na,b\n", 2, "value 1 is not a number: \"a\""},
      {"1,2 3\n", 1, "\"2 3\""},
      {"1,2\n1 2,3\n", 2, "\"1 2\""},
      {"1 2\n3 4,\n", 2, "value 1 is not a number: \"3 4\""},
      {"1,2\n1.5.5,2\n", 2, "value 1 is not a number: \"1.5.5\""},
      {"1,2\n3,4e\n", 2, "value 2 is not a number: \"4e\""},
      {"1,2\n3,4,\n", 2, "3 values where earlier lines have 2"},
  };
  for (const auto &c : cases) {
    try {
      parse_samples(c.text, "samples.csv");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const FormatError &e) {
      EXPECT_EQ(e.file(), "samples.csv");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
  }
}

TEST(Samples, ReadsAStream) {
  std::istringstream in("0.5 1\n");
  const SampleMatrix m = read_samples(in, "standard input");
  EXPECT_EQ(m.column_major, (std::vector<double>{0.5, 1}));
}

// Hands out its text a few bytes per read, as a pipe may: lines then arrive
// cut anywhere, and the reader must join their pieces.
class FewBytesAtATime : public std::streambuf {
 public:
  // Takes the text by value and owns it, since the read positions point into it. The piece size
  // must be above zero, or no read would move on.
  FewBytesAtATime(std::string text, std::size_t bytes) : text_(std::move(text)), bytes_(bytes) {}

 protected:
  // The stream calls this when its current piece is used up. With pieces of 2, "abc" is handed out
  // as "ab" and then "c". Through to_int_type a byte of 0xff stays distinct from the end of the
  // stream.
  int_type underflow() override {
    if (next_ >= text_.size()) return traits_type::eof();
    char *first = text_.data() + next_;
    next_ = std::min(text_.size(), next_ + bytes_);
    setg(first, first, text_.data() + next_);
    return traits_type::to_int_type(*first);
  }

 private:
  std::string text_;
  std::size_t bytes_;
  std::size_t next_ = 0;
};

// What a read gives: its matrix, or the message it fails with.
struct Outcome {
  SampleMatrix matrix;
  std::string error;
};

// Turns a FormatError into text so that failing reads can be compared like successful ones. After
// an error the matrix keeps its default state; other exceptions pass through and fail the test.
template <class Read>
Outcome outcome_of(Read read) {
  Outcome o;
  try {
    o.matrix = read();
  } catch (const FormatError &e) {
    o.error = e.what();
  }
  return o;
}

TEST(Samples, LinesCutAcrossReadsReadAsWhole) {
  // The last two texts are faulty on purpose: the message, with its line number, must not depend
  // on where the pieces end. With pieces of one byte, the two characters of a Windows line end
  // arrive in separate reads.
  const std::string texts[] = {
      "x,y\n0.25,-1e-3\n# c\n\n3,4\n5,6",
      "1 2\r\n3 4\r\n",
      "1,2\n3,4\n5,x\n7,8\n",
      "1,2\n3\n",
  };
  for (const std::string &text : texts) {
    const Outcome whole = outcome_of([&] { return parse_samples(text, "in"); });
    for (const std::size_t bytes : {1, 2, 3, 7}) {
      // The stream only points to its buffer, so the buffer is declared first and destroyed last.
      FewBytesAtATime source(text, bytes);
      std::istream in(&source);
      const Outcome cut = outcome_of([&] { return read_samples(in, "in"); });
      EXPECT_EQ(cut.error, whole.error) << text << " in pieces of " << bytes;
      EXPECT_EQ(cut.matrix.column_major, whole.matrix.column_major)
          << text << " in pieces of " << bytes;
    }
  }
}

TEST(NumberText, WritesTheShortestTextThatReadsBackExactly) {
  // 0.30000000000000004 needs all its digits, as 0.3 is a neighbouring double; 0.1 must not grow
  // extra ones.
  const double values[] = {0.1,
                           0.30000000000000004,
                           1.0 / 3,
                           -2.5e-7,
                           1e300,
                           5e-324,
                           std::numeric_limits<double>::max(),
                           -0.0,
                           15.00000000000002,
                           1e21};
  for (double v : values) {
    const std::string text = format_real(v);
    const auto back = parse_real(text);
    ASSERT_TRUE(back) << text;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*back), std::bit_cast<std::uint64_t>(v)) << text;
  }
  for (double v : values) {
    // std::to_chars without a precision gives the shortest text that reads back exactly, so it
    // serves as the reference, down to the choice between plain and exponent form. Such a text of
    // a double fits easily in 64 characters.
    std::array<char, 64> reference{};
    const auto end = std::to_chars(reference.data(), reference.data() + reference.size(), v).ptr;
    EXPECT_EQ(format_real(v), std::string(reference.data(), end));
  }
  EXPECT_EQ(format_real(0.0), "0");
  EXPECT_EQ(format_real(-0.0), "-0");
  EXPECT_EQ(format_real(0.1), "0.1");
  EXPECT_EQ(format_real(5), "5");
  EXPECT_EQ(format_real(NAN), "nan");
  EXPECT_EQ(format_real(-HUGE_VAL), "-inf");
}

// Numbers too large or too small still read, as infinity or zero. Refusal is for form: blanks
// around the number, a second sign, hexadecimal, an exponent without digits, or anything left
// after the number.
TEST(NumberText, ReadsOneWholeNumberOnly) {
  EXPECT_EQ(parse_real("1e999"), HUGE_VAL);  // beyond the doubles: rounds as strtod does
  EXPECT_EQ(parse_real("-1e999"), -HUGE_VAL);
  EXPECT_EQ(parse_real("1e-999"), 0.0);
  EXPECT_EQ(parse_real("+2.5"), 2.5);
  EXPECT_EQ(parse_real("Infinity"), HUGE_VAL);
  for (const char *bad : {"", " 1", "1 ", "1,5", "++1", "+-1", "0x1p3", "1e", "e5", "--1", "1..2"})
    EXPECT_FALSE(parse_real(bad)) << bad;
}

}  // namespace
}  // namespace ovrin::formats
