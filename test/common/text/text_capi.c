/* The text-access headers compiled as C, and the C calling pattern of a UCharIterator. */
#include "uiter.h"

/* Returns 0 when all is well, else the number of the first check that failed. */
int text_capi_check(void) {
    static const UChar text[] = {0x61, 0xD83D, 0xDE00, 0x62, 0};
    UCharIterator iter;
    UErrorCode status = U_OK;
    uint32_t state;
    UChar32 c;

    uiter_setString(&iter, text, -1);
    if (iter.getIndex(&iter, UITER_LENGTH) != 4) return 1;
    if (uiter_next32(&iter) != 0x61) return 2;
    state = uiter_getState(&iter);
    if (uiter_next32(&iter) != 0x1F600) return 3;
    uiter_setState(&iter, state, &status);
    if (U_FAILURE(status) || iter.getIndex(&iter, UITER_CURRENT) != 1) return 4;
    uiter_setUTF8(&iter, "a\xF0\x9F\x98\x80" "b", -1);
    iter.move(&iter, 0, UITER_LIMIT);
    c = uiter_previous32(&iter);
    if (c != 0x62 || uiter_previous32(&iter) != 0x1F600) return 5;
    return 0;
}
