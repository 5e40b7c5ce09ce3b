// OlsonTimeZone: a zone of the compiled zone data "zoneinfo64".
//
// The transition lists, offset types and type map are views into the bundle (which stays loaded
// until u_cleanup); only the final rule (a SimpleTimeZone for the years from finalYear on) is
// owned. Offsets at an instant walk the transitions from the end backwards: present-day dates
// meet the final zone before any walk. The rule objects that getNextTransition and
// getTimeZoneRules report are built on first use, once per object and without a lock, so a
// zone shared between threads is shared for offset queries only.
#ifndef OLSONTZ_H
#define OLSONTZ_H

#include "basictz.h"
#include "simpletz.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API OlsonTimeZone : public BasicTimeZone {
public:
    /**
     * Builds from the top of the zone data and the zone's table (either null: an empty zone with
     * U_ERR_ILLEGAL_ARGUMENT). Malformed data is U_ERR_INVALID_FORMAT and also leaves the zone
     * empty: no transitions, offset 0.
     */
    OlsonTimeZone(const UResourceBundle* top, const UResourceBundle* res, const UnicodeString& tzid,
                  UErrorCode& ec);
    OlsonTimeZone(const OlsonTimeZone& other);
    virtual ~OlsonTimeZone() override;
    OlsonTimeZone& operator=(const OlsonTimeZone& other);
    virtual UBool operator==(const TimeZone& other) const override;
    virtual OlsonTimeZone* clone() const override;

    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, UErrorCode& ec) const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, UErrorCode& ec) const override;
    virtual void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                           UErrorCode& ec) const override;
    virtual void getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                    int32_t& rawOffset, int32_t& dstOffset, UErrorCode& ec) const override;
    /** Does nothing: the data fixes the offsets. */
    virtual void setRawOffset(int32_t offsetMillis) override;
    virtual int32_t getRawOffset() const override;
    virtual UBool useDaylightTime() const override;
    virtual UBool inDaylightTime(UDate date, UErrorCode& ec) const override;
    virtual int32_t getDSTSavings() const override;
    virtual UBool hasSameRules(const TimeZone& other) const override;

    virtual UBool getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual UBool getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual int32_t countTransitionRules(UErrorCode& status) const override;
    virtual void getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                  int32_t& trscount, UErrorCode& status) const override;

    /** The canonical ID (null when the data has none for this ID). */
    const UChar* getCanonicalID() const { return canonicalID; }

    ORV_DECLARE_RTTI

private:
    void constructEmpty();
    void clearTransitionRules();
    void deleteTransitionRules();
    void checkTransitionRules(UErrorCode& status) const;
    void initTransitionRules(UErrorCode& status);
    void getHistoricalOffset(UDate date, UBool local, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                             int32_t& rawoff, int32_t& dstoff) const;
    int16_t transitionCount() const { return transitionCountPre32 + transitionCount32 + transitionCountPost32; }
    double transitionTimeInSeconds(int16_t transIdx) const;
    double transitionTime(int16_t transIdx) const { return transitionTimeInSeconds(transIdx) * 1000.0; }
    int32_t zoneOffsetAt(int16_t transIdx) const;
    int32_t rawOffsetAt(int16_t transIdx) const;
    int32_t dstOffsetAt(int16_t transIdx) const;
    int32_t initialRawOffset() const { return typeOffsets[0]; }
    int32_t initialDstOffset() const { return typeOffsets[1]; }

    int16_t transitionCountPre32;
    int16_t transitionCount32;
    int16_t transitionCountPost32;
    const int32_t* transitionTimesPre32;
    const int32_t* transitionTimes32;
    const int32_t* transitionTimesPost32;
    int16_t typeCount;
    const int32_t* typeOffsets;  // (raw, dst) in seconds, typeCount pairs
    const uint8_t* typeMapData;
    SimpleTimeZone* finalZone;
    double finalStartMillis;
    int32_t finalStartYear;
    const UChar* canonicalID;

    // Built on first transition query.
    InitialTimeZoneRule* initialRule;
    TimeZoneTransition* firstTZTransition;
    int16_t firstTZTransitionIdx;
    TimeZoneTransition* firstFinalTZTransition;
    TimeArrayTimeZoneRule** historicRules;
    int16_t historicRuleCount;
    SimpleTimeZone* finalZoneWithStartYear;
    UBool transitionRulesInitialized;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
