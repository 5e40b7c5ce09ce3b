// DateTimeRule: when in a year an annual zone rule takes effect -- a day rule (a fixed day of
// the month, the n-th weekday, or the first weekday on or after / last on or before a day)
// and a time of day read in wall, standard or UTC time. A plain value; nothing is validated.
#ifndef DTRULE_H
#define DTRULE_H

#include "cmemory.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API DateTimeRule : public UObject {
public:
    enum DateRuleType {
        DOM = 0,          // a fixed day of the month
        DOW,              // the n-th weekday of the month (n < 0 counts from the end)
        DOW_GEQ_DOM,      // the first weekday on or after a day of the month
        DOW_LEQ_DOM       // the last weekday on or before a day of the month
    };
    enum TimeRuleType {
        WALL_TIME = 0,    // local wall time in force before the rule starts
        STANDARD_TIME,    // local standard time
        UTC_TIME          // UTC
    };

    /** DOM rule. */
    DateTimeRule(int32_t month, int32_t dayOfMonth, int32_t millisInDay, TimeRuleType timeType);
    /** DOW rule. */
    DateTimeRule(int32_t month, int32_t weekInMonth, int32_t dayOfWeek, int32_t millisInDay,
                 TimeRuleType timeType);
    /** DOW_GEQ_DOM (after) or DOW_LEQ_DOM rule. */
    DateTimeRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, UBool after, int32_t millisInDay,
                 TimeRuleType timeType);
    DateTimeRule(const DateTimeRule& source);
    virtual ~DateTimeRule() override;
    DateTimeRule* clone() const;
    DateTimeRule& operator=(const DateTimeRule& right);
    virtual UBool operator==(const DateTimeRule& that) const;
    UBool operator!=(const DateTimeRule& that) const { return !operator==(that); }

    DateRuleType getDateRuleType() const { return fDateRuleType; }
    TimeRuleType getTimeRuleType() const { return fTimeRuleType; }
    int32_t getRuleMonth() const { return fMonth; }
    int32_t getRuleDayOfMonth() const { return fDayOfMonth; }
    int32_t getRuleDayOfWeek() const { return fDayOfWeek; }
    int32_t getRuleWeekInMonth() const { return fWeekInMonth; }
    int32_t getRuleMillisInDay() const { return fMillisInDay; }

    ORV_DECLARE_RTTI

private:
    int32_t fMonth;
    int32_t fDayOfMonth;
    int32_t fDayOfWeek;
    int32_t fWeekInMonth;
    int32_t fMillisInDay;
    DateRuleType fDateRuleType;
    TimeRuleType fTimeRuleType;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
