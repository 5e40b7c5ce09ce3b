// The tailoring builder.
//
// The inverse root table ("invuca", the root's CEs sorted by weight) is loaded and checked
// once and shared; the builder searches it for the gap that follows each reset position. A
// list's tokens split into runs by strength; each run gets weights allocated between the
// reset's weight and the next root weight at that strength (ucol_wgt.h), shortest first, and
// the weights become CEs (with continuation CEs for long weights and the root's case bits).
// The tokens then go into a working table (ucol_elm.h) with their expansions and prefixes,
// followed by the root material a tailoring image must carry itself: Latin-1, the ranges of
// [optimize], root contractions that start with tailored characters, and the completely
// ignorable characters. Canonical closure and assembly finish the image.
#include <string.h>

#include <atomic>
#include <vector>

#include "cmemory.h"
#include "caniter.h"
#include "normlzr.h"
#include "ucol_bld.h"
#include "unorm.h"
#include "uset.h"
#include "ustring.h"
#include "utf16.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "uchar.h"
#include "udata.h"
#include "umutex.h"

namespace {

// Points into the memory held by gInverseData. Readers load it with acquire order and no lock; the
// store with release order happens under the global mutex, so a non-null pointer implies a table
// that has passed its checks.
std::atomic<const InverseUCATableHeader*> gInverse{nullptr};
// Owns the mapping behind gInverse. It is set under the mutex just before the pointer is published
// and must stay open as long as any caller uses the table.
UDataMemory* gInverseData = nullptr;
// The assigned code points with canonical decompositions, which every canonical closure walks.
std::atomic<const std::vector<UChar32>*> gDecomposables{nullptr};

// Decides whether a data item may be opened at all: byte order and charset family must be the
// platform's, the format must be 2.1 or a later 2.x, and the first two data version fields must
// equal the running library's Unicode version. A Unicode upgrade therefore needs a rebuilt inverse
// table.
UBool isAcceptableInvUCA(void*, const char*, const char*, const UDataInfo* info) {
    UVersionInfo unicode;
    u_getUnicodeVersion(unicode);
    return info->size >= 20 && info->isBigEndian == U_IS_BIG_ENDIAN && info->charsetFamily == U_CHARSET_FAMILY &&
           memcmp(info->dataFormat, "InvC", 4) == 0 && info->formatVersion[0] == 2 && info->formatVersion[1] >= 1 &&
           info->dataVersion[0] == unicode[0] && info->dataVersion[1] == unicode[1];
}

// Clears each shared pointer before or while releasing what it points to, so that a later call
// starts afresh and loads or builds again. Pointers handed out earlier become invalid.
UBool ucol_bld_cleanup() {
    gInverse.store(nullptr);
    udata_close(gInverseData);
    gInverseData = nullptr;
    delete gDecomposables.exchange(nullptr);
    return TRUE;
}

// The table lies within `length` bytes: rows of three words, and the continuation area.
bool inverseTableFits(const InverseUCATableHeader* h, int32_t length) {
    // The length test comes first because byteSize can be read only once the header is known to
    // lie within the data.
    if (length < (int32_t)sizeof(InverseUCATableHeader) || h->byteSize > (uint32_t)length) return false;
    // The byte count is 64 bits wide, so the sum cannot wrap: a tableSize of 0xFFFFFFFF gives
    // about 51 billion bytes and is rejected, where 32-bit arithmetic could have produced a small
    // number.
    auto fits = [&](uint32_t offset, uint64_t bytes) {
        return offset >= sizeof(InverseUCATableHeader) && offset % 4 == 0 && offset + bytes <= h->byteSize;
    };
    return fits(h->table, 12ull * h->tableSize) && fits(h->conts, 2ull * h->contsSize);
}

}  // namespace

// The list is built without a lock, so several threads may build it at once; the first to take the
// mutex publishes its copy and the others drop theirs and use the published one. The returned
// array belongs to this module, is in ascending code point order and lasts until clean-up.
ORV_CAPI const UChar32* uprv_uca_getDecomposables(int32_t* count, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || count == nullptr) return nullptr;
    const std::vector<UChar32>* list = gDecomposables.load(std::memory_order_acquire);
    if (list == nullptr) {
        const UNormalizer2* nfc = unorm2_getNFCInstance(status);
        if (U_FAILURE(*status)) return nullptr;
        std::vector<UChar32>* built = new (std::nothrow) std::vector<UChar32>();
        if (built == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        try {
            UChar decomposition[256];
            for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
                // Jumps over the surrogates, which are not characters and have no decomposition.
                if (c == 0xD800) c = 0xE000;
                UErrorCode local = U_OK;
                // A separate status keeps one code point's failure from ending the scan. Code
                // points without a decomposition give a result that is not positive and are passed
                // over.
                if (unorm2_getDecomposition(nfc, c, decomposition, 256, &local) <= 0 || U_FAILURE(local)) continue;
                int8_t type = u_charType(c);
                if (type != U_UNASSIGNED && type != U_PRIVATE_USE_CHAR) built->push_back(c);
            }
        } catch (const std::bad_alloc&) {
            delete built;
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        ucln_i18n_registerCleanup(UCLN_I18N_UCOL_BLD, ucol_bld_cleanup);
        {
            orv::Mutex lock;
            // The pointer is read again under the lock because another thread may have published
            // between the first load and here. Relaxed order is enough, as the mutex itself orders
            // the accesses.
            list = gDecomposables.load(std::memory_order_relaxed);
            if (list == nullptr) {
                gDecomposables.store(built, std::memory_order_release);
                list = built;
                built = nullptr;
            }
        }
        // After publication `built` is null and this does nothing; otherwise it frees the copy
        // that lost the race.
        delete built;
    }
    *count = (int32_t)list->size();
    return list->data();
}

// Returns the shared inverse table, loading it on first use. The data is checked before it is
// published, so callers can index its rows without testing the bounds of the areas again. The
// caller must not free the result.
ORV_CAPI const InverseUCATableHeader* ucol_initInverseUCA(UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    const InverseUCATableHeader* inverse = gInverse.load(std::memory_order_acquire);
    if (inverse != nullptr) return inverse;
    // Neither `root` nor `data` is used until the single status test below has covered both calls.
    UCollator* root = ucol_initUCA(status);
    UDataMemory* data = udata_openChoice(UCOL_DATA_PACKAGE, UCA_DATA_TYPE, INVC_DATA_NAME, isAcceptableInvUCA,
                                         nullptr, status);
    if (U_FAILURE(*status)) {
        udata_close(data);
        return nullptr;
    }
    const InverseUCATableHeader* table = (const InverseUCATableHeader*)udata_getMemory(data);
    // The bounds are checked before any other header field is used. The root version must match as
    // well, since the builder takes weights from the rows as neighbours of weights from this very
    // root; rows of another root would give wrong gaps.
    if (!inverseTableFits(table, udata_getLength(data)) ||
        memcmp(table->rootVersion, root->image->rootVersion, sizeof(UVersionInfo)) != 0) {
        *status = U_ERR_INVALID_FORMAT;
        udata_close(data);
        return nullptr;
    }
    // The clean-up registry takes the global mutex itself.
    ucln_i18n_registerCleanup(UCLN_I18N_UCOL_BLD, ucol_bld_cleanup);
    {
        orv::Mutex lock;
        inverse = gInverse.load(std::memory_order_relaxed);
        if (inverse == nullptr) {
            gInverseData = data;
            gInverse.store(table, std::memory_order_release);
            inverse = table;
            // The data now belongs to the global, so the close below must not touch it. A thread
            // that finds the table already published keeps its own `data` and closes it there.
            data = nullptr;
        }
    }
    udata_close(data);
    return inverse;
}

namespace {

// Joins the two primary halves of a CE and its continuation into one 32-bit weight: 0x41238605 and
// a continuation starting 0x4567 give 0x41234567.
inline uint32_t mergePrimary(uint32_t ce, uint32_t cont) { return (ce & 0xFFFF0000) | (cont >> 16); }
// Weights are left-aligned so that they compare as plain integers: secondary bytes 0x86 and 0x07
// give 0x86070000, which sorts after 0x86000000.
inline uint32_t mergeSecondary(uint32_t ce, uint32_t cont) { return ((ce & 0xFF00) << 16) | ((cont & 0xFF00) << 8); }
// The mask drops the top two bits of the low byte, where a first CE has its case bits, so case
// does not affect the comparison. Low bytes 0x85 and 0xC7 give 0x05070000.
inline uint32_t mergeTertiary(uint32_t ce, uint32_t cont) { return ((ce & 0x3F) << 24) | ((cont & 0x3F) << 16); }

// Strengths weaker than tertiary share slot 3 of the counters, because they get no weights of
// their own.
inline int32_t strengthIndex(uint32_t strength) { return strength <= 2 ? (int32_t)strength : 3; }

// The root CEs of a string, appended to `out`.
void appendRootCEs(const UCollator* coll, const UChar* s, int32_t length, std::vector<uint32_t>* out,
                   UErrorCode* status) {
    // The string is iterated as a whole, so contractions and expansions of the collator within it
    // take effect. If the iterator fails, `out` keeps what was appended up to then, and the caller
    // has to test the status.
    collIterate it;
    uprv_init_collIterate(coll, s, length, &it, status);
    while (U_SUCCESS(*status)) {
        uint32_t ce = ucol_getNextCE(coll, &it, status);
        if (ce == UCOL_NO_MORE_CES) break;
        out->push_back(ce);
    }
    uprv_free_collIterate_buffers(&it);
}

// Length of a left-aligned weight up to its last non-zero byte. Zero bytes in between count:
// 0x86000000 has length 1, 0x05000700 has length 3.
int32_t significantBytes(uint32_t w) {
    if (w == 0) return 0;
    if ((w & 0xFFFFFF) == 0) return 1;
    if ((w & 0xFFFF) == 0) return 2;
    if ((w & 0xFF) == 0) return 3;
    return 4;
}

// Weights of one level for the tokens of a run, between the list's bounds.
uint32_t getCEGenerator(ucolCEGenerator* g, const uint32_t* lows, const uint32_t* highs, const UColToken* tok,
                        int32_t f, UErrorCode* status) {
    if (U_FAILURE(*status)) return 0;
    // The bounds are three rows of three weights: `f` picks the row, that is, the gap in use, and
    // the strength picks the column. The two differ when a token uses the gap of a stronger level.
    int32_t level = (int32_t)tok->strength;
    uint32_t low = lows[3 * f + level], high = highs[3 * f + level];
    // The highest byte value a weight may contain at this level. Tertiary bytes stop at 0x3F
    // because the upper two bits of that CE byte are needed for case and continuation marks.
    uint32_t maxByte = level == 0 ? 0xFE : level == 1 ? 0xFF : 0x3F;
    uint32_t n = tok->toInsert;
    // The bounds can be equal or reversed at this level when the next root CE differs at a
    // stronger one. If no stronger level differs either, there is no gap and the call fails.
    if (low >= high && level > 0) {
        int32_t s = level - 1;
        while (s >= 0 && lows[3 * f + s] == highs[3 * f + s]) --s;
        if (s < 0) {
            *status = U_ERR_INTERNAL;
            return 0;
        }
        // A stronger level already separates the bounds: any weight of this level fits.
        if (level == 1) {
            // Example: a secondary difference after a character whose successor has another
            // primary gives low and high 0x05000000. The range then becomes 0x86000000 to
            // 0xFFFFFFFF, above the common weight, and cannot collide with the successor because
            // the primaries already differ.
            high = 0xFFFFFFFF;
            if (low < 0x86000000) low = 0x86000000;
        } else {
            high = 0x40000000;
            if (low < 0x05000000) low = 0x05000000;
        }
    }
    // A zero bound, as from a reset position that is ignorable at this level, is raised so that no
    // weight is allocated with a lead byte of 00 or 01.
    if (low < 0x02000000) low = 0x02000000;
    // Kept because the secondary branch first tries the usual tailoring range and may have to
    // return to the true neighbours.
    uint32_t rawLow = low, rawHigh = high;
    if (level == 1) {
        // Extends the upper bound to the end of the reserved stretch between 0x05 and 0x86. For
        // low 0x05000000 and high 0xFFFFFFFF only low moves, to 0x86000000. For low 0x12000000 and
        // high 0x20000000 both become 0x86000000, which leaves nothing.
        if (high > 0x05000000 && high < 0x86000000) high = 0x86000000;
        // A lower bound below the common weight means that the new secondaries may sort before it,
        // so allocation starts low, at 0x03000000.
        if (low < 0x05000000) {
            g->noOfRanges = ucol_allocWeights(0x03000000, high, n, maxByte, g->ranges);
            g->current = ucol_nextWeight(g->ranges, &g->noOfRanges);
            return g->current;
        }
        if (low < 0x86000000) low = 0x86000000;
        // The root here has secondaries next to the common one (below the range tailorings
        // normally take): stay between the two neighbours.
        if (low >= high || ucol_allocWeights(low, high, n, maxByte, g->ranges) == 0) {
            // Restores the real neighbours, in the example 0x12000000 and 0x20000000. The trial
            // allocation left nothing usable in `g->ranges`; the call below fills it again.
            low = rawLow;
            high = rawHigh;
        }
    }
    g->noOfRanges = ucol_allocWeights(low, high, n, maxByte, g->ranges);
    int32_t lowLength = significantBytes(low);
    // Primaries are excluded from this second attempt, so a primary gap without room is an error.
    // The length limit keeps the shift below from going negative.
    if (g->noOfRanges == 0 && level > 0 && lowLength < 4) {
        // Two neighbouring root weights of one byte each (tone marks): no weight between them
        // is free of prefixes, so the tailored ones extend the lower neighbour by a byte.
        uint32_t extended = low | (0x03u << (8 * (3 - lowLength)));
        // With low 0x12000000 the length is 1, the shift 16 and the new bound 0x12030000. The
        // weights found above it still sort after low and before high.
        g->noOfRanges = ucol_allocWeights(extended, high, n, maxByte, g->ranges);
    }
    if (g->noOfRanges == 0) {
        *status = U_ERR_INTERNAL;
        return 0;
    }
    // The first weight goes to the token that opened the run. The tokens after it draw from the
    // same ranges through getNextGenerated.
    g->current = ucol_nextWeight(g->ranges, &g->noOfRanges);
    return g->current;
}

// A fresh generator of one level below a stronger weight: the starting token takes the common
// weight, the tokens of this level that follow it the weights above.
uint32_t getSimpleCEGenerator(ucolCEGenerator* g, const UColToken* tok, int32_t level, UErrorCode* status) {
    if (U_FAILURE(*status)) return 0;
    uint32_t low, high, maxByte, count;
    if (level == 1) {
        low = 0x86000000;
        high = 0xFFFFFFFF;
        maxByte = 0xFF;
        count = 121;
    } else {
        low = 0x05000000;
        high = 0x40000000;
        maxByte = 0x3F;
        count = 59;
    }
    // The starting token takes the common weight and needs none from the ranges, so the count is
    // that of the following run. Without such a run directly behind, the default count still fills
    // the ranges: in a list primary, tertiary, secondary, the last token draws from the secondary
    // generator set up at the first.
    if (tok->next != nullptr && tok->next->strength == (uint32_t)level) count = tok->next->toInsert;
    g->noOfRanges = ucol_allocWeights(low, high, count, maxByte, g->ranges);
    if (g->noOfRanges == 0) {
        *status = U_ERR_INTERNAL;
        return 0;
    }
    // Set directly and not taken from the ranges, which lie above it. The next call to
    // getNextGenerated thus gives the first weight after the common one.
    g->current = 0x05000000;
    return g->current;
}

uint32_t getNextGenerated(ucolCEGenerator* g, UErrorCode* status) {
    if (U_SUCCESS(*status)) {
        // Running out means that more tokens asked for weights than were allocated. The last
        // weight is returned with the error, and callers rely on the status, not on the value.
        if (g->noOfRanges <= 0) {
            *status = U_ERR_INTERNAL;
            return g->current;
        }
        g->current = ucol_nextWeight(g->ranges, &g->noOfRanges);
    }
    return g->current;
}


// Small kana that sort as lower case: each pairs with its large form.
bool isSmallKana(UChar c) {
    static const UChar kSmall[] = {0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085, 0x308E, 0x30A1,
                                   0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3, 0x30E3, 0x30E5, 0x30EE, 0x30F5, 0x30F6};
    for (UChar k : kSmall) {
        if (k == c) return true;
    }
    return false;
}

// The case bits of a token's first CE, from the root CEs of its characters.
uint32_t caseBits(const UColTokenParser* src, const UChar* s, int32_t length, UErrorCode* status) {
    // A single unit takes both case bits straight from the root, including a mixed-case value that
    // the loop below would have to work out from several characters.
    if (length == 1) return ucol_getFirstCE(src->UCA, s[0], status) & 0xC0;
    UChar nfkd[UCOL_MAX_BUFFER];
    UErrorCode local = U_OK;
    // Compatibility decomposition exposes the letters inside ligatures and similar characters. If
    // it fails or does not fit, the string itself is used, cut to the buffer; the result then
    // rests on those units alone.
    int32_t n = unorm_normalize(s, length, UNORM_NFKD, 0, nfkd, UCOL_MAX_BUFFER, &local);
    if (U_FAILURE(local) || n > UCOL_MAX_BUFFER) {
        u_memcpy(nfkd, s, length < UCOL_MAX_BUFFER ? length : UCOL_MAX_BUFFER);
        n = length < UCOL_MAX_BUFFER ? length : UCOL_MAX_BUFFER;
    }
    bool upper = false, lower = false;
    for (int32_t i = 0; i < n; ++i) {
        uint32_t ce = ucol_getFirstCE(src->UCA, nfkd[i], status);
        // A first CE can never be a continuation. The test precedes the case bit test because a
        // continuation's low byte would be misread as case.
        if (isContinuation(ce)) {
            *status = U_ERR_INTERNAL;
            return 0;
        }
        if ((ce & 0x80) != 0) {
            upper = true;
        } else if (u_islower(nfkd[i]) || isSmallKana(nfkd[i])) {
            lower = true;
        }
    }
    // Examples: "AB" gives 0x80, "Ab" gives 0x40 and "ab" gives 0. Characters that are neither
    // upper nor lower have no say, so "A1" still counts as upper case.
    if (upper && lower) return 0x40;
    return upper ? 0x80 : 0;
}

// Splits the three weights over as many CEs as the longest of them needs and stores them in the
// token, replacing earlier ones. The case bits are added last, to the first CE only.
void doCE(const UColTokenParser* src, const uint32_t W[3], UColToken* tok, UErrorCode* status) {
    if (U_FAILURE(*status)) return;
    int32_t p = significantBytes(W[0]), sec = significantBytes(W[1]), ter = significantBytes(W[2]);
    tok->CEs.clear();
    // One CE holds two primary bytes but only one byte each of secondary and tertiary, hence the
    // factor 2. For 0x41234567, 0x86000000 and 0x05000000 the first CE is 0x41238605 and the
    // second 0x45670000 plus the continuation marker.
    for (int32_t j = 0; 2 * j < p || j < sec || j < ter; ++j) {
        uint32_t ce = 0;
        // The test also protects the shift: a primary has at most four bytes, so j is at most 1
        // here even when a long secondary or tertiary weight keeps the loop going.
        if (2 * j < p) ce |= (W[0] << (16 * j)) & 0xFFFF0000;
        if (j < sec) ce |= ((W[1] >> (24 - 8 * j)) & 0xFF) << 8;
        if (j < ter) ce |= (W[2] >> (24 - 8 * j)) & 0x3F;
        if (j > 0) ce |= UCOL_CONTINUATION_MARKER;
        tok->CEs.push_back(ce);
    }
    // Three zero weights still give one CE, so a completely ignorable token remains
    // distinguishable from a token that has not been given CEs.
    if (tok->CEs.empty()) tok->CEs.push_back(0);
    // A zero CE must stay zero: adding case bits would turn an ignorable element into one with a
    // weight.
    if (tok->CEs[0] != 0) {
        // The source string begins with the prefix, which is only context. The case is taken from
        // the characters after it.
        const UChar* chars = ucol_tok_chars(src, tok->source) + tok->prefix.length;
        int32_t length = tok->source.length - tok->prefix.length;
        tok->CEs[0] = (tok->CEs[0] & 0xFFFFFF3F) | caseBits(src, chars, length, status);
    }
}

// Copies what a working table needs of an element built from units and CEs.
bool fillElement(UCAElements* el, const UChar* chars, int32_t length, const UChar* prefix, int32_t prefixLength,
                 const std::vector<uint32_t>& ces) {
    // Strings or CE lists that exceed the fixed arrays are refused, never shortened. An empty
    // string is refused too, while an empty CE list is accepted.
    if (length <= 0 || length > UCOL_ELM_MAX_UNITS || prefixLength > UCOL_ELM_MAX_UNITS ||
        ces.size() > UCOL_ELM_MAX_UNITS) {
        return false;
    }
    memset(el, 0, sizeof *el);
    u_memcpy(el->uchars, chars, length);
    // The element points into its own arrays. Copying the struct by value would leave the copy
    // pointing at the original, so it is filled in place and passed by address.
    el->cPoints = el->uchars;
    el->cSize = (uint32_t)length;
    if (prefixLength > 0) u_memcpy(el->prefixChars, prefix, prefixLength);
    el->prefix = el->prefixChars;
    el->prefixSize = (uint32_t)prefixLength;
    for (size_t i = 0; i < ces.size(); ++i) el->CEs[i] = ces[i];
    el->noOfCEs = (uint32_t)ces.size();
    return true;
}

// Adds a string with the CEs the root gives it as a whole. A string or CE list that does not fit
// an element is left out without an error, unlike a tailored token in ucol_createElements.
void addRootMapping(const UCollator* UCA, tempUCATable* t, const UChar* chars, int32_t length, UErrorCode* status) {
    std::vector<uint32_t> ces;
    appendRootCEs(UCA, chars, length, &ces, status);
    UCAElements el;
    if (U_SUCCESS(*status) && fillElement(&el, chars, length, nullptr, 0, ces)) uprv_uca_addAnElement(t, &el, status);
}

// Carries the working table and the status through the untyped context pointer of utrie_enum.
struct IgnorableContext {
    tempUCATable* t;
    UErrorCode* status;
};

// Called for each range of root code points with one value, with `limit` exclusive. Returning
// FALSE ends the enumeration, which happens once an insertion has failed.
UBool addCompleteIgnorables(const void* context, UChar32 start, UChar32 limit, uint32_t value) {
    const IgnorableContext* c = (const IgnorableContext*)context;
    if (value != 0) return TRUE;
    for (UChar32 cp = start; cp < limit && U_SUCCESS(*c->status); ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        // A mapping already present, tailored or copied, wins. This is why the enumeration must
        // come after the tokens have been added.
        if (utrie_get32(c->t->mapping, cp, nullptr) != UCOL_NOT_FOUND) continue;
        UChar units[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(units, n, cp);
        UCAElements el;
        std::vector<uint32_t> zero(1, 0);
        if (fillElement(&el, units, n, nullptr, 0, zero)) uprv_uca_addAnElement(c->t, &el, c->status);
    }
    return U_SUCCESS(*c->status);
}

// Root contractions whose first character the tailoring maps: the working table must hold
// them, else the tailored mapping would hide them.
void copyRootContractions(UColTokenParser* src, tempUCATable* t, UErrorCode* status) {
    const UCATableHeader* root = src->UCA->image;
    if (root->rootContractionsOffset == 0 || root->rootContractionsCount <= 0) return;
    // The offset counts bytes from the start of the image, while the entries and their width count
    // UTF-16 units.
    const UChar* entry = (const UChar*)((const uint8_t*)root + root->rootContractionsOffset);
    const int32_t width = root->rootContractionsWidth > 0 ? root->rootContractionsWidth : 3;
    for (int32_t i = 0; i < root->rootContractionsCount && U_SUCCESS(*status); ++i, entry += width) {
        // An entry with a second unit is a contraction of two or three units. With a zero second
        // unit, the third is a prefix: the character that must precede c0. A zero first unit ends
        // the list early.
        UChar c0 = entry[0], c1 = entry[1], c2 = width > 2 ? entry[2] : 0;
        if (c0 == 0) break;
        uint32_t CE = utrie_get32(t->mapping, c0, nullptr);
        bool suppressed = src->removeSet != nullptr && src->removeSet->contains(c0);
        if (CE == UCOL_NOT_FOUND) {
            // A character whose contractions are suppressed gets a plain mapping from its root CEs
            // as a single character. A character that is neither mapped nor suppressed needs
            // nothing here.
            if (suppressed) ucol_uprv_bld_copyRangeFromUCA(src, t, c0, c0, status);
            continue;
        }
        if (suppressed) continue;
        if (isCntTableElement(CE)) {
            UChar rest[3] = {c1, c2, 0};
            // In a prefix entry c2 is context and not a following character, so it must not be
            // looked up as part of a contraction.
            if (c1 == 0) rest[1] = 0;
            if (uprv_cnttab_isTailored(t->contractions, CE, rest, status)) {
                // For a true contraction the answer above settles it. For a prefix entry it says
                // nothing about which prefix is tailored, so the working table's prefix list is
                // consulted as well, and the root entry is dropped only if the prefix found there
                // starts with c2.
                if (!isPrefixCE(CE) || c1 != 0) continue;
                UChar key[2] = {c0, 0};
                const UCAElements* e = (const UCAElements*)uhash_get(t->prefixLookup, key);
                if (e != nullptr && e->prefixSize > 0 && e->prefix[0] == c2) continue;
            }
        }
        if (c1 != 0) {
            UChar chars[3] = {c0, c1, c2};
            addRootMapping(src->UCA, t, chars, c2 != 0 ? 3 : 2, status);
        } else {
            std::vector<uint32_t> ces;
            if (c2 != 0) {
                // The CEs of the character in context are found by subtraction: if the prefix
                // alone gives one CE and the pair gives two, the second belongs to c0 after that
                // prefix.
                std::vector<uint32_t> prefixCEs;
                appendRootCEs(src->UCA, &c2, 1, &prefixCEs, status);
                UChar both[2] = {c2, c0};
                std::vector<uint32_t> all;
                appendRootCEs(src->UCA, both, 2, &all, status);
                if (all.size() >= prefixCEs.size()) ces.assign(all.begin() + (ptrdiff_t)prefixCEs.size(), all.end());
            } else {
                appendRootCEs(src->UCA, &c0, 1, &ces, status);
            }
            UCAElements el;
            if (U_SUCCESS(*status) && fillElement(&el, &c0, 1, &c2, c2 != 0 ? 1 : 0, ces)) {
                uprv_uca_addAnElement(t, &el, status);
            }
        }
    }
}

}  // namespace

// Gives each token of one list its CEs. It counts backwards how many weights each run needs, finds
// the gap in the root per strength, then walks forward handing out weights. The list header's gap
// fields are overwritten and the tokens' order must be final.
ORV_CAPI void ucol_initBuffers(UColTokenParser* src, UColTokListHeader* lh, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || lh == nullptr || lh->first == nullptr) return;
    // 1. How many weights each run needs: the tokens of its strength up to the next stronger one.
    uint32_t counts[4] = {0, 0, 0, 0};
    // Going backwards lets the first token of a run end up with the whole run's count. Strengths
    // 0, 2, 2, 0 give toInsert 2, 2, 1, 1: two primaries in all, and two tertiaries after the
    // first.
    UColToken* tok = lh->last;
    tok->toInsert = 1;
    counts[strengthIndex(tok->strength)] = 1;
    while (tok->previous != nullptr) {
        UColToken* p = tok->previous;
        // A stronger token closes the weaker run behind it, so that count restarts, while the
        // stronger run goes on across it.
        if (p->strength < tok->strength) {
            counts[strengthIndex(tok->strength)] = 0;
            counts[strengthIndex(p->strength)]++;
        } else if (p->strength > tok->strength) {
            counts[strengthIndex(p->strength)] = 1;
        } else {
            counts[strengthIndex(p->strength)]++;
        }
        p->toInsert = counts[strengthIndex(p->strength)];
        tok = p;
    }

    // 2. The gap after the reset position, per strength.
    for (int32_t s = 0; s < 3; ++s) {
        // A negative position marks a strength without a gap of its own. Step 3 then falls back to
        // the gap of a stronger level.
        lh->pos[s] = -1;
        lh->fStrToken[s] = lh->lStrToken[s] = nullptr;
    }
    memset(lh->gapsLo, 0, sizeof lh->gapsLo);
    memset(lh->gapsHi, 0, sizeof lh->gapsHi);
    const UCAConstants* k = ucol_getRootConstants(src->UCA);
    const uint32_t base[3] = {mergePrimary(lh->baseCE, lh->baseContCE), mergeSecondary(lh->baseCE, lh->baseContCE),
                              mergeTertiary(lh->baseCE, lh->baseContCE)};
    uint32_t lead = lh->baseCE >> 24;
    if (k != nullptr && lead >= k->primaryImplicitMin && lead <= k->primaryImplicitMax) {
        lh->pos[0] = 0;
        memcpy(lh->gapsLo, base, sizeof base);
        // Implicit primaries are computed, so the upper bound is the implicit weight of the next
        // raw value and no table search is needed.
        int32_t raw = uprv_uca_getRawFromImplicit(base[0]);
        lh->gapsHi[0] = raw >= 0 ? uprv_uca_getImplicitFromRaw(raw + 1) : 0xFFFFFFFF;
        // The common weights as upper bounds are not above the lower ones, but the primaries
        // differ, so getCEGenerator opens its full range for secondary and tertiary tokens. Only
        // row 0 is filled, and step 3 reaches it from any strength.
        lh->gapsHi[1] = lh->gapsHi[2] = 0x05000000;
    } else if (lh->indirect && lh->nextCE != 0) {
        // The list header already carries its upper neighbour, so that one is used as the bound
        // and the inverse table is not searched.
        lh->pos[0] = 0;
        memcpy(lh->gapsLo, base, sizeof base);
        lh->gapsHi[0] = mergePrimary(lh->nextCE, lh->nextContCE);
        lh->gapsHi[1] = mergeSecondary(lh->nextCE, lh->nextContCE);
        lh->gapsHi[2] = mergeTertiary(lh->nextCE, lh->nextContCE);
    } else {
        tok = lh->first;
        while (tok != nullptr && U_SUCCESS(*status)) {
            uint32_t s = tok->strength;
            if (s <= 2) {
                uint32_t nextCE, nextContCE;
                // Finds the first root row after the reset position that differs at strength `s`
                // or more. The search is made once per strength, when the list first reaches it.
                lh->pos[s] = ucol_inv_getNextCE(src, lh->baseCE, lh->baseContCE, &nextCE, &nextContCE, s);
                // Lead bytes 00-02 are separators: nothing can be placed below them.
                while (s == 0 && lh->pos[s] >= 0 && (nextCE >> 24) < 0x03) {
                    lh->pos[s] = ucol_inv_getNextCE(src, nextCE, nextContCE, &nextCE, &nextContCE, s);
                }
                if (lh->pos[s] < 0) {
                    *status = U_ERR_INTERNAL;
                    return;
                }
                lh->nextCE = nextCE;
                lh->nextContCE = nextContCE;
                lh->fStrToken[s] = tok;
                while (tok->next != nullptr && tok->next->strength >= s) tok = tok->next;
                // The scan above skips tokens of equal or weaker strength, so the next token
                // handled is stronger than this one. Strengths therefore only fall in number from
                // one search to the next.
                lh->lStrToken[s] = tok;
                // If the weaker tokens before ended at the same root row, both groups share one
                // gap. With tertiary and secondary both at row 120, pos[2] becomes -1, pos[1]
                // stays 120, and the secondary group takes over the tertiary group's first token.
                if (s < 2 && lh->pos[s] == lh->pos[s + 1]) {
                    lh->fStrToken[s] = lh->fStrToken[s + 1];
                    lh->fStrToken[s + 1] = nullptr;
                    lh->lStrToken[s + 1] = nullptr;
                    lh->pos[s + 1] = -1;
                }
            }
            tok = tok->next;
        }
        const uint32_t* rows = (const uint32_t*)((const uint8_t*)src->invUCA + src->invUCA->table);
        for (int32_t s = 0; s < 3; ++s) {
            if (lh->pos[s] < 0) continue;
            uint32_t ce = rows[3 * lh->pos[s]], cont = rows[3 * lh->pos[s] + 1];
            // All three levels are stored per gap, because getCEGenerator compares the stronger
            // levels whenever the one it needs leaves no room.
            lh->gapsHi[3 * s] = mergePrimary(ce, cont);
            lh->gapsHi[3 * s + 1] = mergeSecondary(ce, cont);
            lh->gapsHi[3 * s + 2] = mergeTertiary(ce, cont);
            memcpy(lh->gapsLo + 3 * s, base, sizeof base);
        }
    }

    // 3. Weights per token, strongest first within each run.
    ucolCEGenerator gens[3];
    memset(gens, 0, sizeof gens);
    // W carries over from token to token: a weaker difference changes only its own level and those
    // below, and inherits the rest.
    uint32_t W[3] = {base[0], base[1], base[2]};
    // The starting value has to compare above the token strengths, so that the first token takes
    // its weights from the gap after the reset position.
    uint32_t strongest = UCOL_TOK_UNSET;
    for (tok = lh->first; tok != nullptr && U_SUCCESS(*status); tok = tok->next) {
        uint32_t s = tok->strength;
        // A token stronger than all before it opens a new gap. The earlier, weaker tokens had to
        // stay close to the reset position, so their generators do not apply to it.
        if (s < strongest) {
            strongest = s;
            if (s <= 2) {
                // Moves to a stronger level if this one has no gap of its own, either because it
                // was merged above or because only row 0 was filled.
                int32_t f = (int32_t)s;
                while (f >= 0 && lh->pos[f] < 0) --f;
                if (f < 0) {
                    *status = U_ERR_INTERNAL;
                    return;
                }
                if (s == 2) {
                    W[0] = lh->gapsLo[3 * f];
                    W[1] = lh->gapsLo[3 * f + 1];
                    W[2] = getCEGenerator(&gens[2], lh->gapsLo, lh->gapsHi, tok, f, status);
                } else if (s == 1) {
                    W[0] = lh->gapsLo[3 * f];
                    W[1] = getCEGenerator(&gens[1], lh->gapsLo, lh->gapsHi, tok, f, status);
                    // The new secondary weight already separates this token, so its tertiary
                    // starts again at the common weight.
                    W[2] = getSimpleCEGenerator(&gens[2], tok, 2, status);
                } else {
                    W[0] = getCEGenerator(&gens[0], lh->gapsLo, lh->gapsHi, tok, f, status);
                    W[1] = getSimpleCEGenerator(&gens[1], tok, 1, status);
                    W[2] = getSimpleCEGenerator(&gens[2], tok, 2, status);
                }
            }
        } else if (s == 2) {
            // Strengths weaker than tertiary match no branch, so such a token gets the same
            // weights as the token before it, or the reset position's if it comes first.
            W[2] = getNextGenerated(&gens[2], status);
        } else if (s == 1) {
            W[1] = getNextGenerated(&gens[1], status);
            W[2] = getSimpleCEGenerator(&gens[2], tok, 2, status);
        } else if (s == 0) {
            // For strengths 0, 2, 1 the first token gets a primary with common lower weights, the
            // second the next tertiary, and the third the next secondary with its tertiary back at
            // common.
            W[0] = getNextGenerated(&gens[0], status);
            W[1] = getSimpleCEGenerator(&gens[1], tok, 1, status);
            W[2] = getSimpleCEGenerator(&gens[2], tok, 2, status);
        }
        doCE(src, W, tok, status);
    }
}

// Turns the tokens of one list into elements of the working table. ucol_initBuffers must have run
// over all lists before, as an expansion may refer to a token of any of them.
ORV_CAPI void ucol_createElements(UColTokenParser* src, tempUCATable* t, UColTokListHeader* lh, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || lh == nullptr) return;
    const uint16_t* fcd = unorm_getFCDTrieIndex(status);
    if (U_FAILURE(*status)) return;
    for (UColToken* tok = lh->first; tok != nullptr && U_SUCCESS(*status); tok = tok->next) {
        tok->expCEs.clear();
        if (tok->expansion.length > 0) {
            // The expansion's CEs: tailored strings where the rules tailor them, else the root's.
            const UChar* e = ucol_tok_chars(src, tok->expansion);
            int32_t length = tok->expansion.length;
            for (int32_t i = 0; i < length;) {
                int32_t used = 0;
                // The longest tailored string at this position wins, so a tailored contraction in
                // an expansion is used in preference to its first character.
                for (int32_t n = length - i; n > 0 && used == 0; --n) {
                    std::u16string key(1, (char16_t)0);
                    key.append((const char16_t*)e + i, (size_t)n);
                    auto found = src->tailored.find(key);
                    // Reset tokens and tokens without CEs have no tailored weights to offer. The
                    // search then goes on with a shorter string and finally with the root.
                    if (found != src->tailored.end() && found->second->strength != UCOL_TOK_RESET &&
                        !found->second->CEs.empty()) {
                        tok->expCEs.insert(tok->expCEs.end(), found->second->CEs.begin(), found->second->CEs.end());
                        used = n;
                    }
                }
                if (used == 0) {
                    // Takes a whole surrogate pair at once, since half a pair has no mapping that
                    // means anything.
                    used = U16_IS_LEAD(e[i]) && i + 1 < length && U16_IS_TRAIL(e[i + 1]) ? 2 : 1;
                    appendRootCEs(src->UCA, e + i, used, &tok->expCEs, status);
                }
                i += used;
            }
        }
        std::vector<uint32_t> ces(tok->CEs);
        ces.insert(ces.end(), tok->expCEs.begin(), tok->expCEs.end());
        const UChar* source = ucol_tok_chars(src, tok->source);
        const UChar* chars = source + tok->prefix.length;
        int32_t length = tok->source.length - tok->prefix.length;
        UCAElements el;
        // A tailored string that does not fit is an error in the rules. Dropping it would silently
        // change the order they ask for.
        if (!fillElement(&el, chars, length, source, tok->prefix.length, ces)) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
        for (int32_t i = 0; i < length; ++i) {
            UChar c = chars[i];
            // The modern conjoining Jamo: leading consonants, vowels and trailing consonants.
            // Hangul syllables decompose into them, so tailoring one affects the syllables too,
            // and the image has to record it.
            if ((c >= 0x1100 && c <= 0x1112) || (c >= 0x1161 && c <= 0x1175) || (c >= 0x11A8 && c <= 0x11C2)) {
                t->image->jamoSpecial = TRUE;
            }
        }
        if (!src->buildCCTabFlag) {
            // The tail closure is needed once a tailored string ends with a combining mark.
            int32_t last = length - 1;
            UChar32 c = chars[last];
            // Remains zero for an unpaired surrogate, which therefore does not count as a
            // combining mark.
            uint16_t v = 0;
            if (U16_IS_TRAIL(c) && last > 0 && U16_IS_LEAD(chars[last - 1])) {
                v = unorm_getFCD16FromSurrogatePair(fcd, unorm_getFCD16(fcd, chars[last - 1]), (UChar)c);
            } else if (!U16_IS_SURROGATE(c)) {
                v = unorm_getFCD16(fcd, (UChar)c);
            }
            // The low byte is the combining class of the last character of the decomposition.
            // U+00E9 gives 0x00E6 through its acute accent, so a precomposed letter sets the flag
            // as well. Once set, the flag holds for the remaining lists.
            if ((v & 0xFF) != 0) src->buildCCTabFlag = TRUE;
        }
        uprv_uca_addAnElement(t, &el, status);
    }
}

// Adds root mappings for code points from `start` to `end`, both included, and leaves those the
// working table already maps. It does nothing if the status has already failed.
ORV_CAPI void ucol_uprv_bld_copyRangeFromUCA(UColTokenParser* src, tempUCATable* t, UChar32 start, UChar32 end,
                                             UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    for (UChar32 cp = start; cp <= end && U_SUCCESS(*status); ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        uint32_t v = utrie_get32(t->mapping, cp, nullptr);
        // If only a string such as "ch" is tailored, "c" has a contraction entry with no CE for
        // "c" alone. That gap is filled from the root; any other existing mapping is kept.
        if (v != UCOL_NOT_FOUND &&
            !(isCntTableElement(v) && uprv_cnttab_getCE(t->contractions, v, 0, status) == UCOL_NOT_FOUND)) {
            continue;
        }
        UChar units[2];
        int32_t n = 0;
        U16_APPEND_UNSAFE(units, n, cp);
        addRootMapping(src->UCA, t, units, n, status);
    }
}

// Runs the build in an order that matters: weights for all lists, then tailored elements, then
// root material that yields to them, then the closure over everything. The caller owns the result
// and frees it with uprv_free.
ORV_CAPI UCATableHeader* ucol_assembleTailoringTable(UColTokenParser* src, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || src == nullptr || src->UCA == nullptr) return nullptr;
    UCATableHeader* header = (UCATableHeader*)uprv_malloc(sizeof(UCATableHeader));
    if (header == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    memcpy(header, src->UCA->image, sizeof(UCATableHeader));
    UCATableHeader* image = nullptr;
    tempUCATable* t = nullptr;
    try {
        // All lists get their weights before any element is made, because expansions copy the CEs
        // of tokens in other lists.
        for (auto& lh : src->lists) {
            if (lh->first != nullptr) ucol_initBuffers(src, lh.get(), status);
            if (U_FAILURE(*status)) break;
        }
        if (U_SUCCESS(*status) && src->varTop != nullptr) {
            // The variable top is an option, never a mapping.
            UColToken* v = src->varTop;
            // Only the first two primary bytes are kept: a first CE of 0x12340505 gives 0x1234.
            // This has to wait until weights exist, and the options must be set before they go
            // into the working table.
            src->opts.variableTopValue = v->CEs.empty() ? 0 : v->CEs[0] >> 16;
            UColTokListHeader* lh = v->listHeader;
            if (lh != nullptr) {
                // Unlinks the token after weights were assigned, so it has its place in the order,
                // and before elements are made, so it never becomes a mapping.
                if (v->previous != nullptr) {
                    v->previous->next = v->next;
                } else {
                    lh->first = v->next;
                }
                if (v->next != nullptr) {
                    v->next->previous = v->previous;
                } else {
                    lh->last = v->previous;
                }
                v->previous = v->next = nullptr;
            }
        }
        if (U_SUCCESS(*status)) {
            t = uprv_uca_initTempTable(header, &src->opts, src->UCA, NOT_FOUND_TAG, NOT_FOUND_TAG, status);
        }
        for (auto& lh : src->lists) {
            if (U_FAILURE(*status)) break;
            ucol_createElements(src, t, lh.get(), status);
        }
        // Comes after the tailored elements because existing mappings are skipped. If the table
        // could not be created, the failed status makes this return at once.
        ucol_uprv_bld_copyRangeFromUCA(src, t, 0, 0xFF, status);
        if (src->copySet != nullptr) {
            for (int32_t i = 0; i < src->copySet->getRangeCount() && U_SUCCESS(*status); ++i) {
                ucol_uprv_bld_copyRangeFromUCA(src, t, src->copySet->getRangeStart(i), src->copySet->getRangeEnd(i),
                                               status);
            }
        }
        // Needs the ranges above in place: copied characters count as mapped, so root contractions
        // that start with a Latin-1 character are carried too.
        if (U_SUCCESS(*status)) copyRootContractions(src, t, status);
        if (U_SUCCESS(*status)) {
            IgnorableContext context{t, status};
            utrie_enum(&src->UCA->mapping, nullptr, addCompleteIgnorables, &context);
        }
        // The closure adds canonically equivalent spellings of what the table holds, so nothing
        // may be mapped after it.
        if (U_SUCCESS(*status)) uprv_uca_canonicalClosure(t, src, nullptr, status);
        if (U_SUCCESS(*status)) image = uprv_uca_assembleTable(t, status);
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
    }
    uprv_uca_closeTempTable(t);
    uprv_free(header);
    if (U_FAILURE(*status)) {
        uprv_free(image);
        return nullptr;
    }
    return image;
}

// Parses the rules, builds an image if they need one, and wraps it in a collator that the caller
// must close. The parser lives only within the try block, so whatever the collator keeps is copied
// out of it.
ORV_CAPI UCollator* ucol_openRulesForImport(const UChar* rules, int32_t rulesLength,
                                            UColAttributeValue normalizationMode, UCollationStrength strength,
                                            UParseError* parseError, UColRulesImporter* importFunc, void* context,
                                            UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (rules == nullptr || rulesLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // Other attribute values are refused before any work is done.
    if (normalizationMode != COLL_DEFAULT && normalizationMode != COLL_OFF && normalizationMode != COLL_ON) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (rulesLength == -1) rulesLength = u_strlen(rules);
    UCollator* UCA = ucol_initUCA(status);
    if (U_FAILURE(*status)) return nullptr;
    UParseError localError;
    if (parseError == nullptr) parseError = &localError;
    memset(parseError, 0, sizeof *parseError);
    UCollator* result = nullptr;
    try {
        UColTokenParser src;
        ucol_tok_initTokenList(&src, rules, rulesLength, UCA, importFunc, context, status);
        int32_t lists = ucol_tok_assembleTokenList(&src, parseError, status);
        if (U_FAILURE(*status)) return nullptr;
        // Rules that merely set options need no image of their own. The collator then shares the
        // root's image and gets a private copy of the options.
        if (lists > 0 || src.removeSet != nullptr || src.varTop != nullptr) {
            UCATableHeader* image = ucol_assembleTailoringTable(&src, status);
            if (U_FAILURE(*status)) return nullptr;
            image->version[0] = UCOL_BUILDER_VERSION;
            image->version[1] = image->version[2] = image->version[3] = 0;
            u_getUnicodeVersion(image->unicodeVersion);
            memcpy(image->rootVersion, UCA->image->rootVersion, sizeof(UVersionInfo));
            result = ucol_initCollator(image, nullptr, UCA, status);
            if (U_FAILURE(*status)) {
                // Until freeImageOnClose is set below, the image still belongs to this function
                // and has to be freed here.
                uprv_free(image);
                return nullptr;
            }
            result->hasRealData = TRUE;
            result->freeImageOnClose = TRUE;
        } else {
            result = ucol_initCollator(UCA->image, nullptr, UCA, status);
            if (U_FAILURE(*status)) return nullptr;
            // On the heap because the parser's own option set is gone before the collator is.
            UColOptionSet* opts = (UColOptionSet*)uprv_malloc(sizeof(UColOptionSet));
            if (opts == nullptr) {
                ucol_close(result);
                *status = U_ERR_MEMORY_ALLOCATION;
                return nullptr;
            }
            memcpy(opts, &src.opts, sizeof *opts);
            ucol_setOptionsFromHeader(result, opts, status);
            result->freeOptionsOnClose = TRUE;
            result->hasRealData = FALSE;
        }
        // The codes are stored twice, as defaults and as the current setting, in separate blocks,
        // because each has its own ownership flag and is freed by itself.
        if (!src.reorderCodes.empty()) {
            size_t n = src.reorderCodes.size();
            int32_t* defaults = (int32_t*)uprv_malloc(sizeof(int32_t) * n);
            int32_t* current = (int32_t*)uprv_malloc(sizeof(int32_t) * n);
            if (defaults == nullptr || current == nullptr) {
                uprv_free(defaults);
                uprv_free(current);
                ucol_close(result);
                *status = U_ERR_MEMORY_ALLOCATION;
                return nullptr;
            }
            memcpy(defaults, src.reorderCodes.data(), sizeof(int32_t) * n);
            memcpy(current, src.reorderCodes.data(), sizeof(int32_t) * n);
            result->defaultReorderCodes = defaults;
            result->defaultReorderCodesLength = (int32_t)n;
            result->freeDefaultReorderCodesOnClose = TRUE;
            result->reorderCodes = current;
            result->reorderCodesLength = (int32_t)n;
            result->freeReorderCodesOnClose = TRUE;
        }
    } catch (const std::bad_alloc&) {
        ucol_close(result);
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    result->dataVersion[0] = UCOL_BUILDER_VERSION;
    // The collator keeps its own terminated copy because ucol_getTailoredSet parses the rules
    // again. The caller's text may be released after this call.
    if (rulesLength > 0) {
        UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * ((size_t)rulesLength + 1));
        if (copy == nullptr) {
            ucol_close(result);
            *status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        u_memcpy(copy, rules, rulesLength);
        copy[rulesLength] = 0;
        result->rules = copy;
        result->rulesLength = rulesLength;
        result->freeRulesOnClose = TRUE;
    }
    result->actualLocale = result->validLocale = result->requestedLocale = nullptr;
    result->ucaRules = nullptr;
    // Must follow the assignment of the reorder codes.
    ucol_buildPermutationTable(result, status);
    // Applied after the options from the rules, so the arguments are set on top of them. One
    // status test below covers these three calls.
    ucol_setAttribute(result, COLL_STRENGTH, strength, status);
    ucol_setAttribute(result, COLL_NORMALIZATION_MODE, normalizationMode, status);
    if (U_FAILURE(*status)) {
        ucol_close(result);
        return nullptr;
    }
    return result;
}

ORV_CAPI UCollator* ucol_openRules(const UChar* rules, int32_t rulesLength, UColAttributeValue normalizationMode,
                                   UCollationStrength strength, UParseError* parseError, UErrorCode* status) {
    return ucol_openRulesForImport(rules, rulesLength, normalizationMode, strength, parseError, nullptr, nullptr,
                                   status);
}

// Recovers the tailored strings by parsing the stored rules again, without assigning weights. The
// caller owns the set. A collator without rules gives an empty set, not an error.
ORV_CAPI USet* ucol_getTailoredSet(const UCollator* coll, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (coll == nullptr || coll->UCA == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    orv::UnicodeSet* set = new orv::UnicodeSet();
    if (set == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (coll->rules == nullptr || coll->rulesLength == 0) return (USet*)set;
    try {
        UColTokenParser src;
        UParseError parseError;
        ucol_tok_initTokenList(&src, coll->rules, coll->rulesLength, coll->UCA, nullptr, nullptr, status);
        ucol_tok_assembleTokenList(&src, &parseError, status);
        for (const auto& lh : src.lists) {
            for (const UColToken* tok = lh->first; tok != nullptr && U_SUCCESS(*status); tok = tok->next) {
                // The variable top is an option and not a mapping, so it is left out here just as
                // the builder unlinks it.
                if ((tok->flags & UCOL_TOK_VARIABLE_TOP) != 0) continue;
                // Only the characters after the prefix are reported; the prefix is context.
                const UChar* source = ucol_tok_chars(&src, tok->source) + tok->prefix.length;
                int32_t length = tok->source.length - tok->prefix.length;
                orv::UnicodeString s(source, length);
                if (!uprv_uca_hasFewSpellings(source, length)) {
                    // As the builder adds them: the spelling given, its NFD and its NFC.
                    set->add(s);
                    orv::UnicodeString nfd, nfc;
                    orv::Normalizer::normalize(s, UNORM_NFD, 0, nfd, *status);
                    orv::Normalizer::normalize(s, UNORM_NFC, 0, nfc, *status);
                    set->add(nfd);
                    set->add(nfc);
                    continue;
                }
                orv::CanonicalIterator it(s, *status);
                int32_t spellings = 0;
                for (orv::UnicodeString v = it.next(); U_SUCCESS(*status) && !v.isBogus(); v = it.next()) {
                    UErrorCode check = U_OK;
                    // Spellings that are not in FCD form are left out. A "maybe" answer still
                    // admits the spelling; only a definite "no" excludes it.
                    if (orv::Normalizer::quickCheck(v, UNORM_FCD, check) != UNORM_NO && U_SUCCESS(check)) set->add(v);
                    // Counts spellings that were left out as well, so the loop is bounded even if
                    // few are accepted: it stops at the 1025th.
                    if (++spellings > 1024) {
                        // As the builder stops there too: the NFD and NFC spellings cover the rest.
                        orv::UnicodeString nfd, nfc;
                        orv::Normalizer::normalize(s, UNORM_NFD, 0, nfd, *status);
                        orv::Normalizer::normalize(s, UNORM_NFC, 0, nfc, *status);
                        set->add(nfd);
                        set->add(nfc);
                        break;
                    }
                }
            }
        }
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
    }
    // A partly filled set is never returned; a failure anywhere above discards it.
    if (U_FAILURE(*status)) {
        delete set;
        return nullptr;
    }
    return (USet*)set;
}
