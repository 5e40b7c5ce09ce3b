// Invariant-character conversions and checks (the character set is in uinvchar.h).
#include "uinvchar.h"

#include "ustring.h"

// Converts between bytes and UTF-16 units one for one, and tests texts beforehand for callers that
// must not receive substitutes. Output is not terminated unless the NUL is among the units counted
// by length.
ORV_CAPI void u_charsToUChars(const char* cs, UChar* us, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        uint8_t c = uint8_t(cs[i]);
        us[i] = uprv_isInvariantChar_(c) ? UChar(c) : UChar(0xfffd);
    }
}

ORV_CAPI void u_UCharsToChars(const UChar* us, char* cs, int32_t length) {
    for (int32_t i = 0; i < length; ++i) {
        UChar c = us[i];
        cs[i] = U_IS_INVARIANT_CHAR(c) ? char(c) : char(0x1a);
    }
}

ORV_CAPI UBool uprv_isInvariantString(const char* s, int32_t length) {
    if (s == nullptr) return TRUE;
    // A negative length makes the NUL the end; otherwise a NUL inside the range is tested like
    // other bytes, and passes.
    for (int32_t i = 0; length < 0 ? s[i] != 0 : i < length; ++i) {
        if (!uprv_isInvariantChar_(uint8_t(s[i]))) return FALSE;
    }
    return TRUE;
}

ORV_CAPI UBool uprv_isInvariantUString(const UChar* s, int32_t length) {
    if (s == nullptr) return TRUE;
    for (int32_t i = 0; length < 0 ? s[i] != 0 : i < length; ++i) {
        if (!U_IS_INVARIANT_CHAR(s[i])) return FALSE;
    }
    return TRUE;
}
