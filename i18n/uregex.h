/* The C interface of regular expressions. A URegularExpression handle holds a compiled pattern
   (shared, with a reference count, by clones), its own matcher and the caller's input. The
   caller's UTF-16 text is not copied: it must stay alive and unchanged while it is the input.
   Functions that fill UTF-16 buffers return the full length always; capacity 0 preflights;
   an exact fit is not terminated (U_WARN_STRING_NOT_TERMINATED); a longer result is
   U_ERR_BUFFER_OVERFLOW. appendReplacement and appendTail advance the caller's buffer pointer
   and capacity, so that a chain of calls fills one buffer (or, with capacity 0, measures it).
   Indexes are UTF-16 offsets for UTF-16 input and native indexes for a UText. */
#ifndef UREGEX_H
#define UREGEX_H

#include "parseerr.h"
#include "utext.h"
#include "utypes.h"

/** Compile flags; the same values are the letters of inline "(?...)" groups. */
typedef enum URegexpFlag {
    UREGEX_UNIX_LINES = 0x1,               /* d: only U+000A ends a line */
    UREGEX_CASE_INSENSITIVE = 0x2,         /* i */
    UREGEX_COMMENTS = 0x4,                 /* x: free spacing and # comments */
    UREGEX_MULTILINE = 0x8,                /* m: ^ and $ at line boundaries */
    UREGEX_LITERAL = 0x10,                 /* not implemented: U_ERR_REGEX_UNIMPLEMENTED */
    UREGEX_DOTALL = 0x20,                  /* s: . matches line terminators */
    UREGEX_CANON_EQ = 0x80,                /* not implemented: U_ERR_REGEX_UNIMPLEMENTED */
    UREGEX_UWORD = 0x100,                  /* w: \b by the word break rules */
    UREGEX_ERROR_ON_UNKNOWN_ESCAPES = 0x200 /* an escaped ASCII letter without meaning fails */
} URegexpFlag;

/** Called once per tick (10,000 state saves) with the ticks so far; false stops the match. */
typedef UBool URegexMatchCallback(const void* context, int32_t steps);
/** Called by find before each advance with the next start position; false ends the find. */
typedef UBool URegexFindProgressCallback(const void* context, int64_t matchIndex);

typedef struct URegularExpression URegularExpression;

/* ---- opening and closing ---- */

/** pattern[0, length) (-1: NUL-terminated; 0 is U_ERR_ILLEGAL_ARGUMENT). parseError may be NULL. */
ORV_CAPI URegularExpression* uregex_open(const UChar* pattern, int32_t patternLength, uint32_t flags,
                                         UParseError* pe, UErrorCode* status);
ORV_CAPI URegularExpression* uregex_openUText(UText* pattern, uint32_t flags, UParseError* pe, UErrorCode* status);
/** A NUL-terminated pattern of invariant characters. */
ORV_CAPI URegularExpression* uregex_openC(const char* pattern, uint32_t flags, UParseError* pe, UErrorCode* status);
/** A UTF-8 pattern, pattern[0, length) (-1: NUL-terminated). */
ORV_CAPI URegularExpression* uregex_openUTF8(const char* pattern, int32_t length, uint32_t flags, UParseError* pe,
                                             UErrorCode* status);
ORV_CAPI void uregex_close(URegularExpression* regexp);
/** A new handle on the same compiled pattern, with its own matcher and no input. */
ORV_CAPI URegularExpression* uregex_clone(const URegularExpression* regexp, UErrorCode* status);
/** The pattern characters; *patLength (when not NULL) gets the length given at open. */
ORV_CAPI const UChar* uregex_pattern(const URegularExpression* regexp, int32_t* patLength, UErrorCode* status);
ORV_CAPI UText* uregex_patternUText(URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int32_t uregex_flags(const URegularExpression* regexp, UErrorCode* status);

/* ---- input ---- */

ORV_CAPI void uregex_setText(URegularExpression* regexp, const UChar* text, int32_t textLength, UErrorCode* status);
ORV_CAPI void uregex_setUText(URegularExpression* regexp, UText* text, UErrorCode* status);
/** UTF-8 input text[0, length) (-1: NUL-terminated), read in place; indexes are byte offsets. */
ORV_CAPI void uregex_setUTF8(URegularExpression* regexp, const char* text, int64_t length, UErrorCode* status);
ORV_CAPI const UChar* uregex_getText(URegularExpression* regexp, int32_t* textLength, UErrorCode* status);
ORV_CAPI UText* uregex_getUText(URegularExpression* regexp, UText* dest, UErrorCode* status);
ORV_CAPI void uregex_refreshUText(URegularExpression* regexp, UText* text, UErrorCode* status);

/* ---- matching ---- */

/** The whole region (startIndex -1) or the input from startIndex must match. */
ORV_CAPI UBool uregex_matches(URegularExpression* regexp, int32_t startIndex, UErrorCode* status);
ORV_CAPI UBool uregex_matches64(URegularExpression* regexp, int64_t startIndex, UErrorCode* status);
ORV_CAPI UBool uregex_lookingAt(URegularExpression* regexp, int32_t startIndex, UErrorCode* status);
ORV_CAPI UBool uregex_lookingAt64(URegularExpression* regexp, int64_t startIndex, UErrorCode* status);
/** startIndex -1: a fresh search from the region start; else from startIndex. */
ORV_CAPI UBool uregex_find(URegularExpression* regexp, int32_t startIndex, UErrorCode* status);
ORV_CAPI UBool uregex_find64(URegularExpression* regexp, int64_t startIndex, UErrorCode* status);
ORV_CAPI UBool uregex_findNext(URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int32_t uregex_groupCount(URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int32_t uregex_group(URegularExpression* regexp, int32_t groupNum, UChar* dest, int32_t destCapacity,
                              UErrorCode* status);
/** A shallow UText over the input at the group start; *groupLength gets its native length. */
ORV_CAPI UText* uregex_groupUText(URegularExpression* regexp, int32_t groupNum, UText* dest, int64_t* groupLength,
                                  UErrorCode* status);
ORV_CAPI UText* uregex_groupUTextDeep(URegularExpression* regexp, int32_t groupNum, UText* dest, UErrorCode* status);
ORV_CAPI int32_t uregex_start(URegularExpression* regexp, int32_t groupNum, UErrorCode* status);
ORV_CAPI int64_t uregex_start64(URegularExpression* regexp, int32_t groupNum, UErrorCode* status);
ORV_CAPI int32_t uregex_end(URegularExpression* regexp, int32_t groupNum, UErrorCode* status);
ORV_CAPI int64_t uregex_end64(URegularExpression* regexp, int32_t groupNum, UErrorCode* status);
ORV_CAPI void uregex_reset(URegularExpression* regexp, int32_t index, UErrorCode* status);
ORV_CAPI void uregex_reset64(URegularExpression* regexp, int64_t index, UErrorCode* status);

/* ---- regions and bounds ---- */

ORV_CAPI void uregex_setRegion(URegularExpression* regexp, int32_t regionStart, int32_t regionLimit, UErrorCode* status);
ORV_CAPI void uregex_setRegion64(URegularExpression* regexp, int64_t regionStart, int64_t regionLimit,
                                 UErrorCode* status);
ORV_CAPI void uregex_setRegionAndStart(URegularExpression* regexp, int64_t regionStart, int64_t regionLimit,
                                       int64_t startIndex, UErrorCode* status);
ORV_CAPI int32_t uregex_regionStart(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int64_t uregex_regionStart64(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int32_t uregex_regionEnd(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI int64_t uregex_regionEnd64(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI UBool uregex_hasTransparentBounds(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI void uregex_useTransparentBounds(URegularExpression* regexp, UBool b, UErrorCode* status);
ORV_CAPI UBool uregex_hasAnchoringBounds(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI void uregex_useAnchoringBounds(URegularExpression* regexp, UBool b, UErrorCode* status);
ORV_CAPI UBool uregex_hitEnd(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI UBool uregex_requireEnd(const URegularExpression* regexp, UErrorCode* status);

/* ---- replacement and splitting ---- */

ORV_CAPI int32_t uregex_replaceAll(URegularExpression* regexp, const UChar* replacementText, int32_t replacementLength,
                                   UChar* destBuf, int32_t destCapacity, UErrorCode* status);
ORV_CAPI UText* uregex_replaceAllUText(URegularExpression* regexp, UText* replacement, UText* dest, UErrorCode* status);
ORV_CAPI int32_t uregex_replaceFirst(URegularExpression* regexp, const UChar* replacementText,
                                     int32_t replacementLength, UChar* destBuf, int32_t destCapacity,
                                     UErrorCode* status);
ORV_CAPI UText* uregex_replaceFirstUText(URegularExpression* regexp, UText* replacement, UText* dest,
                                         UErrorCode* status);
ORV_CAPI int32_t uregex_appendReplacement(URegularExpression* regexp, const UChar* replacementText,
                                          int32_t replacementLength, UChar** destBuf, int32_t* destCapacity,
                                          UErrorCode* status);
ORV_CAPI void uregex_appendReplacementUText(URegularExpression* regexp, UText* replacementText, UText* dest,
                                            UErrorCode* status);
ORV_CAPI int32_t uregex_appendTail(URegularExpression* regexp, UChar** destBuf, int32_t* destCapacity,
                                   UErrorCode* status);
ORV_CAPI UText* uregex_appendTailUText(URegularExpression* regexp, UText* dest, UErrorCode* status);
/** Fields one after another in destBuf, each NUL-terminated; destFields[i] points at field i. */
ORV_CAPI int32_t uregex_split(URegularExpression* regexp, UChar* destBuf, int32_t destCapacity,
                              int32_t* requiredCapacity, UChar* destFields[], int32_t destFieldsCapacity,
                              UErrorCode* status);
ORV_CAPI int32_t uregex_splitUText(URegularExpression* regexp, UText* destFields[], int32_t destFieldsCapacity,
                                   UErrorCode* status);

/* ---- limits and callbacks ---- */

ORV_CAPI void uregex_setTimeLimit(URegularExpression* regexp, int32_t limit, UErrorCode* status);
ORV_CAPI int32_t uregex_getTimeLimit(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI void uregex_setStackLimit(URegularExpression* regexp, int32_t limit, UErrorCode* status);
ORV_CAPI int32_t uregex_getStackLimit(const URegularExpression* regexp, UErrorCode* status);
ORV_CAPI void uregex_setMatchCallback(URegularExpression* regexp, URegexMatchCallback* callback, const void* context,
                                      UErrorCode* status);
ORV_CAPI void uregex_getMatchCallback(const URegularExpression* regexp, URegexMatchCallback** callback,
                                      const void** context, UErrorCode* status);
ORV_CAPI void uregex_setFindProgressCallback(URegularExpression* regexp, URegexFindProgressCallback* callback,
                                             const void* context, UErrorCode* status);
ORV_CAPI void uregex_getFindProgressCallback(const URegularExpression* regexp, URegexFindProgressCallback** callback,
                                             const void** context, UErrorCode* status);

#endif
