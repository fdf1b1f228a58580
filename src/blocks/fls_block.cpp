// sfls: the FLS block. On every call with flag 1 it reads the encoded system
// from its parameter vectors, evaluates it on the one input sample and
// writes the nout crisp outputs; any failure sets flag to -999 after raising
// its one message.
//
// The configuration is checked before anything is taken or written (see
// read_block_system): besides the loaded flag (2000), the counts (2001) and
// the input length (2002), the block verifies that nipar, nrpar and ny hold
// what the layout requires (2000 otherwise), that the system type is one the
// engine and this block's buffers agree on (10), and that no Takagi-Sugeno
// consequent would overrun the one-value work cell (132). So a configuration
// that falls short is refused instead of read past.
#include <algorithm>
#include <span>

#include "blocks/block_parameters.h"
#include "fls/engine.h"
#include "fls/engine_per_sample.h"
#include "foundation/error_sink.h"
#include "foundation/error_table.h"
#include "foundation/work_buffer.h"
#include "ovrin.h"

namespace ovrin::blocks {
namespace {

constexpr std::int32_t kBlockResolution = 1001;
constexpr int kFailedFlag = -999;

template <class T>
std::span<const T> view(const T *p, int n) {
  return n > 0 ? std::span<const T>(p, static_cast<std::size_t>(n)) : std::span<const T>();
}

bool evaluate_fls_block(std::span<const std::int32_t> ipar, std::span<const double> rpar,
                        const double *u, int nu, double *y, int ny, ErrorSink &sink) {
  fls::EncodedSystem system;
  if (const int code = read_block_system(ipar, rpar, nu, ny, system); code != 0) {
    sink.coded(code);
    return false;
  }
  const bool mamdani = !fls::runs_as_takagi_sugeno(system.fls_codes[fls::kSystemType]);

  // Declared so that they are freed in the order term_grades,
  // firing_strengths, mamdani_work, resolution.
  WorkBuffer<std::int32_t> resolution;
  WorkBuffer<double> mamdani_work;
  WorkBuffer<double> firing_strengths;
  WorkBuffer<double> term_grades;
  double sugeno_cell = 0.0;  // one sample: one value

  bool taken = term_grades.take(system.nin) && firing_strengths.take(system.nrules);
  if (taken && mamdani) {
    taken = resolution.take(system.nout);
    if (taken) std::fill(resolution.data(), resolution.data() + system.nout, kBlockResolution);
    taken = taken && mamdani_work.take(checked_count({3, kBlockResolution}));
  }
  if (!taken) {
    sink.coded(kNoMemory);
    return false;
  }

  fls::EngineArrays arrays;
  arrays.samples = u;  // a 1 x nin matrix
  arrays.nsamples = 1;
  arrays.resolution = resolution.data();
  arrays.max_resolution = kBlockResolution;
  arrays.term_grades = term_grades.data();
  arrays.firing_strengths = firing_strengths.data();
  arrays.sugeno_work = &sugeno_cell;
  arrays.mamdani_work = mamdani_work.data();
  arrays.outputs = y;
  return fls::run_engine_per_sample(system, arrays, sink);
}

}  // namespace
}  // namespace ovrin::blocks

extern "C" void sfls_(int *flag, int *, double *, double *, double *, int *, double *, int *,
                      double *, int *, double *rpar, int *nrpar, int *ipar, int *nipar, double *u,
                      int *nu, double *y, int *ny) {
  if (*flag != 1) return;
  using ovrin::blocks::view;
  if (!ovrin::blocks::evaluate_fls_block(view<std::int32_t>(ipar, *nipar),
                                         view<double>(rpar, *nrpar), u, *nu, y, *ny,
                                         ovrin::host_error_sink()))
    *flag = ovrin::blocks::kFailedFlag;
}
