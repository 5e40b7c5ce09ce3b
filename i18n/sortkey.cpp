// Sort-key building. One pass over the CEs writes the primary bytes straight into the key and
// gathers the lower levels in their own buffers (stack first), then appends those behind their
// separators. Runs of common weights are counted and written as one byte per run segment whose
// value keeps the order of "run, then heavier weight" against "run, then lighter weight" and
// "run, then end".
#include "sortkey.h"

#include <string.h>

#include "bocsu.h"
#include "cmemory.h"
#include "normalizer2.h"
#include "uhash.h"
#include "ustring.h"
#include "ucol_imp.h"

namespace {

// A byte buffer that starts in caller or inline storage and moves to the heap when it grows.
class Bytes {
public:
    Bytes() : p_(inline_), len_(0), cap_((int32_t)sizeof(inline_)), heap_(false), failed_(false) {}
    // Storage passed in this way is not freed by Bytes. When it proves too small, grow copies the
    // bytes to the heap and leaves the block as it is. A null start with capacity 0 works too,
    // since the first append then allocates.
    Bytes(uint8_t* start, int32_t capacity)
        : p_(start), len_(0), cap_(capacity), heap_(false), failed_(false) {}
    ~Bytes() {
        if (heap_) uprv_free(p_);
    }
    // p_ may point at inline_ or at an owned heap block, so a member-wise copy would point into
    // another object or free the same block twice.
    Bytes(const Bytes&) = delete;
    Bytes& operator=(const Bytes&) = delete;

    // The length goes up even when the byte could not be stored. After a failed allocation the
    // object therefore still counts the bytes a key needs, and length() can exceed capacity().
    void append(uint8_t b) {
        if (len_ < cap_ || grow(1)) p_[len_] = b;
        ++len_;
    }
    void append(const uint8_t* b, int32_t n) {
        if (n <= 0) return;
        if (len_ + n <= cap_ || grow(n)) memcpy(p_ + len_, b, (size_t)n);
        len_ += n;
    }
    // The pointer holds only until the next growth. Nothing is counted until advance is called, so
    // a caller can reserve a worst case and then advance by the bytes it really wrote.
    uint8_t* reserve(int32_t n) { return (len_ + n <= cap_ || grow(n)) ? p_ + len_ : nullptr; }
    void advance(int32_t n) { len_ += n; }
    int32_t length() const { return len_; }
    uint8_t* data() { return p_; }
    uint8_t& operator[](int32_t i) { return p_[i]; }
    bool failed() const { return failed_ || len_ > cap_; }
    // Hands over a heap buffer (the caller frees it); null when the bytes are not on the heap.
    uint8_t* orphan() {
        // p_ and cap_ keep their values, so capacity() and length() still describe the block after
        // the handover. Clearing heap_ is what stops the destructor from freeing it.
        if (!heap_) return nullptr;
        heap_ = false;
        return p_;
    }
    int32_t capacity() const { return cap_; }

private:
    // The new capacity is the largest of the length plus twice the request, twice the old capacity
    // and 1024. One byte more than the full 256-byte inline buffer gives max(258, 512, 1024) =
    // 1024. The sum is done in 64 bits because capacities are int32_t, and failure is sticky: once
    // failed_ is set, no later call tries to allocate.
    bool grow(int32_t n) {
        if (failed_) return false;
        int64_t want = (int64_t)len_ + 2 * (int64_t)n;
        if (want < 2 * (int64_t)cap_) want = 2 * (int64_t)cap_;
        if (want < 1024) want = 1024;
        if (want > 0x7FFFFFFF) {
            failed_ = true;
            return false;
        }
        uint8_t* np = (uint8_t*)uprv_malloc((size_t)want);
        if (np == nullptr) {
            failed_ = true;
            return false;
        }
        if (len_ > 0) memcpy(np, p_, (size_t)(len_ < cap_ ? len_ : cap_));
        if (heap_) uprv_free(p_);
        p_ = np;
        cap_ = (int32_t)want;
        heap_ = true;
        return true;
    }

    uint8_t* p_;
    int32_t len_;
    int32_t cap_;
    bool heap_;
    bool failed_;
    uint8_t inline_[256];
};

// Needs count >= 1 and a positive span: a count of 0 would write a byte on the wrong side of base,
// and a span of 0 would never end the loop. Each full span gives one byte at distance span from
// base, and the remaining 1 to span weights give one byte at distance count - 1.
void flushRun(Bytes& out, int32_t count, uint8_t base, int32_t span, bool down) {
    // Downwards runs sit at the top of a range (longer runs are smaller), upwards at its bottom.
    while (count > span) {
        out.append((uint8_t)(down ? base - span : base + span));
        count -= span;
    }
    out.append((uint8_t)(down ? base - (count - 1) : base + (count - 1)));
}

// With runs of up to 64 per byte, upward secondary runs use 0x05 to 0x45 and downward runs 0x46 to
// 0x86, so the two ranges meet without overlapping. A run of 65 is written 0x45 0x05 upwards and
// 0x46 0x86 downwards. Changing one of these constants means rechecking the other two.
const uint8_t kSecTop = 0x86, kSecBottom = 0x05;
// Lead byte of the lowest primary (U+FFFE's, which separates merged fields); it sorts below
// every variable primary and is never shifted.
const uint8_t kMergePrimaryLead = 0x02;
const int32_t kSecRun = 64;

}  // namespace

namespace {

// CEs from the collation element iterator.
struct IteratorSource {
    collIterate s;
    IteratorSource(const UCollator* coll, const UChar* text, int32_t length, bool normalized, UErrorCode* status) {
        uprv_init_collIterate(coll, text, length, &s, status);
        // Text that is already in NFD needs no normalisation by the iterator, so the flag is
        // cleared after the initialisation has set up the state.
        if (normalized) s.flags &= (uint8_t)~UCOL_ITER_NORM;
    }
    ~IteratorSource() { uprv_free_collIterate_buffers(&s); }
    uint32_t next(const UCollator* coll, UErrorCode* status) { return ucol_getNextCE(coll, &s, status); }
    // Reads the iterator's present state, so it must be asked after next has returned a CE and
    // before next is called again.
    bool wasHiragana() const { return (s.flags & UCOL_WAS_HIRAGANA) != 0; }
};

// CEs of Latin-1 text from the collator's table of each unit's CEs (ucol_imp.h): the same CEs
// the iterator gives, without its set-up.
struct LatinOneSource {
    const uint32_t* table;
    const UChar* p;
    const UChar* limit;
    const uint32_t* ces = nullptr;
    int32_t left = 0;
    uint32_t next(const UCollator*, UErrorCode*) {
        for (;;) {
            // A unit's CEs fill its slots from the front, and a zero ends them early. A unit that
            // uses all its slots has no zero, which is why left is counted as well. A unit whose
            // first slot is zero yields no CE, and the loop moves on to the next unit.
            if (left > 0) {
                uint32_t ce = *ces++;
                --left;
                if (ce != 0) return ce;
                left = 0;
                continue;
            }
            if (p == limit) return UCOL_NO_MORE_CES;
            ces = table + UCOL_LATIN_ONE_CES_PER_UNIT * *p++;
            left = UCOL_LATIN_ONE_CES_PER_UNIT;
        }
    }
    // Latin-1 holds no Hiragana, so the answer is constant.
    bool wasHiragana() const { return false; }
};

// Whether every unit of the text has its CEs in the Latin-1 table.
bool latinOneKeyTable(const UCollator* coll, const UChar* text, int32_t length, const uint32_t** table) {
    // A negative length means NUL-terminated text. The range test comes first because it keeps the
    // table index within the 256 Latin-1 units. The output pointer is set only on success, and
    // empty text succeeds when the collator has a table.
    const uint32_t* t = ucol_latinOneUnitCEs(coll);
    if (t == nullptr) return false;
    for (int32_t i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
        UChar c = text[i];
        if (c >= 0x100 || t[UCOL_LATIN_ONE_CES_PER_UNIT * c] == UCOL_NOT_FOUND) return false;
    }
    *table = t;
    return true;
}

}  // namespace

// Declared ahead because calcSortKey uses it before its definition. A Source supplies next, which
// ends with UCOL_NO_MORE_CES, and wasHiragana, which is about the CE just returned.
template <typename Source>
static void buildKey(const UCollator* coll, Source& s, const UChar* text, int32_t textLength, Bytes& key,
                     UErrorCode* status);

// Runs of common weights into a plain array (as flushRun does into a Bytes).
static inline uint8_t* flushRunTo(uint8_t* out, int32_t count, uint8_t base, int32_t span, bool down) {
    // Same preconditions as flushRun: count of at least 1 and a positive span. A run then takes no
    // more bytes than the weights it stands for, which the fixed array sizes of SimpleKey rely on.
    while (count > span) {
        *out++ = (uint8_t)(down ? base - span : base + span);
        count -= span;
    }
    *out++ = (uint8_t)(down ? base - (count - 1) : base + (count - 1));
    return out;
}

// The key of a short Latin-1 text under the plain settings (tertiary strength, no case level, no
// French, no shifted handling): the general builder's rules for exactly those levels, over the
// unit CEs of the Latin-1 table, with the levels gathered in stack arrays.
static const int32_t kSimpleMaxUnits = 64;
// A CE adds at most three primary bytes (a separator, then two bytes of weight), hence three per
// CE in prim. The three levels stay apart until copyTo joins them, so the full length is known
// before anything is written to the caller.
struct SimpleKey {
    static const int32_t kMaxCEs = UCOL_LATIN_ONE_CES_PER_UNIT * kSimpleMaxUnits;
    uint8_t prim[3 * kMaxCEs], sec[kMaxCEs + 8], ter[kMaxCEs + 8];
    int32_t np, ns, nt;
    // The 3 counts the two 0x01 level separators and the closing 0x00. Two letters with one-byte
    // primaries and common lower weights give np = 2, ns = 1 and nt = 1, so 7 bytes.
    int32_t length() const { return np + ns + nt + 3; }
    // Writes the first `capacity` bytes of the key at `out`.
    void copyTo(uint8_t* out, int32_t capacity) const {
        // A short capacity simply cuts the key off, possibly before the terminator: with 4 bytes
        // for that 7-byte key, the output is the two primaries, 0x01 and the secondary byte.
        const uint8_t* parts[3] = {prim, sec, ter};
        const int32_t lengths[3] = {np, ns, nt};
        for (int32_t i = 0; i < 3 && capacity > 0; ++i) {
            int32_t n = lengths[i] < capacity ? lengths[i] : capacity;
            memcpy(out, parts[i], (size_t)n);
            out += n;
            capacity -= n;
            if (capacity > 0) {
                *out++ = i < 2 ? 0x01 : 0x00;
                --capacity;
            }
        }
    }
};

// False (with `k` unusable) when a unit is not in the table.
static bool buildSimpleTertiaryKey(const UCollator* coll, const uint32_t* table, const UChar* text, int32_t length,
                                   SimpleKey& k) {
    uint8_t *p = k.prim, *s2 = k.sec, *t3 = k.ter;
    const uint8_t* perm = coll->leadBytePermutationTable;
    const uint8_t caseSwitch = coll->caseSwitch, tMask = coll->tertiaryMask, tCommon = coll->tertiaryCommon;
    const uint8_t tAdd = coll->tertiaryAddition, tTop = coll->tertiaryTop, tBottom = coll->tertiaryBottom;
    const int32_t tTopCount = coll->tertiaryTopCount, tBottomCount = coll->tertiaryBottomCount;
    int32_t count2 = 0, count3 = 0;
    uint8_t leadPrimary = 0;
    for (int32_t i = 0; i < length; ++i) {
        UChar u = text[i];
        if (u >= 0x100) return false;
        const uint32_t* ces = table + UCOL_LATIN_ONE_CES_PER_UNIT * u;
        if (ces[0] == UCOL_NOT_FOUND) return false;
        // Most letters: one CE with a one-byte primary and common secondary and tertiary (0x05
        // is the common tertiary under every case order once the case switch is applied).
        uint32_t first = ces[0];
        // The shortcut holds only if the general path would write exactly one primary byte and
        // count two common weights. So there must be no second CE, a nonzero lead byte, no
        // permutation to apply, and no pending leadPrimary, which would call for a 0x03 or 0xFF
        // separator first.
        if (ces[1] == 0 && (first & 0x00FFFFFFu) == 0x0505u && first != 0x0505u && perm == nullptr &&
            leadPrimary == 0) {
            *p++ = (uint8_t)(first >> 24);
            ++count2;
            ++count3;
            continue;
        }
        for (int32_t k = 0; k < UCOL_LATIN_ONE_CES_PER_UNIT; ++k) {
            uint32_t ce = ces[k];
            if (ce == 0) break;
            bool isCont = isContinuation(ce);
            uint8_t p1 = (uint8_t)(ce >> 24), p2 = (uint8_t)(ce >> 16);
            uint8_t sc = (uint8_t)(ce >> 8), t = (uint8_t)ce;
            uint8_t rawP1 = p1;
            // In a continuation the top two bits of the tertiary byte are dropped. The lead-byte
            // permutation and the case switch apply to ordinary CEs only.
            if (isCont) {
                t &= 0x3F;
            } else {
                if (perm != nullptr && p1 != 0) p1 = perm[p1];
                t ^= caseSwitch;
            }
            if (p1 != 0) {
                // Consecutive two-byte primaries with the same lead byte write that byte once.
                // When the lead changes, 0xFF (new lead higher) or 0x03 (new lead lower) closes
                // the group, so that keys still compare as if the lead had been repeated.
                // Primaries 60 10, 60 20, 70 30 become 60 10 20 FF 70 30. Continuation bytes are
                // written in full and leave leadPrimary as it was.
                if (isCont) {
                    *p++ = p1;
                    if (p2 != 0) *p++ = p2;
                } else if (leadPrimary != 0 && p1 == leadPrimary) {
                    if (p2 != 0) *p++ = p2;
                } else {
                    if (leadPrimary != 0) *p++ = p1 > leadPrimary ? 0xFF : 0x03;
                    *p++ = p1;
                    if (p2 == 0) {
                        leadPrimary = 0;
                    } else {
                        *p++ = p2;
                        // The range is tested on the lead byte before permutation, while the
                        // stored value is the permuted byte, since that is what the next CE's p1
                        // is compared with.
                        leadPrimary = (rawP1 >= 0x5B && rawP1 <= 0x7A) ? p1 : 0;
                    }
                }
            }
            if (sc != 0) {
                if (!isCont && sc == UCOL_BYTE_COMMON) {
                    ++count2;
                } else {
                    // The pending run can be written only now, because its direction depends on
                    // whether the weight after it is heavier or lighter than the common one.
                    if (count2 > 0) {
                        s2 = sc > UCOL_BYTE_COMMON ? flushRunTo(s2, count2, kSecTop, kSecRun, true)
                                                   : flushRunTo(s2, count2, kSecBottom, kSecRun, false);
                        count2 = 0;
                    }
                    *s2++ = sc;
                }
            }
            t &= tMask;
            if (t != 0) {
                if (!isCont && t == tCommon) {
                    ++count3;
                } else {
                    // Weights on one side of the common one are moved by tAdd, up when the common
                    // weight is 0x05 and down when it is 0xC5, which keeps them clear of the bytes
                    // used for runs. This must come before the run is flushed and the weight
                    // stored, as both use the adjusted value.
                    if (t > tCommon && tCommon == UCOL_BYTE_COMMON) t = (uint8_t)(t + tAdd);
                    else if (t <= tCommon && tCommon == 0xC5) t = (uint8_t)(t - tAdd);
                    if (count3 > 0) {
                        t3 = t > tCommon ? flushRunTo(t3, count3, tTop, tTopCount, true)
                                         : flushRunTo(t3, count3, tBottom, tBottomCount, false);
                        count3 = 0;
                    }
                    *t3++ = t;
                }
            }
        }
    }
    // The end of a level sorts below any weight, so a trailing run takes the upward form.
    if (count2 > 0) s2 = flushRunTo(s2, count2, kSecBottom, kSecRun, false);
    if (count3 > 0) {
        if (tCommon == UCOL_BYTE_COMMON) {
            t3 = flushRunTo(t3, count3, tBottom, tBottomCount, false);
        } else {
            // With a common tertiary other than 0x05, a trailing run counts down from tTop, and
            // not quite as flushRunTo does: a single weight gives tTop - 1 rather than tTop, and a
            // count of exactly tTopCount gives tTop - tTopCount followed by tTop. buildKey does
            // the same, and the two must stay in step.
            while (count3 >= tTopCount) {
                *t3++ = (uint8_t)(tTop - tTopCount);
                count3 -= tTopCount;
            }
            *t3++ = (uint8_t)(tTop - count3);
        }
    }
    k.np = (int32_t)(p - k.prim);
    k.ns = (int32_t)(s2 - k.sec);
    k.nt = (int32_t)(t3 - k.ter);
    return true;
}

// Keys from the short form and from buildKey get compared with each other: under one collator a
// 64-unit text may take the first and a 65-unit text the second. Any change to the weights or run
// bytes must therefore be made in both. A negative length would pass this test, so callers resolve
// or exclude it first.
static bool simpleTertiary(const UCollator* coll, int32_t length) {
    return length <= kSimpleMaxUnits && coll->strength == COLL_TERTIARY && coll->caseLevel != COLL_ON &&
           coll->frenchCollation != COLL_ON && coll->alternateHandling != COLL_SHIFTED;
}

// Builds the key of [source, source + length) into `key` (without offering partial results).
static void calcSortKey(const UCollator* coll, const UChar* source, int32_t length, Bytes& key,
                        UErrorCode* status) {
    // The identical level needs the NFD text itself, so that strength skips the Latin-1 paths.
    bool compareIdent = coll->strength == COLL_IDENTICAL;
    const uint32_t* latin = nullptr;
    if (!compareIdent && latinOneKeyTable(coll, source, length, &latin)) {
        if (length < 0) length = u_strlen(source);
        if (simpleTertiary(coll, length)) {
            SimpleKey k;
            // The result can be ignored because latinOneKeyTable has already found every unit in
            // the table.
            buildSimpleTertiaryKey(coll, latin, source, length, k);
            uint8_t* out = key.reserve(k.length());
            if (out != nullptr) {
                k.copyTo(out, k.length());
                key.advance(k.length());
            }
            return;
        }
        LatinOneSource src{latin, source, source + length};
        buildKey(coll, src, source, length, key, status);
        return;
    }
    // The identical level reads the NFD text; CEs of NFD text need no further normalisation.
    orv::UnicodeString nfdText;
    const UChar* text = source;
    int32_t textLength = length;
    if (compareIdent) {
        const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(*status);
        if (U_FAILURE(*status)) return;
        orv::UnicodeString src(length < 0, source, length);
        nfd->normalize(src, nfdText, *status);
        if (U_FAILURE(*status)) return;
        // text now points into nfdText, which is why that string is declared outside the block: it
        // has to live until buildKey returns.
        text = nfdText.getBuffer();
        textLength = nfdText.length();
    }
    IteratorSource src(coll, text, textLength, compareIdent, status);
    buildKey(coll, src, text, textLength, key, status);
}

template <typename Source>
static void buildKey(const UCollator* coll, Source& s, const UChar* text, int32_t textLength, Bytes& key,
                     UErrorCode* status) {
    // The level tests rely on the strength values rising from primary to identical, so a stronger
    // setting switches on every weaker level too. The case level is independent of strength and
    // can be on even at primary strength.
    UColAttributeValue strength = coll->strength;
    bool compareSec = strength >= COLL_SECONDARY;
    bool compareTer = strength >= COLL_TERTIARY;
    bool compareQuad = strength >= COLL_QUATERNARY;
    bool compareIdent = strength == COLL_IDENTICAL;
    bool doCase = coll->caseLevel == COLL_ON;
    bool isFrench = coll->frenchCollation == COLL_ON && compareSec;
    bool shifted = coll->alternateHandling == COLL_SHIFTED;
    bool doHiragana = coll->hiraQ == COLL_ON && compareQuad;
    const uint8_t* perm = coll->leadBytePermutationTable;

    uint8_t caseSwitch = coll->caseSwitch;
    uint8_t tMask = coll->tertiaryMask, tCommon = coll->tertiaryCommon;
    uint8_t tAdd = coll->tertiaryAddition, tTop = coll->tertiaryTop, tBottom = coll->tertiaryBottom;
    int32_t tTopCount = coll->tertiaryTopCount, tBottomCount = coll->tertiaryBottomCount;
    uint32_t varTop = coll->variableTopValue;
    // varTop is a 16-bit primary, so the quaternary common byte starts one above its lead byte.
    // For varTop 0x1234 it is 0x13. With Hiragana handling, 0x13 becomes the Hiragana byte, the
    // common byte moves to 0x14, and runs may span 0xFF - 0x14 = 235.
    uint8_t commonBot4 = (uint8_t)((varTop >> 8) + 1);
    uint8_t hiraganaByte = 0;
    if (doHiragana) {
        hiraganaByte = commonBot4;
        ++commonBot4;
    }
    int32_t bottomCount4 = 0xFF - commonBot4;

    Bytes secondaries, cases, tertiaries, quads;
    int32_t count2 = 0, count3 = 0, count4 = 0;
    int32_t caseShift = 0;
    int32_t frenchRunStart = 0;
    uint8_t leadPrimary = 0;
    bool wasShifted = false;

    for (;;) {
        uint32_t ce = s.next(coll, status);
        if (U_FAILURE(*status) || ce == UCOL_NO_MORE_CES) break;
        if (ce == 0) continue;
        bool isCont = isContinuation(ce);
        uint8_t p1 = (uint8_t)(ce >> 24), p2 = (uint8_t)(ce >> 16);
        uint8_t sec = (uint8_t)(ce >> 8), ter = (uint8_t)ce;
        uint8_t rawP1 = p1;
        if (isCont) {
            ter &= 0x3F;
        } else if (perm != nullptr && p1 != 0) {
            p1 = perm[p1];
        }

        // Three kinds of CE are shifted: a variable one (primary up to varTop, lead above the
        // merge separator's), the continuation of a shifted CE, and a CE without a primary that
        // follows a shifted one. varTop is compared with the primary before permutation. A CE
        // without a primary that follows unshifted text keeps its lower weights, as its lead byte
        // 0 fails the second test.
        if (shifted && ((!isCont && (ce >> 16) <= varTop && rawP1 > kMergePrimaryLead) || (isCont && wasShifted) ||
                        (wasShifted && p1 == 0))) {
            // wasShifted stays set here, so a whole series of marks after a variable character is
            // dropped, not just the first.
            if (p1 == 0) continue;
            // A shifted CE gives its primary bytes to the quaternary level and nothing to the
            // levels between. Below quaternary strength it leaves no trace in the key. The pending
            // run of common quaternaries has to go out first to keep the text order.
            if (compareQuad) {
                if (count4 > 0) {
                    flushRun(quads, count4, commonBot4, bottomCount4, false);
                    count4 = 0;
                }
                quads.append(p1);
                if (p2 != 0) quads.append(p2);
            }
            wasShifted = true;
            continue;
        }
        wasShifted = false;

        if (p1 != 0) {
            if (isCont) {
                key.append(p1);
                if (p2 != 0) key.append(p2);
            } else if (leadPrimary != 0 && p1 == leadPrimary) {
                if (p2 != 0) key.append(p2);
            } else {
                // Same lead-byte grouping as in buildSimpleTertiaryKey, with the same separator
                // bytes.
                if (leadPrimary != 0) key.append(p1 > leadPrimary ? 0xFF : 0x03);
                if (p2 == 0) {
                    key.append(p1);
                    leadPrimary = 0;
                } else {
                    key.append(p1);
                    key.append(p2);
                    leadPrimary = (rawP1 >= 0x5B && rawP1 <= 0x7A) ? p1 : 0;
                }
            }
        }

        if (compareSec) {
            if (isFrench) {
                // Keep each CE's run of continuations in forward order for the backward read.
                if (!isCont) {
                    // The secondaries are read from the end later, so the bytes of the CE just
                    // finished are reversed in place now. Weights A, B1, C, where B1 has a
                    // continuation B2, are stored as A B2 B1 C and read back as C B1 B2 A. The
                    // last CE has no successor to trigger this and is reversed after the loop.
                    int32_t end = secondaries.length() - 1;
                    for (int32_t i = frenchRunStart; i < end; ++i, --end) {
                        uint8_t t = secondaries[i];
                        secondaries[i] = secondaries[end];
                        secondaries[end] = t;
                    }
                    frenchRunStart = secondaries.length();
                }
                // Common weights are stored one by one here, because the direction of a run
                // depends on its neighbour in backward order, which is not known yet.
                if (sec != 0) secondaries.append(sec);
            } else if (sec != 0) {
                if (!isCont && sec == UCOL_BYTE_COMMON) {
                    ++count2;
                } else {
                    if (count2 > 0) {
                        if (sec > UCOL_BYTE_COMMON) flushRun(secondaries, count2, kSecTop, kSecRun, true);
                        else flushRun(secondaries, count2, kSecBottom, kSecRun, false);
                        count2 = 0;
                    }
                    secondaries.append(sec);
                }
            }
        }

        // A CE without a primary counts on the case level only if secondaries are compared as
        // well. The test reads ter before the case switch or mask, so its top two bits are still
        // the raw case bits.
        if (doCase && (p1 != 0 || compareSec) && !isCont && ter != 0) {
            uint8_t caseBits = ter & 0xC0;
            int bits[2];
            int n;
            if (coll->caseFirst == COLL_UPPER_FIRST) {
                if (caseBits == 0) {
                    bits[0] = 1;
                    n = 1;
                } else {
                    bits[0] = 0;
                    bits[1] = (caseBits & 0x40) ? 1 : 0;
                    n = 2;
                }
            } else if (caseBits == 0) {
                bits[0] = 0;
                n = 1;
            } else {
                bits[0] = 1;
                bits[1] = (caseBits & 0x80) ? 1 : 0;
                n = 2;
            }
            for (int i = 0; i < n; ++i) {
                // Each byte starts as 0x80 and takes seven case bits from the top down. The set
                // high bit keeps it distinct from the 0x01 and 0x00 separators. Without
                // upper-first, case bits 0, 0x80, 0 give the codes 0, 11, 0 and the byte 1011
                // 0000, or 0xB0. A two-bit code may continue in the next byte.
                if (caseShift == 0) {
                    cases.append(0x80);
                    caseShift = 7;
                }
                --caseShift;
                if (bits[i]) cases[cases.length() - 1] |= (uint8_t)(1 << caseShift);
            }
        }

        if (compareTer) {
            uint8_t t = ter;
            // With the case level on, case is already recorded there, so the switch is not applied
            // to the tertiary weight.
            if (!isCont && !doCase) t ^= caseSwitch;
            t &= tMask;
            if (t != 0) {
                if (!isCont && t == tCommon) {
                    ++count3;
                } else {
                    if (t > tCommon && tCommon == UCOL_BYTE_COMMON) t = (uint8_t)(t + tAdd);
                    else if (t <= tCommon && tCommon == 0xC5) t = (uint8_t)(t - tAdd);
                    if (count3 > 0) {
                        if (t > tCommon) flushRun(tertiaries, count3, tTop, tTopCount, true);
                        else flushRun(tertiaries, count3, tBottom, tBottomCount, false);
                        count3 = 0;
                    }
                    tertiaries.append(t);
                }
            }
        }

        // Each unshifted CE that is not a continuation counts once. Runs on this level are written
        // only upwards, since the Hiragana byte that can interrupt them lies just below
        // commonBot4.
        if (compareQuad && !isCont) {
            if (doHiragana && s.wasHiragana()) {
                if (count4 > 0) {
                    flushRun(quads, count4, commonBot4, bottomCount4, false);
                    count4 = 0;
                }
                quads.append(hiraganaByte);
            } else {
                ++count4;
            }
        }
    }

    // Each compared level brings its own 0x01, and a level that is off leaves none, so keys are
    // comparable only when built under the same settings. The order is secondary, case, tertiary,
    // quaternary, identical.
    if (compareSec) {
        key.append(0x01);
        if (isFrench) {
            int32_t end = secondaries.length() - 1;
            for (int32_t i = frenchRunStart; i < end; ++i, --end) {
                uint8_t t = secondaries[i];
                secondaries[i] = secondaries[end];
                secondaries[end] = t;
            }
            // Runs are formed during the backward walk, where the byte that ends a run is the one
            // before it in the buffer.
            int32_t run = 0;
            for (int32_t i = secondaries.length() - 1; i >= 0; --i) {
                uint8_t b = secondaries[i];
                if (b == UCOL_BYTE_COMMON) {
                    ++run;
                    continue;
                }
                if (run > 0) {
                    if (b > UCOL_BYTE_COMMON) flushRun(key, run, kSecTop, kSecRun, true);
                    else flushRun(key, run, kSecBottom, kSecRun, false);
                    run = 0;
                }
                key.append(b);
            }
            if (run > 0) flushRun(key, run, kSecBottom, kSecRun, false);
        } else {
            if (count2 > 0) flushRun(secondaries, count2, kSecBottom, kSecRun, false);
            key.append(secondaries.data(), secondaries.length());
        }
    }
    if (doCase) {
        key.append(0x01);
        key.append(cases.data(), cases.length());
    }
    if (compareTer) {
        if (count3 > 0) {
            if (tCommon == UCOL_BYTE_COMMON) {
                flushRun(tertiaries, count3, tBottom, tBottomCount, false);
            } else {
                while (count3 >= tTopCount) {
                    tertiaries.append((uint8_t)(tTop - tTopCount));
                    count3 -= tTopCount;
                }
                tertiaries.append((uint8_t)(tTop - count3));
            }
        }
        key.append(0x01);
        key.append(tertiaries.data(), tertiaries.length());
    }
    if (compareQuad) {
        if (count4 > 0) flushRun(quads, count4, commonBot4, bottomCount4, false);
        key.append(0x01);
        key.append(quads.data(), quads.length());
    }
    if (compareIdent) {
        key.append(0x01);
        // Room is reserved for the worst case and the key advances only by what was written.
        // textLength is a real length here, as calcSortKey passes that of the NFD text at this
        // strength.
        uint8_t* p = key.reserve(BOCSU_MAX_BYTES_PER_UNIT * textLength);
        if (p != nullptr) key.advance(u_writeIdenticalLevelRun(text, textLength, p));
    }
    key.append(0x00);
}

ORV_CAPI int32_t ucol_getSortKey(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                 uint8_t* result, int32_t resultLength) {
    // Returns the length of the whole key even when less was stored, so a caller can pass a null
    // result to learn the size. A result that is too small gets the first bytes without a
    // terminator.
    if (coll == nullptr || source == nullptr || sourceLength < -1) return 0;
    const uint32_t* latin = ucol_latinOneUnitCEs(coll);
    if (latin != nullptr && sourceLength >= 0 && simpleTertiary(coll, sourceLength)) {
        // Straight into the caller's buffer.
        SimpleKey k;
        // A unit outside the table only ends the shortcut: nothing has reached the caller's buffer
        // yet, and the general path starts again from the first unit.
        if (buildSimpleTertiaryKey(coll, latin, source, sourceLength, k)) {
            if (result != nullptr && resultLength > 0) k.copyTo(result, resultLength);
            return k.length();
        }
    }
    UErrorCode status = U_OK;
    Bytes key;
    calcSortKey(coll, source, sourceLength, key, &status);
    int32_t length = key.length();
    if (result != nullptr && resultLength > 0) {
        int32_t n = length < resultLength ? length : resultLength;
        // After a failed allocation the counted length can exceed what is stored, so the copy is
        // limited to the buffer's capacity too.
        if (n > key.capacity()) n = key.capacity();
        memcpy(result, key.data(), (size_t)n);
    }
    return length;
}

ORV_CAPI int32_t ucol_getSortKeyWithAllocation(const UCollator* coll, const UChar* source,
                                               int32_t sourceLength, uint8_t** result,
                                               int32_t* capacity, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || result == nullptr || capacity == nullptr || sourceLength < -1 ||
        (source == nullptr && sourceLength != 0) || (*result == nullptr && *capacity > 0) ||
        *capacity < 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    static const UChar kEmpty[1] = {0};
    if (source == nullptr) source = kEmpty;
    // The key is built in the caller's buffer first. If that overflows, *result and *capacity are
    // replaced by a heap block that the caller must free with the library's allocator, and the old
    // buffer remains the caller's to release.
    Bytes key(*result, *result == nullptr ? 0 : *capacity);
    calcSortKey(coll, source, sourceLength, key, status);
    if (key.failed()) {
        if (U_SUCCESS(*status)) *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    if (uint8_t* grown = key.orphan()) {
        *result = grown;
        *capacity = key.capacity();
    }
    return key.length();
}

ORV_CAPI int32_t ucol_getBound(const uint8_t* source, int32_t sourceLength, UColBoundMode boundType,
                               uint32_t noOfLevels, uint8_t* result, int32_t resultLength,
                               UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (source == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (boundType < COLL_BOUND_LOWER || boundType > COLL_BOUND_UPPER_LONG) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Scan from the second byte (the first is never a separator) up to the separator that
    // ends the last level wanted; the bound keeps what comes before it.
    auto ended = [&](int32_t i) { return (sourceLength >= 0 && i >= sourceLength) || source[i] == 0; };
    // For the key 2A 2B 01 06 01 05 00, one level stops at the first 01 and keeps 2A 2B; two
    // levels keep 2A 2B 01 06. Asking for three meets the terminator instead of a separator, so
    // the whole key is kept and the warning is set.
    int32_t n = ended(0) ? 0 : 1;
    for (uint32_t passed = 0; passed < noOfLevels; ++n) {
        if (ended(n)) {
            *status = U_WARN_SORT_KEY_TOO_SHORT;
            break;
        }
        if (source[n] == 0x01 && ++passed == noOfLevels) break;
    }
    // The enum value doubles as the number of bytes added before the terminator, so the lower,
    // upper and long upper bounds must stay 0, 1 and 2. With 2A 2B kept, they give 2A 2B 00, 2A 2B
    // 02 00 and 2A 2B FF FF 00. If these do not fit, nothing is written and the needed size is
    // returned.
    int32_t extra = (int32_t)boundType;
    if (result == nullptr || resultLength < n + extra + 1) return n + extra + 1;
    memcpy(result, source, (size_t)n);
    if (boundType == COLL_BOUND_UPPER) result[n++] = 0x02;
    else if (boundType == COLL_BOUND_UPPER_LONG) {
        result[n++] = 0xFF;
        result[n++] = 0xFF;
    }
    result[n++] = 0x00;
    return n;
}

ORV_CAPI int32_t ucol_mergeSortkeys(const uint8_t* src1, int32_t src1Length, const uint8_t* src2,
                                    int32_t src2Length, uint8_t* dest, int32_t destCapacity) {
    // Invalid input returns 0 and, where there is room, leaves an empty key in dest.
    auto bad = [&]() {
        if (dest != nullptr && destCapacity > 0) *dest = 0;
        return 0;
    };
    if (src1 == nullptr || src2 == nullptr || src1Length < -1 || src1Length == 0 ||
        src2Length < -1 || src2Length == 0 || destCapacity < 0 ||
        (dest == nullptr && destCapacity > 0)) {
        return bad();
    }
    // A key given with its length must include its terminator, because the merge loop stops only
    // on zero bytes.
    if (src1Length > 0 && src1[src1Length - 1] != 0) return bad();
    if (src2Length > 0 && src2[src2Length - 1] != 0) return bad();
    if (src1Length < 0) src1Length = (int32_t)strlen((const char*)src1) + 1;
    if (src2Length < 0) src2Length = (int32_t)strlen((const char*)src2) + 1;
    // The first key's terminator makes room for the 0x02 between the keys, and each further shared
    // level saves one 0x01 and adds one 0x02, so the sum of both lengths is enough. It is added in
    // 64 bits, and a sum beyond int32_t is reported as the largest value.
    int64_t needed = (int64_t)src1Length + src2Length;
    if (needed > destCapacity) return needed > 0x7FFFFFFF ? 0x7FFFFFFF : (int32_t)needed;
    uint8_t* p = dest;
    for (;;) {
        if (*src1 == 0) {
            while ((*p++ = *src2++) != 0) {
            }
            break;
        }
        if (*src2 == 0) {
            while ((*p++ = *src1++) != 0) {
            }
            break;
        }
        while (*src1 >= 0x02) *p++ = *src1++;
        *p++ = 0x02;
        while (*src2 >= 0x02) *p++ = *src2++;
        // Level by level, the output is the first key's bytes, 0x02, then the second's: A 01 B 00
        // and C 01 D 00 give A 02 C 01 B 02 D 00. If only one key has another level, nothing is
        // written here, and the next turn copies the rest of the longer key, its 0x01 included.
        if (*src1 == 0x01 && *src2 == 0x01) {
            *p++ = 0x01;
            ++src1;
            ++src2;
        }
    }
    return (int32_t)(p - dest);
}

ORV_CAPI int32_t ucol_keyHashCode(const uint8_t* key, int32_t length) {
    if (key == nullptr || length <= 0) return 1;
    // The bytes before the terminator (a key holds no other zero byte).
    int32_t n = 0;
    while (n < length && key[n] != 0) ++n;
    // Stopping at the terminator gives the same hash whether or not length counts it. The result
    // is never 0: an empty key and a computed hash of 0 both become 1.
    int32_t hash = n == 0 ? 1 : uhash_hashCharsN((const char*)key, n);
    return hash == 0 ? 1 : hash;
}
