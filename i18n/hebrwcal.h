// HebrewCalendar: the lunisolar calendar of the molad (mean conjunction) with the four
// postponement rules. Leap years (7 in each 19-year cycle) add Adar I; months are numbered 0
// (Tishri) to 12 (Elul) in every year, and a common year simply has no month 5 (Adar I):
// its day count is zero there, add and roll of MONTH skip it, and strict mode rejects it.
// Year starts are cached process-wide.
#ifndef HEBRWCAL_H
#define HEBRWCAL_H

#include "calendar.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API HebrewCalendar : public Calendar {
public:
    enum EMonths { TISHRI, HESHVAN, KISLEV, TEVET, SHEVAT, ADAR_1, ADAR, NISAN, IYAR, SIVAN, TAMUZ, AV, ELUL };

    HebrewCalendar(const Locale& aLocale, UErrorCode& success);
    HebrewCalendar(const HebrewCalendar& other);
    HebrewCalendar& operator=(const HebrewCalendar& right);
    virtual ~HebrewCalendar() override;
    virtual HebrewCalendar* clone() const override;
    virtual const char* getType() const override;
    virtual UBool inDaylightTime(UErrorCode& status) const override;

    using Calendar::add;
    using Calendar::roll;
    /** MONTH moves by real months, skipping Adar I in common years; others as the engine. */
    virtual void add(UCalendarDateFields field, int32_t amount, UErrorCode& status) override;
    virtual void roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) override;

    static UBool isLeapYear(int32_t year);
    /** Days from the epoch (the day before 1 Tishri 1) to the day before 1 Tishri of `year`. */
    static int32_t startOfYear(int32_t year, UErrorCode& status);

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
    virtual void validateField(UCalendarDateFields field, UErrorCode& status) override;

private:
    /** 0 deficient, 1 regular, 2 complete. */
    static int32_t yearType(int32_t year);
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
