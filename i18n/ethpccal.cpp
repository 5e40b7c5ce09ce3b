// EthiopicCalendar; see ethpccal.h.
#include "ethpccal.h"

#include "calcentury.h"

// Converts between Julian days and Ethiopic fields, on top of the shared CECalendar arithmetic.
// The extended year counts from the Amete Mihret era in both modes; fEraType only decides how the
// era and year fields are read and written. The two directions must therefore apply the same
// 5500-year shift.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(EthiopicCalendar)

namespace {
const int32_t kEthiopicEpoch = 1723856;
const int32_t kAmeteMihretDelta = 5500;  // Amete Alem year of Amete Mihret year 0
// Shared by all instances whatever their era mode, so the cached start year needs adjusting on the
// way out.
CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

Calendar* makeForCentury(UErrorCode& status) {
    return new EthiopicCalendar(Locale("@calendar=ethiopic"), status);
}
}  // namespace

EthiopicCalendar::EthiopicCalendar(const Locale& aLocale, UErrorCode& success, EEraType type)
    : CECalendar(aLocale, success), fEraType(type) {}

EthiopicCalendar::EthiopicCalendar(const EthiopicCalendar& other) : CECalendar(other), fEraType(other.fEraType) {}

EthiopicCalendar& EthiopicCalendar::operator=(const EthiopicCalendar& right) {
    CECalendar::operator=(right);
    fEraType = right.fEraType;
    return *this;
}

EthiopicCalendar::~EthiopicCalendar() {}

EthiopicCalendar* EthiopicCalendar::clone() const { return new EthiopicCalendar(*this); }

const char* EthiopicCalendar::getType() const {
    return isAmeteAlemEra() ? "ethiopic-amete-alem" : "ethiopic";
}

void EthiopicCalendar::setAmeteAlemEra(UBool onOff) { fEraType = onOff ? AMETE_ALEM_ERA : AMETE_MIHRET_ERA; }

int32_t EthiopicCalendar::getJDEpochOffset() const { return kEthiopicEpoch; }

int32_t EthiopicCalendar::handleGetExtendedYear() {
    // A tie goes to the extended year, which also covers the case where neither field has been set
    // and the default of 1 applies.
    if (fStamp[UCAL_EXTENDED_YEAR] >= fStamp[UCAL_YEAR]) return internalGet(UCAL_EXTENDED_YEAR, 1);
    // 64 bits: lenient years may lie anywhere in int32.
    if (isAmeteAlemEra()) return clampToInt32((int64_t)internalGet(UCAL_YEAR, 1 + kAmeteMihretDelta) - kAmeteMihretDelta);
    // With an explicit era other than Amete Mihret the year counts from Amete Alem: 5501 gives
    // extended year 1, and 5500 gives 0.
    if (fStamp[UCAL_ERA] != kUnset && internalGet(UCAL_ERA) != AMETE_MIHRET) {
        return clampToInt32((int64_t)internalGet(UCAL_YEAR, 1) - kAmeteMihretDelta);
    }
    return internalGet(UCAL_YEAR, 1);
}

void EthiopicCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    int32_t eyear, month, day;
    jdToCE(julianDay, kEthiopicEpoch, eyear, month, day);
    int32_t era, year;
    // Years before Amete Mihret 1 are expressed in Amete Alem even in the default mode, so
    // extended year 0 becomes year 5500.
    if (isAmeteAlemEra() || eyear <= 0) {
        era = AMETE_ALEM;
        year = eyear + kAmeteMihretDelta;
    } else {
        era = AMETE_MIHRET;
        year = eyear;
    }
    internalSet(UCAL_EXTENDED_YEAR, eyear);
    internalSet(UCAL_ERA, era);
    internalSet(UCAL_YEAR, year);
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DATE, day);
    // Months are zero-based and the preceding ones have 30 days each, so day 5 of month 12 is day
    // 365.
    internalSet(UCAL_DAY_OF_YEAR, 30 * month + day);
}

int32_t EthiopicCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    // In this mode handleComputeFields produces a single era, so every kind of limit is the same.
    if (isAmeteAlemEra() && field == UCAL_ERA) return 0;
    return CECalendar::handleGetLimit(field, limitType);
}

UDate EthiopicCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }

int32_t EthiopicCalendar::defaultCenturyStartYear() const {
    const int32_t year = calendarCenturyStartYear(gCentury, makeForCentury);
    // Shifts the cached year into the numbering this mode uses for its year field: 1900 would
    // become 7400.
    return isAmeteAlemEra() ? year + kAmeteMihretDelta : year;
}

ORV_NAMESPACE_END
