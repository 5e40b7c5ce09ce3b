// Mutexes and atomic counters. A null UMutex* names the one global mutex, which guards the
// publication of lazily built statics; caches with their own state use named UMutex statics.
#ifndef UMUTEX_H
#define UMUTEX_H

#include "utypes.h"

#ifdef __cplusplus
#include <mutex>

struct UMutex {
    std::mutex m;
};

/** Locks while in scope: `Mutex lock(&gMyMutex);` or `Mutex lock;` for the global mutex. */
ORV_NAMESPACE_BEGIN
class ORV_COMMON_API Mutex {
public:
    explicit Mutex(UMutex* mutex = nullptr);
    ~Mutex();
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

private:
    UMutex* mutex_;
};
ORV_NAMESPACE_END
#else
typedef struct UMutex UMutex;
#endif

/** Locks `mutex`, or the global mutex when it is null. Not recursive. */
ORV_CAPI void umtx_lock(UMutex* mutex);
ORV_CAPI void umtx_unlock(UMutex* mutex);
/** Atomically adds or subtracts one; returns the new value. */
ORV_CAPI int32_t umtx_atomic_inc(int32_t* p);
ORV_CAPI int32_t umtx_atomic_dec(int32_t* p);

#endif
