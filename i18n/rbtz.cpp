// RuleBasedTimeZone: rules in, one transition list out; see rbtz.h.
#include "rbtz.h"

#include "cmemory.h"
#include "gregoimp.h"
#include "putil.h"
#include "uvector.h"

// Answers offset and transition queries for a zone made of an initial rule, historic rules and a
// pair of open-ended annual rules. addTransitionRule sorts rules into two lists, and complete()
// merges them into one ascending list of transitions. Queries within that list search it, and
// later ones ask the final rules directly. Transitions point to the zone's own rules, so a change
// of rules makes the list stale. Offset queries then fail with U_ERR_INVALID_STATE until
// complete() has run, while transition queries run it themselves.
ORV_NAMESPACE_BEGIN

namespace {

// Bounds for the merge in complete(): the search for starts begins at kMinTime, and kMaxTime means
// no candidate yet, so a start must lie below it to be chosen.
const UDate kMinTime = -184303902528000000.0;
const UDate kMaxTime = 183882168921600000.0;

// The rule lists own their elements, and UVector calls this to free them.
void deleteRule(void* obj) { delete static_cast<TimeZoneRule*>(obj); }

/**
 * False for a rule that is missing or lost parts to an allocation failure while it was copied
 * (an annual rule whose date rule could not be copied has no starts at all).
 */
UBool isWholeRule(const TimeZoneRule* rule) {
    if (rule == nullptr) return FALSE;
    const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rule);
    // Only an annual rule is checked for a lost part; other rules pass if they are not null.
    return annual == nullptr || annual->getRule() != nullptr;
}

UVector* newRuleList(UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    UVector* list = new UVector(deleteRule, nullptr, status);
    if (list == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
    } else if (U_FAILURE(status)) {
        delete list;
        list = nullptr;
    }
    return list;
}

/** Both absent, or both present with equal rules at every index. */
UBool sameRuleLists(const UVector* a, const UVector* b) {
    // Null equals only null, so an absent list and an empty one differ.
    if (a == nullptr || b == nullptr) return a == b;
    if (a->size() != b->size()) return FALSE;
    for (int32_t i = 0; i < a->size(); ++i) {
        if (*static_cast<const TimeZoneRule*>(a->elementAt(i)) != *static_cast<const TimeZoneRule*>(b->elementAt(i))) {
            return FALSE;
        }
    }
    return TRUE;
}

UBool sameInitial(const InitialTimeZoneRule* a, const InitialTimeZoneRule* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return *a == *b;
}

UVector* cloneRuleList(const UVector* source, UErrorCode& status) {
    // A null source gives null while status stays successful, so an absent list and a failed copy
    // are told apart by status.
    if (source == nullptr || U_FAILURE(status)) return nullptr;
    UVector* list = newRuleList(status);
    for (int32_t i = 0; list != nullptr && i < source->size(); ++i) {
        TimeZoneRule* copy = static_cast<const TimeZoneRule*>(source->elementAt(i))->clone();
        if (!isWholeRule(copy)) {
            delete copy;
            status = U_ERR_MEMORY_ALLOCATION;
        } else {
            list->adoptElement(copy, status);
        }
        if (U_FAILURE(status)) {
            // Deleting the list also frees the copies it has taken so far.
            delete list;
            list = nullptr;
        }
    }
    return list;
}

// Names play no part here, so a change of name alone counts as no change.
UBool sameOffsets(const TimeZoneRule* a, const TimeZoneRule* b) {
    return a->getRawOffset() == b->getRawOffset() && a->getDSTSavings() == b->getDSTSavings();
}

/**
 * How far a transition moves when it is looked up by local time: the offset before or after the
 * change, chosen by the options for skipped and repeated wall times.
 */
int32_t getLocalDelta(int32_t rawBefore, int32_t dstBefore, int32_t rawAfter, int32_t dstAfter,
                      int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt) {
    // Adding an offset turns a UTC transition into wall time. For a move from -5 h to -4 h at
    // 07:00 UTC, the offset before puts it at 02:00 and the offset after at 03:00; the times
    // between do not exist. The value returned decides where the old rule ends and the new one
    // begins.
    const int32_t before = rawBefore + dstBefore;
    const int32_t after = rawAfter + dstAfter;
    // If savings do not change between zero and nonzero, both flags are false, kStandard and
    // kDaylight have no effect, and the former/latter bits decide.
    const UBool stdToDst = dstBefore == 0 && dstAfter != 0;
    const UBool dstToStd = dstBefore != 0 && dstAfter == 0;
    // A gap, or no change of total offset. Returning before sets the line early, at 02:00 in the
    // example, so the skipped 02:30 falls under the new rule. Returning after sets it at 03:00 and
    // leaves 02:30 with the old rule, which is the default.
    if (after - before >= 0) {
        const int32_t s = nonExistingTimeOpt & BasicTimeZone::kStdDstMask;
        const int32_t f = nonExistingTimeOpt & BasicTimeZone::kFormerLatterMask;
        if ((s == BasicTimeZone::kStandard && dstToStd) || (s == BasicTimeZone::kDaylight && stdToDst)) return before;
        if ((s == BasicTimeZone::kStandard && stdToDst) || (s == BasicTimeZone::kDaylight && dstToStd)) return after;
        return f == BasicTimeZone::kLatter ? before : after;
    }
    // An overlap. For a move from -4 h to -5 h at 06:00 UTC, before gives 02:00 and after gives
    // 01:00. The repeated 01:30 falls under the old rule in the first case and under the new one
    // in the second, the default.
    const int32_t s = duplicatedTimeOpt & BasicTimeZone::kStdDstMask;
    const int32_t f = duplicatedTimeOpt & BasicTimeZone::kFormerLatterMask;
    if ((s == BasicTimeZone::kStandard && dstToStd) || (s == BasicTimeZone::kDaylight && stdToDst)) return after;
    if ((s == BasicTimeZone::kStandard && stdToDst) || (s == BasicTimeZone::kDaylight && dstToStd)) return before;
    return f == BasicTimeZone::kFormer ? before : after;
}

}  // namespace

ORV_DEFINE_RTTI(RuleBasedTimeZone)

RuleBasedTimeZone::RuleBasedTimeZone(const UnicodeString& id, InitialTimeZoneRule* initialRule)
    : BasicTimeZone(id),
      fInitialRule(initialRule),
      fHistoricRules(nullptr),
      fFinalRules(nullptr),
      fTransitions(nullptr),
      fTransitionCount(0),
      fTransitionCapacity(0),
      fUpToDate(FALSE) {}

// The source's transitions point to the source's rules and cannot be shared, so the list is built
// anew from the clones if the source had one. If that fails, this zone stays not up to date.
RuleBasedTimeZone::RuleBasedTimeZone(const RuleBasedTimeZone& source)
    : BasicTimeZone(source),
      fInitialRule(nullptr),
      fHistoricRules(nullptr),
      fFinalRules(nullptr),
      fTransitions(nullptr),
      fTransitionCount(0),
      fTransitionCapacity(0),
      fUpToDate(FALSE) {
    if (copyRulesFrom(source) && source.fUpToDate) {
        UErrorCode status = U_OK;
        complete(status);
    }
}

RuleBasedTimeZone::~RuleBasedTimeZone() {
    deleteTransitions();
    deleteRules();
}

// Equal zones, and so self-assignment, are left untouched; otherwise deleteRules() would destroy
// the rules about to be copied. The transition list is dropped and not rebuilt, so complete() must
// run before offsets are asked for.
RuleBasedTimeZone& RuleBasedTimeZone::operator=(const RuleBasedTimeZone& right) {
    if (*this != right) {
        BasicTimeZone::operator=(right);
        deleteRules();
        copyRulesFrom(right);
        deleteTransitions();
        fUpToDate = FALSE;
    }
    return *this;
}

// Expects the three rule members to be null, as it overwrites them without freeing. After a
// failure, whatever was already copied stays here and is freed with the zone.
UBool RuleBasedTimeZone::copyRulesFrom(const RuleBasedTimeZone& source) {
    UErrorCode status = U_OK;
    if (source.fInitialRule != nullptr) {
        fInitialRule = source.fInitialRule->clone();
        if (fInitialRule == nullptr) return FALSE;
    }
    fHistoricRules = cloneRuleList(source.fHistoricRules, status);
    fFinalRules = cloneRuleList(source.fFinalRules, status);
    return U_SUCCESS(status);
}

void RuleBasedTimeZone::deleteRules() {
    delete fInitialRule;
    fInitialRule = nullptr;
    delete fHistoricRules;
    fHistoricRules = nullptr;
    delete fFinalRules;
    fFinalRules = nullptr;
}

// Frees only the array, since its from and to pointers refer to rules that fInitialRule and the
// two lists own.
void RuleBasedTimeZone::deleteTransitions() {
    uprv_free(fTransitions);
    fTransitions = nullptr;
    fTransitionCount = fTransitionCapacity = 0;
}

UBool RuleBasedTimeZone::operator==(const TimeZone& that) const {
    if (this == &that) return TRUE;
    if (!BasicTimeZone::operator==(that)) return FALSE;  // class and ID
    // Rules are compared and transitions are not, so a zone equals its copy whether or not either
    // one is complete.
    const RuleBasedTimeZone& other = static_cast<const RuleBasedTimeZone&>(that);
    return sameInitial(fInitialRule, other.fInitialRule) && sameRuleLists(fHistoricRules, other.fHistoricRules) &&
           sameRuleLists(fFinalRules, other.fFinalRules);
}

UBool RuleBasedTimeZone::operator!=(const TimeZone& that) const { return !operator==(that); }

// Leaves the ID out of the comparison, so the class has to be checked here before the cast.
UBool RuleBasedTimeZone::hasSameRules(const TimeZone& other) const {
    if (this == &other) return TRUE;
    if (getDynamicClassID() != other.getDynamicClassID()) return FALSE;
    const RuleBasedTimeZone& that = static_cast<const RuleBasedTimeZone&>(other);
    return sameInitial(fInitialRule, that.fInitialRule) && sameRuleLists(fHistoricRules, that.fHistoricRules) &&
           sameRuleLists(fFinalRules, that.fFinalRules);
}

RuleBasedTimeZone* RuleBasedTimeZone::clone() const { return new RuleBasedTimeZone(*this); }

// Takes ownership on entry, so the caller must not delete the rule after a failure either.
void RuleBasedTimeZone::addTransitionRule(TimeZoneRule* rule, UErrorCode& status) {
    if (U_FAILURE(status)) {
        delete rule;
        return;
    }
    if (rule == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (!isWholeRule(rule)) {
        delete rule;  // a copy that lost its date rule
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rule);
    UVector** list = &fHistoricRules;
    // An annual rule without an end year is final, and there is room for two, which then take
    // turns. A third gives U_ERR_INVALID_STATE. Other rules, including annual ones that end, are
    // historic.
    if (annual != nullptr && annual->getEndYear() == AnnualTimeZoneRule::MAX_YEAR) {
        if (fFinalRules != nullptr && fFinalRules->size() >= 2) {
            delete rule;
            status = U_ERR_INVALID_STATE;
            return;
        }
        list = &fFinalRules;
    }
    if (*list == nullptr) {
        *list = newRuleList(status);
        if (*list == nullptr) {
            delete rule;
            return;
        }
    }
    (*list)->adoptElement(rule, status);
    // The old transitions are now stale, and the next complete() discards them.
    fUpToDate = FALSE;
}

// The cast relies on addTransitionRule, which puts only annual rules into this list. The list must
// exist and hold the index.
const AnnualTimeZoneRule* RuleBasedTimeZone::finalRule(int32_t index) const {
    return static_cast<const AnnualTimeZoneRule*>(fFinalRules->elementAt(index));
}

// Capacity grows 16, 32, 64 and so on. When uprv_realloc fails the old block is still valid and
// stays in fTransitions, where deleteTransitions() can free it.
UBool RuleBasedTimeZone::appendTransition(UDate time, TimeZoneRule* from, TimeZoneRule* to, UErrorCode& status) {
    if (fTransitionCount == fTransitionCapacity) {
        const int32_t capacity = fTransitionCapacity < 16 ? 16 : fTransitionCapacity * 2;
        void* grown = uprv_realloc(fTransitions, sizeof(Transition) * (size_t)capacity);
        if (grown == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return FALSE;
        }
        fTransitions = static_cast<Transition*>(grown);
        fTransitionCapacity = capacity;
    }
    fTransitions[fTransitionCount++] = Transition{time, from, to};
    return TRUE;
}

// Repeatedly takes the rule with the earliest start after the last transition, then appends one
// start of each final rule. A further call without new rules does nothing. On failure fUpToDate
// stays false, which keeps queries away from a partial list.
void RuleBasedTimeZone::complete(UErrorCode& status) {
    if (U_FAILURE(status) || fUpToDate) return;
    if (fInitialRule == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    // Each final rule is timed with the offsets of the other, so one alone cannot be used.
    if (fFinalRules != nullptr && fFinalRules->size() != 2) {
        status = U_ERR_INVALID_STATE;
        return;
    }
    deleteTransitions();
    const int32_t historicCount = fHistoricRules == nullptr ? 0 : fHistoricRules->size();
    // With only an initial rule the empty list is complete, and getOffsetInternal uses that rule
    // for every date.
    if (historicCount == 0 && fFinalRules == nullptr) {
        fUpToDate = TRUE;
        return;
    }
    TimeZoneRule* cur = fInitialRule;
    UDate last = kMinTime;
    if (historicCount > 0) {
        UBool* done = static_cast<UBool*>(uprv_malloc(sizeof(UBool) * (size_t)historicCount));
        if (done == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        for (int32_t i = 0; i < historicCount; ++i) done[i] = FALSE;
        UnicodeString curName, name;
        for (;;) {
            UDate next = kMaxTime;
            TimeZoneRule* nextRule = nullptr;
            // A start may be given in wall or standard time, so the offsets in force before the
            // change, those of cur, are needed to express it in UTC.
            const int32_t curRaw = cur->getRawOffset(), curDst = cur->getDSTSavings();
            cur->getName(curName);
            UBool allDone = TRUE;
            for (int32_t i = 0; i < historicCount; ++i) {
                if (done[i]) continue;
                TimeZoneRule* r = static_cast<TimeZoneRule*>(fHistoricRules->elementAt(i));
                UDate start;
                // last only moves forward, so a rule with no start after it will not have one
                // later and need not be asked again.
                if (!r->getNextStart(last, curRaw, curDst, FALSE, start)) {
                    done[i] = TRUE;
                    continue;
                }
                // Cleared even if the rule is rejected just below, so that the final rules still
                // get their turn in this pass.
                allDone = FALSE;
                // A rule that would change nothing is no transition (tested only for a rule that
                // would be chosen: the name comparison copies).
                if (start < next && !(*r == *cur) && !(sameOffsets(r, cur) && r->getName(name) == curName)) {
                    next = start;
                    nextRule = r;
                }
            }
            if (nextRule == nullptr && allDone) break;
            // A final rule may start while historic rules still have starts to come, so both kinds
            // compete. With a historic start in 2010 and a final one in 2008, the one in 2008 is
            // taken first.
            if (fFinalRules != nullptr) {
                for (int32_t i = 0; i < 2; ++i) {
                    TimeZoneRule* f = static_cast<TimeZoneRule*>(fFinalRules->elementAt(i));
                    if (*f == *cur) continue;
                    UDate start;
                    if (f->getNextStart(last, curRaw, curDst, FALSE, start) && start < next) {
                        next = start;
                        nextRule = f;
                    }
                }
            }
            if (nextRule == nullptr) break;
            if (!appendTransition(next, cur, nextRule, status)) break;
            // The next pass looks strictly after this time and with the new rule's offsets, which
            // keeps the list ascending.
            last = next;
            cur = nextRule;
        }
        uprv_free(done);
        if (U_FAILURE(status)) {
            deleteTransitions();
            return;
        }
    }
    if (fFinalRules != nullptr) {
        TimeZoneRule* r0 = static_cast<TimeZoneRule*>(fFinalRules->elementAt(0));
        TimeZoneRule* r1 = static_cast<TimeZoneRule*>(fFinalRules->elementAt(1));
        UDate t0, t1, t;
        // Both final rules are asked under the rule in force when the historic part ends. If
        // either has no start left, the pair cannot take turns and the zone is rejected.
        if (!r0->getNextStart(last, cur->getRawOffset(), cur->getDSTSavings(), FALSE, t0) ||
            !r1->getNextStart(last, cur->getRawOffset(), cur->getDSTSavings(), FALSE, t1)) {
            status = U_ERR_INVALID_STATE;
            deleteTransitions();
            return;
        }
        TimeZoneRule* first = r0;
        TimeZoneRule* second = r1;
        UDate firstTime = t0;
        // The earlier start goes first, and the other rule is then timed with the offsets of the
        // first. If last is in June and the rules start in March and November, November of that
        // year comes first and March of the next year second.
        if (!(t0 < t1)) {
            first = r1;
            second = r0;
            firstTime = t1;
        }
        if (!second->getNextStart(firstTime, first->getRawOffset(), first->getDSTSavings(), FALSE, t)) {
            status = U_ERR_INVALID_STATE;
            deleteTransitions();
            return;
        }
        // These two entries hand over to the final rules: after the second, queries compute starts
        // from the rules and no longer read the list.
        if (!appendTransition(firstTime, cur, first, status) || !appendTransition(t, first, second, status)) {
            deleteTransitions();
            return;
        }
    }
    fUpToDate = TRUE;
}

// ---- offsets ----

UDate RuleBasedTimeZone::getTransitionTime(const Transition& t, UBool local, int32_t nonExistingTimeOpt,
                                           int32_t duplicatedTimeOpt) const {
    UDate time = t.time;
    // The options matter only for local lookups; a UTC time is the same on both sides of the
    // change.
    if (local) {
        time += getLocalDelta(t.from->getRawOffset(), t.from->getDSTSavings(), t.to->getRawOffset(),
                              t.to->getDSTSavings(), nonExistingTimeOpt, duplicatedTimeOpt);
    }
    return time;
}

// Finds the final rule that started last at or before date. Each is asked with the other's
// offsets, which are in force up to its start. With starts in March and November, a July date
// compares March of that year with November of the year before, so the March rule wins.
const TimeZoneRule* RuleBasedTimeZone::findRuleInFinal(UDate date, UBool local, int32_t nonExistingTimeOpt,
                                                       int32_t duplicatedTimeOpt) const {
    const AnnualTimeZoneRule* r0 = finalRule(0);
    const AnnualTimeZoneRule* r1 = finalRule(1);
    UDate base = date;
    if (local) {
        // Subtracts the delta that getTransitionTime would add for a change from r1 to r0, which
        // turns local time into UTC.
        base -= getLocalDelta(r1->getRawOffset(), r1->getDSTSavings(), r0->getRawOffset(), r0->getDSTSavings(),
                              nonExistingTimeOpt, duplicatedTimeOpt);
    }
    UDate p0, p1;
    const UBool has0 = r0->getPreviousStart(base, r1->getRawOffset(), r1->getDSTSavings(), TRUE, p0);
    base = date;
    if (local) {
        base -= getLocalDelta(r0->getRawOffset(), r0->getDSTSavings(), r1->getRawOffset(), r1->getDSTSavings(),
                              nonExistingTimeOpt, duplicatedTimeOpt);
    }
    const UBool has1 = r1->getPreviousStart(base, r0->getRawOffset(), r0->getDSTSavings(), TRUE, p1);
    if (!has0 && !has1) return nullptr;
    if (!has1) return r0;
    if (!has0) return r1;
    return p0 > p1 ? static_cast<const TimeZoneRule*>(r0) : r1;
}

void RuleBasedTimeZone::getOffsetInternal(UDate date, UBool local, int32_t nonExistingTimeOpt,
                                          int32_t duplicatedTimeOpt, int32_t& rawOffset, int32_t& dstOffset,
                                          UErrorCode& status) const {
    // Cleared first, so the outputs are defined even when the call fails.
    rawOffset = dstOffset = 0;
    if (U_FAILURE(status)) return;
    if (!fUpToDate) {
        status = U_ERR_INVALID_STATE;
        return;
    }
    const TimeZoneRule* rule = nullptr;
    if (fTransitionCount == 0 ||
        date < getTransitionTime(fTransitions[0], local, nonExistingTimeOpt, duplicatedTimeOpt)) {
        rule = fInitialRule;
    } else {
        int32_t i = fTransitionCount - 1;
        // A date exactly at the last transition is not handled here; the search below gives it
        // that transition's new rule.
        if (date > getTransitionTime(fTransitions[i], local, nonExistingTimeOpt, duplicatedTimeOpt)) {
            rule = fFinalRules != nullptr ? findRuleInFinal(date, local, nonExistingTimeOpt, duplicatedTimeOpt)
                                          : fTransitions[i].to;
        } else if (!local) {
            // UTC transition times ascend: the latest at or before date, by binary search.
            int32_t lo = 0, hi = i;
            while (lo < hi) {
                // Rounding up keeps mid above lo, so lo = mid makes progress. With lo 3 and hi 4,
                // mid is 4; rounding down would give 3 and loop forever. The transition at lo is
                // at or before date throughout, since the first one passed the test above.
                const int32_t mid = hi - (hi - lo) / 2;
                if (fTransitions[mid].time <= date) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
            rule = fTransitions[lo].to;
        } else {
            // Local transition times need not ascend (changes closer together than their
            // offsets), so they are walked from the end.
            while (i >= 0 && date < getTransitionTime(fTransitions[i], local, nonExistingTimeOpt, duplicatedTimeOpt)) {
                --i;
            }
            // The walk stops at index 0 at the latest, because date was found not to lie before
            // the first transition.
            rule = fTransitions[i < 0 ? 0 : i].to;
        }
    }
    if (rule != nullptr) {
        rawOffset = rule->getRawOffset();
        dstOffset = rule->getDSTSavings();
    }
}

void RuleBasedTimeZone::getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                                  UErrorCode& status) const {
    // Skipped times take the offset before the change and repeated ones the offset after it. In
    // the examples of getLocalDelta both 02:30 in the gap and the repeated 01:30 give -5 h,
    // standard time.
    getOffsetInternal(date, local, kFormer, kLatter, rawOffset, dstOffset, status);
}

void RuleBasedTimeZone::getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                           int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const {
    getOffsetInternal(date, TRUE, nonExistingTimeOpt, duplicatedTimeOpt, rawOffset, dstOffset, status);
}

int32_t RuleBasedTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                     int32_t millis, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // The month is zero-based and is checked before Grego::monthLength is asked about it. The
    // overload called below ignores the length it receives.
    if (month < 0 || month > 11) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return getOffset(era, year, month, day, dayOfWeek, millis, Grego::monthLength(year, month), status);
}

int32_t RuleBasedTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t,
                                     int32_t millis, int32_t, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // Era 0 counts backwards, so year 1 of that era becomes 0 and year 5 becomes -4.
    if (era == 0) year = 1 - year;
    int32_t raw, dst;
    // Day number times kOneDay plus millis is local time in milliseconds. A skipped time takes
    // daylight time here, unlike in getOffset by date, so 02:30 in the gap gives -4 h; the
    // repeated 01:30 takes standard time, -5 h.
    getOffsetInternal(Grego::fieldsToDay(year, month, day) * kOneDay + millis, TRUE, kDaylight, kStandard, raw, dst,
                      status);
    return U_FAILURE(status) ? 0 : raw + dst;
}

// Does nothing: the offsets belong to the rules and cannot be changed through this call.
void RuleBasedTimeZone::setRawOffset(int32_t) {}

// Gives the raw offset in force now, so the answer can change with the clock. A zone that is not
// complete gives 0.
int32_t RuleBasedTimeZone::getRawOffset() const {
    UErrorCode status = U_OK;
    int32_t raw, dst;
    getOffset(uprv_getUTCtime(), FALSE, raw, dst, status);
    return U_SUCCESS(status) ? raw : 0;
}

// True if savings are in force now or the next change of offset brings them; savings that ended
// for good give false. On a zone that is not complete the answer is false, as the offset lookup
// fails before getNextTransition could build the list.
UBool RuleBasedTimeZone::useDaylightTime() const {
    UErrorCode status = U_OK;
    const UDate now = uprv_getUTCtime();
    int32_t raw, dst;
    getOffset(now, FALSE, raw, dst, status);
    if (U_FAILURE(status)) return FALSE;
    if (dst != 0) return TRUE;
    TimeZoneTransition tr;
    return getNextTransition(now, FALSE, tr) && tr.getTo() != nullptr && tr.getTo()->getDSTSavings() != 0;
}

UBool RuleBasedTimeZone::inDaylightTime(UDate date, UErrorCode& status) const {
    if (U_FAILURE(status)) return FALSE;
    int32_t raw, dst;
    getOffset(date, FALSE, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
}

// ---- transitions ----

UBool RuleBasedTimeZone::findNext(UDate base, UBool inclusive, UDate& time, const TimeZoneRule*& from,
                                  const TimeZoneRule*& to) const {
    // Transitions that change only the name are passed over: the loop moves base forward.
    for (;;) {
        if (fTransitionCount == 0) return FALSE;
        const Transition* candidate = &fTransitions[0];
        UBool isFinal = FALSE;
        // Storage for a transition computed from the final rules. candidate may point to it, so
        // its fields are copied out before the round ends.
        Transition finalCandidate;
        if (candidate->time > base || (inclusive && candidate->time == base)) {
            // the first one
        } else {
            const int32_t lastIndex = fTransitionCount - 1;
            const Transition& last = fTransitions[lastIndex];
            if (inclusive && last.time == base) {
                candidate = &last;
            } else if (last.time <= base) {
                // Beyond the list only the final rules can supply another transition.
                if (fFinalRules == nullptr) return FALSE;
                const AnnualTimeZoneRule* r0 = finalRule(0);
                const AnnualTimeZoneRule* r1 = finalRule(1);
                UDate s0, s1;
                // Each final rule starts while the other is in force, so the other supplies the
                // offsets and becomes the from side. If s0 is in March and s1 in the following
                // November, the result is s0, from r1 to r0.
                const UBool has0 = r0->getNextStart(base, r1->getRawOffset(), r1->getDSTSavings(), inclusive, s0);
                const UBool has1 = r1->getNextStart(base, r0->getRawOffset(), r0->getDSTSavings(), inclusive, s1);
                if (!has0 && !has1) return FALSE;
                if (!has1 || (has0 && s0 < s1)) {
                    finalCandidate = Transition{s0, const_cast<AnnualTimeZoneRule*>(r1),
                                                const_cast<AnnualTimeZoneRule*>(r0)};
                } else {
                    finalCandidate = Transition{s1, const_cast<AnnualTimeZoneRule*>(r0),
                                                const_cast<AnnualTimeZoneRule*>(r1)};
                }
                candidate = &finalCandidate;
                isFinal = TRUE;
            } else {
                // The earliest of T[1..last] after base (at base when inclusive); the times
                // ascend, so a binary search finds what a walk from the end would.
                int32_t lo = 1, hi = lastIndex;
                while (lo < hi) {
                    // The transition at hi qualifies from the outset, since the last one lies
                    // after base. Rounding down keeps mid below hi, so hi = mid makes progress.
                    const int32_t mid = lo + (hi - lo) / 2;
                    const UDate t = fTransitions[mid].time;
                    if (t > base || (inclusive && t == base)) {
                        hi = mid;
                    } else {
                        lo = mid + 1;
                    }
                }
                candidate = &fTransitions[lo];
            }
        }
        if (sameOffsets(candidate->from, candidate->to)) {
            // Both final rules have the same offsets in this case, so stepping through later years
            // would never reach a visible change.
            if (isFinal) return FALSE;
            base = candidate->time;
            // The skipped transition must not qualify again, or the loop would not end.
            inclusive = FALSE;
            continue;
        }
        time = candidate->time;
        from = candidate->from;
        to = candidate->to;
        return TRUE;
    }
}

UBool RuleBasedTimeZone::findPrev(UDate base, UBool inclusive, UDate& time, const TimeZoneRule*& from,
                                  const TimeZoneRule*& to) const {
    for (;;) {
        if (fTransitionCount == 0) return FALSE;
        const Transition* candidate = nullptr;
        Transition finalCandidate;
        UBool isFinal = FALSE;
        const Transition& first = fTransitions[0];
        if (inclusive && first.time == base) {
            candidate = &first;
        } else if (first.time >= base) {
            // The times ascend, so if the first transition is not before base, no other is.
            return FALSE;
        } else {
            const int32_t lastIndex = fTransitionCount - 1;
            const Transition& last = fTransitions[lastIndex];
            if (inclusive && last.time == base) {
                candidate = &last;
            } else if (last.time < base) {
                // The last listed transition is itself a start of a final rule, so the latest
                // start before base is that one or a later one.
                if (fFinalRules != nullptr) {
                    const AnnualTimeZoneRule* r0 = finalRule(0);
                    const AnnualTimeZoneRule* r1 = finalRule(1);
                    UDate p0, p1;
                    const UBool has0 =
                        r0->getPreviousStart(base, r1->getRawOffset(), r1->getDSTSavings(), inclusive, p0);
                    const UBool has1 =
                        r1->getPreviousStart(base, r0->getRawOffset(), r0->getDSTSavings(), inclusive, p1);
                    if (!has0 && !has1) return FALSE;
                    // Going back, the later of the two starts is the nearer one, so the comparison
                    // is the reverse of that in findNext.
                    if (!has1 || (has0 && p0 > p1)) {
                        finalCandidate = Transition{p0, const_cast<AnnualTimeZoneRule*>(r1),
                                                    const_cast<AnnualTimeZoneRule*>(r0)};
                    } else {
                        finalCandidate = Transition{p1, const_cast<AnnualTimeZoneRule*>(r0),
                                                    const_cast<AnnualTimeZoneRule*>(r1)};
                    }
                    candidate = &finalCandidate;
                    isFinal = TRUE;
                } else {
                    candidate = &last;
                }
            } else {
                // The latest of T[0..last-1] before base (at base when inclusive); T[0] is one.
                int32_t lo = 0, hi = lastIndex - 1;
                while (lo < hi) {
                    // The transition at lo qualifies throughout, so mid rounds up here to keep lo
                    // = mid from standing still.
                    const int32_t mid = hi - (hi - lo) / 2;
                    const UDate t = fTransitions[mid].time;
                    if (t < base || (inclusive && t == base)) {
                        lo = mid;
                    } else {
                        hi = mid - 1;
                    }
                }
                candidate = &fTransitions[lo];
            }
        }
        if (sameOffsets(candidate->from, candidate->to)) {
            if (isFinal) {
                // Both final rules then have the same offsets, so no yearly change is visible:
                // go straight to the listed transitions rather than back one year at a time.
                base = fTransitions[fTransitionCount - 1].time;
                // Inclusive, because the last listed transition has yet to be tested on this path.
                inclusive = TRUE;
            } else {
                base = candidate->time;
                inclusive = FALSE;
            }
            continue;
        }
        time = candidate->time;
        from = candidate->from;
        to = candidate->to;
        return TRUE;
    }
}

UBool RuleBasedTimeZone::getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    UErrorCode status = U_OK;
    // Builds the list on first use, so this const call can write to the object. There is no status
    // parameter, and a failure to build appears as no transition.
    const_cast<RuleBasedTimeZone*>(this)->complete(status);
    if (U_FAILURE(status)) return FALSE;
    UDate time;
    const TimeZoneRule *from, *to;
    if (!findNext(base, inclusive, time, from, to)) return FALSE;
    result.setTime(time);
    result.setFrom(*from);
    result.setTo(*to);
    return TRUE;
}

UBool RuleBasedTimeZone::getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    UErrorCode status = U_OK;
    // Completes the zone on demand as getNextTransition does, with the same result on failure.
    const_cast<RuleBasedTimeZone*>(this)->complete(status);
    if (U_FAILURE(status)) return FALSE;
    UDate time;
    const TimeZoneRule *from, *to;
    if (!findPrev(base, inclusive, time, from, to)) return FALSE;
    result.setTime(time);
    result.setFrom(*from);
    result.setTo(*to);
    return TRUE;
}

int32_t RuleBasedTimeZone::countTransitionRules(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // The initial rule is not counted. The sum is the array size that lets getTimeZoneRules
    // deliver both lists in full.
    return (fHistoricRules == nullptr ? 0 : fHistoricRules->size()) +
           (fFinalRules == nullptr ? 0 : fFinalRules->size());
}

// On entry trscount is the capacity of trsrules, on return the number written. With capacity 3 and
// two rules in each list, both historic rules and the first final one are stored. The pointers
// still belong to this zone, so they must not be deleted or used after its rules are gone.
void RuleBasedTimeZone::getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                         int32_t& trscount, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    initial = fInitialRule;
    int32_t written = 0;
    const UVector* lists[2] = {fHistoricRules, fFinalRules};
    for (const UVector* list : lists) {
        for (int32_t i = 0; list != nullptr && i < list->size() && written < trscount; ++i) {
            trsrules[written++] = static_cast<const TimeZoneRule*>(list->elementAt(i));
        }
    }
    trscount = written;
}

ORV_NAMESPACE_END
