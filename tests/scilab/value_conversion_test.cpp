// The bridge's conversion of Scilab arguments, over a stand-in for Scilab's
// values: hostile shapes (deep nesting, huge or negative dimensions, every
// foreign type, unreadable parts) end in a value the library can refuse or
// in a clear refusal, never in a crash or an allocation of the claimed size.
#include <gtest/gtest.h>

#include <climits>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "value_conversion.h"

namespace ovrin::testing {
namespace {

using bridge::ConvertedArgument;
using host::Value;

// A Scilab value as the stand-in holds it; addresses are Node pointers.
struct Node {
  std::optional<int> type = 1;
  bool complex = false;
  bool hypermatrix = false;
  bool readable = true;
  int rows = 0, cols = 0;
  const double *data = nullptr;
  std::vector<std::string> texts{};
  std::optional<int> count{};        // lists: entries claimed
  std::vector<Node *> items{};       // lists: entries held (nullptr: undefined)
};

class FakeSource final : public bridge::ScilabSource {
 public:
  std::optional<int> type(void *a) override { return node(a).type; }
  bool is_complex(void *a) override { return node(a).complex; }
  bool is_hypermatrix(void *a) override { return node(a).hypermatrix; }
  bool real_matrix(void *a, int &rows, int &cols, const double *&data) override {
    rows = node(a).rows;
    cols = node(a).cols;
    data = node(a).data;
    return node(a).readable;
  }
  bool string_matrix(void *a, int &rows, int &cols, std::vector<std::string> &texts) override {
    rows = node(a).rows;
    cols = node(a).cols;
    texts = node(a).texts;
    return node(a).readable;
  }
  std::optional<int> list_count(void *a) override { return node(a).count; }
  void *list_item(void *a, int i) override {
    // Entries past those held are never asked for unless the walk ignored
    // its budget: give an entry that would fail the test loudly.
    const auto &items = node(a).items;
    return static_cast<std::size_t>(i) <= items.size() ? items[static_cast<std::size_t>(i - 1)]
                                                       : &bad_;
  }
  int items_past_the_end() const { return bad_asked_; }

 private:
  Node &node(void *a) {
    if (a == &bad_) ++bad_asked_;
    return *static_cast<Node *>(a);
  }
  Node bad_{.type = std::nullopt};
  int bad_asked_ = 0;
};

// Owns the nodes of one case.
struct Shapes {
  std::deque<Node> nodes;
  const double reals[4] = {1, 2, 3, 4};

  Node *add(Node n) { return &nodes.emplace_back(std::move(n)); }
  Node *real(int rows, int cols) { return add({.rows = rows, .cols = cols, .data = reals}); }
  Node *list(std::vector<Node *> items, int type = 15) {
    const int n = static_cast<int>(items.size());
    return add({.type = type, .count = n, .items = std::move(items)});
  }
  // `depth` lists, each the only entry of the one above, around `inner`.
  Node *nest(int depth, Node *inner, int type = 15) {
    Node *n = inner;
    for (int i = 0; i < depth; ++i) n = list({n}, type);
    return n;
  }
};

// Levels of single-entry lists above the first entry that is not a list.
int depth_of(const Value &v) {
  int depth = 0;
  const Value *at = &v;
  while (at->kind() == Value::Kind::List || at->kind() == Value::Kind::TypedList) {
    ++depth;
    if (at->items().empty()) break;
    at = &at->items().front();
  }
  return depth;
}

const Value &innermost(const Value &v) {
  const Value *at = &v;
  while ((at->kind() == Value::Kind::List || at->kind() == Value::Kind::TypedList) &&
         !at->items().empty())
    at = &at->items().front();
  return *at;
}

constexpr std::int64_t kRoomy = std::int64_t{1} << 40;

struct HostileCase {
  const char *name;
  std::function<Node *(Shapes &)> shape;
  std::int64_t words = kRoomy;
  // Outcome: a value of this kind and type word, or a refusal.
  enum class Expect { Value, DoesNotFit, Unreadable } expect = Expect::Value;
  int type_word = 0;
  const char *why = "";
};

TEST(ValueConversion, HostileShapes) {
  using E = HostileCase::Expect;
  const std::vector<HostileCase> table{
      {"real matrix", [](Shapes &s) { return s.real(2, 2); }, kRoomy, E::Value, 1},
      {"empty real matrix", [](Shapes &s) { return s.real(0, 0); }, kRoomy, E::Value, 1},
      {"2^31-1 x 2^31-1 matrix", [](Shapes &s) { return s.real(INT_MAX, INT_MAX); }, kRoomy,
       E::DoesNotFit},
      {"2^30 x 4 matrix in 512 MB", [](Shapes &s) { return s.real(1 << 30, 4); },
       std::int64_t{1} << 26, E::DoesNotFit},
      {"one word too many", [](Shapes &s) { return s.real(2, 2); }, 5, E::DoesNotFit},
      {"exactly the words left", [](Shapes &s) { return s.real(2, 2); }, 6, E::Value, 1},
      {"negative rows", [](Shapes &s) { return s.real(-1, 4); }, kRoomy, E::Unreadable, 0,
       "the real matrix cannot be read"},
      {"elements without data",
       [](Shapes &s) { return s.add({.rows = 3, .cols = 3, .data = nullptr}); }, kRoomy,
       E::Unreadable, 0, "the real matrix cannot be read"},
      {"unreadable real matrix", [](Shapes &s) { return s.add({.readable = false}); }, kRoomy,
       E::Unreadable, 0, "the real matrix cannot be read"},
      {"complex matrix", [](Shapes &s) { return s.add({.complex = true, .rows = 1, .cols = 1}); },
       kRoomy, E::Unreadable, 0, "complex values are not supported"},
      {"complex three lists down",
       [](Shapes &s) { return s.nest(3, s.add({.complex = true, .rows = 1, .cols = 1})); },
       kRoomy, E::Unreadable, 0, "complex values are not supported"},
      {"hypermatrix", [](Shapes &s) { return s.add({.hypermatrix = true, .rows = 2, .cols = 2}); },
       kRoomy, E::Value, 17},
      {"unreadable type", [](Shapes &s) { return s.add({.type = std::nullopt}); }, kRoomy,
       E::Unreadable, 0, "its type cannot be read"},
      {"strings", [](Shapes &s) { return s.add({.type = 10, .rows = 1, .cols = 2, .texts = {"a", "bc"}}); },
       kRoomy, E::Value, 10},
      {"strings fewer than claimed",
       [](Shapes &s) { return s.add({.type = 10, .rows = 1000, .cols = 1000, .texts = {"a"}}); },
       kRoomy, E::Unreadable, 0, "the string matrix cannot be read"},
      {"strings that do not fit",
       [](Shapes &s) { return s.add({.type = 10, .rows = 1, .cols = 1, .texts = {std::string(100, 'x')}}); },
       20, E::DoesNotFit},
      {"list claiming 2^31-1 entries",
       [](Shapes &s) { return s.add({.type = 15, .count = INT_MAX}); }, std::int64_t{1} << 26,
       E::DoesNotFit},
      {"list with unreadable count", [](Shapes &s) { return s.add({.type = 15}); }, kRoomy,
       E::Unreadable, 0, "the list cannot be read"},
      {"list with negative count", [](Shapes &s) { return s.add({.type = 16, .count = -3}); },
       kRoomy, E::Unreadable, 0, "the list cannot be read"},
      {"undefined entry", [](Shapes &s) { return s.list({nullptr}); }, kRoomy, E::Value, 15},
      {"list of a huge matrix", [](Shapes &s) { return s.list({s.real(INT_MAX, 3)}); },
       std::int64_t{1} << 26, E::DoesNotFit},
  };
  for (const HostileCase &c : table) {
    SCOPED_TRACE(c.name);
    Shapes shapes;
    FakeSource source;
    std::int64_t words = c.words;
    const ConvertedArgument out = bridge::convert_argument(source, c.shape(shapes), words);
    EXPECT_EQ(source.items_past_the_end(), 0);
    switch (c.expect) {
      case E::Value:
        ASSERT_TRUE(out.value.has_value()) << out.why;
        EXPECT_EQ(out.value->type_word(), c.type_word);
        EXPECT_GE(words, 0);
        break;
      case E::DoesNotFit:
        EXPECT_FALSE(out.value.has_value());
        EXPECT_TRUE(out.does_not_fit);
        break;
      case E::Unreadable:
        EXPECT_FALSE(out.value.has_value());
        EXPECT_FALSE(out.does_not_fit);
        EXPECT_EQ(out.why, c.why);
        break;
    }
  }
}

// Every type the host does not lay out itself is passed with its own type
// word (the library reads nothing else of it), and costs what the layout of
// such a value takes.
TEST(ValueConversion, ForeignTypesKeepTheirTypeWord) {
  for (int type : {0, 2, 4, 5, 6, 7, 8, 9, 11, 13, 14, 17, 128, 129, 130, 255}) {
    Shapes shapes;
    FakeSource source;
    std::int64_t words = 3;  // header and one word, as laid out
    const ConvertedArgument out = bridge::convert_argument(source, shapes.add({.type = type}), words);
    ASSERT_TRUE(out.value.has_value()) << type;
    EXPECT_EQ(out.value->kind(), Value::Kind::Other);
    EXPECT_EQ(out.value->type_word(), type);
    EXPECT_EQ(words, 0);
  }
}

// Nesting far deeper than any system converts quickly and in bounded
// depth: the lists are kept down to the bound, and the entry below it is a
// value every reader refuses.
TEST(ValueConversion, DeepNestingStopsAtTheBound) {
  for (int type : {15, 16}) {
    for (int depth : {bridge::kMaxListDepth - 1, bridge::kMaxListDepth, 12000, 1000000}) {
      SCOPED_TRACE(std::to_string(type) + " nested " + std::to_string(depth));
      Shapes shapes;
      FakeSource source;
      std::int64_t words = kRoomy;
      const ConvertedArgument out =
          bridge::convert_argument(source, shapes.nest(depth, shapes.real(1, 1), type), words);
      ASSERT_TRUE(out.value.has_value()) << out.why;
      const int kept = std::min(depth, bridge::kMaxListDepth);
      EXPECT_EQ(depth_of(*out.value), kept);
      const Value &bottom = innermost(*out.value);
      if (depth <= bridge::kMaxListDepth)
        EXPECT_EQ(bottom.kind(), Value::Kind::Real);
      else
        EXPECT_EQ(bottom, Value::other(0));
    }
  }
}

}  // namespace
}  // namespace ovrin::testing

namespace ovrin::testing {
namespace {

// A real matrix argument is lent, not copied: the view is Scilab's own data,
// charged like the copy; every other argument converts as without lending.
TEST(ValueConversion, RealArgumentsAreLent) {
  Shapes shapes;
  FakeSource source;
  std::int64_t words = 6;
  Node *m = shapes.real(2, 2);
  const ConvertedArgument lent = bridge::convert_argument(source, m, words, true);
  ASSERT_TRUE(lent.real.has_value());
  EXPECT_FALSE(lent.value.has_value());
  EXPECT_EQ(lent.real->data, shapes.reals);
  EXPECT_EQ(lent.real->copy(), Value::real(2, 2, {1, 2, 3, 4}));
  EXPECT_EQ(words, 0);

  words = kRoomy;
  EXPECT_TRUE(bridge::convert_argument(source, shapes.real(INT_MAX, INT_MAX), words, true)
                  .does_not_fit);
  const ConvertedArgument complex = bridge::convert_argument(
      source, shapes.add({.complex = true, .rows = 1, .cols = 1}), words, true);
  EXPECT_FALSE(complex.real || complex.value);
  EXPECT_EQ(complex.why, "complex values are not supported");
  const ConvertedArgument nd = bridge::convert_argument(
      source, shapes.add({.hypermatrix = true, .rows = 2, .cols = 2}), words, true);
  ASSERT_TRUE(nd.value.has_value());
  EXPECT_EQ(nd.value->type_word(), 17);
  const ConvertedArgument list =
      bridge::convert_argument(source, shapes.list({shapes.real(1, 1)}), words, true);
  ASSERT_TRUE(list.value.has_value());
  EXPECT_EQ(list.value->items().front(), Value::real(1, 1, {1}));
}

}  // namespace
}  // namespace ovrin::testing
