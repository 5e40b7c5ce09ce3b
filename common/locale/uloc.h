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
 *  - legacy IDs: "no_NO_NY" becomes "nn_NO";
 *  - variants are sorted and duplicates removed.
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

#endif
