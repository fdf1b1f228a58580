// The bridge's own host functions.
//
// System files:
//   fls = fls_read(path [, format])
//   fls_write(fls, path [, format])
// format is "json", "fis", "fll" or "fcl"; without it the file's extension
// decides (.fis, .fll, .fcl; anything else JSON). The typed list is the one the library reads,
// so fls_read's result goes straight to evalfls or flsencode.
//
// Simulator blocks:
//   [ipar, rpar] = fls_block_parameters(fls)
// the system encoded by flsencode and packed into the integer and real
// parameter vectors of the fuzzy-system block (columns), and
//   y = fls_eval_packed(samples, ipar, rpar [, resolution])
// evalfls on them (packed_evaluation.h).
#include "bridge_functions.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <new>

#include "blocks/block_parameters.h"
#include "bridge_learning.h"
#include "library_call.h"
#include "packed_evaluation.h"
#include "ovrin/host_core/refusals.h"

#if defined(OVRIN_SCILAB_WITH_JSON)
#include "formats/json_system.h"
#endif
#if defined(OVRIN_SCILAB_WITH_FIS)
#include "formats/fis_system.h"
#endif
#if defined(OVRIN_SCILAB_WITH_FLL_FCL)
#include "formats/fcl_system.h"
#include "formats/fll_system.h"
#endif

namespace ovrin::bridge {
namespace {

using host::Value;

enum class FileFormat { Json, Fis, Fll, Fcl };

BridgeOutcome failure(std::string_view fname, const std::string &text) {
  return {{}, std::string(fname) + ": " + text};
}

using host::core::Refusal;

// Refusal `r` of the host core's table, for function `fname` and its
// further arguments.
template <typename... Args>
BridgeOutcome refusal(Refusal r, std::string_view fname, Args... args) {
  return {{}, host::core::refusal_text(r, std::string(fname).c_str(), args...),
          host::core::refusal_entry(r).number};
}

const std::string *single_string(const Value &v) {
  if (v.kind() != Value::Kind::String || v.size() != 1) return nullptr;
  return &v.texts().front();
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The format named by argument `k` (from 1) when given, else by the path's
// extension; false with `error` set when neither names a known one.
bool choose_format(std::string_view fname, const std::vector<Value> &args, std::size_t k,
                   const std::string &path, FileFormat &format, std::string &error) {
  std::string name;
  if (args.size() > k - 1) {
    const std::string *given = single_string(args[k - 1]);
    if (given == nullptr) {
      error = host::core::refusal_text(Refusal::SingleStringExpected, std::string(fname).c_str(),
                                       static_cast<int>(k));
      return false;
    }
    name = lower(*given);
  } else {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    const bool has_extension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string extension = has_extension ? lower(path.substr(dot + 1)) : "";
    name = extension == "fis" || extension == "fll" || extension == "fcl" ? extension : "json";
  }
  if (name == "json") {
    format = FileFormat::Json;
    return true;
  }
  if (name == "fis" || name == "fll" || name == "fcl") {
    format = name == "fis" ? FileFormat::Fis : name == "fll" ? FileFormat::Fll : FileFormat::Fcl;
    return true;
  }
  error = std::string(fname) + ": Wrong value for input argument #" + std::to_string(k) +
          ": \"json\", \"fis\", \"fll\" or \"fcl\" expected.";
  return false;
}

// Runs `work`, turning the formats' exceptions into the call's message.
template <typename Work>
BridgeOutcome guarded(std::string_view fname, Work work) {
  try {
    return work();
  } catch (const std::bad_alloc &) {
    return refusal(Refusal::NotEnoughMemory, fname);
  } catch (const std::exception &e) {
    // A system refused before any file is involved has no file name to show.
    std::string_view what = e.what();
    if (what.starts_with(": ")) what.remove_prefix(2);
    return failure(fname, std::string(what));
  }
}

std::span<const double> reals_of(const int *header) {
  const auto *data = reinterpret_cast<const double *>(header + 4);
  return {data, static_cast<std::size_t>(std::int64_t{header[1]} * header[2])};
}

BridgeOutcome block_parameters(std::string_view fname, const std::vector<Value> &args) {
  const std::string name(fname);
  if (auto refusal = start_library_call(name, *library_function_number("flsencode"), {args[0]},
                                        kEncodedResults))
    return {{}, *refusal};
  if (const auto message = run_library_call()) {
    end_call();
    return {{}, message->text, message->number};
  }
  const int *h[kEncodedResults];
  for (int j = 0; j < kEncodedResults; ++j)
    if ((h[j] = named_real_output(j + 1)) == nullptr) {
      end_call();
      return failure(fname, "flsencode produced no result #" + std::to_string(j + 1) + ".");
    }
  // The counts, from the results' shapes (rows of rule_weights and
  // output_ranges, columns of rule_codes).
  const model::EncodedCounts counts = model::encoded_counts(h[2][1], h[4][1], h[3][2]);
  const blocks::EncodedResults results{reals_of(h[0]), reals_of(h[1]), reals_of(h[2]),
                                       reals_of(h[3]), reals_of(h[4]), reals_of(h[5]),
                                       reals_of(h[6])};
  const auto packed =
      blocks::pack_block_parameters(results, counts.nin, counts.nout, counts.nrules);
  end_call();
  if (!packed) return failure(fname, "the system is too large for a block's parameters.");
  std::vector<double> ipar(packed->ipar.begin(), packed->ipar.end());
  const auto ni = static_cast<int>(ipar.size());
  const auto nr = static_cast<int>(packed->rpar.size());
  return {{Value::real(ni, 1, std::move(ipar)), Value::real(nr, nr == 0 ? 0 : 1, packed->rpar)}, {}};
}

#if defined(OVRIN_SCILAB_WITH_JSON)

BridgeOutcome read_system(std::string_view fname, const std::vector<Value> &args) {
  const std::string *path = single_string(args[0]);
  if (path == nullptr)
    return refusal(Refusal::SingleStringExpected, fname, 1);
  FileFormat format{};
  std::string error;
  if (!choose_format(fname, args, 2, *path, format, error)) return {{}, error};
  return guarded(fname, [&]() -> BridgeOutcome {
    if (format == FileFormat::Fis) {
#if defined(OVRIN_SCILAB_WITH_FIS)
      return {{formats::read_system_fis(*path)}, {}};
#else
      return failure(fname, "FIS files are not supported by this build.");
#endif
    }
    if (format == FileFormat::Fll || format == FileFormat::Fcl) {
#if defined(OVRIN_SCILAB_WITH_FLL_FCL)
      return {{format == FileFormat::Fll ? formats::read_system_fll(*path)
                                         : formats::read_system_fcl(*path)},
              {}};
#else
      return failure(fname, "FLL and FCL files are not supported by this build.");
#endif
    }
    return {{formats::read_system_json(*path)}, {}};
  });
}

// The system's own name, else the file's name without folder and extension.
std::string system_name(const Value &fls, const std::string &path) {
  if (const Value *name = fls.field("name"))
    if (const std::string *text = single_string(*name)) return *text;
  std::string base = path.substr(path.find_last_of('/') == std::string::npos
                                     ? 0
                                     : path.find_last_of('/') + 1);
  return base.substr(0, base.find_last_of('.'));
}

BridgeOutcome write_system(std::string_view fname, const std::vector<Value> &args) {
  const std::string *path = single_string(args[1]);
  if (path == nullptr)
    return refusal(Refusal::SingleStringExpected, fname, 2);
  FileFormat format{};
  std::string error;
  if (!choose_format(fname, args, 3, *path, format, error)) return {{}, error};
  return guarded(fname, [&]() -> BridgeOutcome {
    std::string text;
    if (format == FileFormat::Fis) {
#if defined(OVRIN_SCILAB_WITH_FIS)
      text = formats::write_system_fis(args[0], system_name(args[0], *path), *path);
#else
      return failure(fname, "FIS files are not supported by this build.");
#endif
    } else if (format == FileFormat::Fll || format == FileFormat::Fcl) {
#if defined(OVRIN_SCILAB_WITH_FLL_FCL)
      const std::string name = system_name(args[0], *path);
      text = format == FileFormat::Fll ? formats::write_system_fll(args[0], name, *path)
                                       : formats::write_system_fcl(args[0], name, *path);
#else
      return failure(fname, "FLL and FCL files are not supported by this build.");
#endif
    } else {
      text = formats::write_system_json(args[0]);
    }
    // The text is complete before the file is opened: a refused system
    // leaves an existing file as it was.
    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) return failure(fname, "cannot write \"" + *path + "\".");
    return {};
  });
}

#endif

constexpr BridgeFunction kFunctions[] = {
    {"fls_block_parameters", 1, 1, 1, 2, block_parameters},
    {"fls_codegen", 2, 9, 0, 0, generate_code},
    {"fls_eval_packed", 3, 4, 1, 1, evaluate_packed},
    {"fls_fcm", 2, kMaxLearningArguments, 1, 3, cmeans_clustering},
    {"fls_cluster_validity", 3, 4, 1, 3, cluster_validity},
    {"fls_subclust", 2, kMaxLearningArguments, 1, 2, subtractive_clustering},
    {"fls_genfis", 1, kMaxLearningArguments, 1, 1, generate_system},
    {"fls_anfis", 2, kMaxLearningArguments, 1, 2, train_system},
#if defined(OVRIN_SCILAB_WITH_JSON)
    {"fls_read", 1, 2, 1, 1, read_system},
    {"fls_write", 2, 3, 0, 0, write_system},
#endif
};

}  // namespace

std::span<const BridgeFunction> bridge_functions() { return kFunctions; }

}  // namespace ovrin::bridge
