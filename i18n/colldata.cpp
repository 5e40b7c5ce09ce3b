// Collation data for Boyer-Moore search: CE lists, the CE-to-strings map and its cache.
//
// The map covers every assigned, non-control character and every contraction and expansion,
// except the ranges whose lengths follow from their CEs without a table: Han (two implicit CEs
// per character) and Hangul (a syllable is its jamo). The cache shares one CollData among all
// collators with the same short definition string.
#include "colldata.h"

#include <string.h>

#include <new>
#include <string>
#include <unordered_map>

#include "cmemory.h"
#include "ucln_in.h"
#include "ucol_imp.h"
#include "ucol_sit.h"
#include "ucoleitr.h"
#include "umutex.h"
#include "uniset.h"
#include "normalizer2.h"
#include "ubrk.h"
#include "uset.h"
#include "ustring.h"
#include "utf16.h"

// Finds a pattern in text by comparing collation elements (CEs) instead of characters, skipping
// ahead with Boyer-Moore tables. CollData::open hands out a shared object whose map tells how few
// characters can produce a given CE sequence. BoyerMooreSearch turns the pattern into a CEList and
// expresses its shifts through those minimum lengths, because text offsets count characters while
// the pattern counts CEs. For a candidate end, search reads the text backwards through Target,
// then checks the edges of a full match. The C functions wrap both objects; a search borrows its
// CollData, so the handle from ucd_open must stay open as long as the search exists.
ORV_NAMESPACE_BEGIN

namespace {

// The primary weight sits in the upper 16 bits, the secondary in the next 8 and the rest in the
// low 8. For 0x12345678 the primary mask keeps 0x12340000 and the secondary mask 0x12345600;
// higher strengths keep all bits.
uint32_t strengthMask(int32_t strength) {
    return strength == COLL_PRIMARY ? 0xFFFF0000u : strength == COLL_SECONDARY ? 0xFFFFFF00u : 0xFFFFFFFFu;
}

// Deeper recursion than this in minLengthInChars means the data cycles; give up.
constexpr int32_t kMaxLengthDepth = 1000;

}  // namespace

// Collects the CEs of the string that count at the collator's strength. The masking here and in
// Target::mask must stay identical, as must the ucol_forceHanImplicit call, or pattern CEs would
// no longer equal the target's.
CEList::CEList(UCollator* coll, const UnicodeString& string, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UCollationElements* elems = ucol_openElements(coll, string.getBuffer(), string.length(), &status);
    ucol_forceHanImplicit(elems, &status);
    if (U_FAILURE(status)) {
        ucol_closeElements(elems);
        return;
    }
    const int32_t strength = coll->strength;
    const uint32_t mask = strengthMask(strength);
    const bool shifted = coll->alternateHandling == COLL_SHIFTED;
    const uint32_t variableTop = coll->variableTopValue << 16;
    for (;;) {
        int32_t order = ucol_next(elems, &status);
        if (order == COLL_NULLORDER || U_FAILURE(status)) break;
        uint32_t ce = (uint32_t)order & mask;
        // Tested on the raw order, because the mask may already have removed the low bits that
        // mark a continuation; the marker is put back below.
        bool continuation = isContinuation((uint32_t)order);
        // With shifted handling, a CE with a non-zero primary below the variable top is variable.
        // It is dropped below quaternary strength and reduced to its primary from there on.
        if (shifted && (ce & 0xFFFF0000u) != 0 && ce < variableTop) {
            if (strength < COLL_QUATERNARY) continue;
            ce &= 0xFFFF0000u;
        }
        // A CE with nothing left at this strength is ignorable. The test comes before the marker
        // is restored, otherwise an empty continuation would look non-zero and be kept.
        if (ce == 0) continue;
        if (continuation) ce |= UCOL_CONTINUATION_MARKER;
        ces_.push_back(ce);
    }
    ucol_closeElements(elems);
}

// The size check makes a list that would run past the end a mismatch, so the loop stays in range.
// An empty list matches at any offset from 0 to size().
UBool CEList::matchesAt(int32_t offset, const CEList* other) const {
    if (other == nullptr || offset < 0 || offset + other->size() > size()) return FALSE;
    for (int32_t i = 0; i < other->size(); ++i)
        if (ces_[offset + i] != other->ces_[i]) return FALSE;
    return TRUE;
}

// Works on its own clone, so a cached object does not depend on the life of the collator passed to
// open. On failure it returns early with status set, and the object must be discarded.
CollData::CollData(UCollator* collator, const char* key, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    int32_t size = 1;
    coll_ = ucol_safeClone(collator, nullptr, &size, &status);
    if (status == U_WARN_SAFECLONE_ALLOCATED) status = U_OK;
    key_ = (char*)uprv_malloc(strlen(key) + 1);
    if (key_ == nullptr && U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) return;
    strcpy(key_, key);

    // The Han implicit range and the jamo limits.
    static const UChar32 kHan[] = {0x4E00, 0x9FFF, 0xFA0E, 0xFA2F, 0x3400, 0x4DBF, 0x20000, 0x2A6DF};
    bool first = true;
    for (UChar32 c : kHan) {
        CEList list(coll_, UnicodeString(c), status);
        if (U_FAILURE(status)) return;
        // A Han character gives a primary CE followed by its continuation, so a step of 2 looks at
        // the primaries alone.
        for (int32_t i = 0; i < list.size(); i += 2) {
            uint32_t ce = list.get(i);
            if (first || ce < minHan_) minHan_ = ce;
            if (first || ce > maxHan_) maxHan_ = ce;
            first = false;
        }
    }
    // Makes the limit exclusive: adding one to the 16-bit primary lets `ce < maxHan_` accept the
    // highest Han primary whatever its lower bits are. The last jamo limit gets the same
    // treatment.
    maxHan_ += 0x10000;
    static const UChar32 kJamo[] = {0x1100, 0x1161, 0x11A8, 0x11F9};
    for (int32_t j = 0; j < 4; ++j) {
        CEList list(coll_, UnicodeString(kJamo[j]), status);
        if (U_FAILURE(status)) return;
        for (int32_t i = 0; i < list.size(); ++i)
            if (!isContinuation(list.get(i))) {
                jamoLimits_[j] = list.get(i);
                break;
            }
    }
    jamoLimits_[3] += 0x10000;

    UnicodeSet set(UNICODE_STRING_SIMPLE("[[:assigned:]-[:c:]]"), status);
    USet* contractions = uset_openEmpty();
    USet* expansions = uset_openEmpty();
    if (contractions == nullptr || expansions == nullptr) {
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
    }
    ucol_getContractionsAndExpansions(coll_, contractions, expansions, FALSE, &status);
    if (U_SUCCESS(status)) {
        set.addAll(*reinterpret_cast<const UnicodeSet*>(contractions));
        set.addAll(*reinterpret_cast<const UnicodeSet*>(expansions));
        UnicodeSet exclude(UNICODE_STRING_SIMPLE("[[\\u3400-\\u9FFF][\\u1100-\\u11F9][\\uAC00-\\uD7AF][\\U00020000-\\U0002A6DF]]"),
                           status);
        // These ranges are recognised by CE value in minLengthInChars instead, which keeps them
        // out of the map. The excluded set holds single characters, so contraction strings stay
        // in.
        set.removeAll(exclude);
    }
    uset_close(contractions);
    uset_close(expansions);
    if (U_FAILURE(status)) return;
    for (int32_t r = 0; r < set.getRangeCount() && U_SUCCESS(status); ++r) {
        for (UChar32 c = set.getRangeStart(r); c <= set.getRangeEnd(r) && U_SUCCESS(status); ++c)
            addString(UnicodeString(c), status);
    }
    for (int32_t i = 0; i < set.getStringCount() && U_SUCCESS(status); ++i) addString(*set.getString(i), status);
}

// Files the string under its first CE, the key by which minLengthInChars looks up candidates.
// strings[i] and lists[i] describe the same string, so both vectors must grow together. A string
// without CEs has no key and is left out.
void CollData::addString(const UnicodeString& string, UErrorCode& status) {
    std::unique_ptr<CEList> list(new CEList(coll_, string, status));
    if (U_FAILURE(status) || list->size() == 0) return;
    StringList& strings = map_[list->get(0)];
    strings.strings.push_back(string);
    strings.lists.push_back(std::move(list));
}

CollData::~CollData() {
    ucol_close(coll_);
    uprv_free(key_);
}

// The caller owns the returned list. NULL means failure; a null string gives the list of an empty
// string instead.
CEList* CollData::getCEList(const UnicodeString* string) const {
    UErrorCode status = U_OK;
    CEList* list = new CEList(coll_, string != nullptr ? *string : UnicodeString(), status);
    if (U_FAILURE(status)) {
        delete list;
        return nullptr;
    }
    return list;
}

// The pointer refers into the map and belongs to this object; NULL means no string starts with
// this CE.
const StringList* CollData::getStringList(uint32_t ce) const {
    auto it = map_.find(ce);
    return it == map_.end() ? nullptr : &it->second;
}

// Returns the fewest characters that can produce the CEs from offset to the end, or -1 if no way
// is found. It tries the strings whose CEs match here and adds the best result for what remains.
// For CEs {a, b}, two single letters give 1 + 1 = 2, but one character expanding to both gives 1 +
// 0 = 1, and 1 wins. history needs one slot per CE, set to -1 beforehand: a positive value is a
// stored result and -2 a known failure. It may be reused across calls for the same list.
int32_t CollData::minLengthInChars(const CEList* ces, int32_t offset, int32_t* history) const {
    // Iterative deepening would do; offsets only grow, so recursion depth is at most the list size.
    if (ces == nullptr || offset < 0 || offset >= ces->size()) return 0;
    if (history[offset] >= 0) return history[offset];
    if (history[offset] == -2) return -1;  // already known to fail
    const int32_t count = ces->size();
    uint32_t ce = ces->get(offset);
    int32_t shortest = INT32_MAX;
    if (const StringList* strings = getStringList(ce)) {
        for (size_t i = 0; i < strings->strings.size(); ++i) {
            const CEList* list = strings->lists[i].get();
            if (!ces->matchesAt(offset, list)) continue;
            int32_t rest = 0;
            int32_t next = offset + list->size();
            if (next < count) {
                rest = minLengthInChars(ces, next, history);
                // Some CEs remain here, so a result of 0 or less is a failure and this string
                // cannot lead to a full split.
                if (rest <= 0) continue;
            }
            int32_t candidate = strings->strings[i].length() + rest;
            if (candidate < shortest) shortest = candidate;
        }
    }
    // No mapped string fits, so the CE may come from a range the map leaves out. Such a step
    // counts as one character, which keeps the result a minimum.
    if (shortest == INT32_MAX) {
        int32_t next = -1;
        if (ce >= minHan_ && ce < maxHan_) {
            next = offset + 2;  // a Han character: a primary and its continuation
        } else if (ce >= jamoLimits_[0] && ce < jamoLimits_[3]) {
            next = offset;
            // One Hangul syllable can stand for up to three jamo, so up to three CEs in the jamo
            // range, continuations included, are taken as a single character.
            for (int32_t steps = 0; steps < 3 && next < count; ++steps) {
                uint32_t c = ces->get(next);
                if (!isContinuation(c) && !(c >= jamoLimits_[0] && c < jamoLimits_[3])) break;
                ++next;
            }
            if (next == offset) next = offset + 1;
        }
        if (next >= 0) {
            int32_t rest = next < count ? minLengthInChars(ces, next, history) : 0;
            if (rest >= 0) shortest = 1 + rest;
        }
    }
    if (shortest == INT32_MAX) {
        history[offset] = -2;
        return -1;
    }
    history[offset] = shortest;
    return shortest;
}

// ---- the cache ----

namespace {

struct CacheEntry {
    CollData* data;
    int32_t refCount;
};

// Owns the CollData objects, keyed by short definition string. The mutex guards entries and the
// reference counts in it; gCache itself is set and cleared under the global mutex.
struct CollDataCache {
    UMutex mutex;
    std::unordered_map<std::string, CacheEntry> entries;
    // Deletes the objects whatever their reference counts are.
    ~CollDataCache() {
        for (auto& e : entries) delete e.second.data;
    }
};

CollDataCache* gCache = nullptr;

UBool colldata_cleanup() {
    CollData::freeCollDataCache();
    return TRUE;
}

// Creates the cache on first use. The global mutex ensures that two threads arriving together get
// the same one.
CollDataCache* cache(UErrorCode& status) {
    Mutex lock;
    if (gCache == nullptr) {
        gCache = new (std::nothrow) CollDataCache();
        if (gCache == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
    }
    return gCache;
}

}  // namespace

// Each successful call adds a reference that close must give back. The object belongs to the
// cache, so callers must not delete it.
CollData* CollData::open(UCollator* collator, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (collator == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    char key[512];
    int32_t length = ucol_getShortDefinitionString(collator, nullptr, key, (int32_t)sizeof key, &status);
    // A length equal to the buffer size leaves no room for the terminating NUL and may come with a
    // mere warning, so it is treated as an overflow before key is used as a C string.
    if (U_FAILURE(status) || length >= (int32_t)sizeof key) {
        if (U_SUCCESS(status)) status = U_ERR_BUFFER_OVERFLOW;
        return nullptr;
    }
    CollDataCache* c = cache(status);
    if (c == nullptr) return nullptr;
    ucln_i18n_registerCleanup(UCLN_I18N_COLL_DATA, colldata_cleanup);
    {
        Mutex lock(&c->mutex);
        auto it = c->entries.find(key);
        if (it != c->entries.end()) {
            ++it->second.refCount;
            return it->second.data;
        }
    }
    // Build outside the lock; keep the first one inserted if another thread raced us.
    CollData* built = new CollData(collator, key, status);
    if (U_FAILURE(status)) {
        delete built;
        return nullptr;
    }
    Mutex lock(&c->mutex);
    // The lookup has to be repeated under the lock, and emplace does that: it leaves an existing
    // entry alone. The losing thread then deletes its own copy and takes a reference on the
    // winner's.
    auto inserted = c->entries.emplace(key, CacheEntry{built, 1});
    if (!inserted.second) {
        delete built;
        ++inserted.first->second.refCount;
    }
    return inserted.first->second.data;
}

// Drops a reference but keeps the object cached at count 0, so a later open with the same key can
// reuse it. The pointer comparison keeps a different object under the same key from losing a
// reference.
void CollData::close(CollData* collData) {
    if (collData == nullptr || gCache == nullptr) return;
    Mutex lock(&gCache->mutex);
    auto it = gCache->entries.find(collData->key_);
    if (it != gCache->entries.end() && it->second.data == collData) --it->second.refCount;
}

// Deletes the entries nobody holds any more. erase returns the next iterator, so the loop must not
// advance again after it.
void CollData::flushCollDataCache() {
    if (gCache == nullptr) return;
    Mutex lock(&gCache->mutex);
    for (auto it = gCache->entries.begin(); it != gCache->entries.end();) {
        if (it->second.refCount < 1) {
            delete it->second.data;
            it = gCache->entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Detaches the cache under the global mutex and deletes it afterwards. Objects still held are
// deleted too, so no pointer from an earlier open may be used after this; a later open builds a
// new cache.
void CollData::freeCollDataCache() {
    CollDataCache* c;
    {
        Mutex lock;
        c = gCache;
        gCache = nullptr;
    }
    delete c;
}

ORV_NAMESPACE_END

using orv::CollData;

struct UCD {};  // the C handle is the CollData itself

// Exceptions must not cross the C interface, so a failed allocation becomes a status code.
ORV_CAPI UCD* ucd_open(UCollator* coll, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    try {
        return reinterpret_cast<UCD*>(CollData::open(coll, *status));
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
}

ORV_CAPI void ucd_close(UCD* ucd) { CollData::close(reinterpret_cast<CollData*>(ucd)); }

ORV_CAPI UCollator* ucd_getCollator(UCD* ucd) {
    return ucd == nullptr ? nullptr : reinterpret_cast<CollData*>(ucd)->getCollator();
}

ORV_CAPI void ucd_flushCache(void) { CollData::flushCollDataCache(); }

ORV_CAPI void ucd_freeCache(void) { CollData::freeCollDataCache(); }

// ---- Boyer-Moore search ----

ORV_NAMESPACE_BEGIN

namespace {

// The target text read backwards, CE by CE, with each CE's source range as a forward reading
// gives it: the first CE of a character spans the character, its other CEs are empty at its end.
class Target : public UMemory {
public:
    struct CEI {
        uint32_t ce;
        int32_t low, high;            // the range as a forward reading gives it
        int32_t charStart, charLimit;  // the character (or contraction) the CE comes from
    };

    Target(UCollator* coll, UErrorCode& status) : coll_(coll) {
        nfd_ = Normalizer2::getNFDInstance(status);
        strength_ = coll->strength;
        mask_ = strengthMask(strength_);
        shifted_ = coll->alternateHandling == COLL_SHIFTED;
        variableTop_ = coll->variableTopValue << 16;
    }
    ~Target() {
        ucol_closeElements(elems_);
        ubrk_close(breaks_);
    }

    // The text is borrowed, not copied, and must stay in place until the next setText or the end
    // of this object. Both iterators are reopened because they are tied to the text.
    void setText(const UChar* text, int32_t length, UErrorCode& status) {
        if (U_FAILURE(status)) return;
        text_ = text;
        length_ = text == nullptr ? 0 : length;
        ucol_closeElements(elems_);
        ubrk_close(breaks_);
        elems_ = nullptr;
        breaks_ = nullptr;
        elems_ = ucol_openElements(coll_, text, length_, &status);
        ucol_forceHanImplicit(elems_, &status);
        const char* locale = ucol_getLocaleByType(coll_, ULOC_VALID_LOCALE, &status);
        breaks_ = ubrk_open(UBRK_CHARACTER, locale != nullptr ? locale : "", text, length_, &status);
    }
    int32_t length() const { return length_; }
    const UChar* text() const { return text_; }

    // Starts reading backwards from `offset`.
    void startBackwards(int32_t offset) {
        UErrorCode status = U_OK;
        ucol_setOffset(elems_, offset, &status);
        back_.clear();
        group_.clear();
        atStart_ = false;
    }
    // The i-th CE before the start (0: the nearest), or NULL at the text start.
    const CEI* back(int32_t i) {
        while ((int32_t)back_.size() <= i && fill()) {
        }
        return i < (int32_t)back_.size() ? &back_[i] : nullptr;
    }
    // The first CE at or after `offset` (for the CE that follows a match), or NULL at the end.
    bool forward(int32_t offset, CEI* out) {
        UErrorCode status = U_OK;
        // This moves the iterator that fill reads from, so after forward no further CEs may be
        // fetched with back until startBackwards is called again.
        ucol_setOffset(elems_, offset, &status);
        for (;;) {
            int32_t low = ucol_getOffset(elems_);
            int32_t order = ucol_next(elems_, &status);
            int32_t high = ucol_getOffset(elems_);
            if (order == COLL_NULLORDER || U_FAILURE(status)) return false;
            uint32_t ce;
            if (!mask((uint32_t)order, &ce)) continue;
            *out = CEI{ce, low, high, low, high};
            return true;
        }
    }

    // Past units at which a backward reading could not start correctly (marks, contraction
    // tails); a lead surrogate ends the run.
    int32_t nextSafe(int32_t offset) const {
        while (offset < length_ && !U16_IS_LEAD(text_[offset]) && ucol_unsafeCP(text_[offset], coll_)) ++offset;
        return offset;
    }
    bool isBoundary(int32_t offset) { return breaks_ == nullptr || ubrk_isBoundary(breaks_, offset); }
    // Returns offset itself if it is already a boundary, and the text length if no boundary
    // follows.
    int32_t nextBoundary(int32_t offset) {
        if (breaks_ == nullptr) return offset;
        if (ubrk_isBoundary(breaks_, offset)) return offset;
        int32_t b = ubrk_following(breaks_, offset);
        return b < 0 ? length_ : b;
    }
    bool identical(int32_t start, int32_t end, const UnicodeString& pattern) {
        // CEs cannot tell apart strings that differ at the identical level alone, so there the
        // normalized text is compared as well. Lower strengths accept the match as it is.
        if (strength_ != COLL_IDENTICAL) return true;
        UErrorCode status = U_OK;
        UnicodeString a, b;
        nfd_->normalize(UnicodeString(FALSE, text_ + start, end - start), a, status);
        nfd_->normalize(pattern, b, status);
        return U_SUCCESS(status) && a == b;
    }

private:
    // Applies the rules of the CEList constructor to one raw order; false means the CE is ignored
    // at this strength.
    bool mask(uint32_t order, uint32_t* out) const {
        uint32_t ce = order & mask_;
        if (shifted_ && (ce & 0xFFFF0000u) != 0 && ce < variableTop_) {
            if (strength_ < COLL_QUATERNARY) return false;
            ce &= 0xFFFF0000u;
        }
        if (ce == 0) return false;
        if (isContinuation(order)) ce |= UCOL_CONTINUATION_MARKER;
        *out = ce;
        return true;
    }

    // Reads one more character backwards; false at the start of the text.
    bool fill() {
        while (!atStart_) {
            UErrorCode status = U_OK;
            int32_t high = ucol_getOffset(elems_);
            int32_t order = ucol_previous(elems_, &status);
            int32_t low = ucol_getOffset(elems_);
            if (order == COLL_NULLORDER || U_FAILURE(status)) {
                atStart_ = true;
                return flushGroup();
            }
            // CEs that share a low offset come from one character. A different low shows that the
            // previous character is complete, so it is flushed and the new CE opens the next
            // group. If the flushed character had no CE that counts, reading goes on.
            if (!group_.empty() && low != group_.back().low) {
                bool got = flushGroup();
                group_.push_back(CEI{(uint32_t)order, low, high, low, high});
                if (got) return true;
                continue;
            }
            group_.push_back(CEI{(uint32_t)order, low, high, low, high});
        }
        return flushGroup();
    }

    // One character's CEs (read last first) go to back_ with forward ranges.
    bool flushGroup() {
        if (group_.empty()) return false;
        // The group was read last CE first. If a character at 3 to 4 gives X then Y, Y comes first
        // and X last; Y is stored with the empty range 4 to 4 and X with 3 to 4.
        int32_t low = group_.back().low, high = group_.front().high;
        size_t before = back_.size();
        for (size_t i = 0; i < group_.size(); ++i) {
            bool first = i + 1 == group_.size();  // earliest in the text
            uint32_t ce;
            if (!mask(group_[i].ce, &ce)) continue;
            back_.push_back(first ? CEI{ce, low, high, low, high} : CEI{ce, high, high, low, high});
        }
        group_.clear();
        return back_.size() > before;
    }

    UCollator* coll_;
    const Normalizer2* nfd_ = nullptr;
    int32_t strength_;
    uint32_t mask_;
    bool shifted_;
    uint32_t variableTop_;
    const UChar* text_ = nullptr;
    int32_t length_ = 0;
    UCollationElements* elems_ = nullptr;
    UBreakIterator* breaks_ = nullptr;
    // back_ holds masked CEs, nearest to the start first. group_ holds the raw orders of the
    // character still being read, whose full extent is known once reading reaches the next one.
    std::vector<CEI> back_, group_;
    bool atStart_ = false;
};

}  // namespace

// Holds one pattern with its shift tables and the current target. Neither the CollData nor the
// target text is owned. Searching moves iterators and refills buffers in target_, so one object
// cannot serve two threads at once.
class BoyerMooreSearch : public UMemory {
public:
    BoyerMooreSearch(CollData* data, const UnicodeString& pattern, UErrorCode& status)
        : data_(data), pattern_(pattern), target_(data->getCollator(), status) {
        if (U_FAILURE(status)) return;
        patternCEs_.reset(data->getCEList(&pattern_));
        if (patternCEs_ == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        const int32_t count = patternCEs_->size();
        // Minimum lengths from each CE on, never growing towards the end.
        std::vector<int32_t> history(count > 0 ? count : 1, -1);
        minLengths_.assign(count + 1, 0);
        for (int32_t j = 0; j < count; ++j) {
            int32_t m = data->minLengthInChars(patternCEs_.get(), j, history.data());
            // Forces the lengths never to rise towards the end, which the table below depends on.
            // A CE without a known length takes over the value before it.
            if (j > 0 && (m < 0 || m > minLengths_[j - 1])) m = minLengths_[j - 1];
            minLengths_[j] = m < 0 ? 0 : m;
        }
        minLengths_[count] = 0;
        maxSkip_ = count > 0 && minLengths_[0] > 0 ? minLengths_[0] : 1;
        for (int32_t& slot : badChar_) slot = maxSkip_;
        // The shift for a CE is the minimum length of what follows it in the pattern. Later
        // positions overwrite earlier ones with equal or smaller values, so repeated CEs and hash
        // collisions end with the shortest shift. For three one-character CEs a, b, c, minLengths_
        // is 3, 2, 1, 0, so a gets 2, b gets 1 and other buckets keep 3. The last CE is left out,
        // as it would give 0.
        for (int32_t j = 0; j + 1 < count; ++j) badChar_[hash(patternCEs_->get(j))] = minLengths_[j + 1];
        buildGoodSuffix();
    }

    // Also true after a failed construction. search relies on this check before it touches the
    // tables, which are unfilled in that case.
    bool empty() const { return patternCEs_ == nullptr || patternCEs_->size() == 0; }
    CollData* data() const { return data_; }
    void setTarget(const UChar* text, int32_t length, UErrorCode& status) { target_.setText(text, length, status); }

    // Finds the first acceptable match that starts at or after offset; a negative offset counts as
    // 0. If there is none, it returns false with start and end at -1.
    bool search(int32_t offset, int32_t& start, int32_t& end) {
        start = end = -1;
        if (empty() || target_.text() == nullptr) return false;
        const int32_t count = patternCEs_->size();
        const int32_t length = target_.length();
        if (offset < 0) offset = 0;
        // t is the candidate end of the match. A match takes at least maxSkip_ units, so with a
        // minimum length of 3 and offset 5 the first end worth testing is 8.
        int32_t t = offset + maxSkip_;
        while (t <= length) {
            // Align the pattern's last CE with the CE that ends at or after t.
            int32_t first = 0;  // index (backwards) of the aligned CE
            if (t < length) {
                target_.startBackwards(target_.nextSafe(t));
                // Skip the CEs of characters that start at or after t: the aligned CE is the
                // last one of the character before t, whose end becomes the candidate end.
                for (;;) {
                    const Target::CEI* c = target_.back(first);
                    if (c == nullptr || c->charStart < t) break;
                    ++first;
                }
                const Target::CEI* aligned = target_.back(first);
                // Without a CE before t, a match would have to lie wholly at or after t, so its
                // end is at least maxSkip_ further on.
                if (aligned == nullptr) {
                    t += maxSkip_;
                    continue;
                }
                // t fell inside a character or contraction; shifts must count from its real end.
                if (aligned->charLimit > t) t = aligned->charLimit;
            } else {
                target_.startBackwards(length);
            }
            int32_t p = count - 1;
            const Target::CEI* mismatch = nullptr;
            for (; p >= 0; --p) {
                const Target::CEI* c = target_.back(first + (count - 1 - p));
                if (c == nullptr || c->ce != patternCEs_->get(p)) {
                    mismatch = c;
                    break;
                }
            }
            if (p >= 0) {
                // The table value counts from the pattern's end, so the length already matched
                // behind p is subtracted. With a, b, c, an unknown CE at p = 1 gives 3 - 1 = 2,
                // while b at p = 0 gives 1 - 2 = -1. The result can thus be negative, which is why
                // the good-suffix shift competes with it and the step is at least 1.
                int32_t bad = mismatch != nullptr ? badChar_[hash(mismatch->ce)] - minLengths_[p + 1] : maxSkip_;
                int32_t shift = bad > goodSuffix_[p] ? bad : goodSuffix_[p];
                t += shift > 0 ? shift : 1;
                continue;
            }
            const Target::CEI startCE = *target_.back(first + count - 1);
            const Target::CEI lastCE = *target_.back(first);
            int32_t mStart = startCE.low, mEnd = lastCE.high;
            Target::CEI after;
            // The CE after the match is already in the backward buffer if CEs were skipped during
            // alignment; otherwise it is read forwards from the match end.
            bool haveAfter = first > 0 ? (after = *target_.back(first - 1), true) : target_.forward(mEnd, &after);
            bool ok = true;
            int32_t limit = haveAfter ? after.low : length;  // where the next CE starts
            if (haveAfter && after.low < mEnd) {
                int32_t boundary = target_.nextBoundary(after.low);
                // The next CE starts before the match end. If its whole character would fall
                // inside the boundary, the match would swallow a CE the pattern lacks and is
                // rejected; otherwise the end moves to the boundary.
                if (boundary >= after.high && after.high > after.low) {
                    ok = false;
                } else {
                    mEnd = boundary;
                }
            } else if (!target_.isBoundary(mEnd)) {
                // Characters without CEs at this strength (marks at primary) join the match
                // up to the next boundary, if no CE starts before it.
                int32_t boundary = target_.nextBoundary(mEnd);
                if (boundary <= limit) mEnd = boundary;
            }
            // An empty range marks a later CE of an expansion. An empty start CE therefore means
            // the match begins in the middle of a character, and an empty next CE means it stops
            // in the middle of one. Both ends must also be character boundaries.
            if (ok && (mStart == startCE.high || !target_.isBoundary(mStart) ||
                       (haveAfter && after.low == after.high) || !target_.isBoundary(mEnd) ||
                       !target_.identical(mStart, mEnd, pattern_)))
                ok = false;
            // Reading backwards can reach past offset, so a match that begins too early is passed
            // over and the search continues.
            if (ok && mStart >= offset) {
                start = mStart;
                end = mEnd;
                return true;
            }
            t += goodSuffix_[0] > 0 ? goodSuffix_[0] : 1;
        }
        return false;
    }

private:
    static int32_t hash(uint32_t ce) { return (int32_t)((ce >> 16) % 257); }

    // Classic good-suffix shifts over the CE list, turned into characters through the
    // minimum lengths and capped at the maximum skip.
    void buildGoodSuffix() {
        const int32_t m = patternCEs_->size();
        goodSuffix_.assign(m > 0 ? m : 1, maxSkip_);
        if (m == 0) return;
        std::vector<int32_t> suffixes(m);
        suffixes[m - 1] = m;
        int32_t g = m - 1, f = 0;
        // suffixes[i] is the number of CEs ending at i that equal the pattern's own ending. For a,
        // b, a it is 1, 0, 3. The window g to f reuses earlier comparisons, so i must run
        // downwards.
        for (int32_t i = m - 2; i >= 0; --i) {
            if (i > g && suffixes[i + m - 1 - f] < i - g) {
                suffixes[i] = suffixes[i + m - 1 - f];
            } else {
                if (i < g) g = i;
                f = i;
                while (g >= 0 && patternCEs_->get(g) == patternCEs_->get(g + m - 1 - f)) --g;
                suffixes[i] = f - g;
            }
        }
        std::vector<int32_t> shift(m, m);  // in CEs
        // Handles a pattern prefix that equals its ending. For a, b, a this sets shift[0] and
        // shift[1] to 2, letting matches overlap by one CE.
        for (int32_t i = m - 1, j = 0; i >= 0; --i)
            if (suffixes[i] == i + 1)
                for (; j < m - 1 - i; ++j)
                    if (shift[j] == m) shift[j] = m - 1 - i;
        // Runs upwards so that the smaller shift, which belongs to the larger i, is written last
        // and wins.
        for (int32_t i = 0; i <= m - 2; ++i) shift[m - 1 - suffixes[i]] = m - 1 - i;
        for (int32_t j = 0; j < m; ++j) {
            int32_t ces = shift[j];
            // Moving by n CEs passes at least the minimum length of the last n CEs. For a, b, a
            // with one character each, shifts of 2, 2, 1 CEs become 2, 2, 1 characters.
            int32_t chars = ces >= m ? maxSkip_ : minLengths_[m - ces];
            if (chars > maxSkip_) chars = maxSkip_;
            goodSuffix_[j] = chars > 0 ? chars : 1;
        }
    }

    CollData* data_;
    UnicodeString pattern_;
    std::unique_ptr<CEList> patternCEs_;
    std::vector<int32_t> minLengths_;
    int32_t maxSkip_ = 1;
    int32_t badChar_[257];
    std::vector<int32_t> goodSuffix_;
    Target target_;
};

ORV_NAMESPACE_END

using orv::BoyerMooreSearch;

// The search points into the buffer of target, so any change to that string must be followed by
// setTarget.
struct BMS {
    BoyerMooreSearch* search;
    orv::UnicodeString target;  // the copy the search reads
    bool hasTarget;
};

// A length of -1 means NUL-terminated. target may be null here; searches then find nothing until
// bms_setTargetString is called. No reference is taken on ucd.
ORV_CAPI BMS* bms_open(UCD* ucd, const UChar* pattern, int32_t patternLength, const UChar* target,
                       int32_t targetLength, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    if (ucd == nullptr || pattern == nullptr || patternLength < -1 || targetLength < -1) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    BMS* bms = nullptr;
    try {
        bms = new BMS{nullptr, orv::UnicodeString(), false};
        bms->search = new BoyerMooreSearch(reinterpret_cast<CollData*>(ucd),
                                           orv::UnicodeString(patternLength == -1, pattern, patternLength), *status);
        if (U_SUCCESS(*status) && target != nullptr) bms_setTargetString(bms, target, targetLength, status);
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
    }
    // bms_close accepts NULL and a BMS without a search, so a single path cleans up after a
    // failure at any stage.
    if (U_FAILURE(*status)) {
        bms_close(bms);
        return nullptr;
    }
    return bms;
}

ORV_CAPI void bms_close(BMS* bms) {
    if (bms == nullptr) return;
    delete bms->search;
    delete bms;
}

ORV_CAPI UBool bms_empty(BMS* bms) { return bms == nullptr || bms->search == nullptr || bms->search->empty(); }

ORV_CAPI UCD* bms_getData(BMS* bms) {
    return bms == nullptr || bms->search == nullptr ? nullptr : reinterpret_cast<UCD*>(bms->search->data());
}

// Copies the text, so the caller may release its buffer afterwards. A null target is accepted with
// length 0 alone and clears the text.
ORV_CAPI void bms_setTargetString(BMS* bms, const UChar* target, int32_t length, UErrorCode* status) {
    if (status == nullptr || U_FAILURE(*status)) return;
    if (bms == nullptr || bms->search == nullptr || length < -1 || (target == nullptr && length != 0)) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    try {
        if (target == nullptr) {
            bms->target.remove();
        } else {
            bms->target.setTo(target, length == -1 ? u_strlen(target) : length);
        }
        if (bms->target.isBogus()) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        bms->hasTarget = true;
        bms->search->setTarget(bms->target.getBuffer(), bms->target.length(), *status);
    } catch (const std::bad_alloc&) {
        *status = U_ERR_MEMORY_ALLOCATION;
    }
}

// There is no status argument, so running out of memory is reported as not found. start and end
// may be null; without a match they receive -1.
ORV_CAPI UBool bms_search(BMS* bms, int32_t offset, int32_t* start, int32_t* end) {
    int32_t s = -1, e = -1;
    UBool found = FALSE;
    if (bms != nullptr && bms->search != nullptr) {
        try {
            found = bms->search->search(offset, s, e);
        } catch (const std::bad_alloc&) {
            found = FALSE;
            s = e = -1;
        }
    }
    if (start != nullptr) *start = s;
    if (end != nullptr) *end = e;
    return found;
}
