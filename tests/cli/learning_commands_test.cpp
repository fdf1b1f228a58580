// From a data file to a trained system with the commands: the errors train
// prints are what eval then computes from the file it wrote, and failures
// write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_testing.h"

namespace ovrin::cli {
namespace {

using namespace testing;

// z = sin(2x) + y^2 / 2 on a grid of [0, 2]^2: inputs, then the target.
std::string surface_data(int steps, double offset) {
  std::ostringstream s;
  // Seventeen significant digits restore any double exactly, so the tests read the very targets
  // that train reads.
  s.precision(17);
  // Both ends are included, so 10 steps give 11 * 11 = 121 rows.
  for (int i = 0; i <= steps; ++i)
    for (int j = 0; j <= steps; ++j) {
      const double x = offset + 2.0 * i / steps, y = offset + 2.0 * j / steps;
      s << x << "," << y << "," << std::sin(2 * x) + 0.5 * y * y << "\n";
    }
  return s.str();
}

// Every line must hold a number in the chosen column, because std::stod throws on other text; a
// header has to be removed before the call.
std::vector<double> column(const std::string &csv, std::size_t index) {
  std::vector<double> v;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    for (std::size_t k = 0; k < index; ++k) line.erase(0, line.find(',') + 1);
    v.push_back(std::stod(line.substr(0, line.find(','))));
  }
  return v;
}

// Adds the squares in sample order because the result is compared for equality, and floating-point
// sums depend on their order. `b` needs at least as many values as `a`.
double rmse(const std::vector<double> &a, const std::vector<double> &b) {
  double sum = 0.0;
  for (std::size_t k = 0; k < a.size(); ++k) sum += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(sum / static_cast<double>(a.size()));
}

TEST(LearningCommands, TrainedSystemEvaluatesToTheErrorsTrainReported) {
  const std::string data = write_file("surface.csv", surface_data(10, 0.0));
  // eval is given inputs only, so the target after the last comma is cut off: "0,1,0.5" becomes
  // "0,1".
  const std::string inputs = write_file("surface_inputs.csv", [&] {
    std::string text;
    std::istringstream in(read_file(data));
    for (std::string line; std::getline(in, line);) text += line.substr(0, line.rfind(',')) + "\n";
    return text;
  }());
  // The start is JSON and the result FIS, so the equality below also requires the FIS file to
  // carry the trained parameters without loss.
  const std::string initial = temp_path("initial.json"), trained = temp_path("trained.fis");
  ASSERT_EQ(ovrin({"genfis", data, "-o", initial, "--mfs", "3"}).status, 0);
  const CommandResult t = ovrin({"train", initial, data, "--epochs", "15", "-o", trained});
  ASSERT_EQ(t.status, 0) << t.err;
  const auto at = t.out.find("training RMSE ");
  ASSERT_NE(at, std::string::npos) << t.out;
  // The searched text "training RMSE " is 14 characters long; std::stod reads the number after it
  // and stops where it ends.
  const double reported = std::stod(t.out.substr(at + 14));

  const CommandResult e = ovrin({"eval", trained, inputs});
  ASSERT_EQ(e.status, 0) << e.err;
  // The root mean square of the written system's outputs, summed in sample
  // order: the very double train printed.
  EXPECT_EQ(rmse(column(e.out, 0), column(read_file(data), 2)), reported) << t.out;
  // The equality above would hold for a badly fitted system too; this bound shows that the
  // training brought the error down to a useful level.
  EXPECT_LT(reported, 0.05);
}

// The points of every polyline in an SVG page, in page order.
std::vector<std::vector<std::pair<double, double>>> polylines(const std::string &svg) {
  std::vector<std::vector<std::pair<double, double>>> lines;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    // Skips the 8 characters of points=" to reach the first coordinate; the list runs up to the
    // closing quote.
    const std::size_t from = svg.find("points=\"", at) + 8;
    std::istringstream points(svg.substr(from, svg.find('"', from) - from));
    std::vector<std::pair<double, double>> line;
    double x, y;
    char comma;
    while (points >> x >> comma >> y) line.emplace_back(x, y);
    lines.push_back(std::move(line));
  }
  return lines;
}

TEST(LearningCommands, PlotDrawsTheHistoriesAndTheTermsBeforeAndAfter) {
  const std::string data = write_file("plot_train.csv", surface_data(8, 0.0));
  // Seven steps with an offset of 0.1 give 64 points from 0.1 to 2.1, none of them on the training
  // grid, so the validation error is measured on samples the training has not seen.
  const std::string check = write_file("plot_check.csv", surface_data(7, 0.1));
  const std::string initial = temp_path("plot_initial.json"), svg = temp_path("training.svg"),
                    history = temp_path("plot_history.csv");
  ASSERT_EQ(ovrin({"genfis", data, "-o", initial, "--mfs", "3"}).status, 0);
  const CommandResult t = ovrin({"train", initial, data, "--epochs", "12", "--validation", check,
                                 "-o", temp_path("plot_trained.json"), "--history", history,
                                 "--plot", svg});
  ASSERT_EQ(t.status, 0) << t.err;
  const std::string page = read_file(svg);
  for (const char *title : {"errors by epoch", "step size by epoch", "input 1 before: input1",
                            "input 2 after: input2"})
    EXPECT_NE(page.find(title), std::string::npos) << title;
  const std::string png = temp_path("training.png");
  // A shell that cannot find rsvg-convert also returns a nonzero status, so this test needs the
  // program installed.
  EXPECT_EQ(std::system(("rsvg-convert '" + svg + "' -o '" + png + "' 2>&1").c_str()), 0)
      << "not a well-formed page";

  // Training error, validation error and step size, one point an epoch, each
  // the history's column drawn on a linear scale (the page rounds to 0.01).
  const auto lines = polylines(page);
  ASSERT_EQ(lines.size(), 3u + 2 * 2 * 3) << "three curves by epoch, three terms per input twice";
  const std::string csv = read_file(history);
  // Removes the header line, which `column` could not convert to numbers.
  const std::string body = csv.substr(csv.find('\n') + 1);
  for (std::size_t curve = 0; curve < 3; ++curve) {
    SCOPED_TRACE(curve);
    // Column 0 is skipped, so curves 0, 1 and 2 are compared with columns 1, 2 and 3 of the
    // history.
    const std::vector<double> values = column(body, curve + 1);
    const auto &points = lines[curve];
    ASSERT_EQ(points.size(), 12u);
    // The first and last points fix the linear scale, so the test needs no knowledge of the page
    // layout or of the downward y axis. The first and last values have to differ. Those two points
    // then match by construction, and the ten between them are the real check.
    const double scale = (points.back().second - points.front().second) / (values.back() - values.front());
    // Rounding to 0.01 moves a coordinate by up to 0.005. For a value between the two ends, the
    // point's own error and that of the scaled ends add up to at most 0.01, which 0.02 leaves room
    // for.
    for (std::size_t e = 0; e < points.size(); ++e)
      EXPECT_NEAR(points[e].second, points.front().second + scale * (values[e] - values.front()), 0.02)
          << "epoch " << e + 1;
  }
}

TEST(LearningCommands, FailuresWriteNothingAndNameTheProblem) {
  const std::string data = write_file("small.csv", surface_data(4, 0.0));
  // The output file exists beforehand, so the test can tell a file left alone from one that was
  // emptied, replaced or removed.
  const std::string keep = write_file("keep.json", "old contents\n");
  const std::string initial = temp_path("small_initial.json");
  // The last two cases need a system that train accepts, so that they fail over the plot path and
  // not over the input.
  ASSERT_EQ(ovrin({"genfis", data, "-o", initial}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string fragment;
  };
  // In the case of none/p.svg the plot's folder does not exist. The trained system must then not
  // be written to -o either, although that path itself is writable: the outputs succeed or fail
  // together.
  const Case cases[] = {
      {{"genfis", data, "-o", keep, "--shape", "sigmf"}, 2, "--shape takes"},
      {{"genfis", data, "-o", keep, "--method", "fcm"}, 2, "needs --clusters"},
      {{"train", example("tipper.json"), data, "--epochs", "3", "-o", keep}, 1,
       "not a Takagi-Sugeno system"},
      {{"fcm", data, "--clusters", "0"}, 2, "--clusters"},
      {{"fcm", data, "--clusters", "2", "--exponent", "1"}, 1, "exponent"},
      {{"train", initial, data, "--epochs", "2", "-o", keep, "--plot", temp_path("none/p.svg")}, 1,
       "cannot be written"},
      {{"train", initial, data, "--epochs", "2", "-o", keep, "--plot", keep}, 2,
       "-o and --plot name the same file"},
  };
  for (const Case &c : cases) {
    const CommandResult r = ovrin(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.fragment), std::string::npos) << r.err;
    // Checked after every case, so the case that touched the file is the first to fail.
    EXPECT_EQ(read_file(keep), "old contents\n");
  }
}

}  // namespace
}  // namespace ovrin::cli
