// The host operations and data blocks that libovrin imports.
//
// libovrin leaves every name below undefined; whichever host loads the
// library defines them (the embedded host in host/, the Scilab bridge in
// scilab/). This header is the one place that declares them, and both hosts
// include it so that the two sides cannot drift apart.
//
// Word numbers are 0-based 32-bit indices into each data block.
#ifndef OVRIN_GATEWAY_HOST_INTERFACE_H
#define OVRIN_GATEWAY_HOST_INTERFACE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" {

using ovrin_interface_fn = int (*)(const char *fname);

// Runs `fn(fname)`, then takes the variables named in the output table as the
// call's outputs.
int sci_gateway(const char *fname, ovrin_interface_fn fn);

// Argument / result count checks against [min, max]; nonzero when accepted,
// zero after the host has raised its message.
int checkrhs_(const char *fname, const int *min, const int *max,
              std::size_t fname_length);
int checklhs_(const char *fname, const int *min, const int *max,
              std::size_t fname_length);

// Fetches argument k as "d" (real matrix) or "c" (one string, delivered as
// NUL-terminated text at character index l with rows = length, cols = 1).
int getrhsvar_(const int *k, const char *type, int *rows, int *cols, int *l,
               std::size_t type_length);
// Creates variable k as a real rows x cols matrix; l is the real stack index
// of its first element.
int createvar_(const int *k, const char *type, const int *rows,
               const int *cols, int *l, std::size_t type_length);

int Scierror(int number, const char *format, ...);
void erro_(const char *text, std::size_t length);

int *GetData(int k);
int MlistGetFieldNumber(int *header, const char *field);
int *listentry(int *header, int position);
void cvstr_(int *n, int *codes, char *text, int *job, std::size_t length);

// Data blocks. Their real sizes belong to the host.
extern int com_[];
extern int intersci_[];
extern double stack_[];
}

namespace ovrin::host_blocks {

// Host type words found in word 0 of a header.
inline constexpr int kRealMatrix = 1;
inline constexpr int kStringMatrix = 10;
inline constexpr int kList = 15;
inline constexpr int kTypedList = 16;

inline constexpr int kFunctionNumberWord = 8;
inline constexpr int kOutputsRequestedWord = 10;
inline constexpr int kArgumentsGivenWord = 11;
inline constexpr int kOutputTableBase = 7168;

inline int function_number() { return com_[kFunctionNumberWord]; }
inline int outputs_requested() { return com_[kOutputsRequestedWord]; }
inline int arguments_given() { return com_[kArgumentsGivenWord]; }
inline void set_arguments_given(int n) { com_[kArgumentsGivenWord] = n; }

// Output j (from 1) of the current call is variable `variable`.
inline void name_output(int j, int variable) {
  intersci_[kOutputTableBase + j] = variable;
}
inline int named_output(int j) { return intersci_[kOutputTableBase + j]; }

// Real stack index l (from 1) as an address.
inline double *stk(int l) { return stack_ + (l - 1); }
// Character stack index l (from 1) as an address.
inline char *cstk(int l) { return reinterpret_cast<char *>(stack_) + (l - 1); }

// Reals of a real-matrix header start at word 4.
inline double *header_reals(int *header) {
  return reinterpret_cast<double *>(header + 4);
}

}  // namespace ovrin::host_blocks

#endif
