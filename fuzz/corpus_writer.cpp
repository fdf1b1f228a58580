// Writes the seed corpora of the fuzz targets: the example systems in every
// call form, and the edge cases the library must answer with a message.
//
//   fuzz_corpus_writer [corpus folder]   (default: the source tree's fuzz/corpus)
//
// Each seed is a small file in the byte form of value_codec.h, named after
// what it holds; writing twice gives the same files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <limits>
#include <string>
#include <vector>

#include "blocks/block_parameters.h"
#include "formats/json_system.h"
#include "fuzz_support.h"
#include "ovrin.h"
#include "value_codec.h"

namespace {

using ovrin::fuzz::Encoder;
using ovrin::host::Value;
namespace fs = std::filesystem;

// Non-finite numbers reused below as operator parameters, rule entries, samples and resolutions.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Set once by main before the first seed is written; write_seed builds each path from it.
fs::path g_root;

// Puts one finished byte string at <root>/<target>/<name>. Missing parent folders are made on the
// way, and an existing folder is no error. Opening the stream truncates an older file of the same
// name, so two seeds of one target must not share a name: the later one would replace the earlier.
void write_seed(const std::string &target, const std::string &name, const Encoder &e) {
  const fs::path dir = g_root / target;
  fs::create_directories(dir);
  // Binary mode keeps a byte of value 10 from being turned into a line ending of two bytes on
  // platforms that translate text.
  std::ofstream out(dir / name, std::ios::binary);
  out.write(reinterpret_cast<const char *>(e.bytes().data()),
            static_cast<std::streamsize>(e.bytes().size()));
}

// The byte form must give back what was written: encoding the decoded value
// again gives the same bytes (NaN included, which == would not show).
void check_round_trip(const Value &v) {
  // Encodes, decodes and encodes again, then compares bytes rather than values.
  Encoder once;
  once.value(v);
  ovrin::fuzz::ByteReader in(once.bytes());
  ovrin::fuzz::Decoder decode(in);
  Encoder twice;
  twice.value(decode.value());
  // The two tests catch different errors. Unequal bytes mean that the content changed. Bytes left
  // in the reader mean that the decoder stopped early, and in a seed holding several values the
  // next one would then be read from the wrong place. The exception ends the whole run through
  // main.
  if (once.bytes() != twice.bytes() || !in.exhausted())
    throw std::runtime_error("a value does not survive its byte form");
}

// Reads from the source tree even when main was given another corpus folder; only the output moves
// with the argument.
Value example(const std::string &name) {
  return ovrin::formats::read_system_json(std::string(OVRIN_SOURCE_DIR) + "/examples/" + name +
                                          ".json");
}

// Takes the system by value and returns the edited one, so calls can be nested: the inner call
// picks an operator, the outer one sets its parameter.
Value changed(Value v, const std::string &field, Value to) {
  v.set_field(field, std::move(to));
  return v;
}
// Counterpart of changed for the cases where a field has to be absent rather than empty or of the
// wrong type.
Value without(Value v, const std::string &field) {
  v.remove_field(field);
  return v;
}

// ---- description target --------------------------------------------------------

// Form indices of description_fuzzer.cpp.
enum Form : std::uint8_t { kEncode, kEval, kEvalStrengths, kEvalResolution, kEvalResolutionStrengths };

// Writes the bytes in the order in which LLVMFuzzerTestOneInput takes them: form, stack limit,
// injected failure, description, then samples and resolution if the form has them. The form is an
// index into kForms, so kEvalStrengths (2) means evalfls with two arguments and two outputs. Each
// value is checked for its round trip before the file is written.
void description_seed(const std::string &name, std::uint8_t form, const Value &description,
                      const Value &samples = Value::empty(),
                      const Value &resolution = Value::empty()) {
  Encoder e;
  e.byte(form);
  e.byte(0);  // the largest stack limit
  // The fuzzer reads values below 200 as no failure; 200 would make the first allocation choice,
  // fail_at 1, and 201 would give 2.
  e.byte(0);  // no injected failure
  e.value(description);
  check_round_trip(description);
  // flsencode takes the description alone, and the fuzzer decodes no samples for it.
  if (form != kEncode) {
    e.value(samples);
    check_round_trip(samples);
  }
  // Only the two forms with three arguments decode a resolution; for the others a value passed
  // here is left out of the seed.
  if (form == kEvalResolution || form == kEvalResolutionStrengths) {
    e.value(resolution);
    check_round_trip(resolution);
  }
  write_seed("description", name, e);
}

void description_seeds() {
  const Value tipper = example("tipper");
  const Value sugeno = example("sugeno");
  const Value controller = example("controller25");
  // Rows are samples and columns are inputs: three samples for the systems with two inputs, and
  // below two samples for the one with three. Having at least two rows matters, because only then
  // does the fuzzer evaluate the first sample alone and compare it with the first row.
  const Value two = Value::real(3, 2, {0, 5, 10, 0, 5, 10});
  const Value three = Value::real(2, 3, {0, 1, 0.5, -0.5, 1, 0});

  // Four of the five forms for each example; kEvalResolutionStrengths gets its seeds from the
  // resolution table further down.
  for (const auto &[name, system, samples] :
       {std::tuple{"tipper", tipper, two}, std::tuple{"sugeno", sugeno, two},
        std::tuple{"controller25", controller, three}}) {
    const std::string n = name;
    description_seed(n + "_encode", kEncode, system);
    description_seed(n + "_eval", kEval, system, samples);
    description_seed(n + "_eval_strengths", kEvalStrengths, system, samples);
    description_seed(n + "_eval_resolution", kEvalResolution, system, samples,
                     Value::scalar(101));
  }

  // Every operator class, implication, aggregation and method on a system
  // whose rules use AND, OR and negated terms.
  struct Choice {
    // parameter_field is null for a choice that sets no parameter; the system then keeps whatever
    // parameter field it already had.
    const char *field, *name, *parameter_field;
    double parameter;
  };
  // The 19 rows give 29 seeds: one each on tipper, and one more on sugeno for the ten SNorm and
  // TNorm rows. The first row, for example, writes tipper_SNorm_dubois and sugeno_SNorm_dubois,
  // both with SNormPar 0.5.
  const Choice choices[] = {
      {"SNorm", "dubois", "SNormPar", 0.5}, {"SNorm", "yager", "SNormPar", 2},
      {"SNorm", "dsum", nullptr, 0},        {"SNorm", "esum", nullptr, 0},
      {"SNorm", "asum", nullptr, 0},        {"TNorm", "dubois", "TNormPar", 0.5},
      {"TNorm", "yager", "TNormPar", 2},    {"TNorm", "dprod", nullptr, 0},
      {"TNorm", "eprod", nullptr, 0},       {"TNorm", "aprod", nullptr, 0},
      {"Comp", "yager", "CompPar", 2},      {"Comp", "sugeno", "CompPar", 0.5},
      {"ImpMethod", "prod", nullptr, 0},    {"AggMethod", "sum", nullptr, 0},
      {"AggMethod", "probor", nullptr, 0},  {"defuzzMethod", "bisector", nullptr, 0},
      {"defuzzMethod", "mom", nullptr, 0},  {"defuzzMethod", "som", nullptr, 0},
      {"defuzzMethod", "lom", nullptr, 0},
  };
  for (const Choice &c : choices) {
    Value v = changed(tipper, c.field, Value::string(c.name));
    if (c.parameter_field != nullptr) v.set_field(c.parameter_field, Value::scalar(c.parameter));
    description_seed(std::string("tipper_") + c.field + "_" + c.name, kEvalStrengths, v, two);
    // string_view makes this a comparison of text; == between two C strings would compare their
    // addresses.
    if (std::string_view(c.field) == "SNorm" || std::string_view(c.field) == "TNorm") {
      Value t = changed(sugeno, c.field, Value::string(c.name));
      if (c.parameter_field != nullptr) t.set_field(c.parameter_field, Value::scalar(c.parameter));
      description_seed(std::string("sugeno_") + c.field + "_" + c.name, kEvalStrengths, t, two);
    }
  }

  // Names, parameters and fields of the system.
  struct Change {
    const char *name;
    // A function rather than a stored Value, so each system is built when its seed is written,
    // once for the encode form and once for the eval form. The lambdas capture tipper and sugeno
    // by reference, which works because both live until the end of this function.
    std::function<Value()> description;
  };
  // Each entry departs from a working example in one respect, so that one cause decides the
  // answer. The numbers in the rule cases sit at the edges of a 32-bit int: 2147483648 is one
  // above its largest value and -2147483649 one below its smallest, while -2147483648 fits but has
  // no positive counterpart. No expected answer is stored; the fuzzer works it out when it runs
  // the seed.
  const Change changes[] = {
      {"type_mamdani", [&] { return changed(tipper, "type", Value::string("mamdani")); }},
      {"type_tsk", [&] { return changed(sugeno, "type", Value::string("tsk")); }},
      {"type_sugeno", [&] { return changed(tipper, "type", Value::string("sugeno")); }},
      {"type_capital", [&] { return changed(tipper, "type", Value::string("M")); }},
      {"type_real", [&] { return changed(tipper, "type", Value::scalar(0)); }},
      {"type_strings", [&] { return changed(tipper, "type", Value::strings(1, 2, {"m", "ts"})); }},
      {"snorm_yager_no_par", [&] { return without(changed(tipper, "SNorm", Value::string("yager")), "SNormPar"); }},
      {"snorm_dubois_empty_par", [&] { return changed(changed(tipper, "SNorm", Value::string("dubois")), "SNormPar", Value::empty()); }},
      {"snorm_yager_row_par", [&] { return changed(changed(tipper, "SNorm", Value::string("yager")), "SNormPar", Value::row({0.3, 7})); }},
      {"tnorm_yager_zero", [&] { return changed(changed(tipper, "TNorm", Value::string("yager")), "TNormPar", Value::scalar(0)); }},
      {"tnorm_dubois_nan", [&] { return changed(changed(tipper, "TNorm", Value::string("dubois")), "TNormPar", Value::scalar(kNaN)); }},
      {"comp_sugeno_minus_one", [&] { return changed(changed(tipper, "Comp", Value::string("sugeno")), "CompPar", Value::scalar(-1)); }},
      {"comp_yager_string_par", [&] { return changed(changed(tipper, "Comp", Value::string("yager")), "CompPar", Value::string("2")); }},
      {"no_aggregation", [&] { return without(tipper, "AggMethod"); }},
      {"aggregation_probor", [&] { return changed(tipper, "AggMethod", Value::string("probor")); }},
      {"aggregation_prob", [&] { return changed(tipper, "AggMethod", Value::string("prob")); }},
      {"implication_prod", [&] { return changed(tipper, "ImpMethod", Value::string("prod")); }},
      {"mamdani_waver", [&] { return changed(tipper, "defuzzMethod", Value::string("waver")); }},
      {"sugeno_centroide", [&] { return changed(sugeno, "defuzzMethod", Value::string("centroide")); }},
      {"sugeno_wsum", [&] { return changed(sugeno, "defuzzMethod", Value::string("wsum")); }},
      {"plain_list", [&] { return Value::list(tipper.items()); }},
      {"other_type", [] { return Value::other(8); }},
      {"input_not_list", [&] { return changed(tipper, "input", Value::scalar(1)); }},
      {"no_rule", [&] { return without(tipper, "rule"); }},
      {"rule_one_column_short", [&] { return changed(tipper, "rule", Value::real(1, 4, {1, 1, 1, 1})); }},
      {"rule_no_rows", [&] { return changed(tipper, "rule", Value::real(0, 5, {})); }},
      {"rule_index_too_large", [&] { return changed(tipper, "rule", Value::row({4, 1, 1, 1, 1})); }},
      {"rule_index_negative", [&] { return changed(tipper, "rule", Value::row({-4, 1, 1, 1, 1})); }},
      {"rule_fraction", [&] { return changed(tipper, "rule", Value::row({0.9, -0.5, 2.9, 1, 1})); }},
      {"rule_huge_entries", [&] { return changed(tipper, "rule", Value::row({2147483648.0, -2147483649.0, 1e300, kNaN, kInf})); }},
      {"rule_min_int", [&] { return changed(tipper, "rule", Value::row({-2147483648.0, 1, 1, 1, 1})); }},
      {"rule_weights_odd", [&] { return changed(tipper, "rule", Value::real(2, 5, {1, 2, 0, 1, 1, 2, 0, 1, kNaN, -kInf})); }},
      {"rule_all_absent", [&] { return changed(tipper, "rule", Value::row({0, 0, 0, 0, 1})); }},
  };
  // The pair of forms sends the same description through flsencode alone and through a full
  // evaluation that also returns the firing strengths.
  for (const auto &c : changes) {
    description_seed(std::string(c.name) + "_encode", kEncode, c.description());
    description_seed(std::string(c.name) + "_eval", kEvalStrengths, c.description(), two);
  }

  // Membership functions and variables.
  auto with_first_input_mf = [&](Value mf) {
    // Work on a copy, since the references taken below reach into the system and edit it in place.
    // The example must have at least one input with at least one membership function, as neither
    // lookup is tested.
    Value v = tipper;
    Value &inputs = *v.field("input");
    inputs.items()[0].field("mf")->items()[0] = std::move(mf);
    return v;
  };
  auto mf = [](const std::string &type, Value par) {
    // The helper fills in all three fields under a proper header; only the type name and the
    // parameters vary.
    return Value::typed_list("mf", {{"name", Value::string("x")},
                                    {"type", Value::string(type)},
                                    {"par", std::move(par)}});
  };
  // The first ten entries vary the type name and the shape or values of par. The last five are
  // built by hand because mf() cannot leave a field out, give the type as a number, drop the typed
  // header or make the header disagree with the items: mf_short_header names two fields but holds
  // one item.
  const std::pair<const char *, Value> mfs[] = {
      {"mf_linear_input", mf("linear", Value::row({1, 2, 3}))},
      {"mf_par_2x3", mf("trimf", Value::real(2, 3, {0, 1, 2, 9, 9, 9}))},
      {"mf_par_1x4", mf("trimf", Value::row({0, 1, 2, 3}))},
      {"mf_par_0x3", mf("trimf", Value::real(0, 3, {}))},
      {"mf_par_column", mf("trimf", Value::column({0, 1, 2}))},
      {"mf_gauss2mfX", mf("gauss2mfX", Value::row({1, 1, 2, 1}))},
      {"mf_gauss", mf("gauss", Value::row({1, 1}))},
      {"mf_bad_trimf", mf("trimf", Value::row({2, 1, 0}))},
      {"mf_gaussmf_zero", mf("gaussmf", Value::row({1, 0}))},
      {"mf_nan_par", mf("trapmf", Value::row({kNaN, 0, 1, 2}))},
      {"mf_type_real", Value::typed_list("mf", {{"type", Value::scalar(1)}, {"par", Value::row({1})}})},
      {"mf_no_par", Value::typed_list("mf", {{"type", Value::string("trimf")}})},
      {"mf_not_typed", Value::list({Value::string("trimf"), Value::row({0, 1, 2})})},
      {"mf_raw_header", Value::typed_list_raw(Value::scalar(3), {Value::string("trimf")})},
      {"mf_short_header", Value::typed_list_raw(Value::strings(1, 3, {"mf", "type", "par"}), {Value::string("trimf")})},
  };
  // These replace only the first membership function of the first input, so the rest of tipper
  // stays valid around the odd one.
  for (const auto &[name, m] : mfs) {
    description_seed(std::string(name) + "_encode", kEncode, with_first_input_mf(m));
    description_seed(std::string(name) + "_eval", kEval, with_first_input_mf(m), two);
  }
  {
    // One copy serves three seeds. Each step overwrites the range left by the step before, and
    // description_seed writes at once, so the edits do not add up.
    Value v = tipper;
    v.field("output")->items()[0].set_field("range", Value::column({0, 30}));
    description_seed("range_column_eval", kEval, v, two);
    // Three numbers where a range has two ends.
    v.field("output")->items()[0].set_field("range", Value::row({0, 5, 10}));
    description_seed("range_three_encode", kEncode, v);
    v.field("output")->items()[0].remove_field("range");
    description_seed("range_missing_encode", kEncode, v);
  }
  {
    Value v = sugeno;
    // A reference into v, so the assignment below changes the system that is then written.
    Value &out_mfs = *v.field("output")->items()[0].field("mf");
    out_mfs.items()[0] = mf("trimf", Value::row({0, 1, 2}));
    description_seed("sugeno_trimf_consequent", kEval, v, two);
    // The reverse case: consequent types of a Takagi-Sugeno system, linear and then constant,
    // placed in the output of tipper. The second assignment replaces the first in the same slot.
    Value m = tipper;
    m.field("output")->items()[0].field("mf")->items()[0] = mf("linear", Value::row({1, 2, 3}));
    description_seed("mamdani_linear_consequent", kEval, m, two);
    m.field("output")->items()[0].field("mf")->items()[0] = mf("constant", Value::row({7}));
    description_seed("mamdani_constant_consequent", kEval, m, two);
  }

  // Samples and resolutions.
  description_seed("samples_wrong_columns", kEval, tipper, Value::real(2, 5, std::vector<double>(10, 1)));
  // A string where a real matrix is expected; the fuzzer's work estimate counts it as one sample.
  description_seed("samples_string", kEval, tipper, Value::string("x"));
  // The right number of columns but no rows, so there is nothing to evaluate.
  description_seed("samples_empty", kEval, tipper, Value::real(0, 2, {}));
  // Four samples mixing NaN and both infinities with 1e308, which is finite but close enough to
  // the largest double for a product or sum to overflow.
  description_seed("samples_nonfinite", kEvalStrengths, tipper,
                   Value::real(4, 2, {kNaN, kInf, -kInf, 1e308, 0, kNaN, -1e308, 5}));
  // Description and samples are both wrong, so the order of the checks decides which message comes
  // out.
  description_seed("faulty_both", kEval, without(tipper, "type"), Value::string("x"));
  // The fuzzer's budget reads these through largest_resolution, which starts at 1 and takes larger
  // entries only. So 0.5, NaN and minus infinity count as 1, {101, 51} counts as 101, 2147483648
  // is capped at 2147483647, and the string falls back to 1001.
  const std::pair<const char *, Value> resolutions[] = {
      {"resolution_max_int", Value::scalar(2147483647)},
      {"resolution_2_31", Value::scalar(2147483648.0)},
      {"resolution_one", Value::scalar(1)},
      {"resolution_half", Value::scalar(0.5)},
      {"resolution_2_9", Value::scalar(2.9)},
      {"resolution_nan", Value::scalar(kNaN)},
      {"resolution_minus_inf", Value::scalar(-kInf)},
      {"resolution_empty", Value::empty()},
      {"resolution_two", Value::row({101, 51})},
      {"resolution_string", Value::string("101")},
  };
  for (const auto &[name, r] : resolutions)
    description_seed(name, kEvalResolutionStrengths, tipper, two, r);
  // The resolution is a string here, on a system whose seed name says that it plays no part.
  description_seed("sugeno_resolution_ignored", kEvalResolution, sugeno, two, Value::string("x"));
}

// ---- host functions target --------------------------------------------------------

void host_seed(const std::string &name, int number, int nout, const std::vector<Value> &args) {
  // A seed stores the position in this table, not the function number: 1 becomes 0, 14 becomes 13,
  // 0 becomes 18 and 21 becomes 19. Moving an entry therefore changes the byte written for its
  // number.
  constexpr int kNumbers[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 21, -1, 1000};
  // The search below ends only on a match, so the number passed in must be one of the table's
  // entries.
  std::uint8_t index = 0;
  while (kNumbers[index] != number) ++index;
  Encoder e;
  // Five bytes come before the arguments: table position, nout, argument count and two zeros. The
  // trimf seed starts with 0, 1, 2, 0, 0 and mfeval_trimf with 13, 1, 3, 0, 0. The count has to
  // come first because the arguments follow one another with no end mark.
  e.byte(index);
  e.byte(static_cast<std::uint8_t>(nout));
  e.byte(static_cast<std::uint8_t>(args.size()));
  e.byte(0);
  e.byte(0);
  // Arguments are written in call order, each checked for its round trip before the file is made.
  for (const auto &a : args) {
    e.value(a);
    check_round_trip(a);
  }
  write_seed("host_functions", name, e);
}

void host_function_seeds() {
  // Negative, zero, fractional and NaN points in one matrix; grades below stays within 0 to 1 and
  // includes both ends.
  const Value x = Value::real(2, 3, {-1, 0, 0.5, 1, 2, kNaN});
  const Value grades = Value::real(2, 3, {0.1, 0.2, 0.7, 1, 0, 0.5});
  // The order is part of the data: the loop numbers the shapes from 1, so trimf is host function
  // 1, gaussmf 3 and linear 13. Inserting a shape in the middle would pair the later names with
  // the wrong functions.
  const std::pair<const char *, Value> shapes[] = {
      {"trimf", Value::row({0, 1, 2})},        {"trapmf", Value::row({0, 1, 2, 3})},
      {"gaussmf", Value::row({1, 0.5})},       {"gauss2mf", Value::row({1, 0.5, 2, 0.5})},
      {"sigmf", Value::row({2, 1})},           {"psigmf", Value::row({2, 1, -2, 3})},
      {"dsigmf", Value::row({2, 1, 2, 3})},    {"gbellmf", Value::row({1, 2, 3})},
      {"smf", Value::row({0, 1})},             {"zmf", Value::row({0, 1})},
      {"pimf", Value::row({0, 1, 2, 3})},      {"constant", Value::row({4})},
      {"linear", Value::row({1, 2, 3, 4})},
  };
  int number = 1;
  for (const auto &[name, p] : shapes) {
    host_seed(name, number, 1, {x, p});
    // The same points and parameters go through function 14, which gets the shape as a string, so
    // both ways to each shape have a seed.
    host_seed(std::string("mfeval_") + name, 14, 1, {x, Value::string(name), p});
    // Must advance once per shape to stay in step with the table.
    ++number;
  }
  host_seed("trimf_column_par", 1, 1, {x, Value::column({0, 1, 2})});
  host_seed("trimf_bad_par", 1, 1, {x, Value::row({2, 1, 0})});
  host_seed("trimf_two_outputs", 1, 2, {x, Value::row({0, 1, 2})});
  // The shapes above spell this one gaussmf, so the shorter name tests a near miss.
  host_seed("mfeval_unknown", 14, 1, {x, Value::string("gauss"), Value::row({1, 1})});
  // Starts with a known name, which only a comparison of the full string tells apart from trimf.
  host_seed("mfeval_long_name", 14, 1, {x, Value::string("trimfxxxxxxxxxxxxxxxxxxxxxxxx"), Value::row({0, 1, 2})});
  host_seed("gaussmf_complex", 3, 1, {Value::complex(1, 1, {1}, {1}), Value::row({1, 1})});
  // Three names and a misspelt one; all of them get the parameter 2, whether they use it or not.
  for (const char *c : {"one", "yager", "sugeno", "yagger"}) {
    host_seed(std::string("complement_") + c, 15, 1, {grades, Value::string(c), Value::scalar(2)});
  }
  host_seed("complement_sugeno_minus_one", 15, 1, {grades, Value::string("sugeno"), Value::scalar(-1)});
  // All six get the parameter 0.5, max included; the t-norm loop below does the same with min.
  for (const char *c : {"dubois", "yager", "dsum", "esum", "asum", "max"})
    host_seed(std::string("snorm_") + c, 16, 1, {grades, Value::string(c), Value::scalar(0.5)});
  for (const char *c : {"dubois", "yager", "dprod", "eprod", "aprod", "min"})
    host_seed(std::string("tnorm_") + c, 17, 1, {grades, Value::string(c), Value::scalar(0.5)});
  host_seed("tnorm_yager_zero", 17, 1, {grades, Value::string("yager"), Value::scalar(0)});
  host_seed("snorm_dubois_two", 16, 1, {grades, Value::string("dubois"), Value::scalar(2)});
  // Only two arguments, where the other calls of this function pass three.
  host_seed("tnorm_no_par", 17, 1, {grades, Value::string("dubois")});
  // Points and grades form a symmetric triangle with a single peak at 2. The weighted mean is (0.5
  // + 2 + 1.5) / 2 = 2, and the only maximum lies at 2 as well, so a wrong result is easy to spot.
  const Value points = Value::column({0, 1, 2, 3, 4});
  const Value mu = Value::column({0, 0.5, 1, 0.5, 0});
  // The last name lacks the final e of the first.
  for (const char *m : {"centroide", "bisector", "mom", "som", "lom", "centroid"})
    host_seed(std::string("defuzzm_") + m, 18, 1, {points, mu, Value::string(m)});
  // The grades add up to 0, which is the divisor of a weighted mean.
  host_seed("defuzzm_zero_grades", 18, 1, {points, Value::column({0, 0, 0, 0, 0}), Value::string("centroide")});
  // Five points against two grades.
  host_seed("defuzzm_rows_differ", 18, 1, {points, Value::column({0, 1}), Value::string("mom")});
  host_seed("defuzzm_empty", 18, 1, {Value::real(0, 1, {}), Value::real(0, 1, {}), Value::string("mom")});
  // Numbers outside the 1 to 18 used above, once without arguments and once with one.
  host_seed("number_zero", 0, 1, {});
  host_seed("number_21", 21, 1, {x});
}

// ---- blocks target ------------------------------------------------------------------

// Block and flag indices of blocks_fuzzer.cpp.
enum BlockIndex : std::uint8_t { kSmfeval, kScomplement, kStnorm, kSsnorm, kSfls };
// These are the bytes written, not the flags themselves: the name gives the flag, the value its
// position.
constexpr std::uint8_t kFlagOne = 0, kFlagZero = 3, kFlagTwo = 4;

// Each array follows its own length, two bytes for ipar and rpar and one byte for u, so ipar and
// rpar can hold at most 65535 entries and u at most 255. The smfeval_trimf seed has lengths 1, 3
// and 3 and ends with ny 0. There is no round-trip check here, since plain arrays are written and
// not Values.
void block_seed(const std::string &name, std::uint8_t block, std::uint8_t flag,
                const std::vector<std::int32_t> &ipar, const std::vector<double> &rpar,
                const std::vector<double> &u, std::uint8_t ny = 0) {
  Encoder e;
  e.byte(block);
  e.byte(flag);
  e.byte(0);
  e.u16(static_cast<std::uint16_t>(ipar.size()));
  e.integers(ipar);
  e.u16(static_cast<std::uint16_t>(rpar.size()));
  e.reals(rpar);
  e.byte(static_cast<std::uint8_t>(u.size()));
  e.reals(u);
  e.byte(ny);
  write_seed("blocks", name, e);
}

// The FLS block's parameters for a system, through flsencode.
ovrin::blocks::BlockParameters block_parameters(const Value &system) {
  // Asks flsencode for all seven outputs, because the packing needs each of them.
  ovrin::host::Host host(&libovrin_);
  const auto r = host.call("flsencode", {system}, 7);
  if (!r.ok()) throw std::runtime_error("flsencode failed on an example");
  const auto &o = r.outputs;
  // The outputs are handed over by position, so this order must stay that of flsencode.
  const ovrin::blocks::EncodedResults results{o[0]->reals(), o[1]->reals(), o[2]->reals(),
                                              o[3]->reals(), o[4]->reals(), o[5]->reals(),
                                              o[6]->reals()};
  // The counts come from the description itself: items of input and output, and rows of the rule
  // matrix.
  const auto nin = static_cast<std::int64_t>(system.field("input")->items().size());
  const auto nout = static_cast<std::int64_t>(system.field("output")->items().size());
  const std::int64_t nrules = system.field("rule")->rows();
  auto packed = ovrin::blocks::pack_block_parameters(results, nin, nout, nrules);
  // Packing can come back empty. An example that cannot be packed stops the run instead of leaving
  // a seed with no content.
  if (!packed) throw std::runtime_error("cannot pack an example");
  return *packed;
}

// The first seeds have one ipar entry, the code of the shape or operator. Codes 1 and 13 are used
// for trimf and linear, as in the host function numbers, and 14 lies one past them.
void block_seeds() {
  block_seed("smfeval_trimf", kSmfeval, kFlagOne, {1}, {0, 1, 2}, {0.5, 1, 3});
  block_seed("smfeval_flag_zero", kSmfeval, kFlagZero, {1}, {0, 1, 2}, {0.5, 1, 3});
  block_seed("smfeval_linear", kSmfeval, kFlagOne, {13}, {2, 1}, {0.5, 1, 3});
  // Code 4 belongs to a shape that has four parameters in the host function table; here there are
  // two.
  block_seed("smfeval_short_rpar", kSmfeval, kFlagOne, {4}, {0, 1}, {0.5});
  block_seed("smfeval_unknown", kSmfeval, kFlagOne, {14}, {}, {0.5});
  block_seed("scomplement_one", kScomplement, kFlagTwo, {0}, {}, {0.2, 0.7});
  block_seed("scomplement_yager_no_par", kScomplement, kFlagOne, {1}, {}, {0.2});
  block_seed("scomplement_unknown", kScomplement, kFlagOne, {7}, {}, {0.2, 0.3, 0.4});
  // Code 5 is min for this block and max for the s-norm block below.
  block_seed("stnorm_min", kStnorm, kFlagOne, {5}, {}, {0.7, 0.2, 0.9});
  block_seed("stnorm_yager", kStnorm, kFlagOne, {1}, {2}, {0.7, 0.2, 0.9});
  // The operator has no input values to combine at all.
  block_seed("stnorm_no_input", kStnorm, kFlagOne, {0}, {0.5}, {});
  block_seed("stnorm_unknown", kStnorm, kFlagOne, {9}, {}, {0.5});
  block_seed("ssnorm_max", kSsnorm, kFlagOne, {5}, {}, {0.7, 0.2, 0.9});
  block_seed("ssnorm_dubois_two", kSsnorm, kFlagOne, {0}, {2}, {0.7, 0.2});

  // Five seeds for each example: a plain call, another flag, and three in which one size disagrees
  // with the packed parameters.
  for (const char *name : {"tipper", "sugeno", "controller25"}) {
    const Value system = example(name);
    const auto p = block_parameters(system);
    // Entries 1 and 2 of ipar hold the numbers of inputs and outputs, so u and ny match the system
    // in the seeds that are meant to work.
    const auto nin = static_cast<std::size_t>(p.ipar[1]);
    const auto nout = static_cast<std::uint8_t>(p.ipar[2]);
    const std::vector<double> u(nin, 0.5);
    block_seed(std::string("sfls_") + name, kSfls, kFlagOne, p.ipar, p.rpar, u, nout);
    block_seed(std::string("sfls_") + name + "_flag_two", kSfls, kFlagTwo, p.ipar, p.rpar, u, nout);
    auto wrong_inputs = u;
    // One value more than the block has inputs.
    wrong_inputs.push_back(1);
    block_seed(std::string("sfls_") + name + "_inputs", kSfls, kFlagOne, p.ipar, p.rpar,
               wrong_inputs, nout);
    // Drops the last real parameter while ipar still describes the full set.
    block_seed(std::string("sfls_") + name + "_short_rpar", kSfls, kFlagOne, p.ipar,
               std::vector<double>(p.rpar.begin(), p.rpar.end() - 1), u, nout);
    // Zero outputs on the block side, although ipar announces nout of them.
    block_seed(std::string("sfls_") + name + "_no_output", kSfls, kFlagOne, p.ipar, p.rpar, u, 0);
  }
  // Hand-written headers, read as loaded mark, inputs, outputs and rules. This one has the mark at
  // 0, the next has it set but counts no rules.
  block_seed("sfls_unloaded", kSfls, kFlagOne, {0, 1, 1, 1}, {}, {0.5}, 1);
  block_seed("sfls_zero_rules", kSfls, kFlagOne, {1, 1, 1, 0}, {}, {0.5}, 1);
  // Claims far more than its four entries can hold. The product of two of these counts still fits
  // in 64 bits, about 4.6e18, but the product of all three does not, so sizes computed from them
  // can overflow.
  block_seed("sfls_huge_counts", kSfls, kFlagOne, {1, 2147483647, 2147483647, 2147483647}, {},
             {0.5}, 1);
  // Yager t-norm with parameter 0, one AND rule, Takagi-Sugeno constant 4.
  block_seed("sfls_yager_zero", kSfls, kFlagOne, {1, 1, 1, 1, 1, 12, 1, 1, 5, 1, 0, 0, 0, 5},
             {0, 1, 0, 1, 2, 0, 4, 0, 1, 0, 0, 0}, {0.5}, 1);
}

}  // namespace

int main(int argc, char **argv) {
  // Has to come before the seed functions, which take their target folder from it. An argument
  // replaces the whole default path, and the target folders are made below it.
  g_root = argc > 1 ? fs::path(argv[1]) : fs::path(OVRIN_SOURCE_DIR) / "fuzz" / "corpus";
  try {
    // The three groups do not depend on each other, but the first exception skips the rest. Files
    // written up to then stay in place, so after exit code 1 the corpus may be incomplete.
    description_seeds();
    host_function_seeds();
    block_seeds();
  } catch (const std::exception &e) {
    std::fprintf(stderr, "fuzz_corpus_writer: %s\n", e.what());
    return 1;
  }
  return 0;
}
