// Zone rules; see tzrule.h.
#include "tzrule.h"

#include <algorithm>
#include <string.h>

#include "gregoimp.h"

// Works out when the rules of a time zone take effect, as UTC times in milliseconds. An initial
// rule has no start, an annual rule computes one for a given year from its date rule, and a time
// array rule searches a sorted list. Starts may be written in local time, so the queries take the
// raw offset and saving in force before the change, which the caller has to supply. When a query
// returns false, result is left as it was.
ORV_NAMESPACE_BEGIN

// ---- TimeZoneRule ----

TimeZoneRule::TimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings)
    : fName(name), fRawOffset(rawOffset), fDSTSavings(dstSavings) {}

TimeZoneRule::TimeZoneRule(const TimeZoneRule& source)
    : UObject(source), fName(source.fName), fRawOffset(source.fRawOffset), fDSTSavings(source.fDSTSavings) {}

TimeZoneRule::~TimeZoneRule() {}

TimeZoneRule& TimeZoneRule::operator=(const TimeZoneRule& right) {
    if (this != &right) {
        fName = right.fName;
        fRawOffset = right.fRawOffset;
        fDSTSavings = right.fDSTSavings;
    }
    return *this;
}

// The class is compared first, so an initial rule never equals an annual one with the same name
// and offsets. Derived classes make the same check before they cast that.
UBool TimeZoneRule::operator==(const TimeZoneRule& that) const {
    return this == &that || (getDynamicClassID() == that.getDynamicClassID() && fName == that.fName &&
                             fRawOffset == that.fRawOffset && fDSTSavings == that.fDSTSavings);
}

UBool TimeZoneRule::operator!=(const TimeZoneRule& that) const { return !operator==(that); }

// Like operator== but without the name: rules with the same effect are equivalent whatever they
// are called.
UBool TimeZoneRule::isEquivalentTo(const TimeZoneRule& other) const {
    return this == &other || (getDynamicClassID() == other.getDynamicClassID() &&
                              fRawOffset == other.fRawOffset && fDSTSavings == other.fDSTSavings);
}

UnicodeString& TimeZoneRule::getName(UnicodeString& name) const {
    name = fName;
    return name;
}

// ---- InitialTimeZoneRule ----

ORV_DEFINE_RTTI(InitialTimeZoneRule)

InitialTimeZoneRule::InitialTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings)
    : TimeZoneRule(name, rawOffset, dstSavings) {}

InitialTimeZoneRule::InitialTimeZoneRule(const InitialTimeZoneRule& source) : TimeZoneRule(source) {}

InitialTimeZoneRule::~InitialTimeZoneRule() {}

InitialTimeZoneRule* InitialTimeZoneRule::clone() const { return new InitialTimeZoneRule(*this); }

InitialTimeZoneRule& InitialTimeZoneRule::operator=(const InitialTimeZoneRule& right) {
    TimeZoneRule::operator=(right);
    return *this;
}

UBool InitialTimeZoneRule::operator==(const TimeZoneRule& that) const { return TimeZoneRule::operator==(that); }

UBool InitialTimeZoneRule::operator!=(const TimeZoneRule& that) const { return !operator==(that); }

UBool InitialTimeZoneRule::isEquivalentTo(const TimeZoneRule& other) const {
    return TimeZoneRule::isEquivalentTo(other);
}

// There is no start time to report, so all four queries return false. Callers must take that as an
// ordinary answer and not as an error.
UBool InitialTimeZoneRule::getFirstStart(int32_t, int32_t, UDate&) const { return FALSE; }
UBool InitialTimeZoneRule::getFinalStart(int32_t, int32_t, UDate&) const { return FALSE; }
UBool InitialTimeZoneRule::getNextStart(UDate, int32_t, int32_t, UBool, UDate&) const { return FALSE; }
UBool InitialTimeZoneRule::getPreviousStart(UDate, int32_t, int32_t, UBool, UDate&) const { return FALSE; }

// ---- AnnualTimeZoneRule ----

ORV_DEFINE_RTTI(AnnualTimeZoneRule)

const int32_t AnnualTimeZoneRule::MAX_YEAR = 0x7FFFFFFF;

AnnualTimeZoneRule::AnnualTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings,
                                       const DateTimeRule& dateTimeRule, int32_t startYear, int32_t endYear)
    : TimeZoneRule(name, rawOffset, dstSavings), fDateTimeRule(new DateTimeRule(dateTimeRule)),
      fStartYear(startYear), fEndYear(endYear) {}

// Adopts the pointer: the destructor deletes it, so it must come from new and must not be given to
// a second rule. With null, getStartInYear returns false for each year.
AnnualTimeZoneRule::AnnualTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings,
                                       DateTimeRule* dateTimeRule, int32_t startYear, int32_t endYear)
    : TimeZoneRule(name, rawOffset, dstSavings), fDateTimeRule(dateTimeRule), fStartYear(startYear),
      fEndYear(endYear) {}

// Clones the date rule because each object deletes its own; a shared pointer would be freed twice.
AnnualTimeZoneRule::AnnualTimeZoneRule(const AnnualTimeZoneRule& source)
    : TimeZoneRule(source),
      fDateTimeRule(source.fDateTimeRule != nullptr ? source.fDateTimeRule->clone() : nullptr),
      fStartYear(source.fStartYear), fEndYear(source.fEndYear) {}

AnnualTimeZoneRule::~AnnualTimeZoneRule() { delete fDateTimeRule; }

AnnualTimeZoneRule* AnnualTimeZoneRule::clone() const { return new AnnualTimeZoneRule(*this); }

AnnualTimeZoneRule& AnnualTimeZoneRule::operator=(const AnnualTimeZoneRule& right) {
    // The self check is needed, since the old date rule is deleted before the one on the right is
    // cloned.
    if (this != &right) {
        TimeZoneRule::operator=(right);
        delete fDateTimeRule;
        fDateTimeRule = right.fDateTimeRule != nullptr ? right.fDateTimeRule->clone() : nullptr;
        fStartYear = right.fStartYear;
        fEndYear = right.fEndYear;
    }
    return *this;
}

// Two missing date rules match, a missing one and a present one do not, and null is not
// dereferenced.
static UBool sameDateRules(const DateTimeRule* a, const DateTimeRule* b) {
    if (a == nullptr || b == nullptr) return a == b;
    return *a == *b;
}

UBool AnnualTimeZoneRule::operator==(const TimeZoneRule& that) const {
    if (this == &that) return TRUE;
    if (getDynamicClassID() != that.getDynamicClassID()) return FALSE;
    const AnnualTimeZoneRule& atzr = static_cast<const AnnualTimeZoneRule&>(that);
    return sameDateRules(fDateTimeRule, atzr.fDateTimeRule) && fStartYear == atzr.fStartYear &&
           fEndYear == atzr.fEndYear;
}

UBool AnnualTimeZoneRule::operator!=(const TimeZoneRule& that) const { return !operator==(that); }

UBool AnnualTimeZoneRule::isEquivalentTo(const TimeZoneRule& other) const {
    if (this == &other) return TRUE;
    if (getDynamicClassID() != other.getDynamicClassID() || !TimeZoneRule::isEquivalentTo(other)) return FALSE;
    const AnnualTimeZoneRule& that = static_cast<const AnnualTimeZoneRule&>(other);
    return sameDateRules(fDateTimeRule, that.fDateTimeRule) && fStartYear == that.fStartYear &&
           fEndYear == that.fEndYear;
}

// Finds the day by the kind of date rule, adds the time of day, then turns local time into UTC.
// The day is a running day count, so adding delta may carry it into a neighbouring month or year.
// Both year bounds are inclusive.
UBool AnnualTimeZoneRule::getStartInYear(int32_t year, int32_t prevRawOffset, int32_t prevDSTSavings,
                                         UDate& result) const {
    if (year < fStartYear || year > fEndYear || fDateTimeRule == nullptr) return FALSE;
    const DateTimeRule& rule = *fDateTimeRule;
    const int32_t month = rule.getRuleMonth();
    if (month < 0 || month > 11) return FALSE;
    double day;
    int32_t delta;
    switch (rule.getDateRuleType()) {
        case DateTimeRule::DOM: {
            // A day beyond the month (February 29 in a common year) acts on its last day, as
            // the simple zones' rules do, so that transitions and offsets agree.
            int32_t dom = rule.getRuleDayOfMonth();
            if (dom > Grego::monthLength(year, month)) dom = Grego::monthLength(year, month);
            day = Grego::fieldsToDay(year, month, dom);
            break;
        }
        case DateTimeRule::DOW:
            // Counts from the front: day 1, plus the full weeks, then forward to the weekday. For
            // the second Sunday in March 2007 that is March 8, a Thursday; delta goes from -4 to 3
            // and gives March 11.
            if (rule.getRuleWeekInMonth() > 0) {
                day = Grego::fieldsToDay(year, month, 1) + 7.0 * (rule.getRuleWeekInMonth() - 1);
                delta = rule.getRuleDayOfWeek() - Grego::dayOfWeek(day);
                if (delta < 0) delta += 7;
            } else {
                // Counts from the end, with -1 for the last week. For the last Sunday in October
                // 2007 the search starts at the 31st, a Wednesday, and a delta of -3 gives October
                // 28. Week -2 starts seven days earlier.
                day = Grego::fieldsToDay(year, month, Grego::monthLength(year, month)) +
                      7.0 * (rule.getRuleWeekInMonth() + 1);
                delta = rule.getRuleDayOfWeek() - Grego::dayOfWeek(day);
                if (delta > 0) delta -= 7;
            }
            day += delta;
            break;
        case DateTimeRule::DOW_GEQ_DOM:
            // The weekday on or after the given day, zero to six days on: Sunday on or after March
            // 8, 2007 gives March 11.
            day = Grego::fieldsToDay(year, month, rule.getRuleDayOfMonth());
            delta = rule.getRuleDayOfWeek() - Grego::dayOfWeek(day);
            if (delta < 0) delta += 7;
            day += delta;
            break;
        case DateTimeRule::DOW_LEQ_DOM:
        default: {
            int32_t dom = rule.getRuleDayOfMonth();
            // In a common year this keeps the search for a weekday on or before February 29 from
            // starting outside February.
            if (month == 1 && dom == 29 && !Grego::isLeapYear(year)) dom = 28;
            day = Grego::fieldsToDay(year, month, dom);
            delta = rule.getRuleDayOfWeek() - Grego::dayOfWeek(day);
            if (delta > 0) delta -= 7;
            day += delta;
            break;
        }
    }
    // Wall time loses both offsets, standard time just the raw one, UTC time neither. A change at
    // 2:00 wall time with a previous raw offset of -5 hours and no saving gives 7:00 UTC. The
    // previous offsets count because clocks still show them when the change comes.
    result = day * kOneDay + rule.getRuleMillisInDay();
    if (rule.getTimeRuleType() != DateTimeRule::UTC_TIME) result -= prevRawOffset;
    if (rule.getTimeRuleType() == DateTimeRule::WALL_TIME) result -= prevDSTSavings;
    return TRUE;
}

UBool AnnualTimeZoneRule::getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const {
    return getStartInYear(fStartYear, prevRawOffset, prevDSTSavings, result);
}

UBool AnnualTimeZoneRule::getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const {
    if (fEndYear == MAX_YEAR) return FALSE;
    return getStartInYear(fEndYear, prevRawOffset, prevDSTSavings, result);
}

// A year's start can fall in a neighbouring year (the Sunday on or after December 29 may be in
// January; a rule near January 1 read in UTC may fall in December), so the queries look at the
// years around the base and take the nearest start on the asked side. Such a start lands in
// January or December, so the extra years are looked at only for a base in those months.

UBool AnnualTimeZoneRule::getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings, UBool inclusive,
                                       UDate& result) const {
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(base, year, month, dom, dow, doy, mid);
    // If base is two or more years before fStartYear, the first start lies after it even when it
    // slips into the December before. The 64-bit sum cannot overflow.
    if ((int64_t)year + 1 < fStartYear) return getFirstStart(prevRawOffset, prevDSTSavings, result);
    // Years are tried upwards and the first match wins. A base in June 2020 tries 2020 and 2021,
    // one in January 2020 tries 2019 to 2021, one in December 2020 tries 2020 to 2022, each cut to
    // the rule's range.
    const int64_t from = month == 0 ? (int64_t)year - 1 : year;
    const int64_t first = from < fStartYear ? fStartYear : from;
    const int64_t last = month == 11 ? (int64_t)year + 2 : (int64_t)year + 1;
    // y has 64 bits because fEndYear may be MAX_YEAR, the largest int32_t, and a 32-bit counter
    // would overflow when stepped past it.
    for (int64_t y = first; y <= last && y <= fEndYear; ++y) {
        UDate tmp;
        if (getStartInYear((int32_t)y, prevRawOffset, prevDSTSavings, tmp) && (tmp > base || (inclusive && tmp == base))) {
            result = tmp;
            return TRUE;
        }
    }
    return FALSE;
}

UBool AnnualTimeZoneRule::getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                           UBool inclusive, UDate& result) const {
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(base, year, month, dom, dow, doy, mid);
    // From the second year after fEndYear, even a final start that slipped into January lies
    // before base. fEndYear cannot be MAX_YEAR here, so getFinalStart does not refuse on that
    // account.
    if ((int64_t)year - 1 > fEndYear) return getFinalStart(prevRawOffset, prevDSTSavings, result);
    // The mirror image of getNextStart: years run downwards, so the first match is the latest
    // start. June 2020 tries 2020 and 2019, January 2020 goes down to 2018, and December 2020
    // begins at 2021.
    const int64_t from = month == 11 ? (int64_t)year + 1 : year;
    const int64_t last = from > fEndYear ? fEndYear : from;
    const int64_t first = month == 0 ? (int64_t)year - 2 : (int64_t)year - 1;
    for (int64_t y = last; y >= first && y >= fStartYear; --y) {
        UDate tmp;
        if (getStartInYear((int32_t)y, prevRawOffset, prevDSTSavings, tmp) && (tmp < base || (inclusive && tmp == base))) {
            result = tmp;
            return TRUE;
        }
    }
    return FALSE;
}

// ---- TimeArrayTimeZoneRule ----

ORV_DEFINE_RTTI(TimeArrayTimeZoneRule)

TimeArrayTimeZoneRule::TimeArrayTimeZoneRule(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings,
                                             const UDate* startTimes, int32_t numStartTimes,
                                             DateTimeRule::TimeRuleType timeRuleType)
    : TimeZoneRule(name, rawOffset, dstSavings), fTimeRuleType(timeRuleType), fNumStartTimes(0),
      fStartTimes(nullptr) {
    initStartTimes(startTimes, numStartTimes);
}

TimeArrayTimeZoneRule::TimeArrayTimeZoneRule(const TimeArrayTimeZoneRule& source)
    : TimeZoneRule(source), fTimeRuleType(source.fTimeRuleType), fNumStartTimes(0), fStartTimes(nullptr) {
    initStartTimes(source.fStartTimes, source.fNumStartTimes);
}

TimeArrayTimeZoneRule::~TimeArrayTimeZoneRule() {
    // A short list lives in fLocalStartTimes, which is part of the object and must not go to
    // uprv_free.
    if (fStartTimes != fLocalStartTimes) uprv_free(fStartTimes);
}

TimeArrayTimeZoneRule* TimeArrayTimeZoneRule::clone() const { return new TimeArrayTimeZoneRule(*this); }

TimeArrayTimeZoneRule& TimeArrayTimeZoneRule::operator=(const TimeArrayTimeZoneRule& right) {
    // initStartTimes frees the old list before it reads the new one, so assigning a rule to itself
    // must be skipped.
    if (this != &right) {
        TimeZoneRule::operator=(right);
        fTimeRuleType = right.fTimeRuleType;
        initStartTimes(right.fStartTimes, right.fNumStartTimes);
    }
    return *this;
}

// Replaces the list with a sorted copy that this object owns, in its own buffer when it fits and
// on the heap otherwise. A null or empty source leaves no starts and counts as success; a failed
// allocation leaves the same state but returns false.
UBool TimeArrayTimeZoneRule::initStartTimes(const UDate source[], int32_t size) {
    if (fStartTimes != nullptr && fStartTimes != fLocalStartTimes) uprv_free(fStartTimes);
    fStartTimes = nullptr;
    fNumStartTimes = 0;
    if (source == nullptr || size <= 0) return TRUE;
    if (size > TIMEARRAY_STACK_BUFFER_SIZE) {
        fStartTimes = (UDate*)uprv_malloc(sizeof(UDate) * (size_t)size);
        if (fStartTimes == nullptr) return FALSE;
    } else {
        fStartTimes = fLocalStartTimes;
    }
    memcpy(fStartTimes, source, sizeof(UDate) * (size_t)size);
    fNumStartTimes = size;
    // The queries below rest on this ascending order: the first entry is the earliest start, the
    // last one the final start, and the scans can stop early.
    std::stable_sort(fStartTimes, fStartTimes + size);
    return TRUE;
}

UBool TimeArrayTimeZoneRule::sameTimes(const TimeArrayTimeZoneRule& that) const {
    if (fTimeRuleType != that.fTimeRuleType || fNumStartTimes != that.fNumStartTimes) return FALSE;
    for (int32_t i = 0; i < fNumStartTimes; ++i) {
        if (fStartTimes[i] != that.fStartTimes[i]) return FALSE;
    }
    return TRUE;
}

UBool TimeArrayTimeZoneRule::operator==(const TimeZoneRule& that) const {
    if (this == &that) return TRUE;
    if (getDynamicClassID() != that.getDynamicClassID() || !TimeZoneRule::operator==(that)) return FALSE;
    return sameTimes(static_cast<const TimeArrayTimeZoneRule&>(that));
}

UBool TimeArrayTimeZoneRule::operator!=(const TimeZoneRule& that) const { return !operator==(that); }

UBool TimeArrayTimeZoneRule::isEquivalentTo(const TimeZoneRule& other) const {
    if (this == &other) return TRUE;
    if (getDynamicClassID() != other.getDynamicClassID() || !TimeZoneRule::isEquivalentTo(other)) return FALSE;
    return sameTimes(static_cast<const TimeArrayTimeZoneRule&>(other));
}

// Gives the time as stored, in the rule's own time type, without the conversion to UTC.
UBool TimeArrayTimeZoneRule::getStartTimeAt(int32_t index, UDate& result) const {
    if (index < 0 || index >= fNumStartTimes) return FALSE;
    result = fStartTimes[index];
    return TRUE;
}

// Wall time 2:00 with a raw offset of -5 hours and a saving of 1 hour gives 2 + 5 - 1, that is
// 6:00 UTC. Within one query each entry shifts by the same amount, so the sorted order holds after
// conversion.
UDate TimeArrayTimeZoneRule::getUTC(UDate time, int32_t raw, int32_t dst) const {
    if (fTimeRuleType != DateTimeRule::UTC_TIME) time -= raw;
    if (fTimeRuleType == DateTimeRule::WALL_TIME) time -= dst;
    return time;
}

UBool TimeArrayTimeZoneRule::getFirstStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const {
    if (fNumStartTimes <= 0 || fStartTimes == nullptr) return FALSE;
    result = getUTC(fStartTimes[0], prevRawOffset, prevDSTSavings);
    return TRUE;
}

UBool TimeArrayTimeZoneRule::getFinalStart(int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) const {
    if (fNumStartTimes <= 0 || fStartTimes == nullptr) return FALSE;
    result = getUTC(fStartTimes[fNumStartTimes - 1], prevRawOffset, prevDSTSavings);
    return TRUE;
}

UBool TimeArrayTimeZoneRule::getNextStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                          UBool inclusive, UDate& result) const {
    // Walks back from the latest time and overwrites result until a time is too early, which
    // leaves the earliest match. With converted times 10, 20, 30 and base 20 it gives 30, or 20
    // when inclusive.
    UBool found = FALSE;
    for (int32_t i = fNumStartTimes - 1; i >= 0; --i) {
        UDate time = getUTC(fStartTimes[i], prevRawOffset, prevDSTSavings);
        if (time < base || (!inclusive && time == base)) break;
        result = time;
        found = TRUE;
    }
    return found;
}

UBool TimeArrayTimeZoneRule::getPreviousStart(UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                              UBool inclusive, UDate& result) const {
    // Going backwards, the first time that qualifies is the nearest one. With 10, 20, 30 and base
    // 20 it gives 10, or 20 when inclusive.
    for (int32_t i = fNumStartTimes - 1; i >= 0; --i) {
        UDate time = getUTC(fStartTimes[i], prevRawOffset, prevDSTSavings);
        if (time < base || (inclusive && time == base)) {
            result = time;
            return TRUE;
        }
    }
    return FALSE;
}

ORV_NAMESPACE_END
