/* The case headers compiled as C, and the C calling pattern: preflight, allocate, map. */
#include <stdlib.h>

#include "ucase.h"
#include "ucasemap.h"
#include "ustrcase.h"

/* Returns 0 when all is well, else the number of the first check that failed. */
int case_capi_check(void) {
    static const UChar src[] = {0x53, 0x74, 0x72, 0x61, 0xDF, 0x65, 0}; /* "Straße" */
    static const UChar upper[] = {0x53, 0x54, 0x52, 0x41, 0x53, 0x53, 0x45};
    UErrorCode status = U_OK;
    const UChar* s = NULL;
    UChar* dest;
    int32_t n, i;

    n = u_strToUpper(NULL, 0, src, -1, "de", &status);
    if (n != 7 || status != U_ERR_BUFFER_OVERFLOW) return 1;
    dest = (UChar*)malloc(sizeof(UChar) * (size_t)(n + 1));
    if (dest == NULL) return 2;
    status = U_OK;
    if (u_strToUpper(dest, n + 1, src, -1, "de", &status) != 7 || status != U_OK || dest[7] != 0) {
        free(dest);
        return 3;
    }
    for (i = 0; i < 7; ++i) {
        if (dest[i] != upper[i]) {
            free(dest);
            return 4;
        }
    }
    status = U_OK;
    if (u_strCaseCompare(src, -1, dest, 7, U_FOLD_CASE_DEFAULT, &status) != 0 || status != U_OK) {
        free(dest);
        return 5;
    }
    free(dest);
    if (u_toupper(0x61) != 0x41 || u_foldCase(0x49, U_FOLD_CASE_EXCLUDE_SPECIAL_I) != 0x131) return 6;
    if (ucase_getType(ucase_getSingleton(), 0x1C5) != UCASE_TITLE) return 7;
    if (ucase_toFullUpper(ucase_getSingleton(), 0xDF, NULL, NULL, &s, "", NULL) != 2 || s[0] != 0x53) return 8;
    return 0;
}
