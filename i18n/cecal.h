// CECalendar: the shared arithmetic of the Coptic and Ethiopic calendars -- thirteen months,
// twelve of 30 days and a last one of 5 days (6 every fourth year), in 4-year cycles of 1461
// days counted from an epoch given by the subclass.
#ifndef CECAL_H
#define CECAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CECalendar : public Calendar {
public:
    virtual UBool inDaylightTime(UErrorCode& status) const override;
    virtual UBool haveDefaultCentury() const override;

    /** The Julian day of (year, month 0-based, day) from an epoch; months beyond 0..12 carry. */
    static int32_t ceToJD(int32_t year, int32_t month, int32_t day, int32_t jdEpochOffset);
    /** The inverse of ceToJD. */
    static void jdToCE(int32_t julianDay, int32_t jdEpochOffset, int32_t& year, int32_t& month, int32_t& day);

protected:
    CECalendar(const Locale& aLocale, UErrorCode& success);
    CECalendar(const CECalendar& other);
    CECalendar& operator=(const CECalendar& right);
    virtual ~CECalendar() override;

    virtual int32_t handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const override;
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t handleGetMonthLength(int32_t extendedYear, int32_t month) const override;
    virtual int32_t handleGetYearLength(int32_t extendedYear) const override;

    /** The Julian day of the epoch (the day before day 1 of year 0's first month, less a year). */
    virtual int32_t getJDEpochOffset() const = 0;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
