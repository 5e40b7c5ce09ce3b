// UTF-8 and UTF-32 conversions to and from UTF-16 (contracts in ustring.h).
//
// Each converter is one pass that writes what fits and counts the rest, so preflighting
// and filling share the code. UTF-8 → UTF-16 and back have an ASCII fast path: a block of
// 16 bytes (8 units) is tested with one SSE2 mask where available, else 8 bytes (4 units)
// with one 64-bit mask, and copied as a block. ASCII text then converts at several GB/s
// instead of the ~0.5 GB/s of one branchy decode per byte (bench/strings.cpp measures it).
#include <string.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ustring.h"
#include "utf.h"

namespace {

constexpr uint64_t kAsciiBytesMask = 0x8080808080808080ull;
constexpr uint64_t kAsciiUnitsMask = 0xff80ff80ff80ff80ull;

// Widens the ASCII run at s[*pi] into d[*pout] while both 16 bytes of input and 16 units of
// room remain; stops before the first block that holds a non-ASCII byte.
inline void widenAsciiBlocks(const uint8_t* s, int32_t* pi, int32_t length, UChar* d,
                             int32_t* pout, int32_t capacity) {
    int32_t i = *pi, out = *pout;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (length - i >= 16 && capacity - out >= 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(block) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + out), _mm_unpacklo_epi8(block, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + out + 8), _mm_unpackhi_epi8(block, zero));
        i += 16;
        out += 16;
    }
#else
    while (length - i >= 8 && capacity - out >= 8) {
        uint64_t block;
        memcpy(&block, s + i, 8);
        if ((block & kAsciiBytesMask) != 0) break;
        for (int k = 0; k < 8; ++k) d[out + k] = s[i + k];
        i += 8;
        out += 8;
    }
#endif
    *pi = i;
    *pout = out;
}

// Counts the ASCII run at s[*pi] in blocks of 8 bytes, writing nothing.
inline void skipAsciiBlocks(const uint8_t* s, int32_t* pi, int32_t length, int32_t* pout) {
    int32_t i = *pi;
    while (length - i >= 8) {
        uint64_t block;
        memcpy(&block, s + i, 8);
        if ((block & kAsciiBytesMask) != 0) break;
        i += 8;
    }
    *pout += i - *pi;
    *pi = i;
}

// The same in the other direction: 8 units (SSE2) or 4 units at a time.
inline void narrowAsciiBlocks(const UChar* s, int32_t* pi, int32_t length, uint8_t* d,
                              int64_t* pout, int32_t capacity) {
    int32_t i = *pi;
    int64_t out = *pout;
#if defined(__SSE2__)
    const __m128i high = _mm_set1_epi16(int16_t(0xff80));
    const __m128i zero = _mm_setzero_si128();
    while (length - i >= 8 && capacity - out >= 8) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(block, high), zero)) != 0xffff) break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d + out), _mm_packus_epi16(block, block));
        i += 8;
        out += 8;
    }
#else
    while (length - i >= 4 && capacity - out >= 4) {
        uint64_t block;
        memcpy(&block, s + i, 8);
        if ((block & kAsciiUnitsMask) != 0) break;
        for (int k = 0; k < 4; ++k) d[out + k] = uint8_t(s[i + k]);
        i += 4;
        out += 4;
    }
#endif
    *pi = i;
    *pout = out;
}

// Checks the arguments shared by every converter; false when the call must not go on.
bool checkArgs(const void* dest, int32_t capacity, const void* src, int32_t srcLength,
               UChar32 subchar, UErrorCode* status) {
    if (!u_checkOutputBuffer(dest, capacity, status)) {
        return false;
    }
    if ((src == nullptr && srcLength != 0) || srcLength < -1 ||
        (subchar != -1 && !U_IS_SCALAR_VALUE(subchar))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    return true;
}

// Ill-formed input: with no substitute, report it at output position `written`.
bool substitute(UChar32& c, UChar32 subchar, int32_t& substitutions, int32_t written,
                int32_t* pDestLength, UErrorCode* status) {
    if (subchar < 0) {
        if (pDestLength != nullptr) *pDestLength = written;
        *status = U_ERR_INVALID_CHAR;
        return false;
    }
    c = subchar;
    ++substitutions;
    return true;
}

void finish(int32_t length, int32_t substitutions, int32_t* pDestLength, int32_t* pNumSubstitutions) {
    if (pDestLength != nullptr) *pDestLength = length;
    if (pNumSubstitutions != nullptr) *pNumSubstitutions = substitutions;
}

}  // namespace

ORV_CAPI UChar* u_strFromUTF8WithSub(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                     const char* src, int32_t srcLength, UChar32 subchar,
                                     int32_t* pNumSubstitutions, UErrorCode* status) {
    if (!checkArgs(dest, capacity, src, srcLength, subchar, status)) return nullptr;
    if (srcLength < 0) srcLength = int32_t(strlen(src));
    const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
    int32_t i = 0, out = 0, substitutions = 0;
    while (i < srcLength) {
        if (out < capacity) {
            widenAsciiBlocks(s, &i, srcLength, dest, &out, capacity);
        } else {
            skipAsciiBlocks(s, &i, srcLength, &out);  // preflighting: only count
        }
        // One block's worth one code point at a time before the next block attempt, so that
        // text with frequent non-ASCII characters does not pay for failed attempts.
        for (int32_t stop = srcLength - i > 16 ? i + 16 : srcLength; i < stop;) {
            UChar32 c = s[i];
            if (c < 0x80) {
                ++i;
            } else {
                c = u8_decodeNext_(s, &i, srcLength, U_SENTINEL);
                if (c < 0 && !substitute(c, subchar, substitutions, out, pDestLength, status)) {
                    return nullptr;
                }
            }
            if (c <= 0xffff) {
                if (out < capacity) dest[out] = UChar(c);
                ++out;
            } else {
                if (out + 1 < capacity) {
                    dest[out] = U16_LEAD(c);
                    dest[out + 1] = U16_TRAIL(c);
                }
                out += 2;
            }
        }
    }
    finish(out, substitutions, pDestLength, pNumSubstitutions);
    u_terminateUChars(dest, capacity, out, status);
    return dest;
}

ORV_CAPI UChar* u_strFromUTF8(UChar* dest, int32_t capacity, int32_t* pDestLength,
                              const char* src, int32_t srcLength, UErrorCode* status) {
    return u_strFromUTF8WithSub(dest, capacity, pDestLength, src, srcLength, -1, nullptr, status);
}

ORV_CAPI UChar* u_strFromUTF8Lenient(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                     const char* src, int32_t srcLength, UErrorCode* status) {
    return u_strFromUTF8WithSub(dest, capacity, pDestLength, src, srcLength, 0xfffd, nullptr, status);
}

ORV_CAPI char* u_strToUTF8WithSub(char* dest, int32_t capacity, int32_t* pDestLength,
                                  const UChar* src, int32_t srcLength, UChar32 subchar,
                                  int32_t* pNumSubstitutions, UErrorCode* status) {
    if (!checkArgs(dest, capacity, src, srcLength, subchar, status)) return nullptr;
    if (srcLength < 0) srcLength = u_strlen(src);
    uint8_t* d = reinterpret_cast<uint8_t*>(dest);
    // Up to three bytes per unit: count in 64 bits so that huge input cannot wrap.
    int64_t out = 0;
    int32_t i = 0, substitutions = 0;
    while (i < srcLength) {
        narrowAsciiBlocks(src, &i, srcLength, d, &out, capacity);
        for (int32_t stop = srcLength - i > 8 ? i + 8 : srcLength; i < stop;) {
            UChar32 c = src[i];
            if (c < 0x80) {
                if (out < capacity) d[out] = uint8_t(c);
                ++out;
                ++i;
                continue;
            }
            U16_NEXT(src, i, srcLength, c);
            if (U_IS_SURROGATE(c) &&
                !substitute(c, subchar, substitutions, int32_t(out), pDestLength, status)) {
                return nullptr;
            }
            int32_t n = U8_LENGTH(c);
            if (out + n <= capacity) {
                int32_t j = int32_t(out);
                U8_APPEND_UNSAFE(d, j, c);
            }
            out += n;
        }
    }
    if (out > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return nullptr;
    }
    finish(int32_t(out), substitutions, pDestLength, pNumSubstitutions);
    u_terminateChars(dest, capacity, int32_t(out), status);
    return dest;
}

ORV_CAPI char* u_strToUTF8(char* dest, int32_t capacity, int32_t* pDestLength,
                           const UChar* src, int32_t srcLength, UErrorCode* status) {
    return u_strToUTF8WithSub(dest, capacity, pDestLength, src, srcLength, -1, nullptr, status);
}

ORV_CAPI UChar* u_strFromUTF32WithSub(UChar* dest, int32_t capacity, int32_t* pDestLength,
                                      const UChar32* src, int32_t srcLength, UChar32 subchar,
                                      int32_t* pNumSubstitutions, UErrorCode* status) {
    if (!checkArgs(dest, capacity, src, srcLength, subchar, status)) return nullptr;
    int64_t out = 0;
    int32_t substitutions = 0;
    for (int32_t i = 0; srcLength < 0 ? src[i] != 0 : i < srcLength; ++i) {
        UChar32 c = src[i];
        if (!U_IS_SCALAR_VALUE(c) &&
            !substitute(c, subchar, substitutions, int32_t(out), pDestLength, status)) {
            return nullptr;
        }
        if (c <= 0xffff) {
            if (out < capacity) dest[out] = UChar(c);
            ++out;
        } else {
            if (out + 1 < capacity) {
                dest[out] = U16_LEAD(c);
                dest[out + 1] = U16_TRAIL(c);
            }
            out += 2;
        }
    }
    if (out > INT32_MAX) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return nullptr;
    }
    finish(int32_t(out), substitutions, pDestLength, pNumSubstitutions);
    u_terminateUChars(dest, capacity, int32_t(out), status);
    return dest;
}

ORV_CAPI UChar* u_strFromUTF32(UChar* dest, int32_t capacity, int32_t* pDestLength,
                               const UChar32* src, int32_t srcLength, UErrorCode* status) {
    return u_strFromUTF32WithSub(dest, capacity, pDestLength, src, srcLength, -1, nullptr, status);
}

ORV_CAPI UChar32* u_strToUTF32WithSub(UChar32* dest, int32_t capacity, int32_t* pDestLength,
                                      const UChar* src, int32_t srcLength, UChar32 subchar,
                                      int32_t* pNumSubstitutions, UErrorCode* status) {
    if (!checkArgs(dest, capacity, src, srcLength, subchar, status)) return nullptr;
    if (srcLength < 0) srcLength = u_strlen(src);
    int32_t i = 0, out = 0, substitutions = 0;
    while (i < srcLength) {
        UChar32 c;
        U16_NEXT(src, i, srcLength, c);
        if (U_IS_SURROGATE(c) && !substitute(c, subchar, substitutions, out, pDestLength, status)) {
            return nullptr;
        }
        if (out < capacity) dest[out] = c;
        ++out;
    }
    finish(out, substitutions, pDestLength, pNumSubstitutions);
    u_terminateUChar32s(dest, capacity, out, status);
    return dest;
}

ORV_CAPI UChar32* u_strToUTF32(UChar32* dest, int32_t capacity, int32_t* pDestLength,
                               const UChar* src, int32_t srcLength, UErrorCode* status) {
    return u_strToUTF32WithSub(dest, capacity, pDestLength, src, srcLength, -1, nullptr, status);
}
