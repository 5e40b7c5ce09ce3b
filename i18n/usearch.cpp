// String search by collation. The pattern is turned once into processed collation elements
// (ucoleitr.h); the text is read through a window of processed elements that grows only as far
// as a candidate match needs and drops what lies behind the candidate, so the text's elements
// are computed once per direction. A candidate whose elements match is then checked at its
// ends: it must not start or end inside one character's expansion, and both ends must be break
// boundaries (grapheme clusters unless the caller gives a break iterator).
#include "usearch.h"
#include "usrchimp.h"

#include <atomic>
#include <string.h>

#include <new>

#include "cmemory.h"
#include "normalizer2.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "ucoleitr.h"
#include "unistr.h"
#include "ustring.h"
#include "utf16.h"

using orv::Normalizer2;
using orv::UnicodeString;

namespace {

// Cached decomposition normalizer, shared by all searches. It is atomic because several threads
// may open a search at once.
std::atomic<const Normalizer2*> gNFD{nullptr};

// Forgets the cached pointer and frees nothing; the next nfd() call fetches the instance again.
UBool usearch_cleanup() {
    gNFD.store(nullptr);
    return TRUE;
}

// Two threads may both see NULL and both fetch; each then stores what getNFDInstance gave it, so
// no lock is taken. After a failure nothing is cached, and a later call tries again.
const Normalizer2* nfd(UErrorCode* status) {
    const Normalizer2* n = gNFD.load();
    if (n == nullptr) {
        n = Normalizer2::getNFDInstance(*status);
        if (U_FAILURE(*status)) return nullptr;
        gNFD.store(n);
        ucln_i18n_registerCleanup(UCLN_I18N_USEARCH, usearch_cleanup);
    }
    return n;
}

// kSkipTarget passes over the text element and tries the same pattern element on the next one.
// kSkipPattern does the reverse: the text element stays and is compared with the next pattern
// element.
enum Comparison { kMatch, kNoMatch, kSkipTarget, kSkipPattern };

// The iterator's end marker, cast because the elements are compared and masked here as unsigned
// values.
const uint64_t kEnd = (uint64_t)COLL_PROCESSED_NULLORDER;

// Compares one text element with one pattern element, a level at a time: the primary is the top 16
// bits, then 16 bits each of secondary and tertiary. For example, pattern 0x1234000500050000
// against text 0x1234008600050000 has equal primaries, and the pattern's secondary 5 is the
// wildcard, so both wildcard types give kMatch. With the two values exchanged,
// SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD gives kNoMatch and SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD
// still gives kMatch.
Comparison compareCE64s(uint64_t target, uint64_t pattern, int32_t type) {
    if (target == pattern) return kMatch;
    // Standard comparison needs all 64 bits equal, the low 16 included.
    if (type != SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD && type != SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD) return kNoMatch;
    uint64_t tPrimary = target & 0xFFFF000000000000ull, pPrimary = pattern & 0xFFFF000000000000ull;
    if (tPrimary != pPrimary) {
        // A text element without a primary, such as a combining mark, may stand between the
        // elements of a match, so it is passed over and does not fail the candidate.
        if (tPrimary == 0) return kSkipTarget;
        if (pPrimary == 0 && type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD) return kSkipPattern;
        return kNoMatch;
    }
    uint64_t tSecondary = target & 0x0000FFFF00000000ull, pSecondary = pattern & 0x0000FFFF00000000ull;
    if (tSecondary != pSecondary) {
        if (tSecondary == 0) return kSkipTarget;
        if (pSecondary == 0 && type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD) return kSkipPattern;
        const uint64_t wildcard = 0x0000000500000000ull;
        // A wildcard secondary settles the match at once; the tertiaries are not looked at.
        if (pSecondary == wildcard || (type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD && tSecondary == wildcard))
            return kMatch;
        return kNoMatch;
    }
    uint64_t tTertiary = target & 0x00000000FFFF0000ull, pTertiary = pattern & 0x00000000FFFF0000ull;
    if (tTertiary != pTertiary) {
        const uint64_t wildcard = 0x0000000000050000ull;
        if (pTertiary == wildcard || (type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD && tTertiary == wildcard))
            return kMatch;
        return kNoMatch;
    }
    // Only the low 16 bits differ here, and the wildcard types do not tell elements apart by them.
    return kMatch;
}

}  // namespace

namespace {

// Processed elements of the text in one direction, with their source ranges. Elements are
// fetched on demand, strictly in order; release() drops those no candidate can need again.
class TargetWindow {
public:
    // One processed element and the range [low, high) of text it came from. low == high marks an
    // element with no text of its own, such as a further element of a character that expands to
    // several.
    struct Element {
        uint64_t ce;
        int32_t low, high;
    };
    // Fetches nothing yet. The text iterator must already be at its starting offset, with
    // uprv_init_pce done, before the first get(), and must not be moved while the window is in
    // use.
    TargetWindow(UStringSearch* s, bool forward) : s_(s), forward_(forward) {}
    // items_ may point into the object itself or at a block the destructor frees, so a
    // member-by-member copy would share storage with its source.
    TargetWindow(const TargetWindow&) = delete;
    TargetWindow& operator=(const TargetWindow&) = delete;
    ~TargetWindow() {
        if (items_ != inside_) uprv_free(items_);
    }

    // Element i (counted from the first fetched), or NULL on failure.
    const Element* get(int32_t i, UErrorCode* status) {
        // first_ + count_ is the number of elements fetched so far, so the loop runs until element
        // i is in the window.
        while (U_SUCCESS(*status) && first_ + count_ <= i) {
            // The end marker is stored once and answers for every later index: with three elements
            // and the marker fetched, get(7) returns the marker at index 3.
            if (count_ > 0 && items_[count_ - 1].ce == kEnd) return &items_[count_ - 1];
            Element e;
            e.ce = (uint64_t)(forward_ ? ucol_nextProcessed(s_->textIter, &e.low, &e.high, status)
                                       : ucol_previousProcessed(s_->textIter, &e.low, &e.high, status));
            if (U_FAILURE(*status)) return nullptr;
            if (count_ == capacity_ && !grow(status)) return nullptr;
            items_[count_++] = e;
        }
        // A dropped element cannot be fetched again; asking for one returns NULL without setting
        // an error. The returned pointer holds only until the next get() or release(), as both may
        // move the items.
        if (U_FAILURE(*status) || i < first_) return nullptr;
        return &items_[i - first_];
    }

    // Elements before `i` are no longer needed.
    void release(int32_t i) {
        // Indexes stay absolute after a drop. With first_ 0 and count_ 4, release(3) moves one
        // item to the front and leaves first_ 3 and count_ 1, so index 3 still names the same
        // element.
        int32_t drop = i - first_;
        if (drop <= 0) return;
        // Elements not yet fetched cannot be dropped. Without this cap first_ would run ahead of
        // the iterator, and the next fetched element would get a wrong index.
        if (drop > count_) drop = count_;
        memmove(items_, items_ + drop, sizeof(Element) * (count_ - drop));
        count_ -= drop;
        first_ += drop;
    }

private:
    // Doubles the storage, from 64 to 128 at first. If the allocation fails, the old items and
    // capacity are untouched and the destructor can still free them. The built-in array must not
    // be passed to uprv_free.
    bool grow(UErrorCode* status) {
        int32_t capacity = capacity_ * 2;
        Element* grown = (Element*)uprv_malloc(sizeof(Element) * capacity);
        if (grown == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return false;
        }
        memcpy(grown, items_, sizeof(Element) * count_);
        if (items_ != inside_) uprv_free(items_);
        items_ = grown;
        capacity_ = capacity;
        return true;
    }

    // Its textIter supplies the elements, so the search must outlive the window.
    UStringSearch* s_;
    bool forward_;
    // Short candidates need no heap block, since released items make room here again.
    Element inside_[64];
    Element* items_ = inside_;
    // first_ is the absolute index of items_[0]; count_ items from there on are valid.
    int32_t first_ = 0, count_ = 0, capacity_ = 64;
};

// Mask for 32-bit collation elements: 16 bits of primary, then 8 of secondary and 8 of tertiary.
// 0x12348605 becomes 0x12340000 at primary strength, 0x12348600 at secondary, and is unchanged
// from tertiary strength on.
uint32_t ceMaskFor(int32_t strength) {
    return strength == COLL_PRIMARY ? 0xFFFF0000u : strength == COLL_SECONDARY ? 0xFFFFFF00u : 0xFFFFFFFFu;
}

// Takes a snapshot of the collator's settings. If the caller changes the collator's attributes
// later, the search keeps the old values until usearch_reset or usearch_setCollator reads them
// again.
void readCollatorSettings(UStringSearch* s) {
    s->strength = s->collator->strength;
    s->ceMask = ceMaskFor(s->strength);
    s->toShift = s->collator->alternateHandling == COLL_SHIFTED;
    // Shifted to where a collation element has its primary, so that initializePattern can compare
    // the two directly.
    s->variableTop = s->collator->variableTopValue << 16;
}

// The pattern's masked CEs; its processed elements are rebuilt on the next search.
void initializePattern(UStringSearch* s, UErrorCode* status) {
    // The lists are emptied before the status is looked at, so that a failure cannot leave the
    // elements of an earlier pattern in use.
    s->ces.clear();
    s->pces.clear();
    s->pcesBuilt = FALSE;
    if (U_FAILURE(*status)) return;
    ucol_setText(s->utilIter, s->pattern, s->patternLength, status);
    for (;;) {
        int32_t ce = ucol_next(s->utilIter, status);
        if (ce == COLL_NULLORDER || U_FAILURE(*status)) break;
        uint32_t masked = (uint32_t)ce & s->ceMask;
        // With shifted handling, elements below the variable top lose their lower levels, or
        // vanish below quaternary strength. With variableTop 0x10000000, the element 0x02050505
        // becomes 0x02050000 at quaternary strength and 0 at tertiary.
        if (s->toShift && masked < s->variableTop) {
            masked = s->strength >= COLL_QUATERNARY ? (masked & 0xFFFF0000u) : 0;
        } else if (masked == 0 && s->strength >= COLL_QUATERNARY) {
            masked = 0xFFFF;
        }
        // Ignorable elements are left out. A pattern made only of them ends with an empty list,
        // which usearch_next and usearch_previous handle on their own and checkSearchArguments
        // refuses.
        if (masked != 0 && !s->ces.append((int32_t)masked)) *status = U_ERR_MEMORY_ALLOCATION;
    }
}

// Builds the list the matchers compare with, once per pattern or change of settings;
// initializePattern clears pcesBuilt to ask for it again. It moves utilIter, which no matcher
// reads.
void buildPatternPCEs(UStringSearch* s, UErrorCode* status) {
    if (s->pcesBuilt || U_FAILURE(*status)) return;
    s->pces.clear();
    ucol_setText(s->utilIter, s->pattern, s->patternLength, status);
    // Processed elements are read only after the iterator has been positioned and then initialised
    // in this way; the searches below keep the same order.
    uprv_init_pce(s->utilIter);
    for (;;) {
        int64_t pce = ucol_nextProcessed(s->utilIter, nullptr, nullptr, status);
        if (pce == COLL_PROCESSED_NULLORDER || U_FAILURE(*status)) break;
        if (!s->pces.append(pce)) *status = U_ERR_MEMORY_ALLOCATION;
    }
    // Three elements give an array of four whose last is 0, while length goes back to 3. If this
    // append fails, pcesBuilt stays FALSE and the next search starts the list afresh.
    if (U_SUCCESS(*status) && !s->pces.append(0)) *status = U_ERR_MEMORY_ALLOCATION;
    if (U_SUCCESS(*status)) {
        --s->pces.length;  // the terminating 0 stays behind the list
        s->pcesBuilt = TRUE;
    }
}

// The caller's iterator takes precedence over the internal one for character boundaries.
UBreakIterator* boundaryIterator(const UStringSearch* s) {
    return s->search.breakIter != nullptr ? s->search.breakIter : s->search.internalBreakIter;
}

// Without an iterator no index counts as a boundary, so no candidate would pass. The test moves
// the iterator, which may be the caller's own.
bool isBreakBoundary(const UStringSearch* s, int32_t index) {
    UBreakIterator* bi = boundaryIterator(s);
    return bi != nullptr && ubrk_isBoundary(bi, index);
}

// The first boundary strictly after index, or the text length if there is none.
int32_t nextBoundaryAfter(const UStringSearch* s, int32_t index) {
    UBreakIterator* bi = boundaryIterator(s);
    if (bi == nullptr) return index;
    int32_t next = ubrk_following(bi, index);
    return next < 0 ? s->search.textLength : next;
}

// At identical strength the decompositions must be equal too.
bool identicalMatch(const UStringSearch* s, int32_t start, int32_t limit, UErrorCode* status) {
    // At lower strengths equal elements are enough, and the text is not normalised.
    if (s->strength != COLL_IDENTICAL) return true;
    // Both strings alias the existing buffers; only the normalised forms a and b get storage.
    // Precomposed U+00E9 and the sequence e, U+0301 have the same decomposition and so compare
    // equal.
    UnicodeString text(FALSE, s->search.text + start, limit - start);
    UnicodeString pattern(FALSE, s->pattern, s->patternLength);
    UnicodeString a, b;
    s->nfd->normalize(text, a, *status);
    s->nfd->normalize(pattern, b, *status);
    return U_SUCCESS(*status) && a == b;
}

// The limit of a candidate whose last element is `last`: at least minLimit, at most maxLimit
// (where the next element starts), moved past the rest of a character or combining sequence,
// and on a boundary. Both directions use the same rule, so that they find the same matches.
bool limitWithin(const UStringSearch* s, const TargetWindow::Element& last, int32_t minLimit, int32_t maxLimit,
                 int32_t* limit) {
    *limit = maxLimit;
    // Take the text a, U+0301, b with a match on a, so last is 0..1. If the accent is ignored, the
    // next element starts at 2, the boundary after 0 is 2, and the match takes in the accent. If
    // the accent has its own element, maxLimit is 1, the boundary 2 lies beyond it, and the
    // candidate is refused.
    if (minLimit < maxLimit) {
        // An element without text of its own ends where it stands. Looking for the boundary after
        // it would take in the whole following character.
        if (last.low == last.high && isBreakBoundary(s, last.high)) {
            *limit = last.high;
        } else {
            int32_t boundary = nextBoundaryAfter(s, minLimit);
            // When the last element covers more than one character, as a contraction can, the
            // first boundary falls inside it; the limit then stays at maxLimit.
            if (boundary >= last.high) *limit = boundary;
        }
        if (*limit > maxLimit) return false;
    }
    return isBreakBoundary(s, *limit);
}

// Common entry check of both matchers. startIdx may equal the text length. On bad arguments the
// outputs are left as they were; past that point they hold -1, even if building the pattern's
// elements fails. An empty ces list is refused because there would be nothing to compare.
bool checkSearchArguments(UStringSearch* s, int32_t startIdx, int32_t* matchStart, int32_t* matchLimit,
                          UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return false;
    if (s == nullptr || s->ces.length == 0 || startIdx < 0 || startIdx > s->search.textLength) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (matchStart != nullptr) *matchStart = -1;
    if (matchLimit != nullptr) *matchLimit = -1;
    buildPatternPCEs(s, status);
    return U_SUCCESS(*status);
}

// Writes the result to whichever outputs were asked for; both become -1 when nothing was found.
UBool report(bool found, int32_t start, int32_t limit, int32_t* matchStart, int32_t* matchLimit) {
    if (!found) start = limit = -1;
    if (matchStart != nullptr) *matchStart = start;
    if (matchLimit != nullptr) *matchLimit = limit;
    return found;
}

// Leaves the text iterator at the end the search was heading for, so that another call in the same
// direction stops at once. The local status lets the iterator be moved even when the caller's
// status already holds a failure.
void setMatchNotFound(UStringSearch* s) {
    s->search.matchedIndex = USEARCH_DONE;
    s->search.matchedLength = 0;
    UErrorCode status = U_OK;
    ucol_setOffset(s->textIter, s->search.isForwardSearching ? s->search.textLength : 0, &status);
}

// Ends a search, also one that usearch_openFromCollator could not complete. The iterators go
// before the collator they were opened on. The caller's break iterator is left open, and the
// collator is closed only if the search owns it.
void closeParts(UStringSearch* s) {
    ucol_closeElements(s->textIter);
    ucol_closeElements(s->utilIter);
    ubrk_close(s->search.internalBreakIter);
    if (s->ownCollator) ucol_close(const_cast<UCollator*>(s->collator));
    // The object was built by placement new in uprv_malloc memory, so it is destroyed and freed in
    // two steps.
    s->~UStringSearch();
    uprv_free(s);
}

const char* breakLocale(const UCollator* coll) {
    return coll->validLocale != nullptr ? coll->validLocale : "";
}

int32_t lengthOf(const UChar* text, int32_t length) { return length == -1 ? u_strlen(text) : length; }

// The matchers' common record keeping for the handle* functions.
UBool recordMatch(UStringSearch* s, UBool found, int32_t start, int32_t limit) {
    // The text iterator is put at the start of the match, not its end. usearch_next relies on this
    // when it adds the matched length to the offset.
    if (found) {
        s->search.matchedIndex = start;
        s->search.matchedLength = limit - start;
        UErrorCode status = U_OK;
        ucol_setOffset(s->textIter, start, &status);
    } else {
        setMatchNotFound(s);
    }
    return found;
}

}  // namespace

// The pattern, text, collator and break iterator are kept by pointer, so they must outlive the
// search and the strings must not change under it. The collator stays the caller's; ownCollator is
// set only by usearch_open.
ORV_CAPI UStringSearch* usearch_openFromCollator(const UChar* pattern, int32_t patternLength, const UChar* text,
                                                 int32_t textLength, const UCollator* collator,
                                                 UBreakIterator* breakIter, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (pattern == nullptr || text == nullptr || collator == nullptr || patternLength < -1 || textLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    if (collator->numericCollation == COLL_ON) {
        *status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    // Fetched before anything is allocated, so that a failure here has nothing to undo.
    const Normalizer2* normalizer = nfd(status);
    if (U_FAILURE(*status)) return nullptr;
    patternLength = lengthOf(pattern, patternLength);
    textLength = lengthOf(text, textLength);
    // Tested after -1 has been resolved, so that an empty NUL-terminated string is refused as
    // well.
    if (patternLength == 0 || textLength == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    void* memory = uprv_malloc(sizeof(UStringSearch));
    if (memory == nullptr) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UStringSearch* s = new (memory) UStringSearch();
    s->nfd = normalizer;
    s->collator = collator;
    // Must come before initializePattern, which uses the mask, the shift flag and the variable
    // top.
    readCollatorSettings(s);
    s->search.text = text;
    s->search.textLength = textLength;
    s->pattern = pattern;
    s->patternLength = patternLength;
    s->search.internalBreakIter = ubrk_open(UBRK_CHARACTER, breakLocale(collator), text, textLength, status);
    s->search.breakIter = breakIter;
    // The caller's iterator is switched to the search text and loses the text it had.
    if (breakIter != nullptr) ubrk_setText(breakIter, text, textLength, status);
    s->textIter = ucol_openElements(collator, text, textLength, status);
    s->utilIter = ucol_openElements(collator, pattern, patternLength, status);
    initializePattern(s, status);
    // One check covers all the calls above, which share the status; closeParts then takes down
    // whatever was opened.
    if (U_FAILURE(*status)) {
        closeParts(s);
        return nullptr;
    }
    return s;
}

ORV_CAPI UStringSearch* usearch_open(const UChar* pattern, int32_t patternLength, const UChar* text,
                                     int32_t textLength, const char* locale, UBreakIterator* breakIter,
                                     UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (locale == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    UCollator* collator = ucol_open(locale, status);
    if (U_FAILURE(*status)) {
        ucol_close(collator);
        return nullptr;
    }
    UStringSearch* s = usearch_openFromCollator(pattern, patternLength, text, textLength, collator, breakIter, status);
    // ownCollator was not yet set when the open failed, so closeParts left the collator alone and
    // it is closed here, once.
    if (s == nullptr) {
        ucol_close(collator);
        return nullptr;
    }
    s->ownCollator = TRUE;
    return s;
}

ORV_CAPI void usearch_close(UStringSearch* searchiter) {
    if (searchiter != nullptr) closeParts(searchiter);
}

// Any earlier match is forgotten, even when the position is out of range. With reset FALSE,
// usearch_previous starts at this offset and not at the end of the text.
ORV_CAPI void usearch_setOffset(UStringSearch* strsrch, int32_t position, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return;
    if (position < 0 || position > strsrch->search.textLength) {
        *status = U_ERR_INDEX_OUT_OF_BOUNDS;
    } else {
        ucol_setOffset(strsrch->textIter, position, status);
    }
    strsrch->search.matchedIndex = USEARCH_DONE;
    strsrch->search.matchedLength = 0;
    strsrch->search.reset = FALSE;
}

// After a match this is the match's start, because recordMatch puts the iterator there.
ORV_CAPI int32_t usearch_getOffset(const UStringSearch* strsrch) {
    if (strsrch == nullptr) return USEARCH_DONE;
    int32_t offset = ucol_getOffset(strsrch->textIter);
    return offset < 0 || offset > strsrch->search.textLength ? USEARCH_DONE : offset;
}

ORV_CAPI void usearch_setAttribute(UStringSearch* strsrch, USearchAttribute attribute, USearchAttributeValue value,
                                   UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return;
    switch (attribute) {
        case SEARCH_OVERLAP:
            // Any value but SEARCH_ON turns the option off, SEARCH_DEFAULT included.
            strsrch->search.isOverlap = value == SEARCH_ON;
            break;
        case SEARCH_CANONICAL_MATCH:
            strsrch->search.isCanonicalMatch = value == SEARCH_ON;
            break;
        case SEARCH_ELEMENT_COMPARISON:
            // Values other than the two wildcard types are stored as 0, which the matchers treat
            // as standard comparison and usearch_getAttribute reports as such.
            strsrch->search.elementComparisonType =
                value == SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD || value == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD ? value : 0;
            break;
        default:
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return;
    }
    if (value == SEARCH_ATTRIBUTE_VALUE_COUNT) *status = U_ERR_ILLEGAL_ARGUMENT;
}

ORV_CAPI USearchAttributeValue usearch_getAttribute(const UStringSearch* strsrch, USearchAttribute attribute) {
    if (strsrch == nullptr) return SEARCH_DEFAULT;
    switch (attribute) {
        case SEARCH_OVERLAP:
            return strsrch->search.isOverlap ? SEARCH_ON : SEARCH_OFF;
        case SEARCH_CANONICAL_MATCH:
            return strsrch->search.isCanonicalMatch ? SEARCH_ON : SEARCH_OFF;
        case SEARCH_ELEMENT_COMPARISON: {
            int32_t type = strsrch->search.elementComparisonType;
            return type == SEARCH_PATTERN_BASE_WEIGHT_IS_WILDCARD || type == SEARCH_ANY_BASE_WEIGHT_IS_WILDCARD
                       ? (USearchAttributeValue)type
                       : SEARCH_STANDARD_ELEMENT_COMPARISON;
        }
        default:
            return SEARCH_DEFAULT;
    }
}

ORV_CAPI int32_t usearch_getMatchedStart(const UStringSearch* strsrch) {
    return strsrch == nullptr ? USEARCH_DONE : strsrch->search.matchedIndex;
}

// The length is 0 both without a match and for a match of a pattern without collation elements;
// usearch_getMatchedStart tells the two apart.
ORV_CAPI int32_t usearch_getMatchedLength(const UStringSearch* strsrch) {
    return strsrch == nullptr ? USEARCH_DONE : strsrch->search.matchedLength;
}

ORV_CAPI int32_t usearch_getMatchedText(const UStringSearch* strsrch, UChar* result, int32_t resultCapacity,
                                        UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return USEARCH_DONE;
    if (strsrch == nullptr || resultCapacity < 0 || (result == nullptr && resultCapacity > 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return USEARCH_DONE;
    }
    // Copies what fits and returns the full length. A match of 5 units with capacity 3 copies 3
    // and returns 5 with an overflow status, so capacity 0 measures.
    int32_t start = strsrch->search.matchedIndex, length = strsrch->search.matchedLength;
    // Without a match the buffer gets an empty string, and the result is USEARCH_DONE, not 0.
    if (start == USEARCH_DONE) {
        u_terminateUChars(result, resultCapacity, 0, status);
        return USEARCH_DONE;
    }
    u_memcpy(result, strsrch->search.text + start, length < resultCapacity ? length : resultCapacity);
    return u_terminateUChars(result, resultCapacity, length, status);
}

// The search keeps the pointer but does not own it. NULL goes back to the internal character
// iterator. The iterator must be on the search text, since its boundaries are compared with
// offsets in that text.
ORV_CAPI void usearch_setBreakIterator(UStringSearch* strsrch, UBreakIterator* breakiter, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return;
    strsrch->search.breakIter = breakiter;
    if (breakiter != nullptr) ubrk_setText(breakiter, strsrch->search.text, strsrch->search.textLength, status);
}

ORV_CAPI const UBreakIterator* usearch_getBreakIterator(const UStringSearch* strsrch) {
    return strsrch == nullptr ? nullptr : strsrch->search.breakIter;
}

// Replaces the text but keeps the pattern and its elements. The element iterator and both break
// iterators must move to the new text together, because their offsets are compared with one
// another.
ORV_CAPI void usearch_setText(UStringSearch* strsrch, const UChar* text, int32_t textLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (strsrch == nullptr || text == nullptr || textLength < -1 || textLength == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    textLength = lengthOf(text, textLength);
    if (textLength == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    strsrch->search.text = text;
    strsrch->search.textLength = textLength;
    ucol_setText(strsrch->textIter, text, textLength, status);
    ubrk_setText(strsrch->search.internalBreakIter, text, textLength, status);
    if (strsrch->search.breakIter != nullptr) ubrk_setText(strsrch->search.breakIter, text, textLength, status);
    strsrch->search.matchedIndex = USEARCH_DONE;
    strsrch->search.matchedLength = 0;
    // Makes usearch_previous start from the end of the new text.
    strsrch->search.reset = TRUE;
}

ORV_CAPI const UChar* usearch_getText(const UStringSearch* strsrch, int32_t* length) {
    if (strsrch == nullptr) return nullptr;
    if (length != nullptr) *length = strsrch->search.textLength;
    return strsrch->search.text;
}

ORV_CAPI UCollator* usearch_getCollator(const UStringSearch* strsrch) {
    return strsrch == nullptr ? nullptr : const_cast<UCollator*>(strsrch->collator);
}

ORV_CAPI void usearch_setCollator(UStringSearch* strsrch, const UCollator* collator, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (strsrch == nullptr || collator == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (collator->numericCollation == COLL_ON) {
        *status = U_ERR_UNSUPPORTED;
        return;
    }
    // The same collator may have new settings, so they are read again. Unlike a change to another
    // collator, this also puts the search attributes back to their defaults.
    if (collator == strsrch->collator) {
        usearch_reset(strsrch);
        return;
    }
    // Build the new iterators first, so that a failure leaves the search as it was.
    UBreakIterator* breaks =
        ubrk_open(UBRK_CHARACTER, breakLocale(collator), strsrch->search.text, strsrch->search.textLength, status);
    UCollationElements* textIter = ucol_openElements(collator, strsrch->search.text, strsrch->search.textLength, status);
    UCollationElements* utilIter = ucol_openElements(collator, strsrch->pattern, strsrch->patternLength, status);
    if (U_FAILURE(*status)) {
        ubrk_close(breaks);
        ucol_closeElements(textIter);
        ucol_closeElements(utilIter);
        return;
    }
    if (strsrch->ownCollator) ucol_close(const_cast<UCollator*>(strsrch->collator));
    // The new collator belongs to the caller, whatever the old one did.
    strsrch->ownCollator = FALSE;
    strsrch->collator = collator;
    ubrk_close(strsrch->search.internalBreakIter);
    strsrch->search.internalBreakIter = breaks;
    ucol_closeElements(strsrch->textIter);
    ucol_closeElements(strsrch->utilIter);
    strsrch->textIter = textIter;
    strsrch->utilIter = utilIter;
    // The settings come first, then the pattern: its elements depend on both the settings and the
    // new utilIter.
    readCollatorSettings(strsrch);
    initializePattern(strsrch, status);
    strsrch->search.matchedIndex = USEARCH_DONE;
    strsrch->search.matchedLength = 0;
}

// The pattern is kept by pointer. The offset and the last match are not cleared, so usearch_next
// goes on from behind the old match, using the old matched length.
ORV_CAPI void usearch_setPattern(UStringSearch* strsrch, const UChar* pattern, int32_t patternlength,
                                 UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (strsrch == nullptr || pattern == nullptr || patternlength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    patternlength = lengthOf(pattern, patternlength);
    if (patternlength == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    strsrch->pattern = pattern;
    strsrch->patternLength = patternlength;
    initializePattern(strsrch, status);
}

ORV_CAPI const UChar* usearch_getPattern(const UStringSearch* strsrch, int32_t* length) {
    if (strsrch == nullptr) return nullptr;
    if (length != nullptr) *length = strsrch->patternLength;
    return strsrch->pattern;
}

// Brings the search back to the start of the text with default attributes and the collator's
// current settings. The pattern's elements are rebuilt only if a setting they depend on has
// changed. Errors go to a local status and are not reported.
ORV_CAPI void usearch_reset(UStringSearch* strsrch) {
    if (strsrch == nullptr) return;
    UErrorCode status = U_OK;
    int32_t oldStrength = strsrch->strength;
    uint32_t oldMask = strsrch->ceMask, oldTop = strsrch->variableTop;
    UBool oldShift = strsrch->toShift;
    readCollatorSettings(strsrch);
    // Tertiary and quaternary strength have the same mask, 0xFFFFFFFF, yet initializePattern
    // treats ignorable and variable elements differently for them, so comparing masks would miss
    // this change.
    bool acrossTertiary = (oldStrength < COLL_QUATERNARY) != (strsrch->strength < COLL_QUATERNARY);
    if (oldMask != strsrch->ceMask || oldTop != strsrch->variableTop || oldShift != strsrch->toShift ||
        acrossTertiary)
        initializePattern(strsrch, &status);
    // The text iterator takes the collator's current settings (normalisation, Hiragana).
    ucol_setText(strsrch->textIter, strsrch->search.text, strsrch->search.textLength, &status);
    uprv_init_pce(strsrch->textIter);
    strsrch->search.matchedIndex = USEARCH_DONE;
    strsrch->search.matchedLength = 0;
    strsrch->search.isOverlap = FALSE;
    strsrch->search.isCanonicalMatch = FALSE;
    strsrch->search.elementComparisonType = 0;
    strsrch->search.isForwardSearching = TRUE;
    strsrch->search.reset = TRUE;
}

// Finds the first match at or after startIdx. Each text element t in turn is tried as the start of
// a match; a candidate whose elements agree must then pass the checks at its two ends. This moves
// the text iterator but leaves the recorded match alone, which handleFrom updates.
ORV_CAPI UBool usearch_search(UStringSearch* strsrch, int32_t startIdx, int32_t* matchStart, int32_t* matchLimit,
                              UErrorCode* status) {
    if (!checkSearchArguments(strsrch, startIdx, matchStart, matchLimit, status)) return FALSE;
    UStringSearch* s = strsrch;
    ucol_setOffset(s->textIter, startIdx, status);
    uprv_init_pce(s->textIter);
    TargetWindow target(s, true);
    const int64_t* pces = s->pces.data;
    const int32_t count = s->pces.length;
    const int32_t type = s->search.elementComparisonType;
    int32_t start = -1, limit = -1;
    bool found = false;
    for (int32_t t = 0; U_SUCCESS(*status); ++t) {
        // Later candidates start at t or after it, so what lies before is not needed.
        target.release(t);
        found = true;
        int32_t offset = 0;
        const TargetWindow::Element* element = nullptr;
        for (int32_t p = 0; p < count; ++p) {
            // offset is the number of text elements skipped minus pattern elements skipped. If p =
            // 1 skips a text element, p = 1 is tried next at t + 2; if it skips the pattern
            // element, p = 2 is tried at t + 1, the same text element.
            element = target.get(t + p + offset, status);
            if (element == nullptr) return report(false, 0, 0, matchStart, matchLimit);
            // The end of the text matches nothing, whatever the wildcards say.
            Comparison c = element->ce == kEnd ? kNoMatch : compareCE64s(element->ce, (uint64_t)pces[p], type);
            if (c == kNoMatch) {
                found = false;
                break;
            }
            if (c == kSkipTarget) {
                // Cancels the loop's ++p, so that the same pattern element is tried again.
                --p;
                ++offset;
            } else if (c == kSkipPattern) {
                --offset;
            }
        }
        if (!found) {
            // A candidate that ran into the end of the text ends the whole search; later starts
            // are not tried.
            if (element != nullptr && element->ce == kEnd) break;
            continue;
        }
        // Wildcards may skip every pattern element; a match needs at least one text element.
        if (count + offset <= 0) continue;
        // count + offset text elements took part. The two are copied because a later get() may
        // move the window's storage.
        const TargetWindow::Element first = *target.get(t, status);
        const TargetWindow::Element last = *target.get(t + count + offset - 1, status);
        start = first.low;
        int32_t minLimit = last.low, maxLimit;
        int32_t nextIx = t + count + offset;
        if (type == SEARCH_STANDARD_ELEMENT_COMPARISON || type == 0) {
            const TargetWindow::Element* next = target.get(nextIx, status);
            if (next == nullptr) break;
            maxLimit = next->low;
            // The next element has no text of its own, so the match would end inside an expansion.
            // If one character gives elements at 0..1 and 1..1, a pattern matching only the first
            // is refused.
            if (next->low == next->high && next->ce != kEnd) found = false;
        } else {
            const TargetWindow::Element* next;
            // With wildcards, elements without a primary that follow the match are taken in if the
            // last pattern element allows them. After a base letter they compare as kSkipTarget
            // and extend the match; after an accent in the pattern, a different accent refuses the
            // candidate.
            for (;; ++nextIx) {
                next = target.get(nextIx, status);
                if (next == nullptr) return report(false, 0, 0, matchStart, matchLimit);
                if (next->ce == kEnd) break;
                if ((next->ce >> 48) != 0) {
                    if (next->low == next->high) found = false;
                    break;
                }
                Comparison c = compareCE64s(next->ce, (uint64_t)pces[count - 1], type);
                if (c == kNoMatch || c == kSkipPattern) {
                    found = false;
                    break;
                }
            }
            maxLimit = next->low;
        }
        // start == first.high means that the first element has no text of its own: the match would
        // begin in the middle of an expansion.
        if (!isBreakBoundary(s, start) || start == first.high) found = false;
        if (!limitWithin(s, last, minLimit, maxLimit, &limit)) found = false;
        if (found && !identicalMatch(s, start, limit, status)) found = false;
        if (found) break;
    }
    if (U_FAILURE(*status)) found = false;
    return report(found, start, limit, matchStart, matchLimit);
}

// Finds the nearest match before startIdx. Elements come from right to left, so index 0 is the
// rightmost, a candidate's last element is at t, and its first element has the highest index.
ORV_CAPI UBool usearch_searchBackwards(UStringSearch* strsrch, int32_t startIdx, int32_t* matchStart,
                                       int32_t* matchLimit, UErrorCode* status) {
    if (!checkSearchArguments(strsrch, startIdx, matchStart, matchLimit, status)) return FALSE;
    UStringSearch* s = strsrch;
    TargetWindow target(s, false);
    int32_t t0 = 0;
    if (startIdx < s->search.textLength) {
        // Reading starts at the boundary after startIdx, not at startIdx, so that the window also
        // holds the elements just to the right of it. The checks on a candidate's end need them.
        int32_t next = s->search.internalBreakIter != nullptr ? ubrk_following(s->search.internalBreakIter, startIdx) : -1;
        ucol_setOffset(s->textIter, next < 0 ? s->search.textLength : next, status);
        uprv_init_pce(s->textIter);
        // Steps over the elements that start at or after startIdx; t0 becomes the first that may
        // end a match.
        for (;; ++t0) {
            const TargetWindow::Element* e = target.get(t0, status);
            if (e == nullptr) return report(false, 0, 0, matchStart, matchLimit);
            // Empty elements at startIdx end the character before it and belong to the search.
            if (e->ce == kEnd || e->low < startIdx || (e->low == startIdx && e->high == startIdx)) break;
        }
    } else {
        ucol_setOffset(s->textIter, startIdx, status);
        uprv_init_pce(s->textIter);
    }
    const int64_t* pces = s->pces.data;
    const int32_t count = s->pces.length;
    const int32_t type = s->search.elementComparisonType;
    int32_t start = -1, limit = -1;
    bool found = false;
    for (int32_t t = t0; U_SUCCESS(*status); ++t) {
        // Keeps one element more than the forward search does: t - 1 lies just right of the
        // candidate and bounds its limit below.
        target.release(t - 1);
        found = true;
        int32_t offset = 0;
        const TargetWindow::Element* element = nullptr;
        for (int32_t p = count - 1; p >= 0; --p) {
            // The pattern is compared from its last element to its first. With count 3 and no
            // skips, p = 2 looks at t and p = 0 at t + 2.
            element = target.get(t + count - 1 - p + offset, status);
            if (element == nullptr) return report(false, 0, 0, matchStart, matchLimit);
            // The end of the text matches nothing, whatever the wildcards say.
            Comparison c = element->ce == kEnd ? kNoMatch : compareCE64s(element->ce, (uint64_t)pces[p], type);
            if (c == kNoMatch) {
                found = false;
                break;
            }
            if (c == kSkipTarget) {
                // Cancels the loop's --p, so that the same pattern element is tried again.
                ++p;
                ++offset;
            } else if (c == kSkipPattern) {
                --offset;
            }
        }
        if (!found) {
            // Reading backwards, the end marker stands for the beginning of the text.
            if (element != nullptr && element->ce == kEnd) break;
            continue;
        }
        if (count + offset <= 0) continue;
        const TargetWindow::Element first = *target.get(t + count - 1 + offset, status);
        const TargetWindow::Element last = *target.get(t, status);
        start = first.low;
        int32_t minLimit = last.low;
        if (!isBreakBoundary(s, start) || start == first.high) found = false;
        if (t > 0) {
            const TargetWindow::Element* next = target.get(t - 1, status);
            if (next == nullptr) break;
            if (next->low == next->high && next->ce != kEnd) found = false;
            int32_t maxLimit = next->low;
            if (!limitWithin(s, last, minLimit, maxLimit, &limit)) found = false;
        } else {
            // No element to the right has been read, so startIdx itself caps the limit. With
            // startIdx 5 and a last element starting at 3, a boundary at 4 gives 4 and a boundary
            // at 7 gives 5.
            int32_t boundary = nextBoundaryAfter(s, minLimit);
            limit = boundary > 0 && boundary < startIdx ? boundary : startIdx;
        }
        if (found && !identicalMatch(s, start, limit, status)) found = false;
        if (found) break;
    }
    if (U_FAILURE(*status)) found = false;
    return report(found, start, limit, matchStart, matchLimit);
}

namespace {

typedef UBool Matcher(UStringSearch*, int32_t, int32_t*, int32_t*, UErrorCode*);

// Runs a matcher from the text iterator's offset and records what it found.
UBool handleFrom(UStringSearch* strsrch, Matcher* matcher, UErrorCode* status) {
    // A failed status also clears the recorded match, so that the getters do not report an older
    // one.
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) {
        if (strsrch != nullptr) setMatchNotFound(strsrch);
        return FALSE;
    }
    int32_t start, limit;
    // The iterator's offset is the start index: usearch_next and usearch_previous set it before
    // they call in here.
    UBool found = matcher(strsrch, ucol_getOffset(strsrch->textIter), &start, &limit, status);
    return recordMatch(strsrch, found && U_SUCCESS(*status), start, limit);
}

}  // namespace

ORV_CAPI UBool usearch_handleNextExact(UStringSearch* strsrch, UErrorCode* status) {
    return handleFrom(strsrch, usearch_search, status);
}

// Runs the same matcher as the exact search; SEARCH_CANONICAL_MATCH makes no difference to it.
ORV_CAPI UBool usearch_handleNextCanonical(UStringSearch* strsrch, UErrorCode* status) {
    return usearch_handleNextExact(strsrch, status);
}

ORV_CAPI UBool usearch_handlePreviousExact(UStringSearch* strsrch, UErrorCode* status) {
    return handleFrom(strsrch, usearch_searchBackwards, status);
}

ORV_CAPI UBool usearch_handlePreviousCanonical(UStringSearch* strsrch, UErrorCode* status) {
    return usearch_handlePreviousExact(strsrch, status);
}

// The direction is set first, so that usearch_next makes its end-of-text test and does not take
// the call for a change of direction. usearch_setOffset clears the old match, whose length would
// otherwise be added to the offset.
ORV_CAPI int32_t usearch_first(UStringSearch* strsrch, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return USEARCH_DONE;
    strsrch->search.isForwardSearching = TRUE;
    usearch_setOffset(strsrch, 0, status);
    return U_SUCCESS(*status) ? usearch_next(strsrch, status) : USEARCH_DONE;
}

ORV_CAPI int32_t usearch_following(UStringSearch* strsrch, int32_t position, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return USEARCH_DONE;
    strsrch->search.isForwardSearching = TRUE;
    usearch_setOffset(strsrch, position, status);
    return U_SUCCESS(*status) ? usearch_next(strsrch, status) : USEARCH_DONE;
}

ORV_CAPI int32_t usearch_last(UStringSearch* strsrch, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return USEARCH_DONE;
    strsrch->search.isForwardSearching = FALSE;
    usearch_setOffset(strsrch, strsrch->search.textLength, status);
    return U_SUCCESS(*status) ? usearch_previous(strsrch, status) : USEARCH_DONE;
}

// Without overlap the match found ends at or before position. With overlap it may start before
// position and reach beyond it, because usearch_previousSearchEnd moves the end on.
ORV_CAPI int32_t usearch_preceding(UStringSearch* strsrch, int32_t position, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return USEARCH_DONE;
    strsrch->search.isForwardSearching = FALSE;
    usearch_setOffset(strsrch, position, status);
    return U_SUCCESS(*status) ? usearch_previous(strsrch, status) : USEARCH_DONE;
}

ORV_CAPI int32_t usearch_next(UStringSearch* strsrch, UErrorCode* status) {
    if (strsrch == nullptr) return USEARCH_DONE;
    if (status == nullptr || U_FAILURE(*status)) {
        strsrch->search.matchedIndex = USEARCH_DONE;
        strsrch->search.matchedLength = 0;
        return USEARCH_DONE;
    }
    USearch& search = strsrch->search;
    int32_t offset = usearch_getOffset(strsrch);
    search.reset = FALSE;
    if (search.isForwardSearching) {
        // After a match, offset is the match's start. Without overlap the search would go on at
        // offset + matchedLength, so a sum beyond the text means that there is nothing left.
        if (offset == search.textLength ||
            (!search.isOverlap && search.matchedIndex != USEARCH_DONE &&
             offset + search.matchedLength > search.textLength)) {
            setMatchNotFound(strsrch);
            return USEARCH_DONE;
        }
    } else {
        search.isForwardSearching = TRUE;
        // After a change of direction the current match is returned once more: if usearch_previous
        // gave 4, the next usearch_next gives 4 again, and only the call after it moves on.
        if (search.matchedIndex != USEARCH_DONE) return search.matchedIndex;
    }
    if (strsrch->ces.length == 0) {
        // A pattern without collation elements matches, with length 0, at each code point.
        int32_t at = offset;
        // The first match is at the offset itself; later ones advance by a code point, so a
        // surrogate pair is not split.
        if (search.matchedIndex != USEARCH_DONE) U16_FWD_1(search.text, at, search.textLength);
        search.matchedLength = 0;
        if (at >= search.textLength) {
            setMatchNotFound(strsrch);
            return USEARCH_DONE;
        }
        search.matchedIndex = at;
        ucol_setOffset(strsrch->textIter, at, status);
        return at;
    }
    // For pattern aa in aaaa, going on behind the match gives 0 and 2, while overlap goes on one
    // unit after its start and gives 0, 1 and 2.
    if (search.matchedIndex != USEARCH_DONE) offset += search.isOverlap ? 1 : search.matchedLength;
    if (offset > search.textLength) {
        setMatchNotFound(strsrch);
        return USEARCH_DONE;
    }
    ucol_setOffset(strsrch->textIter, offset, status);
    usearch_handleNextExact(strsrch, status);
    if (U_FAILURE(*status)) {
        setMatchNotFound(strsrch);
        return USEARCH_DONE;
    }
    // Holds USEARCH_DONE if the matcher found nothing.
    return search.matchedIndex;
}

// Gives the index where a backward search must end its matches. Without overlap that is the given
// offset, which after a match is the match's start, so the next match lies wholly before it.
ORV_CAPI int32_t usearch_previousSearchEnd(UStringSearch* strsrch, int32_t offset, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status) || strsrch == nullptr) return offset;
    USearch& search = strsrch->search;
    if (!search.isOverlap) return offset;
    // One less than the last match's end. For aa in aaaa, a match at 2 gives 3, and the search
    // then finds the one at 1.
    if (search.matchedIndex != USEARCH_DONE) return search.matchedIndex + search.matchedLength - 1;
    buildPatternPCEs(strsrch, status);
    ucol_setOffset(strsrch->textIter, offset, status);
    uprv_init_pce(strsrch->textIter);
    // With no match to go by, the end moves on by one element less than the pattern has. Three
    // elements and offset 4, at one unit each, give 6, so a match at 3..6 is found but one at 4..7
    // is not.
    for (int32_t i = 0; i < strsrch->pces.length - 1 && U_SUCCESS(*status); ++i) {
        int32_t low, high;
        if (ucol_nextProcessed(strsrch->textIter, &low, &high, status) == COLL_PROCESSED_NULLORDER) break;
    }
    int32_t end = ucol_getOffset(strsrch->textIter);
    return end > search.textLength ? search.textLength : end;
}

ORV_CAPI int32_t usearch_previous(UStringSearch* strsrch, UErrorCode* status) {
    if (strsrch == nullptr) return USEARCH_DONE;
    if (status == nullptr || U_FAILURE(*status)) {
        strsrch->search.matchedIndex = USEARCH_DONE;
        strsrch->search.matchedLength = 0;
        return USEARCH_DONE;
    }
    USearch& search = strsrch->search;
    int32_t offset;
    // After usearch_setText or usearch_reset, the first backward search starts from the end of the
    // text, whatever the iterator's offset.
    if (search.reset) {
        offset = search.textLength;
        search.isForwardSearching = FALSE;
        search.reset = FALSE;
        ucol_setOffset(strsrch->textIter, offset, status);
    } else {
        offset = usearch_getOffset(strsrch);
    }
    int32_t matchedIndex = search.matchedIndex;
    // As in usearch_next, the first call after a change of direction returns the current match
    // again.
    if (search.isForwardSearching) {
        search.isForwardSearching = FALSE;
        if (matchedIndex != USEARCH_DONE) return matchedIndex;
    } else if (offset <= 0 || matchedIndex == 0) {
        setMatchNotFound(strsrch);
        return USEARCH_DONE;
    }
    if (strsrch->ces.length == 0) {
        // Steps back one code point from the last match, or from the offset if there is none. In a
        // text of three one-unit characters the matches are 2, 1 and 0, and then USEARCH_DONE.
        int32_t at = matchedIndex == USEARCH_DONE ? offset : matchedIndex;
        if (at <= 0) {
            setMatchNotFound(strsrch);
            return USEARCH_DONE;
        }
        U16_BACK_1(search.text, 0, at);
        search.matchedIndex = at;
        search.matchedLength = 0;
        ucol_setOffset(strsrch->textIter, at, status);
        return at;
    }
    int32_t end = usearch_previousSearchEnd(strsrch, offset, status);
    // usearch_previousSearchEnd may have moved the iterator while counting elements, and the
    // matcher takes its start index from there.
    ucol_setOffset(strsrch->textIter, end, status);
    usearch_handlePreviousExact(strsrch, status);
    if (U_FAILURE(*status)) {
        setMatchNotFound(strsrch);
        return USEARCH_DONE;
    }
    return search.matchedIndex;
}
