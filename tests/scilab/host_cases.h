// The host calls that the Scilab tests replay: fixtures (matrices and
// fuzzy systems) and a table of calls covering every host function, its
// results and each way it fails. Shared by the expectation generator (which
// runs them on the embedded host) and the bridge's own tests.
#ifndef OVRIN_TESTS_SCILAB_HOST_CASES_H
#define OVRIN_TESTS_SCILAB_HOST_CASES_H

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ovrin/host_value.h"
#include "scilab_literals.h"

namespace ovrin::testing::host_cases {

using host::Value;

// An argument, written either literally or as a variable the script defines.
struct Arg {
  Value value;
  // Either the text of a literal or the name of a fixture variable; it must stand for the same
  // value as the member above.
  std::string scilab;
};

// The text is made before v is moved from; the other order would describe an emptied value.
inline Arg lit(Value v) {
  std::string s = scilab_literal(v);
  return {std::move(v), std::move(s)};
}

// The name serves twice: as the key by which cases() looks the fixture up and as the argument text
// in the script.
struct Fixture {
  std::string name;
  Value value;
};

// nout may be more than the function or the output table allows; some cases ask for too many on
// purpose.
struct Case {
  std::string function;
  std::vector<Arg> args;
  int nout = 1;
};

inline Value s(const char *text) { return Value::string(text); }
inline Value row(std::vector<double> v) { return Value::row(std::move(v)); }
inline Value col(std::vector<double> v) { return Value::column(std::move(v)); }
inline Value num(double v) { return Value::scalar(v); }

// Parameters are stored as a row, so a system built here cannot have a column of them; cases about
// orientation call the functions directly.
inline Value mf(const char *name, const char *type, std::vector<double> par) {
  return Value::typed_list("mf", {{"name", s(name)}, {"type", s(type)}, {"par", row(std::move(par))}});
}

inline Value var(const char *name, std::vector<double> range, std::vector<Value> mfs) {
  return Value::typed_list(
      "var", {{"name", s(name)}, {"range", row(std::move(range))}, {"mf", Value::list(std::move(mfs))}});
}

// The defaults describe a system of type "m", but outputs and rules start empty and must be filled
// before system() is called. The parameter numbers are written into the system even for classes
// that take none.
struct SystemSettings {
  const char *type = "m";
  const char *snorm = "max";
  double snorm_par = 0;
  const char *tnorm = "min";
  double tnorm_par = 0;
  const char *comp = "one";
  double comp_par = 0;
  const char *imp = "min";
  const char *agg = "max";
  const char *defuzz = "centroide";
  std::vector<Value> outputs;
  Value rules;
};

// Shared by all the systems, so rule tables can count on three functions for the first input and
// two for the second.
inline std::vector<Value> two_inputs() {
  return {var("level", {0, 10},
              {mf("low", "trimf", {-5, 0, 5}), mf("mid", "gaussmf", {5, 2}),
               mf("high", "trapmf", {4, 7, 10, 15})}),
          var("rate", {0, 1}, {mf("up", "sigmf", {10, 0.5}), mf("down", "zmf", {0, 0.6})})};
}

inline Value mamdani_output() {
  return var("valve", {0, 100},
             {mf("shut", "trimf", {0, 25, 50}), mf("half", "gbellmf", {20, 2, 60}),
              mf("open", "pimf", {50, 70, 90, 110})});
}

// Inputs are fixed and only the settings vary. A rule table needs a column for each input, one for
// each output and two more: 2 + 1 + 2 = 5 with one output, 6 with two.
inline Value system(const SystemSettings &settings) {
  return Value::typed_list(
      "fls", {{"name", s("case")},
              {"type", s(settings.type)},
              {"SNorm", s(settings.snorm)},
              {"SNormPar", num(settings.snorm_par)},
              {"TNorm", s(settings.tnorm)},
              {"TNormPar", num(settings.tnorm_par)},
              {"Comp", s(settings.comp)},
              {"CompPar", num(settings.comp_par)},
              {"ImpMethod", s(settings.imp)},
              {"AggMethod", s(settings.agg)},
              {"defuzzMethod", s(settings.defuzz)},
              {"input", Value::list(two_inputs())},
              {"output", Value::list(settings.outputs)},
              {"rule", settings.rules}});
}

inline SystemSettings mamdani_settings() {
  SystemSettings settings;
  settings.outputs = {mamdani_output()};
  // Values run down the columns, so the four rules read (1, 1, 1, 1, 1), (2, 0, 2, 1, 0.5), (3,
  // -2, 3, 0, 1) and (-1, 2, -2, 1, 1). Zero and negative indexes are included on purpose of
  // coverage in both inputs and output.
  settings.rules = Value::real(4, 5, {1, 2, 3, -1, 1, 0, -2, 2, 1, 2, 3, -2, 1, 1, 0, 1, 1, 0.5, 1, 1});
  return settings;
}

inline SystemSettings sugeno_settings() {
  SystemSettings settings;
  settings.type = "ts";
  settings.tnorm = "aprod";
  settings.defuzz = "waver";
  // The linear function has three parameters for two inputs: one for each input and a constant.
  settings.outputs = {var("gain", {0, 1}, {mf("flat", "constant", {3}), mf("slope", "linear", {1, 2, 0.5})})};
  // By rows: (1, 1, 1, 1, 1), (2, 2, 2, 1, 0.7) and (3, 0, -2, 0, 1). The last rule leaves the
  // second input at 0 and has a negative output index.
  settings.rules = Value::real(3, 5, {1, 2, 3, 1, 2, 0, 1, 2, -2, 1, 1, 0, 1, 0.7, 1});
  return settings;
}

inline SystemSettings two_output_settings() {
  SystemSettings settings = mamdani_settings();
  settings.outputs.push_back(var("tilt", {-1, 1},
                             {mf("left", "trimf", {-2, -1, 0}), mf("level", "trimf", {-1, 0, 1}),
                              mf("right", "trimf", {0, 1, 2})}));
  // The second output adds a column, so the inherited five-column table has to be replaced. By
  // rows: (1, 1, 1, 2, 1, 1), (2, 2, 2, 0, 1, 1) and (3, 1, 3, 3, 0, 1); the second rule has 0 for
  // the second output.
  settings.rules = Value::real(3, 6, {1, 2, 3, 1, 2, 1, 1, 2, 3, 2, 0, 3, 1, 1, 0, 1, 1, 1});
  return settings;
}

inline std::vector<Fixture> fixtures() {
  // Filled by columns: infinity ends the first, minus infinity the second, and NaN is third in the
  // last. Row 3 is therefore 2.5, 3, NaN, which matters to functions that combine a whole row.
  const Value x = Value::real(4, 3,
                              {-1, 1, 2.5, INFINITY, 0, 1.5, 3, -INFINITY, 0.5, 2, NAN, 4});
  const Value grades = Value::real(4, 3, {0, 0.25, 1, 0.7, 0.5, 0.125, 0.9, 0.2, 1, 0.6, 0.05, 0.9});
  // Six samples of two inputs, one per row: the first is (0, 0) and the last (3, NaN).
  const Value samples =
      Value::real(6, 2, {0, 2.5, 5, 7.5, 10, 3, 0, 0.25, 0.5, 0.75, 1, NAN});

  // The bridge tests take MAM as fixtures()[3], so new fixtures must go after it.
  std::vector<Fixture> f{{"X", x}, {"G", grades}, {"S", samples}};
  f.push_back({"MAM", system(mamdani_settings())});
  f.push_back({"TSK", system(sugeno_settings())});
  f.push_back({"MAM2", system(two_output_settings())});

  // Each variant starts from a fresh copy of valid settings, so a difference in results comes from
  // the members changed here.
  SystemSettings prod = mamdani_settings();
  prod.imp = "prod";
  prod.agg = "probor";
  prod.defuzz = "bisector";
  f.push_back({"MAM_PROD", system(prod)});
  SystemSettings sum = mamdani_settings();
  sum.agg = "sum";
  sum.defuzz = "lom";
  sum.snorm = "yager";
  sum.snorm_par = 2;
  sum.comp = "sugeno";
  sum.comp_par = 0.5;
  f.push_back({"MAM_SUM", system(sum)});
  SystemSettings mom = mamdani_settings();
  mom.defuzz = "mom";
  mom.tnorm = "dubois";
  mom.tnorm_par = 0.4;
  f.push_back({"MAM_MOM", system(mom)});
  SystemSettings som = mamdani_settings();
  som.defuzz = "som";
  som.snorm = "esum";
  f.push_back({"MAM_SOM", system(som)});
  SystemSettings wsum = sugeno_settings();
  wsum.defuzz = "wsum";
  f.push_back({"TSK_WSUM", system(wsum)});

  // Differs from the valid system in its s-norm alone: yager with parameter 0, where MAM_SUM uses
  // 2.
  SystemSettings bad_par = mamdani_settings();
  bad_par.snorm = "yager";
  bad_par.snorm_par = 0;
  f.push_back({"MAM_BAD_PAR", system(bad_par)});
  // Gives a system of type "m" the method that the "ts" settings use.
  SystemSettings wrong_defuzz = mamdani_settings();
  wrong_defuzz.defuzz = "waver";
  f.push_back({"MAM_WAVER", system(wrong_defuzz)});
  Value no_agg = system(mamdani_settings());
  no_agg.remove_field("AggMethod");
  f.push_back({"MAM_NO_AGG", no_agg});
  Value bad_rule = system(mamdani_settings());
  // The first input has three membership functions, so index 4 points past the last one.
  bad_rule.set_field("rule", Value::real(1, 5, {4, 1, 1, 1, 1}));
  f.push_back({"MAM_BAD_RULE", bad_rule});
  Value complex_par = system(mamdani_settings());
  // Reaches into the first function of the first input. The real parts equal the original
  // parameters -5, 0, 5, so the nonzero imaginary part in the middle is the only change.
  complex_par.field("input")->items()[0].field("mf")->items()[0].set_field(
      "par", Value::complex(1, 3, {-5, 0, 5}, {0, 1, 0}));
  f.push_back({"MAM_COMPLEX", complex_par});
  return f;
}

inline std::vector<Case> cases(const std::vector<Fixture> &fx) {
  // Copies the fixture's value and uses its name as the script text. A misspelt name throws at
  // once instead of dropping a case.
  auto use = [&](const std::string &name) {
    for (const auto &f : fx)
      if (f.name == name) return Arg{f.value, f.name};
    throw std::invalid_argument("no fixture " + name);
  };
  const Arg X = use("X"), G = use("G"), S = use("S");
  std::vector<Case> c;
  auto add = [&](std::string fn, std::vector<Arg> args, int nout = 1) {
    c.push_back({std::move(fn), std::move(args), nout});
  };

  // Membership functions: every shape on a matrix holding NaN and the
  // infinities, the two output functions, and each way of failing.
  add("trimf", {X, lit(row({0, 1, 2}))});
  add("trapmf", {X, lit(row({0, 1, 2, 3}))});
  add("gaussmf", {X, lit(row({1, 0.5}))});
  add("gauss2mf", {X, lit(row({1, 0.5, 2, 0.7}))});
  add("sigmf", {X, lit(row({2, 1}))});
  add("psigmf", {X, lit(row({2, 1, -2, 3}))});
  add("dsigmf", {X, lit(row({2, 1, 2, 3}))});
  add("gbellmf", {X, lit(row({1, 2, 2}))});
  add("smf", {X, lit(row({0, 3}))});
  add("zmf", {X, lit(row({0, 3}))});
  add("pimf", {X, lit(row({0, 1, 2, 3}))});
  add("constant", {X, lit(num(5))});
  add("linear", {X, lit(row({1, 2, 3, 4}))});
  add("trimf", {lit(Value::empty()), lit(row({0, 1, 2}))});
  add("trimf", {X, lit(row({2, 1, 0}))});
  add("trapmf", {X, lit(row({3, 2, 1, 0}))});
  add("gaussmf", {X, lit(row({0, 0}))});
  add("gauss2mf", {X, lit(row({0, 0, 1, 1}))});
  add("gbellmf", {X, lit(row({1, 0, 1}))});
  // The right three numbers, but as a column where a row is required.
  add("trimf", {X, lit(col({0, 1, 2}))});
  add("trimf", {X, lit(Value::empty())});
  add("trimf", {X, lit(row({0, 1}))});
  add("linear", {X, lit(row({1, 2}))});
  add("mfeval", {X, lit(s("gaussmf")), lit(row({1, 0.5}))});
  add("mfeval", {X, lit(s("linear")), lit(row({1, 2, 3, 4}))});
  add("mfeval", {X, lit(s("bell")), lit(row({1, 2}))});
  // Names travel as UTF-8 bytes: only their leading characters are matched.
  add("mfeval", {X, lit(s("trimf\xc3\xa9t\xc3\xa9")), lit(row({0, 1, 2}))});
  // The first character takes two bytes in UTF-8. The second escape ends before "n", which is not
  // a hexadecimal digit.
  add("complement", {G, lit(s("\xc3\xbcne"))});
  add("mfeval", {X, lit(s("trimf")), lit(col({0, 1, 2}))});
  // Refused by the host: counts, kinds of argument, complex values, more
  // results than the output table holds.
  add("trimf", {X});
  add("tnorm", {G, lit(s("min")), lit(num(1)), lit(num(2))});
  add("trimf", {X, lit(row({0, 1, 2}))}, 33);
  add("trimf", {X, lit(row({0, 1, 2})), lit(num(1))});
  add("trimf", {X, lit(row({0, 1, 2}))}, 2);
  add("trimf", {lit(s("x")), lit(row({0, 1, 2}))});
  add("trimf", {lit(Value::other(4)), lit(row({0, 1, 2}))});
  add("trimf", {lit(Value::other(8)), lit(row({0, 1, 2}))});
  add("trimf", {lit(Value::complex(1, 2, {1, 2}, {0, 1})), lit(row({0, 1, 2}))});
  add("mfeval", {X, lit(num(3)), lit(row({1, 2}))});
  // Text of the right type, but two strings where a single name is expected.
  add("mfeval", {X, lit(Value::strings(1, 2, {"trimf", "gaussmf"})), lit(row({1, 2}))});

  // Complements, t-norms, s-norms.
  add("complement", {G, lit(s("one"))});
  add("complement", {G, lit(s("one")), lit(num(7))});
  add("complement", {G, lit(s("yager")), lit(num(2))});
  add("complement", {G, lit(s("sugeno")), lit(num(1))});
  // The same class without its parameter, then with two values as a column and as a row.
  add("complement", {G, lit(s("yager"))});
  add("complement", {G, lit(s("yager")), lit(col({2, 3}))});
  add("complement", {G, lit(s("yager")), lit(row({2, 3}))});
  add("complement", {G, lit(s("sugeno")), lit(num(-1))});
  add("complement", {G, lit(s("other"))});
  add("complement", {G});
  for (const char *cls : {"dprod", "eprod", "aprod", "min"}) add("tnorm", {G, lit(s(cls))});
  add("tnorm", {G, lit(s("dubois")), lit(num(0.5))});
  add("tnorm", {G, lit(s("yager")), lit(num(2))});
  add("tnorm", {G, lit(s("dprod")), lit(num(3))});
  add("tnorm", {G, lit(s("dubois"))});
  add("tnorm", {G, lit(s("dubois")), lit(num(2))});
  // Begins with the valid name "min", whereas "product" on the next line begins with none of the
  // class names used above.
  add("tnorm", {G, lit(s("minimum"))});
  add("tnorm", {G, lit(s("product"))});
  for (const char *cls : {"dsum", "esum", "asum", "max"}) add("snorm", {G, lit(s(cls))});
  add("snorm", {G, lit(s("dubois")), lit(num(0.5))});
  add("snorm", {G, lit(s("yager")), lit(num(2))});
  add("snorm", {G, lit(s("yager")), lit(Value::empty())});
  add("snorm", {G, lit(s("dubois")), lit(num(2))});
  add("snorm", {G, lit(s("sum"))});
  add("snorm", {G, lit(s("max")), lit(s("ignored"))});

  // Defuzzification.
  const Arg points = lit(col({1, 2, 3, 4, 5}));
  // The largest grade, 1, is shared by points 3 and 4, so the three methods based on the maximum
  // differ: som gives 3, lom 4 and mom 3.5.
  const Arg mu = lit(col({0, 0.5, 1, 1, 0.25}));
  for (const char *m : {"centroide", "bisector", "mom", "som", "lom"})
    add("defuzzm", {points, mu, lit(s(m))});
  add("defuzzm", {lit(row({1, 2, 3})), lit(row({0, 1, 0})), lit(s("mom"))});
  // Three points but only two grades.
  add("defuzzm", {lit(col({1, 2, 3})), lit(col({0, 1})), lit(s("mom"))});
  add("defuzzm", {lit(Value::empty()), lit(Value::empty()), lit(s("mom"))});
  // All grades are zero, so there is no area to divide.
  add("defuzzm", {lit(col({1, 2})), lit(col({0, 0})), lit(s("bisector"))});
  add("defuzzm", {points, mu, lit(s("median"))});
  add("defuzzm", {points, mu});

  // Fuzzy systems: encoding and evaluation, each system type and method,
  // the resolution argument, and the failures of description, samples and
  // evaluation.
  add("flsencode", {use("MAM")}, 7);
  add("flsencode", {use("TSK")}, 7);
  add("flsencode", {use("MAM2")}, 7);
  // Asks for only the first of the seven outputs.
  add("flsencode", {use("MAM")}, 1);
  add("flsencode", {use("MAM_WAVER")}, 7);
  for (const char *f : {"MAM", "TSK", "MAM2", "MAM_PROD", "MAM_SUM", "MAM_MOM", "MAM_SOM",
                        "TSK_WSUM"})
    add("evalfls", {S, use(f)});
  add("evalfls", {S, use("MAM")}, 2);
  add("evalfls", {S, use("TSK")}, 2);
  add("evalfls", {S, use("MAM"), lit(num(101))});
  // A resolution that is not a whole number; the cases after it try 1 and, further down, 0.5.
  add("evalfls", {S, use("MAM"), lit(num(2.9))});
  add("evalfls", {S, use("MAM"), lit(num(1))});
  // One resolution for each output, 101 and 51. The case with three values has one more than the
  // system has outputs.
  add("evalfls", {S, use("MAM2"), lit(row({101, 51}))}, 2);
  add("evalfls", {S, use("TSK"), lit(s("not read"))});
  // Samples with six columns for a system of two inputs.
  add("evalfls", {lit(Value::real(2, 6, std::vector<double>(12, 1.0))), use("MAM")});
  add("evalfls", {S, use("MAM2"), lit(row({101, 51, 11}))});
  add("evalfls", {S, use("MAM"), lit(num(0.5))});
  add("evalfls", {S, use("MAM_BAD_PAR")});
  add("evalfls", {S, use("MAM_WAVER")});
  add("evalfls", {S, use("MAM_NO_AGG")});
  add("evalfls", {S, use("MAM_BAD_RULE")});
  // Two faults in one call, text as samples and a system without AggMethod, so the message shows
  // which is checked first.
  add("evalfls", {lit(s("samples")), use("MAM_NO_AGG")});
  add("evalfls", {S, lit(Value::list({}))});
  add("evalfls", {S, lit(Value::other(17))});
  add("evalfls", {S, use("MAM_COMPLEX")});
  add("evalfls", {S, use("MAM")}, 3);
  add("evalfls", {S});
  return c;
}

// Calls replayed with a work area of kWorkAreaWords words: an argument, a
// result and a text argument that do not fit, then a call that fits again.
inline constexpr int kWorkAreaWords = 600;
inline std::vector<Case> work_area_cases() {
  const auto ones = [](int n) { return lit(Value::real(n, 1, std::vector<double>(static_cast<std::size_t>(n), 1.0))); };
  // A number takes one word, so 1000 exceed the 600 at once; 400 fit, but the equally long result
  // would make 800; 587 leave 13, too few for the text argument. The last call needs about 200 and
  // must succeed after the three refusals.
  return {{"trimf", {ones(1000), lit(row({0, 1, 2}))}},
          {"trimf", {ones(400), lit(row({0, 1, 2}))}},
          {"mfeval", {ones(587), lit(s("trimf")), lit(row({0, 1, 2}))}},
          {"trimf", {ones(100), lit(row({0, 1, 2}))}}};
}

}  // namespace ovrin::testing::host_cases

#endif
