// IslamicCalendar: the Hijri lunar calendar in two variants. The civil one ("islamic-civil")
// is arithmetic: months alternate 30 and 29 days and 11 years of each 30 add a day to the
// last month. The astronomical one ("islamic") starts each month on the first day whose moon
// age is positive, by CalendarAstronomer; those month starts are cached process-wide. The
// epoch is 16 July 622 (Julian), Julian day 1,948,440.
#ifndef ISLAMCAL_H
#define ISLAMCAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API IslamicCalendar : public Calendar {
public:
    enum ECivil { ASTRONOMICAL = 0, CIVIL = 1 };
    enum EMonths { MUHARRAM, SAFAR, RABI_1, RABI_2, JUMADA_1, JUMADA_2, RAJAB, SHABAN, RAMADAN, SHAWWAL, DHU_AL_QIDAH, DHU_AL_HIJJAH };

    IslamicCalendar(const Locale& aLocale, UErrorCode& success, ECivil beCivil = CIVIL);
    IslamicCalendar(const IslamicCalendar& other);
    IslamicCalendar& operator=(const IslamicCalendar& right);
    virtual ~IslamicCalendar() override;
    virtual IslamicCalendar* clone() const override;
    virtual const char* getType() const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;

    /** Switches the variant, keeping the instant. */
    void setCivil(ECivil beCivil, UErrorCode& status);
    UBool isCivil() const { return fCivil == CIVIL; }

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

private:
    /** Days from the epoch to the first day of a year (as 0). */
    int32_t yearStart(int32_t year, UErrorCode& status) const;
    /** Days from the epoch to the first day of a month (0-based, may overflow the year). */
    int32_t monthStart(int32_t year, int32_t month, UErrorCode& status) const;
    /** Astronomical: the first day of month `month` counted from the epoch (cached). */
    static int32_t trueMonthStart(int32_t month, UErrorCode& status);
    /** The moon age in degrees (-180, 180] at an instant, by the shared astronomer. */
    static double moonAge(UDate time, UErrorCode& status);

    ECivil fCivil;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
