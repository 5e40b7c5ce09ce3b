// Statics shared by the locale code: the handles of the locale data bundles (opened once,
// published under the global mutex, read concurrently through the const lookups only), and
// the one clean-up slot (UCLN_COMMON_LOCALE) through which every part frees its statics.
#ifndef LOCSTATICS_H
#define LOCSTATICS_H

#include "locbuf.h"
#include "ures.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/** The tables of the locale data bundles (written by data/tools/gen_locales.py). */
enum LocaleDataTable {
    LIKELY_SUBTAGS,    // likelySubtags.res, the whole bundle
    ALIAS_LANGUAGE,    // localeAliases.res: language, script, territory, variant
    ALIAS_SCRIPT,
    ALIAS_TERRITORY,
    ALIAS_VARIANT,
    INSTALLED_LOCALES,  // res_index.res: InstalledLocales
    LOCALE_DATA_TABLE_COUNT
};

/** The table's handle (kept until u_cleanup), or null with the failure of opening it. */
const UResourceBundle* locale_getDataTable(LocaleDataTable table, UErrorCode& status);

/**
 * Looks `key` up in a table of strings and copies the string (ASCII) into `out`. Returns
 * false when the key is missing; malformed data is U_ERR_INVALID_FORMAT.
 */
bool locale_lookupString(LocaleDataTable table, const char* key, LocaleBuffer& out, UErrorCode& status);

/** Registers the locale clean-up (harmless when repeated). */
void locale_registerCleanup();

// The parts' own clean-ups, called by it.
void defaultLocale_cleanup();
void keyTypeData_cleanup();
void availableLocales_cleanup();

ORV_NAMESPACE_END
#endif

#endif
