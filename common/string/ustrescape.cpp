// Backslash escapes (the accepted forms are listed in ustring.h). Text is read only through
// the caller's charAt callback and only inside [offset, length), so the same decoder serves
// UChar arrays, UnicodeStrings, invariant char strings and rule text.
#include <string.h>

#include "ustring.h"
#include "utf.h"

namespace {

int32_t digitValue(UChar c, int32_t radix) {
    int32_t d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return -1;
    return d < radix ? d : -1;
}

// One escape at *offset; pairAllowed lets an escaped lead surrogate take a following trail
// (only at the outer level, so a run of escaped leads cannot recurse without bound).
UChar32 unescapeOne(UNESCAPE_CHAR_AT charAt, int32_t* offset, int32_t length, void* context,
                    bool pairAllowed) {
    int32_t i = *offset;
    if (charAt == nullptr || i < 0 || i >= length) return U_SENTINEL;
    UChar c = charAt(i++, context);
    UChar32 result;
    int32_t minDigits = 0, maxDigits = 0, radix = 16;
    bool braces = false;
    switch (c) {
    case 'u': minDigits = maxDigits = 4; break;
    case 'U': minDigits = maxDigits = 8; break;
    case 'x':
        if (i < length && charAt(i, context) == '{') {
            braces = true;
            ++i;
            minDigits = 1;
            maxDigits = 8;
        } else {
            minDigits = 1;
            maxDigits = 2;
        }
        break;
    default:
        if (c >= '0' && c <= '7') {
            // The first octal digit is c itself; up to two more may follow.
            radix = 8;
            --i;
            minDigits = 1;
            maxDigits = 3;
        }
        break;
    }
    if (maxDigits > 0) {
        uint32_t value = 0;  // at most 8 hex digits: fits in 32 unsigned bits
        int32_t n = 0;
        for (; n < maxDigits && i < length; ++n, ++i) {
            int32_t d = digitValue(charAt(i, context), radix);
            if (d < 0) break;
            value = value * uint32_t(radix) + uint32_t(d);
        }
        if (n < minDigits) return U_SENTINEL;
        if (braces) {
            if (i >= length || charAt(i, context) != '}') return U_SENTINEL;
            ++i;
        }
        if (value > 0x10ffff) return U_SENTINEL;
        result = UChar32(value);
    } else {
        switch (c) {
        case 'a': result = 0x07; break;
        case 'b': result = 0x08; break;
        case 't': result = 0x09; break;
        case 'n': result = 0x0a; break;
        case 'v': result = 0x0b; break;
        case 'f': result = 0x0c; break;
        case 'r': result = 0x0d; break;
        case 'e': result = 0x1b; break;
        case 'c':
            if (i >= length) return U_SENTINEL;
            result = charAt(i++, context) & 0x1f;
            break;
        default:
            // Any other character stands for itself ('"', '\'', '?', '\\' included).
            result = c;
            break;
        }
    }
    if (pairAllowed && U16_IS_LEAD(result) && i < length) {
        UChar next = charAt(i, context);
        if (next == '\\' && i + 1 < length) {
            int32_t j = i + 1;
            UChar32 trail = unescapeOne(charAt, &j, length, context, false);
            if (U16_IS_TRAIL(trail)) {
                result = U16_GET_SUPPLEMENTARY(result, trail);
                i = j;
            }
        } else if (U16_IS_TRAIL(next)) {
            result = U16_GET_SUPPLEMENTARY(result, next);
            ++i;
        }
    }
    *offset = i;
    return result;
}

// u_unescape reads its char string as ASCII: the variant characters { and } are part of
// the \x{...} form, and this library only runs where char text is ASCII-based.
UChar asciiCharAt(int32_t offset, void* context) {
    uint8_t c = uint8_t(static_cast<const char*>(context)[offset]);
    return c < 0x80 ? UChar(c) : UChar(0xfffd);
}

}  // namespace

ORV_CAPI UChar32 u_unescapeAt(UNESCAPE_CHAR_AT charAt, int32_t* offset, int32_t length, void* context) {
    if (offset == nullptr) return U_SENTINEL;
    return unescapeOne(charAt, offset, length, context, true);
}

ORV_CAPI int32_t u_unescape(const char* src, UChar* dest, int32_t capacity) {
    if (src == nullptr || capacity < 0 || (dest == nullptr && capacity > 0)) {
        return 0;
    }
    const int32_t length = int32_t(strlen(src));
    int32_t out = 0;
    for (int32_t i = 0; i < length;) {
        if (src[i] != '\\') {
            if (out < capacity) dest[out] = asciiCharAt(i, const_cast<char*>(src));
            ++out;
            ++i;
            continue;
        }
        ++i;
        UChar32 c = u_unescapeAt(asciiCharAt, &i, length, const_cast<char*>(src));
        if (c < 0) {
            if (capacity > 0) dest[0] = 0;
            return 0;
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
    if (out < capacity) dest[out] = 0;
    return out;
}
