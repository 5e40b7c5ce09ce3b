// Rule-based zones: assembled from the rules of compiled zones they answer as those zones do;
// completion, the transition search in both directions, local times in gaps and overlaps, and
// the BasicTimeZone operations built on transitions (equivalence, simple rules, rules after a
// start).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gregoimp.h"
#include "rbtz.h"
#include "timezone.h"
#include "tztrans.h"
#include "uvector.h"

using namespace orv;

namespace {

// An hour in milliseconds, the unit shared by offsets, savings, rule times and UDate. As an
// int32_t it can be multiplied by up to 596 before it overflows.
const int32_t kHour = 3600000;

// Months count from 1 here and from 0 in Grego, hence m - 1. The result also serves as a local
// reading where a call takes one: utc(2011, 3, 13, 2, 30) then means 2:30 on the wall clock. As an
// instant, utc(2007, 3, 11, 7) is 1173596400000.
UDate utc(int32_t y, int32_t m, int32_t d, int32_t h = 0, int32_t min = 0) {
    return Grego::fieldsToDay(y, m - 1, d) * kOneDay + h * 3600000.0 + min * 60000.0;
}

std::string utf8string(const char16_t* s) {
    std::string out;
    return UnicodeString(s).toUTF8String(out);
}

/** A rule-based zone with the rules of a compiled zone. */
RuleBasedTimeZone* fromCompiled(const BasicTimeZone& zone) {
    UErrorCode status = U_OK;
    const int32_t n = zone.countTransitionRules(status);
    // At least one element, so that data() has storage behind it even when the zone has no
    // transition rules.
    std::vector<const TimeZoneRule*> rules(n > 0 ? n : 1);
    const InitialTimeZoneRule* initial = nullptr;
    int32_t count = n;
    // count goes in as the room in the array and comes back as the number of rules stored, so the
    // loop below runs on count. The rules still belong to zone, which is why they are cloned
    // before the new zone takes them over.
    zone.getTimeZoneRules(initial, rules.data(), count, status);
    UnicodeString id;
    RuleBasedTimeZone* rbtz = new RuleBasedTimeZone(zone.getID(id), initial->clone());
    for (int32_t i = 0; i < count; ++i) rbtz->addTransitionRule(rules[i]->clone(), status);
    // Needed before getOffset, which fails with U_ERR_INVALID_STATE on an incomplete zone. It
    // comes after the last rule is added because the transitions are worked out from the rules
    // held at that point.
    rbtz->complete(status);
    // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile
    // in a function that returns a pointer.
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return rbtz;
}

/** The transitions of a zone in [from, to), forwards. */
std::vector<UDate> transitions(const BasicTimeZone& zone, UDate from, UDate to) {
    std::vector<UDate> out;
    TimeZoneTransition tr;
    UDate t = from;
    // FALSE leaves out a transition exactly at t, so passing each result back in as t moves on by
    // one change. With TRUE the loop would find the same transition for ever.
    while (zone.getNextTransition(t, FALSE, tr) && tr.getTime() < to) {
        out.push_back(tr.getTime());
        t = tr.getTime();
    }
    return out;
}

TEST(RuleBased, CompiledZonesAssembledFromTheirRules) {
    for (const char16_t* id : {u"America/New_York", u"Europe/London", u"Australia/Lord_Howe", u"Asia/Tehran",
                               u"America/Sao_Paulo", u"Africa/Casablanca", u"Pacific/Apia", u"Asia/Kolkata"}) {
        // The cast from TimeZone is unchecked, so an ID added to the list must name a zone whose
        // class derives from BasicTimeZone.
        BasicTimeZone* compiled = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(id));
        RuleBasedTimeZone* rbtz = fromCompiled(*compiled);
        const std::vector<UDate> expected = transitions(*compiled, utc(1850, 1, 1), utc(2060, 1, 1));
        EXPECT_EQ(transitions(*rbtz, utc(1850, 1, 1), utc(2060, 1, 1)), expected) << utf8string(id);
        // Backwards gives the same list.
        std::vector<UDate> backwards;
        TimeZoneTransition tr;
        UDate t = utc(2060, 1, 1);
        // The search excludes 2060 itself, as the forward list does. The latest change is found
        // first, so inserting at the front gives the ascending order of the expected list.
        while (rbtz->getPreviousTransition(t, FALSE, tr) && tr.getTime() >= utc(1850, 1, 1)) {
            backwards.insert(backwards.begin(), tr.getTime());
            t = tr.getTime();
        }
        EXPECT_EQ(backwards, expected);
        // Offsets around every change, at UTC and local instants.
        for (UDate at : expected) {
            // The last millisecond of the old offsets, the first of the new, and a later point.
            // Read as local time the same numbers shift: in a zone five hours ahead, at lies five
            // hours short of the local time of the change and at + 7 h two hours past it.
            for (UDate probe : {at - 1, at, at + 7 * kHour}) {
                UErrorCode status = U_OK;
                int32_t r1, d1, r2, d2;
                compiled->getOffset(probe, FALSE, r1, d1, status);
                rbtz->getOffset(probe, FALSE, r2, d2, status);
                // The sums are compared, not the split into raw offset and savings. ASSERT stops
                // at the first bad probe instead of reporting a failure for each later one.
                ASSERT_EQ(r1 + d1, r2 + d2) << (int64_t)probe;
                compiled->getOffset(probe, TRUE, r1, d1, status);
                rbtz->getOffset(probe, TRUE, r2, d2, status);
                ASSERT_EQ(r1 + d1, r2 + d2) << "local " << (int64_t)probe;
            }
        }
        UErrorCode status = U_OK;
        // FALSE keeps the daylight amount in the comparison, so here the split into raw offset and
        // savings has to match as well.
        EXPECT_TRUE(rbtz->hasEquivalentTransitions(*compiled, utc(1900, 1, 1), utc(2040, 1, 1), FALSE, status));
        EXPECT_TRUE(U_SUCCESS(status));
        delete rbtz;
        delete compiled;
    }
}

/** Standard -5 h, daylight from the second Sunday of March to the first of November (2:00 wall). */
RuleBasedTimeZone* usEastern(UBool withHistory) {
    RuleBasedTimeZone* zone = new RuleBasedTimeZone(u"Test/Eastern", new InitialTimeZoneRule(u"LMT", -5 * kHour, 0));
    UErrorCode status = U_OK;
    if (withHistory) {
        // A change of name only, and a rule with the initial rule's name and offsets.
        const UDate renamed = utc(1960, 1, 1);
        // This rule starts in 1960 and the next one added starts in 1950: rules need not be added
        // in order of time, since completion puts the changes in sequence.
        zone->addTransitionRule(
            new TimeArrayTimeZoneRule(u"EST", -5 * kHour, 0, &renamed, 1, DateTimeRule::UTC_TIME), status);
        const UDate same = utc(1950, 1, 1);
        zone->addTransitionRule(new TimeArrayTimeZoneRule(u"LMT", -5 * kHour, 0, &same, 1, DateTimeRule::UTC_TIME),
                                status);
    }
    // Months count from 0 and weekdays from Sunday as 1, so 2, 2, 1 is March, second week, Sunday.
    // Wall time is the clock before the change: 2:00 at -5 h is 7:00 UTC. MAX_YEAR as the end
    // leaves the rule open.
    zone->addTransitionRule(new AnnualTimeZoneRule(u"EDT", -5 * kHour, kHour,
                                                   DateTimeRule(2, 2, 1, 2 * kHour, DateTimeRule::WALL_TIME), 2007,
                                                   AnnualTimeZoneRule::MAX_YEAR),
                            status);
    // Here 2:00 is read while daylight time is in force, at -4 h, so the change comes at 6:00 UTC.
    // With the rule above it makes the pair of open rules that completion requires.
    zone->addTransitionRule(new AnnualTimeZoneRule(u"EST", -5 * kHour, 0,
                                                   DateTimeRule(10, 1, 1, 2 * kHour, DateTimeRule::WALL_TIME), 2007,
                                                   AnnualTimeZoneRule::MAX_YEAR),
                            status);
    EXPECT_TRUE(U_SUCCESS(status));
    // The zone is returned incomplete, which the tests rely on: they call complete themselves or
    // let a transition query do it.
    return zone;
}

TEST(RuleBased, CompletionAndQueries) {
    RuleBasedTimeZone* zone = usEastern(TRUE);
    int32_t raw, dst;
    UErrorCode status = U_OK;
    zone->getOffset(utc(2010, 7, 1), FALSE, raw, dst, status);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);  // not complete yet
    // The assignment clears the earlier error and passes status on in one expression. FALSE comes
    // from the incomplete state, since 1 July 2010 lies in daylight time once the zone is
    // complete.
    EXPECT_FALSE(zone->inDaylightTime(utc(2010, 7, 1), status = U_OK));
    TimeZoneTransition tr;
    // The transition queries complete the zone; the renaming and the no-op rule are no transitions.
    ASSERT_TRUE(zone->getNextTransition(utc(1900, 1, 1), FALSE, tr));
    EXPECT_EQ(tr.getTime(), utc(2007, 3, 11, 7));
    UnicodeString name;
    // The old side of the 2007 change bears the name given in 1960 and not the initial LMT, so a
    // renaming takes effect even though it is not reported as a transition.
    EXPECT_EQ(tr.getFrom()->getName(name), UnicodeString(u"EST"));
    ASSERT_TRUE(zone->getPreviousTransition(utc(2007, 3, 11, 7), TRUE, tr));
    EXPECT_EQ(tr.getTime(), utc(2007, 3, 11, 7));
    // Excluding the base leaves nothing: before March 2007 the zone has just the two rules of 1950
    // and 1960, which move no clock.
    EXPECT_FALSE(zone->getPreviousTransition(utc(2007, 3, 11, 7), FALSE, tr));
    // Years far past the listed transitions come from the two open rules.
    ASSERT_TRUE(zone->getNextTransition(utc(2100, 1, 1), FALSE, tr));
    // 1 March 2100 is a Monday, so the second Sunday is the 14th.
    EXPECT_EQ(tr.getTime(), utc(2100, 3, 14, 7));
    ASSERT_TRUE(zone->getPreviousTransition(utc(2100, 1, 1), FALSE, tr));
    EXPECT_EQ(tr.getTime(), utc(2099, 11, 1, 6));
    const struct {
        UDate at;
        UBool local;
        int32_t nonExisting, duplicated;
        int32_t raw, dst;
    } kCases[] = {
        {utc(1955, 1, 1), FALSE, 0, 0, -5 * kHour, 0},
        {utc(2107, 7, 1), FALSE, 0, 0, -5 * kHour, kHour},
        {utc(2107, 12, 1), FALSE, 0, 0, -5 * kHour, 0},
        {utc(2011, 3, 13, 7) - 1, FALSE, 0, 0, -5 * kHour, 0},
        {utc(2011, 3, 13, 7), FALSE, 0, 0, -5 * kHour, kHour},
        // 2:30 on 13 March 2011 does not exist: by default the offsets before the change.
        {utc(2011, 3, 13, 2, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -5 * kHour, 0},
        {utc(2011, 3, 13, 2, 30), TRUE, BasicTimeZone::LOCAL_LATTER, BasicTimeZone::LOCAL_LATTER, -5 * kHour, kHour},
        {utc(2011, 3, 13, 2, 30), TRUE, BasicTimeZone::LOCAL_DST, BasicTimeZone::LOCAL_LATTER, -5 * kHour, kHour},
        {utc(2011, 3, 13, 2, 30), TRUE, BasicTimeZone::LOCAL_STD, BasicTimeZone::LOCAL_LATTER, -5 * kHour, 0},
        // 1:30 on 6 November 2011 happens twice: by default the offsets after the change.
        {utc(2011, 11, 6, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -5 * kHour, 0},
        {utc(2011, 11, 6, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_FORMER, -5 * kHour, kHour},
        {utc(2011, 11, 6, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_DST, -5 * kHour, kHour},
        {utc(2011, 11, 6, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_STD, -5 * kHour, 0},
        // The same far in the future, answered from the open rules.
        {utc(2111, 3, 8, 2, 30), TRUE, BasicTimeZone::LOCAL_LATTER, BasicTimeZone::LOCAL_LATTER, -5 * kHour, kHour},
        {utc(2111, 11, 1, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_FORMER, -5 * kHour, kHour},
        {utc(2111, 11, 1, 1, 30), TRUE, BasicTimeZone::LOCAL_FORMER, BasicTimeZone::LOCAL_LATTER, -5 * kHour, 0},
    };
    for (const auto& c : kCases) {
        status = U_OK;
        // The rows with local set name both options, so getOffset below is reached with UTC
        // instants alone. Zero in nonExisting marks a row that has no options to pass.
        if (c.local && c.nonExisting != 0) {
            zone->getOffsetFromLocal(c.at, c.nonExisting, c.duplicated, raw, dst, status);
        } else {
            zone->getOffset(c.at, c.local, raw, dst, status);
        }
        EXPECT_TRUE(U_SUCCESS(status));
        // Several rows share one instant and differ just in their options, so the message prints
        // the options to tell them apart.
        EXPECT_EQ(raw, c.raw) << (int64_t)c.at << " " << c.nonExisting << " " << c.duplicated;
        EXPECT_EQ(dst, c.dst) << (int64_t)c.at << " " << c.nonExisting << " " << c.duplicated;
    }
    status = U_OK;
    // Field form: local standard time, skipped times read as daylight.
    EXPECT_EQ(zone->getOffset(1, 2011, 6, 1, 1, 0, status), -4 * kHour);
    // The field form counts months from 0, so 6 above is July and 12 is out of range: the call
    // returns 0 and reports the error through status.
    EXPECT_EQ(zone->getOffset(1, 2011, 12, 1, 1, 0, status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The two history rules and the two open ones. The rule that changes nothing is counted too,
    // although it gives no transition.
    EXPECT_EQ(zone->countTransitionRules(status = U_OK), 4);
    EXPECT_TRUE(zone->useDaylightTime());
    delete zone;
}

TEST(RuleBased, RuleListsCopiesAndEquality) {
    // Only an initial rule: its offsets everywhere, no transitions.
    RuleBasedTimeZone plain(u"Test/Plain", new InitialTimeZoneRule(u"P", 2 * kHour, 0));
    UErrorCode status = U_OK;
    plain.complete(status);
    int32_t raw, dst;
    plain.getOffset(utc(3000, 1, 1), FALSE, raw, dst, status);
    EXPECT_EQ(raw, 2 * kHour);
    TimeZoneTransition tr;
    EXPECT_FALSE(plain.getNextTransition(utc(1900, 1, 1), FALSE, tr));
    EXPECT_FALSE(plain.useDaylightTime());

    // A third open rule is refused; a lone open rule makes complete fail.
    RuleBasedTimeZone* zone = usEastern(FALSE);
    zone->addTransitionRule(new AnnualTimeZoneRule(u"X", 0, 0, DateTimeRule(5, 1, 0, DateTimeRule::WALL_TIME), 2000,
                                                   AnnualTimeZoneRule::MAX_YEAR),
                            status);
    // The refusal comes when the rule is added, not on completion. The zone keeps its two open
    // rules and completes normally further down.
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    RuleBasedTimeZone lone(u"Test/Lone", new InitialTimeZoneRule(u"L", 0, 0));
    lone.addTransitionRule(new AnnualTimeZoneRule(u"X", 0, kHour, DateTimeRule(5, 1, 0, DateTimeRule::WALL_TIME), 2000,
                                                  AnnualTimeZoneRule::MAX_YEAR),
                           status = U_OK);
    lone.complete(status);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    RuleBasedTimeZone empty(u"Test/Empty", nullptr);
    empty.complete(status = U_OK);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The query tries to complete the zone, which cannot work without an initial rule, and answers
    // FALSE. It has no status argument to report the reason.
    EXPECT_FALSE(empty.getNextTransition(0, FALSE, tr));

    zone->complete(status = U_OK);
    RuleBasedTimeZone* copy = zone->clone();
    EXPECT_TRUE(*copy == *zone);
    copy->getOffset(utc(2010, 7, 1), FALSE, raw, dst, status);  // a copy of a complete zone is complete
    EXPECT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(dst, kHour);
    // The ID takes part in equality but not in hasSameRules, so this one change splits the two
    // answers below.
    copy->setID(u"Test/Other");
    EXPECT_TRUE(*copy != *zone);
    EXPECT_TRUE(copy->hasSameRules(*zone));
    EXPECT_FALSE(copy->hasSameRules(plain));
    // Assigning an equal zone keeps the transitions; assigning another one needs complete again.
    copy->setID(u"Test/Eastern");
    *copy = *zone;
    copy->getOffset(utc(2010, 7, 1), FALSE, raw, dst, status);
    EXPECT_TRUE(U_SUCCESS(status));
    plain = *zone;
    plain.getOffset(utc(2010, 7, 1), FALSE, raw, dst, status);
    // The target had been completed before the assignment, but that state belonged to its old
    // rules and is dropped with them.
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    // Equality looks at the ID and the rules and not at completion: one of these zones is complete
    // and the other is not.
    EXPECT_TRUE(plain == *zone);

    const InitialTimeZoneRule* initial;
    const TimeZoneRule* rules[1];
    int32_t count = 1;
    // The zone has two rules and the array room for one. count limits what is written, and the
    // first rule added, the daylight one, is what comes back.
    zone->getTimeZoneRules(initial, rules, count, status = U_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(rules[0]->getDSTSavings(), kHour);
    delete copy;
    delete zone;
}

TEST(BasicTimeZoneRules, SimpleRulesNear) {
    const struct {
        const char16_t* id;
        UDate at;
        UBool annual;
        int32_t raw;
    } kCases[] = {
        {u"America/New_York", utc(2011, 1, 1), TRUE, -5 * kHour},
        {u"Europe/Berlin", utc(2021, 7, 1), TRUE, kHour},
        {u"Australia/Sydney", utc(2021, 1, 1), TRUE, 10 * kHour},
        {u"Asia/Tokyo", utc(2021, 1, 1), FALSE, 9 * kHour},
        {u"Asia/Kolkata", utc(2021, 1, 1), FALSE, 5 * kHour + 30 * 60000},
    };
    for (const auto& c : kCases) {
        BasicTimeZone* zone = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(c.id));
        InitialTimeZoneRule* initial;
        AnnualTimeZoneRule *std, *dst;
        UErrorCode status = U_OK;
        // The three pointers have no value until this call sets them, so status is asserted before
        // they are read. For a zone without a yearly pattern std and dst come back null.
        zone->getSimpleRulesNear(c.at, initial, std, dst, status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_NE(initial, nullptr);
        EXPECT_EQ(std != nullptr, c.annual) << utf8string(c.id);
        EXPECT_EQ(dst != nullptr, c.annual) << utf8string(c.id);
        // The raw offset leaves out savings: Sydney is on daylight time on 1 January, 11 h ahead
        // of UTC, and 10 h is expected.
        EXPECT_EQ(initial->getRawOffset(), c.raw) << utf8string(c.id);
        if (c.annual) {
            EXPECT_EQ(std->getDSTSavings(), 0);
            EXPECT_NE(dst->getDSTSavings(), 0);
        }
        // The caller owns all three rules. For Tokyo and Kolkata std and dst are null, which
        // delete accepts.
        delete initial;
        delete std;
        delete dst;
        delete zone;
    }
}

TEST(BasicTimeZoneRules, RulesAfterAStart) {
    BasicTimeZone* zone = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(u"America/New_York"));
    InitialTimeZoneRule* initial;
    UVector* rules;
    UErrorCode status = U_OK;
    zone->getTimeZoneRulesAfter(utc(2010, 1, 1), initial, rules, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(initial->getRawOffset(), -5 * kHour);
    EXPECT_EQ(initial->getDSTSavings(), 0);
    ASSERT_EQ(rules->size(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        // The vector hands out untyped pointers. They go back to the base class first, because
        // dynamic_cast cannot start from void* and a direct cast to the annual class would go
        // unchecked.
        const AnnualTimeZoneRule* a = dynamic_cast<const AnnualTimeZoneRule*>(
            static_cast<const TimeZoneRule*>(rules->elementAt(i)));
        ASSERT_NE(a, nullptr);
        // The open rules began in 2007, but what comes back is cut to the requested start, so both
        // begin in 2010.
        EXPECT_EQ(a->getStartYear(), 2010);
        EXPECT_EQ(a->getEndYear(), AnnualTimeZoneRule::MAX_YEAR);
    }
    delete initial;
    // Both results are freed here because the next call overwrites the pointers.
    delete rules;

    // Before any change the zone's own rules come back.
    zone->getTimeZoneRulesAfter(utc(1800, 1, 1), initial, rules, status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(rules->size(), zone->countTransitionRules(status));
    delete initial;
    delete rules;

    status = U_ERR_INVALID_FORMAT;
    zone->getTimeZoneRulesAfter(0, initial, rules, status);
    // Until the call the two pointers still held the addresses deleted above. It clears them even
    // when status comes in as a failure, and leaves that status as it was.
    EXPECT_EQ(initial, nullptr);
    EXPECT_EQ(rules, nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    delete zone;

    // Equivalence with and without the daylight amount.
    BasicTimeZone* ny = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(u"America/New_York"));
    BasicTimeZone* toronto = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(u"America/Toronto"));
    BasicTimeZone* chicago = static_cast<BasicTimeZone*>(TimeZone::createTimeZone(u"America/Chicago"));
    status = U_OK;
    EXPECT_TRUE(ny->hasEquivalentTransitions(*toronto, utc(1980, 1, 1), utc(2030, 1, 1), FALSE, status));
    // Ignoring the daylight amount does not make up for a different total offset: Chicago is an
    // hour behind New York.
    EXPECT_FALSE(ny->hasEquivalentTransitions(*chicago, utc(1980, 1, 1), utc(2030, 1, 1), TRUE, status));
    EXPECT_TRUE(U_SUCCESS(status));
    delete ny;
    delete toronto;
    delete chicago;
}

}  // namespace

namespace {

// The rule's year and the calendar year of its start can differ: 29 December 2031 is a Monday, so
// the start of 2031 falls on 4 January 2032. A search that looked just at the base's own calendar
// year would miss it.
TEST(AnnualRuleStarts, StartsThatFallInTheNextYear) {
    // The Sunday on or after 29 December: 2030-12-29, 2032-01-04 (the 2031 start), 2033-01-02.
    const AnnualTimeZoneRule rule(u"R", 0, kHour, DateTimeRule(11, 29, 1, TRUE, 0, DateTimeRule::UTC_TIME), 2000,
                                  AnnualTimeZoneRule::MAX_YEAR);
    const struct {
        UDate base;
        UBool next, inclusive;
        UDate expected;
    } kCases[] = {
        {utc(2032, 1, 1), TRUE, FALSE, utc(2032, 1, 4)},
        {utc(2032, 1, 4), TRUE, FALSE, utc(2033, 1, 2)},
        {utc(2032, 1, 4), TRUE, TRUE, utc(2032, 1, 4)},
        {utc(2032, 1, 4), FALSE, FALSE, utc(2030, 12, 29)},
        {utc(2032, 1, 4), FALSE, TRUE, utc(2032, 1, 4)},
        {utc(2032, 6, 1), FALSE, FALSE, utc(2032, 1, 4)},
        {utc(1990, 6, 1), TRUE, FALSE, utc(2000, 12, 31)},
        {utc(1998, 6, 1), TRUE, FALSE, utc(2000, 12, 31)},
        {utc(1999, 6, 1), TRUE, FALSE, utc(2000, 12, 31)},
        {utc(1999, 12, 31), TRUE, TRUE, utc(2000, 12, 31)},
    };
    for (const auto& c : kCases) {
        UDate result = 0;
        // The two zeros are the offsets in force before the start. They have no effect here
        // because the rule's time is in UTC.
        const UBool found = c.next ? rule.getNextStart(c.base, 0, 0, c.inclusive, result)
                                   : rule.getPreviousStart(c.base, 0, 0, c.inclusive, result);
        EXPECT_TRUE(found);
        EXPECT_EQ(result, c.expected) << (int64_t)c.base << (c.next ? " next" : " previous");
    }
    // A rule that ends with its 2031 start (in January 2032): one to three years later the
    // previous start is that one.
    const AnnualTimeZoneRule ended(u"E", 0, kHour, DateTimeRule(11, 29, 1, TRUE, 0, DateTimeRule::UTC_TIME), 2000,
                                   2031);
    for (UDate base : {utc(2032, 1, 5), utc(2032, 6, 1), utc(2033, 6, 1), utc(2034, 6, 1)}) {
        UDate result = 0;
        EXPECT_TRUE(ended.getPreviousStart(base, 0, 0, FALSE, result)) << (int64_t)base;
        EXPECT_EQ(result, utc(2032, 1, 4)) << (int64_t)base;
    }
    UDate result = 0;
    EXPECT_TRUE(ended.getPreviousStart(utc(2032, 1, 3), 0, 0, FALSE, result));
    // One day before the 2031 start the search has to go back past the whole of calendar year
    // 2031, which contains no start at all.
    EXPECT_EQ(result, utc(2030, 12, 29));
    // The end year 2031 limits the rule's year, so the start in January 2032 is still valid but is
    // the last one.
    EXPECT_FALSE(ended.getNextStart(utc(2032, 1, 4), 0, 0, FALSE, result));
}

}  // namespace
