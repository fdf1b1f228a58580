/*
 * A C program built against an installed ovrin: it calls the numeric
 * routines directly (every argument by address, the name length last), reads
 * the message of a failing call from the embedded host, and evaluates a small
 * Takagi-Sugeno system through the host function evalfls and through an
 * encoded-system handle (ovrin_system.h): from flsencode's seven arrays and
 * from a JSON file.
 *
 *   cc consumer.c $(pkg-config --cflags --libs ovrin) -o consumer
 *
 * Exits 0 when every result is the expected one.
 */
#define _DEFAULT_SOURCE /* mkstemps, fdopen */
#include <math.h>
#include <stdlib.h>
#include <unistd.h>
#include <stdio.h>
#include <string.h>

#include "ovrin.h"
#include "ovrin_system.h"
#include "ovrin/host_c.h"

/* Checks count failures and carry on, so one run can report several; main turns the count into the
   exit status. */
static int failures = 0;

/* The negated <= makes NaN fail, since a comparison with NaN is false; a plain > would let it
   pass. The tolerance is absolute, not relative to want. */
static void expect_near(const char *what, double got, double want) {
  if (!(fabs(got - want) <= 1e-12)) {
    printf("FAIL %s: got %.17g, expected %.17g\n", what, got, want);
    ++failures;
  }
}

static void expect_int(const char *what, int got, int want) {
  if (got != want) {
    printf("FAIL %s: got %d, expected %d\n", what, got, want);
    ++failures;
  }
}

static void expect_text(const char *what, const char *got, const char *want) {
  if (strcmp(got, want) != 0) {
    printf("FAIL %s: got \"%s\", expected \"%s\"\n", what, got, want);
    ++failures;
  }
}

/* The one message a failing direct call raised, then clears the log. */
static void expect_message(const char *what, const char *want) {
  /* The count must be exactly 1, so a message left over from an earlier call fails here too.
     Clearing afterwards gives the next check an empty log, which the final test in main relies on. */
  expect_int(what, ovrin_host_message_count(), 1);
  expect_text(what, ovrin_host_message(0), want);
  ovrin_host_clear_messages();
}

static void shapes(void) {
  const double x[5] = {0.0, 0.5, 1.0, 1.5, 2.0};
  const double tri[3] = {0.0, 1.0, 2.0};
  const double want[5] = {0.0, 0.5, 1.0, 0.5, 0.0};
  const double gauss[2] = {0.0, 1.0};
  const double bad[3] = {1.0, 1.0, 2.0};
  /* The start values -1 for y and ierr are not expected results, so a routine that leaves them
     unwritten is noticed. */
  double y[5] = {-1.0, -1.0, -1.0, -1.0, -1.0};
  int m = 5, n = 1, ierr = -1, i;

  trimf_(x, &m, &n, tri, y, &ierr);
  expect_int("trimf ierr", ierr, 0);
  for (i = 0; i < 5; ++i) expect_near("trimf grade", y[i], want[i]);

  m = 1;
  /* With m = 1 one sample is read, starting at x[2] = 1.0. For centre 0 and width 1 the exponent
     is -((1 - 0) / 1)^2 = -1, without the factor 1/2 of the statistical form. */
  gaussmf_(&x[2], &m, &n, gauss, y, &ierr);
  expect_int("gaussmf ierr", ierr, 0);
  expect_near("gaussmf at 1", y[0], exp(-1.0));

  /* Invalid parameters: ierr = 1, y untouched, one coded message. */
  y[0] = 42.0;
  trimf_(x, &m, &n, bad, y, &ierr);
  expect_int("trimf [1 1 2] ierr", ierr, 1);
  expect_near("trimf [1 1 2] leaves y", y[0], 42.0);
  {
    /* A copy into a short buffer is cut, NUL-terminated, and gives the full length. */
    char shortened[8];
    /* Eight bytes hold the 7 letters of "Invalid" and the NUL. The returned full length tells a
       caller how large a buffer to provide. This block must run before expect_message, which
       clears the log. */
    expect_int("copied message length", ovrin_host_copy_message(0, shortened, sizeof shortened),
               (int)strlen("Invalid parameters, trimf need [a,b,c] with a<b<c."));
    expect_text("copied message", shortened, "Invalid");
    expect_int("copy of a missing message", ovrin_host_copy_message(1, shortened, sizeof shortened),
               -1);
    expect_text("copy of a missing message", shortened, "");
  }
  expect_message("trimf [1 1 2] message", "Invalid parameters, trimf need [a,b,c] with a<b<c.");
}

static void tnorms(void) {
  /* Two rows [0.2 0.5 0.9] and [0.3 1 0.6], column-major. */
  const double grades[6] = {0.2, 0.3, 0.5, 1.0, 0.9, 0.6};
  const double none[1] = {0.0};
  double y[2];
  int m = 2, n = 3, np = 0, ierr = -1;

  /* With np = 0 there are no class parameters; none merely fills the pointer argument. y receives
     one result per row, folded over the three columns: min(0.2, 0.5, 0.9) = 0.2. */
  ctnorm_("min", grades, &m, &n, none, &np, y, &ierr, strlen("min"));
  expect_int("ctnorm min ierr", ierr, 0);
  expect_near("ctnorm min row 1", y[0], 0.2);
  expect_near("ctnorm min row 2", y[1], 0.3);

  ctnorm_("aprod", grades, &m, &n, none, &np, y, &ierr, strlen("aprod"));
  /* 0.2 * 0.5 * 0.9 = 0.09. A row-major reading would multiply 0.2, 0.3 and 0.5 instead and give
     0.03, so this also checks the storage order. */
  expect_near("ctnorm aprod row 1", y[0], 0.2 * 0.5 * 0.9);
  expect_near("ctnorm aprod row 2", y[1], 0.3 * 1.0 * 0.6);

  ctnorm_("product", grades, &m, &n, none, &np, y, &ierr, strlen("product"));
  expect_int("ctnorm unknown ierr", ierr, 1);
  expect_message("ctnorm unknown message", "Unknow t-norm class.");
}

static void defuzzification(void) {
  const double x[3] = {5.0, 7.0, 9.0};
  const double mu[3] = {0.2, 0.5, 0.5};
  const double zero[3] = {0.0, 0.0, 0.0};
  double crisp = 0.0;
  int n = 3, ierr = -1;

  defuzzm_("centroide", x, &n, mu, &crisp, &ierr, strlen("centroide"));
  expect_int("centroide ierr", ierr, 0);
  /* (5 * 0.2 + 7 * 0.5 + 9 * 0.5) / (0.2 + 0.5 + 0.5) = 9 / 1.2 = 7.5. */
  expect_near("centroide", crisp, 7.5);
  defuzzm_("mom", x, &n, mu, &crisp, &ierr, strlen("mom"));
  /* The highest grade, 0.5, is reached at 7 and 9, whose mean is 8. */
  expect_near("mom", crisp, 8.0);

  defuzzm_("centroide", x, &n, zero, &crisp, &ierr, strlen("centroide"));
  expect_int("centroide of zero ierr", ierr, 1);
  expect_message("centroide of zero message", "Total area is cero.");
}

/* ---- evalfls through the embedded host ---------------------------------- */

/* Every value built here, freed at the end (builders copy their items). */
static ovrin_host_value *built[64];
static int nbuilt = 0;

/* Records v for the later release and hands it on, so builder calls can be nested. A NULL or a
   full array counts as a failure, but v is still returned and the build goes on. */
static ovrin_host_value *keep(ovrin_host_value *v) {
  if (v == NULL || nbuilt == 64) {
    printf("FAIL building a host value\n");
    ++failures;
  }
  if (nbuilt < 64) built[nbuilt++] = v;
  return v;
}

static ovrin_host_value *real(int rows, int cols, const double *data) {
  return keep(ovrin_host_real(rows, cols, data));
}

static ovrin_host_value *text(const char *s) { return keep(ovrin_host_string(s)); }

static ovrin_host_value *membership(const char *type, int count, const double *par) {
  const char *names[2] = {"type", "par"};
  ovrin_host_value *values[2];
  values[0] = text(type);
  values[1] = real(1, count, par);
  return keep(ovrin_host_typed_list("mf", 2, names, values));
}

/* mf1 and mf2 become terms 1 and 2, the numbers the rules refer to, so their order matters. */
static ovrin_host_value *variable(ovrin_host_value *mf1, ovrin_host_value *mf2,
                                  const double *range) {
  const char *names[2] = {"mf", "range"};
  ovrin_host_value *mfs[2];
  ovrin_host_value *values[2];
  mfs[0] = mf1;
  mfs[1] = mf2;
  values[0] = keep(ovrin_host_list(2, mfs));
  values[1] = real(1, 2, range);
  return keep(ovrin_host_typed_list("var", 2, names, values));
}

/* One input on [0, 1] with "low" = trimf [-1 0 1] and "high" = trimf [0 1 2];
 * rules: low -> 1, high -> 3 (constants), weighted average. At x the output
 * is (1 - x) * 1 + x * 3. */
static ovrin_host_value *two_rule_system(void) {
  /* On [0, 1] the two grades are 1 - x and x. They sum to 1, so the weighted average reduces to
     the formula above. */
  const double low[3] = {-1.0, 0.0, 1.0}, high[3] = {0.0, 1.0, 2.0};
  const double one[1] = {1.0}, three[1] = {3.0};
  const double unit[2] = {0.0, 1.0}, out_range[2] = {0.0, 4.0};
  /* Rules [1 1 1 1; 2 2 1 1]: input term, output term, AND, weight. */
  const double rules[8] = {1.0, 2.0, 1.0, 2.0, 1.0, 1.0, 1.0, 1.0};
  const char *names[9] = {"type", "SNorm", "TNorm", "Comp", "defuzzMethod",
                          "input", "output", "rule", "name"};
  ovrin_host_value *input, *output, *values[9];

  input = variable(membership("trimf", 3, low), membership("trimf", 3, high), unit);
  output = variable(membership("constant", 1, one), membership("constant", 1, three),
                    out_range);
  values[0] = text("ts");
  values[1] = text("max");
  values[2] = text("min");
  values[3] = text("one");
  values[4] = text("waver");
  values[5] = keep(ovrin_host_list(1, &input));
  values[6] = keep(ovrin_host_list(1, &output));
  /* The matrix is stored by columns: the first 1, 2 are the input terms of both rules, the next 1,
     2 their output terms, then come the connectives and the weights. */
  values[7] = real(2, 4, rules);
  values[8] = text("two rules");
  return keep(ovrin_host_typed_list("fls", 9, names, values));
}

static void evalfls(void) {
  const double samples[2] = {0.25, 0.75};
  const double wide[4] = {0.25, 0.75, 0.0, 0.0};
  ovrin_host_value *args[2];
  ovrin_host_result *r;
  const double *data = NULL;
  int rows = 0, cols = 0;

  args[0] = real(2, 1, samples);
  args[1] = two_rule_system();
  /* The last argument asks for two outputs: index 0 is the system's result, index 1 the firing
     strengths. */
  r = ovrin_host_call(libovrin_, "evalfls", 2, args, 2);
  if (!ovrin_host_result_ok(r)) {
    printf("FAIL evalfls: %s\n", ovrin_host_result_message(r, 0));
    ++failures;
  } else {
    expect_int("evalfls outputs", ovrin_host_result_real(r, 0, &rows, &cols, &data), 0);
    expect_int("evalfls output rows", rows, 2);
    expect_int("evalfls output cols", cols, 1);
    if (rows == 2 && cols == 1) {
      /* At 0.25 the strengths are 0.75 and 0.25: 0.75 * 1 + 0.25 * 3 = 1.5. At 0.75 they swap:
         0.25 * 1 + 0.75 * 3 = 2.5. */
      expect_near("evalfls at 0.25", data[0], 1.5);
      expect_near("evalfls at 0.75", data[1], 2.5);
    }
    expect_int("firing strengths", ovrin_host_result_real(r, 1, &rows, &cols, &data), 0);
    if (rows == 2 && cols == 2) {
      /* Rows are samples and columns are rules, stored by columns: data[0] is sample 1 with rule
         1, data[3] is sample 2 with rule 2. */
      expect_near("strength of rule 1 at 0.25", data[0], 0.75);
      expect_near("strength of rule 2 at 0.75", data[3], 0.75);
    } else {
      printf("FAIL firing strengths: %d x %d\n", rows, cols);
      ++failures;
    }
  }
  ovrin_host_free_result(r);

  /* Two columns for a one-input system: the coded error, no output. */
  args[0] = real(2, 2, wide);
  r = ovrin_host_call(libovrin_, "evalfls", 2, args, 1);
  expect_int("evalfls of 2 columns ok", ovrin_host_result_ok(r), 0);
  expect_int("evalfls of 2 columns output", ovrin_host_result_real(r, 0, &rows, &cols, &data), -1);
  expect_int("evalfls of 2 columns messages", ovrin_host_result_message_count(r), 1);
  expect_text("evalfls of 2 columns message", ovrin_host_result_message(r, 0),
              "Invalid size of input.");
  ovrin_host_free_result(r);

  /* An unknown function is the host's refusal; bad arguments give NULL. */
  r = ovrin_host_call(libovrin_, "evalfl", 2, args, 1);
  expect_int("unknown function ok", ovrin_host_result_ok(r), 0);
  expect_int("unknown function messages", ovrin_host_result_message_count(r), 1);
  ovrin_host_free_result(r);
  /* These calls bypass keep, because NULL is the expected answer here and keep would count it as a
     failure. */
  expect_int("call without entry", ovrin_host_call(NULL, "evalfls", 2, args, 1) == NULL, 1);
  expect_int("matrix without data", ovrin_host_real(2, 2, NULL) == NULL, 1);
  expect_int("matrix of negative size", ovrin_host_real(-1, 2, wide) == NULL, 1);

  while (nbuilt > 0) ovrin_host_free_value(built[--nbuilt]);
}

/* ---- the encoded-system handle -------------------------------------------- */

/* The two-rule system's outputs at 0.25 and 0.75, and its firing strengths. */
static void expect_two_rule_results(const char *what, ovrin_system *s) {
  const double samples[2] = {0.25, 0.75};
  const double wide[4] = {0.25, 0.75, 0.0, 0.0};
  double y[2] = {0.0, 0.0}, w[4] = {0.0, 0.0, 0.0, 0.0};
  char why[64];
  /* handles has already counted a NULL handle as a failure, so nothing is added here. */
  if (s == NULL) return;
  expect_int(what, (int)ovrin_system_inputs(s), 1);
  expect_int(what, (int)ovrin_system_rules(s), 2);
  expect_int(what, ovrin_system_type(s), 1);
  expect_int(what, ovrin_system_evaluate(s, samples, 2, 1, NULL, 0, 0, y, w, why, sizeof why), 0);
  expect_near(what, y[0], 1.5);
  expect_near(what, y[1], 2.5);
  expect_near(what, w[0], 0.75);
  expect_near(what, w[3], 0.75);
  /* Two columns for a one-input system: evalfls's message. */
  expect_int(what, ovrin_system_evaluate(s, wide, 2, 2, NULL, 0, 1, y, NULL, why, sizeof why), 1);
  expect_text(what, why, "Invalid size of input.");
}

static void handles(void) {
  /* Describes the same system as two_rule_system, so both handles are checked against the same
     numbers. Here the rules are written row by row, unlike the column order of the matrix. */
  static const char json[] =
      "{\"type\": \"ts\", \"SNorm\": \"max\", \"TNorm\": \"min\", \"Comp\": \"one\",\n"
      " \"defuzzMethod\": \"waver\",\n"
      " \"input\": [{\"name\": \"x\", \"range\": [0, 1], \"mf\": [\n"
      "   {\"name\": \"low\", \"type\": \"trimf\", \"par\": [-1, 0, 1]},\n"
      "   {\"name\": \"high\", \"type\": \"trimf\", \"par\": [0, 1, 2]}]}],\n"
      " \"output\": [{\"name\": \"y\", \"range\": [0, 4], \"mf\": [\n"
      "   {\"name\": \"one\", \"type\": \"constant\", \"par\": [1]},\n"
      "   {\"name\": \"three\", \"type\": \"constant\", \"par\": [3]}]}],\n"
      " \"rule\": [[1, 1, 1, 1], [2, 2, 1, 1]]}\n";
  const double *arrays[7];
  int rows[7], cols[7], j, ok = 1;
  /* An array rather than a pointer to a literal, because mkstemps writes the chosen name over the
     X characters. */
  char path[] = "/tmp/ovrin_consumer_XXXXXX.json";
  char why[128];
  ovrin_host_value *args[1];
  ovrin_host_result *r;
  ovrin_system *s;
  FILE *f;
  int fd;

  /* From flsencode's seven arrays. */
  args[0] = two_rule_system();
  r = ovrin_host_call(libovrin_, "flsencode", 1, args, 7);
  /* The chain stops fetching at the first failure, which leaves later entries of rows, cols and
     arrays unset; they are used only when ok holds. */
  for (j = 0; j < 7; ++j) ok = ok && ovrin_host_result_real(r, j, &rows[j], &cols[j], &arrays[j]) == 0;
  expect_int("flsencode for the handle", ok, 1);
  /* rule_codes has one column per input and output plus one more, as the weights have their own
     array. Here that is 3 columns, so 3 - 1 - 1 = 1 input. */
  if (ok) {
    /* nrules: rows of rule_weights; nout: rows of output_ranges; nin: the
     * columns of rule_codes left. */
    s = ovrin_system_from_arrays(arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                                 arrays[5], arrays[6], cols[3] - rows[4] - 1, rows[4], rows[2],
                                 why, sizeof why);
    if (s == NULL) {
      printf("FAIL handle from arrays: %s\n", why);
      ++failures;
    }
    expect_two_rule_results("handle from arrays", s);
    ovrin_system_free(s);
    /* No rule: refused, with the reason cut to the buffer. */
    expect_int("no rules", ovrin_system_from_arrays(arrays[0], arrays[1], arrays[2], arrays[3],
                                                    arrays[4], arrays[5], arrays[6], 1, 1, 0,
                                                    why, 4) == NULL, 1);
    /* The call was told the buffer has 4 bytes, which leaves room for 3 letters and the NUL. */
    expect_text("no rules, cut", why, "the");
  }
  ovrin_host_free_result(r);

  /* From a JSON file. */
  fd = mkstemps(path, 5);
  f = fd < 0 ? NULL : fdopen(fd, "w");
  /* fputs may just fill a buffer, so a write error can first appear at fclose. Closing here also
     puts the text in the file before it is read back below. */
  if (f == NULL || fputs(json, f) < 0 || fclose(f) != 0) {
    printf("FAIL writing %s\n", path);
    ++failures;
    return;
  }
  s = ovrin_system_from_file(path, why, sizeof why);
  if (s == NULL) {
    printf("FAIL handle from %s: %s\n", path, why);
    ++failures;
  }
  expect_two_rule_results("handle from a file", s);
  ovrin_system_free(s);
  remove(path);
  expect_int("missing file", ovrin_system_from_file("/nonexistent/x.json", why, sizeof why) == NULL, 1);
  expect_text("missing file", why, "/nonexistent/x.json: cannot be opened");
}

int main(void) {
  shapes();
  tnorms();
  defuzzification();
  evalfls();
  handles();
  /* expect_message has cleared the messages of the direct calls, and failing host calls report
     through their own results, so the log must be empty by now. */
  if (ovrin_host_message_count() != 0) {
    printf("FAIL unexpected message: %s\n", ovrin_host_message(0));
    ++failures;
  }
  if (failures == 0) printf("C consumer: all results as expected\n");
  return failures == 0 ? 0 : 1;
}
