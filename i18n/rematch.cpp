// The regex matcher; see rematch.h for the design.
#include "rematch.h"

#include <algorithm>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "brkiter.h"
#include "locid.h"
#include "regexcmp.h"
#include "regexst.h"
#include "ucase.h"
#include "ucasemap.h"
#include "uchar.h"
#include "ustrcase.h"
#include "ustring.h"
#include "utf16.h"

// Runs a compiled regex program against UTF-16 input by backtracking, and builds searching, group
// access, replacement and splitting on that. Input is brought to one UTF-16 buffer, with a map to
// native indexes where the two differ; internal positions count units of that buffer and are
// converted at the public calls. findImpl picks candidate starts, and MatchAt tries one start,
// leaving the bounds in fMatchStart and fMatchEnd and the capture words in fFrame. Those members
// and fAppendPosition carry state between calls until a reset. An error kept in fDeferredStatus
// makes later matching calls fail at once.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(RegexMatcher)

namespace {

// One tick of the time limit is this many saved states, so the limit measures backtracking work
// rather than clock time.
constexpr int32_t kTickSaves = 10000;
// In bytes; at 8 bytes a word the default gives 1,000,000 stack words.
constexpr int32_t kDefaultStackLimit = 8000000;

inline bool isLineTerminator(UChar32 c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The input of a matcher that has been given none: it must outlive every matcher.
const UnicodeString& emptyInput() {
    static const UnicodeString empty;
    return empty;
}

// Below 0x100 the bit table answers alone and the set is not consulted, so the two have to agree
// for that range.
inline bool setContains(const UnicodeSet* s, const Regex8BitSet& t, UChar32 c) {
    return c < 0x100 ? t.contains(c) : s->contains(c);
}

// The first index in [pos, last] whose unit lies in lo..lo+span, or last when none does.
int64_t skipOutsideRange(const UChar* in, int64_t pos, int64_t last, UChar lo, UChar span) {
#if defined(__SSE2__)
    // Eight units at a time: unit - lo, saturated down by span, is zero exactly in the range.
    const __m128i vlo = _mm_set1_epi16((short)lo);
    const __m128i vspan = _mm_set1_epi16((short)span);
    const __m128i zero = _mm_setzero_si128();
    // A block is loaded when its eight units lie before last; the scalar loop further down
    // finishes the remainder, so nothing past last is read.
    while (pos + 8 <= last) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + pos));
        // For the digits 0 to 9, lo is 0x30 and span is 9: '5' becomes 5 and saturates to 0, while
        // '/' wraps to 0xFFFF and leaves 0xFFF6, so units below lo are rejected as well.
        const __m128i over = _mm_subs_epu16(_mm_sub_epi16(v, vlo), vspan);
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(over, zero));
        // The mask has two bits for each unit, hence the halved bit number: a first hit in unit 3
        // sets bits 6 and 7, and 6 / 2 = 3.
        if (mask != 0) return pos + __builtin_ctz((unsigned)mask) / 2;
        pos += 8;
    }
#endif
    while (pos < last && (UChar)(in[pos] - lo) > span) ++pos;
    return pos;
}

// The first unit equal to f in [p, last], or null. The C library's memchr looks for one of
// f's two bytes (a nonzero one, so that Latin text does not hit on every high byte), and a hit
// at the right parity is checked as a whole unit.
const UChar* findUnit(const UChar* p, const UChar* last, UChar f) {
    if (p > last) return nullptr;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&f);
    // On a little-endian machine U+0041 is stored as 41 00, so k is 0 and 0x41 is sought; U+4E00
    // is stored as 00 4E, so k is 1. For f = 0 both bytes are zero and k = 1 works just as well.
    const int k = bytes[0] != 0 ? 0 : 1;
    const unsigned char want = bytes[k];
    const unsigned char* base = reinterpret_cast<const unsigned char*>(p);
    const unsigned char* b = base;
    // last is inclusive, so the byte range runs to the end of that unit.
    const unsigned char* end = reinterpret_cast<const unsigned char*>(last + 1);
    while (b < end) {
        const void* hit = std::memchr(b, want, (size_t)(end - b));
        if (hit == nullptr) return nullptr;
        const size_t off = (size_t)(static_cast<const unsigned char*>(hit) - base);
        // A hit at the other parity is the wrong half of some unit, for example the high byte of
        // U+4142 while looking for U+0041.
        if ((off & 1) == (size_t)k) {
            const UChar* u = p + off / 2;
            if (*u == f) return u;
        }
        // Goes on one byte after the hit, so a wanted unit that begins right behind a false hit is
        // still found.
        b = static_cast<const unsigned char*>(hit) + 1;
    }
    return nullptr;
}

}  // namespace

// ---- construction ----

RegexMatcher::RegexMatcher(const RegexPattern* pat) : fPattern(pat), fPatternOwned(nullptr) {
    // The pattern is borrowed, so it has to outlive the matcher. There is no status parameter: a
    // null pattern or the pattern's own stored error goes to fDeferredStatus and surfaces in the
    // first matching call that takes a status.
    UErrorCode st = U_OK;
    init(st);
    if (U_SUCCESS(st) && pat != nullptr && U_FAILURE(pat->fDeferredStatus)) st = pat->fDeferredStatus;
    if (pat == nullptr && U_SUCCESS(st)) st = U_ERR_ILLEGAL_ARGUMENT;
    fDeferredStatus = st;
    if (U_SUCCESS(st)) reset(emptyInput());
}

RegexMatcher::RegexMatcher(const UnicodeString& regex, uint32_t flags, UErrorCode& status)
    : fPattern(nullptr), fPatternOwned(nullptr) {
    init(status);
    if (U_FAILURE(status)) return;
    UParseError pe;
    // The matcher owns the pattern it compiles and deletes it in the destructor. fPattern is the
    // pointer the rest of the code reads, for owned and borrowed patterns alike.
    fPatternOwned = RegexPattern::compile(regex, flags, pe, status);
    fPattern = fPatternOwned;
    if (U_FAILURE(status)) {
        // A failed compile still leaves a constructed matcher; the stored error keeps the matching
        // calls from reaching MatchAt.
        fDeferredStatus = status;
        return;
    }
    reset(emptyInput());
}

RegexMatcher::RegexMatcher(UText* regex, uint32_t flags, UErrorCode& status)
    : fPattern(nullptr), fPatternOwned(nullptr) {
    init(status);
    if (U_FAILURE(status)) return;
    UParseError pe;
    fPatternOwned = RegexPattern::compile(regex, flags, pe, status);
    fPattern = fPatternOwned;
    if (U_FAILURE(status)) {
        fDeferredStatus = status;
        return;
    }
    reset(emptyInput());
}

RegexMatcher::RegexMatcher(const UnicodeString& regex, const UnicodeString& input, uint32_t flags,
                           UErrorCode& status)
    : RegexMatcher(regex, flags, status) {
    // The delegated constructor has already installed the empty input; this replaces it.
    if (U_SUCCESS(status)) reset(input);
}

RegexMatcher::RegexMatcher(UText* regex, UText* input, uint32_t flags, UErrorCode& status)
    : RegexMatcher(regex, flags, status) {
    if (U_SUCCESS(status)) reset(input);
}

// Gives the members a state that the destructor can handle, before compiling or opening input has
// a chance to fail. A status that has already failed is taken over as the deferred error.
void RegexMatcher::init(UErrorCode& status) {
    fInputText = nullptr;
    fInputSource = nullptr;
    fInput = nullptr;
    fInputLength = 0;
    fRegionStart = fRegionLimit = fAnchorStart = fAnchorLimit = 0;
    fLookStart = fLookLimit = fActiveStart = fActiveLimit = 0;
    fTransparentBounds = false;
    fAnchoringBounds = true;
    fMatch = false;
    fMatchStart = fMatchEnd = 0;
    // -1 means that no match has been recorded since the last reset; findImpl and the
    // previous-match-end anchor both test for it.
    fLastMatchEnd = -1;
    fAppendPosition = 0;
    fHitEnd = fRequireEnd = false;
    fLeadRunEnd = -1;
    fStack = nullptr;
    fStackSize = fStackCapacity = 0;
    // Counted in words, while fStackLimit keeps the same limit in bytes.
    fStackMax = kDefaultStackLimit / 8;
    fTimeLimit = 0;
    fTime = 0;
    fTickCounter = kTickSaves;
    fStackLimit = kDefaultStackLimit;
    fCallbackFn = nullptr;
    fCallbackContext = nullptr;
    fFindProgressCallbackFn = nullptr;
    fFindProgressCallbackContext = nullptr;
    fWordBreakItr = nullptr;
    fDeferredStatus = U_OK;
    fLastStatus = U_OK;
    if (U_FAILURE(status)) fDeferredStatus = status;
}

RegexMatcher::~RegexMatcher() {
    uprv_free(fStack);
    delete fWordBreakItr;
    if (fInputText != nullptr) utext_close(fInputText);
    // Null for a borrowed pattern, so the delete does nothing there.
    delete fPatternOwned;
}

// ---- input ----

int64_t RegexMatcher::toNative(int64_t i) const {
    // An empty map means that native and unit indexes are the same. Otherwise negative values pass
    // through unchanged, and an index past the end becomes the native length, which is the map's
    // last entry.
    if (fNativeMap.empty()) return i;
    if (i < 0) return i;
    if (i >= (int64_t)fNativeMap.size()) return fNativeMap.back();
    return fNativeMap[(size_t)i];
}

// Finds the first unit whose native index is at least n. For the UTF-8 text aéb the map is 0, 1,
// 3, 4: native 3 gives unit 2, and native 2, inside é, rounds up to unit 2 as well. The halves of
// a surrogate pair share an index, so the lead is returned.
int64_t RegexMatcher::fromNative(int64_t n) const {
    if (fNativeMap.empty()) return n;
    auto it = std::lower_bound(fNativeMap.begin(), fNativeMap.end(), n);
    return (int64_t)(it - fNativeMap.begin());
}

// Takes either a string or, when string is null, a UText. Region, match bounds and append position
// are left as they are, so resetting them is up to the caller.
void RegexMatcher::setInput(UText* input, const UnicodeString* string, UErrorCode& status) {
    fNativeMap.clear();
    fInputSource = string;
    if (U_FAILURE(fDeferredStatus)) return;
    if (string != nullptr) {
        fInputText = utext_openConstUnicodeString(fInputText, string, &status);
        // An alias, not a copy: the matcher reads the caller's buffer, so the string must stay
        // alive while it is the input.
        fInputString.setTo(FALSE, string->getBuffer(), string->length());
        fInput = fInputString.getBuffer();
        fInputLength = string->length();
        if (fInput == nullptr) fInputLength = 0;
    } else {
        // Shallow and read-only: the clone has its own iteration position but shares the text, so
        // the caller's storage must last as long as the matching.
        fInputText = utext_clone(fInputText, input, FALSE, TRUE, &status);
        if (U_FAILURE(status)) {
            fDeferredStatus = status;
            return;
        }
        const int64_t len = utext_nativeLength(fInputText);
        utext_setNativeIndex(fInputText, 0);
        const UText* t = fInputText;
        if (len == 0) {
            fInputString.remove();
            fInput = fInputString.getBuffer();
            fInputLength = 0;
        } else if (t->chunkNativeStart == 0 && t->chunkNativeLimit == len && t->chunkLength == len &&
                   t->nativeIndexingLimit == t->chunkLength) {
            // A text held in one chunk, with native indexes equal to unit offsets, is read in
            // place and the map stays empty.
            fInputString.setTo(FALSE, t->chunkContents, (int32_t)len);
            fInput = t->chunkContents;
            fInputLength = len;
        } else {
            // A general UText: one UTF-16 copy with the native index of every unit.
            fInputString.remove();
            utext_setNativeIndex(fInputText, 0);
            for (;;) {
                const int64_t at = utext_getNativeIndex(fInputText);
                const UChar32 c = utext_next32(fInputText);
                if (c < 0) break;
                fInputString.append(c);
                // One entry for each unit, two for a supplementary character, so that
                // fNativeMap[i] belongs to unit i. The entry added after the loop maps the end
                // position.
                fNativeMap.push_back(at);
                if (c > 0xFFFF) fNativeMap.push_back(at);
            }
            fNativeMap.push_back(len);
            if (fInputString.isBogus()) {
                fDeferredStatus = U_ERR_MEMORY_ALLOCATION;
                fNativeMap.clear();
            }
            fInput = fInputString.getBuffer();
            fInputLength = fInputString.length();
        }
    }
    // The word iterator survives a change of input and holds an alias of the text, so it must be
    // pointed at the new buffer here; isBoundary would otherwise go on with the old one.
    if (fWordBreakItr != nullptr) {
        UErrorCode st = U_OK;
        fWordBreakItr->setTextAlias(fInput, (int32_t)fInputLength, st);
    }
}

// A string input may have changed since reset: follow its buffer, and reset when the length moved.
void RegexMatcher::refreshString() {
    if (fInputSource == nullptr) return;
    const UChar* buf = fInputSource->getBuffer();
    const int64_t len = fInputSource->length();
    // Characters edited in place need no work, since fInput points into the same buffer.
    if (buf == fInput && len == fInputLength) return;
    const bool lengthChanged = len != fInputLength;
    UErrorCode st = U_OK;
    setInput(nullptr, fInputSource, st);
    if (lengthChanged) reset();
}

RegexMatcher& RegexMatcher::reset(const UnicodeString& input) {
    UErrorCode st = U_OK;
    setInput(nullptr, &input, st);
    // The first error is kept; a later one does not overwrite it.
    if (U_FAILURE(st) && U_SUCCESS(fDeferredStatus)) fDeferredStatus = st;
    reset();
    return *this;
}

RegexMatcher& RegexMatcher::reset(UText* input) {
    if (input == nullptr) return reset(emptyInput());
    UErrorCode st = U_OK;
    setInput(input, nullptr, st);
    if (U_FAILURE(st) && U_SUCCESS(fDeferredStatus)) fDeferredStatus = st;
    reset();
    return *this;
}

RegexMatcher& RegexMatcher::refreshInputText(UText* input, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (input == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    // The saved positions are going to be applied to the new text unchanged, so its native length
    // has to be the same.
    if (utext_nativeLength(input) != toNative(fInputLength)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    const int64_t ix = fInputText != nullptr ? utext_getNativeIndex(fInputText) : 0;
    // Keep the state; only the text object changes.
    const int64_t rs = fRegionStart, rl = fRegionLimit, as = fAnchorStart, al = fAnchorLimit,
                  ls = fLookStart, ll = fLookLimit, acs = fActiveStart, acl = fActiveLimit, ms = fMatchStart,
                  me = fMatchEnd, lme = fLastMatchEnd, ap = fAppendPosition;
    const bool m = fMatch;
    setInput(input, nullptr, status);
    fRegionStart = rs; fRegionLimit = rl; fAnchorStart = as; fAnchorLimit = al; fLookStart = ls;
    fLookLimit = ll; fActiveStart = acs; fActiveLimit = acl; fMatchStart = ms; fMatchEnd = me;
    fLastMatchEnd = lme; fAppendPosition = ap; fMatch = m;
    // The new clone takes over the iteration position of the old one.
    if (fInputText != nullptr) utext_setNativeIndex(fInputText, ix);
    return *this;
}

const UnicodeString& RegexMatcher::input() const { return fInputString; }

UText* RegexMatcher::inputText() const { return fInputText; }

UText* RegexMatcher::getInput(UText* dest, UErrorCode& status) const {
    if (U_FAILURE(status)) return dest;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return dest;
    }
    // Without a destination the result is a new shallow, read-only clone, which the caller has to
    // close; otherwise the whole contents of dest are replaced.
    if (dest == nullptr) return utext_clone(nullptr, fInputText, FALSE, TRUE, &status);
    // Copy into the caller's text.
    const int64_t destLen = utext_nativeLength(dest);
    utext_replace(dest, 0, destLen, fInputString.getBuffer(), fInputString.length(), &status);
    return dest;
}

// Puts the region, and with it the anchor and look ranges, back to the whole input. A caller that
// must keep its region uses resetPreserveRegion instead.
RegexMatcher& RegexMatcher::reset() {
    fRegionStart = 0;
    fRegionLimit = fInputLength;
    fActiveStart = 0;
    fActiveLimit = fInputLength;
    fAnchorStart = 0;
    fAnchorLimit = fInputLength;
    fLookStart = 0;
    fLookLimit = fInputLength;
    resetPreserveRegion();
    return *this;
}

// Forgets the last match and restarts the time count. With fMatchEnd at 0 the next find begins at
// the region start, and with fLastMatchEnd at -1 a search that had run out can begin again.
void RegexMatcher::resetPreserveRegion() {
    fMatchStart = 0;
    fMatchEnd = 0;
    fLastMatchEnd = -1;
    fAppendPosition = 0;
    fMatch = false;
    fHitEnd = false;
    fRequireEnd = false;
    fTime = 0;
    fTickCounter = kTickSaves;
    fLastStatus = U_OK;
}

RegexMatcher& RegexMatcher::reset(int64_t index, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    reset();
    const int64_t i = fromNative(index);
    // fromNative rounds up, so converting back exposes an index in the middle of a character, and
    // that index is rejected.
    if (index < 0 || i > fActiveLimit || toNative(i) != index) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return *this;
    }
    // findImpl continues from fMatchEnd, so the next search begins here.
    fMatchEnd = i;
    return *this;
}

// ---- regions ----

RegexMatcher& RegexMatcher::region(int64_t start, int64_t limit, UErrorCode& status) {
    return region(start, limit, -1, status);
}

// Confines matching to a range given in native indexes. A startIndex of -1 means a full reset;
// otherwise the next find begins at startIndex, which must lie within the region, both ends
// included.
RegexMatcher& RegexMatcher::region(int64_t regionStart, int64_t regionLimit, int64_t startIndex, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return *this;
    }
    const int64_t nativeLen = toNative(fInputLength);
    if (regionStart < 0 || regionStart > regionLimit || regionLimit > nativeLen) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    const int64_t s = fromNative(regionStart), l = fromNative(regionLimit);
    if (startIndex == -1) {
        reset();
    } else {
        if (startIndex < regionStart || startIndex > regionLimit) {
            status = U_ERR_INDEX_OUT_OF_BOUNDS;
            return *this;
        }
        resetPreserveRegion();
        fMatchEnd = fromNative(startIndex);
    }
    fRegionStart = s;
    fRegionLimit = l;
    fActiveStart = s;
    fActiveLimit = l;
    // With transparent bounds the look range is not narrowed, so look-arounds and word boundaries
    // can see past the region. Without anchoring bounds the line and input anchors likewise ignore
    // the region's edges.
    if (!fTransparentBounds) {
        fLookStart = s;
        fLookLimit = l;
    }
    if (fAnchoringBounds) {
        fAnchorStart = s;
        fAnchorLimit = l;
    }
    return *this;
}

int32_t RegexMatcher::regionStart() const { return (int32_t)toNative(fRegionStart); }
int64_t RegexMatcher::regionStart64() const { return toNative(fRegionStart); }
int32_t RegexMatcher::regionEnd() const { return (int32_t)toNative(fRegionLimit); }
int64_t RegexMatcher::regionEnd64() const { return toNative(fRegionLimit); }
UBool RegexMatcher::hasTransparentBounds() const { return fTransparentBounds; }
UBool RegexMatcher::hasAnchoringBounds() const { return fAnchoringBounds; }

RegexMatcher& RegexMatcher::useTransparentBounds(UBool b) {
    // Takes effect for the current region without a reset, since the look range is derived from it
    // on the spot.
    fTransparentBounds = b != 0;
    fLookStart = fTransparentBounds ? 0 : fRegionStart;
    fLookLimit = fTransparentBounds ? fInputLength : fRegionLimit;
    return *this;
}

RegexMatcher& RegexMatcher::useAnchoringBounds(UBool b) {
    fAnchoringBounds = b != 0;
    fAnchorStart = fAnchoringBounds ? fRegionStart : 0;
    fAnchorLimit = fAnchoringBounds ? fRegionLimit : fInputLength;
    return *this;
}

// Set when matching ran into the end of its range, meaning that more input could change the
// result.
UBool RegexMatcher::hitEnd() const { return fHitEnd; }
// Set when an end anchor succeeded, meaning that more input could turn this match into a failure.
UBool RegexMatcher::requireEnd() const { return fRequireEnd; }
const RegexPattern& RegexMatcher::pattern() const { return *fPattern; }

// ---- limits and callbacks ----

void RegexMatcher::setTimeLimit(int32_t limit, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return;
    }
    if (limit < 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    fTimeLimit = limit;
}

int32_t RegexMatcher::getTimeLimit() const { return fTimeLimit; }

void RegexMatcher::setStackLimit(int32_t limit, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return;
    }
    if (limit < 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // A new limit discards the current match and region.
    reset();
    // The limit is kept in bytes as given, for getStackLimit. growStack works with fStackMax in
    // 8-byte words, where 0 means no limit: a limit of 80,000 allows 10,000 words unless one frame
    // needs more.
    fStackLimit = limit;
    if (limit == 0) {
        fStackMax = 0;
    } else {
        const int64_t words = limit / 8;
        fStackMax = std::max<int64_t>(words, fPattern != nullptr ? fPattern->fFrameSize : 0);
    }
}

int32_t RegexMatcher::getStackLimit() const { return fStackLimit; }

void RegexMatcher::setMatchCallback(URegexMatchCallback* callback, const void* context, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    fCallbackFn = callback;
    fCallbackContext = context;
}

void RegexMatcher::getMatchCallback(URegexMatchCallback*& callback, const void*& context, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    callback = fCallbackFn;
    context = fCallbackContext;
}

void RegexMatcher::setFindProgressCallback(URegexFindProgressCallback* callback, const void* context,
                                           UErrorCode& status) {
    if (U_FAILURE(status)) return;
    fFindProgressCallbackFn = callback;
    fFindProgressCallbackContext = context;
}

void RegexMatcher::getFindProgressCallback(URegexFindProgressCallback*& callback, const void*& context,
                                           UErrorCode& status) {
    if (U_FAILURE(status)) return;
    callback = fFindProgressCallbackFn;
    context = fFindProgressCallbackContext;
}

// RX_SAVE calls this once for every 10,000 saved states. The callback is asked first and can stop
// the match with an error of its own. fTime runs on from one find to the next until a reset, so a
// limit of 5 ends matching at the fifth tick, after 50,000 states in total.
void RegexMatcher::incrementTime(UErrorCode& status) {
    fTickCounter = kTickSaves;
    ++fTime;
    if (fCallbackFn != nullptr && !fCallbackFn(fCallbackContext, fTime)) {
        status = U_ERR_REGEX_STOPPED_BY_CALLER;
        return;
    }
    if (fTimeLimit > 0 && fTime >= fTimeLimit) status = U_ERR_REGEX_TIME_OUT;
}

// Makes room for the given number of further words, or returns false when the limit or memory
// forbids it. The block may move, so pointers into fStack must be derived again afterwards, as
// RX_SAVE does with fp.
bool RegexMatcher::growStack(int64_t words) {
    const int64_t need = fStackSize + words;
    if (need <= fStackCapacity) return true;
    if (fStackMax > 0 && need > fStackMax) return false;
    int64_t cap = fStackCapacity < 1024 ? 1024 : fStackCapacity * 2;
    while (cap < need) cap *= 2;
    // Doubling can overshoot the limit. Cutting back still leaves enough room, because need was
    // compared with the limit above.
    if (fStackMax > 0 && cap > fStackMax) cap = fStackMax;
    if (cap > (int64_t)(INT32_MAX / 8) * 16) return false;
    int64_t* p = (int64_t*)uprv_realloc(fStack, (size_t)cap * sizeof(int64_t));
    if (p == nullptr) return false;
    fStack = p;
    fStackCapacity = cap;
    return true;
}

// Bounded by the whole input and not by the active range. An index on either half of a surrogate
// pair gives the full character.
UChar32 RegexMatcher::charAt(int64_t i) const {
    UChar32 c;
    U16_GET(fInput, 0, i, fInputLength, c);
    return c;
}

// The simple word boundary: combining marks and format characters belong to what precedes them.
bool RegexMatcher::isWordBoundary(int64_t pos) {
    const RegexPattern* p = fPattern;
    const UnicodeSet* word = p->fStaticSets[RX_SET_WORD];
    const Regex8BitSet& word8 = p->fStaticSets8[RX_SET_WORD];
    bool after = false;
    if (pos >= fLookLimit) {
        // The end of the look range counts as a non-word character, and more input could change
        // that.
        fHitEnd = true;
    } else {
        const UChar32 c = charAt(pos);
        if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR) return false;
        after = setContains(word, word8, c);
    }
    bool before = false;
    int64_t i = pos;
    // Steps back to the character that decides. For a, U+0301 and a space, with pos at the space,
    // the accent is skipped and the a counts as a word character, so there is a boundary.
    while (i > fLookStart) {
        UChar32 c;
        U16_PREV(fInput, fLookStart, i, c);
        if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR) continue;
        before = setContains(word, word8, c);
        break;
    }
    return after != before;
}

// Asks a word break iterator that is made on first use and then kept. The end of the look range is
// reported as a boundary without asking it.
bool RegexMatcher::isUWordBoundary(int64_t pos, UErrorCode& status) {
    if (pos >= fLookLimit) {
        fHitEnd = true;
        return true;
    }
    if (fWordBreakItr == nullptr) {
        fWordBreakItr = BreakIterator::createWordInstance(Locale::getEnglish(), status);
        if (U_FAILURE(status)) return false;
        fWordBreakItr->setTextAlias(fInput, (int32_t)fInputLength, status);
        if (U_FAILURE(status)) return false;
    }
    return fWordBreakItr->isBoundary((int32_t)pos);
}

// ---- the interpreter ----

void RegexMatcher::MatchAt(int64_t startIdx, bool toEnd, UErrorCode& status) {
    // A stack frame holds the input position in word 0, the program position in word 1 and, from
    // word 2 on, the capture and loop words that operands number from 0. The top frame is the
    // running state and the ones below are alternatives; backtracking drops the top one and
    // continues with the next. toEnd asks for a match that reaches the active limit.
    const RegexPattern* rxp = fPattern;
    const int64_t* pat = rxp->fCompiledPat.data();
    const UChar* litText = rxp->fLiteralText.getBuffer();
    UnicodeSet* const* sets = rxp->fSets.data();
    const Regex8BitSet* sets8 = rxp->fSets8.data();
    UnicodeSet* const* staticSets = rxp->fStaticSets;
    const Regex8BitSet* staticSets8 = rxp->fStaticSets8;
    const int64_t frameSize = rxp->fFrameSize;
    const UChar* in = fInput;
    int64_t* data = fData.data();
    // fData is one set of slots for the whole attempt, outside the frames, so backtracking does
    // not undo what is written there. The look-around and stack-size operations use it.
    if ((int64_t)fData.size() < rxp->fDataSize) {
        fData.assign(rxp->fDataSize, 0);
        data = fData.data();
    }
    if (!fData.empty()) std::fill(fData.begin(), fData.end(), 0);

    // Every program opens with SAVE_STATE 2, JUMP 3, FAIL: start as if the first two had run,
    // with the fail state at the bottom of the stack and the working frame above it.
    fStackSize = 0;
    if (fStackCapacity < 2 * frameSize && !growStack(2 * frameSize)) {
        status = U_ERR_REGEX_STACK_OVERFLOW;
        fMatch = false;
        return;
    }
    fStackSize = 2 * frameSize;
    int64_t* fp = fStack;
    // -1 marks a word as unset, which is how a group that took no part is recognised later.
    for (int64_t i = 0; i < frameSize; ++i) fp[i] = -1;
    fp[0] = startIdx;
    fp[1] = 2;
    fp += frameSize;
    for (int64_t i = 0; i < frameSize; ++i) fp[i] = -1;
    int64_t inputIdx = startIdx;
    int64_t patIdx = 3;
    bool isMatch = false;
    // Cleared for each attempt, so tryAt can tell whether the leading loop was reached.
    fLeadRunEnd = -1;
    const int64_t leadLoopLoc = rxp->fLeadLoopLoc;
    // A local copy of fActiveLimit. An operation that changes the active range has to refresh it,
    // as the look-around operations do.
    int64_t limit = fActiveLimit;

// Saves a state that resumes at `resume`; the copy on top continues.
#define RX_SAVE(resume)                                                         \
    do {                                                                        \
        if (fStackSize + frameSize > fStackCapacity && !growStack(frameSize)) { \
            status = U_ERR_REGEX_STACK_OVERFLOW;                                \
            goto done;                                                          \
        }                                                                       \
        fp = fStack + fStackSize - frameSize;                                   \
        for (int64_t k_ = 0; k_ < frameSize; ++k_) fp[frameSize + k_] = fp[k_]; \
        fp[0] = inputIdx;                                                       \
        fp[1] = (resume);                                                       \
        fp += frameSize;                                                        \
        fStackSize += frameSize;                                                \
        if (--fTickCounter <= 0) {                                              \
            incrementTime(status);                                              \
            if (U_FAILURE(status)) goto done;                                   \
        }                                                                       \
    } while (0)

// Drops every state saved since the stack held `size` words.
#define RX_RESTORE_STACK(size)                                                      \
    do {                                                                            \
        const int64_t newSize_ = (size);                                            \
        if (newSize_ >= frameSize && newSize_ < fStackSize) {                       \
            int64_t* newFp_ = fStack + newSize_ - frameSize;                        \
            std::memmove(newFp_, fp, (size_t)frameSize * sizeof(int64_t));          \
            fp = newFp_;                                                            \
            fStackSize = newSize_;                                                  \
        }                                                                           \
    } while (0)

// Reads one character and moves past it. A lead surrogate without its trail inside the limit is
// taken as a character by itself, so malformed text still advances. The caller has to check that
// inputIdx is below the limit.
#define RX_NEXT_CHAR(c)                 \
    do {                                \
        (c) = in[inputIdx++];           \
        if (U16_IS_LEAD(c) && inputIdx < limit && U16_IS_TRAIL(in[inputIdx])) \
            (c) = U16_GET_SUPPLEMENTARY((c), in[inputIdx++]);                 \
    } while (0)

    for (;;) {
        const int64_t op = pat[patIdx++];
        const int32_t opType = rxType(op);
        const int32_t opValue = rxOperand(op);
        switch (opType) {
        case RXOP_NOP:
            break;
        case RXOP_BACKTRACK:
            goto backtrack;
        case RXOP_CHAR: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            if (c != opValue) goto backtrack;
            break;
        }
        case RXOP_STRING: {
            // The length sits in the next program word, and patIdx has to move past it before the
            // next operation is read.
            const int32_t len = rxOperand(pat[patIdx++]);
            if (inputIdx + len > limit) {
                // Would the part that fits match? Then more input could complete it.
                const int64_t fits = limit - inputIdx;
                if (fits >= 0 && std::memcmp(in + inputIdx, litText + opValue, (size_t)fits * sizeof(UChar)) == 0)
                    fHitEnd = true;
                goto backtrack;
            }
            {
                const UChar* a = in + inputIdx;
                const UChar* b = litText + opValue;
                int32_t k = 0;
                while (k < len && a[k] == b[k]) ++k;
                if (k < len) goto backtrack;
            }
            inputIdx += len;
            break;
        }
        case RXOP_SAVE_STATE: {
            // When the next operation is a literal that cannot match here, the saved state
            // would be resumed at once: go there directly. (Alternations of words.)
            const int64_t next = pat[patIdx];
            const int32_t nt = rxType(next);
            if (nt == RXOP_CHAR || nt == RXOP_STRING) {
                if (inputIdx >= limit) {
                    fHitEnd = true;
                    patIdx = opValue;
                    break;
                }
                const UChar32 want = nt == RXOP_CHAR ? rxOperand(next) : litText[rxOperand(next)];
                // Comparing one unit is enough to rule out a BMP literal: for cat|dog at a 'd',
                // the cat branch is skipped without a saved state. A supplementary literal takes
                // the ordinary way below.
                if (want <= 0xFFFF && in[inputIdx] != want) {
                    patIdx = opValue;
                    break;
                }
            }
            RX_SAVE(opValue);
            break;
        }
        case RXOP_END:
            // When a|ab has to match all of ab, the first branch ends at 1 instead of 2;
            // backtracking then tries ab, which ends at the limit.
            if (toEnd && inputIdx != limit) goto backtrack;
            isMatch = true;
            goto done;
        case RXOP_CAPTURE_START:
            // Words n and n + 1 keep the group's last complete bounds, and n + 2 holds the start
            // of the one being read. Until the group closes, a back reference to it sees the
            // previous bounds.
            fp[2 + opValue + 2] = inputIdx;
            break;
        case RXOP_CAPTURE_END:
            fp[2 + opValue] = fp[2 + opValue + 2];
            fp[2 + opValue + 1] = inputIdx;
            break;
        case RXOP_STATIC_SET:
        case RXOP_STATIC_SET_NEGATED: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            const int32_t n = opValue & 0x7FFFFF;
            // Negation comes in two forms, a separate opcode and bit 23 of the operand. The test
            // below fails when membership equals negated: a member of a negated set, or a
            // non-member of a plain one.
            const bool negated = opType == RXOP_STATIC_SET_NEGATED || (opValue & 0x800000) != 0;
            UChar32 c;
            RX_NEXT_CHAR(c);
            if (setContains(staticSets[n], staticSets8[n], c) == negated) goto backtrack;
            break;
        }
        case RXOP_SET: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            if (!setContains(sets[opValue], sets8[opValue], c)) goto backtrack;
            break;
        }
        case RXOP_DOT: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            if (isLineTerminator(c)) goto backtrack;
            break;
        }
        case RXOP_DOT_ALL: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            // CR LF is consumed as one character by the dot that also matches line ends.
            if (c == 0x0D && inputIdx < limit && in[inputIdx] == 0x0A) ++inputIdx;
            break;
        }
        case RXOP_DOT_UNIX: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            if (c == 0x0A) goto backtrack;
            break;
        }
        case RXOP_JUMP:
            patIdx = opValue;
            break;
        case RXOP_FAIL:
            isMatch = false;
            goto done;
        case RXOP_JUMP_SAVE:
            // Goes round the loop first and saves the way out: later backtracking resumes just
            // after this operation.
            RX_SAVE(patIdx);
            patIdx = opValue;
            break;
        case RXOP_WORD_BOUNDARY:
            // A nonzero operand asks for the absence of a boundary, so in both forms equality
            // means failure. The digit operation reads its operand in the same way.
            if (isWordBoundary(inputIdx) == (opValue != 0)) goto backtrack;
            break;
        case RXOP_WORD_BOUNDARY_UNICODE: {
            const bool b = isUWordBoundary(inputIdx, status);
            if (U_FAILURE(status)) goto done;
            if (b == (opValue != 0)) goto backtrack;
            break;
        }
        case RXOP_PREVIOUS_MATCH_END:
            // Before there has been a match the anchor is the start of the active range; after
            // that it is the end of the previous match, which findImpl records before it searches.
            if (inputIdx != (fLastMatchEnd >= 0 ? fLastMatchEnd : fActiveStart)) goto backtrack;
            break;
        case RXOP_JUMP_SAVE_IF_ADVANCED: {
            // The operation just before the jump target names the frame word that holds the
            // position at the start of the pass. A pass that consumed nothing falls through, which
            // keeps (x*)+ from looping without end.
            const int32_t w = rxOperand(pat[opValue - 1]);
            if (inputIdx > fp[2 + w]) {
                RX_SAVE(patIdx);
                // Written after the save, so the running frame gets the new position while the
                // saved alternative keeps the old one.
                fp[2 + w] = inputIdx;
                patIdx = opValue;
            }
            break;
        }
        case RXOP_JUMP_IF_ADVANCED: {
            // A raw word follows with the frame index of the stored position. Without progress
            // this state is dropped instead of repeating the loop.
            const int64_t w = pat[patIdx++];
            if (inputIdx <= fp[2 + w]) goto backtrack;
            patIdx = opValue;
            break;
        }
        case RXOP_GRAPHEME_CLUSTER: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            auto in_set = [&](int n, UChar32 c) { return setContains(staticSets[n], staticSets8[n], c); };
            UChar32 c;
            RX_NEXT_CHAR(c);
            int state = 0;  // 0 extend, 1 V, 2 T, 3 done
            // The first character decides which parts may follow. One that is in none of the sets
            // tested here keeps state 0 and can still take extending marks.
            if (in_set(RX_SET_GC_NORMAL, c)) {
                state = 0;
            } else if (in_set(RX_SET_GC_CONTROL, c)) {
                // A control character, or the pair CR LF, is a whole cluster; state 3 skips the
                // extending marks.
                if (c == 0x0D && inputIdx < limit && in[inputIdx] == 0x0A) ++inputIdx;
                state = 3;
            } else if (in_set(RX_SET_GC_L, c)) {
                state = 0;
                // Consumes L characters until something else comes. LV or V leads to the vowel
                // stage and LVT straight to the trailing one; any other character is put back by
                // returning to the position before it.
                for (;;) {
                    if (inputIdx >= limit) {
                        fHitEnd = true;
                        break;
                    }
                    const int64_t back = inputIdx;
                    RX_NEXT_CHAR(c);
                    if (in_set(RX_SET_GC_L, c)) continue;
                    if (in_set(RX_SET_GC_LV, c) || in_set(RX_SET_GC_V, c)) state = 1;
                    else if (in_set(RX_SET_GC_LVT, c)) state = 2;
                    else inputIdx = back;
                    break;
                }
            } else if (in_set(RX_SET_GC_LV, c) || in_set(RX_SET_GC_V, c)) {
                state = 1;
            } else if (in_set(RX_SET_GC_LVT, c) || in_set(RX_SET_GC_T, c)) {
                state = 2;
            }
            // The stages run in order and each can set up the next. For the sequence L V T the
            // loop above ends in state 1, this one reads the T and sets state 2, and the stage
            // after it takes further T characters before the marks.
            if (state == 1) {
                for (;;) {
                    if (inputIdx >= limit) {
                        fHitEnd = true;
                        break;
                    }
                    const int64_t back = inputIdx;
                    RX_NEXT_CHAR(c);
                    if (in_set(RX_SET_GC_V, c)) continue;
                    if (in_set(RX_SET_GC_T, c)) state = 2;
                    else inputIdx = back;
                    break;
                }
            }
            if (state == 2) {
                for (;;) {
                    if (inputIdx >= limit) {
                        fHitEnd = true;
                        break;
                    }
                    const int64_t back = inputIdx;
                    RX_NEXT_CHAR(c);
                    if (in_set(RX_SET_GC_T, c)) continue;
                    inputIdx = back;
                    break;
                }
            }
            if (state != 3) {
                for (;;) {
                    if (inputIdx >= limit) {
                        fHitEnd = true;
                        break;
                    }
                    const int64_t back = inputIdx;
                    RX_NEXT_CHAR(c);
                    if (in_set(RX_SET_GC_EXTEND, c)) continue;
                    inputIdx = back;
                    break;
                }
            }
            break;
        }
        case RXOP_INPUT_END:
            if (inputIdx >= fAnchorLimit) {
                // Success here depends on nothing following, so both flags are set: more input
                // could change the result.
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            goto backtrack;
        case RXOP_DIGIT: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            if ((u_charType(c) == U_DECIMAL_DIGIT_NUMBER) == (opValue != 0)) goto backtrack;
            break;
        }
        case RXOP_START_ANCHOR:
            if (inputIdx != fAnchorStart) goto backtrack;
            break;
        case RXOP_END_ANCHOR: {
            // Accepts the end itself or the place before one final line terminator. For ab CR LF,
            // of length 4, positions 2 and 4 match, but 3 does not, because it lies inside the
            // pair.
            if (inputIdx >= fAnchorLimit) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            if (inputIdx == fAnchorLimit - 1) {
                const UChar c = in[inputIdx];
                if (isLineTerminator(c)) {
                    if (!(c == 0x0A && inputIdx > fAnchorStart && in[inputIdx - 1] == 0x0D)) {
                        fHitEnd = true;
                        fRequireEnd = true;
                        break;
                    }
                }
            } else if (inputIdx == fAnchorLimit - 2 && in[inputIdx] == 0x0D && in[inputIdx + 1] == 0x0A) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            goto backtrack;
        }
        case RXOP_END_ANCHOR_UNIX:
            if (inputIdx >= fAnchorLimit) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            if (inputIdx == fAnchorLimit - 1 && in[inputIdx] == 0x0A) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            goto backtrack;
        case RXOP_LINE_END:
            if (inputIdx >= fAnchorLimit) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            // A line ends in front of a terminator, except at the LF of a CR LF pair, where the
            // line has already ended in front of the CR.
            if (isLineTerminator(in[inputIdx]) &&
                !(in[inputIdx] == 0x0A && inputIdx > fAnchorStart && in[inputIdx - 1] == 0x0D))
                break;
            goto backtrack;
        case RXOP_LINE_END_UNIX:
            if (inputIdx >= fAnchorLimit) {
                fHitEnd = true;
                fRequireEnd = true;
                break;
            }
            if (in[inputIdx] == 0x0A) break;
            goto backtrack;
        case RXOP_LINE_START:
            if (inputIdx == fAnchorStart) break;
            // A terminator at the very end begins no new line, since the position must be below
            // the anchor limit, and the place between CR and LF is not a line start.
            if (inputIdx < fAnchorLimit && inputIdx > fAnchorStart && isLineTerminator(in[inputIdx - 1]) &&
                !(in[inputIdx - 1] == 0x0D && in[inputIdx] == 0x0A))
                break;
            goto backtrack;
        case RXOP_LINE_START_UNIX:
            if (inputIdx == fAnchorStart) break;
            if (inputIdx > fAnchorStart && in[inputIdx - 1] == 0x0A) break;
            goto backtrack;
        case RXOP_COUNTER_INIT: {
            // A counted loop uses two frame words: the passes completed and the position where the
            // current pass began. Three program words follow the operation, holding the loop end,
            // the minimum and the maximum, so the body begins at the operation's own location plus
            // 4.
            fp[2 + opValue] = 0;
            fp[2 + opValue + 1] = inputIdx;
            const int32_t loopEnd = rxOperand(pat[patIdx]);
            const int32_t min = (int32_t)pat[patIdx + 1];
            const int32_t max = (int32_t)pat[patIdx + 2];
            patIdx += 3;
            // With a minimum of 0 the way past the loop is saved first. If the maximum is 0 too,
            // the body must not run, and backtracking at once takes up the state just saved.
            if (min == 0) RX_SAVE(loopEnd + 1);
            if (max == 0) goto backtrack;
            break;
        }
        case RXOP_COUNTER_INIT_LAZY: {
            fp[2 + opValue] = 0;
            fp[2 + opValue + 1] = inputIdx;
            const int32_t loopEnd = rxOperand(pat[patIdx]);
            const int32_t min = (int32_t)pat[patIdx + 1];
            const int32_t max = (int32_t)pat[patIdx + 2];
            patIdx += 3;
            if (min == 0) {
                // The lazy form goes past the loop first and keeps the body as the alternative.
                if (max != 0) RX_SAVE(patIdx);
                patIdx = loopEnd + 1;
            }
            break;
        }
        case RXOP_COUNTER_LOOP: {
            const int64_t initLoc = opValue;
            const int32_t w = rxOperand(pat[initLoc]);
            const int32_t min = (int32_t)pat[initLoc + 2];
            // Read as unsigned, so a maximum stored as -1 becomes 4294967295 and acts as no limit.
            const uint32_t max = (uint32_t)pat[initLoc + 3];
            const int64_t count = ++fp[2 + w];
            const bool advanced = inputIdx != fp[2 + w + 1];
            fp[2 + w + 1] = inputIdx;
            // For {2,3} with passes that consume input, the first gives 1 and repeats without a
            // saved state, the second gives 2, saves the exit and repeats, and the third gives 3
            // and leaves the loop.
            if ((uint64_t)count >= max) break;
            if (count >= min) {
                // Another pass that consumes nothing cannot lead anywhere new.
                if (!advanced) break;
                RX_SAVE(patIdx);
            }
            patIdx = initLoc + 4;
            break;
        }
        case RXOP_COUNTER_LOOP_LAZY: {
            const int64_t initLoc = opValue;
            const int32_t w = rxOperand(pat[initLoc]);
            const int32_t min = (int32_t)pat[initLoc + 2];
            const uint32_t max = (uint32_t)pat[initLoc + 3];
            const int64_t count = ++fp[2 + w];
            const bool advanced = inputIdx != fp[2 + w + 1];
            fp[2 + w + 1] = inputIdx;
            if ((uint64_t)count >= max) break;
            if (count < min) {
                patIdx = initLoc + 4;
                break;
            }
            // From the minimum on, the order is the reverse of the greedy loop: leaving comes
            // first and another pass is the saved alternative, provided that the last pass moved
            // forward.
            if (!advanced) break;
            RX_SAVE(initLoc + 4);
            break;
        }
        case RXOP_SAVE_STACK_SIZE:
            // The remembered height lets the matching restore drop the states saved in between, so
            // the enclosed part is not entered again once it has matched.
            data[opValue] = fStackSize;
            break;
        case RXOP_RESTORE_STACK_SIZE:
            RX_RESTORE_STACK(data[opValue]);
            break;
        case RXOP_BACKREF:
        case RXOP_BACKREF_FOLDED: {
            const int64_t gs = fp[2 + opValue], ge = fp[2 + opValue + 1];
            // A group that has not closed yet has -1 here, and its back reference fails. A group
            // that matched nothing has equal bounds, and the reference succeeds without consuming.
            if (gs < 0 || ge < gs) goto backtrack;
            const int64_t len = ge - gs;
            if (len == 0) break;
            if (inputIdx + len > limit) {
                fHitEnd = true;
                goto backtrack;
            }
            if (opType == RXOP_BACKREF) {
                const UChar* a = in + gs;
                const UChar* b = in + inputIdx;
                int64_t k = 0;
                while (k < len && a[k] == b[k]) ++k;
                if (k < len) goto backtrack;
            } else {
                UErrorCode st = U_OK;
                if (u_strCaseCompare(in + gs, (int32_t)len, in + inputIdx, (int32_t)len, 0, &st) != 0) goto backtrack;
            }
            inputIdx += len;
            break;
        }
        case RXOP_SAVE_INPUT_POSITION:
            fp[2 + opValue] = inputIdx;
            break;
        case RXOP_LOOKAHEAD_START:
            // The four slots hold the stack height, the position, and the active start and limit.
            // Inside the look-ahead the active range becomes the look range, which transparent
            // bounds extend past the region.
            data[opValue] = fStackSize;
            data[opValue + 1] = inputIdx;
            data[opValue + 2] = fActiveStart;
            data[opValue + 3] = fActiveLimit;
            fActiveStart = fLookStart;
            fActiveLimit = fLookLimit;
            limit = fActiveLimit;
            break;
        case RXOP_LOOKAROUND_END:
            // Dropping the inner states means the look-ahead is not tried another way later. The
            // position returns to where it began, so it consumes nothing.
            RX_RESTORE_STACK(data[opValue]);
            inputIdx = data[opValue + 1];
            fActiveStart = data[opValue + 2];
            fActiveLimit = data[opValue + 3];
            limit = fActiveLimit;
            break;
        case RXOP_CHAR_FOLDED: {
            if (inputIdx >= limit) {
                fHitEnd = true;
                goto backtrack;
            }
            UChar32 c;
            RX_NEXT_CHAR(c);
            // Simple folding maps one character to one character. The operand is compared as it
            // stands, so it has to be in folded form already.
            const UChar32 f = c < 0x80 ? ((c >= 'A' && c <= 'Z') ? c + 0x20 : c) : u_foldCase(c, 0);
            if (f != opValue) goto backtrack;
            break;
        }
        case RXOP_STRING_FOLDED: {
            const int32_t len = rxOperand(pat[patIdx++]);
            const UChar* lit = litText + opValue;
            int32_t li = 0;
            int64_t ii = inputIdx;
            // li counts folded units of the literal and ii units of the input. They can drift
            // apart: a single ß in the input folds to ss, one unit here against two there.
            while (li < len) {
                if (ii >= limit) {
                    fHitEnd = true;
                    goto backtrack;
                }
                UChar32 c = in[ii++];
                if (c < 0x80) {
                    // ASCII folds to ASCII, by case alone.
                    const UChar f = (UChar)((c >= 'A' && c <= 'Z') ? c + 0x20 : c);
                    if (lit[li] != f) goto backtrack;
                    ++li;
                    continue;
                }
                if (U16_IS_LEAD(c) && ii < limit && U16_IS_TRAIL(in[ii])) c = U16_GET_SUPPLEMENTARY(c, in[ii++]);
                const UChar* s = nullptr;
                // The result is a code: a negative value means the character is unchanged and is
                // ~r, 0 to 31 is the length of a string left in s, and a larger value is the
                // single folded character.
                const int32_t r = ucase_toFullFolding(nullptr, c, &s, 0);
                UChar buf[2];
                int32_t flen;
                if (r < 0 || r > 31) {
                    const UChar32 f = r < 0 ? ~r : r;
                    flen = 0;
                    if (f <= 0xFFFF) {
                        buf[flen++] = (UChar)f;
                    } else {
                        buf[flen++] = U16_LEAD(f);
                        buf[flen++] = U16_TRAIL(f);
                    }
                    s = buf;
                } else {
                    flen = r;
                }
                // A folding that would run past the end of the literal fails: ß does not match a
                // literal that has just one s left.
                if (li + flen > len || std::memcmp(s, lit + li, (size_t)flen * sizeof(UChar)) != 0) goto backtrack;
                li += flen;
            }
            inputIdx = ii;
            break;
        }
        case RXOP_LOOKBEHIND_START:
            data[opValue] = fStackSize;
            data[opValue + 1] = inputIdx;
            data[opValue + 2] = fActiveStart;
            data[opValue + 3] = fActiveLimit;
            // -1 says that no start has been tried yet. The active limit then becomes the current
            // position, because the text looked at must end there.
            data[opValue + 4] = -1;
            fActiveStart = fLookStart;
            fActiveLimit = inputIdx;
            limit = fActiveLimit;
            break;
        case RXOP_LOOKBEHIND_NEXT:
        case RXOP_NEG_LOOKBEHIND_NEXT: {
            // Tries starts one by one, going backwards. At position 5 with lengths 1 to 3 the
            // starts are 4, 3 and 2; the next, 1, is below 5 - 3 and ends the search. Each try
            // first saves a state that comes back to this operation, so a failure inside brings up
            // the next start.
            const int64_t nextLoc = patIdx - 1;
            const int64_t minLen = pat[patIdx], maxLen = pat[patIdx + 1];
            const bool neg = opType == RXOP_NEG_LOOKBEHIND_NEXT;
            const int64_t cont = neg ? rxOperand(pat[patIdx + 2]) : 0;
            patIdx += neg ? 3 : 2;
            const int64_t origin = data[opValue + 1];
            int64_t cand = data[opValue + 4];
            if (cand == -1) {
                cand = origin - minLen;
            } else {
                --cand;
            }
            // A start that would fall between the halves of a surrogate pair moves back to the
            // lead.
            if (cand > fLookStart && cand < fInputLength && U16_IS_TRAIL(in[cand]) && U16_IS_LEAD(in[cand - 1])) --cand;
            data[opValue + 4] = cand;
            if (cand < fLookStart || cand < origin - maxLen) {
                // No start is left. The positive form fails, and the negative form succeeds and
                // goes on at cont, from the position where the look-behind began.
                fActiveStart = data[opValue + 2];
                fActiveLimit = data[opValue + 3];
                limit = fActiveLimit;
                if (!neg) goto backtrack;
                inputIdx = origin;
                patIdx = cont;
                break;
            }
            RX_SAVE(nextLoc);
            inputIdx = cand;
            break;
        }
        case RXOP_LOOKBEHIND_END:
            // The inner pattern has to end exactly where the look-behind began; a shorter match
            // backtracks to look for another way.
            if (inputIdx != fActiveLimit) goto backtrack;
            fActiveStart = data[opValue + 2];
            fActiveLimit = data[opValue + 3];
            limit = fActiveLimit;
            break;
        case RXOP_NEG_LOOKBEHIND_END:
            if (inputIdx != fActiveLimit) goto backtrack;
            fActiveStart = data[opValue + 2];
            fActiveLimit = data[opValue + 3];
            limit = fActiveLimit;
            // The inner pattern matched, so the negative test fails. Its states, and the one for
            // the next start, are removed first, so that the backtrack returns to something saved
            // before the look-behind.
            RX_RESTORE_STACK(data[opValue]);
            goto backtrack;
        case RXOP_SET_LOOP: {
            const int32_t setNumber = opValue & 0x7FFFFF;
            const UnicodeSet* s = sets[setNumber];
            const Regex8BitSet& t = sets8[setNumber];
            const int64_t loopStart = inputIdx;
            int64_t ix = inputIdx;
            for (;;) {
                if (ix >= limit) {
                    fHitEnd = true;
                    break;
                }
                UChar32 c = in[ix];
                if (c < 0x100) {
                    if (!t.contains(c)) break;
                    ++ix;
                    continue;
                }
                int64_t next = ix + 1;
                if (U16_IS_LEAD(c) && next < limit && U16_IS_TRAIL(in[next])) c = U16_GET_SUPPLEMENTARY(c, in[next++]);
                if (!s->contains(c)) break;
                ix = next;
            }
            // Tells tryAt how far the run at the front of the pattern reached, so it need not scan
            // that part again.
            if (patIdx - 1 == leadLoopLoc) fLeadRunEnd = ix;
            if (ix == loopStart || (opValue & 0x800000)) {
                // Nothing to give back: no state.
                inputIdx = ix;
                // Steps over the RXOP_LOOP_CONTINUE word, which is for the saved state alone and
                // has nothing to do here.
                ++patIdx;
                break;
            }
            // One state stands for the whole run instead of one for each character. It resumes at
            // the operation that follows, which gives characters back step by step, down to the
            // loopStart stored here.
            fp[2 + rxOperand(pat[patIdx])] = loopStart;
            inputIdx = ix;
            RX_SAVE(patIdx);
            ++patIdx;
            break;
        }
        case RXOP_DOT_LOOP: {
            const int64_t loopStart = inputIdx;
            int64_t ix = inputIdx;
            // Bit 0 of the operand lets the loop run to the limit, bit 1 makes LF the one stop,
            // and with neither it stops at any line terminator. Terminators are single BMP units,
            // so surrogates need no decoding.
            if (opValue & 1) {
                ix = limit;
                fHitEnd = true;
            } else if (opValue & 2) {
                while (ix < limit && in[ix] != 0x0A) ++ix;
                if (ix >= limit) fHitEnd = true;
            } else {
                while (ix < limit && !isLineTerminator(in[ix])) ++ix;
                if (ix >= limit) fHitEnd = true;
            }
            if (ix == loopStart) {
                ++patIdx;
                break;
            }
            fp[2 + rxOperand(pat[patIdx])] = loopStart;
            inputIdx = ix;
            RX_SAVE(patIdx);
            ++patIdx;
            break;
        }
        case RXOP_LOOP_CONTINUE: {
            // Reached by backtracking: give back one more character.
            const int64_t loopStart = fp[2 + opValue];
            if (inputIdx <= loopStart) break;
            // For [a-z]*x on abxcd the run ends at 5. This step gives 4; d and c cannot start the
            // x, so the position drops to 2 in one go, and a new state is saved there for the rest
            // of the run.
            --inputIdx;
            if (rxType(pat[patIdx - 2]) == RXOP_SET_LOOP) {
                // Positions where what follows the loop fails on its first character are
                // given back at once, without a state each. Only BMP non-surrogate units are
                // judged, so the scan always stops on a code point boundary.
                const int64_t next = pat[patIdx];
                const int32_t nt = rxType(next);
                const int32_t nv = rxOperand(next);
                // Answers true when the next operation is certain to fail on c. For an operation
                // it does not judge it answers false, and the program finds out by running.
                auto cannotStart = [&](UChar c) -> bool {
                    if (U16_IS_SURROGATE(c)) return false;
                    switch (nt) {
                    case RXOP_CHAR: return nv <= 0xFFFF && c != nv;
                    case RXOP_STRING: return c != litText[nv];
                    case RXOP_SET: return c < 0x100 && !sets8[nv].contains(c);
                    case RXOP_DIGIT: return nv == 0 && c < 0x80 && !(c >= '0' && c <= '9');
                    default: return false;
                    }
                };
                while (inputIdx > loopStart && cannotStart(in[inputIdx])) --inputIdx;
            }
            // Keeps the position from stopping inside a surrogate pair or, for a dot loop, inside
            // the CR LF that RXOP_DOT_ALL takes as one character.
            if (inputIdx > loopStart && U16_IS_TRAIL(in[inputIdx]) && U16_IS_LEAD(in[inputIdx - 1])) --inputIdx;
            else if (inputIdx > loopStart && in[inputIdx] == 0x0A && in[inputIdx - 1] == 0x0D &&
                     rxType(pat[patIdx - 2]) == RXOP_DOT_LOOP)
                --inputIdx;
            // At loopStart nothing is left to give back, so the last try runs without a further
            // state from this loop.
            if (inputIdx > loopStart) RX_SAVE(patIdx - 1);
            break;
        }
        default:
            status = U_ERR_REGEX_INTERNAL;
            goto done;
        }
        continue;

    backtrack:
        fStackSize -= frameSize;
        if (fStackSize < frameSize) {
            // The program always leaves its fail state at the bottom; this cannot happen.
            status = U_ERR_REGEX_INTERNAL;
            fStackSize = frameSize;
            isMatch = false;
            goto done;
        }
        fp -= frameSize;
        // The frame below brings back its own captures and counters as they were when it was
        // saved, so nothing has to be undone one by one.
        inputIdx = fp[0];
        patIdx = fp[1];
    }

done:
#undef RX_SAVE
#undef RX_RESTORE_STACK
#undef RX_NEXT_CHAR
    // Look-arounds in progress when a limit hit leave the ranges changed: put them back.
    fActiveStart = fRegionStart;
    fActiveLimit = fRegionLimit;
    if (U_FAILURE(status)) isMatch = false;
    fMatch = isMatch;
    if (isMatch) {
        // The previous end has to be read before fMatchEnd is overwritten below.
        fLastMatchEnd = fMatchEnd;
        fMatchStart = startIdx;
        fMatchEnd = inputIdx;
        // The stack is reused by the next attempt, so the group functions work from this copy of
        // the final frame.
        fFrame.assign(fp, fp + frameSize);
    }
}

// ---- matching operations ----

UBool RegexMatcher::matches(UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    refreshString();
    // The region stays, but match state from earlier calls is cleared, so the result does not
    // depend on a previous find.
    resetPreserveRegion();
    MatchAt(fActiveStart, true, status);
    fLastStatus = status;
    return fMatch;
}

UBool RegexMatcher::lookingAt(UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    refreshString();
    resetPreserveRegion();
    MatchAt(fActiveStart, false, status);
    fLastStatus = status;
    return fMatch;
}

UBool RegexMatcher::matches(int64_t start, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    refreshString();
    // A start index given by the caller drops the region: the attempt runs on the whole input.
    reset();
    const int64_t s = fromNative(start);
    if (start < 0 || s < fActiveStart || s > fActiveLimit) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return FALSE;
    }
    MatchAt(s, true, status);
    fLastStatus = status;
    return fMatch;
}

UBool RegexMatcher::lookingAt(int64_t start, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    refreshString();
    reset();
    const int64_t s = fromNative(start);
    if (start < 0 || s < fActiveStart || s > fActiveLimit) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return FALSE;
    }
    MatchAt(s, false, status);
    fLastStatus = status;
    return fMatch;
}

UBool RegexMatcher::find() {
    UErrorCode status = U_OK;
    // There is no way to return an error from here, but find records it in fLastStatus.
    return find(status);
}

UBool RegexMatcher::find(UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    const bool found = findImpl(status);
    fLastStatus = status;
    return found;
}

UBool RegexMatcher::find(int64_t start, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return FALSE;
    }
    refreshString();
    reset();
    const int64_t s = fromNative(start);
    if (start < 0 || s < fActiveStart || s > fActiveLimit) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return FALSE;
    }
    // After the full reset findImpl takes its starting point from fMatchEnd, so the search begins
    // at s.
    fMatchEnd = s;
    return find(status);
}

// Searches forward from the end of the previous match. Each start type looks for candidates in its
// own way, passes them to tryAt and moves on with advance; both stop at testLimit or earlier.
bool RegexMatcher::findImpl(UErrorCode& status) {
    refreshString();
    const RegexPattern* rxp = fPattern;
    const UChar* in = fInput;
    int64_t startPos = fMatchEnd;
    // 0 also stands for a fresh state after a reset, and the search then begins at the region
    // start.
    if (startPos == 0) startPos = fActiveStart;
    if (fMatch) {
        fLastMatchEnd = fMatchEnd;
        // After an empty match the search moves on by one character, or it would find the same
        // empty match again. At the limit there is nowhere to go and the search ends.
        if (fMatchStart == fMatchEnd) {
            if (startPos >= fActiveLimit) {
                fMatch = false;
                fHitEnd = true;
                return false;
            }
            U16_FWD_1(in, startPos, fActiveLimit);
        }
    } else if (fLastMatchEnd >= 0) {
        // Once a search has failed after an earlier success, further calls keep failing until a
        // reset.
        fHitEnd = true;
        return false;
    }
    // The last start that leaves room for the shortest possible match: with 10 units and a minimum
    // of 4 it is 6, and 6 itself is still tried.
    const int64_t testLimit = fActiveLimit - rxp->fMinMatchLen;
    if (startPos > testLimit) {
        fMatch = false;
        fHitEnd = true;
        return false;
    }

    // Moves pos to the next candidate; false (no match) when the search should end.
    auto advance = [&](int64_t& pos) -> bool {
        if (pos >= testLimit) {
            fMatch = false;
            fHitEnd = true;
            return false;
        }
        U16_FWD_1(in, pos, fActiveLimit);
        if (fFindProgressCallbackFn != nullptr &&
            !fFindProgressCallbackFn(fFindProgressCallbackContext, toNative(pos))) {
            // The callback can end the search; the result is false, with no error set.
            fMatch = false;
            return false;
        }
        return true;
    };
    const int32_t leadSet = rxp->fLeadLoopSet;
    auto tryAt = [&](int64_t& pos) -> int {  // 1 match, -1 failure, 0 go on
        MatchAt(pos, false, status);
        if (U_FAILURE(status)) return -1;
        if (fMatch) return 1;
        if (leadSet >= 0) {
            // No start inside the same run of loop members can match either: skip the run.
            const UnicodeSet* s = rxp->fSets[leadSet];
            const Regex8BitSet& t = rxp->fSets8[leadSet];
            // fLeadRunEnd is -1 when the attempt failed before the loop, and the scan then begins
            // at pos.
            int64_t q = fLeadRunEnd >= pos ? fLeadRunEnd : pos;
            while (q < fActiveLimit) {
                UChar32 c = in[q];
                int64_t next = q + 1;
                if (U16_IS_LEAD(c) && next < fActiveLimit && U16_IS_TRAIL(in[next])) c = U16_GET_SUPPLEMENTARY(c, in[next++]);
                if (!setContains(s, t, c)) break;
                q = next;
            }
            if (q > pos + 1) {
                // Stops on the last character of the run, because the caller's advance moves one
                // further. After a failure at 0 in abcd- the run ends at 4, pos becomes 3 and the
                // next start is 4.
                pos = q - 1;
                if (U16_IS_TRAIL(in[pos]) && pos > fActiveStart && U16_IS_LEAD(in[pos - 1])) --pos;
            }
        }
        return 0;
    };

    int64_t pos = startPos;
    switch (rxp->fStartType) {
    case RX_START_INPUT:
        // A match can begin at the start of the range and nowhere later, so a single attempt
        // settles it.
        if (startPos > fActiveStart) {
            fMatch = false;
            return false;
        }
        MatchAt(startPos, false, status);
        return U_SUCCESS(status) && fMatch;
    case RX_START_CHAR:
    case RX_START_STRING: {
        const UChar32 first = rxp->fInitialChar;
        const UChar* lit = rxp->fLiteralText.getBuffer() + rxp->fInitialStringIdx;
        // For a single character litLen is 0, so the comparison loop below has nothing to do and k
        // stays 1.
        const int32_t litLen = rxp->fStartType == RX_START_STRING ? rxp->fInitialStringLen : 0;
        const bool pairs = !rxp->fPairFilter.empty();
        if (first <= 0xFFFF) {
            const UChar f = (UChar)first;
            for (;;) {
                // Skip quickly to the next unit equal to the first character.
                const UChar* p = findUnit(in + pos, in + testLimit, f);
                if (p == nullptr) {
                    fMatch = false;
                    fHitEnd = true;
                    return false;
                }
                pos = p - in;
                int32_t k = 1;
                while (k < litLen && in[pos + k] == lit[k]) ++k;
                // The pair filter needs a second unit. Where the range has none, the attempt
                // itself decides.
                if (k >= litLen && (!pairs || pos + 1 >= fActiveLimit || rxp->pairMayStart(in[pos], in[pos + 1]))) {
                    const int r = tryAt(pos);
                    if (r != 0) return r > 0;
                }
                if (!advance(pos)) return false;
            }
        }
        for (;;) {
            // charAt looks at the whole input, so the added length test is needed to keep both
            // units of the character inside the active range.
            if (charAt(pos) == first && pos + U16_LENGTH(first) <= fActiveLimit) {
                const int r = tryAt(pos);
                if (r != 0) return r > 0;
            }
            if (!advance(pos)) return false;
        }
    }
    case RX_START_SET: {
        const UnicodeSet* s = rxp->fInitialChars;
        const Regex8BitSet& t = rxp->fInitialChars8;
        // The skips below pass over positions without calling advance, so they are kept for
        // searches that have no progress callback.
        const bool quiet = fFindProgressCallbackFn == nullptr;
        // A start set that is one range below the surrogates ([0-9]) is skipped to by range
        // alone: no unit outside it, surrogate halves included, can begin a match.
        UChar rangeLo = 0;
        int32_t rangeSpan = -1;
        if (quiet && s->getRangeCount() == 1 && s->getRangeEnd(0) < 0xD800) {
            rangeLo = (UChar)s->getRangeStart(0);
            rangeSpan = s->getRangeEnd(0) - s->getRangeStart(0);
        }
        const bool pairs = !rxp->fPairFilter.empty();
        const int64_t foldedLen = rxp->fFoldedStartLen;
        const UChar* folded = rxp->fLiteralText.getBuffer() + rxp->fFoldedStartIdx;
        const UChar* leadLit = rxp->fLeadLiteral.getBuffer();
        const int64_t leadLitLen = quiet && leadSet >= 0 ? rxp->fLeadLiteral.length() : 0;
        int64_t litAt = -1;  // the literal's next occurrence past pos, once found
        for (;;) {
            if (leadLitLen > 0) {
                // Every match is a run of the loop's set and then the literal: starts before
                // the run that ends at the literal's next occurrence cannot match.
                if (litAt <= pos) {
                    // Searching from pos + 1 leaves room for at least one character of the run
                    // before the literal. The place found is kept until pos reaches it, so the
                    // same text is not searched again for each start.
                    litAt = -1;
                    const UChar first = leadLit[0];
                    for (int64_t q = pos + 1; q + leadLitLen <= fActiveLimit; ++q) {
                        const UChar* hit = findUnit(in + q, in + fActiveLimit - leadLitLen, first);
                        if (hit == nullptr) break;
                        q = hit - in;
                        int64_t k = 1;
                        while (k < leadLitLen && in[q + k] == leadLit[k]) ++k;
                        if (k == leadLitLen) {
                            litAt = q;
                            break;
                        }
                    }
                    if (litAt < 0) {
                        fMatch = false;
                        fHitEnd = true;
                        return false;
                    }
                }
                const UnicodeSet* ls = rxp->fSets[leadSet];
                const Regex8BitSet& lt = rxp->fSets8[leadSet];
                int64_t r = litAt;
                // Walks back over members of the loop's set, but not past pos. For [a-z]+@ in "12
                // ab@" the literal is at 5; b and a belong to the set and the space does not, so
                // pos goes from 0 to 3.
                while (r > pos) {
                    int64_t i = r;
                    UChar32 c;
                    U16_PREV(in, pos, i, c);
                    if (!setContains(ls, lt, c)) break;
                    r = i;
                }
                if (r > testLimit) {
                    fMatch = false;
                    fHitEnd = true;
                    return false;
                }
                pos = r;
            }
            // Units below U+0100 outside the set are skipped in a tight loop; they are never
            // surrogates, so one unit is one character.
            if (rangeSpan >= 0)
                pos = skipOutsideRange(in, pos, testLimit, rangeLo, (UChar)rangeSpan);
            else if (quiet)
                while (pos < testLimit && in[pos] < 0x100 && !t.contains(in[pos])) ++pos;
            UChar32 c = in[pos];
            bool candidate;
            if (c < 0x100) {
                candidate = t.contains(c);
            } else {
                if (U16_IS_LEAD(c) && pos + 1 < fActiveLimit && U16_IS_TRAIL(in[pos + 1]))
                    c = U16_GET_SUPPLEMENTARY(c, in[pos + 1]);
                candidate = s->contains(c);
            }
            // A second unit that no literal start allows rules the position out too.
            if (candidate && pairs && pos + 1 < fActiveLimit) candidate = rxp->pairMayStart(in[pos], in[pos + 1]);
            // So does an ASCII prefix that differs from a folded literal every match begins
            // with: ASCII folds to one ASCII unit, so up to the first other character the
            // input and the literal stay unit for unit. The end of input is left to the attempt.
            if (candidate && foldedLen > 0) {
                // With the folded literal abc, the input Abx differs at k = 2 and is dropped
                // without an attempt. Input that runs out early goes on to MatchAt, which can then
                // note that it hit the end.
                for (int64_t k = 0; k < foldedLen && pos + k < fActiveLimit; ++k) {
                    const UChar u = in[pos + k];
                    if (u >= 0x80) break;
                    if ((u >= 'A' && u <= 'Z' ? u + 0x20 : u) != folded[k]) {
                        candidate = false;
                        break;
                    }
                }
            }
            if (candidate) {
                const int r = tryAt(pos);
                if (r != 0) return r > 0;
            }
            if (!advance(pos)) return false;
        }
    }
    case RX_START_LINE: {
        const bool unix = (rxp->fFlags & UREGEX_UNIX_LINES) != 0;
        // The start of the range need not have a terminator in front of it, so it gets an attempt
        // of its own.
        if (pos == fAnchorStart || pos == fActiveStart) {
            const int r = tryAt(pos);
            if (r != 0) return r > 0;
            if (!advance(pos)) return false;
        }
        for (;;) {
            const UChar prev = pos > 0 ? in[pos - 1] : 0;
            // The place between CR and LF is not a line start; with that pair the candidate is the
            // place after the LF.
            const bool afterLine = unix ? prev == 0x0A
                                        : (isLineTerminator(prev) && !(prev == 0x0D && pos < fActiveLimit && in[pos] == 0x0A));
            if (afterLine && pos > fActiveStart) {
                const int r = tryAt(pos);
                if (r != 0) return r > 0;
            }
            if (!advance(pos)) return false;
        }
    }
    default:
        for (;;) {
            // Nothing is known about how a match begins, so positions are tried in turn, apart
            // from the runs that tryAt jumps over.
            const int r = tryAt(pos);
            if (r != 0) return r > 0;
            if (!advance(pos)) return false;
        }
    }
}

// ---- results ----

int32_t RegexMatcher::groupCount() const {
    // Group 0, the whole match, is not counted.
    return fPattern != nullptr ? (int32_t)fPattern->fGroupMap.size() : 0;
}

// Access to groups needs a current match and a number from 0 to groupCount. A deferred error is
// reported ahead of the other two.
bool RegexMatcher::checkGroup(int32_t group, UErrorCode& status) const {
    if (U_FAILURE(status)) return false;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return false;
    }
    if (!fMatch) {
        status = U_ERR_REGEX_INVALID_STATE;
        return false;
    }
    if (group < 0 || group > groupCount()) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return false;
    }
    return true;
}

int64_t RegexMatcher::start64(int32_t group, UErrorCode& status) const {
    if (!checkGroup(group, status)) return -1;
    if (group == 0) return toNative(fMatchStart);
    // fGroupMap turns a group number into the frame word of its start, and the 2 skips the input
    // and program positions. A group that took no part still has -1.
    const int64_t s = fFrame[2 + fPattern->fGroupMap[group - 1]];
    return s < 0 ? -1 : toNative(s);
}

int64_t RegexMatcher::end64(int32_t group, UErrorCode& status) const {
    if (!checkGroup(group, status)) return -1;
    if (group == 0) return toNative(fMatchEnd);
    const int32_t w = fPattern->fGroupMap[group - 1];
    // The start decides whether the group took part, so start64 and end64 agree on returning -1.
    if (fFrame[2 + w] < 0) return -1;
    const int64_t e = fFrame[2 + w + 1];
    return e < 0 ? -1 : toNative(e);
}

int32_t RegexMatcher::start(UErrorCode& status) const { return (int32_t)start64(0, status); }
int64_t RegexMatcher::start64(UErrorCode& status) const { return start64(0, status); }
int32_t RegexMatcher::start(int32_t group, UErrorCode& status) const { return (int32_t)start64(group, status); }
int32_t RegexMatcher::end(UErrorCode& status) const { return (int32_t)end64(0, status); }
int64_t RegexMatcher::end64(UErrorCode& status) const { return end64(0, status); }
int32_t RegexMatcher::end(int32_t group, UErrorCode& status) const { return (int32_t)end64(group, status); }

void RegexMatcher::appendRange(int64_t start, int64_t limit, UnicodeString& dest) const {
    // Ignores an unset group, whose start is -1, and an empty range. That lets appendGroup pass
    // frame words straight in and append nothing for a group that took no part.
    if (start < 0 || limit <= start) return;
    dest.append(fInput + start, (int32_t)(limit - start));
}

void RegexMatcher::appendGroup(int32_t group, UnicodeString& dest, UErrorCode& status) const {
    if (!checkGroup(group, status)) return;
    if (group == 0) {
        appendRange(fMatchStart, fMatchEnd, dest);
        return;
    }
    const int32_t w = fPattern->fGroupMap[group - 1];
    appendRange(fFrame[2 + w], fFrame[2 + w + 1], dest);
}

UnicodeString RegexMatcher::group(UErrorCode& status) const { return group(0, status); }

UnicodeString RegexMatcher::group(int32_t groupNum, UErrorCode& status) const {
    UnicodeString s;
    appendGroup(groupNum, s, status);
    return s;
}

UText* RegexMatcher::group(UText* dest, int64_t& groupLength, UErrorCode& status) const {
    return group(0, dest, groupLength, status);
}

UText* RegexMatcher::group(int32_t groupNum, UText* dest, int64_t& groupLength, UErrorCode& status) const {
    groupLength = 0;
    if (!checkGroup(groupNum, status)) return dest;
    int64_t s = start64(groupNum, status), e = end64(groupNum, status);
    // A group that took no part is returned as index 0 with length 0, so its length is that of an
    // empty group; start64 tells the two apart.
    if (s < 0) s = e = 0;
    // The result is a view and not an extract: a clone of the whole input, positioned at the
    // group, with the group's length in native units returned beside it.
    dest = utext_clone(dest, fInputText, FALSE, TRUE, &status);
    if (U_FAILURE(status)) return dest;
    utext_setNativeIndex(dest, s);
    groupLength = e - s;
    return dest;
}

UText* RegexMatcher::group(int32_t groupNum, UText* dest, UErrorCode& status) const {
    if (!checkGroup(groupNum, status)) return dest;
    UnicodeString text;
    appendGroup(groupNum, text, status);
    if (U_FAILURE(status)) return dest;
    if (dest == nullptr) {
        UnicodeString* owned = new UnicodeString(text);
        if (owned == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        // A deep clone owns its copy of the text.
        UText* tmp = utext_openUnicodeString(nullptr, owned, &status);
        UText* result = utext_clone(nullptr, tmp, TRUE, FALSE, &status);
        utext_close(tmp);
        delete owned;
        return result;
    }
    // A destination given by the caller has its former contents replaced, not added to.
    utext_replace(dest, 0, utext_nativeLength(dest), text.getBuffer(), text.length(), &status);
    return dest;
}

// ---- replacement ----

namespace {

UnicodeString textOf(UText* t, UErrorCode& status) {
    UnicodeString s;
    if (t == nullptr || U_FAILURE(status)) return s;
    const int64_t n = utext_nativeLength(t);
    UErrorCode st = U_OK;
    // The first call just measures, and its overflow error is expected, so it goes to a status of
    // its own. The extra unit in the buffer leaves room for a terminator.
    const int32_t len = utext_extract(t, 0, n, nullptr, 0, &st);
    UChar* buf = s.getBuffer(len + 1);
    if (buf == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return s;
    }
    st = U_OK;
    utext_extract(t, 0, n, buf, len + 1, &st);
    s.releaseBuffer(U_SUCCESS(st) ? len : 0);
    return s;
}

// Appends text to dest, or makes a new UText that owns a copy of text when dest is null.
UText* appendToText(UText* dest, const UnicodeString& text, UErrorCode& status) {
    if (U_FAILURE(status)) return dest;
    if (dest == nullptr) {
        UnicodeString copy(text);
        UText* tmp = utext_openUnicodeString(nullptr, &copy, &status);
        UText* result = utext_clone(nullptr, tmp, TRUE, FALSE, &status);
        utext_close(tmp);
        return result;
    }
    const int64_t n = utext_nativeLength(dest);
    utext_replace(dest, n, n, text.getBuffer(), text.length(), &status);
    return dest;
}

// Unlike appendToText, this replaces what dest holds. A null dest gets a new text, which the
// caller has to close.
UText* setText(UText* dest, const UnicodeString& text, UErrorCode& status) {
    if (U_FAILURE(status)) return dest;
    if (dest == nullptr) return appendToText(nullptr, text, status);
    utext_replace(dest, 0, utext_nativeLength(dest), text.getBuffer(), text.length(), &status);
    return dest;
}

}  // namespace

RegexMatcher& RegexMatcher::appendReplacement(UnicodeString& dest, const UnicodeString& replacement,
                                              UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return *this;
    }
    if (!fMatch) {
        status = U_ERR_REGEX_INVALID_STATE;
        return *this;
    }
    // Copies the text between the last replacement and this match, then moves the mark past the
    // match. One call after each find and an appendTail at the end thus carry over the unmatched
    // text in full.
    appendRange(fAppendPosition, fMatchStart, dest);
    fAppendPosition = fMatchEnd;
    const int32_t len = replacement.length();
    const int32_t maxDigits = fPattern->fMaxCaptureDigits;
    int32_t i = 0;
    while (i < len && U_SUCCESS(status)) {
        const UChar c = replacement.charAt(i++);
        if (c == '\\') {
            // A backslash with nothing after it is dropped.
            if (i >= len) break;
            const UChar n = replacement.charAt(i);
            if (n == 'u' || n == 'U') {
                int32_t offset = i;
                // unescapeAt starts at the character after the backslash and moves offset past
                // what it used. If the escape is malformed, i stays put and the u is copied as
                // ordinary text on the next round.
                const UChar32 cp = replacement.unescapeAt(offset);
                if (cp >= 0) {
                    dest.append(cp);
                    i = offset;
                }
                continue;
            }
            const UChar32 lit = replacement.char32At(i);
            dest.append(lit);
            i += U16_LENGTH(lit);
            continue;
        }
        if (c != '$') {
            dest.append(c);
            continue;
        }
        int32_t num = 0, digits = 0;
        // The digit count is capped so that digits after the number stay text: with maxDigits at
        // 1, $12 is group 1 followed by a literal 2.
        while (i < len && digits < maxDigits) {
            const UChar32 d = replacement.char32At(i);
            if (u_charType(d) != U_DECIMAL_DIGIT_NUMBER) break;
            // Decimal digits of other scripts count as well, through their digit value.
            num = num * 10 + u_charDigitValue(d);
            i += U16_LENGTH(d);
            ++digits;
        }
        if (digits == 0) {
            // A dollar sign without a number stands for itself.
            dest.append((UChar)'$');
            continue;
        }
        // $0 inserts the whole match. A number above the group count is an error and stops the
        // expansion.
        if (num > groupCount()) {
            status = U_ERR_INDEX_OUT_OF_BOUNDS;
            break;
        }
        appendGroup(num, dest, status);
    }
    if (dest.isBogus() && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    return *this;
}

RegexMatcher& RegexMatcher::appendReplacement(UText* dest, UText* replacement, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    UnicodeString out;
    appendReplacement(out, textOf(replacement, status), status);
    appendToText(dest, out, status);
    return *this;
}

UnicodeString& RegexMatcher::appendTail(UnicodeString& dest) {
    if (U_FAILURE(fDeferredStatus)) return dest;
    refreshString();
    // Runs to the end of the input and not just of the region.
    appendRange(fAppendPosition, fInputLength, dest);
    return dest;
}

UText* RegexMatcher::appendTail(UText* dest, UErrorCode& status) {
    if (U_FAILURE(status)) return dest;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return dest;
    }
    UnicodeString out;
    appendTail(out);
    return appendToText(dest, out, status);
}

UnicodeString RegexMatcher::replaceAll(const UnicodeString& replacement, UErrorCode& status) {
    UnicodeString result;
    if (U_FAILURE(status)) return result;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return result;
    }
    // A full reset: an earlier region is dropped and the whole input is processed. Each find then
    // goes on from the last match, and each append from the last copied position.
    reset();
    while (find(status)) {
        appendReplacement(result, replacement, status);
        if (U_FAILURE(status)) break;
    }
    // After an error the text built so far is returned without the tail, with the status set.
    if (U_SUCCESS(status)) appendTail(result);
    return result;
}

UText* RegexMatcher::replaceAll(UText* replacement, UText* dest, UErrorCode& status) {
    if (U_FAILURE(status)) return dest;
    const UnicodeString r = replaceAll(textOf(replacement, status), status);
    return appendToText(dest, r, status);
}

UnicodeString RegexMatcher::replaceFirst(const UnicodeString& replacement, UErrorCode& status) {
    UnicodeString result;
    if (U_FAILURE(status)) return result;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return result;
    }
    reset();
    if (!find(status)) {
        // Without a match the append position is still 0, so the tail is the entire input.
        if (U_SUCCESS(status)) appendTail(result);
        return result;
    }
    appendReplacement(result, replacement, status);
    if (U_SUCCESS(status)) appendTail(result);
    return result;
}

UText* RegexMatcher::replaceFirst(UText* replacement, UText* dest, UErrorCode& status) {
    if (U_FAILURE(status)) return dest;
    const UnicodeString r = replaceFirst(textOf(replacement, status), status);
    return appendToText(dest, r, status);
}

// ---- split ----

int32_t RegexMatcher::splitFields(std::vector<UnicodeString>& fields, int32_t destCapacity, UErrorCode& status) {
    // Collects the pieces between matches and, after each piece, the groups of the match that
    // ended it. The last slot is kept for the unsplit rest: splitting "a,b,c" at commas with a
    // capacity of 2 gives "a" and "b,c".
    fields.clear();
    if (U_FAILURE(status)) return 0;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return 0;
    }
    if (destCapacity < 1) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    reset();
    // Empty input gives no fields at all, not one empty field.
    if (fActiveLimit == 0) return 0;
    int64_t next = fActiveStart;
    for (;;) {
        const int32_t i = (int32_t)fields.size();
        fields.emplace_back();
        if (i >= destCapacity - 1) {
            appendRange(next, fActiveLimit, fields.back());
            break;
        }
        if (!find(status)) {
            if (U_SUCCESS(status)) appendRange(next, fActiveLimit, fields.back());
            break;
        }
        appendRange(next, fMatchStart, fields.back());
        next = fMatchEnd;
        for (int32_t g = 1; g <= groupCount(); ++g) {
            // Groups stop one short of the capacity, because the last slot is needed for the text
            // that follows.
            if ((int32_t)fields.size() - 1 >= destCapacity - 2) break;
            fields.emplace_back();
            appendGroup(g, fields.back(), status);
        }
        // A match at the very end is followed by an empty last field if there is room: "a," splits
        // into "a" and an empty string.
        if (fMatchEnd == fActiveLimit) {
            if ((int32_t)fields.size() < destCapacity) fields.emplace_back();
            break;
        }
        if (U_FAILURE(status)) break;
    }
    return (int32_t)fields.size();
}

int32_t RegexMatcher::split(UText* input, UText* dest[], int32_t destCapacity, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    if (U_FAILURE(fDeferredStatus)) {
        status = fDeferredStatus;
        return 0;
    }
    if (destCapacity < 1 || dest == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Replaces the matcher's input, and it stays the input after the call.
    reset(input);
    std::vector<UnicodeString> fields;
    const int32_t n = splitFields(fields, destCapacity, status);
    // A null entry receives a new text, while an existing one has its contents replaced.
    for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) dest[i] = setText(dest[i], fields[i], status);
    return n;
}

int32_t RegexMatcher::split(const UnicodeString& input, UnicodeString dest[], int32_t destCapacity,
                            UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    if (destCapacity < 1 || dest == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    UText inText = UTEXT_INITIALIZER;
    utext_openConstUnicodeString(&inText, &input, &status);
    // Starts as nulls, so that the closing loop can tell which texts were opened if one of them
    // fails.
    std::vector<UText*> texts((size_t)destCapacity, nullptr);
    for (int32_t i = 0; i < destCapacity && U_SUCCESS(status); ++i)
        texts[i] = utext_openUnicodeString(nullptr, &dest[i], &status);
    int32_t n = 0;
    // The wrapped destinations let the UText version write its fields directly into the caller's
    // strings.
    if (U_SUCCESS(status)) n = split(&inText, texts.data(), destCapacity, status);
    for (UText* t : texts)
        if (t != nullptr) utext_close(t);
    // The matcher keeps reading the caller's string, as reset(input) would.
    reset(input);
    // Closed after the reset, since until then the matcher's own text is a clone made from this
    // one.
    utext_close(&inText);
    return n;
}

ORV_NAMESPACE_END
