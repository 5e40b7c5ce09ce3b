// The tailoring builder: from assembled token lists (ucol_tok.h) to a collation table image.
#ifndef UCOL_BLD_H
#define UCOL_BLD_H

#include "ucol_elm.h"
#include "ucol_tok.h"
#include "ucol_wgt.h"

/** One level's weights while a list is processed. */
typedef struct ucolCEGenerator {
    WeightRange ranges[7];
    int32_t noOfRanges;
    uint32_t current;
} ucolCEGenerator;

/** The image of a tailoring (owned by the caller, uprv_free), or NULL. */
ORV_CAPI UCATableHeader* ucol_assembleTailoringTable(UColTokenParser* src, UErrorCode* status);

/** Computes the CEs of every token of one list. */
ORV_CAPI void ucol_initBuffers(UColTokenParser* src, UColTokListHeader* lh, UErrorCode* status);

/** Adds the tokens of one list to the working table. */
ORV_CAPI void ucol_createElements(UColTokenParser* src, tempUCATable* t, UColTokListHeader* lh, UErrorCode* status);

/** Copies the root mappings of [start, end] that the working table does not map. */
ORV_CAPI void ucol_uprv_bld_copyRangeFromUCA(UColTokenParser* src, tempUCATable* t, UChar32 start, UChar32 end,
                                             UErrorCode* status);

#endif
