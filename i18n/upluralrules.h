/* The C interface of plural rules: a UPluralRules handle is a PluralRules object (plurrule.h)
   behind an opaque pointer. Keywords come back through the common output-buffer rules: the full
   length is always returned; capacity 0 preflights; a result that fills the buffer exactly is
   not terminated (U_WARN_STRING_NOT_TERMINATED); a longer one is U_ERR_BUFFER_OVERFLOW. */
#ifndef UPLURALRULES_H
#define UPLURALRULES_H

#include "uenum.h"
#include "utypes.h"

/** Which plural data of a locale: the categories of counts, or those of ordinal numbers. */
typedef enum UPluralType {
    /** "1 day", "2 days": plurals.xml of CLDR. */
    UPLURAL_TYPE_CARDINAL = 0,
    /** "1st", "2nd", "3rd": ordinals.xml of CLDR. */
    UPLURAL_TYPE_ORDINAL = 1,
    UPLURAL_TYPE_COUNT = 2
} UPluralType;

typedef struct UPluralRules UPluralRules;

/**
 * The cardinal rules of `locale` (NULL: the default locale). A locale without plural data gets
 * the rules "other: n"; only an allocation failure fails.
 */
ORV_CAPI UPluralRules* uplrules_open(const char* locale, UErrorCode* status);

/** The rules of `locale` of the given type; a type outside the enumeration is U_ERR_ILLEGAL_ARGUMENT. */
ORV_CAPI UPluralRules* uplrules_openForType(const char* locale, UPluralType type, UErrorCode* status);

/** Deletes the rules; NULL is allowed. */
ORV_CAPI void uplrules_close(UPluralRules* uplrules);

/**
 * The keyword of `number`, read with its shortest decimal form ("1.5", "2"). A NULL rules
 * handle, a NULL buffer with a non-zero capacity or a negative capacity is
 * U_ERR_ILLEGAL_ARGUMENT. Returns the keyword's length (0 on failure).
 */
ORV_CAPI int32_t uplrules_select(const UPluralRules* uplrules, double number, UChar* keyword, int32_t capacity,
                                 UErrorCode* status);

/**
 * The keyword of `number` shown with `visibleFractionDigits` digits after the decimal point
 * (1.0 with one digit is "other" in English, while 1 is "one"); the number is rounded half-even
 * to that many digits first. A negative count reads the shortest form, as uplrules_select.
 * Arguments and result as uplrules_select.
 */
ORV_CAPI int32_t uplrules_selectWithFractionDigits(const UPluralRules* uplrules, double number,
                                                   int32_t visibleFractionDigits, UChar* keyword,
                                                   int32_t capacity, UErrorCode* status);

/**
 * The keywords of the rules in rule order, "other" last when no rule names it; close with
 * uenum_close. A NULL rules handle is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI UEnumeration* uplrules_getKeywords(const UPluralRules* uplrules, UErrorCode* status);

#endif
