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
    COLL_UPPER_FIRST = 25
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
    COLL_ATTRIBUTE_COUNT = 8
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
