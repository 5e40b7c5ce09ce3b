// The calendar systems beside the Gregorian one: fields of known days over several centuries,
// era and year boundaries, leap years and months, a day-by-day round trip over 400 years of
// every arithmetic calendar, month add/roll across leap months (Hebrew, Chinese), strict-mode
// errors, the factory by keyword and by region, default centuries, the astronomer, and the
// caches' clean-up.
#include <gtest/gtest.h>

#include <math.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "astro.h"
#include "buddhcal.h"
#include "calendar.h"
#include "chnsecal.h"
#include "coptccal.h"
#include "ethpccal.h"
#include "gregocal.h"
#include "gregoimp.h"
#include "hebrwcal.h"
#include "indiancal.h"
#include "islamcal.h"
#include "japancal.h"
#include "persncal.h"
#include "putil.h"
#include "simpletz.h"
#include "taiwncal.h"
#include "ucal.h"
#include "ucln_in.h"

using namespace orv;

namespace {

const double kDay = 86400000.0;
const int32_t kEpochJD = 2440588;

std::unique_ptr<Calendar> makeCalendar(const char* locale) {
    UErrorCode status = U_OK;
    Calendar* cal = Calendar::createInstance(new SimpleTimeZone(0, UnicodeString(u"UTC")), Locale(locale), status);
    EXPECT_TRUE(U_SUCCESS(status)) << locale << ": " << u_errorName(status);
    return std::unique_ptr<Calendar>(cal);
}

void setJulianDay(Calendar& cal, int32_t jd) {
    UErrorCode status = U_OK;
    cal.setTime(((double)jd - kEpochJD) * kDay, status);
    ASSERT_EQ(status, U_OK);
}

int32_t julianDayOf(const Calendar& cal) {
    UErrorCode status = U_OK;
    const double t = cal.getTime(status);
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return (int32_t)floor(t / kDay) + kEpochJD;
}

struct Fields {
    int32_t era, year, month, date, leap;  // month 0-based
};

Fields fieldsOf(const Calendar& cal) {
    UErrorCode status = U_OK;
    Fields f{cal.get(UCAL_ERA, status), cal.get(UCAL_YEAR, status), cal.get(UCAL_MONTH, status),
             cal.get(UCAL_DATE, status), cal.get(UCAL_IS_LEAP_MONTH, status)};
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return f;
}

std::string show(const Fields& f) {
    char buf[80];
    snprintf(buf, sizeof buf, "era %d year %d month %d date %d leap %d", f.era, f.year, f.month, f.date, f.leap);
    return buf;
}

bool same(const Fields& a, const Fields& b) {
    return a.era == b.era && a.year == b.year && a.month == b.month && a.date == b.date && a.leap == b.leap;
}

// ---- fields of known days ----

TEST(CalendarSystems, FieldsOfKnownDays) {
    const struct {
        const char* locale;
        int32_t jd;
        Fields expected;
    } cases[] = {
        // Buddhist: Gregorian fields (Julian before 1582), years from 543 BC.
        {"@calendar=buddhist", 2456049, {0, 2555, 4, 1, 0}},   // 2012-05-01
        {"@calendar=buddhist", 1721426, {0, 544, 0, 3, 0}},    // 0001-01-03 Julian
        {"@calendar=buddhist", 2299160, {0, 2125, 9, 4, 0}},   // the last Julian day, 1582-10-04
        {"@calendar=buddhist", 2299161, {0, 2125, 9, 15, 0}},  // followed by 1582-10-15
        // Republic of China: 1911 is year 1 before Minguo, 1912 year 1 of Minguo.
        {"en-u-ca-roc", 2419189, {0, 1, 5, 1, 0}},    // 1911-06-01
        {"en-u-ca-roc", 2419403, {1, 1, 0, 1, 0}},    // 1912-01-01
        {"en-u-ca-roc", 2455928, {1, 101, 0, 1, 0}},  // 2012-01-01
        // Japanese eras from the data, including the era boundaries.
        {"ja_JP@calendar=japanese", 1956814, {0, 1, 5, 19, 0}},   // 645-06-19, the first era
        {"ja_JP@calendar=japanese", 2447534, {234, 64, 0, 7, 0}},  // 1989-01-07, Showa 64
        {"ja_JP@calendar=japanese", 2447535, {235, 1, 0, 8, 0}},   // 1989-01-08, Heisei 1
        {"ja_JP@calendar=japanese", 2458604, {235, 31, 3, 30, 0}},  // 2019-04-30, Heisei 31
        {"ja_JP@calendar=japanese", 2458605, {236, 1, 4, 1, 0}},   // 2019-05-01, Reiwa 1
        // Persian (cycle arithmetic).
        {"@calendar=persian", 1948321, {0, 1, 0, 1, 0}},      // 1 Farvardin 1
        {"@calendar=persian", 1948320, {0, 0, 11, 30, 0}},    // the last day of year 0 (leap)
        {"@calendar=persian", 2451624, {0, 1379, 0, 1, 0}},   // 2000-03-20
        {"@calendar=persian", 2460390, {0, 1403, 0, 1, 0}},   // 2024-03-20
        {"@calendar=persian", 2460754, {0, 1403, 11, 29, 0}},  // 1403 is common: Esfand ends on 29
        {"@calendar=persian", 2460755, {0, 1404, 0, 1, 0}},
        {"@calendar=persian", 1721426, {0, -621, 9, 11, 0}},  // 0001-01-01 (Gregorian)
        // Islamic, civil.
        {"@calendar=islamic-civil", 1948440, {0, 1, 0, 1, 0}},  // 16 July 622 Julian
        {"@calendar=islamic-civil", 1948793, {0, 1, 11, 29, 0}},  // year 1 has 354 days
        {"@calendar=islamic-civil", 1949148, {0, 2, 11, 30, 0}},  // year 2 is leap: Dhu al-Hijjah 30
        {"@calendar=islamic-civil", 2460145, {0, 1445, 0, 1, 0}},  // 2023-07-19
        {"@calendar=islamic-civil", 2451545, {0, 1420, 8, 24, 0}},  // 2000-01-01
        // Hebrew.
        {"he_IL@calendar=hebrew", 347998, {0, 1, 0, 1, 0}},      // 1 Tishri 1
        {"he_IL@calendar=hebrew", 2460204, {0, 5784, 0, 1, 0}},  // 2023-09-16
        {"he_IL@calendar=hebrew", 2460381, {0, 5784, 6, 1, 0}},  // 1 Adar (II) 5784, a leap year
        {"he_IL@calendar=hebrew", 2460351, {0, 5784, 5, 1, 0}},  // 1 Adar I 5784
        {"he_IL@calendar=hebrew", 2460424, {0, 5784, 7, 15, 0}},  // 15 Nisan 5784, 2024-04-23
        {"he_IL@calendar=hebrew", 2466789, {0, 5802, 0, 1, 0}},  // 2041-09-26
        {"he_IL@calendar=hebrew", 2467881, {0, 5805, 0, 1, 0}},  // 2044-09-22
        {"he_IL@calendar=hebrew", 2468620, {0, 5807, 0, 1, 0}},  // 2046-09-10: the molad's own weekday
        {"he_IL@calendar=hebrew", 2468619, {0, 5806, 12, 29, 0}},  // governs the postponement
        {"he_IL@calendar=hebrew", 2468975, {0, 5808, 0, 1, 0}},  // 2047-09-21
        {"he_IL@calendar=hebrew", 2299161, {0, 5343, 0, 19, 0}},  // 1582-10-15
        // Indian national.
        {"@calendar=indian", 2460026, {0, 1945, 0, 1, 0}},  // 2023-03-22
        {"@calendar=indian", 2460391, {0, 1946, 0, 1, 0}},  // 2024-03-21 (leap year)
        {"@calendar=indian", 2460421, {0, 1946, 0, 31, 0}},  // Chaitra has 31 days then
        {"@calendar=indian", 2451545, {0, 1921, 9, 11, 0}},  // 2000-01-01 is 11 Pausa
        // Coptic and Ethiopic.
        {"@calendar=coptic", 1825030, {1, 1, 0, 1, 0}},     // 1 Thout 1
        {"@calendar=coptic", 1825029, {0, 1, 12, 5, 0}},    // the day before: year 0
        {"@calendar=coptic", 2460200, {1, 1740, 0, 1, 0}},  // 2023-09-12
        {"@calendar=coptic", 2460199, {1, 1739, 12, 6, 0}},  // 1739 mod 4 = 3: a 6-day 13th month
        {"@calendar=ethiopic", 2460200, {1, 2016, 0, 1, 0}},
        {"@calendar=ethiopic", 1724221, {1, 1, 0, 1, 0}},    // 1 Meskerem 1 Amete Mihret
        {"@calendar=ethiopic", 1724220, {0, 5500, 12, 5, 0}},  // before it: Amete Alem
        {"@calendar=ethiopic-amete-alem", 2460200, {0, 7516, 0, 1, 0}},
        {"@calendar=ethiopic-amete-alem", 1724221, {0, 5501, 0, 1, 0}},
        // Chinese (China standard time days; the test zone is UTC, and these are midnights).
        {"zh@calendar=chinese", 2415051, {76, 37, 0, 1, 0}},  // 1900-01-31, new year
        {"zh@calendar=chinese", 2433330, {77, 27, 0, 1, 0}},  // 1950-02-17, new year
        {"zh@calendar=chinese", 2455950, {78, 29, 0, 1, 0}},  // 2012-01-23, new year
        {"zh@calendar=chinese", 2460026, {78, 40, 1, 1, 1}},  // 2023-03-22, leap second month
        {"zh@calendar=chinese", 2460055, {78, 40, 2, 1, 0}},  // 2023-04-20, third month
        {"zh@calendar=chinese", 2463954, {78, 50, 10, 1, 1}},  // 2033-12-22, leap eleventh month
        {"zh@calendar=chinese", 2464013, {78, 51, 0, 1, 0}},   // 2034-02-19, new year
        // Islamic, astronomical: months start on the first day with a positive moon age.
        {"@calendar=islamic", 2460144, {0, 1445, 0, 1, 0}},  // 2023-07-18
        {"@calendar=islamic", 2460143, {0, 1444, 11, 29, 0}},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar(c.locale);
        ASSERT_NE(cal, nullptr);
        setJulianDay(*cal, c.jd);
        const Fields got = fieldsOf(*cal);
        EXPECT_TRUE(same(got, c.expected)) << c.locale << " JD " << c.jd << ": got " << show(got) << ", want "
                                           << show(c.expected);
        // And back: the fields give the same day.
        cal->clear();
        cal->set(UCAL_ERA, c.expected.era);
        cal->set(UCAL_YEAR, c.expected.year);
        cal->set(UCAL_MONTH, c.expected.month);
        cal->set(UCAL_IS_LEAP_MONTH, c.expected.leap);
        cal->set(UCAL_DATE, c.expected.date);
        EXPECT_EQ(julianDayOf(*cal), c.jd) << c.locale << " " << show(c.expected);
    }
}

// ---- every day of 400 years converts to fields and back ----

TEST(CalendarSystems, RoundTripFourHundredYears) {
    const struct {
        const char* locale;
        int32_t firstJD;
        int32_t days;
    } cases[] = {
        {"@calendar=buddhist", 2305448, 146097},       // 1600-2000
        {"@calendar=roc", 2268923, 146097},            // across 1911/1912
        {"@calendar=japanese", 2305448, 146097},       // four eras
        {"@calendar=persian", 2305448, 146097},
        {"@calendar=persian", 1000000, 146097},        // before the cycle origin
        {"@calendar=islamic-civil", 2305448, 146097},
        {"@calendar=hebrew", 2305448, 146097},
        {"@calendar=hebrew", 347998, 146097},          // from 1 Tishri 1
        {"@calendar=indian", 2305448, 146097},
        {"@calendar=coptic", 1800000, 146097},         // across the era start
        {"@calendar=ethiopic", 1700000, 146097},
        {"@calendar=ethiopic-amete-alem", 2305448, 146097},
        {"@calendar=chinese", 2450000, 3660},          // ten years, several leap months
        {"@calendar=islamic", 2450000, 3660},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar(c.locale);
        ASSERT_NE(cal, nullptr);
        auto back = std::unique_ptr<Calendar>(cal->clone());
        int32_t previousDayOfYear = 0, leapMonths = 0;
        int failures = 0;
        for (int32_t jd = c.firstJD; jd < c.firstJD + c.days && failures < 5; ++jd) {
            setJulianDay(*cal, jd);
            UErrorCode status = U_OK;
            const Fields f = fieldsOf(*cal);
            const int32_t dayOfYear = cal->get(UCAL_DAY_OF_YEAR, status);
            // Days of the year run 1, 2, 3, ... and restart at 1 with the new year.
            if (jd > c.firstJD && dayOfYear != previousDayOfYear + 1 && dayOfYear != 1) {
                ADD_FAILURE() << c.locale << " JD " << jd << ": day of year " << dayOfYear << " after "
                              << previousDayOfYear;
                ++failures;
            }
            previousDayOfYear = dayOfYear;
            if (f.leap && f.date == 1) ++leapMonths;
            back->clear();
            back->set(UCAL_ERA, f.era);
            back->set(UCAL_YEAR, f.year);
            back->set(UCAL_MONTH, f.month);
            back->set(UCAL_IS_LEAP_MONTH, f.leap);
            back->set(UCAL_DATE, f.date);
            const int32_t got = julianDayOf(*back);
            if (got != jd || status != U_OK) {
                ADD_FAILURE() << c.locale << " JD " << jd << " (" << show(f) << ") came back as " << got;
                ++failures;
            }
        }
        if (strcmp(c.locale, "@calendar=chinese") == 0) {
            EXPECT_GE(leapMonths, 3) << "leap months in ten years";
        }
    }
}

// ---- leap years, month and year lengths ----

TEST(CalendarSystems, LengthsOfMonthsAndYears) {
    const struct {
        const char* locale;
        int32_t extendedYear, month;
        int32_t monthLength, yearLength;
    } cases[] = {
        {"@calendar=persian", 1379, 11, 30, 366},  // leap
        {"@calendar=persian", 1403, 11, 29, 365},  // common under the arithmetic
        {"@calendar=persian", 1403, 6, 30, 365},
        {"@calendar=persian", 1403, 0, 31, 365},
        {"@calendar=islamic-civil", 2, 11, 30, 355},
        {"@calendar=islamic-civil", 3, 11, 29, 354},
        {"@calendar=islamic-civil", 3, 0, 30, 354},
        {"@calendar=islamic-civil", 3, 1, 29, 354},
        {"@calendar=hebrew", 5784, 5, 30, 383},  // leap, deficient: Adar I exists
        {"@calendar=hebrew", 5784, 1, 29, 383},
        {"@calendar=hebrew", 5785, 1, 30, 355},  // complete: Heshvan and Kislev have 30
        {"@calendar=hebrew", 5785, 2, 30, 355},
        {"@calendar=hebrew", 5783, 2, 30, 355},
        {"@calendar=indian", 1946, 0, 31, 366},  // Gregorian 2024 is leap
        {"@calendar=indian", 1945, 0, 30, 365},
        {"@calendar=indian", 1945, 5, 31, 365},
        {"@calendar=indian", 1945, 6, 30, 365},
        {"@calendar=coptic", 1739, 12, 6, 366},
        {"@calendar=coptic", 1740, 12, 5, 365},
        {"@calendar=ethiopic", 2015, 12, 6, 366},
        {"@calendar=ethiopic", 2016, 11, 30, 365},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar(c.locale);
        ASSERT_NE(cal, nullptr);
        cal->clear();
        cal->set(UCAL_EXTENDED_YEAR, c.extendedYear);
        cal->set(UCAL_MONTH, c.month);
        cal->set(UCAL_DATE, 1);
        UErrorCode status = U_OK;
        EXPECT_EQ(cal->getActualMaximum(UCAL_DATE, status), c.monthLength) << c.locale << " " << c.extendedYear
                                                                          << "/" << c.month;
        EXPECT_EQ(cal->getActualMaximum(UCAL_DAY_OF_YEAR, status), c.yearLength) << c.locale << " "
                                                                                 << c.extendedYear;
        EXPECT_EQ(status, U_OK);
    }
    EXPECT_TRUE(PersianCalendar::isLeapYear(1379));
    EXPECT_FALSE(PersianCalendar::isLeapYear(1403));
    EXPECT_TRUE(HebrewCalendar::isLeapYear(5784));
    EXPECT_FALSE(HebrewCalendar::isLeapYear(5785));
}

// ---- month arithmetic across leap months ----

TEST(CalendarSystems, HebrewMonthAddAndRoll) {
    enum Op { ADD, ROLL };
    const struct {
        Op op;
        int32_t year, month, date, amount;
        int32_t wantYear, wantMonth, wantDate;
    } cases[] = {
        {ADD, 5785, 4, 10, 1, 5785, 6, 10},    // common year: Shevat + 1 = Adar
        {ADD, 5784, 4, 10, 1, 5784, 5, 10},    // leap year: Shevat + 1 = Adar I
        {ADD, 5784, 5, 30, 1, 5784, 6, 29},    // Adar I 30 + 1 = Adar, pinned to 29
        {ADD, 5785, 6, 1, -1, 5785, 4, 1},     // common: Adar - 1 = Shevat
        {ADD, 5784, 12, 1, 1, 5785, 0, 1},     // Elul + 1 = Tishri of the next year
        {ADD, 5785, 0, 1, -1, 5784, 12, 1},
        {ADD, 5785, 0, 1, 12, 5786, 0, 1},     // a common year has 12 months
        {ADD, 5784, 0, 1, 13, 5785, 0, 1},     // a leap year 13
        {ADD, 5784, 0, 1, 235, 5803, 0, 1},    // one 19-year cycle
        {ADD, 5784, 0, 1, -235, 5765, 0, 1},
        {ROLL, 5785, 6, 1, -1, 5785, 4, 1},    // common: Adar back to Shevat
        {ROLL, 5785, 4, 1, 1, 5785, 6, 1},
        {ROLL, 5785, 12, 1, 1, 5785, 0, 1},    // wraps within the year
        {ROLL, 5785, 12, 1, 6, 5785, 6, 1},    // Elul + 6 wraps to Adar, never to Adar I
        {ROLL, 5785, 6, 1, -8, 5785, 10, 1},   // Adar - 8 wraps to Tamuz
        {ROLL, 5784, 4, 1, 1, 5784, 5, 1},     // leap: Shevat + 1 = Adar I
        {ROLL, 5784, 12, 1, 13, 5784, 12, 1},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar("@calendar=hebrew");
        cal->clear();
        cal->set(UCAL_YEAR, c.year);
        cal->set(UCAL_MONTH, c.month);
        cal->set(UCAL_DATE, c.date);
        UErrorCode status = U_OK;
        if (c.op == ADD) {
            cal->add(UCAL_MONTH, c.amount, status);
        } else {
            cal->roll(UCAL_MONTH, c.amount, status);
        }
        const Fields f = fieldsOf(*cal);
        EXPECT_EQ(status, U_OK);
        EXPECT_TRUE(f.year == c.wantYear && f.month == c.wantMonth && f.date == c.wantDate)
            << (c.op == ADD ? "add " : "roll ") << c.year << "/" << c.month << "/" << c.date << " by " << c.amount
            << ": " << show(f);
    }
}

TEST(CalendarSystems, ChineseMonthAddAndRoll) {
    enum Op { ADD, ROLL };
    // 4660 (2023) has a leap second month; 4661 (2024) has no leap month.
    const struct {
        Op op;
        int32_t eyear, month, leap, date, amount;
        Fields want;  // era, year, month, date, leap
    } cases[] = {
        {ADD, 4660, 1, 0, 5, 1, {78, 40, 1, 5, 1}},    // second month + 1 = leap second month
        {ADD, 4660, 1, 1, 5, 1, {78, 40, 2, 5, 0}},    // leap second + 1 = third
        {ADD, 4660, 0, 0, 1, 12, {78, 40, 11, 1, 0}},  // 13 months: 12 ahead is still this year
        {ADD, 4660, 0, 0, 1, 13, {78, 41, 0, 1, 0}},
        {ADD, 4661, 0, 0, 1, -1, {78, 40, 11, 1, 0}},
        {ADD, 4660, 2, 0, 1, -1, {78, 40, 1, 1, 1}},   // third - 1 = leap second
        {ADD, 4661, 1, 0, 30, 1, {78, 41, 2, 29, 0}},  // day 30 into a 29-day month: day 29
        {ADD, 4661, 1, 0, 30, -1, {78, 41, 0, 29, 0}},
        {ROLL, 4660, 11, 0, 1, 1, {78, 40, 0, 1, 0}},  // wraps to the first month
        {ROLL, 4660, 1, 0, 1, 1, {78, 40, 1, 1, 1}},   // into the leap month
        {ROLL, 4660, 1, 1, 1, 1, {78, 40, 2, 1, 0}},   // and out of it
        {ROLL, 4660, 0, 0, 1, 13, {78, 40, 0, 1, 0}},  // a full leap year round
        {ROLL, 4661, 0, 0, 1, -1, {78, 41, 11, 1, 0}},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar("zh@calendar=chinese");
        cal->clear();
        cal->set(UCAL_EXTENDED_YEAR, c.eyear);
        cal->set(UCAL_MONTH, c.month);
        cal->set(UCAL_IS_LEAP_MONTH, c.leap);
        cal->set(UCAL_DATE, c.date);
        UErrorCode status = U_OK;
        if (c.op == ADD) {
            cal->add(UCAL_MONTH, c.amount, status);
        } else {
            cal->roll(UCAL_MONTH, c.amount, status);
        }
        const Fields f = fieldsOf(*cal);
        EXPECT_EQ(status, U_OK);
        EXPECT_TRUE(same(f, c.want)) << (c.op == ADD ? "add " : "roll ") << c.eyear << "/" << c.month
                                     << (c.leap ? "L/" : "/") << c.date << " by " << c.amount << ": " << show(f);
    }
}

// ---- strict mode ----

TEST(CalendarSystems, ChineseYearsOverTwoCenturies) {
    // Every year from 1901 to 2100 has 12 months, or 13 with exactly one leap month, and its
    // winter solstice falls on December 21 to 23 (China standard time; the 23rd early in the
    // 20th century).
    auto cal = makeCalendar("zh@calendar=chinese");
    UErrorCode status = U_OK;
    int leapYears = 0;
    for (int32_t eyear = 4538; eyear < 4738; ++eyear) {  // 1901 .. 2100
        cal->clear();
        cal->set(UCAL_EXTENDED_YEAR, eyear);
        cal->set(UCAL_MONTH, 0);
        cal->set(UCAL_DATE, 1);
        int months = 0, leapMonths = 0;
        while (cal->get(UCAL_EXTENDED_YEAR, status) == eyear && months < 20) {
            ++months;
            leapMonths += cal->get(UCAL_IS_LEAP_MONTH, status);
            EXPECT_EQ(cal->get(UCAL_DATE, status), 1);
            cal->add(UCAL_MONTH, 1, status);
        }
        ASSERT_EQ(status, U_OK);
        EXPECT_TRUE((months == 12 && leapMonths == 0) || (months == 13 && leapMonths == 1))
            << "Chinese year " << eyear << ": " << months << " months, " << leapMonths << " leap";
        leapYears += months == 13;
    }
    EXPECT_NEAR(leapYears, 200 * 7 / 19, 3);
    UErrorCode s2 = U_OK;
    ChineseCalendar chinese(Locale("zh"), s2);
    for (int32_t gyear = 1900; gyear <= 2100; ++gyear) {
        int32_t y, m, d, dow;
        Grego::dayToFields(chinese.winterSolstice(gyear), y, m, d, dow);
        EXPECT_TRUE(y == gyear && m == 11 && d >= 21 && d <= 23) << gyear << ": " << y << "-" << m + 1 << "-" << d;
    }
}

TEST(CalendarSystems, ExtremeLenientFieldsAreRefused) {
    // Lenient values at the ends of int32 name no time in range: each calendar says so
    // instead of overflowing (the sanitizer build checks the arithmetic on the way).
    const char* const kTypes[] = {"buddhist", "roc",   "japanese", "persian",  "islamic-civil", "hebrew",
                                  "indian",   "coptic", "ethiopic", "ethiopic-amete-alem"};
    const struct {
        const char* what;
        std::vector<std::pair<UCalendarDateFields, int32_t>> sets;
    } kCases[] = {
        {"year INT32_MAX", {{UCAL_YEAR, INT32_MAX}}},
        {"extended year INT32_MIN", {{UCAL_EXTENDED_YEAR, INT32_MIN}}},
        {"month -INT32_MAX", {{UCAL_EXTENDED_YEAR, 1000}, {UCAL_MONTH, -INT32_MAX}}},
        {"month INT32_MIN", {{UCAL_EXTENDED_YEAR, 1000}, {UCAL_MONTH, INT32_MIN}}},
        {"day INT32_MAX", {{UCAL_EXTENDED_YEAR, 1000}, {UCAL_MONTH, 0}, {UCAL_DATE, INT32_MAX}}},
    };
    for (const char* type : kTypes) {
        const std::string locale = std::string("@calendar=") + type;
        for (const auto& c : kCases) {
            std::unique_ptr<Calendar> cal = makeCalendar(locale.c_str());
            ASSERT_NE(cal, nullptr);
            cal->clear();
            for (const auto& f : c.sets) cal->set(f.first, f.second);
            UErrorCode status = U_OK;
            cal->getTime(status);
            EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << type << ", " << c.what;
        }
    }
}

TEST(CalendarSystems, StrictModeRejectsWhatTheYearLacks) {
    const struct {
        const char* locale;
        int32_t year, month, date;
        UErrorCode expected;
    } cases[] = {
        {"@calendar=hebrew", 5785, 5, 1, U_ERR_ILLEGAL_ARGUMENT},  // no Adar I in a common year
        {"@calendar=hebrew", 5784, 5, 1, U_OK},
        {"@calendar=hebrew", 5785, 1, 30, U_OK},                   // complete year
        {"@calendar=hebrew", 5784, 1, 30, U_ERR_ILLEGAL_ARGUMENT},  // deficient year
        {"@calendar=persian", 1403, 11, 30, U_ERR_ILLEGAL_ARGUMENT},
        {"@calendar=persian", 1403, 6, 31, U_ERR_ILLEGAL_ARGUMENT},
        {"@calendar=persian", 1379, 11, 30, U_OK},
        {"@calendar=coptic", 1740, 12, 6, U_ERR_ILLEGAL_ARGUMENT},
        {"@calendar=coptic", 1739, 12, 6, U_OK},
        {"@calendar=islamic-civil", 3, 11, 30, U_ERR_ILLEGAL_ARGUMENT},
        {"@calendar=indian", 1945, 0, 31, U_ERR_ILLEGAL_ARGUMENT},
        {"@calendar=indian", 1945, 12, 1, U_ERR_ILLEGAL_ARGUMENT},  // month out of range
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar(c.locale);
        cal->setLenient(FALSE);
        cal->clear();
        cal->set(UCAL_EXTENDED_YEAR, c.year);
        cal->set(UCAL_MONTH, c.month);
        cal->set(UCAL_DATE, c.date);
        UErrorCode status = U_OK;
        cal->getTime(status);
        EXPECT_EQ(status, c.expected) << c.locale << " " << c.year << "/" << c.month << "/" << c.date;
    }
}

// ---- eras and years ----

TEST(CalendarSystems, ErasAndExtendedYears) {
    // Japanese: the default month and day of an era's first year are the era's start.
    auto ja = makeCalendar("ja_JP@calendar=japanese");
    ja->clear();
    ja->set(UCAL_ERA, 236);
    ja->set(UCAL_YEAR, 1);
    EXPECT_EQ(julianDayOf(*ja), 2458605);  // 2019-05-01
    UErrorCode status = U_OK;
    EXPECT_EQ(JapaneseCalendar::getCurrentEra(), 236u);
    EXPECT_EQ(ja->getMaximum(UCAL_ERA), 236);
    ja->clear();
    ja->set(UCAL_ERA, 234);  // Showa: 1926-12-25 .. 1989-01-07
    ja->set(UCAL_YEAR, 10);
    EXPECT_EQ(ja->getActualMaximum(UCAL_YEAR, status), 64);
    ja->clear();
    ja->set(UCAL_ERA, 232);  // Meiji: 1868-09-08 .. 1912-07-29
    ja->set(UCAL_YEAR, 3);
    EXPECT_EQ(ja->getActualMaximum(UCAL_YEAR, status), 45);
    EXPECT_EQ(status, U_OK);

    // Ethiopic: the era mode changes how the same day is numbered, and years set in either
    // mode land on the same day.
    UErrorCode s2 = U_OK;
    EthiopicCalendar eth(Locale("@calendar=ethiopic"), s2);
    eth.adoptTimeZone(new SimpleTimeZone(0, UnicodeString(u"UTC")));
    setJulianDay(eth, 2460200);
    EXPECT_EQ(eth.get(UCAL_YEAR, s2), 2016);
    eth.setAmeteAlemEra(TRUE);
    setJulianDay(eth, 2460200);
    EXPECT_EQ(eth.get(UCAL_ERA, s2), 0);
    EXPECT_EQ(eth.get(UCAL_YEAR, s2), 7516);
    EXPECT_STREQ(eth.getType(), "ethiopic-amete-alem");
    EXPECT_EQ(eth.getMaximum(UCAL_ERA), 0);
    eth.clear();
    eth.set(UCAL_YEAR, 7516);
    EXPECT_EQ(julianDayOf(eth), 2460200);
    EXPECT_TRUE(U_SUCCESS(s2)) << u_errorName(s2);

    // Coptic years before the era count back from 1 in era 0.
    auto coptic = makeCalendar("@calendar=coptic");
    coptic->clear();
    coptic->set(UCAL_ERA, 0);
    coptic->set(UCAL_YEAR, 1);
    EXPECT_EQ(julianDayOf(*coptic), 1825030 - 365);

    // Republic of China: era 0 counts backwards.
    auto roc = makeCalendar("@calendar=roc");
    roc->clear();
    roc->set(UCAL_ERA, 0);
    roc->set(UCAL_YEAR, 2);
    EXPECT_EQ(julianDayOf(*roc), 2418673);  // 1910-01-01
}

TEST(CalendarSystems, IslamicVariantSwitchKeepsTheInstant) {
    UErrorCode status = U_OK;
    IslamicCalendar cal(Locale("@calendar=islamic-civil"), status, IslamicCalendar::CIVIL);
    cal.adoptTimeZone(new SimpleTimeZone(0, UnicodeString(u"UTC")));
    setJulianDay(cal, 2460143);
    EXPECT_EQ(cal.get(UCAL_DATE, status), 28);  // 28 Dhu al-Hijjah 1444 (civil)
    cal.setCivil(IslamicCalendar::ASTRONOMICAL, status);
    EXPECT_FALSE(cal.isCivil());
    EXPECT_STREQ(cal.getType(), "islamic");
    EXPECT_EQ(julianDayOf(cal), 2460143);
    EXPECT_EQ(cal.get(UCAL_DATE, status), 29);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // Astronomical months are 29 or 30 days, not alternating by rule.
    int lengths[2] = {0, 0};
    for (int32_t m = 0; m < 48; ++m) {
        cal.clear();
        cal.set(UCAL_EXTENDED_YEAR, 1440 + m / 12);
        cal.set(UCAL_MONTH, m % 12);
        cal.set(UCAL_DATE, 1);
        const int32_t len = cal.getActualMaximum(UCAL_DATE, status);
        ASSERT_TRUE(len == 29 || len == 30) << len;
        ++lengths[len - 29];
    }
    EXPECT_GT(lengths[0], 10);
    EXPECT_GT(lengths[1], 10);
}

// ---- the factory ----

TEST(CalendarSystems, FactoryByKeywordAndRegion) {
    const struct {
        const char* locale;
        const char* type;
        UClassID cls;
    } cases[] = {
        {"en@calendar=buddhist", "buddhist", BuddhistCalendar::getStaticClassID()},
        {"en-u-ca-roc", "roc", TaiwanCalendar::getStaticClassID()},
        {"ja_JP@calendar=japanese", "japanese", JapaneseCalendar::getStaticClassID()},
        {"en@calendar=Persian", "persian", PersianCalendar::getStaticClassID()},
        {"ar@calendar=islamic-civil", "islamic-civil", IslamicCalendar::getStaticClassID()},
        {"ar-u-ca-islamic", "islamic", IslamicCalendar::getStaticClassID()},
        {"he-u-ca-hebrew", "hebrew", HebrewCalendar::getStaticClassID()},
        {"zh@calendar=chinese", "chinese", ChineseCalendar::getStaticClassID()},
        {"hi@calendar=indian", "indian", IndianCalendar::getStaticClassID()},
        {"en@calendar=coptic", "coptic", CopticCalendar::getStaticClassID()},
        {"am@calendar=ethiopic", "ethiopic", EthiopicCalendar::getStaticClassID()},
        {"am@calendar=ethiopic-amete-alem", "ethiopic-amete-alem", EthiopicCalendar::getStaticClassID()},
        {"en@calendar=iso8601", "gregorian", GregorianCalendar::getStaticClassID()},
        {"th_TH", "buddhist", BuddhistCalendar::getStaticClassID()},  // calendarPreferenceData
        {"fa_IR", "persian", PersianCalendar::getStaticClassID()},
        {"fa", "persian", PersianCalendar::getStaticClassID()},      // region from likely subtags
        {"en_US", "gregorian", GregorianCalendar::getStaticClassID()},
        {"en@calendar=nosuch", "gregorian", GregorianCalendar::getStaticClassID()},
    };
    for (const auto& c : cases) {
        auto cal = makeCalendar(c.locale);
        ASSERT_NE(cal, nullptr);
        EXPECT_STREQ(cal->getType(), c.type) << c.locale;
        EXPECT_EQ(cal->getDynamicClassID(), c.cls) << c.locale;
        // Copies keep the class and its variant.
        std::unique_ptr<Calendar> copy(cal->clone());
        EXPECT_STREQ(copy->getType(), c.type);
        EXPECT_TRUE(copy->isEquivalentTo(*cal));
    }
}

TEST(CalendarSystems, CInterfaceOpensTheLocalesCalendar) {
    const struct {
        const char* locale;
        UCalendarType type;
        const char* expected;
    } cases[] = {
        {"he_IL@calendar=hebrew", UCAL_TRADITIONAL, "hebrew"},
        {"he_IL@calendar=hebrew", UCAL_GREGORIAN, "gregorian"},  // the type overrides the keyword
        {"th_TH", UCAL_DEFAULT, "buddhist"},
        {"zh-u-ca-chinese", UCAL_DEFAULT, "chinese"},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        const UChar zone[] = {'U', 'T', 'C', 0};
        UCalendar* cal = ucal_open(zone, -1, c.locale, c.type, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << c.locale << ": " << u_errorName(status);
        EXPECT_STREQ(ucal_getType(cal, &status), c.expected) << c.locale;
        ucal_setMillis(cal, 1713873600000.0, &status);  // 2024-04-23T12:00Z
        const int32_t date = ucal_get(cal, UCAL_DATE, &status);
        if (strcmp(c.expected, "hebrew") == 0) {
            EXPECT_EQ(date, 15);  // 15 Nisan
        }
        EXPECT_TRUE(U_SUCCESS(status));
        ucal_close(cal);
    }
}

TEST(CalendarSystems, DefaultCenturies) {
    const char* const locales[] = {"@calendar=buddhist", "@calendar=roc", "@calendar=persian",
                                   "@calendar=islamic-civil", "@calendar=islamic", "@calendar=hebrew",
                                   "@calendar=indian", "@calendar=coptic", "@calendar=ethiopic",
                                   "@calendar=ethiopic-amete-alem", "@calendar=chinese"};
    for (const char* locale : locales) {
        auto cal = makeCalendar(locale);
        ASSERT_TRUE(cal->haveDefaultCentury()) << locale;
        // 80 years before now, in the calendar's own years (both Islamic variants share the
        // civil one, so a day or two apart in the astronomical one).
        UErrorCode status = U_OK;
        cal->setTime(Calendar::getNow(), status);
        cal->add(UCAL_YEAR, -80, status);
        const int32_t expected = cal->get(UCAL_YEAR, status);
        EXPECT_EQ(cal->defaultCenturyStartYear(), expected) << locale;
        EXPECT_NEAR(cal->defaultCenturyStart(), cal->getTime(status), 3 * 86400000.0) << locale;
        EXPECT_EQ(status, U_OK);
    }
    EXPECT_FALSE(makeCalendar("@calendar=japanese")->haveDefaultCentury());
}

// ---- the astronomer ----

TEST(CalendarAstronomer, MoonPhasesAndSolstices) {
    const double hour = 3600000.0;
    // A new moon (2000-01-06 18:14 UTC) and a full moon (2000-01-21 04:40 UTC).
    CalendarAstronomer astro(947182440000.0);
    EXPECT_LT(CalendarAstronomer::normPI(astro.getMoonAge()), 0.05);
    EXPECT_NEAR(CalendarAstronomer::normPI(astro.getMoonAge()), 0.0, 0.05);
    EXPECT_LT(astro.getMoonPhase(), 0.01);
    astro.setTime(948429600000.0);
    EXPECT_NEAR(astro.getMoonAge(), CalendarAstronomer::PI, 0.05);
    EXPECT_GT(astro.getMoonPhase(), 0.99);
    // The next new moon after 2000-01-01 and the previous one before 2000-02-01.
    astro.setTime(946684800000.0);
    EXPECT_NEAR(astro.getMoonTime(CalendarAstronomer::NEW_MOON, TRUE), 947182440000.0, 2 * hour);
    astro.setTime(949363200000.0);
    EXPECT_NEAR(astro.getMoonTime(CalendarAstronomer::NEW_MOON, FALSE), 947182440000.0, 2 * hour);
    // Winter solstices from December 1 (2000-12-21 13:37 UTC, 2012-12-21 11:12 UTC).
    const struct {
        double december1;
        double solstice;
    } solstices[] = {{975628800000.0, 977405820000.0}, {1354320000000.0, 1356088320000.0}};
    for (const auto& s : solstices) {
        astro.setTime(s.december1);
        EXPECT_NEAR(astro.getSunTime(CalendarAstronomer::WINTER_SOLSTICE, TRUE), s.solstice, hour);
    }
    // Julian days and centuries.
    astro.setJulianDay(2451545.0);
    EXPECT_DOUBLE_EQ(astro.getTime(), 946728000000.0);  // 2000-01-01 12:00 UTC
    EXPECT_NEAR(astro.getJulianCentury(), 1.0, 1e-3);
    EXPECT_NEAR(astro.eclipticObliquity() * 180 / CalendarAstronomer::PI, 23.439292, 1e-6);
    // Times far outside history still return.
    astro.setTime(1e17);
    (void)astro.getSunTime(CalendarAstronomer::WINTER_SOLSTICE, TRUE);
    astro.setTime(uprv_getNaN());
    (void)astro.getMoonTime(CalendarAstronomer::NEW_MOON, FALSE);
}

TEST(CalendarSystems, CleanupRebuildsTheCaches) {
    // Fields computed from fresh caches after the clean-up equal those from warm ones.
    const char* const locales[] = {"zh@calendar=chinese", "@calendar=islamic", "@calendar=hebrew"};
    for (const char* locale : locales) {
        auto cal = makeCalendar(locale);
        setJulianDay(*cal, 2460026);
        const Fields warm = fieldsOf(*cal);
        i18n_cleanup();
        auto fresh = makeCalendar(locale);
        setJulianDay(*fresh, 2460026);
        EXPECT_TRUE(same(fieldsOf(*fresh), warm)) << locale;
    }
    UErrorCode status = U_OK;
    CalendarCache* cache = nullptr;
    EXPECT_EQ(CalendarCache::get(&cache, 7, status), 0);
    CalendarCache::put(&cache, 7, 42, status);
    CalendarCache::put(&cache, 8, 0, status);
    EXPECT_EQ(CalendarCache::get(&cache, 7, status), 42);
    EXPECT_EQ(CalendarCache::get(&cache, 8, status), 0);  // a stored 0 reads as a miss
    CalendarCache::release(&cache);
    EXPECT_EQ(cache, nullptr);
    EXPECT_EQ(status, U_OK);
}

TEST(CalendarSystems, SharedCachesAcrossThreads) {
    // Threads filling the process-wide caches and tables at once see what one thread sees.
    const char* const locales[] = {"zh@calendar=chinese", "@calendar=islamic", "@calendar=hebrew"};
    const int32_t firstJD = 2440000, days = 1500, step = 3;
    std::vector<std::vector<int32_t>> expected;
    for (const char* locale : locales) {
        auto cal = makeCalendar(locale);
        std::vector<int32_t> v;
        for (int32_t d = 0; d < days; d += step) {
            setJulianDay(*cal, firstJD + d);
            const Fields f = fieldsOf(*cal);
            v.push_back(((f.year * 16 + f.month) * 32 + f.date) * 2 + f.leap);
        }
        expected.push_back(v);
    }
    i18n_cleanup();
    std::vector<std::thread> threads;
    std::vector<int> mismatches(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            const int which = t % 3;
            UErrorCode status = U_OK;
            std::unique_ptr<Calendar> cal(Calendar::createInstance(
                new SimpleTimeZone(0, UnicodeString(u"UTC")), Locale(locales[which]), status));
            size_t i = 0;
            for (int32_t d = 0; d < days; d += step, ++i) {
                cal->setTime(((double)(firstJD + d) - kEpochJD) * kDay, status);
                const int32_t v = ((cal->get(UCAL_YEAR, status) * 16 + cal->get(UCAL_MONTH, status)) * 32 +
                                   cal->get(UCAL_DATE, status)) * 2 + cal->get(UCAL_IS_LEAP_MONTH, status);
                if (v != expected[which][i] || U_FAILURE(status)) ++mismatches[t];
            }
        });
    }
    for (auto& th : threads) th.join();
    for (int t = 0; t < 8; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
