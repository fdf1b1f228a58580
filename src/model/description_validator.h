// The one validator of a fuzzy logic system description: reads it node by
// node, whatever holds it, checks it in a fixed order and encodes it.
//
// The order of the checks is part of the behaviour: the first fault found is
// the one reported. The system fields come first (type, the three operator
// classes and their parameters, implication and aggregation for Mamdani
// systems, the defuzzification method and its fit with the type), then the
// "input" and "output" lists, the rule matrix, and finally every variable,
// inputs before outputs, with the membership functions that the rules use,
// in rule order. A membership function that no rule refers to is never read.
//
// Choices of ours where a description can be odd:
//   - A name field must hold one string; a string matrix of several strings
//     is refused with that field's "must be string" code.
//   - Names are matched on their first kNameChars (16) characters, which is
//     the prefix rule itself since no literal is longer than nine.
//   - A rule matrix without rows has no rules to evaluate and is refused with
//     "Invalid size of rules.", like a wrong column count.
//   - A Mamdani consequent slot holds four parameters: a "linear" consequent
//     of a system with more than three inputs does not fit and is refused
//     with "Invalid member function in the IF or THEN part.".
//   - A "par" matrix with the right column count but fewer elements than the
//     type reads (no rows) is refused with "Invalid member function
//     parameter, the size is incorrect.".
#ifndef OVRIN_MODEL_DESCRIPTION_VALIDATOR_H
#define OVRIN_MODEL_DESCRIPTION_VALIDATOR_H

#include "fls/encoded_fls.h"
#include "foundation/error_sink.h"
#include "model/description_node.h"

namespace ovrin::model {

// Reads the description `system` into `out` (fresh, with no arrays taken).
// On the first fault raises its code through `sink` and returns false; the
// arrays taken so far stay in `out` for the caller to free.
bool validate_description(const Node &system, fls::EncodedFls &out, ErrorSink &sink);

}  // namespace ovrin::model

#endif
