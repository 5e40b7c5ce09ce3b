/* The uregex_ functions from C: opening, the buffer rules of group, replacement and append
   chains, split into one buffer, find restarts, clones and handle checks. Each function
   returns the number of failed checks; uregex_test.cpp runs them. */
#include <string.h>

#include "uregex.h"
#include "ustring.h"

/* Each function opens a handle, drives it through the C calls and counts failed checks, so one
   wrong result does not hide the later ones. A single status variable runs through most of the
   calls, and since an error left in it can make the next call do nothing, expected errors and
   warnings are set back to U_OK before a call that needs a clean start. The runner declares these
   prototypes again for itself, so a changed signature has to be changed in both places. */
int uregex_c_open(void);
int uregex_c_group(void);
int uregex_c_replace(void);
int uregex_c_split(void);
int uregex_c_find(void);

/* Needs a local int named failures in the calling function. The condition is evaluated once, so
   calls with side effects such as uregex_findNext may stand inside it. */
#define CHECK(cond) do { if (!(cond)) ++failures; } while (0)

/* Widens byte by byte, which is right for ASCII and Latin-1 but not for UTF-8. Text is cut at cap
   - 1 units to leave room for the NUL, so cap must be at least 1. */
static void toU(const char* s, UChar* out, int32_t cap) {
    int32_t i = 0;
    for (; s[i] != 0 && i < cap - 1; ++i) out[i] = (UChar)(unsigned char)s[i];
    out[i] = 0;
}

/* A shorter u fails at its own NUL and a longer one at the final test. The unit after the text is
   read, so u needs a NUL there to count as equal. */
static int sameText(const UChar* u, const char* s) {
    int32_t i = 0;
    for (; s[i] != 0; ++i)
        if (u[i] != (UChar)(unsigned char)s[i]) return 0;
    return u[i] == 0;
}

int uregex_c_open(void) {
    int failures = 0;
    UErrorCode st = U_OK;
    UChar pat[16];
    UParseError pe;
    toU("a(b", pat, 16);
    /* An explicit length of 0 is refused, although the empty pattern further down opens when its
       length is given as -1. */
    CHECK(uregex_open(pat, 0, 0, NULL, &st) == NULL && st == U_ERR_ILLEGAL_ARGUMENT);
    st = U_OK;
    CHECK(uregex_open(NULL, -1, 0, NULL, &st) == NULL && st == U_ERR_ILLEGAL_ARGUMENT);
    st = U_OK;
    /* The offset is the pattern's end: a(b has 3 units, and only there is it clear that the
       parenthesis stays open. */
    CHECK(uregex_open(pat, -1, 0, &pe, &st) == NULL && st == U_ERR_REGEX_MISMATCHED_PAREN && pe.offset == 3);
    st = U_OK;
    {
        UChar empty[1] = {0};
        URegularExpression* re = uregex_open(empty, -1, 0, NULL, &st);
        CHECK(re != NULL && st == U_OK);
        uregex_close(re);
    }
    {
        int32_t len = 0;
        URegularExpression* re = uregex_openC("x+", UREGEX_CASE_INSENSITIVE, NULL, &st);
        const UChar* p = uregex_pattern(re, &len, &st);
        /* The length comes back as -1 for NUL-terminated, not as the counted 2. */
        CHECK(st == U_OK && len == -1 && sameText(p, "x+"));
        CHECK(uregex_flags(re, &st) == UREGEX_CASE_INSENSITIVE);
        /* no text yet */
        uregex_findNext(re, &st);
        CHECK(st == U_ERR_REGEX_INVALID_STATE);
        st = U_OK;
        uregex_close(re);
    }
    /* a handle without the magic word is refused */
    {
        long junk[16];
        memset(junk, 0, sizeof junk);
        CHECK(uregex_groupCount((URegularExpression*)junk, &st) == 0 && st == U_ERR_ILLEGAL_ARGUMENT);
        st = U_OK;
    }
    /* an incoming failure does nothing */
    st = U_ERR_INDEX_OUT_OF_BOUNDS;
    /* The pattern is valid, so the null result can only come from the status passed in. */
    CHECK(uregex_openC("a", 0, NULL, &st) == NULL && st == U_ERR_INDEX_OUT_OF_BOUNDS);
    return failures;
}

int uregex_c_group(void) {
    int failures = 0;
    UErrorCode st = U_OK;
    UChar text[32], buf[8];
    URegularExpression* re = uregex_openC("b(cd)", 0, NULL, &st);
    toU("abcde", text, 32);
    uregex_setText(re, text, -1, &st);
    CHECK(uregex_findNext(re, &st));
    /* In abcde the match bcd starts at 1, which puts group 1 at 2 with an exclusive end of 4. */
    CHECK(uregex_start(re, 1, &st) == 2 && uregex_end(re, 1, &st) == 4);
    /* exact fit: no NUL, a warning */
    buf[2] = 0x7777;
    CHECK(uregex_group(re, 1, buf, 2, &st) == 2 && st == U_WARN_STRING_NOT_TERMINATED && buf[2] == 0x7777);
    st = U_OK;
    /* Null with capacity 0 is a way to measure and returns the needed length, while null with
       capacity 4 is an argument error. */
    CHECK(uregex_group(re, 1, NULL, 0, &st) == 2 && st == U_ERR_BUFFER_OVERFLOW);
    st = U_OK;
    CHECK(uregex_group(re, 0, buf, 8, &st) == 3 && st == U_OK && sameText(buf, "bcd"));
    CHECK(uregex_group(re, 0, NULL, 4, &st) == 0 && st == U_ERR_ILLEGAL_ARGUMENT);
    st = U_OK;
    CHECK(uregex_group(re, 2, buf, 8, &st) == 0 && st == U_ERR_INDEX_OUT_OF_BOUNDS);
    st = U_OK;
    {
        int32_t len = 0;
        const UChar* t = uregex_getText(re, &len, &st);
        /* The caller's own pointer comes back, so the handle does not copy the text and the array
           must outlive its use. The length given as -1 is now counted. */
        CHECK(t == text && len == 5);
    }
    /* UTF-8 input: native indexes */
    uregex_setUTF8(re, "\xC3\xA9" "bcd", -1, &st);
    /* The literal passed before is in two parts because b, c and d are hex digits and would
       otherwise extend the escape. */
    CHECK(uregex_findNext(re, &st));
    /* The first character takes two bytes, so the match runs from 2 to 5; in UTF-16 it would be 1
       to 4. Extracted groups are still UTF-16. */
    CHECK(uregex_start64(re, 0, &st) == 2 && uregex_end64(re, 0, &st) == 5);
    CHECK(uregex_group(re, 1, buf, 8, &st) == 2 && sameText(buf, "cd"));
    CHECK(st == U_OK);
    uregex_close(re);
    return failures;
}

int uregex_c_replace(void) {
    int failures = 0;
    UErrorCode st = U_OK;
    UChar text[32], rep[16], buf[32];
    URegularExpression* re = uregex_openC("(\\d)", 0, NULL, &st);
    toU("a1b2c", text, 32);
    uregex_setText(re, text, -1, &st);
    toU("<$1>", rep, 16);
    /* Two digits grow by two units each, so 5 + 4 = 9. A capacity of 9 then holds the text but not
       its NUL. */
    CHECK(uregex_replaceAll(re, rep, -1, buf, 32, &st) == 9 && st == U_OK && sameText(buf, "a<1>b<2>c"));
    CHECK(uregex_replaceAll(re, rep, -1, buf, 9, &st) == 9 && st == U_WARN_STRING_NOT_TERMINATED);
    st = U_OK;
    CHECK(uregex_replaceFirst(re, rep, -1, buf, 32, &st) == 7 && sameText(buf, "a<1>b2c"));
    CHECK(uregex_replaceAll(re, rep, -1, NULL, 0, &st) == 9 && st == U_ERR_BUFFER_OVERFLOW);
    st = U_OK;
    /* The pattern has one group, so $2 is out of range. */
    toU("$2", rep, 16);
    uregex_replaceAll(re, rep, -1, buf, 32, &st);
    CHECK(st == U_ERR_INDEX_OUT_OF_BOUNDS);
    st = U_OK;
    /* a chain into one buffer */
    {
        /* Each append call moves p and lowers cap, so the same pair is passed down the chain: 4 +
           4 + 1 = 9 units leave 32 - 9 = 23. The tail has to come last, as it copies what follows
           the final match. */
        UChar* p = buf;
        int32_t cap = 32, total = 0;
        toU("[$1]", rep, 16);
        uregex_reset(re, 0, &st);
        while (uregex_findNext(re, &st)) total += uregex_appendReplacement(re, rep, -1, &p, &cap, &st);
        total += uregex_appendTail(re, &p, &cap, &st);
        CHECK(total == 9 && st == U_OK && sameText(buf, "a[1]b[2]c") && cap == 23);
    }
    /* the same chain with no room measures the total */
    {
        UChar* p = NULL;
        int32_t cap = 0, total = 0;
        /* The find calls need their own status: the first append leaves an overflow error in st,
           which would end the loop early. The append calls must still return their lengths with
           that error coming in, or the total would fall short of 9. */
        UErrorCode findStatus = U_OK;
        uregex_reset(re, 0, &findStatus);
        while (uregex_findNext(re, &findStatus)) total += uregex_appendReplacement(re, rep, -1, &p, &cap, &st);
        total += uregex_appendTail(re, &p, &cap, &st);
        CHECK(total == 9 && st == U_ERR_BUFFER_OVERFLOW && findStatus == U_OK);
        st = U_OK;
    }
    /* appendReplacement needs a match */
    {
        UChar* p = buf;
        int32_t cap = 32;
        /* The reset drops the current match, so there is nothing to append for. */
        uregex_reset(re, 0, &st);
        uregex_appendReplacement(re, rep, -1, &p, &cap, &st);
        CHECK(st == U_ERR_REGEX_INVALID_STATE);
        st = U_OK;
        /* There is still no match here, yet the null buffer pointer decides the error, so
           arguments are checked first. */
        uregex_appendReplacement(re, rep, -1, NULL, &cap, &st);
        CHECK(st == U_ERR_ILLEGAL_ARGUMENT);
    }
    uregex_close(re);
    return failures;
}

int uregex_c_split(void) {
    int failures = 0;
    UErrorCode st = U_OK;
    UChar text[32], buf[32];
    UChar* fields[5];
    int32_t required = 0;
    URegularExpression* re = uregex_openC(",", 0, NULL, &st);
    toU("a,b,", text, 32);
    uregex_setText(re, text, -1, &st);
    /* The trailing comma yields an empty third field. With their NULs the fields take 2 + 2 + 1 =
       5 units, and required reports that even when the buffer is too small. The first unused slot
       is set to null. */
    CHECK(uregex_split(re, buf, 32, &required, fields, 5, &st) == 3 && st == U_OK && required == 5);
    CHECK(sameText(fields[0], "a") && sameText(fields[1], "b") && sameText(fields[2], "") && fields[3] == NULL);
    CHECK(uregex_split(re, buf, 3, &required, fields, 5, &st) == 3 && st == U_ERR_BUFFER_OVERFLOW && required == 5);
    st = U_OK;
    uregex_split(re, buf, 32, &required, fields, 0, &st);
    CHECK(st == U_ERR_ILLEGAL_ARGUMENT);
    uregex_close(re);
    return failures;
}

int uregex_c_find(void) {
    int failures = 0;
    UErrorCode st = U_OK;
    UChar text[32];
    URegularExpression* re = uregex_openC("a", 0, NULL, &st);
    URegularExpression* clone = NULL;
    toU("xaxaxa", text, 32);
    uregex_setText(re, text, 6, &st);
    CHECK(uregex_findNext(re, &st) && uregex_findNext(re, &st));
    CHECK(uregex_start(re, 0, &st) == 3);
    /* Index -1 restarts at the region start, here the start of the text. The same call after
       setRegion gives 3, so it keeps the region. */
    CHECK(uregex_find(re, -1, &st) && uregex_start(re, 0, &st) == 1);
    CHECK(uregex_find(re, 4, &st) && uregex_start(re, 0, &st) == 5);
    uregex_setRegion(re, 2, 4, &st);
    /* Of the matches at 1, 3 and 5 only the one at 3 lies inside 2 to 4. */
    CHECK(uregex_findNext(re, &st) && uregex_start(re, 0, &st) == 3 && !uregex_findNext(re, &st));
    CHECK(uregex_regionStart(re, &st) == 2 && uregex_regionEnd(re, &st) == 4);
    CHECK(uregex_find(re, -1, &st) && uregex_start(re, 0, &st) == 3);
    /* The region holds xa, which is not a full match. An explicit index is not held to the region:
       1 lies before its start and still matches. */
    CHECK(uregex_matches(re, -1, &st) == 0 && uregex_lookingAt(re, 1, &st));
    uregex_setTimeLimit(re, 5, &st);
    /* Nothing here sets a stack limit, so 8000000 is the default. */
    CHECK(uregex_getTimeLimit(re, &st) == 5 && uregex_getStackLimit(re, &st) == 8000000);
    clone = uregex_clone(re, &st);
    /* Closing the original first proves that the clone does not lean on it. */
    uregex_close(re);
    uregex_setText(clone, text, 6, &st);
    CHECK(uregex_findNext(clone, &st) && uregex_start(clone, 0, &st) == 1 && st == U_OK);
    uregex_close(clone);
    return failures;
}
