// The golden outputs of the example systems (examples/golden), replayed
// three ways: the command, evalfls through the embedded host, and the
// arrays of flsencode handed straight to flsengine_. The three agree to the
// bit; the files are matched exactly where no BLAS arithmetic is involved.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cli_testing.h"
#include "formats/json_system.h"
#include "formats/samples.h"
#include "support/encoded_results.h"
#include "support/host_testing.h"
#include "system_file.h"

namespace ovrin::cli::testing {
namespace {

using formats::SampleMatrix;
using host::Value;

struct Golden {
  const char *name;
  const char *system_file;
  bool exact;  // false: sums through daxpy or scaling through dscal, which a BLAS may round
};

// Both tipper entries share golden/tipper.csv, so the JSON and the FIS form of that system must
// reproduce the same numbers to the bit.
const Golden kGoldens[] = {
    {"tipper", "tipper.json", true},
    {"tipper", "tipper.fis", true},
    {"sugeno", "sugeno.json", false},
    {"controller25", "controller25.json", false},
};

struct Counts {
  int nin;
  int nout;
  int nrules;
};

// Columns of a golden matrix: inputs, outputs, firing strengths.
struct Table {
  std::int64_t rows = 0;
  // Indexed as columns[column][row], each inner vector holding `rows` values.
  std::vector<std::vector<double>> columns;
};

// Column c of a column-major matrix is the run from c * rows up to, but not including, (c + 1) *
// rows. With 121 rows, column 2 takes elements 242 to 362.
Table table_of(const SampleMatrix &m) {
  Table t;
  t.rows = m.rows;
  for (std::int64_t c = 0; c < m.cols; ++c)
    t.columns.emplace_back(m.column_major.begin() + c * m.rows,
                           m.column_major.begin() + (c + 1) * m.rows);
  return t;
}

// The order of samples, outputs and firing strengths has to stay that of the golden columns, since
// tables are compared by position. The row count comes from the samples alone, and the offsets are
// computed in 64 bits so that large products do not overflow an int.
Table join(const Value &samples, const Value &outputs, const Value &firing) {
  Table t;
  t.rows = samples.rows();
  for (const Value *v : {&samples, &outputs, &firing})
    for (int c = 0; c < v->cols(); ++c)
      t.columns.emplace_back(v->reals().begin() + std::int64_t{c} * v->rows(),
                             v->reals().begin() + std::int64_t{c + 1} * v->rows());
  return t;
}

// Stricter than ==: 0.0 and -0.0 differ here, while a NaN matches a NaN of the same bits.
bool same_bits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The tolerance is relative to the larger magnitude: around 25 it allows 2.5e-11. There is no
// absolute floor, so an expected 0 is matched only by a zero.
bool close(double a, double b) {
  // Comparisons with NaN are false, so without this line two NaNs would count as a mismatch.
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

::testing::AssertionResult tables_match(const Table &actual, const Table &expected, bool exact) {
  // The shapes are settled first because the loops below index `actual` with the bounds of
  // `expected`.
  if (actual.rows != expected.rows || actual.columns.size() != expected.columns.size())
    return ::testing::AssertionFailure()
           << actual.rows << " x " << actual.columns.size() << " against " << expected.rows
           << " x " << expected.columns.size();
  for (std::size_t c = 0; c < expected.columns.size(); ++c)
    for (std::int64_t r = 0; r < expected.rows; ++r) {
      const double a = actual.columns[c][static_cast<std::size_t>(r)];
      const double e = expected.columns[c][static_cast<std::size_t>(r)];
      // Returns at the first mismatch in column order; the row and column reported count from 1.
      if (exact ? !same_bits(a, e) : !close(a, e))
        return ::testing::AssertionFailure() << "row " << r + 1 << ", column " << c + 1 << ": "
                                             << a << " against " << e;
    }
  return ::testing::AssertionSuccess();
}

// flsencode's seven arrays handed to the engine directly, as a C caller
// would; outputs and firing strengths for every sample.
std::pair<Value, Value> direct_engine(const Value &samples, const Value &system) {
  const auto encoded = ovrin::testing::call("flsencode", {system}, 7);
  // The ASSERT macros return without a value, so a function that returns a pair has to make do
  // with EXPECT.
  EXPECT_TRUE(ovrin::testing::succeeded(encoded));
  const ovrin::model::EncodedSystem decoded = ovrin::testing::decoded(encoded);
  const ovrin::fls::EncodedFls &e = decoded.arrays();
  const int nrules = e.nrules;
  const int nout = e.nout;
  const int nin = e.nin;
  const int nsamples = samples.rows();
  const int width = e.consequent_width;
  // Serves both as the resolution of every output and as the size the Mamdani workspace is built
  // from: 3 * 1001 = 3003 doubles.
  const int max_resolution = 1001;
  const std::vector<int> resolution(static_cast<std::size_t>(std::max(nout, 1)), max_resolution);
  // At least one element is allocated even for a count of zero, so that data() points at real
  // storage. A system with no rules still gets a firing buffer of one double.
  auto buffer = [](std::int64_t n) { return std::vector<double>(static_cast<std::size_t>(std::max<std::int64_t>(n, 1))); };
  std::vector<double> term_grades = buffer(std::int64_t{nsamples} * nin);
  std::vector<double> firing = buffer(std::int64_t{nsamples} * nrules);
  std::vector<double> sugeno_work = buffer(nsamples);
  std::vector<double> mamdani_work = buffer(3 * max_resolution);
  std::vector<double> outputs = buffer(std::int64_t{nsamples} * nout);
  // Starts at a nonzero value, so the check for 0 below passes only if the engine has stored its
  // status.
  int ierr = -1;
  flsengine_(samples.reals().data(), e.fls_codes.data(), e.fls_params.data(),
             e.rule_weights.data(), e.rule_codes.data(), e.output_ranges.data(),
             e.antecedent_params.data(), e.consequent_params.data(), &width,
             resolution.data(), &nin, &nout, &nrules, &nsamples, term_grades.data(), firing.data(),
             sugeno_work.data(), mamdani_work.data(), &max_resolution, outputs.data(), &ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_TRUE(ovrin::testing::raised_nothing());
  // Drops the padding element that `buffer` adds for a count of zero, so that each matrix gets
  // exactly rows times columns values.
  firing.resize(static_cast<std::size_t>(std::int64_t{nsamples} * nrules));
  outputs.resize(static_cast<std::size_t>(std::int64_t{nsamples} * nout));
  return {Value::real(nsamples, nout, outputs), Value::real(nsamples, nrules, firing)};
}

TEST(Golden, ExampleSystemsReplayThroughCommandHostAndDirectCalls) {
  for (const auto &g : kGoldens) {
    SCOPED_TRACE(g.system_file);
    const std::string system_path = example(g.system_file);
    const Table golden =
        table_of(formats::read_samples_file(example(std::string("golden/") + g.name + ".csv")));

    // The grid has to regenerate the golden inputs, since the input columns are compared as well.
    // The header line must not be counted as a row, or the shapes would differ.
    const CommandResult command =
        ovrin({"eval", system_path, "--grid", "11", "--firing", "--header"});
    ASSERT_EQ(command.status, 0) << command.err;
    const Table by_command = table_of(formats::parse_samples(command.out, "command output"));

    const Value system = cli::load_system(system_path);
    const int nin = static_cast<int>(system.field("input")->items().size());
    const auto golden_rows = static_cast<int>(golden.rows);
    // The first nin golden columns are the inputs. Appended one after another, they form the
    // column-major sample matrix that the host and the engine take.
    std::vector<double> inputs;
    for (int i = 0; i < nin; ++i)
      inputs.insert(inputs.end(), golden.columns[static_cast<std::size_t>(i)].begin(),
                    golden.columns[static_cast<std::size_t>(i)].end());
    const Value samples = Value::real(golden_rows, nin, inputs);
    const auto hosted = ovrin::testing::call("evalfls", {samples, system}, 2);
    ASSERT_TRUE(ovrin::testing::succeeded(hosted));
    const Table by_host = join(samples, hosted.output(0), hosted.output(1));

    const auto [outputs, firing] = direct_engine(samples, system);
    const Table by_engine = join(samples, outputs, firing);

    // The command's table has been through decimal text, so bit equality here also requires its
    // numbers to be printed with enough digits to read back unchanged.
    EXPECT_TRUE(tables_match(by_command, by_host, true));
    EXPECT_TRUE(tables_match(by_engine, by_host, true));
    // Only this comparison follows g.exact. The other two tables equal by_host to the bit, so
    // checking one of them against the file covers all three.
    EXPECT_TRUE(tables_match(by_host, golden, g.exact));
  }
}

}  // namespace
}  // namespace ovrin::cli::testing
