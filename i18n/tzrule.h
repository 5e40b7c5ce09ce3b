// Zone rules: which offsets hold (a name, a raw offset, a daylight saving) and when they take
// effect -- never by themselves (InitialTimeZoneRule), once a year by a DateTimeRule
// (AnnualTimeZoneRule), or at listed instants (TimeArrayTimeZoneRule). The start queries turn
// wall and standard times into UTC with the offsets in force just before the rule starts
// (prevRawOffset, prevDSTSavings). Rules are values: they change only through assignment.
#ifndef TZRULE_H
#define TZRULE_H

#include "dtrule.h"
#include "unistr.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_I18N_API TimeZoneRule : public UObject {
public:
    virtual ~TimeZoneRule() override;
    virtual TimeZoneRule* clone() const = 0;
    /** Same class, name and offsets. */
    virtual UBool operator==(const TimeZoneRule& that) const;
    virtual UBool operator!=(const TimeZoneRule& that) const;
    /** Same class and offsets; the name is ignored. */
    virtual UBool isEquivalentTo(const TimeZoneRule& that) const;
    virtual UBool getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const = 0;
    virtual UBool getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const = 0;
    virtual UBool getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                               UDate& result) const = 0;
    virtual UBool getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                                   UDate& result) const = 0;

    UnicodeString& getName(UnicodeString& name) const;
    int32_t getRawOffset() const { return fRawOffset; }
    int32_t getDSTSavings() const { return fDSTSavings; }

protected:
    TimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings);
    TimeZoneRule(const TimeZoneRule& source);
    TimeZoneRule& operator=(const TimeZoneRule& right);

private:
    UnicodeString fName;
    int32_t fRawOffset;
    int32_t fDSTSavings;
};

/** The rule in force before any transition; it has no start. */
class ORV_I18N_API InitialTimeZoneRule : public TimeZoneRule {
public:
    InitialTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings);
    InitialTimeZoneRule(const InitialTimeZoneRule& source);
    virtual ~InitialTimeZoneRule() override;
    virtual InitialTimeZoneRule* clone() const override;
    InitialTimeZoneRule& operator=(const InitialTimeZoneRule& right);
    virtual UBool operator==(const TimeZoneRule& that) const override;
    virtual UBool operator!=(const TimeZoneRule& that) const override;
    virtual UBool isEquivalentTo(const TimeZoneRule& that) const override;
    virtual UBool getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                               UDate& result) const override;
    virtual UBool getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                                   UDate& result) const override;
    ORV_DECLARE_RTTI
};

/** A rule that takes effect once a year, in Gregorian years startYear..endYear. */
class ORV_I18N_API AnnualTimeZoneRule : public TimeZoneRule {
public:
    /** endYear MAX_YEAR: the rule has no end. */
    static const int32_t MAX_YEAR;

    /** Copies dateTimeRule. */
    AnnualTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings,
                       const DateTimeRule& dateTimeRule, int32_t startYear, int32_t endYear);
    /** Adopts dateTimeRule. */
    AnnualTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings, DateTimeRule* dateTimeRule,
                       int32_t startYear, int32_t endYear);
    AnnualTimeZoneRule(const AnnualTimeZoneRule& source);
    virtual ~AnnualTimeZoneRule() override;
    virtual AnnualTimeZoneRule* clone() const override;
    AnnualTimeZoneRule& operator=(const AnnualTimeZoneRule& right);
    /** Same class, date rule and years; names and offsets are not compared. */
    virtual UBool operator==(const TimeZoneRule& that) const override;
    virtual UBool operator!=(const TimeZoneRule& that) const override;
    virtual UBool isEquivalentTo(const TimeZoneRule& that) const override;
    virtual UBool getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                               UDate& result) const override;
    virtual UBool getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                                   UDate& result) const override;

    const DateTimeRule* getRule() const { return fDateTimeRule; }
    int32_t getStartYear() const { return fStartYear; }
    int32_t getEndYear() const { return fEndYear; }
    /** The start in one year; false outside startYear..endYear. Pure day arithmetic. */
    UBool getStartInYear(int32_t year, int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const;

    ORV_DECLARE_RTTI

private:
    DateTimeRule* fDateTimeRule;
    int32_t fStartYear;
    int32_t fEndYear;
};

/** A rule that takes effect at each of a sorted list of instants. */
class ORV_I18N_API TimeArrayTimeZoneRule : public TimeZoneRule {
public:
    /** Copies and sorts the times; on allocation failure the rule holds none. */
    TimeArrayTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings, const UDate* startTimes,
                          int32_t numStartTimes, DateTimeRule::TimeRuleType timeRuleType);
    TimeArrayTimeZoneRule(const TimeArrayTimeZoneRule& source);
    virtual ~TimeArrayTimeZoneRule() override;
    virtual TimeArrayTimeZoneRule* clone() const override;
    TimeArrayTimeZoneRule& operator=(const TimeArrayTimeZoneRule& right);
    virtual UBool operator==(const TimeZoneRule& that) const override;
    virtual UBool operator!=(const TimeZoneRule& that) const override;
    virtual UBool isEquivalentTo(const TimeZoneRule& that) const override;
    virtual UBool getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const override;
    virtual UBool getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                               UDate& result) const override;
    virtual UBool getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                                   UDate& result) const override;

    DateTimeRule::TimeRuleType getTimeType() const { return fTimeRuleType; }
    int32_t countStartTimes() const { return fNumStartTimes; }
    /** The stored number (not converted to UTC); false outside 0..count-1. */
    UBool getStartTimeAt(int32_t index, UDate& result) const;

    ORV_DECLARE_RTTI

private:
    enum { TIMEARRAY_STACK_BUFFER_SIZE = 32 };
    UBool initStartTimes(const UDate source[], int32_t size);
    UDate getUTC(UDate time, int32_t raw, int32_t dst) const;
    UBool sameTimes(const TimeArrayTimeZoneRule& that) const;

    DateTimeRule::TimeRuleType fTimeRuleType;
    int32_t fNumStartTimes;
    UDate* fStartTimes;
    UDate fLocalStartTimes[TIMEARRAY_STACK_BUFFER_SIZE];
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
