// The embedded host's operations, exercised through probe entry points of
// the tests' own (no library code involved), before the library relies on
// them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "gateway/host_interface.h"
#include "ovrin/host.h"
#include "support/host_testing.h"

namespace ovrin::testing {
namespace {

namespace hb = ovrin::host_blocks;

// The probe run by the host for the current test.
std::function<void()> g_probe;
// The host takes a plain function without arguments, so the probe has to reach it through g_probe.
int probe_entry() {
  g_probe();
  return 0;
}

// Installs the probe, then calls function number 1 on a fresh host whose only entry point is
// probe_entry; the number merely has to be valid. The probe stays in g_probe after the call, so
// one that captures locals by reference must not be run again later. An ASSERT that fails inside a
// probe leaves only the probe, and the checks after run() still execute.
CallResult run(std::function<void()> probe, std::vector<Value> args, int nout = 1) {
  g_probe = std::move(probe);
  host::Host h(&probe_entry);
  return h.call_number(1, std::move(args), nout);
}

// Names argument k as output j, so the host reads it back.
void echo(int k, int j) { hb::name_output(j, k); }

// Gathers the awkward cases in one value: typed lists nested within lists, an empty string beside
// one with a space, a NaN, a negative number and a value known only by its type word.
Value sample_system() {
  return Value::typed_list(
      "fls", {{"type", Value::string("mamdani")},
              {"input", Value::list({Value::typed_list(
                            "var", {{"range", Value::row({0, 10})},
                                    {"mf", Value::list({Value::typed_list(
                                               "mf", {{"type", Value::string("Trimf_2")},
                                                      {"par", Value::real(2, 2, {1, 2, 3, 4})}})})}})})},
              {"rule", Value::real(1, 5, {1, -1, 0.5, 1, std::numeric_limits<double>::quiet_NaN()})},
              {"names", Value::strings(2, 1, {"", "a b"})},
              {"flag", Value::other(4)}});
}

TEST(EmbeddedHost, LaysOutAndReadsBackNestedValues) {
  const Value v = sample_system();
  // Naming the argument as the output sends it through both directions, laid out on the way in and
  // read back on the way out.
  auto r = run([] { echo(1, 1); }, {v});
  ASSERT_TRUE(succeeded(r));
  // NaN never compares equal: compare the NaN-free parts and the NaN apart.
  const Value &back = r.output();
  EXPECT_EQ(*back.field("type"), *v.field("type"));
  EXPECT_EQ(*back.field("input"), *v.field("input"));
  EXPECT_EQ(*back.field("names"), *v.field("names"));
  EXPECT_EQ(back.field("flag")->type_word(), 4);
  EXPECT_EQ(back.field("rule")->at(0, 3), 1.0);
  EXPECT_TRUE(std::isnan(back.field("rule")->at(0, 4)));
}

// The call on borrowed arguments lays out the same values and leaves them
// whole; an unknown name is refused as by the other call.
TEST(EmbeddedHost, CallOnBorrowedArgumentsLeavesThemToTheCaller) {
  const std::vector<Value> args{Value::typed_list("t", {{"a", Value::string("text")}}),
                                Value::row({1, 2})};
  // A copy to compare with afterwards, since call_on works on the caller's own values.
  const std::vector<Value> before = args;
  // Output 1 is argument 2, so the result must equal args[1] and not the list in front of it.
  g_probe = [] { echo(2, 1); };
  host::Host h(&probe_entry);
  const auto r = h.call_on(host::Host::function_names()[0], args, 1);
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output(), args[1]);
  EXPECT_EQ(args, before);
  EXPECT_TRUE(refused_by_host(h.call_on("nosuchfunction", args)));
}

TEST(EmbeddedHost, FieldLookupAndListEntries) {
  auto r = run(
      [] {
        // GetData gives the header of an argument as integer words: the type comes first, then the
        // entry count for a list, or the rows and columns for a matrix.
        int *fls = GetData(1);
        EXPECT_EQ(fls[0], hb::kTypedList);
        const int type = MlistGetFieldNumber(fls, "type");
        EXPECT_EQ(type, 2);  // entry 1 is the header
        // A result below 1 means that the field is absent; valid field numbers start at 2.
        EXPECT_LT(MlistGetFieldNumber(fls, "missing"), 1);
        EXPECT_LT(MlistGetFieldNumber(fls, "typ"), 1);  // exact field names only
        // A field number can be passed straight to listentry, because both count the header as
        // entry 1 of a typed list. In a plain list, entry 1 is the first value.
        int *input = listentry(fls, MlistGetFieldNumber(fls, "input"));
        ASSERT_EQ(input[0], hb::kList);
        EXPECT_EQ(input[1], 1);
        int *var = listentry(input, 1);
        int *range = listentry(var, MlistGetFieldNumber(var, "range"));
        ASSERT_EQ(range[0], hb::kRealMatrix);
        EXPECT_EQ(range[1], 1);
        EXPECT_EQ(range[2], 2);
        EXPECT_EQ(hb::header_reals(range)[1], 10.0);
        // Out-of-range entries give a header that no reader accepts.
        EXPECT_EQ(listentry(input, 2)[0], 0);
        // A matrix has no entries, so asking for one gives the same unusable header as an index
        // past the end.
        EXPECT_EQ(listentry(range, 1)[0], 0);
        // A plain list has no field names to search.
        EXPECT_LT(MlistGetFieldNumber(input, "range"), 1);
      },
      {sample_system()});
  EXPECT_TRUE(r.messages.empty());
}

TEST(EmbeddedHost, FieldNamedWithoutAValueIsAbsent) {
  // The header lists the type name and two fields, but only one value follows, so "rule" has a
  // name and no entry.
  const Value v = Value::typed_list_raw(Value::strings(1, 3, {"fls", "type", "rule"}),
                                        {Value::string("m")});
  auto r = run([] { EXPECT_LT(MlistGetFieldNumber(GetData(1), "rule"), 1); }, {v});
  EXPECT_TRUE(r.messages.empty());
}

TEST(EmbeddedHost, StringCodesAreNotAsciiAndConvertBack) {
  auto r = run(
      [] {
        int *s = GetData(1);
        ASSERT_EQ(s[0], hb::kStringMatrix);
        // The end offset counts from 1, so nine characters are stored as 10 and the length is one
        // less. The codes themselves start at s[6].
        const int length = s[5] - 1;
        ASSERT_EQ(length, 9);
        EXPECT_NE(s[6], 'T');
        // Zeroed and longer than the text, so the nine converted characters are followed by a
        // terminator for the string comparison.
        char text[16] = {};
        // Job 1 turns codes into characters.
        int n = length, job = 1;
        cvstr_(&n, s + 6, text, &job, static_cast<std::size_t>(n));
        EXPECT_STREQ(text, "Trimf_2 x");
      },
      {Value::string("Trimf_2 x")});
  EXPECT_TRUE(r.messages.empty());
  // Every byte value must survive the round trip. The cast back to unsigned char keeps values
  // above 127 from comparing as negative.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(static_cast<unsigned char>(host::code_to_char(host::char_to_code(static_cast<unsigned char>(c)))), c);
}

TEST(EmbeddedHost, GetrhsvarDeliversRealsAndText) {
  auto r = run(
      [] {
        // The fetch reports the shape and a position l. stk(l) reads that position as reals and
        // cstk(l) as characters, so the accessor must suit the type letter that was asked for.
        int k = 1, rows = 0, cols = 0, l = 0;
        ASSERT_EQ(getrhsvar_(&k, "d", &rows, &cols, &l, 1), 1);
        EXPECT_EQ(rows, 2);
        EXPECT_EQ(cols, 3);
        // Index 5 is the last element of the 2 x 3 matrix in column order.
        EXPECT_EQ(hb::stk(l)[5], 6.0);
        k = 2;
        ASSERT_EQ(getrhsvar_(&k, "c", &rows, &cols, &l, 1), 1);
        // For text the row count is the number of characters, 6 for "yagerX", with a single
        // column.
        EXPECT_EQ(rows, 6);
        EXPECT_EQ(cols, 1);
        EXPECT_STREQ(hb::cstk(l), "yagerX");
      },
      {Value::real(2, 3, {1, 2, 3, 4, 5, 6}), Value::string("yagerX")});
  EXPECT_TRUE(r.messages.empty());
}

// An argument and a type letter that does not suit it. The text in what becomes part of the test
// name, so it must be unique and made of letters, digits and underscores.
struct Refusal {
  std::string what;
  Value arg;
  const char *type;
};

void PrintTo(const Refusal &c, std::ostream *os) { *os << c.what; }

class GetrhsvarRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(GetrhsvarRefusal, RaisesOneHostMessageAndReturnsZero) {
  const Refusal &c = GetParam();
  auto r = run(
      [&c] {
        // Left unset because a refused fetch returns 0 and none of them is read afterwards.
        int k = 1, rows, cols, l;
        EXPECT_EQ(getrhsvar_(&k, c.type, &rows, &cols, &l, 1), 0);
      },
      {c.arg});
  EXPECT_TRUE(refused_by_host(r));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GetrhsvarRefusal,
    ::testing::Values(Refusal{"string_as_real", Value::string("x"), "d"},
                      Refusal{"list_as_real", Value::list({}), "d"},
                      Refusal{"boolean_as_real", Value::other(4), "d"},
                      Refusal{"real_as_text", Value::scalar(1), "c"},
                      Refusal{"string_matrix_as_text", Value::strings(2, 1, {"a", "b"}), "c"}),
    [](const auto &p) { return p.param.what; });

TEST(EmbeddedHost, MissingArgumentIsRefused) {
  auto r = run(
      [] {
        // Only one argument is passed, so position 2 holds nothing to fetch.
        int k = 2, rows, cols, l;
        EXPECT_EQ(getrhsvar_(&k, "d", &rows, &cols, &l, 1), 0);
      },
      {Value::scalar(1)});
  EXPECT_TRUE(refused_by_host(r));
}

TEST(EmbeddedHost, CreatedVariableBecomesTheOutput) {
  auto r = run(
      [] {
        // The variable number is the caller's choice, and name_output must later be given the same
        // one. Creating it only reserves the space; the values are written through stk(l)
        // afterwards.
        int k = 3, rows = 2, cols = 1, l = 0;
        ASSERT_EQ(createvar_(&k, "d", &rows, &cols, &l, 1), 1);
        hb::stk(l)[0] = 4;
        hb::stk(l)[1] = 5;
        hb::name_output(1, 3);
      },
      {});
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output(), Value::column({4, 5}));
}

TEST(EmbeddedHost, VariableThatDoesNotFitIsRefused) {
  host::Host::set_stack_limit(64);
  auto r = run(
      [] {
        int k = 3, rows = 100, cols = 1, l = 0;
        EXPECT_EQ(createvar_(&k, "d", &rows, &cols, &l, 1), 0);
        // The element count is 2^30 * 2^30 = 2^60, far beyond int, so a size multiplied in int
        // could not be relied on to exceed the limit.
        int big = 1 << 30;
        EXPECT_EQ(createvar_(&k, "d", &big, &big, &l, 1), 0);
      },
      {});
  // One message for each failed creation: a refusal does not stop the probe, which goes on to its
  // second attempt.
  EXPECT_EQ(r.messages.size(), 2u);
  EXPECT_TRUE(r.named_nothing());
  // An argument that does not fit never reaches the library.
  bool ran = false;
  // Still runs under the limit of 64 set above, and 100 reals exceed it before the probe gets
  // control.
  auto too_big = run([&ran] { ran = true; }, {Value::real(1, 100, std::vector<double>(100))});
  EXPECT_FALSE(ran);
  EXPECT_TRUE(refused_by_host(too_big));
  host::Host::set_stack_limit(0);
}

TEST(EmbeddedHost, ComplexArgumentsAreRefusedAtTheBoundary) {
  bool ran = false;
  // The second value hides the complex number two lists deep, so looking at the top level of the
  // argument is not enough.
  for (const Value &v : {Value::complex(1, 1, {1}, {2}),
                         Value::list({Value::scalar(1), Value::list({Value::complex(1, 1, {1}, {2})})})}) {
    auto r = run([&ran] { ran = true; }, {v});
    EXPECT_FALSE(ran);
    EXPECT_TRUE(refused_by_host(r));
  }
}

// Arguments are measured while they are laid out: a value that runs out of
// room part way is still refused as complex when it holds a complex number
// anywhere, the refusal names the argument that did not fit, and a value
// that fills the room exactly is accepted.
TEST(EmbeddedHost, ArgumentRoomAndComplexRefusalsWhileLayingOut) {
  host::Host::set_stack_limit(64);
  const Value too_long = Value::real(1, 100, std::vector<double>(100));
  // The limit of 64 words leaves room for 62 reals in a single matrix, its layout taking the other
  // two; one real more is refused. In the first case the overflow comes before the complex number
  // inside the list, and the refusal must still name the complex value.
  const struct {
    const char *what;
    std::vector<Value> args;
    const char *refusal;  // nullptr: the call runs
  } cases[] = {
      {"complex after the overflow", {Value::list({too_long, Value::complex(1, 1, {1}, {2})})},
       "input argument #1: complex"},
      {"nested overflow", {Value::list({Value::scalar(1), Value::list({too_long})})},
       "room in the toolbox work area for input argument #1."},
      {"second argument", {Value::scalar(1), too_long},
       "room in the toolbox work area for input argument #2."},
      {"exactly the room", {Value::real(1, 62, std::vector<double>(62))}, nullptr},
      {"one word over", {Value::real(1, 63, std::vector<double>(63))},
       "room in the toolbox work area for input argument #1."},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    bool ran = false;
    auto r = run([&ran] { ran = true; }, c.args);
    // A case without a refusal text must run cleanly, and the refusal checks below do not apply to
    // it.
    if (c.refusal == nullptr) {
      EXPECT_TRUE(ran);
      EXPECT_TRUE(r.messages.empty());
      continue;
    }
    EXPECT_FALSE(ran);
    // Asserted because front() on the next line needs a message to be there.
    ASSERT_TRUE(refused_by_host(r));
    const std::string &text = r.messages.front().text;
    // Only the telling part of the text is compared, including the number of the argument at
    // fault.
    EXPECT_NE(text.find(c.refusal), std::string::npos) << text;
  }
  host::Host::set_stack_limit(0);
}

TEST(EmbeddedHost, OutputTableIsClearedBetweenCalls) {
  auto first = run([] { echo(1, 1); }, {Value::scalar(1)});
  ASSERT_TRUE(succeeded(first));
  // This probe names nothing, so an output could only be left over from the first call. run()
  // builds a new host each time, so the check also covers a table kept outside the host object.
  auto second = run([] {}, {Value::scalar(1)});
  EXPECT_TRUE(second.named_nothing());
}

TEST(EmbeddedHost, CountChecks) {
  auto r = run(
      [] {
        // The call passes one argument and asks for 0 outputs. One argument lies within 1 to 3 but
        // not within 2 to 3, and the one output counted is within 1 to 1 but not 2 to 2, so
        // exactly two of the four checks fail and each leaves a message.
        const int two = 2, three = 3, one = 1;
        EXPECT_EQ(hb::arguments_given(), 1);
        EXPECT_EQ(hb::outputs_requested(), 1);  // a bare call counts as one output
        EXPECT_EQ(checkrhs_("f", &one, &three, 1), 1);
        EXPECT_EQ(checkrhs_("f", &two, &three, 1), 0);
        EXPECT_EQ(checklhs_("f", &one, &one, 1), 1);
        EXPECT_EQ(checklhs_("f", &two, &two, 1), 0);
      },
      {Value::scalar(1)}, 0);
  ASSERT_EQ(r.messages.size(), 2u);
  for (const auto &m : r.messages) EXPECT_EQ(m.channel, Channel::Host);
}

TEST(EmbeddedHost, LibraryMessagesKeepTheirChannelAndLength) {
  auto r = run(
      [] {
        // The percent sign comes in as an argument of "%s", so it must arrive unchanged, with a
        // length of 10.
        Scierror(999, "%s", "coded 100%");
        // The length passed, 6, is shorter than the 11 characters of the text. The message keeps
        // both, the full text and the length as given, so the two can be compared separately.
        erro_("direct text", 6);
      },
      {});
  ASSERT_EQ(r.messages.size(), 2u);
  EXPECT_EQ(r.messages[0], (Message{Channel::Scierror, 999, "coded 100%", 10}));
  EXPECT_EQ(r.messages[1], (Message{Channel::Direct, 9999, "direct text", 6}));
}

TEST(EmbeddedHost, UnknownFunctionNameIsRefused) {
  EXPECT_TRUE(refused_by_host(call("nosuchfunction", {})));
}

}  // namespace
}  // namespace ovrin::testing
