// Compiles many generated systems as one program and runs it on samples:
// one translation unit includes every generated source, so each compiler
// runs once for the whole set. The program reads the samples of every
// system from a file and writes, per sample, the entry's return code and
// outputs and the firing entry's return code and strengths.
#ifndef OVRIN_TESTS_CODEGEN_COMPILED_BATCH_H
#define OVRIN_TESTS_CODEGEN_COMPILED_BATCH_H

#include <cstdint>
#include <string>
#include <vector>

namespace ovrin::codegen::testing {

struct BatchCase {
  std::string function;  // the generated entry; its source is FOLDER/FUNCTION.c
  std::int32_t nin = 0, nout = 0, nrules = 0;
  std::vector<double> samples;  // nsamples x nin, one sample after the other
};

struct SampleResult {
  int code = 0;
  std::vector<double> outputs;  // untouched ones hold kUntouched's bits
  int firing_code = 0;
  std::vector<double> firing;
};

// The value every output holds before the call.
inline constexpr double kUntouched = -12345.678;

// The program's source, which includes FUNCTION.c of every case.
std::string batch_program(const std::vector<BatchCase> &cases);

// Writes the samples file for the program.
void write_samples(const std::string &path, const std::vector<BatchCase> &cases);

// Reads what the program wrote: per case, one result per sample. Empty when
// the file is short.
std::vector<std::vector<SampleResult>> read_results(const std::string &path,
                                                    const std::vector<BatchCase> &cases);

}  // namespace ovrin::codegen::testing

#endif
