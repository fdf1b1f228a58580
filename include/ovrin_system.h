/*
 * ovrin_system.h - encode a fuzzy logic system once, evaluate it many times.
 *
 * An ovrin_system is an encoded system: what flsencode makes of a system
 * description, owned by the handle. Evaluating it gives exactly the outputs,
 * firing strengths and failure messages of evalfls on the same description,
 * samples and resolution, without a host call:
 *
 *     char why[256];
 *     ovrin_system *s = ovrin_system_from_file("tipper.json", why, sizeof why);
 *     if (s == NULL) { fprintf(stderr, "%s\n", why); return 1; }
 *     double x[2] = {3, 8};                     (one sample, two inputs)
 *     double y[1];
 *     if (ovrin_system_evaluate(s, x, 1, 2, NULL, 0, 0, y, NULL, why, sizeof why) != 0)
 *       fprintf(stderr, "%s\n", why);
 *     ovrin_system_free(s);
 *
 * Conventions
 *   - Matrices are flat and column-major, as in ovrin.h: samples are
 *     nsamples x nin (sample s of input i at x[i * nsamples + s]), outputs
 *     nsamples x nout, firing strengths nsamples x nrules.
 *   - Counts are 64-bit; a count that a host matrix could not hold (more
 *     than 2^31 - 1) is refused: samples with "No more memory!", as a host
 *     that cannot make the variable; a negative sample count with "Invalid
 *     size of input.", as a wrong column count.
 *   - A failure is reported to the caller only: the text goes into the
 *     caller's buffer `message` of `message_capacity` bytes (cut to fit,
 *     always NUL-terminated when the capacity is at least 1; NULL or 0 to
 *     ignore it). Nothing is raised through a host and no state is kept
 *     between calls, so a handle may be evaluated from several threads at
 *     once; creating and freeing handles needs no lock either.
 *   - Which library: everything here but ovrin_system_from_file is in
 *     libovrin; ovrin_system_from_file reads JSON and FIS files and is in
 *     libovrin_files. `pkg-config --libs ovrin` and the CMake target
 *     ovrin::ovrin link both.
 */
#ifndef OVRIN_SYSTEM_H
#define OVRIN_SYSTEM_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define OVRIN_SYSTEM_API __attribute__((visibility("default")))
#else
#define OVRIN_SYSTEM_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ovrin_system ovrin_system;

/* ---- Creating -------------------------------------------------------------- */

/* ovrin_system_from_arrays: an encoded system from the seven arrays that
 * flsencode returns, as reals.
 *   fls_codes          (in)  double[7]
 *   fls_params         (in)  double[3]
 *   rule_weights       (in)  double[nrules]
 *   rule_codes         (in)  double[nrules * (nin + nout + 1)]
 *   output_ranges      (in)  double[nout * 2]
 *   antecedent_params  (in)  double[4 * nin * nrules]
 *   consequent_params  (in)  double[P * nout * nrules], P = 4 when
 *                            fls_codes[0] is 0 (Mamdani), nin + 1 when 1
 *   nin, nout, nrules  (in)  the counts (nrules at least 1); as flsencode
 *                            shapes its results: nrules the rows of
 *                            rule_weights, nout the rows of output_ranges,
 *                            nin the columns of rule_codes - nout - 1
 *   message            (out) the failure, when NULL is returned
 *   message_capacity   (in)  bytes of message
 * Returns the handle, or NULL when a count is out of range, the system type
 * is neither 0 nor 1, or memory runs out. The arrays are copied. */
OVRIN_SYSTEM_API ovrin_system *ovrin_system_from_arrays(
    const double *fls_codes, const double *fls_params, const double *rule_weights,
    const double *rule_codes, const double *output_ranges, const double *antecedent_params,
    const double *consequent_params, int64_t nin, int64_t nout, int64_t nrules, char *message,
    size_t message_capacity);

/* ovrin_system_from_file (libovrin_files): reads a system file, JSON
 * (".json") or FIS (any other name), and encodes it as flsencode does.
 *   path               (in)  NUL-terminated file name
 *   message            (out) the failure, when NULL is returned: the
 *                            file's fault (named with its line and field)
 *                            or flsencode's message for the description
 *   message_capacity   (in)  bytes of message */
OVRIN_SYSTEM_API ovrin_system *ovrin_system_from_file(const char *path, char *message,
                                                      size_t message_capacity);

/* ovrin_system_from_description: encodes a description held in any tree of
 * the caller's, seen through `source` (the way a file reader above the
 * library reaches flsencode's checks and messages).
 *   source             (in)  the callbacks below, with their context
 *   root               (in)  the node of the description (a typed list)
 *   message            (out) flsencode's message, when NULL is returned
 *   message_capacity   (in)  bytes of message */
enum {
  OVRIN_NODE_REAL_MATRIX = 0,
  OVRIN_NODE_STRING_MATRIX = 1,
  OVRIN_NODE_LIST = 2,
  OVRIN_NODE_TYPED_LIST = 3,
  OVRIN_NODE_OTHER = 4
};
typedef struct ovrin_description_source {
  void *context; /* handed to every callback */
  /* The node's kind: one of OVRIN_NODE_*. */
  int (*kind)(void *context, const void *node);
  /* A typed list's field of that name, NULL when it has none. */
  const void *(*field)(void *context, const void *typed_list, const char *name);
  /* A list's (or typed list's) entry count, and entry 1 to that count. */
  int32_t (*length)(void *context, const void *list);
  const void *(*item)(void *context, const void *list, int32_t position);
  /* A real matrix: rows, columns and its column-major elements, which stay
   * valid while the description is being read. */
  void (*real_matrix)(void *context, const void *node, int32_t *rows, int32_t *cols,
                      const double **data);
  /* A string matrix: its string count; and its first string, whose first
   * min(length, capacity) bytes are copied into text. Returns the length. */
  int64_t (*string_count)(void *context, const void *node);
  size_t (*first_string)(void *context, const void *node, char *text, size_t capacity);
} ovrin_description_source;
OVRIN_SYSTEM_API ovrin_system *ovrin_system_from_description(
    const ovrin_description_source *source, const void *root, char *message,
    size_t message_capacity);

/* ---- Reading --------------------------------------------------------------- */

/* Counts and type: nin, nout, nrules; 0 Mamdani, 1 Takagi-Sugeno (0 for
 * a NULL handle). */
OVRIN_SYSTEM_API int64_t ovrin_system_inputs(const ovrin_system *system);
OVRIN_SYSTEM_API int64_t ovrin_system_outputs(const ovrin_system *system);
OVRIN_SYSTEM_API int64_t ovrin_system_rules(const ovrin_system *system);
OVRIN_SYSTEM_API int ovrin_system_type(const ovrin_system *system);

/* ovrin_system_array: result j (0 to 6, in flsencode's order: fls_codes,
 * fls_params, rule_weights, rule_codes, output_ranges, antecedent_params,
 * consequent_params) as flsencode returns it.
 *   rows, cols         (out) its shape, when not NULL
 *   values             (out) double[rows * cols], when not NULL
 * Returns 0, or 1 when j is out of range or system is NULL. */
OVRIN_SYSTEM_API int ovrin_system_array(const ovrin_system *system, int j, int64_t *rows,
                                        int64_t *cols, double *values);

/* ---- Evaluating ------------------------------------------------------------ */

/* ovrin_system_evaluate: evalfls(samples, system [, resolution]).
 *   system             (in)  the handle
 *   samples            (in)  double[nsamples * ncols], column-major
 *   nsamples           (in)  samples (rows); 0 evaluates nothing
 *   ncols              (in)  columns: must be the system's input count
 *   resolution         (in)  double[nresolution]: the points of each Mamdani
 *                            output (one value for all, or one per output;
 *                            truncated, at least 1), as evalfls's third
 *                            argument; NULL for evalfls's default (1001).
 *                            A Takagi-Sugeno system ignores it.
 *   nresolution        (in)  elements of resolution
 *   threads            (in)  at most this many threads; 0 for the default
 *                            (OVRIN_THREADS, or every processor). Results do
 *                            not depend on it.
 *   outputs            (out) double[nsamples * nout]
 *   firing_strengths   (out) double[nsamples * nrules], or NULL when not
 *                            wanted
 *   message            (out) evalfls's message, on failure
 *   message_capacity   (in)  bytes of message
 * Returns 0 on success, 1 on failure (outputs are then to be discarded),
 * also when system is NULL or, with samples to evaluate, samples or
 * outputs is. */
OVRIN_SYSTEM_API int ovrin_system_evaluate(const ovrin_system *system, const double *samples,
                                           int64_t nsamples, int64_t ncols,
                                           const double *resolution, int64_t nresolution,
                                           int threads, double *outputs,
                                           double *firing_strengths, char *message,
                                           size_t message_capacity);

/* ovrin_system_free: frees the handle; NULL is ignored. */
OVRIN_SYSTEM_API void ovrin_system_free(ovrin_system *system);

#ifdef __cplusplus
}
#endif

#endif
