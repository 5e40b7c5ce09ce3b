// Locale IDs as the services hold them: UnicodeStrings in the normalised form of Locale names,
// with the root as the empty ID (so that truncating fallback ends there). Locale IDs are ASCII
// ("@" and "=" included, which are not invariant characters), so these conversions go unit by
// unit: an ID with a unit above U+007F is no locale ID and gives a bogus result.
//
// Display names of locales belong to a layer above this one; it installs its namer with
// setDisplayNameFunction. Until then a locale's display name is its ID ("root" for the root).
#ifndef LOCUTIL_H
#define LOCUTIL_H

#include "locid.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LocaleUtility {
public:
    /** Sets result to the name of `locale` in `displayLocale` and returns it. */
    typedef UnicodeString& DisplayNameFunction(const Locale& locale, const Locale& displayLocale,
                                               UnicodeString& result);

    /**
     * Sets result to the normalised form of a locale ID ("DE-ch" -> "de_CH", "root" -> "");
     * bogus for a null ID or one that is no locale ID.
     */
    static UnicodeString& canonicalLocaleString(const UnicodeString* id, UnicodeString& result);
    /** Sets result to the locale of an ID ("" is the root); bogus when it is none. */
    static Locale& initLocaleFromName(const UnicodeString& id, Locale& result);
    /** Sets result to the service ID of a locale (the root: ""); bogus for a bogus locale. */
    static UnicodeString& initNameFromLocale(const Locale& locale, UnicodeString& result);
    /**
     * True when `child` is `root` or lies under it by truncation ("de" of "de_CH" and of
     * "de@x=y", not of "dex"); the empty root is a fallback of every ID.
     */
    static UBool isFallbackOf(const UnicodeString& root, const UnicodeString& child);

    /** Installs the namer used by getDisplayName (null: back to the IDs themselves). */
    static void setDisplayNameFunction(DisplayNameFunction* function);
    static UnicodeString& getDisplayName(const Locale& locale, const Locale& displayLocale, UnicodeString& result);

private:
    LocaleUtility() = delete;
};

ORV_NAMESPACE_END
#endif

#endif
