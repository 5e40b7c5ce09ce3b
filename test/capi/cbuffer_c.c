/* The C output-buffer rules, run from C over the one helper that every C function of the
   system finishes with (capi_* shims in cbuffer_test.cpp). Each row gives the result text,
   the buffer as the caller passes it and the incoming status, and what must come back. */
#include <string.h>

#include "fieldpos.h"
#include "utypes.h"

/* Shims over the helper, defined in cbuffer_test.cpp. */
int32_t capi_formatText(const char* text, UChar* dest, int32_t capacity, int* inPlace, UErrorCode* status);
int32_t capi_copyText(const char* text, UChar* dest, int32_t capacity, UErrorCode* status);
int32_t capi_copyChars(const char* text, char* dest, int32_t capacity, UErrorCode* status);
void capi_formatField(int32_t begin, int32_t end, UFieldPosition* pos);

int cbuffer_c_rules(void);
int cbuffer_c_fieldPosition(void);

#define SENTINEL 0xFFFF
#define BUFFER_UNITS 48

enum BufferKind { REAL, NULL_BUFFER };

typedef struct BufferCase {
    const char* text;
    enum BufferKind buffer;
    int32_t capacity;
    UErrorCode incoming;
    int32_t formatReturn; /* what a formatting function returns */
    int32_t copyReturn;   /* what a copying function returns */
    UErrorCode expected;
    int terminated;       /* a NUL follows the text */
} BufferCase;

static const char kLong[] = "0123456789abcdefghijklmnopqrstuvwxyz";  /* 36 units */

static const BufferCase kCases[] = {
    /* preflighting */
    {"abc", REAL, 0, U_OK, 3, 3, U_ERR_BUFFER_OVERFLOW, 0},
    {"abc", NULL_BUFFER, 0, U_OK, 3, 3, U_ERR_BUFFER_OVERFLOW, 0},
    {"", NULL_BUFFER, 0, U_OK, 0, 0, U_WARN_STRING_NOT_TERMINATED, 0},
    /* exact fit: no NUL */
    {"abcd", REAL, 4, U_OK, 4, 4, U_WARN_STRING_NOT_TERMINATED, 0},
    {"", REAL, 0, U_OK, 0, 0, U_WARN_STRING_NOT_TERMINATED, 0},
    /* shorter: NUL; a leftover termination warning cleared, other warnings kept */
    {"abc", REAL, 8, U_OK, 3, 3, U_OK, 1},
    {"abc", REAL, 8, U_WARN_STRING_NOT_TERMINATED, 3, 3, U_OK, 1},
    {"abc", REAL, 8, U_WARN_USING_FALLBACK, 3, 3, U_WARN_USING_FALLBACK, 1},
    {"", REAL, 1, U_OK, 0, 0, U_OK, 1},
    /* longer: overflow with the full length, also far beyond the buffer */
    {"abcde", REAL, 4, U_OK, 5, 5, U_ERR_BUFFER_OVERFLOW, 0},
    {kLong, REAL, 4, U_OK, 36, 36, U_ERR_BUFFER_OVERFLOW, 0},
    /* bad arguments */
    {"abc", REAL, -1, U_OK, -1, 0, U_ERR_ILLEGAL_ARGUMENT, 0},
    {"abc", NULL_BUFFER, 4, U_OK, -1, 0, U_ERR_ILLEGAL_ARGUMENT, 0},
    /* entered with a failure: neutral result, status and buffer untouched */
    {"abc", REAL, 8, U_ERR_INVALID_FORMAT, -1, 0, U_ERR_INVALID_FORMAT, 0},
    {"abc", NULL_BUFFER, -5, U_ERR_PARSE, -1, 0, U_ERR_PARSE, 0},
};

/* 0 when the buffer holds what the row promises. Past what was written nothing may change:
   a failure writes nothing, and an overflow may scribble inside the capacity but never past. */
static int checkUnits(const BufferCase* c, const UChar* buffer) {
    int32_t length = (int32_t)strlen(c->text);
    int32_t written = 0, i;
    if (c->buffer == NULL_BUFFER) return 0;
    if (U_SUCCESS(c->expected)) {
        for (i = 0; i < length; ++i) {
            if (buffer[i] != (UChar)c->text[i]) return 1;
        }
        written = length;
        if (c->terminated) {
            if (buffer[length] != 0) return 2;
            ++written;
        }
    } else if (c->expected == U_ERR_BUFFER_OVERFLOW) {
        written = c->capacity;
    }
    for (i = written; i < BUFFER_UNITS; ++i) {
        if (buffer[i] != SENTINEL) return 3;
    }
    return 0;
}

static void resetBuffer(UChar* buffer) {
    int i;
    for (i = 0; i < BUFFER_UNITS; ++i) buffer[i] = SENTINEL;
}

/* Returns 0 when every row holds, else 100 * (row + 1) + the number of the failed check. */
int cbuffer_c_rules(void) {
    UChar buffer[BUFFER_UNITS];
    char bytes[BUFFER_UNITS];
    size_t row;
    for (row = 0; row < sizeof kCases / sizeof kCases[0]; ++row) {
        const BufferCase* c = &kCases[row];
        int fail = (int)(100 * (row + 1));
        UChar* dest = c->buffer == REAL ? buffer : NULL;
        char* byteDest = c->buffer == REAL ? bytes : NULL;
        UErrorCode status = c->incoming;
        int inPlace = -1;
        int32_t n;

        resetBuffer(buffer);
        n = capi_formatText(c->text, dest, c->capacity, &inPlace, &status);
        if (n != c->formatReturn) return fail + 1;
        if (status != c->expected) return fail + 2;
        if (checkUnits(c, buffer) != 0) return fail + 3;
        /* A result that fits is produced in the caller's buffer, not copied there. */
        if (c->buffer == REAL && c->capacity > 0 && (int32_t)strlen(c->text) <= c->capacity &&
            U_SUCCESS(c->incoming) && inPlace != 1) {
            return fail + 4;
        }

        resetBuffer(buffer);
        status = c->incoming;
        n = capi_copyText(c->text, dest, c->capacity, &status);
        if (n != c->copyReturn) return fail + 5;
        if (status != c->expected) return fail + 6;
        if (checkUnits(c, buffer) != 0) return fail + 7;

        memset(bytes, 'X', sizeof bytes);
        status = c->incoming;
        n = capi_copyChars(c->text, byteDest, c->capacity, &status);
        if (n != c->copyReturn) return fail + 8;
        if (status != c->expected) return fail + 9;
        if (U_SUCCESS(c->expected) && c->buffer == REAL) {
            int32_t length = (int32_t)strlen(c->text);
            if (memcmp(bytes, c->text, (size_t)length) != 0) return fail + 10;
            if (bytes[length] != (c->terminated ? 0 : 'X')) return fail + 11;
        }
    }
    /* A NULL status is no status to report to: nothing happens. */
    if (capi_formatText("abc", buffer, 8, NULL, NULL) != -1) return 1;
    if (capi_copyText("abc", buffer, 8, NULL) != 0) return 2;
    return 0;
}

/* UFieldPosition as C sees it: three int32_t in the order field, begin, end. */
int cbuffer_c_fieldPosition(void) {
    UFieldPosition pos;
    if (sizeof(UFieldPosition) != 3 * sizeof(int32_t)) return 1;
    pos.field = 7;
    pos.beginIndex = -5;
    pos.endIndex = -5;
    capi_formatField(2, 9, &pos);
    if (pos.field != 7 || pos.beginIndex != 2 || pos.endIndex != 9) return 2;
    capi_formatField(2, 9, NULL); /* an absent position is allowed */
    return 0;
}
