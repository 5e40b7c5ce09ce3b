// Layout of the generated case tables (data/tools/gen_ucase.py writes them; keep in sync with
// the constants at the top of that script) and the lookup every case function starts with.
//
// Each code point has one 32-bit word, found through a trie: BMP code points by
// index[c >> 4], supplementary ones by index[supplementaryIndex[(c >> 10) - 64] + ((c >> 4) & 63)],
// then data[that + (c & 15)]. Offset 0 of data is an all-zero block: no case at all.
//
// Word bits: 0-1 case type, 2 case-ignorable, 3-4 dot class, 5 case-sensitive, 6 exception,
// 7-8 flags of the delta form, 9-31 a signed delta or the exception index.
// Delta form (most cased letters): lowercase and uncased code points map to c + delta in upper
// (and title) case, upper and title case ones to c + delta in lowercase; folding follows the
// lowercase unless FOLD_OTHER says it follows the other case (Cherokee folds to uppercase);
// TITLE_SELF keeps a lowercase code point as its own titlecase (Georgian Mkhedruli).
// Everything else has an exception record.
#ifndef UCASEIMPL_H
#define UCASEIMPL_H

#include "ucase.h"

struct UCaseException {
    UChar32 lower, upper, title, fold, turkicFold;  // simple mappings
    // Full mappings as mapping words: a code point, or STRING_FLAG | offset << 5 | length
    // into the string pool.
    uint32_t fullLower, fullUpper, fullTitle, fullFold, fullTurkicFold;
    uint16_t closureStart;  // closure items are mapping words too
    uint8_t closureLength;
    uint16_t conditionStart;
    uint8_t conditionCount;
};

// One conditional line of SpecialCasing.txt. Language 0 applies everywhere, k names
// languages[k - 1]; the condition is a CaseCondition, CONDITION_NEGATED for "Not_".
struct UCaseCondition {
    uint8_t language;
    uint8_t condition;
    uint32_t lower, upper, title;
};

// A multi-code-point full folding and one code point that folds to it; sorted by the string.
struct UCaseFoldString {
    uint32_t string;
    UChar32 c;
};

struct UCaseLanguage {
    char code[4];    // as SpecialCasing.txt names it
    char alpha3[4];  // the ISO 639-2 code, or empty
};

struct UCaseProps {
    const uint16_t* index;
    const uint16_t* supplementaryIndex;
    const uint32_t* data;
    const UCaseException* exceptions;
    const uint32_t* closure;
    const UCaseCondition* conditions;
    const UChar* strings;
    const UCaseFoldString* foldStrings;
    int32_t foldStringCount;
    const UCaseLanguage* languages;
    int32_t languageCount;
    // Full mappings of ASCII in the root locale (all stay in ASCII); 0x80 is set where a
    // language's rules, or for folding the Turkic option, may give another result.
    const uint8_t* asciiLower;
    const uint8_t* asciiUpper;
    const uint8_t* asciiFold;
};

ORV_NAMESPACE_BEGIN

extern const UCaseProps gCaseProps;

namespace casebits {
constexpr uint32_t TYPE_MASK = 3;
constexpr uint32_t IGNORABLE = 1u << 2;
constexpr int DOT_SHIFT = 3;
constexpr uint32_t DOT_MASK = 3u << DOT_SHIFT;
constexpr uint32_t DOT_SOFT_DOTTED = 1u << DOT_SHIFT;
constexpr uint32_t DOT_ABOVE = 2u << DOT_SHIFT;        // combining class 230
constexpr uint32_t DOT_OTHER_ACCENT = 3u << DOT_SHIFT;  // any other non-zero combining class
constexpr uint32_t SENSITIVE = 1u << 5;
constexpr uint32_t EXCEPTION = 1u << 6;
constexpr uint32_t FOLD_OTHER = 1u << 7;
constexpr uint32_t TITLE_SELF = 1u << 8;
constexpr int VALUE_SHIFT = 9;
constexpr uint32_t STRING_FLAG = 1u << 31;
constexpr int BLOCK_SHIFT = 4;

enum CaseCondition : uint8_t {
    CONDITION_FINAL_SIGMA = 1,
    CONDITION_AFTER_SOFT_DOTTED = 2,
    CONDITION_MORE_ABOVE = 3,
    CONDITION_BEFORE_DOT = 4,
    CONDITION_AFTER_I = 5,
    CONDITION_NEGATED = 0x80
};
}  // namespace casebits

// The language of a locale ID for the conditional mappings: 0 when none of theirs.
int32_t caseLanguage(const UCaseProps* csp, const char* locale);

inline uint32_t caseWord(const UCaseProps* csp, UChar32 c) {
    if (static_cast<uint32_t>(c) < 0x10000) {
        return csp->data[csp->index[c >> casebits::BLOCK_SHIFT] + (c & 15)];
    }
    if (static_cast<uint32_t>(c) > 0x10FFFF) return 0;
    int32_t block = csp->supplementaryIndex[(c >> 10) - 64] + ((c >> casebits::BLOCK_SHIFT) & 63);
    return csp->data[csp->index[block] + (c & 15)];
}

inline int32_t caseDelta(uint32_t word) {
    return static_cast<int32_t>(word) >> casebits::VALUE_SHIFT;
}

inline const UCaseException& caseException(const UCaseProps* csp, uint32_t word) {
    return csp->exceptions[word >> casebits::VALUE_SHIFT];
}

inline bool caseIsUpperOrTitle(uint32_t word) {
    return (word & casebits::TYPE_MASK) >= UCASE_UPPER;
}

// Simple lowercase and default simple folding of a code point whose word has no exception.
inline UChar32 caseDeltaLower(UChar32 c, uint32_t word) {
    return caseIsUpperOrTitle(word) ? c + caseDelta(word) : c;
}
inline UChar32 caseDeltaFold(UChar32 c, uint32_t word) {
    bool other = (word & casebits::FOLD_OTHER) != 0;
    return caseIsUpperOrTitle(word) != other ? c + caseDelta(word) : c;
}

inline bool isLeadSurrogate(UChar32 u) { return (u & 0xFFFFFC00) == 0xD800; }
inline bool isTrailSurrogate(UChar32 u) { return (u & 0xFFFFFC00) == 0xDC00; }
inline UChar32 surrogatePairValue(UChar32 lead, UChar32 trail) {
    return (lead << 10) + trail - ((0xD800 << 10) + 0xDC00 - 0x10000);
}

ORV_NAMESPACE_END

#endif
