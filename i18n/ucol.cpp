// Collators over table images: implicit weights, reading and checking images, attributes, and
// the collation element iterator that everything else (comparison, sort keys, search) drives.
//
// Design:
//   - An image is used in place. ucol_initFromBinary checks every region the header names
//     against the image length before a collator reads it; offsets carried by CEs (expansion
//     lists, contraction and prefix blocks) are checked when they are followed, so a malformed
//     image yields U_ERR_INVALID_FORMAT from the iterator instead of a wild read.
//   - The iterator reads UTF-16 forwards or backwards. Text that needs more than one look-up
//     (normalised segments, Hangul syllables decomposed into jamo, the characters a
//     discontiguous contraction skipped) is put into a side buffer and read from there, so the
//     special handlers only ever see a stream of code units.
//   - Backwards, anything that might end a contraction is handled by re-reading a safe
//     segment forwards and returning its CEs in reverse, which keeps both directions equal.
#include "ucol_imp.h"

#include <stddef.h>
#include <string.h>

#include <atomic>
#include <initializer_list>
#include <mutex>
#include <new>

#include "cmemory.h"
#include "normalizer2.h"
#include "sortkey.h"
#include "unorm.h"
#include "uchar.h"
#include "ucln_in.h"
#include "ustring.h"
#include "utf16.h"

/* =============================================================================================
 * Implicit weights
 *
 * Characters that no table maps get a primary computed from their code point. swapCJK first
 * reorders the code space so that Han comes first: the BMP ideographs from U+4E00 up (the core
 * block and the compatibility ideographs), then the BMP ideographs below (Extension A), both
 * numbered consecutively from 0, then the supplementary ideographs, which keep their own code
 * points; every other code point moves up by 0x110000. The ranges are the Unified_Ideograph
 * ranges of the common layer's character data, so every Han character of that Unicode version
 * sorts as Han, before unassigned code points.
 * ============================================================================================= */

namespace {

// Trail bytes run from 4 to 254, which gives kMedialCount = 251 values. Final bytes are spread
// out: 125 values in steps of 2 (4 to 252) end a three-byte primary, 9 values in steps of 28 (4 to
// 228) end a four-byte one. The three-byte form therefore holds 251 * 125 = 31375 values, which is
// kMin4Boundary. These constants depend on one another and must change together.
constexpr int32_t kMinTrail = 4;
constexpr int32_t kMaxTrail = 254;
constexpr int32_t kMin3Primary = 0xE0;
constexpr int32_t kMin4Primary = 0xE1;
constexpr int32_t kMax4Primary = 0xE4;
constexpr int32_t kFinal3Count = 125;
constexpr int32_t kFinal3Multiplier = 2;
constexpr int32_t kMedialCount = 251;
constexpr int32_t kMax3Final = 252;
constexpr int32_t kMin4Boundary = 31375;
constexpr int32_t kFinal4Count = 9;
constexpr int32_t kFinal4Multiplier = 28;
constexpr int32_t kMax4Final = 228;
// Exclusive upper limit of raw values. The highest value that uprv_uca_getRawFromCodePoint yields
// is 0x10FFFF + 0x110000 + 1 = 2228224, two below this limit.
constexpr int32_t kMaxRaw = 2228226;
constexpr UChar32 kNonHanShift = 0x110000;

// A half-open run of ideographs, start to limit - 1. Adding the offset inside the run to base
// gives the swapped value, so one record serves both directions of the mapping.
struct HanRange {
    UChar32 start;
    UChar32 limit;
    int32_t base;  // swapCJK(start)
};

// The BMP ranges are held twice because findRange does a binary search: swapCJK needs them in code
// point order, uprv_uca_getCodePointFromRaw in base order.
struct HanTable {
    HanRange byCodePoint[64];  // sorted by start
    HanRange byBase[64];       // the BMP ranges, sorted by base
    int32_t count = 0;
    int32_t bmpCount = 0;
    int32_t bmpTotal = 0;      // BMP ideographs: their swapped values are 0..bmpTotal-1
    UBool ok = FALSE;
};

HanTable gHan;
std::once_flag gHanOnce;

// Receives one range of the property at a time; the const context is the HanTable being built. At
// 64 entries it refuses more, and since buildHanTable rejects a count of 64, a full array is
// treated like an overflowing one: at most 63 ranges are accepted.
UBool collectHanRange(const void* context, UChar32 start, UChar32 limit, int32_t) {
    auto* ranges = static_cast<HanTable*>(const_cast<void*>(context));
    if (ranges->count >= 64) return FALSE;
    // A range that straddles the BMP boundary does not exist in the data, but split it anyway.
    if (start < 0x10000 && limit > 0x10000) {
        ranges->byCodePoint[ranges->count++] = {start, 0x10000, 0};
        if (ranges->count >= 64) return FALSE;
        start = 0x10000;
    }
    ranges->byCodePoint[ranges->count++] = {start, limit, 0};
    return TRUE;
}

// Builds into a local table and copies it to gHan as the last step, so a failure on the way leaves
// gHan empty with ok still FALSE. hanTable runs this a single time, hence a failed build is not
// tried again.
void buildHanTable() {
    HanTable t;
    UErrorCode status = U_OK;
    uprv_enumPropertyValueRanges(UCHAR_UNIFIED_IDEOGRAPH, 1, collectHanRange, &t, &status);
    if (U_FAILURE(status) || t.count == 0 || t.count >= 64) return;
    // Numbering of the BMP ranges: those from U+4E00 up first, then those below.
    int32_t next = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < t.count; ++i) {
            HanRange& r = t.byCodePoint[i];
            if (r.start >= 0x10000) continue;
            // Pass 0 takes the ranges from U+4E00 up, pass 1 those below. As next just grows,
            // byBase ends up ordered by base without a sort. The range starting at U+4E00 gets
            // base 0, and the first range below it starts at the total length of pass 0.
            if ((pass == 0) != (r.start >= 0x4E00)) continue;
            r.base = next;
            next += r.limit - r.start;
            t.byBase[t.bmpCount++] = r;
        }
    }
    for (int32_t i = 0; i < t.count; ++i) {
        // With base equal to start, the common formula base + (cp - start) returns the code point
        // itself.
        if (t.byCodePoint[i].start >= 0x10000) t.byCodePoint[i].base = t.byCodePoint[i].start;
    }
    t.bmpTotal = next;
    t.ok = t.bmpTotal < 0x10000;  // keeps the BMP numbers below the supplementary ones
    gHan = t;
}

// call_once makes concurrent first callers wait for one build. After that gHan is read without a
// lock, so nothing may modify it later.
const HanTable& hanTable() {
    std::call_once(gHanOnce, buildHanTable);
    return gHan;
}

// The range of `table` (sorted by `key`) that holds value v, or NULL.
const HanRange* findRange(const HanRange* ranges, int32_t count, int32_t v, bool byBase) {
    // Narrows [lo, hi) by comparing v with the half-open span [first, first + length) of the
    // middle range. The ranges must be sorted by the chosen key and must not overlap in it; a
    // value in a gap between two ranges ends with NULL.
    int32_t lo = 0, hi = count;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        const HanRange& r = ranges[mid];
        int32_t first = byBase ? r.base : r.start;
        int32_t length = r.limit - r.start;
        if (v < first) {
            hi = mid;
        } else if (v >= first + length) {
            lo = mid + 1;
        } else {
            return &r;
        }
    }
    return nullptr;
}

}  // namespace

// Forces the table to be built and turns a failed build into an error. swapCJK does not look at
// ok: with an empty table it would treat ideographs as ordinary code points, so
// ucol_initFromBinary calls this before it reads an image.
ORV_CAPI void uprv_uca_initImplicitConstants(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (!hanTable().ok) *status = U_ERR_INTERNAL;
}

ORV_CAPI int32_t swapCJK(UChar32 cp) {
    if (cp < 0 || cp > 0x10FFFF) return -1;
    // No unified ideograph lies below U+3400, so the table is neither built nor searched for those
    // code points. Examples: U+4E00 gives 0, U+20000 gives 0x20000, and U+0041 gives 0x110041,
    // which is above the ideographs.
    if (cp >= 0x3400) {
        const HanTable& t = hanTable();
        const HanRange* r = findRange(t.byCodePoint, t.count, cp, false);
        if (r != nullptr) return r->base + (cp - r->start);
    }
    return cp + kNonHanShift;
}

// The shift by one keeps raw 0 free, so no code point produces it; U+4E00 has raw 1.
ORV_CAPI int32_t uprv_uca_getRawFromCodePoint(UChar32 cp) {
    int32_t swapped = swapCJK(cp);
    return swapped < 0 ? -1 : swapped + 1;
}

// Undoes uprv_uca_getRawFromCodePoint, choosing the rule by the size of the swapped value. Raw 1
// gives r = 0 and thus U+4E00. Raw 0x10001 gives r = 0x10000, which is taken for a code point, but
// swapCJK(0x10000) is 0x120000 because U+10000 is no ideograph, so the final comparison turns it
// into -1.
ORV_CAPI UChar32 uprv_uca_getCodePointFromRaw(int32_t raw) {
    if (raw <= 0) return -1;
    int32_t r = raw - 1;
    UChar32 cp;
    if (r >= kNonHanShift) {
        cp = r - kNonHanShift;
        if (cp > 0x10FFFF) return -1;
    } else if (r >= 0x10000) {
        cp = r;  // supplementary ideographs keep their code points
    } else {
        const HanTable& t = hanTable();
        const HanRange* range = findRange(t.byBase, t.bmpCount, r, true);
        if (range == nullptr) return -1;
        cp = range->start + (r - range->base);
    }
    // Only values that some code point produces have an inverse.
    return swapCJK(cp) == r ? cp : -1;
}

// Writes raw in a mixed radix with the last byte varying fastest, so that a larger raw value gives
// a larger primary. Raw 1 becomes 0xE0040600, raw 31374 becomes 0xE0FEFC00, the last three-byte
// value, and raw 31375 starts the four-byte form at 0xE1040404. A raw value out of range gives 0.
ORV_CAPI uint32_t uprv_uca_getImplicitFromRaw(int32_t raw) {
    if (raw < 0 || raw >= kMaxRaw) return 0;
    if (raw < kMin4Boundary) {
        int32_t last0 = raw % kFinal3Count;
        int32_t r = raw / kFinal3Count;
        int32_t last1 = r % kMedialCount;
        int32_t last2 = r / kMedialCount;
        return ((uint32_t)(kMin3Primary + last2) << 24) | ((uint32_t)(kMinTrail + last1) << 16) |
               ((uint32_t)(kMinTrail + last0 * kFinal3Multiplier) << 8);
    }
    // Four-byte values count from 0 again, since their higher lead bytes already place them after
    // the three-byte ones.
    raw -= kMin4Boundary;
    int32_t last0 = raw % kFinal4Count;
    int32_t r = raw / kFinal4Count;
    int32_t last1 = r % kMedialCount;
    r /= kMedialCount;
    int32_t last2 = r % kMedialCount;
    int32_t last3 = r / kMedialCount;
    return ((uint32_t)(kMin4Primary + last3) << 24) | ((uint32_t)(kMinTrail + last2) << 16) |
           ((uint32_t)(kMinTrail + last1) << 8) | (uint32_t)(kMinTrail + last0 * kFinal4Multiplier);
}

// Takes the bytes apart and reverses the arithmetic, rejecting bytes outside their range and final
// bytes that lie between the steps. 0xE0040600 gives raw 1; 0xE0040700 gives -1 because 7 - 4 is
// not a multiple of 2.
ORV_CAPI int32_t uprv_uca_getRawFromImplicit(uint32_t implicit) {
    int32_t b0 = (int32_t)(implicit >> 24);
    int32_t b1 = (int32_t)((implicit >> 16) & 0xFF);
    int32_t b2 = (int32_t)((implicit >> 8) & 0xFF);
    int32_t b3 = (int32_t)(implicit & 0xFF);
    if (b0 < kMin3Primary || b0 > kMax4Primary || b1 < kMinTrail || b1 > kMaxTrail) return -1;
    int32_t raw;
    if (b0 == kMin3Primary) {
        if (b2 < kMinTrail || b2 > kMax3Final || b3 != 0) return -1;
        b2 -= kMinTrail;
        if (b2 % kFinal3Multiplier != 0) return -1;
        raw = b2 / kFinal3Multiplier + ((b0 - kMin3Primary) * kMedialCount + (b1 - kMinTrail)) * kFinal3Count;
    } else {
        if (b2 < kMinTrail || b2 > kMaxTrail || b3 < kMinTrail || b3 > kMax4Final) return -1;
        b3 -= kMinTrail;
        if (b3 % kFinal4Multiplier != 0) return -1;
        raw = b3 / kFinal4Multiplier + kMin4Boundary +
              (((b0 - kMin4Primary) * kMedialCount + (b1 - kMinTrail)) * kMedialCount + (b2 - kMinTrail)) *
                  kFinal4Count;
    }
    // Lead byte 0xE4 has room for more values than there are raw numbers, so well-formed bytes can
    // still exceed the limit.
    return raw >= kMaxRaw ? -1 : raw;
}

// Goes from code point to raw value to bytes: U+4E00 gives 0xE0040600, and a value outside
// 0..0x10FFFF gives 0.
ORV_CAPI uint32_t uprv_uca_getImplicitPrimary(UChar32 cp) {
    int32_t raw = uprv_uca_getRawFromCodePoint(cp);
    return raw < 0 ? 0 : uprv_uca_getImplicitFromRaw(raw);
}

/* =============================================================================================
 * Images and collators
 * ============================================================================================= */

namespace {

// The FCD table, fetched once when a collator first normalises; clean-up slot 18 forgets it.
std::atomic<const uint16_t*> gFCD{nullptr};

// Drops the pointer without freeing the table. The next fcdTable call fetches it anew and
// registers this function again, which is needed because i18n_cleanup empties the slot before it
// calls.
UBool ucol_cleanup() {
    gFCD.store(nullptr);
    return TRUE;
}

// No lock is taken: threads that meet an empty pointer at the same time each fetch the table and
// register the same callback. The release store pairs with the acquire load, so a thread that sees
// the pointer also sees the table behind it. A cached table is returned even when status already
// holds an error.
const uint16_t* fcdTable(UErrorCode* status) {
    const uint16_t* t = gFCD.load(std::memory_order_acquire);
    if (t == nullptr && U_SUCCESS(*status)) {
        t = unorm_getFCDTrieIndex(status);
        if (t != nullptr) {
            ucln_i18n_registerCleanup(UCLN_I18N_UCOL, ucol_cleanup);
            gFCD.store(t, std::memory_order_release);
        }
    }
    return t;
}


// A region of `bytes` bytes at `offset`, aligned to `align`, after the header and inside
// `size` bytes.
bool regionFits(uint32_t offset, int64_t bytes, uint32_t align, int32_t size) {
    // The sum is formed in 64 bits because offset + bytes could wrap in 32. The lower limit also
    // rejects offset 0, so callers test optional regions for 0 first.
    return offset >= UCOL_HEADER_SIZE && offset % align == 0 && bytes >= 0 &&
           (int64_t)offset + bytes <= (int64_t)size;
}

// Images are read in place, without byte swapping, so one written for the other byte order is
// refused here.
bool headerLooksRight(const UCATableHeader* h) {
    return h->magic == UCOL_HEADER_MAGIC && h->isBigEndian == 0 && h->charsetFamily == 0;
}

// The script tables: a count n and a data-area size, then n values (one per lead byte) or
// n (code, value) pairs, then the data area.
bool scriptTableFits(const UCATableHeader* h, uint32_t offset, bool pairs) {
    // Offset 0 means that the table is absent, which is allowed.
    if (offset == 0) return true;
    if (!regionFits(offset, 4, 2, h->size)) return false;
    const uint16_t* units = (const uint16_t*)((const uint8_t*)h + offset);
    // The two counts may be read because the check above covers their 4 bytes. With n = 3 pairs
    // and a data area of 5 units, total is 2 + 6 + 5 = 13 units, or 26 bytes.
    int64_t total = 2 + (int64_t)units[0] * (pairs ? 2 : 1) + units[1];
    return regionFits(offset, 2 * total, 2, h->size);
}

// Checks every region that the header of a full image names against its `size`, which must
// lie within `length`; leaves the unserialised trie in *trie.
bool checkFullImage(const UCATableHeader* h, int32_t length, UTrie* trie) {
    // The length test comes first because the header is read right after it. size is what the
    // image claims about itself; it may be smaller than length, and the regions below are measured
    // against size.
    if (length < UCOL_OPTIONS_IMAGE_SIZE || !headerLooksRight(h)) return false;
    int32_t size = h->size;
    if (size < UCOL_OPTIONS_IMAGE_SIZE || size > length || size % 4 != 0) return false;
    if (!regionFits(h->optionsOffset, UCOL_OPTIONS_SIZE, 4, size)) return false;
    // Just the start of the expansion area is tested, with a length of 0. The length of a list is
    // tested by the special handlers when a CE leads to it.
    if (!regionFits(h->expansionOffset, 0, 4, size)) return false;
    // The length of the trie is derived as the gap up to endExpansionCEOffset. Requiring that
    // offset to be at or after trieOffset keeps the subtraction below from going negative.
    if (!regionFits(h->trieOffset, UTRIE_HEADER_LENGTH, 4, size) || h->endExpansionCEOffset < h->trieOffset ||
        h->endExpansionCEOffset > (uint32_t)size) {
        return false;
    }
    UErrorCode status = U_OK;
    int32_t trieLength = (int32_t)(h->endExpansionCEOffset - h->trieOffset);
    // The trie must hold 32-bit values, the size of a CE, and its Latin-1 part must be one linear
    // block, because unitValue indexes latinOneMapping directly with the code unit.
    if (utrie_unserialize(trie, (const uint8_t*)h + h->trieOffset, trieLength, &status) <= 0 ||
        U_FAILURE(status) || trie->data32 == nullptr || !trie->isLatin1Linear) {
        return false;
    }
    // With contractionSize 0 both contraction pointers stay NULL in readImage, and getBlock then
    // rejects a CE that still refers to a block.
    if (h->contractionSize > 0) {
        // Block payloads address units with 24 bits.
        if (h->contractionSize > 0xFFFFFF || h->contractionIndexOffset / 2 + h->contractionSize > 0xFFFFFF) return false;
        if (!regionFits(h->contractionIndexOffset, 2 * (int64_t)h->contractionSize, 2, size) ||
            !regionFits(h->contractionCEsOffset, 4 * (int64_t)h->contractionSize, 4, size)) {
            return false;
        }
    }
    // The count is signed, so negative values are ruled out before it is used as a length.
    // expansionCESize holds one byte for each end CE.
    if (h->endExpansionCECount < 0 ||
        !regionFits(h->endExpansionCEOffset, 4 * (int64_t)h->endExpansionCECount, 4, size) ||
        !regionFits(h->expansionCESizeOffset, h->endExpansionCECount, 1, size)) {
        return false;
    }
    if (!regionFits(h->unsafeOffset, UCOL_UNSAFECP_TABLE_SIZE, 1, size) ||
        !regionFits(h->contractionEndOffset, UCOL_UNSAFECP_TABLE_SIZE, 1, size)) {
        return false;
    }
    // Offset 0 means that the image carries no root constants; the root contractions below follow
    // the same rule.
    if (h->rootConstantsOffset != 0 && !regionFits(h->rootConstantsOffset, sizeof(UCAConstants), 4, size)) {
        return false;
    }
    if (h->rootContractionsOffset != 0 &&
        (h->rootContractionsCount < 0 || h->rootContractionsWidth == 0 ||
         !regionFits(h->rootContractionsOffset, 2 * (int64_t)h->rootContractionsWidth * h->rootContractionsCount, 2,
                     size))) {
        return false;
    }
    return scriptTableFits(h, h->scriptToLeadByteOffset, true) && scriptTableFits(h, h->leadByteToScriptOffset, false);
}

bool isOnOff(int32_t v) { return v == COLL_ON || v == COLL_OFF; }

// Attribute values that an options block may hold.
bool optionsAreValid(const UColOptionSet* o) {
    // ucol_setOptionsFromHeader casts these numbers to enum values without looking at them, so
    // ucol_initFromBinary calls this on the options of an image beforehand. The variable top has
    // to fit in 16 bits.
    return o->variableTopValue <= 0xFFFF && isOnOff(o->frenchCollation) &&
           (o->alternateHandling == COLL_SHIFTED || o->alternateHandling == COLL_NON_IGNORABLE) &&
           (o->caseFirst == COLL_OFF || o->caseFirst == COLL_LOWER_FIRST || o->caseFirst == COLL_UPPER_FIRST) &&
           isOnOff(o->caseLevel) && isOnOff(o->normalizationMode) && o->strength >= COLL_PRIMARY &&
           o->strength <= COLL_IDENTICAL && isOnOff(o->hiraganaQ) && isOnOff(o->numericCollation);
}

// Finds the lowest code unit whose bit is set, so no unit below the result is flagged in the
// table. The scan is capped: UCOL_MAX_MIN_UNSAFE is returned when no lower unit has its bit set.
UChar minimumUnit(const uint8_t* table) {
    for (UChar c = 0; c < UCOL_MAX_MIN_UNSAFE; ++c) {
        if (ucol_unsafeBit(table, c)) return c;
    }
    return UCOL_MAX_MIN_UNSAFE;
}

// Reads a checked image into `result` (allocated when NULL).
UCollator* readImage(const UCATableHeader* image, const UTrie& trie, UCollator* fillIn, const UCollator* UCA,
                     UErrorCode* status) {
    // The record is zeroed in both cases, so a fillIn must not own anything at this point:
    // pointers it holds would be lost. freeOnClose is set just for a record allocated here, which
    // is how ucol_close knows whether to free it.
    UCollator* result = fillIn;
    if (result == nullptr) {
        result = (UCollator*)uprv_malloc(sizeof(UCollator));
        if (result == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        memset(result, 0, sizeof(UCollator));
        result->freeOnClose = TRUE;
    } else {
        memset(result, 0, sizeof(UCollator));
    }
    const uint8_t* base = (const uint8_t*)image;
    // The collator keeps pointers into the image instead of copies, so the image has to stay in
    // place and unchanged for as long as the collator lives.
    result->image = image;
    result->imageLength = image->size;
    result->mapping = trie;
    result->mapping.getFoldingOffset = utrie_defaultGetFoldingOffset;
    result->latinOneMapping = utrie_getLatin1Data32(&result->mapping);
    result->expansion = (const uint32_t*)(base + image->expansionOffset);
    if (image->contractionSize > 0) {
        result->contractionIndex = (const UChar*)(base + image->contractionIndexOffset);
        result->contractionCEs = (const uint32_t*)(base + image->contractionCEsOffset);
    }
    result->endExpansionCE = (const uint32_t*)(base + image->endExpansionCEOffset);
    // Inclusive end: points at the last entry, not behind it.
    result->lastEndExpansionCE = result->endExpansionCE + image->endExpansionCECount - 1;
    result->expansionCESize = base + image->expansionCESizeOffset;
    result->unsafeCP = base + image->unsafeOffset;
    result->contrEndCP = base + image->contractionEndOffset;
    result->minUnsafeCP = minimumUnit(result->unsafeCP);
    result->minContrEndCP = minimumUnit(result->contrEndCP);
    result->dataVersion[0] = image->version[0];
    result->dataVersion[1] = image->version[1];
    result->UCA = UCA;
    // Comes last because it goes on to ucol_updateInternalState and ucol_updateLatinOneTable,
    // which work on the collator filled in above.
    ucol_setOptionsFromHeader(result, (UColOptionSet*)(base + image->optionsOffset), status);
    if (U_FAILURE(*status)) {
        // A record passed in by the caller is left for the caller to release.
        if (result->freeOnClose) uprv_free(result);
        return nullptr;
    }
    return result;
}

}  // namespace

// There is no length argument: the image is measured against its own size field, so the caller
// must guarantee that this many bytes can be read. The address must be a multiple of 4, since the
// words of the image are read in place.
ORV_CAPI UCollator* ucol_initCollator(const UCATableHeader* image, UCollator* fillIn, const UCollator* UCA,
                                      UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (image == nullptr || ((uintptr_t)image & 3) != 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UTrie trie;
    if (!checkFullImage(image, image->size, &trie)) {
        *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    return readImage(image, trie, fillIn, UCA, status);
}

// Copies the values but also keeps the pointer in options, because ucol_setAttribute reads it
// later to resolve COLL_DEFAULT. The block must therefore live as long as the collator.
ORV_CAPI void ucol_setOptionsFromHeader(UCollator* result, UColOptionSet* opts, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || result == nullptr || opts == nullptr) return;
    result->variableTopValue = opts->variableTopValue;
    result->frenchCollation = (UColAttributeValue)opts->frenchCollation;
    result->alternateHandling = (UColAttributeValue)opts->alternateHandling;
    result->caseFirst = (UColAttributeValue)opts->caseFirst;
    result->caseLevel = (UColAttributeValue)opts->caseLevel;
    result->normalizationMode = (UColAttributeValue)opts->normalizationMode;
    result->strength = (UColAttributeValue)opts->strength;
    result->hiraQ = (UColAttributeValue)opts->hiraganaQ;
    result->numericCollation = (UColAttributeValue)opts->numericCollation;
    result->variableTopValueisDefault = TRUE;
    result->frenchCollationisDefault = TRUE;
    result->alternateHandlingisDefault = TRUE;
    result->caseFirstisDefault = TRUE;
    result->caseLevelisDefault = TRUE;
    result->normalizationModeisDefault = TRUE;
    result->strengthisDefault = TRUE;
    result->hiraQisDefault = TRUE;
    result->numericCollationisDefault = TRUE;
    result->options = opts;
    // Marks the Latin-1 table as out of date before ucol_updateInternalState calls
    // ucol_updateLatinOneTable.
    result->latinOneRegenTable = TRUE;
    // Fetches the table now so that a failure reaches the caller's status. During iteration
    // checkFCDForward and checkFCDBackward use a local status and, without the table, let the text
    // be read unnormalised.
    if (result->normalizationMode == COLL_ON) fcdTable(status);
    ucol_updateInternalState(result, status);
}

// Recomputes what depends on the attributes and must run after they change;
// ucol_setOptionsFromHeader and ucol_setAttribute both end with it.
ORV_CAPI void ucol_updateInternalState(UCollator* coll, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    // Tertiary constants of the sort-key builder: what case first and case level leave of the
    // tertiary byte, and how its common weights compress.
    coll->caseSwitch = coll->caseFirst == COLL_UPPER_FIRST ? 0xC0 : 0;
    // The mask 0x3F removes the top two bits of the tertiary byte, the ones that 0xC0 covers. Case
    // level takes precedence: when it is on, the mask is 0x3F even if a case order is chosen. The
    // common weight 0x05 is the bottom of the span.
    if (coll->caseLevel == COLL_ON || coll->caseFirst == COLL_OFF) {
        coll->tertiaryMask = 0x3F;
        coll->tertiaryCommon = 0x05;
        coll->tertiaryAddition = 0x80;
        coll->tertiaryTop = 0x85;
        coll->tertiaryBottom = 0x05;
    } else if (coll->caseFirst == COLL_UPPER_FIRST) {
        // Here the case bits stay. The common weight 0xC5 is at the same time the top of the span,
        // and the bottom 0x86 lies 0x3F below it.
        coll->tertiaryMask = 0xFF;
        coll->tertiaryCommon = 0xC5;
        coll->tertiaryAddition = 0x40;
        coll->tertiaryTop = 0xC5;
        coll->tertiaryBottom = 0x86;
    } else {
        // Lower first also keeps the case bits, but the common weight 0x05 is the bottom, so the
        // span runs upwards to 0x45.
        coll->tertiaryMask = 0xFF;
        coll->tertiaryCommon = 0x05;
        coll->tertiaryAddition = 0x40;
        coll->tertiaryTop = 0x45;
        coll->tertiaryBottom = 0x05;
    }
    // The run bytes share the span between bottom and top, two thirds for runs before heavier
    // weights. (Counting from 6 instead of the bottom, as for the other settings, would let the
    // upper-first runs reach into the real weights above 0xC5 and below 0x86.)
    int32_t range = coll->tertiaryTop - coll->tertiaryBottom - 1;
    // With the values above, range is 127 for the first setting and splits into 84 and 43. Upper
    // first has range 62, split into 41 and 21; lower first has 63, split into 42 and 21. The
    // bottom count takes the remainder, so the two add up to range in spite of the rounding.
    coll->tertiaryTopCount = (uint8_t)(int32_t)(range * 0.667);
    coll->tertiaryBottomCount = (uint8_t)(range - coll->tertiaryTopCount);
    ucol_updateLatinOneTable(coll, status);
}

// Accepts two kinds of image. One longer than UCOL_OPTIONS_IMAGE_SIZE brings its own tables and
// uses base as the fallback. A shorter one holds nothing but options and borrows the tables of
// base, which must then be given. bin is referenced, not copied, and stays the caller's: it has to
// outlive the collator, and so does a borrowed image.
ORV_CAPI UCollator* ucol_initFromBinary(const uint8_t* bin, int32_t length, const UCollator* base,
                                        UCollator* fillIn, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    uprv_uca_initImplicitConstants(status);
    if (U_FAILURE(*status)) return nullptr;
    if (bin == nullptr || ((uintptr_t)bin & 3) != 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    const UCATableHeader* h = (const UCATableHeader*)bin;
    // The header may be read once length is known to cover it; the version comparisons below
    // depend on this check.
    if (length < UCOL_HEADER_SIZE || !headerLooksRight(h)) {
        *status = U_ERR_INVALID_FORMAT;
        return nullptr;
    }
    // A tailoring is tied to the root data it was built on, so its root version and Unicode
    // version must both equal those of base.
    if (base != nullptr && (memcmp(h->rootVersion, base->image->rootVersion, sizeof(UVersionInfo)) != 0 ||
                            memcmp(h->unicodeVersion, base->image->unicodeVersion, sizeof(UVersionInfo)) != 0)) {
        *status = U_ERR_COLLATOR_VERSION_MISMATCH;
        return nullptr;
    }
    if (h->version[0] != UCOL_BUILDER_VERSION) {
        *status = U_ERR_COLLATOR_VERSION_MISMATCH;
        return nullptr;
    }
    UCollator* result;
    if (length <= UCOL_OPTIONS_IMAGE_SIZE) {
        if (base == nullptr) {
            *status = U_ERR_USELESS_COLLATOR;
            return nullptr;
        }
        // Measured against length here, because it is the borrowed image, not this one, that goes
        // through checkFullImage.
        if (h->optionsOffset < UCOL_HEADER_SIZE || h->optionsOffset % 4 != 0 ||
            (int64_t)h->optionsOffset + UCOL_OPTIONS_SIZE > length) {
            *status = U_ERR_INVALID_FORMAT;
            return nullptr;
        }
        UColOptionSet* options = (UColOptionSet*)(bin + h->optionsOffset);
        if (!optionsAreValid(options)) {
            *status = U_ERR_INVALID_FORMAT;
            return nullptr;
        }
        // The root is its own fallback: its record has no UCA of its own.
        result = ucol_initCollator(base->image, fillIn, base->UCA != nullptr ? base->UCA : base, status);
        if (U_FAILURE(*status)) return nullptr;
        // ucol_initCollator has just installed the options of the base image; this replaces them
        // with the block inside bin.
        ucol_setOptionsFromHeader(result, options, status);
        // FALSE makes ucol_cloneBinary write an options image instead of copying the borrowed
        // tables.
        result->hasRealData = FALSE;
    } else {
        UTrie trie;
        // The order matters: checkFullImage confirms optionsOffset before the options block is
        // read through it.
        if (!checkFullImage(h, length, &trie) ||
            !optionsAreValid((const UColOptionSet*)(bin + h->optionsOffset))) {
            *status = U_ERR_INVALID_FORMAT;
            return nullptr;
        }
        result = readImage(h, trie, fillIn, base, status);
        if (U_FAILURE(*status)) return nullptr;
        result->hasRealData = TRUE;
    }
    result->freeImageOnClose = FALSE;
    result->actualLocale = result->validLocale = result->requestedLocale = nullptr;
    result->rules = nullptr;
    result->rulesLength = 0;
    result->freeRulesOnClose = FALSE;
    result->ucaRules = nullptr;
    return result;
}

// Passes no fillIn, so the record is allocated and the caller releases it with ucol_close.
ORV_CAPI UCollator* ucol_openBinary(const uint8_t* bin, int32_t length, const UCollator* base,
                                    UErrorCode* status) {
    return ucol_initFromBinary(bin, length, base, nullptr, status);
}

// The flags say which buffers the collator owns. The locale names and latinOneCEs have no flag and
// are freed in any case, so each must be NULL or an allocation of its own; one string shared by
// two locale fields would be freed twice. The record goes last because the flags are read from it.
ORV_CAPI void ucol_close(UCollator* coll) {
    if (coll == nullptr) return;
    uprv_free(coll->actualLocale);
    uprv_free(coll->validLocale);
    uprv_free(coll->requestedLocale);
    uprv_free(coll->latinOneCEs);
    if (coll->freeOptionsOnClose) uprv_free(const_cast<UColOptionSet*>(coll->options));
    if (coll->freeRulesOnClose) uprv_free(const_cast<UChar*>(coll->rules));
    if (coll->freeImageOnClose) uprv_free(const_cast<UCATableHeader*>(coll->image));
    if (coll->freeLeadBytePermutationTableOnClose) uprv_free(coll->leadBytePermutationTable);
    if (coll->freeDefaultReorderCodesOnClose) uprv_free(coll->defaultReorderCodes);
    if (coll->freeReorderCodesOnClose) uprv_free(coll->reorderCodes);
    if (coll->freeOnClose) uprv_free(coll);
}

// Returns the needed size also when the buffer is too small, so a call with a NULL buffer and
// capacity 0 measures, with U_ERR_BUFFER_OVERFLOW as its status.
ORV_CAPI int32_t ucol_cloneBinary(const UCollator* coll, uint8_t* buffer, int32_t capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || capacity < 0 || (buffer == nullptr && capacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // A collator with tables of its own is copied as its image stands, including the option block
    // of the image.
    if (coll->hasRealData) {
        int32_t size = coll->image->size;
        if (capacity < size) {
            *status = U_ERR_BUFFER_OVERFLOW;
        } else {
            memcpy(buffer, coll->image, (size_t)size);
        }
        return size;
    }
    if (capacity < UCOL_OPTIONS_IMAGE_SIZE) {
        *status = U_ERR_BUFFER_OVERFLOW;
        return UCOL_OPTIONS_IMAGE_SIZE;
    }
    // Zeroing leaves the offsets that are not set below at 0 and gives the remaining bytes a fixed
    // value.
    memset(buffer, 0, UCOL_OPTIONS_IMAGE_SIZE);
    UCATableHeader* h = (UCATableHeader*)buffer;
    h->size = UCOL_OPTIONS_IMAGE_SIZE;
    h->optionsOffset = UCOL_HEADER_SIZE;
    h->expansionOffset = UCOL_OPTIONS_IMAGE_SIZE;
    h->magic = UCOL_HEADER_MAGIC;
    // ucol_initFromBinary compares versions with those of the base, so they are taken from the
    // image in use; the result can then be opened over the same base.
    memcpy(h->version, coll->image->version, sizeof(UVersionInfo));
    memcpy(h->rootVersion, coll->image->rootVersion, sizeof(UVersionInfo));
    memcpy(h->unicodeVersion, coll->image->unicodeVersion, sizeof(UVersionInfo));
    memcpy(h->formatVersion, coll->image->formatVersion, sizeof(UVersionInfo));
    h->jamoSpecial = coll->image->jamoSpecial;
    // The current options, not the defaults of the image.
    UColOptionSet* o = (UColOptionSet*)(buffer + UCOL_HEADER_SIZE);
    o->variableTopValue = coll->variableTopValue;
    o->frenchCollation = coll->frenchCollation;
    o->alternateHandling = coll->alternateHandling;
    o->caseFirst = coll->caseFirst;
    o->caseLevel = coll->caseLevel;
    o->normalizationMode = coll->normalizationMode;
    o->strength = coll->strength;
    o->hiraganaQ = coll->hiraQ;
    o->numericCollation = coll->numericCollation;
    return UCOL_OPTIONS_IMAGE_SIZE;
}

/* ---- attributes ---------------------------------------------------------------------------- */

ORV_CAPI UColAttributeValue ucol_getAttribute(const UCollator* coll, UColAttribute attr, UErrorCode* status) {
    // COLL_DEFAULT serves as the failure value. The setters replace it with the value from the
    // options before storing, so it does not stand for a setting.
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return COLL_DEFAULT;
    switch (attr) {
        case COLL_FRENCH_SECONDARY: return coll->frenchCollation;
        case COLL_ALTERNATE_HANDLING: return coll->alternateHandling;
        case COLL_CASE_FIRST: return coll->caseFirst;
        case COLL_CASE_LEVEL: return coll->caseLevel;
        case COLL_NORMALIZATION_MODE: return coll->normalizationMode;
        case COLL_STRENGTH: return coll->strength;
        case COLL_HIRAGANA_QUATERNARY: return coll->hiraQ;
        case COLL_NUMERIC_COLLATION: return coll->numericCollation;
        default: *status = U_ERR_ILLEGAL_ARGUMENT; return COLL_DEFAULT;
    }
}

namespace {

// Sets one on/off-like attribute: `allowed` lists the values it takes besides COLL_DEFAULT.
bool setChoice(UColAttributeValue* field, UBool* isDefault, int32_t fromOptions, UColAttributeValue value,
               std::initializer_list<UColAttributeValue> allowed, UErrorCode* status) {
    // A request for the default is resolved at once, so later readers of the field find a concrete
    // value.
    if (value == COLL_DEFAULT) {
        *field = (UColAttributeValue)fromOptions;
        *isDefault = TRUE;
        return true;
    }
    // A value outside the list leaves the field and its flag untouched. An explicit choice clears
    // the flag even when it equals the default.
    for (UColAttributeValue a : allowed) {
        if (a == value) {
            *field = value;
            *isDefault = FALSE;
            return true;
        }
    }
    *status = U_ERR_ILLEGAL_ARGUMENT;
    return false;
}

}  // namespace

ORV_CAPI void ucol_setAttribute(UCollator* coll, UColAttribute attr, UColAttributeValue value, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    const UColOptionSet* o = coll->options;
    // Remembered to find out below whether the Latin-1 table must be rebuilt.
    UColAttributeValue oldFrench = coll->frenchCollation, oldCaseFirst = coll->caseFirst;
    bool ok;
    switch (attr) {
        case COLL_FRENCH_SECONDARY:
            ok = setChoice(&coll->frenchCollation, &coll->frenchCollationisDefault, o->frenchCollation, value,
                           {COLL_ON, COLL_OFF}, status);
            break;
        case COLL_ALTERNATE_HANDLING:
            ok = setChoice(&coll->alternateHandling, &coll->alternateHandlingisDefault, o->alternateHandling, value,
                           {COLL_SHIFTED, COLL_NON_IGNORABLE}, status);
            break;
        case COLL_CASE_FIRST:
            ok = setChoice(&coll->caseFirst, &coll->caseFirstisDefault, o->caseFirst, value,
                           {COLL_OFF, COLL_LOWER_FIRST, COLL_UPPER_FIRST}, status);
            break;
        case COLL_CASE_LEVEL:
            ok = setChoice(&coll->caseLevel, &coll->caseLevelisDefault, o->caseLevel, value, {COLL_ON, COLL_OFF},
                           status);
            break;
        case COLL_NORMALIZATION_MODE:
            ok = setChoice(&coll->normalizationMode, &coll->normalizationModeisDefault, o->normalizationMode, value,
                           {COLL_ON, COLL_OFF}, status);
            break;
        case COLL_HIRAGANA_QUATERNARY:
            ok = setChoice(&coll->hiraQ, &coll->hiraQisDefault, o->hiraganaQ, value, {COLL_ON, COLL_OFF}, status);
            break;
        case COLL_NUMERIC_COLLATION:
            ok = setChoice(&coll->numericCollation, &coll->numericCollationisDefault, o->numericCollation, value,
                           {COLL_ON, COLL_OFF}, status);
            break;
        // Strength is checked as a range instead of a list, so it does not go through setChoice.
        case COLL_STRENGTH:
            if (value == COLL_DEFAULT) {
                coll->strength = (UColAttributeValue)o->strength;
                coll->strengthisDefault = TRUE;
                ok = true;
            } else if (value >= COLL_PRIMARY && value <= COLL_IDENTICAL) {
                coll->strength = value;
                coll->strengthisDefault = FALSE;
                ok = true;
            } else {
                *status = U_ERR_ILLEGAL_ARGUMENT;
                ok = false;
            }
            break;
        default:
            *status = U_ERR_ILLEGAL_ARGUMENT;
            ok = false;
            break;
    }
    // After a rejected value no field has changed, so the derived state is still right.
    if (!ok) return;
    // Fetched here, as in ucol_setOptionsFromHeader, so that a failure is reported to the caller
    // and not lost during iteration.
    if (coll->normalizationMode == COLL_ON) fcdTable(status);
    // French secondary order and case first are the two attributes whose change marks the Latin-1
    // table for rebuilding.
    if (coll->frenchCollation != oldFrench || coll->caseFirst != oldCaseFirst) coll->latinOneRegenTable = TRUE;
    ucol_updateInternalState(coll, status);
}

/* =============================================================================================
 * Collation element iteration
 * ============================================================================================= */

collIterate::collIterate() {
    // toReturn and CEpos at the same place mean an empty buffer. CEs points into the object
    // itself, so an iterator must not be copied or moved byte by byte.
    CEs = toReturn = CEpos = CEsInternal;
}

// Frees extendCEs rather than CEs, since CEs may point at the array inside the object.
collIterate::~collIterate() {
    uprv_free(extendCEs);
    uprv_free(offsetBuffer);
}

namespace {

// Resolving a special CE may lead to another special CE without consuming text (a block's
// own CE, a digit's stored CE); a well-formed image needs a few steps, a crafted one could
// loop.
constexpr int32_t kMaxResolutionSteps = 32;
// 254 digits make 127 pairs, and 0x80 + 127 = 0xFF is the largest count that fits the byte into
// which pushNumericCEs writes it.
constexpr int32_t kMaxNumericDigits = 254;
constexpr uint32_t kNumericLeadByte = 0x12;

// While this flag is set, pos points into writableBuffer, and fcdPosition and sideBackResume say
// where the main text goes on after and before the buffered segment.
inline bool inSideBuffer(const collIterate* s) { return (s->flags & UCOL_ITER_INNORMBUF) != 0; }

// The address has to be asked for anew after writableBuffer is assigned, because the units may
// have moved.
inline const UChar* sideBuffer(const collIterate* s) { return s->writableBuffer.getBuffer(); }

// For a lead surrogate this yields the value stored for the lead unit alone, which the surrogate
// cases of getSpecialCE combine with the trail.
inline uint32_t unitValue(const UCollator* coll, UChar ch) {
    return ch < 0x100 ? coll->latinOneMapping[ch] : UTRIE_GET32_FROM_LEAD(&coll->mapping, ch);
}

// Makes the callers skip the look-up in the collator's own table for units 0x3400..0xD7AF except
// 0xA000..0xABFF. The later look-up in the UCA table is not affected.
inline bool forcedHan(const collIterate* s, UChar ch) {
    return (s->flags & UCOL_FORCE_HAN_IMPLICIT) != 0 && ch >= 0x3400 && ch <= 0xD7AF && !(ch >= 0xA000 && ch <= 0xABFF);
}

// Reaches up to 0xD7AF, beyond the last syllable 0xD7A3; the handlers test the syllable index
// against 11172 themselves.
inline bool isHangulSyllable(UChar ch) { return ch >= 0xAC00 && ch <= 0xD7AF; }

// Characters below U+0300 have class 0, so the property look-up is saved for them.
inline uint8_t combiningClass(UChar32 c) { return c < 0x300 ? 0 : u_getCombiningClass(c); }

// Flags that survive leaving the side buffer (what was learnt while reading it).
inline void leaveSideBuffer(collIterate* s, const UChar* resume) {
    s->pos = resume;
    // origFlags brings back UCOL_ITER_NORM and UCOL_ITER_HASLEN, which putInSideBuffer switched
    // off on entry.
    s->flags = (uint8_t)((s->origFlags & ~UCOL_WAS_HIRAGANA) | (s->flags & UCOL_WAS_HIRAGANA));
}

// Saves the reading position, not the CE buffer: CEs pushed after a backup stay pushed when the
// state is restored. In the side buffer the position is kept as an offset together with a copy of
// the content, because looking ahead may replace the buffer or leave it.
void backupState(const collIterate* s, collIterateState* st) {
    st->pos = s->pos;
    st->fcdPosition = s->fcdPosition;
    st->sideBackResume = s->sideBackResume;
    st->fcdBackPosition = s->fcdBackPosition;
    st->flags = s->flags;
    st->origFlags = s->origFlags;
    if (inSideBuffer(s)) {
        st->sideGeneration = s->sideGeneration;
        st->sideOffset = (int32_t)(s->pos - sideBuffer(s));
        st->sideContent = s->writableBuffer;
    }
}

void restoreState(collIterate* s, const collIterateState* st) {
    s->fcdPosition = st->fcdPosition;
    s->sideBackResume = st->sideBackResume;
    s->fcdBackPosition = st->fcdBackPosition;
    s->flags = st->flags;
    s->origFlags = st->origFlags;
    if ((st->flags & UCOL_ITER_INNORMBUF) != 0) {
        // The generation identifies a buffer content, so when it is unchanged the copy back is
        // skipped. An old number can be put back here because putInSideBuffer takes new ones from
        // a separate counter that a restore does not turn back.
        if (st->sideGeneration != s->sideGeneration) {
            s->writableBuffer = st->sideContent;
            s->sideGeneration = st->sideGeneration;
        }
        s->pos = sideBuffer(s) + st->sideOffset;
    } else {
        s->pos = st->pos;
    }
}

void putInSideBuffer(collIterate* s, const UChar* units, int32_t length, bool backwards,
                     const UChar* forwardResume, const UChar* backResume);

// Normalises main-text units [start, limit) to NFD into the side buffer.
bool normalizeIntoSideBuffer(collIterate* s, const UChar* start, const UChar* limit, bool backwards) {
    // A failure returns false, and the callers then go on with the text as it is.
    UErrorCode status = U_OK;
    const orv::Normalizer2* nfd = (const orv::Normalizer2*)s->nfd;
    // The instance is kept in the iterator so that later segments need not ask for it again.
    if (nfd == nullptr) {
        nfd = orv::Normalizer2::getNFDInstance(status);
        s->nfd = nfd;
    }
    if (nfd == nullptr || U_FAILURE(status)) return false;
    // The string aliases the text without copying it; FALSE says that the units are not
    // NUL-terminated at limit.
    orv::UnicodeString source(FALSE, start, (int32_t)(limit - start));
    orv::UnicodeString normalized;
    nfd->normalize(source, normalized, status);
    if (U_FAILURE(status) || normalized.isEmpty()) return false;
    putInSideBuffer(s, normalized.getBuffer(), normalized.length(), backwards, limit, start);
    return true;
}

// Forwards: `c` was just read from the main text at pos - 1. Checks the segment that starts
// there for FCD order and moves it into the side buffer (normalised) when it is not.
// Returns true when reading must go on in the side buffer.
bool checkFCDForward(collIterate* s, UChar c) {
    // For NUL-terminated text limit is NULL, and the end is recognised by the NUL instead.
    const UChar* start = s->pos - 1;
    const UChar* limit = (s->flags & UCOL_ITER_HASLEN) != 0 ? s->endp : nullptr;
    // A unit below U+0300 has leading class 0. When the following one is below U+0300 too, or the
    // text ends, there is nothing to reorder and the table is not consulted.
    if (c < 0x300) {
        bool endsHere = limit != nullptr ? s->pos >= limit : *s->pos == 0;
        if (endsHere || *s->pos < 0x300) return false;
    }
    UErrorCode status = U_OK;
    const uint16_t* fcd = fcdTable(&status);
    if (fcd == nullptr) return false;
    const UChar* q = start;
    // The high byte of an FCD value is the combining class at the start of the character's
    // decomposition, the low byte the class at its end.
    uint16_t v = unorm_nextFCD16(fcd, &q, limit);
    uint8_t trail = (uint8_t)(v & 0xFF);
    bool needsNormalizing = false;
    // The segment grows while marks may still interact. For U+00E9 U+0323 the first value ends
    // with class 230 and the second starts with 220, so the order is wrong and the segment is
    // normalised to U+0065 U+0323 U+0301.
    while (trail != 0 && (limit != nullptr ? q < limit : *q != 0)) {
        const UChar* r = q;
        uint16_t next = unorm_nextFCD16(fcd, &q, limit);
        uint8_t lead = (uint8_t)(next >> 8);
        if (lead == 0) {
            // This character starts a new segment, so it is handed back.
            q = r;
            break;
        }
        if (lead < trail) needsNormalizing = true;
        trail = (uint8_t)(next & 0xFF);
    }
    // Set even when the order is right, so that nextUnit does not check the units before this
    // position again.
    s->fcdPosition = q;
    return needsNormalizing && normalizeIntoSideBuffer(s, start, q, false);
}

// Backwards: `c` was just read from the main text at pos. Checks the segment that ends after it.
bool checkFCDBackward(collIterate* s, UChar c) {
    const UChar* end = s->pos + 1;
    if (c < 0x300 && (s->pos == s->string || s->pos[-1] < 0x300)) return false;
    UErrorCode status = U_OK;
    const uint16_t* fcd = fcdTable(&status);
    if (fcd == nullptr) return false;
    // The segment: this character and, while the leading class is not 0, those before it
    // (down to and including the first whose leading class is 0).
    const UChar* q = end;
    uint16_t v = unorm_prevFCD16(fcd, s->string, &q);
    uint8_t lead = (uint8_t)(v >> 8);
    bool needsNormalizing = false;
    // Going backwards, the last class of the earlier character is compared with the first class of
    // the later one. For U+00E9 U+0323 read from the end, 230 is greater than 220, so normalising
    // is needed; the loop stops at U+00E9, whose leading class is 0.
    while (lead != 0 && q > s->string) {
        uint16_t prev = unorm_prevFCD16(fcd, s->string, &q);
        if ((uint8_t)(prev & 0xFF) > lead) needsNormalizing = true;
        lead = (uint8_t)(prev >> 8);
    }
    // prevUnit starts a new check once it moves below this position.
    s->fcdBackPosition = q;
    return needsNormalizing && normalizeIntoSideBuffer(s, q, end, true);
}

// Reads the next code unit forwards; false at the end of the text.
bool nextUnit(collIterate* s, UChar* ch) {
    // The loop lets a read cross between the side buffer and the main text: leaving or filling the
    // buffer delivers no unit, so another round is needed.
    for (;;) {
        if (inSideBuffer(s)) {
            // The units stand between the buffer's first and last unit (both NUL); the text
            // itself may hold NULs, so the bounds decide.
            if (s->pos < sideBuffer(s) + s->writableBuffer.length() - 1) {
                *ch = *s->pos++;
                return true;
            }
            // fcdPosition does double duty. In the side buffer it is the main-text position behind
            // the segment; after leaving, it marks the text up to there as checked, so the same
            // segment is not normalised again.
            leaveSideBuffer(s, s->fcdPosition);
            continue;
        }
        if ((s->flags & UCOL_ITER_HASLEN) != 0) {
            if (s->pos >= s->endp) return false;
        } else if (*s->pos == 0) {
            return false;  // stays on the NUL
        }
        UChar c = *s->pos++;
        // Characters below U+00C0 have class 0 at both ends, so no check starts at them. pos is
        // already past c, hence fcdPosition < pos means that c lies outside the checked part.
        if ((s->flags & UCOL_ITER_NORM) != 0 && c >= 0xC0 && (s->fcdPosition == nullptr || s->fcdPosition < s->pos) &&
            checkFCDForward(s, c)) {
            // c is dropped, because its normalised form is read from the side buffer instead.
            continue;
        }
        *ch = c;
        return true;
    }
}

// Reads the previous code unit; false at the start of the text.
bool prevUnit(collIterate* s, UChar* ch) {
    for (;;) {
        if (inSideBuffer(s)) {
            // Index 0 holds the leading NUL, so the first readable unit is at index 1.
            if (s->pos > sideBuffer(s) + 1) {
                *ch = *--s->pos;
                return true;
            }
            leaveSideBuffer(s, s->sideBackResume);
            continue;
        }
        if (s->pos <= s->string) return false;
        UChar c = *--s->pos;
        // Here pos points at c itself, so c is unchecked when pos is below the checked limit.
        if ((s->flags & UCOL_ITER_NORM) != 0 && c >= 0xC0 &&
            (s->fcdBackPosition == nullptr || s->pos < s->fcdBackPosition) && checkFCDBackward(s, c)) {
            continue;
        }
        *ch = c;
        return true;
    }
}

// A whole code point forwards: a lead surrogate with its trail, anything else alone.
bool nextCodePoint(collIterate* s, UChar32* c) {
    UChar u;
    if (!nextUnit(s, &u)) return false;
    *c = u;
    if (U16_IS_LEAD(u)) {
        // nextUnit may enter or leave the side buffer, so stepping back by one unit would not be
        // enough. The whole state is saved, and an unpaired lead is returned alone with the unit
        // after it still unread.
        collIterateState st;
        backupState(s, &st);
        UChar t;
        if (nextUnit(s, &t) && U16_IS_TRAIL(t)) {
            *c = U16_GET_SUPPLEMENTARY(u, t);
        } else {
            restoreState(s, &st);
        }
    }
    return true;
}

// Mirror of nextCodePoint: the trail is met first and a lead is looked for before it.
bool prevCodePoint(collIterate* s, UChar32* c) {
    UChar u;
    if (!prevUnit(s, &u)) return false;
    *c = u;
    if (U16_IS_TRAIL(u)) {
        collIterateState st;
        backupState(s, &st);
        UChar l;
        if (prevUnit(s, &l) && U16_IS_LEAD(l)) {
            *c = U16_GET_SUPPLEMENTARY(l, u);
        } else {
            restoreState(s, &st);
        }
    }
    return true;
}

bool atTextEnd(const collIterate* s) {
    if (inSideBuffer(s)) {
        if (s->pos < sideBuffer(s) + s->writableBuffer.length() - 1) return false;
        const UChar* resume = s->fcdPosition;
        // Inside the side buffer UCOL_ITER_HASLEN is cleared in flags, so origFlags tells how the
        // end of the main text is marked.
        return (s->origFlags & UCOL_ITER_HASLEN) != 0 ? resume >= s->endp : *resume == 0;
    }
    return (s->flags & UCOL_ITER_HASLEN) != 0 ? s->pos >= s->endp : *s->pos == 0;
}

bool atTextStart(const collIterate* s) {
    if (inSideBuffer(s)) {
        if (s->pos > sideBuffer(s) + 1) return false;
        // The buffered segment began the text if nothing lies before the place where reading would
        // resume.
        return s->sideBackResume <= s->string;
    }
    return s->pos <= s->string;
}

// The offset in the main text of the position just read.
inline int32_t mainOffset(const collIterate* s, bool backwards) {
    if (inSideBuffer(s)) {
        // Units in the side buffer have no position of their own in the text, so they share one
        // offset: the start of the segment when reading backwards, its end when reading forwards.
        const UChar* p = backwards ? s->sideBackResume : s->fcdPosition;
        return p != nullptr ? (int32_t)(p - s->string) : 0;
    }
    return (int32_t)(s->pos - s->string);
}

/* ---- the side buffer ---- */

// Puts `units` in front of what remains to be read (forwards) or behind it (backwards), through
// the side buffer. Outside the side buffer, the units stand for the main text between
// backResume and forwardResume.
void putInSideBuffer(collIterate* s, const UChar* units, int32_t length, bool backwards,
                     const UChar* forwardResume, const UChar* backResume) {
    // The new content is built apart from writableBuffer, because parts of the old content are
    // copied into it. The layout is NUL, units, NUL: with two units the length is 4, a forward
    // read starts at index 1 and ends at index 3.
    orv::UnicodeString content;
    content.append((UChar)0);
    // Already in the side buffer, the resume pointers stay as they are and the two parameters are
    // ignored. What has been read is dropped, and the units still to be read are kept next to the
    // new ones.
    if (inSideBuffer(s)) {
        const UChar* b = sideBuffer(s);
        int32_t total = s->writableBuffer.length();
        int32_t at = (int32_t)(s->pos - b);
        if (backwards) {
            content.append(b, 1, at - 1);
            content.append(units, length);
        } else {
            content.append(units, length);
            content.append(b, at, total - 1 - at);
        }
    } else {
        // Saved just on entry from the main text. Saving again from within the buffer would lose
        // the main text's flags.
        s->origFlags = s->flags;
        s->flags = (uint8_t)((s->flags & ~(UCOL_ITER_NORM | UCOL_ITER_HASLEN | UCOL_USE_ITERATOR)) | UCOL_ITER_INNORMBUF);
        s->fcdPosition = forwardResume;
        s->sideBackResume = backResume;
        content.append(units, length);
    }
    // Computed before the closing NUL is added, so backwards it is the index just behind the last
    // unit, from where prevUnit steps down.
    int32_t readStart = backwards ? content.length() : 1;
    content.append((UChar)0);
    s->writableBuffer = content;
    s->sideGeneration = ++s->sideGenerationCounter;
    s->pos = sideBuffer(s) + readStart;
}

/* ---- the CE buffer ---- */

inline int32_t ceCapacity(const collIterate* s) {
    return s->CEs == s->CEsInternal ? UCOL_EXPAND_CE_BUFFER_SIZE : s->extendCEsSize;
}

bool growCEs(collIterate* s, UErrorCode* status) {
    // The limit keeps the doubled capacity, an int32_t, from overflowing: 2^28 entries are still
    // doubled, more are refused.
    int32_t capacity = ceCapacity(s);
    if (capacity > (1 << 28)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    uint32_t* bigger = (uint32_t*)uprv_malloc(sizeof(uint32_t) * (size_t)capacity * 2);
    if (bigger == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return false;
    }
    // The pointers are turned into indexes because they refer to the buffer that is about to be
    // replaced. On a failed allocation above, the old buffer stays in use unchanged.
    int32_t used = (int32_t)(s->CEpos - s->CEs);
    int32_t read = (int32_t)(s->toReturn - s->CEs);
    memcpy(bigger, s->CEs, sizeof(uint32_t) * (size_t)used);
    if (s->CEs != s->CEsInternal) uprv_free(s->CEs);
    s->CEs = s->extendCEs = bigger;
    s->extendCEsSize = capacity * 2;
    s->CEpos = bigger + used;
    s->toReturn = bigger + read;
    return true;
}

inline void pushCE(collIterate* s, uint32_t ce, UErrorCode* status) {
    // Does nothing once status holds an error, so callers may push several CEs in a row and test
    // the status after the last.
    if (U_FAILURE(*status)) return;
    if (s->CEpos - s->CEs >= ceCapacity(s) && !growCEs(s, status)) return;
    *s->CEpos++ = ce;
}

// Records the source offset of the CE at buffer index `index`.
bool storeOffset(collIterate* s, int32_t index, int32_t offset, UErrorCode* status) {
    // Grows with room to spare: index 0 gives 64 entries, index 64 gives 192. The array may move,
    // so offsetStore is not pointed at it until storing is finished.
    if (index >= s->offsetBufferSize) {
        int32_t size = 2 * index + 64;
        int32_t* bigger = (int32_t*)uprv_realloc(s->offsetBuffer, sizeof(int32_t) * (size_t)size);
        if (bigger == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return false;
        }
        s->offsetBuffer = bigger;
        s->offsetBufferSize = size;
    }
    s->offsetBuffer[index] = offset;
    return true;
}

// Backwards, the buffer holds CEs in text order and is read from its end.
inline uint32_t popPrevCE(collIterate* s) {
    // A non-NULL offsetStore means that the CEs in the buffer have recorded offsets; offsetReturn
    // then points at the one for the CE returned. Taking the last CE resets the buffer, while
    // offsetReturn stays set until the next call.
    uint32_t ce = *--s->toReturn;
    if (s->offsetStore != nullptr) s->offsetReturn = s->offsetBuffer + (s->toReturn - s->CEs);
    if (s->toReturn == s->CEs) {
        s->CEpos = s->CEs;
        s->offsetStore = nullptr;
    }
    return ce;
}

// Starts reading the CEs pushed since the buffer was empty, from the last one.
inline uint32_t returnLastPushed(collIterate* s) {
    // Expects at least one CE in the buffer; this is why the backward handlers test the status
    // after pushing and before calling.
    s->toReturn = s->CEpos;
    return popPrevCE(s);
}

// Starts reading pushed CEs forwards: the first is returned, the rest wait in the buffer.
inline uint32_t returnFirstPushed(collIterate* s) {
    // Resetting both pointers once the buffer is drained lets its space be used again and restores
    // the empty state that ucol_getNextCE tests for.
    uint32_t ce = *s->toReturn++;
    if (s->toReturn == s->CEpos) s->toReturn = s->CEpos = s->CEs;
    return ce;
}

/* ---- image access (checked) ---- */

inline void setInvalid(UErrorCode* status) {
    // Keeps an earlier error, such as a failed allocation, instead of overwriting it.
    if (U_SUCCESS(*status)) *status = U_ERR_INVALID_FORMAT;
}

// The 32-bit word at `index` (from the image start) of a CE list, or false.
inline bool imageWordIndexOK(const UCollator* coll, uint32_t index, uint32_t count) {
    // index and count are in 32-bit words. Comparing count with total - index avoids an overflow
    // of index + count for values from a malformed CE; index <= total is tested first so that the
    // difference cannot wrap.
    uint32_t total = (uint32_t)coll->imageLength / 4;
    return index >= UCOL_HEADER_SIZE / 4 && index <= total && count <= total - index;
}

struct Block {
    const UChar* units;   // units[0] is the header
    const uint32_t* ces;  // ces[0] is the block's own CE
    int32_t limit;        // entries that lie inside the contraction index
};

// Turns the payload of a contraction or prefix CE into pointers. The payload counts 16-bit units
// from the image start, so the start of the index is subtracted: with contractionIndexOffset 1000
// and payload 520, index is 520 - 500 = 20. The same index serves the parallel CE array. limit
// reaches to the end of the whole contraction index, not of this block.
bool getBlock(const UCollator* coll, uint32_t ce, Block* b, UErrorCode* status) {
    if (coll->contractionIndex == nullptr) {
        setInvalid(status);
        return false;
    }
    uint32_t first = coll->image->contractionIndexOffset / 2;
    uint32_t at = getContractOffset(ce);
    if (at < first || at - first >= coll->image->contractionSize) {
        setInvalid(status);
        return false;
    }
    uint32_t index = at - first;
    b->units = coll->contractionIndex + index;
    b->ces = coll->contractionCEs + index;
    b->limit = (int32_t)(coll->image->contractionSize - index);
    return true;
}

// The entry of follow-up unit u (never the 0xFFFF end entry), or -1.
int32_t findInBlock(const Block& b, UChar u) {
    // Entry 0 is the header, so the search starts at 1 and a hit is above 0. The units must
    // ascend, since the scan stops at the first one not below u; the 0xFFFF entry ends a block,
    // and b.limit bounds the scan if there is none.
    if (u == 0xFFFF) return -1;
    int32_t i = 1;
    while (i < b.limit && b.units[i] < u) ++i;
    return i < b.limit && b.units[i] == u ? i : -1;
}

// The two CEs of an implicit primary.
inline void implicitCEs(UChar32 cp, uint32_t* first, uint32_t* second) {
    // A four-byte primary does not fit into one CE. For U+4E00 it is 0xE0040600: the first CE
    // carries E0 04 with 0x0505 below, the continuation carries 06 00.
    uint32_t primary = uprv_uca_getImplicitPrimary(cp);
    *first = (primary & UCOL_PRIMARYMASK) | 0x0505;
    *second = ((primary & 0xFFFF) << 16) | UCOL_CONTINUATION_MARKER;
}

// Pushes the CEs of a digit run (numeric collation): one CE with the number of base-100
// digit pairs, then continuations holding two pair bytes each.
void pushNumericCEs(collIterate* s, const uint8_t* digits, int32_t count, UErrorCode* status) {
    // Leading zeros are skipped, so 007 and 7 give the same CEs.
    int32_t i = 0;
    while (i < count && digits[i] == 0) ++i;
    uint8_t bytes[kMaxNumericDigits / 2 + 1];
    int32_t n = 0;
    int32_t pairs;
    // A run of zeros has no significant digit and is written as a single pair 00.
    if (i == count) {
        bytes[n++] = 6;
        pairs = 1;
    } else {
        int32_t significant = count - i;
        // The pair count goes into the first CE, so a number with more pairs sorts after one with
        // fewer, whatever the digits are. An odd count starts with a single digit: 123 is split
        // into 1 and 23.
        pairs = (significant + 1) / 2;
        if (significant % 2 == 1) bytes[n++] = (uint8_t)(2 * digits[i++] + 6);
        for (; i < count; i += 2) bytes[n++] = (uint8_t)(2 * (10 * digits[i] + digits[i + 1]) + 6);
        while (n > 1 && bytes[n - 1] == 6) --n;  // trailing zero pairs
    }
    // Pair bytes are even (2 * pair + 6), so the last byte, made odd by subtracting 1, sorts below
    // the same pair followed by more. 123 gives 8 and 52, finally 8 and 51, with count byte 0x82.
    // 100 gives 8 and 6; the zero pair is cut and 7 is left, still with count byte 0x82.
    bytes[n - 1] = (uint8_t)(bytes[n - 1] - 1);
    pushCE(s, (kNumericLeadByte << 24) | ((uint32_t)(0x80 + pairs) << 16) | 0x0505, status);
    // With an odd number of bytes the second byte of the last continuation is 0.
    for (int32_t j = 0; j < n; j += 2) {
        uint32_t b2 = j + 1 < n ? bytes[j + 1] : 0;
        pushCE(s, ((((uint32_t)bytes[j] << 8) | b2) << 16) | UCOL_CONTINUATION_MARKER, status);
    }
}

/* ---- contractions and prefixes ---- */

// The characters after a sequence that matched block `b` did not continue it contiguously;
// `missed` (already read; `beforeMissed` is the state before it) is a combining mark. Looks for
// a later mark that continues the sequence with only marks of other classes in between. On a
// match the skipped marks are put back in front of the rest of the text and the sequence's CE
// returned; otherwise the state before `missed` is restored and the block's own CE returned.
uint32_t matchDiscontiguous(const UCollator* coll, collIterate* s, const Block& b,
                            const collIterateState& beforeMissed, UChar32 missed, UErrorCode* status) {
    // Take the text a U+0323 U+030A and a contraction of a with U+030A. missed is U+0323 (class
    // 220); U+030A (class 230) is found in the block, so the contraction's CE is returned and
    // U+0323 goes into the side buffer, to be read next.
    orv::UnicodeString skipped;
    skipped.append(missed);
    uint8_t prevCC = combiningClass(missed);
    Block current = b;
    bool matched = false;
    uint32_t best = UCOL_NOT_FOUND;
    collIterateState bestState;
    orv::UnicodeString bestSkipped;
    collIterateState before;
    for (;;) {
        backupState(s, &before);
        UChar32 c;
        if (!nextCodePoint(s, &c)) break;
        uint8_t cc = combiningClass(c);
        // A character of class 0 ends the run of marks. It is given back because it belongs to the
        // text that follows.
        if (cc == 0) {
            restoreState(s, &before);
            break;
        }
        if (cc == prevCC) {  // blocked by the mark before it
            skipped.append(c);
            continue;
        }
        prevCC = cc;
        int32_t i = findInBlock(current, c <= 0xFFFF ? (UChar)c : U16_LEAD(c));
        uint32_t ce = i > 0 ? current.ces[i] : UCOL_NOT_FOUND;
        bool found = i > 0;
        // Blocks are keyed by code unit, so a supplementary mark takes two steps: its lead must
        // refer to a further block, in which the trail is searched.
        if (found && c > 0xFFFF) {
            Block trailBlock;
            int32_t j = -1;
            if (isContractionCE(ce) && getBlock(coll, ce, &trailBlock, status)) j = findInBlock(trailBlock, U16_TRAIL(c));
            found = j > 0;
            if (found) ce = trailBlock.ces[j];
        }
        if (U_FAILURE(*status)) return 0;
        if (!found) {
            skipped.append(c);
            continue;
        }
        if (ce == UCOL_NOT_FOUND) break;
        if (isContractionCE(ce)) {
            if (!getBlock(coll, ce, &current, status)) return 0;
            // A longer sequence may follow. If this point already completes one, it is remembered
            // with its position and the marks skipped so far, in case the longer one fails.
            if (current.ces[0] != UCOL_NOT_FOUND) {
                matched = true;
                best = current.ces[0];
                backupState(s, &bestState);
                bestSkipped = skipped;
            }
            continue;
        }
        matched = true;
        best = ce;
        backupState(s, &bestState);
        bestSkipped = skipped;
        break;
    }
    if (!matched) {
        // The marks read ahead are given back. The block's own CE may be UCOL_NOT_FOUND, which
        // processContraction answers by going back further.
        restoreState(s, &beforeMissed);
        return b.ces[0];
    }
    // Returns to just behind the last mark that completed a sequence; marks read after it in
    // search of a longer one are read again from the text.
    restoreState(s, &bestState);
    const UChar* here = s->pos;
    putInSideBuffer(s, bestSkipped.getBuffer(), bestSkipped.length(), false, here, here);
    return best;
}

// Follows contraction blocks from `ce` for the text after the character that started them.
uint32_t processContraction(const UCollator* coll, collIterate* s, uint32_t ce, UErrorCode* status) {
    Block b;
    if (!getBlock(coll, ce, &b, status)) return 0;
    // Greedy search with a way back. Suppose a and abc have CEs while ab is just a step between
    // them, and the text is abd. The block of a leads to that of ab, where d is not found and
    // there is no own CE, so the position returns to behind a and the CE of a is the result.
    collIterateState fallbackState;
    backupState(s, &fallbackState);
    uint32_t fallbackCE = b.ces[0];
    collIterateState beforeUnit;
    for (;;) {
        uint32_t own = b.ces[0];
        backupState(s, &beforeUnit);
        uint32_t result;
        bool consumed = false;
        UChar u;
        if (!nextUnit(s, &u)) {
            result = own;
        } else {
            int32_t i = findInBlock(b, u);
            if (i > 0) {
                result = b.ces[i];
                consumed = true;
            } else {
                UChar32 missed = u;
                // The combining class belongs to the whole character, so a trail unit is joined to
                // its lead before the class is looked up.
                if (U16_IS_LEAD(u)) {
                    collIterateState st;
                    backupState(s, &st);
                    UChar t;
                    if (nextUnit(s, &t) && U16_IS_TRAIL(t)) {
                        missed = U16_GET_SUPPLEMENTARY(u, t);
                    } else {
                        restoreState(s, &st);
                    }
                }
                // The low byte of the header is used as the highest class among the block's
                // follow-ups, and a high byte of 1 as the sign that they share one class. A mark
                // above the maximum cannot be skipped, since in canonical order no lower class
                // comes after it; with one shared class, a mark of that class blocks the others.
                uint8_t maxCC = (uint8_t)(b.units[0] & 0xFF);
                bool allSame = (b.units[0] >> 8) == 1;
                uint8_t cc = combiningClass(missed);
                bool tryDiscontiguous = maxCC != 0 && cc != 0 && cc <= maxCC && !(allSame && cc == maxCC);
                if (tryDiscontiguous) {
                    // Looks one character further before starting the search: unless another mark
                    // follows, nothing can continue the sequence. The peeked character is given
                    // back in either case.
                    collIterateState peek;
                    backupState(s, &peek);
                    UChar32 following;
                    tryDiscontiguous = nextCodePoint(s, &following) && combiningClass(following) != 0;
                    restoreState(s, &peek);
                }
                if (tryDiscontiguous) {
                    result = matchDiscontiguous(coll, s, b, beforeUnit, missed, status);
                } else {
                    restoreState(s, &beforeUnit);
                    result = own;
                }
            }
        }
        if (U_FAILURE(*status)) return 0;
        // There is no CE at this depth, so the last point where the sequence had one is used.
        // fallbackCE can itself be UCOL_NOT_FOUND; the character then counts as unmapped in this
        // table.
        if (result == UCOL_NOT_FOUND) {
            restoreState(s, &fallbackState);
            return fallbackCE;
        }
        // consumed keeps apart a follow-up entry, which leads one block deeper, from the block's
        // own CE, which is the answer here whatever its kind.
        if (consumed && isContractionCE(result)) {
            // beforeUnit is the position at which own applies, before the unit that leads deeper.
            if (own != UCOL_NOT_FOUND) {
                fallbackCE = own;
                fallbackState = beforeUnit;
            }
            if (!getBlock(coll, result, &b, status)) return 0;
            continue;
        }
        return result;
    }
}

// Resolves a prefix block: the CE of the character that ends at the current position depends
// on the characters before it. `charStart` is the state just before that character. The
// longest prefix found wins; a prefix that only exists as the start of longer ones counts as
// no match. Leaves the position unchanged.
uint32_t processPrefix(const UCollator* coll, collIterate* s, uint32_t ce, const collIterateState& charStart,
                       UErrorCode* status) {
    // The prefix is read leftwards from charStart. The present position is saved because for a
    // forward caller it lies behind the character.
    collIterateState saved;
    backupState(s, &saved);
    restoreState(s, &charStart);
    Block b;
    if (!getBlock(coll, ce, &b, status)) return 0;
    uint32_t best = b.ces[0];
    uint32_t result;
    for (;;) {
        UChar p;
        // Reaching the start of the text counts like a unit that the block does not hold: the best
        // CE so far is the answer.
        int32_t i = prevUnit(s, &p) ? findInBlock(b, p) : -1;
        if (i < 0) {
            result = best;
            break;
        }
        uint32_t next = b.ces[i];
        if (isPrefixCE(next)) {
            if (!getBlock(coll, next, &b, status)) return 0;
            if (b.ces[0] != UCOL_NOT_FOUND) best = b.ces[0];
            continue;
        }
        result = next == UCOL_NOT_FOUND ? best : next;
        break;
    }
    restoreState(s, &saved);
    return result;
}

/* ---- the special handlers ---- */

// Forwards. `ch` has just been read; `ce` is its special value in `coll`'s table.
uint32_t getSpecialCE(const UCollator* coll, UChar ch, uint32_t ce, collIterate* s, UErrorCode* status) {
    // Put back when resolving ends in UCOL_NOT_FOUND, so that the look-up in the UCA table starts
    // from the same text position.
    collIterateState entry;
    backupState(s, &entry);
    UChar32 cp = ch;
    // A case either returns a CE or replaces ce by another value. That value may be special again,
    // for example when the CE of a contraction is an expansion.
    for (int32_t step = 0; isSpecial(ce) && ce != UCOL_NOT_FOUND; ++step) {
        if (step == kMaxResolutionSteps || U_FAILURE(*status)) {
            setInvalid(status);
            return 0;
        }
        switch (getCETag(ce)) {
            case EXPANSION_TAG: {
                uint32_t index = getExpansionOffset(ce), count = getExpansionCount(ce);
                const uint32_t* words = (const uint32_t*)coll->image;
                // Count 0 stands for a list that ends with a zero word. In both forms the first CE
                // is returned directly, and the rest wait in the buffer for the following calls.
                if (count == 0) {
                    uint32_t total = (uint32_t)coll->imageLength / 4;
                    if (!imageWordIndexOK(coll, index, 1)) {
                        setInvalid(status);
                        return 0;
                    }
                    uint32_t i = index + 1;
                    while (i < total && words[i] != 0) pushCE(s, words[i++], status);
                    // The end of the image was reached without meeting the zero word.
                    if (i >= total) setInvalid(status);
                } else {
                    if (!imageWordIndexOK(coll, index, count)) {
                        setInvalid(status);
                        return 0;
                    }
                    for (uint32_t i = 1; i < count; ++i) pushCE(s, words[index + i], status);
                }
                return words[index];
            }
            case CONTRACTION_TAG:
                ce = processContraction(coll, s, ce, status);
                break;
            case SPEC_PROC_TAG: {
                collIterateState charStart;
                collIterateState here;
                // processPrefix needs the state before the character. Going back to entry and
                // reading one unit backwards finds it, even if the trail of a surrogate pair has
                // been consumed since; then the current position is put back.
                backupState(s, &here);
                restoreState(s, &entry);
                UChar dummy;
                prevUnit(s, &dummy);
                backupState(s, &charStart);
                restoreState(s, &here);
                ce = processPrefix(coll, s, ce, charStart, status);
                break;
            }
            case LONG_PRIMARY_TAG:
                // Splits a 24-bit primary: payload 0x123456 gives 0x12340505 as the result, and a
                // continuation with 0x56 in its top byte is pushed.
                pushCE(s, ((ce & 0xFF) << 24) | UCOL_CONTINUATION_MARKER, status);
                return ((ce & 0xFFFF00) << 8) | 0x0505;
            case HANGUL_SYLLABLE_TAG: {
                int32_t sIndex = cp - 0xAC00;
                if (sIndex < 0 || sIndex >= 11172) return UCOL_NOT_FOUND;
                // 588 is 21 vowels times 28 finals. U+D55C has index 10588: 10588 / 588 = 18 gives
                // U+1112, 378 % 21 = 0 gives U+1161, and 10588 % 28 = 4 gives U+11AB. A remainder
                // of 0 means that there is no final consonant, so two jamo are used.
                UChar jamo[3] = {(UChar)(0x1100 + sIndex / 588), (UChar)(0x1161 + (sIndex / 28) % 21),
                                 (UChar)(0x11A7 + sIndex % 28)};
                int32_t n = sIndex % 28 != 0 ? 3 : 2;
                // s->coll is asked, not coll: coll may be the UCA, while jamo in the side buffer
                // are read through the collator of the iterator.
                if (!s->coll->image->jamoSpecial) {
                    uint32_t l = unitValue(coll, jamo[0]), v = unitValue(coll, jamo[1]);
                    uint32_t t = n == 3 ? unitValue(coll, jamo[2]) : 0;
                    if (!isSpecial(l) && !isSpecial(v) && !isSpecial(t)) {
                        pushCE(s, v, status);
                        if (n == 3) pushCE(s, t, status);
                        return l;
                    }
                }
                // Jamo that take part in contractions (or need more than one CE) are read as text.
                const UChar* start = inSideBuffer(s) ? nullptr : s->pos - 1;
                putInSideBuffer(s, jamo, n, false, s->pos, start != nullptr ? start : s->pos);
                // 0 is a signal here, not a CE: ucol_getNextCE sees it together with a Hangul unit
                // and goes round again to read the jamo.
                return 0;
            }
            case SURROGATE_TAG: {
                collIterateState st;
                backupState(s, &st);
                UChar t;
                // An unpaired lead has no mapping. The state is put back so that the unit after it
                // is still to be read.
                if (!nextUnit(s, &t) || !U16_IS_TRAIL(t) || !U16_IS_LEAD(ch)) {
                    restoreState(s, &st);
                    return UCOL_NOT_FOUND;
                }
                uint32_t value = utrie_get32FromOffsetTrail(&coll->mapping, utrie_foldingOffset(&coll->mapping, ce), t);
                if (value == UCOL_NOT_FOUND) {
                    restoreState(s, &st);
                    return UCOL_NOT_FOUND;
                }
                // Tags handled in later rounds need the whole character, for example for its digit
                // value or implicit primary.
                cp = U16_GET_SUPPLEMENTARY(ch, t);
                ce = value;
                break;
            }
            case LEAD_SURROGATE_TAG: {
                collIterateState st;
                backupState(s, &st);
                UChar t;
                if (!U16_IS_LEAD(ch) || !nextUnit(s, &t) || !U16_IS_TRAIL(t)) {
                    restoreState(s, &st);
                    return UCOL_NOT_FOUND;
                }
                uint32_t first, second;
                // This tag leads to implicit weights without a further look-up, computed from the
                // code point of the pair.
                implicitCEs(U16_GET_SUPPLEMENTARY(ch, t), &first, &second);
                pushCE(s, second, status);
                return first;
            }
            case TRAIL_SURROGATE_TAG:
            case CHARSET_TAG:
                return UCOL_NOT_FOUND;
            case CJK_IMPLICIT_TAG:
            case IMPLICIT_TAG: {
                uint32_t first, second;
                implicitCEs(cp, &first, &second);
                pushCE(s, second, status);
                return first;
            }
            case DIGIT_TAG: {
                uint32_t index = getExpansionOffset(ce);
                if (!imageWordIndexOK(coll, index, 1)) {
                    setInvalid(status);
                    return 0;
                }
                int32_t value = u_charDigitValue(cp);
                // The setting is read from s->coll since coll may be the UCA. Without numeric
                // collation the digit has the CE stored at index, which may be special again and
                // then goes round the loop.
                if (s->coll->numericCollation != COLL_ON || value < 0) {
                    ce = ((const uint32_t*)coll->image)[index];
                    break;
                }
                uint8_t digits[kMaxNumericDigits];
                int32_t count = 0;
                digits[count++] = (uint8_t)value;
                collIterateState st;
                for (;;) {
                    backupState(s, &st);
                    UChar32 c;
                    int32_t d;
                    // The count is tested first, so at the limit no further character is read. A
                    // longer run is split: 300 digits become a chunk of 254 and one of 46, each
                    // with CEs of its own.
                    if (count == kMaxNumericDigits || !nextCodePoint(s, &c) || (d = u_charDigitValue(c)) < 0) {
                        restoreState(s, &st);
                        break;
                    }
                    digits[count++] = (uint8_t)d;
                }
                pushNumericCEs(s, digits, count, status);
                return returnFirstPushed(s);
            }
            case NOT_FOUND_TAG:
                return ce;
            default:  // Thai and the unused tags
                *status = U_ERR_INTERNAL;
                return 0;
        }
    }
    if (ce == UCOL_NOT_FOUND) restoreState(s, &entry);
    return ce;
}

// Backwards, over a segment that may hold contractions: `ch` (just read) and the units before
// it while they are unsafe, plus the first safe unit before them, are iterated forwards and
// their CEs returned from the last. The position ends before the segment.
uint32_t processSegmentBackwards(collIterate* s, UChar ch, UErrorCode* status) {
    const UCollator* coll = s->coll;
    UChar stackUnits[UCOL_MAX_BUFFER];
    int32_t stackOffsets[UCOL_MAX_BUFFER];
    UChar* units = stackUnits;
    int32_t* offsets = stackOffsets;
    int32_t capacity = UCOL_MAX_BUFFER;
    int32_t n = 0;
    bool ok = true;
    // Grows both arrays together, so that units[i] and offsets[i] keep belonging to each other.
    // When memory runs out, ok turns false and ends the collecting loop below.
    auto add = [&](UChar u, int32_t offset) {
        if (n == capacity) {
            int32_t bigger = capacity * 2;
            UChar* nu = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)bigger);
            int32_t* no = (int32_t*)uprv_malloc(sizeof(int32_t) * (size_t)bigger);
            // One of the two allocations may have succeeded, so both pointers are freed.
            if (nu == nullptr || no == nullptr) {
                uprv_free(nu);
                uprv_free(no);
                *status = U_ERR_MEMORY_ALLOCATION;
                ok = false;
                return;
            }
            memcpy(nu, units, sizeof(UChar) * (size_t)n);
            memcpy(no, offsets, sizeof(int32_t) * (size_t)n);
            if (units != stackUnits) uprv_free(units);
            if (offsets != stackOffsets) uprv_free(offsets);
            units = nu;
            offsets = no;
            capacity = bigger;
        }
        units[n] = u;
        offsets[n] = offset;
        ++n;
    };
    add(ch, mainOffset(s, true));
    collIterateState st;
    for (UChar u; ok;) {
        backupState(s, &st);
        if (!prevUnit(s, &u)) break;
        add(u, mainOffset(s, true));
        // Tested after the unit is added, so the first unit not marked unsafe becomes the start of
        // the segment.
        if (!ucol_unsafeCP(u, coll)) break;
    }
    // This value stands if the segment yields no CE; ucol_getPrevCE then goes on with the text
    // before it.
    uint32_t result = UCOL_NO_MORE_CES;
    if (ok) {
        // The units were collected from right to left, so both arrays are turned round together.
        for (int32_t i = 0, j = n - 1; i < j; ++i, --j) {
            UChar tu = units[i];
            units[i] = units[j];
            units[j] = tu;
            int32_t to = offsets[i];
            offsets[i] = offsets[j];
            offsets[j] = to;
        }
        collIterate temp;
        uprv_init_collIterate(coll, units, n, &temp, status);
        // In the side buffer the flags of s lack UCOL_ITER_NORM, so the setting of the main text
        // is taken from origFlags. The temporary iterator then treats the units as s would when
        // reading forwards.
        uint8_t mainFlags = inSideBuffer(s) ? s->origFlags : s->flags;
        temp.flags = (uint8_t)((temp.flags & ~(UCOL_ITER_NORM | UCOL_HIRAGANA_Q | UCOL_FORCE_HAN_IMPLICIT)) |
                               (mainFlags & (UCOL_ITER_NORM | UCOL_HIRAGANA_Q | UCOL_FORCE_HAN_IMPLICIT)));
        int32_t start = offsets[0];
        int32_t count = 0;
        while (U_SUCCESS(*status)) {
            // The start offset moves on just when no CE is waiting and temp reads from units
            // itself. The CEs of one expansion or contraction thus share the offset at which their
            // text starts.
            if (temp.CEpos == temp.toReturn && !inSideBuffer(&temp)) {
                int32_t at = (int32_t)(temp.pos - temp.string);
                if (at < n) start = offsets[at];
            }
            uint32_t ce = ucol_getNextCE(coll, &temp, status);
            if (ce == UCOL_NO_MORE_CES) break;
            // The index is where pushCE is about to put the CE, so offsetBuffer runs parallel to
            // CEs.
            if (!storeOffset(s, (int32_t)(s->CEpos - s->CEs), start, status)) break;
            pushCE(s, ce, status);
            ++count;
        }
        if (U_SUCCESS(*status) && count > 0) {
            // Set after the loop, because storeOffset may have moved the array meanwhile. It tells
            // popPrevCE to report offsets.
            s->offsetStore = s->offsetBuffer;
            result = returnLastPushed(s);
        } else if (U_FAILURE(*status)) {
            // Drops the CEs of a segment that could not be finished.
            s->toReturn = s->CEpos = s->CEs;
        }
    }
    if (units != stackUnits) uprv_free(units);
    if (offsets != stackOffsets) uprv_free(offsets);
    return result;
}

// Backwards. `ch` has just been read (the position is before it); `ce` is its special value.
uint32_t getSpecialPrevCE(const UCollator* coll, UChar ch, uint32_t ce, collIterate* s, UErrorCode* status) {
    collIterateState entry;
    backupState(s, &entry);
    UChar32 cp = ch;
    for (int32_t step = 0; isSpecial(ce) && ce != UCOL_NOT_FOUND; ++step) {
        if (step == kMaxResolutionSteps || U_FAILURE(*status)) {
            setInvalid(status);
            return 0;
        }
        switch (getCETag(ce)) {
            case EXPANSION_TAG: {
                uint32_t index = getExpansionOffset(ce), count = getExpansionCount(ce);
                const uint32_t* words = (const uint32_t*)coll->image;
                if (!imageWordIndexOK(coll, index, count == 0 ? 1 : count)) {
                    setInvalid(status);
                    return 0;
                }
                // Unlike in getSpecialCE, the first CE is pushed too: the whole list goes into the
                // buffer in text order and is handed out from its end.
                if (count == 0) {
                    uint32_t total = (uint32_t)coll->imageLength / 4;
                    uint32_t i = index;
                    pushCE(s, words[i++], status);
                    while (i < total && words[i] != 0) pushCE(s, words[i++], status);
                    if (i >= total) setInvalid(status);
                } else {
                    for (uint32_t i = 0; i < count; ++i) pushCE(s, words[index + i], status);
                }
                // On an error the buffer may be empty, and returnLastPushed would read in front of
                // it.
                if (U_FAILURE(*status)) return 0;
                return returnLastPushed(s);
            }
            case CONTRACTION_TAG:
                return processSegmentBackwards(s, ch, status);
            case SPEC_PROC_TAG:
                // The position is already before ch, so entry is the state that processPrefix
                // expects as charStart.
                ce = processPrefix(coll, s, ce, entry, status);
                break;
            case LONG_PRIMARY_TAG:
                pushCE(s, ((ce & 0xFFFF00) << 8) | 0x0505, status);
                // Pushed second and therefore returned first.
                pushCE(s, ((ce & 0xFF) << 24) | UCOL_CONTINUATION_MARKER, status);
                if (U_FAILURE(*status)) return 0;
                return returnLastPushed(s);
            case HANGUL_SYLLABLE_TAG: {
                int32_t sIndex = cp - 0xAC00;
                if (sIndex < 0 || sIndex >= 11172) return UCOL_NOT_FOUND;
                UChar jamo[3] = {(UChar)(0x1100 + sIndex / 588), (UChar)(0x1161 + (sIndex / 28) % 21),
                                 (UChar)(0x11A7 + sIndex % 28)};
                int32_t n = sIndex % 28 != 0 ? 3 : 2;
                if (!s->coll->image->jamoSpecial) {
                    uint32_t l = unitValue(coll, jamo[0]), v = unitValue(coll, jamo[1]);
                    uint32_t t = n == 3 ? unitValue(coll, jamo[2]) : 0;
                    if (!isSpecial(l) && !isSpecial(v) && !isSpecial(t)) {
                        pushCE(s, l, status);
                        pushCE(s, v, status);
                        if (n == 3) pushCE(s, t, status);
                        if (U_FAILURE(*status)) return 0;
                        return returnLastPushed(s);
                    }
                }
                const UChar* here = s->pos;
                // The syllable lies at here, so reading resumes at here going backwards and one
                // unit later going forwards. Inside the side buffer both pointers are ignored.
                putInSideBuffer(s, jamo, n, true, inSideBuffer(s) ? here : here + 1, here);
                return 0;
            }
            case TRAIL_SURROGATE_TAG: {
                collIterateState st;
                backupState(s, &st);
                UChar l;
                // Going backwards the trail is met first, so the lead is read here to complete the
                // pair. Without a lead the state is put back and the trail counts as unmapped.
                if (!U16_IS_TRAIL(ch) || !prevUnit(s, &l) || !U16_IS_LEAD(l)) {
                    restoreState(s, &st);
                    return UCOL_NOT_FOUND;
                }
                uint32_t first, second;
                implicitCEs(U16_GET_SUPPLEMENTARY(l, ch), &first, &second);
                pushCE(s, first, status);
                pushCE(s, second, status);
                if (U_FAILURE(*status)) return 0;
                return returnLastPushed(s);
            }
            case SURROGATE_TAG:
            case LEAD_SURROGATE_TAG:
            case CHARSET_TAG:
                return UCOL_NOT_FOUND;
            case CJK_IMPLICIT_TAG:
            case IMPLICIT_TAG: {
                uint32_t first, second;
                implicitCEs(cp, &first, &second);
                // The continuation is pushed after its first CE, so the caller receives the
                // continuation first.
                pushCE(s, first, status);
                pushCE(s, second, status);
                if (U_FAILURE(*status)) return 0;
                return returnLastPushed(s);
            }
            case DIGIT_TAG: {
                uint32_t index = getExpansionOffset(ce);
                if (!imageWordIndexOK(coll, index, 1)) {
                    setInvalid(status);
                    return 0;
                }
                int32_t value = u_charDigitValue(cp);
                // As in getSpecialCE, the iterator's collator decides, and a digit outside numeric
                // collation goes on with its stored CE.
                if (s->coll->numericCollation != COLL_ON || value < 0) {
                    ce = ((const uint32_t*)coll->image)[index];
                    break;
                }
                // Count the whole run, so that the chunks of at most 254 digits fall where
                // reading forwards puts them: the last chunk holds the remainder.
                collIterateState st;
                int32_t run = 1;
                for (;;) {
                    backupState(s, &st);
                    UChar32 c;
                    if (!prevCodePoint(s, &c) || u_charDigitValue(c) < 0) {
                        restoreState(s, &st);
                        break;
                    }
                    ++run;
                }
                // For 300 digits the chunk nearest the end has 300 % 254 = 46 digits and the one
                // before it 254. A run of exactly 254 has remainder 0 and stays whole.
                int32_t chunk = run % kMaxNumericDigits == 0 ? kMaxNumericDigits : run % kMaxNumericDigits;
                restoreState(s, &entry);
                uint8_t digits[kMaxNumericDigits];
                digits[chunk - 1] = (uint8_t)value;
                // The run was counted over the same text, so these reads find digits and their
                // results need no test. The array is filled from its end, which puts the digits in
                // text order.
                for (int32_t i = chunk - 2; i >= 0; --i) {
                    UChar32 c;
                    prevCodePoint(s, &c);
                    digits[i] = (uint8_t)u_charDigitValue(c);
                }
                pushNumericCEs(s, digits, chunk, status);
                if (U_FAILURE(*status)) return 0;
                return returnLastPushed(s);
            }
            case NOT_FOUND_TAG:
                return ce;
            default:
                *status = U_ERR_INTERNAL;
                return 0;
        }
    }
    if (ce == UCOL_NOT_FOUND) restoreState(s, &entry);
    return ce;
}

}  // namespace

ORV_CAPI void uprv_init_collIterate(const UCollator* collator, const UChar* source, int32_t length, collIterate* s,
                                    UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || s == nullptr) return;
    // Frees the buffers of a former use, so s must have been constructed before; an uninitialised
    // record would pass stray pointers to uprv_free.
    uprv_free_collIterate_buffers(s);
    static const UChar kEmpty[1] = {0};
    if (source == nullptr) {
        source = kEmpty;
        length = 0;
    }
    // The text is not copied and must outlive the iteration. iteratorText is left alone, because
    // uprv_init_collIterateFromIterator passes its buffer as source.
    s->string = s->pos = source;
    s->flags = 0;
    // A negative length means NUL-terminated text, which ends at the first NUL. With a length
    // given, the text may contain NULs.
    if (length >= 0) {
        s->endp = source + length;
        s->flags |= UCOL_ITER_HASLEN;
    } else {
        s->endp = nullptr;
    }
    s->origFlags = 0;
    s->fcdPosition = nullptr;
    s->sideBackResume = nullptr;
    s->fcdBackPosition = nullptr;
    s->writableBuffer.remove();
    s->offsetReturn = nullptr;
    s->offsetStore = nullptr;
    s->backwards = FALSE;
    s->coll = collator;
    s->iterator = nullptr;
    if (collator != nullptr) {
        if (collator->normalizationMode == COLL_ON) s->flags |= UCOL_ITER_NORM;
        // Hiragana is tracked just at quaternary strength or above, where the option can matter.
        if (collator->hiraQ == COLL_ON && collator->strength >= COLL_QUATERNARY) s->flags |= UCOL_HIRAGANA_Q;
    }
}

// Copies the whole text into s->iteratorText and iterates over the copy, so iter is read to its
// end here, and s can move in both directions without it.
ORV_CAPI void uprv_init_collIterateFromIterator(const UCollator* collator, UCharIterator* iter, collIterate* s,
                                                UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || s == nullptr) return;
    if (iter == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    const bool normalize = collator != nullptr && collator->normalizationMode == COLL_ON;
    alignas(max_align_t) char stackMemory[UNORM_ITER_SIZE];
    UNormIterator* fcdIter = nullptr;
    UCharIterator* source = iter;
    if (normalize) {
        // The normalising iterator is set up in stackMemory and must be closed on each way out
        // after this point.
        fcdIter = unorm_openIter(stackMemory, (int32_t)sizeof stackMemory, status);
        source = unorm_setIter(fcdIter, iter, UNORM_FCD, status);
        if (U_FAILURE(*status) || source == nullptr) {
            unorm_closeIter(fcdIter);
            if (U_SUCCESS(*status)) *status = U_ERR_INTERNAL;
            return;
        }
    }
    orv::UnicodeString& text = s->iteratorText;
    text.remove();
    // The text is taken from its start, wherever iter stood before.
    source->move(source, 0, UITER_START);
    UChar chunk[256];
    int32_t n = 0;
    // next returns a negative value at the end. Units are gathered in chunks of 256 to save one
    // append per unit.
    for (UChar32 c; (c = source->next(source)) >= 0;) {
        chunk[n++] = (UChar)c;
        if (n == (int32_t)(sizeof chunk / sizeof chunk[0])) {
            text.append(chunk, n);
            n = 0;
            if (text.isBogus()) break;
        }
    }
    if (n > 0 && !text.isBogus()) text.append(chunk, n);
    // No longer needed, as its output has been copied. With normalisation off, fcdIter is NULL
    // here.
    unorm_closeIter(fcdIter);
    if (text.isBogus()) {
        *status = U_ERR_MEMORY_ALLOCATION;
        text.remove();
        // Leaves s with an empty text instead of pointers into the discarded one.
        uprv_init_collIterate(collator, nullptr, 0, s, status);
        return;
    }
    // Resets flags and iterator, so both are set after this call.
    uprv_init_collIterate(collator, text.getBuffer(), text.length(), s, status);
    if (U_FAILURE(*status)) return;
    // What the FCD iterator delivers is already in canonical-enough order.
    if (normalize) s->flags &= (uint8_t)~UCOL_ITER_NORM;
    s->flags |= UCOL_USE_ITERATOR;
    s->iterator = iter;
}

ORV_CAPI collIterate* uprv_new_collIterate(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    void* memory = uprv_malloc(sizeof(collIterate));
    if (memory == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // Built with placement new in memory from uprv_malloc, so it has to be released by
    // uprv_delete_collIterate, not by delete.
    return new (memory) collIterate();
}

ORV_CAPI void uprv_delete_collIterate(collIterate* s) {
    if (s == nullptr) return;
    s->~collIterate();
    uprv_free(s);
}

ORV_CAPI void uprv_free_collIterate_buffers(collIterate* s) {
    if (s == nullptr) return;
    uprv_free(s->extendCEs);
    s->extendCEs = nullptr;
    s->extendCEsSize = 0;
    // Back to the empty internal buffer, so the iterator can be initialised again.
    s->CEs = s->toReturn = s->CEpos = s->CEsInternal;
    ucol_freeOffsetBuffer(s);
}

ORV_CAPI void ucol_freeOffsetBuffer(collIterate* s) {
    if (s == nullptr) return;
    uprv_free(s->offsetBuffer);
    s->offsetBuffer = nullptr;
    s->offsetBufferSize = 0;
    // Both pointed into the freed array.
    s->offsetReturn = nullptr;
    s->offsetStore = nullptr;
}

ORV_CAPI UBool uprv_collIterateAtEnd(collIterate* s) {
    if (s == nullptr) return TRUE;
    // CEs still waiting count as text left, for example the rest of an expansion at the end of the
    // text.
    return s->CEpos == s->toReturn && atTextEnd(s);
}

// CEs left from the previous character come first. New text is looked up in the collator's table,
// then in the UCA, and gets implicit weights when neither maps it.
ORV_CAPI uint32_t ucol_getNextCE(const UCollator* coll, collIterate* s, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return UCOL_NO_MORE_CES;
    s->backwards = FALSE;
    s->offsetReturn = nullptr;
    if (s->CEpos > s->toReturn) return returnFirstPushed(s);
    s->offsetStore = nullptr;
    for (;;) {
        UChar ch;
        if (!nextUnit(s, &ch)) return UCOL_NO_MORE_CES;
        if ((s->flags & UCOL_HIRAGANA_Q) != 0) {
            // Units 0x3099..0x309C count as Hiragana just when the unit before them did, so they
            // carry the state on instead of setting it.
            bool hiragana = (ch >= 0x3040 && ch <= 0x3096) || (ch >= 0x309D && ch <= 0x309F) ||
                            (ch >= 0x3099 && ch <= 0x309C && (s->flags & UCOL_WAS_HIRAGANA) != 0);
            s->flags = (uint8_t)(hiragana ? s->flags | UCOL_WAS_HIRAGANA : s->flags & ~UCOL_WAS_HIRAGANA);
        }
        uint32_t ce = UCOL_NOT_FOUND;
        if (!forcedHan(s, ch)) {
            ce = unitValue(coll, ch);
            if (isSpecial(ce) && ce != UCOL_NOT_FOUND) ce = getSpecialCE(coll, ch, ce, s, status);
        }
        // The root has no UCA and goes straight on to the implicit weights.
        if (ce == UCOL_NOT_FOUND && coll->UCA != nullptr) {
            ce = unitValue(coll->UCA, ch);
            if (isSpecial(ce) && ce != UCOL_NOT_FOUND) ce = getSpecialCE(coll->UCA, ch, ce, s, status);
        }
        // On an error the end marker is replaced by 0, so that a failure does not look like the
        // end of the text.
        if (U_FAILURE(*status)) return ce == UCOL_NO_MORE_CES ? 0 : ce;
        // getSpecialCE has put the jamo into the side buffer; the next round reads the first of
        // them.
        if (ce == 0 && isHangulSyllable(ch)) continue;
        if (ce == UCOL_NOT_FOUND) {
            uint32_t first, second;
            implicitCEs(ch, &first, &second);
            pushCE(s, second, status);
            return first;
        }
        return ce;
    }
}

ORV_CAPI uint32_t ucol_getPrevCE(const UCollator* coll, collIterate* s, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return UCOL_NO_MORE_CES;
    s->backwards = TRUE;
    s->offsetReturn = nullptr;
    // CEs wait in the buffer from its start up to toReturn and are taken from the end.
    if (s->toReturn > s->CEs) return popPrevCE(s);
    s->toReturn = s->CEpos = s->CEs;
    s->offsetStore = nullptr;
    for (;;) {
        UChar ch;
        if (!prevUnit(s, &ch)) return UCOL_NO_MORE_CES;
        if ((s->flags & UCOL_HIRAGANA_Q) != 0) {
            // The unit before ch has not been read yet, so the range 0x3040..0x309F counts as a
            // whole, without the condition that the forward direction has for 0x3099..0x309C.
            s->flags = (uint8_t)(ch >= 0x3040 && ch <= 0x309F ? s->flags | UCOL_WAS_HIRAGANA
                                                              : s->flags & ~UCOL_WAS_HIRAGANA);
        }
        // A unit that may end a contraction in either table is not looked up alone, as the units
        // before it can change its CE. At the start of the text nothing precedes it, and the
        // normal look-up is enough.
        if ((ucol_contractionEndCP(ch, coll) || (coll->UCA != nullptr && ucol_contractionEndCP(ch, coll->UCA))) &&
            !atTextStart(s)) {
            uint32_t ce = processSegmentBackwards(s, ch, status);
            if (ce == UCOL_NO_MORE_CES && U_SUCCESS(*status)) continue;
            return ce;
        }
        uint32_t ce = UCOL_NOT_FOUND;
        if (!forcedHan(s, ch)) {
            ce = unitValue(coll, ch);
            if (isSpecial(ce) && ce != UCOL_NOT_FOUND) ce = getSpecialPrevCE(coll, ch, ce, s, status);
        }
        if (ce == UCOL_NOT_FOUND && coll->UCA != nullptr) {
            ce = unitValue(coll->UCA, ch);
            if (isSpecial(ce) && ce != UCOL_NOT_FOUND) ce = getSpecialPrevCE(coll->UCA, ch, ce, s, status);
        }
        if (U_FAILURE(*status)) return ce == UCOL_NO_MORE_CES ? 0 : ce;
        if (ce == UCOL_NO_MORE_CES) continue;  // a segment without CEs
        // As in ucol_getNextCE, the jamo wait in the side buffer; this time the last one is read
        // first.
        if (ce == 0 && isHangulSyllable(ch)) continue;
        if (ce == UCOL_NOT_FOUND) {
            uint32_t first, second;
            implicitCEs(ch, &first, &second);
            pushCE(s, first, status);
            pushCE(s, second, status);
            if (U_FAILURE(*status)) return 0;
            return returnLastPushed(s);
        }
        return ce;
    }
}

ORV_CAPI uint32_t ucol_getFirstCE(const UCollator* coll, UChar u, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return UCOL_NO_MORE_CES;
    // u is read as a text of one unit, so no neighbouring text takes part. CEs after the first are
    // dropped with the local iterator, which does not outlive the parameter it points to.
    collIterate s;
    uprv_init_collIterate(coll, &u, 1, &s, status);
    return ucol_getNextCE(coll, &s, status);
}
