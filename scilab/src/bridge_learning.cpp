/*
 * Turns Scilab arguments into the matrices and options of the learning code, runs it and packs its
 * results as Scilab values. Each entry point does its work inside learning_call, where argument
 * helpers throw Refused with a finished text and learning_call makes that, or another exception,
 * the call's one message. Where the size of the work is known beforehand, it is held against the
 * call's word budget before the learning code runs. Systems generated, or given for training, also
 * go through the library's flsencode, which uses the bridge's shared call state, so each such call
 * must be ended before anything else starts one.
 */
#include "bridge_learning.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

#include "call_state.h"
#include "description/system_value.h"
#include "formats/plain_text.h"
#include "learn/anfis/anfis_training.h"
#include "learn/clustering/fuzzy_cmeans.h"
#include "learn/clustering/subtractive.h"
#include "learn/clustering/validity.h"
#include "learn/generate/generated_system.h"
#include "learn/generate/system_conversion.h"
#include "library_call.h"
#include "ovrin/host_core/refusals.h"

namespace ovrin::bridge {
namespace {

using host::Value;
using learn::DataMatrix;

// A refusal whose text is complete, the function's name included.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An argument as its messages name it: position (from 1) and name.
struct Argument {
  // The view, like the value pointer below, owns nothing: an Argument must not outlive the call's
  // name and argument vector.
  std::string_view fname;
  int position;
  // For an option's value this holds the option's name with its quotes, so a message reads: input
  // argument #4 ("seed").
  std::string name;
  const Value *value;
};

// Refused with position 2, name clusters, what "size" and expected "A real scalar", fls_fcm says:
// "fls_fcm: Wrong size for input argument #2 (clusters): A real scalar expected." Being noreturn,
// it can end a function that must return a value, as in choice.
[[noreturn]] void refuse(const Argument &a, const char *what, const std::string &expected) {
  throw Refused(std::string(a.fname) + ": Wrong " + what + " for input argument #" +
                std::to_string(a.position) + " (" + a.name + "): " + expected + " expected.");
}

const Value &real_matrix(const Argument &a) {
  // The kind alone does not rule out an imaginary part, hence the second test. An empty matrix
  // passes; callers that need elements test the size themselves.
  if (a.value->kind() != Value::Kind::Real || a.value->is_complex()) refuse(a, "type", "A real matrix");
  return *a.value;
}

double real_scalar(const Argument &a) {
  // The type is refused before the size, and reals()[0] is read only once there is exactly one
  // element. NaN and infinities pass here.
  if (real_matrix(a).size() != 1) refuse(a, "size", "A real scalar");
  return a.value->reals()[0];
}

std::vector<double> real_vector(const Argument &a) {
  const Value &v = real_matrix(a);
  // Rows and columns are both taken, and so is a 1 x 1 matrix; the elements come out in the same
  // order either way. Empty is refused, so callers get at least one element.
  if (v.size() == 0 || (v.rows() != 1 && v.cols() != 1)) refuse(a, "size", "A real vector");
  return v.reals();
}

// Whole numbers between `low` and `high`: what a count or seed may be.
std::int64_t whole_value(const Argument &a, double v, std::int64_t low, std::int64_t high) {
  // Written as a negated "all hold" so that NaN, for which every comparison is false, is refused
  // too. Infinities fail a bound and 2.5 fails because trunc gives 2. The cast below is then in
  // range. The bounds passed in this code are at most 2^53, so they convert to double exactly.
  if (!(v >= static_cast<double>(low) && v <= static_cast<double>(high) && v == std::trunc(v)))
    refuse(a, "value", "A whole number from " + std::to_string(low) + " to " + std::to_string(high));
  return static_cast<std::int64_t>(v);
}

std::int64_t whole_number(const Argument &a, std::int64_t low, std::int64_t high) {
  return whole_value(a, real_scalar(a), low, high);
}

std::vector<std::int64_t> whole_numbers(const Argument &a, std::int64_t low, std::int64_t high) {
  std::vector<std::int64_t> out;
  // The first element that fails refuses the whole vector; the message names the argument, not the
  // element.
  for (double v : real_vector(a)) out.push_back(whole_value(a, v, low, high));
  return out;
}

std::string quoted_list(const std::vector<std::string_view> &names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The last name is joined with "or", the others with commas: three names give "grid",
    // "subclust" or "fcm", two give "fcm" or "gk", and one stands alone.
    if (i > 0) text += i + 1 == names.size() ? " or " : ", ";
    text += "\"" + std::string(names[i]) + "\"";
  }
  return text;
}

std::string text(const Argument &a) {
  // A string matrix of several elements, or of none, is refused as a wrong type, so front() has an
  // element to return.
  if (a.value->kind() != Value::Kind::String || a.value->size() != 1) refuse(a, "type", "A single string");
  return a.value->texts().front();
}

// One of `choices`, whatever its case.
std::string choice(const Argument &a, const std::vector<std::string_view> &choices) {
  // Only the given text is lowered, so the choices must be written in lower case. The lowered text
  // is returned, which lets callers compare the result with == against those same spellings.
  const std::string given = formats::lower(text(a));
  for (std::string_view c : choices)
    if (given == c) return given;
  refuse(a, "value", quoted_list(choices));
}

// The name/value pairs from argument `first` (from 0) on.
class Options {
 public:
  Options(std::string_view fname, const std::vector<Value> &args, std::size_t first,
          const std::vector<std::string_view> &known) {
    // With first = 2 and five arguments, the pair at k = 2 is arguments #3 and #4, and the name at
    // k = 4, argument #5, is refused for having no value. Only names are checked here; a value's
    // type is checked when the caller reads it.
    for (std::size_t k = first; k < args.size(); k += 2) {
      const Argument key{fname, static_cast<int>(k + 1), "option name", &args[k]};
      const std::string name = formats::lower(text(key));
      if (std::find(known.begin(), known.end(), name) == known.end())
        refuse(key, "value", quoted_list(known));
      if (k + 1 == args.size())
        throw Refused(std::string(fname) + ": Wrong number of input arguments: the option \"" +
                      name + "\" has no value.");
      // A failed emplace means the name is already there: a repeated option is refused rather than
      // overriding the first. Names are lowered before this, so "Seed" and "seed" count as the
      // same. The stored position is that of the value, so later refusals point at it and not at
      // the name.
      if (!given_.emplace(name, Argument{fname, static_cast<int>(k + 2), "\"" + name + "\"", &args[k + 1]})
               .second)
        throw Refused(std::string(fname) + ": Wrong value for input argument #" +
                      std::to_string(k + 1) + ": the option \"" + name + "\" is given twice.");
    }
  }

  // Null means the option was not given; callers then leave the field of their options structure
  // at its default. The pointer is into the map and lives as long as this object.
  const Argument *operator[](std::string_view name) const {
    const auto found = given_.find(std::string(name));
    return found == given_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Argument, std::less<>> given_;
};

// Scilab's column-major matrix as rows of samples, and back.
DataMatrix matrix_of(const Value &v) {
  return DataMatrix::from_column_major(v.rows(), v.cols(), v.reals());
}

Value value_of(const DataMatrix &m) {
  return Value::real(static_cast<int>(m.rows()), static_cast<int>(m.cols()), m.column_major());
}

DataMatrix data_argument(std::string_view fname, const std::vector<Value> &args, int position,
                         const char *name) {
  // The position counts from 1 and is used without a size test: it must lie within the least
  // number of inputs the function table gives for the function. The temporary Argument may go, as
  // real_matrix returns a reference to the value in args.
  return matrix_of(real_matrix({fname, position, name, &args[static_cast<std::size_t>(position - 1)]}));
}

// The library's message for a system flsencode refuses, if it does.
std::optional<BridgeOutcome> library_refusal(std::string_view fname, const Value &fls) {
  // When the call cannot be started there is nothing to end, so this path returns without
  // end_call.
  if (auto refusal = start_library_call(std::string(fname), *library_function_number("flsencode"),
                                        std::vector<Value>{fls}, kEncodedResults))
    return BridgeOutcome{{}, *refusal};
  // Only the message matters and the encoded results are never read, so the call is ended at once,
  // whichever way it went.
  const auto message = run_library_call();
  end_call();
  if (message) return BridgeOutcome{{}, message->text, message->number};
  return std::nullopt;
}

// The product, or INT64_MAX where it overflows.
std::int64_t saturated_product(std::initializer_list<std::int64_t> factors) {
  // Saturating keeps an overflow from wrapping to a small or negative number that would pass the
  // room check. A saturated value multiplied by a further factor of 1 or more stays at the
  // maximum, which grid_rules depends on as it feeds its own result back in.
  std::int64_t product = 1;
  for (std::int64_t f : factors)
    if (__builtin_mul_overflow(product, f, &product)) return std::numeric_limits<std::int64_t>::max();
  return product;
}

// The learning code allocates its matrices outright (partitions, firing
// strengths, the least-squares matrix): work whose largest ones would not
// fit the words a call may use is refused before any is taken.
void check_room(std::string_view fname, const std::string &work, std::int64_t words) {
  if (words > usable_words())
    throw Refused(std::string(fname) + ": " + work + " needs " + std::to_string(words) +
                  " words, more than the " + std::to_string(usable_words()) + " a call may use (" +
                  kWorkAreaSetting + ").");
}

// Least squares over `samples` for `rules` rules: its matrix and the
// firing strengths.
void check_fit_room(std::string_view fname, std::int64_t rules, std::int64_t inputs,
                    learn::ConsequentKind consequent, std::int64_t samples) {
  // Words per rule and sample: a linear consequent has a coefficient for each input and a
  // constant, a constant one has a single coefficient, and one more word holds the firing
  // strength. Nine linear rules on 2 inputs and 100 samples count 9 x 4 x 100 = 3600 words.
  const std::int64_t width = consequent == learn::ConsequentKind::Linear ? inputs + 2 : 2;
  check_room(fname, "a fit of " + std::to_string(rules) + " rules on " + std::to_string(samples) + " samples",
             saturated_product({rules, width, samples}));
}

// The rules of a grid of `terms` (one count for all inputs, or one per
// input), or nothing when the counts do not match the inputs.
std::optional<std::int64_t> grid_rules(const std::vector<std::int64_t> &terms, std::int64_t inputs) {
  // For two inputs, {3} gives 3 x 3 = 9 rules and {3, 5} gives 15; for three inputs {3, 5} gives
  // nothing.
  if (terms.size() != 1 && static_cast<std::int64_t>(terms.size()) != inputs) return std::nullopt;
  std::int64_t rules = 1;
  for (std::int64_t i = 0; i < inputs; ++i)
    rules = saturated_product({rules, terms[terms.size() == 1 ? 0 : static_cast<std::size_t>(i)]});
  return rules;
}

std::string sentence(std::string text) {
  // Keeps a text that already ends in a full stop from getting a second one.
  if (text.empty() || text.back() != '.') text += '.';
  return text;
}

// Runs `work`: what the learning code refuses becomes the call's message.
template <typename Work>
BridgeOutcome learning_call(std::string_view fname, Work work) {
  // Held in a variable instead of being returned from the try block, so that the messages are
  // drained below after a failure as well as after a success.
  BridgeOutcome outcome;
  try {
    // Refused and bad_alloc both derive from std::exception, so their handlers must come first.
    // Refused already carries the function's name; the general handler adds it, and would double
    // it for a Refused.
    outcome = work();
  } catch (const Refused &e) {
    outcome = {{}, e.what()};
  } catch (const std::bad_alloc &) {
    outcome = {{}, host::core::refusal_text(host::core::Refusal::NotEnoughMemory, std::string(fname).c_str())};
  } catch (const std::exception &e) {
    outcome = {{}, std::string(fname) + ": " + sentence(e.what())};
  }
  // Trial steps of training grade terms the shapes refuse: those messages
  // belong to no call (and to no block).
  take_block_messages();
  return outcome;
}

}  // namespace

// Returns the centres, the partition and the objective's history as a column. The room check
// counts four clusters x samples matrices: 3 clusters of 1000 samples need 12000 words.
BridgeOutcome cmeans_clustering(std::string_view fname, const std::vector<Value> &args) {
  return learning_call(fname, [&]() -> BridgeOutcome {
    // Options are read before the data, so an unknown, repeated or valueless option is reported
    // ahead of a wrong matrix.
    const Options given(fname, args, 2,
                        {"exponent", "iterations", "improvement", "partition", "seed", "method"});
    const DataMatrix data = data_argument(fname, args, 1, "data");
    learn::FcmOptions o;
    o.clusters = whole_number({fname, 2, "clusters", &args[1]}, 1, std::numeric_limits<int>::max());
    if (const Argument *a = given["exponent"]) o.exponent = real_scalar(*a);
    if (const Argument *a = given["iterations"])
      o.max_iterations = whole_number(*a, 1, std::numeric_limits<int>::max());
    if (const Argument *a = given["improvement"]) o.min_improvement = real_scalar(*a);
    if (const Argument *a = given["partition"]) o.initial_partition = matrix_of(real_matrix(*a));
    // Up to 2^53 a double holds every whole number exactly, so the seed used is the one that was
    // written.
    if (const Argument *a = given["seed"]) o.seed = static_cast<std::uint64_t>(whole_number(*a, 0, std::int64_t{1} << 53));
    if (const Argument *a = given["method"])
      o.distance = choice(*a, {"fcm", "gk"}) == "gk" ? learn::ClusterDistance::GustafsonKessel
                                                     : learn::ClusterDistance::Euclidean;
    // The partition, its weights, the distances and the next partition.
    check_room(fname, std::to_string(o.clusters) + " clusters of " + std::to_string(data.rows()) + " samples",
               saturated_product({4, o.clusters, data.rows()}));
    const learn::FcmResult r = learn::fuzzy_cmeans(data, o);
    return {{value_of(r.centres), value_of(r.partition), Value::column(r.objective)}, {}};
  });
}

BridgeOutcome cluster_validity(std::string_view fname, const std::vector<Value> &args) {
  return learning_call(fname, [&]() -> BridgeOutcome {
    const DataMatrix data = data_argument(fname, args, 1, "data");
    const DataMatrix centres = data_argument(fname, args, 2, "centres");
    const DataMatrix partition = data_argument(fname, args, 3, "U");
    // The fourth argument is positional here, not a name/value pair, and counts as 2 when left
    // out.
    const double exponent = args.size() > 3 ? real_scalar({fname, 4, "exponent", &args[3]}) : 2.0;
    // The shapes are matched before any index is computed: data has a sample in each row, while
    // the partition has a cluster in each row and a sample in each column.
    if (centres.cols() != data.cols() || centres.rows() == 0)
      refuse({fname, 2, "centres", &args[1]}, "size",
             "A matrix of " + std::to_string(data.cols()) + " columns (one centre a row)");
    if (partition.rows() != centres.rows() || partition.cols() != data.rows())
      refuse({fname, 3, "U", &args[2]}, "size",
             "A " + std::to_string(centres.rows()) + " x " + std::to_string(data.rows()) +
                 " matrix (clusters x samples)");
    // Xie-Beni divides by the smallest distance between two centres, which does not exist for a
    // single centre; NaN is returned then, and the other two indices are still given.
    const double xb = centres.rows() > 1 ? learn::xie_beni(data, centres, partition, exponent)
                                         : std::numeric_limits<double>::quiet_NaN();
    return {{Value::scalar(learn::partition_coefficient(partition)),
             Value::scalar(learn::partition_entropy(partition)), Value::scalar(xb)},
            {}};
  });
}

BridgeOutcome subtractive_clustering(std::string_view fname, const std::vector<Value> &args) {
  return learning_call(fname, [&]() -> BridgeOutcome {
    const Options given(fname, args, 2, {"squash", "accept", "reject", "bounds"});
    const DataMatrix data = data_argument(fname, args, 1, "data");
    learn::SubtractiveOptions o;
    // Only type and size are checked for the radii and the options; their values are left to
    // subtractive_clustering, and an exception it throws becomes the call's message.
    o.radii = real_vector({fname, 2, "radii", &args[1]});
    if (const Argument *a = given["squash"]) o.squash = real_scalar(*a);
    if (const Argument *a = given["accept"]) o.accept_ratio = real_scalar(*a);
    if (const Argument *a = given["reject"]) o.reject_ratio = real_scalar(*a);
    if (const Argument *a = given["bounds"]) o.bounds = matrix_of(real_matrix(*a));
    const learn::SubtractiveResult r = learn::subtractive_clustering(data, o);
    return {{value_of(r.centres), Value::row(r.spreads)}, {}};
  });
}

BridgeOutcome generate_system(std::string_view fname, const std::vector<Value> &args) {
  return learning_call(fname, [&]() -> BridgeOutcome {
    const Options given(fname, args, 1,
                        {"method", "mfs", "shape", "output", "radii", "clusters", "name"});
    const DataMatrix data = data_argument(fname, args, 1, "data");
    learn::GenerationOptions o;
    // Settled before the other options because they are judged against it, the default included:
    // "radii" without "method" is refused as belonging to "subclust", not "grid". The options
    // "output" and "name" go with every method and so are not in the list below.
    const std::string method =
        given["method"] ? choice(*given["method"], {"grid", "subclust", "fcm"}) : "grid";
    // An option of another method would silently change nothing.
    for (const auto &[option, owner] : {std::pair{"mfs", "grid"}, std::pair{"shape", "grid"},
                                        std::pair{"radii", "subclust"}, std::pair{"clusters", "fcm"}})
      if (given[option] && method != owner)
        throw Refused(std::string(fname) + ": the option \"" + option + "\" is for the method \"" +
                      owner + "\", not \"" + method + "\".");
    // This branch does not set o.method; it relies on Grid being the default of GenerationOptions,
    // which the room check further down compares with.
    if (method == "grid") {
      if (const Argument *a = given["mfs"]) o.terms = whole_numbers(*a, 1, std::numeric_limits<int>::max());
      // The dereference needs trainable_shape to know each name listed here, so a shape added to
      // the list must be known there too.
      if (const Argument *a = given["shape"])
        o.shape = *learn::trainable_shape(choice(*a, {"trimf", "trapmf", "gaussmf", "gauss2mf", "gbellmf"}));
    } else if (method == "subclust") {
      o.method = learn::GenerationMethod::Subtractive;
      if (const Argument *a = given["radii"]) o.subtractive.radii = real_vector(*a);
    } else {
      o.method = learn::GenerationMethod::CMeans;
      const Argument *a = given["clusters"];
      // Unlike the other methods' options, the cluster count has no default to fall back on.
      if (a == nullptr) throw Refused(std::string(fname) + ": the method \"fcm\" needs the option \"clusters\".");
      o.cmeans.clusters = whole_number(*a, 1, std::numeric_limits<int>::max());
    }
    if (const Argument *a = given["output"])
      o.consequent = choice(*a, {"linear", "constant"}) == "linear" ? learn::ConsequentKind::Linear
                                                                    : learn::ConsequentKind::Constant;
    if (const Argument *a = given["name"]) o.name = text(*a);
    // The least is one input column and the target; this also keeps the input count below at 1 or
    // more.
    if (data.cols() < 2)
      refuse({fname, 1, "data", &args[0]}, "size", "A matrix of input columns and the target column");
    const std::int64_t nin = data.cols() - 1;
    // The number of rules is known beforehand for a grid and for a given cluster count.
    // Subtractive clustering finds its number of clusters from the data, so there is no count to
    // check here. When the grid's counts do not match the inputs, the check is skipped and
    // generated_system gets the options as they are.
    if (o.method == learn::GenerationMethod::Grid) {
      if (const auto rules = grid_rules(o.terms, nin)) check_fit_room(fname, *rules, nin, o.consequent, data.rows());
    } else if (o.method == learn::GenerationMethod::CMeans) {
      check_fit_room(fname, o.cmeans.clusters, nin, o.consequent, data.rows());
    }
    Value fls = description::system_value(learn::generated_system(data, o));
    // Only a system the library accepts is returned.
    if (auto refused = library_refusal(fname, fls)) return *refused;
    return {{std::move(fls)}, {}};
  });
}

BridgeOutcome train_system(std::string_view fname, const std::vector<Value> &args) {
  return learning_call(fname, [&]() -> BridgeOutcome {
    const Options given(fname, args, 2,
                        {"epochs", "validation", "step", "decrease", "increase", "goal"});
    // Tested first, as both flsencode and system_of_value are handed this value further down.
    if (args[0].kind() != Value::Kind::TypedList)
      refuse({fname, 1, "fls", &args[0]}, "type", "A fuzzy system (typed list)");
    const DataMatrix data = data_argument(fname, args, 2, "data");
    if (data.cols() < 2)
      refuse({fname, 2, "data", &args[1]}, "size", "A matrix of input columns and the target column");
    learn::AnfisOptions o;
    if (const Argument *a = given["epochs"]) o.epochs = whole_number(*a, 1, std::int64_t{1} << 24);
    // Validation data needs the same columns as the training data, target included, but may have
    // any other number of rows.
    if (const Argument *a = given["validation"]) {
      const DataMatrix check = matrix_of(real_matrix(*a));
      if (check.cols() != data.cols())
        refuse(*a, "size", "A matrix of " + std::to_string(data.cols()) + " columns, as data");
      o.validation = learn::TrainingData::from_matrix(check);
    }
    if (const Argument *a = given["step"]) o.initial_step = real_scalar(*a);
    if (const Argument *a = given["decrease"]) o.step_decrease = real_scalar(*a);
    if (const Argument *a = given["increase"]) o.step_increase = real_scalar(*a);
    if (const Argument *a = given["goal"]) o.error_goal = real_scalar(*a);
    // The library's own message for a system it refuses, then what
    // training cannot take.
    if (auto refused = library_refusal(fname, args[0])) return *refused;
    // Kept after the conversion to a network because its naming is put back on the trained system
    // at the end.
    const model::System initial = description::system_of_value(args[0]);
    const learn::SugenoNetwork network = learn::to_network(initial);
    // The larger of the two sample sets decides, not their sum: 200 training and 500 validation
    // rows are checked as 500. Without validation data the second figure is 0.
    check_fit_room(fname, network.rule_count(), network.input_count(), network.consequent,
                   std::max(data.rows(), o.validation ? o.validation->inputs.rows() : 0));
    const learn::AnfisResult r =
        learn::train_anfis(network, learn::TrainingData::from_matrix(data), o);
    // The validation field is always there, as [] when no validation errors were recorded, so
    // scripts can read it without testing whether it exists.
    Value history = Value::typed_list(
        "fls_history",
        {{"training", Value::column(r.training_rmse)},
         {"validation", r.validation_rmse.empty() ? Value::empty() : Value::column(r.validation_rmse)},
         {"step", Value::column(r.step_sizes)},
         {"best_epoch", Value::scalar(static_cast<double>(r.best_epoch))}});
    return {{description::system_value(learn::to_system(r.system, learn::naming_of(initial))),
             std::move(history)},
            {}};
  });
}

}  // namespace ovrin::bridge
