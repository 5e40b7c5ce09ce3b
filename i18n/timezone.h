// TimeZone: maps an instant (ms UTC) to a raw offset and a daylight-saving offset, and local
// wall times back to offsets.
//
// Zones come from three places: the compiled zone data "zoneinfo64" (OlsonTimeZone, by ID),
// custom IDs "GMT[+-]hh[:mm[:ss]]" (a fixed-offset SimpleTimeZone) and the host's settings
// (the default zone). Process-wide state -- the default zone, the GMT zone, the data version
// and the enumeration maps -- is built once under the zone lock and freed by the clean-up
// table; zone objects are independent values after creation.
#ifndef TIMEZONE_H
#define TIMEZONE_H

#include "ucal.h"
#include "ures.h"

#ifdef __cplusplus
#include "locid.h"
#include "strenum.h"
#include "unistr.h"
#endif

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API TimeZone : public UObject {
public:
    enum EDisplayType {
        SHORT = 1,
        LONG,
        SHORT_GENERIC,
        LONG_GENERIC,
        SHORT_GMT,
        LONG_GMT,
        SHORT_COMMONLY_USED,
        GENERIC_LOCATION
    };

    virtual ~TimeZone() override;

    // ---- creation and the registry ----

    /** A system zone; else a custom zone; else a zero-offset zone "Etc/Unknown". */
    static TimeZone* createTimeZone(const UnicodeString& ID);
    /** The shared GMT zone (offset 0, ID "GMT"); never deleted by callers. */
    static const TimeZone* getGMT();
    /** The shared "Etc/Unknown" zone. */
    static const TimeZone& getUnknown();
    /** A clone of the default zone (read from the host on first use). */
    static TimeZone* createDefault();
    /** Replaces the default zone (null is ignored). */
    static void adoptDefault(TimeZone* zone);
    static void setDefault(const TimeZone& zone);

    static StringEnumeration* createTimeZoneIDEnumeration(USystemTimeZoneType zoneType, const char* region,
                                                          const int32_t* rawOffset, UErrorCode& ec);
    static StringEnumeration* createEnumeration();
    static StringEnumeration* createEnumeration(int32_t rawOffset);
    static StringEnumeration* createEnumeration(const char* country);

    /** Number of IDs equivalent to id (itself included); 0 when it has none or is no system zone. */
    static int32_t countEquivalentIDs(const UnicodeString& id);
    /** The index-th equivalent ID, or "" outside the range. */
    static const UnicodeString getEquivalentID(const UnicodeString& id, int32_t index);

    static UnicodeString& getCanonicalID(const UnicodeString& id, UnicodeString& canonicalID, UErrorCode& status);
    static UnicodeString& getCanonicalID(const UnicodeString& id, UnicodeString& canonicalID, UBool& isSystemID,
                                         UErrorCode& status);
    /** The region code of a system zone, under the C buffer rules. */
    static int32_t getRegion(const UnicodeString& id, char* region, int32_t capacity, UErrorCode& status);
    /** The zone data version ("2025b"), read once. */
    static const char* getTZDataVersion(UErrorCode& status);
    /** The normalised form of a custom ID ("GMT+05:00"), or "" when id is none. */
    static UnicodeString& getCustomID(const UnicodeString& id, UnicodeString& normalized, UErrorCode& status);

    // ---- the zone ----

    /** Same class and ID. */
    virtual UBool operator==(const TimeZone& that) const;
    UBool operator!=(const TimeZone& that) const { return !operator==(that); }

    /**
     * Raw + daylight offset of a local standard time given as fields (era 0 = BC, 1 = AD; month
     * 0-based; day of week 1..7; millis in day). Bad fields: U_ERR_ILLEGAL_ARGUMENT.
     */
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, UErrorCode& status) const = 0;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, UErrorCode& status) const = 0;
    /**
     * Raw and daylight offsets at an instant; with `local` the date is a local wall time (a
     * skipped time takes the offsets before the change, a repeated one those after it).
     */
    virtual void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                           UErrorCode& status) const;
    virtual void setRawOffset(int32_t offsetMillis) = 0;
    virtual int32_t getRawOffset() const = 0;
    virtual UBool useDaylightTime() const = 0;
    virtual UBool inDaylightTime(UDate date, UErrorCode& status) const = 0;
    /** Same raw offset and the same use of daylight time (subclasses compare more). */
    virtual UBool hasSameRules(const TimeZone& other) const;
    virtual TimeZone* clone() const = 0;
    /** 3600000 when the zone uses daylight time, else 0. */
    virtual int32_t getDSTSavings() const;

    UnicodeString& getID(UnicodeString& ID) const;
    void setID(const UnicodeString& ID);

    /** The zone's long standard name in the default locale. */
    UnicodeString& getDisplayName(UnicodeString& result) const;
    UnicodeString& getDisplayName(const Locale& locale, UnicodeString& result) const;
    UnicodeString& getDisplayName(UBool inDaylight, EDisplayType style, UnicodeString& result) const;
    UnicodeString& getDisplayName(UBool inDaylight, EDisplayType style, const Locale& locale,
                                  UnicodeString& result) const;

    // ---- internal, shared with the other zone classes ----

    /** Parses a custom ID: false when id is none; else the sign (+1/-1) and the fields. */
    static UBool parseCustomID(const UnicodeString& id, int32_t& sign, int32_t& hour, int32_t& minute,
                               int32_t& second);
    /** "GMT", or "GMT+hh:mm[:ss]". */
    static UnicodeString& formatCustomID(int32_t hour, int32_t min, int32_t sec, UBool negative,
                                         UnicodeString& id);
    /** A system zone, or null (also for "Etc/Unknown" built from the data). */
    static TimeZone* createSystemTimeZone(const UnicodeString& id, UErrorCode& status);
    /** The index of id in "Names", or -1. */
    static int32_t findID(const UnicodeString& id);
    /** The "Names" entry of id (null when it is no system zone). */
    static const UChar* findSystemID(const UnicodeString& id);
    /** The "Names" entry at an index (null outside). */
    static const UChar* getSystemID(int32_t index, int32_t* length = nullptr);
    /** "Regions" entry of a system zone (null when none). */
    static const UChar* getRegionOf(const UnicodeString& id, int32_t* length = nullptr);
    /** The integer a "Zones" entry holds when the ID is a link, else -1. */
    static int32_t getAliasIndex(const UnicodeString& id);

protected:
    TimeZone();
    explicit TimeZone(const UnicodeString& id);
    TimeZone(const TimeZone& source);
    TimeZone& operator=(const TimeZone& right);

    /** Opens "Rules"/ruleID of the zone data. */
    static UResourceBundle* loadRule(const UResourceBundle* top, const UnicodeString& ruleID,
                                     UResourceBundle* oldBundle, UErrorCode& status);

private:
    UnicodeString fID;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
