// Day arithmetic and the calendar data reader; see gregoimp.h.
#include "gregoimp.h"

#include <math.h>
#include <string.h>

#include "cmemory.h"

// Converts between epoch days or millisecond times and proleptic Gregorian fields, and looks up
// per-calendar locale data. Times pass through floor division first, which splits them into a
// whole day and the milliseconds within it; the day then becomes year, month and weekday by
// integer arithmetic. The date functions hold no state and share two 24-entry tables whose second
// half serves leap years. The data reader opens its bundles once in the constructor, then tries
// the requested type before the Gregorian data on each lookup, reusing its fill-in bundles, so one
// result must be used before the next is requested.
ORV_NAMESPACE_BEGIN

int32_t ClockMath::floorDivide(int32_t numerator, int32_t denominator) {
    // Plain division truncates toward zero, so negatives are shifted by one around it: -4 / 4
    // gives -3 / 4 - 1 = -1, and -5 / 4 gives -4 / 4 - 1 = -2. Adding 1 also keeps INT32_MIN from
    // overflowing.
    return numerator >= 0 ? numerator / denominator : ((numerator + 1) / denominator) - 1;
}

double ClockMath::floorDivide(double numerator, int32_t denominator, int32_t& remainder) {
    double quotient = floor(numerator / denominator);
    remainder = (int32_t)(numerator - quotient * denominator);
    return quotient;
}

double ClockMath::floorDivide(double numerator, double denominator, double& remainder) {
    double quotient = floor(numerator / denominator);
    remainder = numerator - quotient * denominator;
    if (remainder < 0 || remainder >= denominator) {
        // The division rounded across an integer: step the quotient back into place.
        double oldQuotient = quotient;
        quotient += remainder < 0 ? -1 : +1;
        // For a quotient too large for a double to hold a step of one, the step changes nothing;
        // the remainder is then meaningless and is set to 0.
        remainder = quotient == oldQuotient ? 0 : numerator - quotient * denominator;
    }
    return quotient;
}

const int16_t Grego::DAYS_BEFORE[24] = {0,  31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334,
                                        0,  31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

const int8_t Grego::MONTH_LENGTH[24] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31,
                                        31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int8_t Grego::monthLength(int32_t year, int32_t month) {
    return MONTH_LENGTH[month + (isLeapYear(year) ? 12 : 0)];
}

int8_t Grego::previousMonthLength(int year, int month) {
    return month > 0 ? monthLength(year, month - 1) : 31;
}

// Counts whole years before this one, adds their leap days, then the days within the year. For
// 1970-01-01, y is 1969: 718685 + 492 - 19 + 4 + 1721425 + 0 + 1 = 2440588, which is epoch day 0.
// The month indexes a table unchecked, so it must already be 0..11.
double Grego::fieldsToDay(int32_t year, int32_t month, int32_t dom) {
    // y - 1 in double: 365 * y overflows int32 for years beyond +-5.8 million.
    const int32_t y = year - 1;
    double julian = 365.0 * y + ClockMath::floorDivide(y, 4) - ClockMath::floorDivide(y, 100) +
                    ClockMath::floorDivide(y, 400) + (kJan1_1JulianDay - 1) +
                    DAYS_BEFORE[month + (isLeapYear(year) ? 12 : 0)] + dom;
    return julian - kEpochStartAsJulianDay;
}

void Grego::dayToFields(double day, int32_t& year, int32_t& month, int32_t& dom, int32_t& dow, int32_t& doy) {
    // Through 400-year eras of a calendar whose years start on March 1, so that the leap day
    // ends the year: one era division, the rest small constant divisions the compiler turns
    // into multiplications. Integer throughout -- every day the engine handles is a whole
    // number far inside int64 -- since this is the calendar's hottest path. The result is the
    // one of the 400/100/4/1-year cycle split from 0001-01-01 (the same proleptic calendar).
    const int64_t z = (int64_t)day + 719468;  // days since 0000-03-01
    // Subtracting 146096 first turns truncation into floor: z = -1 gives era -1 and day 146096 of
    // that era, not a negative day of era 0.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t doe = (int32_t)(z - era * 146097);                           // 0..146096
    // Takes out the leap days so that 365 divides evenly. On the era's last day, 146096 - 100 + 4
    // - 1 = 145999, which gives year 399; without the final term it would give 400.
    const int32_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // 0..399
    const int32_t doyMarch = doe - (365 * yoe + yoe / 4 - yoe / 100);           // 0..365
    // From March on, month lengths repeat in five-month groups of 153 days, so a linear formula
    // replaces a table search. Day 306 gives mp 10 and, in the next line, day 306 - 306 + 1 = 1:
    // January 1.
    const int32_t mp = (5 * doyMarch + 2) / 153;                                // 0..11, 0 = March
    dom = doyMarch - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 2 : mp - 10;  // 0-based
    // January and February close a March-based year that began in the previous calendar year,
    // hence the extra 1.
    year = (int32_t)(yoe + era * 400 + (month <= 1 ? 1 : 0));
    doy = DAYS_BEFORE[month + (isLeapYear(year) ? 12 : 0)] + dom;
    int32_t w = (int32_t)(((int64_t)day + 4) % 7);  // 1970-01-01 was a Thursday
    // The % operator keeps the dividend's sign, so days before 1969-12-28 need this. Day -5 gives
    // -1, then 6, and so 7 for Saturday.
    if (w < 0) w += 7;
    dow = w + 1;  // 1 = Sunday
}

void Grego::timeToFields(UDate time, int32_t& year, int32_t& month, int32_t& dom, int32_t& dow, int32_t& doy,
                         int32_t& mid) {
    double millisInDay;
    // Flooring keeps the time of day non-negative before 1970: -1 ms becomes day -1 with 86399999
    // ms, the last millisecond of 1969-12-31.
    double day = ClockMath::floorDivide((double)time, kOneDay, millisInDay);
    mid = (int32_t)millisInDay;
    dayToFields(day, year, month, dom, dow, doy);
}

int32_t Grego::dayOfWeek(double day) {
    // Offset 5 makes day 0 a Thursday (5) and sends Saturday to 0, which is mapped to 7 below. The
    // cast drops fractions toward zero, so a whole day number is expected.
    int32_t dow = (int32_t)(((int64_t)day + 5) % 7);
    if (dow < 0) dow += 7;
    return dow == 0 ? 7 : dow;  // 0 is Saturday
}

int32_t Grego::dayOfWeekInMonth(int32_t year, int32_t month, int32_t dom) {
    int32_t weekInMonth = (dom + 6) / 7;
    if (weekInMonth == 4) {
        // A fourth occurrence is also the last when no fifth fits: in a 30-day month the 23rd
        // stays 4, while the 24th becomes -1 because 31 > 30. Days 29 and later are the last in
        // any month.
        if (dom + 7 > monthLength(year, month)) weekInMonth = -1;
    } else if (weekInMonth == 5) {
        weekInMonth = -1;
    }
    return weekInMonth;
}

// ---- CalendarData ----

CalendarData::CalendarData(const Locale& locale, const char* type, UErrorCode& status)
    : bundle_(nullptr), fillIn_(nullptr), otherFillIn_(nullptr), typeBundle_(nullptr), fallback_(nullptr) {
    if (U_FAILURE(status)) return;
    bundle_ = ures_open(nullptr, locale.getBaseName(), &status);
    // A separate status keeps a warning from opening the locale bundle in the caller's status, and
    // an earlier failure is not replaced by this one.
    UErrorCode calendarStatus = U_OK;
    UResourceBundle* calendars = ures_getByKeyWithFallback(bundle_, "calendar", nullptr, &calendarStatus);
    if (U_FAILURE(calendarStatus)) {
        ures_close(calendars);
        if (U_SUCCESS(status)) status = calendarStatus;
        return;
    }
    const UBool gregorian = type == nullptr || *type == 0 || strcmp(type, "gregorian") == 0;
    if (!gregorian) {
        UErrorCode typeStatus = U_OK;
        typeBundle_ = ures_getByKeyWithFallback(calendars, type, nullptr, &typeStatus);
        if (U_FAILURE(typeStatus)) {
            ures_close(typeBundle_);
            typeBundle_ = nullptr;
        }
        // Missing Gregorian data is no error here as long as the type itself was found; lookups
        // then have a single source.
        UErrorCode fallbackStatus = U_OK;
        fallback_ = ures_getByKeyWithFallback(calendars, "gregorian", nullptr, &fallbackStatus);
        if (U_FAILURE(fallbackStatus)) {
            ures_close(fallback_);
            fallback_ = nullptr;
        }
        if (typeBundle_ == nullptr) {
            // A type the locale data does not know reads the Gregorian data throughout.
            typeBundle_ = fallback_;
            // The pointer is moved, not shared: leaving it in both members would make the
            // destructor close the same bundle twice.
            fallback_ = nullptr;
        }
    } else {
        UErrorCode typeStatus = U_OK;
        typeBundle_ = ures_getByKeyWithFallback(calendars, "gregorian", nullptr, &typeStatus);
        if (U_FAILURE(typeStatus)) {
            ures_close(typeBundle_);
            typeBundle_ = nullptr;
        }
    }
    ures_close(calendars);
    if (typeBundle_ == nullptr && U_SUCCESS(status)) status = U_ERR_MISSING_RESOURCE;
}

CalendarData::~CalendarData() {
    ures_close(bundle_);
    ures_close(fillIn_);
    ures_close(otherFillIn_);
    ures_close(typeBundle_);
    ures_close(fallback_);
}

// Tries the whole path in the type's data, then again from the top in the Gregorian data, so a
// type that has the key but lacks the subkey still falls back.
UResourceBundle* CalendarData::lookup(const char* key, const char* context, const char* subKey, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (typeBundle_ == nullptr) {
        status = U_ERR_MISSING_RESOURCE;
        return nullptr;
    }
    UResourceBundle* sources[2] = {typeBundle_, fallback_};
    for (UResourceBundle* source : sources) {
        if (source == nullptr) break;
        UErrorCode local = U_OK;
        UResourceBundle* result;
        if (context == nullptr) {
            // The fill-in bundle is handed back in on each call and remains owned by this object,
            // so callers must not close the result.
            result = fillIn_ = ures_getByKeyWithFallback(source, key, fillIn_, &local);
        } else {
            otherFillIn_ = ures_getByKeyWithFallback(source, key, otherFillIn_, &local);
            // One local status runs through all three steps, so a failure at any level shows up in
            // the single check below.
            UResourceBundle* middle = ures_getByKeyWithFallback(otherFillIn_, context, nullptr, &local);
            result = fillIn_ = ures_getByKeyWithFallback(middle, subKey, fillIn_, &local);
            ures_close(middle);
        }
        if (U_SUCCESS(local)) {
            // Copied only when there is a warning, so a plain success does not erase one the
            // caller already holds.
            if (local != U_OK) status = local;  // fallback warnings
            return result;
        }
        // Only a missing resource moves on to the next source; any other error ends the search and
        // is reported.
        if (local != U_ERR_MISSING_RESOURCE) {
            status = local;
            return nullptr;
        }
    }
    status = U_ERR_MISSING_RESOURCE;
    return nullptr;
}

UResourceBundle* CalendarData::getByKey(const char* key, UErrorCode& status) {
    return lookup(key, nullptr, nullptr, status);
}

UResourceBundle* CalendarData::getByKey2(const char* key, const char* subKey, UErrorCode& status) {
    return lookup(key, "format", subKey, status);
}

UResourceBundle* CalendarData::getByKey3(const char* key, const char* context, const char* subKey,
                                         UErrorCode& status) {
    return lookup(key, context, subKey, status);
}

ORV_NAMESPACE_END
