// ovrin codegen: a system file as one self-contained C source (and header)
// that computes what evalfls computes.
#include "c_literal.h"
#include "commands.h"
#include "formats/replacing_file.h"
#include "system_file.h"
#include "system_generation.h"

namespace ovrin::cli {

using host::Value;

namespace {

// What `call` returns, or the message the library raised instead.
template <class Call>
codegen::LibraryAnswer answer_of(Call call) {
  // The call has to run inside this block, which is why callers pass a lambda and not a finished
  // result. Only a LibraryError becomes an answer; other exceptions pass through to the caller.
  try {
    return {call(), std::nullopt};
  } catch (const LibraryError &e) {
    // Just the first message is kept, and an error without messages still yields an answer that
    // holds a message, so it can't be mistaken for success.
    codegen::LibraryMessage message;
    if (!e.messages().empty()) message.text = e.messages().front();
    return {{}, message};
  }
}

// The library as the command reaches it: systems encoded and evaluated in
// process, every other function through the embedded host.
class CommandLibrary final : public codegen::LibraryAccess {
 public:
  // The library is held by reference and must outlive this object; run_codegen keeps both within
  // one call.
  explicit CommandLibrary(Library &library) : library_(library) {}

  codegen::LibraryAnswer encode(const Value &description) override {
    return answer_of([&] { return library_.encode(description); });
  }
  codegen::LibraryAnswer evaluate(const Value &samples, const Value &description,
                                  const Value &resolution) override {
    // Only the outputs are passed on, wrapped as a one-element list because an answer holds a list
    // of values.
    return answer_of([&] {
      return std::vector<Value>{library_.evaluate(samples, description, resolution, false).outputs};
    });
  }
  codegen::LibraryAnswer function(const std::string &name, std::vector<Value> args) override {
    return answer_of([&] { return std::vector<Value>{library_.function(name, std::move(args))}; });
  }

 private:
  Library &library_;
};

const char *option_name(codegen::RequestError::Option option) {
  switch (option) {
    case codegen::RequestError::Option::Function: return "--function";
    case codegen::RequestError::Option::Resolution: return "--resolution";
    case codegen::RequestError::Option::Tables: return "--tables";
  }
  // Reached only by a value outside the enumerators. A new option needs its own case, or its
  // message would start with a bare colon.
  return "";
}

}  // namespace

Output run_codegen(const Arguments &args, Context &ctx) {
  args.expect_positional(1, 1, "system file");
  const auto output_path = args.value("--output");
  // The generated source needs a named file, so both a missing path and "-" are refused.
  if (!output_path || *output_path == "-") throw UsageError("give the C file to write: -o FILE.c");
  const std::string &path = args.positional()[0];
  codegen::CodegenRequest request;
  request.source = codegen::base_name(path);
  // The default name is derived from the system file's stem and passes through the same identifier
  // check as a name given by the user.
  request.function = args.value("--function").value_or(codegen::c_identifier(stem_of(path)));
  // Judged before the system is read, as every other usage error.
  if (!codegen::is_c_identifier(request.function))
    throw UsageError("--function takes a C identifier, not \"" + request.function + "\"");
  const auto header_path = args.value("--header");
  if (header_path) request.header = codegen::base_name(*header_path);
  if (args.value("--resolution")) request.resolution = resolution_value(args);
  request.constant_tables = args.flag("--tables");

  const Value system = load_system(path);
  CommandLibrary library(ctx.library);
  codegen::GeneratedCode code;
  // Refusals travel through the generator as its own exception types and are turned back here: a
  // library refusal becomes a LibraryError again, and a bad request becomes a usage error that
  // begins with the option at fault, such as "--tables: ".
  try {
    code = codegen::generate_system(library, system, request);
  } catch (const codegen::LibraryRefusal &e) {
    throw LibraryError({e.message().text});
  } catch (const codegen::RequestError &e) {
    throw UsageError(std::string(option_name(e.option())) + ": " + e.what());
  }
  // Output carries a single text, so the header is written here. This comes after generation, so a
  // refused request leaves an existing header untouched.
  if (header_path) {
    formats::ReplacingFile file(*header_path);
    file.write(code.header);
    file.commit();
  }
  Output out;
  out.path = *output_path;
  out.text = code.source;
  return out;
}

}  // namespace ovrin::cli
