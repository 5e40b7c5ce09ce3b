// Canonicalisation of locale IDs (uloc_canonicalize, Locale::createCanonical and the default
// locale). See uloc_canonicalize in uloc.h for what it does.
#ifndef LOCCANON_H
#define LOCCANON_H

#include "locparse.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

/**
 * Parses `length` characters of `id` (-1: NUL-terminated) into `out` in canonical form.
 * A malformed ID is U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_COMMON_API UBool canonicalizeLocaleID(const char* id, int32_t length, LocaleID& out, UErrorCode& status);

ORV_NAMESPACE_END
#endif

#endif
