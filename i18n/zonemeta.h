// Zone metadata: canonical (CLDR) zone IDs and the regions of zones.
//
// The canonical ID of a zone comes from "timezoneTypes": an ID with a BCP 47 type of its own is
// canonical; others alias one ("typeAlias"), directly or through the zone data's link. Results
// are pointers into the loaded data, cached per ID under the zone-metadata lock.
#ifndef ZONEMETA_H
#define ZONEMETA_H

#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API ZoneMeta {
public:
    /** The canonical CLDR ID (valid until u_cleanup), or null with a failure. */
    static const UChar* getCanonicalCLDRID(const UnicodeString& tzid, UErrorCode& status);
    static UnicodeString& getCanonicalCLDRID(const UnicodeString& tzid, UnicodeString& systemID, UErrorCode& status);
    /** The region of a zone; empty when it is "001" or unknown. */
    static UnicodeString& getCanonicalCountry(const UnicodeString& tzid, UnicodeString& country);
    /**
     * The region of a zone, only when that region has exactly one canonical location zone
     * (empty otherwise).
     */
    static UnicodeString& getSingleCountry(const UnicodeString& tzid, UnicodeString& country);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
