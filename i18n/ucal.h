/*
 * Calendars and time zones for C. A UCalendar* is a Calendar (calendar.h); every function
 * checks the status and its arguments, calls the object and fills the caller's buffers under
 * the library's buffer rules (full length returned, preflighting with capacity 0,
 * U_WARN_STRING_NOT_TERMINATED when the result fills the buffer exactly).
 *
 * Zone IDs are UTF-16 with a length; a length of -1 means NUL-terminated. A null calendar
 * where one is needed is U_ERR_ILLEGAL_ARGUMENT.
 */
#ifndef UCAL_H
#define UCAL_H

#include "uenum.h"
#include "ulocdatatype.h"
#include "utypes.h"

typedef void* UCalendar;

/** The calendar fields, in the order the engine indexes them. */
typedef enum UCalendarDateFields {
    UCAL_ERA,
    UCAL_YEAR,
    UCAL_MONTH,
    UCAL_WEEK_OF_YEAR,
    UCAL_WEEK_OF_MONTH,
    UCAL_DATE,
    UCAL_DAY_OF_YEAR,
    UCAL_DAY_OF_WEEK,
    UCAL_DAY_OF_WEEK_IN_MONTH,
    UCAL_AM_PM,
    UCAL_HOUR,
    UCAL_HOUR_OF_DAY,
    UCAL_MINUTE,
    UCAL_SECOND,
    UCAL_MILLISECOND,
    UCAL_ZONE_OFFSET,
    UCAL_DST_OFFSET,
    UCAL_YEAR_WOY,
    UCAL_DOW_LOCAL,
    UCAL_EXTENDED_YEAR,
    UCAL_JULIAN_DAY,
    UCAL_MILLISECONDS_IN_DAY,
    UCAL_IS_LEAP_MONTH,
    UCAL_FIELD_COUNT,
    UCAL_DAY_OF_MONTH = UCAL_DATE
} UCalendarDateFields;

typedef enum UCalendarDaysOfWeek {
    UCAL_SUNDAY = 1,
    UCAL_MONDAY,
    UCAL_TUESDAY,
    UCAL_WEDNESDAY,
    UCAL_THURSDAY,
    UCAL_FRIDAY,
    UCAL_SATURDAY
} UCalendarDaysOfWeek;

typedef enum UCalendarMonths {
    UCAL_JANUARY,
    UCAL_FEBRUARY,
    UCAL_MARCH,
    UCAL_APRIL,
    UCAL_MAY,
    UCAL_JUNE,
    UCAL_JULY,
    UCAL_AUGUST,
    UCAL_SEPTEMBER,
    UCAL_OCTOBER,
    UCAL_NOVEMBER,
    UCAL_DECEMBER,
    UCAL_UNDECIMBER
} UCalendarMonths;

typedef enum UCalendarAMPMs { UCAL_AM, UCAL_PM } UCalendarAMPMs;

typedef enum UCalendarWeekdayType {
    UCAL_WEEKDAY = 0,
    UCAL_WEEKEND = 1,
    UCAL_WEEKEND_ONSET = 2,
    UCAL_WEEKEND_CEASE = 3
} UCalendarWeekdayType;

/** ucal_open's type: 0 the locale's own calendar, 1 Gregorian. */
typedef enum UCalendarType {
    UCAL_TRADITIONAL = 0,
    UCAL_DEFAULT = UCAL_TRADITIONAL,
    UCAL_GREGORIAN = 1
} UCalendarType;

typedef enum UCalendarDisplayNameType {
    UCAL_STANDARD = 0,
    UCAL_SHORT_STANDARD = 1,
    UCAL_DST = 2,
    UCAL_SHORT_DST = 3
} UCalendarDisplayNameType;

typedef enum UCalendarAttribute {
    UCAL_LENIENT = 0,
    UCAL_FIRST_DAY_OF_WEEK = 1,
    UCAL_MINIMAL_DAYS_IN_FIRST_WEEK = 2
} UCalendarAttribute;

typedef enum UCalendarLimitType {
    UCAL_MINIMUM = 0,
    UCAL_MAXIMUM = 1,
    UCAL_GREATEST_MINIMUM = 2,
    UCAL_LEAST_MAXIMUM = 3,
    UCAL_ACTUAL_MINIMUM = 4,
    UCAL_ACTUAL_MAXIMUM = 5
} UCalendarLimitType;

/** Kinds of zone ID enumeration. */
typedef enum USystemTimeZoneType {
    UCAL_ZONE_TYPE_ANY = 0,               /* every zone ID */
    UCAL_ZONE_TYPE_CANONICAL = 1,         /* canonical IDs only */
    UCAL_ZONE_TYPE_CANONICAL_LOCATION = 2 /* canonical IDs of a real region (not "001") */
} USystemTimeZoneType;

/* ---- calendars ---- */

ORV_CAPI UCalendar* ucal_open(const UChar* zoneID, int32_t len, const char* locale, UCalendarType type,
                              UErrorCode* status);
ORV_CAPI void ucal_close(UCalendar* cal);
ORV_CAPI UCalendar* ucal_clone(const UCalendar* cal, UErrorCode* status);
/** zoneID null: the default zone. */
ORV_CAPI void ucal_setTimeZone(UCalendar* cal, const UChar* zoneID, int32_t len, UErrorCode* status);
ORV_CAPI int32_t ucal_getTimeZoneDisplayName(const UCalendar* cal, UCalendarDisplayNameType type, const char* locale,
                                             UChar* result, int32_t resultLength, UErrorCode* status);
ORV_CAPI UBool ucal_inDaylightTime(const UCalendar* cal, UErrorCode* status);
ORV_CAPI UDate ucal_getMillis(const UCalendar* cal, UErrorCode* status);
ORV_CAPI void ucal_setMillis(UCalendar* cal, UDate dateTime, UErrorCode* status);
ORV_CAPI void ucal_setDate(UCalendar* cal, int32_t year, int32_t month, int32_t date, UErrorCode* status);
ORV_CAPI void ucal_setDateTime(UCalendar* cal, int32_t year, int32_t month, int32_t date, int32_t hour,
                               int32_t minute, int32_t second, UErrorCode* status);
/** -1 on failure. */
ORV_CAPI int32_t ucal_get(const UCalendar* cal, UCalendarDateFields field, UErrorCode* status);
ORV_CAPI void ucal_set(UCalendar* cal, UCalendarDateFields field, int32_t value);
ORV_CAPI UBool ucal_isSet(const UCalendar* cal, UCalendarDateFields field);
ORV_CAPI void ucal_clear(UCalendar* cal);
ORV_CAPI void ucal_clearField(UCalendar* cal, UCalendarDateFields field);
ORV_CAPI void ucal_add(UCalendar* cal, UCalendarDateFields field, int32_t amount, UErrorCode* status);
ORV_CAPI void ucal_roll(UCalendar* cal, UCalendarDateFields field, int32_t amount, UErrorCode* status);
ORV_CAPI int32_t ucal_getFieldDifference(UCalendar* cal, UDate target, UCalendarDateFields field, UErrorCode* status);
ORV_CAPI UBool ucal_equivalentTo(const UCalendar* cal1, const UCalendar* cal2);
ORV_CAPI UBool ucal_isWeekend(const UCalendar* cal, UDate date, UErrorCode* status);
ORV_CAPI UCalendarWeekdayType ucal_getDayOfWeekType(const UCalendar* cal, UCalendarDaysOfWeek dayOfWeek,
                                                    UErrorCode* status);
ORV_CAPI int32_t ucal_getWeekendTransition(const UCalendar* cal, UCalendarDaysOfWeek dayOfWeek, UErrorCode* status);
/** The calendar type ("gregorian"), owned by the library. */
ORV_CAPI const char* ucal_getType(const UCalendar* cal, UErrorCode* status);
/** Attribute 0 lenient, 1 first day of week, 2 minimal days; other attributes read -1. */
ORV_CAPI void ucal_setAttribute(UCalendar* cal, UCalendarAttribute attr, int32_t newValue);
ORV_CAPI int32_t ucal_getAttribute(const UCalendar* cal, UCalendarAttribute attr);
/** -1 for an unknown type or on failure. */
ORV_CAPI int32_t ucal_getLimit(const UCalendar* cal, UCalendarDateFields field, UCalendarLimitType type,
                               UErrorCode* status);
/** Only for a Gregorian calendar (else U_ERR_UNSUPPORTED). */
ORV_CAPI void ucal_setGregorianChange(UCalendar* cal, UDate date, UErrorCode* status);
ORV_CAPI UDate ucal_getGregorianChange(const UCalendar* cal, UErrorCode* status);
ORV_CAPI UDate ucal_getNow(void);
ORV_CAPI int32_t ucal_countAvailable(void);
ORV_CAPI const char* ucal_getAvailable(int32_t localeIndex);
ORV_CAPI const char* ucal_getLocaleByType(const UCalendar* cal, ULocDataLocaleType type, UErrorCode* status);
/** The calendar types of a locale's region in preference order (all types unless commonlyUsed). */
ORV_CAPI UEnumeration* ucal_getKeywordValuesForLocale(const char* key, const char* locale, UBool commonlyUsed,
                                                      UErrorCode* status);

/* ---- zones ---- */

ORV_CAPI UEnumeration* ucal_openTimeZones(UErrorCode* ec);
ORV_CAPI UEnumeration* ucal_openCountryTimeZones(const char* country, UErrorCode* ec);
ORV_CAPI UEnumeration* ucal_openTimeZoneIDEnumeration(USystemTimeZoneType zoneType, const char* region,
                                                      const int32_t* rawOffset, UErrorCode* ec);
ORV_CAPI int32_t ucal_getDefaultTimeZone(UChar* result, int32_t resultCapacity, UErrorCode* ec);
ORV_CAPI void ucal_setDefaultTimeZone(const UChar* zoneID, UErrorCode* ec);
ORV_CAPI int32_t ucal_getCanonicalTimeZoneID(const UChar* id, int32_t len, UChar* result, int32_t resultCapacity,
                                             UBool* isSystemID, UErrorCode* status);
ORV_CAPI const char* ucal_getTZDataVersion(UErrorCode* status);
/** The zone's daylight saving, or the first non-zero daylight offset over the next year. */
ORV_CAPI int32_t ucal_getDSTSavings(const UChar* zoneID, UErrorCode* ec);

#endif
