// ovrin eval: a system evaluated as evalfls evaluates it, on samples from a
// file, standard input or a grid.
//
// Samples from a file or standard input are streamed: a chunk is read and
// evaluated, its rows are written, and only then is the next chunk read, so
// memory holds one chunk whatever the input's size. The system file is
// parsed and encoded once; every chunk is evaluated on that encoding, with
// evalfls's results and messages.
#include <cstdint>
#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>

#include "commands.h"
#include "file_identity.h"
#include "input_file.h"
#include "formats/format_error.h"
#include "fls/fast_threads.h"
#include "formats/number_text.h"
#include "output_sink.h"
#include "sample_grid.h"
#include "formats/sample_stream.h"
#include "system_file.h"
#include "system_view.h"

namespace ovrin::cli {

using formats::SampleChunk;
using formats::SampleStream;

using host::Value;

namespace {

// Samples of a chunk by default: so many per thread of the evaluation, so
// that one thread's chunk (its samples, outputs and text) stays in its
// cache, up to a most that keeps many threads worth starting.
constexpr std::int64_t kChunkRowsPerThread = 8192;
constexpr std::int64_t kMostDefaultChunkRows = 65536;

void append_real(std::string &text, bool first, double v) {
  if (!first) text += ',';
  text += formats::format_real(v);
}

// Numbers printed side by side: `cols` columns of the chunk's rows,
// column-major at `data`.
struct Columns {
  const double *data;
  int cols;
};

// Rows from `first` to `last` - 1 of `rows`, one CSV row per sample: the
// columns of every part in turn (the inputs on a grid, the outputs, then
// the firing strengths when they were asked for). Numbers are written into
// a block on the stack and the block added to `text` when full.
void append_rows(std::string &text, const std::vector<Columns> &parts, std::size_t rows,
                 std::size_t first, std::size_t last) {
  std::array<char, 1 << 16> block;
  char *out = block.data();
  char *const room_end = block.data() + block.size() - (formats::kRealTextBytes + 2);
  for (std::size_t s = first; s < last; ++s) {
    char separator = '\0';
    for (const Columns &part : parts) {
      const double *column = part.data + s;
      for (int j = 0; j < part.cols; ++j, column += rows) {
        if (out > room_end) {
          text.append(block.data(), out);
          out = block.data();
        }
        if (separator != '\0') *out++ = separator;
        separator = ',';
        out = formats::write_real(out, *column);
      }
    }
    *out++ = '\n';
  }
  text.append(block.data(), out);
}

// Runs task(k) for every k from 0 to tasks - 1 on up to `tasks` threads, as
// the evaluation hands out its own work. What a task throws (no
// memory left) is thrown here, once every task has returned.
void run_on_threads(std::int64_t tasks, const std::function<void(std::int64_t)> &task) {
  std::vector<std::exception_ptr> failed(static_cast<std::size_t>(tasks));
  auto work = [&](int, std::int64_t k) {
    try {
      task(k);
    } catch (...) {
      failed[static_cast<std::size_t>(k)] = std::current_exception();
    }
  };
  fls::fast::run_tasks(static_cast<int>(std::min<std::int64_t>(tasks, fls::fast::kMaxThreads)),
                       tasks, work);
  for (const std::exception_ptr &f : failed)
    if (f) std::rethrow_exception(f);
}

// Numbers a thread is given to print at the least: fewer take less time
// than starting it.
constexpr std::size_t kNumbersPerPiece = 4096;

// Every row as append_rows writes them, in consecutive pieces printed at
// once on up to the evaluation's number of threads; the pieces, in order,
// are the text. `pieces` keeps its strings' room from one chunk to the next.
void print_rows(std::vector<std::string> &pieces, const std::vector<Columns> &parts,
                std::size_t rows) {
  std::size_t columns = 0;
  for (const Columns &part : parts) columns += static_cast<std::size_t>(part.cols);
  const std::size_t npieces = std::clamp<std::size_t>(
      rows * std::max<std::size_t>(columns, 1) / kNumbersPerPiece, 1,
      static_cast<std::size_t>(fls::fast::thread_setting()));
  pieces.resize(npieces);
  run_on_threads(static_cast<std::int64_t>(npieces), [&](std::int64_t k) {
    const auto p = static_cast<std::size_t>(k);
    pieces[p].clear();
    append_rows(pieces[p], parts, rows, p * rows / npieces, (p + 1) * rows / npieces);
  });
}

// A name as one CSV field: quoted, its quotes doubled, when it holds a
// separator, a quote or a line break.
std::string csv_field(const std::string &name) {
  if (name.find_first_of(",\"\r\n") == std::string::npos) return name;
  std::string field = "\"";
  for (char c : name) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

// The column names: the inputs' on a grid, the outputs', then one per rule
// of the `firing_columns` when the firing strengths are written.
std::string header_line(const SystemView &view, bool with_inputs, int firing_columns) {
  std::vector<std::string> names;
  if (with_inputs)
    for (const auto &v : view.inputs) names.push_back(v.name);
  for (const auto &v : view.outputs) names.push_back(v.name);
  for (int r = 0; r < firing_columns; ++r) names.push_back("rule" + std::to_string(r + 1));
  std::string line;
  for (std::size_t k = 0; k < names.size(); ++k) line += (k ? "," : "") + csv_field(names[k]);
  return line + "\n";
}

struct EvalSettings {
  std::optional<Value> resolution;
  bool firing = false;
  bool header = false;
  std::optional<double> unfired;  // --unfired: the outputs of a sample no rule reaches
};

// evalfls on `rows` samples of `cols` inputs, column-major at `samples`,
// into `outputs` (rows x nout) and, when they were asked for, `firing`
// (rows x the rule count). With --unfired, a batch that fails because a
// sample reaches no rule ("Total area is cero.") is evaluated sample by
// sample, and each such sample's outputs are the chosen value.
void evaluate_into(Context &ctx, const double *samples, int rows, int cols,
                   const SystemHandle &system, int nout, const EvalSettings &set,
                   double *outputs, double *firing) {
  const std::vector<std::string> no_rule{"Total area is cero."};
  try {
    ctx.library.evaluate_into(samples, rows, cols, system, set.resolution, outputs,
                              set.firing ? firing : nullptr);
    return;
  } catch (const LibraryError &error) {
    if (!set.unfired || error.messages() != no_rule) throw;
  }
  const auto n = static_cast<std::size_t>(rows);
  std::fill(outputs, outputs + n * static_cast<std::size_t>(nout), *set.unfired);
  std::vector<double> sample(static_cast<std::size_t>(cols));
  std::vector<double> one(static_cast<std::size_t>(nout));
  for (std::size_t s = 0; s < n; ++s) {
    for (std::size_t i = 0; i < sample.size(); ++i) sample[i] = samples[i * n + s];
    try {
      ctx.library.evaluate_into(sample.data(), 1, cols, system, set.resolution, one.data(),
                                nullptr);
      for (std::size_t o = 0; o < one.size(); ++o) outputs[o * n + s] = one[o];
    } catch (const LibraryError &error) {
      if (error.messages() != no_rule) throw;
    }
  }
}

// The firing-strength columns written per sample: one per rule when they
// were asked for.
int firing_columns(const SystemHandle &system, const EvalSettings &set) {
  return set.firing ? static_cast<int>(ovrin_system_rules(system.get())) : 0;
}

// A chunk's samples (column-major), outputs, firing strengths and text, in
// buffers kept from one chunk to the next: fresh pages for every chunk cost
// more than writing into the pages of the chunk before.
struct ChunkBuffers {
  std::vector<double> samples;
  std::vector<double> outputs;
  std::vector<double> firing;
  std::vector<std::string> pieces;

  // Evaluates `rows` samples of `cols` inputs, column-major at `inputs`
  // (`samples` or the caller's), and prints their rows into `pieces`,
  // starting with the inputs when `with_inputs`.
  void evaluate_and_print(Context &ctx, const double *inputs, std::size_t rows, int cols,
                          const SystemHandle &system, const EvalSettings &set, bool with_inputs) {
    const auto nout = static_cast<int>(ovrin_system_outputs(system.get()));
    const int nfiring = firing_columns(system, set);
    outputs.resize(rows * static_cast<std::size_t>(nout));
    firing.resize(rows * static_cast<std::size_t>(nfiring));
    evaluate_into(ctx, inputs, static_cast<int>(rows), cols, system, nout, set, outputs.data(),
                  firing.data());
    std::vector<Columns> parts;
    if (with_inputs) parts.push_back({inputs, cols});
    parts.push_back({outputs.data(), nout});
    if (set.firing) parts.push_back({firing.data(), nfiring});
    print_rows(pieces, parts, rows);
  }
};

Output eval_grid(Context &ctx, const Value &system, const SystemView &view,
                 const std::string &system_path, std::int64_t points, const EvalSettings &set) {
  std::vector<std::vector<double>> axes;
  for (std::size_t i = 0; i < view.inputs.size(); ++i) {
    const auto [lo, hi] = input_range(view, i, system_path);
    axes.push_back(axis_points(lo, hi, points));
  }
  const Value samples = grid_samples(axes);
  const SystemHandle encoded = ctx.library.encoded(system);
  ChunkBuffers buffers;
  buffers.evaluate_and_print(ctx, samples.reals().data(), static_cast<std::size_t>(samples.rows()),
                             samples.cols(), encoded, set, true);
  Output out;
  if (set.header) out.text = header_line(view, true, firing_columns(encoded, set));
  for (const std::string &piece : buffers.pieces) out.text += piece;
  return out;
}

// Streams the samples of `in` through evalfls, `chunk_rows` at a time.
void eval_stream(Context &ctx, std::istream &in, const std::string &source, const Value &system,
                 const SystemView &view, std::int64_t chunk_rows, const EvalSettings &set,
                 OutputSink &sink) {
  // The description and the resolution are judged once, before any sample
  // is read, on no sample at all; that call is also the whole evaluation of
  // an input without samples.
  const SystemHandle encoded = ctx.library.encoded(system);
  ctx.library.evaluate(Value::real(0, static_cast<int>(view.inputs.size()), {}), encoded,
                       set.resolution, set.firing);
  // Nothing is written before the first rows, so that a command failing on
  // its first chunk writes nothing (and creates no output file).
  std::string text = set.header ? header_line(view, false, firing_columns(encoded, set)) : "";

  SampleStream stream(in, source);
  stream.parse_in_parallel(fls::fast::thread_setting(), run_on_threads);
  SampleChunk chunk;
  ChunkBuffers buffers;
  bool rows_written = false;
  try {
    while (stream.read(chunk_rows, chunk) > 0) {
      chunk.to_column_major(buffers.samples);
      buffers.evaluate_and_print(ctx, buffers.samples.data(), static_cast<std::size_t>(chunk.rows),
                                 static_cast<int>(chunk.cols), encoded, set, false);
      sink.write(text);
      for (const std::string &piece : buffers.pieces) sink.write(piece);
      sink.flush();
      rows_written = true;
      text.clear();
    }
  } catch (const formats::FormatError &) {
    // A malformed line later in the input: the rows before it stand, in a
    // file as on standard output. A failed write keeps the old file.
    if (rows_written) sink.finish();
    throw;
  } catch (const LibraryError &) {
    if (rows_written) sink.finish();
    throw;
  }
  sink.write(text);
  sink.finish();
}

}  // namespace

std::string csv_line(const std::vector<double> &values) {
  std::string line;
  for (std::size_t k = 0; k < values.size(); ++k) append_real(line, k == 0, values[k]);
  return line + "\n";
}

Value resolution_value(const Arguments &args) {
  return Value::row(real_list_option("--resolution", *args.value("--resolution")));
}

Output run_eval(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 2, "system file");
  const auto grid = args.value("--grid");
  const auto chunk = args.value("--chunk-rows");
  if (grid && args.positional().size() == 2)
    throw UsageError("give samples or --grid, not both");
  if (!grid && args.positional().size() == 1)
    throw UsageError("missing samples: a file, - for standard input, or --grid N");
  if (grid && chunk) throw UsageError("give --chunk-rows with samples, not with --grid");
  EvalSettings set;
  if (args.value("--resolution")) set.resolution = resolution_value(args);
  set.firing = args.flag("--firing");
  set.header = args.flag("--header");
  if (const auto unfired = args.value("--unfired")) {
    if (set.firing) throw UsageError("give --unfired without --firing");
    const auto values = *unfired == "nan" ? std::vector<double>{std::numeric_limits<double>::quiet_NaN()}
                                          : real_list_option("--unfired", *unfired);
    if (values.size() != 1) throw UsageError("--unfired takes one number or nan");
    set.unfired = values[0];
  }
  const std::int64_t grid_points = grid ? count_option("--grid", *grid, 1, 1000000) : 0;
  const std::string output_path = args.value("--output").value_or("");

  const std::string &system_path = args.positional()[0];
  const Value system = load_system(system_path);
  const SystemView view = view_of(system, stem_of(system_path));
  // A chunk is one host matrix: more rows than the stack holds would be
  // read in full before the host refused them.
  const std::int64_t most_chunk_rows = std::min<std::int64_t>(
      std::numeric_limits<int>::max(),
      static_cast<std::int64_t>(host::Host::stack_capacity()) /
          std::max<std::int64_t>(static_cast<std::int64_t>(view.inputs.size()), 1));
  const std::int64_t chunk_rows =
      chunk ? count_option("--chunk-rows", *chunk, 1, most_chunk_rows)
            : std::min({kChunkRowsPerThread * fls::fast::thread_setting(), kMostDefaultChunkRows,
                        most_chunk_rows});

  if (grid) {
    Output out = eval_grid(ctx, system, view, system_path, grid_points, set);
    out.path = output_path;
    return out;
  }

  const std::string &path = args.positional()[1];
  // Rows are written while the samples are still being read: writing into
  // the samples file would read back what was written, or cut what is left.
  const bool from_standard_input = path == "-";
  const auto samples_file = from_standard_input
                                ? (&ctx.in == &std::cin ? identity_of_descriptor(0) : std::nullopt)
                                : identity_of_path(path);
  const auto output_file = is_standard_output(output_path)
                               ? (&ctx.out == &std::cout ? identity_of_descriptor(1) : std::nullopt)
                               : identity_of_path(output_path);
  if (same_file(samples_file, output_file))
    throw UsageError("the output file is the samples file; write the rows to another file");
  OutputSink sink(output_path, ctx.out);
  if (from_standard_input) {
    eval_stream(ctx, ctx.in, "standard input", system, view, chunk_rows, set, sink);
  } else {
    std::ifstream file;
    open_input(path, file);
    eval_stream(ctx, file, path, system, view, chunk_rows, set, sink);
  }
  Output out;
  out.written = true;
  return out;
}

}  // namespace ovrin::cli
