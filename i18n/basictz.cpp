// BasicTimeZone: the operations every zone gets from its transitions; see basictz.h.
#include "basictz.h"

#include "gregoimp.h"

ORV_NAMESPACE_BEGIN

namespace {

const double kMillisPerYear = 31536000000.0;  // 365 days

UBool isDaylightChange(const TimeZoneTransition& tr) {
    return (tr.getFrom()->getDSTSavings() == 0) != (tr.getTo()->getDSTSavings() == 0);
}

/** The WALL_TIME day-of-week rule of the local fields of an instant. */
DateTimeRule* wallRuleAt(UDate local, int32_t& year) {
    int32_t month, dom, dow, doy, mid;
    Grego::timeToFields(local, year, month, dom, dow, doy, mid);
    return new DateTimeRule(month, Grego::dayOfWeekInMonth(year, month, dom), dow, mid, DateTimeRule::WALL_TIME);
}

}  // namespace

BasicTimeZone::BasicTimeZone() {}

BasicTimeZone::BasicTimeZone(const UnicodeString& id) : TimeZone(id) {}

BasicTimeZone::BasicTimeZone(const BasicTimeZone& source) : TimeZone(source) {}

BasicTimeZone::~BasicTimeZone() {}

void BasicTimeZone::getOffsetFromLocal(UDate, int32_t, int32_t, int32_t&, int32_t&, UErrorCode& status) const {
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
}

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
        if (raw1 + dst1 != raw2 + dst2 || (dst1 != 0) != (dst2 != 0)) return FALSE;
    } else if (raw1 != raw2 || dst1 != dst2) {
        return FALSE;
    }
    UDate time = start;
    TimeZoneTransition tr1, tr2;
    for (;;) {
        UBool avail1 = getNextTransition(time, FALSE, tr1);
        UBool avail2 = tz.getNextTransition(time, FALSE, tr2);
        if (ignoreDstAmount) {
            // Skip transitions that only move the saving within daylight time.
            while (avail1 && tr1.getTime() <= end &&
                   tr1.getFrom()->getRawOffset() + tr1.getFrom()->getDSTSavings() ==
                       tr1.getTo()->getRawOffset() + tr1.getTo()->getDSTSavings() &&
                   tr1.getFrom()->getDSTSavings() != 0 && tr1.getTo()->getDSTSavings() != 0) {
                avail1 = getNextTransition(tr1.getTime(), FALSE, tr1);
            }
            while (avail2 && tr2.getTime() <= end &&
                   tr2.getFrom()->getRawOffset() + tr2.getFrom()->getDSTSavings() ==
                       tr2.getTo()->getRawOffset() + tr2.getTo()->getDSTSavings() &&
                   tr2.getFrom()->getDSTSavings() != 0 && tr2.getTo()->getDSTSavings() != 0) {
                avail2 = tz.getNextTransition(tr2.getTime(), FALSE, tr2);
            }
        }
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
        time = tr1.getTime();
    }
}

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
    if (getNextTransition(date, FALSE, tr)) {
        tr.getFrom()->getName(initialName);
        initialRaw = tr.getFrom()->getRawOffset();
        initialDst = tr.getFrom()->getDSTSavings();
        // A daylight change within a year: try to describe the pattern as two annual rules.
        if (isDaylightChange(tr) && tr.getTime() < date + kMillisPerYear) {
            int32_t year;
            UnicodeString name;
            DateTimeRule* rule = wallRuleAt(tr.getTime() + initialRaw + initialDst, year);
            tr.getTo()->getName(name);
            annualRules[0] = new AnnualTimeZoneRule(name, initialRaw, tr.getTo()->getDSTSavings(), rule, year,
                                                    AnnualTimeZoneRule::MAX_YEAR);
            if (annualRules[0] == nullptr) {
                delete rule;
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            if (tr.getTo()->getRawOffset() == initialRaw) {
                // The change back, within the following year.
                TimeZoneTransition tr2;
                if (getNextTransition(tr.getTime(), FALSE, tr2) && isDaylightChange(tr2) &&
                    tr2.getTime() < tr.getTime() + kMillisPerYear) {
                    int32_t year2;
                    DateTimeRule* rule2 = wallRuleAt(
                        tr2.getTime() + tr2.getFrom()->getRawOffset() + tr2.getFrom()->getDSTSavings(), year2);
                    tr2.getTo()->getName(name);
                    annualRules[1] = new AnnualTimeZoneRule(name, tr2.getTo()->getRawOffset(),
                                                            tr2.getTo()->getDSTSavings(), rule2, year2 - 1,
                                                            AnnualTimeZoneRule::MAX_YEAR);
                    if (annualRules[1] == nullptr) {
                        delete rule2;
                        delete annualRules[0];
                        status = U_ERR_MEMORY_ALLOCATION;
                        return;
                    }
                    UDate d;
                    if (!(annualRules[1]->getPreviousStart(date, tr2.getFrom()->getRawOffset(),
                                                           tr2.getFrom()->getDSTSavings(), TRUE, d) &&
                          d <= date && initialRaw == tr2.getTo()->getRawOffset() &&
                          initialDst == tr2.getTo()->getDSTSavings())) {
                        delete annualRules[1];
                        annualRules[1] = nullptr;
                    }
                }
            }
            if (annualRules[1] == nullptr) {
                // The change before date, seen as the other half of the pattern.
                TimeZoneTransition tr3;
                if (getPreviousTransition(date, TRUE, tr3) && isDaylightChange(tr3)) {
                    int32_t year3;
                    DateTimeRule* rule3 = wallRuleAt(
                        tr3.getTime() + tr3.getFrom()->getRawOffset() + tr3.getFrom()->getDSTSavings(), year3);
                    tr3.getTo()->getName(name);
                    annualRules[1] = new AnnualTimeZoneRule(name, initialRaw, initialDst, rule3,
                                                            annualRules[0]->getStartYear() - 1,
                                                            AnnualTimeZoneRule::MAX_YEAR);
                    if (annualRules[1] == nullptr) {
                        delete rule3;
                        delete annualRules[0];
                        status = U_ERR_MEMORY_ALLOCATION;
                        return;
                    }
                    UDate d;
                    if (!(annualRules[1]->getNextStart(date, tr3.getFrom()->getRawOffset(),
                                                       tr3.getFrom()->getDSTSavings(), FALSE, d) &&
                          d > tr.getTime())) {
                        delete annualRules[1];
                        annualRules[1] = nullptr;
                    }
                }
            }
            if (annualRules[1] == nullptr) {
                delete annualRules[0];
                annualRules[0] = nullptr;
            } else {
                annualRules[0]->getName(initialName);
                initialRaw = annualRules[0]->getRawOffset();
                initialDst = annualRules[0]->getDSTSavings();
            }
        }
    } else {
        if (getPreviousTransition(date, TRUE, tr)) {
            tr.getTo()->getName(initialName);
            initialRaw = tr.getTo()->getRawOffset();
            initialDst = tr.getTo()->getDSTSavings();
        } else {
            getOffset(date, FALSE, initialRaw, initialDst, status);
            if (U_FAILURE(status)) return;
        }
    }
    initial = new InitialTimeZoneRule(initialName, initialRaw, initialDst);
    if (initial == nullptr) {
        delete annualRules[0];
        delete annualRules[1];
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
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

ORV_NAMESPACE_END
