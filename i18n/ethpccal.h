// EthiopicCalendar: the Ethiopian calendar in two era systems. Amete Mihret (era 1, the
// default) counts from 27 August 8 (Julian), with earlier years in Amete Alem (era 0);
// in Amete Alem mode every date is in era 0, 5500 years ahead.
#ifndef ETHPCCAL_H
#define ETHPCCAL_H

#include "cecal.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API EthiopicCalendar : public CECalendar {
public:
    enum EEraType { AMETE_MIHRET_ERA = 0, AMETE_ALEM_ERA = 1 };
    enum EEras { AMETE_ALEM = 0, AMETE_MIHRET };
    enum EMonths { MESKEREM, TEKEMT, HEDAR, TAHSAS, TER, YEKATIT, MEGABIT, MIAZIA, GENBOT, SENE, HAMLE, NEHASSE, PAGUMEN };

    EthiopicCalendar(const Locale& aLocale, UErrorCode& success, EEraType type = AMETE_MIHRET_ERA);
    EthiopicCalendar(const EthiopicCalendar& other);
    EthiopicCalendar& operator=(const EthiopicCalendar& right);
    virtual ~EthiopicCalendar() override;
    virtual EthiopicCalendar* clone() const override;
    virtual const char* getType() const override;

    void setAmeteAlemEra(UBool onOff);
    UBool isAmeteAlemEra() const { return fEraType == AMETE_ALEM_ERA; }

    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t getJDEpochOffset() const override;

private:
    EEraType fEraType;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
