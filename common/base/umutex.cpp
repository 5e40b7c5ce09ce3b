/*
 * Forwards locking to std::mutex, resolving null to one shared mutex on every call.
 */
#include "umutex.h"

namespace {
UMutex gGlobalMutex;
}

ORV_CAPI void umtx_lock(UMutex* mutex) { (mutex ? mutex : &gGlobalMutex)->m.lock(); }
ORV_CAPI void umtx_unlock(UMutex* mutex) { (mutex ? mutex : &gGlobalMutex)->m.unlock(); }
ORV_CAPI int32_t umtx_atomic_inc(int32_t* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
// Two threads decrementing from 2 get 1 and 0, so just one sees zero.
ORV_CAPI int32_t umtx_atomic_dec(int32_t* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }

ORV_NAMESPACE_BEGIN
Mutex::Mutex(UMutex* mutex) : mutex_(mutex) { umtx_lock(mutex_); }
Mutex::~Mutex() { umtx_unlock(mutex_); }
ORV_NAMESPACE_END
