#include "failing_alloc.h"

#include <stdlib.h>

#include <atomic>

#include "cmemory.h"

namespace {
// Atomic because a program that injects failures may also run tests with threads, which
// allocate through here too (while no failure is armed).
std::atomic<int64_t> gCount(0);
std::atomic<int64_t> gFailAt(-1);  // count at which failures begin; -1 = disarmed
std::atomic<int64_t> gRefused(0);

bool refuse() {
    const int64_t count = ++gCount;
    const int64_t failAt = gFailAt.load();
    if (failAt >= 0 && count >= failAt) {
        ++gRefused;
        return true;
    }
    return false;
}
}  // namespace

// Same contract as the library's: null for size 0, realloc to 0 frees.
ORV_CAPI void* uprv_malloc(size_t size) {
    if (size == 0 || refuse()) return nullptr;
    return malloc(size);
}

ORV_CAPI void* uprv_realloc(void* memory, size_t size) {
    if (size == 0) {
        free(memory);
        return nullptr;
    }
    if (refuse()) return nullptr;
    return realloc(memory, size);
}

ORV_CAPI void uprv_free(void* memory) { free(memory); }

namespace testalloc {

int64_t allocationCount() { return gCount; }

FailingAllocations::FailingAllocations(int64_t failFrom) {
    gRefused = 0;
    gFailAt = gCount + failFrom;
}

FailingAllocations::~FailingAllocations() { gFailAt = -1; }

int64_t FailingAllocations::refused() const { return gRefused; }

}  // namespace testalloc
