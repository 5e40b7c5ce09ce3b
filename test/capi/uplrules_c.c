/* The uplrules_ functions as a C program calls them: opening by locale and type, selection
   into caller buffers under the output rules, the keyword enumeration, and bad arguments.
   Each function returns 0 when every check holds, else the number of the first failed one. */
#include <string.h>

#include "upluralrules.h"

int uplrules_c_select(void);
int uplrules_c_arguments(void);

/* Equal only when both texts end at the same index. The plain cast from char is enough for the
   ASCII keywords compared here. */
static int sameText(const UChar* s, const char* expected) {
    size_t i;
    for (i = 0; expected[i] != 0; ++i) {
        if (s[i] != (UChar)expected[i]) return 0;
    }
    return s[i] == 0;
}

/* One number in one locale and the plural keyword it must select. */
typedef struct SelectCase {
    const char* locale;
    UPluralType type;
    double number;
    int32_t fractionDigits; /* -1: the shortest form */
    const char* keyword;
} SelectCase;

/* The visible fraction digits count, not just the value: English 1 is "one" but 1.0 is "other",
   and Czech 2.00 is "many". Arabic 103 is "few" because its last two digits are 03. The unknown
   locale "xx" gives "other" even for 1. */
static const SelectCase kSelect[] = {
    {"en", UPLURAL_TYPE_CARDINAL, 1, -1, "one"},
    {"en", UPLURAL_TYPE_CARDINAL, 1, 1, "other"},
    {"en", UPLURAL_TYPE_CARDINAL, 2, -1, "other"},
    {"en", UPLURAL_TYPE_ORDINAL, 22, -1, "two"},
    {"ar", UPLURAL_TYPE_CARDINAL, 103, -1, "few"},
    {"cs", UPLURAL_TYPE_CARDINAL, 1.5, -1, "many"},
    {"cs", UPLURAL_TYPE_CARDINAL, 2, 2, "many"},
    {"ru", UPLURAL_TYPE_CARDINAL, 21, 0, "one"},
    {"xx", UPLURAL_TYPE_CARDINAL, 1, -1, "other"},
};

int uplrules_c_select(void) {
    size_t row;
    for (row = 0; row < sizeof kSelect / sizeof kSelect[0]; ++row) {
        const SelectCase* c = &kSelect[row];
        UErrorCode status = U_OK;
        /* Eight units hold the longest keyword in the table, "other", with its NUL, so each
           selection must end with plain U_OK. */
        UChar keyword[8];
        int32_t n;
        UPluralRules* rules = uplrules_openForType(c->locale, c->type, &status);
        if (rules == NULL || status != U_OK) return (int)(10 * row + 1);
        if (c->fractionDigits < 0) {
            n = uplrules_select(rules, c->number, keyword, 8, &status);
        } else {
            n = uplrules_selectWithFractionDigits(rules, c->number, c->fractionDigits, keyword, 8, &status);
        }
        /* The keyword was written to the caller's buffer, so it stays valid after the rules are
           closed. */
        uplrules_close(rules);
        if (status != U_OK || n != (int32_t)strlen(c->keyword)) return (int)(10 * row + 2);
        if (!sameText(keyword, c->keyword)) return (int)(10 * row + 3);
    }
    return 0;
}

/* The English rules opened here serve the checks up to the default-locale one. Status is set again
   before a call that expects a different starting state, since a leftover failure would hide that
   call's own result. */
int uplrules_c_arguments(void) {
    UErrorCode status = U_OK;
    UChar keyword[8];
    UPluralRules* rules = uplrules_open("en", &status);
    UEnumeration* keywords;
    int32_t n, length = 0;
    const char* first;
    if (rules == NULL) return 1;

    /* The output rules: overflow with the full length, exact fit unterminated, preflight. */
    memset(keyword, 0xff, sizeof keyword);
    /* 2 selects "other", so the length is 5 although the capacity is 3. */
    if (uplrules_select(rules, 2, keyword, 3, &status) != 5 || status != U_ERR_BUFFER_OVERFLOW) return 2;
    status = U_OK;
    if (uplrules_select(rules, 2, keyword, 5, &status) != 5 || status != U_WARN_STRING_NOT_TERMINATED) return 3;
    /* The fill made each unit 0xffff. With capacity 5 the last letter is at index 4, and index 5
       must keep the fill because no NUL is written. */
    if (keyword[5] != 0xffff || keyword[4] != 'r') return 4;
    status = U_OK;
    if (uplrules_select(rules, 1, NULL, 0, &status) != 3 || status != U_ERR_BUFFER_OVERFLOW) return 5;

    /* Bad arguments, and nothing done on an incoming failure. */
    status = U_OK;
    /* Selecting returns 0 for bad arguments, so the status is needed to tell an error from a
       length. */
    if (uplrules_select(rules, 1, NULL, 4, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) return 6;
    status = U_OK;
    if (uplrules_select(rules, 1, keyword, -1, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) return 7;
    status = U_OK;
    if (uplrules_select(NULL, 1, keyword, 8, &status) != 0 || status != U_ERR_ILLEGAL_ARGUMENT) return 8;
    status = U_ERR_INVALID_FORMAT;
    if (uplrules_select(rules, 1, keyword, 8, &status) != 0 || status != U_ERR_INVALID_FORMAT) return 9;
    /* Without a status there is nowhere to report an error, and the call does nothing even though
       its other arguments are valid. */
    if (uplrules_select(rules, 1, keyword, 8, NULL) != 0) return 10;
    status = U_OK;
    /* The count is one past the last valid type. */
    if (uplrules_openForType("en", UPLURAL_TYPE_COUNT, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 11;
    status = U_ERR_INVALID_FORMAT;
    if (uplrules_open("en", &status) != NULL || status != U_ERR_INVALID_FORMAT) return 12;
    if (uplrules_open("en", NULL) != NULL) return 13;

    /* The keywords as a C enumeration. */
    status = U_OK;
    keywords = uplrules_getKeywords(rules, &status);
    /* English cardinals have two keywords, "one" and "other", and the enumeration starts with
       "one". */
    if (keywords == NULL || uenum_count(keywords, &status) != 2) return 14;
    first = uenum_next(keywords, &length, &status);
    if (first == NULL || strcmp(first, "one") != 0 || length != 3) return 15;
    uenum_close(keywords);
    if (uplrules_getKeywords(NULL, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 16;

    uplrules_close(rules);
    uplrules_close(NULL);
    status = U_OK;
    rules = uplrules_open(NULL, &status); /* the default locale */
    if (rules == NULL || status != U_OK) return 17;
    /* The default locale depends on the machine, so no particular keyword can be expected, just a
       non-empty one that fits. */
    n = uplrules_select(rules, 7, keyword, 8, &status);
    uplrules_close(rules);
    return n > 0 && status == U_OK ? 0 : 18;
}
