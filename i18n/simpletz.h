// SimpleTimeZone: a fixed raw offset and at most one annual daylight-saving rule (a start and
// an end, each a month, a day rule, a time of day and the clock it is read in).
//
// Rule arguments use one encoding for the day (D) and day of week (W): W = 0 means D is a day
// of the month; W > 0 means the D-th weekday W of the month (negative D counts from the end);
// W < 0 with D > 0 means the first weekday -W on or after day D, and with D < 0 the last weekday
// -W on or before day -D. The field forms of getOffset do no allocation and no calendar work,
// so the calendar engine can call them on its hot path. The transition rules (an initial rule
// and two annual rules) are built on first use and discarded by every setter.
#ifndef SIMPLETZ_H
#define SIMPLETZ_H

#include "basictz.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API SimpleTimeZone : public BasicTimeZone {
public:
    enum TimeMode { WALL_TIME = 0, STANDARD_TIME, UTC_TIME };

    /** A fixed offset: no daylight time. */
    SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID);
    SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                   int8_t savingsStartDayOfWeekInMonth, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                   int8_t savingsEndMonth, int8_t savingsEndDayOfWeekInMonth, int8_t savingsEndDayOfWeek,
                   int32_t savingsEndTime, UErrorCode& status);
    SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                   int8_t savingsStartDayOfWeekInMonth, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                   int8_t savingsEndMonth, int8_t savingsEndDayOfWeekInMonth, int8_t savingsEndDayOfWeek,
                   int32_t savingsEndTime, int32_t savingsDST, UErrorCode& status);
    SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                   int8_t savingsStartDayOfWeekInMonth, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                   TimeMode savingsStartTimeMode, int8_t savingsEndMonth, int8_t savingsEndDayOfWeekInMonth,
                   int8_t savingsEndDayOfWeek, int32_t savingsEndTime, TimeMode savingsEndTimeMode,
                   int32_t savingsDST, UErrorCode& status);
    SimpleTimeZone(const SimpleTimeZone& source);
    SimpleTimeZone& operator=(const SimpleTimeZone& right);
    virtual ~SimpleTimeZone() override;
    virtual SimpleTimeZone* clone() const override;
    virtual UBool operator==(const TimeZone& that) const override;

    void setStartYear(int32_t year);
    void setStartRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time, TimeMode mode,
                      UErrorCode& status);
    void setStartRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time, UErrorCode& status);
    void setStartRule(int32_t month, int32_t dayOfMonth, int32_t time, TimeMode mode, UErrorCode& status);
    void setStartRule(int32_t month, int32_t dayOfMonth, int32_t time, UErrorCode& status);
    void setStartRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, TimeMode mode,
                      UBool after, UErrorCode& status);
    void setStartRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, UBool after,
                      UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time, TimeMode mode,
                    UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time, UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfMonth, int32_t time, TimeMode mode, UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfMonth, int32_t time, UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, TimeMode mode, UBool after,
                    UErrorCode& status);
    void setEndRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, UBool after,
                    UErrorCode& status);

    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, UErrorCode& status) const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    virtual void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                           UErrorCode& ec) const override;
    /** The field form with the previous month's length given too. */
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, int32_t prevMonthLength,
                              UErrorCode& status) const;
    virtual void getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                    int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const override;

    virtual int32_t getRawOffset() const override;
    virtual void setRawOffset(int32_t offsetMillis) override;
    /** savingsDST <= 0 is U_ERR_ILLEGAL_ARGUMENT and keeps the old value. */
    void setDSTSavings(int32_t millisSavedDuringDST, UErrorCode& status);
    virtual int32_t getDSTSavings() const override;
    virtual UBool useDaylightTime() const override;
    virtual UBool inDaylightTime(UDate date, UErrorCode& status) const override;
    virtual UBool hasSameRules(const TimeZone& other) const override;

    virtual UBool getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual UBool getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual int32_t countTransitionRules(UErrorCode& status) const override;
    virtual void getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                  int32_t& trscount, UErrorCode& status) const override;

    ORV_DECLARE_RTTI

    /** Decoded rule modes. */
    enum EMode { DOM_MODE = 1, DOW_IN_MONTH_MODE, DOW_GE_DOM_MODE, DOW_LE_DOM_MODE };

private:
    void construct(int32_t rawOffsetGMT, int8_t startMonth, int8_t startDay, int8_t startDayOfWeek,
                   int32_t startTime, TimeMode startTimeMode, int8_t endMonth, int8_t endDay, int8_t endDayOfWeek,
                   int32_t endTime, TimeMode endTimeMode, int32_t dstSavings, UErrorCode& status);
    void decodeRules(UErrorCode& status);
    void decodeStartRule(UErrorCode& status);
    void decodeEndRule(UErrorCode& status);
    static int32_t compareToRule(int8_t month, int8_t monthLen, int8_t prevMonthLen, int8_t dayOfMonth,
                                 int8_t dayOfWeek, int32_t millis, int32_t millisDelta, EMode ruleMode,
                                 int8_t ruleMonth, int8_t ruleDayOfWeek, int8_t ruleDay, int32_t ruleMillis);
    void initTransitionRules(UErrorCode& status) const;
    void clearTransitionRules();
    void deleteTransitionRules();

    int8_t startMonth, startDay, startDayOfWeek;
    int8_t endMonth, endDay, endDayOfWeek;
    int32_t startTime, endTime;
    int32_t startYear;
    int32_t rawOffset;
    int32_t dstSavings;
    TimeMode startTimeMode, endTimeMode;
    EMode startMode, endMode;
    UBool useDaylight;

    mutable UBool transitionRulesInitialized;
    mutable InitialTimeZoneRule* initialRule;
    mutable TimeZoneTransition* firstTransition;
    mutable AnnualTimeZoneRule* stdRule;
    mutable AnnualTimeZoneRule* dstRule;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
