// TaiwanCalendar ("roc"): the Gregorian calendar with years counted from 1912, era 1 (Minguo)
// from 1912 on and era 0 (before Minguo) counting back from 1911 as year 1.
#ifndef TAIWNCAL_H
#define TAIWNCAL_H

#include "gregocal.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API TaiwanCalendar : public GregorianCalendar {
public:
    enum EEras { BEFORE_MINGUO = 0, MINGUO };

    TaiwanCalendar(const Locale& aLocale, UErrorCode& success);
    TaiwanCalendar(const TaiwanCalendar& source);
    TaiwanCalendar& operator=(const TaiwanCalendar& right);
    virtual ~TaiwanCalendar() override;
    virtual TaiwanCalendar* clone() const override;
    virtual const char* getType() const override;

    virtual UBool haveDefaultCentury() const override;
    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
