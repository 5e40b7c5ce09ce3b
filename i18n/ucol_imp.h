/*
 * Collation internals: the collation element (CE) encoding, the binary table image, the
 * collator record and the iteration state.
 *
 * CE, 32 bits: primary (bits 31-16), secondary (15-8), tertiary (7-0, of which bits 7-6 are
 * the case bits). A continuation CE (low byte & 0xC0 == 0xC0) carries further weight bytes of
 * the CE before it. A value at or above 0xF0000000 is special: tag in bits 27-24, payload in
 * bits 23-0; 0xF0000000 itself (tag 0) means "not found".
 *
 * Image layout (little-endian, offsets in bytes from the image start):
 *     header (168 bytes, UCATableHeader), options block (96 bytes), expansion CEs, contraction
 *     index (UTF-16 units) and its parallel CE table, the serialised trie, the sorted
 *     expansion-final CEs with their size bytes, the unsafe and contraction-end bit tables
 *     (1,056 bytes each); the root image adds its constants, its contraction list and the two
 *     script tables. An image handed to ucol_openBinary is untrusted: ucol_initFromBinary
 *     checks the header's regions against the length, and every offset that a CE carries is
 *     checked against the image before it is read.
 */
#ifndef UCOL_IMP_H
#define UCOL_IMP_H

#include "putil.h"
#include "ucol.h"
#include "uiter.h"
#include "utrie.h"
#include "utypes.h"

#ifdef __cplusplus
#include "unistr.h"
#endif

/* ---- CE encoding -------------------------------------------------------------------------- */

#define UCOL_NOT_FOUND 0xF0000000u
#define UCOL_NO_MORE_CES 0x00010101u
#define UCOL_SPECIAL_FLAG 0xF0000000u
#define UCOL_CONTINUATION_MARKER 0xC0u
#define UCOL_BYTE_COMMON 0x05u
#define UCOL_PRIMARYMASK 0xFFFF0000u
#define UCOL_SECONDARYMASK 0x0000FF00u
#define UCOL_TERTIARYMASK 0x000000FFu
/** Primary and secondary weight bits of the end marker (0x0001 and 0x01). */
#define UCOL_NO_MORE_CES_PRIMARY 0x00010000u
#define UCOL_NO_MORE_CES_SECONDARY 0x00000100u

typedef enum UColCETag {
    NOT_FOUND_TAG = 0,
    EXPANSION_TAG = 1,
    CONTRACTION_TAG = 2,
    THAI_TAG = 3,
    CHARSET_TAG = 4,
    SURROGATE_TAG = 5,
    HANGUL_SYLLABLE_TAG = 6,
    LEAD_SURROGATE_TAG = 7,
    TRAIL_SURROGATE_TAG = 8,
    CJK_IMPLICIT_TAG = 9,
    IMPLICIT_TAG = 10,
    SPEC_PROC_TAG = 11,
    LONG_PRIMARY_TAG = 12,
    DIGIT_TAG = 13,
    CE_TAGS_COUNT
} UColCETag;

static inline UBool isSpecial(uint32_t ce) { return ce >= UCOL_SPECIAL_FLAG; }
static inline int32_t getCETag(uint32_t ce) { return (int32_t)((ce >> 24) & 0xF); }
static inline UBool isContinuation(uint32_t ce) {
    return (ce & UCOL_CONTINUATION_MARKER) == UCOL_CONTINUATION_MARKER;
}
/** A special CE of contraction (2) or prefix (11) tag. */
static inline UBool isCntTableElement(uint32_t ce) {
    return isSpecial(ce) && (getCETag(ce) == CONTRACTION_TAG || getCETag(ce) == SPEC_PROC_TAG);
}
static inline UBool isContractionCE(uint32_t ce) { return isSpecial(ce) && getCETag(ce) == CONTRACTION_TAG; }
static inline UBool isPrefixCE(uint32_t ce) { return isSpecial(ce) && getCETag(ce) == SPEC_PROC_TAG; }
/** Expansion and digit payloads: the list's offset in 32-bit units from the image start. */
static inline uint32_t getExpansionOffset(uint32_t ce) { return (ce & 0x00FFFFF0u) >> 4; }
static inline uint32_t getExpansionCount(uint32_t ce) { return ce & 0xFu; }
/** Contraction and prefix payloads: the block's offset in UTF-16 units from the image start. */
static inline uint32_t getContractOffset(uint32_t ce) { return ce & 0x00FFFFFFu; }
static inline uint32_t makeSpecialCE(int32_t tag, uint32_t payload) {
    return UCOL_SPECIAL_FLAG | ((uint32_t)tag << 24) | (payload & 0x00FFFFFFu);
}

/* ---- the image ----------------------------------------------------------------------------- */

#define UCOL_HEADER_MAGIC 0x20030618u
#define UCOL_BUILDER_VERSION 8
#define UCOL_HEADER_SIZE 168
#define UCOL_OPTIONS_SIZE 96
/** Header and options block: an options-only image is exactly this long. */
#define UCOL_OPTIONS_IMAGE_SIZE (UCOL_HEADER_SIZE + UCOL_OPTIONS_SIZE)
/** Bytes of the unsafe and of the contraction-end bit table. */
#define UCOL_UNSAFECP_TABLE_SIZE 1056
/** Units below this are looked up bit by bit in the unsafe tables. */
#define UCOL_UNSAFECP_TABLE_MASK 0x1FFF
/** Units up to this one are checked for the collator's minimum unsafe unit. */
#define UCOL_MAX_MIN_UNSAFE 0x300

typedef struct UCATableHeader {
    int32_t size;
    uint32_t optionsOffset;
    uint32_t rootConstantsOffset;
    uint32_t rootContractionsOffset;
    uint32_t magic;
    uint32_t trieOffset;
    uint32_t expansionOffset;
    uint32_t contractionIndexOffset;
    uint32_t contractionCEsOffset;
    uint32_t contractionSize;
    uint32_t endExpansionCEOffset;
    uint32_t expansionCESizeOffset;
    int32_t endExpansionCECount;
    uint32_t unsafeOffset;
    uint32_t contractionEndOffset;
    int32_t rootContractionsCount;
    uint8_t jamoSpecial;
    uint8_t isBigEndian;
    uint8_t charsetFamily;
    uint8_t rootContractionsWidth;
    UVersionInfo version;        /* byte 0: builder version; byte 1: tailoring rules version */
    UVersionInfo rootVersion;    /* the root order's version */
    UVersionInfo unicodeVersion; /* character data used */
    UVersionInfo formatVersion;
    uint32_t scriptToLeadByteOffset;
    uint32_t leadByteToScriptOffset;
    uint8_t reserved[76];
} UCATableHeader;

/** The options block: attribute defaults of an image (signed 32-bit attribute values). */
typedef struct UColOptionSet {
    uint32_t variableTopValue; /* the 16-bit variable-top primary in the low bits */
    int32_t frenchCollation;
    int32_t alternateHandling;
    int32_t caseFirst;
    int32_t caseLevel;
    int32_t normalizationMode;
    int32_t strength;
    int32_t hiraganaQ;
    int32_t numericCollation;
    uint32_t reserved[15];
} UColOptionSet;

/**
 * The root-constants block: CE pairs (CE, continuation) and single primaries, in this order.
 * Keep in sync with the generator (data/tools/gen_ucadata.cpp) and the rule parser.
 */
typedef enum UColRootConstant {
    UCOL_FIRST_TERTIARY_IGNORABLE = 0,
    UCOL_LAST_TERTIARY_IGNORABLE,
    UCOL_FIRST_PRIMARY_IGNORABLE,
    UCOL_FIRST_SECONDARY_IGNORABLE,
    UCOL_LAST_SECONDARY_IGNORABLE,
    UCOL_LAST_PRIMARY_IGNORABLE,
    UCOL_FIRST_VARIABLE,
    UCOL_LAST_VARIABLE,
    UCOL_FIRST_NON_VARIABLE,
    UCOL_LAST_NON_VARIABLE,
    UCOL_NEXT_TOP_VALUE,
    UCOL_FIRST_IMPLICIT,
    UCOL_LAST_IMPLICIT,
    UCOL_FIRST_TRAILING,
    UCOL_LAST_TRAILING,
    UCOL_ROOT_CE_PAIR_COUNT
} UColRootConstant;

typedef struct UCAConstants {
    uint32_t pairs[UCOL_ROOT_CE_PAIR_COUNT][2];
    uint32_t primaryTopMin;
    uint32_t primaryImplicitMin;
    uint32_t primaryImplicitMax;
    uint32_t primaryTrailingMin;
    uint32_t primaryTrailingMax;
    uint32_t primarySpecialMin;
    uint32_t primarySpecialMax;
} UCAConstants;

#ifdef __cplusplus
static_assert(sizeof(UCATableHeader) == UCOL_HEADER_SIZE, "image header layout");
static_assert(sizeof(UColOptionSet) == UCOL_OPTIONS_SIZE, "options block layout");
#endif

/** Data header of the items "ucadata" (format "UCol" 3.x) and "invuca" ("InvC" 2.1+). */
#define UCA_DATA_NAME "ucadata"
#define INVC_DATA_NAME "invuca"
#define UCA_DATA_TYPE "orv"
#define UCOL_DATA_PACKAGE "orvdt48l-coll"

/** The inverse root table: header, then rows of (CE, continuation, builder word). */
typedef struct InverseUCATableHeader {
    uint32_t byteSize;
    uint32_t tableSize;
    uint32_t contsSize;
    uint32_t table;
    uint32_t conts;
    UVersionInfo rootVersion;
} InverseUCATableHeader;

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN
class Normalizer2;
ORV_NAMESPACE_END
#endif

/* ---- the collator --------------------------------------------------------------------------- */

/** Builds a sort key (chosen by the derived state; filled in by the sort-key code). */
typedef int32_t SortKeyGenerator(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                 uint8_t** result, uint32_t resultLength, UBool allocatePrimary,
                                 UErrorCode* status);

struct UCollator {
    const UColOptionSet* options;
    UBool freeOptionsOnClose;
    SortKeyGenerator* sortKeyGen;
    uint32_t* latinOneCEs;
    int32_t latinOneTableLen;
    UBool latinOneUse;
    UBool latinOneRegenTable;
    UBool latinOneFailed;
    char* actualLocale;
    char* validLocale;
    char* requestedLocale;
    const UChar* rules;
    int32_t rulesLength;
    const UChar* ucaRules;
    const UCollator* UCA;
    const UCATableHeader* image;
    /** The image's extent in bytes (its checked `size`). */
    int32_t imageLength;
    UTrie mapping;
    const uint32_t* latinOneMapping;
    const uint32_t* expansion;
    const UChar* contractionIndex;
    const uint32_t* contractionCEs;
    const uint32_t* endExpansionCE;
    const uint32_t* lastEndExpansionCE;
    const uint8_t* expansionCESize;
    const uint8_t* unsafeCP;
    const uint8_t* contrEndCP;
    UChar minUnsafeCP;
    UChar minContrEndCP;
    uint32_t variableTopValue;
    UBool variableTopValueisDefault;
    UColAttributeValue frenchCollation;
    UBool frenchCollationisDefault;
    UColAttributeValue alternateHandling;
    UBool alternateHandlingisDefault;
    UColAttributeValue caseFirst;
    UBool caseFirstisDefault;
    UColAttributeValue caseLevel;
    UBool caseLevelisDefault;
    UColAttributeValue normalizationMode;
    UBool normalizationModeisDefault;
    UColAttributeValue strength;
    UBool strengthisDefault;
    UColAttributeValue hiraQ;
    UBool hiraQisDefault;
    UColAttributeValue numericCollation;
    UBool numericCollationisDefault;
    UBool hasRealData;
    UBool freeOnClose;
    UBool freeRulesOnClose;
    UBool freeImageOnClose;
    UBool freeDefaultReorderCodesOnClose;
    UBool freeReorderCodesOnClose;
    UBool freeLeadBytePermutationTableOnClose;
    uint8_t tertiaryAddition;
    uint8_t caseSwitch;
    uint8_t tertiaryCommon;
    uint8_t tertiaryMask;
    uint8_t tertiaryTop;
    uint8_t tertiaryBottom;
    uint8_t tertiaryTopCount;
    uint8_t tertiaryBottomCount;
    UVersionInfo dataVersion;
    int32_t* defaultReorderCodes;
    int32_t defaultReorderCodesLength;
    int32_t* reorderCodes;
    int32_t reorderCodesLength;
    uint8_t* leadBytePermutationTable;
};

/**
 * The Latin-1 table (latinOneCEs, made by ucol_updateLatinOneTable): three rows of
 * latinOneTableLen words packing each unit's primary, secondary and tertiary weight bytes for
 * the comparison's fast path (valid while latinOneUse is set), then for each unit
 * U+0000-U+00FF its CEs, UCOL_LATIN_ONE_CES_PER_UNIT words padded with 0, or UCOL_NOT_FOUND
 * first when they depend on the text around the unit (contractions, prefixes, numeric digits)
 * or do not fit. The CEs are those the iterator gives for the unit under the current attributes.
 */
#define UCOL_LATIN_ONE_CES_PER_UNIT 4
static inline const uint32_t* ucol_latinOneUnitCEs(const UCollator* coll) {
    return coll->latinOneCEs == NULL ? NULL : coll->latinOneCEs + 3 * coll->latinOneTableLen;
}

/** The root constants of a root image (NULL when the image has none). */
static inline const UCAConstants* ucol_getRootConstants(const UCollator* coll) {
    if (coll == NULL || coll->image == NULL || coll->image->rootConstantsOffset == 0) return NULL;
    return (const UCAConstants*)((const uint8_t*)coll->image + coll->image->rootConstantsOffset);
}

/* Unsafe and contraction-end lookups of unit c in a 1,056-byte bit table. */
static inline UBool ucol_unsafeBit(const uint8_t* table, UChar c) {
    uint32_t bit = c < 0x2100 ? c : (uint32_t)(c & UCOL_UNSAFECP_TABLE_MASK) + 256;
    return (table[bit >> 3] >> (bit & 7)) & 1;
}
static inline UBool ucol_unsafeCP(UChar c, const UCollator* coll) {
    if (c < coll->minUnsafeCP) return FALSE;
    if (c >= 0x2100 && c >= 0xD800 && c <= 0xDFFF) return TRUE;
    return ucol_unsafeBit(coll->unsafeCP, c);
}
static inline UBool ucol_contractionEndCP(UChar c, const UCollator* coll) {
    if (c < coll->minContrEndCP) return FALSE;
    if (c >= 0xDC00 && c <= 0xDFFF) return TRUE;
    return ucol_unsafeBit(coll->contrEndCP, c);
}

/* ---- iteration state ------------------------------------------------------------------------ */

#define UCOL_EXPAND_CE_BUFFER_SIZE 64
#define UCOL_MAX_BUFFER 128
#define UCOL_UNSAFECP_BACKUP 128

/* Flags of collIterate. */
#define UCOL_ITER_NORM 0x01
#define UCOL_ITER_HASLEN 0x02
#define UCOL_ITER_INNORMBUF 0x04
#define UCOL_ITER_ALLOCATED 0x08
#define UCOL_HIRAGANA_Q 0x10
#define UCOL_WAS_HIRAGANA 0x20
#define UCOL_USE_ITERATOR 0x40
#define UCOL_FORCE_HAN_IMPLICIT 0x80

/**
 * The state of one pass over a text. Positions are pointers into the main text or, while
 * UCOL_ITER_INNORMBUF is set, into the side buffer (normalised text, decomposed jamo or the
 * characters a discontiguous match skipped). The side buffer holds its units between two NULs:
 * reading forwards past the last one resumes in the main text at fcdPosition, reading
 * backwards past the first one resumes at sideBackResume. Outside the side buffer
 * fcdPosition is how far the main text has been checked for normalisation.
 */
#ifdef __cplusplus
struct collIterate {
    const UChar* string = NULL;       /* start of the main text */
    const UChar* endp = NULL;         /* end of the main text; NULL while NUL-terminated */
    const UChar* pos = NULL;          /* current position (main text or side buffer) */
    uint32_t* toReturn = NULL;        /* read position in the CE buffer */
    uint32_t* CEpos = NULL;           /* write position in the CE buffer */
    uint32_t* CEs = NULL;             /* the current CE buffer: CEsInternal or extendCEs */
    uint32_t* extendCEs = NULL;       /* heap CE buffer, or NULL */
    int32_t extendCEsSize = 0;        /* its capacity */
    int32_t* offsetReturn = NULL;  /* the offset of the CE last returned backwards, or NULL */
    int32_t* offsetStore = NULL;   /* non-NULL while the buffered CEs have recorded offsets */
    int32_t* offsetBuffer = NULL;  /* source offsets parallel to the CE buffer */
    int32_t offsetBufferSize = 0;
    orv::UnicodeString writableBuffer; /* the side buffer */
    const UChar* fcdPosition = NULL;
    const UChar* sideBackResume = NULL; /* where reading backwards resumes after the side buffer */
    const UChar* fcdBackPosition = NULL; /* backwards: how far down the main text has been checked */
    uint32_t sideGeneration = 0;        /* changes whenever the side buffer is rewritten */
    uint32_t sideGenerationCounter = 0;
    UBool backwards = FALSE;            /* the last CE was read backwards (for offsets) */
    const UCollator* coll = NULL;
    const void* nfd = NULL;           /* the NFD normaliser, fetched on first need */
    uint8_t flags = 0;
    uint8_t origFlags = 0;
    void* iterator = NULL;            /* UCharIterator input (UCOL_USE_ITERATOR), else NULL */
    /* The units read from `iterator`: the backward paths, the contraction and prefix back-outs
       and the side buffer all work on positions, which an arbitrary iterator (UTF-8 in
       particular) cannot give cheaply, so its text is read once and iterated as a buffer. */
    orv::UnicodeString iteratorText;
    uint32_t CEsInternal[UCOL_EXPAND_CE_BUFFER_SIZE];

    collIterate();
    ~collIterate();
    collIterate(const collIterate&) = delete;
    collIterate& operator=(const collIterate&) = delete;
};

/**
 * A position to back out to (contraction, prefix and digit handling). A position inside the
 * side buffer keeps a copy of the buffer, since reading on may have replaced it.
 */
struct collIterateState {
    const UChar* pos;
    const UChar* fcdPosition;
    const UChar* sideBackResume;
    const UChar* fcdBackPosition;
    uint8_t flags;
    uint8_t origFlags;
    uint32_t sideGeneration;
    int32_t sideOffset;
    orv::UnicodeString sideContent;
};
/** The handle of the C element iterator (ucoleitr.h). */
struct UCollationElements {
    collIterate iteratordata_;
    UBool reset_ = TRUE;       /* after opening, ucol_reset or ucol_setText; false after a move */
    UBool isWritable = FALSE;  /* the handle owns its text */
    void* pce = nullptr;       /* the processed-CE reader of string search, made on demand */
};
#endif
typedef struct collIterate collIterate;


/* ---- internal entry points (the comparison, sort-key, collator and search code use them) ---- */

/** Prepares `s` over `length` units of `source` (-1: NUL-terminated) for `collator`. */
ORV_CAPI void uprv_init_collIterate(const UCollator* collator, const UChar* source, int32_t length,
                                    collIterate* s, UErrorCode* status);
/**
 * Prepares `s` over the text of `iter` (from its start) for `collator`. With the collator's
 * normalisation on, the text is read through an FCD-normalising iterator and needs no further
 * checks. The iterator is moved; it must stay alive until `s` is prepared again or freed.
 * A NULL iterator is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI void uprv_init_collIterateFromIterator(const UCollator* collator, UCharIterator* iter, collIterate* s,
                                                UErrorCode* status);
/** A new heap iteration state (U_ERR_MEMORY_ALLOCATION on failure). */
ORV_CAPI collIterate* uprv_new_collIterate(UErrorCode* status);
ORV_CAPI void uprv_delete_collIterate(collIterate* s);
/** Frees the processed-element reader of a UCollationElements (NULL does nothing). */
ORV_CAPI void uprv_delete_pce(void* pce);
/** Frees the heap buffers of a state that lives in caller storage. */
ORV_CAPI void uprv_free_collIterate_buffers(collIterate* s);
/** True when `s` has nothing left to read (neither text nor buffered CEs). */
ORV_CAPI UBool uprv_collIterateAtEnd(collIterate* s);

/** The next CE of the text, or UCOL_NO_MORE_CES. */
ORV_CAPI uint32_t ucol_getNextCE(const UCollator* coll, collIterate* collationSource, UErrorCode* status);
/** The previous CE (the text read backwards), or UCOL_NO_MORE_CES. */
ORV_CAPI uint32_t ucol_getPrevCE(const UCollator* coll, collIterate* collationSource, UErrorCode* status);
/** The first CE of one character (or of a string of `length` units). */
ORV_CAPI uint32_t ucol_getFirstCE(const UCollator* coll, UChar u, UErrorCode* status);
ORV_CAPI void ucol_freeOffsetBuffer(collIterate* s);

/* Images and collators. */
ORV_CAPI UCollator* ucol_initCollator(const UCATableHeader* image, UCollator* fillIn,
                                      const UCollator* UCA, UErrorCode* status);
ORV_CAPI UCollator* ucol_initFromBinary(const uint8_t* bin, int32_t length, const UCollator* base,
                                        UCollator* fillIn, UErrorCode* status);
ORV_CAPI void ucol_setOptionsFromHeader(UCollator* result, UColOptionSet* opts, UErrorCode* status);
/** Recomputes what the attributes imply (tertiary constants, fast paths). */
ORV_CAPI void ucol_updateInternalState(UCollator* coll, UErrorCode* status);
/**
 * Rebuilds the Latin-1 table (see ucol_latinOneUnitCEs) and sets latinOneUse when the
 * attributes allow the comparison's fast path. Part of ucol_updateInternalState; a clone must
 * not share the table (ucol_close frees it). Never fails: without the table the general paths
 * serve.
 */
ORV_CAPI void ucol_updateLatinOneTable(UCollator* coll, UErrorCode* status);
/** Rebuilds the lead-byte permutation from the current reorder codes. */
ORV_CAPI void ucol_buildPermutationTable(UCollator* coll, UErrorCode* status);

/** The shared root collator, loaded on first use (never freed by callers). */
ORV_CAPI UCollator* ucol_initUCA(UErrorCode* status);
/** Drops the references to the shared root collator and its item without freeing them. */
ORV_CAPI void ucol_forgetUCA(void);
/** The inverse root table (loaded on first use), or NULL. */
ORV_CAPI const InverseUCATableHeader* ucol_initInverseUCA(UErrorCode* status);

/* Implicit weights: code points that no table maps. */
ORV_CAPI uint32_t uprv_uca_getImplicitPrimary(UChar32 cp);
ORV_CAPI int32_t uprv_uca_getRawFromCodePoint(UChar32 cp);
ORV_CAPI UChar32 uprv_uca_getCodePointFromRaw(int32_t raw);
ORV_CAPI uint32_t uprv_uca_getImplicitFromRaw(int32_t raw);
ORV_CAPI int32_t uprv_uca_getRawFromImplicit(uint32_t implicit);
ORV_CAPI void uprv_uca_initImplicitConstants(UErrorCode* status);
/** The Han-first reordering of code points behind the implicit weights. */
ORV_CAPI int32_t swapCJK(UChar32 cp);

#endif
