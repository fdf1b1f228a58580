#include "system_generation.h"

#include <cmath>
#include <utility>
#include <vector>

#include "host_system.h"

namespace ovrin::codegen {
namespace {

using host::Value;

// The points per output, as evalfls reads the argument; evalfls itself
// judges it first (on no sample), so its messages are the ones shown.
std::vector<std::int32_t> resolution_of(LibraryAccess &library, const Value &description,
                                        const CodegenRequest &request, const CodegenSystem &s) {
  std::vector<std::int32_t> points(static_cast<std::size_t>(s.nout), 1001);
  if (s.takagi_sugeno() || !request.resolution) return points;
  const Value &resolution = *request.resolution;
  const LibraryAnswer judged = library.evaluate(Value::real(0, s.nin, {}), description, resolution);
  const bool readable = resolution.kind() == Value::Kind::Real && !resolution.is_complex() &&
                        (resolution.size() == 1 || resolution.size() == s.nout);
  // Only its verdict on the resolution matters here; a failure of the
  // evaluation itself is what the generated code returns.
  if (judged.message && (!readable || judged.message->text.find("third parameter") != std::string::npos))
    throw LibraryRefusal(*judged.message);
  if (!readable)
    throw RequestError(RequestError::Option::Resolution,
                       "one number of points, or one per output, expected");
  for (std::size_t o = 0; o < points.size(); ++o) {
    const double r = std::trunc(resolution.reals()[resolution.size() == 1 ? 0 : o]);
    if (!(r <= static_cast<double>(kMaxResolution)))
      throw RequestError(RequestError::Option::Resolution,
                         "at most " + std::to_string(kMaxResolution) + " points per output");
    points[o] = static_cast<std::int32_t>(r);
  }
  return points;
}

}  // namespace

std::string base_name(const std::string &path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_c_identifier(const std::string &name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

GeneratedCode generate_system(LibraryAccess &library, const Value &description,
                              const CodegenRequest &request) {
  if (!is_c_identifier(request.function))
    throw RequestError(RequestError::Option::Function,
                       "takes a C identifier, not \"" + request.function + "\"");
  const LibraryAnswer encoded = library.encode(description);
  if (encoded.message) throw LibraryRefusal(*encoded.message);
  const CodegenSystem s = codegen_system(description, encoded.outputs, request.source);

  CodegenOptions options;
  options.function = request.function;
  options.header = request.header;
  options.resolution = resolution_of(library, description, request, s);
  // The library's grades of the consequent sets tell where each set is 0;
  // constant tables also write them into the code.
  options.constant_tables = request.constant_tables && !s.takagi_sugeno();
  std::int64_t grades = 0;
  for (const std::int32_t n : options.resolution) grades += std::int64_t{n} * s.nrules;
  if (options.constant_tables && grades > kMaxTableGrades)
    throw RequestError(RequestError::Option::Tables,
                       "more than " + std::to_string(kMaxTableGrades) + " grades");
  if (!s.takagi_sugeno() && grades <= kMaxTableGrades)
    options.tables = consequent_tables(
        [&](const std::string &name, std::vector<Value> args) { return library.function(name, std::move(args)); },
        s, options.resolution);
  return generate_c(s, options);
}

}  // namespace ovrin::codegen
