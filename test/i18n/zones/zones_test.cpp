// Zones: custom IDs, the registry (canonical IDs, equivalents, regions, enumeration), offsets of
// local times, transitions, simple rules in every mode, and the zone rule classes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "basictz.h"
#include "gregoimp.h"
#include "olsontz.h"
#include "simpletz.h"
#include "timezone.h"
#include "tzrule.h"
#include "tztrans.h"
#include "zonemeta.h"
#include "zrule.h"
#include "ztrans.h"

using namespace orv;

namespace {

// Drives the zone library through its public classes, its registry calls and its C wrappers, with
// fixed tables of cases wherever many inputs share one check. Expected instants come from utc()
// and are milliseconds since 1970; where a call takes local time, the same helper stands for the
// wall clock reading. Zones, enumerations and some rules are handed over as owned pointers and
// deleted by the test, while rules listed by a zone or held by a transition are just read. The
// default zone is process-wide state, so the test that changes it puts the old one back.
std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// Takes the month from 1, unlike Grego and the rule constructors, which count from 0. utc(2011, 3,
// 13, 7) is 1299999600000.
UDate utc(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t min = 0) {
    return Grego::fieldsToDay(y, m - 1, d) * kOneDay + h * 3600000.0 + min * 60000.0;
}

// ---- custom IDs ----

TEST(CustomID, ParseAndNormalise) {
    // Digits without colons are split from the right: 5 is hours, 0500 is hours and minutes,
    // 123456 is 12:34:56, or 45296 seconds. With colons the minutes and seconds need two digits
    // each, so 1:2 is refused. Hours stop at 23 and minutes at 59, and a zero offset normalises to
    // plain GMT without a sign.
    const struct {
        const char* id;
        const char* normalized;  // "" when not a custom ID
        int32_t offset;
    } kCases[] = {
        {"GMT+5", "GMT+05:00", 5 * 3600000},
        {"gmt+5", "GMT+05:00", 5 * 3600000},
        {"GMT+0500", "GMT+05:00", 5 * 3600000},
        {"GMT+05:00", "GMT+05:00", 5 * 3600000},
        {"GMT-0", "GMT", 0},
        {"GMT-00:00", "GMT", 0},
        {"GMT+5:30", "GMT+05:30", 19800000},
        {"GMT-123456", "GMT-12:34:56", -(12 * 3600 + 34 * 60 + 56) * 1000},
        {"GMT+01:02:03", "GMT+01:02:03", (3600 + 120 + 3) * 1000},
        {"GMT+\xD9\xA5", "GMT+05:00", 5 * 3600000},  // ARABIC-INDIC DIGIT FIVE
        {"GMT+24", "", 0},
        {"GMT+05:60", "", 0},
        {"GMT+1:2", "", 0},
        {"GMT5", "", 0},
        {"GMT", "", 0},
        {"GMT+", "", 0},
        {"GMT+1234567", "", 0},
        {"GMT+123:00", "", 0},
        {"GMT+01:00:", "", 0},
        {"GMT+01:00:5", "", 0},
        {"UTC+5", "", 0},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        UnicodeString normalized;
        TimeZone::getCustomID(UnicodeString(c.id), normalized, status);
        // A refused ID must leave the output empty, which is what the empty strings in the table
        // check.
        EXPECT_EQ(utf8(normalized), c.normalized) << c.id;
        if (TimeZone::findID(UnicodeString(c.id)) >= 0) continue;  // "GMT", "GMT-0": zones of the data
        TimeZone* z = TimeZone::createTimeZone(UnicodeString(c.id));
        ASSERT_NE(z, nullptr);
        UnicodeString id;
        z->getID(id);
        // createTimeZone falls back to Etc/Unknown with offset 0 for an ID it cannot read, so
        // refused rows still yield a zone to compare.
        EXPECT_EQ(utf8(id), *c.normalized ? c.normalized : "Etc/Unknown") << c.id;
        EXPECT_EQ(z->getRawOffset(), c.offset) << c.id;
        delete z;
    }
}

// ---- the registry ----

TEST(Registry, CanonicalIDs) {
    const struct {
        const char* id;
        const char* canonical;
        UBool isSystem;
    } kCases[] = {
        {"America/New_York", "America/New_York", TRUE},
        {"US/Eastern", "America/New_York", TRUE},
        {"Asia/Kolkata", "Asia/Calcutta", TRUE},  // CLDR keeps the older name
        {"Asia/Calcutta", "Asia/Calcutta", TRUE},
        {"Etc/Unknown", "Etc/Unknown", FALSE},
        {"gmt+5", "GMT+05:00", FALSE},
        {"Not/A_Zone", "", FALSE},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        UnicodeString canonical;
        // Starts as the opposite of the expected value, so the check fails if the call does not
        // write it.
        UBool isSystem = !c.isSystem;
        TimeZone::getCanonicalID(UnicodeString(c.id), canonical, isSystem, status);
        // An unknown ID is not an error here: the status stays U_OK and the canonical ID comes
        // back empty.
        EXPECT_EQ(status, U_OK) << c.id;
        EXPECT_EQ(utf8(canonical), c.canonical) << c.id;
        EXPECT_EQ(isSystem, c.isSystem) << c.id;
    }
    // Too long for the cache keys: refused, not truncated.
    UErrorCode status = U_OK;
    ZoneMeta::getCanonicalCLDRID(UnicodeString(std::string(200, 'A').c_str()), status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// Sets the two factories side by side: createTimeZone replaces an unknown ID by Etc/Unknown, while
// createSystemTimeZone returns null. Code that must notice a mistyped ID needs the second one.
TEST(Registry, UnknownIDsAndLinks) {
    TimeZone* z = TimeZone::createTimeZone(UnicodeString("Mars/Olympus_Mons"));
    UnicodeString id;
    EXPECT_EQ(utf8(z->getID(id)), "Etc/Unknown");
    EXPECT_EQ(z->getRawOffset(), 0);
    delete z;
    UErrorCode status = U_OK;
    EXPECT_EQ(TimeZone::createSystemTimeZone(UnicodeString("Mars/Olympus_Mons"), status), nullptr);
    // A link keeps its own ID over its target's data.
    TimeZone* link = TimeZone::createTimeZone(UnicodeString("US/Pacific"));
    TimeZone* target = TimeZone::createTimeZone(UnicodeString("America/Los_Angeles"));
    EXPECT_EQ(utf8(link->getID(id)), "US/Pacific");
    // hasSameRules leaves the ID out and operator== takes it in, so a link has the same rules as
    // its target without being equal to it.
    EXPECT_TRUE(link->hasSameRules(*target));
    EXPECT_FALSE(*link == *target);
    delete link;
    delete target;
    EXPECT_EQ(TimeZone::countEquivalentIDs(UnicodeString("Not/A_Zone")), 0);
    EXPECT_EQ(utf8(TimeZone::getEquivalentID(UnicodeString("Not/A_Zone"), 0)), "");
    const int32_t n = TimeZone::countEquivalentIDs(UnicodeString("America/New_York"));
    EXPECT_GE(n, 2);
    // The list holds the zone itself as well as its links. The loop records what it saw instead of
    // testing positions, so the order of the list stays free.
    bool sawSelf = false, sawLink = false;
    for (int32_t i = 0; i < n; ++i) {
        std::string e = utf8(TimeZone::getEquivalentID(UnicodeString("America/New_York"), i));
        sawSelf |= e == "America/New_York";
        sawLink |= e == "US/Eastern";
    }
    EXPECT_TRUE(sawSelf && sawLink);
    // Valid indexes run from 0 to n - 1; n itself gives an empty string and no failure.
    EXPECT_EQ(utf8(TimeZone::getEquivalentID(UnicodeString("America/New_York"), n)), "");
}

// A link answers with the region of its target, and a zone tied to no country gives 001, the code
// for the world. Etc/Unknown counts as an illegal argument just like an ID that does not exist.
TEST(Registry, Regions) {
    const struct {
        const char* id;
        const char* region;
        UErrorCode status;
    } kCases[] = {
        {"Europe/Berlin", "DE", U_OK},
        {"US/Eastern", "US", U_OK},
        {"EST5EDT", "001", U_OK},
        {"Etc/Unknown", "", U_ERR_ILLEGAL_ARGUMENT},
        {"Not/A_Zone", "", U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        char region[8] = "";
        TimeZone::getRegion(UnicodeString(c.id), region, (int32_t)sizeof region, status);
        EXPECT_EQ(status, c.status) << c.id;
        if (c.status == U_OK) {
            EXPECT_STREQ(region, c.region) << c.id;
        }
    }
    UErrorCode status = U_OK;
    // Two chars hold DE but no terminator, so the call returns 2 with a warning. With a capacity
    // of 1 it still returns the full length, 2, but with an overflow error, so a caller can size
    // its buffer from the result.
    char small[2];
    EXPECT_EQ(TimeZone::getRegion(UnicodeString("Europe/Berlin"), small, 2, status), 2);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;
    EXPECT_EQ(TimeZone::getRegion(UnicodeString("Europe/Berlin"), small, 1, status), 2);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    UnicodeString country;
    // The world code 001 is not a country, so the answer is empty. Each of these calls reuses the
    // same output string, so an empty result also shows that old content is cleared.
    EXPECT_EQ(utf8(ZoneMeta::getCanonicalCountry(UnicodeString("EST5EDT"), country)), "");
    EXPECT_EQ(utf8(ZoneMeta::getSingleCountry(UnicodeString("Europe/Berlin"), country)), "");  // DE has two
    EXPECT_EQ(utf8(ZoneMeta::getSingleCountry(UnicodeString("Europe/Paris"), country)), "FR");
}

TEST(Registry, Enumerations) {
    UErrorCode status = U_OK;
    // Collects the IDs of one enumeration and checks the general behaviour of the object on the
    // way, so each filter combination below gets these checks too.
    auto collect = [&](USystemTimeZoneType type, const char* region, const int32_t* offset) {
        std::vector<std::string> ids;
        StringEnumeration* e = TimeZone::createTimeZoneIDEnumeration(type, region, offset, status);
        EXPECT_NE(e, nullptr);
        // The ASSERT macros return without a value and cannot stand in a lambda that returns a
        // vector, hence EXPECT and a return by hand.
        if (e == nullptr) return ids;
        // Asks twice because counting must not use up the enumeration; the loop after it still has
        // to deliver every ID.
        EXPECT_EQ(e->count(status), e->count(status));
        while (const UnicodeString* s = e->snext(status)) ids.push_back(utf8(*s));
        // The count is the total and not what is left: it must be unchanged after the last ID was
        // read.
        EXPECT_EQ((int32_t)ids.size(), e->count(status));
        StringEnumeration* copy = e->clone();
        EXPECT_NE(copy, nullptr);
        // The clone is taken when the original has been read to its end, so it has to be rewound
        // before its first ID can be compared.
        copy->reset(status);
        const UnicodeString* first = copy->snext(status);
        if (!ids.empty()) {
            EXPECT_EQ(utf8(*first), ids[0]);
        }
        delete copy;
        delete e;
        return ids;
    };
    auto contains = [](const std::vector<std::string>& v, const char* s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    auto any = collect(UCAL_ZONE_TYPE_ANY, nullptr, nullptr);
    auto canonical = collect(UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr);
    auto location = collect(UCAL_ZONE_TYPE_CANONICAL_LOCATION, nullptr, nullptr);
    // Each stricter type drops names: CANONICAL loses links such as US/Eastern, and
    // CANONICAL_LOCATION also loses zones without a country such as EST5EDT. The sizes compared
    // further down must therefore shrink strictly.
    EXPECT_TRUE(contains(any, "US/Eastern") && !contains(canonical, "US/Eastern"));
    EXPECT_TRUE(contains(canonical, "EST5EDT") && !contains(location, "EST5EDT"));
    EXPECT_TRUE(contains(location, "Asia/Calcutta") && !contains(location, "Asia/Kolkata"));
    EXPECT_FALSE(contains(any, "Etc/Unknown"));
    EXPECT_LT(location.size(), canonical.size());
    EXPECT_LT(canonical.size(), any.size());
    // The region code is accepted in lower case, and with type ANY the link Japan is listed along
    // with Asia/Tokyo.
    auto japan = collect(UCAL_ZONE_TYPE_ANY, "jp", nullptr);
    EXPECT_TRUE(contains(japan, "Asia/Tokyo") && contains(japan, "Japan"));
    // 5 h 30 min in milliseconds: 5.5 * 3600000. The filter goes by raw offset and takes a pointer
    // so that null can mean no filter.
    const int32_t kIndia = 19800000;
    auto india = collect(UCAL_ZONE_TYPE_CANONICAL, nullptr, &kIndia);
    EXPECT_TRUE(contains(india, "Asia/Calcutta") && !contains(india, "Asia/Tokyo"));
    // A region without zones gives an empty enumeration and no error, so the status checked after
    // it is still U_OK.
    EXPECT_TRUE(collect(UCAL_ZONE_TYPE_ANY, "ZZ", nullptr).empty());
    EXPECT_EQ(status, U_OK);
    // 7 is none of the defined types, so the result must be null with an error and not an
    // unfiltered list.
    EXPECT_EQ(TimeZone::createTimeZoneIDEnumeration((USystemTimeZoneType)7, nullptr, nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// Everything here works on the default zone of the process. The original is saved first and handed
// back with adoptDefault, which takes ownership, so saved is not deleted.
TEST(Registry, DefaultZone) {
    TimeZone* saved = TimeZone::createDefault();
    ASSERT_NE(saved, nullptr);
    TimeZone* tokyo = TimeZone::createTimeZone(UnicodeString("Asia/Tokyo"));
    // setDefault copies its argument: tokyo is deleted below, and the default must still read
    // Asia/Tokyo after that.
    TimeZone::setDefault(*tokyo);
    TimeZone* now = TimeZone::createDefault();
    EXPECT_TRUE(*now == *tokyo);
    delete now;
    delete tokyo;
    TimeZone::adoptDefault(nullptr);  // ignored
    now = TimeZone::createDefault();
    UnicodeString id;
    EXPECT_EQ(utf8(now->getID(id)), "Asia/Tokyo");
    delete now;
    TimeZone::adoptDefault(saved);
    // The version is the one the installed database names on its first line.
    std::ifstream zi(std::string(ORV_TZ_DIR) + "/tzdata.zi");
    std::string first;
    std::getline(zi, first);
    UErrorCode status = U_OK;
    EXPECT_EQ("# version " + std::string(TimeZone::getTZDataVersion(status)), first);
}

// ---- offsets of local times ----

TEST(OlsonZone, SkippedAndRepeatedLocalTimes) {
    TimeZone* tz = TimeZone::createTimeZone(UnicodeString("America/New_York"));
    // The options for skipped and repeated times are declared in BasicTimeZone, so the zone is
    // cast down; it is still deleted through the pointer that the factory returned.
    BasicTimeZone* ny = static_cast<BasicTimeZone*>(tz);
    // FORMER and LATTER choose the offset before or after the change, STD and DST the one without
    // or with savings. At 02:30 on 2011-03-13 FORMER gives dst 0 and LATTER gives one hour; at
    // 01:30 on 2011-11-06 it is the other way round, because the change goes back. In each row
    // just one of the two options applies to the time given.
    const struct {
        UDate local;
        int32_t skippedOpt, repeatedOpt;
        int32_t raw, dst;
    } kCases[] = {
        // 2011-03-13 02:30 does not exist; 2011-11-06 01:30 happens twice.
        {utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -18000000, 0},
        {utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_LATTER, BasicTimeZone::LOCAL_LATTER, -18000000, 3600000},
        {utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_STD, BasicTimeZone::LOCAL_STD, -18000000, 0},
        {utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_DST, BasicTimeZone::LOCAL_STD, -18000000, 3600000},
        {utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_FORMER, -18000000, 3600000},
        {utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -18000000, 0},
        {utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_STD, -18000000, 0},
        {utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_DST, -18000000, 3600000},
        // The same before the final rule (2006), through the transition list.
        {utc(2006, 4, 2, 2, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -18000000, 0},
        {utc(2006, 4, 2, 2, 30), BasicTimeZone::LOCAL_LATTER, BasicTimeZone::LOCAL_LATTER, -18000000, 3600000},
        {utc(2006, 10, 29, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_FORMER, -18000000, 3600000},
        {utc(2006, 10, 29, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_STD, -18000000, 0},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        // 1 ms is no offset of this zone, so a result left unwritten fails both comparisons.
        int32_t raw = 1, dst = 1;
        ny->getOffsetFromLocal(c.local, c.skippedOpt, c.repeatedOpt, raw, dst, status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(raw, c.raw) << c.local;
        EXPECT_EQ(dst, c.dst) << c.local << " " << c.skippedOpt << "/" << c.repeatedOpt;
    }
    // getOffset(local) takes the earlier rule for skipped and the later one for repeated times.
    UErrorCode status = U_OK;
    int32_t raw, dst;
    // TRUE marks the date as local time. Both answers have no savings: the skipped time takes the
    // offset before the change, standard time, and the repeated time the one after it, again
    // standard time.
    ny->getOffset(utc(2011, 3, 13, 2, 30), TRUE, raw, dst, status);
    EXPECT_EQ(dst, 0);
    ny->getOffset(utc(2011, 11, 6, 1, 30), TRUE, raw, dst, status);
    EXPECT_EQ(dst, 0);
    // Field forms.
    EXPECT_EQ(ny->getOffset(1, 2011, 6, 1, 6, 0, status), -14400000);
    // Fields are era, year, month from 0, day, weekday from 1 for Sunday, and milliseconds in the
    // day. Monday 1990-01-15 gives -5 h.
    EXPECT_EQ(ny->getOffset(1, 1990, 0, 15, 2, 0, status), -18000000);
    EXPECT_EQ(status, U_OK);
    // Months run from 0 to 11, so 12 is refused: the result is 0 and the error is in the status.
    // Since 0 is also the offset of a real zone, the status is what tells them apart.
    EXPECT_EQ(ny->getOffset(1, 2011, 12, 1, 1, 0, status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // This form takes the length of the month as well, and a day 30 in a month of 28 days is
    // refused.
    EXPECT_EQ(ny->getOffset(1, 2011, 1, 30, 1, 0, 28, status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_TRUE(ny->useDaylightTime());
    EXPECT_EQ(ny->getDSTSavings(), 3600000);
    delete tz;
}

TEST(OlsonZone, TransitionsAndRules) {
    TimeZone* tz = TimeZone::createTimeZone(UnicodeString("America/New_York"));
    BasicTimeZone* ny = static_cast<BasicTimeZone*>(tz);
    TimeZoneTransition tr;
    // Through the historic list into the final rule and beyond.
    const struct {
        UDate base;
        UBool inclusive;
        UDate expected;
        int32_t toTotal;
    } kNext[] = {
        {utc(2006, 1, 1), FALSE, utc(2006, 4, 2, 7), -14400000},
        {utc(2006, 4, 2, 7), FALSE, utc(2006, 10, 29, 6), -18000000},
        {utc(2006, 4, 2, 7), TRUE, utc(2006, 4, 2, 7), -14400000},
        {utc(2006, 10, 29, 6), FALSE, utc(2007, 3, 11, 7), -14400000},
        {utc(2030, 6, 1), FALSE, utc(2030, 11, 3, 6), -18000000},
        {utc(1800, 1, 1), FALSE, 0, -18000000},  // local mean time to EST in 1883
    };
    for (const auto& c : kNext) {
        ASSERT_TRUE(ny->getNextTransition(c.base, c.inclusive, tr)) << c.base;
        // The row from 1800 has 0 in place of an instant and is checked by its offset alone.
        if (c.base >= utc(1900, 1, 1)) {
            EXPECT_EQ(tr.getTime(), c.expected) << c.base;
        }
        // Compares the total offset, so how a rule divides it between raw offset and savings does
        // not matter here.
        EXPECT_EQ(tr.getTo()->getRawOffset() + tr.getTo()->getDSTSavings(), c.toTotal) << c.base;
    }
    ASSERT_TRUE(ny->getPreviousTransition(utc(2011, 6, 1), FALSE, tr));
    EXPECT_EQ(tr.getTime(), utc(2011, 3, 13, 7));
    // Crosses the same border backwards: from the first change under the final rule to the last
    // one of the list.
    ASSERT_TRUE(ny->getPreviousTransition(utc(2007, 3, 11, 7), FALSE, tr));
    EXPECT_EQ(tr.getTime(), utc(2006, 10, 29, 6));
    // Nothing precedes the first transition, so the search fails even when the base may count
    // itself.
    EXPECT_FALSE(ny->getPreviousTransition(utc(1800, 1, 1), TRUE, tr));
    // Walking forwards and backwards visits the same instants.
    std::vector<UDate> forward, backward;
    UDate t = utc(1990, 1, 1);
    while (ny->getNextTransition(t, FALSE, tr) && tr.getTime() < utc(2012, 1, 1)) forward.push_back(t = tr.getTime());
    t = utc(2012, 1, 1);
    while (ny->getPreviousTransition(t, FALSE, tr) && tr.getTime() > utc(1990, 1, 1)) backward.insert(backward.begin(), t = tr.getTime());
    EXPECT_EQ(forward, backward);
    // The years 1990 to 2011 are 22, with two changes each.
    EXPECT_EQ(forward.size(), 44u);
    // Rules: the initial one, one per offset type, and the two annual rules of the final zone.
    UErrorCode status = U_OK;
    const int32_t count = ny->countTransitionRules(status);
    EXPECT_GE(count, 4);
    const InitialTimeZoneRule* initial = nullptr;
    // Two slots more than needed, so that n == count afterwards shows the call wrote the number of
    // rules and did not just leave the capacity.
    std::vector<const TimeZoneRule*> rules(count + 2);
    int32_t n = (int32_t)rules.size();
    // n is the capacity on entry and the number of rules on return. The rules are borrowed from
    // the zone, so none is deleted here.
    ny->getTimeZoneRules(initial, rules.data(), n, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(n, count);
    ASSERT_NE(initial, nullptr);
    // 4 h 56 min 2 s, which is 17762 seconds west.
    EXPECT_EQ(initial->getRawOffset(), -17762000);  // local mean time
    EXPECT_EQ(rules[count - 1]->getDynamicClassID(), AnnualTimeZoneRule::getStaticClassID());
    // Simple rules near a date reproduce the annual pattern.
    InitialTimeZoneRule* init = nullptr;
    AnnualTimeZoneRule *std = nullptr, *dst = nullptr;
    // Unlike getTimeZoneRules this hands over new objects, and the caller deletes all three.
    ny->getSimpleRulesNear(utc(2011, 6, 1), init, std, dst, status);
    ASSERT_TRUE(init != nullptr && std != nullptr && dst != nullptr) << u_errorName(status);
    UDate start;
    // A start is worked out from the offsets in force before it, which is why the daylight rule is
    // given the standard raw offset and no savings: 02:00 plus 5 h is 07:00 UTC on the second
    // Sunday of March 2012.
    EXPECT_TRUE(dst->getNextStart(utc(2012, 1, 1), std->getRawOffset(), 0, FALSE, start));
    EXPECT_EQ(start, utc(2012, 3, 11, 7));
    delete init;
    delete std;
    delete dst;
    TimeZone* tokyo = TimeZone::createTimeZone(UnicodeString("Asia/Tokyo"));
    // The three pointers still hold the addresses deleted above, so the null checks below also
    // show that the call overwrites its outputs when a zone has no yearly changes.
    static_cast<BasicTimeZone*>(tokyo)->getSimpleRulesNear(utc(2011, 6, 1), init, std, dst, status);
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init->getRawOffset(), 9 * 3600000);
    EXPECT_TRUE(std == nullptr && dst == nullptr);
    delete init;
    TimeZone* detroit = TimeZone::createTimeZone(UnicodeString("America/Detroit"));
    // Equivalence holds for the given range alone. Detroit changes its clocks together with New
    // York from 2010 to 2020, but not over the whole span from 1960.
    EXPECT_TRUE(static_cast<BasicTimeZone*>(detroit)->hasEquivalentTransitions(*ny, utc(2010, 1, 1), utc(2020, 1, 1), FALSE, status));
    EXPECT_FALSE(static_cast<BasicTimeZone*>(detroit)->hasEquivalentTransitions(*ny, utc(1960, 1, 1), utc(2020, 1, 1), FALSE, status));
    EXPECT_FALSE(static_cast<BasicTimeZone*>(tokyo)->hasEquivalentTransitions(*ny, utc(2010, 1, 1), utc(2020, 1, 1), TRUE, status));
    delete detroit;
    delete tokyo;
    delete tz;
}

// Zones whose daylight time was once negative are read as daylight time in summer.
TEST(OlsonZone, NegativeSavingsBecomeSummerTime) {
    TimeZone* dublin = TimeZone::createTimeZone(UnicodeString("Europe/Dublin"));
    UErrorCode status = U_OK;
    int32_t raw, dst;
    // The three years are tested the same way, and 2040 lies far enough ahead to depend on the
    // yearly rule.
    for (int32_t year : {1990, 2015, 2040}) {
        dublin->getOffset(utc(year, 7, 1), FALSE, raw, dst, status);
        // One hour of raw offset with no savings would give the same summer total, so raw and dst
        // are checked apart.
        EXPECT_EQ(raw, 0) << year;
        EXPECT_EQ(dst, 3600000) << year;
        dublin->getOffset(utc(year, 1, 1), FALSE, raw, dst, status);
        EXPECT_EQ(raw + dst, 0) << year;
        // With the total already 0, this excludes a raw offset of one hour with minus one hour of
        // savings.
        EXPECT_EQ(dst, 0) << year;
    }
    EXPECT_TRUE(dublin->useDaylightTime());
    delete dublin;
}

// ---- simple zones ----

TEST(SimpleZone, RuleModes) {
    const int32_t kHour = 3600000;
    // Day and weekday together encode the kind of rule. A positive weekday makes the day a week
    // number, counted from the end if negative; weekday 0 makes it a fixed day of the month; a
    // negative weekday means that weekday on or after the day, or on or before it if the day is
    // negative too. Months count from 0 and Sunday is 1, so 2, 23, -6 is the first Friday from
    // March 23 on.
    const struct {
        const char* what;
        int32_t raw;
        int8_t sMonth, sDay, sDow;
        int32_t sTime;
        SimpleTimeZone::TimeMode sMode;
        int8_t eMonth, eDay, eDow;
        int32_t eTime;
        SimpleTimeZone::TimeMode eMode;
        // Mostly chosen in pairs around a change. LE end: the Sunday on or before 7 October 2011
        // is the 2nd, and 02:00 at +2 h with one hour of savings is 23:00 UTC on the 1st.
        UDate at;  // UTC
        int32_t expectedDst;
    } kCases[] = {
        // US rule in a -5 h zone: second Sunday of March to first Sunday of November, 2:00 wall.
        {"before start", -5 * kHour, 2, 2, 1, 2 * kHour, SimpleTimeZone::WALL_TIME, 10, 1, 1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 3, 13, 6, 59), 0},
        {"at start", -5 * kHour, 2, 2, 1, 2 * kHour, SimpleTimeZone::WALL_TIME, 10, 1, 1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 3, 13, 7), kHour},
        {"before end", -5 * kHour, 2, 2, 1, 2 * kHour, SimpleTimeZone::WALL_TIME, 10, 1, 1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 11, 6, 5, 59), kHour},
        {"end in wall time", -5 * kHour, 2, 2, 1, 2 * kHour, SimpleTimeZone::WALL_TIME, 10, 1, 1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 11, 6, 6), 0},
        // Last Sunday (-1) of March and October, UTC rules of +1 h: 01:00 UTC is 02:00 standard.
        {"UTC start", kHour, 2, -1, 1, kHour, SimpleTimeZone::UTC_TIME, 9, -1, 1, kHour, SimpleTimeZone::UTC_TIME,
         utc(2011, 3, 27, 1), kHour},
        {"UTC before start", kHour, 2, -1, 1, kHour, SimpleTimeZone::UTC_TIME, 9, -1, 1, kHour,
         SimpleTimeZone::UTC_TIME, utc(2011, 3, 27, 0, 59), 0},
        {"UTC end", kHour, 2, -1, 1, kHour, SimpleTimeZone::UTC_TIME, 9, -1, 1, kHour, SimpleTimeZone::UTC_TIME,
         utc(2011, 10, 30, 1), 0},
        // Southern hemisphere: October to April, daylight time in January.
        {"southern January", 10 * kHour, 9, 1, 1, 2 * kHour, SimpleTimeZone::STANDARD_TIME, 3, 1, 1, 2 * kHour,
         SimpleTimeZone::STANDARD_TIME, utc(2011, 1, 15), kHour},
        {"southern July", 10 * kHour, 9, 1, 1, 2 * kHour, SimpleTimeZone::STANDARD_TIME, 3, 1, 1, 2 * kHour,
         SimpleTimeZone::STANDARD_TIME, utc(2011, 7, 15), 0},
        // Fixed days of the month; February 29 acts on the 28th in common years.
        {"DOM start", 0, 1, 29, 0, 0, SimpleTimeZone::WALL_TIME, 8, 1, 0, 0, SimpleTimeZone::WALL_TIME,
         utc(2011, 2, 28), kHour},
        {"DOM before start", 0, 1, 29, 0, 0, SimpleTimeZone::WALL_TIME, 8, 1, 0, 0, SimpleTimeZone::WALL_TIME,
         utc(2011, 2, 27, 23, 59), 0},
        // Weekday on or after / on or before a day: Friday >= 23 March, Sunday <= 7 October.
        {"GE start", 2 * kHour, 2, 23, -6, 2 * kHour, SimpleTimeZone::WALL_TIME, 9, -7, -1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 3, 25, 0), kHour},  // Friday March 25, 02:00 local
        {"GE before start", 2 * kHour, 2, 23, -6, 2 * kHour, SimpleTimeZone::WALL_TIME, 9, -7, -1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 3, 24, 23, 59), 0},
        {"LE end", 2 * kHour, 2, 23, -6, 2 * kHour, SimpleTimeZone::WALL_TIME, 9, -7, -1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 10, 1, 23), 0},  // Sunday October 2, 02:00 daylight
        {"LE before end", 2 * kHour, 2, 23, -6, 2 * kHour, SimpleTimeZone::WALL_TIME, 9, -7, -1, 2 * kHour,
         SimpleTimeZone::WALL_TIME, utc(2011, 10, 1, 22, 59), kHour},
        // 24:00 is a valid rule time: the end of the rule's day.
        {"24:00 start", 0, 3, 1, 0, 24 * kHour, SimpleTimeZone::WALL_TIME, 8, 1, 0, 0, SimpleTimeZone::WALL_TIME,
         utc(2011, 4, 1, 23, 59), 0},
        {"24:00 started", 0, 3, 1, 0, 24 * kHour, SimpleTimeZone::WALL_TIME, 8, 1, 0, 0, SimpleTimeZone::WALL_TIME,
         utc(2011, 4, 2), kHour},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        // A zone without start year and with one hour of savings, so the raw offset and the two
        // rules are what the rows vary.
        SimpleTimeZone z(c.raw, UnicodeString("Test"), c.sMonth, c.sDay, c.sDow, c.sTime, c.sMode, c.eMonth, c.eDay,
                         c.eDow, c.eTime, c.eMode, kHour, status);
        ASSERT_EQ(status, U_OK) << c.what;
        int32_t raw, dst;
        z.getOffset(c.at, FALSE, raw, dst, status);
        EXPECT_EQ(status, U_OK) << c.what;
        EXPECT_EQ(raw, c.raw) << c.what;
        EXPECT_EQ(dst, c.expectedDst) << c.what;
        // The transition rules agree with the offsets one millisecond either side of each change.
        TimeZoneTransition tr;
        // The first change of 2011 is the start of daylight time in the north and its end in the
        // south, so both directions are covered.
        ASSERT_TRUE(z.getNextTransition(utc(2011, 1, 1), FALSE, tr)) << c.what;
        // A transition belongs to the new rule: at its time the offset is that of getTo(), and one
        // millisecond earlier that of getFrom().
        z.getOffset(tr.getTime(), FALSE, raw, dst, status);
        EXPECT_EQ(dst, tr.getTo()->getDSTSavings()) << c.what;
        z.getOffset(tr.getTime() - 1, FALSE, raw, dst, status);
        EXPECT_EQ(dst, tr.getFrom()->getDSTSavings()) << c.what;
    }
}

TEST(SimpleZone, InvalidRulesAndSettings) {
    const int32_t kHour = 3600000;
    // Each row breaks one limit. Rule times run from 0 to 24 h inclusive, so one millisecond more
    // is refused; week numbers stop at 5 and weekdays at 7; a fixed day must exist in its month;
    // savings must be above zero.
    const struct {
        const char* what;
        int8_t sMonth, sDay, sDow;
        int32_t sTime;
        int32_t savings;
    } kCases[] = {
        {"month 12", 12, 1, 1, 0, kHour},
        {"time 24:00:00.001", 2, 1, 1, 24 * kHour + 1, kHour},
        {"negative time", 2, 1, 1, -1, kHour},
        {"week 6", 2, 6, 1, 0, kHour},
        {"weekday 8", 2, 1, 8, 0, kHour},
        {"April 31", 3, 31, 0, 0, kHour},
        {"savings 0", 2, 1, 1, 0, 0},
        {"negative savings", 2, 1, 1, 0, -kHour},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        // The end rule, first Sunday of October at midnight, is valid in every row, so the error
        // can come from the row's own values alone.
        SimpleTimeZone z(0, UnicodeString("Bad"), c.sMonth, c.sDay, c.sDow, c.sTime, 9, 1, 1, 0, c.savings, status);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << c.what;
    }
    UErrorCode status = U_OK;
    SimpleTimeZone z(0, UnicodeString("Z"), 2, 1, 1, 0, 9, 1, 1, 0, status);
    z.setDSTSavings(0, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A refused setting must leave the old savings in place.
    EXPECT_EQ(z.getDSTSavings(), kHour);
    // A start year: earlier years have the raw offset alone; BC years never have daylight time.
    status = U_OK;
    // The start year is the first one with daylight time: 1 July has no savings in 1999 and one
    // hour in 2000. The same fields with era 0 name a BC year, which comes before any start year.
    z.setStartYear(2000);
    EXPECT_EQ(z.getOffset(1, 1999, 6, 1, 3, 0, status), 0);
    EXPECT_EQ(z.getOffset(1, 2000, 6, 1, 5, 0, status), kHour);
    EXPECT_EQ(z.getOffset(0, 2000, 6, 1, 5, 0, status), 0);
    EXPECT_EQ(status, U_OK);
    // This class answers -1 for fields out of range, while the New York zone above answers 0. In
    // both cases the status is the reliable sign.
    EXPECT_EQ(z.getOffset(1, 2000, 6, 32, 5, 0, status), -1);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // Equality and rules.
    SimpleTimeZone copy(z);
    // The copy agrees in ID and rules at first. Moving its start year alone must make the rules
    // differ, since that year decides when the savings begin.
    EXPECT_TRUE(copy == z && copy.hasSameRules(z));
    copy.setStartYear(2001);
    EXPECT_FALSE(copy.hasSameRules(z));
    SimpleTimeZone fixed(kHour, UnicodeString("Fixed"));
    EXPECT_FALSE(fixed.useDaylightTime());
    // The assignment inside the argument clears the error left by the refused day 32 before the
    // call sees the status. A fixed offset has an initial rule but no transition rules, so the
    // count is 0.
    EXPECT_EQ(fixed.countTransitionRules(status = U_OK), 0);
    TimeZoneTransition tr;
    EXPECT_FALSE(fixed.getNextTransition(0, FALSE, tr));
    // Decoding alone turns savings 0 into an hour.
    SimpleTimeZone later(0, UnicodeString("Later"));
    // The zone is made without rules; the setters use the same day and weekday encoding as the
    // constructor. It counts as having daylight time once both start and end are set.
    later.setStartRule(2, 1, 1, 0, status);
    later.setEndRule(9, 1, 1, 0, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_TRUE(later.useDaylightTime());
    EXPECT_EQ(later.getDSTSavings(), kHour);
}

TEST(SimpleZone, LocalTimesAndRuleObjects) {
    UErrorCode status = U_OK;
    // The US rule on a zone that is not in the database, with the savings left to their default of
    // one hour. The local times are the ones used for New York above, so both classes can be held
    // to the same answers.
    SimpleTimeZone us(-5 * 3600000, UnicodeString("US"), 2, 2, 1, 7200000, 10, 1, 1, 7200000, status);
    int32_t raw, dst;
    us.getOffsetFromLocal(utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, raw,
                          dst, status);
    EXPECT_EQ(dst, 0);
    us.getOffsetFromLocal(utc(2011, 3, 13, 2, 30), BasicTimeZone::LOCAL_LATTER, BasicTimeZone::LOCAL_LATTER, raw,
                          dst, status);
    EXPECT_EQ(dst, 3600000);
    us.getOffsetFromLocal(utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_STD, raw, dst,
                          status);
    // Kept for the next call, which overwrites dst. The repeated hour is checked by the difference
    // between the two readings, one hour, and not by each value.
    int32_t dstStd = dst;
    us.getOffsetFromLocal(utc(2011, 11, 6, 1, 30), BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_DST, raw, dst,
                          status);
    EXPECT_EQ(dst - dstStd, 3600000);
    const InitialTimeZoneRule* initial;
    // Room for exactly two, the number a zone with yearly daylight time yields. The standard rule
    // comes first and the daylight rule second, and their names are built from the zone ID with a
    // suffix.
    const TimeZoneRule* rules[2];
    int32_t n = 2;
    us.getTimeZoneRules(initial, rules, n, status);
    ASSERT_EQ(n, 2);
    UnicodeString name;
    EXPECT_EQ(utf8(initial->getName(name)), "US(STD)");
    EXPECT_EQ(utf8(rules[0]->getName(name)), "US(STD)");
    EXPECT_EQ(utf8(rules[1]->getName(name)), "US(DST)");
    TimeZoneTransition tr;
    // The latest change before June is the start in March, at 02:00 plus 5 h.
    ASSERT_TRUE(us.getPreviousTransition(utc(2011, 6, 1), FALSE, tr));
    EXPECT_EQ(tr.getTime(), utc(2011, 3, 13, 7));
    // There is no change before year 0, so the search must give up and not run back without end.
    EXPECT_FALSE(us.getPreviousTransition(utc(0, 1, 1), FALSE, tr));
}

// ---- rule classes ----

TEST(ZoneRules, AnnualStarts) {
    // The five rows cover each way to name a day and each time base. A DateTimeRule with a boolean
    // takes it as on or after when TRUE and on or before when FALSE; February 29 in 2011 is cut to
    // the 28th, and the Sunday up to it is the 27th.
    const struct {
        const char* what;
        DateTimeRule rule;
        int32_t year;
        UDate expected;
    } kCases[] = {
        {"second Sunday of March, wall", DateTimeRule(2, 2, 1, 7200000, DateTimeRule::WALL_TIME), 2011,
         1299999600000.0},
        {"last Sunday of October", DateTimeRule(9, -1, 1, 0, DateTimeRule::UTC_TIME), 2011, utc(2011, 10, 30)},
        {"Sunday <= Feb 29 in a common year", DateTimeRule(1, 29, 1, FALSE, 0, DateTimeRule::UTC_TIME), 2011,
         utc(2011, 2, 27)},
        {"Sunday >= Oct 1", DateTimeRule(9, 1, 1, TRUE, 0, DateTimeRule::UTC_TIME), 2011, utc(2011, 10, 2)},
        {"April 1, standard time", DateTimeRule(3, 1, 3600000, DateTimeRule::STANDARD_TIME), 2011,
         utc(2011, 4, 1, 6)},
    };
    for (const auto& c : kCases) {
        AnnualTimeZoneRule r(UnicodeString("R"), -5 * 3600000, 3600000, c.rule, 2000, 2020);
        UDate start;
        // The offsets passed in are those before the start, not the rule's own. Standard time adds
        // 5 h, so 01:00 on April 1 is 06:00 UTC; wall time would also take off the savings, which
        // are 0 here; UTC times stay as they are.
        ASSERT_TRUE(r.getStartInYear(c.year, -5 * 3600000, 0, start)) << c.what;
        EXPECT_EQ(start, c.expected) << c.what;
    }
    AnnualTimeZoneRule r(UnicodeString("R"), 0, 3600000, DateTimeRule(2, 2, 1, 0, DateTimeRule::UTC_TIME), 2000,
                         2010);
    UDate d;
    // The rule runs from 2000 to 2010. A year outside has no start, and the call says so by
    // returning false.
    EXPECT_FALSE(r.getStartInYear(1999, 0, 0, d));
    // A base before the first year is answered with the first start, the second Sunday of March
    // 2000.
    EXPECT_TRUE(r.getNextStart(utc(1900, 1, 1), 0, 0, FALSE, d));
    EXPECT_EQ(d, utc(2000, 3, 12));
    // The base is itself a start: inclusive returns it, exclusive moves on to the next year.
    EXPECT_TRUE(r.getNextStart(utc(2005, 3, 13), 0, 0, TRUE, d));
    EXPECT_EQ(d, utc(2005, 3, 13));
    EXPECT_TRUE(r.getNextStart(utc(2005, 3, 13), 0, 0, FALSE, d));
    EXPECT_EQ(d, utc(2006, 3, 12));
    EXPECT_TRUE(r.getFinalStart(0, 0, d));
    EXPECT_EQ(d, utc(2010, 3, 14));
    // A base after the last year gives the final start, the same one that getFinalStart reports.
    EXPECT_TRUE(r.getPreviousStart(utc(2030, 1, 1), 0, 0, FALSE, d));
    EXPECT_EQ(d, utc(2010, 3, 14));
    AnnualTimeZoneRule open(UnicodeString("O"), 0, 0, DateTimeRule(2, 2, 1, 0, DateTimeRule::UTC_TIME), 2000,
                            AnnualTimeZoneRule::MAX_YEAR);
    // A rule that runs to MAX_YEAR has no end, so there is no final start to give.
    EXPECT_FALSE(open.getFinalStart(0, 0, d));
    // Equality ignores names and offsets; equivalence ignores names only.
    AnnualTimeZoneRule renamed(UnicodeString("X"), 3600000, 3600000, *r.getRule(), 2000, 2010);
    // Both rules share the date and the years and differ in raw offset, one hour against none, so
    // the first check passes and the second must not.
    EXPECT_TRUE(renamed == r);
    EXPECT_FALSE(renamed.isEquivalentTo(r));
}

TEST(ZoneRules, TimeArraysAndTransitions) {
    // Out of order on purpose: the rule sorts its times, and index i must then give 1000 * (i +
    // 1).
    const UDate times[] = {3000, 1000, 2000};
    TimeArrayTimeZoneRule r(UnicodeString("T"), 0, 0, times, 3, DateTimeRule::UTC_TIME);
    UDate d;
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(r.getStartTimeAt(i, d));
        EXPECT_EQ(d, 1000.0 * (i + 1));
    }
    // Indexes end at the number of times less one; beyond that the call returns false.
    EXPECT_FALSE(r.getStartTimeAt(3, d));
    EXPECT_TRUE(r.getNextStart(1500, 0, 0, FALSE, d));
    EXPECT_EQ(d, 2000);
    EXPECT_TRUE(r.getNextStart(2000, 0, 0, TRUE, d));
    EXPECT_EQ(d, 2000);
    EXPECT_TRUE(r.getPreviousStart(2000, 0, 0, FALSE, d));
    EXPECT_EQ(d, 1000);
    // The base is the last time and does not count itself, so nothing follows.
    EXPECT_FALSE(r.getNextStart(3000, 0, 0, FALSE, d));
    std::vector<UDate> many;
    for (int32_t i = 40; i > 0; --i) many.push_back(i);  // more than fit inside the object
    TimeArrayTimeZoneRule big(UnicodeString("B"), 0, 0, many.data(), 40, DateTimeRule::WALL_TIME);
    // With this many times the array lives outside the object, so the copy needs an array of its
    // own; sharing one would have both destructors free it.
    TimeArrayTimeZoneRule bigCopy(big);
    EXPECT_TRUE(bigCopy == big);
    // The input ran down from 40 to 1, so after sorting the last index holds 40.
    EXPECT_TRUE(bigCopy.getStartTimeAt(39, d) && d == 40);
    EXPECT_TRUE(big.getFirstStart(-1000, 0, d) && d == 1001);  // wall time less the raw offset

    // Plain initial rules serve as the two sides, told apart by raw offset: none before the change
    // and one hour after it.
    InitialTimeZoneRule from(UnicodeString("A"), 0, 0), to(UnicodeString("B"), 3600000, 0);
    TimeZoneTransition tr(5, from, to);
    InitialTimeZoneRule changed(UnicodeString("C"), 0, 0);
    tr.setFrom(changed);
    // Changes the caller's object after it was set, so the name read below shows whether the
    // transition holds a copy or a pointer to it.
    changed = InitialTimeZoneRule(UnicodeString("D"), 7, 7);
    UnicodeString name;
    EXPECT_EQ(utf8(tr.getFrom()->getName(name)), "C");  // a clone was taken
    tr.setFrom(*tr.getFrom());                          // setting its own rule is safe
    // The transition already owns this object. An adopt that deleted the old rule first would be
    // left with a dangling pointer, and the next line would read freed memory.
    tr.adoptTo(const_cast<TimeZoneRule*>(tr.getTo()));  // and so is adopting it
    EXPECT_EQ(tr.getTo()->getRawOffset(), 3600000);
    TimeZoneTransition copy(tr);
    // The comparison covers the time as well as both rules: a copy is equal until its time is
    // moved from 5 to 6.
    EXPECT_TRUE(copy == tr);
    copy.setTime(6);
    EXPECT_TRUE(copy != tr);
}

TEST(ZoneRules, CFunctions) {
    const UChar name[] = {'A', 'B', 'C', 0};
    // A length of -1 takes the name up to its terminator, ABC, and a length of 2 takes AB. The
    // offsets are the same, so the two rules are equivalent but not equal.
    IZRule* a = izrule_open(name, -1, 3600000, 0);
    IZRule* b = izrule_open(name, 2, 3600000, 0);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    EXPECT_FALSE(izrule_equals(a, b));
    EXPECT_TRUE(izrule_isEquivalentTo(a, b));
    UChar* copy = nullptr;
    int32_t length = 0;
    // Allocates the buffer and returns it through the reference, so the caller must release it
    // with uprv_free.
    izrule_getName(a, copy, length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(copy[2], 'C');
    uprv_free(copy);
    UChar buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    // Writes into the caller's buffer, up to the length given. The name has three characters, and
    // a caller must add the terminator itself, as the untouched fourth one shows.
    zrule_getName(reinterpret_cast<ZRule*>(a), buffer, 5);
    EXPECT_EQ(buffer[2], 'C');
    EXPECT_EQ(buffer[3], 'x');  // no terminator
    UChar tiny[2] = {'x', 'x'};
    // The array has two places but the call is told of one, so the second shows whether it keeps
    // to the length it was given.
    zrule_getName(reinterpret_cast<ZRule*>(a), tiny, 1);
    EXPECT_EQ(tiny[0], 'A');
    EXPECT_EQ(tiny[1], 'x');  // never past the given length
    UDate d = 7;
    // An initial rule holds from the beginning and has no start, so this returns false.
    EXPECT_FALSE(izrule_getFirstStart(a, 0, 0, d));
    // The zrule_ functions work on any kind of rule and take the base handle, so the initial rule
    // is cast.
    EXPECT_EQ(zrule_getRawOffset(reinterpret_cast<ZRule*>(a)), 3600000);
    EXPECT_EQ(izrule_getStaticClassID(a), izrule_getDynamicClassID(a));

    // The transition takes copies of a and b: they stay with the caller, who closes them at the
    // end, after t is already closed.
    ZTrans* t = ztrans_open(10, a, b);
    ASSERT_NE(t, nullptr);
    const ZTrans* ct = t;
    EXPECT_TRUE(izrule_equals(reinterpret_cast<const IZRule*>(ztrans_getFrom(ct)), a));
    // Replaces the second rule by another copy of a, so from here on both sides of t equal a.
    ztrans_setTo(t, a);
    EXPECT_TRUE(izrule_equals(reinterpret_cast<const IZRule*>(ztrans_getTo(t)), a));
    ZTrans* c = ztrans_clone(t);
    EXPECT_TRUE(ztrans_equals(c, t));
    // Changing the clone must leave t alone, and the different time is enough to make the two
    // unequal.
    ztrans_setTime(c, 11);
    EXPECT_FALSE(ztrans_equals(c, t));
    EXPECT_EQ(ztrans_getTime(c), 11);
    // Adopting hands the new clone over to c, which frees it when closed, so there is no matching
    // izrule_close. Passing b itself would have it freed twice.
    ztrans_adoptFrom(c, izrule_clone(b));
    // Holds no rules until some are set, so readers must expect null from getFrom.
    ZTrans* empty = ztrans_openEmpty();
    const ZTrans* constEmpty = empty;
    EXPECT_EQ(ztrans_getFrom(constEmpty), nullptr);
    EXPECT_EQ(ztrans_getStaticClassID(empty), ztrans_getDynamicClassID(empty));
    ztrans_close(empty);
    ztrans_close(c);
    ztrans_close(t);
    // Closing null does nothing, here and for rules below, so cleanup code may pass a handle that
    // was never opened.
    ztrans_close(nullptr);
    izrule_close(a);
    izrule_close(b);
    zrule_close(nullptr);
}

}  // namespace
