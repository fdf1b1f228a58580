/*
 * Carries values across Scilab's api_scilab in both directions. On the way in, a ScilabSource
 * wraps the call's context and convert_argument walks the argument through it, so the rules on
 * what is read and charged stay there. On the way out, the value's kind picks the create call, and
 * a list is created empty first and then filled entry by entry, nested lists recursively. Failures
 * come back as false or an empty result; nothing here raises a Scilab error, which leaves the
 * message to the caller.
 */
#include "scilab_values.h"

#include <algorithm>
#include <vector>

extern "C" {
#include "api_scilab.h"
}

namespace ovrin::bridge {
namespace {

// The walk picks its reader by these numbers without seeing Scilab's header; a mismatch would send
// a value to the wrong reader, so it stops the build here.
static_assert(kScilabReal == sci_matrix && kScilabStrings == sci_strings &&
                  kScilabList == sci_list && kScilabTypedList == sci_tlist &&
                  kScilabMlist == sci_mlist,
              "the conversion's type numbers are Scilab's");

using host::Value;

// Scilab's values through the classic api_scilab.
class ApiScilabSource final : public ScilabSource {
 public:
  explicit ApiScilabSource(void *ctx) : ctx_(ctx) {}

  std::optional<int> type(void *address) override {
    int type = 0;
    if (getVarType(ctx_, as_int(address), &type).iErr != 0) return std::nullopt;
    return type;
  }
  bool is_complex(void *address) override { return isVarComplex(ctx_, as_int(address)) != 0; }
  bool is_hypermatrix(void *address) override {
    return isHypermatType(ctx_, as_int(address)) != 0;
  }
  // Hands out Scilab's own pointer without copying, so `data` must not be kept beyond the call.
  bool real_matrix(void *address, int &rows, int &cols, const double *&data) override {
    double *d = nullptr;
    if (getMatrixOfDouble(ctx_, as_int(address), &rows, &cols, &d).iErr != 0) return false;
    data = d;
    return true;
  }
  bool string_matrix(void *address, int &rows, int &cols,
                     std::vector<std::string> &texts) override {
    char **all = nullptr;
    if (getAllocatedMatrixOfString(ctx_, as_int(address), &rows, &cols, &all) != 0) return false;
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // Scilab allocated the texts, and both reserve and emplace_back can throw. They are freed here
    // before the exception travels on to the gateway, and on the normal path below.
    try {
      texts.reserve(n);
      for (std::size_t i = 0; i < n; ++i) texts.emplace_back(all[i]);
    } catch (...) {
      freeAllocatedMatrixOfString(rows, cols, all);
      throw;
    }
    freeAllocatedMatrixOfString(rows, cols, all);
    return true;
  }
  std::optional<int> list_count(void *address) override {
    int count = 0;
    if (getListItemNumber(ctx_, as_int(address), &count).iErr != 0) return std::nullopt;
    return count;
  }
  // A failed lookup gives nullptr too, so the walk treats it as an undefined entry.
  void *list_item(void *address, int i) override {
    int *item = nullptr;
    if (getListItemAddress(ctx_, as_int(address), i, &item).iErr != 0) return nullptr;
    return item;
  }

 private:
  static int *as_int(void *address) { return static_cast<int *>(address); }
  void *ctx_;
};

bool create_in_list(void *ctx, int position, int *list, int item, const Value &v);

// `create` makes the list itself, at top level or inside a parent, and sets `list`, the parent
// address for its entries. `position` remains the output variable's at every depth. Scilab counts
// entries from 1, so items[0] becomes entry 1. The first entry that fails ends the work with
// false, leaving the list partly filled.
template <typename CreateList>
bool create_list_items(void *ctx, int position, const Value &v, CreateList create) {
  const std::vector<Value> &items = v.items();
  int *list = nullptr;
  if (!create(static_cast<int>(items.size()), &list)) return false;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!create_in_list(ctx, position, list, static_cast<int>(i + 1), items[i])) return false;
  return true;
}

// The pointers borrow the texts of `v`, which must stay alive and unchanged until the create call
// returns.
std::vector<const char *> text_pointers(const Value &v) {
  std::vector<const char *> p;
  for (const auto &t : v.texts()) p.push_back(t.c_str());
  return p;
}

bool create_in_list(void *ctx, int position, int *list, int item, const Value &v) {
  switch (v.kind()) {
    case Value::Kind::Real:
      return createMatrixOfDoubleInList(ctx, position, list, item, v.rows(), v.cols(),
                                        v.reals().data())
                 .iErr == 0;
    case Value::Kind::String: {
      // Scilab's empty matrix [] is a real 0 x 0, so a string matrix without elements is written
      // as one and its dimensions are lost.
      if (v.size() == 0)
        return createMatrixOfDoubleInList(ctx, position, list, item, 0, 0, nullptr).iErr == 0;
      const auto p = text_pointers(v);
      return createMatrixOfStringInList(ctx, position, list, item, v.rows(), v.cols(), p.data())
                 .iErr == 0;
    }
    case Value::Kind::List:
      // The new list sits at entry `item` of `list`; its own address, `child`, becomes the parent
      // for the next level.
      return create_list_items(ctx, position, v, [&](int n, int **child) {
        return createListInList(ctx, position, list, item, n, child).iErr == 0;
      });
    case Value::Kind::TypedList:
      return create_list_items(ctx, position, v, [&](int n, int **child) {
        return createTListInList(ctx, position, list, item, n, child).iErr == 0;
      });
    // Such a value has no content to write. The false climbs through every enclosing list, so one
    // such entry fails the whole output.
    case Value::Kind::Other:
      return false;
  }
  return false;
}

}  // namespace

ConvertedArgument read_scilab_argument(void *ctx, int *address, std::int64_t &words_left) {
  ApiScilabSource source(ctx);
  return convert_argument(source, address, words_left, /*borrow_real=*/true);
}

bool create_scilab_real(void *ctx, int position, int rows, int cols, const double *data) {
  double *out = nullptr;
  if (allocMatrixOfDouble(ctx, position, rows, cols, &out).iErr != 0) return false;
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000 elements, more than an int holds.
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  // `data` may be null when the matrix is empty, as in the call for an empty string matrix.
  if (n > 0) std::copy_n(data, n, out);
  return true;
}

// Takes the same cases as create_in_list, but each create call makes the output variable itself
// instead of an entry of a parent.
bool create_scilab_value(void *ctx, int position, const Value &v) {
  switch (v.kind()) {
    case Value::Kind::Real:
      return create_scilab_real(ctx, position, v.rows(), v.cols(), v.reals().data());
    case Value::Kind::String: {
      if (v.size() == 0) return create_scilab_real(ctx, position, 0, 0, nullptr);
      const auto p = text_pointers(v);
      return createMatrixOfString(ctx, position, v.rows(), v.cols(), p.data()).iErr == 0;
    }
    case Value::Kind::List:
      return create_list_items(ctx, position, v, [&](int n, int **list) {
        return createList(ctx, position, n, list).iErr == 0;
      });
    case Value::Kind::TypedList:
      return create_list_items(ctx, position, v, [&](int n, int **list) {
        return createTList(ctx, position, n, list).iErr == 0;
      });
    case Value::Kind::Other:
      return false;
  }
  return false;
}

}  // namespace ovrin::bridge
