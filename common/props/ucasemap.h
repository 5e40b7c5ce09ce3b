// Simple (one code point to one code point) case mappings of the public C interface. They
// never look at context or language; the full, context-sensitive mappings are in ucase.h and
// the string functions in ustrcase.h.
#ifndef UCASEMAP_H
#define UCASEMAP_H

#include "utypes.h"

/** Folding options: the default mappings of CaseFolding.txt (statuses C with S or F). */
#define U_FOLD_CASE_DEFAULT 0
/**
 * Folding option: the Turkic mappings (status T) replace the default ones for U+0049 and
 * U+0130, so that I folds to dotless ı and İ to i, as Turkish and Azerbaijani need.
 */
#define U_FOLD_CASE_EXCLUDE_SPECIAL_I 1

/** Simple lowercase mapping of c; c itself when it has none or is not a code point. */
ORV_CAPI UChar32 u_tolower(UChar32 c);
/** Simple uppercase mapping of c. */
ORV_CAPI UChar32 u_toupper(UChar32 c);
/** Simple titlecase mapping of c. */
ORV_CAPI UChar32 u_totitle(UChar32 c);
/** Simple case folding of c (statuses C and S, or T with U_FOLD_CASE_EXCLUDE_SPECIAL_I). */
ORV_CAPI UChar32 u_foldCase(UChar32 c, uint32_t options);

#endif
