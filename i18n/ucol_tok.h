// The tailoring rule parser: rule text -> an options block, reorder codes, sets, and one list
// of tokens per reset.
//
// The rules are normalised to NFD into one buffer; every token's strings (source, expansion,
// prefix) are copied behind the rules into the same buffer, so that a token refers to its text
// by offset and the buffer may grow. Tokens live in the parser and are found again by their
// source and prefix (a string tailored twice moves). A list starts at a reset: its header holds
// the reset position's root CEs (the gap the builder fills) and its tokens in final order.
// ucol_tok_initTokenList prepares, ucol_tok_assembleTokenList parses everything, the builder
// (ucol_bld.h) assigns weights, ucol_tok_closeTokenList frees.
#ifndef UCOL_TOK_H
#define UCOL_TOK_H

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "parseerr.h"
#include "ucol_imp.h"
#include "uniset.h"

/** Strength of a reset token (relations use 0, 1, 2 and 15). */
#define UCOL_TOK_RESET 0xDEADBEEFu
#define UCOL_TOK_UNSET 0xFFFFFFFFu

/* Flags of a parsed token. */
#define UCOL_TOK_BEFORE 0x03   /* the before strength + 1 (1 primary ... 3 tertiary) */
#define UCOL_TOK_TOP 0x04      /* a reset to an indirect position */
#define UCOL_TOK_VARIABLE_TOP 0x08
#define UCOL_TOK_SUCCESS 0x10

/** Indirect reset positions (the index of ucolIndirectBoundaries). */
enum {
    UCOL_TOK_POS_TOP = 0,
    UCOL_TOK_POS_FIRST_PRIMARY_IGNORABLE,
    UCOL_TOK_POS_LAST_PRIMARY_IGNORABLE,
    UCOL_TOK_POS_FIRST_SECONDARY_IGNORABLE,
    UCOL_TOK_POS_LAST_SECONDARY_IGNORABLE,
    UCOL_TOK_POS_FIRST_TERTIARY_IGNORABLE,
    UCOL_TOK_POS_LAST_TERTIARY_IGNORABLE,
    UCOL_TOK_POS_FIRST_VARIABLE,
    UCOL_TOK_POS_LAST_VARIABLE,
    UCOL_TOK_POS_FIRST_REGULAR,
    UCOL_TOK_POS_LAST_REGULAR,
    UCOL_TOK_POS_FIRST_IMPLICIT,
    UCOL_TOK_POS_LAST_IMPLICIT,
    UCOL_TOK_POS_FIRST_TRAILING,
    UCOL_TOK_POS_LAST_TRAILING,
    UCOL_TOK_POS_COUNT
};

typedef struct IndirectBoundaries {
    uint32_t startCE, startContCE, limitCE, limitContCE;
} IndirectBoundaries;

struct UColTokListHeader;

/** A string of the parser's buffer. */
typedef struct UColTokString {
    int32_t offset;
    int32_t length;
} UColTokString;

typedef struct UColToken {
    UColTokString source;     /* the prefix units (prefix.length of them) and then the characters */
    UColTokString expansion;
    UColTokString prefix;     /* offset = source.offset; length 0 without a prefix */
    uint32_t strength;        /* 0, 1, 2, 15, or UCOL_TOK_RESET */
    uint32_t toInsert;        /* weights to allocate for the run it starts */
    uint8_t flags;
    UColTokListHeader* listHeader;
    UColToken* previous;
    UColToken* next;
    std::vector<uint32_t> CEs;
    std::vector<uint32_t> expCEs;
} UColToken;

typedef struct UColTokListHeader {
    UColToken* first;
    UColToken* last;
    UColToken* reset;
    UBool indirect;
    uint32_t baseCE, baseContCE;
    uint32_t nextCE, nextContCE;
    uint32_t previousCE, previousContCE;
    int32_t pos[3];
    uint32_t gapsLo[9];
    uint32_t gapsHi[9];
    UColToken* fStrToken[3];
    UColToken* lStrToken[3];
} UColTokListHeader;

typedef UColRulesImporter UColImportRulesFn;

struct UColTokenParser;
/** Frees what the parser holds beyond the object itself (the destructor calls it). */
ORV_CAPI void ucol_tok_closeTokenList(struct UColTokenParser* src);

typedef struct UColTokenParser {
    std::u16string buffer;        /* the NFD rules [0, rulesEnd), then the token strings */
    int32_t rulesEnd;
    int32_t current;              /* parse position in the rules */
    /* The token being parsed. */
    uint32_t parsedStrength;
    uint8_t parsedFlags;
    int32_t indirectIndex;
    UColTokString parsedSource, parsedExpansion, parsedPrefix;
    /* Starred lists: the code points still to be handed out as tokens of starredStrength. */
    std::vector<UChar32> starred;
    size_t starredNext;
    uint32_t starredStrength;
    int32_t starredOffset;
    UBool startOfRules;

    const UCollator* UCA;
    const InverseUCATableHeader* invUCA;
    UColOptionSet opts;
    std::unordered_map<std::u16string, UColToken*> tailored;
    std::vector<std::unique_ptr<UColToken>> tokens;
    std::vector<std::unique_ptr<UColTokListHeader>> lists;
    UColToken* varTop;
    orv::UnicodeSet* copySet;     /* [optimize] */
    orv::UnicodeSet* removeSet;   /* [suppressContractions] */
    std::vector<int32_t> reorderCodes;
    /** Some tailored string ends with a character of non-zero trailing combining class. */
    UBool buildCCTabFlag;
    IndirectBoundaries boundaries[UCOL_TOK_POS_COUNT];

    UColTokenParser();
    ~UColTokenParser() { ucol_tok_closeTokenList(this); }
    UColTokenParser(const UColTokenParser&) = delete;
    UColTokenParser& operator=(const UColTokenParser&) = delete;
} UColTokenParser;

inline UColTokenParser::UColTokenParser()
    : rulesEnd(0), current(0), parsedStrength(UCOL_TOK_UNSET), parsedFlags(0), indirectIndex(-1),
      parsedSource{0, 0}, parsedExpansion{0, 0}, parsedPrefix{0, 0}, starredNext(0), starredStrength(0),
      starredOffset(0), startOfRules(TRUE), UCA(nullptr), invUCA(nullptr), opts(), varTop(nullptr),
      copySet(nullptr), removeSet(nullptr), buildCCTabFlag(FALSE), boundaries() {}

/** The units of a string of the parser. */
inline const UChar* ucol_tok_chars(const UColTokenParser* src, UColTokString s) {
    return reinterpret_cast<const UChar*>(src->buffer.data()) + s.offset;
}

/**
 * Prepares the parser: reads [optimize], [suppressContractions] and [import] options,
 * normalises the rules to NFD and loads the inverse root table. `importFn` may be NULL
 * (imports then read the collation bundles).
 */
ORV_CAPI void ucol_tok_initTokenList(UColTokenParser* src, const UChar* rules, int32_t rulesLength,
                                     const UCollator* UCA, UColImportRulesFn* importFn, void* context,
                                     UErrorCode* status);

/** Parses all tokens into lists; returns the number of lists. Errors fill `parseError`. */
ORV_CAPI int32_t ucol_tok_assembleTokenList(UColTokenParser* src, UParseError* parseError, UErrorCode* status);

/** The default import function: "Sequence" of collations/TYPE in the collation bundles. */
ORV_CAPI const UChar* ucol_tok_getRulesFromBundle(const char* context, const char* locale, const char* type,
                                                  int32_t* pLength, UErrorCode* status);

/**
 * Reads one option "[name value]" starting at `start` (the "["), up to `end`. Returns the
 * position after the "]", or NULL; sets *attribute and *value to the option's attribute and
 * value when it sets one (else -1). Syntax errors are U_ERR_INVALID_FORMAT.
 */
ORV_CAPI const UChar* ucol_tok_getNextArgument(const UChar* start, const UChar* end, UColAttribute* attribute,
                                               UColAttributeValue* value, UErrorCode* status);

/* The inverse root table. */
ORV_CAPI int32_t ucol_inv_findCE(const UColTokenParser* src, uint32_t CE, uint32_t SecondCE);
ORV_CAPI int32_t ucol_inv_getNextCE(const UColTokenParser* src, uint32_t CE, uint32_t contCE, uint32_t* nextCE,
                                    uint32_t* nextContCE, uint32_t strength);
ORV_CAPI int32_t ucol_inv_getPrevCE(const UColTokenParser* src, uint32_t CE, uint32_t contCE, uint32_t* prevCE,
                                    uint32_t* prevContCE, uint32_t strength);
/** 15 when equal, 0 when the primaries differ, 1 the secondaries, else 2. */
ORV_CAPI uint32_t ucol_getCEStrengthDifference(uint32_t CE, uint32_t contCE, uint32_t prevCE, uint32_t prevContCE);

#endif
