// VTIMEZONE reading: the texts calendar programs write (RFC 5545's examples, Outlook- and
// iCal-style exports) against the compiled zones, the value formats and recurrence shapes, the
// rules built, malformed texts; and writing: the component shapes of the writer.
#include <gtest/gtest.h>

#include <string>

#include "gregoimp.h"
#include "rbtz.h"
#include "timezone.h"
#include "tztrans.h"
#include "vtzone.h"

using namespace orv;

namespace {

// toUTF8String appends to the string it is given, so out starts empty. The result is returned by
// value and outlives it.
std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// The month counts from 1 and is turned into Grego's count from 0. The hour may be the UTC
// equivalent of a wall time: 2:00 on 11 March 2007 in New York is written utc(2007, 3, 11, 7).
UDate utc(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t min = 0) {
    return Grego::fieldsToDay(y, m - 1, d) * kOneDay + h * 3600000.0 + min * 60000.0;
}

// In milliseconds, like the offsets and rule times it is compared with. Half hours are added as 30
// * 60000.
const int32_t kHour = 3600000;

/** Reads text whose lines end in "\n" (turned into CRLF, as the format wants). */
VTimeZone* readText(const std::string& text, UErrorCode& status, bool crlf = true) {
    // A carriage return goes in before each line feed, so the text passed in must not contain CRLF
    // already or it would be doubled. With crlf false the text goes through unchanged, to try bare
    // line feeds.
    std::string data;
    for (char c : text) {
        if (c == '\n' && crlf) data += '\r';
        data += c;
    }
    // On failure the result is null and status holds the reason. Otherwise the caller owns the
    // zone.
    return VTimeZone::createVTimeZone(UnicodeString::fromUTF8(data), status);
}

/** The first transition of 1900..end at which the zones' total offsets differ, or "". */
std::string firstDifference(const BasicTimeZone& expected, const BasicTimeZone& actual, UDate from, UDate end) {
    TimeZoneTransition tr;
    UDate t = from;
    // Only total offsets are compared, since a reader has to infer the split into raw offset and
    // savings. A failed query counts as a difference, so an error cannot pass for agreement.
    auto differs = [&](UDate probe) {
        UErrorCode s = U_OK;
        int32_t r1, d1, r2, d2;
        expected.getOffset(probe, FALSE, r1, d1, s);
        actual.getOffset(probe, FALSE, r2, d2, s);
        return U_FAILURE(s) || r1 + d1 != r2 + d2;
    };
    // The start is checked on its own because the loops below look just at changes: two zones with
    // different fixed offsets have none.
    if (differs(from)) return std::to_string((int64_t)from);
    // The changes of both zones are walked. Offsets are constant between changes, so agreement at
    // the start and on both sides of each change means agreement over the whole range. Walking one
    // zone alone would miss an extra change in the other.
    for (const BasicTimeZone* zone : {&expected, &actual}) {
        t = from;
        while (zone->getNextTransition(t, FALSE, tr) && tr.getTime() < end) {
            t = tr.getTime();
            // t - 1 still has the offsets before the change and t has the new ones, so a change
            // that comes too early or too late by a millisecond is found.
            if (differs(t - 1) || differs(t)) return std::to_string((int64_t)t);
        }
    }
    return "";
}

// RFC 5545's New York history since 1967: UNTIL, an RDATE with its own DTSTART, and the rules
// of 2007 on.
const char kRfcNewYork[] = R"(BEGIN:VTIMEZONE
TZID:America/New_York
LAST-MODIFIED:20050809T050000Z
BEGIN:DAYLIGHT
DTSTART:19670430T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19730429T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19740106T020000
RDATE:19750223T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:DAYLIGHT
DTSTART:19760425T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=-1SU;UNTIL=19860427T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:DAYLIGHT
DTSTART:20070311T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20071104T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
END:VTIMEZONE
)";

// The shape Outlook exports: open rules from 1601, INTERVAL, no TZNAME.
const char kOutlookBerlin[] = R"(BEGIN:VCALENDAR
PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN
VERSION:2.0
BEGIN:VTIMEZONE
TZID:W. Europe Standard Time
BEGIN:STANDARD
DTSTART:16010101T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010101T020000
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
DTSTART;TZID=W. Europe Standard Time:20240102T100000
END:VEVENT
END:VCALENDAR
)";

// The shape iCal and Google export: X- properties, DTSTART in 1970.
const char kICalBerlin[] = R"(BEGIN:VTIMEZONE
TZID:Europe/Berlin
X-LIC-LOCATION:Europe/Berlin
BEGIN:DAYLIGHT
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
TZNAME:CEST
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
END:DAYLIGHT
BEGIN:STANDARD
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
TZNAME:CET
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
END:STANDARD
END:VTIMEZONE
)";

TEST(Reading, CalendarProgramTextsMatchTheCompiledZones) {
    // Each range starts where the text can be expected to hold. The two Berlin texts state today's
    // pattern for all years back to 1601 or 1970, while the compiled zone has its real history, so
    // they are compared from 1997 on.
    const struct {
        const char* text;
        const char* zone;
        UDate from, to;
    } kCases[] = {
        {kRfcNewYork, "America/New_York", utc(1967, 1, 1), utc(2038, 1, 1)},
        {kOutlookBerlin, "Europe/Berlin", utc(1997, 1, 1), utc(2038, 1, 1)},
        {kICalBerlin, "Europe/Berlin", utc(1997, 1, 1), utc(2038, 1, 1)},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        VTimeZone* read = readText(c.text, status);
        // A null zone ends the test here, before it is dereferenced below.
        ASSERT_NE(read, nullptr) << c.zone << ": " << u_errorName(status);
        VTimeZone* compiled = VTimeZone::createVTimeZoneByID(UnicodeString::fromUTF8(c.zone));
        // An empty string means no difference. Otherwise the failure message shows the instant in
        // milliseconds at which the two zones part.
        EXPECT_EQ(firstDifference(*compiled, *read, c.from, c.to), "") << c.zone;
        delete compiled;
        delete read;
    }
}

TEST(Reading, OffsetsTheTextsDefine) {
    // RFC 5545's other examples, folded lines, COUNT, RDATE lists, several components of a kind.
    const struct {
        // Names the row in messages and also selects the line ends: a row whose name starts with
        // "LF only" is read without carriage returns.
        const char* what;
        const char* text;
        // Mostly chosen at or next to a change. In the row before the first onset, 6:59 UTC is
        // 1:59 at -5 h, a minute short of it. In the folded RDATE row, 23:00 UTC on 4 April 1992
        // is 2:00 on 5 April at +3 h, the exact onset.
        UDate at;
        int32_t offset;  // raw + daylight
        // Checked apart from the total because a reader infers it. When +0100 stays +0100 in a
        // daylight component, the whole hour is expected as savings and the raw offset is 0.
        int32_t dst;
    } kCases[] = {
        {"DTSTART only, before", R"(BEGIN:VTIMEZONE
TZID:America/New_York
TZURL:http://zones.example.com/tz/America-New_York.ics
BEGIN:STANDARD
DTSTART:20071104T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(2007, 3, 11, 6, 59), -5 * kHour, 0},
        {"DTSTART only, between", R"(BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:STANDARD
DTSTART:20071104T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(2007, 3, 11, 7, 0), -4 * kHour, kHour},
        {"DTSTART only, after (no more changes)", R"(BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:STANDARD
DTSTART:20071104T020000
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:20070311T020000
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(2030, 7, 1), -5 * kHour, 0},
        // A single open rule: standard time from 1998 on once the daylight rule ends.
        {"Fictitious, daylight until 1998", R"(BEGIN:VTIMEZONE
TZID:Fictitious
LAST-MODIFIED:19870101T000000Z
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4;UNTIL=19980404T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(1997, 7, 1), -4 * kHour, kHour},
        {"Fictitious, after 1998", R"(BEGIN:VTIMEZONE
TZID:Fictitious
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4;UNTIL=19980404T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(2005, 7, 1), -5 * kHour, 0},
        // Two daylight components, the later one open: April's last Sunday from 1999.
        {"Fictitious, second daylight rule", R"(BEGIN:VTIMEZONE
TZID:Fictitious
BEGIN:STANDARD
DTSTART:19671029T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19870405T020000
RRULE:FREQ=YEARLY;BYDAY=1SU;BYMONTH=4;UNTIL=19980404T070000Z
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
BEGIN:DAYLIGHT
DTSTART:19990424T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=4
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
)",
         utc(2010, 4, 25, 7, 0), -4 * kHour, kHour},
        // COUNT=3: daylight time in 2000, 2001 and 2002 only.
        {"COUNT, last year", R"(BEGIN:VTIMEZONE
TZID:Counted
BEGIN:DAYLIGHT
DTSTART:20000402T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;COUNT=3
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20001029T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;COUNT=3
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
END:VTIMEZONE
)",
         utc(2002, 7, 1), 2 * kHour, kHour},
        {"COUNT, after", R"(BEGIN:VTIMEZONE
TZID:Counted
BEGIN:DAYLIGHT
DTSTART:20000402T020000
RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;COUNT=3
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
BEGIN:STANDARD
DTSTART:20001029T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;COUNT=3
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
END:VTIMEZONE
)",
         utc(2003, 7, 1), kHour, 0},
        // An RDATE list, folded across lines; the DTSTART onset counts too.
        {"RDATE list, DTSTART onset", "BEGIN:VTIMEZONE\nTZID:Listed\nBEGIN:DAYLIGHT\nDTSTART:19900401T020000\n"
                                      "RDATE:19910407T020000,\n 19920405T020000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0400\n"
                                      "END:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:19901001T030000\n"
                                      "RDATE:19911006T030000,19921004T030000\nTZOFFSETFROM:+0400\nTZOFFSETTO:+0300\n"
                                      "END:STANDARD\nEND:VTIMEZONE\n",
         utc(1990, 7, 1), 4 * kHour, kHour},
        {"RDATE list, folded value", "BEGIN:VTIMEZONE\nTZID:Listed\nBEGIN:DAYLIGHT\nDTSTART:19900401T020000\n"
                                     "RDATE:19910407T020000,\n 19920405T020000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0400\n"
                                     "END:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:19901001T030000\n"
                                     "RDATE:19911006T030000,19921004T030000\nTZOFFSETFROM:+0400\nTZOFFSETTO:+0300\n"
                                     "END:STANDARD\nEND:VTIMEZONE\n",
         utc(1992, 4, 4, 23, 0), 4 * kHour, kHour},
        {"RDATE list, before", "BEGIN:VTIMEZONE\nTZID:Listed\nBEGIN:DAYLIGHT\nDTSTART:19900401T020000\n"
                               "RDATE:19910407T020000\nTZOFFSETFROM:+0300\nTZOFFSETTO:+0400\nEND:DAYLIGHT\n"
                               "END:VTIMEZONE\n",
         utc(1990, 3, 31, 22, 59), 3 * kHour, 0},
        // Seconds in offsets; a daylight change that does not move the clock forward.
        {"offset with seconds", "BEGIN:VTIMEZONE\nTZID:Mean\nBEGIN:STANDARD\nDTSTART:18830101T000000\n"
                                "TZOFFSETFROM:-040030\nTZOFFSETTO:-050000\nEND:STANDARD\nEND:VTIMEZONE\n",
         utc(1882, 7, 1), -(4 * kHour + 30000), 0},
        {"daylight without a forward move", "BEGIN:VTIMEZONE\nTZID:Odd\nBEGIN:DAYLIGHT\nDTSTART:20000101T000000\n"
                                            "TZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:DAYLIGHT\nEND:VTIMEZONE\n",
         utc(2001, 1, 1), kHour, kHour},
        // Bare LF line ends and lines before and after the component are accepted.
        {"LF only, surrounded", "X-BEFORE:1\nBEGIN:VTIMEZONE\nTZID:LF\nBEGIN:STANDARD\nDTSTART:20000101T000000\n"
                                "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:STANDARD\nEND:VTIMEZONE\nEND:VCALENDAR\n",
         utc(2001, 1, 1), 2 * kHour, 0},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        // rfind with position 0 is a prefix test: it returns 0 on a match and npos otherwise.
        VTimeZone* zone = readText(c.text, status, std::string(c.what).rfind("LF only", 0) != 0);
        ASSERT_NE(zone, nullptr) << c.what << ": " << u_errorName(status);
        int32_t raw = 0, dst = 0;
        zone->getOffset(c.at, FALSE, raw, dst, status);
        EXPECT_TRUE(U_SUCCESS(status)) << c.what;
        EXPECT_EQ(raw + dst, c.offset) << c.what;
        EXPECT_EQ(dst, c.dst) << c.what;
        delete zone;
    }
}

/** The annual daylight rule of a zone. */
const AnnualTimeZoneRule* daylightRule(const VTimeZone& zone) {
    const InitialTimeZoneRule* initial;
    // Room for four rules, more than the zones built by the recurrence test have. With more rules
    // than that the array would hold just the first four.
    const TimeZoneRule* rules[4];
    int32_t count = 4;
    UErrorCode status = U_OK;
    zone.getTimeZoneRules(initial, rules, count, status);
    for (int32_t i = 0; i < count; ++i) {
        const AnnualTimeZoneRule* a = dynamic_cast<const AnnualTimeZoneRule*>(rules[i]);
        // The cast gives null for rules that are not annual. Of the annual ones the first with
        // savings is returned, which skips the standard rule of the pair. The pointer belongs to
        // the zone and is valid only as long as the zone lives.
        if (a != nullptr && a->getDSTSavings() != 0) return a;
    }
    return nullptr;
}

TEST(Reading, RecurrenceShapesBecomeDateRules) {
    const struct {
        const char* rrule;  // one or more RRULE lines for a daylight component starting DTSTART
        const char* dtstart;
        // Months count from 0 and weekdays from Sunday as 1, and a field the rule type does not
        // use is 0. BYMONTHDAY -7 to -1 in March is the 25th to the 31st, hence day 25 on or
        // after. COUNT=5 from 2000 gives 2004 as end year, and UNTIL in October 2006 gives 2006.
        int32_t type, month, dayOfMonth, dayOfWeek, weekInMonth, millis, startYear, endYear;
    } kCases[] = {
        {"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", "20070311T020000", DateTimeRule::DOW, 2, 0, 1, 2, 2 * kHour, 2007,
         AnnualTimeZoneRule::MAX_YEAR},
        {"RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU;UNTIL=20061029T060000Z", "19671029T020000", DateTimeRule::DOW, 9, 0,
         1, -1, 2 * kHour, 1967, 2006},
        {"RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=SU;BYMONTHDAY=1,2,3,4,5,6,7", "20000402T020000", DateTimeRule::DOW_GEQ_DOM,
         3, 1, 1, 0, 2 * kHour, 2000, AnnualTimeZoneRule::MAX_YEAR},
        {"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=FR;BYMONTHDAY=-7,-6,-5,-4,-3,-2,-1", "20000331T020000",
         DateTimeRule::DOW_GEQ_DOM, 2, 25, 6, 0, 2 * kHour, 2000, AnnualTimeZoneRule::MAX_YEAR},
        // The week split over the turn of the year, the earlier month given second.
        {"RRULE:FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,2,3,4\nRRULE:FREQ=YEARLY;BYMONTH=12;BYDAY=SU;"
         "BYMONTHDAY=29,30,31",
         "20001231T000000", DateTimeRule::DOW_GEQ_DOM, 11, 29, 1, 0, 0, 2000, AnnualTimeZoneRule::MAX_YEAR},
        {"RRULE:FREQ=YEARLY;BYMONTH=4", "19990415T010000", DateTimeRule::DOM, 3, 15, 0, 0, kHour, 1999,
         AnnualTimeZoneRule::MAX_YEAR},
        {"RRULE:FREQ=YEARLY", "19990415T010000", DateTimeRule::DOM, 3, 15, 0, 0, kHour, 1999,
         AnnualTimeZoneRule::MAX_YEAR},
        {"RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=+1SU;COUNT=5", "20000305T020000", DateTimeRule::DOW, 2, 0, 1, 1,
         2 * kHour, 2000, 2004},
    };
    for (const auto& c : kCases) {
        // An open standard rule makes the pair, so that the daylight rule stays as it was read.
        const std::string text = std::string("BEGIN:VTIMEZONE\nTZID:Shape\nBEGIN:DAYLIGHT\nDTSTART:") + c.dtstart +
                                  "\n" + c.rrule +
                                  "\nTZOFFSETFROM:+0000\nTZOFFSETTO:+0100\nEND:DAYLIGHT\n"
                                  "BEGIN:STANDARD\nDTSTART:19001104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
                                  "TZOFFSETFROM:+0100\nTZOFFSETTO:+0000\nEND:STANDARD\nEND:VTIMEZONE\n";
        UErrorCode status = U_OK;
        VTimeZone* zone = readText(text, status);
        ASSERT_NE(zone, nullptr) << c.rrule << ": " << u_errorName(status);
        // The rule is borrowed from the zone, so the zone is deleted after the last check.
        const AnnualTimeZoneRule* rule = daylightRule(*zone);
        ASSERT_NE(rule, nullptr) << c.rrule;
        const DateTimeRule* d = rule->getRule();
        EXPECT_EQ(d->getDateRuleType(), c.type) << c.rrule;
        EXPECT_EQ(d->getRuleMonth(), c.month) << c.rrule;
        // Where the recurrence names no day, this comes from DTSTART: FREQ=YEARLY with a DTSTART
        // of 15 April gives month 3, day 15.
        EXPECT_EQ(d->getRuleDayOfMonth(), c.dayOfMonth) << c.rrule;
        EXPECT_EQ(d->getRuleDayOfWeek(), c.dayOfWeek) << c.rrule;
        EXPECT_EQ(d->getRuleWeekInMonth(), c.weekInMonth) << c.rrule;
        EXPECT_EQ(d->getRuleMillisInDay(), c.millis) << c.rrule;
        // DTSTART is a local time in each of these rows, so the rule keeps wall time and needs no
        // conversion to UTC.
        EXPECT_EQ(d->getTimeRuleType(), DateTimeRule::WALL_TIME) << c.rrule;
        EXPECT_EQ(rule->getStartYear(), c.startYear) << c.rrule;
        // A recurrence without UNTIL or COUNT has to come out with MAX_YEAR, which is what makes
        // the rule open.
        EXPECT_EQ(rule->getEndYear(), c.endYear) << c.rrule;
        delete zone;
    }
}

TEST(Reading, NamesStartsAndSavings) {
    // A folded TZNAME loses the fold; DTSTART is local unless it ends in Z; a daylight component
    // that does not move the clock forward gets an hour of savings below TZOFFSETTO.
    UErrorCode status = U_OK;
    // The daylight component has the same offset on both sides, and the standard one gives its
    // onset in UTC and has no TZNAME. The checks below take up these cases one after the other.
    VTimeZone* zone = readText(
        "BEGIN:VTIMEZONE\nTZID:Folded\nBEGIN:DAYLIGHT\nDTSTART:19671029T020000\nTZOFFSETFROM:-0400\n"
        "TZOFFSETTO:-0400\nTZNAME:Eastern\n Time\nEND:DAYLIGHT\nBEGIN:STANDARD\nDTSTART:20070311T070000Z\n"
        "TZOFFSETFROM:-0400\nTZOFFSETTO:-0500\nEND:STANDARD\nEND:VTIMEZONE\n",
        status);
    ASSERT_NE(zone, nullptr) << u_errorName(status);
    UnicodeString id, name;
    EXPECT_EQ(utf8(zone->getID(id)), "Folded");
    TimeZoneTransition tr;
    ASSERT_TRUE(zone->getNextTransition(utc(1900, 1, 1), FALSE, tr));
    // 2:00 local time is read with TZOFFSETFROM, -4 h, which gives 6:00 UTC.
    EXPECT_EQ(tr.getTime(), utc(1967, 10, 29, 6));
    // Unfolding removes the line break together with the one space after it, so no space is left
    // between the words.
    EXPECT_EQ(utf8(tr.getTo()->getName(name)), "EasternTime");
    // TZOFFSETTO is -4 h, and the assumed hour of savings is taken off it to get the raw offset:
    // -5 h plus 1 h is -4 h again.
    EXPECT_EQ(tr.getTo()->getRawOffset(), -5 * kHour);
    EXPECT_EQ(tr.getTo()->getDSTSavings(), kHour);
    ASSERT_TRUE(zone->getNextTransition(tr.getTime(), FALSE, tr));
    // With the Z the time is taken as it stands. Read as local time at -4 h it would have been
    // 11:00 UTC.
    EXPECT_EQ(tr.getTime(), utc(2007, 3, 11, 7));
    // Without a TZNAME the name is made from the TZID and the kind of component.
    EXPECT_EQ(utf8(tr.getTo()->getName(name)), "Folded(STD)");
    delete zone;

    // One open rule and nothing else: the initial rule alone describes the zone.
    zone = readText(
        "BEGIN:VTIMEZONE\nTZID:Alone\nBEGIN:STANDARD\nDTSTART:20000101T000000\nRRULE:FREQ=YEARLY;BYMONTH=1\n"
        "TZOFFSETFROM:+0300\nTZOFFSETTO:+0300\nEND:STANDARD\nEND:VTIMEZONE\n",
        status);
    ASSERT_NE(zone, nullptr) << u_errorName(status);
    // The open rule goes from +3 h to +3 h and has no partner, so it is not kept as a transition
    // rule. A rule-based zone with a single open rule could not be completed.
    EXPECT_EQ(zone->countTransitionRules(status), 0);
    EXPECT_FALSE(zone->getNextTransition(utc(1900, 1, 1), FALSE, tr));
    EXPECT_EQ(zone->getRawOffset(), 3 * kHour);
    delete zone;
}

TEST(Reading, MalformedTextsFail) {
    const char* kHead = "BEGIN:VTIMEZONE\nTZID:Bad\n";
    // A complete component without any error, so that a row fails for what is put around it.
    const char* kStd = "BEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:STANDARD\n";
    const struct {
        std::string text;
        UErrorCode expected;
    } kCases[] = {
        {"", U_ERR_INVALID_STATE},
        {"BEGIN:VCALENDAR\nEND:VCALENDAR\n", U_ERR_INVALID_STATE},
        {std::string(kHead) + kStd, U_ERR_INVALID_STATE},                     // no END:VTIMEZONE
        {std::string(kHead) + "BEGIN:STANDARD\nDTSTART:2000", U_ERR_INVALID_STATE},  // truncated
        {std::string(kHead) + kStd + " END:VTIMEZONE\n", U_ERR_INVALID_STATE},  // END folded into a line
        {std::string(kHead) + "END:VTIMEZONE\n", U_ERR_INVALID_FORMAT},       // no component
        {std::string("BEGIN:VTIMEZONE\n") + kStd + "END:VTIMEZONE\n", U_ERR_INVALID_FORMAT},  // before TZID
        {std::string(kHead) + "BEGIN:VEVENT\nEND:VEVENT\nEND:VTIMEZONE\n", U_ERR_INVALID_FORMAT},
        {std::string(kHead) + "BEGIN:STANDARD\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n",
         U_ERR_INVALID_FORMAT},  // no DTSTART
        {std::string(kHead) + "BEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n",
         U_ERR_INVALID_FORMAT},  // no TZOFFSETFROM
        {std::string(kHead) +
             "BEGIN:STANDARD\nDTSTART:20000101T000000\nRRULE:FREQ=YEARLY\nRDATE:20010101T000000\n"
             "TZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n",
         U_ERR_INVALID_FORMAT},  // RRULE then RDATE
        {std::string(kHead) +
             "BEGIN:STANDARD\nDTSTART:20000101T000000\nRDATE:20010101T000000\nRRULE:FREQ=YEARLY\n"
             "TZOFFSETFROM:+0100\nTZOFFSETTO:+0100\nEND:STANDARD\nEND:VTIMEZONE\n",
         U_ERR_INVALID_FORMAT},  // RDATE then RRULE
        {std::string(kHead) + "LAST-MODIFIED:2005080T050000Z\n" + kStd + "END:VTIMEZONE\n", U_ERR_INVALID_FORMAT},
    };
    // The two codes separate two situations. U_ERR_INVALID_STATE is for text in which no finished
    // VTIMEZONE is found: empty, cut off, or with its END line folded into the line before.
    // U_ERR_INVALID_FORMAT is for a component with bad or missing content.
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        VTimeZone* zone = readText(c.text, status);
        EXPECT_EQ(zone, nullptr) << c.text;
        EXPECT_EQ(status, c.expected) << c.text << ": " << u_errorName(status);
        // Null when the row passes. If a text is accepted by mistake, the zone is still freed.
        delete zone;
    }
}

TEST(Reading, MalformedValuesFail) {
    // One value at a time in an otherwise good daylight component.
    const struct {
        // This and the next two are put into the text unchanged, so a row can break one of them
        // and keep the others valid.
        const char* dtstart;
        const char* from;
        const char* rrule;  // "" for none
        // U_ERR_INVALID_FORMAT is for a value that cannot be read. U_ERR_INVALID_STATE is for a
        // readable recurrence that no date rule expresses, such as a Sunday among days 1 to 3,
        // which is less than a week. Eight month days are one more than the seven accepted and
        // give U_ERR_BUFFER_OVERFLOW.
        UErrorCode expected;
    } kCases[] = {
        {"20000101T000000", "-04", "", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "0400", "", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+04000", "", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0-400", "", U_ERR_INVALID_FORMAT},
        {"20000101 000000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20000230T000000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20001301T000000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20000101T240000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20000101T000060", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20000101T000000Y", "+0100", "", U_ERR_INVALID_FORMAT},
        {"2000101T000000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"-0010101T000000", "+0100", "", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=MONTHLY;BYMONTH=1", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "BYMONTH=1", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=13", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=5SU", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=11SU", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=1XX", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=S", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;UNTIL=2001", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;COUNT=0", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;COUNT=99999999999", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,2,3,4,5,6,7,8",
         U_ERR_BUFFER_OVERFLOW},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,,3", U_ERR_INVALID_FORMAT},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=32", U_ERR_INVALID_FORMAT},
        // Shapes no zone rule can take.
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,2,3", U_ERR_INVALID_STATE},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,2,3,4,5,6,9", U_ERR_INVALID_STATE},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU;BYMONTHDAY=1,1,2,3,4,5,6", U_ERR_INVALID_STATE},
        {"20000101T000000", "+0100", "FREQ=YEARLY;BYMONTH=1;BYDAY=SU", U_ERR_INVALID_STATE},
    };
    for (const auto& c : kCases) {
        // TZOFFSETTO stays valid at +0200, so a failure comes from one of the row's own values.
        std::string text = std::string("BEGIN:VTIMEZONE\nTZID:Bad\nBEGIN:DAYLIGHT\nDTSTART:") + c.dtstart +
                           "\nTZOFFSETFROM:" + c.from + "\nTZOFFSETTO:+0200\n";
        // An empty string stands for no RRULE line at all. Writing the line with nothing after the
        // colon would test something else.
        if (*c.rrule) text += std::string("RRULE:") + c.rrule + "\n";
        text += "END:DAYLIGHT\nEND:VTIMEZONE\n";
        UErrorCode status = U_OK;
        VTimeZone* zone = readText(text, status);
        EXPECT_EQ(zone, nullptr) << c.dtstart << " " << c.from << " " << c.rrule;
        EXPECT_EQ(status, c.expected) << c.dtstart << " " << c.from << " " << c.rrule << ": " << u_errorName(status);
        delete zone;
    }
}

TEST(Reading, MoreThanTwoOpenRulesFail) {
    std::string text = "BEGIN:VTIMEZONE\nTZID:Three\n";
    // The three recurrences have neither UNTIL nor COUNT, so all three rules are open, and a zone
    // takes at most two. Each component is valid by itself; it is the number of them that fails.
    for (const char* month : {"3", "6", "10"}) {
        text += std::string("BEGIN:DAYLIGHT\nDTSTART:20000101T000000\nRRULE:FREQ=YEARLY;BYMONTH=") + month +
                ";BYDAY=1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n";
    }
    text += "END:VTIMEZONE\n";
    UErrorCode status = U_OK;
    // Null means there is no zone to free.
    EXPECT_EQ(readText(text, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// ---- writing ----

std::string written(const VTimeZone& zone, int mode, UDate at = 0) {
    // Mode 0 writes the whole history, 1 the zone from at on, and 2 the simple form near at. Mode
    // 0 does not look at at.
    UnicodeString text;
    UErrorCode status = U_OK;
    if (mode == 0) zone.write(text, status);
    if (mode == 1) zone.write(at, text, status);
    if (mode == 2) zone.writeSimple(at, text, status);
    // A failure is recorded but does not stop the function, so the caller then compares whatever
    // text there is.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::string out = utf8(text);
    std::string plain;  // CRLF to LF, for readable expectations
    for (char c : out) {
        // Drops the carriage returns. readText puts them back, so the result of this function can
        // be read again as it is.
        if (c != '\r') plain += c;
    }
    return plain;
}

/** A rule-based zone of raw offset raw with two open annual rules. */
VTimeZone* zoneWithRules(int32_t raw, const DateTimeRule& dstRule, const DateTimeRule& stdRule, int32_t startYear) {
    // A local object that ends with this function, so the zone returned must not depend on it.
    RuleBasedTimeZone rbtz(u"Test/Zone", new InitialTimeZoneRule(u"Test(STD)", raw, 0));
    UErrorCode status = U_OK;
    // Both rules start in the same year and both are open, because a single open rule would make
    // complete fail. They share the raw offset and differ in savings, 1 h here and 0 below.
    rbtz.addTransitionRule(new AnnualTimeZoneRule(u"DST", raw, kHour, dstRule, startYear, AnnualTimeZoneRule::MAX_YEAR),
                           status);
    rbtz.addTransitionRule(new AnnualTimeZoneRule(u"STD", raw, 0, stdRule, startYear, AnnualTimeZoneRule::MAX_YEAR),
                           status);
    // The conversion that follows asks the zone for its rules and transitions, so the rules have
    // to be in place and completed first.
    rbtz.complete(status);
    EXPECT_TRUE(U_SUCCESS(status));
    VTimeZone* vtz = VTimeZone::createVTimeZoneFromBasicTimeZone(rbtz, status);
    EXPECT_TRUE(U_SUCCESS(status));
    return vtz;
}

// The writer puts the version of the time zone data into X-TZINFO. Asking for it at run time keeps
// the expected texts right when the data is updated.
std::string dataVersion() {
    UErrorCode status = U_OK;
    return TimeZone::getTZDataVersion(status);
}

TEST(Writing, ComponentShapes) {
    // The bracket stays open here; the expected texts that use this start go on with the closing
    // one.
    const std::string tzinfo = std::string("X-TZINFO:Test/Zone[") + dataVersion();
    const struct {
        const char* what;
        // Built along with the table and owned by it until the loop deletes it at the end of the
        // row's turn.
        VTimeZone* zone;
        std::string expected;
    } kCases[] = {
        {"fixed offset", VTimeZone::createVTimeZoneByID(u"Etc/GMT+5"),
         std::string("BEGIN:VTIMEZONE\nTZID:Etc/GMT+5\nX-TZINFO:Etc/GMT+5[") +
             dataVersion() +
             "]\nBEGIN:STANDARD\nTZOFFSETTO:-050000\nTZOFFSETFROM:-050000\nTZNAME:Etc/GMT+5(STD)\n"
             "DTSTART:19700101T000000\nEND:STANDARD\nEND:VTIMEZONE\n"},
        {"second Sunday of March, first of November",
         zoneWithRules(-5 * kHour, DateTimeRule(2, 2, 1, 2 * kHour, DateTimeRule::WALL_TIME),
                       DateTimeRule(10, 1, 1, 2 * kHour, DateTimeRule::WALL_TIME), 2007),
         tzinfo +
             "]\nBEGIN:DAYLIGHT\nTZOFFSETTO:-040000\nTZOFFSETFROM:-050000\nTZNAME:DST\nDTSTART:20070311T020000\n"
             "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\nEND:DAYLIGHT\nBEGIN:STANDARD\nTZOFFSETTO:-050000\n"
             "TZOFFSETFROM:-040000\nTZNAME:STD\nDTSTART:20071104T020000\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"
             "END:STANDARD\nEND:VTIMEZONE\n"},
        // UTC 01:00 one hour ahead of UTC is 02:00 wall time.
        {"UTC rule as wall time",
         zoneWithRules(kHour, DateTimeRule(2, -1, 1, kHour, DateTimeRule::UTC_TIME),
                       DateTimeRule(9, -1, 1, kHour, DateTimeRule::UTC_TIME), 2000),
         tzinfo +
             "]\nBEGIN:DAYLIGHT\nTZOFFSETTO:+020000\nTZOFFSETFROM:+010000\nTZNAME:DST\nDTSTART:20000326T020000\n"
             "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\nBEGIN:STANDARD\nTZOFFSETTO:+010000\n"
             "TZOFFSETFROM:+020000\nTZNAME:STD\nDTSTART:20001029T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\n"
             "END:STANDARD\nEND:VTIMEZONE\n"},
        // Last Sunday of October 23:30 standard time with an hour of savings before it: Monday
        // 00:30 on or before November 1, a week split over two months.
        {"standard-time rule past midnight",
         zoneWithRules(0, DateTimeRule(2, -1, 1, kHour, DateTimeRule::UTC_TIME),
                       DateTimeRule(9, -1, 1, 23 * kHour + 30 * 60000, DateTimeRule::STANDARD_TIME), 2000),
         tzinfo +
             "]\nBEGIN:DAYLIGHT\nTZOFFSETTO:+010000\nTZOFFSETFROM:+000000\nTZNAME:DST\nDTSTART:20000326T010000\n"
             "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\nEND:DAYLIGHT\nBEGIN:STANDARD\nTZOFFSETTO:+000000\n"
             "TZOFFSETFROM:+010000\nTZNAME:STD\nDTSTART:20001030T003000\n"
             "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=MO;BYMONTHDAY=26,27,28,29,30,31\n"
             "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=MO;BYMONTHDAY=1\nEND:STANDARD\nEND:VTIMEZONE\n"},
    };
    for (const auto& c : kCases) {
        ASSERT_NE(c.zone, nullptr) << c.what;
        std::string text = written(*c.zone, 0);
        // Expected texts made from tzinfo start at the X-TZINFO line, so the lines before it are
        // cut from the written text. The fixed-offset row starts with BEGIN and is compared whole.
        if (c.expected.rfind("BEGIN", 0) != 0) {
            // If the writer left the line out, find would return npos and substr would throw.
            text = text.substr(text.find("X-TZINFO"));
        }
        // The week split over two months works out like this: the last Sunday of October is the
        // 25th to the 31st, so the Monday after it is 26 October to 1 November. In 2000 that
        // Sunday is the 29th, hence DTSTART on the 30th at 00:30.
        EXPECT_EQ(text, c.expected) << c.what;
        // The text reads back to the same offsets.
        UErrorCode status = U_OK;
        // Text that was cut has lost its first two lines, and without them it could not be read,
        // so they are put in front again.
        VTimeZone* read = readText(text.rfind("BEGIN", 0) == 0 ? text : "BEGIN:VTIMEZONE\nTZID:Test/Zone\n" + text,
                                   status);
        ASSERT_NE(read, nullptr) << c.what << ": " << u_errorName(status);
        // The range begins years before the rules start in 2000 or 2007, so the offsets before the
        // first change are compared too.
        EXPECT_EQ(firstDifference(*c.zone, *read, utc(1990, 1, 1), utc(2040, 1, 1)), "") << c.what;
        delete read;
        delete c.zone;
    }
}

TEST(Writing, HistoryGroupsAndSingleChanges) {
    // New York: one RDATE component for a change that does not repeat (1974, 1975), RRULE with
    // UNTIL for the years a pattern held, open rules for today's pattern.
    VTimeZone* ny = VTimeZone::createVTimeZoneByID(u"America/New_York");
    // The checks look for single lines in the text and do not compare it whole, because the full
    // history depends on the time zone data in use.
    const std::string text = written(*ny, 0);
    // The onset appears twice, as DTSTART and again as the one RDATE.
    EXPECT_NE(text.find("DTSTART:19740106T020000\nRDATE:19740106T020000\n"), std::string::npos) << text;
    // UNTIL is written as local time without a Z and equals the last onset of the pattern, 2:00 on
    // 2 April 2006.
    EXPECT_NE(text.find("RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T020000\n"), std::string::npos)
        << text;
    // The END line right after the RRULE shows that nothing follows BYDAY, so the rule has no
    // UNTIL and is open.
    EXPECT_NE(text.find("DTSTART:20070311T020000\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\nEND:DAYLIGHT"),
              std::string::npos)
        << text;
    // From a start: only what holds then, opening with the offsets in force.
    const std::string partial = written(*ny, 1, utc(2010, 1, 1));
    // The number is the start passed in: utc(2010, 1, 1) in milliseconds.
    EXPECT_NE(partial.find("/Partial@1262304000000]"), std::string::npos) << partial;
    EXPECT_EQ(partial.find("RDATE"), std::string::npos) << partial;
    // 2006 was the last year of the earlier pattern, so finding it would mean that history from
    // before the start had been written.
    EXPECT_EQ(partial.find("2006"), std::string::npos) << partial;
    // Simple: one open rule of each kind.
    const std::string simple = written(*ny, 2, utc(2010, 1, 1));
    EXPECT_NE(simple.find("/Simple@1262304000000]"), std::string::npos) << simple;
    EXPECT_NE(simple.find("RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\n"), std::string::npos) << simple;
    EXPECT_NE(simple.find("RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\n"), std::string::npos) << simple;
    // Without UNTIL the recurrences are open, so the simple form describes the pattern as if it
    // went on without end.
    EXPECT_EQ(simple.find("UNTIL"), std::string::npos) << simple;
    delete ny;

    // Half-hour offsets keep their minutes.
    VTimeZone* kolkata = VTimeZone::createVTimeZoneByID(u"Asia/Kolkata");
    // The zone has no change after 2000, so this offset comes from the part that states what is in
    // force at the start. 5 h 30 min is written with seconds as +053000.
    EXPECT_NE(written(*kolkata, 1, utc(2000, 1, 1)).find("TZOFFSETTO:+053000\n"), std::string::npos);
    delete kolkata;
}

TEST(Writing, ReadTextComesBackWithCurrentURLAndDate) {
    UErrorCode status = U_OK;
    VTimeZone* zone = readText(
        "BEGIN:VTIMEZONE\nTZID:Kept\nTZURL:http://old.example/kept\nLAST-MODIFIED:20050809T050000Z\n"
        "X-CUSTOM:folded\n value\nBEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0100\n"
        "END:STANDARD\nEND:VTIMEZONE\n",
        status);
    ASSERT_NE(zone, nullptr) << u_errorName(status);
    UnicodeString url;
    UDate modified;
    ASSERT_TRUE(zone->getTZURL(url));
    EXPECT_EQ(utf8(url), "http://old.example/kept");
    ASSERT_TRUE(zone->getLastModified(modified));
    // The Z makes LAST-MODIFIED a UTC time, so 05:00 is taken without any offset.
    EXPECT_EQ(modified, utc(2005, 8, 9, 5));
    zone->setTZURL(u"http://new.example/kept");
    zone->setLastModified(utc(2021, 1, 2, 3, 4));
    // A zone that was read writes its own lines back in their order, with the X-CUSTOM line it
    // does not interpret and without an X-TZINFO line. The two values set above replace the old
    // ones in place. The folded line comes back joined, without the line break and space.
    EXPECT_EQ(written(*zone, 0),
              "BEGIN:VTIMEZONE\nTZID:Kept\nTZURL:http://new.example/kept\nLAST-MODIFIED:20210102T030400Z\n"
              "X-CUSTOM:foldedvalue\nBEGIN:STANDARD\nDTSTART:20000101T000000\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0100\n"
              "END:STANDARD\nEND:VTIMEZONE\n");
    // Copies and equality follow the URL and date.
    VTimeZone* copy = zone->clone();
    EXPECT_TRUE(*copy == *zone);
    copy->setTZURL(u"http://other.example/");
    // The URL alone makes the copies unequal; their rules are still the same.
    EXPECT_TRUE(*copy != *zone);
    *copy = *zone;
    EXPECT_TRUE(*copy == *zone);
    // Assignment has to carry over the lines that were read as well, or the copy would be written
    // differently from its source.
    EXPECT_EQ(written(*copy, 0), written(*zone, 0));
    delete copy;
    delete zone;
}

TEST(Writing, ZonesByIDKeepTheirID) {
    VTimeZone* zone = VTimeZone::createVTimeZoneByID(u"Europe/Paris");
    UnicodeString id;
    EXPECT_EQ(utf8(zone->getID(id)), "Europe/Paris");
    UDate modified;
    // A zone made from an ID was not read from a text, so it has neither a date nor a URL. The
    // getters say so by returning FALSE.
    EXPECT_FALSE(zone->getLastModified(modified));
    EXPECT_FALSE(zone->getTZURL(id));
    int32_t raw, dst;
    UErrorCode status = U_OK;
    zone->getOffset(utc(2021, 7, 1), FALSE, raw, dst, status);
    // 1 July is in daylight time: 1 h raw and 1 h savings.
    EXPECT_EQ(raw + dst, 2 * kHour);
    zone->getOffsetFromLocal(utc(2021, 7, 1), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, raw, dst,
                             status);
    // This class does not offer the choice between the offsets before and after a change. A caller
    // has to check status before using raw and dst.
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
    delete zone;
}

}  // namespace

namespace {

TEST(Writing, OpenRulesOfOneKindEndTheWalk) {
    // Both open rules are daylight rules: the writers must not wait for a standard one.
    UErrorCode status = U_OK;
    // The clock goes from +1 h to +2 h in April and to +3 h in October, and both components are
    // marked as daylight, so no change in any year leads to standard time.
    VTimeZone* zone = readText(
        "BEGIN:VTIMEZONE\nTZID:TwoDaylight\nBEGIN:DAYLIGHT\nDTSTART:20000402T020000\n"
        "RRULE:FREQ=YEARLY;BYMONTH=4;BYDAY=1SU\nTZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\n"
        "BEGIN:DAYLIGHT\nDTSTART:20001001T030000\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=1SU\nTZOFFSETFROM:+0200\n"
        "TZOFFSETTO:+0300\nEND:DAYLIGHT\nEND:VTIMEZONE\n",
        status);
    ASSERT_NE(zone, nullptr) << u_errorName(status);
    // Modes 1 and 2 walk the changes from a start on. The whole-history form is left out of this
    // test.
    for (int mode = 1; mode <= 2; ++mode) {
        const std::string text = written(*zone, mode, utc(2010, 1, 1));
        VTimeZone* read = readText(text, status);
        // The test asks that the writers finish and that their text can be read; it does not
        // compare offsets. status is a success again for the second round, or this would have
        // stopped.
        ASSERT_NE(read, nullptr) << text;
        delete read;
    }
    delete zone;
}

}  // namespace

namespace {

TEST(Writing, WeeksThatCrossAMonthReadBack) {
    // On or after the 29th and on or before the 3rd or 4th: weeks no week number of one month
    // names, written as month-day lists over two months.
    const struct {
        // TRUE means on or after the day and FALSE on or before it. Sunday on or before 3 January
        // is a week from 28 December to 3 January, and Friday on or after 29 March runs to 4
        // April. The first row's standard rule, the first Sunday of June, stays in one month.
        DateTimeRule dst, std;
    } kCases[] = {
        {DateTimeRule(11, 29, 1, TRUE, 0, DateTimeRule::WALL_TIME),
         DateTimeRule(5, 1, 1, 2 * kHour, DateTimeRule::WALL_TIME)},
        {DateTimeRule(0, 3, 1, FALSE, 2 * kHour, DateTimeRule::WALL_TIME),
         DateTimeRule(6, 4, 7, FALSE, 2 * kHour, DateTimeRule::WALL_TIME)},
        {DateTimeRule(2, 29, 6, TRUE, 2 * kHour, DateTimeRule::WALL_TIME),
         DateTimeRule(8, 30, 1, TRUE, 3 * kHour, DateTimeRule::WALL_TIME)},
    };
    for (const auto& c : kCases) {
        // Both rules begin in 2000 with a raw offset of 1 h, so the written text has a component
        // with recurrences for each.
        VTimeZone* zone = zoneWithRules(kHour, c.dst, c.std, 2000);
        const std::string text = written(*zone, 0);
        UErrorCode status = U_OK;
        VTimeZone* read = readText(text, status);
        ASSERT_NE(read, nullptr) << u_errorName(status) << "\n" << text;
        // Forty years put the weekday on each side of the month's end several times, so a day
        // missing from either list shows up as a changed offset.
        EXPECT_EQ(firstDifference(*zone, *read, utc(2000, 1, 1), utc(2040, 1, 1)), "") << text;
        delete read;
        delete zone;
    }
}

}  // namespace
