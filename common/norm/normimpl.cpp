// The normalisation algorithms over one generated data set (see normimpl.h for the word layout).
//
// Every operation is a scan with a fast path and a segment path. The fast path skips code units
// below the set's minimum for the mode (they are starters that need nothing and have a boundary
// before them) eight at a time while they are Latin-1, then looks up each remaining code point's
// word. When the scan meets a code point that needs work, it backs up to the last boundary, and
// the segment from there to the next boundary is decomposed into code points with their classes
// (inserted in canonical order), recomposed for the composing modes, and written out. Segments
// are independent of each other by the definition of a boundary, so the result equals the
// normalisation of the whole text.
#include "normimpl.h"

#include <cstring>

#include "cmemory.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

namespace hangul {

int32_t decompose(UChar32 c, UChar dest[3]) {
    int32_t s = c - kSBase;
    dest[0] = (UChar)(kLBase + s / kNCount);
    dest[1] = (UChar)(kVBase + (s % kNCount) / kTCount);
    int32_t t = s % kTCount;
    if (t == 0) return 2;
    dest[2] = (UChar)(kTBase + t);
    return 3;
}

int32_t decomposeRaw(UChar32 c, UChar dest[2]) {
    int32_t t = (c - kSBase) % kTCount;
    if (t == 0) {
        UChar three[3];
        decompose(c, three);
        dest[0] = three[0];
        dest[1] = three[1];
        return 2;
    }
    dest[0] = (UChar)(c - t);
    dest[1] = (UChar)(kTBase + t);
    return 2;
}

}  // namespace hangul

namespace {

// Skips code units below min. Units below min are never surrogates (every set's minimum is
// below U+D800), so each is a whole code point. The eight-unit step exists for Latin-1 text,
// which makes up most already-normalised input and is then scanned at memory speed.
inline const UChar* skipBelow(const UChar* p, const UChar* limit, UChar32 min) {
    if (min >= 0x100) {
        while (limit - p >= 8) {
            uint64_t a, b;
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + 4, 8);
            if (((a | b) & 0xFF00FF00FF00FF00ull) != 0) break;
            p += 8;
        }
    }
    while (p < limit && *p < min) ++p;
    return p;
}

inline UChar32 nextCodePoint(const UChar*& p, const UChar* limit) {
    UChar32 c = *p++;
    if (U16_IS_LEAD(c) && p != limit && U16_IS_TRAIL(*p)) c = U16_GET_SUPPLEMENTARY(c, *p++);
    return c;
}

inline UChar32 previousCodePoint(const UChar* start, const UChar*& p) {
    UChar32 c = *--p;
    if (U16_IS_TRAIL(c) && p != start && U16_IS_LEAD(p[-1])) c = U16_GET_SUPPLEMENTARY(*--p, c);
    return c;
}

inline UChar32 minimumFor(const NormData& d, NormMode mode) {
    return mode == NORM_COMPOSE || mode == NORM_COMPOSE_CONTIGUOUS ? d.minCompNoMaybe : d.minDecompNo;
}

}  // namespace

// The output of a normalisation, written straight into the destination string's buffer: going
// through UnicodeString::append for every segment cost a quarter of the time of text that needs
// work.
class NormOutput {
public:
    NormOutput(UnicodeString& dest, int32_t expected) : dest_(dest) {
        length_ = dest.length();
        buffer_ = dest.getBuffer(length_ + expected + 16);
        capacity_ = buffer_ != nullptr ? dest.getCapacity() : 0;
    }
    ~NormOutput() {
        if (buffer_ != nullptr) dest_.releaseBuffer(length_);
    }
    NormOutput(const NormOutput&) = delete;
    NormOutput& operator=(const NormOutput&) = delete;

    bool ok() const { return buffer_ != nullptr; }
    /** Room for n more units at the end, or NULL when memory ran out. */
    UChar* reserve(int32_t n) {
        if (buffer_ == nullptr) return nullptr;
        if (n > capacity_ - length_) {
            if (n > 0x3FFFFFFF - length_) return fail();
            dest_.releaseBuffer(length_);
            int32_t want = length_ + n;
            buffer_ = dest_.getBuffer(want > 0x1FFFFFFF ? want : (want > capacity_ * 2 ? want : capacity_ * 2));
            if (buffer_ == nullptr) return nullptr;
            capacity_ = dest_.getCapacity();
        }
        return buffer_ + length_;
    }
    void advance(int32_t n) { length_ += n; }
    bool append(const UChar* s, int32_t n) {
        UChar* p = reserve(n);
        if (p == nullptr) return false;
        std::memcpy(p, s, sizeof(UChar) * (size_t)n);
        length_ += n;
        return true;
    }

private:
    UChar* fail() {
        dest_.releaseBuffer(length_);
        dest_.setToBogus();
        buffer_ = nullptr;
        return nullptr;
    }

    UnicodeString& dest_;
    UChar* buffer_;
    int32_t length_;
    int32_t capacity_;
};

extern const Normalizer2Impl gNormImplNfc(gNormDataNfc);
extern const Normalizer2Impl gNormImplNfkc(gNormDataNfkc);
extern const Normalizer2Impl gNormImplNfkcCf(gNormDataNfkcCf);

// ---- segments ---------------------------------------------------------------------------------

NormSegment::~NormSegment() {
    if (cps_ != inlineCps_) {
        uprv_free(cps_);
        uprv_free(ccs_);
    }
}

bool NormSegment::grow() {
    if (capacity_ > 0x3FFFFFFF / 2) return false;
    int32_t capacity = capacity_ * 2;
    UChar32* cps = static_cast<UChar32*>(uprv_malloc(sizeof(UChar32) * (size_t)capacity));
    uint8_t* ccs = static_cast<uint8_t*>(uprv_malloc((size_t)capacity));
    if (cps == nullptr || ccs == nullptr) {
        uprv_free(cps);
        uprv_free(ccs);
        return false;
    }
    std::memcpy(cps, cps_, sizeof(UChar32) * (size_t)length_);
    std::memcpy(ccs, ccs_, (size_t)length_);
    if (cps_ != inlineCps_) {
        uprv_free(cps_);
        uprv_free(ccs_);
    }
    cps_ = cps;
    ccs_ = ccs;
    capacity_ = capacity;
    return true;
}

bool NormSegment::insert(UChar32 c, uint8_t cc) {
    if (length_ == capacity_ && !grow()) return false;
    int32_t i = length_;
    // A class above cc is never 0, so this never moves c before a starter.
    if (cc != 0) {
        while (i > 0 && ccs_[i - 1] > cc) --i;
    }
    if (i < length_) {
        std::memmove(cps_ + i + 1, cps_ + i, sizeof(UChar32) * (size_t)(length_ - i));
        std::memmove(ccs_ + i + 1, ccs_ + i, (size_t)(length_ - i));
    }
    cps_[i] = c;
    ccs_[i] = cc;
    ++length_;
    return true;
}

void NormSegment::compose(const Normalizer2Impl& impl, bool contiguous) {
    if (length_ == 0) return;
    // The last starter written, and the class of the last code point written. A starter is
    // always the last one written while lastCC is 0, so lastCC == 0 means "adjacent".
    int32_t starter = ccs_[0] == 0 ? 0 : -1;
    uint8_t lastCC = ccs_[0];
    int32_t w = 1;
    for (int32_t r = 1; r < length_; ++r) {
        UChar32 c = cps_[r];
        uint8_t cc = ccs_[r];
        if (starter >= 0 && (lastCC == 0 || (!contiguous && lastCC < cc))) {
            UChar32 composite = impl.composePair(cps_[starter], c);
            if (composite >= 0) {
                cps_[starter] = composite;
                continue;
            }
        }
        if (cc == 0) starter = w;
        lastCC = cc;
        cps_[w] = c;
        ccs_[w] = cc;
        ++w;
    }
    length_ = w;
}

bool NormSegment::appendTo(NormOutput& out) const {
    UChar* p = out.reserve(2 * length_);
    if (p == nullptr) return false;
    int32_t n = 0;
    for (int32_t i = 0; i < length_; ++i) U16_APPEND_UNSAFE(p, n, cps_[i]);
    out.advance(n);
    return true;
}

bool NormSegment::equals(const UChar* s, int32_t length) const {
    int32_t j = 0;
    for (int32_t i = 0; i < length_; ++i) {
        UChar32 c = cps_[i];
        if (c <= 0xFFFF) {
            if (j >= length || s[j] != c) return false;
            ++j;
        } else {
            if (j + 1 >= length || s[j] != U16_LEAD(c) || s[j + 1] != U16_TRAIL(c)) return false;
            j += 2;
        }
    }
    return j == length;
}

// ---- per code point ---------------------------------------------------------------------------

const UChar* Normalizer2Impl::getMapping(UChar32 c, UChar buffer[4], int32_t& length) const {
    uint32_t w = word(c);
    if ((w & NORM_HAS_MAPPING) == 0) return nullptr;
    if (hangul::isSyllable(c)) {
        length = hangul::decompose(c, buffer);
        return buffer;
    }
    const NormRecord* r = record(w);
    if (r == nullptr) return nullptr;
    length = r->mappingLength;
    return gNormStrings + r->mapping;
}

const UChar* Normalizer2Impl::getRawMapping(UChar32 c, UChar buffer[4], int32_t& length) const {
    uint32_t w = word(c);
    if ((w & NORM_HAS_MAPPING) == 0) return nullptr;
    if (hangul::isSyllable(c)) {
        length = hangul::decomposeRaw(c, buffer);
        return buffer;
    }
    const NormRecord* r = record(w);
    if (r == nullptr) return nullptr;
    length = r->rawLength;
    return gNormStrings + r->raw;
}

UChar32 Normalizer2Impl::composePair(UChar32 a, UChar32 b) const {
    if (hangul::isL(a)) {
        if (!hangul::isV(b)) return U_SENTINEL;
        return hangul::kSBase + ((a - hangul::kLBase) * hangul::kVCount + (b - hangul::kVBase)) * hangul::kTCount;
    }
    if (hangul::isLV(a)) return hangul::isT(b) ? a + (b - hangul::kTBase) : U_SENTINEL;
    uint32_t w = word(a);
    if ((w & NORM_COMBINES_FORWARD) == 0) return U_SENTINEL;
    const NormRecord* r = record(w);
    if (r == nullptr) return U_SENTINEL;
    const uint32_t* second = gNormComposeSecond + r->compose;
    for (int32_t i = 0; i < r->composeLength; ++i) {
        if (second[i] >= (uint32_t)b) {
            return second[i] == (uint32_t)b ? (UChar32)gNormComposeResult[r->compose + i] : U_SENTINEL;
        }
    }
    return U_SENTINEL;
}

uint16_t Normalizer2Impl::getFCD16(UChar32 c) const {
    if (isCanonical()) return unorm_fcd16FromTable(c);
    UChar buffer[4];
    int32_t length = 0;
    const UChar* m = getMapping(c, buffer, length);
    if (m == nullptr) {
        uint16_t cc = getCC(c);
        return (uint16_t)(cc << 8 | cc);
    }
    if (length == 0) return 0;
    UChar32 first, last;
    int32_t i = 0;
    U16_NEXT(m, i, length, first);
    i = length;
    U16_PREV(m, 0, i, last);
    return (uint16_t)(getCC(first) << 8 | getCC(last));
}

bool Normalizer2Impl::boundaryBeforeWord(uint32_t w, NormMode mode) const {
    if (mode == NORM_COMPOSE || mode == NORM_COMPOSE_CONTIGUOUS) return (w & NORM_NO_COMP_BOUNDARY_BEFORE) == 0;
    return (w & NORM_LEAD_NONSTARTER) == 0;
}

bool Normalizer2Impl::hasBoundaryBefore(UChar32 c, NormMode mode) const {
    return boundaryBeforeWord(word(c), mode);
}

bool Normalizer2Impl::hasBoundaryAfter(UChar32 c, NormMode mode) const {
    uint32_t w = word(c);
    switch (mode) {
    case NORM_COMPOSE:
    case NORM_COMPOSE_CONTIGUOUS:
        return (w & NORM_NO_COMP_BOUNDARY_AFTER) == 0;
    case NORM_DECOMPOSE:
        return (w & NORM_TRAIL_NONSTARTER) == 0;
    case NORM_FCD:
        // Whether a code point with a mapping is decomposed depends on what follows it.
        return (w & (NORM_TRAIL_NONSTARTER | NORM_HAS_MAPPING)) == 0;
    }
    return false;
}

bool Normalizer2Impl::isInert(UChar32 c, NormMode mode) const {
    uint32_t w = word(c);
    if (mode == NORM_COMPOSE || mode == NORM_COMPOSE_CONTIGUOUS) {
        return (w & (NORM_CCC_MASK | NORM_QC_MASK | NORM_HAS_MAPPING | NORM_COMBINES_FORWARD |
                     NORM_NO_COMP_BOUNDARY_BEFORE | NORM_NO_COMP_BOUNDARY_AFTER)) == 0;
    }
    return (w & (NORM_CCC_MASK | NORM_HAS_MAPPING | NORM_LEAD_NONSTARTER | NORM_TRAIL_NONSTARTER)) == 0;
}

bool Normalizer2Impl::decomposeInto(UChar32 c, NormSegment& segment) const {
    uint32_t w = word(c);
    if ((w & NORM_HAS_MAPPING) == 0) return segment.insert(c, (uint8_t)(w & NORM_CCC_MASK));
    UChar buffer[4];
    int32_t length = 0;
    const UChar* m = getMapping(c, buffer, length);
    if (m == nullptr) return segment.insert(c, (uint8_t)(w & NORM_CCC_MASK));
    for (int32_t i = 0; i < length;) {
        UChar32 d;
        U16_NEXT(m, i, length, d);
        if (!segment.insert(d, getCC(d))) return false;
    }
    return true;
}

bool Normalizer2Impl::decomposeInto(const UChar* s, const UChar* limit, NormSegment& segment) const {
    while (s < limit) {
        if (!decomposeInto(nextCodePoint(s, limit), segment)) return false;
    }
    return true;
}

// ---- scans ------------------------------------------------------------------------------------

const UChar* Normalizer2Impl::decomposeQuickCheck(const UChar* s, const UChar* limit) const {
    uint8_t prevCC = 0;
    const UChar* p = s;
    for (;;) {
        const UChar* q = skipBelow(p, limit, data_.minDecompNo);
        if (q != p) {
            prevCC = 0;
            p = q;
        }
        if (p == limit) return limit;
        const UChar* start = p;
        uint32_t w = word(nextCodePoint(p, limit));
        uint8_t cc = (uint8_t)(w & NORM_CCC_MASK);
        if ((w & NORM_HAS_MAPPING) != 0 || (cc != 0 && prevCC > cc)) return start;
        prevCC = cc;
    }
}

const UChar* Normalizer2Impl::composeQuickCheck(const UChar* s, const UChar* limit, bool stopAtMaybe,
                                                bool* sawMaybe) const {
    uint8_t prevCC = 0;
    const UChar* p = s;
    for (;;) {
        const UChar* q = skipBelow(p, limit, data_.minCompNoMaybe);
        if (q != p) {
            prevCC = 0;
            p = q;
        }
        if (p == limit) return limit;
        const UChar* start = p;
        uint32_t w = word(nextCodePoint(p, limit));
        uint8_t cc = (uint8_t)(w & NORM_CCC_MASK);
        if (cc != 0 && prevCC > cc) return start;
        uint32_t qc = w & NORM_QC_MASK;
        if (qc == NORM_QC_NO) return start;
        if (qc == NORM_QC_MAYBE) {
            if (stopAtMaybe) return start;
            *sawMaybe = true;
        }
        prevCC = cc;
    }
}

const UChar* Normalizer2Impl::fcdQuickCheck(const UChar* s, const UChar* limit) const {
    uint8_t prevTrail = 0;
    const UChar* p = s;
    for (;;) {
        // Below U+0300 every lead class is 0, so only the trail class of the last unit matters.
        const UChar* q = skipBelow(p, limit, 0x300);
        if (q != p) {
            prevTrail = (uint8_t)getFCD16(q[-1]);
            p = q;
        }
        if (p == limit) return limit;
        const UChar* start = p;
        uint16_t fcd = getFCD16(nextCodePoint(p, limit));
        uint8_t lead = (uint8_t)(fcd >> 8);
        if (lead != 0 && prevTrail > lead) return start;
        prevTrail = (uint8_t)fcd;
    }
}

const UChar* Normalizer2Impl::lastBoundary(const UChar* start, const UChar* limit, NormMode mode) const {
    const UChar* p = limit;
    while (p > start) {
        UChar32 c = previousCodePoint(start, p);
        if (c < minimumFor(data_, mode) || boundaryBeforeWord(word(c), mode)) return p;
    }
    return start;
}

const UChar* Normalizer2Impl::segmentEnd(const UChar* s, const UChar* limit, NormMode mode) const {
    const UChar* p = s;
    nextCodePoint(p, limit);
    UChar32 min = minimumFor(data_, mode);
    while (p < limit) {
        if (*p < min) return p;
        const UChar* q = p;
        if (boundaryBeforeWord(word(nextCodePoint(p, limit)), mode)) return q;
    }
    return limit;
}

bool Normalizer2Impl::normalizeSegment(const UChar* s, const UChar* limit, NormMode mode,
                                       NormSegment& segment) const {
    segment.clear();
    if (!decomposeInto(s, limit, segment)) return false;
    if (mode == NORM_COMPOSE || mode == NORM_COMPOSE_CONTIGUOUS) {
        segment.compose(*this, mode == NORM_COMPOSE_CONTIGUOUS);
    }
    return true;
}

// Compose-contiguous text has no per-code-point quick check (whether marks compose depends on
// their neighbours), so its span compares each segment with its normalised form. Only the
// "Any-FCC" transliteration uses this mode.
const UChar* Normalizer2Impl::contiguousSpan(const UChar* s, const UChar* limit) const {
    NormSegment segment;
    UChar32 min = data_.minCompNoMaybe;
    const UChar* p = s;
    while (p < limit) {
        while (limit - p >= 2 && p[0] < min && p[1] < min) ++p;
        const UChar* end = segmentEnd(p, limit, NORM_COMPOSE_CONTIGUOUS);
        if (!(end - p == 1 && *p < min)) {
            if (!normalizeSegment(p, end, NORM_COMPOSE_CONTIGUOUS, segment) ||
                !segment.equals(p, (int32_t)(end - p))) {
                return p;
            }
        }
        p = end;
    }
    return limit;
}

const UChar* Normalizer2Impl::spanYes(const UChar* s, const UChar* limit, NormMode mode) const {
    const UChar* stop;
    switch (mode) {
    case NORM_DECOMPOSE:
        stop = decomposeQuickCheck(s, limit);
        break;
    case NORM_COMPOSE:
        stop = composeQuickCheck(s, limit, true, nullptr);
        break;
    case NORM_FCD:
        stop = fcdQuickCheck(s, limit);
        break;
    default:
        return contiguousSpan(s, limit);
    }
    if (stop == limit) return limit;
    const UChar* p = stop;
    if (boundaryBeforeWord(word(nextCodePoint(p, limit)), mode)) return stop;
    return lastBoundary(s, stop, mode);
}

UNormalizationCheckResult Normalizer2Impl::quickCheck(const UChar* s, const UChar* limit, NormMode mode) const {
    switch (mode) {
    case NORM_DECOMPOSE:
        return decomposeQuickCheck(s, limit) == limit ? UNORM_YES : UNORM_NO;
    case NORM_FCD:
        return fcdQuickCheck(s, limit) == limit ? UNORM_YES : UNORM_NO;
    case NORM_COMPOSE: {
        bool maybe = false;
        if (composeQuickCheck(s, limit, false, &maybe) != limit) return UNORM_NO;
        return maybe ? UNORM_MAYBE : UNORM_YES;
    }
    case NORM_COMPOSE_CONTIGUOUS:
        return contiguousSpan(s, limit) == limit ? UNORM_YES : UNORM_NO;
    }
    return UNORM_NO;
}

bool Normalizer2Impl::isNormalized(const UChar* s, const UChar* limit, NormMode mode, UErrorCode& status) const {
    if (mode != NORM_COMPOSE) return quickCheck(s, limit, mode) == UNORM_YES;
    NormSegment segment;
    const UChar* p = s;
    for (;;) {
        const UChar* q = spanYes(p, limit, mode);
        if (q == limit) return true;
        const UChar* r = segmentEnd(q, limit, mode);
        if (!normalizeSegment(q, r, mode, segment)) {
            status = U_ERR_MEMORY_ALLOCATION;
            return false;
        }
        if (!segment.equals(q, (int32_t)(r - q))) return false;
        p = r;
    }
}

bool Normalizer2Impl::normalizeAppend(const UChar* s, const UChar* limit, NormMode mode, UnicodeString& dest) const {
    NormSegment segment;
    NormOutput out(dest, (int32_t)(limit - s));
    if (!out.ok()) return false;
    const UChar* p = s;
    while (p < limit) {
        const UChar* q = spanYes(p, limit, mode);
        if (q != p && !out.append(p, (int32_t)(q - p))) return false;
        if (q == limit) break;
        const UChar* r = segmentEnd(q, limit, mode);
        if (!normalizeSegment(q, r, mode, segment) || !segment.appendTo(out)) return false;
        p = r;
    }
    return true;
}

bool Normalizer2Impl::appendNormalized(UnicodeString& first, const UChar* second, const UChar* secondLimit,
                                       NormMode mode, bool doNormalize) const {
    const UChar* rest = second;
    if (second != secondLimit && !first.isEmpty()) {
        const UChar* p = second;
        UChar32 c = nextCodePoint(p, secondLimit);
        // A surrogate pair split between the two strings joins into one code point.
        bool splitPair = U16_IS_TRAIL(*second) && U16_IS_LEAD(first.charAt(first.length() - 1));
        if (splitPair || !(c < minimumFor(data_, mode) || boundaryBeforeWord(word(c), mode))) {
            // The head of second up to its first boundary joins the tail of first after its last
            // boundary; that middle part is normalised as one piece.
            rest = segmentEnd(second, secondLimit, mode);
            const UChar* f = first.getBuffer();
            // The lead of a split pair is not a code point of its own: look before it.
            int32_t tail = (int32_t)(lastBoundary(f, f + first.length() - (splitPair ? 1 : 0), mode) - f);
            UnicodeString middle(first, tail);
            middle.append(second, (int32_t)(rest - second));
            if (middle.isBogus()) return false;
            first.truncate(tail);
            if (!normalizeAppend(middle.getBuffer(), middle.getBuffer() + middle.length(), mode, first)) return false;
        }
    }
    if (doNormalize) return normalizeAppend(rest, secondLimit, mode, first);
    first.append(rest, (int32_t)(secondLimit - rest));
    return !first.isBogus();
}

ORV_NAMESPACE_END
