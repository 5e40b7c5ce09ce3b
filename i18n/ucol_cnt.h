// Contraction and prefix blocks while a table is built. A block is a growing pair of arrays
// (follow-up unit, CE); entry 0 (unit 0) and the last entry (unit 0xFFFF) hold the CE of the
// sequence so far, the entries between them the possible next units in ascending order. A block
// CE names its block by number (0xF0000000 | tag << 24 | number); uprv_cnttab_constructTable
// lays all blocks out as the image's contraction index and CE table and replaces the numbers
// by offsets.
#ifndef UCOL_CNT_H
#define UCOL_CNT_H

#include "ucol_imp.h"
#include "utrie.h"

/** A block number that asks for a new block. */
#define UPRV_CNTTAB_NEWELEMENT 0x00FFFFFF

typedef struct ContractionTable {
    UChar* codePoints;
    uint32_t* CEs;
    int32_t position;  /* entries in use */
    int32_t size;      /* room */
} ContractionTable;

typedef struct CntTable {
    ContractionTable** elements;
    UNewTrie* mapping;
    UChar* codePoints;  /* after construction: all blocks' units */
    uint32_t* CEs;      /* after construction: all blocks' CEs */
    int32_t* offsets;   /* after construction: each block's offset in units from the image start */
    int32_t position;   /* blocks in use */
    int32_t size;       /* room for blocks */
    UColCETag currentTag;
} CntTable;

ORV_CAPI CntTable* uprv_cnttab_open(UNewTrie* mapping, UErrorCode* status);
ORV_CAPI CntTable* uprv_cnttab_clone(CntTable* table, UErrorCode* status);
ORV_CAPI void uprv_cnttab_close(CntTable* table);

/** Lays the blocks out after the units at mainOffset; returns the total number of units. */
ORV_CAPI int32_t uprv_cnttab_constructTable(CntTable* table, uint32_t mainOffset, UErrorCode* status);

/** Appends an entry (to a new block when `element` names none); returns the block CE. */
ORV_CAPI uint32_t uprv_cnttab_addContraction(CntTable* table, uint32_t element, UChar codePoint,
                                             uint32_t value, UErrorCode* status);
/** Inserts an entry before the first one whose unit is not smaller. */
ORV_CAPI uint32_t uprv_cnttab_insertContraction(CntTable* table, uint32_t element, UChar codePoint,
                                                uint32_t value, UErrorCode* status);
/** Overwrites entry `offset`; U_ERR_INDEX_OUT_OF_BOUNDS beyond the block's room. */
ORV_CAPI uint32_t uprv_cnttab_setContraction(CntTable* table, uint32_t element, uint32_t offset,
                                             UChar codePoint, uint32_t value, UErrorCode* status);
/** Sets the CE of the entry with `codePoint`; returns the block number, or UCOL_NOT_FOUND. */
ORV_CAPI uint32_t uprv_cnttab_changeContraction(CntTable* table, uint32_t element, UChar codePoint,
                                                uint32_t newCE, UErrorCode* status);
ORV_CAPI uint32_t uprv_cnttab_changeLastCE(CntTable* table, uint32_t element, uint32_t value,
                                           UErrorCode* status);
/** The index of the entry with `codePoint`, or -1. */
ORV_CAPI int32_t uprv_cnttab_findCP(CntTable* table, uint32_t element, UChar codePoint, UErrorCode* status);
/** The CE of entry `position`, UCOL_NOT_FOUND for a missing block or position -1. */
ORV_CAPI uint32_t uprv_cnttab_getCE(CntTable* table, uint32_t element, uint32_t position, UErrorCode* status);
ORV_CAPI uint32_t uprv_cnttab_findCE(CntTable* table, uint32_t element, UChar codePoint, UErrorCode* status);
/** Whether the NUL-terminated `ztString` is mapped when it follows the blocks from `element`. */
ORV_CAPI UBool uprv_cnttab_isTailored(CntTable* table, uint32_t element, UChar* ztString, UErrorCode* status);

#endif
