// fls_codegen(fls, path [, resolution] [, name, value, ...])
// The system as one self-contained C source at `path`, computing what
// evalfls computes (see codegen/). resolution is evalfls's third argument
// ([] for its default); the options are "header" (the header file to write
// beside it, which the source then includes), "function" (the entry's
// name; by default the system's name made a C identifier) and "sets"
// ("graded" at run time, the default, or "tables" of constant grades).
//
// The library is reached through the bridge's own library calls, never the
// embedded host. Both files are written in full beside their places and
// renamed into them only then, so a failure leaves what was there before.
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge_functions.h"
#include "c_literal.h"
#include "formats/replacing_file.h"
#include "library_call.h"
#include "ovrin/host_core/layout.h"
#include "ovrin/host_core/refusals.h"
#include "system_generation.h"

namespace ovrin::bridge {
namespace {

using codegen::LibraryAnswer;
using codegen::LibraryMessage;
using host::Value;
using host::core::Refusal;

// Library calls made for fls_codegen: refusals of its arguments name it,
// and the system and the resolution are its arguments #1 and #3, as they
// are flsencode's #1 and evalfls's #3; every other message is the
// library's own, as evalfls gives it.
class BridgeLibrary final : public codegen::LibraryAccess {
 public:
  explicit BridgeLibrary(std::string fname) : fname_(std::move(fname)) {}

  LibraryAnswer encode(const Value &description) override {
    return call("flsencode", {description}, kEncodedResults, std::nullopt);
  }
  LibraryAnswer evaluate(const Value &samples, const Value &description,
                         const Value &resolution) override {
    return call("evalfls", {samples, description, resolution}, 1, std::nullopt);
  }
  // The sets' grades: a call that does not fit is no failure of the set,
  // the generation stops with it.
  LibraryAnswer function(const std::string &name, std::vector<Value> args) override {
    const std::string no_room = fname_ + ": Not enough room in the toolbox work area to grade the consequent sets at " +
                                std::to_string(args.empty() ? 0 : args[0].size()) + " points.";
    return call(name, args, 1, no_room);
  }

 private:
  struct CallEnd {
    ~CallEnd() { end_call(); }
  };

  // A refusal of the host (no room, no result) throws LibraryRefusal, with
  // `no_room` instead of the host's words when given; the library's own
  // messages are the answer.
  LibraryAnswer call(const std::string &name, const std::vector<Value> &args, int outputs,
                     const std::optional<std::string> &no_room) {
    const auto number = library_function_number(name);
    if (!number) refuse(host::core::refusal_text(Refusal::FunctionNotAvailable, name.c_str()));
    if (auto refusal = start_library_call(fname_, *number, args, outputs)) refuse(no_room.value_or(*refusal));
    const CallEnd ends;
    if (const auto message = run_library_call()) {
      // A refusal of an argument names the function it was given to.
      std::string text = message->text;
      if (text.starts_with(name + ": ")) text.replace(0, name.size(), fname_);
      return {{}, LibraryMessage{message->number, std::move(text)}};
    }
    LibraryAnswer answer;
    for (int j = 1; j <= outputs; ++j) {
      const int *h = named_real_output(j);
      if (h == nullptr) refuse(host::core::refusal_text(Refusal::OutputNotProduced, name.c_str(), j));
      answer.outputs.push_back(host::core::read_back(h));
    }
    return answer;
  }

  [[noreturn]] static void refuse(std::string text) {
    throw codegen::LibraryRefusal({host::core::kRefusalNumber, std::move(text)});
  }

  std::string fname_;
};

struct Request {
  std::string path;
  std::string header_path;  // empty: no header
  codegen::CodegenRequest code;
  std::size_t sets_argument = 0;  // where "sets" took its value, from 1
};

const std::string *single_string(const Value &v) {
  return v.kind() == Value::Kind::String && v.size() == 1 ? &v.texts().front() : nullptr;
}

std::string stem(const std::string &path) {
  const std::string base = codegen::base_name(path);
  return base.substr(0, base.find_last_of('.'));
}

// "fname: Wrong value for input argument #k: what."
std::string wrong_value(std::string_view fname, std::size_t k, const std::string &what) {
  return std::string(fname) + ": Wrong value for input argument #" + std::to_string(k) + ": " + what + ".";
}

// The request the arguments make, or the message refusing them.
std::optional<std::string> read_request(std::string_view fname, const std::vector<Value> &args,
                                        Request &request) {
  const std::string name(fname);
  const std::string *path = single_string(args[1]);
  if (path == nullptr) return host::core::refusal_text(Refusal::SingleStringExpected, name.c_str(), 2);
  request.path = *path;
  std::size_t k = 2;  // the next argument, from 0
  if (args.size() > k && args[k].kind() != Value::Kind::String) {
    if (args[k].size() > 0) request.code.resolution = args[k];  // [] keeps the default
    ++k;
  }
  std::optional<std::string> function;
  for (; k < args.size(); k += 2) {
    const std::string *option = single_string(args[k]);
    if (option == nullptr || (*option != "header" && *option != "function" && *option != "sets"))
      return wrong_value(fname, k + 1, "\"header\", \"function\" or \"sets\" expected");
    if (k + 1 == args.size())
      return name + ": Wrong number of input arguments: the option \"" + *option + "\" has no value.";
    const std::string *value = single_string(args[k + 1]);
    if (value == nullptr)
      return host::core::refusal_text(Refusal::SingleStringExpected, name.c_str(), static_cast<int>(k + 2));
    if (*option == "header") {
      request.header_path = *value;
    } else if (*option == "function") {
      if (!codegen::is_c_identifier(*value))
        return wrong_value(fname, k + 2, "a C identifier expected, not \"" + *value + "\"");
      function = *value;
    } else if (*value == "graded" || *value == "tables") {
      request.code.constant_tables = *value == "tables";
      request.sets_argument = k + 2;
    } else {
      return wrong_value(fname, k + 2, "\"graded\" or \"tables\" expected");
    }
  }
  if (request.header_path == request.path)
    return name + ": the header and the source must be different files, not both \"" + *path + "\".";
  const Value *system_name = args[0].kind() == Value::Kind::TypedList ? args[0].field("name") : nullptr;
  const std::string *own_name = system_name ? single_string(*system_name) : nullptr;
  request.code.function =
      function.value_or(codegen::c_identifier(own_name && !own_name->empty() ? *own_name : stem(*path)));
  if (!request.header_path.empty()) request.code.header = codegen::base_name(request.header_path);
  request.code.source = "a Scilab typed list";
  return std::nullopt;
}

BridgeOutcome failed(std::string text, int number = host::core::kRefusalNumber) {
  return {{}, std::move(text), number};
}

}  // namespace

BridgeOutcome generate_code(std::string_view fname, const std::vector<Value> &args) {
  const std::string name(fname);
  Request request;
  if (auto refusal = read_request(fname, args, request)) return failed(*refusal);
  try {
    BridgeLibrary library(name);
    const codegen::GeneratedCode code = codegen::generate_system(library, args[0], request.code);
    // Both files are opened before either is replaced: a header that
    // cannot be written leaves the source as it was too.
    std::unique_ptr<formats::ReplacingFile> header;
    if (!request.header_path.empty()) header = std::make_unique<formats::ReplacingFile>(request.header_path);
    formats::ReplacingFile source(request.path);
    if (header) header->write(code.header);
    source.write(code.source);
    if (header) header->commit();
    source.commit();
    return {};
  } catch (const codegen::LibraryRefusal &e) {
    return failed(e.message().text, e.message().number);
  } catch (const codegen::RequestError &e) {
    const std::size_t k = e.option() == codegen::RequestError::Option::Resolution ? 3 : request.sets_argument;
    return failed(wrong_value(fname, k, e.what()));
  } catch (const formats::FileError &e) {
    return failed(name + ": " + e.what() + ".");
  } catch (const std::bad_alloc &) {
    return failed(host::core::refusal_text(Refusal::NotEnoughMemory, name.c_str()));
  }
}

}  // namespace ovrin::bridge
