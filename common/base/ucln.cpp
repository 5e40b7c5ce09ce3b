/*
 * Holds one cleanup function per slot in two tables; u_cleanup empties the library table before
 * the common one, in ascending index order.
 */
#include "ucln.h"

#include "umutex.h"

namespace {
cleanupFunc* gLibraryCleanup[UCLN_LIBRARY_COUNT];
cleanupFunc* gCommonCleanup[UCLN_COMMON_COUNT];
}  // namespace

ORV_CAPI void ucln_registerCleanup(ECleanupLibraryType type, cleanupFunc* func) {
    // Types outside the range are silently ignored, and registering a type again replaces its
    // earlier function.
    if (type >= UCLN_CUSTOM && type < UCLN_COMMON) {
        orv::Mutex lock;
        gLibraryCleanup[type] = func;
    }
}

ORV_CAPI void ucln_common_registerCleanup(ECleanupCommonType type, cleanupFunc* func) {
    if (type > UCLN_COMMON_START && type < UCLN_COMMON_COUNT) {
        orv::Mutex lock;
        gCommonCleanup[type] = func;
    }
}

ORV_CAPI void u_cleanup(void) {
    // The functions run without the lock held: they take it themselves while unpublishing.
    for (int i = 0; i < UCLN_LIBRARY_COUNT; ++i) {
        cleanupFunc* f;
        {
            orv::Mutex lock;
            f = gLibraryCleanup[i];
            // Cleared under the same lock as the read, so a registration runs once and must be
            // renewed for a later u_cleanup.
            gLibraryCleanup[i] = nullptr;
        }
        if (f != nullptr) f();
    }
    for (int i = 0; i < UCLN_COMMON_COUNT; ++i) {
        cleanupFunc* f;
        {
            orv::Mutex lock;
            f = gCommonCleanup[i];
            gCommonCleanup[i] = nullptr;
        }
        if (f != nullptr) f();
    }
}
