// Turning a Scilab argument into a host value, whatever the user passes:
// any type, any depth of nesting, any size. The walk reads Scilab values
// through ScilabSource, so that it runs without Scilab in the tests.
#ifndef OVRIN_SCILAB_VALUE_CONVERSION_H
#define OVRIN_SCILAB_VALUE_CONVERSION_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gateway/host_interface.h"
#include "ovrin/host_value.h"

namespace ovrin::bridge {

// Scilab's type numbers the conversion keeps the content of: the host's type
// words are the same numbers (scilab_values.cpp checks them against Scilab's
// header). Every other type is passed as a value of its own type, which the
// library refuses where it reads one.
inline constexpr int kScilabReal = host_blocks::kRealMatrix;
inline constexpr int kScilabStrings = host_blocks::kStringMatrix;
inline constexpr int kScilabList = host_blocks::kList;
inline constexpr int kScilabTypedList = host_blocks::kTypedList;
inline constexpr int kScilabMlist = 17;

// Lists deeper than this pass their content no further: entries below are
// values of type 0, which every reader refuses. The library reads systems
// six levels deep, so no call it can serve changes; the bound keeps the walk
// (and the host value) small whatever the user nests.
inline constexpr int kMaxListDepth = 64;

// Read access to Scilab values at opaque addresses.
class ScilabSource {
 public:
  virtual ~ScilabSource() = default;
  // The type number, or nothing when it cannot be read.
  virtual std::optional<int> type(void *address) = 0;
  virtual bool is_complex(void *address) = 0;
  // An N-dimensional array (a real matrix type in Scilab 6).
  virtual bool is_hypermatrix(void *address) = 0;
  // A real matrix's dimensions and column-major data; false when unreadable.
  virtual bool real_matrix(void *address, int &rows, int &cols, const double *&data) = 0;
  // A string matrix's dimensions and texts; false when unreadable.
  virtual bool string_matrix(void *address, int &rows, int &cols,
                             std::vector<std::string> &texts) = 0;
  // Number of entries of a list, or nothing.
  virtual std::optional<int> list_count(void *address) = 0;
  // Entry `i` (from 1), or nullptr for an undefined entry.
  virtual void *list_item(void *address, int i) = 0;
};

// A real matrix left where Scilab holds it (valid during the call).
struct RealView {
  int rows = 0, cols = 0;
  const double *data = nullptr;
  host::Value copy() const;
};

struct ConvertedArgument {
  std::optional<host::Value> value;
  std::optional<RealView> real;  // instead of `value` for a borrowed real matrix
  bool does_not_fit = false;  // larger than the words left
  std::string why;            // when unreadable: what was found
};

// Converts the value at `address`; `words_left` (the work area's free words)
// is charged with the words its real matrices, strings and lists will take,
// checked before anything is copied. With `borrow_real`, a real matrix
// argument is not copied but returned as a view, to be laid out straight
// from Scilab's memory.
ConvertedArgument convert_argument(ScilabSource &source, void *address,
                                   std::int64_t &words_left, bool borrow_real = false);

}  // namespace ovrin::bridge

#endif
