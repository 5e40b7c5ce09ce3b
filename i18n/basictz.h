// BasicTimeZone: a zone that can list its history as rules and transitions (tzrule.h,
// tztrans.h), and answer offsets for local times with explicit choices for skipped and
// repeated wall times.
#ifndef BASICTZ_H
#define BASICTZ_H

#include "timezone.h"
#include "tztrans.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class UVector;

class ORV_I18N_API BasicTimeZone : public TimeZone {
public:
    /** Options for local times: the low two bits choose standard/daylight, the next two former/latter. */
    enum {
        kStandard = 0x01,
        kDaylight = 0x03,
        kFormer = 0x04,
        kLatter = 0x0C,
        kStdDstMask = 0x03,
        kFormerLatterMask = 0x0C
    };
    static constexpr int32_t LOCAL_STD = kStandard;
    static constexpr int32_t LOCAL_DST = kDaylight;
    static constexpr int32_t LOCAL_FORMER = kFormer;
    static constexpr int32_t LOCAL_LATTER = kLatter;

    virtual ~BasicTimeZone() override;
    virtual BasicTimeZone* clone() const override = 0;

    /** The first transition after base (at base too when inclusive); false when none. */
    virtual UBool getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const = 0;
    virtual UBool getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const = 0;
    /**
     * True when both zones make the same transitions (and offsets) between start and end;
     * with ignoreDstAmount only the totals and whether daylight time holds must agree.
     */
    virtual UBool hasEquivalentTransitions(const BasicTimeZone& tz, UDate start, UDate end, UBool ignoreDstAmount,
                                           UErrorCode& ec) const;
    virtual int32_t countTransitionRules(UErrorCode& status) const = 0;
    /** The initial rule and up to trscount rules (trscount becomes the number written). */
    virtual void getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                  int32_t& trscount, UErrorCode& status) const = 0;
    /**
     * The rules in force around date as an initial rule and, when daylight time follows a
     * yearly pattern there, a standard and a daylight annual rule. The caller owns them.
     */
    virtual void getSimpleRulesNear(UDate date, InitialTimeZoneRule*& initial, AnnualTimeZoneRule*& std,
                                    AnnualTimeZoneRule*& dst, UErrorCode& status) const;
    /**
     * The rules in force from start on: an initial rule with the offsets at start, and copies of
     * the rules that still take effect after it (time-array rules cut to their later times,
     * annual rules starting in the year of their first transition after start). The caller owns
     * both results (the vector deletes its rules); on failure both are null.
     */
    void getTimeZoneRulesAfter(UDate start, InitialTimeZoneRule*& initial, UVector*& transitionRules,
                               UErrorCode& status) const;
    /** Offsets of a local time with the given choices; U_ERR_UNSUPPORTED unless overridden. */
    virtual void getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                    int32_t& rawOffset, int32_t& dstOffset, UErrorCode& status) const;

protected:
    /**
     * An instant after which a walk over the zone's transitions from `from` meets nothing new:
     * two years past the latest of from, the last start of its bounded rules and the first start
     * of its open ones. Walks that
     * wait for both open rules stop there, so that a zone whose open rules are of one kind, or
     * hidden behind equal rules, cannot keep them walking through the years.
     */
    static UDate getTransitionHorizon(const BasicTimeZone& zone, UDate from, UErrorCode& status);

    BasicTimeZone();
    explicit BasicTimeZone(const UnicodeString& id);
    BasicTimeZone(const BasicTimeZone& source);
    BasicTimeZone& operator=(const BasicTimeZone&) = default;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
