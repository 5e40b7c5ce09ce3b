// Backward and boundary steps over UTF-8 that agree exactly with the forward decoder of utf8.h
// (U8_NEXT_OR_FFFD: each maximal ill-formed subpart is one U+FFFD). Internal to the text
// access code (UText and UCharIterator over UTF-8), which must give the same code points
// in both directions and from any seek.
//
// Why this works: a byte that is not a continuation byte (80..BF) always begins a segment
// (a character or one ill-formed subpart), because a segment holds continuation bytes only
// after its first byte. So the segment around a byte starts at the nearest preceding
// non-continuation byte within three bytes, if decoding from there reaches past the byte;
// otherwise the byte is a stray continuation byte and a segment by itself.
#ifndef UTF8SEG_H
#define UTF8SEG_H

#include "utf8.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** Start of the segment that contains s[i] (0 <= i < length). Reads only s[i-3, i+3]. */
inline int32_t utf8seg_start(const uint8_t* s, int32_t i, int32_t length) {
    if (!U8_IS_TRAIL(s[i])) return i;
    int32_t lowest = i >= 3 ? i - 3 : 0;
    for (int32_t j = i - 1; j >= lowest; --j) {
        if (!U8_IS_TRAIL(s[j])) {
            int32_t e = j;
            U8_FWD_1(s, e, length);
            return e > i ? j : i;
        }
    }
    return i;
}

/** The code point (U+FFFD for an ill-formed subpart) of the segment that ends at the
    segment boundary i (0 < i <= length); *start receives its first byte. */
inline UChar32 utf8seg_previous(const uint8_t* s, int32_t i, int32_t length, int32_t* start) {
    uint8_t b = s[i - 1];
    if (b < 0x80) {
        *start = i - 1;
        return b;
    }
    int32_t j = utf8seg_start(s, i - 1, length);
    int32_t e = j;
    UChar32 c;
    U8_NEXT_OR_FFFD(s, e, length, c);
    if (e != i) {  // i was not a boundary after all: take the last byte alone
        *start = i - 1;
        return 0xfffd;
    }
    *start = j;
    return c;
}

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
