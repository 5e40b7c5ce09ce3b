// Bottom-up merge sort over fixed-size items: runs of up to kRun items are sorted by binary
// insertion in place, then merged pairwise between the array and a scratch copy, doubling the
// run width each pass. Every index is bounded by the run limits, so a comparator that
// contradicts itself only yields some permutation of the input, never an access outside it.
#include "uarrsort.h"

#include <string.h>

#include "cmemory.h"

namespace {

constexpr int32_t kRun = 8;
constexpr size_t kStackScratch = 1024;

struct Sorter {
    UComparator cmp;
    const void* context;
    size_t itemSize;

    char* at(char* base, int32_t i) const { return base + size_t(i) * itemSize; }

    // Binary insertion: each new item goes after every item that does not sort above it.
    void insertionSort(char* base, int32_t begin, int32_t end, char* temp) const {
        for (int32_t i = begin + 1; i < end; ++i) {
            char* item = at(base, i);
            int32_t lo = begin, hi = i;
            while (lo < hi) {
                int32_t mid = lo + (hi - lo) / 2;
                if (cmp(context, item, at(base, mid)) < 0) {
                    hi = mid;
                } else {
                    lo = mid + 1;
                }
            }
            if (lo < i) {
                memcpy(temp, item, itemSize);
                memmove(at(base, lo + 1), at(base, lo), size_t(i - lo) * itemSize);
                memcpy(at(base, lo), temp, itemSize);
            }
        }
    }

    // Merges [begin, mid) and [mid, end) of src into the same range of dst; ties take the left.
    void merge(const char* src, char* dst, int32_t begin, int32_t mid, int32_t end) const {
        int32_t i = begin, j = mid, k = begin;
        while (i < mid && j < end) {
            const char* left = src + size_t(i) * itemSize;
            const char* right = src + size_t(j) * itemSize;
            if (cmp(context, right, left) < 0) {
                memcpy(dst + size_t(k++) * itemSize, right, itemSize);
                ++j;
            } else {
                memcpy(dst + size_t(k++) * itemSize, left, itemSize);
                ++i;
            }
        }
        if (i < mid) memcpy(dst + size_t(k) * itemSize, src + size_t(i) * itemSize, size_t(mid - i) * itemSize);
        if (j < end) memcpy(dst + size_t(k) * itemSize, src + size_t(j) * itemSize, size_t(end - j) * itemSize);
    }
};

}  // namespace

ORV_CAPI void uprv_sortArray(void* array, int32_t length, int32_t itemSize, UComparator cmp,
                             const void* context, UBool sortStable, UErrorCode* status) {
    (void)sortStable;  // always stable
    if (status == nullptr || U_FAILURE(*status)) return;
    if (length < 0 || itemSize < 0 || (length > 0 && (array == nullptr || cmp == nullptr))) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (length < 2 || itemSize == 0) return;

    Sorter s{cmp, context, size_t(itemSize)};
    size_t bytes = size_t(length) * size_t(itemSize);
    char stackScratch[kStackScratch];
    char* scratch = stackScratch;
    if (bytes > kStackScratch) {
        scratch = static_cast<char*>(uprv_malloc(bytes));
        if (scratch == nullptr) {
            *status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
    }
    char* a = static_cast<char*>(array);
    for (int32_t begin = 0; begin < length; begin += kRun) {
        int32_t end = length - begin > kRun ? begin + kRun : length;
        s.insertionSort(a, begin, end, scratch);  // scratch is free until the merges
    }
    char* src = a;
    char* dst = scratch;
    for (int32_t width = kRun; width < length; width *= 2) {
        for (int32_t begin = 0; begin < length; begin += 2 * width) {
            int32_t mid = length - begin > width ? begin + width : length;
            int32_t end = length - mid > width ? mid + width : length;
            s.merge(src, dst, begin, mid, end);
        }
        char* t = src;
        src = dst;
        dst = t;
        if (width > length / 2) break;  // the next doubling would overflow for huge arrays
    }
    if (src != a) memcpy(a, src, bytes);
    if (scratch != stackScratch) uprv_free(scratch);
}

ORV_CAPI int32_t uprv_int32Comparator(const void* context, const void* left, const void* right) {
    (void)context;
    int32_t l, r;
    memcpy(&l, left, sizeof l);
    memcpy(&r, right, sizeof r);
    return l < r ? -1 : (l > r ? 1 : 0);
}

ORV_CAPI int32_t uprv_uint16Comparator(const void* context, const void* left, const void* right) {
    (void)context;
    uint16_t l, r;
    memcpy(&l, left, sizeof l);
    memcpy(&r, right, sizeof r);
    return int32_t(l) - int32_t(r);
}
