// BasicTimeZone: the operations every zone gets from its transitions; see basictz.h.
#include "basictz.h"

#include "cmemory.h"
#include "gregoimp.h"
#include "uvector.h"

// Answers questions about a zone by walking the transitions that concrete zones supply through
// virtual calls. The two query helpers return FALSE both when no transition is left and on
// failure, so callers consult status to tell these apart. On them rest a lockstep comparison of
// two zones, a reduction of the rules around a date to a yearly pair, and a cut of the full rule
// set to what still applies after an instant. Rules built here sit in plain pointers until they
// reach the caller, so error paths delete them by hand.
ORV_NAMESPACE_BEGIN

namespace {

// 365 × 86,400,000. The value does not fit 32 bits, and as a double it adds directly to a UDate.
const double kMillisPerYear = 31536000000.0;  // 365 days

// Only the presence of a saving counts, not its size: 0 to 1 hour is a change, 1 hour to 2 hours
// is not.
UBool isDaylightChange(const TimeZoneTransition& tr) {
    return (tr.getFrom()->getDSTSavings() == 0) != (tr.getTo()->getDSTSavings() == 0);
}

/** The WALL_TIME day-of-week rule of the local fields of an instant. */
DateTimeRule* wallRuleAt(UDate local, int32_t& year) {
    // local must already include the offsets in force before the transition. Sunday 10 March 2024
    // at 02:00 becomes the second Sunday of March at 02:00. The caller owns the result until an
    // annual rule takes it.
    int32_t month, dom, dow, doy, mid;
    Grego::timeToFields(local, year, month, dom, dow, doy, mid);
    return new DateTimeRule(month, Grego::dayOfWeekInMonth(year, month, dom), dow, mid, DateTimeRule::WALL_TIME);
}

// The vector holds void pointers. Rules go in as TimeZoneRule pointers through addRule, so the
// cast back must name that same type and not a derived one.
void deleteRule(void* obj) { delete static_cast<TimeZoneRule*>(obj); }

/**
 * False for a rule that is missing or lost parts to an allocation failure while it was copied
 * (an annual rule whose date rule could not be copied has no starts at all).
 */
UBool isWholeRule(const TimeZoneRule* rule) {
    if (rule == nullptr) return FALSE;
    const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rule);
    return annual == nullptr || annual->getRule() != nullptr;
}

// Transition queries for the operations below: a transition that comes back without both rules
// ran out of memory copying them, which is reported rather than dereferenced.
UBool nextTransition(const BasicTimeZone& zone, UDate base, UBool inclusive, TimeZoneTransition& tr,
                     UErrorCode& status) {
    // FALSE with a successful status means there is no such transition. An earlier failure also
    // gives FALSE without asking the zone, so a chain of queries needs just one status check at
    // its end.
    if (U_FAILURE(status) || !zone.getNextTransition(base, inclusive, tr)) return FALSE;
    if (!isWholeRule(tr.getFrom()) || !isWholeRule(tr.getTo())) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    return TRUE;
}

UBool previousTransition(const BasicTimeZone& zone, UDate base, UBool inclusive, TimeZoneTransition& tr,
                         UErrorCode& status) {
    if (U_FAILURE(status) || !zone.getPreviousTransition(base, inclusive, tr)) return FALSE;
    if (!isWholeRule(tr.getFrom()) || !isWholeRule(tr.getTo())) {
        status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    return TRUE;
}

int32_t utcYear(UDate time) {
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(time, year, month, dom, dow, doy, mid);
    return year;
}

/** rule adopted into list; false (status set) when it is null or cannot be stored. */
UBool addRule(UVector& list, TimeZoneRule* rule, UErrorCode& status) {
    // A partly copied rule is deleted here, because the list never receives it. A failure already
    // in status is kept instead of being replaced by the memory error.
    if (!isWholeRule(rule)) {
        delete rule;
        if (U_SUCCESS(status)) status = U_ERR_MEMORY_ALLOCATION;
        return FALSE;
    }
    list.adoptElement(rule, status);
    return U_SUCCESS(status);
}

}  // namespace

BasicTimeZone::BasicTimeZone() {}

BasicTimeZone::BasicTimeZone(const UnicodeString& id) : TimeZone(id) {}

BasicTimeZone::BasicTimeZone(const BasicTimeZone& source) : TimeZone(source) {}

BasicTimeZone::~BasicTimeZone() {}

// Neither offset is written, so callers must look at status before reading them.
void BasicTimeZone::getOffsetFromLocal(UDate, int32_t, int32_t, int32_t&, int32_t&, UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
}

// Compares the offsets at start, then steps both zones from transition to transition together. The
// queries exclude their base, so a transition exactly at start is covered by the offset comparison
// alone.
UBool BasicTimeZone::hasEquivalentTransitions(const BasicTimeZone& tz, UDate start, UDate end, UBool ignoreDstAmount,
                                              UErrorCode& status) const {
    if (U_FAILURE(status)) return FALSE;
    if (hasSameRules(tz)) return TRUE;
    int32_t raw1, raw2, dst1, dst2;
    getOffset(start, FALSE, raw1, dst1, status);
    if (U_FAILURE(status)) return FALSE;
    tz.getOffset(start, FALSE, raw2, dst2, status);
    if (U_FAILURE(status)) return FALSE;
    if (ignoreDstAmount) {
        // Raw 0 with 2 hours of saving matches raw 1 hour with 1 hour of saving: both total 2
        // hours in daylight time. Raw 1 hour without saving does not match raw 0 with 1 hour,
        // since only one of them is in daylight time.
        if (raw1 + dst1 != raw2 + dst2 || (dst1 != 0) != (dst2 != 0)) return FALSE;
    } else if (raw1 != raw2 || dst1 != dst2) {
        return FALSE;
    }
    UDate time = start;
    TimeZoneTransition tr1, tr2;
    for (;;) {
        UBool avail1 = nextTransition(*this, time, FALSE, tr1, status);
        UBool avail2 = nextTransition(tz, time, FALSE, tr2, status);
        if (ignoreDstAmount) {
            // Skip transitions that only move the saving within daylight time.
            while (avail1 && tr1.getTime() <= end &&
                   tr1.getFrom()->getRawOffset() + tr1.getFrom()->getDSTSavings() ==
                       tr1.getTo()->getRawOffset() + tr1.getTo()->getDSTSavings() &&
                   tr1.getFrom()->getDSTSavings() != 0 && tr1.getTo()->getDSTSavings() != 0) {
                // The base time is passed by value, so tr1 can serve as both the starting point
                // and the output. A step from raw 0 plus 2 hours to raw 1 hour plus 1 hour is
                // skipped this way.
                avail1 = nextTransition(*this, tr1.getTime(), FALSE, tr1, status);
            }
            while (avail2 && tr2.getTime() <= end &&
                   tr2.getFrom()->getRawOffset() + tr2.getFrom()->getDSTSavings() ==
                       tr2.getTo()->getRawOffset() + tr2.getTo()->getDSTSavings() &&
                   tr2.getFrom()->getDSTSavings() != 0 && tr2.getTo()->getDSTSavings() != 0) {
                avail2 = nextTransition(tz, tr2.getTime(), FALSE, tr2, status);
            }
        }
        // This has to come before the range tests: a failed query also returns FALSE, and two of
        // those would read as both zones having run out, giving TRUE.
        if (U_FAILURE(status)) return FALSE;
        // A transition exactly at end still counts. Later ones are treated as absent, so zones may
        // differ freely after end.
        const UBool in1 = avail1 && tr1.getTime() <= end;
        const UBool in2 = avail2 && tr2.getTime() <= end;
        if (!in1 && !in2) return TRUE;
        if (!in1 || !in2) return FALSE;
        if (tr1.getTime() != tr2.getTime()) return FALSE;
        const TimeZoneRule* to1 = tr1.getTo();
        const TimeZoneRule* to2 = tr2.getTo();
        if (ignoreDstAmount) {
            if (to1->getRawOffset() + to1->getDSTSavings() != to2->getRawOffset() + to2->getDSTSavings() ||
                (to1->getDSTSavings() == 0) != (to2->getDSTSavings() == 0)) {
                return FALSE;
            }
        } else if (to1->getRawOffset() != to2->getRawOffset() || to1->getDSTSavings() != to2->getDSTSavings()) {
            return FALSE;
        }
        // Both times are equal here, so one base serves both zones, and the exclusive query moves
        // past it.
        time = tr1.getTime();
    }
}

// Builds one annual rule from the first change after date, then looks for its partner: first in
// the change that follows, otherwise in the last change up to date. Without a partner only the
// initial rule is returned. The outputs are cleared first, so they stay null on failure.
void BasicTimeZone::getSimpleRulesNear(UDate date, InitialTimeZoneRule*& initial, AnnualTimeZoneRule*& std,
                                       AnnualTimeZoneRule*& dst, UErrorCode& status) const {
    initial = nullptr;
    std = nullptr;
    dst = nullptr;
    if (U_FAILURE(status)) return;
    UnicodeString initialName;
    int32_t initialRaw, initialDst;
    AnnualTimeZoneRule* annualRules[2] = {nullptr, nullptr};
    TimeZoneTransition tr;
    // The base is excluded, so the rule this transition leaves is the one in force at date.
    if (nextTransition(*this, date, FALSE, tr, status)) {
        tr.getFrom()->getName(initialName);
        initialRaw = tr.getFrom()->getRawOffset();
        initialDst = tr.getFrom()->getDSTSavings();
        // A daylight change within a year: try to describe the pattern as two annual rules.
        if (isDaylightChange(tr) && tr.getTime() < date + kMillisPerYear) {
            int32_t year;
            UnicodeString name;
            // The wall clock at a change is read with the offsets before it. A change at 07:00 UTC
            // from an offset of -5 hours happens at 02:00 local time.
            DateTimeRule* rule = wallRuleAt(tr.getTime() + initialRaw + initialDst, year);
            tr.getTo()->getName(name);
            annualRules[0] = rule == nullptr ? nullptr
                                             : new AnnualTimeZoneRule(name, initialRaw, tr.getTo()->getDSTSavings(),
                                                                      rule, year, AnnualTimeZoneRule::MAX_YEAR);
            // When the allocation gives null, no annual rule has taken the date rule, so it is
            // deleted here. Deleting null does nothing, which covers a failure in wallRuleAt too.
            if (annualRules[0] == nullptr) {
                delete rule;
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            if (tr.getTo()->getRawOffset() == initialRaw) {
                // The change back, within the following year.
                TimeZoneTransition tr2;
                if (nextTransition(*this, tr.getTime(), FALSE, tr2, status) && isDaylightChange(tr2) &&
                    tr2.getTime() < tr.getTime() + kMillisPerYear) {
                    int32_t year2;
                    DateTimeRule* rule2 = wallRuleAt(
                        tr2.getTime() + tr2.getFrom()->getRawOffset() + tr2.getFrom()->getDSTSavings(), year2);
                    tr2.getTo()->getName(name);
                    // The start year is one early so that the rule already has a start before
                    // date. For a date of 1 January 2024, a change in March and the change back in
                    // November 2024, the rule begins in 2023 and its November 2023 start lies
                    // before date.
                    annualRules[1] = rule2 == nullptr
                                         ? nullptr
                                         : new AnnualTimeZoneRule(name, tr2.getTo()->getRawOffset(),
                                                                  tr2.getTo()->getDSTSavings(), rule2, year2 - 1,
                                                                  AnnualTimeZoneRule::MAX_YEAR);
                    if (annualRules[1] == nullptr) {
                        delete rule2;
                        delete annualRules[0];
                        status = U_ERR_MEMORY_ALLOCATION;
                        return;
                    }
                    UDate d;
                    // The partner is accepted only if it had taken effect by date and brings back
                    // exactly the offsets in force at date. Otherwise the two changes do not form
                    // a repeating pair. d is read only after the call has set it.
                    if (!(annualRules[1]->getPreviousStart(date, tr2.getFrom()->getRawOffset(),
                                                           tr2.getFrom()->getDSTSavings(), TRUE, d) &&
                          d <= date && initialRaw == tr2.getTo()->getRawOffset() &&
                          initialDst == tr2.getTo()->getDSTSavings())) {
                        // Resetting to null sends control to the second attempt below.
                        delete annualRules[1];
                        annualRules[1] = nullptr;
                    }
                }
            }
            if (annualRules[1] == nullptr) {
                // The change before date, seen as the other half of the pattern.
                TimeZoneTransition tr3;
                // Inclusive, so a change exactly at date counts as already made.
                if (previousTransition(*this, date, TRUE, tr3, status) && isDaylightChange(tr3)) {
                    int32_t year3;
                    DateTimeRule* rule3 = wallRuleAt(
                        tr3.getTime() + tr3.getFrom()->getRawOffset() + tr3.getFrom()->getDSTSavings(), year3);
                    tr3.getTo()->getName(name);
                    // The offsets are those at date, because this past change led to them. Only
                    // the month, weekday and time of day come from the change itself.
                    annualRules[1] = rule3 == nullptr
                                         ? nullptr
                                         : new AnnualTimeZoneRule(name, initialRaw, initialDst, rule3,
                                                                  annualRules[0]->getStartYear() - 1,
                                                                  AnnualTimeZoneRule::MAX_YEAR);
                    if (annualRules[1] == nullptr) {
                        delete rule3;
                        delete annualRules[0];
                        status = U_ERR_MEMORY_ALLOCATION;
                        return;
                    }
                    UDate d;
                    // The two rules must alternate, so the past change may recur only after the
                    // upcoming one. With date 1 January 2024 and changes in November 2023 and
                    // March 2024, the next start is November 2024, after March, and the pair
                    // holds.
                    if (!(annualRules[1]->getNextStart(date, tr3.getFrom()->getRawOffset(),
                                                       tr3.getFrom()->getDSTSavings(), FALSE, d) &&
                          d > tr.getTime())) {
                        delete annualRules[1];
                        annualRules[1] = nullptr;
                    }
                }
            }
            // One annual rule without its opposite cannot describe a yearly pattern, so it is
            // dropped and the initial rule keeps the offsets at date.
            if (annualRules[1] == nullptr) {
                delete annualRules[0];
                annualRules[0] = nullptr;
            } else {
                // The partner starts a year early and is therefore the first to take effect. What
                // precedes it is the other half of the pattern, so the initial rule takes the name
                // and offsets of the first rule, not those at date.
                annualRules[0]->getName(initialName);
                initialRaw = annualRules[0]->getRawOffset();
                initialDst = annualRules[0]->getDSTSavings();
            }
        }
    } else {
        // Nothing changes after date, so the rule entered by the last change is still in force.
        if (previousTransition(*this, date, TRUE, tr, status)) {
            tr.getTo()->getName(initialName);
            initialRaw = tr.getTo()->getRawOffset();
            initialDst = tr.getTo()->getDSTSavings();
        } else {
            // There is no transition on either side, so the offsets come from the zone directly.
            // No annual rule exists on this branch, so the early return has nothing to release.
            getOffset(date, FALSE, initialRaw, initialDst, status);
            if (U_FAILURE(status)) return;
        }
    }
    // Catches queries above that returned FALSE because they failed, before their result is taken
    // for a missing transition.
    if (U_FAILURE(status)) {
        delete annualRules[0];
        delete annualRules[1];
        return;
    }
    initial = new InitialTimeZoneRule(initialName, initialRaw, initialDst);
    if (initial == nullptr) {
        delete annualRules[0];
        delete annualRules[1];
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    // Both rules are set or neither is. Exactly one of a pair has a zero saving, so testing the
    // first settles which is which.
    if (annualRules[0] != nullptr) {
        if (annualRules[0]->getDSTSavings() != 0) {
            dst = annualRules[0];
            std = annualRules[1];
        } else {
            std = annualRules[0];
            dst = annualRules[1];
        }
    }
}

// Takes the latest relevant start among the rules and adds a margin. The return value means
// nothing when status is a failure.
UDate BasicTimeZone::getTransitionHorizon(const BasicTimeZone& zone, UDate from, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    const int32_t n = zone.countTransitionRules(status);
    if (U_FAILURE(status)) return 0;
    const TimeZoneRule** rules = nullptr;
    if (n > 0) {
        rules = static_cast<const TimeZoneRule**>(uprv_malloc(sizeof(TimeZoneRule*) * (size_t)n));
        if (rules == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return 0;
        }
    }
    const InitialTimeZoneRule* initial = nullptr;
    int32_t count = n;
    zone.getTimeZoneRules(initial, rules, count, status);
    // Starts read with zero offsets are at most a day off, well inside the margin.
    UDate horizon = from;
    for (int32_t i = 0; U_SUCCESS(status) && i < count; ++i) {
        const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rules[i]);
        UDate t;
        const UBool open = annual != nullptr && annual->getEndYear() == AnnualTimeZoneRule::MAX_YEAR;
        // A rule without an end has no last start, so its first start is used. A false return
        // leaves t unset, and the comparison is then skipped.
        if ((open ? rules[i]->getFirstStart(0, 0, t) : rules[i]->getFinalStart(0, 0, t)) && t > horizon) {
            horizon = t;
        }
    }
    uprv_free(rules);
    // The margin is 730 + 4 = 734 days. Two calendar years span at most 731, so each open yearly
    // rule can recur within it even with the offset error.
    return horizon + 2 * kMillisPerYear + 4 * kOneDay;
}

// Copies the zone's rules, takes the offsets at start from the last transition up to it, then
// walks forward. Each rule is handled the first time a transition enters it, and the walk ends
// when nothing is left, when both open annual rules are found, or at the horizon.
void BasicTimeZone::getTimeZoneRulesAfter(UDate start, InitialTimeZoneRule*& initial, UVector*& transitionRules,
                                          UErrorCode& status) const {
    initial = nullptr;
    transitionRules = nullptr;
    if (U_FAILURE(status)) return;

    // Copies of the zone's own rules, to match transitions against.
    const InitialTimeZoneRule* orgInitial = nullptr;
    const int32_t ruleCount = countTransitionRules(status);
    if (U_FAILURE(status)) return;
    const TimeZoneRule** orgRules = nullptr;
    UBool* done = nullptr;
    UVector* ownRules = nullptr;
    UVector* result = nullptr;
    InitialTimeZoneRule* resultInitial = nullptr;
    if (ruleCount > 0) {
        orgRules = static_cast<const TimeZoneRule**>(uprv_malloc(sizeof(TimeZoneRule*) * (size_t)ruleCount));
        done = static_cast<UBool*>(uprv_malloc(sizeof(UBool) * (size_t)ruleCount));
        if (orgRules == nullptr || done == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    // The call overwrites this with the number of rules written, which bounds every later loop
    // over them.
    int32_t filled = ruleCount;
    if (U_SUCCESS(status)) getTimeZoneRules(orgInitial, orgRules, filled, status);
    if (U_SUCCESS(status) && orgInitial == nullptr) status = U_ERR_INVALID_STATE;
    if (U_SUCCESS(status)) {
        ownRules = new UVector(deleteRule, nullptr, ruleCount > 0 ? ruleCount : 1, status);
        if (ownRules == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    for (int32_t i = 0; U_SUCCESS(status) && i < filled; ++i) addRule(*ownRules, orgRules[i]->clone(), status);
    // Frees only the array of pointers; the rules it points to belong to the zone.
    uprv_free(orgRules);

    TimeZoneTransition tr;
    // The second status test runs after the query and separates no earlier transition from a
    // failed one. The query is inclusive, so a change at start is already part of the initial
    // offsets, and the exclusive walk below does not meet it again.
    if (U_SUCCESS(status) && !previousTransition(*this, start, TRUE, tr, status) && U_SUCCESS(status)) {
        // Nothing has happened by start: the zone's own rules describe it as they are.
        initial = orgInitial->clone();
        if (initial == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            delete ownRules;
        } else {
            transitionRules = ownRules;
        }
        uprv_free(done);
        return;
    }
    if (U_SUCCESS(status)) {
        UnicodeString name;
        tr.getTo()->getName(name);
        resultInitial = new InitialTimeZoneRule(name, tr.getTo()->getRawOffset(), tr.getTo()->getDSTSavings());
        if (resultInitial == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status)) {
        for (int32_t i = 0; i < filled; ++i) {
            UDate t;
            // Rules with no start after this instant are finished from the outset. The walk later
            // sets the same flag on rules it has dealt with, so none is added twice.
            done[i] = !static_cast<const TimeZoneRule*>(ownRules->elementAt(i))
                           ->getNextStart(start, resultInitial->getRawOffset(), resultInitial->getDSTSavings(),
                                          FALSE, t);
        }
        result = new UVector(deleteRule, nullptr, status);
        if (result == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    UBool bestStd = FALSE, bestDst = FALSE;
    UDate time = start;
    const UDate horizon = getTransitionHorizon(*this, start, status);
    while (U_SUCCESS(status) && (!bestStd || !bestDst)) {
        if (!nextTransition(*this, time, FALSE, tr, status) || tr.getTime() > horizon) break;
        // Without progress the loop would repeat the same transition endlessly, so this is
        // reported as an invalid state.
        if (tr.getTime() == time) {
            status = U_ERR_INVALID_STATE;
            break;
        }
        time = tr.getTime();
        const TimeZoneRule* to = tr.getTo();
        // The transition carries its own copy of the rule, so the match is by value. Among equal
        // rules the first one is found.
        int32_t index = 0;
        while (index < filled && *static_cast<const TimeZoneRule*>(ownRules->elementAt(index)) != *to) ++index;
        if (index == filled) {
            status = U_ERR_INVALID_STATE;
            break;
        }
        // time has already moved on, so continuing leads to the next transition.
        if (done[index]) continue;
        const TimeZoneRule* rule = static_cast<const TimeZoneRule*>(ownRules->elementAt(index));
        const int32_t fromRaw = tr.getFrom()->getRawOffset(), fromDst = tr.getFrom()->getDSTSavings();
        UnicodeString name;
        rule->getName(name);
        if (const TimeArrayTimeZoneRule* array = dynamic_cast<const TimeArrayTimeZoneRule*>(rule)) {
            // This is the rule's first transition after start (the rule was not done).
            UDate first;
            if (array->getFirstStart(fromRaw, fromDst, first)) {
                // All of the rule's times lie after start, so it is kept whole.
                if (first > start) {
                    addRule(*result, array->clone(), status);
                } else {
                    // Keep the stored times that fall after start, read in the rule's own clock.
                    const int32_t n = array->countStartTimes();
                    int32_t from = 0;
                    for (; from < n; ++from) {
                        UDate t;
                        array->getStartTimeAt(from, t);
                        // Converts the stored time to UTC: 02:00 wall time with raw -5 hours and 1
                        // hour of saving gives 06:00 UTC. Standard time subtracts only the raw
                        // offset.
                        if (array->getTimeType() != DateTimeRule::UTC_TIME) t -= fromRaw;
                        if (array->getTimeType() == DateTimeRule::WALL_TIME) t -= fromDst;
                        // The copy below takes everything from this index on, which relies on the
                        // times being in ascending order. Times in 1990, 2000 and 2010 with start
                        // in 2005 leave from at 2 and one time to keep.
                        if (t > start) break;
                    }
                    if (from < n) {
                        UDate* times = static_cast<UDate*>(uprv_malloc(sizeof(UDate) * (size_t)(n - from)));
                        if (times == nullptr) {
                            status = U_ERR_MEMORY_ALLOCATION;
                            break;
                        }
                        // The times are copied as stored, not converted, because the new rule gets
                        // the same time type and reads them in that clock.
                        for (int32_t k = from; k < n; ++k) array->getStartTimeAt(k, times[k - from]);
                        addRule(*result,
                                new TimeArrayTimeZoneRule(name, array->getRawOffset(), array->getDSTSavings(), times,
                                                          n - from, array->getTimeType()),
                                status);
                        uprv_free(times);
                    }
                }
            }
        } else if (const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rule)) {
            UDate first;
            // If this transition is the rule's very first start, the rule lies wholly after start
            // and is cloned unchanged. Otherwise it is rebuilt with a later first year and the
            // same end year.
            if (annual->getFirstStart(fromRaw, fromDst, first) && first == tr.getTime()) {
                addRule(*result, annual->clone(), status);
            } else {
                addRule(*result,
                        new AnnualTimeZoneRule(name, annual->getRawOffset(), annual->getDSTSavings(),
                                               *annual->getRule(), utcYear(tr.getTime()), annual->getEndYear()),
                        status);
            }
            // Open rules repeat without end. Once one with and one without a saving are found, the
            // loop condition stops the walk.
            if (annual->getEndYear() == AnnualTimeZoneRule::MAX_YEAR) {
                if (annual->getDSTSavings() == 0) {
                    bestStd = TRUE;
                } else {
                    bestDst = TRUE;
                }
            }
        }
        done[index] = TRUE;
    }
    uprv_free(done);
    delete ownRules;
    // The outputs were cleared at entry and are assigned only below, so a failure leaves them
    // null.
    if (U_FAILURE(status)) {
        delete resultInitial;
        delete result;
        return;
    }
    initial = resultInitial;
    transitionRules = result;
}

ORV_NAMESPACE_END
