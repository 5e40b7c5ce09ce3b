/*
 * Resource bundles: the locale data of the data library, read in place.
 *
 * A package ("orvdt48l-coll", ...; NULL, "" or "orvdt48l" for the default package) holds one
 * bundle per locale (item "PACKAGE/LOCALE.res", "LOCALE.res" in the default package) and a
 * "res_index" bundle whose table "InstalledLocales" lists the locales.
 *
 * Opening with fallback walks the parent chain until a bundle exists: the parent of a locale
 * is its "%%Parent" string when the bundle has one, else the locale cut at its last "_", and
 * "root" last. A bundle whose top table holds a "%%ALIAS" string stands for that locale
 * instead. Bundles are loaded and validated once, kept in a cache (package + locale) until
 * u_cleanup, and shared by every handle; strings, vectors and binaries returned here point into
 * the data and stay valid until u_cleanup.
 *
 * Keys and paths: every "...ByKey" function first looks for the key as written; when there is
 * no such key and it contains "/", it is read as a path "a/b/c" (an array takes a decimal index
 * as its component).
 *
 * Aliases are resolved when a lookup reaches them (at most 25 in a row; a longer or cyclic
 * chain is U_ERR_INVALID_FORMAT):
 *     "/PACKAGE/LOCALE/path"  a bundle of another package (PACKAGE starts with "orvdt48l")
 *     "/LOCALE/path"          another locale of the same package
 *     "path"                  the same package and the locale the lookup started from (the
 *                             handle's valid locale), so that a locale-relative alias met in
 *                             a parent is read with the child's data first
 * The target locale is opened with fallback and the path looked up with fallback along its
 * chain, unless the handle came from ures_openDirect (then neither falls back).
 *
 * Fill-in handles: functions returning a UResourceBundle* take `fillIn`, a handle to reuse
 * (NULL: a new one). They return the fill-in (or the new handle); on failure they return the
 * fill-in unchanged, or NULL when none was given. Every handle is freed with ures_close.
 *
 * Lengths (`len`) may be NULL. Errors: a missing bundle, key or index is
 * U_ERR_MISSING_RESOURCE (an index out of range U_ERR_INDEX_OUT_OF_BOUNDS), reading a value as
 * the wrong type U_ERR_RESOURCE_TYPE_MISMATCH, malformed data U_ERR_INVALID_FORMAT, a NULL
 * handle U_ERR_ILLEGAL_ARGUMENT.
 */
#ifndef URES_H
#define URES_H

#include "ulocdatatype.h"
#include "uenum.h"
#include "utypes.h"

typedef struct UResourceBundle UResourceBundle;

typedef enum UResType {
    URES_NONE = -1,
    URES_STRING = 0,
    URES_TABLE = 1,
    URES_ARRAY = 2,
    URES_INT = 3,
    URES_INT_VECTOR = 4,
    URES_BINARY = 5,
    URES_ALIAS = 6 /* never seen by callers: lookups resolve aliases */
} UResType;

/**
 * Opens the bundle of `locale` (keywords after "@" are ignored; NULL is the default locale,
 * "" the root) in
 * `packageName`, with fallback. The status becomes U_WARN_USING_FALLBACK when a parent's bundle
 * was opened, U_WARN_USING_DEFAULT when only the root's was.
 */
ORV_CAPI UResourceBundle* ures_open(const char* packageName, const char* locale, UErrorCode* status);

/** Opens exactly that bundle: no fallback when opening nor in later lookups. */
ORV_CAPI UResourceBundle* ures_openDirect(const char* packageName, const char* locale, UErrorCode* status);

/** A new handle on the same resource (iteration position included). */
ORV_CAPI UResourceBundle* ures_clone(const UResourceBundle* resB, UErrorCode* status);

ORV_CAPI void ures_close(UResourceBundle* resB);

/** The type of the resource; URES_NONE for NULL. */
ORV_CAPI UResType ures_getType(const UResourceBundle* resB);

/** Items of a table or array; 1 for any other resource (which iterates over itself); 0 for NULL. */
ORV_CAPI int32_t ures_getSize(const UResourceBundle* resB);

/** The key under which the resource was found in its table; NULL for the top and array items. */
ORV_CAPI const char* ures_getKey(const UResourceBundle* resB);

/**
 * ULOC_ACTUAL_LOCALE: the locale of the bundle that holds the resource; ULOC_VALID_LOCALE: the
 * locale of the bundle the lookup started from (what ures_open found for the request). Any
 * other type is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI const char* ures_getLocaleByType(const UResourceBundle* resB, ULocDataLocaleType type, UErrorCode* status);

/** The actual locale. */
ORV_CAPI const char* ures_getLocale(const UResourceBundle* resB, UErrorCode* status);

/** A string resource: NUL-terminated UTF-16 inside the data, and its length. */
ORV_CAPI const UChar* ures_getString(const UResourceBundle* resB, int32_t* len, UErrorCode* status);
/** An integer resource, signed. */
ORV_CAPI int32_t ures_getInt(const UResourceBundle* resB, UErrorCode* status);
/** An integer resource as unsigned (the same 32 bits). */
ORV_CAPI uint32_t ures_getUInt(const UResourceBundle* resB, UErrorCode* status);
ORV_CAPI const int32_t* ures_getIntVector(const UResourceBundle* resB, int32_t* len, UErrorCode* status);
/** Binary bytes, 16-byte aligned. */
ORV_CAPI const uint8_t* ures_getBinary(const UResourceBundle* resB, int32_t* len, UErrorCode* status);

/** The item with that key (or path) in this table, without fallback. */
ORV_CAPI UResourceBundle* ures_getByKey(const UResourceBundle* resB, const char* key, UResourceBundle* fillIn,
                                        UErrorCode* status);
/**
 * Like ures_getByKey; when the key is missing here, the same path (from the top of the bundle)
 * is looked up in the parent bundles. Found in a parent: U_WARN_USING_FALLBACK, or
 * U_WARN_USING_DEFAULT when that parent is the root.
 */
ORV_CAPI UResourceBundle* ures_getByKeyWithFallback(const UResourceBundle* resB, const char* key,
                                                    UResourceBundle* fillIn, UErrorCode* status);
/** The item at `index` of a table or array (index 0 of any other resource is itself). */
ORV_CAPI UResourceBundle* ures_getByIndex(const UResourceBundle* resB, int32_t index, UResourceBundle* fillIn,
                                          UErrorCode* status);

ORV_CAPI const UChar* ures_getStringByKey(const UResourceBundle* resB, const char* key, int32_t* len,
                                          UErrorCode* status);
ORV_CAPI const UChar* ures_getStringByKeyWithFallback(const UResourceBundle* resB, const char* key, int32_t* len,
                                                      UErrorCode* status);
ORV_CAPI const UChar* ures_getStringByIndex(const UResourceBundle* resB, int32_t index, int32_t* len,
                                            UErrorCode* status);

/** Iteration over the items of a table or array, in index order (a table's key order). */
ORV_CAPI UBool ures_hasNext(const UResourceBundle* resB);
ORV_CAPI void ures_resetIterator(UResourceBundle* resB);
/** The next item; past the end U_ERR_INDEX_OUT_OF_BOUNDS. */
ORV_CAPI UResourceBundle* ures_getNextResource(UResourceBundle* resB, UResourceBundle* fillIn, UErrorCode* status);
/** The next item as a string (its key in *key when key is not NULL). */
ORV_CAPI const UChar* ures_getNextString(UResourceBundle* resB, int32_t* len, const char** key, UErrorCode* status);

/**
 * The locale whose data the given locale would really use for keyword `keyword` under the
 * table `resName` (e.g. "collations"/"collation", "calendar"/"calendar"):
 *  1. the value is the locale's keyword value, or, when it has none or "default", the
 *     "default" string of resName in the most specific bundle of the chain that has one;
 *  2. the result is the most specific bundle of the chain whose resName table has that value;
 *     when the value was not given explicitly and the default was set by a more specific
 *     bundle, that bundle (a different default is a functional difference);
 *  3. written as "LOCALE@keyword=value", or just "LOCALE" when omitDefault and the value is
 *     that locale's default.
 * *isAvailable (when not NULL) tells whether the locale has its own bundle in the package.
 * No value or no bundle with it: U_ERR_MISSING_RESOURCE. The result follows the C buffer
 * rules (full length returned, preflighting, termination).
 */
ORV_CAPI int32_t ures_getFunctionalEquivalent(char* result, int32_t capacity, const char* packageName,
                                              const char* resName, const char* keyword, const char* locale,
                                              UBool* isAvailable, UBool omitDefault, UErrorCode* status);

/**
 * Every value of a keyword across a package: the keys of the table `key` (e.g. "collations")
 * in the root and in each installed locale's bundle, whose items are tables, excluding
 * "default" and keys beginning with "private-"; sorted, without duplicates.
 */
ORV_CAPI UEnumeration* ures_getKeywordValues(const char* packageName, const char* key, UErrorCode* status);

/**
 * The package's installed locales: the keys of "InstalledLocales" in its res_index, in order.
 * Both lists are enumerations owned by the caller (uenum_close).
 */
ORV_CAPI UEnumeration* ures_openAvailableLocales(const char* packageName, UErrorCode* status);

/**
 * One string of a locale with fallback at every level: tableKey, then subTableKey (skipped when
 * NULL or ""), then itemKey, each looked up with fallback, in the bundle of `locale` in the
 * package. The result points into the data (valid until u_cleanup).
 */
ORV_CAPI const UChar* ures_getTableStringWithFallback(const char* packageName, const char* locale,
                                                      const char* tableKey, const char* subTableKey,
                                                      const char* itemKey, int32_t* len, UErrorCode* status);

#endif
