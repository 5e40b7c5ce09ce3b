// GregorianCalendar: the hybrid calendar of the engine -- Julian rules before a cutover
// instant, Gregorian rules from it on (default 1582-10-15, Julian day 2299161, so October 4,
// 1582 is followed by October 15). Moving the cutover to the earliest instant gives a purely
// Gregorian calendar, to the latest a purely Julian one.
//
// Month starts are computed with the Julian formula plus the Gregorian shift of the year; two
// working flags (is Gregorian, invert Gregorian) let a Julian-day computation that straddles
// the cutover be redone under the other rules.
#ifndef GREGOCAL_H
#define GREGOCAL_H

#include "calendar.h"
#include "gregoimp.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API GregorianCalendar : public Calendar {
public:
    enum EEras { BC, AD };

    GregorianCalendar(UErrorCode& success);
    GregorianCalendar(TimeZone* zoneToAdopt, UErrorCode& success);
    GregorianCalendar(const TimeZone& zone, UErrorCode& success);
    GregorianCalendar(const Locale& aLocale, UErrorCode& success);
    GregorianCalendar(TimeZone* zoneToAdopt, const Locale& aLocale, UErrorCode& success);
    GregorianCalendar(const TimeZone& zone, const Locale& aLocale, UErrorCode& success);
    /** Default zone and locale; ERA AD and the given fields are set, the time is left to them. */
    GregorianCalendar(int32_t year, int32_t month, int32_t date, UErrorCode& success);
    GregorianCalendar(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute, UErrorCode& success);
    GregorianCalendar(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute, int32_t second,
                      UErrorCode& success);
    GregorianCalendar(const GregorianCalendar& source);
    GregorianCalendar& operator=(const GregorianCalendar& right);
    virtual ~GregorianCalendar() override;
    virtual GregorianCalendar* clone() const override;

    void setGregorianChange(UDate date, UErrorCode& success);
    UDate getGregorianChange() const { return fGregorianCutover; }
    /** Julian rule before the cutover year, Gregorian from it on. */
    UBool isLeapYear(int32_t year) const;
    virtual UBool isEquivalentTo(const Calendar& other) const override;
    using Calendar::roll;
    virtual void roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) override;
    virtual int32_t getActualMinimum(UCalendarDateFields field, UErrorCode& status) const override;
    virtual int32_t getActualMaximum(UCalendarDateFields field, UErrorCode& status) const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;
    virtual const char* getType() const override;

    virtual UBool haveDefaultCentury() const override;
    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    virtual int32_t internalGetEra() const;
    virtual int32_t monthLength(int32_t month) const;
    virtual int32_t monthLength(int32_t month, int32_t year) const;
    /** Days since 1970-01-01 in local time. */
    virtual double getEpochDay(UErrorCode& status);

    static double julianDayToMillis(int32_t julian) {
        return ((double)julian - kEpochStartAsJulianDay) * kOneDay;
    }
    static int32_t millisToJulianDay(UDate millis) {
        return (int32_t)(kEpochStartAsJulianDay + floorDays(millis));
    }
    /** The Julian day before January 1 of a year under the chosen rules, and its leap flag. */
    static int32_t computeJulianDayOfYear(UBool isGregorian, int32_t year, UBool& isLeap);

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const override;
    virtual int32_t handleGetMonthLength(int32_t extendedYear, int32_t month) const override;
    virtual int32_t handleGetYearLength(int32_t eyear) const override;
    virtual int32_t handleGetExtendedYear() override;
    virtual int32_t handleComputeJulianDay(UCalendarDateFields bestField) override;
    virtual int32_t handleGetExtendedYearFromWeekFields(int32_t yearWoy, int32_t woy) override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;

private:
    static double floorDays(double millis);
    void initDefaultCutover();
    void setTimeToNow(UErrorCode& status);

    UDate fGregorianCutover;
    int32_t fCutoverJulianDay;
    UDate fNormalizedGregorianCutover;
    int32_t fGregorianCutoverYear;
    UBool fIsGregorian;
    UBool fInvertGregorian;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
