// HebrewCalendar; see hebrwcal.h.
//
// Time is counted in parts (1/1080 hour, 25,920 a day) from the molad of year 1. A year's
// start is the day of its molad Tishri, postponed by a day when that falls on Sunday,
// Wednesday or Friday, or by the two rules that keep year lengths within 353-355 and
// 383-385 days (which take the molad's own weekday, so the postponements never add up). Large month offsets (lenient input) move 19-year cycles (235 months) at once
// so that no loop runs longer than one cycle.
#include "hebrwcal.h"

#include "astro.h"
#include "calcentury.h"
#include "gregoimp.h"
#include "putil.h"
#include "ucln_in.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(HebrewCalendar)

namespace {

const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 0, 0},                                      // ERA
    {-5000000, -5000000, 5000000, 5000000},            // YEAR
    {0, 0, 12, 12},                                    // MONTH
    {1, 1, 51, 56},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 29, 30},                                    // DATE
    {1, 1, 353, 385},                                  // DAY_OF_YEAR
    {-1, -1, -1, -1},                                  // DAY_OF_WEEK
    {-1, -1, 5, 5},                                    // DAY_OF_WEEK_IN_MONTH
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

// Month lengths by year type (deficient, regular, complete).
const int8_t kMonthLength[13][3] = {
    {30, 30, 30}, {29, 29, 30}, {29, 30, 30}, {29, 29, 29}, {30, 30, 30}, {30, 30, 30}, {29, 29, 29},
    {30, 30, 30}, {29, 29, 29}, {30, 30, 30}, {29, 29, 29}, {30, 30, 30}, {29, 29, 29},
};

// Days before each month (and, at 13, the year length): [month][common 0..2, leap 3..5].
const int16_t kDaysBefore[14][6] = {
    {0, 0, 0, 0, 0, 0},             {30, 30, 30, 30, 30, 30},       {59, 59, 60, 59, 59, 60},
    {88, 89, 90, 88, 89, 90},       {117, 118, 119, 117, 118, 119}, {147, 148, 149, 147, 148, 149},
    {147, 148, 149, 177, 178, 179}, {176, 177, 178, 206, 207, 208}, {206, 207, 208, 236, 237, 238},
    {235, 236, 237, 265, 266, 267}, {265, 266, 267, 295, 296, 297}, {294, 295, 296, 324, 325, 326},
    {324, 325, 326, 354, 355, 356}, {353, 354, 355, 383, 384, 385},
};

const int32_t kEpochJulianDay = 347997;  // the day before 1 Tishri 1
const int64_t kDayParts = 25920;
const int64_t kMonthParts = 13753;  // a mean month beyond 29 days, in parts
const int64_t kBaharad = 12084;     // the molad of year 1 (day 2, 5 h 204 parts)
const int32_t kCycleMonths = 235;   // months in 19 years

CalendarCache* gYearStartCache = nullptr;

UBool calendar_hebrew_cleanup() {
    CalendarCache::release(&gYearStartCache);
    return TRUE;
}

CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) { return new HebrewCalendar(Locale("@calendar=hebrew"), status); }

int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t floorMod(int64_t n, int64_t d) { return n - floorDiv(n, d) * d; }
int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

int32_t monthsInYear(int64_t year) { return HebrewCalendar::isLeapYear(clampToInt32(year)) ? 13 : 12; }

/** Moves month (lenient: any value) into 0..12, carrying years by their month counts. */
void normalizeMonth(int64_t& year, int64_t& month) {
    if (month > 12 + kCycleMonths) {
        const int64_t cycles = (month - 13) / kCycleMonths;
        month -= cycles * kCycleMonths;
        year += cycles * 19;
    } else if (month < -kCycleMonths) {
        const int64_t cycles = (-month) / kCycleMonths;
        month += cycles * kCycleMonths;
        year -= cycles * 19;
    }
    while (month < 0) month += monthsInYear(--year);
    while (month > 12) month -= monthsInYear(year++);
}

}  // namespace

UBool HebrewCalendar::isLeapYear(int32_t year) { return floorMod(12 * (int64_t)year + 17, 19) >= 12; }

int32_t HebrewCalendar::startOfYear(int32_t year, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    // A field computation asks for the same few years several times: a small per-thread memo
    // in front of the shared cache saves its lock. Its values never go stale.
    struct Memo {
        int32_t year;
        int32_t day;
        UBool valid;
    };
    static thread_local Memo memo[8];
    Memo& slot = memo[(uint32_t)year % 8];
    if (slot.valid && slot.year == year) return slot.day;
    int32_t day = CalendarCache::get(&gYearStartCache, year, status);
    if (day != 0) {
        slot = Memo{year, day, TRUE};
        return day;
    }
    const int64_t months = floorDiv(235 * (int64_t)year - 234, 19);
    const int64_t parts = months * kMonthParts + kBaharad;
    int64_t d = months * 29 + floorDiv(parts, kDayParts);
    const int64_t frac = floorMod(parts, kDayParts);
    // The weekday of the molad (0 = Monday, counting days from noon). The two postponements
    // for year length look at the molad's own day: a molad on Sunday moved to Monday by the
    // weekday rule is not postponed again.
    const int64_t wd = floorMod(d, 7);
    if (wd == 1 && frac >= 16405 && !isLeapYear(year)) {
        d += 2;  // a common year would reach 356 days
    } else if (wd == 0 && frac > 23269 && isLeapYear(year - 1)) {
        d += 1;  // the leap year before would shrink to 382 days
    } else if (wd == 2 || wd == 4 || wd == 6) {
        d += 1;  // the new year never falls on Sunday, Wednesday or Friday
    }
    day = clampToInt32(d);
    ucln_i18n_registerCleanup(UCLN_I18N_HEBREW_CALENDAR, calendar_hebrew_cleanup);
    CalendarCache::put(&gYearStartCache, year, day, status);
    slot = Memo{year, day, TRUE};
    return day;
}

int32_t HebrewCalendar::yearType(int32_t year) {
    UErrorCode status = U_OK;
    int32_t length = startOfYear(clampToInt32((int64_t)year + 1), status) - startOfYear(year, status);
    if (length > 380) length -= 30;
    switch (length) {
        case 353:
            return 0;
        case 355:
            return 2;
        default:
            return 1;
    }
}

HebrewCalendar::HebrewCalendar(const Locale& aLocale, UErrorCode& success)
    : Calendar(TimeZone::createDefault(), aLocale, success) {
    setTimeInMillis(getNow(), success);
}

HebrewCalendar::HebrewCalendar(const HebrewCalendar& other) : Calendar(other) {}

HebrewCalendar& HebrewCalendar::operator=(const HebrewCalendar& right) {
    Calendar::operator=(right);
    return *this;
}

HebrewCalendar::~HebrewCalendar() {}

HebrewCalendar* HebrewCalendar::clone() const { return new HebrewCalendar(*this); }

const char* HebrewCalendar::getType() const { return "hebrew"; }

int32_t HebrewCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

int32_t HebrewCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool /*useMonth*/) const {
    int64_t year = eyear, m = month;
    normalizeMonth(year, m);
    const int32_t y = clampToInt32(year);
    UErrorCode status = U_OK;
    int64_t day = startOfYear(y, status);
    if (m != 0) day += kDaysBefore[m][yearType(y) + (isLeapYear(y) ? 3 : 0)];
    return clampToInt32(day + kEpochJulianDay);
}

int32_t HebrewCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    int64_t year = extendedYear, m = month;
    normalizeMonth(year, m);
    return kMonthLength[m][yearType(clampToInt32(year))];
}

int32_t HebrewCalendar::handleGetYearLength(int32_t extendedYear) const {
    UErrorCode status = U_OK;
    return startOfYear(clampToInt32((int64_t)extendedYear + 1), status) - startOfYear(extendedYear, status);
}

int32_t HebrewCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_YEAR] > fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_YEAR, 1);
    return internalGet(UCAL_EXTENDED_YEAR, 1);
}

void HebrewCalendar::handleComputeFields(int32_t julianDay, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    const int64_t d = (int64_t)julianDay - kEpochJulianDay;
    // Estimate from the mean month length, then step back to the year that holds the day.
    const double monthsElapsed = (double)d * (double)kDayParts / 765433.0;  // 765433 parts a mean month
    int64_t year = (int64_t)uprv_floor((19.0 * monthsElapsed + 234.0) / 235.0) + 1;
    int64_t yearStart = startOfYear(clampToInt32(year), status);
    while (U_SUCCESS(status) && d - yearStart < 1) {
        --year;
        yearStart = startOfYear(clampToInt32(year), status);
    }
    if (U_FAILURE(status)) return;
    const int32_t y = clampToInt32(year);
    const int32_t dayOfYear = (int32_t)(d - yearStart);
    const int32_t column = yearType(y) + (isLeapYear(y) ? 3 : 0);
    int32_t month = 0;
    while (month < 12 && dayOfYear > kDaysBefore[month + 1][column]) ++month;
    if (dayOfYear <= kDaysBefore[month][column] || dayOfYear > kDaysBefore[month + 1][column]) {
        status = U_ERR_ILLEGAL_ARGUMENT;  // beyond the last month: the year estimate was wrong
        return;
    }
    internalSet(UCAL_ERA, 0);
    internalSet(UCAL_YEAR, y);
    internalSet(UCAL_EXTENDED_YEAR, y);
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DATE, dayOfYear - kDaysBefore[month][column]);
    internalSet(UCAL_DAY_OF_YEAR, dayOfYear);
}

void HebrewCalendar::validateField(UCalendarDateFields field, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (field == UCAL_MONTH && internalGet(UCAL_MONTH) == ADAR_1 && !isLeapYear(handleGetExtendedYear())) {
        status = U_ERR_ILLEGAL_ARGUMENT;  // a common year has no Adar I
        return;
    }
    Calendar::validateField(field, status);
}

void HebrewCalendar::add(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (field != UCAL_MONTH || amount == 0) {
        Calendar::add(field, amount, status);
        return;
    }
    const int32_t month = get(UCAL_MONTH, status);
    int64_t year = get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status)) return;
    int64_t m = (int64_t)month + amount;
    if (amount > 0) {
        UBool crossing = month < ADAR_1;
        for (;;) {
            if (crossing && m >= ADAR_1 && !isLeapYear(clampToInt32(year))) ++m;
            if (m <= ELUL) break;
            m -= ELUL + 1;
            ++year;
            crossing = TRUE;
            if (m > 300) {  // whole 19-year cycles of real months at once
                const int64_t cycles = (m - 300) / kCycleMonths + 1;
                m -= cycles * kCycleMonths;
                year += 19 * cycles;
            }
        }
    } else {
        UBool crossing = month > ADAR_1;
        for (;;) {
            if (crossing && m <= ADAR_1 && !isLeapYear(clampToInt32(year))) --m;
            if (m >= 0) break;
            m += ELUL + 1;
            --year;
            crossing = TRUE;
            if (m < -300) {
                const int64_t cycles = (-300 - m) / kCycleMonths + 1;
                m += cycles * kCycleMonths;
                year -= 19 * cycles;
            }
        }
    }
    set(UCAL_MONTH, (int32_t)m);
    set(UCAL_YEAR, clampToInt32(year));
    pinField(UCAL_DATE, status);
}

void HebrewCalendar::roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (field != UCAL_MONTH || amount == 0) {
        Calendar::roll(field, amount, status);
        return;
    }
    const int32_t month = get(UCAL_MONTH, status);
    const int32_t year = get(UCAL_EXTENDED_YEAR, status);
    if (U_FAILURE(status)) return;
    // Within the year's real months: a common year counts 12, without Adar I.
    const UBool leap = isLeapYear(year);
    const int32_t count = leap ? 13 : 12;
    const int32_t index = leap || month < ADAR_1 ? month : month - 1;
    const int32_t newIndex = (int32_t)floorMod((int64_t)index + amount, count);
    const int32_t newMonth = leap || newIndex < ADAR_1 ? newIndex : newIndex + 1;
    set(UCAL_MONTH, newMonth);
    pinField(UCAL_DATE, status);
}

UBool HebrewCalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    const_cast<HebrewCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool HebrewCalendar::haveDefaultCentury() const { return TRUE; }
UDate HebrewCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t HebrewCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
