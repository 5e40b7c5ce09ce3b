#include "failing_alloc.h"

#include <stdlib.h>

#include "cmemory.h"

namespace {
int64_t gCount = 0;
int64_t gFailAt = -1;  // count at which failures begin; -1 = disarmed
int64_t gRefused = 0;

bool refuse() {
    ++gCount;
    if (gFailAt >= 0 && gCount >= gFailAt) {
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
