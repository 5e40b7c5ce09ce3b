// CopticCalendar: the Alexandrian calendar of the Coptic church, years of the Martyrs (era 1,
// from 29 August 284 Julian); years before it count back from 1 in era 0.
#ifndef COPTCCAL_H
#define COPTCCAL_H

#include "cecal.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API CopticCalendar : public CECalendar {
public:
    enum EEras { BCE = 0, CE };
    enum EMonths { TOUT, BABA, HATOR, KIAHK, TOBA, AMSHIR, BARAMHAT, BARAMOUDA, BASHANS, PAONA, EPEP, MESRA, NASIE };

    CopticCalendar(const Locale& aLocale, UErrorCode& success);
    CopticCalendar(const CopticCalendar& other);
    virtual ~CopticCalendar() override;
    virtual CopticCalendar* clone() const override;
    virtual const char* getType() const override;

    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
    virtual int32_t getJDEpochOffset() const override;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
