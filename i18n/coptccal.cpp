// CopticCalendar; see coptccal.h.
#include "coptccal.h"

#include "calcentury.h"

// Maps Julian day numbers to Coptic dates and back on top of the month arithmetic it shares
// through the base class. handleGetExtendedYear folds era and year into one continuous count, and
// handleComputeFields splits that count again.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(CopticCalendar)

namespace {
const int32_t kCopticEpoch = 1824665;
CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) { return new CopticCalendar(Locale("@calendar=coptic"), status); }
}  // namespace

CopticCalendar::CopticCalendar(const Locale& aLocale, UErrorCode& success) : CECalendar(aLocale, success) {}

CopticCalendar::CopticCalendar(const CopticCalendar& other) : CECalendar(other) {}

CopticCalendar::~CopticCalendar() {}

CopticCalendar* CopticCalendar::clone() const { return new CopticCalendar(*this); }

const char* CopticCalendar::getType() const { return "coptic"; }

int32_t CopticCalendar::getJDEpochOffset() const { return kCopticEpoch; }

int32_t CopticCalendar::handleGetExtendedYear() {
    // The more recently set field wins, and a tie goes to the extended year, which defaults to 1.
    if (fStamp[UCAL_EXTENDED_YEAR] >= fStamp[UCAL_YEAR]) return internalGet(UCAL_EXTENDED_YEAR, 1);
    if (fStamp[UCAL_ERA] != kUnset && internalGet(UCAL_ERA) == BCE) {
        // Year 1 of era 0 is extended year 0, and year 5 is -4. The 64-bit subtraction keeps a
        // year of INT32_MIN from overflowing before the clamp.
        const int64_t year = 1 - (int64_t)internalGet(UCAL_YEAR, 1);
        return year > INT32_MAX ? INT32_MAX : (int32_t)year;
    }
    return internalGet(UCAL_YEAR, 1);
}

void CopticCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    int32_t eyear, month, day;
    jdToCE(julianDay, kCopticEpoch, eyear, month, day);
    internalSet(UCAL_EXTENDED_YEAR, eyear);
    if (eyear > 0) {
        internalSet(UCAL_ERA, CE);
        internalSet(UCAL_YEAR, eyear);
    } else {
        internalSet(UCAL_ERA, BCE);
        internalSet(UCAL_YEAR, 1 - eyear);
    }
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DATE, day);
    // The month is zero-based and the months before it have 30 days each, so month 2, day 5 is day
    // 65.
    internalSet(UCAL_DAY_OF_YEAR, 30 * month + day);
}

UDate CopticCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t CopticCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
