// CECalendar; see cecal.h.
#include "cecal.h"

#include "gregoimp.h"

ORV_NAMESPACE_BEGIN

namespace {

// handleGetLimit indexes this as [field][limitType], so the rows must stay in UCalendarDateFields
// order and the columns in ELimitType order: minimum, greatest minimum, least maximum, maximum.
// DATE has a least maximum of 5 because the thirteenth month has only 5 days in a common year.
const int32_t kLimits[UCAL_FIELD_COUNT][4] = {
    {0, 0, 1, 1},                                      // ERA
    {1, 1, 5000000, 5000000},                          // YEAR
    {0, 0, 12, 12},                                    // MONTH
    {1, 1, 52, 53},                                    // WEEK_OF_YEAR
    {-1, -1, -1, -1},                                  // WEEK_OF_MONTH
    {1, 1, 5, 30},                                     // DATE
    {1, 1, 365, 366},                                  // DAY_OF_YEAR
    {-1, -1, -1, -1},                                  // DAY_OF_WEEK
    {-1, -1, 1, 5},                                    // DAY_OF_WEEK_IN_MONTH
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

// Rounds toward negative infinity for a positive d, where plain division would round toward zero:
// floorDiv(-1, 4) is -((1 + 3) / 4) = -1. Years and days before the epoch depend on this.
int64_t floorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int32_t clampToInt32(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : (int32_t)v; }

/** month moved into 0..12, whole years of 13 months carried. */
void normalizeMonth(int64_t& year, int32_t& month) {
    // Month 13 becomes month 0 of the next year, and month -1 gives -((1 + 12) / 13) = -1, that is
    // month 12 of the year before. Widening to 64 bits keeps the negation of INT32_MIN from
    // overflowing.
    const int32_t years = month >= 0 ? month / 13 : (int32_t)-((-(int64_t)month + 12) / 13);
    year += years;
    month = (int32_t)((int64_t)month - (int64_t)years * 13);
}

}  // namespace

CECalendar::CECalendar(const Locale& aLocale, UErrorCode& success)
    : Calendar(TimeZone::createDefault(), aLocale, success) {
    setTimeInMillis(getNow(), success);
}

CECalendar::CECalendar(const CECalendar& other) : Calendar(other) {}

CECalendar& CECalendar::operator=(const CECalendar& right) {
    Calendar::operator=(right);
    return *this;
}

CECalendar::~CECalendar() {}

int32_t CECalendar::ceToJD(int32_t year, int32_t month, int32_t day, int32_t jdEpochOffset) {
    int64_t y = year;
    normalizeMonth(y, month);
    // floorDiv(y, 4) adds the leap day only once a year that is 3 modulo 4 has ended. With offset
    // 0, year 3, month 12, day 6 gives 1095 + 0 + 360 + 6 - 1 = 1460, and year 4, month 0, day 1
    // gives 1461.
    return clampToInt32(jdEpochOffset + 365 * y + floorDiv(y, 4) + 30 * (int64_t)month + day - 1);
}

void CECalendar::jdToCE(int32_t julianDay, int32_t jdEpochOffset, int32_t& year, int32_t& month, int32_t& day) {
    const int64_t days = (int64_t)julianDay - jdEpochOffset;
    const int64_t c4 = floorDiv(days, 1461);
    const int32_t r = (int32_t)(days - c4 * 1461);  // 0..1460
    // r = 1460 is the leap day closing the cycle. There r / 365 is already 4, so r / 1460 takes
    // one off and the day stays in the cycle's fourth year.
    year = clampToInt32(4 * c4 + r / 365 - r / 1460);
    // The leap day needs its own case because 1460 % 365 is 0, which would make it the first day
    // of a year. With 365, month is 12 and day is 6.
    const int32_t doy = r == 1460 ? 365 : r % 365;
    month = doy / 30;
    day = doy % 30 + 1;
}

int32_t CECalendar::handleComputeMonthStart(int32_t eyear, int32_t month, UBool /*useMonth*/) const {
    // Day 0 yields the Julian day just before the first of the month, so adding a day of the
    // month, counted from 1, gives that day's Julian day.
    return ceToJD(eyear, month, 0, getJDEpochOffset());
}

int32_t CECalendar::handleGetLimit(UCalendarDateFields field, ELimitType limitType) const {
    return kLimits[field][limitType];
}

int32_t CECalendar::handleGetMonthLength(int32_t extendedYear, int32_t month) const {
    int64_t year = extendedYear;
    normalizeMonth(year, month);
    if (month < 12) return 30;
    int64_t r = year % 4;
    // The remainder of a negative year is negative, so it is moved into 0..3. Year -1 gives 3 and
    // is a leap year, in step with floorDiv in ceToJD.
    if (r < 0) r += 4;
    return r == 3 ? 6 : 5;
}

int32_t CECalendar::handleGetYearLength(int32_t extendedYear) const {
    int32_t r = extendedYear % 4;
    if (r < 0) r += 4;
    return r == 3 ? 366 : 365;
}

UBool CECalendar::inDaylightTime(UErrorCode& status) const {
    if (U_FAILURE(status) || !getTimeZone().useDaylightTime()) return FALSE;
    // DST_OFFSET is meaningful only once the fields are computed, and complete() is not const,
    // hence the cast. Zones without daylight time return earlier and skip that work.
    const_cast<CECalendar*>(this)->complete(status);
    return U_SUCCESS(status) && internalGet(UCAL_DST_OFFSET) != 0;
}

UBool CECalendar::haveDefaultCentury() const { return TRUE; }

ORV_NAMESPACE_END
