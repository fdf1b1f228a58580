#include "fls/description_reader.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <span>

#include "defuzz/defuzz_methods.h"
#include "fls/host_reading.h"
#include "foundation/error_table.h"
#include "foundation/name_match.h"
#include "foundation/vector_helpers.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

namespace ovrin::fls {
namespace {

using namespace host_reading;
using membership::MfType;

// The description's error codes.
enum DescriptionError : int {
  kUnknownType = 10,
  kTypeNotString = 11,
  kUnknownSNorm = 20,
  kSNormNotString = 21,
  kSNormParNotReal = 30,
  kUnknownTNorm = 40,
  kTNormNotString = 41,
  kTNormParNotReal = 50,
  kUnknownComplement = 60,
  kComplementNotString = 61,
  kCompParNotReal = 70,
  kUnknownImplication = 80,
  kImplicationNotString = 81,
  kUnknownAggregation = 90,
  kAggregationNotString = 91,
  kUnknownDefuzzification = 100,
  kDefuzzificationNotString = 101,
  kDefuzzificationForType = 102,
  kBadRuleSize = 111,
  kBadRuleIndex = 112,
  kBadRange = 120,
  kMfTypeNotString = 130,
  kUnknownMfType = 131,
  kMfNotAllowedHere = 132,
  kMfParNotReal = 140,
  kBadMfParCount = 141,
};

constexpr std::array<NamedEntry<SystemType>, 2> kSystemTypeNames{{
    {"m", SystemType::Mamdani},
    {"ts", SystemType::TakagiSugeno},
}};
constexpr std::array<NamedEntry<Implication>, 2> kImplicationNames{{
    {"min", Implication::Minimum},
    {"prod", Implication::Product},
}};
constexpr std::array<NamedEntry<Aggregation>, 3> kAggregationNames{{
    {"max", Aggregation::Maximum},
    {"sum", Aggregation::Sum},
    {"probor", Aggregation::ProbabilisticOr},
}};

// A name field and the codes raised when it is not a string or matches no
// literal (a missing field is always code 1).
struct NameField {
  const char *field;
  int not_string;
  int unknown;
};

// Where a membership function is used, which decides the types allowed.
enum class Use { Antecedent, MamdaniConsequent, SugenoConsequent };

template <class E>
std::int32_t code(E e) {
  return static_cast<std::int32_t>(e);
}

class Reader {
 public:
  Reader(EncodedFls &out, ErrorSink &sink) : out_(out), sink_(sink) {}

  bool read(int *system) {
    if (!is_typed_list(system)) return fail(kBadStructure);
    return read_system_fields(system) && read_shape(system) && take_rules() &&
           read_variables();
  }

 private:
  bool fail(int error) {
    sink_.coded(error);
    return false;
  }

  template <class V>
  std::optional<V> read_name(int *system, NameField f, std::span<const NamedEntry<V>> table) {
    int *h = field(system, f.field);
    if (h == nullptr) {
      fail(kBadStructure);
      return std::nullopt;
    }
    if (!is_single_string(h)) {
      fail(f.not_string);
      return std::nullopt;
    }
    const auto found = select_by_name<V>(name_text(h).c_str(), table);
    if (!found) fail(f.unknown);
    return found;
  }

  // A class parameter: its first element, 0 for a matrix without elements.
  bool read_parameter(int *system, const char *name, int not_real, double &value) {
    int *h = field(system, name);
    if (h == nullptr) return fail(kBadStructure);
    if (!is_real_matrix(h)) return fail(not_real);
    value = real_matrix(h).first_or_zero();
    return true;
  }

  bool read_system_fields(int *system) {
    auto &codes = out_.fls_codes;
    auto &params = out_.fls_params;

    const auto type = read_name<SystemType>(system, {"type", kTypeNotString, kUnknownType},
                                            kSystemTypeNames);
    if (!type) return false;
    codes[kSystemType] = code(*type);

    const auto snorm = read_name<operators::SNormClass>(
        system, {"SNorm", kSNormNotString, kUnknownSNorm}, operators::kSNormNames);
    if (!snorm) return false;
    codes[kSNormClass] = code(*snorm);
    if (operators::takes_parameter(*snorm) &&
        !read_parameter(system, "SNormPar", kSNormParNotReal, params[kSNormParam]))
      return false;

    const auto tnorm = read_name<operators::TNormClass>(
        system, {"TNorm", kTNormNotString, kUnknownTNorm}, operators::kTNormNames);
    if (!tnorm) return false;
    codes[kTNormClass] = code(*tnorm);
    if (operators::takes_parameter(*tnorm) &&
        !read_parameter(system, "TNormPar", kTNormParNotReal, params[kTNormParam]))
      return false;

    const auto complement = read_name<operators::ComplementClass>(
        system, {"Comp", kComplementNotString, kUnknownComplement},
        operators::kComplementNames);
    if (!complement) return false;
    codes[kComplementClass] = code(*complement);
    if (operators::takes_parameter(*complement) &&
        !read_parameter(system, "CompPar", kCompParNotReal, params[kComplementParam]))
      return false;

    if (*type == SystemType::Mamdani) {
      const auto implication = read_name<Implication>(
          system, {"ImpMethod", kImplicationNotString, kUnknownImplication},
          kImplicationNames);
      if (!implication) return false;
      codes[kImplication] = code(*implication);
      const auto aggregation = read_name<Aggregation>(
          system, {"AggMethod", kAggregationNotString, kUnknownAggregation},
          kAggregationNames);
      if (!aggregation) return false;
      codes[kAggregation] = code(*aggregation);
    }

    const auto method = read_name<defuzz::Method>(
        system, {"defuzzMethod", kDefuzzificationNotString, kUnknownDefuzzification},
        defuzz::kSystemMethodNames);
    if (!method) return false;
    if (defuzz::is_mamdani_method(*method) != (*type == SystemType::Mamdani))
      return fail(kDefuzzificationForType);
    codes[kDefuzzification] = code(*method);
    return true;
  }

  // The "input" and "output" lists and the rule matrix, whose column count
  // must fit them.
  bool read_shape(int *system) {
    inputs_ = field(system, "input");
    if (inputs_ == nullptr || !is_list(inputs_)) return fail(kBadStructure);
    outputs_ = field(system, "output");
    if (outputs_ == nullptr || !is_list(outputs_)) return fail(kBadStructure);
    out_.nin = list_length(inputs_);
    out_.nout = list_length(outputs_);

    int *rules = field(system, "rule");
    if (rules == nullptr || !is_real_matrix(rules)) return fail(kBadStructure);
    rules_ = real_matrix(rules);
    const std::int64_t columns = std::int64_t{out_.nin} + out_.nout + 2;
    // The engine needs at least one rule; a matrix without rows has none.
    if (rules_.cols != columns || rules_.rows < 1) return fail(kBadRuleSize);
    out_.nrules = rules_.rows;
    return true;
  }

  // The term and connective columns truncated to integers, the weights as
  // they are.
  bool take_rules() {
    if (!out_.take_arrays()) return fail(kNoMemory);
    const auto count = static_cast<std::size_t>(out_.rule_code_count());
    truncate_all(rules_.elements().first(count), out_.rule_codes.span());
    getmw_(rules_.data, &out_.nrules, &out_.nin, &out_.nout, out_.rule_weights.data());
    return true;
  }

  bool read_variables() {
    for (std::int32_t i = 0; i < out_.nin; ++i)
      if (!read_variable(list_item(inputs_, i + 1), i, /*is_output=*/false)) return false;
    for (std::int32_t o = 0; o < out_.nout; ++o)
      if (!read_variable(list_item(outputs_, o + 1), o, /*is_output=*/true)) return false;
    return true;
  }

  // Variable `index` (0-based among the inputs or the outputs).
  bool read_variable(int *variable, std::int32_t index, bool is_output) {
    if (!is_typed_list(variable)) return fail(kBadStructure);
    if (is_output && !read_range(variable, index)) return false;
    int *mfs = field(variable, "mf");
    if (mfs == nullptr || !is_list(mfs)) return fail(kBadStructure);

    const std::int64_t column = is_output ? std::int64_t{out_.nin} + index : index;
    const Use use = !is_output ? Use::Antecedent
                    : out_.type() == SystemType::Mamdani ? Use::MamdaniConsequent
                                                         : Use::SugenoConsequent;
    for (std::int32_t r = 0; r < out_.nrules; ++r) {
      double *slot = is_output ? out_.consequent_slot(index, r) : out_.antecedent_slot(index, r);
      if (!encode_term(mfs, out_.rule_code(r, column), use, slot)) return false;
    }
    return true;
  }

  bool read_range(int *variable, std::int32_t output) {
    int *h = field(variable, "range");
    if (h == nullptr) return fail(kBadStructure);
    if (!is_real_matrix(h) || real_matrix(h).size() != 2) return fail(kBadRange);
    const double *bounds = real_matrix(h).data;
    out_.output_ranges.data()[output] = bounds[0];
    out_.output_ranges.data()[std::int64_t{out_.nout} + output] = bounds[1];
    return true;
  }

  // Replaces the rule entry by its signed type code and fills the slot with
  // the membership function's parameters.
  bool encode_term(int *mfs, std::int32_t &entry, Use use, double *slot) {
    const std::int64_t position = std::llabs(std::int64_t{entry});
    if (position > list_length(mfs)) return fail(kBadRuleIndex);
    if (entry == 0) return true;

    int *mf = list_item(mfs, static_cast<std::int32_t>(position));
    if (!is_typed_list(mf)) return fail(kBadStructure);
    int *type_field = field(mf, "type");
    if (type_field == nullptr) return fail(kBadStructure);
    if (!is_single_string(type_field)) return fail(kMfTypeNotString);
    const auto type = membership::mf_type_by_name(name_text(type_field).c_str());
    if (!type) return fail(kUnknownMfType);
    const std::int64_t count = parameter_count(*type);
    if (!allowed(*type, use, count)) return fail(kMfNotAllowedHere);

    int *par_field = field(mf, "par");
    if (par_field == nullptr) return fail(kBadStructure);
    if (!is_real_matrix(par_field)) return fail(kMfParNotReal);
    const RealMatrix par = real_matrix(par_field);
    if (par.cols != count || par.size() < count) return fail(kBadMfParCount);

    entry = (entry < 0 ? -1 : 1) * membership::code_of(*type);
    std::copy_n(par.data, count, slot);
    return true;
  }

  std::int64_t parameter_count(MfType type) const {
    if (type == MfType::Linear) return std::int64_t{out_.nin} + 1;
    return membership::parameter_count(type, 0);
  }

  // Antecedents are shapes; Takagi-Sugeno consequents are output functions;
  // a Mamdani consequent may be anything whose parameters fit its slot.
  static bool allowed(MfType type, Use use, std::int64_t count) {
    switch (use) {
      case Use::Antecedent: return membership::is_shape(type);
      case Use::SugenoConsequent: return !membership::is_shape(type);
      case Use::MamdaniConsequent: return count <= kMamdaniConsequentWidth;
    }
    return false;
  }

  EncodedFls &out_;
  ErrorSink &sink_;
  int *inputs_ = nullptr;
  int *outputs_ = nullptr;
  RealMatrix rules_;
};

}  // namespace

bool read_description(int *system, EncodedFls &out, ErrorSink &sink) {
  return Reader(out, sink).read(system);
}

}  // namespace ovrin::fls
