// BCP 47 language tags and their conversion to and from locale IDs.
//
// Well-formedness is that of RFC 5646 (language 2-8 letters with at most one extlang, script,
// region, variants, extensions, private use; subtags case-insensitive; no duplicate variant or
// extension singleton), plus the structure of the -u- extension (attributes of 3-8
// characters, then keys of 2 characters, the second a letter, each followed by types of 3-8
// characters). Grandfathered tags are recognised whole and replaced by their preferred tags.
#ifndef LANGTAG_H
#define LANGTAG_H

#include "locparse.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LanguageTag {
public:
    /**
     * Converts `length` characters of `tag` (-1: NUL-terminated) into a locale ID in composed
     * form (see uloc_forLanguageTag). A tag that is not well-formed is U_ERR_ILLEGAL_ARGUMENT;
     * *parsedLength (when not null) is the length of the well-formed prefix that was read, the
     * whole length on success.
     */
    static UBool toLocaleID(const char* tag, int32_t length, LocaleBuffer& out, int32_t* parsedLength,
                            UErrorCode& status);

    /** Converts a parsed locale ID into a tag (see uloc_toLanguageTag). */
    static UBool fromLocaleID(const LocaleID& id, UBool strict, LocaleBuffer& out, UErrorCode& status);
};

ORV_NAMESPACE_END
#endif

#endif
