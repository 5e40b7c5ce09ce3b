/* The C interface of the containers, used from C: every header must compile as C and the
   functions must work without any C++ around them. Called from capi_test.cpp. */
#include <string.h>

#include "uarrsort.h"
#include "uelement.h"
#include "uenum.h"
#include "uhash.h"
#include "ulist.h"

int containers_c_roundTrip(void);

static int32_t compareChars(const void* context, const void* left, const void* right) {
    (void)context;
    return strcmp(*(const char* const*)left, *(const char* const*)right);
}

/* Returns 0 on success, else the number of the first failed check. */
int containers_c_roundTrip(void) {
    UErrorCode status = U_OK;
    UHashtable table;
    const char* words[] = {"pear", "apple", "fig"};
    UList* list;
    UEnumeration* en;
    const char* s;
    int32_t length = 0, i;

    if (uhash_init(&table, uhash_hashChars, uhash_compareChars, NULL, &status) == NULL) return 1;
    for (i = 0; i < 3; ++i) uhash_puti(&table, (void*)words[i], i + 1, &status);
    if (U_FAILURE(status) || uhash_count(&table) != 3 || uhash_geti(&table, "fig") != 3) return 2;
    uhash_close(&table);

    uprv_sortArray(words, 3, (int32_t)sizeof(words[0]), compareChars, NULL, 1, &status);
    if (strcmp(words[0], "apple") != 0 || strcmp(words[2], "pear") != 0) return 3;

    list = ulist_createEmptyList(&status);
    for (i = 0; i < 3; ++i) {
        if (!ulist_containsString(list, words[i], -1)) ulist_addItemEndList(list, words[i], 0, &status);
    }
    en = ulist_openStringEnumeration(list, &status);
    if (U_FAILURE(status) || uenum_count(en, &status) != 3) return 4;
    s = uenum_next(en, &length, &status);
    if (s == NULL || strcmp(s, "apple") != 0 || length != 5) return 5;
    if (uenum_unext(en, &length, &status)[0] != 'f') return 6;
    uenum_close(en);

    en = uenum_openCharStringsEnumeration(words, 3, &status);
    uenum_reset(en, &status);
    if (U_FAILURE(status) || strcmp(uenum_next(en, NULL, &status), "apple") != 0) return 7;
    uenum_close(en);
    return 0;
}
