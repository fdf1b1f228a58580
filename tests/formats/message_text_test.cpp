// Text from files as messages and XML outputs may carry it.
#include <gtest/gtest.h>

#include <string>

#include "formats/message_text.h"
#include "formats/utf8_text.h"

namespace ovrin::formats {
namespace {

TEST(MessageText, EscapesWhatATerminalWouldActOnAndKeepsUtf8) {
  struct Case {
    std::string text;
    const char *shown;
  };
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

TEST(Utf8Text, ReplacesEveryByteThatStartsNoSequence) {
  EXPECT_TRUE(is_utf8("caf\xc3\xa9 \xf4\x8f\xbf\xbf"));
  for (const char *bad : {"caf\xe9", "\xc3", "\xf4\x90\x80\x80", "\xe0\x80\xaf", "\xff"})
    EXPECT_FALSE(is_utf8(bad)) << bad;
  EXPECT_EQ(utf8_replaced("caf\xe9!"), "caf\xef\xbf\xbd!");
  EXPECT_EQ(utf8_replaced("\xe2\x82"), "\xef\xbf\xbd\xef\xbf\xbd");  // a cut sequence
  EXPECT_TRUE(is_utf8(utf8_replaced("\xc0\xaf\xed\xa0\x80 \xc3\xa9")));
}

}  // namespace
}  // namespace ovrin::formats
