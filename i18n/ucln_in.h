// The system's clean-up table: 24 ordered slots, one per owner of lazily built statics.
// i18n_cleanup runs them in slot order; the common layer's u_cleanup calls it.
#ifndef UCLN_IN_H
#define UCLN_IN_H

#include "ucln.h"

/* Keep in sync with the order in which the statics must be torn down. */
typedef enum ECleanupI18NType {
    UCLN_I18N_START = -1,
    UCLN_I18N_TRANSLITERATOR = 0,
    UCLN_I18N_REGEX = 1,
    UCLN_I18N_ISLAMIC_CALENDAR = 2,
    UCLN_I18N_CHINESE_CALENDAR = 3,
    UCLN_I18N_HEBREW_CALENDAR = 4,
    UCLN_I18N_ASTRO_CALENDAR = 5,
    UCLN_I18N_CALENDAR = 6,
    UCLN_I18N_TIMEZONEFORMAT = 7,
    UCLN_I18N_TIMEZONENAMES = 8,
    UCLN_I18N_ZONEMETA = 9,
    UCLN_I18N_TIMEZONE = 10,
    UCLN_I18N_UNUSED_11 = 11,
    UCLN_I18N_CURRENCY = 12,
    UCLN_I18N_DECFMT = 13,
    UCLN_I18N_NUMFMT = 14,
    UCLN_I18N_SMPDTFMT = 15,
    UCLN_I18N_USEARCH = 16,
    UCLN_I18N_COLLATOR = 17,
    UCLN_I18N_UCOL = 18,
    UCLN_I18N_UCOL_RES = 19,
    UCLN_I18N_UCOL_BLD = 20,
    UCLN_I18N_CSDET = 21,
    UCLN_I18N_COLL_DATA = 22,
    UCLN_I18N_INDEX_CHARACTERS = 23,
    UCLN_I18N_COUNT = 24
} ECleanupI18NType;

/**
 * Registers i18n_cleanup with the common layer (again is harmless), then stores `func` in the
 * slot, replacing what was there. A slot outside 0..23 stores nothing.
 */
ORV_CAPI void ucln_i18n_registerCleanup(ECleanupI18NType type, cleanupFunc* func);

/** Runs the non-empty slots in order 0 to 23, emptying each; returns true. */
ORV_CAPI UBool i18n_cleanup(void);

#endif
