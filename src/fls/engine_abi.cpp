// flsengine_: the inference engine with every argument by address, its
// 32-bit counts widened once here and the host's error channel as the sink.
// Its callers pass a few samples at a time (a host loop, a simulation), so
// it runs the engine sample by sample (fls/engine_per_sample.h).
#include "fls/engine.h"
#include "fls/engine_per_sample.h"
#include "foundation/error_sink.h"
#include "ovrin.h"

extern "C" void flsengine_(const double *samples, const int *fls_codes, const double *fls_params,
                           const double *rule_weights, const int *rule_codes,
                           const double *output_ranges, const double *antecedent_params,
                           const double *consequent_params, const int *consequent_width,
                           const int *resolution, const int *nin, const int *nout,
                           const int *nrules, const int *nsamples, double *term_grades,
                           double *firing_strengths, double *sugeno_work, double *mamdani_work,
                           const int *max_resolution, double *outputs, int *ierr) {
  ovrin::fls::EncodedSystem system;
  system.fls_codes = fls_codes;
  system.fls_params = fls_params;
  system.rule_weights = rule_weights;
  system.rule_codes = rule_codes;
  system.output_ranges = output_ranges;
  system.antecedent_params = antecedent_params;
  system.consequent_params = consequent_params;
  system.consequent_width = *consequent_width;
  system.nin = ovrin::fls::loop_count(*nin);
  system.nout = ovrin::fls::loop_count(*nout);
  system.nrules = ovrin::fls::loop_count(*nrules);
  const ovrin::fls::EngineArrays arrays = ovrin::fls::engine_arrays(
      samples, *nsamples, resolution, *max_resolution, term_grades, firing_strengths, sugeno_work,
      mamdani_work, outputs);
  *ierr = ovrin::fls::run_engine_per_sample(system, arrays, ovrin::host_error_sink()) ? 0 : 1;
}
