// The host function evalfls: argument and result forms, sample and
// resolution checks, and the example systems on grids of samples.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "fls/fls_fixtures.h"

namespace ovrin::testing {
namespace {

// Mamdani, one input that no rule tests, and two outputs on [0, 10] whose one
// rule fires with strength 1: output 1 is the trimf [0, 10, 20], output 2 the
// trapmf [-1, 0, 0, 20], which is 1 at the lower bound. Their centroids
// depend on the number of points each output is sampled at.
Value two_outputs() {
  return mamdani({input({mf("trimf", {0, 1, 2})})},
                 {output({0, 10}, {mf("trimf", {0, 10, 20})}),
                  output({0, 10}, {mf("trapmf", {-1, 0, 0, 20})})},
                 rules({{0, 1, 1, 1, 1}}));
}

// The centroid of a grade function sampled at n points of [0, 10].
double centroid(int n, const std::function<double(double)> &grade) {
  if (n == 1) return 0.0;
  const double step = 10.0 / (n - 1);
  double t = 0, s = 0;
  for (int i = 0; i < n; ++i) {
    const double x = i * step;
    t += x * grade(x);
    s += grade(x);
  }
  return t / s;
}
double out1(int n) {
  return centroid(n, [](double x) { return x / 10; });
}
double out2(int n) {
  return centroid(n, [](double x) { return x <= 0 ? 1.0 : (20 - x) / 20; });
}

const Value kOneSample = Value::scalar(0.5);

// The two outputs of two_outputs() for one sample and a resolution argument.
std::vector<double> resolved(const Value &resolution) {
  auto r = call("evalfls", {kOneSample, two_outputs(), resolution});
  EXPECT_TRUE(succeeded(r));
  return r.ok() ? r.output().reals() : std::vector<double>{};
}

TEST(Evalfls, ResolutionForms) {
  struct Case {
    const char *what;
    Value resolution;
    int n1, n2;
  };
  const Case cases[] = {
      {"one value for every output", Value::scalar(101), 101, 101},
      {"one value per output", Value::row({101, 51}), 101, 51},
      {"as a column", Value::column({11, 51}), 11, 51},
      {"truncated toward zero", Value::scalar(2.9), 2, 2},
      {"a single point is the lower bound", Value::row({7, 1}), 7, 1},
  };
  for (const auto &c : cases) {
    const auto y = resolved(c.resolution);
    ASSERT_EQ(y.size(), 2u) << c.what;
    EXPECT_NEAR(y[0], out1(c.n1), 1e-12) << c.what;
    EXPECT_NEAR(y[1], out2(c.n2), 1e-12) << c.what;
  }
  // Without the argument every output takes 1001 points.
  auto r = call("evalfls", {kOneSample, two_outputs()});
  ASSERT_TRUE(succeeded(r));
  EXPECT_NEAR(r.output().reals()[0], out1(1001), 1e-12);
  EXPECT_NEAR(r.output().reals()[1], out2(1001), 1e-12);
  EXPECT_EQ(resolved(Value::scalar(2.9)), resolved(Value::scalar(2)));
}

TEST(Evalfls, RefusesBadResolutions) {
  struct Case {
    const char *what;
    Value resolution;
    int code;
  };
  const Case cases[] = {
      {"three values for two outputs", Value::row({101, 51, 11}), 210},
      {"no value", Value::empty(), 210},
      {"below one after truncation", Value::scalar(0.5), 211},
      {"second output below one", Value::row({101, 0}), 211},
      {"negative", Value::row({-3, 101}), 211},
      {"not a number", Value::scalar(std::nan("")), 211},
  };
  for (const auto &c : cases)
    EXPECT_TRUE(failed_with(call("evalfls", {kOneSample, two_outputs(), c.resolution}),
                            Channel::Scierror, message_of(c.code)))
        << c.what;
  EXPECT_TRUE(refused_by_host(call("evalfls", {kOneSample, two_outputs(), Value::string("101")})));
}

TEST(Evalfls, TakagiSugenoIgnoresAThirdArgument) {
  const Value samples = matrix({{0.5, 1}, {1, 0}, {1.5, 2}});
  auto plain = call("evalfls", {samples, hand_sugeno()});
  ASSERT_TRUE(succeeded(plain));
  for (const Value &third : {Value::string("anything"), Value::row({0, -1, 5}), Value::scalar(0),
                             Value::list({})}) {
    auto r = call("evalfls", {samples, hand_sugeno(), third});
    ASSERT_TRUE(succeeded(r));
    EXPECT_EQ(r.output(), plain.output());
  }
}

TEST(Evalfls, OneColumnPerInputOneRowPerSample) {
  const Value tipper = example("tipper");
  auto r = call("evalfls", {matrix({{1, 2}, {3, 4}, {5, 5}, {7, 8}, {9, 10}}), tipper});
  ASSERT_TRUE(succeeded(r));
  EXPECT_EQ(r.output().rows(), 5);
  EXPECT_EQ(r.output().cols(), 1);
  EXPECT_TRUE(failed_with(call("evalfls", {Value::real(2, 5, std::vector<double>(10, 1.0)), tipper}),
                          Channel::Scierror, message_of(200)));
  EXPECT_TRUE(failed_with(call("evalfls", {Value::row({1, 2, 3}), tipper}), Channel::Scierror,
                          message_of(200)));
  auto none = call("evalfls", {Value::real(0, 2, {}), tipper});
  ASSERT_TRUE(succeeded(none));
  EXPECT_EQ(none.output().rows(), 0);
  EXPECT_EQ(none.output().cols(), 1);
}

TEST(Evalfls, SecondResultIsTheFiringStrengths) {
  // service 5 and food 5: only "good" (rule 2) and "not poor and not
  // rancid" (rule 4) fire, both fully, and both conclude "average".
  const Value samples = matrix({{5, 5}, {0, 0}});
  auto r = call("evalfls", {samples, example("tipper")}, 2);
  ASSERT_TRUE(succeeded(r));
  const Value &strengths = r.output(1);
  EXPECT_EQ(strengths.rows(), 2);
  ASSERT_EQ(strengths.cols(), 4);
  EXPECT_EQ(strengths.at(0, 0), 0.0);
  EXPECT_EQ(strengths.at(0, 1), 1.0);
  EXPECT_EQ(strengths.at(0, 2), 0.0);
  EXPECT_EQ(strengths.at(0, 3), 1.0);
  EXPECT_NEAR(r.output(0).at(0, 0), 15.0, 1e-9);
  // Poor service and rancid food: rule 1 only.
  EXPECT_EQ(strengths.at(1, 0), 1.0);
  EXPECT_EQ(strengths.at(1, 3), 0.0);

  auto one = call("evalfls", {samples, example("tipper")}, 1);
  ASSERT_TRUE(succeeded(one));
  EXPECT_EQ(one.outputs.size(), 1u);
  EXPECT_EQ(one.output(), r.output(0));
}

TEST(Evalfls, CountChecks) {
  const Value s = hand_mamdani();
  const Value x = Value::row({1, 1});
  EXPECT_TRUE(refused_by_host(call("evalfls", {x})));
  EXPECT_TRUE(refused_by_host(call("evalfls", {x, s, Value::scalar(11), Value::scalar(11)})));
  EXPECT_TRUE(refused_by_host(call("evalfls", {x, s}, 3)));
  EXPECT_TRUE(refused_by_host(call("evalfls", {Value::string("x"), s})));
}

TEST(Evalfls, EngineFailuresRaiseTheirOwnMessageOnly) {
  Value bad_shape = hand_mamdani();
  bad_shape.field("input")->items()[0].field("mf")->items()[0] = mf("trimf", {2, 1, 0});
  EXPECT_TRUE(failed_with(call("evalfls", {Value::row({1, 1}), bad_shape}, 2), Channel::Scierror,
                          message_of(1000)));

  Value bad_norm = hand_mamdani();
  bad_norm.set_field("TNorm", Value::string("yager"));
  bad_norm.set_field("TNormPar", Value::scalar(-1));
  auto r = call("evalfls", {Value::row({1, 1}), bad_norm});
  EXPECT_EQ(r.messages.size(), 1u);
  EXPECT_TRUE(r.named_nothing());
}

// Every sample of a grid over the input ranges gives a finite output: no
// total area of zero, no empty weighted average.
TEST(Evalfls, ExamplesAreDefinedEverywhereOnAGrid) {
  struct Case {
    const char *name;
    std::vector<std::pair<double, double>> ranges;
  };
  const Case cases[] = {
      {"tipper", {{0, 10}, {0, 10}}},
      {"sugeno", {{0, 10}, {0, 10}}},
      {"controller25", {{-10, 10}, {-5, 5}, {0, 1}}},
  };
  for (const auto &c : cases) {
    const Value samples = grid(c.ranges, 21);
    auto r = call("evalfls", {samples, example(c.name)});
    ASSERT_TRUE(succeeded(r)) << c.name;
    ASSERT_EQ(r.output().rows(), samples.rows());
    for (double y : r.output().reals()) ASSERT_TRUE(std::isfinite(y)) << c.name;
  }
}

}  // namespace
}  // namespace ovrin::testing
