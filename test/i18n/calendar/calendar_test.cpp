// The calendar engine and the Gregorian calendar: field operations as tables (add, roll, set,
// differences) including the Julian cutover, leap years, week numbering under several locales'
// week data, lenient and strict fields, weekend data, the factory and the C interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calendar.h"
#include "gregocal.h"
#include "gregoimp.h"
#include "putil.h"
#include "servloc.h"
#include "simpletz.h"
#include "ucal.h"

using namespace orv;

// Has C linkage because it is defined in a C source; a return of 0 means that the scenario passed.
extern "C" int ucalCScenario(void);  // ucal_c.c

namespace {

// A wall-clock time, to the hour, in the calendar's own zone. fieldsOf fills y with the extended
// year, where 0 is 1 BC, while setLocal stores it as UCAL_YEAR; the two agree for years from 1 AD
// on.
struct Ymd {
    int32_t y, m, d, h;  // month 1-based
};

// The calendar adopts the new zone, and the caller owns the calendar and must delete it. U_SUCCESS
// also lets through the warnings that falling back to a parent locale's data leaves in the status.
GregorianCalendar* makeCalendar(const char* zone, const char* locale = "en_US") {
    UErrorCode status = U_OK;
    GregorianCalendar* cal =
        new GregorianCalendar(TimeZone::createTimeZone(UnicodeString(zone)), Locale(locale), status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return cal;
}

// Clearing first drops every field left from earlier use, such as milliseconds or a week field,
// which could otherwise take part in working out the date. The calendar counts months from 0,
// hence the subtraction.
void setLocal(Calendar& cal, const Ymd& when) {
    cal.clear();
    cal.set(when.y, when.m - 1, when.d, when.h, 0, 0);
}

// Reading a field makes the calendar resolve what was set, so the result is the normalised date:
// 30 February 2011, set leniently, reads back as 2 March.
Ymd fieldsOf(const Calendar& cal) {
    UErrorCode status = U_OK;
    Ymd r{cal.get(UCAL_EXTENDED_YEAR, status), cal.get(UCAL_MONTH, status) + 1, cal.get(UCAL_DATE, status),
          cal.get(UCAL_HOUR_OF_DAY, status)};
    EXPECT_EQ(status, U_OK);
    return r;
}

// Ymd has no comparison operator, so the tests compare this text, which also makes failures
// readable. Minutes are printed as 00 whatever the calendar holds, so they are not compared.
std::string show(const Ymd& v) {
    char buf[64];
    snprintf(buf, sizeof buf, "%d-%02d-%02d %02d:00", v.y, v.m, v.d, v.h);
    return buf;
}

// ---- add and roll ----

TEST(CalendarFields, AddAndRoll) {
    // ADD carries into larger fields, while ROLL wraps and leaves them alone: one month on from 15
    // December 2011 is January 2012 by add but January 2011 by roll.
    enum Op { ADD, ROLL };
    const struct {
        const char* what;
        const char* zone;
        Ymd start;
        Op op;
        // Adding to UCAL_DATE keeps the wall-clock hour across a change of offset, while UCAL_HOUR
        // adds elapsed time. From noon on 12 March 2011 in New York, one day leads to 12:00 but 24
        // hours to 13:00, as the clocks went forward in between.
        UCalendarDateFields field;
        int32_t amount;
        // Days that the target month lacks are pinned to its last day. The weekday ordinal wraps
        // within the month: 29 April 2011 is the fifth and last Friday, so rolling by one gives
        // the first, 1 April.
        Ymd expected;
    } kCases[] = {
        {"month end pinned", "UTC", {2011, 1, 31, 0}, ADD, UCAL_MONTH, 1, {2011, 2, 28, 0}},
        {"month end pinned, leap", "UTC", {2012, 1, 31, 0}, ADD, UCAL_MONTH, 1, {2012, 2, 29, 0}},
        {"month back over a year", "UTC", {2012, 1, 15, 0}, ADD, UCAL_MONTH, -13, {2010, 12, 15, 0}},
        {"roll month keeps the year", "UTC", {2011, 12, 15, 0}, ROLL, UCAL_MONTH, 1, {2011, 1, 15, 0}},
        {"roll month pins the day", "UTC", {2011, 1, 31, 0}, ROLL, UCAL_MONTH, 1, {2011, 2, 28, 0}},
        {"leap day plus a year", "UTC", {2012, 2, 29, 0}, ADD, UCAL_YEAR, 1, {2013, 2, 28, 0}},
        {"roll leap day a year", "UTC", {2012, 2, 29, 5}, ROLL, UCAL_YEAR, 1, {2013, 2, 28, 5}},
        {"day across spring forward keeps the hour", "America/New_York", {2011, 3, 12, 12}, ADD, UCAL_DATE, 1,
         {2011, 3, 13, 12}},
        {"24 hours across spring forward", "America/New_York", {2011, 3, 12, 12}, ADD, UCAL_HOUR, 24,
         {2011, 3, 13, 13}},
        {"day across fall back keeps the hour", "America/New_York", {2011, 11, 5, 12}, ADD, UCAL_DATE, 1,
         {2011, 11, 6, 12}},
        {"week", "UTC", {2011, 12, 29, 0}, ADD, UCAL_WEEK_OF_YEAR, 1, {2012, 1, 5, 0}},
        {"roll day of month wraps", "UTC", {2011, 4, 30, 0}, ROLL, UCAL_DATE, 1, {2011, 4, 1, 0}},
        {"roll hour of day wraps", "UTC", {2011, 4, 30, 23}, ROLL, UCAL_HOUR_OF_DAY, 2, {2011, 4, 30, 1}},
        {"roll day of week stays in the week", "UTC", {2011, 4, 30, 0}, ROLL, UCAL_DAY_OF_WEEK, 1,
         {2011, 4, 24, 0}},  // Saturday -> Sunday of the same (Sunday-first) week
        {"roll day of year wraps", "UTC", {2011, 12, 31, 0}, ROLL, UCAL_DAY_OF_YEAR, 1, {2011, 1, 1, 0}},
        {"roll weekday ordinal", "UTC", {2011, 4, 29, 0}, ROLL, UCAL_DAY_OF_WEEK_IN_MONTH, 1, {2011, 4, 1, 0}},
        {"cutover: the day after October 4, 1582", "UTC", {1582, 10, 4, 0}, ADD, UCAL_DATE, 1, {1582, 10, 15, 0}},
        {"cutover: back over the gap", "UTC", {1582, 10, 15, 0}, ADD, UCAL_DATE, -1, {1582, 10, 4, 0}},
        {"cutover month rolls through its 21 days", "UTC", {1582, 10, 4, 0}, ROLL, UCAL_DATE, 1,
         {1582, 10, 15, 0}},
        {"cutover month roll wraps", "UTC", {1582, 10, 31, 0}, ROLL, UCAL_DATE, 1, {1582, 10, 1, 0}},
        {"Julian leap day", "UTC", {1500, 2, 28, 0}, ADD, UCAL_DATE, 1, {1500, 2, 29, 0}},
        {"no Gregorian leap day in 1700", "UTC", {1700, 2, 28, 0}, ADD, UCAL_DATE, 1, {1700, 3, 1, 0}},
        {"leap day of a 400-year cycle", "UTC", {2000, 2, 28, 0}, ADD, UCAL_DATE, 1, {2000, 2, 29, 0}},
        {"into 1 BC", "UTC", {1, 1, 1, 0}, ADD, UCAL_DATE, -1, {0, 12, 31, 0}},
        {"extended years", "UTC", {2012, 6, 1, 0}, ADD, UCAL_EXTENDED_YEAR, -2012, {0, 6, 1, 0}},
    };
    for (const auto& c : kCases) {
        // A new calendar for each case keeps fields and settings of one row out of the next.
        GregorianCalendar* cal = makeCalendar(c.zone);
        setLocal(*cal, c.start);
        UErrorCode status = U_OK;
        if (c.op == ADD) {
            cal->add(c.field, c.amount, status);
        } else {
            cal->roll(c.field, c.amount, status);
        }
        EXPECT_EQ(status, U_OK) << c.what;
        EXPECT_EQ(show(fieldsOf(*cal)), show(c.expected)) << c.what;
        delete cal;
    }
    // Fields that cannot be added or rolled.
    GregorianCalendar* cal = makeCalendar("UTC");
    UErrorCode status = U_OK;
    cal->add(UCAL_ZONE_OFFSET, 1, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // Without the reset, the check on roll would be met by the error that add left behind.
    status = U_OK;
    cal->roll(UCAL_DST_OFFSET, 1, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    delete cal;
}

TEST(CalendarFields, FieldDifference) {
    GregorianCalendar* cal = makeCalendar("UTC");
    GregorianCalendar* target = makeCalendar("UTC");
    setLocal(*target, {2011, 3, 15, 0});
    UErrorCode status = U_OK;
    const UDate t = target->getTime(status);
    // Each call returns the whole units between the calendar and the target and moves the calendar
    // forward by them. Going from large to small fields thus splits the span: 31 January to 15
    // March 2011 is one month, pinned to 28 February, then 15 days, then no hours.
    const struct {
        UCalendarDateFields field;
        int32_t expected;
        Ymd after;  // where the calendar is left
    } kSteps[] = {
        {UCAL_MONTH, 1, {2011, 2, 28, 0}},
        {UCAL_DATE, 15, {2011, 3, 15, 0}},
        {UCAL_HOUR, 0, {2011, 3, 15, 0}},
    };
    setLocal(*cal, {2011, 1, 31, 0});
    // The calendar is deliberately not set again between steps, since each one starts where the
    // last one stopped.
    for (const auto& s : kSteps) {
        EXPECT_EQ(cal->fieldDifference(t, s.field, status), s.expected);
        EXPECT_EQ(show(fieldsOf(*cal)), show(s.after));
    }
    // Backwards, and far: years between 1 AD and 2011.
    setLocal(*cal, {2011, 1, 1, 0});
    setLocal(*target, {1, 1, 1, 0});
    EXPECT_EQ(cal->fieldDifference(target->getTime(status), UCAL_YEAR, status), -2010);
    // The call above moved the calendar back to year 1, so it has to be set again. 86400000 is the
    // number of milliseconds in a day.
    setLocal(*cal, {2011, 1, 1, 0});
    EXPECT_EQ(cal->fieldDifference(cal->getTime(status) + 90.0 * 86400000, UCAL_DATE, status), 90);
    EXPECT_EQ(status, U_OK);
    // A difference beyond int32 is an error, not a wrapped number.
    setLocal(*cal, {1970, 1, 1, 0});
    // 1e17 milliseconds is far above the int32 maximum of 2147483647, so only the status matters
    // and the returned number is ignored.
    cal->fieldDifference(1e17, UCAL_MILLISECOND, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    delete cal;
    delete target;
}

// ---- week numbering under locales' week data ----

TEST(CalendarFields, WeeksAcrossYearEnds) {
    // Week 1 is the first week with the locale's minimum number of days in the new year. 1 January
    // 2011 was a Saturday: en_US needs one day, so it lies in week 1 of 2011. de_DE has
    // Monday-first weeks and needs four days, but only two fall in 2011, so it lies in week 52 of
    // 2010.
    const struct {
        const char* locale;
        Ymd date;
        // A week of month of 0 stands for the days before the month's first full enough week. The
        // week of the month does not move on with the year: in de_DE, 31 December 2012 is in week
        // 1 of 2013 but in week 5 of its month.
        int32_t weekOfYear, yearWoy, weekOfMonth;
    } kCases[] = {
        {"en_US", {2011, 1, 1, 12}, 1, 2011, 1},
        {"en_US", {2010, 12, 31, 12}, 1, 2011, 5},
        {"en_US", {2011, 12, 25, 12}, 53, 2011, 5},
        {"de_DE", {2011, 1, 1, 12}, 52, 2010, 0},
        {"de_DE", {2012, 12, 31, 12}, 1, 2013, 5},
        {"de_DE", {2009, 12, 31, 12}, 53, 2009, 5},
        {"de_DE", {2021, 1, 3, 12}, 53, 2020, 0},
        {"en_GB", {2011, 1, 1, 12}, 52, 2010, 0},
        {"ar_EG", {2011, 1, 1, 12}, 1, 2011, 1},     // Saturday-first weeks
        {"ar_EG", {2010, 12, 31, 12}, 53, 2010, 5},
        {"en_US@calendar=iso8601", {2011, 1, 1, 12}, 52, 2010, 0},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        Calendar* cal = Calendar::createInstance(TimeZone::createTimeZone(UnicodeString("UTC")), Locale(c.locale), status);
        ASSERT_TRUE(cal != nullptr && U_SUCCESS(status)) << c.locale << " " << u_errorName(status);
        status = U_OK;  // a fallback warning of the locale data
        setLocal(*cal, c.date);
        EXPECT_EQ(cal->get(UCAL_WEEK_OF_YEAR, status), c.weekOfYear) << c.locale << " " << show(c.date);
        EXPECT_EQ(cal->get(UCAL_YEAR_WOY, status), c.yearWoy) << c.locale << " " << show(c.date);
        EXPECT_EQ(cal->get(UCAL_WEEK_OF_MONTH, status), c.weekOfMonth) << c.locale << " " << show(c.date);
        // And back: the week fields alone give the same day.
        const int32_t dow = cal->get(UCAL_DAY_OF_WEEK, status);
        // The weekday is read before this call, which wipes all fields. The year must go in as
        // UCAL_YEAR_WOY, because it can differ from the calendar year: 1 January 2011 in de_DE is
        // found through 2010 and week 52.
        cal->clear();
        cal->set(UCAL_YEAR_WOY, c.yearWoy);
        cal->set(UCAL_WEEK_OF_YEAR, c.weekOfYear);
        cal->set(UCAL_DAY_OF_WEEK, dow);
        // Noon matches the hour of every date in the table, which the comparison of the texts
        // includes.
        cal->set(UCAL_HOUR_OF_DAY, 12);
        EXPECT_EQ(show(fieldsOf(*cal)), show(c.date)) << c.locale << " week fields";
        EXPECT_EQ(status, U_OK);
        delete cal;
    }
}

TEST(CalendarFields, WeekDataByLocale) {
    // The table includes locales without a region: de must give the same week data as de_DE.
    const struct {
        const char* locale;
        UCalendarDaysOfWeek firstDay;
        uint8_t minDays;
        UCalendarDaysOfWeek weekendStart;
    } kCases[] = {
        {"en_US", UCAL_SUNDAY, 1, UCAL_SATURDAY},    {"de_DE", UCAL_MONDAY, 4, UCAL_SATURDAY},
        {"de", UCAL_MONDAY, 4, UCAL_SATURDAY},       {"ar_EG", UCAL_SATURDAY, 1, UCAL_FRIDAY},
        {"fa_IR", UCAL_SATURDAY, 1, UCAL_FRIDAY},    {"zh_Hant", UCAL_SUNDAY, 1, UCAL_SATURDAY},
        {"und", UCAL_SUNDAY, 1, UCAL_SATURDAY},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        GregorianCalendar cal(Locale(c.locale), status);
        EXPECT_TRUE(U_SUCCESS(status)) << c.locale;
        EXPECT_EQ(cal.getFirstDayOfWeek(), c.firstDay) << c.locale;
        EXPECT_EQ(cal.getMinimalDaysInFirstWeek(), c.minDays) << c.locale;
        // Only the exact type will do here: a day on which the weekend begins or ends part of the
        // way through has a type of its own, as Sunday does in the Weekend test below.
        EXPECT_EQ(cal.getDayOfWeekType(c.weekendStart, status), UCAL_WEEKEND) << c.locale;
    }
}

// ---- lenient and strict ----

TEST(CalendarFields, LenientAndStrict) {
    const struct {
        const char* what;
        // Fields are set in this order, with months counted from 0, so a month of 3 is April. The
        // last field is also the one read back after a strict failure.
        std::vector<std::pair<UCalendarDateFields, int32_t>> sets;
        UErrorCode strictStatus;
        // The date that lenient resolution reaches by carrying the excess: February 2011 has 28
        // days, so its 30th is 2 March. Ordinal 0 means one week before the first such weekday:
        // the first Sunday of April 2011 is the 3rd, which gives 27 March. In strict mode only the
        // status is checked.
        Ymd lenient;
    } kCases[] = {
        {"February 30", {{UCAL_YEAR, 2011}, {UCAL_MONTH, 1}, {UCAL_DATE, 30}}, U_ERR_ILLEGAL_ARGUMENT,
         {2011, 3, 2, 0}},
        {"month 12", {{UCAL_YEAR, 2011}, {UCAL_MONTH, 12}, {UCAL_DATE, 1}}, U_ERR_ILLEGAL_ARGUMENT, {2012, 1, 1, 0}},
        {"hour 24", {{UCAL_YEAR, 2011}, {UCAL_MONTH, 0}, {UCAL_DATE, 1}, {UCAL_HOUR_OF_DAY, 24}},
         U_ERR_ILLEGAL_ARGUMENT, {2011, 1, 2, 0}},
        {"April 31", {{UCAL_YEAR, 2011}, {UCAL_MONTH, 3}, {UCAL_DATE, 31}}, U_ERR_ILLEGAL_ARGUMENT, {2011, 5, 1, 0}},
        {"weekday ordinal 0",
         {{UCAL_YEAR, 2011}, {UCAL_MONTH, 3}, {UCAL_DAY_OF_WEEK, 1}, {UCAL_DAY_OF_WEEK_IN_MONTH, 0}},
         U_ERR_ILLEGAL_ARGUMENT, {2011, 3, 27, 0}},
        {"last Sunday of April",
         {{UCAL_YEAR, 2011}, {UCAL_MONTH, 3}, {UCAL_DAY_OF_WEEK, 1}, {UCAL_DAY_OF_WEEK_IN_MONTH, -1}}, U_OK,
         {2011, 4, 24, 0}},
        {"day of year 366 in a leap year", {{UCAL_YEAR, 2012}, {UCAL_DAY_OF_YEAR, 366}}, U_OK, {2012, 12, 31, 0}},
        {"day of year 366 in a common year", {{UCAL_YEAR, 2011}, {UCAL_DAY_OF_YEAR, 366}}, U_ERR_ILLEGAL_ARGUMENT,
         {2012, 1, 1, 0}},
        {"a plain date", {{UCAL_YEAR, 2011}, {UCAL_MONTH, 5}, {UCAL_DATE, 30}}, U_OK, {2011, 6, 30, 0}},
    };
    for (const auto& c : kCases) {
        for (UBool lenient : {TRUE, FALSE}) {
            GregorianCalendar* cal = makeCalendar("UTC");
            cal->setLenient(lenient);
            cal->clear();
            for (const auto& s : c.sets) cal->set(s.first, s.second);
            UErrorCode status = U_OK;
            // Setting fields checks nothing by itself. Asking for the time makes the calendar
            // resolve them, and that is where strict mode refuses a value.
            cal->getTime(status);
            if (lenient) {
                EXPECT_EQ(status, U_OK) << c.what;
                EXPECT_EQ(show(fieldsOf(*cal)), show(c.lenient)) << c.what;
            } else {
                EXPECT_EQ(status, c.strictStatus) << c.what;
                if (U_FAILURE(status)) {
                    // The failure leaves the fields as they were set.
                    EXPECT_EQ(cal->get(c.sets.back().first, status = U_OK), 0) << c.what;
                    // The status was reset in the argument of the get above, so this error comes
                    // from the read itself, which tries to resolve the fields again and returns 0.
                    EXPECT_EQ(status, c.strictStatus) << c.what;
                }
            }
            delete cal;
        }
    }
}

TEST(CalendarFields, ExtremeLenientValues) {
    // Values at the ends of int32 must give a defined answer: the time when one exists, else
    // U_ERR_ILLEGAL_ARGUMENT with the fields kept. (They used to overflow int32 arithmetic.)
    const int32_t kMax = INT32_MAX, kMin = INT32_MIN;
    const struct {
        const char* what;
        // Weekdays are taken modulo 7: INT32_MIN is congruent to 5, which is Thursday. Week 2 of
        // 2000 in en_US runs from 2 to 8 January, so the result is 6 January.
        std::vector<std::pair<UCalendarDateFields, int32_t>> sets;
        // The errors follow from the range of times, which ends 2128265844 days after 1970.
        // INT32_MAX days from January 2000 lies just past that, and INT32_MAX months or years much
        // further, whereas the year 1000000 is well inside.
        UErrorCode expected;
        // INT32_MAX milliseconds are 24 days, 20 hours and about 31 minutes, so counting from 1
        // January 2000 gives the 25th at hour 20; the minutes are not compared.
        Ymd lenient;  // checked when expected is U_OK
    } kCases[] = {
        {"year INT32_MAX", {{UCAL_YEAR, kMax}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"year INT32_MIN", {{UCAL_YEAR, kMin}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"year INT32_MAX before Christ", {{UCAL_ERA, 0}, {UCAL_YEAR, kMax}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"extended year INT32_MIN", {{UCAL_EXTENDED_YEAR, kMin}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"year of week INT32_MAX", {{UCAL_YEAR_WOY, kMax}, {UCAL_WEEK_OF_YEAR, 2}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"month INT32_MIN", {{UCAL_YEAR, 2000}, {UCAL_MONTH, kMin}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"month INT32_MAX", {{UCAL_YEAR, 2000}, {UCAL_MONTH, kMax}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"day INT32_MAX", {{UCAL_YEAR, 2000}, {UCAL_MONTH, 0}, {UCAL_DATE, kMax}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"day of year INT32_MIN", {{UCAL_YEAR, 2000}, {UCAL_DAY_OF_YEAR, kMin}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"week of year INT32_MAX",
         {{UCAL_YEAR, 2000}, {UCAL_WEEK_OF_YEAR, kMax}, {UCAL_DAY_OF_WEEK, 1}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"week of year INT32_MAX by the year of the week",
         {{UCAL_YEAR_WOY, 2000}, {UCAL_WEEK_OF_YEAR, kMax}, {UCAL_DAY_OF_WEEK, 1}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"weekday INT32_MIN in week 2",
         {{UCAL_YEAR, 2000}, {UCAL_WEEK_OF_YEAR, 2}, {UCAL_DAY_OF_WEEK, kMin}}, U_OK, {2000, 1, 6, 0}},
        {"weekday ordinal INT32_MAX",
         {{UCAL_YEAR, 2000}, {UCAL_MONTH, 0}, {UCAL_DAY_OF_WEEK, 1}, {UCAL_DAY_OF_WEEK_IN_MONTH, kMax}},
         U_ERR_ILLEGAL_ARGUMENT, {}},
        {"weekday ordinal INT32_MIN",
         {{UCAL_YEAR, 2000}, {UCAL_MONTH, 0}, {UCAL_DAY_OF_WEEK, 1}, {UCAL_DAY_OF_WEEK_IN_MONTH, kMin}},
         U_ERR_ILLEGAL_ARGUMENT, {}},
        {"Julian day INT32_MAX", {{UCAL_JULIAN_DAY, kMax}}, U_ERR_ILLEGAL_ARGUMENT, {}},
        {"milliseconds INT32_MAX", {{UCAL_YEAR, 2000}, {UCAL_MONTH, 0}, {UCAL_DATE, 1}, {UCAL_MILLISECOND, kMax}},
         U_OK, {2000, 1, 25, 20}},
        {"a million years lenient", {{UCAL_YEAR, 1000000}, {UCAL_MONTH, 0}, {UCAL_DATE, 1}}, U_OK,
         {1000000, 1, 1, 0}},
    };
    for (const auto& c : kCases) {
        GregorianCalendar* cal = makeCalendar("UTC");
        cal->clear();
        // A later set wins over an earlier one that contradicts it, so the order of the pairs is
        // part of the case.
        for (const auto& s : c.sets) cal->set(s.first, s.second);
        UErrorCode status = U_OK;
        cal->getTime(status);
        EXPECT_EQ(status, c.expected) << c.what << ": " << u_errorName(status);
        if (U_SUCCESS(status)) {
            EXPECT_EQ(show(fieldsOf(*cal)), show(c.lenient)) << c.what;
        } else {
            // Nothing was computed: reading a field reports the same failure.
            status = U_OK;
            cal->get(c.sets.back().first, status);
            EXPECT_EQ(status, c.expected) << c.what;
        }
        delete cal;
    }
}

// ---- the engine's bookkeeping ----

TEST(CalendarEngine, SetClearAndResolution) {
    GregorianCalendar* cal = makeCalendar("UTC");
    UErrorCode status = U_OK;
    cal->setTime(1300000000000.0, status);  // 2011-03-13T07:06:40Z
    // A time determines every field, so after setTime none of them counts as unset.
    for (int32_t f = 0; f < UCAL_FIELD_COUNT; ++f) EXPECT_TRUE(cal->isSet((UCalendarDateFields)f)) << f;
    cal->clear(UCAL_MONTH);
    // With the month cleared, its default, January, takes over, while the day, 13, and the hour,
    // 7, remain.
    EXPECT_EQ(show(fieldsOf(*cal)), show({2011, 1, 13, 7}));
    // DAY_OF_WEEK set after DATE: without a week field the date still wins.
    setLocal(*cal, {2011, 3, 13, 0});
    cal->set(UCAL_DAY_OF_WEEK, UCAL_WEDNESDAY);
    EXPECT_EQ(cal->get(UCAL_DATE, status), 13);
    // Now the week and weekday are the newest fields and outrank the date. In en_US, week 3 of
    // March 2011 runs from the 13th to the 19th, and its Wednesday is the 16th.
    cal->set(UCAL_WEEK_OF_MONTH, 3);
    // The get above has already resolved the fields, so the weekday is set once more to count as a
    // recent choice.
    cal->set(UCAL_DAY_OF_WEEK, UCAL_WEDNESDAY);
    EXPECT_EQ(cal->get(UCAL_DATE, status), 16);
    // Thousands of sets renumber the stamps, and the last one set still wins.
    cal->clear();
    cal->set(2011, 0, 1);
    // Each set marks its field as newer than the others, and these marks decide between day of
    // year 40 and day 5 of January. The loop leaves UCAL_DATE as the newest.
    for (int32_t i = 0; i < 10000; ++i) {
        cal->set(UCAL_DAY_OF_YEAR, 40);
        cal->set(UCAL_DATE, 5);
    }
    EXPECT_EQ(show(fieldsOf(*cal)), show({2011, 1, 5, 0}));
    cal->set(UCAL_DAY_OF_YEAR, 40);
    // Day 40 is nine days past the 31 of January, hence 9 February.
    EXPECT_EQ(show(fieldsOf(*cal)), show({2011, 2, 9, 0}));
    // JULIAN_DAY set last wins over the date fields.
    cal->set(UCAL_JULIAN_DAY, 2440588);
    // 2440588 is the Julian day number of 1 January 1970.
    EXPECT_EQ(show(fieldsOf(*cal)), show({1970, 1, 1, 0}));
    // Settings.
    cal->setMinimalDaysInFirstWeek(0);
    // The minimum is clamped to the 1 to 7 days a week can have, so 0 becomes 1 and, below, 9
    // becomes 7.
    EXPECT_EQ(cal->getMinimalDaysInFirstWeek(), 1);
    cal->setMinimalDaysInFirstWeek(9);
    EXPECT_EQ(cal->getMinimalDaysInFirstWeek(), 7);
    cal->setFirstDayOfWeek((UCalendarDaysOfWeek)9);
    // 9 is not a weekday, and the first day stays at the Sunday that en_US gave it.
    EXPECT_EQ(cal->getFirstDayOfWeek(), UCAL_SUNDAY);
    // Times beyond the range are clamped, not rejected; NaN is refused.
    cal->setTime(1e300, status);
    // The limits in milliseconds lie some 5.8 million years on either side of 1970. Clamping
    // leaves the status at U_OK, which is checked after both calls.
    EXPECT_EQ(cal->getTime(status), 183882168921600000.0);
    cal->setTime(-1e300, status);
    EXPECT_EQ(cal->getTime(status), -184303902528000000.0);
    EXPECT_EQ(status, U_OK);
    // NaN compares false with any bound, so clamping by comparison cannot catch it and it needs an
    // answer of its own.
    cal->setTime(uprv_getNaN(), status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    delete cal;
}

TEST(CalendarEngine, LimitsAndCutover) {
    GregorianCalendar* cal = makeCalendar("UTC");
    UErrorCode status = U_OK;
    setLocal(*cal, {1582, 10, 20, 0});
    // Keeps the default cutover throughout and serves as the reference for the comparison near the
    // end.
    GregorianCalendar* plain = makeCalendar("UTC");
    // The maximum is the number of the last day, not a count: October 1582 has only 21 days but
    // still ends on the 31st.
    EXPECT_EQ(cal->getActualMaximum(UCAL_DATE, status), 31);
    setLocal(*cal, {2012, 2, 10, 0});
    EXPECT_EQ(cal->getActualMaximum(UCAL_DATE, status), 29);
    EXPECT_EQ(cal->getActualMaximum(UCAL_DAY_OF_YEAR, status), 366);
    // In en_US the week that starts on 30 December 2012 contains 1 January, so it is already week
    // 1 of 2013 and 2012 ends with week 52.
    EXPECT_EQ(cal->getActualMaximum(UCAL_WEEK_OF_YEAR, status), 52);
    // This is the maximum for the month, not for the weekday of the date set. The 10th is a
    // Friday, of which February 2012 has four, but with 29 days there are five Wednesdays: the
    // 1st, 8th, 15th, 22nd and 29th.
    EXPECT_EQ(cal->getActualMaximum(UCAL_DAY_OF_WEEK_IN_MONTH, status), 5);
    EXPECT_EQ(cal->getActualMaximum(UCAL_WEEK_OF_MONTH, status), 5);
    EXPECT_GE(cal->getActualMaximum(UCAL_YEAR, status), 140742);
    EXPECT_EQ(cal->getActualMinimum(UCAL_DATE, status), 1);
    // The smallest maximum over all months, that of February in a common year, whatever date is
    // set.
    EXPECT_EQ(cal->getLeastMaximum(UCAL_DATE), 28);
    // 54000000 milliseconds are 15 hours.
    EXPECT_EQ(cal->getMaximum(UCAL_ZONE_OFFSET), 54000000);
    EXPECT_EQ(status, U_OK);
    // Epoch day -1 is 1969-12-31, a Wednesday, day 365; 2000-12-31 is day 366 of 2000.
    int32_t y, m, d, dow, doy;
    // Months count from 0 here, so 11 is December, while weekdays count from 1 for Sunday and days
    // of the year from 1.
    Grego::dayToFields(-1, y, m, d, dow, doy);
    EXPECT_TRUE(y == 1969 && m == 11 && d == 31 && dow == 4 && doy == 365);
    Grego::dayToFields(Grego::fieldsToDay(2000, 11, 31), y, m, d, dow, doy);
    EXPECT_TRUE(y == 2000 && m == 11 && d == 31 && doy == 366);
    // Cutover moved to the extremes: purely Gregorian, purely Julian.
    cal->setGregorianChange(-1e300, status);
    EXPECT_TRUE(U_SUCCESS(status));
    status = U_OK;  // the zone-only calendar used for the cutover year warns of fallback week data
    // 1500 is divisible by 100 but not by 400, so it is a leap year in the Julian calendar only.
    // The same goes for 1900 below, where the opposite answer is expected.
    EXPECT_FALSE(cal->isLeapYear(1500));
    setLocal(*cal, {1500, 2, 28, 0});
    cal->add(UCAL_DATE, 1, status);
    EXPECT_EQ(show(fieldsOf(*cal)), show({1500, 3, 1, 0}));
    cal->setGregorianChange(1e300, status);
    status = U_OK;
    EXPECT_TRUE(cal->isLeapYear(1900));
    setLocal(*cal, {1900, 2, 28, 0});
    cal->add(UCAL_DATE, 1, status);
    EXPECT_EQ(show(fieldsOf(*cal)), show({1900, 2, 29, 0}));
    // Setting the default cutover explicitly changes nothing.
    cal->setGregorianChange(plain->getGregorianChange(), status);
    status = U_OK;
    setLocal(*cal, {1582, 10, 4, 12});
    setLocal(*plain, {1582, 10, 4, 12});
    EXPECT_EQ(cal->getTime(status), plain->getTime(status));
    // Compares the settings rather than the times. It is needed as well, because the purely Julian
    // calendar set up before would give the same time for 4 October 1582.
    EXPECT_TRUE(cal->isEquivalentTo(*plain));
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(cal->get(UCAL_ERA, status), GregorianCalendar::AD);
    // The extended year counts straight through the change of era, so 0 is year 1 of the era BC.
    cal->set(UCAL_EXTENDED_YEAR, 0);
    EXPECT_EQ(cal->get(UCAL_ERA, status), GregorianCalendar::BC);
    EXPECT_EQ(cal->get(UCAL_YEAR, status), 1);
    delete plain;
    delete cal;
}

TEST(CalendarEngine, Weekend) {
    UErrorCode status = U_OK;
    Calendar* us = Calendar::createInstance(TimeZone::createTimeZone(UnicodeString("UTC")), Locale("en_US"), status);
    ASSERT_TRUE(us != nullptr && U_SUCCESS(status));
    status = U_OK;
    const struct {
        UCalendarDaysOfWeek day;
        UCalendarWeekdayType type;
    } kUS[] = {{UCAL_MONDAY, UCAL_WEEKDAY}, {UCAL_FRIDAY, UCAL_WEEKDAY}, {UCAL_SATURDAY, UCAL_WEEKEND},
               {UCAL_SUNDAY, UCAL_WEEKEND_CEASE}};
    for (const auto& c : kUS) EXPECT_EQ(us->getDayOfWeekType(c.day, status), c.type) << c.day;
    // The transition is given in milliseconds after midnight. 86400000 is a full 24 hours, so
    // although Sunday is the day on which the weekend ceases, all of it still belongs to the
    // weekend, 23:00 included.
    EXPECT_EQ(us->getWeekendTransition(UCAL_SUNDAY, status), 86400000);
    EXPECT_EQ(status, U_OK);
    // Only a day on which the weekend begins or ends has a transition, so a plain weekday is an
    // error.
    us->getWeekendTransition(UCAL_MONDAY, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // Weekdays run from 1 to 7, which makes 8 the first value past the end.
    us->getDayOfWeekType((UCalendarDaysOfWeek)8, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    setLocal(*us, {2011, 4, 30, 12});  // Saturday
    EXPECT_TRUE(us->isWeekend());
    setLocal(*us, {2011, 5, 1, 23});  // Sunday
    EXPECT_TRUE(us->isWeekend());
    setLocal(*us, {2011, 5, 2, 0});  // Monday
    EXPECT_FALSE(us->isWeekend());
    // Monday at midnight is the first moment after the weekend, and one millisecond earlier is
    // still Sunday.
    EXPECT_TRUE(us->isWeekend(us->getTime(status) - 1, status));
    delete us;
    Calendar* af = Calendar::createInstance(TimeZone::createTimeZone(UnicodeString("UTC")), Locale("fa_AF"), status);
    // In this locale the weekend includes Thursday and Saturday is a working day, so the US
    // pattern cannot be a fixed default.
    EXPECT_EQ(af->getDayOfWeekType(UCAL_THURSDAY, status), UCAL_WEEKEND);
    EXPECT_EQ(af->getDayOfWeekType(UCAL_SATURDAY, status), UCAL_WEEKDAY);
    delete af;
}

TEST(CalendarFactory, TypesAndKeywordValues) {
    UErrorCode status = U_OK;
    Calendar* iso = Calendar::createInstance(Locale("en_US@calendar=iso8601"), status);
    ASSERT_NE(iso, nullptr);
    // The iso8601 keyword changes the week rules, Monday first and at least four days, over those
    // of en_US, but the type stays gregorian.
    EXPECT_EQ(iso->getFirstDayOfWeek(), UCAL_MONDAY);
    EXPECT_EQ(iso->getMinimalDaysInFirstWeek(), 4);
    EXPECT_STREQ(iso->getType(), "gregorian");
    delete iso;
    EXPECT_EQ(Calendar::getCalendarTypeForLocale("th_TH"), 2);  // buddhist
    // The keyword's value is matched without regard to case.
    EXPECT_EQ(Calendar::getCalendarTypeForLocale("en_US@calendar=JAPANESE"), 1);
    EXPECT_EQ(Calendar::getCalendarTypeForLocale("fa"), 4);  // persian, through the likely region
    // An unknown value is passed over and yields 0; the function has no status through which to
    // report it.
    EXPECT_EQ(Calendar::getCalendarTypeForLocale("en_US@calendar=nonsense"), 0);
    StringEnumeration* e = Calendar::getKeywordValuesForLocale("calendar", Locale("th_TH"), TRUE, status);
    ASSERT_NE(e, nullptr);
    // The strings that next returns belong to the enumeration, so they are copied before it is
    // deleted.
    std::vector<std::string> values;
    while (const char* v = e->next(nullptr, status)) values.push_back(v);
    // With TRUE only the calendars in common use in the region are listed, and the order counts:
    // the preferred one comes first.
    EXPECT_EQ(values, (std::vector<std::string>{"buddhist", "gregorian"}));
    delete e;
    e = Calendar::getKeywordValuesForLocale("calendar", Locale("th_TH"), FALSE, status);
    EXPECT_EQ(e->count(status), 13);  // every type but iso8601
    delete e;
    // No other keyword than calendar is accepted, so the result is ignored and only the status is
    // checked.
    Calendar::getKeywordValuesForLocale("collation", Locale("th_TH"), FALSE, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The zone is adopted and kept.
    status = U_OK;
    Calendar* cal = Calendar::createInstance(TimeZone::createTimeZone(UnicodeString("Asia/Tokyo")), status);
    UnicodeString id;
    std::string s;
    EXPECT_EQ(cal->getTimeZone().getID(id).toUTF8String(s), "Asia/Tokyo");
    // The caller becomes the owner of the returned zone and the calendar goes on with another one,
    // so the pointers differ and both objects are deleted separately.
    TimeZone* orphan = cal->orphanTimeZone();
    EXPECT_TRUE(orphan != nullptr && orphan != &cal->getTimeZone());
    delete orphan;
    delete cal;
}

TEST(CalendarFactory, RegisteredFactoryServesItsLocale) {
    // The first registration builds the service; it used to deadlock on the global mutex.
    UErrorCode status = U_OK;
    // The factory takes ownership of this prototype, so the test does not delete it. A week
    // starting on Wednesday marks calendars that come from it; the last check shows that the
    // locale does not get one otherwise.
    GregorianCalendar* proto = makeCalendar("UTC");
    proto->setFirstDayOfWeek(UCAL_WEDNESDAY);
    URegistryKey key = Calendar::registerFactory(
        new SimpleLocaleKeyFactory(proto, UnicodeString(u"xx_YY"), LocaleKey::KIND_ANY, LocaleKeyFactory::VISIBLE),
        status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    ASSERT_NE(key, nullptr);
    Calendar* cal = Calendar::createInstance(Locale("xx_YY"), status);
    ASSERT_NE(cal, nullptr) << u_errorName(status);
    EXPECT_EQ(cal->getFirstDayOfWeek(), UCAL_WEDNESDAY);
    delete cal;
    // Other locales still get their own calendars through the service.
    const struct {
        const char* locale;
        const char* type;
    } kOthers[] = {{"en_US", "gregorian"}, {"th_TH", "buddhist"}, {"en_US@calendar=hebrew", "hebrew"}};
    for (const auto& o : kOthers) {
        cal = Calendar::createInstance(Locale(o.locale), status);
        ASSERT_NE(cal, nullptr) << o.locale << ": " << u_errorName(status);
        EXPECT_STREQ(cal->getType(), o.type) << o.locale;
        delete cal;
    }
    // Ends the key's life, along with the factory and its prototype, so none of them may be used
    // afterwards. It also takes the registration out of the process-wide service, where it would
    // affect later tests.
    EXPECT_TRUE(Calendar::unregister(key, status));
    cal = Calendar::createInstance(Locale("xx_YY"), status);
    ASSERT_NE(cal, nullptr) << u_errorName(status);
    // The locale is still served after the factory has gone, now from the ordinary data.
    EXPECT_NE(cal->getFirstDayOfWeek(), UCAL_WEDNESDAY);
    delete cal;
}

TEST(CalendarC, Scenario) { EXPECT_EQ(ucalCScenario(), 0); }

}  // namespace
