// IndianCalendar: the Indian national (Saka) calendar. Years run 78 behind the Gregorian ones
// and begin on 1 Chaitra, March 22 (March 21 in Gregorian leap years, when Chaitra has 31
// days); months 1-5 have 31 days, 6-11 have 30. One era.
#ifndef INDIANCAL_H
#define INDIANCAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API IndianCalendar : public Calendar {
public:
    enum EMonths { CHAITRA, VAISAKHA, JYAISTHA, ASADHA, SRAVANA, BHADRA, ASVINA, KARTIKA, AGRAHAYANA, PAUSA, MAGHA, PHALGUNA };

    IndianCalendar(const Locale& aLocale, UErrorCode& success);
    IndianCalendar(const IndianCalendar& other);
    IndianCalendar& operator=(const IndianCalendar& right);
    virtual ~IndianCalendar() override;
    virtual IndianCalendar* clone() const override;
    virtual const char* getType() const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;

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
