// TaiwanCalendar; see taiwncal.h.
#include "taiwncal.h"

#include "calcentury.h"

// Converts between Gregorian and Minguo years and leaves the rest of the date arithmetic to
// GregorianCalendar. handleGetExtendedYear turns the set era and year into a Gregorian year, and
// handleComputeFields does the reverse, both by way of the offset 1911. The default century is
// held in gCentury, which TaiwanCalendar objects share.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(TaiwanCalendar)

namespace {
const int32_t kMinguoOffset = 1911;  // Gregorian year of Minguo year 0
const int32_t kGregorianEpoch = 1970;
CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

Calendar* makeForCentury(UErrorCode& status) { return new TaiwanCalendar(Locale("@calendar=roc"), status); }
}  // namespace

TaiwanCalendar::TaiwanCalendar(const Locale& aLocale, UErrorCode& success) : GregorianCalendar(aLocale, success) {}

TaiwanCalendar::TaiwanCalendar(const TaiwanCalendar& source) : GregorianCalendar(source) {}

TaiwanCalendar& TaiwanCalendar::operator=(const TaiwanCalendar& right) {
    GregorianCalendar::operator=(right);
    return *this;
}

TaiwanCalendar::~TaiwanCalendar() {}

TaiwanCalendar* TaiwanCalendar::clone() const { return new TaiwanCalendar(*this); }

const char* TaiwanCalendar::getType() const { return "roc"; }

// Equal stamps also choose the extended year, so with neither field set the result is 1970.
// Otherwise a missing era means Minguo: year 113 gives 2024, while year 2 before Minguo gives 1 -
// 2 + 1911 = 1910.
int32_t TaiwanCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_YEAR] <= fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_EXTENDED_YEAR, kGregorianEpoch);
    // 64 bits: lenient years may lie anywhere in int32.
    const int64_t year = internalGet(UCAL_YEAR, 1);
    if (fStamp[UCAL_ERA] == kUnset) return clampToInt32(year + kMinguoOffset);
    switch (internalGet(UCAL_ERA)) {
        case MINGUO:
            return clampToInt32(year + kMinguoOffset);
        case BEFORE_MINGUO:
            return clampToInt32(1 - year + kMinguoOffset);
        default:
            return kGregorianEpoch;
    }
}

void TaiwanCalendar::handleComputeFields(int32_t julianDay, UErrorCode& status) {
    GregorianCalendar::handleComputeFields(julianDay, status);
    // Relies on the extended year that the base class has just set. 1912 gives y = 1, Minguo 1;
    // 1911 gives y = 0, stored as year 1 before Minguo, so there is no year 0.
    const int32_t y = internalGet(UCAL_EXTENDED_YEAR) - kMinguoOffset;
    if (y > 0) {
        internalSet(UCAL_ERA, MINGUO);
        internalSet(UCAL_YEAR, y);
    } else {
        internalSet(UCAL_ERA, BEFORE_MINGUO);
        internalSet(UCAL_YEAR, 1 - y);
    }
}

int32_t TaiwanCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    if (field == UCAL_ERA) {
        return limitType <= LIMIT_GREATEST_MINIMUM ? BEFORE_MINGUO : MINGUO;
    }
    return GregorianCalendar::handleGetLimit(field, limitType);
}

UBool TaiwanCalendar::haveDefaultCentury() const { return TRUE; }
UDate TaiwanCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t TaiwanCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
