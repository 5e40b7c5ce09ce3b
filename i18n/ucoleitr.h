/*
 * Collation element iteration, C interface: the collation elements (CEs) of a text, forwards
 * and backwards, with the source offset of each. ucol_next and ucol_previous return -1
 * (COLL_NULLORDER) at either end of the text and when the status holds a failure.
 */
#ifndef UCOLEITR_H
#define UCOLEITR_H

#include "ucol.h"

#define COLL_NULLORDER ((int32_t)0xFFFFFFFF)

typedef struct UCollationElements UCollationElements;

/** A new iterator over `length` units of `text` (-1: NUL-terminated; NULL: empty); the text is not copied. */
ORV_CAPI UCollationElements* ucol_openElements(const UCollator* coll, const UChar* text, int32_t textLength,
                                               UErrorCode* status);
ORV_CAPI void ucol_closeElements(UCollationElements* elems);
/** Back to the start of the text. */
ORV_CAPI void ucol_reset(UCollationElements* elems);
ORV_CAPI int32_t ucol_next(UCollationElements* elems, UErrorCode* status);
/** The previous CE; right after opening, reset or setText it starts from the end of the text. */
ORV_CAPI int32_t ucol_previous(UCollationElements* elems, UErrorCode* status);
/** The greatest number of CEs that an expansion ending with `order` can produce. */
ORV_CAPI int32_t ucol_getMaxExpansion(const UCollationElements* elems, int32_t order);
ORV_CAPI void ucol_setText(UCollationElements* elems, const UChar* text, int32_t textLength, UErrorCode* status);
/** The offset in the text of the CE last returned (after its characters forwards, at their start backwards). */
ORV_CAPI int32_t ucol_getOffset(const UCollationElements* elems);
/** Moves to `offset` (clamped to the text); the CE buffer is emptied. */
ORV_CAPI void ucol_setOffset(UCollationElements* elems, int32_t offset, UErrorCode* status);
ORV_CAPI int32_t ucol_primaryOrder(int32_t order);
ORV_CAPI int32_t ucol_secondaryOrder(int32_t order);
ORV_CAPI int32_t ucol_tertiaryOrder(int32_t order);
/** Han and Hangul take root or implicit weights whatever the collator maps. */
ORV_CAPI void ucol_forceHanImplicit(UCollationElements* elems, UErrorCode* status);

/*
 * Processed collation elements (string search): 64-bit elements that carry every level the
 * collator compares -- primary (bits 63-48), secondary (47-32, 0 at primary strength), tertiary
 * byte (31-16, 0 below tertiary strength) and quaternary (15-0: 0 below quaternary strength,
 * 0xFFFF for a non-shifted element, the primary for a shifted one) -- with the source range
 * [low, high) each came from. Elements equal to 0 are skipped. The end of the text is
 * COLL_PROCESSED_NULLORDER (range -1, -1 backwards).
 */
#define COLL_PROCESSED_NULLORDER ((int64_t)0x7FFFFFFFFFFFFFFFLL)

/** Makes (or empties) the processed-element reader of `elems`; the search code calls it on open. */
ORV_CAPI void uprv_init_pce(const UCollationElements* elems);
/** The next processed element; `ixLow`/`ixHigh` (either may be NULL) get its source range. */
ORV_CAPI int64_t ucol_nextProcessed(UCollationElements* elems, int32_t* ixLow, int32_t* ixHigh,
                                    UErrorCode* status);
/** The previous processed element; right after opening or a reset it starts from the end. */
ORV_CAPI int64_t ucol_previousProcessed(UCollationElements* elems, int32_t* ixLow, int32_t* ixHigh,
                                        UErrorCode* status);

#endif
