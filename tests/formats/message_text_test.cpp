// Text from files as messages and XML outputs may carry it.
#include <gtest/gtest.h>

#include <string>

#include "formats/fcl_system.h"
#include "formats/fll_system.h"
#include "formats/format_error.h"
#include "formats/message_text.h"
#include "formats/utf8_text.h"

namespace ovrin::formats {
namespace {

TEST(MessageText, EscapesWhatATerminalWouldActOnAndKeepsUtf8) {
  struct Case {
    std::string text;
    const char *shown;
  };
  // Escaping is done byte by byte and a backslash is not doubled, so the shown text cannot be
  // turned back into the original without doubt. The text with a zero byte needs its length of 6,
  // or it would end after "a". Long text is cut and ends in three dots.
  const Case cases[] = {
      {"plain ASCII, a\\b", "plain ASCII, a\\b"},
      {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {std::string("a\0b\n\r\t", 6), "a\\x00b\\x0a\\x0d\\x09"},
      {"\x7f \xc2\x9b \xc2\xa0", "\\x7f \\xc2\\x9b \xc2\xa0"},  // DEL, C1 CSI, no-break space
      {"caf\xe9 \xc0\xaf \xed\xa0\x80", "caf\\xe9 \\xc0\\xaf \\xed\\xa0\\x80"},  // Latin-1, overlong, surrogate
      {std::string(100, 'x'), "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx..."},
  };
  for (const Case &c : cases) EXPECT_EQ(printable(c.text), c.shown) << c.shown;
}

// Whatever a reader quotes, its message holds no control byte.
TEST(MessageText, EveryReadersMessagesAreSafeToShow) {
  // ESC [2J clears a terminal's screen if it is printed raw.
  const std::string esc = "\x1b[2J";
  const std::pair<std::string, host::Value (*)(std::string_view, const std::string &)> cases[] = {
      {"Engine: e\nInputVariable: x\n  range: 0 " + esc + "\n", parse_system_fll},
      {"FUNCTION_BLOCK f\nVAR_INPUT\n  x : " + esc + ";\nEND_VAR\n", parse_system_fcl},
  };
  for (const auto &[text, parse] : cases) {
    try {
      parse(text, "hostile");
      ADD_FAILURE() << "accepted: " << text;
    } catch (const FormatError &e) {
      const std::string message = e.what();
      EXPECT_EQ(message.find('\x1b'), std::string::npos) << message;
    }
  }
}

TEST(Utf8Text, ReplacesEveryByteThatStartsNoSequence) {
  // The last four bytes encode U+10FFFF, the highest code point; F4 90 80 80 below would be one
  // past it, and E0 80 AF is an overlong slash.
  EXPECT_TRUE(is_utf8("caf\xc3\xa9 \xf4\x8f\xbf\xbf"));
  for (const char *bad : {"caf\xe9", "\xc3", "\xf4\x90\x80\x80", "\xe0\x80\xaf", "\xff"})
    EXPECT_FALSE(is_utf8(bad)) << bad;
  EXPECT_EQ(utf8_replaced("caf\xe9!"), "caf\xef\xbf\xbd!");
  // Each stray byte gets its own U+FFFD, so two bytes give two marks.
  EXPECT_EQ(utf8_replaced("\xe2\x82"), "\xef\xbf\xbd\xef\xbf\xbd");  // a cut sequence
  EXPECT_TRUE(is_utf8(utf8_replaced("\xc0\xaf\xed\xa0\x80 \xc3\xa9")));
}

}  // namespace
}  // namespace ovrin::formats
