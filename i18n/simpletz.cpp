// SimpleTimeZone; see simpletz.h.
#include "simpletz.h"

#include <math.h>

#include "gregoimp.h"
#include "putil.h"

// Answers how far a zone with one fixed base offset and at most one yearly pair of daylight rules
// is from UTC, and when it switches. Rules enter through the constructors or setters in a signed
// shorthand, are decoded in place into a mode with plain values, and are then compared field by
// field with a date by compareToRule. The transition queries work on rule objects built from the
// same fields on first use and kept in the zone. A method that changes a field those objects
// depend on must drop them, or the queries would go on answering from the former rules.
ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(SimpleTimeZone)

// Longest possible month lengths, for validating rule days.
static const int8_t STATICMONTHLENGTH[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Appended to the zone ID to name the daylight and standard rule objects built in
// initTransitionRules; a zone without daylight time uses its bare ID there.
static const char16_t DST_STR[] = u"(DST)";
static const char16_t STD_STR[] = u"(STD)";

// Both rule days are 0, which means "no rule", so the zone stays at rawOffsetGMT all year until a
// start and an end rule have both been set. The other value constructors delegate here first, so
// the cached rule pointers are null before construct runs.
SimpleTimeZone::SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID)
    : BasicTimeZone(ID), startMonth(0), startDay(0), startDayOfWeek(0), endMonth(0), endDay(0), endDayOfWeek(0),
      startTime(0), endTime(0), startYear(0), rawOffset(rawOffsetGMT), dstSavings(kOneHour),
      startTimeMode(WALL_TIME), endTimeMode(WALL_TIME), startMode(DOM_MODE), endMode(DOM_MODE),
      useDaylight(FALSE), transitionRulesInitialized(FALSE), initialRule(nullptr), firstTransition(nullptr),
      stdRule(nullptr), dstRule(nullptr) {}

SimpleTimeZone::SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                               int8_t savingsStartDay, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                               int8_t savingsEndMonth, int8_t savingsEndDay, int8_t savingsEndDayOfWeek,
                               int32_t savingsEndTime, UErrorCode& status)
    : SimpleTimeZone(rawOffsetGMT, ID) {
    construct(rawOffsetGMT, savingsStartMonth, savingsStartDay, savingsStartDayOfWeek, savingsStartTime, WALL_TIME,
              savingsEndMonth, savingsEndDay, savingsEndDayOfWeek, savingsEndTime, WALL_TIME, kOneHour, status);
}

SimpleTimeZone::SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                               int8_t savingsStartDay, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                               int8_t savingsEndMonth, int8_t savingsEndDay, int8_t savingsEndDayOfWeek,
                               int32_t savingsEndTime, int32_t savingsDST, UErrorCode& status)
    : SimpleTimeZone(rawOffsetGMT, ID) {
    construct(rawOffsetGMT, savingsStartMonth, savingsStartDay, savingsStartDayOfWeek, savingsStartTime, WALL_TIME,
              savingsEndMonth, savingsEndDay, savingsEndDayOfWeek, savingsEndTime, WALL_TIME, savingsDST, status);
}

SimpleTimeZone::SimpleTimeZone(int32_t rawOffsetGMT, const UnicodeString& ID, int8_t savingsStartMonth,
                               int8_t savingsStartDay, int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                               TimeMode savingsStartTimeMode, int8_t savingsEndMonth, int8_t savingsEndDay,
                               int8_t savingsEndDayOfWeek, int32_t savingsEndTime, TimeMode savingsEndTimeMode,
                               int32_t savingsDST, UErrorCode& status)
    : SimpleTimeZone(rawOffsetGMT, ID) {
    construct(rawOffsetGMT, savingsStartMonth, savingsStartDay, savingsStartDayOfWeek, savingsStartTime,
              savingsStartTimeMode, savingsEndMonth, savingsEndDay, savingsEndDayOfWeek, savingsEndTime,
              savingsEndTimeMode, savingsDST, status);
}

// Stores the rules as given and decodes them once. It leaves the cached transition rules alone, so
// it suits only a new object whose cache pointers are already null.
void SimpleTimeZone::construct(int32_t rawOffsetGMT, int8_t savingsStartMonth, int8_t savingsStartDay,
                               int8_t savingsStartDayOfWeek, int32_t savingsStartTime,
                               TimeMode savingsStartTimeMode, int8_t savingsEndMonth, int8_t savingsEndDay,
                               int8_t savingsEndDayOfWeek, int32_t savingsEndTime, TimeMode savingsEndTimeMode,
                               int32_t savingsDST, UErrorCode& status) {
    rawOffset = rawOffsetGMT;
    startMonth = savingsStartMonth;
    startDay = savingsStartDay;
    startDayOfWeek = savingsStartDayOfWeek;
    startTime = savingsStartTime;
    startTimeMode = savingsStartTimeMode;
    endMonth = savingsEndMonth;
    endDay = savingsEndDay;
    endDayOfWeek = savingsEndDayOfWeek;
    endTime = savingsEndTime;
    endTimeMode = savingsEndTimeMode;
    dstSavings = savingsDST;
    // Year 0 puts no lower limit on years of the current era; setStartYear can raise it later.
    startYear = 0;
    // Decoding returns early for a rule whose day is 0, so both modes need a defined value
    // beforehand.
    startMode = DOM_MODE;
    endMode = DOM_MODE;
    decodeRules(status);
    // Tests the argument and not the field, because decoding may already have replaced a zero
    // dstSavings with one hour. A zero or negative saving is thus reported even though the field
    // looks valid, and an earlier decoding error is kept.
    if (savingsDST <= 0 && U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
}

// The cache pointers must be null before the assignment, since operator= deletes whatever they
// point to. The copy builds its own transition rules when it first needs them.
SimpleTimeZone::SimpleTimeZone(const SimpleTimeZone& source)
    : BasicTimeZone(source), transitionRulesInitialized(FALSE), initialRule(nullptr), firstTransition(nullptr),
      stdRule(nullptr), dstRule(nullptr) {
    *this = source;
}

SimpleTimeZone::~SimpleTimeZone() { deleteTransitionRules(); }

// Copies the rule fields in their decoded form, modes included, so they must not be decoded again.
// The cached rule objects are not shared: this zone's are deleted and rebuilt on demand. The
// self-assignment test only saves work.
SimpleTimeZone& SimpleTimeZone::operator=(const SimpleTimeZone& right) {
    if (this != &right) {
        TimeZone::operator=(right);
        rawOffset = right.rawOffset;
        startMonth = right.startMonth;
        startDay = right.startDay;
        startDayOfWeek = right.startDayOfWeek;
        startTime = right.startTime;
        startTimeMode = right.startTimeMode;
        startMode = right.startMode;
        endMonth = right.endMonth;
        endDay = right.endDay;
        endDayOfWeek = right.endDayOfWeek;
        endTime = right.endTime;
        endTimeMode = right.endTimeMode;
        endMode = right.endMode;
        startYear = right.startYear;
        dstSavings = right.dstSavings;
        useDaylight = right.useDaylight;
        clearTransitionRules();
    }
    return *this;
}

// The caller owns the returned zone.
SimpleTimeZone* SimpleTimeZone::clone() const { return new SimpleTimeZone(*this); }

// Equality needs the base class comparison as well as equal rules, whereas hasSameRules alone
// ignores what the base class compares.
UBool SimpleTimeZone::operator==(const TimeZone& that) const {
    return this == &that || (TimeZone::operator==(that) && hasSameRules(that));
}

// ---- rules ----

void SimpleTimeZone::setStartYear(int32_t year) {
    startYear = year;
    // The start year is built into the cached annual rules and into the first transition, so they
    // have to be rebuilt.
    clearTransitionRules();
}

// Takes the signed shorthand: weekday 0 means a fixed day of the month, a positive weekday means
// the nth such weekday, and a negative one means on or after the day, or on or before it if the
// day is negative too. The overloads below all end up here. Only the start rule is decoded,
// because the end rule's fields are already decoded and a second pass would misread them.
void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time,
                                  TimeMode mode, UErrorCode& status) {
    startMonth = (int8_t)month;
    startDay = (int8_t)dayOfWeekInMonth;
    startDayOfWeek = (int8_t)dayOfWeek;
    startTime = time;
    startTimeMode = mode;
    decodeStartRule(status);
    clearTransitionRules();
}

void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time,
                                  UErrorCode& status) {
    setStartRule(month, dayOfWeekInMonth, dayOfWeek, time, WALL_TIME, status);
}

void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfMonth, int32_t time, TimeMode mode, UErrorCode& status) {
    // Weekday 0 selects the fixed day of the month.
    setStartRule(month, dayOfMonth, 0, time, mode, status);
}

void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfMonth, int32_t time, UErrorCode& status) {
    setStartRule(month, dayOfMonth, 0, time, WALL_TIME, status);
}

void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, TimeMode mode,
                                  UBool after, UErrorCode& status) {
    // Folds the "after" flag into the signs that decodeStartRule reads. For day 8 and weekday 1,
    // after = TRUE gives (8, -1), the first weekday 1 on or after the 8th; FALSE gives (-8, -1),
    // the last one on or before the 8th.
    setStartRule(month, after ? dayOfMonth : -dayOfMonth, -dayOfWeek, time, mode, status);
}

void SimpleTimeZone::setStartRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, UBool after,
                                  UErrorCode& status) {
    setStartRule(month, dayOfMonth, dayOfWeek, time, WALL_TIME, after, status);
}

// Mirrors setStartRule for the return to standard time, with the same signed shorthand. An end
// time in WALL_TIME is read on the daylight clock, since that is the clock in force when the rule
// acts.
void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time,
                                TimeMode mode, UErrorCode& status) {
    endMonth = (int8_t)month;
    endDay = (int8_t)dayOfWeekInMonth;
    endDayOfWeek = (int8_t)dayOfWeek;
    endTime = time;
    endTimeMode = mode;
    decodeEndRule(status);
    clearTransitionRules();
}

void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfWeekInMonth, int32_t dayOfWeek, int32_t time,
                                UErrorCode& status) {
    setEndRule(month, dayOfWeekInMonth, dayOfWeek, time, WALL_TIME, status);
}

void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfMonth, int32_t time, TimeMode mode, UErrorCode& status) {
    setEndRule(month, dayOfMonth, 0, time, mode, status);
}

void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfMonth, int32_t time, UErrorCode& status) {
    setEndRule(month, dayOfMonth, 0, time, WALL_TIME, status);
}

void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, TimeMode mode,
                                UBool after, UErrorCode& status) {
    // Uses the same sign encoding as the start rule: the weekday is negated, and the day too when
    // the rule means "on or before".
    setEndRule(month, after ? dayOfMonth : -dayOfMonth, -dayOfWeek, time, mode, status);
}

void SimpleTimeZone::setEndRule(int32_t month, int32_t dayOfMonth, int32_t dayOfWeek, int32_t time, UBool after,
                                UErrorCode& status) {
    setEndRule(month, dayOfMonth, dayOfWeek, time, WALL_TIME, after, status);
}

// Expects both rules still in the signed shorthand. Decoding removes the signs, so running it
// twice would turn an "on or after" rule into an "nth weekday" rule.
void SimpleTimeZone::decodeRules(UErrorCode& status) {
    decodeStartRule(status);
    decodeEndRule(status);
}

// Decoding turns the argument encoding (see simpletz.h) into a mode with a positive day and
// weekday. A bad rule is U_ERR_ILLEGAL_ARGUMENT; its fields stay as given.
void SimpleTimeZone::decodeStartRule(UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // Daylight time needs both rules; with only one of them set the zone stays on its base offset.
    // Each decoder recomputes this, so the start and end rules can be set in either order.
    useDaylight = startDay != 0 && endDay != 0;
    if (useDaylight && dstSavings == 0) dstSavings = kOneHour;
    if (startDay == 0) return;
    // A time equal to kMillisPerDay is accepted and means midnight at the end of the rule day.
    // Times of day stay below that value in compareToRule, so the whole rule day still counts as
    // before the rule and the next day as after it.
    if (startMonth < 0 || startMonth > 11 || startTime < 0 || startTime > kMillisPerDay || startTimeMode < WALL_TIME ||
        startTimeMode > UTC_TIME) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (startDayOfWeek == 0) {
        startMode = DOM_MODE;
    } else {
        if (startDayOfWeek > 0) {
            startMode = DOW_IN_MONTH_MODE;
        } else {
            // The sign has done its work once the mode is chosen; compareToRule and the rule
            // objects expect a weekday from 1 to 7.
            startDayOfWeek = (int8_t)-startDayOfWeek;
            if (startDay > 0) {
                startMode = DOW_GE_DOM_MODE;
            } else {
                startDay = (int8_t)-startDay;
                startMode = DOW_LE_DOM_MODE;
            }
        }
        if (startDayOfWeek > 7) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
    }
    if (startMode == DOW_IN_MONTH_MODE) {
        // Negative counts run back from the end of the month, so -1 is the last such weekday. Day
        // 0 cannot get here because it returned above.
        if (startDay < -5 || startDay > 5) status = U_ERR_ILLEGAL_ARGUMENT;
    } else if (startDay < 1 || startDay > STATICMONTHLENGTH[startMonth]) {
        status = U_ERR_ILLEGAL_ARGUMENT;
    }
}

// Works like decodeStartRule on the end fields, including the early return for day 0 and the
// removal of signs, so it too must see each rule only once.
void SimpleTimeZone::decodeEndRule(UErrorCode& status) {
    if (U_FAILURE(status)) return;
    useDaylight = startDay != 0 && endDay != 0;
    if (useDaylight && dstSavings == 0) dstSavings = kOneHour;
    if (endDay == 0) return;
    if (endMonth < 0 || endMonth > 11 || endTime < 0 || endTime > kMillisPerDay || endTimeMode < WALL_TIME ||
        endTimeMode > UTC_TIME) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    if (endDayOfWeek == 0) {
        endMode = DOM_MODE;
    } else {
        if (endDayOfWeek > 0) {
            endMode = DOW_IN_MONTH_MODE;
        } else {
            endDayOfWeek = (int8_t)-endDayOfWeek;
            if (endDay > 0) {
                endMode = DOW_GE_DOM_MODE;
            } else {
                endDay = (int8_t)-endDay;
                endMode = DOW_LE_DOM_MODE;
            }
        }
        if (endDayOfWeek > 7) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return;
        }
    }
    if (endMode == DOW_IN_MONTH_MODE) {
        if (endDay < -5 || endDay > 5) status = U_ERR_ILLEGAL_ARGUMENT;
    } else if (endDay < 1 || endDay > STATICMONTHLENGTH[endMonth]) {
        status = U_ERR_ILLEGAL_ARGUMENT;
    }
}

// ---- offsets ----

int32_t SimpleTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                  int32_t millis, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (month < 0 || month > 11) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return getOffset(era, year, month, day, dayOfWeek, millis, Grego::monthLength(year, month), status);
}

int32_t SimpleTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                  int32_t millis, int32_t monthLength, UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if (month < 0 || month > 11) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    return getOffset(era, year, month, day, dayOfWeek, millis, monthLength, Grego::previousMonthLength(year, month),
                     status);
}

// Does the actual work for the field-based overloads and returns base offset plus any saving. The
// day, weekday and millis must be in local standard time, not daylight wall time; the shifts
// passed to compareToRule depend on that. Months count from 0, weekdays from 1.
int32_t SimpleTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                                  int32_t millis, int32_t monthLength, int32_t prevMonthLength,
                                  UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    if ((era != 0 && era != 1) || month < 0 || month > 11 || day < 1 || day > monthLength || dayOfWeek < 1 ||
        dayOfWeek > 7 || millis < 0 || millis >= kMillisPerDay || monthLength < 28 || monthLength > 31 ||
        prevMonthLength < 28 || prevMonthLength > 31) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return -1;
    }
    int32_t result = rawOffset;
    // Years before startYear and dates of era 0 never get daylight time.
    if (!useDaylight || year < startYear || era != 1) return result;
    // When the start month comes after the end month, daylight time spans the new year. A start
    // and end in the same month count as the ordinary order.
    const UBool southern = startMonth > endMonth;
    // Just before the start rule acts the wall clock shows standard time, so WALL_TIME and
    // STANDARD_TIME both need no shift. Only a UTC rule does: subtracting the raw offset turns
    // standard time into UTC.
    const int32_t startCompare =
        compareToRule((int8_t)month, (int8_t)monthLength, (int8_t)prevMonthLength, (int8_t)day, (int8_t)dayOfWeek,
                      millis, startTimeMode == UTC_TIME ? -rawOffset : 0, startMode, startMonth, startDayOfWeek,
                      startDay, startTime);
    // Zero means "not before the end", which is the neutral value for the condition below when the
    // end rule is not compared.
    int32_t endCompare = 0;
    // The end rule matters only on the side of the start that can still be in daylight time.
    if (southern != (startCompare >= 0)) {
        // A wall-clock end is stated in daylight time, so the saving is added to the standard time
        // before comparing. With an end at 02:00 and a one-hour saving, 00:59 standard becomes
        // 01:59 and is still daylight time, while 01:00 becomes 02:00, compares equal and is
        // already standard time.
        endCompare = compareToRule((int8_t)month, (int8_t)monthLength, (int8_t)prevMonthLength, (int8_t)day,
                                   (int8_t)dayOfWeek, millis,
                                   endTimeMode == WALL_TIME ? dstSavings : (endTimeMode == UTC_TIME ? -rawOffset : 0),
                                   endMode, endMonth, endDayOfWeek, endDay, endTime);
    }
    // In the ordinary order daylight time is the stretch from the start up to the end; across the
    // new year it is everything from the start on or before the end. Equality with the start
    // counts as daylight time, equality with the end does not.
    if ((!southern && startCompare >= 0 && endCompare < 0) || (southern && (startCompare >= 0 || endCompare < 0))) {
        result += dstSavings;
    }
    return result;
}

// Returns -1, 0 or 1 for a moment before, at or after the rule in its year. The rule's day is
// worked out from the moment's own day and weekday, so no calendar lookup is needed, but those two
// must agree with each other.
int32_t SimpleTimeZone::compareToRule(int8_t month, int8_t monthLen, int8_t prevMonthLen, int8_t dayOfMonth,
                                      int8_t dayOfWeek, int32_t millis, int32_t millisDelta, EMode ruleMode,
                                      int8_t ruleMonth, int8_t ruleDayOfWeek, int8_t ruleDay, int32_t ruleMillis) {
    // Carry the shift into the day; month may become 12 or -1, which still compares right.
    millis += millisDelta;
    while (millis >= kMillisPerDay) {
        millis -= kMillisPerDay;
        ++dayOfMonth;
        // Weekdays wrap within 1 to 7: going forward 7 becomes 1, and in the loop below going back
        // 1 becomes 1 + 6 % 7 = 7.
        dayOfWeek = (int8_t)(1 + (dayOfWeek % 7));
        if (dayOfMonth > monthLen) {
            dayOfMonth = 1;
            ++month;
        }
    }
    while (millis < 0) {
        millis += kMillisPerDay;
        --dayOfMonth;
        dayOfWeek = (int8_t)(1 + ((dayOfWeek + 5) % 7));
        if (dayOfMonth < 1) {
            dayOfMonth = prevMonthLen;
            --month;
        }
    }
    if (month < ruleMonth) return -1;
    if (month > ruleMonth) return 1;

    int32_t ruleDayOfMonth = 0;
    if (ruleDay > monthLen) ruleDay = monthLen;  // a February 29 rule acts on the 28th in common years
    switch (ruleMode) {
        case DOM_MODE:
            ruleDayOfMonth = ruleDay;
            break;
        case DOW_IN_MONTH_MODE:
            if (ruleDay > 0) {
                // dayOfWeek - dayOfMonth + 1 is the weekday of the 1st, up to multiples of 7. If
                // the 15th is weekday 4 and the rule is the second weekday 1, that gives -10, then
                // (7 + 1 + 10) % 7 = 4, and 1 + 7 + 4 makes it the 12th.
                ruleDayOfMonth = 1 + (ruleDay - 1) * 7 + (7 + ruleDayOfWeek - (dayOfWeek - dayOfMonth + 1)) % 7;
            } else {
                // Counts back from the weekday of the month's last day. In a 31-day month whose
                // 15th is weekday 4, the last weekday 1 (ruleDay -1) is 31 + 0 - (7 + 20 - 1) % 7
                // = 31 - 5, the 26th.
                ruleDayOfMonth = monthLen + (ruleDay + 1) * 7 - (7 + (dayOfWeek + monthLen - dayOfMonth) - ruleDayOfWeek) % 7;
            }
            break;
        case DOW_GE_DOM_MODE:
            // The 49 is a multiple of 7 that keeps the dividend positive, since % would otherwise
            // yield a negative remainder. With the 15th on weekday 4, weekday 1 on or after the
            // 8th is 8 + 53 % 7 = 12.
            ruleDayOfMonth = ruleDay + (49 + ruleDayOfWeek - ruleDay - dayOfWeek + dayOfMonth) % 7;
            break;
        case DOW_LE_DOM_MODE:
            // Steps back from ruleDay by 0 to 6 days. With the 15th on weekday 4, weekday 1 on or
            // before the 25th is 25 - 62 % 7 = 19.
            ruleDayOfMonth = ruleDay - (49 - ruleDayOfWeek + ruleDay + dayOfWeek - dayOfMonth) % 7;
            break;
    }
    if (dayOfMonth < ruleDayOfMonth) return -1;
    if (dayOfMonth > ruleDayOfMonth) return 1;
    if (millis < ruleMillis) return -1;
    if (millis > ruleMillis) return 1;
    return 0;
}

// Splits the offset at `date` into its base and daylight parts. A UTC date takes one pass. A local
// date is first read as standard time and, if that falls in daylight time, moved back by the
// saving and looked up again.
void SimpleTimeZone::getOffset(UDate date, UBool local, int32_t& rawOffsetRef, int32_t& dstOffset,
                               UErrorCode& ec) const {
    // The base offset rule, done here without its virtual calls: this is the path of every
    // present-day instant of the compiled zones (their final rule).
    if (U_FAILURE(ec)) return;
    rawOffsetRef = rawOffset;
    dstOffset = 0;
    if (!useDaylight) return;
    if (!local) date += rawOffset;
    for (int32_t pass = 0;; ++pass) {
        int32_t year, month, dom, dow, doy;
        // floor rather than truncation keeps dates before 1970 right: -1 ms belongs to day -1 with
        // 86399999 ms elapsed, so millis is never negative.
        const double day = floor(date / kOneDay);
        const int32_t millis = (int32_t)(date - day * kOneDay);
        Grego::dayToFields(day, year, month, dom, dow, doy);
        dstOffset = getOffset(1, year, month, dom, (uint8_t)dow, millis, Grego::monthLength(year, month),
                              Grego::previousMonthLength(year, month), ec) -
                    rawOffset;
        if (U_FAILURE(ec)) return;
        // The second pass is final. With a one-hour saving starting at 02:00, a skipped local
        // 02:30 first gives daylight time, is moved to 01:30 and ends up as standard. With an end
        // at 02:00 wall time, a repeated 01:30 is already past the end in standard time, so it is
        // taken as standard at once.
        if (pass != 0 || !local || dstOffset == 0) break;
        date -= dstOffset;
    }
}

// Like the local case of getOffset, but the caller chooses how skipped and repeated wall times are
// read. An explicit standard or daylight choice in an option takes precedence over its
// former/latter part.
void SimpleTimeZone::getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                        int32_t& rawOffsetGMT, int32_t& savingsDST, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    rawOffsetGMT = getRawOffset();
    int32_t year, month, dom, dow;
    double day = uprv_floor(date / kOneDay);
    int32_t millis = (int32_t)(date - day * kOneDay);
    Grego::dayToFields(day, year, month, dom, dow);
    savingsDST = getOffset(1, year, month, dom, (uint8_t)dow, millis, Grego::monthLength(year, month), status) -
                 rawOffsetGMT;
    if (U_FAILURE(status)) return;
    UBool recalc = FALSE;
    const int32_t skipped = nonExistingTimeOpt & kStdDstMask, repeated = duplicatedTimeOpt & kStdDstMask;
    if (savingsDST > 0) {
        // In daylight time as read in standard time, skipped range included.
        recalc = skipped == kStandard ||
                 (skipped != kDaylight && (nonExistingTimeOpt & kFormerLatterMask) != kLatter);
    } else {
        // Reading the wall time as standard time puts the repeated hour after the end rule. Only a
        // request for daylight time, or for the former offset, calls for another look one saving
        // earlier; wall times well inside standard time give the same answer either way.
        recalc = repeated == kDaylight ||
                 (repeated != kStandard && (duplicatedTimeOpt & kFormerLatterMask) == kFormer);
    }
    if (recalc) {
        // Turns a daylight wall time into standard time, the form the field-based getOffset needs.
        // Near midnight this can change the date, so all fields are derived afresh.
        date -= getDSTSavings();
        day = uprv_floor(date / kOneDay);
        millis = (int32_t)(date - day * kOneDay);
        Grego::dayToFields(day, year, month, dom, dow);
        savingsDST = getOffset(1, year, month, dom, (uint8_t)dow, millis, Grego::monthLength(year, month), status) -
                     rawOffsetGMT;
    }
}

int32_t SimpleTimeZone::getRawOffset() const { return rawOffset; }

void SimpleTimeZone::setRawOffset(int32_t offsetMillis) {
    rawOffset = offsetMillis;
    clearTransitionRules();
}

void SimpleTimeZone::setDSTSavings(int32_t millisSavedDuringDST, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // A rejected value leaves the present saving and the cached rules untouched.
    if (millisSavedDuringDST <= 0) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    dstSavings = millisSavedDuringDST;
    clearTransitionRules();
}

int32_t SimpleTimeZone::getDSTSavings() const { return dstSavings; }

UBool SimpleTimeZone::useDaylightTime() const { return useDaylight; }

UBool SimpleTimeZone::inDaylightTime(UDate date, UErrorCode& status) const {
    if (U_FAILURE(status)) return FALSE;
    // What a calendar in this zone computes for DST_OFFSET at `date`, without building one.
    if (!useDaylight) return FALSE;
    int32_t raw, dst;
    getOffset(date, FALSE, raw, dst, status);
    return U_SUCCESS(status) && dst != 0;
}

UBool SimpleTimeZone::hasSameRules(const TimeZone& other) const {
    if (this == &other) return TRUE;
    // The class check must come before the cast, which is valid only when the other zone is a
    // SimpleTimeZone too.
    if (getDynamicClassID() != other.getDynamicClassID()) return FALSE;
    const SimpleTimeZone* that = static_cast<const SimpleTimeZone*>(&other);
    // Without daylight time the rule fields have no effect on any offset, so leftover differences
    // in them do not make two zones differ.
    return rawOffset == that->rawOffset && useDaylight == that->useDaylight &&
           (!useDaylight ||
            (dstSavings == that->dstSavings && startMode == that->startMode && startMonth == that->startMonth &&
             startDay == that->startDay && startDayOfWeek == that->startDayOfWeek && startTime == that->startTime &&
             startTimeMode == that->startTimeMode && endMode == that->endMode && endMonth == that->endMonth &&
             endDay == that->endDay && endDayOfWeek == that->endDayOfWeek && endTime == that->endTime &&
             endTimeMode == that->endTimeMode && startYear == that->startYear));
}

// ---- transitions ----

void SimpleTimeZone::clearTransitionRules() {
    deleteTransitionRules();
}

// Resets the pointers and the flag along with the deletion, so it can be called repeatedly and on
// a partly built set. Pointers handed out by getTimeZoneRules are dead afterwards.
void SimpleTimeZone::deleteTransitionRules() {
    delete initialRule;
    delete firstTransition;
    delete stdRule;
    delete dstRule;
    initialRule = nullptr;
    firstTransition = nullptr;
    stdRule = nullptr;
    dstRule = nullptr;
    transitionRulesInitialized = FALSE;
}

static DateTimeRule::TimeRuleType timeRuleTypeOf(SimpleTimeZone::TimeMode mode) {
    return mode == SimpleTimeZone::STANDARD_TIME ? DateTimeRule::STANDARD_TIME
                                                 : (mode == SimpleTimeZone::UTC_TIME ? DateTimeRule::UTC_TIME
                                                                                     : DateTimeRule::WALL_TIME);
}

// Translates a decoded rule into a rule object, which the caller must delete or hand on. On
// failure it returns null with the status set.
static DateTimeRule* makeDateTimeRule(SimpleTimeZone::EMode mode, int8_t month, int8_t day, int8_t dayOfWeek,
                                      int32_t time, SimpleTimeZone::TimeMode timeMode, UErrorCode& status) {
    const DateTimeRule::TimeRuleType type = timeRuleTypeOf(timeMode);
    DateTimeRule* rule = nullptr;
    switch (mode) {
        case SimpleTimeZone::DOM_MODE:
            rule = new DateTimeRule(month, day, time, type);
            break;
        case SimpleTimeZone::DOW_IN_MONTH_MODE:
            rule = new DateTimeRule(month, day, dayOfWeek, time, type);
            break;
        case SimpleTimeZone::DOW_GE_DOM_MODE:
            rule = new DateTimeRule(month, day, dayOfWeek, TRUE, time, type);
            break;
        case SimpleTimeZone::DOW_LE_DOM_MODE:
            rule = new DateTimeRule(month, day, dayOfWeek, FALSE, time, type);
            break;
        default:
            status = U_ERR_INVALID_STATE;
            return nullptr;
    }
    if (rule == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return rule;
}

// Builds the cached rule objects on the first transition query; later calls return at once. The
// flag is set only at the very end, so after a failure the next call clears any remains and starts
// over.
void SimpleTimeZone::initTransitionRules(UErrorCode& status) const {
    if (U_FAILURE(status) || transitionRulesInitialized) return;
    SimpleTimeZone* self = const_cast<SimpleTimeZone*>(this);
    self->deleteTransitionRules();
    UnicodeString tzid;
    getID(tzid);
    if (useDaylight) {
        DateTimeRule* start =
            makeDateTimeRule(startMode, startMonth, startDay, startDayOfWeek, startTime, startTimeMode, status);
        if (U_FAILURE(status)) return;
        dstRule = new AnnualTimeZoneRule(tzid + UnicodeString(DST_STR), getRawOffset(), getDSTSavings(), start,
                                         startYear, AnnualTimeZoneRule::MAX_YEAR);
        if (dstRule == nullptr) {
            // `start` is deleted here only because there is no annual rule to take it over; the
            // same holds for `end` further down.
            delete start;
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        UDate firstDstStart = 0, firstStdStart = 0;
        // Each first start is computed with the offsets in force just before it: no saving before
        // daylight time begins, the full saving before it ends. Wall-clock rule times would
        // otherwise be off by the saving.
        dstRule->getFirstStart(getRawOffset(), 0, firstDstStart);
        DateTimeRule* end = makeDateTimeRule(endMode, endMonth, endDay, endDayOfWeek, endTime, endTimeMode, status);
        if (U_FAILURE(status)) {
            self->deleteTransitionRules();
            return;
        }
        stdRule = new AnnualTimeZoneRule(tzid + UnicodeString(STD_STR), getRawOffset(), 0, end, startYear,
                                         AnnualTimeZoneRule::MAX_YEAR);
        if (stdRule == nullptr) {
            delete end;
            self->deleteTransitionRules();
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        stdRule->getFirstStart(getRawOffset(), dstRule->getDSTSavings(), firstStdStart);
        if (firstDstStart > firstStdStart) {
            // The rule's first year begins in daylight time (southern hemisphere).
            initialRule = new InitialTimeZoneRule(tzid + UnicodeString(DST_STR), getRawOffset(), dstRule->getDSTSavings());
            if (initialRule != nullptr) firstTransition = new TimeZoneTransition(firstStdStart, *initialRule, *stdRule);
        } else {
            initialRule = new InitialTimeZoneRule(tzid + UnicodeString(STD_STR), getRawOffset(), 0);
            if (initialRule != nullptr) firstTransition = new TimeZoneTransition(firstDstStart, *initialRule, *dstRule);
        }
        if (initialRule == nullptr || firstTransition == nullptr) {
            self->deleteTransitionRules();
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
    } else {
        initialRule = new InitialTimeZoneRule(tzid, getRawOffset(), 0);
        if (initialRule == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
    }
    transitionRulesInitialized = TRUE;
}

// Asks each rule for its next start after `base` and reports the earlier one. A failure to build
// the rules can be seen only as FALSE, since there is no status parameter.
UBool SimpleTimeZone::getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    if (!useDaylight) return FALSE;
    UErrorCode status = U_OK;
    initTransitionRules(status);
    if (U_FAILURE(status)) return FALSE;
    UDate stdDate = 0, dstDate = 0;
    // Standard time takes over from daylight time, so its start is computed with the daylight
    // rule's offsets, and the other way round below.
    UBool stdAvail = stdRule->getNextStart(base, dstRule->getRawOffset(), dstRule->getDSTSavings(), inclusive, stdDate);
    UBool dstAvail = dstRule->getNextStart(base, stdRule->getRawOffset(), stdRule->getDSTSavings(), inclusive, dstDate);
    if (stdAvail && (!dstAvail || stdDate < dstDate)) {
        result.setTime(stdDate);
        result.setFrom(*dstRule);
        result.setTo(*stdRule);
        return TRUE;
    }
    if (dstAvail && (!stdAvail || dstDate < stdDate)) {
        result.setTime(dstDate);
        result.setFrom(*stdRule);
        result.setTo(*dstRule);
        return TRUE;
    }
    // Reached when neither rule has a further start, or when both fall on the same instant and
    // there is no real change to report.
    return FALSE;
}

UBool SimpleTimeZone::getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    if (!useDaylight) return FALSE;
    UErrorCode status = U_OK;
    initTransitionRules(status);
    if (U_FAILURE(status)) return FALSE;
    const UDate firstTransitionTime = firstTransition->getTime();
    // Nothing precedes the first transition, and that one itself counts only when `inclusive` is
    // set.
    if (base < firstTransitionTime || (!inclusive && base == firstTransitionTime)) return FALSE;
    UDate stdDate = 0, dstDate = 0;
    UBool stdAvail =
        stdRule->getPreviousStart(base, dstRule->getRawOffset(), dstRule->getDSTSavings(), inclusive, stdDate);
    UBool dstAvail =
        dstRule->getPreviousStart(base, stdRule->getRawOffset(), stdRule->getDSTSavings(), inclusive, dstDate);
    // Looking backwards, the later of the two candidates is the nearest one.
    if (stdAvail && (!dstAvail || stdDate > dstDate)) {
        result.setTime(stdDate);
        result.setFrom(*dstRule);
        result.setTo(*stdRule);
        return TRUE;
    }
    if (dstAvail && (!stdAvail || dstDate > stdDate)) {
        result.setTime(dstDate);
        result.setFrom(*stdRule);
        result.setTo(*dstRule);
        return TRUE;
    }
    return FALSE;
}

int32_t SimpleTimeZone::countTransitionRules(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    // Matches what getTimeZoneRules delivers given enough room, without having to build the rules;
    // the initial rule is not counted.
    return useDaylight ? 2 : 0;
}

// On entry trscount is the capacity of trsrules, on return the number of entries written: 0
// without daylight time, and just the standard rule if there is room for one. The zone keeps
// ownership, and the pointers last only until it is changed, assigned to or destroyed.
void SimpleTimeZone::getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                      int32_t& trscount, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    initTransitionRules(status);
    if (U_FAILURE(status)) return;
    initial = initialRule;
    int32_t count = 0;
    if (stdRule != nullptr) {
        if (count < trscount) trsrules[count++] = stdRule;
        if (count < trscount) trsrules[count++] = dstRule;
    }
    trscount = count;
}

ORV_NAMESPACE_END
