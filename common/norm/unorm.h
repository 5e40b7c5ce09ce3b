/*
 * Normalisation from C: the older mode-based functions (unorm_normalize and friends), the
 * Normalizer2 instances behind an opaque UNormalizer2 (unorm2_*), the FCD table that collation
 * reads directly, and iterators that deliver the normalised form of another iterator's text.
 *
 * Text arguments take a length of -1 for NUL-terminated text; output buffers follow the rules of
 * ustring.h (full length returned, preflighting with capacity 0, termination warnings). Output
 * that overlaps its input is U_ERR_ILLEGAL_ARGUMENT.
 */
#ifndef UNORM_H
#define UNORM_H

#include "uiter.h"
#include "utypes.h"

/** The modes of the older functions. */
typedef enum UNormalizationMode {
    UNORM_NONE = 1, /* no normalisation: the text is copied */
    UNORM_NFD = 2,
    UNORM_NFKD = 3,
    UNORM_NFC = 4,
    UNORM_DEFAULT = UNORM_NFC,
    UNORM_NFKC = 5,
    UNORM_FCD = 6,
    UNORM_MODE_COUNT = 7
} UNormalizationMode;

/** Quick-check answers; the numbers are those of the quick-check character properties. */
typedef enum UNormalizationCheckResult {
    UNORM_NO = 0,
    UNORM_YES = 1,
    UNORM_MAYBE = 2 /* only the composing forms answer maybe: the text must be checked further */
} UNormalizationCheckResult;

/** How a Normalizer2 instance applies its data. */
typedef enum UNormalization2Mode {
    UNORM2_COMPOSE = 0,           /* decompose, then compose (NFC, NFKC) */
    UNORM2_DECOMPOSE = 1,         /* decompose (NFD, NFKD) */
    UNORM2_FCD = 2,               /* reorder only where the text is not "fast C or D" */
    UNORM2_COMPOSE_CONTIGUOUS = 3, /* compose only adjacent characters (FCC) */
    /* The same values under the names the transliterator tables use. */
    NORM2_COMPOSE = UNORM2_COMPOSE,
    NORM2_DECOMPOSE = UNORM2_DECOMPOSE,
    NORM2_FCD = UNORM2_FCD,
    NORM2_COMPOSE_CONTIGUOUS = UNORM2_COMPOSE_CONTIGUOUS
} UNormalization2Mode;

/**
 * Options of the older functions. The only one ever defined restricts normalisation to
 * Unicode 3.2, which this library does not carry: any non-zero options are U_ERR_UNSUPPORTED
 * rather than a silently different result.
 */
#define UNORM_UNICODE_3_2 0x20

/* ---- older functions ---------------------------------------------------------------------- */

/** Normalises src into dest in the mode; returns the full length of the result. */
ORV_CAPI int32_t unorm_normalize(const UChar* src, int32_t length, UNormalizationMode mode, int32_t options,
                                 UChar* dest, int32_t capacity, UErrorCode* status);
/** Yes, no or (composing modes only) maybe; UNORM_MAYBE is also the neutral result on failure. */
ORV_CAPI UNormalizationCheckResult unorm_quickCheck(const UChar* src, int32_t length, UNormalizationMode mode,
                                                    UErrorCode* status);
ORV_CAPI UNormalizationCheckResult unorm_quickCheckWithOptions(const UChar* src, int32_t length,
                                                               UNormalizationMode mode, int32_t options,
                                                               UErrorCode* status);
/** The exact answer (a quick check followed by the work its "maybe" asks for). */
ORV_CAPI UBool unorm_isNormalized(const UChar* src, int32_t length, UNormalizationMode mode, UErrorCode* status);
ORV_CAPI UBool unorm_isNormalizedWithOptions(const UChar* src, int32_t length, UNormalizationMode mode,
                                             int32_t options, UErrorCode* status);
/** left + right, normalised across the junction (left must be normalised; right is normalised here). */
ORV_CAPI int32_t unorm_concatenate(const UChar* left, int32_t leftLength, const UChar* right, int32_t rightLength,
                                   UChar* dest, int32_t capacity, UNormalizationMode mode, int32_t options,
                                   UErrorCode* status);

/* ---- Normalizer2 from C --------------------------------------------------------------------- */

/** A Normalizer2 (the C++ object); the instances are shared and never closed. */
typedef struct UNormalizer2 UNormalizer2;

ORV_CAPI const UNormalizer2* unorm2_getNFCInstance(UErrorCode* status);
ORV_CAPI const UNormalizer2* unorm2_getNFDInstance(UErrorCode* status);
ORV_CAPI const UNormalizer2* unorm2_getNFKCInstance(UErrorCode* status);
ORV_CAPI const UNormalizer2* unorm2_getNFKDInstance(UErrorCode* status);
ORV_CAPI const UNormalizer2* unorm2_getNFKCCasefoldInstance(UErrorCode* status);
/** packageName must be NULL; name "nfc", "nfkc" or "nfkc_cf". See Normalizer2::getInstance. */
ORV_CAPI const UNormalizer2* unorm2_getInstance(const char* packageName, const char* name, UNormalization2Mode mode,
                                                UErrorCode* status);
ORV_CAPI int32_t unorm2_normalize(const UNormalizer2* norm2, const UChar* src, int32_t length, UChar* dest,
                                  int32_t capacity, UErrorCode* status);
/**
 * first (firstLength units of a buffer of firstCapacity) += normalised second, in place. first
 * must be normalised. Returns the full length of the result.
 */
ORV_CAPI int32_t unorm2_normalizeSecondAndAppend(const UNormalizer2* norm2, UChar* first, int32_t firstLength,
                                                 int32_t firstCapacity, const UChar* second, int32_t secondLength,
                                                 UErrorCode* status);
/** As unorm2_normalizeSecondAndAppend, with second already normalised. */
ORV_CAPI int32_t unorm2_append(const UNormalizer2* norm2, UChar* first, int32_t firstLength, int32_t firstCapacity,
                               const UChar* second, int32_t secondLength, UErrorCode* status);
/** The decomposition of c; -1 (nothing written, no failure) when it has none. */
ORV_CAPI int32_t unorm2_getDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                         UErrorCode* status);
ORV_CAPI int32_t unorm2_getRawDecomposition(const UNormalizer2* norm2, UChar32 c, UChar* dest, int32_t capacity,
                                            UErrorCode* status);
/** The primary composite of a and b, or U_SENTINEL (-1). */
ORV_CAPI UChar32 unorm2_composePair(const UNormalizer2* norm2, UChar32 a, UChar32 b);
ORV_CAPI uint8_t unorm2_getCombiningClass(const UNormalizer2* norm2, UChar32 c);
ORV_CAPI UBool unorm2_isNormalized(const UNormalizer2* norm2, const UChar* s, int32_t length, UErrorCode* status);
ORV_CAPI UNormalizationCheckResult unorm2_quickCheck(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                                     UErrorCode* status);
ORV_CAPI int32_t unorm2_spanQuickCheckYes(const UNormalizer2* norm2, const UChar* s, int32_t length,
                                          UErrorCode* status);
ORV_CAPI UBool unorm2_hasBoundaryBefore(const UNormalizer2* norm2, UChar32 c);
ORV_CAPI UBool unorm2_hasBoundaryAfter(const UNormalizer2* norm2, UChar32 c);
ORV_CAPI UBool unorm2_isInert(const UNormalizer2* norm2, UChar32 c);

/* ---- the FCD table ------------------------------------------------------------------------- */

/**
 * The FCD table: for each UTF-16 unit a 16-bit value, the canonical combining class of the first
 * code point of its canonical decomposition in the high byte and of the last one in the low byte
 * (the code point's own class twice when it has no decomposition). Text whose adjacent characters
 * never have a trail class above the next one's non-zero lead class is "FCD": it collates and
 * compares correctly without normalisation.
 *
 * One array of 16-bit entries holds an index and the data; the value of a unit c is
 *     t[(t[c >> 5] << 2) + (c & 0x1F)]                                  (unorm_getFCD16).
 * A lead surrogate's value is not an FCD value: it is 0 when none of its 1024 supplementary code
 * points has a non-zero value, otherwise the position of the index entries for its trail units,
 * through which the value of the pair is read                 (unorm_getFCD16FromSurrogatePair).
 * Trail surrogates read 0. The table is immutable and shared; NULL only on a failure status.
 */
ORV_CAPI const uint16_t* unorm_getFCDTrieIndex(UErrorCode* status);

/** The value of one unit (for a lead surrogate: the value to pass on with its trail). */
static inline uint16_t unorm_getFCD16(const uint16_t* fcdTrieIndex, UChar c) {
    return fcdTrieIndex[(fcdTrieIndex[c >> 5] << 2) + (c & 0x1F)];
}

/** The FCD value of a surrogate pair, from the lead unit's value (as unorm_getFCD16 gave it). */
static inline uint16_t unorm_getFCD16FromSurrogatePair(const uint16_t* fcdTrieIndex, uint16_t leadValue,
                                                       UChar trail) {
    if (leadValue == 0) return 0;
    return fcdTrieIndex[(fcdTrieIndex[leadValue + ((trail & 0x3FF) >> 5)] << 2) + (trail & 0x1F)];
}

/**
 * Reads the code point at *s (s < limit; a lead surrogate followed by a trail before limit is one
 * code point), advances *s past it and returns its FCD value. Unpaired surrogates give 0.
 */
static inline uint16_t unorm_nextFCD16(const uint16_t* fcdTrieIndex, const UChar** s, const UChar* limit) {
    UChar c = *(*s)++;
    uint16_t v = unorm_getFCD16(fcdTrieIndex, c);
    if ((c & 0xFC00) == 0xD800) {
        if (*s != limit && (**s & 0xFC00) == 0xDC00) return unorm_getFCD16FromSurrogatePair(fcdTrieIndex, v, *(*s)++);
        return 0;
    }
    return v;
}

/** Reads the code point before *s (start < *s), moves *s to its start and returns its FCD value. */
static inline uint16_t unorm_prevFCD16(const uint16_t* fcdTrieIndex, const UChar* start, const UChar** s) {
    UChar c = *--(*s);
    if ((c & 0xFC00) == 0xDC00) {
        if (*s != start && ((*s)[-1] & 0xFC00) == 0xD800) {
            --(*s);
            return unorm_getFCD16FromSurrogatePair(fcdTrieIndex, unorm_getFCD16(fcdTrieIndex, **s), c);
        }
        return 0;
    }
    if ((c & 0xFC00) == 0xD800) return 0;
    return unorm_getFCD16(fcdTrieIndex, c);
}

/* ---- normalising iterators ---------------------------------------------------------------- */

/**
 * An iterator that reads another UCharIterator's text and delivers its normalised form, one
 * chunk at a time (a few hundred units between normalisation boundaries), in both directions.
 *
 * Open one (in caller memory of at least UNORM_ITER_SIZE bytes, or on the heap when the memory
 * is NULL or too small), then unorm_setIter with a source iterator and a mode; the UCharIterator
 * it returns belongs to the UNormIterator and is valid until the next unorm_setIter or
 * unorm_closeIter. The source must stay alive and unchanged; the normalising iterator moves it.
 *
 * Positions: the normalised text starts at the start of the source's range. getIndex counts
 * normalised units from there (UITER_LIMIT and UITER_LENGTH normalise the rest of the text
 * once to learn the length); after setState the index is UITER_UNKNOWN_INDEX until a move to
 * UITER_START. getState gives the source's state wherever the position corresponds to a source
 * position (between chunks, or anywhere in text that normalisation left unchanged), and
 * UITER_NO_STATE inside text that normalisation changed; setState takes a source state.
 * A chunk that cannot be normalised for lack of memory is delivered as it is.
 */
typedef struct UNormIterator UNormIterator;

/** Caller memory that always suffices for unorm_openIter (aligned like any object). */
#define UNORM_ITER_SIZE 1024

ORV_CAPI UNormIterator* unorm_openIter(void* stackMem, int32_t stackMemSize, UErrorCode* status);
/** Frees what unorm_openIter allocated (nothing of the caller's memory); NULL is ignored. */
ORV_CAPI void unorm_closeIter(UNormIterator* uni);
/**
 * Reads iter's text through the mode (UNORM_NONE .. UNORM_FCD) and returns the iterator to read
 * from. NULL arguments or a bad mode are U_ERR_ILLEGAL_ARGUMENT (and return NULL).
 */
ORV_CAPI UCharIterator* unorm_setIter(UNormIterator* uni, UCharIterator* iter, UNormalizationMode mode,
                                      UErrorCode* status);

#endif
