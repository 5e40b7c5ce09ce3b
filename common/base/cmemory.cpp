/*
 * Routes class-level new and delete through the uprv_ functions, which wrap the C heap and answer
 * zero-size requests with null.
 */
#include "cmemory.h"

#include <stdlib.h>

ORV_CAPI void* uprv_malloc(size_t size) { return size == 0 ? nullptr : malloc(size); }

ORV_CAPI void* uprv_realloc(void* memory, size_t size) {
    if (size == 0) {
        free(memory);
        return nullptr;
    }
    return realloc(memory, size);
}

ORV_CAPI void uprv_free(void* memory) { free(memory); }

ORV_NAMESPACE_BEGIN

void* UMemory::operator new(size_t size) noexcept { return uprv_malloc(size == 0 ? 1 : size); }
// Size 0 becomes 1, since uprv_malloc(0) gives null, which would look like a failed allocation.
void* UMemory::operator new[](size_t size) noexcept { return uprv_malloc(size == 0 ? 1 : size); }
void UMemory::operator delete(void* p) noexcept { uprv_free(p); }
void UMemory::operator delete[](void* p) noexcept { uprv_free(p); }

UObject::~UObject() {}

ORV_NAMESPACE_END
