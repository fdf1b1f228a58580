/*
 * Turns a numeric error code into its message text. The texts sit in a compile-time table of code
 * and message pairs, so lookups share no mutable state. Two further texts are built outside the
 * table, one for the internal-error code and one for codes without an entry, and both append the
 * build's contact address. ovrin_doerror hands the result to the host.
 */
#include "foundation/error_table.h"

#include <algorithm>
#include <array>
#include <string_view>

#ifndef OVRIN_CONTACT_ADDRESS
// Takes effect only when the build has not defined the macro, so a definition from the build wins.
#define OVRIN_CONTACT_ADDRESS ""
#endif

namespace ovrin {
namespace {

struct Entry {
  int code;
  // Views a string literal, which lives as long as the program; the table owns no text.
  std::string_view message;
};

// Ascending by code. Texts are the system's own, spelling included.
constexpr std::array kTable{
    Entry{1, "Incorrect fls internal structure."},
    Entry{10, "Unknow fls type."},
    Entry{11, "Invalid type of type, must be string."},
    Entry{20, "Unknow SNorm class."},
    Entry{21, "Invalid type of SNorm class, must be string."},
    Entry{30, "Invalid type of SnormPar, must be sacalar."},
    Entry{40, "Unknow TNorm class."},
    Entry{41, "Invalid type of TNorm class, must be string."},
    Entry{50, "Invalid type of TNormPar, must be scalar."},
    Entry{60, "Unknow Complement class."},
    Entry{61, "Invalid type of Complement, must be string."},
    Entry{70, "Invalid type of CompPar must, be scalar."},
    Entry{80, "Unknow Implication method."},
    Entry{81, "Invalid type of ImpMethod, must be string."},
    Entry{90, "Unknow Aggregation method."},
    Entry{91, "Invalid type of AggMethod, must be string."},
    Entry{100, "Unknow Defuzzification method."},
    Entry{101, "Invalid defuzzMethod, must be string."},
    Entry{102, "Invalid Defuzzification due the fls type."},
    Entry{110, "Invalid rule type, must be a real matrix."},
    Entry{111, "Invalid size of rules."},
    Entry{112, "Invalid index in rule."},
    Entry{120, "Invalid type in range in variable, must be a row vector with 2 elements."},
    Entry{130, "Invalid type of member function type, must be a string."},
    Entry{131, "Unknow member function type."},
    Entry{132, "Invalid member function in the IF or THEN part."},
    Entry{140, "Invalid type of member function parameter, must be a row vector."},
    Entry{141, "Invalid member function parameter, the size is incorrect."},
    Entry{200, "Invalid size of input."},
    Entry{210, "The third parameter must have the same size of the number of outputs."},
    Entry{211, "The third parameter must be a vector with integers."},
    Entry{999, "No more memory!"},
    Entry{1000, "Invalid parameters, trimf need [a,b,c] with a<b<c."},
    Entry{1010, "Invalid parameters, trapmf need [a,b,c,d] with a<b<=c<d."},
    Entry{1020, "Invalid parameters, gaussmf need [a,b] with b<>0."},
    Entry{1030, "Invalid parameters, gauss2mf need [a,b,c,d] with b<>0, d<>0."},
    Entry{1040, "Invalid parameters, gbellmf need [a,b,c] with b<>0."},
    Entry{2000, "Please choose a fls structure from a file."},
    Entry{2001, "The fls structure have 0 inputs or 0 outputs or 0 rules to evaluate."},
    Entry{2002, "Incorrect number of inputs."},
};

}  // namespace

// Returns an owned copy, so c_str() stays valid while that string lives, as ovrin_doerror needs
// during its call to the host.
std::string error_message(int code) {
  // Code 0 has no table entry; without this test it would get the unknown-code text.
  if (code == kInternalError)
    return std::string("INTERNAL ERROR -> PLEASE REPORT mailto:") + OVRIN_CONTACT_ADDRESS;
  // A linear scan, which depends on neither the ascending order nor consecutive codes.
  auto it = std::find_if(kTable.begin(), kTable.end(),
                         [code](const Entry &e) { return e.code == code; });
  // Gaps in the numbering end here: 12 lies between 11 and 20 and matches nothing. The test must
  // precede the dereference below.
  if (it == kTable.end())
    return std::string("UNKNOW ERROR -> PLEASE REPORT mailto:") + OVRIN_CONTACT_ADDRESS;
  return std::string(it->message);
}

}  // namespace ovrin
