// The bounds every reader puts on what a file may make it take (a system
// file's size, a sample line's length), their settings, and the messages
// that quote a file's text without passing its control bytes to a terminal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "formats/fis_system.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/samples.h"

namespace ovrin::formats {
namespace {

// Sets an environment variable for one test.
class Setting {
 public:
  // Keeps the pointer and not a copy of the name, so the name must outlive the object, as a string
  // literal does. An earlier value is overwritten.
  Setting(const char *name, const char *value) : name_(name) { setenv(name, value, 1); }
  // Leaves the variable unset, so code after the scope runs with the default limit.
  ~Setting() { unsetenv(name_); }
  // A copy would unset the variable when it dies, while the first object still counts on it.
  Setting(const Setting &) = delete;
  Setting &operator=(const Setting &) = delete;

 private:
  const char *name_;
};

// The process id keeps test programs that run at the same time from sharing a file. The temporary
// stream is closed at the end of its statement, so the text is on disk before the path is
// returned.
std::string temp_file(const std::string &name, const std::string &text) {
  const std::string path = ::testing::TempDir() + "ovrin_limits_" + std::to_string(getpid()) + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Gives readers with different result types one signature; the results are dropped, as these tests
// look at the refusal.
struct Reader {
  const char *name;
  std::function<void(const std::string &)> read;
};

const Reader kReaders[] = {
    {"json", [](const std::string &path) { read_system_json(path); }},
    {"fis", [](const std::string &path) { read_system_fis(path); }},
    {"samples", [](const std::string &path) { read_samples_file(path); }},
};

// Returns the message of the error. If the file is accepted, it records a failure and returns an
// empty string, so the caller's searches fail too but its loop goes on.
std::string refusal(const Reader &reader, const std::string &path) {
  try {
    reader.read(path);
  } catch (const FormatError &e) {
    return e.what();
  }
  ADD_FAILURE() << reader.name << " accepted " << path;
  return "";
}

// /dev/zero has no end and no line break, so a reader must count while it reads. For the sample
// reader it is a single endless line, which is why its line limit applies.
TEST(ReadLimits, AnEndlessFileIsRefusedAtTheLimitNamingTheSetting) {
  const Setting system("OVRIN_SYSTEM_FILE_BYTES", "4096");
  const Setting line("OVRIN_SAMPLE_LINE_BYTES", "4096");
  for (const Reader &r : kReaders) {
    const std::string what = refusal(r, "/dev/zero");
    EXPECT_NE(what.find("/dev/zero"), std::string::npos) << r.name << ": " << what;
    EXPECT_NE(what.find("4096 bytes"), std::string::npos) << r.name << ": " << what;
    // The std::string makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    EXPECT_NE(what.find(r.name == std::string("samples") ? "OVRIN_SAMPLE_LINE_BYTES"
                                                         : "OVRIN_SYSTEM_FILE_BYTES"),
              std::string::npos)
        << what;
  }
}

TEST(ReadLimits, SettingsRaiseAndLowerTheLimits) {
  const std::string system = temp_file("sys.json", "{\"type\": \"m\"}\n");
  const std::string samples = temp_file("s.csv", "1,2\n3,4\n");
  {
    // The file holds 14 bytes with its line end, four more than allowed.
    const Setting low("OVRIN_SYSTEM_FILE_BYTES", "10");
    EXPECT_THROW(read_system_json(system), FormatError);
    EXPECT_THROW(parse_system_fis("[System]\n", "text"), FormatError);  // text in memory too
  }
  {
    // A line of exactly the limit passes, and its line end is not counted.
    const Setting low("OVRIN_SAMPLE_LINE_BYTES", "3");
    EXPECT_EQ(read_samples_file(samples).rows, 2);  // "1,2" is 3 bytes
    // Overrides the value set by "low", which is still in scope. Both destructors unset the same
    // variable, which does no harm.
    const Setting lower("OVRIN_SAMPLE_LINE_BYTES", "2");
    const std::string what = refusal(kReaders[2], samples);
    EXPECT_NE(what.find(":1: line longer than 2 bytes"), std::string::npos) << what;
  }
  // Both settings are gone by now, so the very file refused above is read under the default limit.
  EXPECT_NO_THROW(read_system_json(system));
  // The setting must be a plain whole number within bounds: zero, a sign, an exponent, a trailing
  // blank or a huge value is refused. The message starts with the variable's name, as the fault is
  // not in the file.
  for (const char *bad : {"0", "-1", "1e6", "12 ", "99999999999999"}) {
    const Setting setting("OVRIN_SYSTEM_FILE_BYTES", bad);
    const std::string what = refusal(kReaders[0], system);
    EXPECT_EQ(what.rfind("OVRIN_SYSTEM_FILE_BYTES: expected a number of bytes", 0), 0u) << what;
  }
}

// On Linux a folder can be opened like a file and fails only when it is read, so a successful open
// proves nothing.
TEST(ReadLimits, AFolderIsRefusedAsSuch) {
  for (const Reader &r : kReaders) {
    const std::string what = refusal(r, "/");
    EXPECT_NE(what.find("/: "), std::string::npos) << r.name << ": " << what;
  }
}

TEST(ReadLimits, MessagesQuoteTheFilesTextWithoutItsControlBytes) {
  struct Case {
    const char *what;
    std::function<void()> read;
    const char *quoted;  // how the message shows the bytes
  };
  // Holds a sequence that sets a terminal's title, ended by BEL, and one that clears the screen.
  const std::string escape = "\x1b]0;owned\x07\x1b[2J";
  const std::string nul("x\0y", 3);
  // Valid settings up to the count of inputs, so that the broken NumInputs is what gets refused.
  const std::string fis_head =
      "[System]\nType='sugeno'\nAndMethod='min'\nOrMethod='max'\nImpMethod='prod'\n"
      "AggMethod='sum'\nDefuzzMethod='wtaver'\n";
  const Case cases[] = {
      {"json syntax", [&] { parse_system_json("{\"type\": \x9b\xff}", "s.json"); }, "last read: '\"type\": \\x9b'"},
      {"json key", [&] { parse_system_json("{\"\\u001b[2J\": 1, \"\\u001b[2J\": 2}", "s.json"); }, "\\x1b[2J"},
      {"fis method", [&] { parse_system_fis("[System]\nType='" + escape + "'\n", "s.fis"); }, "\\x1b]0;owned\\x07"},
      {"fis count", [&] { parse_system_fis(fis_head + "NumInputs=" + nul + "\n", "s.fis"); }, "x\\x00y"},
      {"fis section", [&] { parse_system_fis("[" + escape + "]\n", "s.fis"); }, "\\x1b"},
      {"fis key", [&] { parse_system_fis("[System]\n" + escape + "=1\n" + escape + "=2\n", "s.fis"); }, "\\x1b"},
      {"sample", [&] { parse_samples("1," + escape + "\n", "s.csv"); }, "\\x1b"},
      {"sample nul", [&] { parse_samples("1 " + nul + "\n", "s.csv"); }, "x\\x00y"},
      {"long value", [&] { parse_samples("1," + std::string(100000, 'x') + "\n", "s.csv"); }, "xxx..."},
  };
  for (const Case &c : cases) {
    try {
      c.read();
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const FormatError &e) {
      const std::string what = e.what();
      // The character must be unsigned: where char is signed, bytes from 0x80 up would be negative
      // and fail. Line breaks are excluded too, so a message stays on one line.
      for (unsigned char ch : what) EXPECT_GE(ch, 0x20) << c.what << ": " << what;
      // Bounds the whole message, which matters for the value of 100000 characters.
      EXPECT_LT(what.size(), 400u) << c.what;
      EXPECT_NE(what.find(c.quoted), std::string::npos) << c.what << ": " << what;
    }
  }
}

}  // namespace
}  // namespace ovrin::formats
