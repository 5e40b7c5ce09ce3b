// JapaneseCalendar: the Gregorian calendar with the imperial eras. The era table (the Gregorian
// start date of every era, oldest first) comes from the calendar data and is loaded once per
// process; a date belongs to the last era that starts on or before it, and its YEAR counts
// from 1 in the era's start year. Dates before the first era fall in era 0 with years <= 0.
#ifndef JAPANCAL_H
#define JAPANCAL_H

#include "gregocal.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API JapaneseCalendar : public GregorianCalendar {
public:
    JapaneseCalendar(const Locale& aLocale, UErrorCode& success);
    JapaneseCalendar(const JapaneseCalendar& source);
    JapaneseCalendar& operator=(const JapaneseCalendar& right);
    virtual ~JapaneseCalendar() override;
    virtual JapaneseCalendar* clone() const override;
    virtual const char* getType() const override;

    /** The index of the newest era (0 when the era data cannot be loaded). */
    static uint32_t getCurrentEra();
    /** Era e's Gregorian start (month 1-based); false when e is not an era. */
    static UBool getEraStart(int32_t era, int32_t& year, int32_t& month, int32_t& day);

    virtual int32_t getActualMaximum(UCalendarDateFields field, UErrorCode& status) const override;
    virtual int32_t internalGetEra() const override;

    /** No two-digit-year century: years are counted within eras. */
    virtual UBool haveDefaultCentury() const override;
    virtual UDate defaultCenturyStart() const override;
    virtual int32_t defaultCenturyStartYear() const override;

    ORV_DECLARE_RTTI

protected:
    virtual int32_t handleGetExtendedYear() override;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status) override;
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const override;
    virtual int32_t getDefaultMonthInYear(int32_t eyear) override;
    virtual int32_t getDefaultDayInMonth(int32_t eyear, int32_t month) override;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
