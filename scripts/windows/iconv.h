/* The few conversions libuemf asks of iconv (UTF-8, UTF-16LE, UTF-32LE and Latin-1, in any
 * direction), for the Windows build where the C library has no iconv. */
#ifndef ZARN_WINDOWS_ICONV_H
#define ZARN_WINDOWS_ICONV_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zarn_iconv* iconv_t;

iconv_t iconv_open(const char* to, const char* from);
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
