// Code point classification shared by the UTF-16 and UTF-8 helpers. Including this header
// gives both utf16.h and utf8.h. Everything here is a macro so that C and C++ callers use
// the same definitions and nothing needs exporting.
#ifndef UTF_H
#define UTF_H

#include "umachine.h"

/** The largest code point. */
#define UCHAR_MAX_VALUE 0x10ffff
/** U+FFFD REPLACEMENT CHARACTER, the substitute for ill-formed input. */
#define U_REPLACEMENT_CHAR 0xfffd

/** c is a surrogate code point (U+D800..U+DFFF), paired or not. */
#define U_IS_SURROGATE(c) (((c) & 0xfffff800) == 0xd800)
/** For a surrogate c: true when it is a lead (high) surrogate. */
#define U_IS_SURROGATE_LEAD(c) (((c) & 0x400) == 0)
/** c is in the Basic Multilingual Plane (0..U+FFFF). */
#define U_IS_BMP(c) ((uint32_t)(c) <= 0xffff)
/** c is a supplementary code point (U+10000..U+10FFFF). */
#define U_IS_SUPPLEMENTARY(c) ((uint32_t)((c) - 0x10000) <= 0xfffff)
/** c is a Unicode scalar value: 0..U+10FFFF except the surrogates. */
#define U_IS_SCALAR_VALUE(c) \
    ((uint32_t)(c) < 0xd800 || (0xdfff < (c) && (c) <= UCHAR_MAX_VALUE))
/** c is one of the 66 noncharacters (U+FDD0..U+FDEF and the last two of each plane). */
#define U_IS_UNICODE_NONCHAR(c) \
    ((c) >= 0xfdd0 && ((c) <= 0xfdef || ((c) & 0xfffe) == 0xfffe) && (c) <= UCHAR_MAX_VALUE)
/** c may stand in interchanged text: a scalar value that is not a noncharacter. */
#define U_IS_UNICODE_CHAR(c) (U_IS_SCALAR_VALUE(c) && !U_IS_UNICODE_NONCHAR(c))

#include "utf16.h"
#include "utf8.h"

#endif
