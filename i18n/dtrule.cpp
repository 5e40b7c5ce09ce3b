// DateTimeRule; see dtrule.h.
#include "dtrule.h"

// Builds, copies and compares a rule held as five integers and two type tags. Each field
// constructor sets the date rule type and zeroes the day or week fields that type has no use for,
// so rules built by the same constructor from the same arguments compare equal field by field.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(DateTimeRule)

DateTimeRule::DateTimeRule(int32_t month, int32_t dayOfMonth, int32_t millisInDay, TimeRuleType timeType)
    : fMonth(month), fDayOfMonth(dayOfMonth), fDayOfWeek(0), fWeekInMonth(0), fMillisInDay(millisInDay),
      fDateRuleType(DOM), fTimeRuleType(timeType) {}

DateTimeRule::DateTimeRule(int32_t month, int32_t weekInMonth, int32_t dayOfWeek, int32_t millisInDay,
                           TimeRuleType timeType)
    : fMonth(month), fDayOfMonth(0), fDayOfWeek(dayOfWeek), fWeekInMonth(weekInMonth), fMillisInDay(millisInDay),
      fDateRuleType(DOW), fTimeRuleType(timeType) {}

// Example: dayOfMonth 8 with after true selects the weekday falling on the 8th to the 14th, which
// is the second one of the month.
DateTimeRule::DateTimeRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, UBool after, int32_t millisInDay,
                           TimeRuleType timeType)
    : fMonth(month), fDayOfMonth(dayOfMonth), fDayOfWeek(dayOfWeek), fWeekInMonth(0), fMillisInDay(millisInDay),
      fDateRuleType(after ? DOW_GEQ_DOM : DOW_LEQ_DOM), fTimeRuleType(timeType) {}

DateTimeRule::DateTimeRule(const DateTimeRule& source) = default;

DateTimeRule::~DateTimeRule() {}

DateTimeRule* DateTimeRule::clone() const { return new DateTimeRule(*this); }

DateTimeRule& DateTimeRule::operator=(const DateTimeRule& right) {
    if (this != &right) {
        fMonth = right.fMonth;
        fDayOfMonth = right.fDayOfMonth;
        fDayOfWeek = right.fDayOfWeek;
        fWeekInMonth = right.fWeekInMonth;
        fMillisInDay = right.fMillisInDay;
        fDateRuleType = right.fDateRuleType;
        fTimeRuleType = right.fTimeRuleType;
    }
    return *this;
}

// Compares the stored fields, not the dates they lead to: a second Sunday given as week 2 differs
// from the same day given as the first Sunday on or after the 8th. Objects of different classes
// are unequal too.
UBool DateTimeRule::operator==(const DateTimeRule& that) const {
    return this == &that ||
           (getDynamicClassID() == that.getDynamicClassID() && fMonth == that.fMonth &&
            fDayOfMonth == that.fDayOfMonth && fDayOfWeek == that.fDayOfWeek && fWeekInMonth == that.fWeekInMonth &&
            fMillisInDay == that.fMillisInDay && fDateRuleType == that.fDateRuleType &&
            fTimeRuleType == that.fTimeRuleType);
}

ORV_NAMESPACE_END
