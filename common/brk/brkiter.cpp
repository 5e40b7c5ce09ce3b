// BreakIterator: navigation over a cache of consecutive boundaries.
//
// The cache holds up to kCacheSize boundaries in order, with no other boundary between
// neighbours. Moving within it is an array step; leaving it at the end runs the rules forward
// from its last entry; leaving it at the start steps back to a certain boundary (brkengine.h)
// and refills it with the boundaries from there up to its old first entry. An arbitrary
// offset outside the cache is reached the same way, except that an offset a little beyond the
// end extends the cache forwards, which serves callers that test increasing positions.
//
// Statuses come from the forward runs: the first entry of a refill is only known to be a
// boundary, so its status is computed on demand (one more short run from a boundary before
// it).
#include "brkiter.h"

#include <cstring>
#include <new>

#include "brkengine.h"
#include "locid.h"
#include "uloc.h"
#include "ustring.h"

ORV_NAMESPACE_BEGIN

using brk::Utf16Source;
using brk::UTextSource;

namespace {

// How far beyond the cache an offset may lie and still be reached by extending it.
constexpr int32_t kExtendDistance = 256;
// Boundaries found per forward refill: fewer calls, little work wasted on a single step.
constexpr int32_t kBatch = 16;
// How far (in text units) before the cache a backward refill starts looking for a boundary.
constexpr int32_t kBackupDistance = 128;

constexpr int32_t kCharacterType = 0;  // UBRK_CHARACTER
constexpr int32_t kWordType = 1;       // UBRK_WORD
constexpr int32_t kSentenceType = 3;   // UBRK_SENTENCE
constexpr int32_t kTitleType = 4;      // UBRK_TITLE

BreakIterator* create(int32_t type, brk::Kind rules, UErrorCode& status);

}  // namespace

// Gives the file-local factory access to the private constructor.
struct BreakIteratorAccess {
    static BreakIterator* make(int32_t type, int32_t rules) { return new BreakIterator(type, rules); }
};

namespace {

BreakIterator* create(int32_t type, brk::Kind rules, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // The class table is built on first use; an iterator without it could not work.
    if (brk::classTable() == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    BreakIterator* bi = BreakIteratorAccess::make(type, rules);
    if (bi == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return bi;
}

}  // namespace

ORV_DEFINE_RTTI(BreakIterator)

BreakIterator::BreakIterator(int32_t kind, int32_t rules) : kind_(kind), rules_(rules) { resetCache(0, 0); }

BreakIterator::BreakIterator(const BreakIterator& other) : UObject(other) { copied_ = copyFrom(other); }

BreakIterator& BreakIterator::operator=(const BreakIterator& other) {
    if (this != &other) {
        releaseText();
        copied_ = copyFrom(other);
    }
    return *this;
}

BreakIterator::~BreakIterator() { releaseText(); }

bool BreakIterator::copyFrom(const BreakIterator& other) {
    kind_ = other.kind_;
    rules_ = other.rules_;
    text_.fastCopyFrom(other.text_);  // an alias of caller text stays an alias
    length_ = other.length_;
    utext_ = nullptr;
    bool failed = text_.isBogus();
    if (other.utext_ != nullptr) {
        UErrorCode status = U_OK;
        utext_ = utext_clone(nullptr, other.utext_, FALSE, TRUE, &status);
        if (U_FAILURE(status)) {
            utext_close(utext_);
            utext_ = nullptr;
            failed = true;
        }
    }
    count_ = other.count_;
    current_ = other.current_;
    std::memcpy(positions_, other.positions_, sizeof positions_);
    std::memcpy(statuses_, other.statuses_, sizeof statuses_);
    if (failed) {
        // Out of memory: an empty text, which the clone functions report as a failure.
        text_.remove();
        length_ = 0;
        resetCache(0, 0);
    }
    return !failed;
}

void BreakIterator::releaseText() {
    utext_close(utext_);
    utext_ = nullptr;
}

BreakIterator* BreakIterator::createCharacterInstance(const Locale&, UErrorCode& status) {
    return create(kCharacterType, brk::kCharacter, status);
}

BreakIterator* BreakIterator::createWordInstance(const Locale&, UErrorCode& status) {
    return create(kWordType, brk::kWord, status);
}

BreakIterator* BreakIterator::createSentenceInstance(const Locale&, UErrorCode& status) {
    return create(kSentenceType, brk::kSentence, status);
}

BreakIterator* BreakIterator::createTitleInstance(const Locale&, UErrorCode& status) {
    return create(kTitleType, brk::kWord, status);
}

int32_t BreakIterator::countAvailable() { return uloc_countAvailable(); }

const Locale* BreakIterator::getAvailableLocales(int32_t& count) { return Locale::getAvailableLocales(count); }

BreakIterator* BreakIterator::clone() const {
    BreakIterator* copy = new BreakIterator(*this);
    if (copy != nullptr && !copy->copied_) {
        delete copy;
        return nullptr;
    }
    return copy;
}

BreakIterator* BreakIterator::createBufferClone(void* buffer, int32_t& bufferSize, UErrorCode& status) const {
    if (U_FAILURE(status)) return nullptr;
    constexpr int32_t kAlignment = 8;
    constexpr int32_t needed = static_cast<int32_t>(sizeof(BreakIterator));
    if (bufferSize <= 0) {
        bufferSize = needed;
        return nullptr;
    }
    void* place = nullptr;
    if (buffer != nullptr) {
        auto address = reinterpret_cast<uintptr_t>(buffer);
        int32_t shift = static_cast<int32_t>((kAlignment - (address % kAlignment)) % kAlignment);
        if (bufferSize - shift >= needed) place = static_cast<char*>(buffer) + shift;
    }
    BreakIterator* copy;
    if (place != nullptr) {
        copy = new (place) BreakIterator(*this);
        copy->inCallerBuffer_ = true;
    } else {
        copy = new BreakIterator(*this);
    }
    if (copy == nullptr || !copy->copied_) {
        release(copy);
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    if (place == nullptr) status = U_WARN_SAFECLONE_ALLOCATED;  // status was a success or warning
    return copy;
}

void BreakIterator::release(BreakIterator* bi) {
    if (bi == nullptr) return;
    if (bi->inCallerBuffer_) {
        bi->~BreakIterator();
    } else {
        delete bi;
    }
}

void BreakIterator::setText(const UnicodeString& text) {
    releaseText();
    text_ = text;
    if (text_.isBogus()) text_.remove();  // a bogus text (or a failed copy) reads as empty
    length_ = text_.length();
    resetCache(0, 0);
}

void BreakIterator::setTextAlias(const UChar* text, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (length < -1 || (text == nullptr && length != 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    releaseText();
    if (text == nullptr) {
        text_.remove();
    } else {
        text_.setTo(length == -1, text, length == -1 ? u_strlen(text) : length);
    }
    length_ = text_.length();
    resetCache(0, 0);
}

void BreakIterator::setText(UText* text, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (text == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UText* clone = utext_clone(nullptr, text, FALSE, TRUE, &status);
    int64_t length = U_SUCCESS(status) ? utext_nativeLength(clone) : 0;
    if (U_SUCCESS(status) && length > INT32_MAX) status = U_ERR_INDEX_OUT_OF_BOUNDS;  // positions are int32_t
    if (U_FAILURE(status)) {
        utext_close(clone);
        return;
    }
    releaseText();
    text_.remove();
    utext_ = clone;
    length_ = static_cast<int32_t>(length);
    resetCache(0, 0);
}

UText* BreakIterator::getUText(UText* fillIn, UErrorCode& status) const {
    if (U_FAILURE(status)) return fillIn;
    if (utext_ != nullptr) return utext_clone(fillIn, utext_, FALSE, TRUE, &status);
    return utext_openConstUnicodeString(fillIn, &text_, &status);
}

void BreakIterator::resetCache(int32_t position, int32_t status) const {
    positions_[0] = position;
    statuses_[0] = position == 0 ? 0 : status;
    count_ = 1;
    current_ = 0;
}

template <typename Fn>
auto BreakIterator::withSource(Fn&& fn) const {
    if (utext_ != nullptr) return fn(UTextSource{utext_, length_});
    return fn(Utf16Source{text_.getBuffer(), length_});
}

// Appends the boundaries after the last cache entry (which must be below the end), a few at a
// time, and returns the index of the first one appended; the cache drops its older half when
// full.
template <typename Source>
int32_t BreakIterator::extendForward(const Source& src) const {
    if (count_ == kCacheSize) {
        constexpr int32_t kKeep = kCacheSize / 2;
        std::memmove(positions_, positions_ + kCacheSize - kKeep, sizeof(int32_t) * kKeep);
        std::memmove(statuses_, statuses_ + kCacheSize - kKeep, sizeof(int32_t) * kKeep);
        current_ -= kCacheSize - kKeep;
        count_ = kKeep;
    }
    const brk::ClassTable* table = brk::classTable();
    int32_t first = count_;
    if (table == nullptr) {
        positions_[first] = length_;
        statuses_[first] = 0;
        count_ = first + 1;
        return first;
    }
    int32_t room = kCacheSize - count_;
    count_ += brk::nextBoundaries(brk::ruleSet(brk::Kind(rules_)), table, src, positions_[count_ - 1],
                                  positions_ + first, statuses_ + first, room < kBatch ? room : kBatch);
    return first;
}

// Refills the cache with the boundaries up to its first entry, which must be above 0; the
// old first entry stays as the last one, current_ pointing at it.
template <typename Source>
void BreakIterator::fillBackward(const Source& src) const {
    const brk::ClassTable* table = brk::classTable();
    int32_t target = positions_[0];
    if (table == nullptr) {
        // Without the class table (memory ran out after a clean-up) only the ends are found.
        resetCache(0, 0);
        positions_[1] = target;
        statuses_[1] = 0;
        count_ = 2;
        current_ = 1;
        return;
    }
    const brk::RuleSet& rules = brk::ruleSet(brk::Kind(rules_));
    // Starting some way back fills the cache for the next steps, not just this one.
    int32_t from = target > kBackupDistance ? target - kBackupDistance : 1;
    int32_t start = brk::safeBoundaryBefore(rules, table, src, from);
    // A ring over the last kCacheSize boundaries of [start, target].
    int32_t ringPositions[kCacheSize], ringStatuses[kCacheSize];
    ringPositions[0] = start;
    ringStatuses[0] = start == 0 ? 0 : kUnknownStatus;
    int32_t n = 1;
    for (int32_t b = start; b < target;) {
        int32_t batchPositions[kBatch], batchStatuses[kBatch];
        int32_t k = brk::nextBoundaries(rules, table, src, b, batchPositions, batchStatuses, kBatch);
        for (int32_t j = 0; j < k && b < target; ++j) {
            b = batchPositions[j] < target ? batchPositions[j] : target;  // target is a boundary
            ringPositions[n % kCacheSize] = b;
            ringStatuses[n % kCacheSize] = batchStatuses[j];
            ++n;
        }
    }
    int32_t kept = n < kCacheSize ? n : kCacheSize;
    for (int32_t i = 0; i < kept; ++i) {
        int32_t k = (n - kept + i) % kCacheSize;
        positions_[i] = ringPositions[k];
        statuses_[i] = ringStatuses[k];
    }
    count_ = kept;
    current_ = kept - 1;
}

// Makes the cache cover offset and points current_ at the last boundary at or before it
// (0 <= offset < length), or with strictlyBefore at the last one before it (0 < offset <= length).
template <typename Source>
void BreakIterator::seek(const Source& src, int32_t offset, bool strictlyBefore) const {
    auto startsBefore = [&]() { return strictlyBefore ? positions_[0] < offset : positions_[0] <= offset; };
    auto endsAfter = [&]() {
        int32_t last = positions_[count_ - 1];
        return last == length_ || (strictlyBefore ? last >= offset : last > offset);
    };
    if (!startsBefore() || !endsAfter()) {
        if (!startsBefore() || offset - positions_[count_ - 1] > kExtendDistance) {
            const brk::ClassTable* table = brk::classTable();
            int32_t start = table == nullptr ? 0
                                             : brk::safeBoundaryBefore(brk::ruleSet(brk::Kind(rules_)), table, src,
                                                                       strictlyBefore ? offset : offset + 1);
            resetCache(start, kUnknownStatus);
        }
        while (!endsAfter()) extendForward(src);
    }
    int32_t lo = 0, hi = count_ - 1;
    while (lo < hi) {
        int32_t mid = (lo + hi + 1) / 2;
        if (strictlyBefore ? positions_[mid] < offset : positions_[mid] <= offset) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    current_ = lo;
}

template <typename Source>
int32_t BreakIterator::statusAt(const Source& src, int32_t position) const {
    const brk::ClassTable* table = brk::classTable();
    if (position == 0 || table == nullptr) return 0;
    const brk::RuleSet& rules = brk::ruleSet(brk::Kind(rules_));
    int32_t status = 0;
    for (int32_t b = brk::safeBoundaryBefore(rules, table, src, position); b < position;) {
        b = brk::nextBoundary(rules, table, src, b, &status);
    }
    return status;
}

int32_t BreakIterator::first() {
    if (positions_[0] == 0) {
        current_ = 0;
    } else {
        resetCache(0, 0);
    }
    return 0;
}

int32_t BreakIterator::last() {
    if (positions_[count_ - 1] == length_) {
        current_ = count_ - 1;
    } else {
        resetCache(length_, kUnknownStatus);
    }
    return length_;
}

int32_t BreakIterator::next() {
    if (positions_[current_] >= length_) return DONE;
    if (current_ + 1 < count_) return positions_[++current_];
    current_ = withSource([this](const auto& src) { return extendForward(src); });
    return positions_[current_];
}

int32_t BreakIterator::next(int32_t n) {
    int32_t result = current();
    for (; n > 0 && result != DONE; --n) result = next();
    for (; n < 0 && result != DONE; ++n) result = previous();
    return result;
}

int32_t BreakIterator::previous() {
    if (positions_[current_] <= 0) return DONE;
    if (current_ == 0) withSource([this](const auto& src) { fillBackward(src); });
    return positions_[--current_];
}

int32_t BreakIterator::following(int32_t offset) {
    if (offset < 0) return first();
    if (offset >= length_) {
        last();
        return DONE;
    }
    withSource([this, offset](const auto& src) { seek(src, offset, false); });
    return next();
}

int32_t BreakIterator::preceding(int32_t offset) {
    if (offset > length_) return last();
    if (offset <= 0) {
        first();
        return DONE;
    }
    withSource([this, offset](const auto& src) { seek(src, offset, true); });
    return positions_[current_];
}

UBool BreakIterator::isBoundary(int32_t offset) {
    if (offset < 0) {
        first();
        return FALSE;
    }
    if (offset > length_) {
        last();
        return FALSE;
    }
    if (offset == 0) {
        first();
        return TRUE;
    }
    if (offset == length_) {
        last();
        return TRUE;
    }
    withSource([this, offset](const auto& src) { seek(src, offset, false); });
    if (positions_[current_] == offset) return TRUE;
    next();
    return FALSE;
}

int32_t BreakIterator::current() const { return positions_[current_]; }

int32_t BreakIterator::getRuleStatus() const {
    if (statuses_[current_] == kUnknownStatus) {
        int32_t position = positions_[current_];
        statuses_[current_] = withSource([this, position](const auto& src) { return statusAt(src, position); });
    }
    return statuses_[current_];
}

int32_t BreakIterator::getRuleStatusVec(int32_t* fillIn, int32_t capacity, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (capacity < 0 || (fillIn == nullptr && capacity > 0)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    if (capacity < 1) {
        status = U_ERR_BUFFER_OVERFLOW;
        return 1;
    }
    fillIn[0] = getRuleStatus();
    return 1;
}

ORV_NAMESPACE_END
