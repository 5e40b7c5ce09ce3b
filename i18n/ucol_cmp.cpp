// String comparison. Four stages, cheapest first:
//   0. texts whose first units are Latin-1 with different lead primary bytes (most pairs of
//      words) are decided from the Latin-1 table's primary row inside ucol_strcoll itself,
//      without a call; the same test runs on the units right after the identical prefix;
//   1. the identical prefix is skipped unit by unit, backing up to a unit where the text may
//      be split (not inside a contraction or a combining sequence);
//   2. Latin-1 text under plain tertiary-or-weaker settings is compared through the collator's
//      Latin-1 table: one packed word of weight bytes per character and level, no iterator;
//   3. everything else goes through the general path, which iterates each string once: the
//      primary pass fetches CEs only until the first primary difference, buffering them, and
//      the lower levels walk the buffers.
// Every level is compared as the sequence of weight bytes that the sort-key builder writes for
// it before compression (sortkey.cpp classifies the CEs the same way: variable CEs, case bits,
// French runs, Hiragana marks), and the key's compression keeps that order, so comparison and
// keys agree by construction. The incremental key (ucol_nextSortKeyPart) is these level
// streams written out uncompressed. The Latin-1 table is built here too; besides the packed
// words it holds each unit's CEs, from which the key builder reads Latin-1 text.
#include <string.h>

#include "bocsu.h"
#include "cmemory.h"
#include "normalizer2.h"
#include "sortkey.h"
#include "ucol_imp.h"
#include "uiter.h"
#include "unistr.h"
#include "ustring.h"

namespace {

// Lead byte of the lowest primary (U+FFFE's); never variable (see sortkey.cpp).
const uint32_t kMergePrimaryLead = 0x02;
const uint32_t kBailOut = 0xFF000000u;
const int32_t kLatinOneSize = 256;

/* ---- the Latin-1 table ----------------------------------------------------------------------- */

// The lead primary byte of a Latin-1 unit from its fast-path word, when that byte alone can
// order two texts whose units differ there: 0 (ignorable) and 0xFF (bail-out; real leads stay
// below UCOL_SPECIAL_FLAG's byte) cannot. Returns 0 for those.
inline uint32_t latinOneLead(const UCollator* coll, UChar c) {
    uint32_t lead = coll->latinOneCEs[c] >> 24;
    return lead - 1u < (UCOL_SPECIAL_FLAG >> 24) - 1u ? lead : 0;
}

// Up to four non-zero bytes of one level, most significant first.
struct Packer {
    uint32_t word = 0;
    int32_t count = 0;
    bool push(uint32_t b) {
        if (b == 0) return true;
        if (count == 4) return false;
        word |= b << (24 - 8 * count++);
        return true;
    }
};

// The CEs of Latin-1 unit `c` (at most UCOL_LATIN_ONE_CES_PER_UNIT non-zero ones), or false
// when they depend on the text around it or do not fit.
bool latinOneUnitCEs(const UCollator* coll, UChar c, uint32_t ces[UCOL_LATIN_ONE_CES_PER_UNIT]) {
    for (int32_t i = 0; i < UCOL_LATIN_ONE_CES_PER_UNIT; ++i) ces[i] = 0;
    uint32_t mapped = coll->latinOneMapping[c];
    if (mapped == UCOL_NOT_FOUND && coll->UCA != nullptr) mapped = coll->UCA->latinOneMapping[c];
    if (isCntTableElement(mapped)) return false;
    if (isSpecial(mapped) && getCETag(mapped) == DIGIT_TAG && coll->numericCollation == COLL_ON) return false;
    UErrorCode status = U_OK;
    collIterate it;
    uprv_init_collIterate(coll, &c, 1, &it, &status);
    int32_t n = 0;
    bool ok = true;
    while (U_SUCCESS(status)) {
        uint32_t ce = ucol_getNextCE(coll, &it, &status);
        if (ce == UCOL_NO_MORE_CES || U_FAILURE(status)) break;
        if (ce == 0) continue;
        if (n == UCOL_LATIN_ONE_CES_PER_UNIT) {
            ok = false;
            break;
        }
        ces[n++] = ce;
    }
    uprv_free_collIterate_buffers(&it);
    return ok && U_SUCCESS(status);
}

// The three fast-path words of a unit with CEs `ces`, or false when a level needs more than
// four bytes.
bool latinOneWords(const UCollator* coll, const uint32_t* ces, uint32_t words[3]) {
    const uint8_t* perm = coll->leadBytePermutationTable;
    bool french = coll->frenchCollation == COLL_ON;
    Packer p, t;
    // Secondaries in key order: forwards, or under French the CE runs (a CE and its
    // continuations) in reverse order, each run forwards.
    uint8_t sec[UCOL_LATIN_ONE_CES_PER_UNIT];
    int32_t secCount = 0, runStart[UCOL_LATIN_ONE_CES_PER_UNIT], runs = 0;
    bool ok = true;
    for (int32_t k = 0; k < UCOL_LATIN_ONE_CES_PER_UNIT && ces[k] != 0 && ok; ++k) {
        uint32_t ce = ces[k];
        bool cont = isContinuation(ce);
        uint32_t p1 = ce >> 24;
        if (!cont && perm != nullptr && p1 != 0) p1 = perm[p1];
        ok = p.push(p1) && p.push((ce >> 16) & 0xFF);
        if (!cont) runStart[runs++] = secCount;
        uint32_t s = (ce >> 8) & 0xFF;
        if (s != 0) sec[secCount++] = (uint8_t)s;
        uint32_t ter = ce & 0xFF;
        ter = cont ? (ter & 0x3F) : (ter ^ coll->caseSwitch);
        ok = ok && t.push(ter & coll->tertiaryMask);
    }
    if (!ok || p.word >= UCOL_SPECIAL_FLAG) return false;
    Packer s;
    if (french) {
        for (int32_t r = runs - 1; r >= 0; --r) {
            int32_t end = r + 1 < runs ? runStart[r + 1] : secCount;
            for (int32_t i = runStart[r]; i < end; ++i) s.push(sec[i]);
        }
    } else {
        for (int32_t i = 0; i < secCount; ++i) s.push(sec[i]);
    }
    words[0] = p.word;
    words[1] = s.word;
    words[2] = t.word;
    return true;
}

}  // namespace

ORV_CAPI void ucol_updateLatinOneTable(UCollator* coll, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || coll == nullptr) return;
    coll->latinOneUse = FALSE;
    if (coll->latinOneMapping == nullptr) return;
    if (coll->latinOneCEs == nullptr) {
        coll->latinOneCEs =
            (uint32_t*)uprv_malloc((3 + UCOL_LATIN_ONE_CES_PER_UNIT) * kLatinOneSize * sizeof(uint32_t));
        if (coll->latinOneCEs == nullptr) return;  // the general paths serve instead
        coll->latinOneTableLen = kLatinOneSize;
    }
    bool fastCompare = coll->caseLevel != COLL_ON && coll->strength <= COLL_TERTIARY &&
                       coll->numericCollation != COLL_ON && coll->alternateHandling != COLL_SHIFTED;
    uint32_t* row = coll->latinOneCEs;
    uint32_t* unitCEs = row + 3 * kLatinOneSize;
    for (int32_t c = 0; c < kLatinOneSize; ++c) {
        uint32_t* ces = unitCEs + UCOL_LATIN_ONE_CES_PER_UNIT * c;
        uint32_t w[3] = {kBailOut, kBailOut, kBailOut};
        if (!latinOneUnitCEs(coll, (UChar)c, ces)) {
            ces[0] = UCOL_NOT_FOUND;
        } else if (fastCompare && !latinOneWords(coll, ces, w)) {
            w[0] = w[1] = w[2] = kBailOut;
        }
        row[c] = w[0];
        row[kLatinOneSize + c] = w[1];
        row[2 * kLatinOneSize + c] = w[2];
    }
    coll->latinOneRegenTable = FALSE;
    coll->latinOneUse = fastCompare;
}

namespace {

/* ---- the Latin-1 path ------------------------------------------------------------------------- */

enum { kHandOver = 2 };

// Compares one level of two Latin-1 texts word by word (backwards from their ends when
// `Backwards`): -1, 0, 1, or kHandOver when a unit above Latin-1 or a bail-out word appears
// (only the primary pass can meet one: it reads every unit before a lower level is reached).
template <bool Checked, bool Backwards>
inline __attribute__((always_inline)) int32_t compareLatinLevel(const uint32_t* row, const UChar* s, int32_t sLen,
                                                                const UChar* t, int32_t tLen) {
    int32_t i = Backwards ? sLen - 1 : 0, j = Backwards ? tLen - 1 : 0;
    const int32_t iEnd = Backwards ? -1 : sLen, jEnd = Backwards ? -1 : tLen;
    uint32_t a = 0, b = 0;
    for (;;) {
        while (a == 0 && i != iEnd) {
            UChar c = s[i];
            i += Backwards ? -1 : 1;
            if (Checked && c >= 0x100) return kHandOver;
            a = row[c];
            if (Checked && a == kBailOut) return kHandOver;
        }
        while (b == 0 && j != jEnd) {
            UChar c = t[j];
            j += Backwards ? -1 : 1;
            if (Checked && c >= 0x100) return kHandOver;
            b = row[c];
            if (Checked && b == kBailOut) return kHandOver;
        }
        if (a == b) {
            if (a == 0) return 0;
            a = b = 0;
            continue;
        }
        if (a == 0) return -1;
        if (b == 0) return 1;
        uint32_t ta = a >> 24, tb = b >> 24;
        if (ta != tb) return ta < tb ? -1 : 1;
        a <<= 8;
        b <<= 8;
    }
}

int32_t compareLatinOne(const UCollator* coll, const UChar* s, int32_t sLen, const UChar* t, int32_t tLen) {
    const uint32_t* rows = coll->latinOneCEs;
    int32_t n = coll->latinOneTableLen;
    int32_t r = compareLatinLevel<true, false>(rows, s, sLen, t, tLen);
    if (r != 0 || coll->strength < COLL_SECONDARY) return r;
    if (coll->frenchCollation == COLL_ON) {
        r = compareLatinLevel<false, true>(rows + n, s, sLen, t, tLen);
    } else {
        r = compareLatinLevel<false, false>(rows + n, s, sLen, t, tLen);
    }
    if (r != 0 || coll->strength < COLL_TERTIARY) return r;
    return compareLatinLevel<false, false>(rows + 2 * n, s, sLen, t, tLen);
}

/* ---- the general path ------------------------------------------------------------------------- */

enum : uint8_t { kCont = 1, kShifted = 2, kHiragana = 4 };

// The CEs of one text as the key builder classifies them: p1 permuted for regular CEs,
// variable CEs marked shifted (those that the key drops are not kept).
class CEBuffer {
public:
    CEBuffer() : ces_(inlineCEs_), flags_(inlineFlags_), length_(0), capacity_(kInline) {}
    ~CEBuffer() {
        if (ces_ != inlineCEs_) uprv_free(ces_);
        if (flags_ != inlineFlags_) uprv_free(flags_);
    }
    CEBuffer(const CEBuffer&) = delete;
    CEBuffer& operator=(const CEBuffer&) = delete;

    // False when the buffer cannot grow (the comparison then rests on what it holds).
    bool push(uint32_t ce, uint8_t flags) {
        if (length_ == capacity_ && !grow()) return false;
        ces_[length_] = ce;
        flags_[length_++] = flags;
        return true;
    }
    int32_t length() const { return length_; }
    uint32_t ce(int32_t i) const { return ces_[i]; }
    uint8_t flags(int32_t i) const { return flags_[i]; }

private:
    static const int32_t kInline = 512;
    bool grow() {
        int32_t cap = 2 * capacity_;
        uint32_t* c = (uint32_t*)uprv_malloc((size_t)cap * sizeof(uint32_t));
        uint8_t* f = (uint8_t*)uprv_malloc((size_t)cap);
        if (c == nullptr || f == nullptr) {
            uprv_free(c);
            uprv_free(f);
            return false;
        }
        memcpy(c, ces_, (size_t)length_ * sizeof(uint32_t));
        memcpy(f, flags_, (size_t)length_);
        if (ces_ != inlineCEs_) uprv_free(ces_);
        if (flags_ != inlineFlags_) uprv_free(flags_);
        ces_ = c;
        flags_ = f;
        capacity_ = cap;
        return true;
    }

    uint32_t* ces_;
    uint8_t* flags_;
    int32_t length_, capacity_;
    uint32_t inlineCEs_[kInline];
    uint8_t inlineFlags_[kInline];
};

struct Settings {
    bool compareSec, compareTer, compareQuad, compareIdent, doCase, french, shifted, hiragana;
    uint32_t varTop;
    const uint8_t* perm;
};

Settings settingsOf(const UCollator* coll) {
    Settings s;
    s.compareSec = coll->strength >= COLL_SECONDARY;
    s.compareTer = coll->strength >= COLL_TERTIARY;
    s.compareQuad = coll->strength >= COLL_QUATERNARY;
    s.compareIdent = coll->strength == COLL_IDENTICAL;
    s.doCase = coll->caseLevel == COLL_ON;
    s.french = coll->frenchCollation == COLL_ON && s.compareSec;
    s.shifted = coll->alternateHandling == COLL_SHIFTED;
    s.hiragana = coll->hiraQ == COLL_ON && s.compareQuad;
    s.varTop = coll->variableTopValue;
    s.perm = coll->leadBytePermutationTable;
    return s;
}

// One text during the primary pass: fetches CEs, buffers them and hands out primary bytes.
struct Side {
    collIterate it;
    CEBuffer buf;
    bool wasShifted = false;
    bool ended = false;
    int32_t pending[2];
    int32_t pendingCount = 0, pendingAt = 0;
};

// The next primary byte of the key's primary level, or -1 at its end.
int32_t nextPrimaryByte(const UCollator* coll, const Settings& st, Side& side, UErrorCode* status) {
    while (side.pendingAt == side.pendingCount) {
        if (side.ended) return -1;
        uint32_t ce = ucol_getNextCE(coll, &side.it, status);
        if (ce == UCOL_NO_MORE_CES || U_FAILURE(*status)) {
            side.ended = true;
            return -1;
        }
        if (ce == 0) continue;
        bool cont = isContinuation(ce);
        uint32_t rawP1 = ce >> 24, p1 = rawP1;
        if (!cont && st.perm != nullptr && rawP1 != 0) {
            p1 = st.perm[rawP1];
            ce = (ce & 0x00FFFFFFu) | (p1 << 24);
        }
        uint8_t flags = cont ? kCont : 0;
        if ((side.it.flags & UCOL_WAS_HIRAGANA) != 0) flags |= kHiragana;
        uint32_t rawPrimary = (rawP1 << 8) | ((ce >> 16) & 0xFF);
        if (st.shifted && ((!cont && rawPrimary <= st.varTop && rawP1 > kMergePrimaryLead) ||
                           (cont && side.wasShifted) || (side.wasShifted && p1 == 0))) {
            if (p1 == 0) continue;
            side.wasShifted = true;
            if (!side.buf.push(ce, flags | kShifted)) side.ended = true;
            continue;
        }
        side.wasShifted = false;
        if (!side.buf.push(ce, flags)) {
            side.ended = true;
            return -1;
        }
        side.pendingAt = side.pendingCount = 0;
        if (p1 != 0) {
            side.pending[side.pendingCount++] = (int32_t)p1;
            uint32_t p2 = (ce >> 16) & 0xFF;
            if (p2 != 0) side.pending[side.pendingCount++] = (int32_t)p2;
        }
    }
    return side.pending[side.pendingAt++];
}

// A forward walk over the buffered CEs producing one level's bytes; -1 at the end.
template <typename F>
int32_t compareStreams(F next, const CEBuffer& a, const CEBuffer& b) {
    int32_t i = 0, j = 0;
    for (;;) {
        int32_t x = next(a, i), y = next(b, j);
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}

int32_t nextSecondary(const CEBuffer& b, int32_t& i) {
    while (i < b.length()) {
        int32_t k = i++;
        if (b.flags(k) & kShifted) continue;
        uint32_t s = (b.ce(k) >> 8) & 0xFF;
        if (s != 0) return (int32_t)s;
    }
    return -1;
}

// French secondaries: the runs (a regular CE and its continuations) from the last to the
// first, each run forwards.
struct FrenchCursor {
    const CEBuffer& b;
    int32_t runStart, pos, runEnd;
    explicit FrenchCursor(const CEBuffer& buf) : b(buf), runStart(buf.length()), pos(0), runEnd(0) {}
    int32_t next() {
        for (;;) {
            while (pos < runEnd) {
                int32_t k = pos++;
                if (b.flags(k) & kShifted) continue;
                uint32_t s = (b.ce(k) >> 8) & 0xFF;
                if (s != 0) return (int32_t)s;
            }
            if (runStart == 0) return -1;
            runEnd = runStart;
            // A run starts at a regular CE that the key keeps; shifted CEs belong to none.
            do {
                --runStart;
            } while (runStart > 0 && (b.flags(runStart) & (kCont | kShifted)) != 0);
            pos = runStart;
        }
    }
};

int32_t compareFrench(const CEBuffer& a, const CEBuffer& b) {
    FrenchCursor x(a), y(b);
    for (;;) {
        int32_t p = x.next(), q = y.next();
        if (p != q) return p < q ? -1 : 1;
        if (p < 0) return 0;
    }
}

// The case level exactly as the key packs it: seven bits a byte behind a set top bit.
void caseBytes(const UCollator* coll, const Settings& st, const CEBuffer& b, orv::UnicodeString& out) {
    int32_t shift = 0;
    UChar current = 0;
    bool have = false;
    for (int32_t k = 0; k < b.length(); ++k) {
        uint8_t f = b.flags(k);
        if (f & (kShifted | kCont)) continue;
        uint32_t ce = b.ce(k);
        uint32_t ter = ce & 0xFF;
        if (ter == 0 || ((ce >> 24) == 0 && !st.compareSec)) continue;
        uint32_t caseBits = ter & 0xC0;
        int bits[2], n;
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
            if (shift == 0) {
                if (have) out.append(current);
                current = 0x80;
                have = true;
                shift = 7;
            }
            --shift;
            if (bits[i]) current |= (UChar)(1 << shift);
        }
    }
    if (have) out.append(current);
}

int32_t compareIdenticalLevel(const orv::UnicodeString& a, const orv::UnicodeString& b) {
    int8_t r = a.compareCodePointOrder(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The general path over [s, s + sLen) and [t, t + tLen).
int32_t compareRegular(const UCollator* coll, const UChar* s, int32_t sLen, const UChar* t, int32_t tLen,
                       UErrorCode* status) {
    Settings st = settingsOf(coll);
    // At identical strength the key iterates the NFD text; so must the comparison.
    orv::UnicodeString sNFD, tNFD;
    if (st.compareIdent) {
        const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(*status);
        if (U_FAILURE(*status)) return 0;
        nfd->normalize(orv::UnicodeString(FALSE, s, sLen), sNFD, *status);
        nfd->normalize(orv::UnicodeString(FALSE, t, tLen), tNFD, *status);
        if (U_FAILURE(*status)) return 0;
        s = sNFD.getBuffer();
        sLen = sNFD.length();
        t = tNFD.getBuffer();
        tLen = tNFD.length();
    }
    Side a, b;
    uprv_init_collIterate(coll, s, sLen, &a.it, status);
    uprv_init_collIterate(coll, t, tLen, &b.it, status);
    if (U_FAILURE(*status)) return 0;
    if (st.compareIdent) {
        a.it.flags &= (uint8_t)~UCOL_ITER_NORM;
        b.it.flags &= (uint8_t)~UCOL_ITER_NORM;
    }
    int32_t result = 0;
    for (;;) {
        int32_t x = nextPrimaryByte(coll, st, a, status), y = nextPrimaryByte(coll, st, b, status);
        if (x != y) {
            result = x < y ? -1 : 1;
            break;
        }
        if (x < 0) break;
    }
    if (result == 0 && U_SUCCESS(*status)) {
        do {
            if (st.compareSec) {
                result = st.french ? compareFrench(a.buf, b.buf) : compareStreams(nextSecondary, a.buf, b.buf);
                if (result != 0) break;
            }
            if (st.doCase) {
                orv::UnicodeString ca, cb;
                caseBytes(coll, st, a.buf, ca);
                caseBytes(coll, st, b.buf, cb);
                int8_t r = ca.compare(cb);
                result = r < 0 ? -1 : r > 0 ? 1 : 0;
                if (result != 0) break;
            }
            if (st.compareTer) {
                uint8_t mask = coll->tertiaryMask, sw = st.doCase ? 0 : coll->caseSwitch;
                auto nextTertiary = [mask, sw](const CEBuffer& buf, int32_t& i) -> int32_t {
                    while (i < buf.length()) {
                        int32_t k = i++;
                        uint8_t f = buf.flags(k);
                        if (f & kShifted) continue;
                        uint32_t ter = buf.ce(k) & 0xFF;
                        ter = (f & kCont) ? (ter & 0x3F) : (ter ^ sw);
                        ter &= mask;
                        if (ter != 0) return (int32_t)ter;
                    }
                    return -1;
                };
                result = compareStreams(nextTertiary, a.buf, b.buf);
                if (result != 0) break;
            }
            if (st.compareQuad) {
                // Shifted CEs give their primary bytes; other regular CEs the common weight (or
                // the lower Hiragana mark), above every shifted byte.
                bool hira = st.hiragana;
                auto nextQuad = [hira](const CEBuffer& buf, int32_t& i) -> int32_t {
                    // i counts CEs twice over: even = first byte, odd = second byte pending.
                    while ((i >> 1) < buf.length()) {
                        int32_t k = i >> 1;
                        uint8_t f = buf.flags(k);
                        uint32_t ce = buf.ce(k);
                        if (f & kShifted) {
                            if ((i & 1) == 0) {
                                ++i;
                                return (int32_t)(ce >> 24);
                            }
                            i += 1;
                            uint32_t p2 = (ce >> 16) & 0xFF;
                            if (p2 != 0) return (int32_t)p2;
                            continue;
                        }
                        i = (k + 1) << 1;
                        if (f & kCont) continue;
                        return (hira && (f & kHiragana)) ? 0x100 : 0x101;
                    }
                    return -1;
                };
                result = compareStreams(nextQuad, a.buf, b.buf);
                if (result != 0) break;
            }
            if (st.compareIdent) result = compareIdenticalLevel(sNFD, tNFD);
        } while (false);
    }
    uprv_free_collIterate_buffers(&a.it);
    uprv_free_collIterate_buffers(&b.it);
    return result;
}

// Where the comparison may restart after an identical prefix of n units: the first unequal unit
// (if either string has one there) must not continue a contraction or a combining sequence.
int32_t safePrefix(const UCollator* coll, const UChar* s, int32_t sLen, const UChar* t, int32_t tLen, int32_t n) {
    if (n == 0) return 0;
    bool sUnsafe = n < sLen && ucol_unsafeCP(s[n], coll);
    bool tUnsafe = n < tLen && ucol_unsafeCP(t[n], coll);
    if (sUnsafe || tUnsafe) {
        do {
            --n;
        } while (n > 0 && ucol_unsafeCP(s[n], coll));
    }
    return n;
}

inline int32_t compareTexts(const UCollator* coll, const UChar* s, int32_t sLen, const UChar* t, int32_t tLen,
                     UErrorCode* status) {
    if (coll->latinOneUse && (sLen == 0 || s[0] < 0x100) &&
        (tLen == 0 || t[0] < 0x100)) {
        int32_t r = compareLatinOne(coll, s, sLen, t, tLen);
        if (r != kHandOver) return r;
    }
    return compareRegular(coll, s, sLen, t, tLen, status);
}

// The general path for ucol_strcoll, which reports nothing; kept out of line so that the fast
// paths before it stay small.
__attribute__((noinline)) int32_t compareRegularNoStatus(const UCollator* coll, const UChar* s, int32_t sLen,
                                                         const UChar* t, int32_t tLen) {
    UErrorCode status = U_OK;
    return compareRegular(coll, s, sLen, t, tLen, &status);
}

// Reads the whole text of an iterator from its start.
bool readIterator(UCharIterator* iter, orv::UnicodeString& out) {
    iter->move(iter, 0, UITER_START);
    for (;;) {
        UChar32 c = iter->next(iter);
        if (c < 0) break;
        out.append((UChar)c);
    }
    return !out.isBogus();
}

/* ---- the incremental key ---------------------------------------------------------------------- */

// Level codes of the incremental key's state word 1.
enum { kLevelPrimary = 0, kLevelSecondary = 1, kLevelCase = 2, kLevelTertiary = 3, kLevelQuaternary = 4,
       kLevelIdentical = 6, kLevelDone = 7 };
const uint32_t kStarted = 0x80000000u;

// A byte buffer on the heap (the incremental key is built in one piece and handed out in parts).
class ByteBuffer {
public:
    ~ByteBuffer() { uprv_free(p_); }
    bool append(uint8_t b) {
        if (len_ == cap_) {
            int32_t cap = cap_ < 256 ? 256 : 2 * cap_;
            uint8_t* np = (uint8_t*)uprv_realloc(p_, (size_t)cap);
            if (np == nullptr) return false;
            p_ = np;
            cap_ = cap;
        }
        p_[len_++] = b;
        return true;
    }
    int32_t length() const { return len_; }
    const uint8_t* data() const { return p_; }

private:
    uint8_t* p_ = nullptr;
    int32_t len_ = 0, cap_ = 0;
};

// The uncompressed key of `text`: each level's bytes as the comparison streams them, the levels
// behind 0x01, then 0x00. `levelStart[level]` is where each level begins (-1 when absent).
bool uncompressedKey(const UCollator* coll, const orv::UnicodeString& text, ByteBuffer& out,
                     int32_t levelStart[8], UErrorCode* status) {
    Settings st = settingsOf(coll);
    for (int32_t i = 0; i < 8; ++i) levelStart[i] = -1;
    orv::UnicodeString nfdText;
    const orv::UnicodeString* src = &text;
    if (st.compareIdent) {
        const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(*status);
        if (U_FAILURE(*status)) return false;
        nfd->normalize(text, nfdText, *status);
        if (U_FAILURE(*status)) return false;
        src = &nfdText;
    }
    Side side;
    uprv_init_collIterate(coll, src->getBuffer(), src->length(), &side.it, status);
    if (U_FAILURE(*status)) return false;
    if (st.compareIdent) side.it.flags &= (uint8_t)~UCOL_ITER_NORM;
    bool ok = true;
    levelStart[kLevelPrimary] = 0;
    for (int32_t b; (b = nextPrimaryByte(coll, st, side, status)) >= 0;) ok = ok && out.append((uint8_t)b);
    uprv_free_collIterate_buffers(&side.it);
    if (U_FAILURE(*status) || !ok) return false;
    const CEBuffer& buf = side.buf;
    auto separator = [&](int32_t level) {
        ok = ok && out.append(0x01);
        levelStart[level] = out.length();
    };
    if (st.compareSec) {
        separator(kLevelSecondary);
        if (st.french) {
            FrenchCursor f(buf);
            for (int32_t b; (b = f.next()) >= 0;) ok = ok && out.append((uint8_t)b);
        } else {
            int32_t i = 0;
            for (int32_t b; (b = nextSecondary(buf, i)) >= 0;) ok = ok && out.append((uint8_t)b);
        }
    }
    if (st.doCase) {
        separator(kLevelCase);
        orv::UnicodeString bytes;
        caseBytes(coll, st, buf, bytes);
        for (int32_t i = 0; i < bytes.length(); ++i) ok = ok && out.append((uint8_t)bytes.charAt(i));
    }
    if (st.compareTer) {
        separator(kLevelTertiary);
        uint8_t sw = st.doCase ? 0 : coll->caseSwitch;
        for (int32_t k = 0; k < buf.length(); ++k) {
            uint8_t f = buf.flags(k);
            if (f & kShifted) continue;
            uint32_t ter = buf.ce(k) & 0xFF;
            ter = ((f & kCont) ? (ter & 0x3F) : (ter ^ sw)) & coll->tertiaryMask;
            if (ter != 0) ok = ok && out.append((uint8_t)ter);
        }
    }
    if (st.compareQuad) {
        separator(kLevelQuaternary);
        for (int32_t k = 0; k < buf.length(); ++k) {
            uint8_t f = buf.flags(k);
            uint32_t ce = buf.ce(k);
            if (f & kShifted) {
                ok = ok && out.append((uint8_t)(ce >> 24));
                if (((ce >> 16) & 0xFF) != 0) ok = ok && out.append((uint8_t)(ce >> 16));
            } else if (!(f & kCont)) {
                ok = ok && out.append((st.hiragana && (f & kHiragana)) ? 0xFE : 0xFF);
            }
        }
    }
    if (st.compareIdent) {
        separator(kLevelIdentical);
        uint8_t run[4 * 64];
        for (int32_t i = 0, prev = 0; i < src->length();) {
            // One code point at a time keeps the anchor rule of the whole run.
            UChar32 c = src->char32At(i);
            int32_t n = u_writeIdenticalLevelRunTwoChars(prev, c, run);
            for (int32_t j = 0; j < n; ++j) ok = ok && out.append(run[j]);
            prev = c;
            i += U16_LENGTH(c);
        }
    }
    levelStart[kLevelDone] = out.length();
    ok = ok && out.append(0x00);
    if (!ok) *status = U_ERR_MEMORY_ALLOCATION;
    return ok;
}

}  // namespace

ORV_CAPI int32_t ucol_nextSortKeyPart(const UCollator* coll, UCharIterator* iter, uint32_t state[2], uint8_t* dest,
                                      int32_t count, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return 0;
    if (coll == nullptr || iter == nullptr || state == nullptr || count < 0 || (dest == nullptr && count > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (count == 0) return 0;
    bool fresh = state[0] == 0 && state[1] == 0;
    uint32_t level = state[1] & 7;
    if (!fresh && ((state[1] & ~(kStarted | 7u)) != 0 || (state[1] & kStarted) == 0 || level == 5 ||
                   state[0] > 0x7FFFFFFFu)) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    if (!fresh && level == kLevelDone) {
        memset(dest, 0, (size_t)count);
        return 0;
    }
    orv::UnicodeString text;
    if (!readIterator(iter, text)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    ByteBuffer key;
    int32_t levelStart[8];
    if (!uncompressedKey(coll, text, key, levelStart, status)) return 0;
    int32_t offset = (int32_t)state[0];
    // The offset must lie in the level the state names (its bytes and the separator after them).
    int32_t levelEnd = key.length();
    for (uint32_t l = level + 1; l < kLevelDone; ++l) {
        if (levelStart[l] >= 0) {
            levelEnd = levelStart[l];
            break;
        }
    }
    if (levelStart[level] < 0 || offset < levelStart[level] || offset >= levelEnd) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return 0;
    }
    int32_t n = key.length() - offset < count ? key.length() - offset : count;
    memcpy(dest, key.data() + offset, (size_t)n);
    if (n < count) memset(dest + n, 0, (size_t)(count - n));
    offset += n;
    uint32_t next = kLevelDone;
    if (offset < key.length()) {
        for (uint32_t l = 0; l < kLevelDone; ++l) {
            if (levelStart[l] >= 0 && levelStart[l] <= offset) next = l;
        }
    }
    state[0] = (uint32_t)offset;
    state[1] = kStarted | next;
    return n;
}

namespace {

// ucol_strcoll past its first-unit test.
__attribute__((noinline)) UCollationResult strcollGeneral(const UCollator* coll, const UChar* source,
                                                          int32_t sourceLength, const UChar* target,
                                                          int32_t targetLength) {
    if (coll == nullptr || source == nullptr || target == nullptr || sourceLength < -1 || targetLength < -1) {
        return COLL_EQUAL;
    }
    if (source == target && sourceLength == targetLength) return COLL_EQUAL;
    // Past the identical prefix, the units at n (both present) decide by their lead primary
    // bytes when both are Latin-1 and, behind a prefix, safe; kHandOver otherwise.
    auto byLeads = [coll, source, target](int32_t n) -> int32_t {
        UChar c = source[n], d = target[n];
        if (!coll->latinOneUse || (c | d) >= 0x100) return kHandOver;
        if (n > 0 && (ucol_unsafeCP(c, coll) || ucol_unsafeCP(d, coll))) return kHandOver;
        int32_t a = (int32_t)latinOneLead(coll, c), b = (int32_t)latinOneLead(coll, d);
        return a != b && a != 0 && b != 0 ? (a > b) - (a < b) : (int32_t)kHandOver;
    };
    int32_t n = 0;
    if (sourceLength >= 0 && targetLength >= 0) {
        int32_t common = sourceLength < targetLength ? sourceLength : targetLength;
        while (n < common && source[n] == target[n]) ++n;
        if (n == sourceLength && n == targetLength) return COLL_EQUAL;
        if (n < common) {
            int32_t r = byLeads(n);
            if (r != kHandOver) return (UCollationResult)r;
        }
    } else {
        for (;;) {
            bool sEnd = sourceLength >= 0 ? n >= sourceLength : source[n] == 0;
            bool tEnd = targetLength >= 0 ? n >= targetLength : target[n] == 0;
            if (sEnd && tEnd) return COLL_EQUAL;
            if (sEnd || tEnd) break;
            if (source[n] != target[n]) {
                int32_t r = byLeads(n);
                if (r != kHandOver) return (UCollationResult)r;
                break;
            }
            ++n;
        }
        if (sourceLength < 0) sourceLength = n + u_strlen(source + n);
        if (targetLength < 0) targetLength = n + u_strlen(target + n);
    }
    // Mostly the prefix ends before safe units and stays; safePrefix backs it up otherwise.
    if (n > 0 && !((n == sourceLength || !ucol_unsafeCP(source[n], coll)) &&
                   (n == targetLength || !ucol_unsafeCP(target[n], coll)))) {
        n = safePrefix(coll, source, sourceLength, target, targetLength, n);
    }
    source += n;
    target += n;
    sourceLength -= n;
    targetLength -= n;
    if (coll->latinOneUse && (sourceLength == 0 || source[0] < 0x100) && (targetLength == 0 || target[0] < 0x100)) {
        int32_t r = compareLatinOne(coll, source, sourceLength, target, targetLength);
        if (r != kHandOver) return (UCollationResult)r;
    }
    return (UCollationResult)compareRegularNoStatus(coll, source, sourceLength, target, targetLength);
}

}  // namespace

ORV_CAPI UCollationResult ucol_strcoll(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                       const UChar* target, int32_t targetLength) {
    // Most pairs differ in the first primary byte of their first units; that decides at once,
    // without a call, a prefix scan or a branch on the result. (Both lengths are at least 1 when
    // neither length less one is negative; NUL-terminated texts take the general entry.)
    if (coll != nullptr && source != nullptr && target != nullptr && coll->latinOneUse &&
        (int32_t)(((uint32_t)sourceLength - 1u) | ((uint32_t)targetLength - 1u)) >= 0) {
        UChar c = source[0], d = target[0];
        if ((c | d) < 0x100) {  // equal units have equal leads
            int32_t a = (int32_t)latinOneLead(coll, c), b = (int32_t)latinOneLead(coll, d);
            if (a != b && a != 0 && b != 0) return (UCollationResult)((a > b) - (a < b));
        }
    }
    return strcollGeneral(coll, source, sourceLength, target, targetLength);
}

ORV_CAPI UCollationResult ucol_strcollIter(const UCollator* coll, UCharIterator* sIter, UCharIterator* tIter,
                                           UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return COLL_EQUAL;
    if (coll == nullptr || sIter == nullptr || tIter == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return COLL_EQUAL;
    }
    if (sIter == tIter) return COLL_EQUAL;
    orv::UnicodeString s, t;
    if (!readIterator(sIter, s) || !readIterator(tIter, t)) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return COLL_EQUAL;
    }
    int32_t n = 0, sLen = s.length(), tLen = t.length();
    const UChar* sp = s.getBuffer();
    const UChar* tp = t.getBuffer();
    while (n < sLen && n < tLen && sp[n] == tp[n]) ++n;
    if (n == sLen && n == tLen) return COLL_EQUAL;
    n = safePrefix(coll, sp, sLen, tp, tLen, n);
    UErrorCode local = U_OK;
    int32_t r = compareTexts(coll, sp + n, sLen - n, tp + n, tLen - n, &local);
    if (U_FAILURE(local)) {
        *status = local;
        return COLL_EQUAL;
    }
    return (UCollationResult)r;
}

ORV_CAPI UCollationResult ucol_strcollUTF8(const UCollator* coll, const char* source, int32_t sourceLength,
                                           const char* target, int32_t targetLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return COLL_EQUAL;
    if (coll == nullptr || sourceLength < -1 || targetLength < -1 || (source == nullptr && sourceLength != 0) ||
        (target == nullptr && targetLength != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return COLL_EQUAL;
    }
    // ASCII bytes are their own units, so the first-unit lead test applies to them unchanged
    // (a NUL byte may end a NUL-terminated text: it never decides here).
    if (coll->latinOneUse && sourceLength != 0 && targetLength != 0) {
        uint8_t c = (uint8_t)source[0], d = (uint8_t)target[0];
        if ((c | d) < 0x80 && c != 0 && d != 0) {
            int32_t a = (int32_t)latinOneLead(coll, c), b = (int32_t)latinOneLead(coll, d);
            if (a != b && a != 0 && b != 0) return (UCollationResult)((a > b) - (a < b));
        }
    }
    UCharIterator s, t;
    uiter_setUTF8(&s, source, sourceLength);
    uiter_setUTF8(&t, target, targetLength);
    return ucol_strcollIter(coll, &s, &t, status);
}

ORV_CAPI UBool ucol_greater(const UCollator* coll, const UChar* source, int32_t sourceLength,
                            const UChar* target, int32_t targetLength) {
    return ucol_strcoll(coll, source, sourceLength, target, targetLength) == COLL_GREATER;
}

ORV_CAPI UBool ucol_greaterOrEqual(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                   const UChar* target, int32_t targetLength) {
    return ucol_strcoll(coll, source, sourceLength, target, targetLength) != COLL_LESS;
}

ORV_CAPI UBool ucol_equal(const UCollator* coll, const UChar* source, int32_t sourceLength,
                          const UChar* target, int32_t targetLength) {
    return ucol_strcoll(coll, source, sourceLength, target, targetLength) == COLL_EQUAL;
}
