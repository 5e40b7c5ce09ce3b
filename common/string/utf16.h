// UTF-16 code-unit macros. Arguments are evaluated more than once: pass plain variables.
//
// Conventions: s is a UChar array, i an int32_t index variable that the macro advances,
// start the lowest index a backward step may reach, length the end of the text (or a
// negative value for NUL-terminated text, where the NUL acts as the end for pair checks).
// The "safe" forms never read outside [start, length) and deliver an unpaired surrogate as
// the code point of that surrogate: they never fail and never merge units across a gap.
// The _UNSAFE forms assume well-formed text and stay inside it only when it is.
#ifndef UTF16_H
#define UTF16_H

#include "utf.h"

#define U16_IS_SINGLE(c) !U_IS_SURROGATE(c)
#define U16_IS_LEAD(c) (((c) & 0xfffffc00) == 0xd800)
#define U16_IS_TRAIL(c) (((c) & 0xfffffc00) == 0xdc00)
#define U16_IS_SURROGATE(c) U_IS_SURROGATE(c)
#define U16_IS_SURROGATE_LEAD(c) (((c) & 0x400) == 0)
#define U16_IS_SURROGATE_TRAIL(c) (((c) & 0x400) != 0)

/** Subtracted after (lead << 10) + trail to give the code point. */
#define U16_SURROGATE_OFFSET ((0xd800 << 10UL) + 0xdc00 - 0x10000)
/** The code point of a surrogate pair (no check that they are one). */
#define U16_GET_SUPPLEMENTARY(lead, trail) \
    (((UChar32)(lead) << 10UL) + (UChar32)(trail) - U16_SURROGATE_OFFSET)
/** The lead surrogate of a supplementary code point. */
#define U16_LEAD(supplementary) (UChar)(((supplementary) >> 10) + 0xd7c0)
/** The trail surrogate of a supplementary code point. */
#define U16_TRAIL(supplementary) (UChar)(((supplementary) & 0x3ff) | 0xdc00)
/** Units needed for c: 1 for BMP, 2 for supplementary (no validity check). */
#define U16_LENGTH(c) ((uint32_t)(c) <= 0xffff ? 1 : 2)
#define U16_MAX_LENGTH 2

/** c := the code point containing s[i], not moving i (start <= i < length). */
#define U16_GET(s, start, i, length, c)                                                \
    do {                                                                               \
        (c) = (s)[i];                                                                  \
        if (U16_IS_SURROGATE(c)) {                                                     \
            uint16_t u16get_other_;                                                    \
            if (U16_IS_SURROGATE_LEAD(c)) {                                            \
                if ((i) + 1 != (length) && U16_IS_TRAIL(u16get_other_ = (s)[(i) + 1])) \
                    (c) = U16_GET_SUPPLEMENTARY((c), u16get_other_);                   \
            } else {                                                                   \
                if ((i) > (start) && U16_IS_LEAD(u16get_other_ = (s)[(i) - 1]))        \
                    (c) = U16_GET_SUPPLEMENTARY(u16get_other_, (c));                   \
            }                                                                          \
        }                                                                              \
    } while (0)

/** c := the code point at s[i]; i moves past it (i < length). A lone surrogate is itself. */
#define U16_NEXT(s, i, length, c)                                          \
    do {                                                                   \
        (c) = (s)[(i)++];                                                  \
        if (U16_IS_LEAD(c)) {                                              \
            uint16_t u16next_trail_;                                       \
            if ((i) != (length) && U16_IS_TRAIL(u16next_trail_ = (s)[i])) { \
                ++(i);                                                     \
                (c) = U16_GET_SUPPLEMENTARY((c), u16next_trail_);          \
            }                                                              \
        }                                                                  \
    } while (0)

#define U16_NEXT_UNSAFE(s, i, c)                                      \
    do {                                                              \
        (c) = (s)[(i)++];                                             \
        if (U16_IS_LEAD(c)) (c) = U16_GET_SUPPLEMENTARY((c), (s)[(i)++]); \
    } while (0)

/** Writes c at s[i] and advances i; c must be a valid code point with room for it. */
#define U16_APPEND_UNSAFE(s, i, c)                    \
    do {                                              \
        if ((uint32_t)(c) <= 0xffff) {                \
            (s)[(i)++] = (uint16_t)(c);               \
        } else {                                      \
            (s)[(i)++] = (uint16_t)(((c) >> 10) + 0xd7c0); \
            (s)[(i)++] = (uint16_t)(((c) & 0x3ff) | 0xdc00); \
        }                                             \
    } while (0)

/**
 * Writes c at s[i] when it fits before capacity and advances i. A code point above U+10FFFF,
 * a negative one, or one that does not fit sets isError to true and writes nothing.
 * A surrogate code point is written as the single unit it is.
 */
#define U16_APPEND(s, i, capacity, c, isError)                                     \
    do {                                                                           \
        if ((uint32_t)(c) <= 0xffff && (i) < (capacity)) {                         \
            (s)[(i)++] = (uint16_t)(c);                                            \
        } else if ((uint32_t)(c) <= 0x10ffff && (i) + 1 < (capacity)) {            \
            (s)[(i)++] = (uint16_t)(((c) >> 10) + 0xd7c0);                         \
            (s)[(i)++] = (uint16_t)(((c) & 0x3ff) | 0xdc00);                       \
        } else {                                                                   \
            (isError) = 1;                                                         \
        }                                                                          \
    } while (0)

/** Moves i past one code point (i < length). */
#define U16_FWD_1(s, i, length)                                                  \
    do {                                                                         \
        if (U16_IS_LEAD((s)[(i)++]) && (i) != (length) && U16_IS_TRAIL((s)[i])) \
            ++(i);                                                               \
    } while (0)

#define U16_FWD_1_UNSAFE(s, i)                 \
    do {                                       \
        if (U16_IS_LEAD((s)[(i)++])) ++(i);    \
    } while (0)

/** Moves i forward over n code points, stopping at length (or a NUL when length < 0). */
#define U16_FWD_N(s, i, length, n)                                         \
    do {                                                                   \
        int32_t u16fwdn_n_ = (n);                                          \
        while (u16fwdn_n_ > 0 && ((i) < (length) || ((length) < 0 && (s)[i] != 0))) { \
            U16_FWD_1(s, i, length);                                       \
            --u16fwdn_n_;                                                  \
        }                                                                  \
    } while (0)

/** Moves i back over one code point (start < i). */
#define U16_BACK_1(s, start, i)                                                  \
    do {                                                                         \
        if (U16_IS_TRAIL((s)[--(i)]) && (i) > (start) && U16_IS_LEAD((s)[(i) - 1])) \
            --(i);                                                               \
    } while (0)

#define U16_BACK_1_UNSAFE(s, i)                 \
    do {                                        \
        if (U16_IS_TRAIL((s)[--(i)])) --(i);    \
    } while (0)

/** Moves i back over n code points, stopping at start. */
#define U16_BACK_N(s, start, i, n)                       \
    do {                                                 \
        int32_t u16backn_n_ = (n);                       \
        while (u16backn_n_ > 0 && (i) > (start)) {       \
            U16_BACK_1(s, start, i);                     \
            --u16backn_n_;                               \
        }                                                \
    } while (0)

/** c := the code point before s[i]; i moves to its start (start < i). */
#define U16_PREV(s, start, i, c)                                               \
    do {                                                                       \
        (c) = (s)[--(i)];                                                      \
        if (U16_IS_TRAIL(c)) {                                                 \
            uint16_t u16prev_lead_;                                            \
            if ((i) > (start) && U16_IS_LEAD(u16prev_lead_ = (s)[(i) - 1])) {  \
                --(i);                                                         \
                (c) = U16_GET_SUPPLEMENTARY(u16prev_lead_, (c));               \
            }                                                                  \
        }                                                                      \
    } while (0)

#define U16_PREV_UNSAFE(s, i, c)                                          \
    do {                                                                  \
        (c) = (s)[--(i)];                                                 \
        if (U16_IS_TRAIL(c)) {                                            \
            --(i);                                                        \
            (c) = U16_GET_SUPPLEMENTARY((s)[i], (c));                     \
        }                                                                 \
    } while (0)

/** Moves i back to the start of the code point that contains s[i] (start <= i). */
#define U16_SET_CP_START(s, start, i)                                        \
    do {                                                                     \
        if (U16_IS_TRAIL((s)[i]) && (i) > (start) && U16_IS_LEAD((s)[(i) - 1])) \
            --(i);                                                           \
    } while (0)

/**
 * Moves i forward to a code point boundary when it sits between the units of a pair
 * (start < i <= length; for length < 0 the text must be NUL-terminated).
 */
#define U16_SET_CP_LIMIT(s, start, i, length)                                    \
    do {                                                                         \
        if ((start) < (i) && ((i) < (length) || (length) < 0) &&                 \
            U16_IS_LEAD((s)[(i) - 1]) && U16_IS_TRAIL((s)[i]))                   \
            ++(i);                                                               \
    } while (0)

#endif
