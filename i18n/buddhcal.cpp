// BuddhistCalendar; see buddhcal.h.
#include "buddhcal.h"

#include "calcentury.h"

// Converts between Buddhist years and the extended year, leaving months, days and the cutover to
// GregorianCalendar. Towards fields, the base class runs first and era and year are then
// rewritten; towards time, handleGetExtendedYear undoes the shift. Instances share one default
// century, gCentury.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(BuddhistCalendar)

namespace {
const int32_t kBuddhistEraStart = -543;  // Gregorian extended year of Buddhist year 0
const int32_t kGregorianEpoch = 1970;
CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) {
    return new BuddhistCalendar(Locale("@calendar=buddhist"), status);
}
}  // namespace

BuddhistCalendar::BuddhistCalendar(const Locale& aLocale, UErrorCode& success)
    : GregorianCalendar(aLocale, success) {}

BuddhistCalendar::BuddhistCalendar(const BuddhistCalendar& source) : GregorianCalendar(source) {}

BuddhistCalendar& BuddhistCalendar::operator=(const BuddhistCalendar& right) {
    GregorianCalendar::operator=(right);
    return *this;
}

BuddhistCalendar::~BuddhistCalendar() {}

BuddhistCalendar* BuddhistCalendar::clone() const { return new BuddhistCalendar(*this); }

const char* BuddhistCalendar::getType() const { return "buddhist"; }

// Reads whichever year field was set last; on equal stamps the extended year wins.
int32_t BuddhistCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_YEAR] > fStamp[UCAL_EXTENDED_YEAR]) {
        // 2555 gives 2012. The sum needs 64 bits because a lenient year near INT32_MIN would leave
        // int32; an unset year counts as 2513, that is 1970.
        const int64_t year = (int64_t)internalGet(UCAL_YEAR, kGregorianEpoch - kBuddhistEraStart) + kBuddhistEraStart;
        return year < INT32_MIN ? INT32_MIN : (int32_t)year;
    }
    return internalGet(UCAL_EXTENDED_YEAR, kGregorianEpoch);
}

void BuddhistCalendar::handleComputeFields(int32_t julianDay, UErrorCode& status) {
    GregorianCalendar::handleComputeFields(julianDay, status);
    internalSet(UCAL_ERA, 0);
    // The base class call must come first, as it supplies the extended year: 2012 + 543 = 2555.
    internalSet(UCAL_YEAR, internalGet(UCAL_EXTENDED_YEAR) - kBuddhistEraStart);
}

int32_t BuddhistCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    if (field == UCAL_ERA) return BE;
    return GregorianCalendar::handleGetLimit(field, limitType);
}

UBool BuddhistCalendar::haveDefaultCentury() const { return TRUE; }
UDate BuddhistCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t BuddhistCalendar::defaultCenturyStartYear() const {
    return calendarCenturyStartYear(gCentury, makeForCentury);
}

ORV_NAMESPACE_END
