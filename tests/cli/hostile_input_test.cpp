// Inputs a careless or hostile user gives the command: folders and endless
// devices for files, ranges at the ends of the doubles, names holding
// separators, control characters and bytes that are not UTF-8. Each gets
// a clear message or a sound result, never an internal error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli_testing.h"
#include "formats/svg_chart.h"
#include "formats/svg_writer.h"
#include "formats/utf8_text.h"
#include "ovrin.h"

namespace ovrin::cli::testing {
namespace {

// Every byte a terminal would act on, or that is not UTF-8.
bool terminal_safe(const std::string &text) {
  // Every byte from 0x80 up is rejected, valid UTF-8 included, so this suits only messages whose
  // expected text is plain ASCII.
  for (unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7F || c >= 0x80) return false;
  return true;
}

// Cuts at every comma without regard to quotes, so it suits numeric rows only. For index 1,
// "0,5,12" loses "0," and then yields "5". The text has to end in a newline, from which the start
// of the next line is computed.
std::vector<std::string> column(const std::string &csv, std::size_t index) {
  std::vector<std::string> values;
  std::size_t at = 0;
  while (at < csv.size()) {
    const std::size_t end = csv.find('\n', at);
    std::string line = csv.substr(at, end - at);
    for (std::size_t k = 0; k < index; ++k) line.erase(0, line.find(',') + 1);
    values.push_back(line.substr(0, line.find(',')));
    at = end + 1;
  }
  return values;
}

TEST(HostileInput, FoldersAndEndlessDevicesGetAClearMessage) {
  const std::string folder = ::testing::TempDir();
  const std::string tipper = example("tipper.json");
  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // /dev/zero never ends, so the reader has to stop at its limit rather than wait for the end of
  // the file; 16777216 bytes are 16 MiB.
  const Case cases[] = {
      {{"check", folder}, "is a folder"},
      {{"plot", folder}, "is a folder"},
      {{"eval", tipper, folder}, "is a folder, not a file"},
      {{"convert", "/dev/zero", "-", "--to", "fis"}, "holds more than 16777216 bytes (the limit; OVRIN_SYSTEM_FILE_BYTES raises it)"},
      {{"check", "/nonexistent/tipper.json"}, "cannot be opened"},
  };
  for (const auto &c : cases) {
    const CommandResult r = ovrin(c.args);
    EXPECT_EQ(r.status, 1) << c.fragment;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("internal error"), std::string::npos) << r.err;
  }
}

TEST(HostileInput, GridPointsAreTheEnginesStayingFiniteAndInsideTheRange) {
  // The span of [-1e308, 1e308] overflows a double.
  const std::string wide = tipper_with("[0, 10]", "[-1e308, 1e308]", "wide.json");
  // Taken as hi - lo, the span would be 2e308, beyond the largest double of about 1.8e308, and the
  // points would come out infinite or NaN.
  const CommandResult r = ovrin({"eval", wide, "--grid", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> service = column(r.out, 0);
  // Three points for each of two inputs make nine rows. The first input varies slowest, so each of
  // its values appears three times in a row.
  EXPECT_EQ(service, (std::vector<std::string>{"-1e+308", "-1e+308", "-1e+308", "0", "0", "0",
                                                "1e+308", "1e+308", "1e+308"}));
  // One formula for every grid: the points of dolinspa, as the engine
  // samples an output range ([0, 1] on 11 points has 0.30000000000000004).
  const std::string unit = tipper_with("[0, 10]", "[0, 1]", "unit.json");
  const CommandResult g = ovrin({"eval", unit, "--grid", "11"});
  ASSERT_EQ(g.status, 0) << g.err;
  const double a = 0, b = 1;
  const int n = 11;
  std::vector<double> expected(11);
  dolinspa_(&a, &b, &n, expected.data());
  const std::vector<std::string> first = column(g.out, 0);
  // The first input changes once every n rows, so its point k stands at row k * n: point 3 is read
  // from row 33. The comparison is exact, which also requires the printed digits to restore the
  // double.
  for (int k = 0; k < n; ++k) EXPECT_EQ(std::stod(first[static_cast<std::size_t>(k * n)]), expected[k]) << k;
}

TEST(HostileInput, MessagesShowControlAndNonUtf8BytesEscaped) {
  // The NUL is appended as a char because inside the literal it would end the string early.
  const std::string fis = write_file(
      "raw.fis", replaced(read_file(example("tipper.fis")), "AndMethod='min'",
                          std::string("AndMethod='\x1b]0;owned\x07\xff") + '\0' + "'"));
  // The raw bytes arrive by different routes: a path, a file's contents, a command name, an
  // option's value and an option's name. The literal "\x9b" "1m" is split because the hex escape
  // would otherwise swallow the digit 1.
  const std::vector<std::vector<std::string>> cases = {
      {"check", "/nonexistent/\x1b[2J\xc3\x28.json"},
      {"check", fis},
      {"\x1b[31mred"},
      {"eval", example("tipper.json"), "--grid", "\x9b" "1m"},
      {"eval", example("tipper.json"), "--\x1b[1m"},
  };
  for (const auto &args : cases) {
    const CommandResult r = ovrin(args);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(terminal_safe(r.err)) << r.err;
    // Looks for a backslash followed by x, which shows that the bytes were escaped and not
    // silently dropped.
    EXPECT_NE(r.err.find("\\x"), std::string::npos) << r.err;
  }
  // Text that is already safe is shown as it is, UTF-8 included.
  const CommandResult named = ovrin({"check", "/nonexistent/caf\xc3\xa9.json"});
  EXPECT_NE(named.err.find("/nonexistent/caf\xc3\xa9.json"), std::string::npos) << named.err;
}

TEST(HostileInput, HeaderNamesAreQuotedAsCsvFields) {
  // The JSON escape \n becomes a real line break in the name, which a CSV field can hold only
  // inside quotes.
  std::string text = replaced(read_file(example("tipper.json")), "\"service\"", "\"ser\\nvice\"");
  text = replaced(text, "\"tip\"", "\"tip, in \\\"euros\\\"\"");
  const std::string system = write_file("quoted.json", text);
  const CommandResult r = ovrin({"eval", system, "--grid", "1", "--header"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Cuts the output just before the tip value, so the test does not depend on its digits. The name
  // with a line break and the one with a comma are quoted, inner quotes are doubled, and the plain
  // "food" stays bare.
  EXPECT_EQ(r.out.substr(0, r.out.find(",5.")),
            "\"ser\nvice\",food,\"tip, in \"\"euros\"\"\"\n0,0");
}

TEST(HostileInput, SvgIsWellFormedXmlWhateverBytesTheNamesHold) {
  // Malformed UTF-8 (a stray continuation, an overlong form, a surrogate),
  // U+FFFF, and control characters.
  std::string fis = read_file(example("tipper.fis"));
  fis = replaced(fis, "Name='tipper'", "Name='tip\xff\x80per \xc0\xaf'");
  // The bytes ED A0 80 would encode the surrogate U+D800; EF BF BF is U+FFFF, well-formed UTF-8
  // but barred from XML.
  fis = replaced(fis, "Name='service'", "Name='serv\xed\xa0\x80ice \xef\xbf\xbf'");
  fis = replaced(fis, "MF1='poor'", "MF1='po\x01or <&>'");
  const std::string system = write_file("bytes.fis", fis);
  const std::string svg = temp_path("bytes.svg");
  const CommandResult r = ovrin({"plot", system, "-o", svg});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = read_file(svg);
  // The step is the length of each character, so the loop header has no increment. The ASSERT on a
  // zero length also keeps the loop from standing still.
  for (std::size_t at = 0; at < page.size();) {
    const formats::Utf8Char c = formats::utf8_char_at(page, at);
    ASSERT_NE(c.length, 0u) << "malformed UTF-8 at byte " << at;
    EXPECT_TRUE(c.code >= 0x20 || c.code == '\n') << "control character at byte " << at;
    at += c.length;
  }
  // An XML reader's verdict, where one is installed (libxml2-utils).
  const std::string command =
      "! command -v xmllint >/dev/null || xmllint --noout '" + svg + "' 2>&1";
  // Where xmllint is absent, the negated lookup succeeds and the line returns 0; otherwise the
  // status is xmllint's own.
  EXPECT_EQ(std::system(command.c_str()), 0) << command;

  struct Case {
    std::string text, escaped;
  };
  // Malformed input yields one U+FFFD (EF BF BD) per byte: the truncated E2 82 gives two, and F4
  // 90 80 80, above U+10FFFF, gives four. The well-formed but forbidden U+FFFE gives a single one
  // for its three bytes, and control characters become "?". The explicit length 4 keeps the NUL in
  // the text.
  const Case cases[] = {
      {"a<b & \"c\" 'd'>", "a&lt;b &amp; &quot;c&quot; &apos;d&apos;&gt;"},
      {"caf\xc3\xa9 \xf0\x9f\x8c\xb6", "caf\xc3\xa9 \xf0\x9f\x8c\xb6"},
      {"\xff", "\xef\xbf\xbd"},
      {"\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd"},
      {"\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
      {std::string("a\0b\x1f", 4), "a?b?"},
      {"\xef\xbf\xbe", "\xef\xbf\xbd"},
  };
  for (const auto &c : cases) EXPECT_EQ(formats::xml_escape(c.text), c.escaped) << c.text;
}

TEST(HostileInput, ChartsOfAnyRangeTakeBoundedTimeAndSpace) {
  const double huge = 1e308;
  // The cases cover ends only a few representable steps apart, no width at all, a span that
  // overflows, infinite and NaN ends, and reversed ends. From 2^53 on, doubles are 2 apart, so the
  // second pair has nothing between its ends, and adding a smaller tick step might never advance.
  const std::pair<double, double> ranges[] = {
      {1, 1.0000000000000004}, {9007199254740992.0, 9007199254740994.0}, {1e300, 1e300},
      {-huge, huge}, {0, INFINITY}, {NAN, 1}, {-INFINITY, INFINITY}, {5, -5}};
  for (const auto &[lo, hi] : ranges) {
    formats::CurvePanel curves;
    curves.x_min = lo;
    curves.x_max = hi;
    curves.curves.push_back({"c", {lo, hi}, {0, huge}});
    curves.spikes.push_back({"s", hi, -huge});
    formats::SurfacePanel surface;
    surface.x = {lo, hi};
    surface.y = {lo, hi};
    surface.z = {0, 1, huge, -huge};
    const std::string svg = formats::render_charts("t", {curves}, {surface});
    // The size limit catches runaway ticks or grid lines; a loop that never ends would show as a
    // test that hangs.
    EXPECT_LT(svg.size(), 64000u) << lo << " " << hi;
  }
  // Through the command: an input range one ulp wide.
  const std::string narrow = tipper_with("[0, 10]", "[1, 1.0000000000000004]", "narrow.json");
  const CommandResult r = ovrin({"plot", narrow});
  EXPECT_EQ(r.status, 0) << r.err;
}

}  // namespace
}  // namespace ovrin::cli::testing
