// UTF-8 and UTF-32 conversions to and from UTF-16 (contracts in ustring.h).
//
// Each converter is one pass that writes what fits and counts the rest, so preflighting
// and filling share the code. UTF-8 → UTF-16 and back have an ASCII fast path: eight
// bytes (or four UTF-16 units) are tested with one 64-bit mask and copied as a block; text
// that is mostly ASCII then runs at memory speed instead of one branchy decode per byte.
#include <string.h>

#include "ustring.h"
#include "utf.h"

namespace {

constexpr uint64_t kAsciiBytesMask = 0x8080808080808080ull;
constexpr uint64_t kAsciiUnitsMask = 0xff80ff80ff80ff80ull;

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
        if (srcLength - i >= 8) {
            uint64_t block;
            memcpy(&block, s + i, 8);
            if ((block & kAsciiBytesMask) == 0) {
                if (capacity - out >= 8) {
                    UChar* d = dest + out;
                    for (int k = 0; k < 8; ++k) d[k] = s[i + k];
                }
                i += 8;
                out += 8;
                continue;
            }
        }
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
        if (srcLength - i >= 4) {
            uint64_t block;
            memcpy(&block, src + i, 8);
            if ((block & kAsciiUnitsMask) == 0) {
                if (capacity - out >= 4) {
                    for (int k = 0; k < 4; ++k) d[out + k] = uint8_t(src[i + k]);
                }
                i += 4;
                out += 4;
                continue;
            }
        }
        UChar32 c;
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
