// The description reader: every coded fault, the order in which faults are
// found, and the descriptions it must accept; each through every source of
// descriptions: the host stack (flsencode and evalfls), host values in
// memory, and a System where the fault can be written as one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "fls/fls_fixtures.h"
#include "support/value_encoding.h"

namespace ovrin::testing {
namespace {

// These four helpers return references into s itself, so assigning through them changes the
// description in place. Positions here count from 0 while rule entries count from 1: the function
// that entry 2 of the first input refers to is input_mf(s, 0, 1). The result of field is
// dereferenced unchecked, so a mutation must not remove "input", "output" or "mf" before it goes
// through them.
Value &input_var(Value &s, std::size_t i) { return s.field("input")->items()[i]; }
Value &output_var(Value &s, std::size_t o) { return s.field("output")->items()[o]; }
Value &input_mf(Value &s, std::size_t i, std::size_t k) {
  return input_var(s, i).field("mf")->items()[k];
}
Value &output_mf(Value &s, std::size_t o, std::size_t k) {
  return output_var(s, o).field("mf")->items()[k];
}

using Mutation = std::function<void(Value &)>;

// The lambda holds its own copies of the name and the value, so a mutation can sit in a static
// table and be applied to a fresh fixture at any later time. A field that is absent is added,
// which is how SNormPar and CompPar get into a description.
Mutation set(std::string field, Value v) {
  return [field, v](Value &s) { s.set_field(field, v); };
}
Mutation remove(std::string field) {
  return [field](Value &s) { s.remove_field(field); };
}

struct Fault {
  // Besides naming the row in test output, this text is the key by which SystemDescriptionFault
  // finds the row. Rewording it here without rewording the matching row of kSystemFaults makes
  // that test fail, and the search stops at the first match, so two rows should not share a text.
  const char *what;
  bool sugeno;  // mutate the Takagi-Sugeno fixture instead of the Mamdani one
  Mutation mutate;
  // The tests compare texts, not numbers: message_of turns this code into the message that each
  // source has to report.
  int code;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// Fault. Without it a failing row would be shown as raw bytes.
void PrintTo(const Fault &f, std::ostream *os) { *os << f.what; }

class DescriptionFault : public ::testing::TestWithParam<Fault> {};

// flsencode and evalfls report the same fault, with one message and no
// output (evalfls with samples that are faulty as well: the description
// comes first).
TEST_P(DescriptionFault, IsReportedWithItsCode) {
  const Fault &f = GetParam();
  // Each row starts from a newly built fixture, so the mutation of one row cannot leak into
  // another.
  Value s = f.sugeno ? hand_sugeno() : hand_mamdani();
  f.mutate(s);
  EXPECT_TRUE(failed_with(call("flsencode", {s}, 7), Channel::Scierror, message_of(f.code)));
  // Both fixtures have two inputs, so five columns are wrong in themselves. If evalfls looked at
  // the samples before the description, the message would differ from the one expected below.
  const Value wrong_width = Value::real(1, 5, {0, 0, 0, 0, 0});
  EXPECT_TRUE(failed_with(call("evalfls", {wrong_width, s}), Channel::Scierror,
                          message_of(f.code)));
  EXPECT_EQ(encode_value(s).message, message_of(f.code)) << "host values in memory";
}

// Code 1 stands for a field that is missing or a container of the wrong kind. For the named
// settings the code ending in 0 is an unknown name and the one ending in 1 a value that is no
// single string, as in 20 and 21 for SNorm; membership function types have it the other way round,
// 130 for the kind and 131 for the name. A rule row has one column for each input and output and
// two more, so 2 + 1 + 2 = 5 for the Mamdani fixture, and four columns give 111.
const Fault kFaults[] = {
    {"system is a plain list", false, [](Value &s) { s = Value::list({}); }, 1},
    {"system is a real", false, [](Value &s) { s = Value::scalar(1); }, 1},
    {"type missing", false, remove("type"), 1},
    {"type a real", false, set("type", Value::scalar(0)), 11},
    {"type two strings", false, set("type", Value::strings(1, 2, {"m", "ts"})), 11},
    {"type sugeno", false, set("type", Value::string("sugeno")), 10},
    {"type t", false, set("type", Value::string("t")), 10},
    {"type M", false, set("type", Value::string("M")), 10},
    {"type empty", false, set("type", Value::string("")), 10},
    {"SNorm missing", false, remove("SNorm"), 1},
    {"SNorm a real", false, set("SNorm", Value::scalar(5)), 21},
    {"SNorm unknown", false, set("SNorm", Value::string("ma")), 20},
    {"SNorm yager without SNormPar", false, set("SNorm", Value::string("yager")), 1},
    {"SNormPar a string", false,
     [](Value &s) {
       // The class has to change as well, because SNormPar is read only for a class that takes a
       // parameter. With "max" the same string is accepted, as a row of kAccepted shows.
       s.set_field("SNorm", Value::string("dubois"));
       s.set_field("SNormPar", Value::string("0.5"));
     },
     30},
    {"TNorm missing", false, remove("TNorm"), 1},
    {"TNorm a real", false, set("TNorm", Value::scalar(5)), 41},
    {"TNorm unknown", false, set("TNorm", Value::string("mi")), 40},
    {"TNorm dubois without TNormPar", false, set("TNorm", Value::string("dubois")), 1},
    {"TNormPar a list", false,
     [](Value &s) {
       // As for SNorm, a class with a parameter must be chosen first, or the list in TNormPar
       // would not be looked at.
       s.set_field("TNorm", Value::string("yager"));
       s.set_field("TNormPar", Value::list({}));
     },
     50},
    {"Comp missing", false, remove("Comp"), 1},
    {"Comp a real", false, set("Comp", Value::scalar(0)), 61},
    {"Comp unknown", false, set("Comp", Value::string("One")), 60},
    {"Comp sugeno without CompPar", false, set("Comp", Value::string("sugeno")), 1},
    {"CompPar a string", false,
     [](Value &s) {
       // "yager" alone would give code 1, since the fixture has no CompPar; the string that
       // follows turns this into 70.
       s.set_field("Comp", Value::string("yager"));
       s.set_field("CompPar", Value::string("2"));
     },
     70},
    {"ImpMethod missing", false, remove("ImpMethod"), 1},
    {"ImpMethod a real", false, set("ImpMethod", Value::scalar(0)), 81},
    {"ImpMethod unknown", false, set("ImpMethod", Value::string("max")), 80},
    {"AggMethod missing", false, remove("AggMethod"), 1},
    {"AggMethod a real", false, set("AggMethod", Value::scalar(0)), 91},
    {"AggMethod prob", false, set("AggMethod", Value::string("prob")), 90},
    {"defuzzMethod missing", false, remove("defuzzMethod"), 1},
    {"defuzzMethod a real", false, set("defuzzMethod", Value::scalar(0)), 101},
    {"defuzzMethod centroid", false, set("defuzzMethod", Value::string("centroid")), 100},
    {"Mamdani with waver", false, set("defuzzMethod", Value::string("waver")), 102},
    {"Takagi-Sugeno with centroide", true, set("defuzzMethod", Value::string("centroide")), 102},
    {"input missing", false, remove("input"), 1},
    {"input a typed list", false, set("input", Value::typed_list("var", {})), 1},
    {"output a real", false, set("output", Value::scalar(1)), 1},
    {"rule missing", false, remove("rule"), 1},
    {"rule a string", false, set("rule", Value::string("1 1 1 1 1")), 1},
    {"rule with nin + nout + 1 columns", false, set("rule", rules({{1, 1, 1, 1}})), 111},
    {"rule without rows", false, set("rule", Value::real(0, 5, {})), 111},
    {"input variable a real", false, [](Value &s) { input_var(s, 1) = Value::scalar(1); }, 1},
    {"input variable without mf", false, [](Value &s) { input_var(s, 0).remove_field("mf"); }, 1},
    {"input mf a real", false, [](Value &s) { input_var(s, 0).set_field("mf", Value::row({1, 2})); },
     1},
    {"antecedent entry 3 of two", false, set("rule", rules({{3, 0, 1, 1, 1}})), 112},
    {"antecedent entry -3 of two", false, set("rule", rules({{-3, 0, 1, 1, 1}})), 112},
    {"antecedent entry NaN", false, set("rule", rules({{0, std::nan(""), 1, 1, 1}})), 112},
    {"used mf a real", false, [](Value &s) { input_mf(s, 0, 0) = Value::scalar(1); }, 1},
    {"used mf a plain list", false, [](Value &s) { input_mf(s, 1, 1) = Value::list({}); }, 1},
    {"mf without type", false, [](Value &s) { input_mf(s, 0, 0).remove_field("type"); }, 1},
    {"mf type a real", false, [](Value &s) { input_mf(s, 0, 0).set_field("type", Value::scalar(1)); },
     130},
    {"mf type gauss", false,
     [](Value &s) { input_mf(s, 0, 1).set_field("type", Value::string("gauss")); }, 131},
    {"linear antecedent", false,
     [](Value &s) { input_mf(s, 0, 0) = mf("linear", {1, 2, 3}); }, 132},
    {"constant antecedent", false, [](Value &s) { input_mf(s, 1, 0) = mf("constant", {1}); }, 132},
    {"mf without par", false, [](Value &s) { input_mf(s, 0, 0).remove_field("par"); }, 1},
    {"par a string", false,
     [](Value &s) { input_mf(s, 0, 0).set_field("par", Value::string("0 1 2")); }, 140},
    {"trimf with 4 parameters", false, [](Value &s) { input_mf(s, 0, 0) = mf("trimf", {0, 1, 2, 3}); },
     141},
    {"trimf par 0 x 3", false,
     [](Value &s) { input_mf(s, 0, 0).set_field("par", Value::real(0, 3, {})); }, 141},
    {"output variable a string", false,
     [](Value &s) { output_var(s, 0) = Value::string("y"); }, 1},
    {"output without range", false, [](Value &s) { output_var(s, 0).remove_field("range"); }, 1},
    {"output range of three", false,
     [](Value &s) { output_var(s, 0).set_field("range", Value::row({0, 5, 10})); }, 120},
    {"output range a string", false,
     [](Value &s) { output_var(s, 0).set_field("range", Value::string("0 10")); }, 120},
    {"output without mf", false, [](Value &s) { output_var(s, 0).remove_field("mf"); }, 1},
    {"consequent entry 3 of two", false, set("rule", rules({{1, 1, 3, 1, 1}})), 112},
    {"trimf consequent in Takagi-Sugeno", true,
     [](Value &s) { output_mf(s, 0, 0) = mf("trimf", {0, 1, 2}); }, 132},
    {"Takagi-Sugeno consequent type unknown", true,
     [](Value &s) { output_mf(s, 0, 1).set_field("type", Value::string("lin")); }, 131},
    {"linear with 2 parameters for 2 inputs", true,
     [](Value &s) { output_mf(s, 0, 1) = mf("linear", {1, 2}); }, 141},
};

INSTANTIATE_TEST_SUITE_P(AllCodes, DescriptionFault, ::testing::ValuesIn(kFaults));

// The mutations below each break a later step of the reading order. Applied
// from the last to the first, every new one must be the fault reported,
// whatever is wrong further on.
TEST(DescriptionReader, ReportsTheFirstFaultInReadingOrder) {
  // A new pair belongs at the place where the reader meets that fault. No mutation may repair one
  // that stands further down, or the later faults would no longer be there to be passed over.
  const std::vector<std::pair<Mutation, int>> in_reading_order = {
      {set("type", Value::scalar(1)), 11},
      {set("SNorm", Value::string("nope")), 20},
      {set("TNorm", Value::scalar(3)), 41},
      {[](Value &s) {
         s.set_field("Comp", Value::string("yager"));
         s.set_field("CompPar", Value::string("x"));
       },
       70},
      {set("ImpMethod", Value::string("nope")), 80},
      {set("AggMethod", Value::scalar(0)), 91},
      {set("defuzzMethod", Value::string("wsum")), 102},
      {set("rule", rules({{1, 2, 1, 1}})), 111},
      {[](Value &s) { input_mf(s, 1, 1) = mf("linear", {1, 2, 3}); }, 132},
      {[](Value &s) { output_var(s, 0).set_field("range", Value::row({0, 5, 10})); }, 120},
      {[](Value &s) { output_mf(s, 0, 0).set_field("type", Value::string("nope")); }, 131},
  };
  Value s = hand_mamdani();
  // s is kept from one round to the next, so the faults pile up. The first round breaks only the
  // type of a consequent and gives 131. The second adds a range of three, which is read before the
  // consequents, and gives 120. The third puts a linear function among the antecedents and gives
  // 132, and the four-column rule then comes ahead of all three with 111. The last round has every
  // fault in place and must still report 11.
  for (auto it = in_reading_order.rbegin(); it != in_reading_order.rend(); ++it) {
    it->first(s);
    EXPECT_TRUE(failed_with(call("flsencode", {s}, 7), Channel::Scierror, message_of(it->second)))
        << "code " << it->second;
    EXPECT_EQ(encode_value(s).message, message_of(it->second)) << "host values in memory";
  }
}

// Within a variable the membership functions are checked as the rules use
// them, rule after rule, and those no rule uses are never read.
TEST(DescriptionReader, ChecksMembershipFunctionsInRuleOrder) {
  Value s = hand_mamdani();
  input_mf(s, 0, 0).set_field("type", Value::string("nope"));  // used by rule 1: 131
  input_mf(s, 0, 1) = mf("gaussmf", {1, 2, 3});                // used by rule 2: 141
  // The sign of an entry does not matter for finding its function: -2 refers to function 2, as 2
  // would. Rule 1 therefore reaches the gaussmf with its three parameters first and gives 141,
  // although function 1, used by rule 2, is broken too. The entry 0 for the second input uses no
  // function.
  s.set_field("rule", rules({{-2, 0, 1, 1, 1}, {1, 0, 1, 1, 1}}));
  EXPECT_TRUE(failed_with(call("flsencode", {s}, 7), Channel::Scierror, message_of(141)));
  // The same two broken functions, now with function 1 named by the first rule: the code changes
  // to 131 through the order of the rules alone.
  s.set_field("rule", rules({{1, 0, 1, 1, 1}, {2, 0, 1, 1, 1}}));
  EXPECT_TRUE(failed_with(call("flsencode", {s}, 7), Channel::Scierror, message_of(131)));
}

TEST(DescriptionReader, NeverReadsUnusedMembershipFunctions) {
  Value s = hand_mamdani();
  auto &mfs = input_var(s, 0).field("mf")->items();
  mfs.push_back(Value::scalar(7));     // position 3: not even a typed list
  mfs.push_back(mf("linear", {1}));    // position 4: not allowed, wrong count
  input_mf(s, 1, 0).remove_field("type");  // x2's trapmf: used by rule 3 only
  // This single rule uses function 1 of the first input and function 2 of the second. That leaves
  // positions 3 and 4 and the function without a type unused, so the call can succeed.
  s.set_field("rule", rules({{1, 2, 1, 1, 1}}));
  EXPECT_TRUE(succeeded(call("flsencode", {s}, 7)));
  // Referring to one of them is enough to have it checked.
  s.set_field("rule", rules({{1, 2, 1, 1, 1}, {4, 0, 1, 1, 1}}));
  // Entry 4 is within range because of the two functions appended above, so it does not give 112.
  // That function has both a type not allowed in an antecedent and a wrong number of parameters;
  // 132 instead of 141 shows that the type is judged first.
  EXPECT_TRUE(failed_with(call("flsencode", {s}, 7), Channel::Scierror, message_of(132)));
}

// A Mamdani consequent slot has four parameters: "linear" fits up to three
// inputs.
TEST(DescriptionReader, RefusesALinearMamdaniConsequentThatDoesNotFitItsSlot) {
  // Builds a description with nin inputs of one function each, one output and one rule. The linear
  // consequent gets nin + 1 coefficients, the right number for its type, so that only the size of
  // the slot can make it fail.
  auto system = [](int nin) {
    std::vector<Value> inputs(static_cast<std::size_t>(nin), input({mf("trimf", {0, 1, 2})}));
    std::vector<double> rule(static_cast<std::size_t>(nin), 1.0);
    // After one antecedent entry for each input come the consequent entry and the two closing
    // columns, which makes nin + 3 in all. Another width would give 111 before the consequent is
    // reached.
    rule.insert(rule.end(), {1, 1, 1});
    Value s = hand_mamdani();
    s.set_field("input", Value::list(inputs));
    s.set_field("output", Value::list({output({0, 1}, {mf("linear", std::vector<double>(
                                                                    static_cast<std::size_t>(nin) + 1, 0.5))})}));
    s.set_field("rule", rules({rule}));
    return s;
  };
  // Three inputs need 3 + 1 = 4 coefficients, which just fill the slot. Four inputs need 5 and are
  // refused as a type that is not allowed, 132, not as a wrong count, 141.
  EXPECT_TRUE(succeeded(call("flsencode", {system(3)}, 7)));
  EXPECT_TRUE(failed_with(call("flsencode", {system(4)}, 7), Channel::Scierror, message_of(132)));
}

struct Accepted {
  const char *what;
  bool sugeno;
  Mutation mutate;
};
void PrintTo(const Accepted &a, std::ostream *os) { *os << a.what; }

class AcceptedDescription : public ::testing::TestWithParam<Accepted> {};

TEST_P(AcceptedDescription, Encodes) {
  const Accepted &a = GetParam();
  Value s = a.sugeno ? hand_sugeno() : hand_mamdani();
  a.mutate(s);
  EXPECT_TRUE(succeeded(call("flsencode", {s}, 7)));
  // The second call of encode_value runs only if the expectation fails, to supply the message.
  EXPECT_TRUE(encode_value(s).ok()) << encode_value(s).message;
}

// Several rows rest on names being matched by their leading characters: "tsk", "maximum" and
// "gauss2mfX" pass, as does an "m" followed by 300 more characters, while kFaults has "t" refused
// with 10. The Takagi-Sugeno row with an empty mutation takes its fixture as it stands, and the
// junk ImpMethod after it shows that the field is not checked for that type.
const Accepted kAccepted[] = {
    {"type mamdani", false, set("type", Value::string("mamdani"))},
    {"type tsk", true, set("type", Value::string("tsk"))},
    {"SNorm maximum", false, set("SNorm", Value::string("maximum"))},
    {"type name longer than the conversion buffer", false,
     set("type", Value::string("m" + std::string(300, 'x')))},
    {"SNormPar of another kind when max takes none", false, set("SNormPar", Value::string("x"))},
    {"fields in another order, unknown fields", false,
     [](Value &s) {
       // The new list begins with the rules and an unknown field, then takes the other fields from
       // the last read to the first, so a reader that went by position instead of by name would
       // fail. s is replaced only after the loop, which still copies from it.
       Value t = Value::typed_list("fls", {{"rule", *s.field("rule")}, {"extra", Value::list({})}});
       for (const char *f : {"output", "input", "defuzzMethod", "AggMethod", "ImpMethod", "Comp",
                             "TNorm", "SNorm", "type"})
         t.set_field(f, *s.field(f));
       s = t;
     }},
    {"Takagi-Sugeno without ImpMethod and AggMethod", true, [](Value &) {}},
    {"Takagi-Sugeno with junk ImpMethod", true, set("ImpMethod", Value::scalar(1))},
    {"output range as a column", false,
     [](Value &s) { output_var(s, 0).set_field("range", Value::column({0, 10})); }},
    {"gauss2mfX", false, [](Value &s) { input_mf(s, 0, 1) = mf("gauss2mfX", {1, 1, 2, 1}); }},
    {"linear Mamdani consequent for two inputs", false,
     [](Value &s) { output_mf(s, 0, 1) = mf("linear", {1, 1, 1}); }},
    {"constant Mamdani consequent", false,
     [](Value &s) { output_mf(s, 0, 1) = mf("constant", {0.5}); }},
};

INSTANTIATE_TEST_SUITE_P(Variants, AcceptedDescription, ::testing::ValuesIn(kAccepted));

// The faults of the table above that a System can hold, applied to the
// System of the same fixture: the same code.
struct SystemFault {
  const char *what;  // as in kFaults
  bool sugeno;
  // A System holds its classes and methods as enumerators and its parameters as numbers, so
  // unknown names and values of the wrong kind, such as codes 20 and 21, cannot be written here.
  std::function<void(model::System &)> mutate;
  int code;
};
void PrintTo(const SystemFault &f, std::ostream *os) { *os << f.what; }

class SystemDescriptionFault : public ::testing::TestWithParam<SystemFault> {};

TEST_P(SystemDescriptionFault, IsReportedWithTheCodeOfTheTypedList) {
  const SystemFault &f = GetParam();
  // The texts are compared as std::string, since == on two const char pointers would compare
  // addresses.
  const auto in_table = std::find_if(std::begin(kFaults), std::end(kFaults),
                                     [&](const Fault &g) { return std::string(g.what) == f.what; });
  // This must stop the test when no row matches, because the next line dereferences the iterator.
  // Comparing the codes there keeps the two tables from drifting apart.
  ASSERT_NE(in_table, std::end(kFaults));
  ASSERT_EQ(in_table->code, f.code);
  // The System is made from the same fixture as the typed list, so both sources start from equal
  // descriptions and differ only in how the mutation is applied.
  model::System s = system_of(f.sugeno ? hand_sugeno() : hand_mamdani());
  f.mutate(s);
  EXPECT_EQ(model::encode(s).message, message_of(f.code));
}

using model::Rule;
using membership::MfType;
using operators::ComplementClass;
using operators::SNormClass;
using operators::TNormClass;

// Faults of form are restated in the terms of a System. It has no rule columns, so the row that is
// one column short becomes a rule with one antecedent entry for two inputs, still 111. A missing
// parameter is a class set while its parameter stays unset, and a missing range is an optional
// that has been reset; both give 1, like an absent field.
const SystemFault kSystemFaults[] = {
    {"SNorm yager without SNormPar", false, [](model::System &s) { s.snorm = SNormClass::Yager; }, 1},
    {"TNorm dubois without TNormPar", false, [](model::System &s) { s.tnorm = TNormClass::Dubois; }, 1},
    {"Comp sugeno without CompPar", false,
     [](model::System &s) { s.complement = ComplementClass::Sugeno; }, 1},
    {"Mamdani with waver", false,
     [](model::System &s) { s.defuzzification = defuzz::Method::WeightedAverage; }, 102},
    {"Takagi-Sugeno with centroide", true,
     [](model::System &s) { s.defuzzification = defuzz::Method::Centroid; }, 102},
    {"rule with nin + nout + 1 columns", false,
     [](model::System &s) { s.rules = {Rule{{1}, {1}, 1, 1}}; }, 111},
    {"rule without rows", false, [](model::System &s) { s.rules.clear(); }, 111},
    {"antecedent entry 3 of two", false,
     [](model::System &s) { s.rules = {Rule{{3, 0}, {1}, 1, 1}}; }, 112},
    {"antecedent entry -3 of two", false,
     [](model::System &s) { s.rules = {Rule{{-3, 0}, {1}, 1, 1}}; }, 112},
    {"linear antecedent", false,
     [](model::System &s) { s.inputs[0].terms[0] = {"t", MfType::Linear, {1, 2, 3}}; }, 132},
    {"constant antecedent", false,
     [](model::System &s) { s.inputs[1].terms[0] = {"t", MfType::Constant, {1}}; }, 132},
    {"trimf with 4 parameters", false,
     [](model::System &s) { s.inputs[0].terms[0].parameters = {0, 1, 2, 3}; }, 141},
    {"output without range", false, [](model::System &s) { s.outputs[0].range.reset(); }, 1},
    {"consequent entry 3 of two", false,
     [](model::System &s) { s.rules = {Rule{{1, 1}, {3}, 1, 1}}; }, 112},
    {"trimf consequent in Takagi-Sugeno", true,
     [](model::System &s) { s.outputs[0].terms[0] = {"t", MfType::Trimf, {0, 1, 2}}; }, 132},
    {"linear with 2 parameters for 2 inputs", true,
     [](model::System &s) { s.outputs[0].terms[1].parameters = {1, 2}; }, 141},
};

INSTANTIATE_TEST_SUITE_P(RepresentableCodes, SystemDescriptionFault,
                         ::testing::ValuesIn(kSystemFaults));

}  // namespace
}  // namespace ovrin::testing
