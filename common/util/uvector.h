// Growable arrays: UVector of UElement (pointers or integers, optionally owning its pointers
// through a deleter and comparing through a comparer), UVector32 and UVector64 of plain
// integers (with an optional maximum capacity, used for bounded stacks), and UStack on top of
// UVector.
//
// Storage comes from uprv_malloc and grows by doubling. Every operation that may grow takes a
// status: an allocation failure, or growth past a maximum capacity, reports the failure and
// leaves the vector exactly as it was. Ownership rules of UVector:
//  - a vector with a deleter owns the pointers it holds: removing, replacing or truncating
//    deletes them; orphanElementAt and UStack::pop hand one back without deleting it;
//  - addElement and insertElementAt leave the object with the caller when they fail;
//    adoptElement, and sortedInsert into an owning vector, always take it, deleting it when it
//    could not be stored (including when entered with a failure).
// Membership tests (indexOf, contains, removeElement, the set operations) use the comparer of
// the vector that is searched, or identity when it has none. Out-of-range indexes are never
// used: reads give 0 or null, writes are ignored, inserts report U_ERR_INDEX_OUT_OF_BOUNDS.
#ifndef UVECTOR_H
#define UVECTOR_H

#include "cmemory.h"
#include "uarrsort.h"
#include "uelement.h"

#ifdef __cplusplus

ORV_NAMESPACE_BEGIN

class ORV_COMMON_API UVector : public UObject {
public:
    explicit UVector(UErrorCode& status);
    UVector(int32_t initialCapacity, UErrorCode& status);
    UVector(UObjectDeleter deleter, UElementsAreEqual comparer, UErrorCode& status);
    UVector(UObjectDeleter deleter, UElementsAreEqual comparer, int32_t initialCapacity,
            UErrorCode& status);
    /** Deletes the elements through the deleter, if any. */
    virtual ~UVector() override;

    UVector(const UVector&) = delete;
    UVector& operator=(const UVector&) = delete;

    /**
     * Makes this vector a copy of `other`: the old elements are deleted, then each element is
     * copied by `assigner` (a plain copy when null). When storage for other's size cannot be
     * had, nothing changes.
     */
    void assign(const UVector& other, UElementAssigner assigner, UErrorCode& status);

    /** Same size and pairwise equal elements (this vector's comparer, or identity). */
    UBool equals(const UVector& other) const;
    UBool operator==(const UVector& other) const { return equals(other); }
    UBool operator!=(const UVector& other) const { return !equals(other); }

    // Adding. On failure the object stays the caller's.
    void addElement(void* obj, UErrorCode& status) {
        if (U_SUCCESS(status) && count_ < capacity_) {
            elements_[count_++].pointer = obj;
        } else {
            appendSlow(obj, status);
        }
    }
    void addElement(int32_t elem, UErrorCode& status);
    /** Like addElement, but the vector always takes obj, deleting it if it cannot be stored. */
    void adoptElement(void* obj, UErrorCode& status);
    /** index in [0, size()]; otherwise U_ERR_INDEX_OUT_OF_BOUNDS. */
    void insertElementAt(void* obj, int32_t index, UErrorCode& status);
    void insertElementAt(int32_t elem, int32_t index, UErrorCode& status);
    /** Replaces the element at index, deleting the old one; ignored out of range. */
    void setElementAt(void* obj, int32_t index);
    void setElementAt(int32_t elem, int32_t index);

    // Reading. Out of range: null or 0.
    void* elementAt(int32_t index) const {
        return (index >= 0 && index < count_) ? elements_[index].pointer : nullptr;
    }
    int32_t elementAti(int32_t index) const {
        return (index >= 0 && index < count_) ? elements_[index].integer : 0;
    }
    void* operator[](int32_t index) const { return elementAt(index); }
    void* firstElement() const { return elementAt(0); }
    void* lastElement() const { return elementAt(count_ - 1); }
    int32_t lastElementi() const { return elementAti(count_ - 1); }
    int32_t size() const { return count_; }
    UBool isEmpty() const { return count_ == 0; }

    /** Index of the first element at or after startIndex equal to obj; -1 when none. */
    int32_t indexOf(void* obj, int32_t startIndex = 0) const;
    int32_t indexOf(int32_t elem, int32_t startIndex = 0) const;
    UBool contains(void* obj) const { return indexOf(obj) >= 0; }
    UBool contains(int32_t elem) const { return indexOf(elem) >= 0; }
    /** Every element of other is in this vector. */
    UBool containsAll(const UVector& other) const;
    /** No element of other is in this vector. */
    UBool containsNone(const UVector& other) const;

    // Removing (deleting through the deleter).
    void removeElementAt(int32_t index);
    /** Removes the first element equal to obj; true when one was found. */
    UBool removeElement(void* obj);
    void removeAllElements();
    /** Removes every element that is in other; true when anything was removed. */
    UBool removeAll(const UVector& other);
    /** Keeps only the elements that are in other; true when anything was removed. */
    UBool retainAll(const UVector& other);
    /** Removes the element at index without deleting it and returns it; null out of range. */
    void* orphanElementAt(int32_t index);

    /** Makes room for minimumCapacity elements; false (with the status set) on failure. */
    UBool ensureCapacity(int32_t minimumCapacity, UErrorCode& status);
    /** Grows with null elements or truncates (deleting); negative: U_ERR_ILLEGAL_ARGUMENT. */
    void setSize(int32_t newSize, UErrorCode& status);
    int32_t capacity() const { return capacity_; }

    /**
     * Inserts obj after every element that does not sort above it, so that a vector kept in
     * order stays in order and equal elements keep their insertion order.
     */
    void sortedInsert(void* obj, UElementComparator compare, UErrorCode& status);
    void sortedInsert(int32_t elem, UElementComparator compare, UErrorCode& status);
    /** Stable sort by compare. */
    void sort(UElementComparator compare, UErrorCode& status);
    /** Stable sort of the elements read as integers, ascending. */
    void sorti(UErrorCode& status);
    /** Stable sort with an array comparator that receives pointers to the UElement slots. */
    void sortWithUComparator(UComparator compare, const void* context, UErrorCode& status);

    /** Copies the pointers into result, which must hold size() of them; returns result. */
    void** toArray(void** result) const;

    /** Install a new deleter or comparer; each returns the previous one. */
    UObjectDeleter setDeleter(UObjectDeleter deleter);
    UElementsAreEqual setComparer(UElementsAreEqual comparer);
    UBool hasDeleter() const { return deleter_ != nullptr; }

    ORV_DECLARE_RTTI

private:
    UBool grow(int32_t minimumCapacity, UErrorCode& status);
    void appendSlow(void* obj, UErrorCode& status);
    void insertAt(UElement e, int32_t index, UErrorCode& status);
    int32_t indexOfElement(UElement key, int32_t startIndex) const;
    UBool sameElement(UElement a, UElement b) const;
    void deleteElement(UElement e) const {
        if (deleter_ != nullptr && e.pointer != nullptr) deleter_(e.pointer);
    }
    int32_t upperBound(UElement e, UElementComparator compare) const;

    UElement* elements_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    UObjectDeleter deleter_ = nullptr;
    UElementsAreEqual comparer_ = nullptr;
};

/**
 * Vector of int32_t. A maximum capacity (setMaxCapacity, 0 = none) bounds the storage; growth
 * past it reports U_ERR_BUFFER_OVERFLOW and changes nothing.
 */
class ORV_COMMON_API UVector32 : public UObject {
public:
    explicit UVector32(UErrorCode& status);
    UVector32(int32_t initialCapacity, UErrorCode& status);
    virtual ~UVector32() override;

    UVector32(const UVector32&) = delete;
    UVector32& operator=(const UVector32&) = delete;

    /** Copies other's elements; on failure nothing changes. */
    void assign(const UVector32& other, UErrorCode& status);
    UBool operator==(const UVector32& other) const;
    UBool operator!=(const UVector32& other) const { return !operator==(other); }

    void addElement(int32_t elem, UErrorCode& status) {
        if (ensureCapacity(count_ + 1, status)) elements_[count_++] = elem;
    }
    void insertElementAt(int32_t elem, int32_t index, UErrorCode& status);
    void setElementAt(int32_t elem, int32_t index) {
        if (index >= 0 && index < count_) elements_[index] = elem;
    }
    int32_t elementAti(int32_t index) const {
        return (index >= 0 && index < count_) ? elements_[index] : 0;
    }
    int32_t lastElementi() const { return elementAti(count_ - 1); }
    int32_t size() const { return count_; }
    UBool isEmpty() const { return count_ == 0; }

    int32_t indexOf(int32_t elem, int32_t startIndex = 0) const;
    UBool contains(int32_t elem) const { return indexOf(elem) >= 0; }
    UBool containsAll(const UVector32& other) const;
    UBool containsNone(const UVector32& other) const;
    UBool removeAll(const UVector32& other);
    UBool retainAll(const UVector32& other);
    void removeElementAt(int32_t index);
    void removeAllElements() { count_ = 0; }

    UBool ensureCapacity(int32_t minimumCapacity, UErrorCode& status) {
        if (U_FAILURE(status)) return false;
        if (minimumCapacity >= 0 && minimumCapacity <= capacity_) return true;
        return grow(minimumCapacity, status);
    }
    /** Grows with zeros or truncates; negative: U_ERR_ILLEGAL_ARGUMENT. */
    void setSize(int32_t newSize, UErrorCode& status);
    /** Truncation that works whatever a status says (cutting back after a failure). */
    void truncate(int32_t newSize) {
        if (newSize >= 0 && newSize < count_) count_ = newSize;
    }
    /** limit <= 0: no limit. A smaller limit truncates the vector to it. */
    void setMaxCapacity(int32_t limit);
    int32_t getMaxCapacity() const { return maxCapacity_; }
    int32_t capacity() const { return capacity_; }

    /** The elements, valid until the next growing operation; null while nothing is stored. */
    int32_t* getBuffer() const { return elements_; }
    /**
     * Appends `size` uninitialised elements and returns a pointer to the first of them; null
     * (with the status set) when they do not fit.
     */
    int32_t* reserveBlock(int32_t size, UErrorCode& status);
    /** Drops the last `size` elements and returns the new last block of that size, or null. */
    int32_t* popFrame(int32_t size);

    /** Inserts after every element <= elem (ascending order kept). */
    void sortedInsert(int32_t elem, UErrorCode& status);

    // Stack view.
    UBool empty() const { return count_ == 0; }
    int32_t push(int32_t elem, UErrorCode& status) {
        addElement(elem, status);
        return elem;
    }
    /** Removes and returns the top; 0 when empty. */
    int32_t popi() { return count_ > 0 ? elements_[--count_] : 0; }
    int32_t peeki() const { return lastElementi(); }

    ORV_DECLARE_RTTI

private:
    UBool grow(int32_t minimumCapacity, UErrorCode& status);

    int32_t* elements_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t maxCapacity_ = 0;
};

/** Vector of int64_t; the same operations and limits as UVector32. */
class ORV_COMMON_API UVector64 : public UObject {
public:
    explicit UVector64(UErrorCode& status);
    UVector64(int32_t initialCapacity, UErrorCode& status);
    virtual ~UVector64() override;

    UVector64(const UVector64&) = delete;
    UVector64& operator=(const UVector64&) = delete;

    void assign(const UVector64& other, UErrorCode& status);
    UBool operator==(const UVector64& other) const;
    UBool operator!=(const UVector64& other) const { return !operator==(other); }

    void addElement(int64_t elem, UErrorCode& status) {
        if (ensureCapacity(count_ + 1, status)) elements_[count_++] = elem;
    }
    void insertElementAt(int64_t elem, int32_t index, UErrorCode& status);
    void setElementAt(int64_t elem, int32_t index) {
        if (index >= 0 && index < count_) elements_[index] = elem;
    }
    int64_t elementAti(int32_t index) const {
        return (index >= 0 && index < count_) ? elements_[index] : 0;
    }
    int64_t lastElementi() const { return elementAti(count_ - 1); }
    int32_t size() const { return count_; }
    UBool isEmpty() const { return count_ == 0; }

    int32_t indexOf(int64_t elem, int32_t startIndex = 0) const;
    UBool contains(int64_t elem) const { return indexOf(elem) >= 0; }
    void removeElementAt(int32_t index);
    void removeAllElements() { count_ = 0; }

    UBool ensureCapacity(int32_t minimumCapacity, UErrorCode& status) {
        if (U_FAILURE(status)) return false;
        if (minimumCapacity >= 0 && minimumCapacity <= capacity_) return true;
        return grow(minimumCapacity, status);
    }
    void setSize(int32_t newSize, UErrorCode& status);
    void truncate(int32_t newSize) {
        if (newSize >= 0 && newSize < count_) count_ = newSize;
    }
    void setMaxCapacity(int32_t limit);
    int32_t getMaxCapacity() const { return maxCapacity_; }
    int32_t capacity() const { return capacity_; }

    int64_t* getBuffer() const { return elements_; }
    int64_t* reserveBlock(int32_t size, UErrorCode& status);
    int64_t* popFrame(int32_t size);

    void sortedInsert(int64_t elem, UErrorCode& status);

    UBool empty() const { return count_ == 0; }
    int64_t push(int64_t elem, UErrorCode& status) {
        addElement(elem, status);
        return elem;
    }
    int64_t popi() { return count_ > 0 ? elements_[--count_] : 0; }
    int64_t peeki() const { return lastElementi(); }

    ORV_DECLARE_RTTI

private:
    UBool grow(int32_t minimumCapacity, UErrorCode& status);

    int64_t* elements_ = nullptr;
    int32_t count_ = 0;
    int32_t capacity_ = 0;
    int32_t maxCapacity_ = 0;
};

/** A stack over UVector: the top is the last element. */
class ORV_COMMON_API UStack : public UVector {
public:
    explicit UStack(UErrorCode& status);
    UStack(int32_t initialCapacity, UErrorCode& status);
    UStack(UObjectDeleter deleter, UElementsAreEqual comparer, UErrorCode& status);
    UStack(UObjectDeleter deleter, UElementsAreEqual comparer, int32_t initialCapacity,
           UErrorCode& status);
    virtual ~UStack() override;

    UBool empty() const { return isEmpty(); }
    void* peek() const { return lastElement(); }
    int32_t peeki() const { return lastElementi(); }
    /** Removes the top and hands it back (not deleted); null when empty. */
    void* pop();
    int32_t popi();
    /** Pushes obj; on failure the object stays the caller's and null is returned. */
    void* push(void* obj, UErrorCode& status);
    int32_t push(int32_t i, UErrorCode& status);
    /** 1-based distance from the top of the topmost element equal to obj; -1 when absent. */
    int32_t search(void* obj) const;

    ORV_DECLARE_RTTI
};

ORV_NAMESPACE_END

#endif /* __cplusplus */

#endif
