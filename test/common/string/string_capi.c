/* The string headers used from C: the macros, the buffer helpers and a conversion.
   Returns 0 when everything behaves, else the number of the first failed check. */
#include "uinvchar.h"
#include "ustring.h"
#include "utf.h"

int string_capi_check(void) {
    static const UChar text[] = {0x61, 0xd83d, 0xde00, 0xdc00, 0};
    UChar32 c;
    int32_t i = 0;
    UChar out[4];
    uint8_t bytes[8];
    int32_t n = 0;
    UBool error = 0;
    UErrorCode status = U_OK;

    U16_NEXT(text, i, 4, c);
    if (c != 0x61 || i != 1) return 1;
    U16_NEXT(text, i, 4, c);
    if (c != 0x1f600 || i != 3) return 2;
    U16_NEXT(text, i, 4, c);
    if (c != 0xdc00 || i != 4) return 3; /* a lone trail is itself */
    U16_PREV(text, 0, i, c);
    U16_PREV(text, 0, i, c);
    if (c != 0x1f600 || i != 1) return 4;
    i = 2;
    U16_SET_CP_START(text, 0, i);
    if (i != 1) return 5;
    i = 0;
    U16_APPEND(out, i, 4, 0x10ffff, error);
    U16_APPEND(out, i, 4, 0x110000, error);
    if (i != 2 || !error || out[0] != 0xdbff || out[1] != 0xdfff) return 6;
    i = 0;
    error = 0;
    U8_APPEND(bytes, i, 8, 0x20ac, error);
    if (error || i != 3 || bytes[0] != 0xe2) return 7;
    i = 0;
    U8_NEXT(bytes, i, 2, c); /* cut short: one error */
    if (c >= 0 || i != 2) return 8;
    if (u_strToUTF32(0, 0, &n, text, 3, &status) != 0 || status != U_ERR_BUFFER_OVERFLOW || n != 2) return 9;
    status = U_OK;
    if (u_terminateUChars(out, 2, 2, &status) != 2 || status != U_WARN_STRING_NOT_TERMINATED) return 10;
    if (!U_IS_INVARIANT_CHAR('a') || U_IS_INVARIANT_CHAR('@') || !U_IS_UNICODE_CHAR(0x10fffd) ||
        U_IS_UNICODE_CHAR(0xfdd0) || U_IS_UNICODE_CHAR(0x1fffe) || !U_IS_SUPPLEMENTARY(0x10000) ||
        U_IS_BMP(0x10000) || U16_LENGTH(0x10000) != 2 || U8_LENGTH(0x7ff) != 2)
        return 11;
    return 0;
}
