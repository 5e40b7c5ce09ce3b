// PersianCalendar: the solar Hijri calendar by the arithmetic of the 2820-year cycle (683 leap
// years spread in sub-cycles of 128, 29, 33 and 37 years). Months 0-5 have 31 days, 6-10 have
// 30 and month 11 has 29 (30 in a leap year). One era.
#ifndef PERSNCAL_H
#define PERSNCAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API PersianCalendar : public Calendar {
public:
    enum EMonths { FARVARDIN, ORDIBEHESHT, KHORDAD, TIR, MORDAD, SHAHRIVAR, MEHR, ABAN, AZAR, DEI, BAHMAN, ESFAND };

    PersianCalendar(const Locale& aLocale, UErrorCode& success);
    PersianCalendar(const PersianCalendar& other);
    PersianCalendar& operator=(const PersianCalendar& right);
    virtual ~PersianCalendar() override;
    virtual PersianCalendar* clone() const override;
    virtual const char* getType() const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;

    /** A leap year (366 days) under the cycle arithmetic. */
    static UBool isLeapYear(int32_t year);

    virtual UBool haveDefaultCentury() const override;
    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const override;
    virtual int32_t handleGetMonthLength(int32_t extendedYear, int32_t month) const override;
    virtual int32_t handleGetYearLength(int32_t extendedYear) const override;
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
