#include "scilab_values.h"

#include <algorithm>
#include <vector>

extern "C" {
#include "api_scilab.h"
}

namespace ovrin::bridge {
namespace {

using host::Value;

constexpr int kMlistTypeWord = 17;

std::optional<Value> read_real(void *ctx, int *address, std::string &why) {
  if (isVarComplex(ctx, address)) {
    why = "complex values are not supported";
    return std::nullopt;
  }
  // N-dimensional arrays were mlists in the host's format: refused alike.
  if (isHypermatType(ctx, address)) return Value::other(kMlistTypeWord);
  int rows = 0, cols = 0;
  double *data = nullptr;
  if (getMatrixOfDouble(ctx, address, &rows, &cols, &data).iErr != 0) {
    why = "the real matrix cannot be read";
    return std::nullopt;
  }
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  return Value::real(rows, cols, n == 0 ? std::vector<double>{} : std::vector<double>(data, data + n));
}

std::optional<Value> read_strings(void *ctx, int *address, std::string &why) {
  int rows = 0, cols = 0;
  char **texts = nullptr;
  if (getAllocatedMatrixOfString(ctx, address, &rows, &cols, &texts) != 0) {
    why = "the string matrix cannot be read";
    return std::nullopt;
  }
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  std::vector<std::string> column_major;
  column_major.reserve(n);
  for (std::size_t i = 0; i < n; ++i) column_major.emplace_back(texts[i]);
  freeAllocatedMatrixOfString(rows, cols, texts);
  return Value::strings(rows, cols, std::move(column_major));
}

std::optional<Value> read_list(void *ctx, int *address, int type, std::string &why) {
  int count = 0;
  if (getListItemNumber(ctx, address, &count).iErr != 0) {
    why = "the list cannot be read";
    return std::nullopt;
  }
  std::vector<Value> items;
  items.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    int *item = nullptr;
    if (getListItemAddress(ctx, address, i, &item).iErr != 0 || item == nullptr) {
      items.push_back(Value::other(0));  // an undefined entry
      continue;
    }
    auto v = read_scilab_value(ctx, item, why);
    if (!v) return std::nullopt;
    items.push_back(std::move(*v));
  }
  if (type == sci_list) return Value::list(std::move(items));
  if (items.empty()) return Value::typed_list_raw(Value::strings(0, 0, {}), {});
  Value header = std::move(items.front());
  items.erase(items.begin());
  return Value::typed_list_raw(std::move(header), std::move(items));
}

bool create_in_list(void *ctx, int position, int *list, int item, const Value &v);

template <typename CreateList>
bool create_list_items(void *ctx, int position, const Value &v, CreateList create) {
  const std::vector<Value> &items = v.items();
  int *list = nullptr;
  if (!create(static_cast<int>(items.size()), &list)) return false;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!create_in_list(ctx, position, list, static_cast<int>(i + 1), items[i])) return false;
  return true;
}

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
      if (v.size() == 0)
        return createMatrixOfDoubleInList(ctx, position, list, item, 0, 0, nullptr).iErr == 0;
      const auto p = text_pointers(v);
      return createMatrixOfStringInList(ctx, position, list, item, v.rows(), v.cols(), p.data())
                 .iErr == 0;
    }
    case Value::Kind::List:
      return create_list_items(ctx, position, v, [&](int n, int **child) {
        return createListInList(ctx, position, list, item, n, child).iErr == 0;
      });
    case Value::Kind::TypedList:
      return create_list_items(ctx, position, v, [&](int n, int **child) {
        return createTListInList(ctx, position, list, item, n, child).iErr == 0;
      });
    case Value::Kind::Other:
      return false;
  }
  return false;
}

}  // namespace

std::optional<Value> read_scilab_value(void *ctx, int *address, std::string &why) {
  int type = 0;
  if (getVarType(ctx, address, &type).iErr != 0) {
    why = "its type cannot be read";
    return std::nullopt;
  }
  switch (type) {
    case sci_matrix:
      return read_real(ctx, address, why);
    case sci_strings:
      return read_strings(ctx, address, why);
    case sci_list:
    case sci_tlist:
      return read_list(ctx, address, type, why);
    default:
      return Value::other(type);
  }
}

bool create_scilab_real(void *ctx, int position, int rows, int cols, const double *data) {
  double *out = nullptr;
  if (allocMatrixOfDouble(ctx, position, rows, cols, &out).iErr != 0) return false;
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (n > 0) std::copy_n(data, n, out);
  return true;
}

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
