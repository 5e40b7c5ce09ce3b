/*
 * Keeps a table of clean-up callbacks, filled slot by slot under a mutex and emptied in slot order
 * on clean-up.
 */
#include "ucln_in.h"

#include "umutex.h"

namespace {
cleanupFunc* gCleanupFunctions[UCLN_I18N_COUNT];
}

ORV_CAPI UBool i18n_cleanup(void) {
    for (int32_t slot = 0; slot < UCLN_I18N_COUNT; ++slot) {
        cleanupFunc* f;
        {
            orv::Mutex lock;
            f = gCleanupFunctions[slot];
            gCleanupFunctions[slot] = nullptr;
        }
        if (f != nullptr) {
            // Runs after the lock is released, so a callback that takes the mutex does not
            // deadlock.
            f();
        }
    }
    return true;
}

ORV_CAPI void ucln_i18n_registerCleanup(ECleanupI18NType type, cleanupFunc* func) {
    ucln_registerCleanup(UCLN_I18N, i18n_cleanup);
    if (type >= 0 && type < UCLN_I18N_COUNT) {
        orv::Mutex lock;
        gCleanupFunctions[type] = func;
    }
}
