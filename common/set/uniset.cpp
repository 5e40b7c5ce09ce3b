// UnicodeSet core: storage of the inversion list and the strings, set algebra, queries,
// pattern output, matching and the frozen lookup tables. The pattern parser lives in
// uniset_parse.cpp, properties and case closure in uniset_props.cpp, span in uniset_span.cpp.
//
// Every change of contents goes through one of three paths: in-place edits for single code
// points and appended ranges (the common case of builders that add in order), and a merge of
// two inversion lists (combine) for everything else. Each path drops the remembered pattern.
#include "uniset.h"

#include <string.h>

#include "orvutility.h"
#include "patternprops.h"
#include "rep.h"
#include "unisetimpl.h"
#include "utf16.h"
#include "uvector.h"

ORV_NAMESPACE_BEGIN

namespace {

constexpr UChar32 kHigh = kSetHigh;

UChar32 pin(UChar32 c) {
    if (c < UnicodeSet::MIN_VALUE) return UnicodeSet::MIN_VALUE;
    if (c > UnicodeSet::MAX_VALUE) return UnicodeSet::MAX_VALUE;
    return c;
}

void deleteString(void* obj) { delete static_cast<UnicodeString*>(obj); }

// The code point s consists of, or -1 when s is empty or longer than one code point.
UChar32 singleCodePoint(const UnicodeString& s) {
    int32_t n = s.length();
    if (n == 1) return s.charAt(0);
    if (n == 2) {
        UChar32 c = s.char32At(0);
        if (c > 0xffff) return c;
    }
    return -1;
}

}  // namespace

// ---- frozen lookup tables ---------------------------------------------------------------------

FrozenSetData* FrozenSetData::build(const UChar32* list, int32_t length) {
    // Count the 64-code-point blocks of the BMP that are neither empty nor full.
    uint16_t kinds[kBmpBlocks];
    int32_t mixed = 0;
    int32_t i = 0;  // first boundary above the current block start
    for (int32_t b = 0; b < kBmpBlocks; ++b) {
        UChar32 lo = b << 6, hi = lo + 64;
        while (list[i] <= lo) ++i;
        // lo is inside the set when an odd number of boundaries are <= lo.
        bool inside = (i & 1) != 0;
        if (list[i] >= hi) {
            kinds[b] = inside ? 1 : 0;
        } else {
            kinds[b] = 2;
            ++mixed;
        }
    }
    size_t bytes = sizeof(FrozenSetData) + size_t(mixed) * sizeof(uint64_t);
    void* memory = uprv_malloc(bytes);
    if (memory == nullptr) return nullptr;
    FrozenSetData* d = new (memory) FrozenSetData();
    d->bitmaps = reinterpret_cast<uint64_t*>(d + 1);
    int32_t next = 0;
    i = 0;
    for (int32_t b = 0; b < kBmpBlocks; ++b) {
        if (kinds[b] < 2) {
            d->blocks[b] = kinds[b];
            continue;
        }
        UChar32 lo = b << 6;
        uint64_t bits = 0;
        while (list[i] <= lo) ++i;
        int32_t j = i;
        bool inside = (j & 1) != 0;
        UChar32 from = lo;
        while (from < lo + 64) {
            UChar32 to = list[j] < lo + 64 ? list[j] : lo + 64;
            if (inside) {
                for (UChar32 c = from; c < to; ++c) bits |= uint64_t(1) << (c - lo);
            }
            from = to;
            inside = !inside;
            ++j;
        }
        d->bitmaps[next] = bits;
        d->blocks[b] = uint16_t(2 + next);
        ++next;
    }
    // ASCII: straight from the first two blocks.
    for (UChar32 c = 0; c < 0x80; ++c) {
        if (d->lookupBmp(c)) d->ascii[c >> 5] |= uint32_t(1) << (c & 31);
    }
    // Supplementary lookups search only the boundaries above the BMP.
    int32_t s = 0;
    while (list[s] <= 0xffff) ++s;
    d->suppStart = s;
    return d;
}

void FrozenSetData::destroy(FrozenSetData* d) {
    if (d == nullptr) return;
    SetSpanData::destroy(d->span16);
    SetSpanData::destroy(d->span8);
    d->~FrozenSetData();
    uprv_free(d);
}

// ---- construction -----------------------------------------------------------------------------

void UnicodeSet::init() {
    list_ = inline_;
    capacity_ = kInlineCapacity;
    list_[0] = kHigh;
    length_ = 1;
    strings_ = nullptr;
    pattern_ = nullptr;
    frozen_ = nullptr;
    bogus_ = false;
}

UnicodeSet::UnicodeSet() { init(); }

UnicodeSet::UnicodeSet(UChar32 start, UChar32 end) {
    init();
    add(start, end);
}

UnicodeSet::UnicodeSet(const UnicodeString& pattern, UErrorCode& status) {
    init();
    applyPattern(pattern, 0, nullptr, status);
}

UnicodeSet::UnicodeSet(const UnicodeString& pattern, uint32_t options, const SymbolTable* symbols,
                       UErrorCode& status) {
    init();
    applyPattern(pattern, options, symbols, status);
}

UnicodeSet::UnicodeSet(const UnicodeSet& o) : UnicodeFilter(o) {
    init();
    copyFrom(o, true);
}

UnicodeSet::~UnicodeSet() {
    if (list_ != inline_) uprv_free(list_);
    delete strings_;
    delete pattern_;
    FrozenSetData::destroy(frozen_);
}

UnicodeSet& UnicodeSet::operator=(const UnicodeSet& o) {
    if (this != &o && frozen_ == nullptr) copyFrom(o, false);
    return *this;
}

void UnicodeSet::copyFrom(const UnicodeSet& o, bool withFrozen) {
    if (o.bogus_) {
        setToBogus();
        return;
    }
    if (!ensureCapacity(o.length_)) return;
    memcpy(list_, o.list_, size_t(o.length_) * sizeof(UChar32));
    length_ = o.length_;
    bogus_ = false;
    if (o.strings_ != nullptr && !o.strings_->isEmpty()) {
        UErrorCode status = U_OK;
        if (strings_ == nullptr) {
            strings_ = new UVector(deleteString, nullptr, o.strings_->size(), status);
            if (strings_ == nullptr) {
                setToBogus();
                return;
            }
        } else {
            strings_->removeAllElements();
        }
        for (int32_t i = 0; i < o.strings_->size() && U_SUCCESS(status); ++i) {
            UnicodeString* s = new UnicodeString(*static_cast<UnicodeString*>(o.strings_->elementAt(i)));
            if (s == nullptr || s->isBogus()) {
                delete s;
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            strings_->adoptElement(s, status);
        }
        if (U_FAILURE(status)) {
            setToBogus();
            return;
        }
    } else if (strings_ != nullptr) {
        strings_->removeAllElements();
    }
    releasePattern();
    if (o.pattern_ != nullptr) setPattern(*o.pattern_);
    if (withFrozen && o.frozen_ != nullptr) freeze();
}

UnicodeSet* UnicodeSet::clone() const {
    UnicodeSet* copy = new UnicodeSet(*this);
    if (copy != nullptr && copy->isBogus() && !isBogus()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

UnicodeSet* UnicodeSet::cloneAsThawed() const {
    UnicodeSet* copy = new UnicodeSet();
    if (copy == nullptr) return nullptr;
    copy->copyFrom(*this, false);
    if (copy->isBogus() && !isBogus()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

UnicodeSet* UnicodeSet::createFrom(const UnicodeString& s) {
    UnicodeSet* set = new UnicodeSet();
    if (set != nullptr) set->add(s);
    return set;
}

UnicodeSet* UnicodeSet::createFromAll(const UnicodeString& s) {
    UnicodeSet* set = new UnicodeSet();
    if (set != nullptr) set->addAll(s);
    return set;
}

ORV_DEFINE_RTTI(UnicodeSet)

// ---- storage ----------------------------------------------------------------------------------

bool UnicodeSet::ensureCapacity(int32_t newLength) {
    if (newLength <= capacity_) return true;
    // Lists never exceed 0x110001 entries; the growth factor keeps appends amortised O(1).
    int32_t newCapacity = newLength + newLength / 2 + 16;
    if (newCapacity > kHigh + 1) newCapacity = kHigh + 1;
    UChar32* bigger = static_cast<UChar32*>(uprv_malloc(size_t(newCapacity) * sizeof(UChar32)));
    if (bigger == nullptr) {
        setToBogus();
        return false;
    }
    memcpy(bigger, list_, size_t(length_) * sizeof(UChar32));
    if (list_ != inline_) uprv_free(list_);
    list_ = bigger;
    capacity_ = newCapacity;
    return true;
}

void UnicodeSet::setToBogus() {
    clear();
    if (frozen_ == nullptr) bogus_ = true;
}

void UnicodeSet::releasePattern() {
    delete pattern_;
    pattern_ = nullptr;
}

void UnicodeSet::setPattern(const UnicodeString& pattern) {
    releasePattern();
    pattern_ = new UnicodeString(pattern);
    if (pattern_ != nullptr && pattern_->isBogus()) releasePattern();
}

void UnicodeSet::swapList(UnicodeSet& other) {
    // Inline buffers cannot be swapped by pointer: copy through whichever side is inline.
    if (list_ == inline_ || other.list_ == other.inline_) {
        UnicodeSet* small = list_ == inline_ ? this : &other;
        UnicodeSet* large = small == this ? &other : this;
        if (large->list_ == large->inline_) {
            UChar32 tmp[kInlineCapacity];
            memcpy(tmp, inline_, sizeof tmp);
            memcpy(inline_, other.inline_, sizeof tmp);
            memcpy(other.inline_, tmp, sizeof tmp);
        } else {
            UChar32* heap = large->list_;
            int32_t heapCapacity = large->capacity_;
            memcpy(large->inline_, small->inline_, sizeof inline_);
            large->list_ = large->inline_;
            large->capacity_ = kInlineCapacity;
            small->list_ = heap;
            small->capacity_ = heapCapacity;
        }
    } else {
        UChar32* p = list_;
        list_ = other.list_;
        other.list_ = p;
        int32_t c = capacity_;
        capacity_ = other.capacity_;
        other.capacity_ = c;
    }
    int32_t l = length_;
    length_ = other.length_;
    other.length_ = l;
    UVector* s = strings_;
    strings_ = other.strings_;
    other.strings_ = s;
    UnicodeString* p = pattern_;
    pattern_ = other.pattern_;
    other.pattern_ = p;
    bool b = bogus_;
    bogus_ = other.bogus_;
    other.bogus_ = b;
}

UnicodeSet& UnicodeSet::compact() {
    if (!modifiable()) return *this;
    if (list_ != inline_ && length_ < capacity_) {
        if (length_ <= kInlineCapacity) {
            memcpy(inline_, list_, size_t(length_) * sizeof(UChar32));
            uprv_free(list_);
            list_ = inline_;
            capacity_ = kInlineCapacity;
        } else {
            void* smaller = uprv_realloc(list_, size_t(length_) * sizeof(UChar32));
            if (smaller != nullptr) {
                list_ = static_cast<UChar32*>(smaller);
                capacity_ = length_;
            }
        }
    }
    if (strings_ != nullptr && strings_->isEmpty()) {
        delete strings_;
        strings_ = nullptr;
    }
    return *this;
}

UnicodeSet* UnicodeSet::freeze() {
    if (frozen_ != nullptr || bogus_) return this;
    compact();
    frozen_ = FrozenSetData::build(list_, length_);
    if (frozen_ == nullptr) {
        setToBogus();
        return this;
    }
    if (hasStrings()) {
        // Span over strings needs per-encoding string tables; build both now so that a frozen
        // set never changes afterwards (it may be shared between threads).
        frozen_->span16 = SetSpanData::build(*this, false);
        frozen_->span8 = SetSpanData::build(*this, true);
        if (frozen_->span16 == nullptr || frozen_->span8 == nullptr) {
            FrozenSetData::destroy(frozen_);
            frozen_ = nullptr;
            setToBogus();
        }
    }
    return this;
}

// ---- code point lookup ------------------------------------------------------------------------

int32_t UnicodeSet::findCodePoint(UChar32 c) const {
    // The smallest i with c < list_[i]; c is in the set when i is odd.
    if (c < list_[0]) return 0;
    int32_t lo = 0, hi = length_ - 1;
    if (length_ >= 2 && c >= list_[length_ - 2]) return length_ - 1;
    while (hi - lo > 1) {
        int32_t mid = (lo + hi) >> 1;
        if (c < list_[mid]) hi = mid; else lo = mid;
    }
    return hi;
}

UBool UnicodeSet::contains(UChar32 c) const {
    if (frozen_ != nullptr) {
        if (uint32_t(c) < 0x80) return (frozen_->ascii[c >> 5] >> (c & 31)) & 1;
        if (uint32_t(c) <= 0xffff) return frozen_->lookupBmp(c);
        if (uint32_t(c) > uint32_t(MAX_VALUE)) return FALSE;
        // Binary search among the supplementary boundaries only.
        int32_t lo = frozen_->suppStart, hi = length_ - 1;
        if (c < list_[lo]) return (lo & 1) != 0;
        while (hi - lo > 1) {
            int32_t mid = (lo + hi) >> 1;
            if (c < list_[mid]) hi = mid; else lo = mid;
        }
        return (hi & 1) != 0;
    }
    if (uint32_t(c) > uint32_t(MAX_VALUE)) return FALSE;
    return (findCodePoint(c) & 1) != 0;
}

UBool UnicodeSet::contains(UChar32 start, UChar32 end) const {
    if (start > end) return FALSE;
    start = pin(start);
    end = pin(end);
    int32_t i = findCodePoint(start);
    return (i & 1) != 0 && end < list_[i];
}

UBool UnicodeSet::containsNone(UChar32 start, UChar32 end) const {
    if (start > end) return TRUE;
    start = pin(start);
    end = pin(end);
    int32_t i = findCodePoint(start);
    return (i & 1) == 0 && end < list_[i];
}

UBool UnicodeSet::contains(const UnicodeString& s) const {
    UChar32 c = singleCodePoint(s);
    if (c >= 0) return contains(c);
    bool found = false;
    findString(s, found);
    return found;
}

UBool UnicodeSet::containsAll(const UnicodeSet& c) const {
    // Every range of c must lie inside one range of this set.
    for (int32_t i = 0; i < c.length_ - 1; i += 2) {
        if (!contains(c.list_[i], c.list_[i + 1] - 1)) return FALSE;
    }
    for (int32_t i = 0; i < c.getStringCount(); ++i) {
        bool found = false;
        findString(*c.getString(i), found);
        if (!found) return FALSE;
    }
    return TRUE;
}

UBool UnicodeSet::containsAll(const UnicodeString& s) const {
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        if (!contains(c)) return FALSE;
        i += U16_LENGTH(c);
    }
    return TRUE;
}

UBool UnicodeSet::containsNone(const UnicodeSet& c) const {
    for (int32_t i = 0; i < c.length_ - 1; i += 2) {
        if (!containsNone(c.list_[i], c.list_[i + 1] - 1)) return FALSE;
    }
    for (int32_t i = 0; i < c.getStringCount(); ++i) {
        bool found = false;
        findString(*c.getString(i), found);
        if (found) return FALSE;
    }
    return TRUE;
}

UBool UnicodeSet::containsNone(const UnicodeString& s) const {
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        if (contains(c)) return FALSE;
        i += U16_LENGTH(c);
    }
    return TRUE;
}

int32_t UnicodeSet::size() const {
    int32_t n = 0;
    for (int32_t i = 0; i < length_ - 1; i += 2) n += list_[i + 1] - list_[i];
    return n + getStringCount();
}

UBool UnicodeSet::isEmpty() const { return length_ == 1 && !hasStrings(); }

UBool UnicodeSet::hasStrings() const { return strings_ != nullptr && !strings_->isEmpty(); }

int32_t UnicodeSet::getRangeCount() const { return length_ / 2; }

UChar32 UnicodeSet::getRangeStart(int32_t index) const {
    return index >= 0 && index < length_ / 2 ? list_[2 * index] : -1;
}

UChar32 UnicodeSet::getRangeEnd(int32_t index) const {
    return index >= 0 && index < length_ / 2 ? list_[2 * index + 1] - 1 : -1;
}

int32_t UnicodeSet::getStringCount() const { return strings_ == nullptr ? 0 : strings_->size(); }

const UnicodeString* UnicodeSet::getString(int32_t index) const {
    return strings_ == nullptr ? nullptr : static_cast<const UnicodeString*>(strings_->elementAt(index));
}

int32_t UnicodeSet::indexOf(UChar32 c) const {
    if (uint32_t(c) > uint32_t(MAX_VALUE)) return -1;
    int32_t n = 0;
    for (int32_t i = 0; i < length_ - 1; i += 2) {
        if (c < list_[i]) return -1;
        if (c < list_[i + 1]) return n + (c - list_[i]);
        n += list_[i + 1] - list_[i];
    }
    return -1;
}

UChar32 UnicodeSet::charAt(int32_t index) const {
    if (index < 0) return -1;
    for (int32_t i = 0; i < length_ - 1; i += 2) {
        int32_t count = list_[i + 1] - list_[i];
        if (index < count) return list_[i] + index;
        index -= count;
    }
    return -1;
}

bool UnicodeSet::operator==(const UnicodeSet& o) const {
    if (length_ != o.length_) return false;
    if (memcmp(list_, o.list_, size_t(length_) * sizeof(UChar32)) != 0) return false;
    int32_t n = getStringCount();
    if (n != o.getStringCount()) return false;
    for (int32_t i = 0; i < n; ++i) {
        if (*getString(i) != *o.getString(i)) return false;
    }
    return true;
}

int32_t UnicodeSet::hashCode() const {
    uint32_t h = uint32_t(length_);
    for (int32_t i = 0; i < length_; ++i) h = h * 1000003u + uint32_t(list_[i]);
    for (int32_t i = 0; i < getStringCount(); ++i) h = h * 1000003u + uint32_t(getString(i)->hashCode());
    return int32_t(h);
}

// ---- strings ----------------------------------------------------------------------------------

int32_t UnicodeSet::findString(const UnicodeString& s, bool& found) const {
    found = false;
    if (strings_ == nullptr) return 0;
    int32_t lo = 0, hi = strings_->size();
    while (lo < hi) {
        int32_t mid = (lo + hi) >> 1;
        int8_t cmp = s.compare(*static_cast<const UnicodeString*>(strings_->elementAt(mid)));
        if (cmp == 0) {
            found = true;
            return mid;
        }
        if (cmp < 0) hi = mid; else lo = mid + 1;
    }
    return lo;
}

bool UnicodeSet::addString(const UnicodeString& s) {
    bool found = false;
    int32_t at = findString(s, found);
    if (found) return true;
    UErrorCode status = U_OK;
    if (strings_ == nullptr) {
        strings_ = new UVector(deleteString, nullptr, 1, status);
        if (strings_ == nullptr || U_FAILURE(status)) {
            setToBogus();
            return false;
        }
    }
    UnicodeString* copy = new UnicodeString(s);
    if (copy == nullptr || copy->isBogus()) {
        delete copy;
        setToBogus();
        return false;
    }
    strings_->insertElementAt(copy, at, status);
    if (U_FAILURE(status)) {
        delete copy;
        setToBogus();
        return false;
    }
    return true;
}

// Strings of both sets merged in order under op; the result replaces this set's strings.
void UnicodeSet::combineStrings(const UnicodeSet& other, CombineOp op) {
    int32_t n = getStringCount(), m = other.getStringCount();
    if (op == kIntersect && n == 0) return;
    if (op != kIntersect && m == 0) return;
    if (op == kDifference && n == 0) return;
    UErrorCode status = U_OK;
    UVector* merged = new UVector(deleteString, nullptr, n + m, status);
    if (merged == nullptr || U_FAILURE(status)) {
        delete merged;
        setToBogus();
        return;
    }
    int32_t i = 0, j = 0;
    while (i < n || j < m) {
        const UnicodeString* a = i < n ? getString(i) : nullptr;
        const UnicodeString* b = j < m ? other.getString(j) : nullptr;
        int8_t cmp = a == nullptr ? 1 : b == nullptr ? -1 : a->compare(*b);
        const UnicodeString* take = nullptr;
        if (cmp < 0) {
            if (op != kIntersect) take = a;
            ++i;
        } else if (cmp > 0) {
            if (op == kUnion || op == kXor) take = b;
            ++j;
        } else {
            if (op == kUnion || op == kIntersect) take = a;
            ++i;
            ++j;
        }
        if (take != nullptr) {
            UnicodeString* copy = new UnicodeString(*take);
            if (copy == nullptr || copy->isBogus()) {
                delete copy;
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
            merged->adoptElement(copy, status);
            if (U_FAILURE(status)) break;
        }
    }
    if (U_FAILURE(status)) {
        delete merged;
        setToBogus();
        return;
    }
    delete strings_;
    strings_ = merged;
}

// ---- inversion-list algebra -------------------------------------------------------------------

void UnicodeSet::combine(const UChar32* other, int32_t otherLength, CombineOp op) {
    // One sweep over the boundaries of both lists, emitting a boundary wherever the result's
    // membership flips. The result has at most length_ + otherLength - 1 entries.
    int32_t bound = length_ + otherLength - 1;
    UChar32 stackBuffer[64];
    UChar32* out = bound <= 64 ? stackBuffer
                               : static_cast<UChar32*>(uprv_malloc(size_t(bound) * sizeof(UChar32)));
    if (out == nullptr) {
        setToBogus();
        return;
    }
    const UChar32* a = list_;
    const UChar32* b = other;
    int32_t i = 0, j = 0, k = 0;
    bool inA = false, inB = false, state = false;
    for (;;) {
        UChar32 x = a[i] < b[j] ? a[i] : b[j];
        if (x >= kHigh) break;
        if (a[i] == x) {
            inA = !inA;
            ++i;
        }
        if (b[j] == x) {
            inB = !inB;
            ++j;
        }
        bool s;
        switch (op) {
        case kUnion: s = inA || inB; break;
        case kIntersect: s = inA && inB; break;
        case kDifference: s = inA && !inB; break;
        default: s = inA != inB; break;
        }
        if (s != state) {
            out[k++] = x;
            state = s;
        }
    }
    out[k++] = kHigh;
    if (out == stackBuffer || k <= capacity_) {
        if (k > capacity_ && !ensureCapacity(k)) return;
        memcpy(list_, out, size_t(k) * sizeof(UChar32));
        length_ = k;
        if (out != stackBuffer) uprv_free(out);
    } else {
        if (list_ != inline_) uprv_free(list_);
        list_ = out;
        capacity_ = bound;
        length_ = k;
    }
}

UnicodeSet& UnicodeSet::set(UChar32 start, UChar32 end) {
    if (!modifiable()) return *this;
    clear();
    return add(start, end);
}

UnicodeSet& UnicodeSet::add(UChar32 start, UChar32 end) {
    if (!modifiable()) return *this;
    start = pin(start);
    end = pin(end);
    if (start > end) return *this;
    releasePattern();
    UChar32 limit = end + 1;
    // Builders mostly add in order: a range at or after the last one is appended or merged in
    // place.
    if (length_ % 2 == 1) {
        // The list ends outside the set: [..., lastStart, lastLimit, HIGH].
        UChar32 lastLimit = length_ >= 3 ? list_[length_ - 2] : -1;
        UChar32 lastStart = length_ >= 3 ? list_[length_ - 3] : -1;
        if (start > lastLimit) {
            if (limit >= kHigh) {
                if (!ensureCapacity(length_ + 1)) return *this;
                list_[length_ - 1] = start;
                list_[length_] = kHigh;
                length_ += 1;
            } else {
                if (!ensureCapacity(length_ + 2)) return *this;
                list_[length_ - 1] = start;
                list_[length_] = limit;
                list_[length_ + 1] = kHigh;
                length_ += 2;
            }
            return *this;
        }
        if (start >= lastStart) {
            if (limit > lastLimit) {
                if (limit >= kHigh) {
                    list_[length_ - 2] = kHigh;
                    length_ -= 1;
                } else {
                    list_[length_ - 2] = limit;
                }
            }
            return *this;
        }
    } else if (start >= list_[length_ - 2]) {
        return *this;  // inside the last range, which runs to the end
    }
    UChar32 range[3] = {start, limit, kHigh};
    combine(range, limit >= kHigh ? 2 : 3, kUnion);
    return *this;
}

UnicodeSet& UnicodeSet::add(UChar32 c) {
    if (!modifiable()) return *this;
    c = pin(c);
    int32_t i = findCodePoint(c);
    if (i & 1) return *this;  // already in
    releasePattern();
    if (c == MAX_VALUE) {
        // i is the sentinel: the new last range runs to the end.
        if (i > 0 && list_[i - 1] == c) {
            list_[i - 1] = kHigh;
            length_ = i;
        } else {
            if (!ensureCapacity(length_ + 1)) return *this;
            list_[i] = c;
            list_[i + 1] = kHigh;
            length_ = i + 2;
        }
        return *this;
    }
    // c lies in the gap [list_[i-1], list_[i]), and list_[i] is not the sentinel unless the
    // gap runs to the end.
    bool joinsNext = c + 1 == list_[i];
    bool joinsPrev = i > 0 && c == list_[i - 1];
    if (joinsNext && joinsPrev) {
        // Fills a one-code-point gap: two boundaries vanish.
        memmove(list_ + i - 1, list_ + i + 1, size_t(length_ - i - 1) * sizeof(UChar32));
        length_ -= 2;
    } else if (joinsNext) {
        list_[i] = c;
    } else if (joinsPrev) {
        list_[i - 1] = c + 1;
    } else {
        if (!ensureCapacity(length_ + 2)) return *this;
        memmove(list_ + i + 2, list_ + i, size_t(length_ - i) * sizeof(UChar32));
        list_[i] = c;
        list_[i + 1] = c + 1;
        length_ += 2;
    }
    return *this;
}

UnicodeSet& UnicodeSet::add(const UnicodeString& s) {
    if (!modifiable()) return *this;
    UChar32 c = singleCodePoint(s);
    if (c >= 0) return add(c);
    bool found = false;
    findString(s, found);
    if (!found) {
        releasePattern();
        addString(s);
    }
    return *this;
}

UnicodeSet& UnicodeSet::addAll(const UnicodeString& s) {
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        add(c);
        i += U16_LENGTH(c);
    }
    return *this;
}

UnicodeSet& UnicodeSet::retainAll(const UnicodeString& s) {
    UnicodeSet other;
    other.addAll(s);
    return retainAll(other);
}

UnicodeSet& UnicodeSet::complementAll(const UnicodeString& s) {
    UnicodeSet other;
    other.addAll(s);
    return complementAll(other);
}

UnicodeSet& UnicodeSet::removeAll(const UnicodeString& s) {
    UnicodeSet other;
    other.addAll(s);
    return removeAll(other);
}

UnicodeSet& UnicodeSet::retain(UChar32 start, UChar32 end) {
    if (!modifiable()) return *this;
    releasePattern();
    if (start <= end && start <= MAX_VALUE && end >= MIN_VALUE) {
        start = pin(start);
        end = pin(end);
        UChar32 range[3] = {start, end + 1, kHigh};
        combine(range, end + 1 >= kHigh ? 2 : 3, kIntersect);
    } else {
        list_[0] = kHigh;
        length_ = 1;
    }
    if (strings_ != nullptr) strings_->removeAllElements();
    return *this;
}

UnicodeSet& UnicodeSet::retain(UChar32 c) { return retain(c, c); }

UnicodeSet& UnicodeSet::retain(const UnicodeString& s) {
    if (!modifiable()) return *this;
    UChar32 c = singleCodePoint(s);
    if (c >= 0) return retain(c, c);
    bool found = false;
    findString(s, found);
    releasePattern();
    list_[0] = kHigh;
    length_ = 1;
    if (strings_ != nullptr) strings_->removeAllElements();
    if (found) addString(s);
    return *this;
}

UnicodeSet& UnicodeSet::remove(UChar32 start, UChar32 end) {
    if (!modifiable()) return *this;
    if (start > end || start > MAX_VALUE || end < MIN_VALUE) return *this;
    start = pin(start);
    end = pin(end);
    releasePattern();
    UChar32 range[3] = {start, end + 1, kHigh};
    combine(range, end + 1 >= kHigh ? 2 : 3, kDifference);
    return *this;
}

UnicodeSet& UnicodeSet::remove(UChar32 c) { return remove(c, c); }

UnicodeSet& UnicodeSet::remove(const UnicodeString& s) {
    if (!modifiable()) return *this;
    UChar32 c = singleCodePoint(s);
    if (c >= 0) return remove(c, c);
    bool found = false;
    int32_t at = findString(s, found);
    if (found) {
        releasePattern();
        strings_->removeElementAt(at);
    }
    return *this;
}

UnicodeSet& UnicodeSet::complement() {
    if (!modifiable()) return *this;
    releasePattern();
    if (list_[0] == MIN_VALUE) {
        memmove(list_, list_ + 1, size_t(length_ - 1) * sizeof(UChar32));
        length_ -= 1;
    } else {
        if (!ensureCapacity(length_ + 1)) return *this;
        memmove(list_ + 1, list_, size_t(length_) * sizeof(UChar32));
        list_[0] = MIN_VALUE;
        length_ += 1;
    }
    return *this;
}

UnicodeSet& UnicodeSet::complement(UChar32 start, UChar32 end) {
    if (!modifiable()) return *this;
    if (start > end || start > MAX_VALUE || end < MIN_VALUE) return *this;
    start = pin(start);
    end = pin(end);
    releasePattern();
    UChar32 range[3] = {start, end + 1, kHigh};
    combine(range, end + 1 >= kHigh ? 2 : 3, kXor);
    return *this;
}

UnicodeSet& UnicodeSet::complement(UChar32 c) { return complement(c, c); }

UnicodeSet& UnicodeSet::complement(const UnicodeString& s) {
    if (!modifiable()) return *this;
    UChar32 c = singleCodePoint(s);
    if (c >= 0) return complement(c, c);
    bool found = false;
    int32_t at = findString(s, found);
    releasePattern();
    if (found) strings_->removeElementAt(at); else addString(s);
    return *this;
}

UnicodeSet& UnicodeSet::addAll(const UnicodeSet& c) {
    if (!modifiable() || &c == this) return *this;
    releasePattern();
    if (c.length_ > 1) {
        // Appending a set that lies wholly above this one needs no merge.
        if (length_ % 2 == 1 && (length_ == 1 || c.list_[0] > list_[length_ - 2])) {
            if (!ensureCapacity(length_ - 1 + c.length_)) return *this;
            memcpy(list_ + length_ - 1, c.list_, size_t(c.length_) * sizeof(UChar32));
            length_ += c.length_ - 1;
        } else {
            combine(c.list_, c.length_, kUnion);
        }
    }
    if (!bogus_) combineStrings(c, kUnion);
    return *this;
}

UnicodeSet& UnicodeSet::retainAll(const UnicodeSet& c) {
    if (!modifiable() || &c == this) return *this;
    releasePattern();
    combine(c.list_, c.length_, kIntersect);
    if (!bogus_) combineStrings(c, kIntersect);
    return *this;
}

UnicodeSet& UnicodeSet::removeAll(const UnicodeSet& c) {
    if (!modifiable()) return *this;
    if (&c == this) return clear();
    releasePattern();
    combine(c.list_, c.length_, kDifference);
    if (!bogus_) combineStrings(c, kDifference);
    return *this;
}

UnicodeSet& UnicodeSet::complementAll(const UnicodeSet& c) {
    if (!modifiable()) return *this;
    if (&c == this) return clear();
    releasePattern();
    combine(c.list_, c.length_, kXor);
    if (!bogus_) combineStrings(c, kXor);
    return *this;
}

UnicodeSet& UnicodeSet::clear() {
    if (frozen_ != nullptr) return *this;
    list_[0] = kHigh;
    length_ = 1;
    releasePattern();
    if (strings_ != nullptr) strings_->removeAllElements();
    bogus_ = false;
    return *this;
}

UnicodeSet& UnicodeSet::removeAllStrings() {
    if (!modifiable()) return *this;
    if (hasStrings()) {
        releasePattern();
        strings_->removeAllElements();
    }
    return *this;
}

// ---- USetAdder bridge -------------------------------------------------------------------------

namespace {
void adderAdd(void* set, UChar32 c) { static_cast<UnicodeSet*>(set)->add(c); }
void adderAddRange(void* set, UChar32 start, UChar32 end) { static_cast<UnicodeSet*>(set)->add(start, end); }
void adderAddString(void* set, const UChar* str, int32_t length) {
    static_cast<UnicodeSet*>(set)->add(UnicodeString(length < 0, str, length));
}
void adderRemove(void* set, UChar32 c) { static_cast<UnicodeSet*>(set)->remove(c); }
void adderRemoveRange(void* set, UChar32 start, UChar32 end) {
    static_cast<UnicodeSet*>(set)->remove(start, end);
}
}  // namespace

void UnicodeSet::getAdder(USetAdder& sa) {
    sa.set = this;
    sa.add = adderAdd;
    sa.addRange = adderAddRange;
    sa.addString = adderAddString;
    sa.remove = adderRemove;
    sa.removeRange = adderRemoveRange;
}

// ---- pattern output ---------------------------------------------------------------------------

namespace {

// Characters that mean something inside a set pattern and must be escaped as literals.
bool isSetSyntax(UChar32 c) {
    switch (c) {
    case '[': case ']': case '-': case '&': case '^': case '$': case '\\': case '{': case '}':
    case ':':
        return true;
    default:
        return false;
    }
}

// Surrogate code points are always escaped; appendSetLiteral's callers keep a lead surrogate
// from being followed directly by a trail one, which would read back as one code point.
void appendSetLiteral(UnicodeString& buf, UChar32 c, bool escapeUnprintable) {
    if ((escapeUnprintable && ORV_Utility::isUnprintable(c)) || U_IS_SURROGATE(c)) {
        if (U_IS_SURROGATE(c)) {
            buf.append(UChar('\\')).append(UChar('u'));
            ORV_Utility::appendNumber(buf, c, 16, 4);
        } else {
            ORV_Utility::escapeUnprintable(buf, c);
        }
        return;
    }
    if (isSetSyntax(c) || PatternProps::isWhiteSpace(c)) buf.append(UChar('\\'));
    buf.append(c);
}

}  // namespace

void appendSetLiteralForPattern(UnicodeString& buf, UChar32 c, bool escapeUnprintable) {
    appendSetLiteral(buf, c, escapeUnprintable);
}

void appendSetString(UnicodeString& buf, const UnicodeString& s, bool escapeUnprintable) {
    buf.append(UChar('{'));
    for (int32_t i = 0; i < s.length();) {
        UChar32 c = s.char32At(i);
        i += U16_LENGTH(c);
        appendSetLiteral(buf, c, escapeUnprintable);
    }
    buf.append(UChar('}'));
}

UnicodeString& UnicodeSet::_generatePattern(UnicodeString& result, UBool escapeUnprintable) const {
    result.append(UChar('['));
    // A set that holds both U+0000 and U+10FFFF is shorter written as the complement of its
    // gaps; only without strings, since "[^...]" holds none.
    const int32_t rangeCount = length_ / 2;
    bool inverted = !hasStrings() && rangeCount >= 2 && list_[0] == 0 && length_ % 2 == 0;
    // The ranges to write, as [start, limit) pairs.
    int32_t n = 0;
    UChar32 stackPairs[32];
    UChar32* pairs = stackPairs;
    int32_t pairCount = inverted ? rangeCount - 1 : rangeCount;
    if (2 * pairCount > 32) {
        pairs = static_cast<UChar32*>(uprv_malloc(size_t(2 * pairCount) * sizeof(UChar32)));
        if (pairs == nullptr) return result.append(UChar(']'));  // memory: an empty pattern
    }
    if (inverted) {
        result.append(UChar('^'));
        for (int32_t i = 1; i + 1 < length_; i += 2) {
            pairs[n++] = list_[i];
            pairs[n++] = list_[i + 1];
        }
    } else {
        for (int32_t i = 0; i + 1 < length_; i += 2) {
            pairs[n++] = list_[i];
            pairs[n++] = list_[i + 1];
        }
    }
    // Ranges that start with a trail surrogate go first, so that none follows a range that
    // ends with a lead surrogate (the two escapes would read back as one code point).
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < n; i += 2) {
            bool trailStart = U16_IS_TRAIL(pairs[i]);
            if ((pass == 0) != trailStart) continue;
            UChar32 start = pairs[i], end = pairs[i + 1] - 1;
            appendSetLiteral(result, start, escapeUnprintable);
            if (start != end) {
                if (start + 1 != end || (U16_IS_LEAD(start) && U16_IS_TRAIL(end))) result.append(UChar('-'));
                appendSetLiteral(result, end, escapeUnprintable);
            }
        }
    }
    if (pairs != stackPairs) uprv_free(pairs);
    for (int32_t i = 0; i < getStringCount(); ++i) appendSetString(result, *getString(i), escapeUnprintable);
    return result.append(UChar(']'));
}

UnicodeString& UnicodeSet::toPattern(UnicodeString& result, UBool escapeUnprintable) const {
    if (pattern_ == nullptr) return _generatePattern(result, escapeUnprintable);
    if (!escapeUnprintable) return result.append(*pattern_);
    // The kept pattern holds literals either bare or as backslash + one code point; both
    // forms of an unprintable literal become one escape.
    const UnicodeString& p = *pattern_;
    for (int32_t i = 0; i < p.length();) {
        UChar32 c = p.char32At(i);
        i += U16_LENGTH(c);
        if (c == '\\' && i < p.length()) {
            UChar32 d = p.char32At(i);
            i += U16_LENGTH(d);
            if (!ORV_Utility::escapeUnprintable(result, d)) {
                result.append(UChar('\\'));
                result.append(d);
            }
            continue;
        }
        if (!ORV_Utility::escapeUnprintable(result, c)) result.append(c);
    }
    return result;
}

// ---- matching ---------------------------------------------------------------------------------

UMatchDegree UnicodeSet::matches(const Replaceable& text, int32_t& offset, int32_t limit,
                                 UBool incremental) {
    if (offset == limit) {
        // Only the end-of-text anchor matches empty text.
        if (contains(0xffff)) return incremental ? U_PARTIAL_MATCH : U_MATCH;
        return U_MISMATCH;
    }
    if (hasStrings()) {
        const bool forward = offset < limit;
        const int32_t room = forward ? limit - offset : offset - limit;
        const UChar first = text.charAt(offset);
        int32_t best = 0;  // longest complete string match, in units
        for (int32_t k = 0; k < strings_->size(); ++k) {
            const UnicodeString& s = *static_cast<const UnicodeString*>(strings_->elementAt(k));
            const int32_t n = s.length();
            if (n == 0) continue;
            // Strings are sorted, so forwards no later string can start with `first` once
            // one starts above it.
            UChar edge = forward ? s.charAt(0) : s.charAt(n - 1);
            if (forward && edge > first) break;
            if (edge != first) continue;
            int32_t matched = 1;
            const int32_t cap = n < room ? n : room;
            while (matched < cap) {
                UChar t = forward ? text.charAt(offset + matched) : text.charAt(offset - matched);
                UChar u = forward ? s.charAt(matched) : s.charAt(n - 1 - matched);
                if (t != u) break;
                ++matched;
            }
            if (matched < cap) continue;  // a unit differs
            if (matched < n) {
                // The text ran out at the limit while the string goes on.
                if (incremental) return U_PARTIAL_MATCH;
                continue;
            }
            if (n > best) best = n;
        }
        if (best > 0) {
            // A code point match can be longer than a one-unit string only when it is a
            // surrogate pair inside the limit; the longer one wins.
            if (best == 1) {
                UChar u = text.charAt(offset);
                int32_t other = forward ? offset + 1 : offset - 1;
                bool pair = forward ? (U16_IS_LEAD(u) && other < limit && U16_IS_TRAIL(text.charAt(other)))
                                    : (U16_IS_TRAIL(u) && other > limit && U16_IS_LEAD(text.charAt(other)));
                if (pair) {
                    UChar32 c = forward ? U16_GET_SUPPLEMENTARY(u, text.charAt(other))
                                        : U16_GET_SUPPLEMENTARY(text.charAt(other), u);
                    if (contains(c)) best = 2;
                }
            }
            offset += forward ? best : -best;
            return U_MATCH;
        }
    }
    return UnicodeFilter::matches(text, offset, limit, incremental);
}

UBool UnicodeSet::matchesIndexValue(uint8_t v) const {
    // Does some code point c with (c & 0xFF) == v lie in the set?
    for (int32_t i = 0; i < length_ - 1; i += 2) {
        UChar32 start = list_[i], limit = list_[i + 1];
        if (limit - start >= 256) return TRUE;
        UChar32 lo = start & 0xff, hi = (limit - 1) & 0xff;
        if (lo <= hi) {
            if (lo <= v && v <= hi) return TRUE;
        } else if (v >= lo || v <= hi) {
            return TRUE;
        }
    }
    for (int32_t i = 0; i < getStringCount(); ++i) {
        const UnicodeString& s = *getString(i);
        // The empty string matches anywhere.
        if (s.isEmpty() || (s.char32At(0) & 0xff) == v) return TRUE;
    }
    return FALSE;
}

void UnicodeSet::addMatchSetTo(UnicodeSet& toUnionTo) const { toUnionTo.addAll(*this); }

ORV_NAMESPACE_END
