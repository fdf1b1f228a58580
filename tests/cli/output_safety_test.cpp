// What the command does to the files and streams around it, run as a
// process: a write that fails leaves the old file as it was, standard
// output that cannot be written is an error, and the samples are never
// the file the rows go to, whatever name or redirection reaches it. The
// process loads LAPACK only when a learning command calls it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_testing.h"
#include "formats/number_text.h"

namespace ovrin::cli::testing {
namespace {

struct ProcessResult {
  int status;  // the exit status; 128 + n when killed by signal n
  std::string err;
};

// Runs `command` with bash in `folder`; "OVRIN" in it names the program.
ProcessResult shell(const std::string &folder, std::string command) {
  for (auto at = command.find("OVRIN"); at != std::string::npos; at = command.find("OVRIN"))
    command.replace(at, 5, std::string("'") + OVRIN_CLI_PROGRAM + "'");
  const std::string script = folder + "/../" + std::filesystem::path(folder).filename().string() + ".sh";
  const std::string err = script + ".err";
  std::ofstream(script) << command << "\n";
  const std::string line = "cd '" + folder + "' && bash '" + script + "' 2>'" + err + "'";
  const int raw = std::system(line.c_str());
  const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  std::string text = read_file(err);
  std::filesystem::remove(err);
  std::filesystem::remove(script);
  return {status, text};
}

// A folder of its own, removed with everything in it when the test ends.
struct Folder {
  std::string path;
  explicit Folder(const std::string &name) : path(temp_path(name)) {
    std::filesystem::create_directories(path);
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &e : std::filesystem::directory_iterator(path))
      found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
};

TEST(OutputSafety, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
  const std::string tipper = example("tipper.json");
  // Every command that writes -o, each output larger than the size limit.
  const std::vector<std::string> commands = {
      "eval " + tipper + " --grid 11", "eval " + tipper + " samples.csv --chunk-rows 7",
      "encode " + tipper, "plot " + tipper, "convert " + tipper + " keep.txt --to fis"};
  for (const auto &c : commands) {
    SCOPED_TRACE(c);
    Folder folder("failed_write");
    std::string samples;
    for (int k = 0; k < 60; ++k) samples += std::to_string(k % 10) + " 3\n";
    std::ofstream(folder.path + "/samples.csv") << samples;
    std::ofstream(folder.path + "/keep.txt") << "old contents\n";
    chmod((folder.path + "/keep.txt").c_str(), 0640);
    const bool to_output = c.rfind("convert", 0) != 0;
    const ProcessResult r =
        shell(folder.path, "prlimit --fsize=200 OVRIN " + c + (to_output ? " -o keep.txt" : ""));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("keep.txt: cannot be written: File too large"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(folder.path + "/keep.txt"), "old contents\n");
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"keep.txt", "samples.csv"}));
  }
}

TEST(OutputSafety, AReplacedFileKeepsItsModeAndALinkKeepsPointingAtIt) {
  Folder folder("replaced");
  const std::string target = folder.path + "/rows.csv";
  std::ofstream(target) << "old\n";
  chmod(target.c_str(), 0640);
  std::filesystem::create_symlink("rows.csv", folder.path + "/link.csv");
  EXPECT_EQ(ovrin({"eval", example("tipper.json"), "--grid", "2", "-o", folder.path + "/link.csv"})
                .status,
            0);
  EXPECT_EQ(read_file(target), ovrin({"eval", example("tipper.json"), "--grid", "2"}).out);
  EXPECT_TRUE(std::filesystem::is_symlink(folder.path + "/link.csv"));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(OutputSafety, StandardOutputThatCannotBeWrittenIsAnError) {
  Folder folder("full");
  const std::string tipper = example("tipper.json");
  const std::vector<std::string> commands = {"help", "eval --help", "demo",
                                             "eval " + tipper + " --grid 3", "encode " + tipper,
                                             "check " + tipper};
  for (const auto &c : commands) {
    const ProcessResult r = shell(folder.path, "OVRIN " + c + " > /dev/full");
    EXPECT_EQ(r.status, 1) << c;
    EXPECT_NE(r.err.find("standard output: cannot be written"), std::string::npos) << c << r.err;
  }
  // A reader that stops early ends the command as it ends any stage of a
  // pipe; where the pipe signal is ignored, the broken pipe is an error.
  const std::string grid = "OVRIN eval " + tipper + " --grid 300 | head -c 10 >/dev/null";
  EXPECT_EQ(shell(folder.path, grid + "; exit ${PIPESTATUS[0]}").status, 128 + SIGPIPE);
  const ProcessResult ignored = shell(folder.path, "trap \"\" PIPE; " + grid + "; exit ${PIPESTATUS[0]}");
  EXPECT_EQ(ignored.status, 1);
  EXPECT_NE(ignored.err.find("standard output: cannot be written"), std::string::npos) << ignored.err;
}

TEST(OutputSafety, TheSamplesAreNeverTheFileTheRowsGoTo) {
  const std::string samples = "1 2\n3 4\n";
  const std::string tipper = example("tipper.json");
  const std::vector<std::string> commands = {
      "OVRIN eval " + tipper + " - -o self.csv < self.csv",
      "OVRIN eval " + tipper + " - < self.csv >> self.csv",
      "OVRIN eval " + tipper + " self.csv >> self.csv",
      "OVRIN eval " + tipper + " self.csv -o hard.csv",
      "OVRIN eval " + tipper + " - -o ./sub/../self.csv < hard.csv",
  };
  for (const auto &c : commands) {
    SCOPED_TRACE(c);
    Folder folder("self");
    std::filesystem::create_directories(folder.path + "/sub");
    std::ofstream(folder.path + "/self.csv") << samples;
    std::filesystem::create_hard_link(folder.path + "/self.csv", folder.path + "/hard.csv");
    const ProcessResult r = shell(folder.path, c);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("the output file is the samples file"), std::string::npos) << r.err;
    EXPECT_EQ(read_file(folder.path + "/self.csv"), samples);
  }
  // Reading and writing a terminal or /dev/null at once loses nothing.
  Folder folder("devices");
  EXPECT_EQ(shell(folder.path, "OVRIN eval " + tipper + " - -o /dev/null < /dev/null").status, 0);
}

// The program is linked without LAPACK and loads it on the first call;
// the tests' own command, linked with it, writes the same files.
TEST(OutputSafety, LearningCommandsLoadLapackWhenTheyCallIt) {
  std::string data;
  for (int i = 0; i <= 8; ++i)
    for (int j = 0; j <= 8; ++j)
      data += formats::format_real(i / 4.0) + "," + formats::format_real(j / 4.0) + "," +
              formats::format_real(std::sin(i / 2.0) + j * j / 32.0) + "\n";
  Folder process("lapack_process"), in_process("lapack_in_process");
  for (const Folder *f : {&process, &in_process}) std::ofstream(f->path + "/data.csv") << data;
  const ProcessResult r = shell(
      process.path,
      "OVRIN fcm data.csv --clusters 3 --gustafson-kessel -o gk.txt && "  // dpotrf_
      "OVRIN genfis data.csv -o initial.json --mfs 2 && "
      "OVRIN train initial.json data.csv --epochs 2 -o trained.json >/dev/null");  // dgelsd_
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string at = in_process.path + "/";
  ASSERT_EQ(ovrin({"fcm", at + "data.csv", "--clusters", "3", "--gustafson-kessel", "-o",
                   at + "gk.txt"}).status, 0);
  ASSERT_EQ(ovrin({"genfis", at + "data.csv", "-o", at + "initial.json", "--mfs", "2"}).status, 0);
  ASSERT_EQ(ovrin({"train", at + "initial.json", at + "data.csv", "--epochs", "2", "-o",
                   at + "trained.json"}).status, 0);
  for (const char *name : {"gk.txt", "trained.json"}) {
    EXPECT_FALSE(read_file(at + name).empty()) << name;
    EXPECT_EQ(read_file(process.path + "/" + name), read_file(at + name)) << name;
  }
}

}  // namespace
}  // namespace ovrin::cli::testing
