/* The transliteration C interface, used from C: returns 0, or the line of the first failed
 * check. Caller text through callbacks is a fixed-size UChar array. */
#include <string.h>

#include "utrans.h"

/* The do-while makes the macro a single statement that takes a semicolon. It returns from the
   enclosing function, so it works only where an int result is expected; 0 stays free to mean
   success. */
#define CHECK(cond)                   \
    do {                              \
        if (!(cond)) return __LINE__; \
    } while (0)

/* The callbacks receive this struct as an opaque UReplaceable pointer and cast it back. length
   alone marks the end, with no terminator kept. */
typedef struct {
    UChar text[64];
    int32_t length;
} Text;

static int32_t textLength(const UReplaceable* rep) { return ((const Text*)rep)->length; }
/* An offset before the start or at or past length yields 0xFFFF instead of reading outside the
   text. */
static UChar textCharAt(const UReplaceable* rep, int32_t offset) {
    const Text* t = (const Text*)rep;
    return offset >= 0 && offset < t->length ? t->text[offset] : 0xFFFF;
}
/* Returns the single unit as the code point, which is enough for text without surrogate pairs,
   like the letters used here. */
static UChar32 textChar32At(const UReplaceable* rep, int32_t offset) { return textCharAt(rep, offset); }
/* The tail moves first, as the new characters could otherwise overwrite it, and by memmove because
   the ranges may overlap. Replacing 1..2 of a four-unit text with three units moves the tail from
   2 to 4 and makes the length 6. The result must fit in the 64 units. */
static void textReplace(UReplaceable* rep, int32_t start, int32_t limit, const UChar* chars, int32_t n) {
    Text* t = (Text*)rep;
    memmove(t->text + start + n, t->text + limit, (size_t)(t->length - limit) * sizeof(UChar));
    memcpy(t->text + start, chars, (size_t)n * sizeof(UChar));
    t->length += n - (limit - start);
}
static void textExtract(UReplaceable* rep, int32_t start, int32_t limit, UChar* dst) {
    memcpy(dst, ((Text*)rep)->text + start, (size_t)(limit - start) * sizeof(UChar));
}
/* Goes through tmp because the insertion shifts the text the source lies in. Copying 0..2 of "abc"
   to 2 gives "ababc". */
static void textCopy(UReplaceable* rep, int32_t start, int32_t limit, int32_t dest) {
    UChar tmp[64];
    Text* t = (Text*)rep;
    memcpy(tmp, t->text + start, (size_t)(limit - start) * sizeof(UChar));
    textReplace(rep, dest, dest, tmp, limit - start);
}

int utransCScenario(void) {
    static const UChar rules[] = {'a', '>', 'b', ';', 0};
    static const UChar id[] = {'A', '-', 'B', 0};
    static const UChar badSet[] = {'[', 'a', 0};
    static const UChar filterPattern[] = {'[', 'a', ']', 0};
    /* The initializer is positional, so the functions must stay in the order of the struct's
       fields. */
    UReplaceableCallbacks callbacks = {textLength, textCharAt, textChar32At, textReplace, textExtract, textCopy};
    UErrorCode status = U_OK;
    UParseError pe;
    /* A length of -1 means that the string ends at its 0. */
    UTransliterator* t = utrans_openU(id, -1, UTRANS_FORWARD, rules, -1, &pe, &status);
    CHECK(t != NULL && U_SUCCESS(status));

    char idBuf[16];
    CHECK(utrans_getID(t, idBuf, (int32_t)sizeof(idBuf)) == 3 && strcmp(idBuf, "A-B") == 0);
    int32_t idLength = 0;
    const UChar* uid = utrans_getUnicodeID(t, &idLength);
    CHECK(idLength == 3 && uid[3] == 0);

    /* In place, with room to spare, then with a buffer that is exactly full. */
    UChar buf[8] = {'c', 'a', 'a', 0};
    /* -1 says the text is zero-terminated; the call writes the real length back. limit is also
       updated, hence the resets before later calls. */
    int32_t length = -1;
    int32_t limit = 3;
    utrans_transUChars(t, buf, &length, 8, 0, &limit, &status);
    CHECK(U_SUCCESS(status) && length == 3 && limit == 3 && buf[1] == 'b' && buf[3] == 0);
    limit = 3;
    length = 3;
    /* Three units fill the capacity of 3 and leave no room for the terminating 0, which gives a
       warning and not a failure. */
    utrans_transUChars(t, buf, &length, 3, 0, &limit, &status);
    CHECK(status == U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;

    /* Caller text through callbacks, whole and incremental. */
    Text text = {{'a', 'x', 'a'}, 3};
    limit = 3;
    utrans_trans(t, (UReplaceable*)&text, &callbacks, 0, &limit, &status);
    CHECK(U_SUCCESS(status) && limit == 3 && text.text[0] == 'b' && text.text[2] == 'b');
    /* The previous call left "bxb", so an "a" is put back to give the incremental call something
       to change. */
    text.text[0] = 'a';
    UTransPosition pos = {0, 3, 0, 3};
    utrans_transIncremental(t, (UReplaceable*)&text, &callbacks, &pos, &status);
    CHECK(U_SUCCESS(status) && pos.start == 3 && text.text[0] == 'b');
    /* A start beyond the limit of 3 is not a valid position and must be refused. */
    pos.start = 4;
    utrans_transIncremental(t, (UReplaceable*)&text, &callbacks, &pos, &status);
    CHECK(status == U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;

    /* A bad filter pattern removes the filter and reports the set's error. */
    utrans_setFilter(t, filterPattern, -1, &status);
    CHECK(U_SUCCESS(status));
    utrans_setFilter(t, badSet, -1, &status);
    CHECK(status == U_ERR_MALFORMED_SET);
    status = U_OK;

    UTransliterator* copy = utrans_clone(t, &status);
    CHECK(copy != NULL && U_SUCCESS(status));
    /* The clone and the original are closed separately, each by its own call. */
    utrans_close(copy);
    utrans_close(t);
    utrans_close(NULL);

    /* NULL arguments and incoming failures. */
    CHECK(utrans_openU(NULL, 0, UTRANS_FORWARD, NULL, 0, NULL, &status) == NULL && status == U_ERR_ILLEGAL_ARGUMENT);
    /* These arguments are valid; the call must return NULL because status still holds the error
       from the check before. */
    CHECK(utrans_openU(id, -1, UTRANS_FORWARD, rules, -1, NULL, &status) == NULL);
    status = U_OK;
    /* With no status to report through, the call can only return NULL. */
    CHECK(utrans_open("Any-Null", UTRANS_FORWARD, NULL, 0, NULL, NULL) == NULL);
    t = utrans_open("Any-Remove", UTRANS_FORWARD, NULL, 0, NULL, &status);
    CHECK(t != NULL && U_SUCCESS(status));
    UTransliterator* inverse = utrans_openInverse(t, &status);
    CHECK(inverse != NULL && utrans_getID(inverse, idBuf, (int32_t)sizeof(idBuf)) == 8 &&
          strcmp(idBuf, "Any-Null") == 0);
    utrans_close(inverse);
    utrans_close(t);
    CHECK(utrans_open("Bogus-Bogus", UTRANS_FORWARD, NULL, 0, NULL, &status) == NULL && status == U_ERR_INVALID_ID);
    status = U_OK;

    /* The ID enumeration counts what is registered. */
    UEnumeration* ids = utrans_openIDs(&status);
    CHECK(ids != NULL && uenum_count(ids, &status) == utrans_countAvailableIDs());
    int32_t seen = 0;
    while (uenum_unext(ids, NULL, &status) != NULL) ++seen;
    /* Walks the enumeration to its end, so the announced count is checked against the IDs it
       really delivers. */
    CHECK(seen == utrans_countAvailableIDs() && U_SUCCESS(status));
    uenum_close(ids);
    return 0;
}
