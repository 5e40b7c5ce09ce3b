// Normalisation internals: the generated data (data/tools/gen_unorm.py writes it; keep the two in
// sync) and Normalizer2Impl, the algorithms over one data set.
//
// A data set ("nfc", "nfkc", "nfkc_cf") gives every code point a 32-bit word:
//   bits 0-7    canonical combining class
//   bits 8-9    quick-check value of the composing forms: 0 yes, 1 maybe, 2 no
//   bit 10      has a mapping (full decomposition) in this set: the decomposing forms change it
//   bit 11      starts a primary composite
//   bit 12/13   no boundary before / after in the composing forms
//   bit 14/15   the mapping starts / ends with a non-starter (no boundary in the decomposing
//               forms); set for an empty mapping too
//   bit 16      not a canonical segment starter (the canonical iterator splits before the others)
//   bits 17-31  record number, for the mapping, the raw mapping and the compositions (record 0
//               is empty: no mapping text, no compositions)
// A word of 0 is an inert code point, which is what unassigned and most assigned ones read.
// Hangul syllables carry bit 10 and no record: their mappings and compositions are computed.
//
// The algorithms work on spans of UTF-16 between boundaries: a quick-check scan finds the
// longest prefix that is normalised and ends at a boundary, the next boundary closes a segment
// that is normalised on its own (decomposed into code points, reordered, recomposed), and the
// scan resumes there. Already-normalised text therefore costs one scan and one copy.
#ifndef NORMIMPL_H
#define NORMIMPL_H

#include "unistr.h"
#include "unorm.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

enum : uint32_t {
    NORM_CCC_MASK = 0xFF,
    NORM_QC_SHIFT = 8,
    NORM_QC_MASK = 3u << 8,
    NORM_QC_MAYBE = 1u << 8,
    NORM_QC_NO = 2u << 8,
    NORM_HAS_MAPPING = 1u << 10,
    NORM_COMBINES_FORWARD = 1u << 11,
    NORM_NO_COMP_BOUNDARY_BEFORE = 1u << 12,
    NORM_NO_COMP_BOUNDARY_AFTER = 1u << 13,
    NORM_LEAD_NONSTARTER = 1u << 14,
    NORM_TRAIL_NONSTARTER = 1u << 15,
    NORM_NOT_SEGMENT_STARTER = 1u << 16,
    NORM_RECORD_SHIFT = 17
};

/** Strings are offsets into gNormStrings, compositions into gNormComposeSecond/Result. */
struct NormRecord {
    uint16_t mapping;
    uint16_t raw;
    uint16_t compose;
    uint8_t mappingLength;
    uint8_t rawLength;
    uint8_t composeLength;
};

struct NormData {
    const char* name;
    const uint16_t* index;                /* 2048 BMP entries, then supplementary blocks */
    const uint16_t* supplementaryIndex;   /* per 1024 supplementary code points */
    const uint32_t* words;
    const NormRecord* records;
    int32_t recordCount;
    UChar32 minDecompNo;       /* below: no mapping, class 0 */
    UChar32 minCompNoMaybe;    /* below: quick check yes, class 0, boundary before */
};

extern const NormData gNormDataNfc;
extern const NormData gNormDataNfkc;
extern const NormData gNormDataNfkcCf;
extern const UChar gNormStrings[];
extern const uint32_t gNormComposeSecond[];
extern const uint32_t gNormComposeResult[];
extern const uint16_t gFCDTrie[];
extern const int32_t gFCDTrieLength;
/** Pairs (first code point of a canonical decomposition, the code point), sorted. */
extern const uint32_t gCanonStartFirst[];
extern const uint32_t gCanonStartChar[];
extern const int32_t gCanonStartCount;
extern const char gNormUnicodeVersion[];

/** Internal modes of the algorithms (the public modes map onto them). */
enum NormMode { NORM_DECOMPOSE, NORM_COMPOSE, NORM_COMPOSE_CONTIGUOUS, NORM_FCD };

namespace hangul {
constexpr UChar32 kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr int32_t kLCount = 19, kVCount = 21, kTCount = 28, kNCount = 21 * 28, kSCount = 19 * 21 * 28;
inline bool isSyllable(UChar32 c) { return (uint32_t)(c - kSBase) < (uint32_t)kSCount; }
inline bool isLV(UChar32 c) { return isSyllable(c) && (c - kSBase) % kTCount == 0; }
inline bool isL(UChar32 c) { return (uint32_t)(c - kLBase) < (uint32_t)kLCount; }
inline bool isV(UChar32 c) { return (uint32_t)(c - kVBase) < (uint32_t)kVCount; }
/** A trailing consonant that composes (U+11A8..U+11C2; U+11A7 is the "no T" base). */
inline bool isT(UChar32 c) { return (uint32_t)(c - kTBase - 1) < (uint32_t)(kTCount - 1); }
/** Writes the full decomposition of syllable c (2 or 3 jamo) and returns its length. */
int32_t decompose(UChar32 c, UChar dest[3]);
/** The raw mapping: LV syllables give L V, LVT syllables give LV T. */
int32_t decomposeRaw(UChar32 c, UChar dest[2]);
}  // namespace hangul

/** Code points with their classes, for segments being decomposed and recomposed. */
class NormSegment {
public:
    NormSegment() = default;
    ~NormSegment();
    NormSegment(const NormSegment&) = delete;
    NormSegment& operator=(const NormSegment&) = delete;

    int32_t length() const { return length_; }
    UChar32 at(int32_t i) const { return cps_[i]; }
    uint8_t classAt(int32_t i) const { return ccs_[i]; }
    void clear() { length_ = 0; }
    /** Appends c in canonical order: a non-starter moves before the non-starters of higher class. */
    bool insert(UChar32 c, uint8_t cc);
    /** Canonical composition in place; only adjacent code points compose when contiguous. */
    void compose(const class Normalizer2Impl& impl, bool contiguous);
    /** Appends the segment as UTF-16; false when memory ran out. */
    bool appendTo(class NormOutput& out) const;
    /** True when the segment, as UTF-16, equals [s, s + length). */
    bool equals(const UChar* s, int32_t length) const;

private:
    bool grow();
    enum { kInline = 64 };
    UChar32 inlineCps_[kInline];
    uint8_t inlineCcs_[kInline];
    UChar32* cps_ = inlineCps_;
    uint8_t* ccs_ = inlineCcs_;
    int32_t length_ = 0;
    int32_t capacity_ = kInline;
};

class ORV_COMMON_API Normalizer2Impl {
public:
    constexpr explicit Normalizer2Impl(const NormData& data) : data_(data) {}

    const NormData& data() const { return data_; }
    bool isCanonical() const { return &data_ == &gNormDataNfc; }

    uint32_t word(UChar32 c) const {
        if ((uint32_t)c <= 0xFFFF) return data_.words[data_.index[c >> 5] + (c & 0x1F)];
        if ((uint32_t)c > 0x10FFFF) return 0;
        uint16_t block = data_.index[data_.supplementaryIndex[(c >> 10) - 0x40] + ((c >> 5) & 0x1F)];
        return data_.words[block + (c & 0x1F)];
    }
    uint8_t getCC(UChar32 c) const { return (uint8_t)(word(c) & NORM_CCC_MASK); }
    /** The record of a word; record 0 is the empty one (an empty mapping, no compositions). */
    const NormRecord* record(uint32_t w) const {
        uint32_t r = w >> NORM_RECORD_SHIFT;
        return (int32_t)r < data_.recordCount ? &data_.records[r] : nullptr;
    }

    /**
     * The full mapping of c: a pointer to its units and the length, NULL when c has none
     * (Hangul syllables are written into buffer). The length may be 0 (a removed code point).
     */
    const UChar* getMapping(UChar32 c, UChar buffer[4], int32_t& length) const;
    /** The one-level mapping (for the canonical set: UnicodeData's canonical mapping). */
    const UChar* getRawMapping(UChar32 c, UChar buffer[4], int32_t& length) const;
    /** The primary composite of a and b, or U_SENTINEL. */
    UChar32 composePair(UChar32 a, UChar32 b) const;
    /** Lead combining class << 8 | trail class of the mapping (the FCD value). */
    uint16_t getFCD16(UChar32 c) const;

    // Per-code-point boundaries of a mode.
    bool hasBoundaryBefore(UChar32 c, NormMode mode) const;
    bool hasBoundaryAfter(UChar32 c, NormMode mode) const;
    bool isInert(UChar32 c, NormMode mode) const;

    /**
     * The end of the longest prefix of [s, limit) that is normalised in the mode and ends at a
     * boundary, so that prefix + normalize(rest) == normalize(whole).
     */
    const UChar* spanYes(const UChar* s, const UChar* limit, NormMode mode) const;
    /** The quick check of the whole text (maybe only from the composing modes). */
    UNormalizationCheckResult quickCheck(const UChar* s, const UChar* limit, NormMode mode) const;
    /** The exact answer; U_ERR_MEMORY_ALLOCATION (and false) when a segment does not fit in memory. */
    bool isNormalized(const UChar* s, const UChar* limit, NormMode mode, UErrorCode& status) const;
    /** Appends normalize([s, limit)) to dest; false when memory ran out. */
    bool normalizeAppend(const UChar* s, const UChar* limit, NormMode mode, UnicodeString& dest) const;
    /**
     * first += second, normalised across the junction: first must be normalised; second is
     * normalised here when doNormalize, else it must already be.
     */
    bool appendNormalized(UnicodeString& first, const UChar* second, const UChar* secondLimit, NormMode mode,
                          bool doNormalize) const;

    /** Decomposes c into the segment (canonically ordered); false when memory ran out. */
    bool decomposeInto(UChar32 c, NormSegment& segment) const;
    /** NFD of [s, limit) by this set's mappings, into the segment. */
    bool decomposeInto(const UChar* s, const UChar* limit, NormSegment& segment) const;

private:
    const UChar* segmentEnd(const UChar* s, const UChar* limit, NormMode mode) const;
    const UChar* lastBoundary(const UChar* start, const UChar* limit, NormMode mode) const;
    bool normalizeSegment(const UChar* s, const UChar* limit, NormMode mode, NormSegment& segment) const;
    const UChar* decomposeQuickCheck(const UChar* s, const UChar* limit) const;
    const UChar* composeQuickCheck(const UChar* s, const UChar* limit, bool stopAtMaybe, bool* sawMaybe) const;
    const UChar* fcdQuickCheck(const UChar* s, const UChar* limit) const;
    const UChar* contiguousSpan(const UChar* s, const UChar* limit) const;
    bool boundaryBeforeWord(uint32_t w, NormMode mode) const;

    const NormData& data_;
};

/** The algorithms over each data set. */
extern const Normalizer2Impl gNormImplNfc;
extern const Normalizer2Impl gNormImplNfkc;
extern const Normalizer2Impl gNormImplNfkcCf;

/** FCD value of a code point from the FCD table. */
inline uint16_t unorm_fcd16FromTable(UChar32 c) {
    if ((uint32_t)c <= 0xFFFF) {
        if ((c & 0xFC00) == 0xD800) return 0;  // a lead unit's value is a folding offset
        return unorm_getFCD16(gFCDTrie, (UChar)c);
    }
    if ((uint32_t)c > 0x10FFFF) return 0;
    return unorm_getFCD16FromSurrogatePair(gFCDTrie, unorm_getFCD16(gFCDTrie, U16_LEAD(c)), U16_TRAIL(c));
}

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
