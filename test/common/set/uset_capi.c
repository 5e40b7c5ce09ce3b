/* The set C interface compiled as C: opening by pattern, building, queries, items, span, and
   the output-buffer and NULL-argument rules. */
#include <string.h>

#include "uset.h"

/* Returns 0 when all is well, else the number of the first check that failed. */
int uset_capi_check(void) {
    /* The arrays ending in 0 can be passed with length -1. ch has no terminator, so its length 2
       must be given each time. */
    static const UChar pattern[] = {'[', 'a', '-', 'c', '{', 'c', 'h', '}', ']', 0};
    static const UChar ch[] = {'c', 'h'};
    static const UChar bad[] = {'[', 'a', 0};
    static const UChar text[] = {'a', 'b', 'x', 'c', 'h', 0};
    UChar buf[16];
    UChar32 start = 0, end = 0;
    UErrorCode status = U_OK;
    USet* set = uset_openPattern(pattern, -1, &status);
    USet* other;
    int32_t n;
    if (set == NULL || status != U_OK) return 1;
    /* The size counts a, b, c and the string "ch". Items are the ranges followed by the strings,
       here one of each. */
    if (uset_size(set) != 4 || uset_getItemCount(set) != 2 || uset_getRangeCount(set) != 1) return 2;
    if (!uset_contains(set, 'b') || uset_contains(set, 'd') || !uset_containsString(set, ch, 2)) return 3;
    /* A return of 0 marks a range, whose ends are in start and end; for a string item the return
       value is its length. */
    if (uset_getItem(set, 0, &start, &end, NULL, 0, &status) != 0 || start != 'a' || end != 'c') return 4;
    n = uset_getItem(set, 1, &start, &end, buf, 16, &status);
    if (n != 2 || status != U_OK || buf[0] != 'c' || buf[1] != 'h' || buf[2] != 0) return 5;
    /* Items are numbered from 0, so 2 is the first index past the end. */
    uset_getItem(set, 2, &start, &end, buf, 16, &status);
    if (status != U_ERR_INDEX_OUT_OF_BOUNDS) return 6;

    /* toPattern: preflight, exact fit, room to spare. */
    status = U_OK;
    /* With no buffer the call still returns the full length, 9 units for [a-c{ch}], next to the
       overflow status. Each call gets a fresh status, since a failure left over would stop the
       next one. */
    n = uset_toPattern(set, NULL, 0, FALSE, &status);
    if (n != 9 || status != U_ERR_BUFFER_OVERFLOW) return 7;
    status = U_OK;
    /* Nine units fill the capacity exactly and leave no room for the terminating 0, which is a
       warning and not an error. */
    if (uset_toPattern(set, buf, 9, FALSE, &status) != 9 || status != U_WARN_STRING_NOT_TERMINATED) return 8;
    status = U_OK;
    if (uset_toPattern(set, buf, 16, FALSE, &status) != 9 || status != U_OK || buf[9] != 0 ||
        memcmp(buf, pattern, 9 * sizeof(UChar)) != 0) return 9;
    status = U_OK;
    uset_toPattern(set, buf, -1, FALSE, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 10;

    /* Spans and building. */
    if (uset_span(set, text, -1, USET_SPAN_CONTAINED) != 2) return 11;
    /* In "abxch" the string "ch" takes units 3 and 4, and x stops the backward span at 3. */
    if (uset_spanBack(set, text, -1, USET_SPAN_CONTAINED) != 3) return 12;
    if (uset_spanUTF8(set, "abxch", -1, USET_SPAN_NOT_CONTAINED) != 0) return 13;
    if (uset_spanBackUTF8(set, "abxch", 5, USET_SPAN_NOT_CONTAINED) != 5) return 14;
    other = uset_open('b', 'z');
    /* other holds no strings, so the intersection keeps b and c and loses "ch". */
    uset_retainAll(other, set);
    if (uset_size(other) != 2 || uset_containsString(other, ch, 2)) return 15;
    uset_addAll(other, set);
    if (!uset_equals(other, set)) return 16;
    /* With the string gone only a to c remain, and the complement is every other code point. */
    uset_removeString(other, ch, 2);
    uset_complement(other);
    if (uset_contains(other, 'a') || !uset_contains(other, 'd') || uset_isEmpty(other)) return 17;
    uset_clear(other);
    uset_addRange(other, 'A', 'A');
    uset_closeOver(other, USET_CASE_INSENSITIVE);
    if (uset_size(other) != 2 || !uset_contains(other, 'a')) return 18;
    uset_freeze(other);
    uset_add(other, 'z');
    if (!uset_isFrozen(other) || uset_contains(other, 'z')) return 19;
    uset_close(other);

    /* Failures and NULL arguments. */
    status = U_OK;
    if (uset_openPattern(bad, -1, &status) != NULL || status != U_ERR_MALFORMED_SET) return 20;
    /* status still holds the error from the line above and is not reset on purpose. */
    if (uset_openPattern(pattern, -1, &status) != NULL) return 21; /* entered with a failure */
    status = U_OK;
    if (uset_openPattern(NULL, 5, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 22;
    status = U_OK;
    /* A pattern that fails to parse must leave the old contents, still 4 elements. */
    if (uset_applyPattern(set, bad, -1, 0, &status) != 0 || status != U_ERR_MALFORMED_SET ||
        uset_size(set) != 4) return 23;
    /* A NULL set acts as an empty one, so a NOT_CONTAINED span runs over all 5 units of the text. */
    if (uset_size(NULL) != 0 || uset_contains(NULL, 'a') || !uset_isEmpty(NULL)) return 24;
    if (uset_span(NULL, text, -1, USET_SPAN_NOT_CONTAINED) != 5) return 25;
    uset_add(NULL, 'a');
    uset_close(NULL);
    status = U_OK;
    uset_applyIntPropertyValue(set, UCHAR_SCRIPT, USCRIPT_GREEK, &status);
    if (status != U_OK || !uset_contains(set, 0x3B1)) return 26;
    if (!uset_resemblesPattern(pattern, -1, 0) || uset_resemblesPattern(text, -1, 0)) return 27;
    uset_close(set);
    return 0;
}
