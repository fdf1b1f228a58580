// What the C generator reads: one system's encoded arrays (as flsencode
// returns them) and the names of its variables and terms, for comments and
// identifiers. Nothing else reaches the generator, so a new source of
// encoded systems only has to fill this struct.
#ifndef OVRIN_CODEGEN_CODEGEN_SYSTEM_H
#define OVRIN_CODEGEN_CODEGEN_SYSTEM_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ovrin::codegen {

struct NamedVariable {
  std::string name;
  std::vector<std::string> terms;  // membership function names, in order
};

struct CodegenSystem {
  std::string source;  // the system file, for the banner
  std::string name;    // the system's own name (may be empty)

  // The encoded form, laid out as flsencode returns it.
  std::array<std::int32_t, 7> fls_codes{};
  std::array<double, 3> fls_params{};
  std::int32_t nin = 0;
  std::int32_t nout = 0;
  std::int32_t nrules = 0;
  std::int32_t consequent_width = 0;          // 4 (Mamdani) or nin + 1
  std::vector<double> rule_weights;           // nrules
  std::vector<std::int32_t> rule_codes;       // nrules x (nin + nout + 1)
  std::vector<double> output_ranges;          // nout x 2
  std::vector<double> antecedent_params;      // 4 x (nin * nrules)
  std::vector<double> consequent_params;      // P x (nout * nrules)

  // Names, for comments only: every variable, and per rule and variable
  // (nrules x (nin + nout), column-major) the 1-based term index the rule
  // names, 0 when absent.
  std::vector<NamedVariable> inputs;
  std::vector<NamedVariable> outputs;
  std::vector<std::int32_t> term_index;

  bool takagi_sugeno() const { return fls_codes[0] == 1; }
  std::int32_t rule_code(std::int32_t r, std::int64_t column) const {
    return rule_codes[static_cast<std::size_t>(column * nrules + r)];
  }
  const double *antecedent_slot(std::int32_t input, std::int32_t rule) const {
    return antecedent_params.data() + (std::int64_t{input} * nrules + rule) * 4;
  }
  const double *consequent_slot(std::int32_t output, std::int32_t rule) const {
    return consequent_params.data() + (std::int64_t{output} * nrules + rule) * consequent_width;
  }
};

// The grades of one Mamdani consequent set at its output's points, as the
// library computes them (membership function, then complement for a
// negated consequent), or the failure code of that computation.
struct ConsequentTable {
  int failure = 0;
  std::vector<double> grades;
};

struct CodegenOptions {
  std::string function = "fls_eval";  // the entry's name; prefixes every identifier
  std::string header;                  // the header's file name, empty: none
  std::vector<std::int32_t> resolution;  // nout points per output (Mamdani)
  // Mamdani: the library's grades of every consequent set ([output * nrules
  // + rule], filled for every rule that concludes on the output), or empty.
  // With them each rule is applied only where its set is not 0; with
  // constant_tables they are written into the code instead of grading the
  // sets per sample.
  std::vector<ConsequentTable> tables;
  bool constant_tables = false;
};

}  // namespace ovrin::codegen

#endif
