/*
 * C interface of the embedded host, for C and Fortran programs that call the
 * numeric routines of libovrin directly: it gives back the messages that the
 * routines raised, oldest first.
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

/* Number of messages raised since the log was last cleared. */
OVRIN_HOST_C_API int ovrin_host_message_count(void);
/* Text of message i (from 0), NUL-terminated; "" when i is out of range.
 * Valid until the log is cleared. */
OVRIN_HOST_C_API const char *ovrin_host_message(int i);
/* Error number of message i (999 coded and gateway, 9999 direct). */
OVRIN_HOST_C_API int ovrin_host_message_number(int i);
OVRIN_HOST_C_API void ovrin_host_clear_messages(void);

#ifdef __cplusplus
}
#endif

#endif
