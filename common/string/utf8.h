// UTF-8 code-unit macros. s is a byte array (char or uint8_t), i an int32_t index variable
// that the macro advances, length the end of the text or a negative value for
// NUL-terminated text (a NUL is never a continuation byte, so decoding stops there).
//
// Ill-formed input, decoded by U8_NEXT, follows the "maximal subpart" practice: at an
// ill-formed position the longest prefix of a well-formed sequence is consumed as one
// error (so "E2 82" followed by "41" is one error, then 'A'), and a byte that can begin no
// sequence (80..BF alone, C0, C1, F5..FF) is one error by itself. Well-formed sequences:
//   00..7F | C2..DF 80..BF | E0 A0..BF 80..BF | E1..EC,EE..EF 80..BF 80..BF |
//   ED 80..9F 80..BF | F0 90..BF 80..BF 80..BF | F1..F3 80..BF{3} | F4 80..8F 80..BF 80..BF
// so surrogates (ED A0..BF ..), overlong forms and values above U+10FFFF are all errors.
// U8_NEXT gives a negative value (U_SENTINEL) for an error; U8_NEXT_OR_FFFD gives U+FFFD.
#ifndef UTF8_H
#define UTF8_H

#include "utf.h"

#define U8_IS_SINGLE(c) (((c) & 0x80) == 0)
/** c can begin a well-formed multi-byte sequence (C2..F4). */
#define U8_IS_LEAD(c) ((uint8_t)((c) - 0xc2) <= 0x32)
#define U8_IS_TRAIL(c) ((int8_t)(c) < -0x40)
/** Bytes needed for c; 0 for a negative value or one above U+10FFFF. */
#define U8_LENGTH(c)                                                                      \
    ((uint32_t)(c) <= 0x7f ? 1                                                            \
     : ((uint32_t)(c) <= 0x7ff ? 2                                                        \
        : ((uint32_t)(c) <= 0xffff ? 3 : ((uint32_t)(c) <= 0x10ffff ? 4 : 0))))
#define U8_MAX_LENGTH 4

/* Decodes one code point at s[*pi], advances *pi, and returns `bad` for an ill-formed
   subpart (see the file comment). Shared by the macros below; not for direct use. */
static inline UChar32 u8_decodeNext_(const uint8_t* s, int32_t* pi, int32_t length, UChar32 bad) {
    int32_t i = *pi;
    UChar32 c = s[i++];
    if (c < 0x80) {
        *pi = i;
        return c;
    }
    if (c >= 0xc2 && c <= 0xf4) {
        uint8_t t;
        if (c < 0xe0) {
            if (i != length && (uint8_t)(t = (uint8_t)(s[i] ^ 0x80)) <= 0x3f) {
                *pi = i + 1;
                return ((c & 0x1f) << 6) | t;
            }
        } else if (c < 0xf0) {
            uint8_t lo = c == 0xe0 ? 0xa0 : 0x80, hi = c == 0xed ? 0x9f : 0xbf;
            if (i != length && (t = s[i]) >= lo && t <= hi) {
                UChar32 cp = ((c & 0x0f) << 12) | ((t & 0x3f) << 6);
                ++i;
                if (i != length && (uint8_t)(t = (uint8_t)(s[i] ^ 0x80)) <= 0x3f) {
                    *pi = i + 1;
                    return cp | t;
                }
            }
        } else {
            uint8_t lo = c == 0xf0 ? 0x90 : 0x80, hi = c == 0xf4 ? 0x8f : 0xbf;
            if (i != length && (t = s[i]) >= lo && t <= hi) {
                UChar32 cp = ((c & 0x07) << 18) | ((t & 0x3f) << 12);
                ++i;
                if (i != length && (uint8_t)(t = (uint8_t)(s[i] ^ 0x80)) <= 0x3f) {
                    cp |= (UChar32)t << 6;
                    ++i;
                    if (i != length && (uint8_t)(t = (uint8_t)(s[i] ^ 0x80)) <= 0x3f) {
                        *pi = i + 1;
                        return cp | t;
                    }
                }
            }
        }
    }
    *pi = i;
    return bad;
}

/** c := the code point at s[i] (i < length), or U_SENTINEL for an ill-formed subpart. */
#define U8_NEXT(s, i, length, c) \
    ((c) = u8_decodeNext_((const uint8_t*)(s), &(i), (int32_t)(length), U_SENTINEL))
/** As U8_NEXT, but an ill-formed subpart gives U+FFFD. */
#define U8_NEXT_OR_FFFD(s, i, length, c) \
    ((c) = u8_decodeNext_((const uint8_t*)(s), &(i), (int32_t)(length), 0xfffd))
/** Moves i past one code point or one ill-formed subpart, exactly as U8_NEXT would. */
#define U8_FWD_1(s, i, length) \
    ((void)u8_decodeNext_((const uint8_t*)(s), &(i), (int32_t)(length), U_SENTINEL))

/** Writes the scalar value c at s[i] and advances i; c must be valid with room for it. */
#define U8_APPEND_UNSAFE(s, i, c)                                           \
    do {                                                                    \
        uint32_t u8app_c_ = (uint32_t)(c);                                  \
        if (u8app_c_ <= 0x7f) {                                             \
            (s)[(i)++] = (uint8_t)u8app_c_;                                 \
        } else {                                                            \
            if (u8app_c_ <= 0x7ff) {                                        \
                (s)[(i)++] = (uint8_t)((u8app_c_ >> 6) | 0xc0);             \
            } else {                                                        \
                if (u8app_c_ <= 0xffff) {                                   \
                    (s)[(i)++] = (uint8_t)((u8app_c_ >> 12) | 0xe0);        \
                } else {                                                    \
                    (s)[(i)++] = (uint8_t)((u8app_c_ >> 18) | 0xf0);        \
                    (s)[(i)++] = (uint8_t)(((u8app_c_ >> 12) & 0x3f) | 0x80); \
                }                                                           \
                (s)[(i)++] = (uint8_t)(((u8app_c_ >> 6) & 0x3f) | 0x80);    \
            }                                                               \
            (s)[(i)++] = (uint8_t)((u8app_c_ & 0x3f) | 0x80);               \
        }                                                                   \
    } while (0)

/**
 * Writes c at s[i] when it fits before capacity and advances i. A value that is not a scalar
 * value (negative, a surrogate, above U+10FFFF) or does not fit sets isError to true and
 * writes nothing.
 */
#define U8_APPEND(s, i, capacity, c, isError)                                         \
    do {                                                                              \
        UChar32 u8appsafe_c_ = (c);                                                   \
        int32_t u8appsafe_n_ = U8_LENGTH(u8appsafe_c_);                               \
        if (u8appsafe_n_ == 0 || U_IS_SURROGATE(u8appsafe_c_) ||                      \
            (i) + u8appsafe_n_ > (capacity)) {                                        \
            (isError) = 1;                                                            \
        } else {                                                                      \
            U8_APPEND_UNSAFE(s, i, u8appsafe_c_);                                     \
        }                                                                             \
    } while (0)

#endif
