/*
 * Converts one Scilab value by a recursive walk: the type number picks a reader, and a list sends
 * each entry back through the same choice. The readers share one budget of words and one record of
 * why the walk stopped. An empty result means refusal and ends the walk at once, with either the
 * does-not-fit flag or a reason set. A borrowed real matrix passes the same checks and the same
 * charge but skips the copy.
 */
#include "value_conversion.h"

#include "ovrin/host_core/layout.h"
#include "ovrin/host_core/refusals.h"

namespace ovrin::bridge {
namespace {

using host::Value;

// Lives for one argument, but `words_left` is the caller's, so charges add up over all the
// arguments of a call. Words charged before a refusal are not given back.
struct Walk {
  ScilabSource &source;
  std::int64_t &words_left;
  bool does_not_fit = false;
  std::string why;

  // With 100 words left, a charge of 60 leaves 40 and a second 60 is refused, still leaving 40. A
  // negative count is refused as well, since subtracting it would enlarge the budget.
  bool charge(std::int64_t words) {
    if (words < 0 || words > words_left) {
      does_not_fit = true;
      return false;
    }
    words_left -= words;
    return true;
  }

  // The real matrix at `address`, charged; nothing when refused.
  std::optional<RealView> real_view(void *address) {
    RealView view;
    if (!source.real_matrix(address, view.rows, view.cols, view.data) || view.rows < 0 ||
        view.cols < 0) {
      why = "the real matrix cannot be read";
      return std::nullopt;
    }
    if (!charge(host::core::real_matrix_words(view.rows, view.cols))) return std::nullopt;
    // A null pointer is accepted only for an empty matrix; the product is taken in 64 bits so that
    // large dimensions cannot wrap.
    if (std::int64_t{view.rows} * view.cols > 0 && view.data == nullptr) {
      why = "the real matrix cannot be read";
      return std::nullopt;
    }
    return view;
  }

  // Complex and N-dimensional arrays are refused before their data is read.
  std::optional<Value> real_kind(void *address) {
    if (source.is_complex(address)) {
      why = host::core::kComplexReason;
      return std::nullopt;
    }
    // N-dimensional arrays were mlists in the host's format: refused alike.
    if (source.is_hypermatrix(address)) return opaque(kScilabMlist);
    // A marker without data: its kind, Real, tells the caller to go on and read the matrix. Any
    // other kind is already the final value.
    return Value();
  }

  std::optional<Value> real(void *address) {
    std::optional<Value> kind = real_kind(address);
    if (!kind || kind->kind() != Value::Kind::Real) return kind;
    const std::optional<RealView> view = real_view(address);
    if (!view) return std::nullopt;
    return view->copy();
  }

  std::optional<Value> strings(void *address) {
    int rows = 0, cols = 0;
    std::vector<std::string> texts;
    // The number of texts must match the dimensions, so a 2 x 3 matrix needs exactly 6.
    if (!source.string_matrix(address, rows, cols, texts) || rows < 0 || cols < 0 ||
        static_cast<std::int64_t>(texts.size()) != std::int64_t{rows} * cols) {
      why = "the string matrix cannot be read";
      return std::nullopt;
    }
    Value v = Value::strings(rows, cols, std::move(texts));
    // The cost depends on the texts, so strings are charged after they are read, unlike real
    // matrices.
    if (!charge(host::core::words_needed(v))) return std::nullopt;
    return v;
  }

  std::optional<Value> list(void *address, int type, int depth) {
    const std::optional<int> count = source.list_count(address);
    if (!count || *count < 0) {
      why = "the list cannot be read";
      return std::nullopt;
    }
    // Charged before the reserve below, so a huge count is refused without allocating room for it.
    if (!charge(host::core::list_header_words(*count))) return std::nullopt;
    std::vector<Value> items;
    items.reserve(static_cast<std::size_t>(*count));
    for (int i = 1; i <= *count; ++i) {
      void *item = source.list_item(address, i);
      if (item == nullptr) {
        // Keeps its place, so the entries after it keep their numbers.
        items.push_back(Value::other(0));  // an undefined entry
        continue;
      }
      auto v = any(item, depth + 1);
      // One unreadable entry refuses the whole argument, however deep it sits.
      if (!v) return std::nullopt;
      items.push_back(std::move(*v));
    }
    if (type == kScilabList) return Value::list(std::move(items));
    // Without this case, front() below would be called on an empty vector.
    if (items.empty()) return Value::typed_list_raw(Value::strings(0, 0, {}), {});
    // A typed list's first entry is its header: 3 entries give a header and 2 items.
    Value header = std::move(items.front());
    items.erase(items.begin());
    return Value::typed_list_raw(std::move(header), std::move(items));
  }

  std::optional<Value> any(void *address, int depth) {
    const std::optional<int> type = source.type(address);
    if (!type) {
      why = "its type cannot be read";
      return std::nullopt;
    }
    switch (*type) {
      case kScilabReal:
        return real(address);
      case kScilabStrings:
        return strings(address);
      case kScilabList:
      case kScilabTypedList:
        // The argument itself has depth 0, so lists at depths 0 to 63 are opened and one at depth
        // 64 becomes a value of type 0. This also bounds the recursion.
        if (depth >= kMaxListDepth) return opaque(0);
        return list(address, *type, depth);
      default:
        return opaque(*type);
    }
  }

  // A value of another type: the library reads only its type word.
  std::optional<Value> opaque(int type) {
    Value v = Value::other(type);
    if (!charge(host::core::words_needed(v))) return std::nullopt;
    return v;
  }
};

}  // namespace

Value RealView::copy() const {
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  return Value::real(rows, cols, n == 0 ? std::vector<double>{} : std::vector<double>(data, data + n));
}

ConvertedArgument convert_argument(ScilabSource &source, void *address,
                                   std::int64_t &words_left, bool borrow_real) {
  Walk walk{source, words_left, false, {}};
  ConvertedArgument out;
  // An unreadable type compares unequal and goes to the walk below, which records the reason.
  if (borrow_real && source.type(address) == kScilabReal) {
    out.value = walk.real_kind(address);
    if (out.value && out.value->kind() == Value::Kind::Real) {
      // The marker gives way to the view, so a successful conversion sets exactly one of `value`
      // and `real`.
      out.value.reset();
      out.real = walk.real_view(address);
    }
  } else {
    out.value = walk.any(address, 0);
  }
  if (!out.value && !out.real) {
    out.does_not_fit = walk.does_not_fit;
    out.why = walk.why;
  }
  return out;
}

}  // namespace ovrin::bridge
