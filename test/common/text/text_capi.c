/* The text-access headers compiled as C, and the C calling patterns of UCharIterator and
   UText (a caller-owned UText, the inline macros, preflighting an extract). */
#include <stdlib.h>

#include "uiter.h"
#include "utext.h"

/* Returns 0 or the number of the first failed check. The numbers start at 10 to stay distinct from
   the 1 to 5 of text_capi_check(), which passes this result on. */
static int utext_check(void) {
    /* Seven bytes: a at 0, U+1F600 at 1-4, b at 5, and a lone lead byte at 6 that reads as U+FFFD. */
    static const char utf8[] = "a\xF0\x9F\x98\x80" "b\xC3";
    UText ut = UTEXT_INITIALIZER;
    UErrorCode status = U_OK;
    UChar* copy;
    int32_t n;
    int64_t sum = 0;
    UChar32 c;

    if (utext_openUTF8(&ut, utf8, -1, &status) != &ut || U_FAILURE(status)) return 10;
    while ((c = UTEXT_NEXT32(&ut)) >= 0) sum += c;
    if (sum != 0x61 + 0x1F600 + 0x62 + 0xFFFD || UTEXT_GETNATIVEINDEX(&ut) != 7) return 11;
    if (UTEXT_PREVIOUS32(&ut) != 0xFFFD || UTEXT_PREVIOUS32(&ut) != 0x62) return 12;
    /* Offset 3 lies inside the four-byte character, so the index must snap back to 1. */
    UTEXT_SETNATIVEINDEX(&ut, 3);
    if (utext_getNativeIndex(&ut) != 1 || utext_current32(&ut) != 0x1F600) return 13;
    /* Preflight: without a buffer the call still returns the needed length, 5 UTF-16 units because
       U+1F600 takes two. */
    n = utext_extract(&ut, 0, utext_nativeLength(&ut), NULL, 0, &status);
    if (n != 5 || status != U_ERR_BUFFER_OVERFLOW) return 14;
    copy = (UChar*)malloc(sizeof(UChar) * (size_t)(n + 1));
    if (copy == NULL) return 15;
    /* The overflow from preflighting is a failure code and must be cleared before the status is
       reused. */
    status = U_OK;
    /* The limit 99 is pinned to the text's end; the extra unit in the capacity holds the NUL
       checked at copy[5]. */
    utext_extract(&ut, 0, 99, copy, n + 1, &status);
    if (U_FAILURE(status) || copy[1] != 0xD83D || copy[4] != 0xFFFD || copy[5] != 0) {
        free(copy);
        return 16;
    }
    free(copy);
    if (utext_isWritable(&ut) || utext_close(&ut) != &ut) return 17;
    return 0;
}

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
    /* The state is taken at index 1, before the pair, so restoring it must undo the following
       read. */
    state = uiter_getState(&iter);
    if (uiter_next32(&iter) != 0x1F600) return 3;
    uiter_setState(&iter, state, &status);
    if (U_FAILURE(status) || iter.getIndex(&iter, UITER_CURRENT) != 1) return 4;
    uiter_setUTF8(&iter, "a\xF0\x9F\x98\x80" "b", -1);
    iter.move(&iter, 0, UITER_LIMIT);
    c = uiter_previous32(&iter);
    if (c != 0x62 || uiter_previous32(&iter) != 0x1F600) return 5;
    return utext_check();
}
