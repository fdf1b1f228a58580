// The parameter check shared by the t-norm and s-norm families: "dubois"
// takes 0 <= alpha <= 1 and "yager" w > 0, each as exactly one parameter.
// The count is checked before the value, so p is read only when it holds
// one; the bounds are tested as rejections, so a NaN parameter is accepted.
#ifndef OVRIN_OPERATORS_NORM_PARAMETER_H
#define OVRIN_OPERATORS_NORM_PARAMETER_H

#include <cstdint>
#include <string_view>

#include "foundation/error_sink.h"

namespace ovrin::operators {

struct NormParameterMessages {
  std::string_view dubois_count;
  std::string_view dubois_value;
  std::string_view yager_count;
  std::string_view yager_value;
};

// Class is TNormClass or SNormClass; both name their parametrised classes
// Dubois and Yager.
template <class Class>
bool norm_parameter_accepted(Class c, const double *p, std::int64_t np,
                             const NormParameterMessages &text, ErrorSink &sink) {
  switch (c) {
    case Class::Dubois:
      if (np != 1) return fail(sink, text.dubois_count);
      if (p[0] < 0.0 || p[0] > 1.0) return fail(sink, text.dubois_value);
      return true;
    case Class::Yager:
      if (np != 1) return fail(sink, text.yager_count);
      if (p[0] <= 0.0) return fail(sink, text.yager_value);
      return true;
    default:
      return true;
  }
}

}  // namespace ovrin::operators

#endif
