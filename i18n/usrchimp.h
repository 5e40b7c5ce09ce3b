// The record behind a UStringSearch, shared by the C functions and the C++ search classes.
#ifndef USRCHIMP_H
#define USRCHIMP_H

#include <string.h>

#include "cmemory.h"
#include "normalizer2.h"
#include "usearch.h"

struct UCollationElements;

ORV_NAMESPACE_BEGIN
namespace usrch {

// A growable array of integers with room inside for the common case.
template <typename T, int32_t kInside>
class Buffer {
public:
    Buffer() = default;
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { release(); }
    void clear() { length = 0; }
    bool append(T value) {
        if (length == capacity && !grow(capacity * 2)) return false;
        data[length++] = value;
        return true;
    }
    T* data = inside_;
    int32_t length = 0;

private:
    bool grow(int32_t newCapacity) {
        T* grown = (T*)uprv_malloc(sizeof(T) * newCapacity);
        if (grown == nullptr) return false;
        memcpy(grown, data, sizeof(T) * length);
        release();
        data = grown;
        capacity = newCapacity;
        return true;
    }
    void release() {
        if (data != inside_) uprv_free(data);
        data = inside_;
    }
    T inside_[kInside];
    int32_t capacity = kInside;
};

}  // namespace usrch
ORV_NAMESPACE_END

struct USearch {
    const UChar* text = nullptr;
    int32_t textLength = 0;
    UBool isOverlap = FALSE;
    UBool isCanonicalMatch = FALSE;
    int32_t elementComparisonType = 0;
    UBreakIterator* internalBreakIter = nullptr;
    UBreakIterator* breakIter = nullptr;
    int32_t matchedIndex = USEARCH_DONE;
    int32_t matchedLength = 0;
    UBool isForwardSearching = TRUE;
    UBool reset = TRUE;
};

struct UStringSearch {
    USearch search;
    const UChar* pattern = nullptr;
    int32_t patternLength = 0;
    orv::usrch::Buffer<int32_t, 256> ces;     // masked pattern CEs; empty means the pattern has no CEs
    orv::usrch::Buffer<int64_t, 256> pces;    // built on first search, ends with 0
    UBool pcesBuilt = FALSE;
    const UCollator* collator = nullptr;
    UBool ownCollator = FALSE;
    int32_t strength = COLL_TERTIARY;
    uint32_t ceMask = 0xFFFFFFFF;
    UBool toShift = FALSE;
    uint32_t variableTop = 0;
    UCollationElements* textIter = nullptr;
    UCollationElements* utilIter = nullptr;
    const orv::Normalizer2* nfd = nullptr;
};


/**
 * Where a backward search from `offset` ends: with overlap on, a match may end after the
 * offset (by up to one element less than the pattern, or up to the current match's end).
 */
ORV_CAPI int32_t usearch_previousSearchEnd(UStringSearch* strsrch, int32_t offset, UErrorCode* status);

#endif
