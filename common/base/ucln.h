// The clean-up registry. Each library that builds statics lazily registers one function here
// (the first time it builds one); u_cleanup calls them, upper libraries first, then the common
// layer's own slots, returning every library to its initial state. Must not run while another
// thread uses the libraries.
#ifndef UCLN_H
#define UCLN_H

#include "utypes.h"

typedef enum ECleanupLibraryType {
    UCLN_CUSTOM = 0,     /* an application's own library built on these */
    UCLN_I18N = 7,       /* liborvi18n */
    UCLN_COMMON = 8,     /* reserved: the common layer itself cleans up last, by its own slots */
    UCLN_LIBRARY_COUNT = 9
} ECleanupLibraryType;

/** Slots of the common layer's own statics, run in this order after the libraries above. */
typedef enum ECleanupCommonType {
    UCLN_COMMON_START = -1,
    UCLN_COMMON_SERVICE,
    UCLN_COMMON_CONVERTER,
    UCLN_COMMON_BREAKITERATOR,
    UCLN_COMMON_LOCALE,
    UCLN_COMMON_BUNDLE,
    UCLN_COMMON_NORMALIZER,
    UCLN_COMMON_SET,
    UCLN_COMMON_UCHAR_NAMES,
    UCLN_COMMON_DATA,
    UCLN_COMMON_COUNT
} ECleanupCommonType;

typedef UBool cleanupFunc(void);

/** Registers a library's clean-up; a type out of range, or UCLN_COMMON, is ignored. */
ORV_CAPI void ucln_registerCleanup(ECleanupLibraryType type, cleanupFunc* func);
/** Registers a clean-up of the common layer's own statics; out of range is ignored. */
ORV_CAPI void ucln_common_registerCleanup(ECleanupCommonType type, cleanupFunc* func);
/** Runs every registered clean-up once and empties the registry. */
ORV_CAPI void u_cleanup(void);

#endif
