/* The break-iterator C interface compiled as C: open, iterate, statuses, safe clone, errors. */
#include "ubrk.h"
#include "utext.h"

/* Returns 0 when all is well, else the number of the first check that failed. */
int ubrk_capi_check(void) {
    /* The three arrays go together: each entry of bounds has its status at the same index, and the
       status describes the segment ending there, so the entry for 0 is 0. */
    static const UChar text[] = {0x48, 0x69, 0x20, 0x34, 0x32, 0x21, 0}; /* "Hi 42!" */
    static const int32_t bounds[] = {0, 2, 3, 5, 6};
    static const int32_t statuses[] = {0, UBRK_WORD_LETTER, UBRK_WORD_NONE, UBRK_WORD_NUMBER, UBRK_WORD_NONE};
    UErrorCode status = U_OK;
    UBreakIterator* bi = ubrk_open(UBRK_WORD, "en_US", text, -1, &status);
    UBreakIterator* clone;
    /* An array of double brings its own alignment. Whether it is long enough is tested below
       before it is used. */
    double buffer[128]; /* aligned room for a clone */
    int32_t size, i, b, vec[1];
    if (bi == NULL || status != U_OK) return 1;
    for (i = 0, b = ubrk_first(bi); b != UBRK_DONE; b = ubrk_next(bi), ++i) {
        /* The test of i comes first so that a sixth boundary cannot read past the five entries. */
        if (i > 4 || b != bounds[i] || ubrk_getRuleStatus(bi) != statuses[i]) return 2;
    }
    /* DONE does not move the iterator, so it still stands on the last boundary. */
    if (i != 5 || ubrk_current(bi) != 6) return 3;
    /* The calls run from left to right and each one moves the iterator. The last, isBoundary at 1,
       finds no boundary and goes on to 2, which the next check starts from. */
    if (ubrk_preceding(bi, 4) != 3 || ubrk_following(bi, 3) != 5 || !ubrk_isBoundary(bi, 2) || ubrk_isBoundary(bi, 1)) return 4;
    if (ubrk_current(bi) != 2 || ubrk_previous(bi) != 0 || ubrk_previous(bi) != UBRK_DONE) return 5;

    /* A size of 0 only asks for the needed number of bytes. */
    size = 0;
    if (ubrk_safeClone(bi, NULL, &size, &status) != NULL || size <= 0 || status != U_OK) return 6;
    if (size > (int32_t)sizeof buffer) return 7;
    size = (int32_t)sizeof buffer;
    clone = ubrk_safeClone(bi, buffer, &size, &status);
    if (clone == NULL || status != U_OK || (void*)clone != (void*)buffer) return 8;
    if (ubrk_last(clone) != 6 || ubrk_previous(clone) != 5) return 9;
    ubrk_close(clone);
    /* Without buffer and size the clone comes from the heap, and a warning says so. The warning
       stays in status until it is reset below. */
    clone = ubrk_safeClone(bi, NULL, NULL, &status);
    if (clone == NULL || status != U_WARN_SAFECLONE_ALLOCATED) return 10;
    ubrk_close(clone);
    if (ubrk_safeClone(bi, NULL, NULL, NULL) != NULL) return 11;

    status = U_OK;
    if (ubrk_getRuleStatusVec(bi, vec, 1, &status) != 1 || status != U_OK) return 12;
    /* The length limits the text to "Hi", so 2 is now the end and nothing follows it. */
    ubrk_setText(bi, text, 2, &status);
    if (status != U_OK || ubrk_last(bi) != 2 || ubrk_following(bi, 0) != 2 || ubrk_following(bi, 2) != UBRK_DONE) return 13;
    ubrk_setText(bi, NULL, 5, &status);
    if (status != U_ERR_ILLEGAL_ARGUMENT) return 14;
    {
        /* A UTF-8 text: positions are byte offsets ("\xC3\xA9" is one letter). */
        static const char utf8[] = "caf\xC3\xA9 ok";
        /* The letters take 1 + 1 + 1 + 2 bytes, so the word ends at 5 and the text at 8. Offset 4
           lies inside the two-byte letter, and the boundary before it is 0. The UText is closed
           right after it is set, so the iterator must not depend on the caller's object. */
        UText* ut;
        status = U_OK;
        ut = utext_openUTF8(NULL, utf8, -1, &status);
        ubrk_setUText(bi, ut, &status);
        utext_close(ut);
        if (status != U_OK || ubrk_following(bi, 0) != 5 || ubrk_getRuleStatus(bi) != UBRK_WORD_LETTER) return 21;
        if (ubrk_last(bi) != 8 || ubrk_preceding(bi, 4) != 0) return 22;
        ubrk_setUText(bi, NULL, &status);
        if (status != U_ERR_ILLEGAL_ARGUMENT) return 23;
    }
    ubrk_close(bi);
    ubrk_close(NULL);

    status = U_OK;
    if (ubrk_open(UBRK_LINE, "", NULL, 0, &status) != NULL || status != U_ERR_UNSUPPORTED) return 15;
    status = U_OK;
    bi = ubrk_open(UBRK_SENTENCE, "fr", text, -1, &status);
    /* The whole text is one sentence, so the first boundary after 0 is its end. */
    if (bi == NULL || status != U_OK || ubrk_following(bi, 0) != 6) return 24;
    ubrk_close(bi);
    status = U_OK;
    if (ubrk_open((UBreakIteratorType)9, "", NULL, 0, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 16;
    status = U_OK;
    /* A null text is accepted with length 0, as above, but not with a length of 3. */
    if (ubrk_open(UBRK_CHARACTER, "", NULL, 3, &status) != NULL || status != U_ERR_ILLEGAL_ARGUMENT) return 17;
    status = U_ERR_INVALID_FORMAT;
    /* An incoming failure is kept and nothing is opened. */
    if (ubrk_open(UBRK_CHARACTER, "", text, -1, &status) != NULL || status != U_ERR_INVALID_FORMAT) return 18;
    if (ubrk_next(NULL) != UBRK_DONE || ubrk_isBoundary(NULL, 0)) return 19;
    if (ubrk_countAvailable() <= 0 || ubrk_getAvailable(0) == NULL) return 20;
    return 0;
}
