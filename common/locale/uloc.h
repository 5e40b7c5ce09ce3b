// Locale identifiers, C interface.
//
// A locale ID names a language and optionally a script, a country, variants and keywords:
// "de", "sr_Latn_RS", "en_US_POSIX", "de_DE@collation=phonebook;currency=DEM". The functions
// below take an ID (NULL means the default locale), normalise it (see locparse.h for the exact
// syntax: separators "_" or "-", case rules, sorted keywords;) and write one part of it into the caller's buffer.
//
// Output buffers follow the library's rules: the full length is always returned; a negative
// capacity, or NULL with a positive capacity, is U_ERR_ILLEGAL_ARGUMENT; capacity 0 only
// measures (U_ERR_BUFFER_OVERFLOW, or U_WARN_STRING_NOT_TERMINATED for an empty result); a
// result exactly as long as the capacity is written without NUL and gives
// U_WARN_STRING_NOT_TERMINATED; a longer one gives U_ERR_BUFFER_OVERFLOW.
// An ID that does not fit the syntax is U_ERR_ILLEGAL_ARGUMENT.
#ifndef ULOC_H
#define ULOC_H

#include "uenum.h"
#include "ulocdatatype.h"
#include "utypes.h"

/** Buffer sizes that hold the parts of every ID in the data ("full name" included). */
#define ULOC_LANG_CAPACITY 12
#define ULOC_COUNTRY_CAPACITY 4
#define ULOC_SCRIPT_CAPACITY 6
#define ULOC_FULLNAME_CAPACITY 157
#define ULOC_KEYWORDS_CAPACITY 96
#define ULOC_KEYWORD_AND_VALUES_CAPACITY 100

#define ULOC_KEYWORD_SEPARATOR '@'
#define ULOC_KEYWORD_ASSIGN '='
#define ULOC_KEYWORD_ITEM_SEPARATOR ';'

/**
 * The default locale's ID. Until uloc_setDefault is called it comes from the environment:
 * the first non-empty of LC_ALL, LC_MESSAGES and LANG, read as a POSIX locale name
 * ("de_DE.UTF-8@euro" gives "de_DE"; "C" and "POSIX" give "en_US_POSIX"; the modifiers
 * "@latin" and "@cyrillic" give the script, "@valencia" the variant, others are dropped),
 * then canonicalised; none set, or a value that is no locale name, gives "en_US_POSIX".
 * The pointer stays valid until u_cleanup.
 */
ORV_CAPI const char* uloc_getDefault(void);

/**
 * Sets the default locale to the canonical form of `localeID`; NULL goes back to the
 * environment's locale (read again). A malformed ID is U_ERR_ILLEGAL_ARGUMENT and changes
 * nothing.
 */
ORV_CAPI void uloc_setDefault(const char* localeID, UErrorCode* status);

/** The language ("" for the root). */
ORV_CAPI int32_t uloc_getLanguage(const char* localeID, char* language, int32_t capacity,
                                  UErrorCode* status);
/** The script, title case ("Latn"), or "". */
ORV_CAPI int32_t uloc_getScript(const char* localeID, char* script, int32_t capacity,
                                UErrorCode* status);
/** The country, upper case, or "". */
ORV_CAPI int32_t uloc_getCountry(const char* localeID, char* country, int32_t capacity,
                                 UErrorCode* status);
/** The variants, upper case, joined by "_", or "". */
ORV_CAPI int32_t uloc_getVariant(const char* localeID, char* variant, int32_t capacity,
                                 UErrorCode* status);
/** The whole ID in its normalised form, keywords included. */
ORV_CAPI int32_t uloc_getName(const char* localeID, char* name, int32_t capacity,
                              UErrorCode* status);
/** The normalised ID without its keywords. */
ORV_CAPI int32_t uloc_getBaseName(const char* localeID, char* name, int32_t capacity,
                                  UErrorCode* status);

/**
 * The canonical form of an ID: normalised as by uloc_getName, after
 *  - POSIX names: a ".codeset" is dropped; an "@modifier" without "=" gives the script
 *    ("latin": Latn, "cyrillic": Cyrl) or the variant ("valencia") and is otherwise dropped;
 *    "c" and "posix" (any case) become "en_US_POSIX";
 *  - legacy IDs outside the alias data: "no_NO_NY" becomes "nn_NO";
 *  - variants are sorted and duplicates removed;
 *  - CLDR's alias data (deprecated, legacy and overlong language, script, territory and
 *    variant codes: "iw" to "he", "in" to "id", "ji" to "yi", "mo" to "ro", "tl" to "fil",
 *    "sh" to "sr_Latn", "no_bokmal" to "nb", "en_GB_oed" to "en_GB_oxendict", "DD" to "DE",
 *    "SU" to "RU" or the successor where the language is spoken, "heploc" to "alalc97", ...),
 *    applied as Unicode LDML's locale identifier canonicalisation describes (loccanon.cpp).
 */
ORV_CAPI int32_t uloc_canonicalize(const char* localeID, char* name, int32_t capacity,
                                   UErrorCode* status);

/**
 * The value of a keyword (the key is compared without case); "" when absent. A key that is
 * not letters and digits is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int32_t uloc_getKeywordValue(const char* localeID, const char* keywordName,
                                      char* buffer, int32_t capacity, UErrorCode* status);

/**
 * An enumeration of the ID's keyword keys, in sorted order; NULL when the ID has none (the
 * status unchanged) or on failure. Close it with uenum_close.
 */
ORV_CAPI UEnumeration* uloc_openKeywords(const char* localeID, UErrorCode* status);

/**
 * Sets or (with a NULL or empty value) removes a keyword of the ID held in `buffer`, a
 * NUL-terminated string within `bufferCapacity` bytes, and writes the normalised result back.
 * Returns the new length. A result that does not fit is U_ERR_BUFFER_OVERFLOW and leaves the
 * buffer as it was; a buffer without NUL inside its capacity is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int32_t uloc_setKeywordValue(const char* keywordName, const char* keywordValue,
                                      char* buffer, int32_t bufferCapacity, UErrorCode* status);

/**
 * The parent by truncation: the base name cut at its last "_" (trailing "_" removed), "" for a
 * language alone. Keywords are not kept. CLDR's other parent locales ("en_IN" to "en_001") are
 * the resource bundles' business, not this function's.
 */
ORV_CAPI int32_t uloc_getParent(const char* localeID, char* parent, int32_t capacity,
                                UErrorCode* status);

/**
 * Adds the likely script and country ("zh_TW" gives "zh_Hant_TW", "und" gives "en_Latn_US"),
 * from CLDR's likely subtags; variants and keywords are kept. An ID that the data knows
 * nothing about is returned normalised but otherwise unchanged.
 */
ORV_CAPI int32_t uloc_addLikelySubtags(const char* localeID, char* maximized, int32_t capacity,
                                       UErrorCode* status);
/** Removes the script and country that uloc_addLikelySubtags would add back ("zh_Hant_TW" gives "zh_TW"). */
ORV_CAPI int32_t uloc_minimizeSubtags(const char* localeID, char* minimized, int32_t capacity,
                                      UErrorCode* status);

/**
 * Converts a BCP 47 language tag ("de-CH-1996-u-co-phonebk-x-priv") into a locale ID
 * ("de_CH_1996@collation=phonebook;x=priv"). The -u- keys and types become the legacy
 * keywords through CLDR's key and type data (co to collation, ca to calendar, nu to numbers,
 * phonebk to phonebook, gregory to gregorian, ...), -u- attributes the keyword "attribute",
 * other extensions and the private use keywords named by their singleton. Grandfathered tags
 * are replaced by their preferred forms; "und" as the language gives an empty language.
 * A tag that is not well-formed is U_ERR_ILLEGAL_ARGUMENT; in every case *parsedLength (when
 * not NULL) is the length of the well-formed prefix that was read (the whole tag on success).
 */
ORV_CAPI int32_t uloc_forLanguageTag(const char* langtag, char* localeID, int32_t capacity,
                                     int32_t* parsedLength, UErrorCode* status);

/**
 * Converts a locale ID into a BCP 47 language tag. Keywords go back to -u- keys and types,
 * "attribute" to -u- attributes, one-letter keys to their extensions, "x" to private use;
 * the variant POSIX becomes -u-va-posix. Parts that no tag can hold (a variant longer than 8
 * characters, a keyword that has no -u- form) are dropped, or with `strict` make the call fail
 * with U_ERR_ILLEGAL_ARGUMENT. An empty language becomes "und".
 */
ORV_CAPI int32_t uloc_toLanguageTag(const char* localeID, char* langtag, int32_t capacity,
                                    UBool strict, UErrorCode* status);

/**
 * The -u- key of a keyword ("collation" gives "co"); a key that the data does not know is
 * returned itself when it has the shape of a -u- key (two characters, the second a letter),
 * else NULL. Keys and values may be given in either form; the results are owned by the library.
 */
ORV_CAPI const char* uloc_toUnicodeLocaleKey(const char* keyword);
/**
 * The -u- type of a keyword's value ("phonebook" gives "phonebk", "islamicc" its replacement
 * "islamic-civil"). A value that the key's list lacks is returned itself when the key takes
 * values of its kind (code points for "vt", reorder codes for "kr", ...), or when the key is
 * unknown and the value has the shape of a type (subtags of 3 to 8 letters and digits);
 * otherwise NULL.
 */
ORV_CAPI const char* uloc_toUnicodeLocaleType(const char* keyword, const char* value);
/** The legacy keyword of a key ("co" gives "collation"); an unknown key of letters and digits itself; else NULL. */
ORV_CAPI const char* uloc_toLegacyKey(const char* keyword);
/**
 * The legacy value of a keyword's value ("gregory" gives "gregorian"); otherwise as
 * uloc_toUnicodeLocaleType, with the shape of a legacy value (letters, digits, - _ / + .).
 */
ORV_CAPI const char* uloc_toLegacyType(const char* keyword, const char* value);

/**
 * A string of a locale's data with fallback at every level (see ures_getTableStringWithFallback):
 * `tableKey`, then `subTableKey` (skipped when NULL or ""), then `itemKey`, in the bundle of
 * `localeID` in package `path` (NULL: the default package). The result points into the data.
 */
ORV_CAPI const UChar* uloc_getTableStringWithFallback(const char* path, const char* localeID,
                                                      const char* tableKey, const char* subTableKey,
                                                      const char* itemKey, int32_t* length,
                                                      UErrorCode* status);

/** The number of locales installed in the default data package. */
ORV_CAPI int32_t uloc_countAvailable(void);
/** The n-th installed locale (in byte order of their IDs), or NULL outside the range. */
ORV_CAPI const char* uloc_getAvailable(int32_t n);

#endif
