// RuleBasedTimeZone: a zone assembled from rule objects (tzrule.h) -- one initial rule, any
// number of historic rules and optionally a pair of never-ending annual rules for all future
// years.
//
// complete() turns the rules into one sorted list of transitions, once; offset and transition
// queries then search that list (by binary search: the times ascend; local times, which need
// not, are walked from the end), and instants after its last entry are answered from the two
// final rules directly, so the list never grows with the queried year. Offset queries do not complete
// the zone (before complete() they fail with U_ERR_INVALID_STATE); transition queries complete it
// on demand, which is why a zone shared between threads must be completed first.
#ifndef RBTZ_H
#define RBTZ_H

#include "basictz.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UVector;

class ORV_I18N_API RuleBasedTimeZone : public BasicTimeZone {
public:
    /** Adopts initialRule (a null rule makes complete() fail with U_ERR_ILLEGAL_ARGUMENT). */
    RuleBasedTimeZone(const UnicodeString& id, InitialTimeZoneRule* initialRule);
    /** Clones every rule; completes the copy when the source was complete. */
    RuleBasedTimeZone(const RuleBasedTimeZone& source);
    virtual ~RuleBasedTimeZone() override;
    /** Copies the ID and the rules; the copy is not complete. Equal zones: nothing changes. */
    RuleBasedTimeZone& operator=(const RuleBasedTimeZone& right);
    /** Same class, ID, initial rule and rule lists. */
    virtual UBool operator==(const TimeZone& that) const override;
    virtual UBool operator!=(const TimeZone& that) const;

    /**
     * Adopts rule (deleted on failure). An annual rule without end year joins the final rules
     * (at most two: a third is U_ERR_INVALID_STATE); any other rule joins the historic ones.
     */
    void addTransitionRule(TimeZoneRule* rule, UErrorCode& status);
    /** Builds the transitions; nothing to do when already complete. */
    void complete(UErrorCode& status);

    virtual RuleBasedTimeZone* clone() const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, UErrorCode& status) const override;
    virtual int32_t getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                              int32_t millis, int32_t monthLength, UErrorCode& status) const override;
    virtual void getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                           UErrorCode& status) const override;
    /** Does nothing: the rules fix the offsets. */
    virtual void setRawOffset(int32_t offsetMillis) override;
    virtual int32_t getRawOffset() const override;
    virtual UBool useDaylightTime() const override;
    virtual UBool inDaylightTime(UDate date, UErrorCode& status) const override;
    /** Same class, initial rule and rule lists; the ID is not compared. */
    virtual UBool hasSameRules(const TimeZone& other) const override;
    virtual UBool getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual UBool getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const override;
    virtual int32_t countTransitionRules(UErrorCode& status) const override;
    /** The historic rules in order, then the final ones; the pointers stay owned by the zone. */
    virtual void getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                  int32_t& trscount, UErrorCode& status) const override;
    virtual void getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                    int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const override;

    ORV_DECLARE_RTTI

private:
    struct Transition {
        UDate time;
        TimeZoneRule* from;  // rules of this zone, not owned
        TimeZoneRule* to;
    };

    void deleteRules();
    void deleteTransitions();
    UBool copyRulesFrom(const RuleBasedTimeZone& source);
    UBool appendTransition(UDate time, TimeZoneRule* from, TimeZoneRule* to, UErrorCode& status);
    void getOffsetInternal(UDate date, UBool local, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                           int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const;
    const TimeZoneRule* findRuleInFinal(UDate date, UBool local, int32_t nonExistingTimeOpt,
                                        int32_t duplicatedTimeOpt) const;
    UBool findNext(UDate base, UBool inclusive, UDate& time, const TimeZoneRule*& from,
                   const TimeZoneRule*& to) const;
    UBool findPrev(UDate base, UBool inclusive, UDate& time, const TimeZoneRule*& from,
                   const TimeZoneRule*& to) const;
    UDate getTransitionTime(const Transition& t, UBool local, int32_t nonExistingTimeOpt,
                            int32_t duplicatedTimeOpt) const;
    const AnnualTimeZoneRule* finalRule(int32_t index) const;

    InitialTimeZoneRule* fInitialRule;
    UVector* fHistoricRules;  // TimeZoneRule*, owned
    UVector* fFinalRules;     // AnnualTimeZoneRule* without end year, owned
    Transition* fTransitions;
    int32_t fTransitionCount;
    int32_t fTransitionCapacity;
    UBool fUpToDate;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
