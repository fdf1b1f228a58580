/*
 * Checks a system description and encodes it, in a single pass, into the numeric arrays of an
 * EncodedFls. System-wide names become class codes first, then the list lengths and the rule
 * matrix fix the sizes, the arrays are taken, and finally each rule's term numbers are replaced by
 * type codes with their parameters copied beside them. That order matters: the variables are read
 * against the system type, the sizes and the rule codes stored by earlier steps. The first fault
 * raises one coded error and ends the reading, so the order of the checks decides which error a
 * description with several faults reports.
 */
#include "model/description_validator.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <span>

#include "defuzz/defuzz_methods.h"
#include "model/method_names.h"
#include "foundation/error_table.h"
#include "foundation/name_match.h"
#include "foundation/vector_helpers.h"
#include "membership/membership_types.h"
#include "operators/operator_classes.h"
#include "ovrin.h"

namespace ovrin::model {
namespace {

using namespace fls;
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
  // Both names are known, but the defuzzification method belongs to the other system type.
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

// Holds the state of one reading: the output being filled, the lists and rule matrix found by
// read_shape, and the terms already checked for the current variable. Methods return false once
// fail has raised an error, and callers return at once, so no second error follows.
class Reader {
 public:
  Reader(EncodedFls &out, ErrorSink &sink) : out_(out), sink_(sink) {}

  bool read(const Node &system) {
    if (!system.is_typed_list()) return fail(kBadStructure);
    return read_system_fields(system) && read_shape(system) && take_rules() &&
           read_variables();
  }

 private:
  bool fail(int error) {
    sink_.coded(error);
    return false;
  }

  // Looks up a name field in its table. The three failures are told apart in order: field missing,
  // value not a single string, string matching no entry. The empty result means that the error has
  // already been raised.
  template <class V>
  std::optional<V> read_name(const Node &system, NameField f, std::span<const NamedEntry<V>> table) {
    const auto h = system.field(f.field);
    if (!h) {
      fail(kBadStructure);
      return std::nullopt;
    }
    if (!h->is_single_string()) {
      fail(f.not_string);
      return std::nullopt;
    }
    const auto found = select_by_name<V>(h->name().c_str(), table);
    if (!found) fail(f.unknown);
    return found;
  }

  // A class parameter: its first element, 0 for a matrix without elements.
  bool read_parameter(const Node &system, const char *name, int not_real, double &value) {
    // Called only for classes that take a parameter. For the others the field may be missing or of
    // another kind, and the stored parameter is left as it was.
    const auto h = system.field(name);
    if (!h) return fail(kBadStructure);
    if (!h->is_real_matrix()) return fail(not_real);
    value = h->real_matrix().first_or_zero();
    return true;
  }

  bool read_system_fields(const Node &system) {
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

    // Implication and aggregation are read for Mamdani systems alone; otherwise these fields are
    // not looked up and their codes are not written.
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
    // Both sides are booleans, so this refuses a mismatch in either direction: a Mamdani method in
    // a Takagi-Sugeno system, or the reverse.
    if (defuzz::is_mamdani_method(*method) != (*type == SystemType::Mamdani))
      return fail(kDefuzzificationForType);
    codes[kDefuzzification] = code(*method);
    return true;
  }

  // The "input" and "output" lists and the rule matrix, whose column count
  // must fit them.
  bool read_shape(const Node &system) {
    inputs_ = system.field("input");
    if (!inputs_ || !inputs_->is_list()) return fail(kBadStructure);
    outputs_ = system.field("output");
    if (!outputs_ || !outputs_->is_list()) return fail(kBadStructure);
    out_.nin = inputs_->length();
    out_.nout = outputs_->length();

    const auto rules = system.field("rule");
    if (!rules || !rules->is_real_matrix()) return fail(kBadStructure);
    rules_ = rules->real_matrix();
    // One column per input and output, plus the connective and the weight: two inputs and one
    // output need 5. The sum is widened first because two 32-bit lengths could overflow it.
    const std::int64_t columns = std::int64_t{out_.nin} + out_.nout + 2;
    // The engine needs at least one rule; a matrix without rows has none.
    if (rules_.cols != columns || rules_.rows < 1) return fail(kBadRuleSize);
    out_.nrules = rules_.rows;
    return true;
  }

  // The term and connective columns truncated to integers, the weights as
  // they are.
  bool take_rules() {
    // Has to come after read_shape has set nin, nout and nrules, and before anything is written to
    // the rule, slot or range arrays.
    if (!out_.take_arrays()) return fail(kNoMemory);
    const auto count = static_cast<std::size_t>(out_.rule_code_count());
    // The matrix is column-major, so the term and connective columns come first. Truncation makes
    // a term entry of 2.9 select term 2. encode_term later overwrites the term entries in place.
    truncate_all(rules_.elements().first(count), out_.rule_codes.span());
    getmw_(rules_.data, &out_.nrules, &out_.nin, &out_.nout, out_.rule_weights.data());
    return true;
  }

  // List items are counted from 1, while the encoded arrays are indexed from 0.
  bool read_variables() {
    for (std::int32_t i = 0; i < out_.nin; ++i)
      if (!read_variable(inputs_->item(i + 1), i, /*is_output=*/false)) return false;
    for (std::int32_t o = 0; o < out_.nout; ++o)
      if (!read_variable(outputs_->item(o + 1), o, /*is_output=*/true)) return false;
    return true;
  }

  // Variable `index` (0-based among the inputs or the outputs).
  bool read_variable(const Node &variable, std::int32_t index, bool is_output) {
    if (!variable.is_typed_list()) return fail(kBadStructure);
    // The range is checked before the terms, so a variable with faults in both reports the range.
    // Inputs have no range check.
    if (is_output && !read_range(variable, index)) return false;
    const auto mfs = variable.field("mf");
    if (!mfs || !mfs->is_list()) return fail(kBadStructure);

    // Output terms follow the input terms in a rule: with two inputs, output 0 is column 2.
    const std::int64_t column = is_output ? std::int64_t{out_.nin} + index : index;
    const Use use = !is_output ? Use::Antecedent
                    : out_.type() == SystemType::Mamdani ? Use::MamdaniConsequent
                                                         : Use::SugenoConsequent;
    // Term positions mean something only within one variable, so entries from the previous one
    // must go. Clearing up to this list's length is enough, because encode_term refuses larger
    // positions before it looks here.
    std::fill_n(read_terms_.begin(), std::min<std::int64_t>(mfs->length(), kReadTerms), ReadTerm{});
    // Terms are visited through the rules, so a term that no rule names is not read or checked.
    for (std::int32_t r = 0; r < out_.nrules; ++r) {
      double *slot = is_output ? out_.consequent_slot(index, r) : out_.antecedent_slot(index, r);
      if (!encode_term(*mfs, out_.rule_code(r, column), use, slot)) return false;
    }
    return true;
  }

  bool read_range(const Node &variable, std::int32_t output) {
    const auto h = variable.field("range");
    if (!h) return fail(kBadStructure);
    // Two elements in either orientation pass, 1 x 2 or 2 x 1.
    if (!h->is_real_matrix() || h->real_matrix().size() != 2) return fail(kBadRange);
    const double *bounds = h->real_matrix().data;
    // First bounds of all the outputs come before the second bounds: with two outputs, output 1
    // uses elements 1 and 3.
    out_.output_ranges.data()[output] = bounds[0];
    out_.output_ranges.data()[std::int64_t{out_.nout} + output] = bounds[1];
    return true;
  }

  // Replaces the rule entry by its signed type code and fills the slot with
  // the membership function's parameters.
  bool encode_term(const Node &mfs, std::int32_t &entry, Use use, double *slot) {
    // The sign is set aside to find the term and put back on the type code. Widening first matters
    // for the lowest 32-bit value, whose magnitude does not fit in 32 bits.
    const std::int64_t position = std::llabs(std::int64_t{entry});
    if (position > mfs.length()) return fail(kBadRuleIndex);
    // Zero names no term: the entry stays 0 and the slot is not written. Returning here also keeps
    // position - 1 below from becoming -1.
    if (entry == 0) return true;

    // A term that an earlier rule read already: same checks, same outcome.
    ReadTerm *known = position <= kReadTerms ? &read_terms_[static_cast<std::size_t>(position - 1)]
                                             : nullptr;
    if (known != nullptr && known->slot != nullptr) {
      // The stored code is unsigned, since the sign belongs to each rule: if term 2 is a gaussmf
      // (code 3), an entry of -2 becomes -3 and an entry of 2 becomes 3.
      entry = (entry < 0 ? -1 : 1) * known->type_code;
      // Copies from the slot of an earlier rule, which stays in place because the arrays are taken
      // once, before the variables are read.
      std::copy_n(known->slot, known->count, slot);
      return true;
    }

    const Node mf = mfs.item(static_cast<std::int32_t>(position));
    if (!mf.is_typed_list()) return fail(kBadStructure);
    const auto type_field = mf.field("type");
    if (!type_field) return fail(kBadStructure);
    if (!type_field->is_single_string()) return fail(kMfTypeNotString);
    const auto type = membership::mf_type_by_name(type_field->name().c_str());
    if (!type) return fail(kUnknownMfType);
    const std::int64_t count = parameter_count(*type);
    // Tested before the parameters are looked at, so a linear antecedent reports the wrong use
    // even when its parameters are faulty too.
    if (!allowed(*type, use, count)) return fail(kMfNotAllowedHere);

    const auto par_field = mf.field("par");
    if (!par_field) return fail(kBadStructure);
    if (!par_field->is_real_matrix()) return fail(kMfParNotReal);
    const RealMatrixView par = par_field->real_matrix();
    // The size test adds the case of a matrix with the right columns but no rows: 0 x 3 for a
    // trimf has no elements to copy.
    if (par.cols != count || par.size() < count) return fail(kBadMfParCount);

    entry = (entry < 0 ? -1 : 1) * membership::code_of(*type);
    std::copy_n(par.data, count, slot);
    // Recorded only after the slot is filled; a non-null slot is what marks the term as read.
    if (known != nullptr) *known = ReadTerm{membership::code_of(*type), slot, count};
    return true;
  }

  std::int64_t parameter_count(MfType type) const {
    // A linear term has one coefficient per input of the system plus the constant, so three inputs
    // give 4. The sum is made in 64 bits so that it cannot overflow.
    if (type == MfType::Linear) return std::int64_t{out_.nin} + 1;
    return membership::parameter_count(type, 0);
  }

  // Antecedents are shapes; Takagi-Sugeno consequents are output functions;
  // a Mamdani consequent may be anything whose parameters fit its slot.
  static bool allowed(MfType type, Use use, std::int64_t count) {
    switch (use) {
      case Use::Antecedent: return membership::is_shape(type);
      case Use::SugenoConsequent: return !membership::is_shape(type);
      // Output functions are allowed here too: constant takes one parameter, and linear passes
      // while nin + 1 is within the slot width. This bound keeps the later copy inside the slot.
      case Use::MamdaniConsequent: return count <= kMamdaniConsequentWidth;
    }
    return false;
  }

  // The terms of the variable being read that passed their checks, by
  // position, with the slot their parameters were first copied to: a term
  // used by many rules is looked up and checked once. A faulty term stops
  // the reading, so only passed terms are kept.
  struct ReadTerm {
    std::int32_t type_code = 0;
    const double *slot = nullptr;
    std::int64_t count = 0;
  };
  // Terms at positions above this still work, but are looked up and checked again for every rule
  // that uses them.
  static constexpr std::int64_t kReadTerms = 32;

  EncodedFls &out_;
  ErrorSink &sink_;
  std::array<ReadTerm, kReadTerms> read_terms_{};
  std::optional<Node> inputs_;
  std::optional<Node> outputs_;
  // A view, not a copy: the description's matrix must stay in place until take_rules has read it.
  RealMatrixView rules_;
};

}  // namespace

// On false, out may be partly filled, because codes and arrays are written as the reading goes;
// use it only after true.
bool validate_description(const Node &system, fls::EncodedFls &out, ErrorSink &sink) {
  return Reader(out, sink).read(system);
}

}  // namespace ovrin::model
