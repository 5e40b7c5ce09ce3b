/* The C interface of transliteration: a UTransliterator handle is a Transliterator object
   (translit.h) behind an opaque pointer. Text is given either as a UTF-16 buffer edited in
   place (utrans_transUChars, with the common output-buffer rules for the result) or as an
   opaque caller object reached through UReplaceableCallbacks. Every function returns at once
   when the status pointer is NULL or holds a failure. */
#ifndef UTRANS_H
#define UTRANS_H

#include "parseerr.h"
#include "uenum.h"
#include "utypes.h"

/** The direction a transliterator is created in. */
typedef enum UTransDirection {
    UTRANS_FORWARD = 0,
    UTRANS_REVERSE = 1
} UTransDirection;

/**
 * The cursor of incremental transliteration. Invariant on entry to every operation:
 * 0 <= contextStart <= start <= limit <= contextLimit <= text length. Only [start, limit) is
 * changed; [contextStart, contextLimit) may be read. On return start marks how far the text
 * is final; insertions and deletions move limit and contextLimit.
 */
typedef struct UTransPosition {
    int32_t contextStart;
    int32_t contextLimit;
    int32_t start;
    int32_t limit;
} UTransPosition;

typedef void* UTransliterator;
/** The caller's text object; only the callbacks look inside it. */
typedef void* UReplaceable;

/** Access to caller text; every callback gets the opaque text first. */
typedef struct UReplaceableCallbacks {
    int32_t (*length)(const UReplaceable* rep);
    UChar (*charAt)(const UReplaceable* rep, int32_t offset);
    UChar32 (*char32At)(const UReplaceable* rep, int32_t offset);
    /** Replaces [start, limit) by text[0, textLength). */
    void (*replace)(UReplaceable* rep, int32_t start, int32_t limit, const UChar* text, int32_t textLength);
    /** Copies [start, limit) into dst (limit - start units, no NUL). */
    void (*extract)(UReplaceable* rep, int32_t start, int32_t limit, UChar* dst);
    /** Inserts a copy of [start, limit) at dest, with its metadata. */
    void (*copy)(UReplaceable* rep, int32_t start, int32_t limit, int32_t dest);
} UReplaceableCallbacks;

/**
 * A transliterator from rules (rules != NULL) or, once the registry knows it, by ID. Lengths -1
 * mean NUL-terminated; parseError may be NULL.
 */
ORV_CAPI UTransliterator* utrans_openU(const UChar* id, int32_t idLength, UTransDirection dir,
                                       const UChar* rules, int32_t rulesLength, UParseError* parseError,
                                       UErrorCode* status);
/** utrans_openU with an invariant-character ID. */
ORV_CAPI UTransliterator* utrans_open(const char* id, UTransDirection dir, const UChar* rules,
                                      int32_t rulesLength, UParseError* parseError, UErrorCode* status);
ORV_CAPI UTransliterator* utrans_openInverse(const UTransliterator* trans, UErrorCode* status);
ORV_CAPI UTransliterator* utrans_clone(const UTransliterator* trans, UErrorCode* status);
/** Deletes the transliterator; NULL is allowed. */
ORV_CAPI void utrans_close(UTransliterator* trans);
/** The ID, NUL-terminated, valid while the transliterator lives; its length through resultLength. */
ORV_CAPI const UChar* utrans_getUnicodeID(const UTransliterator* trans, int32_t* resultLength);
/**
 * The ID as invariant characters into buf; returns the full length. A NULL handle returns 0;
 * unlike the other functions this one has no status, so an ID that does not fit is cut and
 * left unterminated.
 */
ORV_CAPI int32_t utrans_getID(const UTransliterator* trans, char* buf, int32_t bufCapacity);
/** Registers a transliterator under its ID; the registry owns it (also on failure). */
ORV_CAPI void utrans_register(UTransliterator* adoptedTrans, UErrorCode* status);
ORV_CAPI void utrans_unregisterID(const UChar* id, int32_t idLength);
ORV_CAPI void utrans_unregister(const char* id);
/**
 * Sets the filter from a set pattern; NULL or empty removes it. A pattern that does not parse
 * removes the filter too and leaves the pattern's error in status.
 */
ORV_CAPI void utrans_setFilter(UTransliterator* trans, const UChar* filterPattern, int32_t filterPatternLen,
                               UErrorCode* status);
ORV_CAPI int32_t utrans_countAvailableIDs(void);
/** The index-th available ID as invariant characters (cut to bufCapacity); returns its length. */
ORV_CAPI int32_t utrans_getAvailableID(int32_t index, char* buf, int32_t bufCapacity);
ORV_CAPI UEnumeration* utrans_openIDs(UErrorCode* status);

/** Transliterates [start, *limit) of caller text; *limit receives the new end (-1: bad range). */
ORV_CAPI void utrans_trans(const UTransliterator* trans, UReplaceable* rep, const UReplaceableCallbacks* repFunc,
                           int32_t start, int32_t* limit, UErrorCode* status);
ORV_CAPI void utrans_transIncremental(const UTransliterator* trans, UReplaceable* rep,
                                      const UReplaceableCallbacks* repFunc, UTransPosition* pos,
                                      UErrorCode* status);
/**
 * Transliterates [start, *limit) of text[0, *textLength) in place (textLength NULL or *textLength
 * < 0: NUL-terminated), within textCapacity units. The new length goes to *textLength; a result
 * longer than the capacity is U_ERR_BUFFER_OVERFLOW and leaves the buffer's content undefined.
 */
ORV_CAPI void utrans_transUChars(const UTransliterator* trans, UChar* text, int32_t* textLength,
                                 int32_t textCapacity, int32_t start, int32_t* limit, UErrorCode* status);
ORV_CAPI void utrans_transIncrementalUChars(const UTransliterator* trans, UChar* text, int32_t* textLength,
                                            int32_t textCapacity, UTransPosition* pos, UErrorCode* status);
/**
 * Writes source without comments and line breaks to target (capacity sourceLength); returns
 * the number of units written (a NUL follows when there is room).
 */
ORV_CAPI int32_t utrans_stripRules(const UChar* source, int32_t sourceLength, UChar* target, UErrorCode* status);

#endif
