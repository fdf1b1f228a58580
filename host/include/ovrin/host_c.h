/*
 * C interface of the embedded host, for C and Fortran programs that use
 * libovrin without Scilab.
 *
 * Messages. A numeric routine called directly (trimf_, ctnorm_, ...) that
 * fails raises one message through the host; these functions give back the
 * messages raised outside host calls, oldest first.
 *
 * Host calls. A program can also run the twenty host functions (trimf ...
 * evalfls) in-process: build the arguments as host values, call the function
 * by name with libovrin_ as the entry point, and read back the outputs as
 * real matrices, or the message that the call raised instead.
 *
 *   ovrin_host_value *args[2] = {ovrin_host_real(3, 1, x),
 *                                ovrin_host_real(1, 3, p)};
 *   ovrin_host_result *r = ovrin_host_call(libovrin_, "trimf", 2, args, 1);
 *   if (ovrin_host_result_ok(r)) ovrin_host_result_real(r, 0, &m, &n, &y);
 *   ovrin_host_free_result(r);
 *   ovrin_host_free_value(args[0]); ovrin_host_free_value(args[1]);
 *
 * Every value and result returned must be freed once by its free function
 * (NULL is accepted there). Builders copy what they are given: the items of
 * a list stay owned by the caller. Functions that return a pointer return
 * NULL when an argument is invalid or memory runs out; nothing else fails.
 * The host runs one call at a time; calls from several threads wait in turn.
 */
#ifndef OVRIN_HOST_HOST_C_H
#define OVRIN_HOST_HOST_C_H

#include <stddef.h>

#if defined(__GNUC__)
#define OVRIN_HOST_C_API __attribute__((visibility("default")))
#else
#define OVRIN_HOST_C_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Messages of direct calls ------------------------------------------- */

/* Number of messages raised since the log was last cleared. */
OVRIN_HOST_C_API int ovrin_host_message_count(void);
/* Text of message i (from 0), NUL-terminated; "" when i is out of range.
 * Valid until the log is cleared. */
OVRIN_HOST_C_API const char *ovrin_host_message(int i);
/* Error number of message i (999 coded and gateway, 9999 direct). */
OVRIN_HOST_C_API int ovrin_host_message_number(int i);
OVRIN_HOST_C_API void ovrin_host_clear_messages(void);
/* Copies the text of message i into buffer (size bytes, NUL-terminated,
 * cut short when it does not fit) and returns the full length of the text,
 * or -1 when i is out of range (buffer then holds ""). Convenient from
 * Fortran through BIND(C): print buffer(1:min(n, size - 1)). */
OVRIN_HOST_C_API int ovrin_host_copy_message(int i, char *buffer, size_t size);

/* ---- Host values ---------------------------------------------------------- */

typedef struct ovrin_host_value ovrin_host_value;

/* A rows x cols real matrix from rows*cols column-major elements (data may be
 * NULL when the matrix is empty). */
OVRIN_HOST_C_API ovrin_host_value *ovrin_host_real(int rows, int cols,
                                                   const double *data);
/* A 1 x 1 string matrix holding the NUL-terminated text. */
OVRIN_HOST_C_API ovrin_host_value *ovrin_host_string(const char *text);
/* A list of count values (copied). */
OVRIN_HOST_C_API ovrin_host_value *ovrin_host_list(int count,
                                                   ovrin_host_value *const *items);
/* A typed list of the given type with count fields: names[i] holds
 * values[i] (copied). An FLS description is a typed list. */
OVRIN_HOST_C_API ovrin_host_value *
ovrin_host_typed_list(const char *type, int count, const char *const *names,
                      ovrin_host_value *const *values);
OVRIN_HOST_C_API void ovrin_host_free_value(ovrin_host_value *value);

/* ---- Host calls ----------------------------------------------------------- */

typedef struct ovrin_host_result ovrin_host_result;

/* The library's gateway entry point: pass libovrin_ (ovrin.h). */
typedef int (*ovrin_host_entry)(void);

/* Calls the host function `name` with nargs arguments (copied) and nout
 * requested outputs (0 counts as 1). A failure of the function is not a NULL
 * result: it is a result that is not ok and holds the message. */
OVRIN_HOST_C_API ovrin_host_result *
ovrin_host_call(ovrin_host_entry entry, const char *name, int nargs,
                ovrin_host_value *const *args, int nout);
/* 1 when the call raised no message and named every requested output. */
OVRIN_HOST_C_API int ovrin_host_result_ok(const ovrin_host_result *result);
/* Output j (from 0): when it is a real matrix, stores its size and a pointer
 * to its column-major elements (valid until the result is freed) and
 * returns 0; returns -1 when output j was not named or is not real. */
OVRIN_HOST_C_API int ovrin_host_result_real(const ovrin_host_result *result,
                                            int j, int *rows, int *cols,
                                            const double **data);
/* Messages the call raised (at most one from the library), as above. */
OVRIN_HOST_C_API int
ovrin_host_result_message_count(const ovrin_host_result *result);
OVRIN_HOST_C_API const char *
ovrin_host_result_message(const ovrin_host_result *result, int i);
OVRIN_HOST_C_API int
ovrin_host_result_message_number(const ovrin_host_result *result, int i);
OVRIN_HOST_C_API void ovrin_host_free_result(ovrin_host_result *result);

#ifdef __cplusplus
}
#endif

#endif
