// ChineseCalendar: the lunisolar calendar of China. Months begin on the day (China standard
// time, UTC+8) of a new moon; the year of the winter solstice has 12 or 13 months between
// the months holding two solstices, and in a 13-month year the first month without a major
// solar term is the leap month (IS_LEAP_MONTH 1, repeating the previous month's number).
// ERA is the 60-year cycle (cycle 1 began in 2637 BC), YEAR the year within it (1-60).
// Astronomy comes from one shared CalendarAstronomer; solstices and new years are cached
// per Gregorian year.
#ifndef CHNSECAL_H
#define CHNSECAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API ChineseCalendar : public Calendar {
public:
    ChineseCalendar(const Locale& aLocale, UErrorCode& success);
    ChineseCalendar(const ChineseCalendar& other);
    ChineseCalendar& operator=(const ChineseCalendar& right);
    virtual ~ChineseCalendar() override;
    virtual ChineseCalendar* clone() const override;
    virtual const char* getType() const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;

    using Calendar::add;
    using Calendar::roll;
    /** MONTH moves by lunar months, leap months included; others as the engine. */
    virtual void add(UCalendarDateFields field, int32_t amount, UErrorCode& status) override;
    virtual void roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) override;

    virtual UBool haveDefaultCentury() const override;
    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    // Days below are days since 1970-01-01 in China standard time.

    /** The day of the winter solstice in December of a Gregorian year. */
    virtual int32_t winterSolstice(int32_t gyear) const;
    /** The day of the new moon after (or before) the start of a day. */
    virtual int32_t newMoonNear(double days, UBool after) const;
    /** Lunar months between two days, rounded. */
    virtual int32_t synodicMonthsBetween(int32_t day1, int32_t day2) const;
    /** The major solar term (1-12) in force at the start of a day. */
    virtual int32_t majorSolarTerm(int32_t days) const;
    /** True when the month that starts on a new moon holds no major solar term. */
    virtual UBool hasNoMajorSolarTerm(int32_t newMoon) const;
    /** True when a month without a major term starts in newMoon1..newMoon2. */
    virtual UBool isLeapMonthBetween(int32_t newMoon1, int32_t newMoon2) const;
    /** Sets MONTH and IS_LEAP_MONTH (and with setAllFields the year and day fields). */
    virtual void computeChineseFields(int32_t days, int32_t gyear, int32_t gmonth, UBool setAllFields);
    /** The day of the Chinese new year in a Gregorian year. */
    virtual int32_t newYear(int32_t gyear) const;
    /** Moves to day `dom` of the month `delta` months from the month starting on newMoon. */
    virtual void offsetMonth(int32_t newMoon, int32_t dom, int32_t delta);

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const override;
    virtual int32_t handleGetMonthLength(int32_t extendedYear, int32_t month) const override;
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
    virtual const UFieldResolutionTable* getFieldResolutionTable() const override;

private:
    static const UFieldResolutionTable kChineseDatePrecedence[];
    UBool isLeapYear;  // the current Chinese year has 13 months
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
