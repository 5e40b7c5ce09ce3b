// IndianCalendar; see indiancal.h. Day numbers go through the proleptic Gregorian calendar:
// gregorianToJD gives the Julian day (x.5, midnight) of a Gregorian date.
#include "indiancal.h"

#include "calcentury.h"
#include "gregoimp.h"
#include "putil.h"

// Converts between Julian days and Saka dates by way of the Gregorian calendar. From fields to
// time, handleGetExtendedYear picks the year and handleComputeMonthStart locates the month; from
// time to fields, handleComputeFields finds the Gregorian year and counts days from 1 Chaitra.
// Both directions and the length methods rest on the same two facts, the year offset and a first
// month that is longer when the Gregorian year it begins in is leap, so they must be changed
// together.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(IndianCalendar)

namespace {

// Rows follow the order of UCalendarDateFields, since the field is the index. Columns run from
// minimum and greatest minimum to least maximum and maximum, so DATE ends in 30, 31 for the
// shortest and longest month.
const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 0, 0},                                      // ERA
    {-5000000, -5000000, 5000000, 5000000},            // YEAR
    {0, 0, 11, 11},                                    // MONTH
    {1, 1, 52, 53},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 30, 31},                                    // DATE
    {1, 1, 365, 366},                                  // DAY_OF_YEAR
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

const int32_t kSakaOffset = 78;  // Gregorian year - Saka year (from 1 Chaitra to December 31)

CalendarCentury gCentury = ORV_CALENDAR_CENTURY_INIT;

Calendar* makeForCentury(UErrorCode& status) { return new IndianCalendar(Locale("@calendar=Indian"), status); }

// Saturates instead of wrapping: Saka year 6000000 lies about 2.19 billion days out, beyond
// int32_t.
int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

UBool isGregorianLeap(int64_t y) { return (y % 4 == 0) && ((y % 100 != 0) || (y % 400 == 0)); }

/** The Julian day (midnight, so x.5) of a proleptic Gregorian date, month 1-based. */
double gregorianToJD(int64_t year, int32_t month, int32_t day) {
    const double y = (double)(year - 1);
    // The month term below counts February as 30 days, so from March on one day is taken back in a
    // leap year and two otherwise. March 22, 2001 gives floor(61.58 - 2 + 22) = 81, its day number
    // in the year.
    const double c = month <= 2 ? 0 : isGregorianLeap(year) ? -1 : -2;
    return 365 * y + 1721424.5 + uprv_floor(y / 4) - uprv_floor(y / 100) + uprv_floor(y / 400) +
           uprv_floor((367.0 * month - 362) / 12 + c + day);
}

}  // namespace

IndianCalendar::IndianCalendar(const Locale& aLocale, UErrorCode& success)
    : Calendar(TimeZone::createDefault(), aLocale, success) {
    setTimeInMillis(getNow(), success);
}

IndianCalendar::IndianCalendar(const IndianCalendar& other) : Calendar(other) {}

IndianCalendar& IndianCalendar::operator=(const IndianCalendar& right) {
    Calendar::operator=(right);
    return *this;
}

IndianCalendar::~IndianCalendar() {}

IndianCalendar* IndianCalendar::clone() const { return new IndianCalendar(*this); }

const char* IndianCalendar::getType() const { return "indian"; }

int32_t IndianCalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

int32_t IndianCalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    int64_t year = extendedYear;
    if (month < 0 || month > 11) {
        // Floor division carries downwards: month -1 becomes month 11 of the year before, where
        // plain division would leave it at -1.
        const int32_t years = ClockMath::floorDivide(month, 12);
        year += years;
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
    if (month == CHAITRA) return isGregorianLeap(year + kSakaOffset) ? 31 : 30;
    return month <= BHADRA ? 31 : 30;
}

int32_t IndianCalendar::handleGetYearLength(int32_t extendedYear) const {
    return isGregorianLeap((int64_t)extendedYear + kSakaOffset) ? 366 : 365;
}

int32_t IndianCalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool /*useMonth*/) const {
    int64_t year = eyear;
    if (month < 0 || month > 11) {
        const int32_t years = ClockMath::floorDivide(month, 12);
        year += years;
        // The product needs 64 bits: for month INT32_MIN, years is -178956971, and 12 times that
        // is below INT32_MIN.
        month = (int32_t)((int64_t)month - (int64_t)years * 12);
    }
    const int64_t g = year + kSakaOffset;
    const UBool leap = isGregorianLeap(g);
    double jd = gregorianToJD(g, 3, leap ? 21 : 22);  // 1 Chaitra
    if (month > 0) {
        jd += leap ? 31 : 30;
        // Chaitra is already added, so at most five 31-day months follow before the 30-day ones.
        // In a leap year month 8 starts 31 + 5 * 31 + 2 * 30 = 246 days after 1 Chaitra.
        jd += (month - 1 < 5 ? month - 1 : 5) * 31;
        if (month >= 7) jd += (month - 6) * 30;
    }
    // jd ends in .5, so the floor is the day before the month's first. For Saka 1922 it is
    // 2451624, while 1 Chaitra itself has Julian day 2451625.
    return clampToInt32((int64_t)uprv_floor(jd));
}

int32_t IndianCalendar::handleGetExtendedYear() {
    // The year field set later wins; on a tie EXTENDED_YEAR is read, with 1 as the default.
    if (fStamp[UCAL_YEAR] > fStamp[UCAL_EXTENDED_YEAR]) return internalGet(UCAL_YEAR, 1);
    return internalGet(UCAL_EXTENDED_YEAR, 1);
}

void IndianCalendar::handleComputeFields(int32_t julianDay, UErrorCode& /*status*/) {
    int32_t gyear, gmonth, gdom, gdow, gdoy;
    Grego::dayToFields((double)julianDay - kEpochStartAsJulianDay, gyear, gmonth, gdom, gdow, gdoy);
    // An integer Julian day minus a midnight value leaves n + 0.5, and the cast drops the half:
    // January 1 gives 0.
    int32_t yday = (int32_t)((double)julianDay - gregorianToJD(gyear, 1, 1));  // 0-based
    int32_t chaitraLength, year;
    if (yday >= 80) {  // 1 Chaitra is day 80 of the Gregorian year, leap or not
        chaitraLength = isGregorianLeap(gyear) ? 31 : 30;
        yday -= 80;
        year = gyear - kSakaOffset;
    } else {
        chaitraLength = isGregorianLeap((int64_t)gyear - 1) ? 31 : 30;
        // Chaitra, five months of 31 days, three of 30 and ten days of Pausa come before January
        // 1. January 1, 2001 becomes 31 + 155 + 90 + 10 = 286 in Saka 1922, which the code below
        // turns into month 9, day 11.
        yday += chaitraLength + 5 * 31 + 3 * 30 + 10;  // January 1 is day 11 of Pausa
        year = gyear - kSakaOffset - 1;
    }
    int32_t month, day;
    if (yday < chaitraLength) {
        month = 0;
        day = yday + 1;
    } else {
        const int32_t r = yday - chaitraLength;
        if (r < 5 * 31) {
            month = r / 31 + 1;
            day = r % 31 + 1;
        } else {
            month = (r - 5 * 31) / 30 + 6;
            day = (r - 5 * 31) % 30 + 1;
        }
    }
    internalSet(UCAL_ERA, 0);
    internalSet(UCAL_YEAR, year);
    internalSet(UCAL_EXTENDED_YEAR, year);
    internalSet(UCAL_MONTH, month);
    internalSet(UCAL_DATE, day);
    internalSet(UCAL_DAY_OF_YEAR, yday + 1);
}

UBool IndianCalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    // complete() brings the fields up to date, hence the cast; without it UCAL_DST_OFFSET could be
    // stale.
    const_cast<IndianCalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool IndianCalendar::haveDefaultCentury() const { return TRUE; }
UDate IndianCalendar::defaultCenturyStart() const { return calendarCenturyStart(gCentury, makeForCentury); }
int32_t IndianCalendar::defaultCenturyStartYear() const { return calendarCenturyStartYear(gCentury, makeForCentury); }

ORV_NAMESPACE_END
