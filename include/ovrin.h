/*
 * ovrin.h - public C interface of libovrin, a fuzzy-logic toolbox.
 *
 * Calling convention (C, C++ and Fortran alike)
 *   - Every numeric and block routine takes every argument by address.
 *     Integers are signed 32-bit (Fortran INTEGER), reals IEEE doubles
 *     (Fortran DOUBLE PRECISION). Matrices are flat and column-major:
 *     element (i, j) of an m-row matrix is at zero-based index
 *     (j-1)*m + (i-1), exactly as Fortran stores x(m, n).
 *   - A routine that takes a name (a type, class or method name) also takes
 *     the name's length as one extra by-value size_t after all other
 *     arguments, which is what gfortran passes for a CHARACTER argument.
 *     The length is never read: names are matched by their leading
 *     characters only (the first k characters against each k-character
 *     candidate, case-sensitive), so a blank-padded Fortran name works and a
 *     C caller may pass a NUL-terminated string with any length.
 *   - Every numeric routine ends with an error flag ierr (out): 0 success,
 *     1 failure. A failing routine has already raised its one message
 *     through the host's error channel; its outputs are then partial or
 *     untouched and must be discarded. Parameters are checked before any
 *     output is written.
 *   - Counts of 0 (or less) are accepted and write nothing, but a routine
 *     still checks its parameters and may still fail.
 *   - No routine allocates (except the host functions), keeps state between
 *     calls, prints or throws.
 *   - libovrin leaves the host operations undefined: link the embedded host
 *     (libovrin_host, see ovrin/host_c.h) or load the library into Scilab.
 *     `pkg-config --libs ovrin` and the CMake target ovrin::ovrin link both.
 *     With the embedded host, ovrin_host_message() gives back the message a
 *     failing direct call raised.
 *
 * From Fortran (gfortran appends the underscore and the hidden lengths):
 *
 *     double precision x(5), p(3), y(5)
 *     integer ierr
 *     character(len=16) name
 *     call trimf(x, 5, 1, p, y, ierr)
 *     name = 'trimf'
 *     call mfeval(name, x, 5, 1, p, 3, y, ierr)
 *
 * Argument directions below: (in) read only, (out) written by the routine,
 * (in/out) read and written, (work) scratch space owned by the caller.
 * Sizes are in elements.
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

/* ---- Error reporting --------------------------------------------------------
 * ovrin_doerror(code) raises the fixed message of an error code through the
 * host's formatted error channel with error number 999; a code that is not
 * in the table raises the "UNKNOW ERROR" fallback message. Always returns 0;
 * the caller goes on and reports the failure in its own way.
 *   code  (in, by value)  error code: 0..141 a bad system description,
 *                         200..211 bad evaluation arguments, 999 memory
 *                         exhausted, 1000..1040 bad shape parameters,
 *                         2000..2002 a bad FLS block configuration
 * ovrinerr_(code): the same, with the code by address (Fortran: call
 * ovrinerr(code)).
 *   code  (in)  integer error code */
OVRIN_API int ovrin_doerror(int code);
OVRIN_API int ovrinerr_(const int *code);

/* ---- Vector helpers ------------------------------------------------------------
 * Indices from 1 as in Fortran. A count n (or m) <= 0 writes nothing. None
 * of them reports anything. */

/* uinival_: fills x with one value.
 *   x  (out)  double[n]  x(i) = v, i = 1..n
 *   n  (in)   count
 *   v  (in)   the value */
OVRIN_API void uinival_(double *x, const int *n, const double *v);

/* isgn_: sign of an integer.
 *   k  (in)  the integer
 *   returns 1 when k > 0, 0 when k = 0, -1 when k < 0 */
OVRIN_API int isgn_(const int *k);

/* getmw_: copies one column of a matrix (the rule weights of a rule matrix
 * with p inputs and q outputs).
 *   r  (in)   double[m * (p+q+2)], column-major with m rows
 *   m  (in)   rows of r, and elements copied
 *   p  (in)   with q, selects column p+q+2
 *   q  (in)
 *   w  (out)  double[m]  w(i) = r(i, p+q+2) */
OVRIN_API void getmw_(const double *r, const int *m, const int *p, const int *q,
                      double *w);

/* dicopy_: reals to integers, truncated toward zero whatever the rounding
 * mode (2.9 gives 2, -2.9 gives -2). NaN and values outside the 32-bit
 * range give -2147483648.
 *   x  (in)   double[n]
 *   k  (out)  int[n]
 *   n  (in)   count */
OVRIN_API void dicopy_(const double *x, int *k, const int *n);

/* idcopy_: integers to reals, exactly.
 *   k  (in)   int[n]
 *   x  (out)  double[n]
 *   n  (in)   count */
OVRIN_API void idcopy_(const int *k, double *x, const int *n);

/* dolinspa_: n evenly spaced points from a with step (b-a)/(n-1); the last
 * point is a + (n-1)*step, not replaced by b. n = 1 gives the single point a.
 *   a  (in)   first point
 *   b  (in)   nominal last point
 *   n  (in)   number of points
 *   x  (out)  double[n] */
OVRIN_API void dolinspa_(const double *a, const double *b, const int *n,
                         double *x);

/* ---- Membership function shapes -------------------------------------------------
 * Grade of every point of a matrix, point by point. Shared arguments:
 *   x     (in)   double[m*n]  the points, column-major
 *   m     (in)   rows of x and y
 *   n     (in)   columns of x and y
 *   p     (in)   the shape's parameter row; exactly its count is read, the
 *                length is not passed and not checked (mfeval_ checks it)
 *   y     (out)  double[m*n]  y(i, j) is the grade of x(i, j)
 *   ierr  (out)  0 success; 1 invalid parameters (coded error 1000..1040
 *                raised, y untouched)
 * Parameters, in order, and the check that can fail:
 *   trimf_    3  [a b c]   feet a, c and peak b          a < b < c     (1000)
 *   trapmf_   4  [a b c d] feet a, d, shoulders b, c     a < b <= c < d (1010)
 *   gaussmf_  2  [a b]     exp(-(x-a)^2/b^2)             b != 0        (1020)
 *   gauss2mf_ 4  [a b c d] left flank a, b; right c, d   b, d != 0     (1030)
 *   sigmf_    2  [a b]     1/(1+exp(-a(x-b)))            none
 *   psigmf_   4  [a b c d] product of sigmf [a b] and [c d]   none
 *   dsigmf_   4  [a b c d] |sigmf [a b] - sigmf [c d]|  none
 *   gbellmf_  3  [a b c]   1/(1+|(x-a)/b|^c); c = 0 gives 0.5, c < 0 gives 0
 *                                                        b != 0        (1040)
 *   pimf_     4  [a b c d] smf [a b] times zmf [c d]     none
 *   smf_      2  [a b]     S-shaped rise from a to b     none
 *   zmf_      2  [a b]     Z-shaped fall from a to b     none
 * NaN points give the grade that the shape's comparisons fall through to
 * (NaN for trimf and trapmf). */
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

/* ---- Takagi-Sugeno output functions ------------------------------------------------
 * One crisp value per sample. Same argument list as the shapes, read
 * differently:
 *   x     (in)   double[m*n]  one sample per row, one input per column;
 *                not read by constant_
 *   m     (in)   number of samples
 *   n     (in)   number of inputs
 *   p     (in)   constant_: [c], 1 value; linear_: [a1 .. an b], n+1 values,
 *                the constant term b last
 *   y     (out)  double[m]  constant_: c; linear_: b + a1*x(k,1) + ... +
 *                an*x(k,n), summed in that order; a coefficient equal to 0
 *                skips its column, which is then not read
 *   ierr  (out)  always 0 */
OVRIN_API void constant_(OVRIN_SHAPE_ARGS);
OVRIN_API void linear_(OVRIN_SHAPE_ARGS);

/* ---- Membership dispatch --------------------------------------------------------------
 * mfeval_: runs a membership type chosen by name, after checking np.
 *   name  (in)   type name: "trimf" "trapmf" "gaussmf" "gauss2mf" "sigmf"
 *                "psigmf" "dsigmf" "gbellmf" "pimf" "smf" "zmf" "constant"
 *                "linear"; only its leading characters are compared
 *   x     (in)   double[m*n]  the points (samples for constant and linear)
 *   m     (in)   rows of x
 *   n     (in)   columns of x
 *   p     (in)   double[np]  the parameter row
 *   np    (in)   number of parameters in p; must be the type's count (n+1
 *                for linear)
 *   y     (out)  double[m*n] grades for the shapes; double[m] for constant
 *                and linear
 *   ierr  (out)  0 success; 1 unknown name or wrong np (direct message,
 *                y untouched) or invalid parameters (the shape's coded error)
 *   name_length  (in, by value, hidden in Fortran)  not read
 * mfeval2_: the same by membership type code, without any count check.
 *   code  (in)   1 trimf, 2 trapmf, 3 gaussmf, 4 gauss2mf, 5 sigmf, 6 psigmf,
 *                7 dsigmf, 8 gbellmf, 9 pimf, 10 smf, 11 zmf, 12 constant,
 *                13 linear; any other code fails with a direct message
 *   x, m, n, y, ierr  as for mfeval_
 *   p     (in)   must hold at least the type's count of parameters */
OVRIN_API void mfeval_(const char *name, const double *x, const int *m,
                       const int *n, const double *p, const int *np, double *y,
                       int *ierr, size_t name_length);
OVRIN_API void mfeval2_(const int *code, const double *x, const int *m,
                        const int *n, const double *p, double *y, int *ierr);

/* ---- Complements -----------------------------------------------------------------------
 * complement_: the complement of every grade, class chosen by name.
 *   name  (in)   "one" (1-x), "yager" ((1-x^w)^(1/w), w = p[0] > 0) or
 *                "sugeno" ((1-x)/(1+lambda x), lambda = p[0] > -1)
 *   x     (in)   double[m*n]  grades
 *   m, n  (in)   rows and columns of x and y
 *   p     (in)   the class parameter in p[0]; not read by "one"
 *   np    (in)   parameters held in p; "yager" and "sugeno" require 1
 *   y     (out)  double[m*n]; may be the same array as x (in place)
 *   ierr  (out)  0 success; 1 unknown class, bad count or parameter (y
 *                untouched), or a sugeno denominator of exactly 0 (y
 *                partial); a direct message is raised
 *   name_length  (in, by value, hidden in Fortran)  not read
 * complement2_: the same by class code (0 one, 1 yager, 2 sugeno), np
 * implied; p must hold one element for codes 1 and 2. */
OVRIN_API void complement_(const char *name, const double *x, const int *m,
                           const int *n, const double *p, const int *np,
                           double *y, int *ierr, size_t name_length);
OVRIN_API void complement2_(const int *code, const double *x, const int *m,
                            const int *n, const double *p, double *y, int *ierr);

/* ---- T-norms and s-norms ------------------------------------------------------------------
 * ctnorm_ / csnorm_: fold the n columns of x into one column, row by row:
 * y(i) is the norm of x(i,1), x(i,2), ..., x(i,n), taken left to right.
 *   name  (in)   t-norms: "dubois" (parameter 0 <= alpha <= 1), "yager"
 *                (w > 0), "dprod", "eprod", "aprod", "min";
 *                s-norms: "dubois", "yager", "dsum", "esum", "asum", "max"
 *   x     (in)   double[m*n]  row i holds the operands of y(i)
 *   m     (in)   rows of x, and length of y
 *   n     (in)   columns of x (operands per row)
 *   p     (in)   the parameter in p[0], read by "dubois" and "yager" only
 *   np    (in)   parameters held in p; "dubois" and "yager" require 1
 *   y     (out)  double[m]; may be column 1 of x, must not overlap columns
 *                2..n
 *   ierr  (out)  0 success; 1 unknown class, bad count or parameter (y
 *                untouched), or a division by exactly 0 (y partial); a
 *                direct message is raised
 *   name_length  (in, by value, hidden in Fortran)  not read
 * ctnorm2_ / csnorm2_: the same by class code, in the order of the names
 * above (0 dubois, 1 yager, 2 dprod/dsum, 3 eprod/esum, 4 aprod/asum,
 * 5 min/max), np implied; p must hold one element for codes 0 and 1. */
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

/* ---- Defuzzification -----------------------------------------------------------------------
 * defuzzm_: one crisp value from a sampled fuzzy set.
 *   method  (in)   "centroide" (centroid), "bisector", "mom" (mean of
 *                  maximum), "som" (smallest of maximum), "lom" (largest of
 *                  maximum)
 *   x       (in)   double[n]  the points, in any order
 *   n       (in)   number of points, at least 1
 *   mu      (in)   double[n]  their grades, used as given
 *   result  (out)  the crisp value
 *   ierr    (out)  0 success; 1 unknown method, or a total grade of exactly
 *                  0 under centroide or bisector (direct message raised)
 *   method_length  (in, by value, hidden in Fortran)  not read
 * defuzzm2_: the same by method code 0..4 in the order above. */
OVRIN_API void defuzzm_(const char *method, const double *x, const int *n,
                        const double *mu, double *result, int *ierr,
                        size_t method_length);
OVRIN_API void defuzzm2_(const int *code, const double *x, const int *n,
                         const double *mu, double *result, int *ierr);

/* ---- Inference engine ------------------------------------------------------------------------
 * flsengine_: evaluates an encoded system (the seven arrays that the host
 * function flsencode returns) on nsamples samples in one call. Allocates
 * nothing: every buffer comes from the caller. P below is the consequent
 * width, 4 for a Mamdani system and nin+1 for a Takagi-Sugeno system.
 *   samples            (in)    double[nsamples*nin]  one sample per row
 *   fls_codes          (in)    int[7]  system type (0 Mamdani, 1 Takagi-
 *                              Sugeno), s-norm, t-norm, complement,
 *                              implication, aggregation, defuzzification
 *   fls_params         (in)    double[3]  s-norm, t-norm and complement
 *                              parameters
 *   rule_weights       (in)    double[nrules]  (Takagi-Sugeno only)
 *   rule_codes         (in)    int[nrules*(nin+nout+1)]  per rule: signed
 *                              membership type code of each antecedent and
 *                              consequent (0 absent, negative complemented),
 *                              then the connective (0 OR, else AND)
 *   output_ranges      (in)    double[nout*2]  row o: [lower, upper] of
 *                              output o (Mamdani only)
 *   antecedent_params  (in)    double[4*nin*nrules]  slot (i-1)*nrules+r
 *   consequent_params  (in)    double[P*nout*nrules]  slot (o-1)*nrules+r
 *   consequent_width   (in)    P
 *   resolution         (in)    int[nout]  points sampled per output, >= 1
 *                              (Mamdani only)
 *   nin, nout          (in)    inputs and outputs, >= 0
 *   nrules             (in)    rules, >= 1
 *   nsamples           (in)    samples, >= 0
 *   term_grades        (work)  double[nsamples*nin]
 *   firing_strengths   (out)   double[nsamples*nrules]  column r: the firing
 *                              strength of rule r for every sample
 *   sugeno_work        (work)  double[nsamples] for Takagi-Sugeno, at least
 *                              1 element otherwise
 *   mamdani_work       (work)  double[3*max_resolution] for Mamdani, at
 *                              least 1 element otherwise
 *   max_resolution     (in)    at least the largest resolution (Mamdani)
 *   outputs            (out)   double[nsamples*nout]  (s, o): output o for
 *                              sample s
 *   ierr               (out)   0 success; 1 a membership, operator or
 *                              defuzzification routine failed and raised
 *                              its message (outputs partial) */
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

/* ---- Host functions ------------------------------------------------------------------------
 * For hosts only: these run inside a host call, read their arguments from
 * the host's stack and name their results in its output table. A program
 * that wants the host functions (flsencode, evalfls, ...) calls them through
 * the embedded host: ovrin_host_call(libovrin_, "evalfls", ...) in
 * ovrin/host_c.h, or ovrin::host::Host in ovrin/host.h.
 *   libovrin_()        the gateway entry: runs the host function whose number
 *                      the host left in its common block (1 trimf, 2 trapmf,
 *                      3 gaussmf, 4 gauss2mf, 5 sigmf, 6 psigmf, 7 dsigmf,
 *                      8 gbellmf, 9 smf, 10 zmf, 11 pimf, 12 constant,
 *                      13 linear, 14 mfeval, 15 complement, 16 snorm,
 *                      17 tnorm, 18 defuzzm, 19 flsencode, 20 evalfls)
 *   flsencode(mode)    mode (in, by value): 0 serves the host function
 *                      flsencode, 1 evalfls; any other mode raises the
 *                      internal error (code 0)
 *   inter_*(fname)     fname (in): the host function's name, NUL-terminated
 * Every one returns 0; success shows only in the host's output table. */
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

/* ---- Block routines for the block-diagram simulator -------------------------------------------
 * The simulator's 18-argument calling sequence, all by address. Only these
 * are used:
 *   flag   (in/out) the job code; smfeval_, stnorm_, ssnorm_ and sfls_ act
 *                   when it is 1 (scomplement_ on every call); sfls_ sets it
 *                   to -999 when it fails
 *   rpar   (in)     real parameters: the operator's parameters, or for
 *                   sfls_ the encoded system's real arrays
 *   nrpar  (in)     number of real parameters; scomplement_, stnorm_ and
 *                   ssnorm_ pass it as np, so a class with a parameter
 *                   needs exactly one; smfeval_ refuses fewer than its
 *                   type reads (the type's count message, rpar not read);
 *                   sfls_ refuses fewer than the layout needs (code 2000)
 *   ipar   (in)     integer parameters: ipar[0] the type or class code, or
 *                   for sfls_ the encoded system's integer arrays
 *   u      (in)     double[nu]  the inputs
 *   nu     (in)     number of inputs
 *   y      (out)    the outputs: nu values for smfeval_ and scomplement_,
 *                   one for stnorm_ and ssnorm_, nout for sfls_
 *   nipar, ny (in)  sfls_ only: the lengths of ipar and y, checked against
 *                   what the encoded system needs (code 2000 when short)
 * The others (nevprt, t, xd, x, nx, z, nz, tvec, ntvec) are not read. A
 * failing block leaves the routine's message raised. */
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
