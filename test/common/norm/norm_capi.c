/* The normalisation header compiled as C: the calling pattern of the C functions and the FCD
   readers as collation uses them. */
#include <stdlib.h>

#include "unorm.h"

/* Returns 0 when all is well, else the number of the first check that failed. */
int norm_capi_check(void) {
    static const UChar decomposed[] = {0x41, 0x30A, 0x65, 0x301, 0};
    static const UChar composed[] = {0xC5, 0xE9};
    UErrorCode status = U_OK;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    const uint16_t* fcd;
    const UChar* p;
    UChar* dest;
    UChar buffer[8];
    int32_t n, i;
    UNormIterator* uni;
    UCharIterator src, *it;
    char memory[UNORM_ITER_SIZE];

    n = unorm_normalize(decomposed, -1, UNORM_NFC, 0, NULL, 0, &status);
    if (n != 2 || status != U_ERR_BUFFER_OVERFLOW) return 1;
    dest = (UChar*)malloc(sizeof(UChar) * (size_t)(n + 1));
    if (dest == NULL) return 2;
    status = U_OK;
    if (unorm_normalize(decomposed, -1, UNORM_NFC, 0, dest, n + 1, &status) != 2 || status != U_OK || dest[2] != 0 ||
        dest[0] != composed[0] || dest[1] != composed[1]) {
        free(dest);
        return 3;
    }
    free(dest);
    if (unorm_quickCheck(decomposed, 4, UNORM_NFC, &status) != UNORM_MAYBE) return 4;
    if (unorm_isNormalized(composed, 2, UNORM_NFC, &status) != TRUE || status != U_OK) return 5;

    if (nfc == NULL || unorm2_composePair(nfc, 0x41, 0x30A) != 0xC5 || unorm2_getCombiningClass(nfc, 0x301) != 230)
        return 6;
    if (unorm2_getDecomposition(nfc, 0xC5, buffer, 8, &status) != 2 || buffer[1] != 0x30A) return 7;
    if (unorm2_getDecomposition(nfc, 0x41, buffer, 8, &status) != -1 || status != U_OK) return 8;
    buffer[0] = 0x61;
    buffer[1] = 0;
    if (unorm2_normalizeSecondAndAppend(nfc, buffer, -1, 8, decomposed + 3, 1, &status) != 1 || buffer[0] != 0xE1)
        return 9;

    /* The FCD readers over "e" + acute: the mark has a lead class, the letter none. */
    fcd = unorm_getFCDTrieIndex(&status);
    p = decomposed + 2;
    if (fcd == NULL || unorm_nextFCD16(fcd, &p, decomposed + 4) != 0 || unorm_nextFCD16(fcd, &p, decomposed + 4) != 0xE6E6)
        return 10;

    /* An NFC iterator over the decomposed text, in caller memory. */
    uiter_setString(&src, decomposed, -1);
    uni = unorm_openIter(memory, (int32_t)sizeof memory, &status);
    it = unorm_setIter(uni, &src, UNORM_NFC, &status);
    if (it == NULL || status != U_OK) return 11;
    for (i = 0; i < 2; ++i) {
        if (it->next(it) != composed[i]) {
            unorm_closeIter(uni);
            return 12;
        }
    }
    if (it->next(it) != U_SENTINEL) return 13;
    unorm_closeIter(uni);
    return 0;
}
