// BuddhistCalendar: the Gregorian calendar (cutover included) with one era and years counted
// from 543 BC, so Gregorian 2012 is Buddhist 2555.
#ifndef BUDDHCAL_H
#define BUDDHCAL_H

#include "gregocal.h"

#ifdef __cplusplus
// Adjusts GregorianCalendar through its hooks: the conversions between fields and extended year,
// the limits of the era and the default century are replaced, while month and day arithmetic stays
// inherited.
ORV_NAMESPACE_BEGIN

class ORV_I18N_API BuddhistCalendar : public GregorianCalendar {
public:
    // The one era, value 0: handleComputeFields stores it and handleGetLimit reports it as each
    // limit of UCAL_ERA.
    enum EEras { BE };

    BuddhistCalendar(const Locale& aLocale, UErrorCode& success);
    BuddhistCalendar(const BuddhistCalendar& source);
    BuddhistCalendar& operator=(const BuddhistCalendar& right);
    virtual ~BuddhistCalendar() override;
    virtual BuddhistCalendar* clone() const override;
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
