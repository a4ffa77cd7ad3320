/* See iconv.h. Errors follow POSIX: E2BIG when the output is full, EILSEQ on a sequence that is
 * not valid in the source encoding or has no place in the target one, EINVAL on a sequence cut
 * short at the end of the input. Both pointers and counts stop after the last whole character. */
#include "iconv.h"

#include <ctype.h>
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

/* ENC_UNKNOWN only marks a failed name lookup; iconv_open refuses it, so a descriptor never holds
   it. */
enum encoding { ENC_UNKNOWN, ENC_UTF8, ENC_UTF16LE, ENC_UTF32LE, ENC_LATIN1 };

struct zarn_iconv {
    enum encoding to, from;
};

static int same_name(const char* a, const char* b) {
    /* Case and the dashes and underscores do not count: "utf8" is "UTF-8". */
    for (;;) {
        while (*a == '-' || *a == '_')
            ++a;
        while (*b == '-' || *b == '_')
            ++b;
        /* Tested after the skipping, so trailing dashes do not count either. Both names must end
           together: "UTF-16" runs out before "UTF-16LE" and does not match, which leaves UTF-16
           without a byte order unknown. */
        if (!*a || !*b) return !*a && !*b;
        /* The casts keep bytes above 0x7F from reaching toupper as negative values, for which it
           is undefined. */
        if (toupper((unsigned char)*a) != toupper((unsigned char)*b)) return 0;
        ++a;
        ++b;
    }
}

static enum encoding encoding_named(const char* name) {
    if (same_name(name, "UTF-8")) return ENC_UTF8;
    if (same_name(name, "UTF-16LE")) return ENC_UTF16LE;
    if (same_name(name, "UTF-32LE")) return ENC_UTF32LE;
    if (same_name(name, "LATIN1") || same_name(name, "ISO-8859-1")) return ENC_LATIN1;
    return ENC_UNKNOWN;
}

iconv_t iconv_open(const char* to, const char* from) {
    struct zarn_iconv* cd;
    enum encoding t = encoding_named(to), f = encoding_named(from);
    if (t == ENC_UNKNOWN || f == ENC_UNKNOWN) {
        errno = EINVAL;
        /* POSIX signals failure with this value, not with a null pointer, so callers must compare
           against it. */
        return (iconv_t)-1;
    }
    cd = (struct zarn_iconv*)malloc(sizeof *cd);
    if (!cd) {
        errno = ENOMEM;
        return (iconv_t)-1;
    }
    cd->to = t;
    cd->from = f;
    return cd;
}

int iconv_close(iconv_t cd) {
    free(cd);
    return 0;
}

/* Reads one character: its length in bytes, 0 when the input is cut short, -1 when invalid. */
static int decode(enum encoding enc, const unsigned char* s, size_t n, uint32_t* c) {
    /* A failed read may still have written a partial or refused value to *c; it means something
       only when the result is positive. */
    switch (enc) {
        case ENC_LATIN1:
            if (n < 1) return 0;
            *c = s[0];
            return 1;
        case ENC_UTF32LE:
            if (n < 4) return 0;
            *c = (uint32_t)s[0] | (uint32_t)s[1] << 8 | (uint32_t)s[2] << 16 | (uint32_t)s[3] << 24;
            /* Surrogates are halves of UTF-16 pairs, not characters, so they are refused here as
               in the UTF-8 branch. */
            return (*c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) ? -1 : 4;
        case ENC_UTF16LE: {
            uint32_t hi, lo;
            if (n < 2) return 0;
            hi = (uint32_t)s[0] | (uint32_t)s[1] << 8;
            /* A pair cannot start with its low half, so two bytes are enough to call this invalid
               rather than cut short. */
            if (hi >= 0xDC00 && hi <= 0xDFFF) return -1;
            if (hi < 0xD800 || hi > 0xDBFF) {
                *c = hi;
                return 2;
            }
            if (n < 4) return 0;
            /* The bytes 3D D8 00 DE give hi 0xD83D and lo 0xDE00, hence 0x10000 + (0x3D << 10) +
               0x200 = 0x1F600. */
            lo = (uint32_t)s[2] | (uint32_t)s[3] << 8;
            if (lo < 0xDC00 || lo > 0xDFFF) return -1;
            *c = 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
            return 4;
        }
        case ENC_UTF8: {
            int len, i;
            uint32_t min;
            if (n < 1) return 0;
            if (s[0] < 0x80) {
                *c = s[0];
                return 1;
            }
            if ((s[0] & 0xE0) == 0xC0) {
                len = 2;
                min = 0x80;
                *c = s[0] & 0x1F;
            } else if ((s[0] & 0xF0) == 0xE0) {
                len = 3;
                min = 0x800;
                *c = s[0] & 0x0F;
            } else if ((s[0] & 0xF8) == 0xF0) {
                len = 4;
                min = 0x10000;
                *c = s[0] & 0x07;
            } else
                return -1;
            for (i = 1; i < len; ++i) {
                /* Length and validity are checked byte by byte, so a wrong byte wins over a
                   missing one: E2 28 is invalid, while E2 82 is only cut short. With AC added, the
                   value grows from 2 to 0x82 to 0x20AC. */
                if ((size_t)i >= n) return 0;
                if ((s[i] & 0xC0) != 0x80) return -1;
                *c = *c << 6 | (s[i] & 0x3F);
            }
            /* min is the smallest value that needs this length, which refuses overlong forms: C0
               80 decodes to 0, below 0x80. */
            if (*c < min || *c > 0x10FFFF || (*c >= 0xD800 && *c <= 0xDFFF)) return -1;
            return len;
        }
        default:
            return -1;
    }
}

/* Writes one character: its length in bytes, 0 when it does not fit, -1 when the target
 * encoding has no place for it. */
static int encode(enum encoding enc, uint32_t c, unsigned char* d, size_t n) {
    /* Relies on decode having refused surrogates and values above 0x10FFFF, and does not check
       again. Room is checked before the first byte is written, so a character is never left half
       written. */
    switch (enc) {
        case ENC_LATIN1:
            /* Comes before the room check, so a character Latin-1 lacks is reported as such even
               when the output is full. */
            if (c > 0xFF) return -1;
            if (n < 1) return 0;
            d[0] = (unsigned char)c;
            return 1;
        case ENC_UTF32LE:
            if (n < 4) return 0;
            d[0] = c & 0xFF;
            d[1] = c >> 8 & 0xFF;
            d[2] = c >> 16 & 0xFF;
            d[3] = c >> 24;
            return 4;
        case ENC_UTF16LE:
            if (c < 0x10000) {
                if (n < 2) return 0;
                d[0] = c & 0xFF;
                d[1] = c >> 8;
                return 2;
            } else {
                /* The reverse of decode: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
                   give 0xD83D and lower ten bits 0x200 give 0xDE00. */
                uint32_t hi = 0xD800 + ((c - 0x10000) >> 10), lo = 0xDC00 + ((c - 0x10000) & 0x3FF);
                if (n < 4) return 0;
                d[0] = hi & 0xFF;
                d[1] = hi >> 8;
                d[2] = lo & 0xFF;
                d[3] = lo >> 8;
                return 4;
            }
        case ENC_UTF8:
            if (c < 0x80) {
                if (n < 1) return 0;
                d[0] = (unsigned char)c;
                return 1;
            }
            if (c < 0x800) {
                if (n < 2) return 0;
                /* For 0xE9, the upper bits 3 give C3 and the lower six bits 0x29 give A9. */
                d[0] = 0xC0 | c >> 6;
                d[1] = 0x80 | (c & 0x3F);
                return 2;
            }
            if (c < 0x10000) {
                if (n < 3) return 0;
                d[0] = 0xE0 | c >> 12;
                d[1] = 0x80 | (c >> 6 & 0x3F);
                d[2] = 0x80 | (c & 0x3F);
                return 3;
            }
            if (n < 4) return 0;
            d[0] = 0xF0 | c >> 18;
            d[1] = 0x80 | (c >> 12 & 0x3F);
            d[2] = 0x80 | (c >> 6 & 0x3F);
            d[3] = 0x80 | (c & 0x3F);
            return 4;
        default:
            return -1;
    }
}

/* Byte order marks get no special treatment: U+FEFF converts like any other character, and none is
   added to the output. */
size_t iconv(iconv_t cd, char** in, size_t* in_left, char** out, size_t* out_left) {
    if (!in || !*in) return 0; /* no shift state to reset or flush */
    while (*in_left > 0) {
        uint32_t c = 0;
        int r = decode(cd->from, (const unsigned char*)*in, *in_left, &c), w;
        if (r <= 0) {
            errno = r == 0 ? EINVAL : EILSEQ;
            return (size_t)-1;
        }
        /* Nothing advances until this succeeds too, so after E2BIG the caller can supply more room
           and call again with the same pointers, resuming at the character that did not fit. */
        w = encode(cd->to, c, (unsigned char*)*out, *out_left);
        if (w <= 0) {
            errno = w == 0 ? E2BIG : EILSEQ;
            return (size_t)-1;
        }
        *in += r;
        *in_left -= (size_t)r;
        *out += w;
        *out_left -= (size_t)w;
    }
    /* POSIX counts inexact conversions here; there are none, since a character without a place in
       the target stops the call instead of being replaced. */
    return 0;
}
