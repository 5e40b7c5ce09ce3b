// Calendar: the engine that converts between an instant (ms UTC) and 23 integer fields, in a
// time zone and under a locale's week rules.
//
// The engine keeps per field a value, a set flag and a stamp: stamps record the order of the
// caller's set() calls (from 2 up; 1 means computed), and resolution tables pick, among
// conflicting fields, the line whose fields were set most recently. Concrete calendars supply
// a few hooks -- month starts, month and year lengths, field limits, the extended year and the
// computation of their own fields from a Julian day -- and the engine does the rest: field
// resolution, add/roll, actual limits by probing, week numbering and weekend data.
//
// Two states: time-valid (setTimeInMillis: fields computed on demand) and field-valid (set:
// the time is recomputed on demand). In lenient mode out-of-range fields normalise; in strict
// mode a user-set out-of-range field makes get/getTimeInMillis fail with
// U_ERR_ILLEGAL_ARGUMENT. A Calendar is not safe for concurrent use: even get() mutates it.
#ifndef CALENDAR_H
#define CALENDAR_H

#include "locid.h"
#include "timezone.h"
#include "ucal.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORVServiceFactory;
typedef const void* URegistryKey;

class ORV_I18N_API Calendar : public UObject {
public:
    /** The old field names, kept for the EDateFields overloads. */
    enum EDateFields {
        ERA, YEAR, MONTH, WEEK_OF_YEAR, WEEK_OF_MONTH, DATE, DAY_OF_YEAR, DAY_OF_WEEK, DAY_OF_WEEK_IN_MONTH,
        AM_PM, HOUR, HOUR_OF_DAY, MINUTE, SECOND, MILLISECOND, ZONE_OFFSET, DST_OFFSET, YEAR_WOY, DOW_LOCAL,
        EXTENDED_YEAR, JULIAN_DAY, MILLISECONDS_IN_DAY, IS_LEAP_MONTH, FIELD_COUNT = UCAL_FIELD_COUNT
    };
    enum EDaysOfWeek { SUNDAY = 1, MONDAY, TUESDAY, WEDNESDAY, THURSDAY, FRIDAY, SATURDAY };
    enum EMonths { JANUARY, FEBRUARY, MARCH, APRIL, MAY, JUNE, JULY, AUGUST, SEPTEMBER, OCTOBER, NOVEMBER,
                   DECEMBER, UNDECIMBER };
    enum EAmpm { AM, PM };
    enum ELimitType { LIMIT_MINIMUM = 0, LIMIT_GREATEST_MINIMUM, LIMIT_LEAST_MAXIMUM, LIMIT_MAXIMUM, LIMIT_COUNT };

    virtual ~Calendar() override;
    virtual Calendar* clone() const = 0;

    // ---- factories ----

    static Calendar* createInstance(UErrorCode& success);
    static Calendar* createInstance(TimeZone* zoneToAdopt, UErrorCode& success);
    static Calendar* createInstance(const TimeZone& zone, UErrorCode& success);
    static Calendar* createInstance(const Locale& aLocale, UErrorCode& success);
    static Calendar* createInstance(TimeZone* zoneToAdopt, const Locale& aLocale, UErrorCode& success);
    static Calendar* createInstance(const TimeZone& zone, const Locale& aLocale, UErrorCode& success);

    /** The locales the library has data for. */
    static const Locale* getAvailableLocales(int32_t& count);
    /** The calendar types of the locale's region (key must be "calendar"). */
    static StringEnumeration* getKeywordValuesForLocale(const char* key, const Locale& locale, UBool commonlyUsed,
                                                        UErrorCode& status);
    /** Adds an application factory to the calendar service (created on first registration). */
    static URegistryKey registerFactory(ORVServiceFactory* toAdopt, UErrorCode& status);
    static UBool unregister(URegistryKey key, UErrorCode& status);

    static UDate getNow();

    // ---- time ----

    UDate getTime(UErrorCode& status) const { return getTimeInMillis(status); }
    void setTime(UDate date, UErrorCode& status) { setTimeInMillis(date, status); }
    UDate getTimeInMillis(UErrorCode& status) const;
    void setTimeInMillis(double millis, UErrorCode& status);

    virtual UBool operator==(const Calendar& that) const;
    UBool operator!=(const Calendar& that) const { return !operator==(that); }
    /** Same class, leniency, week data and zone (not time). */
    virtual UBool isEquivalentTo(const Calendar& other) const;
    UBool equals(const Calendar& when, UErrorCode& status) const;
    UBool before(const Calendar& when, UErrorCode& status) const;
    UBool after(const Calendar& when, UErrorCode& status) const;

    // ---- arithmetic ----

    virtual void add(EDateFields field, int32_t amount, UErrorCode& status);
    virtual void add(UCalendarDateFields field, int32_t amount, UErrorCode& status);
    virtual void roll(EDateFields field, int32_t amount, UErrorCode& status);
    virtual void roll(UCalendarDateFields field, int32_t amount, UErrorCode& status);
    void roll(UCalendarDateFields field, UBool up, UErrorCode& status) { roll(field, up ? +1 : -1, status); }
    virtual int32_t fieldDifference(UDate when, EDateFields field, UErrorCode& status);
    virtual int32_t fieldDifference(UDate when, UCalendarDateFields field, UErrorCode& status);

    // ---- zone and settings ----

    void adoptTimeZone(TimeZone* value);
    void setTimeZone(const TimeZone& zone);
    const TimeZone& getTimeZone() const;
    /** Hands the zone to the caller and installs a fresh default zone. */
    TimeZone* orphanTimeZone();
    virtual UBool inDaylightTime(UErrorCode& status) const = 0;

    void setLenient(UBool lenient);
    UBool isLenient() const { return fLenient; }
    void setFirstDayOfWeek(UCalendarDaysOfWeek value);
    UCalendarDaysOfWeek getFirstDayOfWeek(UErrorCode& status) const;
    UCalendarDaysOfWeek getFirstDayOfWeek() const { return fFirstDayOfWeek; }
    void setMinimalDaysInFirstWeek(uint8_t value);
    uint8_t getMinimalDaysInFirstWeek() const { return fMinimalDaysInFirstWeek; }

    // ---- limits ----

    virtual int32_t getMinimum(EDateFields field) const;
    virtual int32_t getMinimum(UCalendarDateFields field) const;
    virtual int32_t getMaximum(EDateFields field) const;
    virtual int32_t getMaximum(UCalendarDateFields field) const;
    virtual int32_t getGreatestMinimum(EDateFields field) const;
    virtual int32_t getGreatestMinimum(UCalendarDateFields field) const;
    virtual int32_t getLeastMaximum(EDateFields field) const;
    virtual int32_t getLeastMaximum(UCalendarDateFields field) const;
    virtual int32_t getActualMinimum(UCalendarDateFields field, UErrorCode& status) const;
    virtual int32_t getActualMaximum(UCalendarDateFields field, UErrorCode& status) const;

    // ---- fields ----

    int32_t get(UCalendarDateFields field, UErrorCode& status) const {
        // Inline for the usual case, fields already computed: formatters read many of them.
        if (U_SUCCESS(status) && (uint32_t)field < (uint32_t)UCAL_FIELD_COUNT && fIsTimeSet && fAreFieldsSet) {
            return fFields[field];
        }
        return getSlow(field, status);
    }
    UBool isSet(UCalendarDateFields field) const;
    void set(UCalendarDateFields field, int32_t value);
    void set(int32_t year, int32_t month, int32_t date);
    void set(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute);
    void set(int32_t year, int32_t month, int32_t date, int32_t hour, int32_t minute, int32_t second);
    void clear();
    void clear(UCalendarDateFields field);

    /** The calendar type: "gregorian", "japanese", ... */
    virtual const char* getType() const = 0;

    // ---- weekend ----

    virtual UCalendarWeekdayType getDayOfWeekType(UCalendarDaysOfWeek dayOfWeek, UErrorCode& status) const;
    virtual int32_t getWeekendTransition(UCalendarDaysOfWeek dayOfWeek, UErrorCode& status) const;
    virtual UBool isWeekend(UDate date, UErrorCode& status) const;
    virtual UBool isWeekend() const;

    /** The valid or actual locale of the week data. */
    Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const;
    const char* getLocaleID(ULocDataLocaleType type, UErrorCode& status) const;

    // ---- for the calendar classes, the service and the formatters ----

    /** Creates the standard calendar of a locale's type (no service involved). */
    static Calendar* makeInstance(const Locale& locale, UErrorCode& status);
    /** The type code of a locale: an index into the list of calendar types. */
    static int32_t getCalendarTypeForLocale(const char* locid);
    /** The calendar type names, in type-code order; count in *count. */
    static const char* const* getCalendarTypes(int32_t* count);
    /** A new calendar of a type code (adopting zone; null zone: the default one). */
    static Calendar* createStandardCalendar(int32_t typeCode, const Locale& locale, UErrorCode& status);

    /** Loads week and weekend data for a locale and calendar type. */
    void setWeekData(const Locale& desiredLocale, const char* type, UErrorCode& success);

    /** The day of week (1 = Sunday) of a Julian day. */
    static uint8_t julianDayToDayOfWeek(double julian);

protected:
    enum {
        kUnset = 0,          // STAMP_UNSET
        kInternallySet = 1,  // STAMP_INTERNAL
        kMinimumUserStamp = 2,
        kStampMax = 10000
    };
    /** A remapped line's first entry carries this flag; its low 5 bits name the result field. */
    static const int32_t kResolveRemap = 32;
    static const int32_t kResolveStop = -1;
    static const int32_t kResolveMaxLines = 12;
    static const int32_t kResolveMaxFields = 4;
    typedef int32_t UFieldResolutionTable[kResolveMaxLines][kResolveMaxFields];
    static const UFieldResolutionTable kDatePrecedence[];
    static const UFieldResolutionTable kYearPrecedence[];
    static const UFieldResolutionTable kDOWPrecedence[];

    Calendar(UErrorCode& success);
    Calendar(const Calendar& source);
    Calendar& operator=(const Calendar& right);
    Calendar(TimeZone* zone, const Locale& aLocale, UErrorCode& success);
    Calendar(const TimeZone& zone, const Locale& aLocale, UErrorCode& success);

    virtual void computeTime(UErrorCode& status);
    virtual void computeFields(UErrorCode& status);
    UDate internalGetTime() const { return fTime; }
    int32_t internalGet(UCalendarDateFields field) const { return fFields[field]; }
    int32_t internalGet(UCalendarDateFields field, int32_t defaultValue) const {
        return fStamp[field] > kUnset ? fFields[field] : defaultValue;
    }
    void internalSet(UCalendarDateFields field, int32_t value) {
        fFields[field] = value;
        fStamp[field] = kInternallySet;
        fIsSet[field] = TRUE;
    }
    void internalSet(EDateFields field, int32_t value) { internalSet((UCalendarDateFields)field, value); }
    void complete(UErrorCode& status);
    void updateTime(UErrorCode& status);

    virtual void prepareGetActual(UCalendarDateFields field, UBool isMinimum, UErrorCode& status);
    virtual int32_t handleGetLimit(UCalendarDateFields field, ELimitType limitType) const = 0;
    virtual int32_t getLimit(UCalendarDateFields field, ELimitType limitType) const;
    virtual int32_t handleComputeMonthStart(int32_t eyear, int32_t month, UBool useMonth) const = 0;
    virtual int32_t handleGetMonthLength(int32_t extendedYear, int32_t month) const;
    virtual int32_t handleGetYearLength(int32_t eyear) const;
    virtual int32_t handleGetExtendedYear() = 0;
    virtual int32_t handleComputeJulianDay(UCalendarDateFields bestField);
    virtual int32_t handleGetExtendedYearFromWeekFields(int32_t yearWoy, int32_t woy);
    virtual const UFieldResolutionTable* getFieldResolutionTable() const;
    virtual void handleComputeFields(int32_t julianDay, UErrorCode& status);
    virtual int32_t getDefaultMonthInYear(int32_t eyear);
    virtual int32_t getDefaultDayInMonth(int32_t eyear, int32_t month);
    virtual void pinField(UCalendarDateFields field, UErrorCode& status);
    virtual void validateField(UCalendarDateFields field, UErrorCode& status);

public:
    virtual UBool haveDefaultCentury() const = 0;
    virtual UDate defaultCenturyStart() const = 0;
    virtual int32_t defaultCenturyStartYear() const = 0;

protected:
    int32_t computeJulianDay();
    int32_t computeMillisInDay();
    int32_t computeZoneOffset(double millis, int32_t millisInDay, UErrorCode& ec);
    int32_t newestStamp(UCalendarDateFields start, UCalendarDateFields end, int32_t bestSoFar) const;
    UCalendarDateFields resolveFields(const UFieldResolutionTable* precedenceTable);
    int32_t getLocalDOW();
    int32_t weekNumber(int32_t desiredDay, int32_t dayOfPeriod, int32_t dayOfWeek);
    int32_t weekNumber(int32_t dayOfPeriod, int32_t dayOfWeek) { return weekNumber(dayOfPeriod, dayOfPeriod, dayOfWeek); }
    void validateFields(UErrorCode& status);
    void validateField(UCalendarDateFields field, int32_t min, int32_t max, UErrorCode& status);
    int32_t getActualHelper(UCalendarDateFields field, int32_t startValue, int32_t endValue, UErrorCode& status) const;
    void recalculateStamp();

    int32_t getGregorianYear() const { return fGregorianYear; }
    int32_t getGregorianMonth() const { return fGregorianMonth; }
    int32_t getGregorianDayOfYear() const { return fGregorianDayOfYear; }
    int32_t getGregorianDayOfMonth() const { return fGregorianDayOfMonth; }
    void computeGregorianFields(int32_t julianDay, UErrorCode& ec);

    UBool fIsTimeSet;
    UBool fAreFieldsSet;
    UBool fAreAllFieldsSet;
    UBool fAreFieldsVirtuallySet;
    int32_t fFields[UCAL_FIELD_COUNT];
    UBool fIsSet[UCAL_FIELD_COUNT];
    int32_t fStamp[UCAL_FIELD_COUNT];

private:
    int32_t getSlow(UCalendarDateFields field, UErrorCode& status) const;
    void setWeekDataDefaults();
    void computeGregorianAndDOWFields(int32_t julianDay, UErrorCode& ec);
    void computeWeekFields(UErrorCode& ec);
    void recordLocales(const UResourceBundle* bundle);

    UDate fTime;
    UBool fLenient;
    TimeZone* fZone;
    UCalendarDaysOfWeek fFirstDayOfWeek;
    uint8_t fMinimalDaysInFirstWeek;
    UCalendarDaysOfWeek fWeekendOnset;
    int32_t fWeekendOnsetMillis;
    UCalendarDaysOfWeek fWeekendCease;
    int32_t fWeekendCeaseMillis;
    int32_t fNextStamp;
    int32_t fGregorianYear;
    int32_t fGregorianMonth;
    int32_t fGregorianDayOfMonth;
    int32_t fGregorianDayOfYear;
    char validLocale[157];
    char actualLocale[157];

    friend class CalendarService;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
