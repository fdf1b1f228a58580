// ovrin codegen: a system file as one self-contained C source (and header)
// that computes what evalfls computes.
#include <cmath>
#include <fstream>

#include "c_generator.h"
#include "c_literal.h"
#include "commands.h"
#include "host_system.h"
#include "system_file.h"

namespace ovrin::cli {

using host::Value;

namespace {

// Above this many points per output the generated loops and tables stop
// being code anyone deploys.
constexpr std::int64_t kMaxResolution = 10000000;
constexpr std::int64_t kMaxTableGrades = 10000000;

bool is_c_identifier(const std::string &name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

std::string base_name(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The points per output, as evalfls reads the argument; evalfls itself
// judges it first (on no sample), so its messages are the ones shown.
std::vector<std::int32_t> resolution_of(const Arguments &args, Context &ctx, const Value &system,
                                        const codegen::CodegenSystem &s) {
  std::vector<std::int32_t> points(static_cast<std::size_t>(s.nout), 1001);
  if (s.takagi_sugeno() || !args.value("--resolution")) return points;
  const Value resolution = resolution_value(args);
  try {
    ctx.library.evaluate(Value::real(0, s.nin, {}), system, resolution, false);
  } catch (const LibraryError &e) {
    // Only its verdict on the resolution matters here; a failure of the
    // evaluation itself is what the generated code returns.
    for (const auto &m : e.messages())
      if (m.find("third parameter") != std::string::npos) throw;
  }
  for (std::size_t o = 0; o < points.size(); ++o) {
    const double r = std::trunc(resolution.reals()[resolution.size() == 1 ? 0 : o]);
    if (!(r <= static_cast<double>(kMaxResolution)))
      throw UsageError("--resolution: at most " + std::to_string(kMaxResolution) + " points per output");
    points[o] = static_cast<std::int32_t>(r);
  }
  return points;
}

}  // namespace

Output run_codegen(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const auto output_path = args.value("--output");
  if (!output_path || *output_path == "-") throw UsageError("give the C file to write: -o FILE.c");
  const std::string &path = args.positional()[0];
  const std::string function = args.value("--function").value_or(codegen::c_identifier(stem_of(path)));
  if (!is_c_identifier(function))
    throw UsageError("--function takes a C identifier, not \"" + function + "\"");

  const Value system = load_system(path);
  const std::vector<Value> encoded = ctx.library.encode(system);
  const codegen::CodegenSystem s = codegen::codegen_system(system, encoded, base_name(path));

  codegen::CodegenOptions options;
  options.function = function;
  options.resolution = resolution_of(args, ctx, system, s);
  const auto header_path = args.value("--header");
  if (header_path) options.header = base_name(*header_path);
  // The library's grades of the consequent sets tell where each set is 0;
  // --tables also writes them into the code.
  options.constant_tables = args.flag("--tables") && !s.takagi_sugeno();
  std::int64_t grades = 0;
  for (const std::int32_t n : options.resolution) grades += std::int64_t{n} * s.nrules;
  if (options.constant_tables && grades > kMaxTableGrades)
    throw UsageError("--tables: more than " + std::to_string(kMaxTableGrades) + " grades");
  if (!s.takagi_sugeno() && grades <= kMaxTableGrades) {
    options.tables = codegen::consequent_tables(
        [&](const std::string &name, std::vector<Value> call_args) {
          host::CallResult result;
          try {
            result.outputs.emplace_back(ctx.library.function(name, std::move(call_args)));
          } catch (const LibraryError &e) {
            for (const auto &m : e.messages())
              result.messages.push_back({host::Channel::Direct, 0, m, m.size()});
          }
          return result;
        },
        s, options.resolution);
  }

  const codegen::GeneratedCode code = codegen::generate_c(s, options);
  if (header_path) {
    std::ofstream file(*header_path, std::ios::binary);
    file << code.header;
    if (!file.flush()) throw FileError(*header_path + ": cannot be written");
  }
  Output out;
  out.path = *output_path;
  out.text = code.source;
  return out;
}

}  // namespace ovrin::cli
