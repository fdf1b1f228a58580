// ovrin eval on samples from a file or standard input reads them a chunk at
// a time. Whatever the chunk size, the output is that of one evalfls call on
// every sample; a malformed line stops the command after the rows before it
// are written.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli_testing.h"
#include "formats/format_error.h"
#include "formats/json_system.h"
#include "formats/number_text.h"
#include "formats/samples.h"
#include "formats/sample_stream.h"
#include "support/host_testing.h"

namespace ovrin::cli::testing {
namespace {

using host::Value;
using formats::SampleChunk;
using formats::SampleStream;

// `rows` samples of a two-input system over [0, 10]^2, some on membership
// breakpoints, in no pattern that a chunk size could line up with.
std::vector<std::vector<double>> two_input_samples(int rows) {
  std::vector<std::vector<double>> samples;
  for (int s = 0; s < rows; ++s)
    samples.push_back({static_cast<double>((s * 37) % 101) / 10.0,
                       static_cast<double>((s * 53 + 7) % 101) / 10.0});
  return samples;
}

std::string csv_of(const std::vector<std::vector<double>> &samples, std::size_t first = 0,
                   std::size_t last = std::string::npos) {
  std::string text;
  for (std::size_t s = first; s < std::min(last, samples.size()); ++s)
    text += formats::format_real(samples[s][0]) + "," + formats::format_real(samples[s][1]) + "\n";
  return text;
}

// What the command must print: one evalfls call on every sample at once,
// through the host, each row as the shortest round-trip decimals.
std::string expected_rows(const std::vector<std::vector<double>> &samples,
                          const std::string &system_file, std::vector<Value> extra, bool firing,
                          std::size_t last = std::string::npos) {
  const auto rows = std::min(last, samples.size());
  std::vector<double> column_major(2 * rows);
  for (std::size_t s = 0; s < rows; ++s) {
    column_major[s] = samples[s][0];
    column_major[rows + s] = samples[s][1];
  }
  std::vector<Value> args{Value::real(static_cast<int>(rows), 2, column_major),
                          formats::read_system_json(system_file)};
  for (auto &v : extra) args.push_back(std::move(v));
  const host::CallResult r = ovrin::testing::call("evalfls", std::move(args), firing ? 2 : 1);
  EXPECT_TRUE(ovrin::testing::succeeded(r));
  if (!r.ok()) return "";
  std::string text;
  for (int s = 0; s < static_cast<int>(rows); ++s) {
    std::vector<double> line;
    for (int o = 0; o < r.output(0).cols(); ++o) line.push_back(r.output(0).at(s, o));
    if (firing)
      for (int k = 0; k < r.output(1).cols(); ++k) line.push_back(r.output(1).at(s, k));
    for (std::size_t k = 0; k < line.size(); ++k)
      text += (k ? "," : "") + formats::format_real(line[k]);
    text += "\n";
  }
  return text;
}

TEST(EvalStream, EveryChunkSizeWritesWhatOneCallOnTheWholeInputGives) {
  const auto samples = two_input_samples(103);
  // A names line, comments and blank lines between samples, which the
  // chunks must neither count nor lose.
  std::string input = "service,food\n";
  for (std::size_t s = 0; s < samples.size(); ++s) {
    if (s % 17 == 3) input += "# a comment\n\n";
    input += csv_of(samples, s, s + 1);
  }
  const std::string file = write_file("stream_samples.csv", input);
  struct Case {
    std::string system;
    std::vector<std::string> options;
    std::vector<Value> extra;  // evalfls's third argument
    bool firing;
    std::string header;
  };
  const Case cases[] = {
      {"tipper.json", {}, {}, false, ""},
      {"tipper.json", {"--firing", "--header"}, {}, true, "tip,rule1,rule2,rule3,rule4\n"},
      {"tipper.json", {"--resolution", "101"}, {Value::scalar(101)}, false, ""},
      {"sugeno.json", {"--firing"}, {}, true, ""},
  };
  for (const auto &c : cases) {
    const std::string expected =
        c.header + expected_rows(samples, example(c.system), c.extra, c.firing);
    ASSERT_FALSE(expected.empty());
    for (const std::string chunk : {"1", "2", "7", "102", "103", "104", ""}) {
      std::vector<std::string> args{"eval", example(c.system), "-"};
      args.insert(args.end(), c.options.begin(), c.options.end());
      if (!chunk.empty()) args.insert(args.end(), {"--chunk-rows", chunk});
      const CommandResult from_stdin = ovrin(args, input);
      EXPECT_EQ(from_stdin.status, 0) << from_stdin.err;
      EXPECT_EQ(from_stdin.out, expected) << c.system << " chunk " << chunk;
      args[2] = file;
      EXPECT_EQ(ovrin(args).out, expected) << c.system << " chunk " << chunk << " from a file";
    }
  }
}

// Sets OVRIN_THREADS for one test.
class ThreadSetting {
 public:
  explicit ThreadSetting(const char *value) { setenv("OVRIN_THREADS", value, 1); }
  ~ThreadSetting() { unsetenv("OVRIN_THREADS"); }
  ThreadSetting(const ThreadSetting &) = delete;
  ThreadSetting &operator=(const ThreadSetting &) = delete;
};

// Enough samples that their lines are parsed, and their rows printed, in
// several pieces at once: the rows, and the first bad line's message, are
// those of one evalfls call and of one thread.
TEST(EvalStream, PiecesParsedAndPrintedOnSeveralThreadsJoinInOrder) {
  const auto samples = two_input_samples(9000);
  const std::string tipper = example("tipper.json");
  struct Case {
    std::size_t bad_line;  // 0: none; else the line replaced by "1,x"
    std::vector<std::string> options;
    bool firing;
  };
  const Case cases[] = {
      {0, {"--firing"}, true},
      {0, {"--chunk-rows", "5000"}, false},
      {100, {}, false},
      {8500, {"--firing"}, true},
  };
  for (const auto &c : cases) {
    std::string input;
    for (std::size_t s = 0; s < samples.size(); ++s)
      input += s + 1 == c.bad_line ? std::string("1,x\n") : csv_of(samples, s, s + 1);
    const std::size_t good = c.bad_line == 0 ? samples.size() : c.bad_line - 1;
    const std::string expected = expected_rows(samples, tipper, {}, c.firing, good);
    std::vector<std::string> args{"eval", tipper, "-"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    for (const char *threads : {"1", "4"}) {
      const ThreadSetting setting(threads);
      const CommandResult r = ovrin(args, input);
      EXPECT_EQ(r.status, c.bad_line == 0 ? 0 : 1) << r.err;
      EXPECT_TRUE(r.out == expected) << "bad line " << c.bad_line << ", " << threads << " threads";
      if (c.bad_line != 0) {
        EXPECT_EQ(r.err, "ovrin eval: standard input:" + std::to_string(c.bad_line) +
                             ": value 2 is not a number: \"x\"\n");
      }
    }
  }
}

// Serves its text one line per read and notes, for every line, how many
// rows the command had written when the line was first asked for.
class LineByLine : public std::streambuf {
 public:
  LineByLine(std::vector<std::string> lines, const std::ostringstream &out)
      : lines_(std::move(lines)), out_(out) {}
  std::vector<std::size_t> rows_written_before;

 protected:
  int_type underflow() override {
    if (next_ == lines_.size()) return traits_type::eof();
    const std::string written = out_.str();
    rows_written_before.push_back(static_cast<std::size_t>(
        std::count(written.begin(), written.end(), '\n')));
    current_ = lines_[next_++];
    setg(current_.data(), current_.data(), current_.data() + current_.size());
    return traits_type::to_int_type(current_[0]);
  }

 private:
  std::vector<std::string> lines_;
  const std::ostringstream &out_;
  std::size_t next_ = 0;
  std::string current_;
};

TEST(EvalStream, EachChunksRowsAreWrittenBeforeTheNextChunkIsRead) {
  const auto samples = two_input_samples(10);
  std::vector<std::string> lines;
  for (std::size_t s = 0; s < samples.size(); ++s) lines.push_back(csv_of(samples, s, s + 1));
  std::ostringstream out;
  std::ostringstream err;
  LineByLine source(lines, out);
  std::istream in(&source);
  const int status =
      run({"eval", example("tipper.json"), "-", "--chunk-rows", "3"}, &libovrin_, in, out, err);
  ASSERT_EQ(status, 0) << err.str();
  EXPECT_EQ(out.str(), expected_rows(samples, example("tipper.json"), {}, false));
  // Line k is asked for once the chunks wholly before it are written.
  const std::vector<std::size_t> expected{0, 0, 0, 3, 3, 3, 6, 6, 6, 9};
  EXPECT_EQ(source.rows_written_before, expected);
}

TEST(EvalStream, AMalformedLineStopsAfterTheRowsBeforeItAreWritten) {
  const auto samples = two_input_samples(9);
  const std::string tipper = example("tipper.json");
  struct Case {
    std::size_t good_rows;  // samples before the bad line
    std::string bad_line;
    int line_number;
    std::string message;
  };
  const Case cases[] = {
      {0, "1,x", 1, "value 2 is not a number: \"x\""},
      {4, "1,2,3", 5, "3 values where earlier lines have 2"},
      {6, "4", 7, "1 values where earlier lines have 2"},
      {9, ",", 10, "value 1 is not a number: \"\""},
  };
  for (const auto &c : cases) {
    const std::string input =
        csv_of(samples, 0, c.good_rows) + c.bad_line + "\n" + csv_of(samples, c.good_rows);
    const std::string rows =
        c.good_rows == 0 ? "" : expected_rows(samples, tipper, {}, false, c.good_rows);
    for (const std::string chunk : {"1", "4", "65536"}) {
      const CommandResult r = ovrin({"eval", tipper, "-", "--chunk-rows", chunk}, input);
      EXPECT_EQ(r.status, 1) << c.bad_line << " chunk " << chunk;
      EXPECT_EQ(r.out, rows) << c.bad_line << " chunk " << chunk;
      EXPECT_EQ(r.err, "ovrin eval: standard input:" + std::to_string(c.line_number) + ": " +
                           c.message + "\n");
    }
    // Into a file, the same rows; from a file, the file's name.
    const std::string out_file = temp_path("stream_partial.csv");
    const std::string in_file = write_file("stream_bad.csv", input);
    const CommandResult r = ovrin({"eval", tipper, in_file, "--chunk-rows", "4", "-o", out_file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(read_file(out_file), rows);
    EXPECT_EQ(exists(out_file), !rows.empty()) << "no row, no file";
    EXPECT_NE(r.err.find(in_file + ":" + std::to_string(c.line_number) + ": "), std::string::npos)
        << r.err;
  }
}

TEST(EvalStream, InputWithoutSamplesStillChecksTheSystem) {
  const std::string tipper = example("tipper.json");
  for (const std::string input : {"", "\n\n", "# only a comment\n", "service,food\n"}) {
    EXPECT_EQ(ovrin({"eval", tipper, "-"}, input).out, "");
    const CommandResult header = ovrin({"eval", tipper, "-", "--header", "--firing"}, input);
    EXPECT_EQ(header.status, 0) << header.err;
    EXPECT_EQ(header.out, "tip,rule1,rule2,rule3,rule4\n");
  }
  const std::string empty_out = temp_path("stream_empty.csv");
  EXPECT_EQ(ovrin({"eval", tipper, "-", "-o", empty_out}, "").status, 0);
  EXPECT_TRUE(exists(empty_out));
  EXPECT_EQ(read_file(empty_out), "");

  // The system and the resolution are judged before any sample is read:
  // with no sample, or ahead of a malformed first line.
  const std::string bad_system =
      write_file("stream_bad_tnorm.json", [&] {
        std::string text = read_file(tipper);
        text.replace(text.find("\"TNorm\": \"min\""), 14, "\"TNorm\": \"mix\"");
        return text;
      }());
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const Case cases[] = {
      {{"eval", bad_system, "-"}, "", "Unknow TNorm class."},
      {{"eval", bad_system, "-"}, "1,x\n", "Unknow TNorm class."},
      {{"eval", tipper, "-", "--resolution", "0.5"}, "", "The third parameter must be a vector with integers."},
      {{"eval", tipper, "-", "--chunk-rows", "1"}, "1,2,3\n4,5,6\n", "Invalid size of input."},
  };
  for (const auto &c : cases) {
    const CommandResult r = ovrin(c.args, c.input);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.out, "") << c.message;
    EXPECT_EQ(r.err, "ovrin eval: " + c.message + "\n");
  }
}

TEST(EvalStream, UsageErrorsExitWithTwoAndWriteNothing) {
  const std::string tipper = example("tipper.json");
  const std::string samples = write_file("stream_in_place.csv", "1,2\n3,4\n");
  struct Case {
    std::vector<std::string> args;
    const char *fragment;
  };
  const Case cases[] = {
      {{"eval", tipper, "-", "--chunk-rows", "0"}, "--chunk-rows takes a whole number from 1"},
      {{"eval", tipper, "-", "--chunk-rows", "2147483648"}, "--chunk-rows takes a whole number"},
      // A chunk is one host matrix: more rows than the stack holds are
      // refused before any is read.
      {{"eval", tipper, "-", "--chunk-rows", std::to_string(host::Host::stack_capacity() / 2 + 1)},
       "--chunk-rows takes a whole number"},
      {{"eval", tipper, "-", "--chunk-rows", "1e3"}, "not \"1e3\""},
      {{"eval", tipper, "--grid", "3", "--chunk-rows", "4"}, "not with --grid"},
      // Rows written over the samples being read would cut them short.
      {{"eval", tipper, samples, "-o", samples}, "the output file is the samples file"},
  };
  for (const auto &c : cases) {
    const CommandResult r = ovrin(c.args, "1,2\n");
    EXPECT_EQ(r.status, 2) << c.fragment;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
  }
  EXPECT_EQ(read_file(samples), "1,2\n3,4\n");
}

// The chunked reader follows the whole-text reader line for line: the same
// samples, or the same message.
TEST(EvalStream, ChunkedReaderAgreesWithTheWholeTextReader) {
  const char *texts[] = {
      "",
      "a,b\n1,2\n3,4",
      "x y z\n1 2 3\n",
      "1\t2\r\n3 4\r\n",
      "# c\n\n  1 , 2  \n+3,-4e2\nnan,inf\n",
      "1,2\n1e999,-1e-999\n",
      "1,2\na,b\n",
      "a,b\n1,2,3\n",
      "1,2\n3\n",
      "1,,2\n",
      "0x10,1\n",
      "1 2\n3,4\n",
      "a,1\n",
  };
  for (const char *text : texts) {
    std::string whole_error;
    formats::SampleMatrix whole;
    try {
      whole = formats::parse_samples(text, "in");
    } catch (const formats::FormatError &e) {
      whole_error = e.what();
    }
    for (const std::int64_t chunk_rows : {1, 2, 100}) {
      std::istringstream in(text);
      SampleStream stream(in, "in");
      SampleChunk chunk;
      std::vector<double> rows;  // row-major
      std::int64_t cols = 0;
      std::string error;
      try {
        while (stream.read(chunk_rows, chunk) > 0) {
          rows.insert(rows.end(), chunk.row_major.begin(), chunk.row_major.end());
          cols = chunk.cols;
        }
      } catch (const formats::FormatError &e) {
        error = e.what();
      }
      EXPECT_EQ(error, whole_error) << text;
      if (!whole_error.empty()) continue;
      ASSERT_EQ(static_cast<std::int64_t>(rows.size()), whole.rows * whole.cols) << text;
      if (whole.rows > 0) {
        EXPECT_EQ(cols, whole.cols) << text;
      }
      for (std::int64_t i = 0; i < whole.rows; ++i) {
        for (std::int64_t j = 0; j < whole.cols; ++j) {
          const double a = rows[static_cast<std::size_t>(i * whole.cols + j)];
          const double b = whole.column_major[static_cast<std::size_t>(j * whole.rows + i)];
          EXPECT_TRUE(a == b || (a != a && b != b)) << text << " (" << i << "," << j << ")";
        }
      }
    }
  }
}

}  // namespace
}  // namespace ovrin::cli::testing
