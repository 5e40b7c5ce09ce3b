/*
 * Collation, C interface: the collator handle, its attributes, and the functions that open a
 * collator from a binary table image, copy an image out and close the handle.
 *
 * A collator reads one read-only table image (the root order, a tailoring that falls back to
 * the root for what it does not map, or an options-only image over the root); see ucol_imp.h
 * for the layout.
 */
#ifndef UCOL_H
#define UCOL_H

#include "parseerr.h"
#include "putil.h"
#include "uenum.h"
#include "uiter.h"
#include "ulocdatatype.h"
#include "utypes.h"

/** An opened collator. */
typedef struct UCollator UCollator;

/** Attribute values; COLL_DEFAULT restores the value of the collator's options block. */
typedef enum UColAttributeValue {
    COLL_DEFAULT = -1,
    COLL_PRIMARY = 0,
    COLL_SECONDARY = 1,
    COLL_TERTIARY = 2,
    COLL_DEFAULT_STRENGTH = COLL_TERTIARY,
    COLL_QUATERNARY = 3,
    COLL_IDENTICAL = 15,
    COLL_OFF = 16,
    COLL_ON = 17,
    COLL_SHIFTED = 20,
    COLL_NON_IGNORABLE = 21,
    COLL_LOWER_FIRST = 24,
    COLL_UPPER_FIRST = 25,
    /* Not values: they make every int32_t a value of the type, so that a caller's unknown value
       is read as it is and rejected rather than being undefined. */
    COLL_ATTRIBUTE_VALUE_RANGE_BEGIN = -0x7FFFFFFF - 1,
    COLL_ATTRIBUTE_VALUE_RANGE_END = 0x7FFFFFFF
} UColAttributeValue;

typedef UColAttributeValue UCollationStrength;

typedef enum UColAttribute {
    COLL_FRENCH_SECONDARY = 0,
    COLL_ALTERNATE_HANDLING = 1,
    COLL_CASE_FIRST = 2,
    COLL_CASE_LEVEL = 3,
    COLL_NORMALIZATION_MODE = 4,
    COLL_STRENGTH = 5,
    COLL_HIRAGANA_QUATERNARY = 6,
    COLL_NUMERIC_COLLATION = 7,
    COLL_ATTRIBUTE_COUNT = 8,
    /* Not attributes: as for UColAttributeValue. */
    COLL_ATTRIBUTE_RANGE_BEGIN = -0x7FFFFFFF - 1,
    COLL_ATTRIBUTE_RANGE_END = 0x7FFFFFFF
} UColAttribute;

/** Reorder codes of the special groups (beside the script codes of uscript.h). */
typedef enum UColReorderCode {
    COLL_REORDER_CODE_DEFAULT = -1,
    COLL_REORDER_CODE_NONE = 103,
    COLL_REORDER_CODE_OTHERS = 103,
    COLL_REORDER_CODE_SPACE = 0x1000,
    COLL_REORDER_CODE_FIRST = COLL_REORDER_CODE_SPACE,
    COLL_REORDER_CODE_PUNCTUATION = 0x1001,
    COLL_REORDER_CODE_SYMBOL = 0x1002,
    COLL_REORDER_CODE_CURRENCY = 0x1003,
    COLL_REORDER_CODE_DIGIT = 0x1004,
    COLL_REORDER_CODE_LIMIT = 0x1005
} UColReorderCode;

/**
 * Opens a collator over a binary image (as ucol_cloneBinary writes it). The bytes are not
 * copied: they must stay valid, 4-byte aligned, until the collator is closed. An image of at
 * most 264 bytes holds options only and needs `base` (else U_ERR_USELESS_COLLATOR); a full
 * image falls back to `base` (normally the root collator) for the characters it does not map.
 * The image is untrusted: every offset, size and count is checked against `length`, and a
 * malformed image is U_ERR_INVALID_FORMAT. An image of another builder version, or one made
 * for another root or Unicode version than `base`'s, is U_ERR_COLLATOR_VERSION_MISMATCH.
 */
ORV_CAPI UCollator* ucol_openBinary(const uint8_t* bin, int32_t length, const UCollator* base,
                                    UErrorCode* status);

/** Closes a collator and frees what it owns; NULL is ignored. */
ORV_CAPI void ucol_close(UCollator* coll);

/**
 * Opens the collator of a locale: a registered one when the registry has one for it, else the
 * locale's collation data. The keyword "collation" (or -u-co-) picks the type; without it the
 * locale's default type. Warnings: U_WARN_USING_FALLBACK (a parent's data), U_WARN_USING_DEFAULT
 * (the root's, or a type that no bundle has), U_WARN_DIFFERENT_UCA_VERSION (a prebuilt image of
 * another root, rebuilt from its rules). NULL means the default locale.
 */
ORV_CAPI UCollator* ucol_open(const char* loc, UErrorCode* status);
/** Opens from the locale's collation data only, without asking the registry. */
ORV_CAPI UCollator* ucol_open_internal(const char* loc, UErrorCode* status);

/**
 * A copy of the collator, in `stackBuffer` of *pBufferSize bytes when it fits (the buffer is
 * moved up to an 8-byte boundary first), else on the heap with U_WARN_SAFECLONE_ALLOCATED. A
 * size of 0 or less with a buffer only stores the size needed and returns NULL. Close the clone
 * with ucol_close (which frees only what it allocated). A NULL status gives NULL; a NULL
 * source, or a buffer without a size, is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UCollator* ucol_safeClone(const UCollator* coll, void* stackBuffer, int32_t* pBufferSize,
                                   UErrorCode* status);
/** A buffer of this many bytes holds the safe clone of any collator opened from the data. */
#define COLL_SAFECLONE_BUFFERSIZE 1024

/** The image of ucol_cloneBinary in a new heap block (uprv_free), with its length. */
ORV_CAPI uint8_t* ucol_cloneRuleData(const UCollator* coll, int32_t* length, UErrorCode* status);

/** -1 while the attribute is at its default, else its value (as ucol_getAttribute). */
ORV_CAPI UColAttributeValue ucol_getAttributeOrDefault(const UCollator* coll, UColAttribute attr,
                                                       UErrorCode* status);
ORV_CAPI UCollationStrength ucol_getStrength(const UCollator* coll);
ORV_CAPI void ucol_setStrength(UCollator* coll, UCollationStrength strength);

/**
 * Variable top. ucol_setVariableTop takes a text (length -1: NUL-terminated) that must give
 * exactly one CE (U_ERR_CE_NOT_FOUND otherwise, U_ERR_PRIMARY_TOO_LONG when its primary needs a
 * continuation); returns the CE's primary half (CE & 0xFFFF0000). ucol_getVariableTop gives the
 * same form, ucol_restoreVariableTop sets it from it.
 */
ORV_CAPI uint32_t ucol_setVariableTop(UCollator* coll, const UChar* varTop, int32_t len, UErrorCode* status);
ORV_CAPI uint32_t ucol_getVariableTop(const UCollator* coll, UErrorCode* status);
ORV_CAPI void ucol_restoreVariableTop(UCollator* coll, const uint32_t varTop, UErrorCode* status);

/**
 * Script reordering: script codes, the groups COLL_REORDER_CODE_SPACE..DIGIT, and
 * COLL_REORDER_CODE_OTHERS (all other scripts: alone it removes reordering, in a list the codes
 * after it go to the top). COLL_REORDER_CODE_DEFAULT alone restores the locale's reordering.
 * An invalid list is U_ERR_ILLEGAL_ARGUMENT and leaves no reordering.
 */
ORV_CAPI void ucol_setReorderCodes(UCollator* coll, const int32_t* reorderCodes, int32_t reorderCodesLength,
                                   UErrorCode* status);
/** The current codes; returns their count (a capacity below it is U_ERR_BUFFER_OVERFLOW). */
ORV_CAPI int32_t ucol_getReorderCodes(const UCollator* coll, int32_t* dest, int32_t destCapacity,
                                      UErrorCode* status);
/** The codes that the root order moves together with `reorderCode` (itself included), ascending. */
ORV_CAPI int32_t ucol_getEquivalentReorderCodes(int32_t reorderCode, int32_t* dest, int32_t destCapacity,
                                                UErrorCode* status);

/** Which rules ucol_getRulesEx writes. */
typedef enum UColRuleOption { COLL_TAILORING_ONLY = 0, COLL_FULL_RULES = 1 } UColRuleOption;

/** The tailoring rules (never NULL; "" when there are none); *length their length. */
ORV_CAPI const UChar* ucol_getRules(const UCollator* coll, int32_t* length);
/**
 * The tailoring rules, or with COLL_FULL_RULES the root rules followed by them, into `buffer`
 * (C buffer rules). Returns the full length.
 */
ORV_CAPI int32_t ucol_getRulesEx(const UCollator* coll, UColRuleOption delta, UChar* buffer, int32_t bufferLen);

/** The actual, valid or requested locale (ULOC_REQUESTED_LOCALE); NULL when not known. */
ORV_CAPI const char* ucol_getLocaleByType(const UCollator* coll, ULocDataLocaleType type, UErrorCode* status);
ORV_CAPI const char* ucol_getLocale(const UCollator* coll, ULocDataLocaleType type, UErrorCode* status);
/** Adopts three uprv_malloc'd strings (or NULL) as the collator's locales, freeing the old ones. */
ORV_CAPI void ucol_setReqValidLocales(UCollator* coll, char* requestedLocaleToAdopt, char* validLocaleToAdopt,
                                      char* actualLocaleToAdopt);

/** Locales with collation data (the package's installed list), and their enumeration. */
ORV_CAPI int32_t ucol_countAvailable(void);
ORV_CAPI const char* ucol_getAvailable(int32_t localeIndex);
ORV_CAPI UEnumeration* ucol_openAvailableLocales(UErrorCode* status);
/** The keywords a collator locale takes: "collation". */
ORV_CAPI UEnumeration* ucol_getKeywords(UErrorCode* status);
/** Every collation type of the data (for "collation"; any other keyword is U_ERR_ILLEGAL_ARGUMENT). */
ORV_CAPI UEnumeration* ucol_getKeywordValues(const char* keyword, UErrorCode* status);
/** The types a locale has along its parents: its default first, then the others. */
ORV_CAPI UEnumeration* ucol_getKeywordValuesForLocale(const char* key, const char* locale, UBool commonlyUsed,
                                                      UErrorCode* status);
/** The locale whose collation `locale` really uses (see ures_getFunctionalEquivalent). */
ORV_CAPI int32_t ucol_getFunctionalEquivalent(char* result, int32_t resultCapacity, const char* keyword,
                                              const char* locale, UBool* isAvailable, UErrorCode* status);
/** The name of objLoc in dispLoc (through the registry when one exists). */
ORV_CAPI int32_t ucol_getDisplayName(const char* objLoc, const char* dispLoc, UChar* result,
                                     int32_t resultLength, UErrorCode* status);

/**
 * Versions: ucol_getVersion gives the builder, the tailoring's rules version and the root's
 * version; ucol_getUCAVersion the root order's version (untouched without a root fallback).
 */
ORV_CAPI void ucol_getVersion(const UCollator* coll, UVersionInfo info);
ORV_CAPI void ucol_getUCAVersion(const UCollator* coll, UVersionInfo info);

/** True when two collators order every text alike (same attributes, reordering and tables). */
ORV_CAPI UBool ucol_equals(const UCollator* source, const UCollator* target);

/** Whether the collator maps `u` otherwise than the root does (false for the root itself). */
ORV_CAPI UBool ucol_isTailored(const UCollator* coll, const UChar u, UErrorCode* status);

/**
 * Writes the collator's image: the whole image when the collator has data of its own, else a
 * 264-byte options-only image holding its current options. Returns the full size; a capacity
 * below it is U_ERR_BUFFER_OVERFLOW, a negative capacity (or NULL with a positive one)
 * U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int32_t ucol_cloneBinary(const UCollator* coll, uint8_t* buffer, int32_t capacity,
                                  UErrorCode* status);

/**
 * Attributes. ucol_getAttribute gives -1 for a failure or NULL collator; an unknown attribute
 * or a value it does not accept is U_ERR_ILLEGAL_ARGUMENT and changes nothing.
 */
ORV_CAPI UColAttributeValue ucol_getAttribute(const UCollator* coll, UColAttribute attr,
                                              UErrorCode* status);
ORV_CAPI void ucol_setAttribute(UCollator* coll, UColAttribute attr, UColAttributeValue value,
                                UErrorCode* status);

/**
 * The lead bytes that the root order gives a reorder code (a script code or a special group),
 * in ascending order: copies at most `capacity` and returns the number copied (0 when the code
 * has none, or the collator has no script table).
 */
ORV_CAPI int32_t ucol_getLeadBytesForReorderCode(const UCollator* coll, int reorderCode,
                                                 uint16_t* dest, int32_t destCapacity);

/** The reorder codes whose characters take lead byte `leadByte`; as above. */
ORV_CAPI int32_t ucol_getReorderCodesForLeadByte(const UCollator* coll, int leadByte,
                                                 int16_t* dest, int32_t destCapacity);

/**
 * The reorder code of a special group named (case-insensitively, at most 31 characters)
 * "SPACE", "PUNCT", "SYMBOL", "CURRENCY" or "DIGIT", or -1.
 */
ORV_CAPI int32_t ucol_findReorderingEntry(const char* name);

/** The order of two texts. */
typedef enum UCollationResult { COLL_LESS = -1, COLL_EQUAL = 0, COLL_GREATER = 1 } UCollationResult;

/**
 * Compares two texts (lengths in UTF-16 units, -1: NUL-terminated). A NULL text or collator
 * compares equal.
 */
ORV_CAPI UCollationResult ucol_strcoll(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                       const UChar* target, int32_t targetLength);
/**
 * Compares the texts of two iterators (each read from its start). A NULL collator or iterator is
 * U_ERR_ILLEGAL_ARGUMENT; a failure (also an allocation failure inside) gives COLL_EQUAL.
 */
ORV_CAPI UCollationResult ucol_strcollIter(const UCollator* coll, UCharIterator* sIter, UCharIterator* tIter,
                                           UErrorCode* status);
/**
 * Compares two UTF-8 texts (lengths in bytes, -1: NUL-terminated; ill-formed sequences read as
 * U+FFFD) as ucol_strcollIter does. NULL with a non-zero length is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UCollationResult ucol_strcollUTF8(const UCollator* coll, const char* source, int32_t sourceLength,
                                           const char* target, int32_t targetLength, UErrorCode* status);
ORV_CAPI UBool ucol_greater(const UCollator* coll, const UChar* source, int32_t sourceLength,
                            const UChar* target, int32_t targetLength);
ORV_CAPI UBool ucol_greaterOrEqual(const UCollator* coll, const UChar* source, int32_t sourceLength,
                                   const UChar* target, int32_t targetLength);
ORV_CAPI UBool ucol_equal(const UCollator* coll, const UChar* source, int32_t sourceLength,
                          const UChar* target, int32_t targetLength);

/**
 * Fetches the rules an [import] option names: the "Sequence" of collation `type` of `locale`
 * (a base locale name). Returns NULL (or sets a failure) when there are none; the text must
 * stay valid while the rules are parsed.
 */
typedef const UChar* UColRulesImporter(const char* context, const char* locale, const char* type,
                                       int32_t* pLength, UErrorCode* status);

/**
 * Opens a collator from tailoring rules over the root order (length -1: NUL-terminated).
 * `normalizationMode` is COLL_DEFAULT, COLL_OFF or COLL_ON and `strength` any strength or
 * COLL_DEFAULT; each, unless default, overrides what the rules set. A syntax error is
 * U_ERR_INVALID_FORMAT with its position in `parseError` (which may be NULL).
 */
ORV_CAPI UCollator* ucol_openRules(const UChar* rules, int32_t rulesLength, UColAttributeValue normalizationMode,
                                   UCollationStrength strength, UParseError* parseError, UErrorCode* status);
/** As ucol_openRules, with the function (NULL: the collation data) that [import] options call. */
ORV_CAPI UCollator* ucol_openRulesForImport(const UChar* rules, int32_t rulesLength,
                                            UColAttributeValue normalizationMode, UCollationStrength strength,
                                            UParseError* parseError, UColRulesImporter* importFunc,
                                            void* context, UErrorCode* status);

/**
 * The characters and strings the collator's rules tailor, in every canonically equivalent
 * spelling (a set to free with uset_close). Needs a collator over the root order (else
 * U_ERR_ILLEGAL_ARGUMENT).
 */
ORV_CAPI struct USet* ucol_getTailoredSet(const UCollator* coll, UErrorCode* status);

#endif
