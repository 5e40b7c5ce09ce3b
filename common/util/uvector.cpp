// UVector, UVector32, UVector64 and UStack. Growth is computed in 64 bits and checked against
// both the int32_t index range and size_t before anything is allocated, so a huge request
// fails cleanly. Whenever an element is removed or replaced, the vector is made consistent
// first and the deleter runs last, so a deleter that looks at the vector sees it whole.
#include "uvector.h"

#include <string.h>

// Implements growable arrays: one of UElement slots that hold pointers or integers and may own
// their objects, two of plain integers, and a stack built on the first. Inserts check the
// position, then obtain capacity, then open a gap, so a failed insert leaves the contents as they
// were. The raw array work sits in IntOps, which takes a vector's fields by reference and serves
// the pointer vector as well. UVector separates removing with deletion from orphaning; the stack
// pops by orphaning, so a popped object is not deleted.
ORV_NAMESPACE_BEGIN

namespace {

// The first small add therefore reserves 8 slots, which spares short vectors a reallocation for
// each of their first items.
constexpr int32_t kMinimumGrowth = 8;

/**
 * The capacity to grow to for at least `minimum` items: doubling, at least kMinimumGrowth,
 * capped by `maxCapacity` (0 = none) and by what an allocation of `itemSize` bytes per item can
 * address. 0 when `minimum` cannot be had; `overLimit` tells whether the cap was the reason.
 */
int32_t grownCapacity(int32_t capacity, int32_t minimum, int32_t maxCapacity, size_t itemSize,
                      bool& overLimit) {
    overLimit = false;
    int64_t limit = INT32_MAX;
    // Halving SIZE_MAX keeps the value within int64_t. For 4-byte items the result is 536870911
    // where size_t has 32 bits; with 64 bits it exceeds INT32_MAX, and the index range decides
    // instead.
    int64_t byBytes = int64_t(SIZE_MAX / 2 / itemSize);
    if (byBytes < limit) limit = byBytes;
    if (maxCapacity > 0 && maxCapacity < limit) {
        if (minimum > maxCapacity) {
            overLimit = true;
            return 0;
        }
        limit = maxCapacity;
    }
    // A cap that is too small has returned above, so failing here means the index or byte range is
    // exhausted, which grow reports as a memory error.
    if (minimum > limit) return 0;
    // Done in 64 bits because doubling a capacity above 1073741823 overflows int32_t. From 16 with
    // a minimum of 17 this wants 32, and a cap of 20 cuts it to 20. From 16 with a minimum of 50,
    // doubling is not enough and 50 is used.
    int64_t want = int64_t(capacity) * 2;
    if (want < kMinimumGrowth) want = kMinimumGrowth;
    if (want < minimum) want = minimum;
    if (want > limit) want = limit;
    return int32_t(want);
}

/** The int32 and int64 vectors share their out-of-line logic through this template. */
template <typename T>
struct IntOps {
    static UBool grow(T*& elements, int32_t& capacity, int32_t maxCapacity, int32_t minimum,
                      UErrorCode& status) {
        if (minimum < 0) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return false;
        }
        if (minimum <= capacity) return true;
        bool overLimit;
        int32_t newCapacity = grownCapacity(capacity, minimum, maxCapacity, sizeof(T), overLimit);
        if (newCapacity == 0) {
            status = overLimit ? U_ERR_BUFFER_OVERFLOW : U_ERR_MEMORY_ALLOCATION;
            return false;
        }
        // The result goes into its own variable because assigning it straight to elements would
        // lose the old block on failure. The byte count cannot overflow: grownCapacity has limited
        // it to SIZE_MAX / 2.
        T* grown = static_cast<T*>(uprv_realloc(elements, size_t(newCapacity) * sizeof(T)));
        if (grown == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return false;  // realloc left the old block intact
        }
        elements = grown;
        capacity = newCapacity;
        return true;
    }

    static void setMaxCapacity(T*& elements, int32_t& count, int32_t& capacity,
                               int32_t& maxCapacity, int32_t limit) {
        maxCapacity = limit > 0 ? limit : 0;
        if (maxCapacity == 0 || capacity <= maxCapacity) return;
        // Items past the new cap are dropped before the block shrinks, so count never reaches
        // beyond it. With 10 items and a limit of 6, the items at 6 to 9 are lost.
        if (count > maxCapacity) count = maxCapacity;
        T* shrunk = static_cast<T*>(uprv_realloc(elements, size_t(maxCapacity) * sizeof(T)));
        if (shrunk != nullptr) {  // a failed shrink keeps the larger block; the cap still holds
            elements = shrunk;
            capacity = maxCapacity;
        }
    }

    static int32_t indexOf(const T* elements, int32_t count, T elem, int32_t start) {
        for (int32_t i = start < 0 ? 0 : start; i < count; ++i) {
            if (elements[i] == elem) return i;
        }
        return -1;
    }

    static void removeAt(T* elements, int32_t& count, int32_t index) {
        if (index < 0 || index >= count) return;
        // The ranges overlap, hence memmove. With 5 items and index 1, the 3 items at 2 to 4 move
        // down to 1 to 3; for the last item the length is 0.
        memmove(elements + index, elements + index + 1, size_t(count - index - 1) * sizeof(T));
        --count;
    }

    // Checks nothing itself: the caller must have ensured capacity for count + 1 items and an
    // index from 0 to count. At index == count no bytes move and the call is an append.
    static void openGap(T* elements, int32_t& count, int32_t index, T elem) {
        memmove(elements + index + 1, elements + index, size_t(count - index) * sizeof(T));
        elements[index] = elem;
        ++count;
    }

    // Finds the first position whose item is greater than elem, so an equal item goes after those
    // already there. For 5 in {3, 5, 5, 8}: mid 2 holds 5, so lo becomes 3; mid 3 holds 8, so hi
    // becomes 3, and 3 is returned. The items must already be in ascending order.
    static int32_t upperBound(const T* elements, int32_t count, T elem) {
        int32_t lo = 0, hi = count;
        while (lo < hi) {
            int32_t mid = lo + (hi - lo) / 2;
            if (elem < elements[mid]) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    }

    static void copy(T* elements, int32_t& count, const T* source, int32_t sourceCount) {
        // The test for zero items matters because memcpy needs valid pointers even when it copies
        // nothing.
        if (sourceCount > 0) memcpy(elements, source, size_t(sourceCount) * sizeof(T));
        count = sourceCount;
    }

    static UBool checkInsert(int32_t index, int32_t count, UErrorCode& status) {
        if (U_FAILURE(status)) return false;
        // An index equal to count is valid and means append.
        if (index < 0 || index > count) {
            status = U_ERR_INDEX_OUT_OF_BOUNDS;
            return false;
        }
        return true;
    }

    static UBool checkSize(int32_t newSize, UErrorCode& status) {
        if (U_FAILURE(status)) return false;
        if (newSize < 0) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return false;
        }
        return true;
    }

    /** Call after the capacity covers newSize: new elements are zero. */
    static void resize(T* elements, int32_t& count, int32_t newSize) {
        // Slots past count can still hold values from an earlier shrink or removal, so they are
        // cleared here instead of being taken as zero. Shrinking only lowers count and keeps the
        // block.
        if (newSize > count) memset(elements + count, 0, size_t(newSize - count) * sizeof(T));
        count = newSize;
    }

    /** The size after appending a block of `size`; -1 (making ensureCapacity fail) on error. */
    static int32_t blockEnd(int32_t count, int32_t size, int32_t maxCapacity, UErrorCode& status) {
        if (U_FAILURE(status)) return -1;
        if (size < 0) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return -1;
        }
        // Added in 64 bits, since the int32_t sum could wrap to a negative number. A capped vector
        // reports this as exceeding its cap, an uncapped one as lack of memory.
        if (int64_t(count) + size > INT32_MAX) {
            status = maxCapacity > 0 ? U_ERR_BUFFER_OVERFLOW : U_ERR_MEMORY_ALLOCATION;
            return -1;
        }
        return count + size;
    }

    // Drops the top frame and returns the start of the frame below it, assuming frames of equal
    // size. With 9 items and size 3, count becomes 6 and the result is elements + 3. When fewer
    // than size items remain, the result is null; a size of zero or less changes nothing.
    static T* popFrame(T* elements, int32_t& count, int32_t size) {
        if (size <= 0) return nullptr;
        count = size >= count ? 0 : count - size;
        return count >= size ? elements + (count - size) : nullptr;
    }

    static UBool equal(const T* a, int32_t countA, const T* b, int32_t countB) {
        return countA == countB && (countA == 0 || memcmp(a, b, size_t(countA) * sizeof(T)) == 0);
    }
};

int32_t compareByElementComparator(const void* context, const void* left, const void* right) {
    // The context is the address of a function pointer, not the function itself, because
    // converting a function pointer to void* is not portable C++. The sort method passes the
    // address of its own parameter.
    UElementComparator compare = *static_cast<const UElementComparator*>(context);
    return compare(*static_cast<const UElement*>(left), *static_cast<const UElement*>(right));
}

int32_t compareAsIntegers(const void* context, const void* left, const void* right) {
    (void)context;
    int32_t l = static_cast<const UElement*>(left)->integer;
    int32_t r = static_cast<const UElement*>(right)->integer;
    // Comparing instead of subtracting avoids overflow: -2147483648 minus 1 does not fit in
    // int32_t.
    return l < r ? -1 : (l > r ? 1 : 0);
}

UElement pointerElement(void* p) {
    UElement e;
    e.pointer = p;
    return e;
}

UElement integerElement(int32_t i) {
    UElement e;
    e.pointer = nullptr;  // the whole slot is defined, so identity tests on .pointer work
    e.integer = i;
    return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// UVector

ORV_DEFINE_RTTI(UVector)

UVector::UVector(UErrorCode& status) : UVector(nullptr, nullptr, 0, status) {}

UVector::UVector(int32_t initialCapacity, UErrorCode& status)
    : UVector(nullptr, nullptr, initialCapacity, status) {}

UVector::UVector(UObjectDeleter deleter, UElementsAreEqual comparer, UErrorCode& status)
    : UVector(deleter, comparer, 0, status) {}

UVector::UVector(UObjectDeleter deleter, UElementsAreEqual comparer, int32_t initialCapacity,
                 UErrorCode& status)
    : deleter_(deleter), comparer_(comparer) {
    // With zero or a negative number nothing is allocated until the first add. A failed allocation
    // is visible to the caller only through status.
    if (initialCapacity > 0) ensureCapacity(initialCapacity, status);
}

UVector::~UVector() {
    // The elements go first, since the deleter needs the pointers stored in the block that is
    // freed next.
    removeAllElements();
    uprv_free(elements_);
}

UBool UVector::grow(int32_t minimumCapacity, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    // The 0 means no cap, so a request that is too large ends in U_ERR_MEMORY_ALLOCATION here and
    // never in U_ERR_BUFFER_OVERFLOW.
    return IntOps<UElement>::grow(elements_, capacity_, 0, minimumCapacity, status);
}

UBool UVector::ensureCapacity(int32_t minimumCapacity, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    // A negative minimum must not pass as already satisfied; it goes on to grow, which turns it
    // into U_ERR_ILLEGAL_ARGUMENT.
    if (minimumCapacity >= 0 && minimumCapacity <= capacity_) return true;
    return grow(minimumCapacity, status);
}

void UVector::assign(const UVector& other, UElementAssigner assigner, UErrorCode& status) {
    if (U_FAILURE(status) || &other == this) return;
    // Capacity is obtained before the old elements are deleted, so a failure leaves the vector
    // unchanged.
    if (!ensureCapacity(other.count_, status)) return;
    removeAllElements();
    for (int32_t i = 0; i < other.count_; ++i) {
        UElement source = other.elements_[i];
        if (assigner != nullptr) {
            // The target starts as a fully zeroed slot, so an assigner that writes only the
            // integer still leaves a slot that can be compared by its pointer.
            UElement copy = integerElement(0);
            assigner(&copy, &source);
            elements_[i] = copy;
        } else {
            // Without an assigner both vectors now hold the same pointers, so only one of them may
            // have a deleter that frees them.
            elements_[i] = source;
        }
        count_ = i + 1;  // kept exact so that the destructor sees every copy made so far
    }
}

// Without a comparer, identity of the pointer slot decides. This also works for integers because
// integerElement clears the slot before storing one.
UBool UVector::sameElement(UElement a, UElement b) const {
    return comparer_ != nullptr ? comparer_(a, b) : a.pointer == b.pointer;
}

// Only this vector's comparer is used, so a.equals(b) and b.equals(a) can differ when the two have
// different comparers.
UBool UVector::equals(const UVector& other) const {
    if (count_ != other.count_) return false;
    for (int32_t i = 0; i < count_; ++i) {
        if (!sameElement(elements_[i], other.elements_[i])) return false;
    }
    return true;
}

// Every insert in this class ends here. The element is not deleted on failure; adoptElement and
// the pointer form of sortedInsert do that themselves, while the other callers leave the object
// alone.
void UVector::insertAt(UElement e, int32_t index, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (index < 0 || index > count_) {
        status = U_ERR_INDEX_OUT_OF_BOUNDS;
        return;
    }
    // Runs after the index check, so a bad index never causes an allocation.
    if (!ensureCapacity(count_ + 1, status)) return;
    IntOps<UElement>::openGap(elements_, count_, index, e);
}

void UVector::appendSlow(void* obj, UErrorCode& status) {
    insertAt(pointerElement(obj), count_, status);
}

void UVector::addElement(int32_t elem, UErrorCode& status) {
    insertAt(integerElement(elem), count_, status);
}

// The object is handed over even when status holds a failure on entry: insertAt then returns at
// once and the object goes to deleteElement. The caller must not free it in either case.
void UVector::adoptElement(void* obj, UErrorCode& status) {
    insertAt(pointerElement(obj), count_, status);
    if (U_FAILURE(status)) deleteElement(pointerElement(obj));
}

void UVector::insertElementAt(void* obj, int32_t index, UErrorCode& status) {
    insertAt(pointerElement(obj), index, status);
}

void UVector::insertElementAt(int32_t elem, int32_t index, UErrorCode& status) {
    insertAt(integerElement(elem), index, status);
}

void UVector::setElementAt(void* obj, int32_t index) {
    if (index < 0 || index >= count_) return;
    UElement old = elements_[index];
    elements_[index] = pointerElement(obj);
    // Storing the same pointer again must not delete it, as the slot would then refer to a freed
    // object.
    if (old.pointer != obj) deleteElement(old);
}

void UVector::setElementAt(int32_t elem, int32_t index) {
    if (index < 0 || index >= count_) return;
    UElement old = elements_[index];
    UElement e = integerElement(elem);
    elements_[index] = e;
    if (old.pointer != e.pointer) deleteElement(old);
}

// A linear search from startIndex, with a negative start taken as 0 and one past the end giving
// -1. The key is passed to the comparer as its first argument, the stored element as its second.
int32_t UVector::indexOfElement(UElement key, int32_t startIndex) const {
    for (int32_t i = startIndex < 0 ? 0 : startIndex; i < count_; ++i) {
        if (sameElement(key, elements_[i])) return i;
    }
    return -1;
}

int32_t UVector::indexOf(void* obj, int32_t startIndex) const {
    return indexOfElement(pointerElement(obj), startIndex);
}

int32_t UVector::indexOf(int32_t elem, int32_t startIndex) const {
    return indexOfElement(integerElement(elem), startIndex);
}

// Uses this vector's comparer and searches from the start for each item of other, so the cost is
// the product of both sizes. An empty other gives true, and duplicates in other need only one
// match here.
UBool UVector::containsAll(const UVector& other) const {
    for (int32_t i = 0; i < other.count_; ++i) {
        if (indexOfElement(other.elements_[i], 0) < 0) return false;
    }
    return true;
}

UBool UVector::containsNone(const UVector& other) const {
    for (int32_t i = 0; i < other.count_; ++i) {
        if (indexOfElement(other.elements_[i], 0) >= 0) return false;
    }
    return true;
}

void UVector::removeElementAt(int32_t index) {
    if (index < 0 || index >= count_) return;
    UElement old = elements_[index];
    IntOps<UElement>::removeAt(elements_, count_, index);
    deleteElement(old);
}

// Removes without calling the deleter, so the caller becomes responsible for the object. A null
// result can mean a bad index or a stored null.
void* UVector::orphanElementAt(int32_t index) {
    if (index < 0 || index >= count_) return nullptr;
    void* old = elements_[index].pointer;
    IntOps<UElement>::removeAt(elements_, count_, index);
    return old;
}

// Removes the first match only. With a comparer, the element removed and deleted may be an equal
// object other than obj; if it is obj itself, an owning vector has deleted it by the time this
// returns.
UBool UVector::removeElement(void* obj) {
    int32_t i = indexOf(obj);
    if (i < 0) return false;
    removeElementAt(i);
    return true;
}

void UVector::removeAllElements() {
    // Deleting from the end keeps the vector consistent for a deleter that inspects it.
    while (count_ > 0) {
        UElement old = elements_[--count_];
        deleteElement(old);
    }
}

UBool UVector::removeAll(const UVector& other) {
    UBool changed = false;
    // Going backwards means a removal shifts only items that were already visited, so none is
    // skipped. The comparer that decides is the one of other, not of this vector.
    for (int32_t i = count_ - 1; i >= 0; --i) {
        if (other.indexOfElement(elements_[i], 0) >= 0) {
            removeElementAt(i);
            changed = true;
        }
    }
    return changed;
}

// The inverse test of removeAll, with the same backward walk and again the comparer of other. An
// empty other matches nothing, so every element is removed.
UBool UVector::retainAll(const UVector& other) {
    UBool changed = false;
    for (int32_t i = count_ - 1; i >= 0; --i) {
        if (other.indexOfElement(elements_[i], 0) < 0) {
            removeElementAt(i);
            changed = true;
        }
    }
    return changed;
}

void UVector::setSize(int32_t newSize, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (newSize < 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (newSize > count_) {
        if (!ensureCapacity(newSize, status)) return;
        // New slots are zeroed in full before count_ takes them in, so they read as null pointers
        // and as integer 0 alike.
        for (int32_t i = count_; i < newSize; ++i) elements_[i] = integerElement(0);
        count_ = newSize;
        return;
    }
    // Shrinks one element at a time from the end, lowering count_ before each deletion. Going from
    // 5 to 2 deletes the elements at 4, 3 and 2 in that order.
    while (count_ > newSize) {
        UElement old = elements_[--count_];
        deleteElement(old);
    }
}

// The vector must already be sorted by the same comparer, or the position found means nothing.
// Equal elements send the search to the right, so repeated inserts of equal items keep their
// insertion order.
int32_t UVector::upperBound(UElement e, UElementComparator compare) const {
    int32_t lo = 0, hi = count_;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (compare(e, elements_[mid]) < 0) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    return lo;
}

// Adopts obj from the moment of the call: an earlier failure, a null comparer and a failed insert
// all lead to the single deletion at the end.
void UVector::sortedInsert(void* obj, UElementComparator compare, UErrorCode& status) {
    UElement e = pointerElement(obj);
    if (U_SUCCESS(status) && compare == nullptr) status = U_ERR_ILLEGAL_ARGUMENT;
    if (U_SUCCESS(status)) insertAt(e, upperBound(e, compare), status);
    if (U_FAILURE(status)) deleteElement(e);  // an owning vector has adopted obj
}

void UVector::sortedInsert(int32_t elem, UElementComparator compare, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (compare == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UElement e = integerElement(elem);
    insertAt(e, upperBound(e, compare), status);
}

void UVector::sort(UElementComparator compare, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (compare == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // The address of a local parameter is enough as context because the comparer is used only
    // during this call. Null was rejected above, since the adapter calls the function without
    // checking it.
    uprv_sortArray(elements_, count_, int32_t(sizeof(UElement)), compareByElementComparator,
                   &compare, true, &status);
}

// Reads the integer member of each slot, so it suits only vectors filled with integers.
void UVector::sorti(UErrorCode& status) {
    uprv_sortArray(elements_, count_, int32_t(sizeof(UElement)), compareAsIntegers, nullptr, true,
                   &status);
}

// The comparer receives the addresses of the UElement slots, not the stored pointers, so it must
// read the element from the slot first.
void UVector::sortWithUComparator(UComparator compare, const void* context, UErrorCode& status) {
    uprv_sortArray(elements_, count_, int32_t(sizeof(UElement)), compare, context, true, &status);
}

// The caller supplies room for at least size() pointers; no terminator is written. Only pointers
// are copied, so the vector keeps its objects and the array must not outlive them.
void** UVector::toArray(void** result) const {
    for (int32_t i = 0; i < count_; ++i) result[i] = elements_[i].pointer;
    return result;
}

// Elements already stored are not touched now, but later deletions of them use the new deleter.
// Setting null is a way to stop the vector from freeing its objects.
UObjectDeleter UVector::setDeleter(UObjectDeleter deleter) {
    UObjectDeleter old = deleter_;
    deleter_ = deleter;
    return old;
}

// Applies to later searches and comparisons only; nothing is checked or rearranged.
UElementsAreEqual UVector::setComparer(UElementsAreEqual comparer) {
    UElementsAreEqual old = comparer_;
    comparer_ = comparer;
    return old;
}

// ---------------------------------------------------------------------------------------------
// UVector32 and UVector64: identical but for the element type; the logic is in IntOps.

#define ORV_INT_VECTOR_MEMBERS(Class, T)                                                        \
    ORV_DEFINE_RTTI(Class)                                                                     \
    Class::Class(UErrorCode& status) { (void)status; }                                         \
    Class::Class(int32_t initialCapacity, UErrorCode& status) {                                \
        if (initialCapacity > 0) ensureCapacity(initialCapacity, status);                      \
    }                                                                                          \
    Class::~Class() { uprv_free(elements_); }                                                  \
    UBool Class::grow(int32_t minimum, UErrorCode& status) {                                   \
        return IntOps<T>::grow(elements_, capacity_, maxCapacity_, minimum, status);   \
    }                                                                                          \
    void Class::assign(const Class& other, UErrorCode& status) {                               \
        if (&other != this && ensureCapacity(other.count_, status))                            \
            IntOps<T>::copy(elements_, count_, other.elements_, other.count_);                 \
    }                                                                                          \
    UBool Class::operator==(const Class& other) const {                                        \
        return IntOps<T>::equal(elements_, count_, other.elements_, other.count_);             \
    }                                                                                          \
    void Class::insertElementAt(T elem, int32_t index, UErrorCode& status) {                   \
        if (IntOps<T>::checkInsert(index, count_, status) && ensureCapacity(count_ + 1, status)) \
            IntOps<T>::openGap(elements_, count_, index, elem);                                \
    }                                                                                          \
    int32_t Class::indexOf(T elem, int32_t startIndex) const {                                 \
        return IntOps<T>::indexOf(elements_, count_, elem, startIndex);                        \
    }                                                                                          \
    void Class::removeElementAt(int32_t index) { IntOps<T>::removeAt(elements_, count_, index); } \
    void Class::setSize(int32_t newSize, UErrorCode& status) {                                 \
        if (IntOps<T>::checkSize(newSize, status) && ensureCapacity(newSize, status))          \
            IntOps<T>::resize(elements_, count_, newSize);                                     \
    }                                                                                          \
    void Class::setMaxCapacity(int32_t limit) {                                                \
        IntOps<T>::setMaxCapacity(elements_, count_, capacity_, maxCapacity_, limit);          \
    }                                                                                          \
    T* Class::reserveBlock(int32_t size, UErrorCode& status) {                                 \
        int32_t needed = IntOps<T>::blockEnd(count_, size, maxCapacity_, status);              \
        if (!ensureCapacity(needed, status)) return nullptr;                                   \
        T* block = elements_ + count_;                                                         \
        count_ = needed;                                                                       \
        return block;                                                                          \
    }                                                                                          \
    T* Class::popFrame(int32_t size) { return IntOps<T>::popFrame(elements_, count_, size); }  \
    void Class::sortedInsert(T elem, UErrorCode& status) {                                     \
        if (ensureCapacity(count_ + 1, status))                                                \
            IntOps<T>::openGap(elements_, count_, IntOps<T>::upperBound(elements_, count_, elem), elem); \
    }

// These expansions define the members of both integer classes. The reserveBlock and popFrame
// members work as a pair for frames: with 8 items, reserveBlock(4) returns elements_ + 8 and makes
// the size 12; popFrame(4) brings it back to 8 and returns elements_ + 4. A reserved block is not
// cleared, and any later growth can move it, so the pointer must not be kept across other adds.
ORV_INT_VECTOR_MEMBERS(UVector32, int32_t)
ORV_INT_VECTOR_MEMBERS(UVector64, int64_t)

#undef ORV_INT_VECTOR_MEMBERS

UBool UVector32::containsAll(const UVector32& other) const {
    // One missing value decides the result; an empty other gives true.
    for (int32_t i = 0; i < other.count_; ++i) {
        if (indexOf(other.elements_[i]) < 0) return false;
    }
    return true;
}

UBool UVector32::containsNone(const UVector32& other) const {
    for (int32_t i = 0; i < other.count_; ++i) {
        if (indexOf(other.elements_[i]) >= 0) return false;
    }
    return true;
}

UBool UVector32::removeAll(const UVector32& other) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count_; ++i) {
        // Compacts in one pass, which is possible because integers need no deleter. Since kept
        // never exceeds i, no unread value is overwritten. Removing {4} from {4, 7, 4, 9} writes 7
        // to slot 0 and 9 to slot 1, leaving a count of 2.
        if (other.indexOf(elements_[i]) < 0) elements_[kept++] = elements_[i];
    }
    UBool changed = kept != count_;
    count_ = kept;
    return changed;
}

UBool UVector32::retainAll(const UVector32& other) {
    int32_t kept = 0;
    for (int32_t i = 0; i < count_; ++i) {
        // Order and duplicates survive: {4, 7, 4, 9} kept against {9, 4} becomes {4, 4, 9}.
        if (other.indexOf(elements_[i]) >= 0) elements_[kept++] = elements_[i];
    }
    UBool changed = kept != count_;
    count_ = kept;
    return changed;
}

// ---------------------------------------------------------------------------------------------
// UStack

ORV_DEFINE_RTTI(UStack)

UStack::UStack(UErrorCode& status) : UVector(status) {}
UStack::UStack(int32_t initialCapacity, UErrorCode& status) : UVector(initialCapacity, status) {}
UStack::UStack(UObjectDeleter deleter, UElementsAreEqual comparer, UErrorCode& status)
    : UVector(deleter, comparer, status) {}
UStack::UStack(UObjectDeleter deleter, UElementsAreEqual comparer, int32_t initialCapacity,
               UErrorCode& status)
    : UVector(deleter, comparer, initialCapacity, status) {}
UStack::~UStack() {}

// On an empty stack the index is -1, which orphanElementAt answers with null.
void* UStack::pop() { return orphanElementAt(size() - 1); }

int32_t UStack::popi() {
    // The value must be read before the slot is removed. Removal by orphaning keeps the deleter
    // away from what is an integer, not an object.
    int32_t top = lastElementi();
    orphanElementAt(size() - 1);
    return top;
}

void* UStack::push(void* obj, UErrorCode& status) {
    addElement(obj, status);
    return U_SUCCESS(status) ? obj : nullptr;
}

int32_t UStack::push(int32_t i, UErrorCode& status) {
    addElement(i, status);
    // A result of 0 may be a pushed 0 or a failure; only status tells them apart.
    return U_SUCCESS(status) ? i : 0;
}

int32_t UStack::search(void* obj) const {
    // Topmost match: the last index at which indexOf finds obj.
    int32_t found = -1;
    for (int32_t i = indexOf(obj); i >= 0; i = indexOf(obj, i + 1)) found = i;
    // Converts the index to a distance from the top, counted from 1. In a stack {a, b, a} of size
    // 3, a is last found at index 2 and gives 1, while b at index 1 gives 2.
    return found < 0 ? -1 : size() - found;
}

ORV_NAMESPACE_END
