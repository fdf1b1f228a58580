// Messages shown in Scilab by the bridge itself.
#ifndef OVRIN_SCILAB_SCILAB_MESSAGES_H
#define OVRIN_SCILAB_SCILAB_MESSAGES_H

#include <string>

namespace ovrin::bridge {

// Raises one Scilab error: catchable with try/catch, number as returned by
// execstr(..., "errcatch"). Scilab discards the call's outputs.
void raise_in_scilab(int number, const std::string &text);

// Shows a warning in the console (silenced by warning("off")).
void warn_in_scilab(const std::string &text);

}  // namespace ovrin::bridge

#endif
