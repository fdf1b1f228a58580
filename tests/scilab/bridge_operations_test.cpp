// The Scilab bridge's host operations without Scilab: the library driven
// through the bridge's own stack area, output table and message log, as the
// gateway drives it inside Scilab. This is where the sanitizers see the
// bridge (an instrumented library cannot be loaded into Scilab). Values are
// compared with the library's numeric routines; the Scilab scripts compare
// every call with the embedded host.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "bridge_functions.h"
#include "call_state.h"
#include "gateway/host_interface.h"
#include "host/refusal_cases.h"
#include "host_cases.h"
#include "ovrin/host_core/call_area.h"
#include "ovrin/host_core/layout.h"
#include "library_call.h"
#include "ovrin.h"

namespace ovrin::testing {
namespace {

using bridge::RaisedMessage;
using host::Value;

// Element j - 1 of outputs belongs to output j, and nullopt means the call named nothing there. A
// call refused before it started leaves outputs empty, with the refusal as its one message.
struct Outcome {
  std::vector<std::optional<Value>> outputs;
  std::vector<RaisedMessage> messages;
};

// One host call through the bridge, as the Scilab gateway makes it.
Outcome call(const std::string &name, const std::vector<Value> &args, int nout = 1) {
  Outcome o;
  const auto number = bridge::library_function_number(name);
  // An unknown name is a mistake in the test itself, so it throws instead of becoming a message
  // that an expectation could match.
  if (!number) throw std::invalid_argument("no host function " + name);
  // A returned text means the call did not start. It is recorded under 999, and the function
  // returns without running or ending a call.
  if (auto refusal = bridge::start_library_call(name, *number, args, nout)) {
    o.messages.push_back({999, *refusal});
    return o;
  }
  bridge::run_library_call();
  o.messages = bridge::call_messages();
  // At least one output is read even when nout is 0, so outputs has max(1, nout) entries after a
  // started call.
  for (int j = 1; j <= std::max(1, nout); ++j) {
    // Outputs are copied into Values before end_call closes the call they are read from. A null
    // description becomes nullopt.
    const int *h = bridge::named_real_output(j);
    o.outputs.push_back(h ? std::optional<Value>(host::core::read_back(h)) : std::nullopt);
  }
  bridge::end_call();
  return o;
}

// Also true for an empty list of outputs, so a call refused at the start passes this check as
// well.
bool named_nothing(const Outcome &o) {
  for (const auto &v : o.outputs)
    if (v) return false;
  return true;
}

// Every call of the Scilab tests' table either names all its outputs and
// raises nothing, or raises exactly one message and names nothing.
TEST(BridgeOperations, EveryCaseSucceedsOrRaisesOneMessage) {
  const auto fixtures = host_cases::fixtures();
  for (const auto &c : host_cases::cases(fixtures)) {
    std::vector<Value> args;
    bool complex = false;
    for (const auto &a : c.args) {
      args.push_back(a.value);
      complex = complex || holds_complex(a.value);
    }
    // Refused by the gateway before any call.
    if (complex || c.nout > host::core::kMaxOutputs) continue;
    const Outcome o = call(c.function, args, c.nout);
    SCOPED_TRACE(c.function + " with " + std::to_string(c.args.size()) + " arguments");
    if (o.messages.empty()) {
      // With nout = 2 both entries must be present; a result with only its first output named
      // fails here.
      for (const auto &v : o.outputs) EXPECT_TRUE(v.has_value());
    } else {
      EXPECT_EQ(o.messages.size(), 1u) << o.messages.front().text;
      // An error must not leave part of its results behind, such as a first output named before a
      // later step failed.
      EXPECT_TRUE(named_nothing(o));
    }
  }
}

TEST(BridgeOperations, ResultsAreTheNumericRoutines) {
  // Values run down the columns: the first column is -1, 0.5, 1 and the second is 1.5, 3, NaN.
  const std::vector<double> x{-1, 0.5, 1, 1.5, 3, NAN};
  const std::vector<double> p{0, 1, 2};
  std::vector<double> expected(x.size());
  // The routine takes its sizes by address, so they need variables of their own.
  const int m = 3, n = 2;
  int ierr = 0;
  trimf_(x.data(), &m, &n, p.data(), expected.data(), &ierr);
  const Outcome o = call("trimf", {Value::real(3, 2, x), Value::row(p)});
  // Both checks must stop the test, because the lines below dereference outputs[0].
  ASSERT_TRUE(o.messages.empty());
  ASSERT_TRUE(o.outputs[0]);
  EXPECT_EQ(o.outputs[0]->rows(), 3);
  EXPECT_EQ(o.outputs[0]->cols(), 2);
  // NaN compares unequal to itself, so the last element passes only through the isnan pair. The
  // others must be exactly equal, with no tolerance.
  for (std::size_t k = 0; k < x.size(); ++k)
    EXPECT_TRUE(o.outputs[0]->reals()[k] == expected[k] ||
                (std::isnan(o.outputs[0]->reals()[k]) && std::isnan(expected[k])));
}

TEST(BridgeOperations, MessagesKeepTheirNumbers) {
  struct Expected {
    std::string function;
    std::vector<Value> args;
    RaisedMessage message;
  };
  const Value x = Value::column({0.2, 0.4});
  const std::vector<Expected> table{
      {"trimf", {x, Value::row({2, 1, 0})}, {999, "Invalid parameters, trimf need [a,b,c] with a<b<c."}},
      {"trimf", {x, Value::row({0, 1})}, {9999, "trimf need 3 parameters in a row vector."}},
      {"trimf", {x}, {77, "trimf: Wrong number of input argument(s): 2 expected."}},
      {"tnorm", {x, Value::string("min"), Value::empty(), Value::empty()},
       {77, "tnorm: Wrong number of input argument(s): 2 to 3 expected."}},
      {"complement", {x, Value::scalar(1)},
       {999, "complement: Wrong type for input argument #2: A single string expected."}},
      {"trimf", {Value::other(4), Value::row({0, 1, 2})},
       {999, "trimf: Wrong type for input argument #1: A real matrix expected."}},
  };
  for (const auto &e : table) {
    const Outcome o = call(e.function, e.args);
    // Stops the test before front() is used, which is undefined on an empty vector.
    ASSERT_EQ(o.messages.size(), 1u) << e.function;
    EXPECT_EQ(o.messages.front(), e.message);
    EXPECT_TRUE(named_nothing(o));
  }
  // Checked apart from the table, whose rows have no output count and run with the default of one.
  // The parameters are valid here, so only the count of 2 can be refused.
  const Outcome two = call("trimf", {x, Value::row({0, 1, 2})}, 2);
  ASSERT_EQ(two.messages.size(), 1u);
  EXPECT_EQ(two.messages.front(),
            (RaisedMessage{78, "trimf: Wrong number of output argument(s): 1 expected."}));
}

// The bridge's refusals, word for word as the embedded host gives them (its
// tests run the same table). The gateway's own are checked in Scilab.
TEST(BridgeOperations, EveryRefusalInTheWordsOfTheEmbeddedHost) {
  for (const auto &c : refusal_cases::table()) {
    if (c.gateway_only) continue;
    SCOPED_TRACE(c.what);
    // The setting applies to this row alone: it is made only for a positive size and removed
    // before the expectations, so later rows do not inherit a small area.
    if (c.work_area > 0)
      ::setenv(bridge::kWorkAreaSetting, std::to_string(c.work_area).c_str(), 1);
    Outcome o;
    // A row with a probe opens the call and lets the probe act inside it in place of
    // run_library_call. Messages are fetched before end_call, and outputs stays empty, so only the
    // message is really tested for such rows.
    if (c.probe) {
      ASSERT_FALSE(bridge::start_library_call(c.function, 1, c.args, c.nout));
      c.probe();
      o.messages = bridge::call_messages();
      bridge::end_call();
    } else {
      o = call(c.function, c.args, c.nout);
    }
    ::unsetenv(bridge::kWorkAreaSetting);
    ASSERT_EQ(o.messages.size(), 1u);
    EXPECT_EQ(o.messages.front(), (RaisedMessage{c.number, c.text}));
    EXPECT_TRUE(named_nothing(o));
  }
}

// The typed-list operations on a laid-out description: fields found by
// name, a name without a value absent, entries out of range harmless.
TEST(BridgeOperations, TypedListAccess) {
  // The first string is the type name and the list of names is itself item 1, so "a" is item 2 and
  // "bb" item 3. Three fields are named but two values given, which leaves "c" without an item.
  const Value v = Value::typed_list_raw(Value::strings(1, 4, {"t", "a", "bb", "c"}),
                                        {Value::scalar(1), Value::string("xy")});
  bridge::begin_call("test", 20, 1, 1);
  // Space has to be reserved for argument 1 before anything is laid out there. A negative offset
  // must stop the test, since it is added to stack_ next.
  const std::int64_t offset = host::core::reserve_variable(1, host::core::words_needed(v));
  ASSERT_GE(offset, 0);
  host::core::lay_out(v, stack_ + offset);
  int *h = GetData(1);
  EXPECT_EQ(MlistGetFieldNumber(h, "a"), 2);
  EXPECT_EQ(MlistGetFieldNumber(h, "bb"), 3);
  EXPECT_EQ(MlistGetFieldNumber(h, "c"), 0);  // named, but no value
  // "b" is only the beginning of "bb", so this fails if names are compared by prefix.
  EXPECT_EQ(MlistGetFieldNumber(h, "b"), 0);
  int *text = listentry(h, 3);
  ASSERT_EQ(text[0], host_blocks::kStringMatrix);
  // text[5] is the 1-based position just after the last character: for "xy" it is 3, giving n = 2.
  // The character codes start at text + 6.
  int n = text[5] - 1, job = 1;
  // Zeroed so that the byte after the two converted characters ends the string for the comparison
  // below.
  char buffer[8] = {};
  cvstr_(&n, text + 6, buffer, &job, static_cast<std::size_t>(n));
  EXPECT_STREQ(buffer, "xy");
  // The list has three items, names included, so 4 is one past the end and 0 one before the start.
  // Both must still give a readable header, with type 0.
  EXPECT_EQ(listentry(h, 4)[0], 0);
  EXPECT_EQ(listentry(h, 0)[0], 0);
  // The call was opened with one argument, so asking for the second must also give a header of
  // type 0.
  EXPECT_EQ(GetData(2)[0], 0);
  bridge::end_call();
}

TEST(BridgeOperations, CallsThatDoNotFitAreRefused) {
  ::setenv("OVRIN_SCILAB_WORK_AREA_WORDS", "600", 1);
  // The 1000 values of this argument exceed the 600 words by themselves.
  const Outcome big_argument = call("trimf", {Value::real(1000, 1, std::vector<double>(1000, 1.0)),
                                              Value::row({0, 1, 2})});
  // Here the argument fits, but 400 words for it and 400 for the result make 800, over the 600
  // available.
  const Outcome big_result = call("trimf", {Value::real(400, 1, std::vector<double>(400, 1.0)),
                                            Value::row({0, 1, 2})});
  ::unsetenv("OVRIN_SCILAB_WORK_AREA_WORDS");
  ASSERT_EQ(big_argument.messages.size(), 1u);
  EXPECT_EQ(big_argument.messages.front().text,
            "trimf: Not enough room in the toolbox work area for input argument #1.");
  ASSERT_EQ(big_result.messages.size(), 1u);
  EXPECT_EQ(big_result.messages.front().text,
            "trimf: Not enough room in the toolbox work area for a 400 x 1 result.");
  EXPECT_TRUE(named_nothing(big_result));
  // The same call succeeds once the setting is gone, which shows that the refusal came from the
  // size and left no lasting state.
  EXPECT_TRUE(call("trimf", {Value::real(400, 1, std::vector<double>(400, 1.0)),
                             Value::row({0, 1, 2})})
                  .messages.empty());
}

// Outside a call (the simulator running a block), messages wait for the
// block wrappers instead of belonging to a call.
TEST(BridgeOperations, BlockMessagesWaitOutsideCalls) {
  // Drops whatever earlier tests left waiting, so that the count of one below belongs to this
  // block alone.
  bridge::take_block_messages();
  // nrpar = 0 gives the block no real parameter, which the class chosen by ipar requires.
  int flag = 1, nrpar = 0, ipar = 1, nipar = 1, nu = 1, ny = 1;
  double rpar = 0, u = 0.5, y = 0;
  scomplement_(&flag, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, &rpar, &nrpar, &ipar, &nipar, &u, &nu, &y, &ny);
  const auto messages = bridge::take_block_messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages.front(), (RaisedMessage{9999, "yagger complement class need 1 parameter."}));
  // The message must be in the waiting list only, not in the log of a call as well.
  EXPECT_TRUE(bridge::call_messages().empty());

  const int k = 1, rows = 1, cols = 1;
  int l = 0;
  // With no call open there is nowhere to create a variable: the result is 0 and the reason joins
  // the waiting block messages. The final 1 is the length of "d", passed as Fortran does for
  // strings.
  EXPECT_EQ(createvar_(&k, "d", &rows, &cols, &l, 1), 0);
  EXPECT_EQ(bridge::take_block_messages(),
            (std::vector<RaisedMessage>{{999, "createvar_: no call in progress."}}));
}

// Returns a reference to the entry in the list, not a copy. An unknown name throws, so callers
// need no check.
const bridge::BridgeFunction &bridge_function(std::string_view name) {
  for (const auto &f : bridge::bridge_functions())
    if (f.name == name) return f;
  throw std::invalid_argument("no bridge function");
}

TEST(BridgeOperations, BlockParametersFollowTheBlockLayout) {
  const auto fixtures = host_cases::fixtures();
  // Index 3 relies on the order in fixtures(): X, G and S come first, then MAM.
  const Value &fls = fixtures[3].value;  // MAM: 2 inputs, 1 output, 4 rules
  const auto &f = bridge_function("fls_block_parameters");
  const bridge::BridgeOutcome packed = f.run("fls_block_parameters", {fls});
  ASSERT_TRUE(packed.error.empty()) << packed.error;
  const Outcome encoded = call("flsencode", {fls}, 7);
  ASSERT_TRUE(encoded.messages.empty());
  // The expected vectors are rebuilt from flsencode's seven outputs. After these four leading
  // values, ipar takes the fourth output and then the first; rpar takes the fifth, sixth, seventh,
  // third and second. The order is part of what is tested.
  std::vector<double> ipar{1, 2, 1, 4};
  for (int j : {3, 0}) ipar.insert(ipar.end(), encoded.outputs[j]->reals().begin(),
                                   encoded.outputs[j]->reals().end());
  std::vector<double> rpar;
  for (int j : {4, 5, 6, 2, 1})
    rpar.insert(rpar.end(), encoded.outputs[j]->reals().begin(), encoded.outputs[j]->reals().end());
  EXPECT_EQ(packed.outputs.at(0).reals(), ipar);
  EXPECT_EQ(packed.outputs.at(1).reals(), rpar);

  const bridge::BridgeOutcome refused = f.run("fls_block_parameters", {Value::list({})});
  EXPECT_EQ(refused.error, "Incorrect fls internal structure.");
  EXPECT_EQ(refused.error_number, 999);
}


// fls_codegen drives four library calls through the bridge's stack
// (flsencode, evalfls, mfeval, complement: MAM negates two consequents).
struct CodegenFolder {
  // The process id keeps test programs running at the same time out of each other's folder.
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ovrin_bridge_codegen_" + std::to_string(::getpid()));
  CodegenFolder() { std::filesystem::create_directories(path); }
  // Runs also when an ASSERT leaves the test early, so no folder stays behind.
  ~CodegenFolder() { std::filesystem::remove_all(path); }
  std::string file(const std::string &name) const { return (path / name).string(); }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::directory_iterator(path))
      found.push_back(entry.path().filename().string());
    // Directory entries come in no specified order; sorting lets the tests compare with a fixed
    // list.
    std::sort(found.begin(), found.end());
    return found;
  }
};

std::string text_of(const std::string &path) {
  // Binary mode keeps the bytes unchanged. A file that cannot be opened reads as an empty string,
  // so searches in it find nothing.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BridgeCodegen, WritesSourceAndHeaderAndClosesItsCalls) {
  const CodegenFolder folder;
  const Value fls = host_cases::fixtures()[3].value;  // MAM
  const auto &f = bridge_function("fls_codegen");
  const bridge::BridgeOutcome written =
      f.run("fls_codegen", {fls, Value::string(folder.file("mam.c")), Value::real(1, 1, {51}),
                            Value::string("header"), Value::string(folder.file("mam.h")),
                            Value::string("sets"), Value::string("tables")});
  ASSERT_EQ(written.error, "");
  // The generator opens library calls of its own; one left open would show here.
  EXPECT_FALSE(host::core::call_active());
  EXPECT_EQ(folder.names(), (std::vector<std::string>{"mam.c", "mam.h"}));  // no temporaries left
  const std::string source = text_of(folder.file("mam.c"));
  // The header was given with its full path, but the source must include it by file name alone.
  EXPECT_NE(source.find("#include \"mam.h\""), std::string::npos);
  EXPECT_NE(source.find("_grades[51]"), std::string::npos);
  EXPECT_NE(text_of(folder.file("mam.h")).find("(const double *inputs, double *outputs);"),
            std::string::npos);
  // The library is still served as before.
  EXPECT_TRUE(call("evalfls", {Value::real(1, 2, {0.5, 0.5}), fls}).messages.empty());
}

TEST(BridgeCodegen, RefusesWithEvalflsMessagesAndLeavesTheFileAsItWas) {
  const CodegenFolder folder;
  const Value fls = host_cases::fixtures()[3].value;
  const Value sample = Value::real(1, 2, {0.5, 0.5});
  const Value not_a_system = Value::list({Value::real(1, 1, {1})});
  const Value no_points = Value::real(1, 1, {0});
  const std::string kept = folder.file("kept.c");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // generator runs.
  std::ofstream(kept) << "previous";
  const auto message_of = [](const Outcome &o) { return o.messages.empty() ? "" : o.messages.front().text; };
  // The first two expected texts come from real evalfls calls made while this table is built, so
  // the generator is held to the same wording without repeating it here.
  const struct {
    std::vector<Value> args;
    std::string message;
  } cases[] = {
      {{not_a_system, Value::string(kept)}, message_of(call("evalfls", {sample, not_a_system}))},
      {{fls, Value::string(kept), no_points}, message_of(call("evalfls", {sample, fls, no_points}))},
      {{fls, Value::string(kept), Value::string("header"), Value::string(folder.file("none/k.h"))},
       "fls_codegen: " + folder.file("none/k.h") + ": cannot be written: No such file or directory."},
  };
  const auto &f = bridge_function("fls_codegen");
  for (const auto &c : cases) {
    // An evalfls call that succeeded would give an empty expected text, and a generator that
    // wrongly succeeded would then match it.
    ASSERT_NE(c.message, "");
    EXPECT_EQ(f.run("fls_codegen", c.args).error, c.message);
    EXPECT_FALSE(host::core::call_active());
  }
  // In the last case the source path is writable and only the header's folder is absent, so the
  // source must not be replaced before the header is known to be writable.
  EXPECT_EQ(text_of(kept), "previous");
  EXPECT_EQ(folder.names(), std::vector<std::string>{"kept.c"});
}
}  // namespace
}  // namespace ovrin::testing
