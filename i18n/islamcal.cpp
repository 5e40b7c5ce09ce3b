// IslamicCalendar; see islamcal.h.
//
// The astronomical variant shares one CalendarAstronomer (static storage, so it cannot fail
// to be created) under its own mutex and caches the true month starts (keyed by months since
// the epoch) in a CalendarCache, freed by the Islamic clean-up slot.
#include "islamcal.h"

#include <math.h>

#include "astro.h"
#include "calcentury.h"
#include "gregoimp.h"
#include "putil.h"
#include "ucln_in.h"
#include "umutex.h"

// Serves two calendars from one class: the civil one by arithmetic on a 30-year cycle, the other
// by searching for new moons. Both count days from 1 Muharram 1 as day 0, and kCivilEpoch links
// that count to Julian days. yearStart and monthStart choose the variant; the astronomical route
// leads to trueMonthStart, which tries a per-thread memo, then the shared cache, then moonAge.
// Month starts do not depend on the calendar object, so instances and threads can share them;
// gAstroMutex guards the astronomer, not the cache.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(IslamicCalendar)

namespace {

const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 0, 0},                                      // ERA
    {1, 1, 5000000, 5000000},                          // YEAR
    {0, 0, 11, 11},                                    // MONTH
    {1, 1, 50, 51},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 29, 31},                                    // DATE
    {1, 1, 354, 355},                                  // DAY_OF_YEAR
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
    {1, 1, 5000000, 5000000},                          // YEAR_WOY
    {-1, -1, -1, -1},                                  // DOW_LOCAL
    {1, 1, 5000000, 5000000},                          // EXTENDED_YEAR
    {-1, -1, -1, -1},                                  // JULIAN_DAY
    {-1, -1, -1, -1},                                  // MILLISECONDS_IN_DAY
    {-1, -1, -1, -1},                                  // IS_LEAP_MONTH
};

// Must name the same day as kHijraMillis, which is 492148 days before 1970-01-01 (Julian day
// 2440588): 2440588 - 492148 = 1948440.
const int32_t kCivilEpoch = 1948440;          // Julian day of 1 Muharram 1
const double kHijraMillis = -42521587200000.0;  // 1 Muharram 1, 00:00 UTC
const double kSynodic = CalendarAstronomer::SYNODIC_MONTH;

UMutex gAstroMutex;
CalendarAstronomer* gAstro = nullptr;
CalendarCache* gMonthCache = nullptr;

// After this, the next moonAge call points gAstro at its static object again and registers the
// clean-up anew. The per-thread memos stay, which is harmless because a month's start does not
// change.
UBool calendar_islamic_cleanup() {
    {
        Mutex lock(&gAstroMutex);
        gAstro = nullptr;  // static storage: nothing to free
    }
    CalendarCache::release(&gMonthCache);
    return TRUE;
}

CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) {
    return new IslamicCalendar(Locale("@calendar=islamic-civil"), status, IslamicCalendar::CIVIL);
}

// Rounds down for negative n, given d > 0: floorDiv(-1, 12) is -1, where plain division gives 0.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

// Eleven years in thirty are leap: year 2 gives 36 % 30 = 6 and is leap, year 1 gives 25 and is
// not. Correcting negative remainders continues the cycle before year 1.
UBool civilLeapYear(int64_t year) {
    int64_t r = (14 + 11 * year) % 30;
    if (r < 0) r += 30;
    return r < 11;
}

// The second term counts the leap days before the year: year 2 starts at 354 + 0, year 3 at 708 +
// 1 = 709.
int64_t civilYearStart(int64_t year) { return 354 * (year - 1) + floorDiv(3 + 11 * year, 30); }

// Rounding up gives months of 30 and 29 days in turn: 0, 30, 59, 89. The leap day ends the year
// and moves no start, so month must be 0 to 11; 12 would give 354 even in a leap year.
int64_t civilMonthStart(int64_t year, int32_t month) {
    return civilYearStart(year) + (int64_t)uprv_ceil(29.5 * month);
}

}  // namespace

IslamicCalendar::IslamicCalendar(const Locale& aLocale, UErrorCode& success, ECivil beCivil)
    : Calendar(TimeZone::createDefault(), aLocale, success), fCivil(beCivil) {
    setTimeInMillis(getNow(), success);
}

IslamicCalendar::IslamicCalendar(const IslamicCalendar& other) : Calendar(other), fCivil(other.fCivil) {}

IslamicCalendar& IslamicCalendar::operator=(const IslamicCalendar& right) {
    Calendar::operator=(right);
    fCivil = right.fCivil;
    return *this;
}

IslamicCalendar::~IslamicCalendar() {}

IslamicCalendar* IslamicCalendar::clone() const { return new IslamicCalendar(*this); }

const char* IslamicCalendar::getType() const { return fCivil == CIVIL ? "islamic-civil" : "islamic"; }

void IslamicCalendar::setCivil(ECivil beCivil, UErrorCode& status) {
    if (U_FAILURE(status) || fCivil == beCivil) return;
    // Read before the switch, because the time may still have to be computed from fields set under
    // the old rules. Those fields are then cleared and the same instant is set under the new
    // rules.
    const UDate m = getTimeInMillis(status);
    fCivil = beCivil;
    clear();
    setTimeInMillis(m, status);
}

int32_t IslamicCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

double IslamicCalendar::moonAge(UDate time, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    Mutex lock(&gAstroMutex);
    if (gAstro == nullptr) {
        // Static storage: the moon age never fails for want of memory.
        static CalendarAstronomer storage;
        gAstro = &storage;
        ucln_i18n_registerCleanup(UCLN_I18N_ISLAMIC_CALENDAR, calendar_islamic_cleanup);
    }
    // Setting the time and reading the age must stay under one lock, since all threads share the
    // object.
    gAstro->setTime(time);
    double age = gAstro->getMoonAge() * 180 / CalendarAstronomer::PI;
    // Makes the angle negative before a new moon and positive after it: 350 degrees becomes -10.
    // The month search steps on this sign.
    if (age > 180) age -= 360;
    return age;
}

int32_t IslamicCalendar::trueMonthStart(int32_t month, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    // A field computation asks for the same few months several times: a small per-thread memo
    // in front of the shared cache saves its lock. Its values never go stale.
    struct Memo {
        int32_t month;
        int32_t start;
        UBool valid;
    };
    static thread_local Memo memo[16];
    // The cast gives negative months a valid slot, -1 going to 15. With 16 slots, the 13 month
    // starts that bound a year do not push each other out.
    Memo& slot = memo[(uint32_t)month % 16];
    // Without valid, a zeroed slot would pass for month 0 with start 0.
    if (slot.valid && slot.month == month) return slot.start;
    int32_t start = CalendarCache::get(&gMonthCache, month, status);
    if (start != 0) {
        slot = Memo{month, start, TRUE};
        return start;
    }
    // From the mean new moon, step by days to the first day on which the moon's age is
    // positive; a day or two of steps at most.
    UDate origin = kHijraMillis + uprv_floor(month * kSynodic) * kOneDay;
    double age = moonAge(origin, status);
    if (U_FAILURE(status)) return 0;
    if (age >= 0) {
        do {
            origin -= kOneDay;
            age = moonAge(origin, status);
        } while (U_SUCCESS(status) && age >= 0);
    } else {
        do {
            origin += kOneDay;
            age = moonAge(origin, status);
        } while (U_SUCCESS(status) && age < 0);
    }
    if (U_FAILURE(status)) return 0;
    start = clampToInt32((int64_t)uprv_floor((origin - kHijraMillis) / kOneDay) + 1);
    ucln_i18n_registerCleanup(UCLN_I18N_ISLAMIC_CALENDAR, calendar_islamic_cleanup);
    CalendarCache::put(&gMonthCache, month, start, status);
    slot = Memo{month, start, TRUE};
    return start;
}

int32_t IslamicCalendar::yearStart(int32_t year, UErrorCode& status) const {
    if (fCivil == CIVIL) return clampToInt32(civilYearStart(year));
    return trueMonthStart(clampToInt32(12 * ((int64_t)year - 1)), status);
}

int32_t IslamicCalendar::monthStart(int32_t year, int32_t month, UErrorCode& status) const {
    if (fCivil == CIVIL) return clampToInt32(civilMonthStart(year, month));
    return trueMonthStart(clampToInt32(12 * ((int64_t)year - 1) + month), status);
}

int32_t IslamicCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool /*useMonth*/) const {
    if (month < 0 || month > 11) {
        const int32_t years = ClockMath::floorDivide(month, 12);
        eyear = clampToInt32((int64_t)eyear + years);
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
    UErrorCode status = U_OK;
    // The result is the day before the month's first: month 0 of civil year 1 gives 0 + 1948440 -
    // 1 = 1948439.
    return clampToInt32((int64_t)monthStart(eyear, month, status) + kCivilEpoch - 1);
}

int32_t IslamicCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    if (month < 0 || month > 11) {
        const int32_t years = ClockMath::floorDivide(month, 12);
        extendedYear = clampToInt32((int64_t)extendedYear + years);
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
    if (fCivil == CIVIL) {
        // Counted from 0, even months have 30 days and odd ones 29; the last gets a 30th day in
        // leap years.
        int32_t length = 29 + ((month + 1) & 1);
        if (month == DHU_AL_HIJJAH && civilLeapYear(extendedYear)) ++length;
        return length;
    }
    UErrorCode status = U_OK;
    const int32_t m = clampToInt32(12 * ((int64_t)extendedYear - 1) + month);
    return trueMonthStart(m + 1, status) - trueMonthStart(m, status);
}

int32_t IslamicCalendar::handleGetYearLength(int32_t extendedYear) const {
    if (fCivil == CIVIL) return 354 + (civilLeapYear(extendedYear) ? 1 : 0);
    UErrorCode status = U_OK;
    const int32_t m = clampToInt32(12 * ((int64_t)extendedYear - 1));
    return trueMonthStart(m + 12, status) - trueMonthStart(m, status);
}

int32_t IslamicCalendar::handleGetExtendedYear() {
    if (fStamp[UCAL_YEAR] > fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_YEAR, 1);
    return internalGet(UCAL_EXTENDED_YEAR, 1);
}

void IslamicCalendar::handleComputeFields(int32_t julianDay, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    const int64_t days = (int64_t)julianDay - kCivilEpoch;
    int64_t year, month;
    if (fCivil == CIVIL) {
        // Thirty years have 30 * 354 + 11 = 10631 days. Day 353 gives 21236 / 10631 and stays in
        // year 1; day 354 gives 21266 / 10631 and begins year 2.
        year = (int64_t)uprv_floor((30.0 * (double)days + 10646.0) / 10631.0);
        month = (int64_t)uprv_ceil((double)(days - 29 - civilYearStart(year)) / 29.5);
        // The 355th day of a leap year gives ceil(325 / 29.5) = 12 but belongs to month 11.
        if (month > 11) month = 11;
    } else {
        // Estimate by mean months, then walk back to the month whose true start is not after
        // the day.
        int64_t months = (int64_t)uprv_floor((double)days / kSynodic);
        const int64_t estimate = (int64_t)uprv_floor((double)months * kSynodic);
        // From 25 days into the mean month the true month may already have turned, which a
        // positive age suggests. A guess one too high is corrected by the loop below, which walks
        // back but never forward.
        if (days - estimate >= 25 && moonAge(internalGetTime(), status) > 0) ++months;
        while (U_SUCCESS(status) && trueMonthStart(clampToInt32(months), status) > days) --months;
        if (U_FAILURE(status)) return;
        // Floor division also serves days before the epoch: months = -1 gives year 0, month 11.
        year = floorDiv(months, 12) + 1;
        month = months - (year - 1) * 12;
    }
    const int32_t y = clampToInt32(year), m = (int32_t)month;
    const int64_t dayOfMonth = days - monthStart(y, m, status) + 1;
    const int64_t dayOfYear = days - monthStart(y, 0, status) + 1;
    // No field is written until both starts are known, so a failure leaves the old fields as they
    // were.
    if (U_FAILURE(status)) return;
    internalSet(UCAL_ERA, 0);
    internalSet(UCAL_YEAR, y);
    internalSet(UCAL_EXTENDED_YEAR, y);
    internalSet(UCAL_MONTH, m);
    internalSet(UCAL_DATE, clampToInt32(dayOfMonth));
    internalSet(UCAL_DAY_OF_YEAR, clampToInt32(dayOfYear));
}

UBool IslamicCalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    const_cast<IslamicCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool IslamicCalendar::haveDefaultCentury() const { return TRUE; }
// Both variants share one century, taken from a civil calendar, so no moon search is needed for
// it.
UDate IslamicCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t IslamicCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
