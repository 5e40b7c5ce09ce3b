// Day arithmetic shared by the calendars and the time zones, and the reader of per-calendar
// locale data.
//
// One day number links everything: an epoch day counts days since 1970-01-01 (proleptic
// Gregorian), a Julian day is an epoch day + 2440588. Grego converts between epoch days and
// proleptic Gregorian fields with 400/100/4/1-year cycles, so it never loops over years and
// is exact over the whole range of the calendar engine (|Julian day| <= 2^31). ClockMath
// gives floor division, which C++ lacks for negative operands.
//
// CalendarData opens "calendar/TYPE" of a locale's bundle with "calendar/gregorian" as the
// fallback for keys that a non-Gregorian type does not define.
#ifndef GREGOIMP_H
#define GREGOIMP_H

#include "ures.h"
#include "utypes.h"

#ifdef __cplusplus
#include "locid.h"

ORV_NAMESPACE_BEGIN

class ORV_I18N_API ClockMath {
public:
    /** floor(numerator / denominator) for denominator > 0. */
    static int32_t floorDivide(int32_t numerator, int32_t denominator);
    /** floor(numerator / denominator) and the remainder in [0, denominator). */
    static double floorDivide(double numerator, int32_t denominator, int32_t& remainder);
    /**
     * The same over doubles: the quotient is floor(numerator / denominator) corrected by one
     * when rounding put the remainder outside [0, denominator).
     */
    static double floorDivide(double numerator, double denominator, double& remainder);
};

// Milliseconds per unit and Julian-day landmarks.
static constexpr int32_t kOneSecond = 1000;
static constexpr int32_t kOneMinute = 60 * kOneSecond;
static constexpr int32_t kOneHour = 60 * kOneMinute;
static constexpr double kOneDay = 86400000.0;
static constexpr double kOneWeek = 7.0 * kOneDay;
static constexpr int32_t kMillisPerDay = 86400000;
static constexpr int32_t kEpochStartAsJulianDay = 2440588;
static constexpr int32_t kJan1_1JulianDay = 1721426;
static constexpr int32_t kEpochDayOf1_1_1 = 719162;  // kEpochStartAsJulianDay - kJan1_1JulianDay

class ORV_I18N_API Grego {
public:
    static constexpr double MILLIS_PER_SECOND = 1000.0;
    static constexpr double MILLIS_PER_MINUTE = 60000.0;
    static constexpr double MILLIS_PER_HOUR = 3600000.0;
    static constexpr double MILLIS_PER_DAY = 86400000.0;

    /** Proleptic Gregorian leap year. */
    static inline UBool isLeapYear(int32_t year) {
        // year & 3 works for negative years too (two's complement).
        return ((year & 3) == 0) && ((year % 100 != 0) || (year % 400 == 0));
    }
    /** Length of a month (0-based) of a proleptic Gregorian year. */
    static int8_t monthLength(int32_t year, int32_t month);
    /** Length of the month before `month` (31 for January). */
    static int8_t previousMonthLength(int year, int month);

    /** Epoch day of year, month (0-based), day of month (1-based). */
    static double fieldsToDay(int32_t year, int32_t month, int32_t dom);
    /** Epoch day to year, month (0-based), day of month, day of week (1 = Sunday), day of year. */
    static void dayToFields(double day, int32_t& year, int32_t& month, int32_t& dom, int32_t& dow,
                            int32_t& doy);
    static inline void dayToFields(double day, int32_t& year, int32_t& month, int32_t& dom,
                                   int32_t& dow) {
        int32_t doy;
        dayToFields(day, year, month, dom, dow, doy);
    }
    /** ms UTC to the fields of dayToFields and the ms within the day. */
    static void timeToFields(UDate time, int32_t& year, int32_t& month, int32_t& dom, int32_t& dow,
                             int32_t& doy, int32_t& mid);
    /** 1 = Sunday .. 7 = Saturday. */
    static int32_t dayOfWeek(double day);
    /** The ordinal of the weekday in the month: 1..4, or -1 for the last one. */
    static int32_t dayOfWeekInMonth(int32_t year, int32_t month, int32_t dom);
    /** Days by which the Gregorian calendar runs ahead of the Julian one in an extended year. */
    static inline int32_t gregorianShift(int32_t eyear) {
        // In 64 bits: lenient years reach INT32_MIN, and the shift of any int32 year fits int32.
        const int64_t y = (int64_t)eyear - 1;
        const int64_t q400 = y >= 0 ? y / 400 : -((-y + 399) / 400);
        const int64_t q100 = y >= 0 ? y / 100 : -((-y + 99) / 100);
        return (int32_t)(q400 - q100 + 2);
    }

    /** Days before each month: common year at 0..11, leap year at 12..23. */
    static const int16_t DAYS_BEFORE[24];
    /** Month lengths: common year at 0..11, leap year at 12..23. */
    static const int8_t MONTH_LENGTH[24];
};

/**
 * Locale data of one calendar type: "calendar/TYPE/..." of the locale's bundle, falling back to
 * "calendar/gregorian/..." for keys a non-Gregorian type lacks. Results are owned by the object
 * and valid until its destruction or its next lookup.
 */
class ORV_I18N_API CalendarData : public UMemory {
public:
    CalendarData(const Locale& locale, const char* type, UErrorCode& status);
    ~CalendarData();
    CalendarData(const CalendarData&) = delete;
    CalendarData& operator=(const CalendarData&) = delete;

    /** TYPE/key. */
    UResourceBundle* getByKey(const char* key, UErrorCode& status);
    /** TYPE/key/"format"/subKey. */
    UResourceBundle* getByKey2(const char* key, const char* subKey, UErrorCode& status);
    /** TYPE/key/context/subKey. */
    UResourceBundle* getByKey3(const char* key, const char* context, const char* subKey,
                               UErrorCode& status);

    /** The locale bundle the data was opened from (its valid and actual locales). */
    const UResourceBundle* getLocaleBundle() const { return bundle_; }

private:
    UResourceBundle* lookup(const char* key, const char* context, const char* subKey, UErrorCode& status);

    UResourceBundle* bundle_;    // the locale's top bundle
    UResourceBundle* fillIn_;    // the current item
    UResourceBundle* otherFillIn_;  // the middle level of two- and three-level lookups
    UResourceBundle* typeBundle_;   // calendar/TYPE
    UResourceBundle* fallback_;     // calendar/gregorian, or null when TYPE is Gregorian
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
