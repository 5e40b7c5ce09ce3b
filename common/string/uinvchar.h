// Invariant characters: the bytes that mean the same character in every charset the
// libraries deal with, so that keys, locale IDs and resource names can pass between char
// and UChar strings without a converter. They are
//   NUL, BEL..CR (07..0D), space, A-Z, a-z, 0-9 and  " % & ' ( ) * + , - . / : ; < = > ? _
// (ASCII minus ! # $ @ [ \ ] ^ ` { | } ~, DEL and the other controls).
// Conversions never fail: a byte that is not invariant becomes U+FFFD, a UChar that is not
// invariant becomes 0x1A (SUB). Neither substitute is invariant, so a converted string that
// held a variant character can never equal an invariant key.
#ifndef UINVCHAR_H
#define UINVCHAR_H

#include "utypes.h"

/** Widens length invariant chars (non-invariant bytes become U+FFFD). */
ORV_CAPI void u_charsToUChars(const char* cs, UChar* us, int32_t length);
/** Narrows length units (non-invariant units become 0x1A). */
ORV_CAPI void u_UCharsToChars(const UChar* us, char* cs, int32_t length);
/** True when every byte of s[0, length) is invariant (-1: NUL-terminated). */
ORV_CAPI UBool uprv_isInvariantString(const char* s, int32_t length);
/** True when every unit of s[0, length) is invariant (-1: NUL-terminated). */
ORV_CAPI UBool uprv_isInvariantUString(const UChar* s, int32_t length);

/** The invariant-character test for one byte or unit. */
#define U_IS_INVARIANT_CHAR(c) ((uint32_t)(c) < 0x80 && uprv_isInvariantChar_((uint8_t)(c)))

/* Bit i of word i>>5 is set for invariant ASCII i; keep in sync with the list above. */
static inline UBool uprv_isInvariantChar_(uint8_t c) {
    static const uint32_t kInvariantBits[4] = {
        0x00003f81u, /* NUL, 07..0D */
        0xffffffe5u, /* space " % & ' ( ) * + , - . / 0-9 : ; < = > ? */
        0x87fffffeu, /* A-Z _ */
        0x07fffffeu  /* a-z */
    };
    return (UBool)((c < 0x80 && (kInvariantBits[c >> 5] >> (c & 31)) & 1) != 0);
}

#endif
