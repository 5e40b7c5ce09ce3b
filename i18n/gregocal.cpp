// GregorianCalendar; see gregocal.h.
#include "gregocal.h"

#include <float.h>
#include <math.h>

#include "gregoimp.h"
#include "putil.h"
#include "umutex.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(GregorianCalendar)

namespace {

// Indexed as [field][limitType], so the rows must keep the order of the field enumeration and the
// columns that of ELimitType. getActualMaximum also reads columns 1 and 2 of the YEAR row as its
// search bounds.
const int32_t kGregorianCalendarLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 1, 1},                              // ERA
    {1, 1, 140742, 144683},                    // YEAR
    {0, 0, 11, 11},                            // MONTH
    {1, 1, 52, 53},                            // WEEK_OF_YEAR
    {-1, -1, -1, -1},                          // WEEK_OF_MONTH
    {1, 1, 28, 31},                            // DAY_OF_MONTH
    {1, 1, 365, 366},                          // DAY_OF_YEAR
    {-1, -1, -1, -1},                          // DAY_OF_WEEK
    {-1, -1, 4, 5},                            // DAY_OF_WEEK_IN_MONTH
    {-1, -1, -1, -1},                          // AM_PM
    {-1, -1, -1, -1},                          // HOUR
    {-1, -1, -1, -1},                          // HOUR_OF_DAY
    {-1, -1, -1, -1},                          // MINUTE
    {-1, -1, -1, -1},                          // SECOND
    {-1, -1, -1, -1},                          // MILLISECOND
    {-1, -1, -1, -1},                          // ZONE_OFFSET
    {-1, -1, -1, -1},                          // DST_OFFSET
    {-140742, -140742, 140742, 144683},        // YEAR_WOY
    {-1, -1, -1, -1},                          // DOW_LOCAL
    {-140742, -140742, 140742, 144683},        // EXTENDED_YEAR
    {-1, -1, -1, -1},                          // JULIAN_DAY
    {-1, -1, -1, -1},                          // MILLISECONDS_IN_DAY
    {-1, -1, -1, -1},                          // IS_LEAP_MONTH
};

// 141427 days of 86400000 ms before the epoch.
const UDate kPapalCutover = -12219292800000.0;  // 1582-10-15T00:00Z
// The same day as a Julian day number: 2440588 for 1970-01-01, less 141427.
const int32_t kCutoverJulianDay = 2299161;
const int32_t kDefaultCutoverYear = 1582;
const int32_t kEpochYear = 1970;

// Not computed yet while it holds the smallest positive normal double.
UDate gDefaultCenturyStart = DBL_MIN;
// Written together with gDefaultCenturyStart under the lock, and meaningful only once that one has
// been computed.
int32_t gDefaultCenturyStartYear = -1;

// Saturates instead of wrapping, so an extreme year or day stays at its own end of the range and
// does not change sign.
int32_t clampToInt32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return (int32_t)v;
}

/** month moved into 0..11, the whole years carried into eyear. */
void normalizeMonth(int32_t& eyear, int32_t& month) {
    if (month < 0 || month > 11) {
        // Floor division keeps the remaining month non-negative: month 14 gives 1 year and month
        // 2, while month -1 gives -1 year and month 11.
        const int32_t years = ClockMath::floorDivide(month, 12);
        eyear = clampToInt32((int64_t)eyear + years);
        month = (int32_t)((int64_t)month - (int64_t)years * 12);  // years * 12 leaves int32 at INT32_MIN
    }
}

}  // namespace

// ---- construction ----

void GregorianCalendar::initDefaultCutover() {
    // The instant, its Julian day, its midnight and its year all describe one cutover and must
    // change together, as they do in setGregorianChange. The two flags are working state of the
    // Julian day computation.
    fGregorianCutover = kPapalCutover;
    fCutoverJulianDay = kCutoverJulianDay;
    fNormalizedGregorianCutover = kPapalCutover;
    fGregorianCutoverYear = kDefaultCutoverYear;
    fIsGregorian = TRUE;
    fInvertGregorian = FALSE;
}

void GregorianCalendar::setTimeToNow(UErrorCode& status) { setTimeInMillis(getNow(), status); }

GregorianCalendar::GregorianCalendar(UErrorCode& status)
    : Calendar(TimeZone::createDefault(), Locale::getDefault(), status) {
    // Done before the time is set, because computing fields reads the cutover.
    initDefaultCutover();
    setTimeToNow(status);
}

GregorianCalendar::GregorianCalendar(TimeZone* zone, UErrorCode& status)
    : Calendar(zone, Locale::getDefault(), status) {
    initDefaultCutover();
    setTimeToNow(status);
}

GregorianCalendar::GregorianCalendar(const TimeZone& zone, UErrorCode& status)
    : Calendar(zone, Locale::getDefault(), status) {
    initDefaultCutover();
    setTimeToNow(status);
}

GregorianCalendar::GregorianCalendar(const Locale& aLocale, UErrorCode& status)
    : Calendar(TimeZone::createDefault(), aLocale, status) {
    initDefaultCutover();
    setTimeToNow(status);
}

GregorianCalendar::GregorianCalendar(TimeZone* zone, const Locale& aLocale, UErrorCode& status)
    : Calendar(zone, aLocale, status) {
    initDefaultCutover();
    setTimeToNow(status);
}

GregorianCalendar::GregorianCalendar(const TimeZone& zone, const Locale& aLocale, UErrorCode& status)
    : Calendar(zone, aLocale, status) {
    initDefaultCutover();
    setTimeToNow(status);
}

// Stores fields only and does not start from the current time. Months count from 0, so (2024, 1,
// 29) is February 29. The longer constructors below delegate here and add their time fields.
GregorianCalendar::GregorianCalendar(int32_t year, int32_t month, int32_t date, UErrorCode& status)
    : Calendar(TimeZone::createDefault(), Locale::getDefault(), status) {
    initDefaultCutover();
    set(UCAL_ERA, AD);
    set(UCAL_YEAR, year);
    set(UCAL_MONTH, month);
    set(UCAL_DATE, date);
}

GregorianCalendar::GregorianCalendar(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute,
                                     UErrorCode& status)
    : GregorianCalendar(year, month, date, status) {
    set(UCAL_HOUR_OF_DAY, hour);
    set(UCAL_MINUTE, minute);
}

GregorianCalendar::GregorianCalendar(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute,
                                     int32_t second, UErrorCode& status)
    : GregorianCalendar(year, month, date, hour, minute, status) {
    set(UCAL_SECOND, second);
}

GregorianCalendar::GregorianCalendar(const GregorianCalendar& source)
    : Calendar(source), fGregorianCutover(source.fGregorianCutover), fCutoverJulianDay(source.fCutoverJulianDay),
      fNormalizedGregorianCutover(source.fNormalizedGregorianCutover),
      fGregorianCutoverYear(source.fGregorianCutoverYear), fIsGregorian(source.fIsGregorian),
      fInvertGregorian(source.fInvertGregorian) {}

GregorianCalendar& GregorianCalendar::operator=(const GregorianCalendar& right) {
    if (this != &right) {
        Calendar::operator=(right);
        fGregorianCutover = right.fGregorianCutover;
        fNormalizedGregorianCutover = right.fNormalizedGregorianCutover;
        fGregorianCutoverYear = right.fGregorianCutoverYear;
        fCutoverJulianDay = right.fCutoverJulianDay;
        fIsGregorian = right.fIsGregorian;
        fInvertGregorian = right.fInvertGregorian;
    }
    return *this;
}

GregorianCalendar::~GregorianCalendar() {}

GregorianCalendar* GregorianCalendar::clone() const { return new GregorianCalendar(*this); }

// The base comparison has to come first, as the cast is valid only for another GregorianCalendar.
// The exact cutover instants are compared, so two cutovers at different times of one day are not
// equivalent.
UBool GregorianCalendar::isEquivalentTo(const Calendar& other) const {
    return Calendar::isEquivalentTo(other) &&
           fGregorianCutover == static_cast<const GregorianCalendar&>(other).fGregorianCutover;
}

const char* GregorianCalendar::getType() const { return "gregorian"; }

// ---- the cutover ----

void GregorianCalendar::setGregorianChange(UDate date, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (uprv_isNaN(date)) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // The day, kept within what a Julian day can hold (the instant itself stays as given).
    double day = uprv_floor(date / kOneDay);
    // The largest day that can still have the epoch's Julian day number added without leaving
    // int32. Clamping to these bounds also keeps the conversion to int32_t below within range.
    const double maxDay = (double)INT32_MAX - kEpochStartAsJulianDay;
    const double minDay = (double)INT32_MIN + 1;
    if (day > maxDay) day = maxDay;
    if (day < minDay) day = minDay;
    const int32_t cutoverDay = (int32_t)day;
    // The cutover year comes from a calendar with the default cutover; its own fallback
    // warnings about week data are no concern of the caller.
    UErrorCode local = U_OK;
    GregorianCalendar* cal = new GregorianCalendar(getTimeZone(), local);
    if (cal == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    cal->setTime(date, local);
    int32_t year = cal->get(UCAL_YEAR, local);
    // Turns an era year into a continuous count: 1 BC becomes 0 and 2 BC becomes -1, matching the
    // extended years that fGregorianCutoverYear is compared with.
    if (cal->get(UCAL_ERA, local) == BC) year = 1 - year;
    delete cal;
    if (U_FAILURE(local)) {
        status = local;
        return;
    }
    // Members change only from here on, after the last failure exit, so a failed call keeps the
    // old cutover whole.
    fGregorianCutover = date;
    fNormalizedGregorianCutover = cutoverDay * kOneDay;
    if (cutoverDay < 0 && fNormalizedGregorianCutover > 0) {
        fNormalizedGregorianCutover = (cutoverDay + 1) * kOneDay;  // guards against overflow of the product
    }
    fGregorianCutoverYear = year;
    fCutoverJulianDay = clampToInt32((int64_t)cutoverDay + kEpochStartAsJulianDay);
}

// The cutover year itself follows the Gregorian rule. With the default cutover, 1500 is a leap
// year because it divides by 4, but 1900 is not.
UBool GregorianCalendar::isLeapYear(int32_t year) const {
    return year >= fGregorianCutoverYear ? Grego::isLeapYear(year) : ((year & 3) == 0);
}

// Returns the Julian day just before January 1 of the year, so adding a 1-based day of the year
// gives that day's number. It applies the rule set it is told to, regardless of the cutover.
int32_t GregorianCalendar::computeJulianDayOfYear(UBool isGregorian, int32_t year, UBool& isLeap) {
    isLeap = (year & 3) == 0;
    const int64_t y = (int64_t)year - 1;
    // Division truncates toward zero, so negative years subtract 3 first to round down: y = -1
    // gives -1 leap day, not 0. The Julian January 1 of year 1 falls two days before the Gregorian
    // one, and one more day back gives the offset of 3.
    int64_t julianDay = 365 * y + (y >= 0 ? y / 4 : (y - 3) / 4) + (kJan1_1JulianDay - 3);
    if (isGregorian) {
        isLeap = isLeap && ((year % 100 != 0) || (year % 400 == 0));
        julianDay += Grego::gregorianShift(year);
    }
    return clampToInt32(julianDay);
}

// ---- hooks ----

int32_t GregorianCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kGregorianCalendarLimits[field][limitType];
}

// Returns the Julian day before the first of the month. It also leaves in fIsGregorian which rules
// were used, and handleComputeJulianDay reads that to decide whether a second pass is needed;
// hence the write through a const_cast.
int32_t GregorianCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool /*useMonth*/) const {
    GregorianCalendar* self = const_cast<GregorianCalendar*>(this);
    normalizeMonth(eyear, month);
    UBool isLeap = (eyear & 3) == 0;
    // The day before January 1 by the Julian rule; 64 bits since lenient years may be huge.
    const int64_t y = (int64_t)eyear - 1;
    int64_t julianDay = 365 * y + (y >= 0 ? y / 4 : (y - 3) / 4) + (kJan1_1JulianDay - 3);
    self->fIsGregorian = eyear >= fGregorianCutoverYear;
    // Set for the second pass of handleComputeJulianDay, which wants the rules opposite to those
    // the year alone suggests.
    if (fInvertGregorian) self->fIsGregorian = !self->fIsGregorian;
    if (fIsGregorian) {
        isLeap = isLeap && ((eyear % 100 != 0) || (eyear % 400 == 0));
        julianDay += Grego::gregorianShift(eyear);
    }
    // The table holds 12 entries for common years, then 12 for leap years. For March 2000 the year
    // part comes to 2451544 and the leap entry adds 60, giving 2451604, which is February 29.
    if (month != 0) julianDay += Grego::DAYS_BEFORE[month + (isLeap ? 12 : 0)];
    return clampToInt32(julianDay);
}

int32_t GregorianCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    // Lets callers pass a month outside 0..11: month -1 is measured as December of the year
    // before.
    normalizeMonth(extendedYear, month);
    return Grego::MONTH_LENGTH[month + (isLeapYear(extendedYear) ? 12 : 0)];
}

int32_t GregorianCalendar::handleGetYearLength(int32_t eyear) const { return isLeapYear(eyear) ? 366 : 365; }

int32_t GregorianCalendar::monthLength(int32_t month) const {
    // Uses the extended year now in the fields, so they must be computed first; roll() ensures
    // this with its get() call.
    return handleGetMonthLength(internalGet(UCAL_EXTENDED_YEAR), month);
}

// Indexes the table directly, so the month must already be in 0..11, unlike in
// handleGetMonthLength.
int32_t GregorianCalendar::monthLength(int32_t month, int32_t year) const {
    return isLeapYear(year) ? Grego::MONTH_LENGTH[month + 12] : Grego::MONTH_LENGTH[month];
}

int32_t GregorianCalendar::internalGetEra() const { return isSet(UCAL_ERA) ? internalGet(UCAL_ERA) : (int32_t)AD; }

int32_t GregorianCalendar::handleGetExtendedYear() {
    // The newest of EXTENDED_YEAR, YEAR and YEAR_WOY.
    UCalendarDateFields yearField = UCAL_EXTENDED_YEAR;
    // Both comparisons are strict, so a tie keeps the earlier choice. With none of the three set,
    // EXTENDED_YEAR wins and its default of 1970 applies.
    if (fStamp[UCAL_YEAR] > fStamp[yearField]) yearField = UCAL_YEAR;
    if (fStamp[UCAL_YEAR_WOY] > fStamp[yearField]) yearField = UCAL_YEAR_WOY;
    switch (yearField) {
        case UCAL_EXTENDED_YEAR:
            return internalGet(UCAL_EXTENDED_YEAR, kEpochYear);
        case UCAL_YEAR:
            // 44 BC becomes -43. The subtraction is done in 64 bits because 1 minus the smallest
            // int32 does not fit in 32.
            if (internalGet(UCAL_ERA, AD) == BC) return clampToInt32(1 - (int64_t)internalGet(UCAL_YEAR, 1));
            return internalGet(UCAL_YEAR, kEpochYear);
        default:
            return handleGetExtendedYearFromWeekFields(internalGet(UCAL_YEAR_WOY), internalGet(UCAL_WEEK_OF_YEAR));
    }
}

int32_t GregorianCalendar::handleGetExtendedYearFromWeekFields(int32_t yearWoy, int32_t woy) {
    // The era counts only if it has been set; a BC week-year is then converted to the continuous
    // count before the base sees it.
    if (fStamp[UCAL_ERA] != kUnset && internalGet(UCAL_ERA) == BC) yearWoy = clampToInt32(1 - (int64_t)yearWoy);
    return Calendar::handleGetExtendedYearFromWeekFields(yearWoy, woy);
}

// Computes the day with the rules suggested by the year, then compares the result with the cutover
// day and repeats with the opposite rules if they disagree. The year cannot settle this alone,
// because the cutover year contains days of both calendars.
int32_t GregorianCalendar::handleComputeJulianDay(UCalendarDateFields bestField) {
    // An earlier computation may have left this set, which would flip the rules of the first pass.
    fInvertGregorian = FALSE;
    int32_t jd = Calendar::handleComputeJulianDay(bestField);
    // Week counting in the cutover year runs from its Julian January 1.
    if (bestField == UCAL_WEEK_OF_YEAR && internalGet(UCAL_EXTENDED_YEAR) == fGregorianCutoverYear &&
        jd >= fCutoverJulianDay) {
        fInvertGregorian = TRUE;
        return Calendar::handleComputeJulianDay(bestField);
    }
    // The month start used the rules of the other side of the cutover: redo it with the right ones.
    if ((fIsGregorian == TRUE) != (jd >= fCutoverJulianDay)) {
        fInvertGregorian = TRUE;
        jd = Calendar::handleComputeJulianDay(bestField);
    }
    if (fIsGregorian && internalGet(UCAL_EXTENDED_YEAR) == fGregorianCutoverYear) {
        const int32_t gregShift = Grego::gregorianShift(internalGet(UCAL_EXTENDED_YEAR));
        // Days of the cutover year are numbered from its Julian January 1. For 1582 the shift is
        // -10, so day 288 moves from 2299161 to 2299171, October 25, which handleComputeFields
        // numbers 298 - 10 = 288.
        if (bestField == UCAL_DAY_OF_YEAR) {
            jd -= gregShift;
        } else if (bestField == UCAL_WEEK_OF_MONTH) {
            jd += 14;
        }
    }
    return jd;
}

// The reverse of handleComputeJulianDay: splits a day number into year, month and day. From the
// cutover on it takes the base's Gregorian values; before it, the Julian date is worked out here.
void GregorianCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    int32_t eyear, month, dayOfMonth, dayOfYear;
    if (julianDay >= fCutoverJulianDay) {
        month = getGregorianMonth();
        dayOfMonth = getGregorianDayOfMonth();
        dayOfYear = getGregorianDayOfYear();
        eyear = getGregorianYear();
    } else {
        // Julian rules: 4-year cycles from the Julian epoch.
        const int64_t julianEpochDay = (int64_t)julianDay - (kJan1_1JulianDay - 2);
        int32_t unusedRemainder;
        // Day 0 is the Julian January 1 of year 1, and 1461 is the length of four Julian years.
        // Day 364 gives 2920 / 1461, year 1, and day 365 gives 2924 / 1461, year 2. Floor division
        // keeps this right for days before year 1.
        eyear = (int32_t)ClockMath::floorDivide(4.0 * (double)julianEpochDay + 1464.0, (int32_t)1461, unusedRemainder);
        const int64_t ym1 = (int64_t)eyear - 1;
        const int64_t january1 = 365 * ym1 + (ym1 >= 0 ? ym1 / 4 : (ym1 - 3) / 4);
        dayOfYear = (int32_t)(julianEpochDay - january1);  // 0-based
        const UBool isLeap = (eyear & 3) == 0;
        int32_t correction = 0;
        // The 0-based day of the year on which March begins.
        const int32_t march1 = isLeap ? 60 : 59;
        // Treats February as if it had 30 days, which lets the single formula below find the
        // month.
        if (dayOfYear >= march1) correction = isLeap ? 1 : 2;
        // October 4, 1582 has 0-based day 276; corrected to 278 it gives 3342 / 367 = 9, October.
        // Subtracting the 273 days before October and adding 1 gives day 4.
        month = (12 * (dayOfYear + correction) + 6) / 367;
        dayOfMonth = dayOfYear - Grego::DAYS_BEFORE[month + (isLeap ? 12 : 0)] + 1;
        ++dayOfYear;
    }
    // The cutover year counts its days from its Julian January 1.
    if (eyear == fGregorianCutoverYear && julianDay >= fCutoverJulianDay) dayOfYear += Grego::gregorianShift(eyear);
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DAY_OF_MONTH, dayOfMonth);
    internalSet(UCAL_DAY_OF_YEAR, dayOfYear);
    // Stored before eyear is rewritten below as a year of the era.
    internalSet(UCAL_EXTENDED_YEAR, eyear);
    int32_t era = AD;
    // Year 0 becomes 1 BC and -43 becomes 44 BC, the inverse of the conversion in
    // handleGetExtendedYear.
    if (eyear < 1) {
        era = BC;
        eyear = 1 - eyear;
    }
    internalSet(UCAL_ERA, era);
    internalSet(UCAL_YEAR, eyear);
}

// ---- queries ----

UBool GregorianCalendar::inDaylightTime(UErrorCode& status) const {
    // A zone without daylight time is answered without computing the fields.
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    // The offset field is valid only after the fields are computed, and computing them changes the
    // object, hence the cast in a const method.
    const_cast<GregorianCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

int32_t GregorianCalendar::getActualMinimum(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    return getMinimum(field);
}

int32_t GregorianCalendar::getActualMaximum(UCalendarDateFields field, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (field != UCAL_YEAR) return Calendar::getActualMaximum(field, status);
    // The largest year that reads back in the same era, by bisection.
    GregorianCalendar* cal = clone();
    if (cal == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return 0;
    }
    // Probed years may push other fields out of range, which a strict calendar would reject as an
    // error.
    cal->setLenient(TRUE);
    const int32_t era = cal->get(UCAL_ERA, status);
    const UDate d = cal->getTime(status);
    int32_t lowGood = kGregorianCalendarLimits[UCAL_YEAR][1];
    int32_t highBad = kGregorianCalendarLimits[UCAL_YEAR][2] + 1;
    // lowGood is taken as a year that reads back and highBad as one that does not; each probe
    // moves one of them to the midpoint until they are adjacent. The first probe is (1 + 140743) /
    // 2 = 70372, and the answer cannot exceed 140742.
    while (U_SUCCESS(status) && lowGood + 1 < highBad) {
        const int32_t y = (lowGood + highBad) / 2;
        cal->set(UCAL_YEAR, y);
        if (cal->get(UCAL_YEAR, status) == y && cal->get(UCAL_ERA, status) == era) {
            lowGood = y;
        } else {
            highBad = y;
            // A failed probe may have disturbed era, month or day, so the next one starts again
            // from the original time.
            cal->setTime(d, status);
        }
    }
    delete cal;
    return U_SUCCESS(status) ? lowGood : 0;
}

double GregorianCalendar::floorDays(double millis) { return uprv_floor(millis / kOneDay); }

// Numbers the local day, not the UTC day: both offsets are added before dividing. At 23:30 UTC in
// a zone one hour ahead the result is already the next day, and rounding down puts times just
// before the epoch in day -1.
double GregorianCalendar::getEpochDay(UErrorCode& status) {
    complete(status);
    if (U_FAILURE(status)) return 0;
    const double wallSec =
        internalGetTime() / 1000 + ((double)internalGet(UCAL_ZONE_OFFSET) + internalGet(UCAL_DST_OFFSET)) / 1000;
    return uprv_floor(wallSec / 86400.0);
}

// The remainder takes the sign of the dividend, so -3 with modulus 52 is raised to 49. The modulus
// must be positive; the 64-bit value leaves room for a large roll amount.
static int32_t positiveMod32(int64_t value, int32_t modulus) {
    int64_t r = value % modulus;
    if (r < 0) r += modulus;
    return (int32_t)r;
}

void GregorianCalendar::roll(UCalendarDateFields field, int32_t amount, UErrorCode& status) {
    if (amount == 0 || U_FAILURE(status)) return;
    // The cutover month is 10 days shorter; DATE and WEEK_OF_MONTH roll within its real days.
    UBool inCutoverMonth = FALSE;
    int32_t cMonthLen = 0, cDayOfMonth = 0;
    double cMonthStart = 0.0;
    if ((field == UCAL_DAY_OF_MONTH || field == UCAL_WEEK_OF_MONTH) &&
        get(UCAL_EXTENDED_YEAR, status) == fGregorianCutoverYear) {
        const int32_t max = monthLength(internalGet(UCAL_MONTH));
        const UDate t = internalGetTime();
        // Turns the printed day into a position among the days that exist: October 15, 1582
        // becomes 5, following October 4.
        cDayOfMonth = internalGet(UCAL_DAY_OF_MONTH) - (t >= fGregorianCutover ? 10 : 0);
        // The first of the month at the current time of day, so adding whole days to it keeps that
        // time.
        cMonthStart = t - (cDayOfMonth - 1) * kOneDay;
        // The month must begin before the cutover and still reach it. October 1582 has 31 - 10 =
        // 21 real days.
        if (cMonthStart < fGregorianCutover && cMonthStart + (max - 10) * kOneDay >= fGregorianCutover) {
            inCutoverMonth = TRUE;
            cMonthLen = max - 10;
        }
    }
    if (U_FAILURE(status)) return;
    switch (field) {
        case UCAL_WEEK_OF_YEAR: {
            // Rolled within the week-year, wrapping from its last week to week 1.
            int32_t woy = get(UCAL_WEEK_OF_YEAR, status);
            const int32_t isoYear = get(UCAL_YEAR_WOY, status);
            if (U_FAILURE(status)) return;
            int32_t isoDoy = internalGet(UCAL_DAY_OF_YEAR);
            // Recounts the day of the year from January 1 of the week-year. With ISO weeks,
            // January 1, 2021 lies in week 53 of 2020 and becomes 1 + 366 = 367, while December
            // 31, 2024 lies in week 1 of 2025 and becomes 366 - 366 = 0.
            if (internalGet(UCAL_MONTH) == UCAL_JANUARY) {
                if (woy >= 52) isoDoy += handleGetYearLength(isoYear);
            } else if (woy == 1) {
                isoDoy -= handleGetYearLength(isoYear - 1);
            }
            int64_t newWoy = (int64_t)woy + amount;
            // Weeks 1 to 52 can be used as they are; outside them the number of the year's last
            // week is needed for wrapping.
            if (newWoy < 1 || newWoy > 52) {
                int32_t lastDoy = handleGetYearLength(isoYear);
                // The weekday of the year's last day, counted from 0 at the first day of the week.
                int32_t lastRelDow = (lastDoy - isoDoy + internalGet(UCAL_DAY_OF_WEEK) - getFirstDayOfWeek()) % 7;
                if (lastRelDow < 0) lastRelDow += 7;
                // If enough of the final week falls in the next year, it is that year's week 1, so
                // the last week here ends 7 days earlier. With ISO weeks 2024 ends on a Tuesday: 6
                // - 1 = 5 days, at least 4, so day 359 is used and the last week is 52.
                if ((6 - lastRelDow) >= getMinimalDaysInFirstWeek()) lastDoy -= 7;
                const int32_t lastWoy = weekNumber(lastDoy, lastRelDow + 1);
                // Wraps within 1..lastWoy: with 52 weeks, 53 becomes 1 and 0 becomes 52.
                newWoy = positiveMod32(newWoy + lastWoy - 1, lastWoy) + 1;
            }
            set(UCAL_WEEK_OF_YEAR, (int32_t)newWoy);
            set(UCAL_YEAR_WOY, isoYear);
            return;
        }
        case UCAL_DAY_OF_MONTH:
            if (!inCutoverMonth) {
                Calendar::roll(field, amount, status);
            } else {
                const double monthLen = cMonthLen * kOneDay;
                // Wraps the offset from the month's start within its real length. One day after
                // October 4, 1582 is offset 4, October 15; one day after October 31 is offset 21,
                // which wraps to 0, October 1.
                double msIntoMonth = fmod(internalGetTime() - cMonthStart + amount * kOneDay, monthLen);
                if (msIntoMonth < 0) msIntoMonth += monthLen;
                setTimeInMillis(cMonthStart + msIntoMonth, status);
            }
            return;
        case UCAL_WEEK_OF_MONTH:
            if (!inCutoverMonth) {
                Calendar::roll(field, amount, status);
            } else {
                int32_t dow = internalGet(UCAL_DAY_OF_WEEK) - getFirstDayOfWeek();
                if (dow < 0) dow += 7;
                // The weekday of the month's first day, relative to the first day of the week.
                int32_t fdm = (dow - cDayOfMonth + 1) % 7;
                if (fdm < 0) fdm += 7;
                // Where week 1 begins, possibly at 0 or below. A first partial week with too few
                // days does not count, and the grid then starts at the next week.
                const int32_t start = (7 - fdm) < getMinimalDaysInFirstWeek() ? 8 - fdm : 1 - fdm;
                const int32_t ldm = (cMonthLen - cDayOfMonth + dow) % 7;
                // The first day after the week holding the month's last day, so gap is a whole
                // number of weeks.
                const int32_t limit = cMonthLen + 7 - ldm;
                const int32_t gap = limit - start;
                // With weeks starting on Sunday and one minimal day, October 4, 1582 has start 0
                // and gap 28. Rolling by 1 gives 11, October 21; rolling by -1 gives 25, which is
                // limited below to 21, October 31.
                int32_t newDom = positiveMod32((int64_t)cDayOfMonth + (int64_t)amount * 7 - start, gap) + start;
                if (newDom < 1) newDom = 1;
                if (newDom > cMonthLen) newDom = cMonthLen;
                setTimeInMillis(cMonthStart + (newDom - 1) * kOneDay, status);
            }
            return;
        default:
            Calendar::roll(field, amount, status);
            return;
    }
}

// ---- default century ----

UBool GregorianCalendar::haveDefaultCentury() const { return TRUE; }

// Takes the time 80 years before now as the start. On failure the marker value stays in place, so
// the next query tries again.
static void initializeDefaultCentury() {
    UErrorCode status = U_OK;
    GregorianCalendar calendar(status);
    if (U_FAILURE(status)) return;
    calendar.setTime(Calendar::getNow(), status);
    calendar.add(UCAL_YEAR, -80, status);
    const UDate start = calendar.getTime(status);
    const int32_t year = calendar.get(UCAL_YEAR, status);
    if (U_FAILURE(status)) return;
    Mutex lock;
    // Checked again under the lock, since another thread may have finished first; its start and
    // year are kept as a matching pair.
    if (gDefaultCenturyStart == DBL_MIN) {
        gDefaultCenturyStartYear = year;
        gDefaultCenturyStart = start;
    }
}

UDate GregorianCalendar::defaultCenturyStart() const {
    UBool needsUpdate;
    {
        Mutex lock;
        needsUpdate = gDefaultCenturyStart == DBL_MIN;
    }
    // Runs after the block above has released the lock, because the function takes the lock
    // itself.
    if (needsUpdate) initializeDefaultCentury();
    Mutex lock;
    return gDefaultCenturyStart;
}

int32_t GregorianCalendar::defaultCenturyStartYear() const {
    UBool needsUpdate;
    {
        Mutex lock;
        // Tests the start rather than the year, as both are stored under one lock.
        needsUpdate = gDefaultCenturyStart == DBL_MIN;
    }
    if (needsUpdate) initializeDefaultCentury();
    Mutex lock;
    return gDefaultCenturyStartYear;
}

ORV_NAMESPACE_END
