// PersianCalendar; see persncal.h.
//
// The cycle arithmetic counts days from a fixed origin 2345 years before year 1. Both
// directions divide the outer 2820-year cycle with floor division, so years before that
// origin convert as consistently as later ones; inside the cycle every quantity is
// non-negative.
#include "persncal.h"

#include "calcentury.h"
#include "gregoimp.h"

// Converts between Persian calendar fields and Julian days with integer arithmetic. dayCount turns
// a year, month and day into a running day number, which handleComputeMonthStart shifts to a
// Julian day; handleComputeFields is the inverse and peels off the same blocks of years in the
// same order. The two must agree on the block sizes, so a constant cannot change in one without
// the other. Leap years are not tabulated: isLeapYear compares two new-year day counts, and month
// and year lengths follow from it.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(PersianCalendar)

namespace {

// Rows follow the field order and columns the limit type, since handleGetLimit indexes both
// directly; a moved row would give one field the limits of another.
const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 0, 0},                                      // ERA
    {-5000000, -5000000, 5000000, 5000000},            // YEAR
    {0, 0, 11, 11},                                    // MONTH
    {1, 1, 52, 53},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 29, 31},                                    // DATE
    {1, 1, 365, 366},                                  // DAY_OF_YEAR
    {-1, -1, -1, -1},                                  // DAY_OF_WEEK
    {1, 1, 5, 5},                                      // DAY_OF_WEEK_IN_MONTH
    {-1, -1, -1, -1},                                  // AM_PM
    {-1, -1, -1, -1},                                  // HOUR
    {-1, -1, -1, -1},                                  // HOUR_OF_DAY
    {-1, -1, -1, -1},                                  // MINUTE
    {-1, -1, -1, -1},                                  // SECOND
    {-1, -1, -1, -1},                                  // MILLISECOND
    {-1, -1, -1, -1},                                  // ZONE_OFFSET
    {-1, -1, -1, -1},                                  // DST_OFFSET
    {-5000000, -5000000, 5000000, 5000000},            // YEAR_WOY
    {-1, -1, -1, -1},                                  // DOW_LOCAL
    {-5000000, -5000000, 5000000, 5000000},            // EXTENDED_YEAR
    {-1, -1, -1, -1},                                  // JULIAN_DAY
    {-1, -1, -1, -1},                                  // MILLISECONDS_IN_DAY
    {-1, -1, -1, -1},                                  // IS_LEAP_MONTH
};

const int8_t kMonthLength[2][12] = {{31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 29},
                                    {31, 31, 31, 31, 31, 31, 30, 30, 30, 30, 30, 30}};
const int16_t kDaysBefore[12] = {0, 31, 62, 93, 124, 155, 186, 216, 246, 276, 306, 336};

const int32_t kCycleDays = 1029983;  // days in 2820 years
const int32_t kCycleYears = 2820;
const int32_t kOriginOffset = 2345;
const int32_t kDayCountToJulian = 1947954;

CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) {
    return new PersianCalendar(Locale("@calendar=persian"), status);
}

// Rounds towards minus infinity where plain division rounds towards zero: floorDiv(-1, 2820) is
// -((1 + 2819) / 2820) = -1, which keeps the year within the cycle in 0..2819.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }

/** The day count of (y, m 1-based, d) of the cycle arithmetic. */
int64_t dayCount(int64_t y, int32_t m, int32_t d) {
    // For day 1 of year 1400, y is 3745: one whole cycle and c = 925, which is 7 blocks of 128
    // years plus e = 29. The days add up to 1029983 + 327257 + 10592, and the result is 511340.
    y += kOriginOffset;
    const int64_t cycles = floorDiv(y, kCycleYears);
    const int64_t c = y - cycles * kCycleYears;  // year within the 2820-year cycle
    int64_t e = c % 128;
    int64_t j = cycles * kCycleDays + (c / 128) * 46751;
    // The last four years of the cycle open no block of their own; they lengthen the previous one
    // to 132 years, so its last part has 37 years instead of 33.
    if (c >= 2816) {
        e += 128;
        j -= 46751;
    }
    if (e > 28) {
        e -= 29;
        j += 10592;
    }
    if (e > 65) {
        e -= 66;
        j += 24106;
    } else if (e > 32) {
        j += (e / 33) * 12053;
        e %= 33;
    }
    if (e > 4) {
        e -= 5;
        j += 1826;
    } else if (e == 4) {
        e = 0;
        j += 1460;
    }
    j += (e / 4) * 1461 + (e % 4) * 365;
    if (m > 1) j += kDaysBefore[m - 1];
    return d + j - 856493;
}

int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

// Month 12 of 1400 becomes month 0 of 1401, and month -1 becomes month 11 of 1399.
void normalizeMonth(int64_t& year, int32_t& month) {
    if (month < 0 || month > 11) {
        const int32_t years = ClockMath::floorDivide(month, 12);
        year += years;
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
}

}  // namespace

PersianCalendar::PersianCalendar(const Locale& aLocale, UErrorCode& success)
    : Calendar(TimeZone::createDefault(), aLocale, success) {
    setTimeInMillis(getNow(), success);
}

PersianCalendar::PersianCalendar(const PersianCalendar& other) : Calendar(other) {}

PersianCalendar& PersianCalendar::operator=(const PersianCalendar& right) {
    Calendar::operator=(right);
    return *this;
}

PersianCalendar::~PersianCalendar() {}

PersianCalendar* PersianCalendar::clone() const { return new PersianCalendar(*this); }

const char* PersianCalendar::getType() const { return "persian"; }

UBool PersianCalendar::isLeapYear(int32_t year) { return dayCount((int64_t)year + 1, 1, 1) - dayCount(year, 1, 1) == 366; }

int32_t PersianCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

int32_t PersianCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const {
    int64_t year = eyear;
    normalizeMonth(year, month);
    // The result is the day before the first of the month, so that adding the day of the month
    // gives its Julian day: the year 1400 gives 511340 + 1947954 = 2459294, and its day 1 is
    // 2459295.
    return clampToInt32(dayCount(year, useMonth ? month + 1 : 1, 1) + kDayCountToJulian);
}

int32_t PersianCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    int64_t year = extendedYear;
    normalizeMonth(year, month);
    return kMonthLength[isLeapYear(clampToInt32(year)) ? 1 : 0][month];
}

int32_t PersianCalendar::handleGetYearLength(int32_t extendedYear) const { return isLeapYear(extendedYear) ? 366 : 365; }

int32_t PersianCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_YEAR] > fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_YEAR, 1);
    return internalGet(UCAL_EXTENDED_YEAR, 1);
}

void PersianCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    // n counts days from 1, so a remainder of 0 means the last day of the block before; the tests
    // on e and f below rely on that. Julian day 2459295 gives n = 1367833, r = 337850 and c =
    // 10593, which ends as day 1 of 1400.
    const int64_t n = (int64_t)julianDay - 1091462;
    const int64_t cycles = floorDiv(n, kCycleDays);
    const int64_t r = n - cycles * kCycleDays;
    int64_t c = r % 46751;
    int64_t y = cycles * kCycleYears + (r / 46751) * 128;
    if (r > 1028521) {
        c += 46751;
        y -= 128;
    }
    if (c > 10591) {
        c -= 10592;
        y += 29;
    }
    if (c > 24105) {
        c -= 24106;
        y += 66;
    }
    if (c > 12052) {
        c -= 12053;
        y += 33;
    }
    if (c > 1825) {
        c -= 1826;
        y += 5;
    } else if (c > 1095) {
        // Without this shift day 1461, the first of the fifth year, would leave e = 0 and read as
        // day 366 of the fourth. With it c is 366, so e / 365 = 1 and f = 1.
        c -= 1095;
        y += 3;
    }
    const int64_t e = c % 1461, f = e % 365;
    y += (c / 1461) * 4 + (e == 0 ? -1 : e / 365 - (f == 0 ? 1 : 0));
    const int32_t dayOfYear = e == 0 ? 366 : f == 0 ? 365 : (int32_t)f;
    const int32_t year = clampToInt32(y - kOriginOffset);
    const int8_t* lengths = kMonthLength[isLeapYear(year) ? 1 : 0];
    int32_t month = 0, date = dayOfYear;
    while (month < 11 && lengths[month] < date) {
        date -= lengths[month];
        ++month;
    }
    internalSet(UCAL_ERA, 0);
    internalSet(UCAL_YEAR, year);
    internalSet(UCAL_EXTENDED_YEAR, year);
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DATE, date);
    internalSet(UCAL_DAY_OF_YEAR, date + kDaysBefore[month]);
}

UBool PersianCalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    // The offset is a computed field, so pending fields are brought up to date first; that changes
    // the state of this const object.
    const_cast<PersianCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool PersianCalendar::haveDefaultCentury() const { return TRUE; }
UDate PersianCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t PersianCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
