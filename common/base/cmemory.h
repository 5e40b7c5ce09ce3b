// Memory: the allocator every object of the libraries goes through, and the UMemory/UObject
// bases with class-level new/delete and the class-identity pattern.
#ifndef CMEMORY_H
#define CMEMORY_H

#include "utypes.h"

/** malloc that returns null (never a unique pointer) for size 0. */
ORV_CAPI void* uprv_malloc(size_t size);
/** realloc; size 0 frees and returns null. */
ORV_CAPI void* uprv_realloc(void* memory, size_t size);
/** free; null is ignored. */
ORV_CAPI void uprv_free(void* memory);

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** Opaque class identity: the address of a private static byte of each concrete class. */
typedef void* UClassID;

/** Base of every object: allocation through uprv_malloc. */
class ORV_COMMON_API UMemory {
public:
    static void* operator new(size_t size) noexcept;
    static void* operator new[](size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    static void operator delete[](void* p) noexcept;
    static void* operator new(size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
};

/** Base of polymorphic objects: a virtual destructor and the dynamic class identity. */
class ORV_COMMON_API UObject : public UMemory {
public:
    virtual ~UObject();
    virtual UClassID getDynamicClassID() const = 0;
};

ORV_NAMESPACE_END

/** Declares getStaticClassID and getDynamicClassID in a concrete class. */
#define ORV_DECLARE_RTTI                                                   \
public:                                                                    \
    static orv::UClassID getStaticClassID();                               \
    virtual orv::UClassID getDynamicClassID() const override;

/** Defines them, in the namespace of the library, for the class named. */
#define ORV_DEFINE_RTTI(className)                                         \
    orv::UClassID className::getStaticClassID() {                          \
        static char classID = 0;                                           \
        return static_cast<orv::UClassID>(&classID);                       \
    }                                                                      \
    orv::UClassID className::getDynamicClassID() const {                   \
        return className::getStaticClassID();                              \
    }

#endif /* __cplusplus */

#endif
