/*
 * ovrin.h - public C interface of libovrin, a fuzzy-logic toolbox.
 *
 * Calling convention (C, C++ and Fortran alike)
 *   - Every numeric and block routine takes every argument by address.
 *     Integers are signed 32-bit (Fortran INTEGER), reals IEEE doubles
 *     (Fortran DOUBLE PRECISION). Matrices are flat and column-major.
 *   - A routine that takes a name (a type, class or method name) also takes
 *     the name's length as one extra by-value size_t after all other
 *     arguments, which is what gfortran passes for a CHARACTER argument.
 *     The length is never read: names are matched by their leading
 *     characters only (the first k characters against each k-character
 *     candidate, case-sensitive), so a blank-padded Fortran name works.
 *   - Every numeric routine ends with an error flag ierr (out): 0 success,
 *     1 failure. A failing routine has already raised its one message
 *     through the host's error channel; its outputs are then partial or
 *     untouched and must be discarded.
 *   - libovrin leaves the host operations undefined: link the embedded host
 *     (libovrin_host, see ovrin/host_c.h) or load the library into Scilab.
 *
 * Directions below: (in) read only, (out) written, (work) scratch.
 */
#ifndef OVRIN_H
#define OVRIN_H

#include <stddef.h>

#if defined(__GNUC__)
#define OVRIN_API __attribute__((visibility("default")))
#else
#define OVRIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Error reporting ------------------------------------------------------
 * ovrin_doerror(code): raises the fixed message of an error code through the
 * host (error number 999); unknown codes raise the fallback message.
 * Returns 0. ovrinerr_ is the same with the code by address. */
OVRIN_API int ovrin_doerror(int code);
OVRIN_API int ovrinerr_(const int *code);

/* ---- Vector helpers (counts <= 0 write nothing) ---------------------------- */
/* x(1..n) (out) := v (in) */
OVRIN_API void uinival_(double *x, const int *n, const double *v);
/* sign of k: 1, 0 or -1 */
OVRIN_API int isgn_(const int *k);
/* w(1..m) (out) := column p+q+2 of the m-row matrix r (in) */
OVRIN_API void getmw_(const double *r, const int *m, const int *p, const int *q,
                      double *w);
/* k(1..n) (out) := x(1..n) (in) truncated toward zero; NaN and values outside
 * the 32-bit range give -2147483648 */
OVRIN_API void dicopy_(const double *x, int *k, const int *n);
/* x(1..n) (out) := k(1..n) (in), exactly */
OVRIN_API void idcopy_(const int *k, double *x, const int *n);
/* x(1..n) (out) := a + (i-1)(b-a)/(n-1); n = 1 gives the single point a */
OVRIN_API void dolinspa_(const double *a, const double *b, const int *n,
                         double *x);

/* ---- Membership function shapes --------------------------------------------
 * x (in, m x n points), m, n (in), p (in, the shape's parameter row: trimf 3,
 * trapmf 4, gaussmf 2, gauss2mf 4, sigmf 2, psigmf 4, dsigmf 4, gbellmf 3,
 * pimf 4, smf 2, zmf 2), y (out, m x n grades), ierr (out). */
#define OVRIN_SHAPE_ARGS                                                       \
  const double *x, const int *m, const int *n, const double *p, double *y,     \
      int *ierr
OVRIN_API void trimf_(OVRIN_SHAPE_ARGS);
OVRIN_API void trapmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void gaussmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void gauss2mf_(OVRIN_SHAPE_ARGS);
OVRIN_API void sigmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void psigmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void dsigmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void gbellmf_(OVRIN_SHAPE_ARGS);
OVRIN_API void pimf_(OVRIN_SHAPE_ARGS);
OVRIN_API void smf_(OVRIN_SHAPE_ARGS);
OVRIN_API void zmf_(OVRIN_SHAPE_ARGS);

/* ---- Takagi-Sugeno output functions -----------------------------------------
 * x (in, m samples x n inputs), p (in: constant 1 value, linear n+1
 * coefficients, the constant term last), y (out, m values), ierr (out, 0). */
OVRIN_API void constant_(OVRIN_SHAPE_ARGS);
OVRIN_API void linear_(OVRIN_SHAPE_ARGS);

/* ---- Membership dispatch ------------------------------------------------------
 * mfeval_: by type name, checking that np (in) is the type's parameter count.
 * mfeval2_: by membership type code 1..13, no count check.
 * y (out): m x n grades for the shapes, m values for constant and linear. */
OVRIN_API void mfeval_(const char *name, const double *x, const int *m,
                       const int *n, const double *p, const int *np, double *y,
                       int *ierr, size_t name_length);
OVRIN_API void mfeval2_(const int *code, const double *x, const int *m,
                        const int *n, const double *p, double *y, int *ierr);

/* ---- Complements ----------------------------------------------------------------
 * Classes "one" (code 0), "yager" (1, w > 0), "sugeno" (2, lambda > -1).
 * x (in, m x n grades), p (in, the parameter in p[0]), np (in, parameters held),
 * y (out, m x n; may be the same array as x), ierr (out). */
OVRIN_API void complement_(const char *name, const double *x, const int *m,
                           const int *n, const double *p, const int *np,
                           double *y, int *ierr, size_t name_length);
OVRIN_API void complement2_(const int *code, const double *x, const int *m,
                            const int *n, const double *p, double *y, int *ierr);

/* ---- T-norms and s-norms --------------------------------------------------------
 * Fold the n columns of x (in, m x n) into y (out, m values; must not overlap
 * columns 2..n of x). T-norms: "dubois" 0, "yager" 1, "dprod" 2, "eprod" 3,
 * "aprod" 4, "min" 5. S-norms: "dubois" 0, "yager" 1, "dsum" 2, "esum" 3,
 * "asum" 4, "max" 5. p[0] is the parameter of dubois and yager. */
OVRIN_API void ctnorm_(const char *name, const double *x, const int *m,
                       const int *n, const double *p, const int *np, double *y,
                       int *ierr, size_t name_length);
OVRIN_API void ctnorm2_(const int *code, const double *x, const int *m,
                        const int *n, const double *p, double *y, int *ierr);
OVRIN_API void csnorm_(const char *name, const double *x, const int *m,
                       const int *n, const double *p, const int *np, double *y,
                       int *ierr, size_t name_length);
OVRIN_API void csnorm2_(const int *code, const double *x, const int *m,
                        const int *n, const double *p, double *y, int *ierr);

/* ---- Defuzzification --------------------------------------------------------------
 * Methods "centroide" 0, "bisector" 1, "mom" 2, "som" 3, "lom" 4.
 * x (in, n points), n (in, >= 1), mu (in, n grades), result (out), ierr (out). */
OVRIN_API void defuzzm_(const char *method, const double *x, const int *n,
                        const double *mu, double *result, int *ierr,
                        size_t method_length);
OVRIN_API void defuzzm2_(const int *code, const double *x, const int *n,
                         const double *mu, double *result, int *ierr);

/* ---- Inference engine ----------------------------------------------------------------
 * Evaluates an encoded system on nsamples samples; allocates nothing.
 *  samples (in, nsamples x nin), fls_codes (in, 7), fls_params (in, 3),
 *  rule_weights (in, nrules), rule_codes (in, nrules x (nin+nout+1)),
 *  output_ranges (in, nout x 2), antecedent_params (in, 4 x nin*nrules),
 *  consequent_params (in, P x nout*nrules), consequent_width P (in),
 *  resolution (in, nout; Mamdani), nin, nout, nrules (>= 1), nsamples (in),
 *  term_grades (work, nsamples x nin), firing_strengths (out, nsamples x nrules),
 *  sugeno_work (work, nsamples; >= 1 element), mamdani_work (work,
 *  3 x max_resolution; >= 1 element), max_resolution (in),
 *  outputs (out, nsamples x nout), ierr (out). */
OVRIN_API void flsengine_(const double *samples, const int *fls_codes,
                          const double *fls_params, const double *rule_weights,
                          const int *rule_codes, const double *output_ranges,
                          const double *antecedent_params,
                          const double *consequent_params,
                          const int *consequent_width, const int *resolution,
                          const int *nin, const int *nout, const int *nrules,
                          const int *nsamples, double *term_grades,
                          double *firing_strengths, double *sugeno_work,
                          double *mamdani_work, const int *max_resolution,
                          double *outputs, int *ierr);

/* ---- Host functions -------------------------------------------------------------------
 * Entered by the host with its call in progress: flsencode(0) serves the host
 * function flsencode, flsencode(1) evalfls. The interface functions take the
 * host function's name and return 0; libovrin_ dispatches by the function
 * number the host left in its common block (1 trimf ... 20 evalfls). */
OVRIN_API int flsencode(int mode);
OVRIN_API int inter_anymf(const char *fname);
OVRIN_API int inter_mfeval(const char *fname);
OVRIN_API int inter_complement(const char *fname);
OVRIN_API int inter_tnorm(const char *fname);
OVRIN_API int inter_snorm(const char *fname);
OVRIN_API int inter_defuzzm(const char *fname);
OVRIN_API int inter_flsencode(const char *fname);
OVRIN_API int inter_evalfls(const char *fname);
OVRIN_API int libovrin_(void);

/* ---- Block routines for the block-diagram simulator -------------------------------------
 * The simulator's 18-argument calling sequence. Read: flag, rpar, nrpar,
 * ipar, nipar, u, nu, ny; written: y (and flag = -999 when sfls fails). */
#define OVRIN_BLOCK_ARGS                                                       \
  int *flag, int *nevprt, double *t, double *xd, double *x, int *nx,           \
      double *z, int *nz, double *tvec, int *ntvec, double *rpar, int *nrpar,  \
      int *ipar, int *nipar, double *u, int *nu, double *y, int *ny
OVRIN_API void smfeval_(OVRIN_BLOCK_ARGS);
OVRIN_API void scomplement_(OVRIN_BLOCK_ARGS);
OVRIN_API void stnorm_(OVRIN_BLOCK_ARGS);
OVRIN_API void ssnorm_(OVRIN_BLOCK_ARGS);
OVRIN_API void sfls_(OVRIN_BLOCK_ARGS);

#ifdef __cplusplus
}
#endif

#endif /* OVRIN_H */
