// The working table of a collation table under construction: mappings are added one at a
// time (uprv_uca_addAnElement) and the table is then laid out as an image
// (uprv_uca_assembleTable) in the layout of ucol_imp.h.
#ifndef UCOL_ELM_H
#define UCOL_ELM_H

#include "ucol_cnt.h"
#include "ucol_imp.h"
#include "uhash.h"
#include "utrie.h"

#ifdef __cplusplus
#include "uniset.h"
#endif

#define UCOL_ELM_MAX_UNITS 128

/** One mapping: characters (with an optional prefix that must precede them) to CEs. */
typedef struct UCAElements {
    UChar prefixChars[UCOL_ELM_MAX_UNITS];
    UChar* prefix;
    uint32_t prefixSize;
    UChar uchars[UCOL_ELM_MAX_UNITS];
    UChar* cPoints;
    uint32_t cSize;
    uint32_t noOfCEs;
    uint32_t CEs[UCOL_ELM_MAX_UNITS];
    uint32_t mapCE;
} UCAElements;

typedef struct ExpansionTable {
    uint32_t* CEs;
    int32_t position;
    int32_t size;
} ExpansionTable;

/** Expansion-final CEs (ascending, entries 1..position) with their longest expansion size. */
typedef struct MaxExpansionTable {
    int32_t position;
    int32_t size;
    uint32_t* endExpansionCE;
    uint8_t* expansionCESize;
} MaxExpansionTable;

/** Longest expansions of conjoining jamo, and the final CEs of vowel and trailing ones. */
typedef struct MaxJamoExpansionTable {
    int32_t position;
    int32_t size;
    uint32_t* endExpansionCE;
    UBool* isV;
    uint8_t maxLSize;
    uint8_t maxVSize;
    uint8_t maxTSize;
} MaxJamoExpansionTable;

/** Units with a non-zero trailing combining class, grouped by that class. */
typedef struct CombinClassTable {
    UChar* cPoints;
    int32_t size;
    int32_t* index;   /* 256 running counts: units whose class is at most c */
    int32_t pos[256];
    UChar* curClass;
} CombinClassTable;

typedef struct tempUCATable {
    UNewTrie* mapping;
    ExpansionTable* expansions;
    CntTable* contractions;
    UCATableHeader* image;
    UColOptionSet* options;
    MaxExpansionTable* maxExpansions;
    MaxJamoExpansionTable* maxJamoExpansions;
    uint8_t* unsafeCP;
    uint8_t* contrEndCP;
    const UCollator* UCA;
    UHashtable* prefixLookup;
    CombinClassTable* cmLookup;
} tempUCATable;

/**
 * A new working table over a header being built (only its jamoSpecial flag is changed) and an
 * options block. Unmapped code points read 0xF0000000 | initTag << 24, lead surrogates
 * 0xF0000000 | supplementaryInitTag << 24. With a root collator, the table starts with the
 * root's expansion sizes, and assembly merges in the root's unsafe tables.
 */
ORV_CAPI tempUCATable* uprv_uca_initTempTable(UCATableHeader* image, UColOptionSet* opts, const UCollator* UCA,
                                              UColCETag initTag, UColCETag supplementaryInitTag,
                                              UErrorCode* status);
ORV_CAPI void uprv_uca_closeTempTable(tempUCATable* t);

/**
 * Adds one mapping. Returns the mapping CE for a contraction, else the value that the trie
 * held before for the (last) unit; 0xFFFF when entered with a failure, 0 on allocation failure.
 */
ORV_CAPI uint32_t uprv_uca_addAnElement(tempUCATable* t, UCAElements* element, UErrorCode* status);

/**
 * Whether the canonically equivalent spellings of a string are few enough to enumerate
 * (contractions are added in each; beyond that in the given spelling, its NFD and its NFC).
 */
ORV_CAPI UBool uprv_uca_hasFewSpellings(const UChar* s, int32_t length);

/** Chooses the mapping CE of an element as a long primary or an expansion (never a plain CE). */
ORV_CAPI uint32_t uprv_uca_setMapCE(tempUCATable* t, UCAElements* element, UErrorCode* status);

/** Lays the table out as an image (owned by the caller, uprv_free), or NULL. */
ORV_CAPI UCATableHeader* uprv_uca_assembleTable(tempUCATable* t, UErrorCode* status);


/**
 * The assigned code points that have canonical decompositions, ascending (built once per
 * process, shared, freed by clean-up).
 */
ORV_CAPI const UChar32* uprv_uca_getDecomposables(int32_t* count, UErrorCode* status);

#ifdef __cplusplus
struct UColTokenParser;
/**
 * Gives every character whose tailored order would differ from that of its canonical
 * decomposition the CEs of the decomposition; with a parser, also the composed forms of
 * tailored strings that end with a combining mark. Returns the number of characters closed
 * (collected into `closed` when it is not NULL).
 */
ORV_CAPI int32_t uprv_uca_canonicalClosure(tempUCATable* t, UColTokenParser* src, orv::UnicodeSet* closed,
                                           UErrorCode* status);
#endif

#endif
