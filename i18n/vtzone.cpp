// VTimeZone: VTIMEZONE text in (unfold, parse, build rules) and out (group transitions into
// components); see vtzone.h.
//
// The writer walks the zone's transitions once, keeping for each kind (daylight, standard) one
// pending group of transitions that repeat every year on the same weekday rule; a group is
// written when the pattern breaks, as RDATE for a single change and as RRULE with UNTIL for more.
// The walk stops once both kinds have met their never-ending annual rule, which is then written
// as an open RRULE, so a zone's text stays short however far its rules reach.
#include "vtzone.h"

#include "cmemory.h"
#include "gregoimp.h"
#include "rbtz.h"
#include "uvector.h"

// Turns VTIMEZONE text into a working time zone and a time zone back into such text.
// createVTimeZone has load collect the unfolded lines in vtzlines and parse turn them into a
// RuleBasedTimeZone held in tz; the other factories fill tz from an existing zone and keep no
// lines. Queries go to tz, so it has to be set before a zone is handed out. write replays vtzlines
// where they exist and otherwise walks the transitions of tz, while the partial and simple forms
// first build a reduced zone and walk that.
ORV_NAMESPACE_BEGIN

namespace {

const UDate kMinTime = -184303902528000000.0;
// The two ends of the range also serve as "not given" marks: kMaxTime for the last-modified time
// and kMinTime for UNTIL. Code that compares against the marks needs them unchanged, so a mark
// must be tested before an offset is added to it.
const UDate kMaxTime = 183882168921600000.0;
const UDate kNoLastModified = kMaxTime;
const UDate kNoUntil = kMinTime;
const int32_t kDefaultDSTSavings = 3600000;
// Month lengths for negative month days and the writer's day shifts (February always 28).
const int32_t kMonthLength[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
const int32_t kMaxMonthDays = 7;  // BYMONTHDAY values one RRULE may give
// Each of several RRULE lines has to name at least one month day and together they name exactly
// seven, so more than seven lines cannot make a valid rule.
const int32_t kMaxRRULEs = 7;     // RRULE lines one component may give

const char16_t kBEGIN[] = u"BEGIN";
const char16_t kEND[] = u"END";
const char16_t kVTIMEZONE[] = u"VTIMEZONE";
const char16_t kTZID[] = u"TZID";
const char16_t kTZURL[] = u"TZURL";
const char16_t kLASTMOD[] = u"LAST-MODIFIED";
const char16_t kSTANDARD[] = u"STANDARD";
const char16_t kDAYLIGHT[] = u"DAYLIGHT";
const char16_t kDTSTART[] = u"DTSTART";
const char16_t kTZOFFSETFROM[] = u"TZOFFSETFROM";
const char16_t kTZOFFSETTO[] = u"TZOFFSETTO";
const char16_t kTZNAME[] = u"TZNAME";
const char16_t kRDATE[] = u"RDATE";
const char16_t kRRULE[] = u"RRULE";
const char16_t kFREQ[] = u"FREQ";
const char16_t kYEARLY[] = u"YEARLY";
const char16_t kBYMONTH[] = u"BYMONTH";
const char16_t kBYDAY[] = u"BYDAY";
const char16_t kBYMONTHDAY[] = u"BYMONTHDAY";
const char16_t kUNTIL[] = u"UNTIL";
const char16_t kCOUNT[] = u"COUNT";
const char16_t kXTZINFO[] = u"X-TZINFO";
const char16_t kBeginVTimeZone[] = u"BEGIN:VTIMEZONE";
const char16_t kEndVTimeZone[] = u"END:VTIMEZONE";
const char16_t kNewLine[] = u"\r\n";
const char16_t kDstSuffix[] = u"(DST)";
const char16_t kStdSuffix[] = u"(STD)";
// Indexed by weekday number less one, since weekdays count from Sunday as 1: parseRRULE stores the
// index plus one and the writers subtract it again.
const char16_t* const kDayCodes[] = {u"SU", u"MO", u"TU", u"WE", u"TH", u"FR", u"SA"};

const UChar kColon = 0x3A, kSemicolon = 0x3B, kEquals = 0x3D, kComma = 0x2C, kPlus = 0x2B, kMinus = 0x2D;

void deleteString(void* obj) { delete static_cast<UnicodeString*>(obj); }

// The list owns its strings through deleteString. The result is null exactly when status is a
// failure, so callers may test either.
UVector* newStringList(int32_t capacity, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    UVector* list = new UVector(deleteString, nullptr, capacity, status);
    if (list == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
    } else if (U_FAILURE(status)) {
        delete list;
        list = nullptr;
    }
    return list;
}

void addString(UVector& list, const UnicodeString& s, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UnicodeString* copy = new UnicodeString(s);
    // A string that could not grow is bogus: out of memory, never a short line.
    if (copy == nullptr || s.isBogus() || copy->isBogus()) {
        delete copy;
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    list.adoptElement(copy, status);
}

const UnicodeString& stringAt(const UVector& list, int32_t i) {
    return *static_cast<const UnicodeString*>(list.elementAt(i));
}

int32_t monthLength(int32_t month) { return kMonthLength[month]; }

/**
 * False for a rule that is missing or lost parts to an allocation failure while it was copied
 * (an annual rule whose date rule could not be copied has no starts at all).
 */
UBool isWholeRule(const TimeZoneRule* rule) {
    if (rule == nullptr) return FALSE;
    const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(rule);
    return annual == nullptr || annual->getRule() != nullptr;
}

// ---- value formats ----

/** A signed decimal number filling text[start, start + length); U_ERR_INVALID_FORMAT otherwise. */
int32_t parseAsciiDigits(const UnicodeString& str, int32_t start, int32_t length, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    // Written as a subtraction so that a large length cannot overflow start + length. It also
    // turns an empty field into an error, which is how an empty BYMONTH or COUNT value is refused.
    if (length <= 0 || start < 0 || start > str.length() || length > str.length() - start) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    int32_t sign = 1;
    int32_t i = start;
    if (str.charAt(i) == kPlus) {
        ++i;
    } else if (str.charAt(i) == kMinus) {
        sign = -1;
        ++i;
    }
    // Only digits are counted against the limit, since i already stands behind a sign: 999999999
    // still fits into 32 bits. A sign with nothing after it gives 0, a value that the checks on
    // COUNT, BYMONTH and BYMONTHDAY all refuse.
    int32_t num = 0;
    // At most nine digits, so that the value never overflows.
    if (start + length - i > 9) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    for (; i < start + length; ++i) {
        const UChar c = str.charAt(i);
        if (c < 0x30 || c > 0x39) {
            status = U_ERR_INVALID_FORMAT;
            return 0;
        }
        num = num * 10 + (c - 0x30);
    }
    return sign * num;
}

/** yyyymmddThhmmss (local, less offset) or with a final Z (UTC). */
UDate parseDateTimeString(const UnicodeString& str, int32_t offset, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    const int32_t length = str.length();
    UBool isUTC = FALSE;
    if (length == 16 && str.charAt(15) == 0x5A /* Z */) {
        isUTC = TRUE;
    } else if (length != 15) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    if (str.charAt(8) != 0x54 /* T */) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    // The parsers do nothing once status has failed, so one check after the sixth field covers
    // them all. The month is brought to a count from 0.
    const int32_t year = parseAsciiDigits(str, 0, 4, status);
    const int32_t month = parseAsciiDigits(str, 4, 2, status) - 1;
    const int32_t day = parseAsciiDigits(str, 6, 2, status);
    const int32_t hour = parseAsciiDigits(str, 9, 2, status);
    const int32_t min = parseAsciiDigits(str, 11, 2, status);
    const int32_t sec = parseAsciiDigits(str, 13, 2, status);
    if (U_FAILURE(status)) return 0;
    // The day is checked against the true length of the month in that year, so 20240229 passes and
    // 20230229 is refused, unlike the fixed February of kMonthLength.
    if (year < 0 || month < 0 || month > 11 || day < 1 || day > Grego::monthLength(year, month) || hour < 0 ||
        hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    UDate time = Grego::fieldsToDay(year, month, day) * kOneDay + hour * 3600000.0 + min * 60000.0 + sec * 1000.0;
    // Local time less its offset is UTC: 20240310T020000 with an offset of -18000000 (five hours
    // west) becomes 07:00 UTC. A value with Z already is UTC and ignores the offset.
    if (!isUTC) time -= offset;
    return time;
}

/** +hhmm or +hhmmss as milliseconds. */
int32_t offsetStrToMillis(const UnicodeString& str, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    const int32_t length = str.length();
    if ((length != 5 && length != 7) || (str.charAt(0) != kPlus && str.charAt(0) != kMinus)) {
        status = U_ERR_INVALID_FORMAT;
        return 0;
    }
    const int32_t sign = str.charAt(0) == kPlus ? 1 : -1;
    // The fields carry no sign of their own.
    for (int32_t i = 1; i < length; ++i) {
        if (str.charAt(i) < 0x30 || str.charAt(i) > 0x39) {
            status = U_ERR_INVALID_FORMAT;
            return 0;
        }
    }
    const int32_t hour = parseAsciiDigits(str, 1, 2, status);
    const int32_t min = parseAsciiDigits(str, 3, 2, status);
    const int32_t sec = length == 7 ? parseAsciiDigits(str, 5, 2, status) : 0;
    if (U_FAILURE(status)) return 0;
    // -0530 gives -(5 * 60 + 30) * 60 * 1000 = -19800000. Two-digit fields bound the result: even
    // 99 in all three gives 362439000, which fits into 32 bits.
    return sign * ((hour * 60 + min) * 60 + sec) * 1000;
}

/** Fixed width (length > 0, at most 10 low digits) or free width (length 0); "-" first when negative. */
UnicodeString& appendAsciiDigits(int64_t number, int32_t length, UnicodeString& str) {
    const UBool negative = number < 0;
    // The smallest int64_t has no positive counterpart, so the value is negated after adding one
    // and the one is put back in unsigned arithmetic.
    uint64_t value = negative ? (uint64_t)(-(number + 1)) + 1 : (uint64_t)number;
    UChar digits[20];
    int32_t n = 0;
    do {
        digits[n++] = (UChar)(0x30 + value % 10);
        value /= 10;
    } while (value != 0 && n < 20);
    if (length > 0) {
        if (length > 10) length = 10;
        // A number wider than the field loses its high digits, not its low ones: digits holds the
        // lowest digit first, so 12345 in four places becomes 2345, while 7 in two places is
        // padded to 07.
        if (n > length) n = length;
        while (n < length) digits[n++] = 0x30;
    }
    if (negative) str.append(kMinus);
    while (n > 0) str.append(digits[--n]);
    return str;
}

// Formats the instant's fields as they stand, so a caller who wants local time adds the offset
// first. str is cleared before use, and milliseconds below a full second are dropped.
UnicodeString& getDateTimeString(UDate time, UnicodeString& str) {
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(time, year, month, dom, dow, doy, mid);
    str.remove();
    appendAsciiDigits(year, 4, str);
    appendAsciiDigits(month + 1, 2, str);
    appendAsciiDigits(dom, 2, str);
    str.append((UChar)0x54 /* T */);
    int32_t t = mid;
    const int32_t hour = t / 3600000;
    t %= 3600000;
    const int32_t min = t / 60000;
    t %= 60000;
    const int32_t sec = t / 1000;
    appendAsciiDigits(hour, 2, str);
    appendAsciiDigits(min, 2, str);
    appendAsciiDigits(sec, 2, str);
    return str;
}

UnicodeString& getUTCDateTimeString(UDate time, UnicodeString& str) {
    getDateTimeString(time, str);
    return str.append((UChar)0x5A /* Z */);
}

UnicodeString& millisToOffset(int32_t millis, UnicodeString& str) {
    str.remove();
    // Widened to 64 bits so that the negation below is defined for every int32_t. The result has
    // six digits in each case: -19800000 becomes -053000, which offsetStrToMillis reads back.
    int64_t t = millis;
    if (t >= 0) {
        str.append(kPlus);
    } else {
        str.append(kMinus);
        t = -t;
    }
    t /= 1000;
    const int64_t sec = t % 60;
    t = (t - sec) / 60;
    const int64_t min = t % 60;
    const int64_t hour = t / 60;
    appendAsciiDigits(hour, 2, str);
    appendAsciiDigits(min, 2, str);
    appendAsciiDigits(sec, 2, str);
    return str;
}

UnicodeString& getDefaultTZName(const UnicodeString& tzid, UBool isDst, UnicodeString& name) {
    name = tzid;
    name.append(UnicodeString(isDst ? kDstSuffix : kStdSuffix));
    return name;
}

int32_t utcYear(UDate time) {
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(time, year, month, dom, dow, doy, mid);
    return year;
}

// ---- recurrence rules ----

struct RRule {
    // The starting values mean "not given": months count from 0 and weekdays from 1, and week 0
    // does not exist, so no accepted value can be mistaken for them.
    int32_t month = -1;
    int32_t dayOfWeek = 0;
    int32_t weekInMonth = 0;
    int32_t days[kMaxMonthDays];
    int32_t dayCount = 0;
    UDate until = kNoUntil;
    int32_t count = 0;  // COUNT: the number of years the rule runs; 0 when not given
};

/** One RRULE value; only the yearly shapes that a zone rule can take. */
void parseRRULE(const UnicodeString& rrule, RRule& out, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    UBool yearly = FALSE;
    int32_t start = 0;
    const int32_t length = rrule.length();
    // The bound includes length itself, so an empty part after a final semicolon is looked at too
    // and refused for lacking its equals sign. A part that ends at length moves start past it and
    // ends the loop.
    while (start <= length && U_SUCCESS(status)) {
        int32_t end = rrule.indexOf(kSemicolon, start);
        if (end < 0) end = length;
        const UnicodeString prop = rrule.tempSubStringBetween(start, end);
        start = end + 1;
        const int32_t sep = prop.indexOf(kEquals);
        if (sep < 0) {
            status = U_ERR_INVALID_FORMAT;
            return;
        }
        const UnicodeString attr = prop.tempSubString(0, sep);
        const UnicodeString value = prop.tempSubString(sep + 1);
        if (attr.compare(UnicodeString(kFREQ)) == 0) {
            if (value.compare(UnicodeString(kYEARLY)) != 0) {
                status = U_ERR_INVALID_FORMAT;
                return;
            }
            yearly = TRUE;
        } else if (attr.compare(UnicodeString(kUNTIL)) == 0) {
            // Read with offset 0, as UTC, even when no Z follows. A local value can therefore be
            // off by the zone's offset, which createRuleByRRULE allows for with its two days of
            // slack.
            out.until = parseDateTimeString(value, 0, status);
        } else if (attr.compare(UnicodeString(kCOUNT)) == 0) {
            out.count = parseAsciiDigits(value, 0, value.length(), status);
            if (U_SUCCESS(status) && (out.count <= 0 || value.charAt(0) == kPlus)) status = U_ERR_INVALID_FORMAT;
        } else if (attr.compare(UnicodeString(kBYMONTH)) == 0) {
            if (value.length() > 2) {
                status = U_ERR_INVALID_FORMAT;
                return;
            }
            out.month = parseAsciiDigits(value, 0, value.length(), status) - 1;
            if (U_SUCCESS(status) && (out.month < 0 || out.month >= 12)) status = U_ERR_INVALID_FORMAT;
        } else if (attr.compare(UnicodeString(kBYDAY)) == 0) {
            // [+-]?[1-4]? followed by a weekday code
            const int32_t n = value.length();
            if (n < 2 || n > 4) {
                status = U_ERR_INVALID_FORMAT;
                return;
            }
            if (n > 2) {
                // 2SU has its digit at index 0 and -1SU at index 1, both three units from the end.
                // Four units without a sign, as in 12SU, are refused, and +SU fails the digit test
                // because its third unit from the end is the sign itself.
                int32_t sign = 1;
                if (value.charAt(0) == kPlus) {
                    sign = 1;
                } else if (value.charAt(0) == kMinus) {
                    sign = -1;
                } else if (n == 4) {
                    status = U_ERR_INVALID_FORMAT;
                    return;
                }
                const UChar digit = value.charAt(n - 3);
                if (digit < 0x31 || digit > 0x34) {
                    status = U_ERR_INVALID_FORMAT;
                    return;
                }
                out.weekInMonth = sign * (digit - 0x30);
            }
            const UnicodeString code = value.tempSubString(n - 2, 2);
            int32_t w = 0;
            while (w < 7 && code.compare(UnicodeString(kDayCodes[w])) != 0) ++w;
            if (w == 7) {
                status = U_ERR_INVALID_FORMAT;
                return;
            }
            out.dayOfWeek = w + 1;
        } else if (attr.compare(UnicodeString(kBYMONTHDAY)) == 0) {
            int32_t dstart = 0;
            out.dayCount = 0;
            while (dstart <= value.length() && U_SUCCESS(status)) {
                int32_t dend = value.indexOf(kComma, dstart);
                if (dend < 0) dend = value.length();
                // Tested before the value is stored, since days has room for exactly kMaxMonthDays
                // values; an eighth is refused here.
                if (out.dayCount == kMaxMonthDays) {
                    status = U_ERR_BUFFER_OVERFLOW;
                    return;
                }
                const int32_t day = parseAsciiDigits(value, dstart, dend - dstart, status);
                // A month day is 1..31 or -31..-1; anything else names no day at all.
                if (U_SUCCESS(status) && (day == 0 || day > 31 || day < -31)) status = U_ERR_INVALID_FORMAT;
                out.days[out.dayCount++] = day;
                dstart = dend + 1;
            }
        }
        // other attributes are ignored
    }
    if (U_SUCCESS(status) && !yearly) status = U_ERR_INVALID_FORMAT;
}

/** A negative month day counted from the end of month (February always 28). */
int32_t resolveDay(int32_t day, int32_t month) { return day < 0 ? monthLength(month) + day + 1 : day; }

/** An annual rule from one or more RRULE values; shapes it cannot represent are U_ERR_INVALID_STATE. */
TimeZoneRule* createRuleByRRULE(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings, UDate start,
                                const UVector& dates, int32_t fromOffset, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (dates.isEmpty()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    RRule first;
    parseRRULE(stringAt(dates, 0), first, status);
    if (U_FAILURE(status)) return nullptr;
    int32_t month = first.month, dayOfWeek = first.dayOfWeek, weekInMonth = first.weekInMonth;
    UDate until = first.until;
    int32_t dayOfMonth = 0;
    if (dates.size() == 1) {
        if (first.dayCount > 1) {
            // Seven consecutive days with a weekday: the weekday on or after the first of them.
            if (first.dayCount != 7 || month == -1 || dayOfWeek == 0) {
                status = U_ERR_INVALID_STATE;
                return nullptr;
            }
            // With BYDAY=SU and BYMONTHDAY=8,9,10,11,12,13,14 the lowest day is 8 and the rule
            // becomes the Sunday on or after the 8th. The list may come in a different order, and
            // negative days are resolved first: -7 in March is 31 - 7 + 1 = 25.
            int32_t firstDay = 31;
            int32_t seen = 0;  // bit per day offset from firstDay
            for (int32_t i = 0; i < 7; ++i) {
                first.days[i] = resolveDay(first.days[i], month);
                if (first.days[i] < firstDay) firstDay = first.days[i];
            }
            for (int32_t i = 0; i < 7; ++i) {
                const int32_t d = first.days[i] - firstDay;
                // Seven different offsets within 0 to 6 can only be seven days in a row. A gap
                // pushes some offset past 6 and a repeated day finds its bit set; the first test
                // also keeps the shift small.
                if (d > 6 || (seen & (1 << d)) != 0) {
                    status = U_ERR_INVALID_STATE;
                    return nullptr;
                }
                seen |= 1 << d;
            }
            dayOfMonth = firstDay;
        }
    } else {
        // Seven days split between two adjacent months, one RRULE per month.
        if (month == -1 || dayOfWeek == 0 || first.dayCount == 0 || dates.size() > kMaxRRULEs) {
            status = U_ERR_INVALID_STATE;
            return nullptr;
        }
        // Follows the earlier of the two months. For April 1 to 4 on the first line and March 29
        // to 31 on the second, it starts as April with day 1, moves to March when that line is
        // read, and ends as the weekday on or after March 29.
        int32_t earliestMonth = month;
        int32_t earliestDay = 31;
        int32_t total = first.dayCount;
        for (int32_t i = 0; i < first.dayCount; ++i) {
            const int32_t d = resolveDay(first.days[i], month);
            if (d < earliestDay) earliestDay = d;
        }
        int32_t anotherMonth = -1;
        for (int32_t i = 1; i < dates.size(); ++i) {
            RRule r;
            parseRRULE(stringAt(dates, i), r, status);
            if (U_FAILURE(status)) return nullptr;
            // Takes the latest UNTIL of the lines. kNoUntil is the smallest value, so a line
            // without UNTIL does not hide one that has it; the writer puts UNTIL on only one of
            // its two lines.
            if (r.until > until) until = r.until;
            if (r.month == -1 || r.dayOfWeek == 0 || r.dayCount == 0 || total + r.dayCount > 7 ||
                r.dayOfWeek != dayOfWeek) {
                status = U_ERR_INVALID_STATE;
                return nullptr;
            }
            if (r.month != month) {
                if (anotherMonth == -1) {
                    // Months are neighbours at a distance of 1, or of 11 across the turn of the
                    // year: January on the first line and December here give 11, which makes
                    // December the earlier month.
                    const int32_t diff = r.month - month;
                    if (diff == -1 || diff == 11) {
                        // the month before (December before January)
                        anotherMonth = r.month;
                        earliestMonth = anotherMonth;
                        // The days gathered so far belong to the later month, so the search for
                        // the lowest day starts again.
                        earliestDay = 31;
                    } else if (diff == 1 || diff == -11) {
                        anotherMonth = r.month;
                    } else {
                        status = U_ERR_INVALID_STATE;
                        return nullptr;
                    }
                } else if (r.month != anotherMonth) {
                    status = U_ERR_INVALID_STATE;
                    return nullptr;
                }
            }
            // Days of the later month count toward the seven but do not decide the first day,
            // since 1 in April comes after 29 in March.
            if (r.month == earliestMonth) {
                for (int32_t j = 0; j < r.dayCount; ++j) {
                    const int32_t d = resolveDay(r.days[j], r.month);
                    if (d < earliestDay) earliestDay = d;
                }
            }
            total += r.dayCount;
        }
        if (total != 7) {
            status = U_ERR_INVALID_STATE;
            return nullptr;
        }
        month = earliestMonth;
        dayOfMonth = earliestDay;
    }
    int32_t year, month0, day0, dow0, doy0, millisInDay;
    // DTSTART as wall time under the offset in force before the change. Its time of day becomes
    // the rule's, and its month and day fill in where the RRULE names none.
    Grego::timeToFields(start + fromOffset, year, month0, day0, dow0, doy0, millisInDay);
    if (month == -1) month = month0;
    if (dayOfWeek == 0 && weekInMonth == 0 && dayOfMonth == 0) dayOfMonth = day0;
    // The UTC year of UNTIL is a first guess, corrected below; without UNTIL the rule is
    // open-ended, which parse and writeZone recognise by MAX_YEAR.
    int32_t endYear = until != kNoUntil ? utcYear(until) : AnnualTimeZoneRule::MAX_YEAR;
    DateTimeRule* rule = nullptr;
    // Three shapes are possible: a fixed month day, a numbered weekday such as 2SU, and a weekday
    // on or after a month day. A week number together with seven month days fits none and is
    // refused.
    if (dayOfWeek == 0 && weekInMonth == 0 && dayOfMonth != 0) {
        rule = new DateTimeRule(month, dayOfMonth, millisInDay, DateTimeRule::WALL_TIME);
    } else if (dayOfWeek != 0 && weekInMonth != 0 && dayOfMonth == 0) {
        rule = new DateTimeRule(month, weekInMonth, dayOfWeek, millisInDay, DateTimeRule::WALL_TIME);
    } else if (dayOfWeek != 0 && weekInMonth == 0 && dayOfMonth != 0) {
        rule = new DateTimeRule(month, dayOfMonth, dayOfWeek, TRUE, millisInDay, DateTimeRule::WALL_TIME);
    } else {
        status = U_ERR_INVALID_STATE;
        return nullptr;
    }
    if (rule == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    {
        // A yearly start can fall in the next calendar year (a weekday on or after December 28
        // may be in January): then DTSTART is the start of the year before its own, and an UNTIL
        // in January ends the rule with the year before. Starts are read as the wall time after
        // TZOFFSETFROM, as the rule itself reads them.
        const AnnualTimeZoneRule probe(name, rawOffset, dstSavings, *rule, year - 1, AnnualTimeZoneRule::MAX_YEAR);
        UDate t;
        // A Sunday on or after December 28 has its start for 2021 on January 2, 2022. With that
        // DTSTART, year is 2022, the probe's start in 2021 equals start, and the rule has to begin
        // in 2021.
        if (probe.getStartInYear(year - 1, fromOffset, 0, t) && t == start) --year;
        // UNTIL may be written as local time; a start more than two days after it lies in the
        // following year of the rule.
        if (until != kNoUntil && endYear != AnnualTimeZoneRule::MAX_YEAR && endYear > year &&
            probe.getStartInYear(endYear, fromOffset, 0, t) && t > until + 2 * kOneDay) {
            // For the same rule and an UNTIL of January 2, 2022, endYear begins as 2022, but the
            // start belonging to 2022 is January 1, 2023, far behind UNTIL, so 2021 is the last
            // year.
            --endYear;
        }
    }
    // COUNT ends a yearly rule after that many years (of the first RRULE line, which sets the
    // shape); where UNTIL is given too, the earlier end holds.
    if (first.count > 0 && year + (first.count - 1) < endYear) endYear = year + (first.count - 1);
    // The new rule takes over the date rule, which is why only the failing branch deletes it.
    TimeZoneRule* result = new AnnualTimeZoneRule(name, rawOffset, dstSavings, rule, year, endYear);
    if (result == nullptr) {
        delete rule;
        status = U_ERR_MEMORY_ALLOCATION;
    }
    return result;
}

/** A time-array rule from RDATE values, or from the start alone when there are none. */
TimeZoneRule* createRuleByRDATE(const UnicodeString& name, int32_t rawOffset, int32_t dstSavings, UDate start,
                                const UVector& dates, int32_t fromOffset, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    TimeZoneRule* result = nullptr;
    if (dates.isEmpty()) {
        result = new TimeArrayTimeZoneRule(name, rawOffset, dstSavings, &start, 1, DateTimeRule::UTC_TIME);
    } else {
        // DTSTART is the first onset and RDATE adds the others, so the start is one of the
        // times even when the RDATE list does not repeat it.
        int32_t n = dates.size();
        // One slot more than there are RDATE values, for a start that the list does not repeat.
        UDate* times = static_cast<UDate*>(uprv_malloc(sizeof(UDate) * (size_t)(n + 1)));
        if (times == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return nullptr;
        }
        UBool hasStart = FALSE;
        for (int32_t i = 0; i < n && U_SUCCESS(status); ++i) {
            // RDATE values are wall times before the change, like DTSTART, so the same offset
            // turns both into UTC and they can be compared.
            times[i] = parseDateTimeString(stringAt(dates, i), fromOffset, status);
            if (times[i] == start) hasStart = TRUE;
        }
        if (!hasStart) times[n++] = start;
        if (U_SUCCESS(status)) {
            result = new TimeArrayTimeZoneRule(name, rawOffset, dstSavings, times, n, DateTimeRule::UTC_TIME);
        }
        // Freed as soon as the rule exists: the rule keeps times of its own, and the check on
        // countStartTimes below notices when it could not store them.
        uprv_free(times);
        if (U_FAILURE(status)) return nullptr;
    }
    if (result == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
    } else if (static_cast<TimeArrayTimeZoneRule*>(result)->countStartTimes() == 0) {
        delete result;  // the times could not be stored
        result = nullptr;
        status = U_ERR_MEMORY_ALLOCATION;
    }
    return result;
}

}  // namespace

// ---- reader and writer of the text ----

class VTZReader : public UMemory {
public:
    explicit VTZReader(const UnicodeString& input) : in(input), index(0) {}
    /** The next unit, or U+FFFF at the end. */
    UChar read() { return index < in.length() ? in.charAt(index++) : (UChar)0xFFFF; }

private:
    const UnicodeString& in;
    int32_t index;
};

class VTZWriter : public UMemory {
public:
    // failed only ever goes from false to true. Appending has no status, so the public write
    // methods ask hasFailed once at the end instead of testing each line.
    explicit VTZWriter(UnicodeString& output) : out(output), failed(FALSE) {}
    void write(const UnicodeString& str) {
        failed |= str.isBogus();
        out.append(str);
        failed |= out.isBogus();
    }
    void write(UChar ch) {
        out.append(ch);
        failed |= out.isBogus();
    }
    void write(const char16_t* str) { write(UnicodeString(str)); }
    /** Something could not be appended (a string of the text or the output ran out of memory). */
    UBool hasFailed() const { return failed; }

private:
    UnicodeString& out;
    UBool failed;
};

ORV_DEFINE_RTTI(VTimeZone)

VTimeZone::VTimeZone() : BasicTimeZone(), tz(nullptr), vtzlines(nullptr), lastmod(kNoLastModified) {}

VTimeZone::VTimeZone(const VTimeZone& source)
    : BasicTimeZone(source),
      tz(nullptr),
      vtzlines(nullptr),
      tzurl(source.tzurl),
      lastmod(source.lastmod),
      sourceZoneID(source.sourceZoneID),
      zoneDataVersion(source.zoneDataVersion) {
    if (source.tz != nullptr) tz = source.tz->clone();
    if (source.vtzlines != nullptr) {
        UErrorCode status = U_OK;
        vtzlines = newStringList(source.vtzlines->size(), status);
        for (int32_t i = 0; vtzlines != nullptr && i < source.vtzlines->size(); ++i) {
            addString(*vtzlines, stringAt(*source.vtzlines, i), status);
        }
        // Without its lines the copy still has the cloned zone, and write then builds the text
        // from the rules; a partial list would give cut-off text.
        if (U_FAILURE(status)) {
            delete vtzlines;
            vtzlines = nullptr;
        }
    }
}

VTimeZone::~VTimeZone() {
    delete tz;
    delete vtzlines;
}

VTimeZone& VTimeZone::operator=(const VTimeZone& right) {
    // The identity test is needed: tz is deleted before right.tz is cloned, which would destroy
    // the source in a self-assignment.
    if (this == &right || *this == right) return *this;
    BasicTimeZone::operator=(right);
    delete tz;
    tz = right.tz != nullptr ? right.tz->clone() : nullptr;
    delete vtzlines;
    vtzlines = nullptr;
    if (right.vtzlines != nullptr) {
        UErrorCode status = U_OK;
        vtzlines = newStringList(right.vtzlines->size(), status);
        for (int32_t i = 0; vtzlines != nullptr && i < right.vtzlines->size(); ++i) {
            addString(*vtzlines, stringAt(*right.vtzlines, i), status);
        }
        if (U_FAILURE(status)) {
            delete vtzlines;
            vtzlines = nullptr;
        }
    }
    tzurl = right.tzurl;
    lastmod = right.lastmod;
    sourceZoneID = right.sourceZoneID;
    zoneDataVersion = right.zoneDataVersion;
    return *this;
}

UBool VTimeZone::operator==(const TimeZone& that) const {
    if (this == &that) return TRUE;
    // Equal classes are what makes the cast on the next line valid. After it, two missing zones
    // count as equal and one missing zone does not; the kept lines and the source details are not
    // compared.
    if (!BasicTimeZone::operator==(that)) return FALSE;  // class and ID
    const VTimeZone& other = static_cast<const VTimeZone&>(that);
    if (tz == nullptr || other.tz == nullptr) {
        if (tz != other.tz) return FALSE;
    } else if (*tz != *other.tz) {
        return FALSE;
    }
    return tzurl == other.tzurl && lastmod == other.lastmod;
}

UBool VTimeZone::operator!=(const TimeZone& that) const { return !operator==(that); }

UBool VTimeZone::setSourceInfo(const UnicodeString& sourceID, UErrorCode& status) {
    // The ID is set even if the version cannot be had. The callers differ there:
    // createVTimeZoneByID goes on without a version, createVTimeZoneFromBasicTimeZone gives up.
    sourceZoneID = sourceID;
    setID(sourceID);
    const char* version = TimeZone::getTZDataVersion(status);
    if (U_FAILURE(status)) return FALSE;
    zoneDataVersion = UnicodeString(version, -1, US_INV);
    return TRUE;
}

VTimeZone* VTimeZone::createVTimeZoneByID(const UnicodeString& ID) {
    VTimeZone* vtz = new VTimeZone();
    if (vtz == nullptr) return nullptr;
    TimeZone* zone = TimeZone::createTimeZone(ID);
    // Every zone createTimeZone makes (compiled, custom or the unknown zone) lists its history.
    vtz->tz = static_cast<BasicTimeZone*>(zone);
    if (vtz->tz == nullptr) {
        delete vtz;
        return nullptr;
    }
    UnicodeString id;
    vtz->tz->getID(id);
    UErrorCode status = U_OK;
    if (!vtz->setSourceInfo(id, status)) vtz->zoneDataVersion.remove();  // written without X-TZINFO
    return vtz;
}

VTimeZone* VTimeZone::createVTimeZoneFromBasicTimeZone(const BasicTimeZone& zone, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    VTimeZone* vtz = new VTimeZone();
    if (vtz == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    vtz->tz = zone.clone();
    if (vtz->tz == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        delete vtz;
        return nullptr;
    }
    UnicodeString id;
    zone.getID(id);
    if (!vtz->setSourceInfo(id, status)) {
        delete vtz;
        return nullptr;
    }
    return vtz;
}

VTimeZone* VTimeZone::createVTimeZone(const UnicodeString& vtzdata, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    VTZReader reader(vtzdata);
    VTimeZone* vtz = new VTimeZone();
    if (vtz == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    // On success load leaves the lines in vtzlines as well as the zone in tz, so a later write
    // gives back the text's own lines. No source ID is recorded on this path.
    vtz->load(reader, status);
    if (U_FAILURE(status)) {
        delete vtz;
        return nullptr;
    }
    return vtz;
}

UBool VTimeZone::getTZURL(UnicodeString& url) const {
    if (tzurl.isEmpty()) return FALSE;
    url = tzurl;
    return TRUE;
}

void VTimeZone::setTZURL(const UnicodeString& url) { tzurl = url; }

UBool VTimeZone::getLastModified(UDate& lastModified) const {
    if (lastmod == kNoLastModified) return FALSE;
    lastModified = lastmod;
    return TRUE;
}

void VTimeZone::setLastModified(UDate lastModified) { lastmod = lastModified; }

// ---- reading ----

void VTimeZone::load(VTZReader& reader, UErrorCode& status) {
    vtzlines = newStringList(100, status);
    if (U_FAILURE(status)) return;
    const UnicodeString beginTag(kBeginVTimeZone), endTag(kEndVTimeZone);
    // eol means that the last unit was a line feed and the line may still go on; start means that
    // BEGIN:VTIMEZONE was met; success means that its END was.
    UBool eol = FALSE, start = FALSE, success = FALSE;
    UnicodeString line;
    for (;;) {
        if (line.isBogus()) {
            status = U_ERR_MEMORY_ALLOCATION;
            break;
        }
        const UChar ch = reader.read();
        if (ch == 0xFFFF) {
            // Text may stop right after the END line with no line break, in which case no line
            // feed brings it to the test below.
            if (start && line.startsWith(endTag)) {
                addString(*vtzlines, line, status);
                success = TRUE;
            }
            break;
        }
        if (ch == 0x0D) continue;  // CR
        if (eol) {
            // A line break followed by a space or tab is a fold: both are dropped and the line
            // continues, so "TZNAME:Eas", a break and " tern" give "TZNAME:Eastern". Only this
            // next unit can tell, which is why a finished line is stored one unit late.
            if (ch != 0x09 && ch != 0x20) {
                // Not a folded continuation: the line is complete.
                if (start && line.length() > 0) {
                    addString(*vtzlines, line, status);
                    if (U_FAILURE(status)) break;
                }
                // Before BEGIN the finished line is thrown away here, so text ahead of the
                // component is skipped. A second line feed in a row is an empty line and is not
                // stored.
                line.remove();
                if (ch != 0x0A) line.append(ch);
            }
            eol = FALSE;
        } else if (ch == 0x0A) {
            eol = TRUE;
            if (start) {
                // The END line is tested at its line feed without waiting for a fold, since what
                // follows it is of no interest.
                if (line.startsWith(endTag)) {
                    addString(*vtzlines, line, status);
                    success = TRUE;
                    break;
                }
            } else if (line.startsWith(beginTag)) {
                addString(*vtzlines, line, status);
                line.remove();
                start = TRUE;
            }
        } else {
            line.append(ch);
        }
    }
    if (U_SUCCESS(status) && !success) status = U_ERR_INVALID_STATE;
    if (U_FAILURE(status)) {
        delete vtzlines;
        vtzlines = nullptr;
        return;
    }
    parse(status);
}

void VTimeZone::parse(UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (vtzlines == nullptr || vtzlines->isEmpty()) {
        status = U_ERR_INVALID_STATE;
        return;
    }
    // INI waits for BEGIN:VTIMEZONE, VTZ is inside the zone, TZI is inside one STANDARD or
    // DAYLIGHT component. END of a component makes the rule and goes back to VTZ.
    enum { INI, VTZ, TZI } state = INI;
    UnicodeString tzid, dtstart, from, to, zonename, name, value;
    UBool dst = FALSE, isRRULE = FALSE;
    int32_t initialRawOffset = 0, initialDSTSavings = 0;
    UDate firstStart = kMaxTime;
    UVector* dates = newStringList(10, status);
    UVector* rules = new UVector(
        [](void* obj) { delete static_cast<TimeZoneRule*>(obj); }, nullptr, status);
    InitialTimeZoneRule* initialRule = nullptr;
    RuleBasedTimeZone* rbtz = nullptr;
    if (U_SUCCESS(status) && rules == nullptr) status = U_ERR_MEMORY_ALLOCATION;

    const UnicodeString sBEGIN(kBEGIN), sEND(kEND), sVTIMEZONE(kVTIMEZONE), sTZID(kTZID), sTZURL(kTZURL),
        sLASTMOD(kLASTMOD), sSTANDARD(kSTANDARD), sDAYLIGHT(kDAYLIGHT), sDTSTART(kDTSTART),
        sTZOFFSETFROM(kTZOFFSETFROM), sTZOFFSETTO(kTZOFFSETTO), sTZNAME(kTZNAME), sRDATE(kRDATE), sRRULE(kRRULE);
    // Zero after a failed allocation, so the loop does not touch a list that is null.
    const int32_t lineCount = U_SUCCESS(status) ? vtzlines->size() : 0;
    for (int32_t n = 0; n < lineCount && U_SUCCESS(status); ++n) {
        const UnicodeString& line = stringAt(*vtzlines, n);
        const int32_t sep = line.indexOf(kColon);
        if (sep < 0) continue;
        // The split is at the first colon only, so a value such as a URL keeps its own colons.
        name.setTo(line, 0, sep);
        value.setTo(line, sep + 1);
        if (name.isBogus() || value.isBogus()) {
            status = U_ERR_MEMORY_ALLOCATION;
            break;
        }
        switch (state) {
        case INI:
            if (name == sBEGIN && value == sVTIMEZONE) state = VTZ;
            break;
        case VTZ:
            if (name == sTZID) {
                tzid = value;
            } else if (name == sTZURL) {
                tzurl = value;
            } else if (name == sLASTMOD) {
                lastmod = parseDateTimeString(value, 0, status);
            } else if (name == sBEGIN) {
                const UBool isDst = value == sDAYLIGHT;
                if ((value == sSTANDARD || isDst) && !tzid.isEmpty()) {
                    // Everything is cleared so that nothing carries over from the component
                    // before; the test for missing properties at END relies on this.
                    dtstart.remove();
                    from.remove();
                    to.remove();
                    zonename.remove();
                    dst = isDst;
                    dates->removeAllElements();
                    isRRULE = FALSE;
                    state = TZI;
                } else {
                    status = U_ERR_INVALID_FORMAT;  // an unknown component, or one before TZID
                }
            }
            break;
        case TZI:
            if (name == sDTSTART) {
                dtstart = value;
            } else if (name == sTZNAME) {
                zonename = value;
            } else if (name == sTZOFFSETFROM) {
                from = value;
            } else if (name == sTZOFFSETTO) {
                to = value;
            } else if (name == sRDATE) {
                if (isRRULE) {
                    status = U_ERR_INVALID_FORMAT;  // RDATE mixed with RRULE
                    break;
                }
                int32_t dstart = 0;
                while (dstart <= value.length() && U_SUCCESS(status)) {
                    int32_t dend = value.indexOf(kComma, dstart);
                    if (dend < 0) dend = value.length();
                    // The dates stay text until END, because TZOFFSETFROM, which is needed to read
                    // them, may come later in the component. Values of several RDATE lines gather
                    // in one list.
                    addString(*dates, value.tempSubStringBetween(dstart, dend), status);
                    dstart = dend + 1;
                }
            } else if (name == sRRULE) {
                if (!isRRULE && !dates->isEmpty()) {
                    status = U_ERR_INVALID_FORMAT;  // RRULE mixed with RDATE
                    break;
                }
                // A second RRULE is allowed, since a week across two months needs one line for
                // each.
                addString(*dates, value, status);
                isRRULE = TRUE;
            } else if (name == sEND) {
                if (dtstart.isEmpty() || from.isEmpty() || to.isEmpty()) {
                    status = U_ERR_INVALID_FORMAT;  // a required property is missing
                    break;
                }
                if (zonename.isEmpty()) getDefaultTZName(tzid, dst, zonename);
                if (tzid.isBogus() || dtstart.isBogus() || from.isBogus() || to.isBogus() || zonename.isBogus()) {
                    status = U_ERR_MEMORY_ALLOCATION;
                    break;
                }
                const int32_t fromOffset = offsetStrToMillis(from, status);
                const int32_t toOffset = offsetStrToMillis(to, status);
                if (U_FAILURE(status)) break;
                int32_t rawOffset, dstSavings;
                if (dst) {
                    // From -0500 to -0400 the difference is 3600000, so the raw offset is
                    // -18000000 and the savings one hour. STANDARD components put the whole offset
                    // into the raw part.
                    if (toOffset - fromOffset > 0) {
                        rawOffset = fromOffset;
                        dstSavings = toOffset - fromOffset;
                    } else {
                        // A daylight change that does not move the clock forward: assume one hour.
                        rawOffset = toOffset - kDefaultDSTSavings;
                        dstSavings = kDefaultDSTSavings;
                    }
                } else {
                    rawOffset = toOffset;
                    dstSavings = 0;
                }
                const UDate start = parseDateTimeString(dtstart, fromOffset, status);
                if (U_FAILURE(status)) break;
                TimeZoneRule* rule =
                    isRRULE ? createRuleByRRULE(zonename, rawOffset, dstSavings, start, *dates, fromOffset, status)
                            : createRuleByRDATE(zonename, rawOffset, dstSavings, start, *dates, fromOffset, status);
                if (U_FAILURE(status)) break;
                UDate actualStart;
                if (rule->getFirstStart(fromOffset, 0, actualStart) && actualStart < firstStart) {
                    // The earliest rule tells what held before it.
                    firstStart = actualStart;
                    // Guesses the state before the first change. Ahead of a daylight rule it is
                    // standard time at fromOffset. Ahead of a standard rule that turns the clock
                    // back exactly one hour, as from -0400 to -0500, it is daylight time: raw
                    // -0500 and one hour of savings. Other changes give a plain offset.
                    if (dstSavings > 0) {
                        initialRawOffset = fromOffset;
                        initialDSTSavings = 0;
                    } else if (fromOffset - toOffset == kDefaultDSTSavings) {
                        initialRawOffset = fromOffset - kDefaultDSTSavings;
                        initialDSTSavings = kDefaultDSTSavings;
                    } else {
                        initialRawOffset = fromOffset;
                        initialDSTSavings = 0;
                    }
                }
                rules->adoptElement(rule, status);
                state = VTZ;
            }
            break;
        }
    }
    if (U_SUCCESS(status) && (tzid.isBogus() || tzurl.isBogus())) status = U_ERR_MEMORY_ALLOCATION;
    if (U_SUCCESS(status) && rules->isEmpty()) status = U_ERR_INVALID_FORMAT;  // no component
    if (U_SUCCESS(status)) {
        UnicodeString initialName;
        getDefaultTZName(tzid, FALSE, initialName);
        if (initialName.isBogus()) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status)) {
        UnicodeString initialName;
        getDefaultTZName(tzid, FALSE, initialName);
        initialRule = new InitialTimeZoneRule(initialName, initialRawOffset, initialDSTSavings);
        if (initialRule == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    }
    if (U_SUCCESS(status)) {
        // The zone takes over initialRule, so the pointer is cleared afterwards and only the
        // failing branch deletes it.
        rbtz = new RuleBasedTimeZone(tzid, initialRule);
        if (rbtz == nullptr) {
            delete initialRule;
            status = U_ERR_MEMORY_ALLOCATION;
        }
        initialRule = nullptr;
    }
    if (U_SUCCESS(status)) {
        // Open-ended rules work only as a pair that alternates for ever. None or two can be used
        // as they are, more than two are refused, and a single one has to be closed or dropped.
        int32_t finalRuleCount = 0, finalRuleIdx = -1;
        for (int32_t i = 0; i < rules->size(); ++i) {
            const AnnualTimeZoneRule* r = dynamic_cast<const AnnualTimeZoneRule*>(
                static_cast<TimeZoneRule*>(rules->elementAt(i)));
            if (r != nullptr && r->getEndYear() == AnnualTimeZoneRule::MAX_YEAR) {
                ++finalRuleCount;
                finalRuleIdx = i;
            }
        }
        if (finalRuleCount > 2) {
            status = U_ERR_ILLEGAL_ARGUMENT;
        } else if (finalRuleCount == 1) {
            if (rules->size() == 1) {
                // The initial rule alone describes the zone.
                rules->removeAllElements();
            } else {
                // One open-ended rule cannot be a final pair: end it after its last useful start.
                AnnualTimeZoneRule* finalRule = static_cast<AnnualTimeZoneRule*>(rules->elementAt(finalRuleIdx));
                const int32_t tmpRaw = finalRule->getRawOffset(), tmpDST = finalRule->getDSTSavings();
                UDate finalStart, start;
                // The aim is the open rule's first start after the other rules have had their
                // last. If the open rule runs from 1990 and another last starts in April 2005,
                // start moves to the open rule's next start after that, and the replacement runs
                // from 1990 to the year of that start.
                if (finalRule->getFirstStart(initialRawOffset, initialDSTSavings, finalStart)) {
                    start = finalStart;
                    for (int32_t i = 0; i < rules->size(); ++i) {
                        if (i == finalRuleIdx) continue;
                        const TimeZoneRule* r = static_cast<TimeZoneRule*>(rules->elementAt(i));
                        UDate lastStart;
                        if (r->getFinalStart(tmpRaw, tmpDST, lastStart) && lastStart > start) {
                            finalRule->getNextStart(lastStart, r->getRawOffset(), r->getDSTSavings(), FALSE, start);
                        }
                    }
                    UnicodeString finalName;
                    finalRule->getName(finalName);
                    TimeZoneRule* replacement;
                    // start has not moved, so no other rule has a start after the open rule's
                    // first, and that first start is the only one needed; a single time takes the
                    // rule's place.
                    if (start == finalStart) {
                        replacement = new TimeArrayTimeZoneRule(finalName, tmpRaw, tmpDST, &finalStart, 1,
                                                                DateTimeRule::UTC_TIME);
                    } else {
                        replacement = new AnnualTimeZoneRule(finalName, tmpRaw, tmpDST, *finalRule->getRule(),
                                                             finalRule->getStartYear(), utcYear(start));
                    }
                    if (!isWholeRule(replacement)) {
                        delete replacement;
                        status = U_ERR_MEMORY_ALLOCATION;
                    } else {
                        // removeElementAt deletes finalRule, so the replacement had to copy its
                        // name, offsets and date rule before this point. The replacement goes to
                        // the end of the list.
                        rules->removeElementAt(finalRuleIdx);
                        rules->adoptElement(replacement, status);
                    }
                }
            }
        }
    }
    // Each rule leaves the list before the zone gets it, so deleting the list below frees only
    // what was not handed over.
    while (U_SUCCESS(status) && !rules->isEmpty()) {
        rbtz->addTransitionRule(static_cast<TimeZoneRule*>(rules->orphanElementAt(0)), status);
    }
    // Has to follow the last added rule: it works out the transitions from the complete set.
    if (U_SUCCESS(status)) rbtz->complete(status);
    delete rules;
    delete dates;
    if (U_FAILURE(status)) {
        delete rbtz;
        return;
    }
    delete tz;
    tz = rbtz;
    setID(tzid);
}

// ---- queries: all answered by the wrapped zone ----

VTimeZone* VTimeZone::clone() const { return new VTimeZone(*this); }

// The queries use tz without a test for null. They rely on the factories above, which see to it
// that tz is set before they return a zone.
int32_t VTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                             int32_t millis, UErrorCode& status) const {
    return tz->getOffset(era, year, month, day, dayOfWeek, millis, status);
}

int32_t VTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t day, uint8_t dayOfWeek,
                             int32_t millis, int32_t monthLength, UErrorCode& status) const {
    return tz->getOffset(era, year, month, day, dayOfWeek, millis, monthLength, status);
}

void VTimeZone::getOffset(UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                          UErrorCode& status) const {
    tz->getOffset(date, local, rawOffset, dstOffset, status);
}

void VTimeZone::setRawOffset(int32_t offsetMillis) { tz->setRawOffset(offsetMillis); }

int32_t VTimeZone::getRawOffset() const { return tz->getRawOffset(); }

UBool VTimeZone::useDaylightTime() const { return tz->useDaylightTime(); }

UBool VTimeZone::inDaylightTime(UDate date, UErrorCode& status) const { return tz->inDaylightTime(date, status); }

UBool VTimeZone::hasSameRules(const TimeZone& other) const {
    // Another VTimeZone is compared by the zone it wraps: handed over whole, the wrapped zone
    // would see a class of its own never matching and answer false even for a copy.
    const VTimeZone* vtz = dynamic_cast<const VTimeZone*>(&other);
    return tz->hasSameRules(vtz != nullptr ? *vtz->tz : other);
}

UBool VTimeZone::getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    return tz->getNextTransition(base, inclusive, result);
}

UBool VTimeZone::getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    return tz->getPreviousTransition(base, inclusive, result);
}

int32_t VTimeZone::countTransitionRules(UErrorCode& status) const { return tz->countTransitionRules(status); }

void VTimeZone::getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                 int32_t& trscount, UErrorCode& status) const {
    tz->getTimeZoneRules(initial, trsrules, trscount, status);
}

// ---- writing ----

namespace {

void writeLine(VTZWriter& w, const char16_t* name, const UnicodeString& value) {
    w.write(name);
    w.write(kColon);
    w.write(value);
    w.write(kNewLine);
}

// Opens a component and writes what all of them share; endZoneProps has to follow with the same
// isDst. DTSTART is the wall time under fromOffset, the reverse of what parse does: 07:00 UTC with
// -18000000 is written as 02:00.
void beginZoneProps(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                    int32_t toOffset, UDate startTime) {
    UnicodeString str;
    writeLine(w, kBEGIN, UnicodeString(isDst ? kDAYLIGHT : kSTANDARD));
    writeLine(w, kTZOFFSETTO, millisToOffset(toOffset, str));
    writeLine(w, kTZOFFSETFROM, millisToOffset(fromOffset, str));
    writeLine(w, kTZNAME, zonename);
    writeLine(w, kDTSTART, getDateTimeString(startTime + fromOffset, str));
}

void endZoneProps(VTZWriter& w, UBool isDst) { writeLine(w, kEND, UnicodeString(isDst ? kDAYLIGHT : kSTANDARD)); }

/** "RRULE:FREQ=YEARLY;BYMONTH=m;" -- the caller adds the day part. */
void beginRRULE(VTZWriter& w, int32_t month) {
    UnicodeString str;
    w.write(kRRULE);
    w.write(kColon);
    w.write(kFREQ);
    w.write(kEquals);
    w.write(kYEARLY);
    w.write(kSemicolon);
    w.write(kBYMONTH);
    w.write(kEquals);
    // Months count from 0 inside and from 1 in the text; width 0 writes no leading zero, so March
    // is BYMONTH=3.
    w.write(appendAsciiDigits(month + 1, 0, str));
    w.write(kSemicolon);
}

/** ";UNTIL=..." when the until instant (already local) is given. */
void appendUNTIL(VTZWriter& w, UDate localUntil) {
    if (localUntil == kNoUntil) return;
    UnicodeString str;
    w.write(kSemicolon);
    w.write(kUNTIL);
    w.write(kEquals);
    w.write(getDateTimeString(localUntil, str));
}

UDate localUntil(UDate untilTime, int32_t fromOffset) {
    // The mark has to be tested first: with an offset added it would no longer equal kNoUntil, and
    // an open rule would get an UNTIL.
    return untilTime == kNoUntil ? kNoUntil : untilTime + fromOffset;
}

// With withRDATE the RDATE line repeats the time of DTSTART. The reader adds the start only when
// the list lacks it, so the time does not count twice.
void writeZonePropsByTime(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                          int32_t toOffset, UDate time, UBool withRDATE) {
    beginZoneProps(w, isDst, zonename, fromOffset, toOffset, time);
    if (withRDATE) {
        UnicodeString str;
        writeLine(w, kRDATE, getDateTimeString(time + fromOffset, str));
    }
    endZoneProps(w, isDst);
}

void writeZonePropsByDOM(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                         int32_t toOffset, int32_t month, int32_t dayOfMonth, UDate startTime, UDate untilTime) {
    UnicodeString str;
    beginZoneProps(w, isDst, zonename, fromOffset, toOffset, startTime);
    beginRRULE(w, month);
    w.write(kBYMONTHDAY);
    w.write(kEquals);
    w.write(appendAsciiDigits(dayOfMonth, 0, str));
    appendUNTIL(w, localUntil(untilTime, fromOffset));
    w.write(kNewLine);
    endZoneProps(w, isDst);
}

// weekInMonth may be negative and is written with its sign: 2 with Sunday gives BYDAY=2SU, -1
// gives BYDAY=-1SU for the last one.
void writeZonePropsByDOW(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                         int32_t toOffset, int32_t month, int32_t weekInMonth, int32_t dayOfWeek, UDate startTime,
                         UDate untilTime) {
    UnicodeString str;
    beginZoneProps(w, isDst, zonename, fromOffset, toOffset, startTime);
    beginRRULE(w, month);
    w.write(kBYDAY);
    w.write(kEquals);
    w.write(appendAsciiDigits(weekInMonth, 0, str));
    w.write(kDayCodes[dayOfWeek - 1]);
    appendUNTIL(w, localUntil(untilTime, fromOffset));
    w.write(kNewLine);
    endZoneProps(w, isDst);
}

/** One RRULE line naming count consecutive month days from dayOfMonth. */
void writeZonePropsByDOW_GEQ_DOM_sub(VTZWriter& w, int32_t month, int32_t dayOfMonth, int32_t dayOfWeek,
                                     int32_t numDays, UDate localUntilTime) {
    // A negative day counts from the end of the month, and is turned into a real one where the
    // length is fixed: -2 in a month of 31 days is 30, which with numDays 2 lists 30,31. February
    // keeps -2,-1, which are right in leap years as well.
    if (dayOfMonth < 0 && month != 1) dayOfMonth += monthLength(month) + 1;
    UnicodeString str;
    beginRRULE(w, month);
    w.write(kBYDAY);
    w.write(kEquals);
    w.write(kDayCodes[dayOfWeek - 1]);
    w.write(kSemicolon);
    w.write(kBYMONTHDAY);
    w.write(kEquals);
    for (int32_t i = 0; i < numDays; ++i) {
        if (i != 0) w.write(kComma);
        // appendAsciiDigits adds to what is there, so without clearing each day would repeat the
        // ones before it.
        str.remove();
        w.write(appendAsciiDigits(dayOfMonth + i, 0, str));
    }
    appendUNTIL(w, localUntilTime);
    w.write(kNewLine);
}

void writeZonePropsByDOW_GEQ_DOM(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                                 int32_t toOffset, int32_t month, int32_t dayOfMonth, int32_t dayOfWeek,
                                 UDate startTime, UDate untilTime) {
    // Days that make a whole week of the month are a week number -- only the first four weeks
    // and the last ones: a week from the 29th (or from before the 1st) runs into the next (or
    // previous) month, which no week number of this month describes.
    if (dayOfMonth % 7 == 1 && dayOfMonth <= 22) {
        // The Sunday on or after the 8th lies within 8 to 14, which is the second Sunday: (8 + 6)
        // / 7 = 2.
        writeZonePropsByDOW(w, isDst, zonename, fromOffset, toOffset, month, (dayOfMonth + 6) / 7, dayOfWeek,
                            startTime, untilTime);
        return;
    }
    const int32_t length = monthLength(month);
    // The same from the end of the month: in March, day 25 leaves 31 - 25 = 6 days, so the week is
    // the last one and its number -(7 / 7) = -1; day 18 gives -2. February is left out because its
    // length changes.
    if (month != 1 && dayOfMonth >= 1 && (length - dayOfMonth) % 7 == 6) {
        writeZonePropsByDOW(w, isDst, zonename, fromOffset, toOffset, month, -1 * ((length - dayOfMonth + 1) / 7),
                            dayOfWeek, startTime, untilTime);
        return;
    }
    beginZoneProps(w, isDst, zonename, fromOffset, toOffset, startTime);
    int32_t startDay = dayOfMonth;
    // No week number fits, so the seven days are listed one by one, split over two RRULE lines
    // where they cross a month boundary.
    int32_t currentMonthDays = 7;
    if (dayOfMonth <= 0) {
        // The week begins in the previous month.
        const int32_t prevMonthDays = 1 - dayOfMonth;
        // Day 0 is the last day of the month before. With dayOfMonth -1 in April two days fall
        // into March, listed as 30 and 31, and five remain in April, 1 to 5.
        currentMonthDays -= prevMonthDays;
        const int32_t prevMonth = month - 1 < 0 ? 11 : month - 1;
        writeZonePropsByDOW_GEQ_DOM_sub(w, prevMonth, -prevMonthDays, dayOfWeek, prevMonthDays, kNoUntil);
        startDay = 1;
    } else if (dayOfMonth + 6 > length) {
        // The week ends in the next month.
        const int32_t nextMonthDays = dayOfMonth + 6 - length;
        // From March 29 the week runs to 29 + 6 = 35, four days past 31: April gets 1 to 4 and
        // March keeps 29 to 31.
        currentMonthDays -= nextMonthDays;
        const int32_t nextMonth = month + 1 > 11 ? 0 : month + 1;
        writeZonePropsByDOW_GEQ_DOM_sub(w, nextMonth, 1, dayOfWeek, nextMonthDays, kNoUntil);
    }
    // The neighbouring month's line comes first and has no UNTIL; only this line carries it. The
    // reader accepts the lines in either order and takes the latest UNTIL it finds.
    writeZonePropsByDOW_GEQ_DOM_sub(w, month, startDay, dayOfWeek, currentMonthDays,
                                    localUntil(untilTime, fromOffset));
    endZoneProps(w, isDst);
}

void writeZonePropsByDOW_LEQ_DOM(VTZWriter& w, UBool isDst, const UnicodeString& zonename, int32_t fromOffset,
                                 int32_t toOffset, int32_t month, int32_t dayOfMonth, int32_t dayOfWeek,
                                 UDate startTime, UDate untilTime) {
    // A week that ends on the 14th covers 8 to 14, the second of the month: 14 / 7 = 2. The next
    // branch counts from the end, where March 31 gives -1 and March 24 gives -2.
    if (dayOfMonth % 7 == 0 && dayOfMonth >= 7 && dayOfMonth <= 28) {
        writeZonePropsByDOW(w, isDst, zonename, fromOffset, toOffset, month, dayOfMonth / 7, dayOfWeek, startTime,
                            untilTime);
    } else if (month != 1 && (monthLength(month) - dayOfMonth) % 7 == 0 && monthLength(month) - dayOfMonth <= 21 &&
               dayOfMonth >= 1) {
        writeZonePropsByDOW(w, isDst, zonename, fromOffset, toOffset, month,
                            -1 * ((monthLength(month) - dayOfMonth) / 7 + 1), dayOfWeek, startTime, untilTime);
    } else if (month == 1 && dayOfMonth == 29) {
        writeZonePropsByDOW(w, isDst, zonename, fromOffset, toOffset, 1, -1, dayOfWeek, startTime, untilTime);
    } else {
        // The weekday on or before the 10th is the one on or after the 4th, since both mean the
        // days 4 to 10. For the 3rd this gives -3, which the function called handles as a week
        // that begins in the previous month.
        writeZonePropsByDOW_GEQ_DOM(w, isDst, zonename, fromOffset, toOffset, month, dayOfMonth - 6, dayOfWeek,
                                    startTime, untilTime);
    }
}

/**
 * The date rule of rule read in wall time after (fromRaw, fromDst), with its time of day within
 * 0..24h; null on allocation failure. A wall-time rule at 24:00 (the tz sources have them) is
 * moved to 00:00 of the next day too: written as it is, its DTSTART would carry 23:59:59 and the
 * text would change the clock one second early.
 */
DateTimeRule* toWallTimeRule(const DateTimeRule* rule, int32_t fromRawOffset, int32_t fromDSTSavings) {
    int32_t wallt = rule->getRuleMillisInDay();
    if (rule->getTimeRuleType() == DateTimeRule::WALL_TIME && wallt >= 0 && wallt < kMillisPerDay) {
        // A clone even when nothing changes, so the caller can delete the result in each case.
        return rule->clone();
    }
    if (rule->getTimeRuleType() == DateTimeRule::UTC_TIME) {
        // UTC needs both offsets to become wall time, standard time only the savings. 01:00 UTC
        // with a raw offset of -5 hours and no savings gives -4 hours, which below turns into
        // 20:00 on the day before.
        wallt += fromRawOffset + fromDSTSavings;
    } else if (rule->getTimeRuleType() == DateTimeRule::STANDARD_TIME) {
        wallt += fromDSTSavings;
    }
    int32_t dshift = 0;
    if (wallt < 0) {
        dshift = -1;
        wallt += kMillisPerDay;
    } else if (wallt >= kMillisPerDay) {
        dshift = 1;
        wallt -= kMillisPerDay;
    }
    int32_t month = rule->getRuleMonth();
    int32_t dom = rule->getRuleDayOfMonth();
    int32_t dow = rule->getRuleDayOfWeek();
    int32_t dtype = rule->getDateRuleType();
    if (dshift != 0) {
        // A numbered weekday cannot be moved by a day as it stands: the day before the second
        // Sunday is not always the second Saturday. Second Sunday becomes Sunday on or after the
        // 8th, and moved back one day it is Saturday on or after the 7th.
        if (dtype == DateTimeRule::DOW) {
            // The n-th weekday as "on or after" / "on or before" a month day, which can shift.
            const int32_t wim = rule->getRuleWeekInMonth();
            if (wim > 0) {
                dtype = DateTimeRule::DOW_GEQ_DOM;
                dom = 7 * (wim - 1) + 1;
            } else {
                dtype = DateTimeRule::DOW_LEQ_DOM;
                // Week -1 gives the last day of the month and -2 seven days before it: in March 31
                // + 7 * (-1 + 1) = 31 and 31 + 7 * (-2 + 1) = 24.
                dom = monthLength(month) + 7 * (wim + 1);
            }
        }
        dom += dshift;
        // One step at most is taken, so leaving the month means day 0 or one past its end, and the
        // neighbouring month's last or first day takes over, with December and January wrapping.
        if (dom == 0) {
            month = month - 1 < 0 ? 11 : month - 1;
            dom = monthLength(month);
        } else if (dom > monthLength(month)) {
            month = month + 1 > 11 ? 0 : month + 1;
            dom = 1;
        }
        if (dtype != DateTimeRule::DOM) {
            dow += dshift;
            if (dow < UCAL_SUNDAY) {
                dow = UCAL_SATURDAY;
            } else if (dow > UCAL_SATURDAY) {
                dow = UCAL_SUNDAY;
            }
        }
    }
    // DOW gets here only without a day shift, since the step above turns it into one of the two
    // other weekday forms. That is why its week number can be taken from the old rule.
    switch (dtype) {
    case DateTimeRule::DOM:
        return new DateTimeRule(month, dom, wallt, DateTimeRule::WALL_TIME);
    case DateTimeRule::DOW:
        return new DateTimeRule(month, rule->getRuleWeekInMonth(), dow, wallt, DateTimeRule::WALL_TIME);
    case DateTimeRule::DOW_GEQ_DOM:
        return new DateTimeRule(month, dom, dow, TRUE, wallt, DateTimeRule::WALL_TIME);
    default:
        return new DateTimeRule(month, dom, dow, FALSE, wallt, DateTimeRule::WALL_TIME);
    }
}

void writeFinalRule(VTZWriter& w, UBool isDst, const AnnualTimeZoneRule* rule, int32_t fromRawOffset,
                    int32_t fromDSTSavings, UDate startTime, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    // The text gives DTSTART and its yearly repeats as wall times, so a rule in UTC or standard
    // time is converted with the offsets that hold before its change.
    DateTimeRule* wallRule = toWallTimeRule(rule->getRule(), fromRawOffset, fromDSTSavings);
    if (wallRule == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    const int32_t timeInDay = wallRule->getRuleMillisInDay();
    if (timeInDay < 0) {
        startTime = startTime + (0 - timeInDay);
    } else if (timeInDay >= kMillisPerDay) {
        startTime = startTime - (timeInDay - (kMillisPerDay - 1));
    }
    const int32_t toOffset = rule->getRawOffset() + rule->getDSTSavings();
    const int32_t fromOffset = fromRawOffset + fromDSTSavings;
    UnicodeString name;
    rule->getName(name);
    switch (wallRule->getDateRuleType()) {
    case DateTimeRule::DOM:
        writeZonePropsByDOM(w, isDst, name, fromOffset, toOffset, wallRule->getRuleMonth(),
                            wallRule->getRuleDayOfMonth(), startTime, kNoUntil);
        break;
    case DateTimeRule::DOW:
        writeZonePropsByDOW(w, isDst, name, fromOffset, toOffset, wallRule->getRuleMonth(),
                            wallRule->getRuleWeekInMonth(), wallRule->getRuleDayOfWeek(), startTime, kNoUntil);
        break;
    case DateTimeRule::DOW_GEQ_DOM:
        writeZonePropsByDOW_GEQ_DOM(w, isDst, name, fromOffset, toOffset, wallRule->getRuleMonth(),
                                    wallRule->getRuleDayOfMonth(), wallRule->getRuleDayOfWeek(), startTime,
                                    kNoUntil);
        break;
    case DateTimeRule::DOW_LEQ_DOM:
        writeZonePropsByDOW_LEQ_DOM(w, isDst, name, fromOffset, toOffset, wallRule->getRuleMonth(),
                                    wallRule->getRuleDayOfMonth(), wallRule->getRuleDayOfWeek(), startTime,
                                    kNoUntil);
        break;
    }
    delete wallRule;
}

/** Does the weekday rule (month, week, weekday) name the same days every year as rule? */
UBool isEquivalentDateRule(int32_t month, int32_t weekInMonth, int32_t dayOfWeek, const DateTimeRule* rule) {
    // Lets writeZone put a yearly group and the open rule that continues it into one component. A
    // wrongly true answer would write other days than the rule has, so cases that are not plainly
    // equal are answered with false.
    if (month != rule->getRuleMonth() || dayOfWeek != rule->getRuleDayOfWeek()) return FALSE;
    if (rule->getTimeRuleType() != DateTimeRule::WALL_TIME) return FALSE;
    if (rule->getDateRuleType() == DateTimeRule::DOW && rule->getRuleWeekInMonth() == weekInMonth) return TRUE;
    const int32_t ruleDOM = rule->getRuleDayOfMonth();
    const int32_t length = monthLength(month);
    if (rule->getDateRuleType() == DateTimeRule::DOW_GEQ_DOM) {
        // The reverse of the week numbers in writeZonePropsByDOW_GEQ_DOM: on or after the 8th is
        // week 2, and on or after March 25 is week -1.
        if (ruleDOM % 7 == 1 && (ruleDOM + 6) / 7 == weekInMonth) return TRUE;
        if (month != 1 && (length - ruleDOM) % 7 == 6 && weekInMonth == -1 * ((length - ruleDOM + 1) / 7)) {
            return TRUE;
        }
    }
    if (rule->getDateRuleType() == DateTimeRule::DOW_LEQ_DOM) {
        // On or before the 14th is week 2 and on or before March 31 is week -1, as in
        // writeZonePropsByDOW_LEQ_DOM.
        if (ruleDOM % 7 == 0 && ruleDOM / 7 == weekInMonth) return TRUE;
        if (month != 1 && (length - ruleDOM) % 7 == 0 && weekInMonth == -1 * ((length - ruleDOM) / 7 + 1)) {
            return TRUE;
        }
    }
    return FALSE;
}

/** Transitions of one kind that repeat every year, waiting to be written. */
struct PendingGroup {
    // While pending is set, the group covers count years in a row from startYear, one transition
    // in each, and untilTime is the last of them. month, dayOfWeek, weekInMonth and millisInDay
    // describe the wall time under fromOffset that these transitions share.
    UBool pending = FALSE;
    UnicodeString name;
    int32_t fromOffset = 0, fromDSTSavings = 0, toOffset = 0;
    int32_t startYear = 0, month = 0, dayOfWeek = 0, weekInMonth = 0, millisInDay = 0;
    UDate startTime = 0, untilTime = 0;
    int32_t count = 0;

    // A single transition shows no pattern yet and is written as a date, whatever withUntil says.
    // From two on it is a yearly rule on the numbered weekday, closed by the last transition or
    // left open.
    void write(VTZWriter& w, UBool isDst, UBool withUntil) const {
        if (count == 1) {
            writeZonePropsByTime(w, isDst, name, fromOffset, toOffset, startTime, TRUE);
        } else {
            writeZonePropsByDOW(w, isDst, name, fromOffset, toOffset, month, weekInMonth, dayOfWeek, startTime,
                                withUntil ? untilTime : kNoUntil);
        }
    }
};

}  // namespace

void VTimeZone::writeHeaders(VTZWriter& w, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    UnicodeString tzid, str;
    tz->getID(tzid);
    writeLine(w, kBEGIN, UnicodeString(kVTIMEZONE));
    writeLine(w, kTZID, tzid);
    if (!tzurl.isEmpty()) writeLine(w, kTZURL, tzurl);
    if (lastmod != kNoLastModified) writeLine(w, kLASTMOD, getUTCDateTimeString(lastmod, str));
}

void VTimeZone::writeZone(VTZWriter& w, const BasicTimeZone& basictz, const UnicodeString* customProps,
                          UErrorCode& status) const {
    writeHeaders(w, status);
    if (U_FAILURE(status)) return;
    if (customProps != nullptr) {
        w.write(*customProps);
        w.write(kNewLine);
    }
    PendingGroup groups[2];  // [0] daylight, [1] standard
    AnnualTimeZoneRule* finalRules[2] = {nullptr, nullptr};
    UDate t = kMinTime;
    UBool hasTransitions = FALSE;
    TimeZoneTransition tzt;
    UnicodeString name;
    // The loop ends early only when both kinds have an open rule. A zone where one kind has none
    // would go on, so the horizon bounds the walk as well.
    const UDate horizon = getTransitionHorizon(basictz, t, status);
    // FALSE asks for a transition strictly after t, and t is moved to each one found, so none is
    // seen twice.
    while (U_SUCCESS(status) && basictz.getNextTransition(t, FALSE, tzt) && tzt.getTime() <= horizon) {
        if (!isWholeRule(tzt.getFrom()) || !isWholeRule(tzt.getTo())) {
            status = U_ERR_MEMORY_ALLOCATION;  // the rules could not be copied
            break;
        }
        hasTransitions = TRUE;
        t = tzt.getTime();
        tzt.getTo()->getName(name);
        // The kind follows from the savings in force after the change, so a change of the raw
        // offset alone within standard time goes to the standard group.
        const UBool isDst = tzt.getTo()->getDSTSavings() != 0;
        const int32_t fromOffset = tzt.getFrom()->getRawOffset() + tzt.getFrom()->getDSTSavings();
        const int32_t fromDSTSavings = tzt.getFrom()->getDSTSavings();
        const int32_t toOffset = tzt.getTo()->getRawOffset() + tzt.getTo()->getDSTSavings();
        int32_t year, month, dom, dow, doy, mid;
        // The fields are taken in the wall time just before the change, the same reading that
        // DTSTART and the RRULE use, so 07:00 UTC counts as 02:00 at -5 hours.
        Grego::timeToFields(tzt.getTime() + fromOffset, year, month, dom, dow, doy, mid);
        const int32_t weekInMonth = Grego::dayOfWeekInMonth(year, month, dom);
        const int32_t k = isDst ? 0 : 1;
        PendingGroup& g = groups[k];
        const AnnualTimeZoneRule* annual = dynamic_cast<const AnnualTimeZoneRule*>(tzt.getTo());
        if (finalRules[k] == nullptr && annual != nullptr && annual->getEndYear() == AnnualTimeZoneRule::MAX_YEAR) {
            // Cloned because annual belongs to tzt, which the next step of the walk overwrites.
            finalRules[k] = annual->clone();
            if (!isWholeRule(finalRules[k])) {
                status = U_ERR_MEMORY_ALLOCATION;
                break;
            }
        }
        UBool joined = FALSE;
        if (g.pending) {
            // The year has to be exactly the next one: a group from 2007 with three transitions
            // takes only 2010. A missed year, a second change in one year or a difference in name,
            // offset, weekday or time of day ends the group.
            if (year == g.startYear + g.count && name == g.name && g.fromOffset == fromOffset &&
                g.toOffset == toOffset && g.month == month && g.dayOfWeek == dow && g.weekInMonth == weekInMonth &&
                g.millisInDay == mid) {
                g.untilTime = t;
                ++g.count;
                joined = TRUE;
            } else {
                g.write(w, isDst, TRUE);
            }
        }
        if (!joined) {
            g.pending = TRUE;
            g.name = name;
            g.fromOffset = fromOffset;
            g.fromDSTSavings = fromDSTSavings;
            g.toOffset = toOffset;
            g.startYear = year;
            g.month = month;
            g.dayOfWeek = dow;
            g.weekInMonth = weekInMonth;
            g.millisInDay = mid;
            g.startTime = g.untilTime = t;
            g.count = 1;
        }
        // Tested after the transition has joined its group, so the start that brought in the
        // second open rule is already counted when the groups are written below.
        if (finalRules[0] != nullptr && finalRules[1] != nullptr) break;
    }
    if (U_SUCCESS(status)) {
        if (!hasTransitions) {
            // A fixed offset: one component in force from 1970.
            int32_t raw, dst;
            // The offset at 1970 stands for the zone, as there is no change. The start of -offset
            // and the same fromOffset cancel out, so DTSTART reads 19700101T000000 whatever the
            // offset is.
            basictz.getOffset(0.0, FALSE, raw, dst, status);
            if (U_SUCCESS(status)) {
                UnicodeString tzid, zonename;
                basictz.getID(tzid);
                getDefaultTZName(tzid, dst != 0, zonename);
                const int32_t offset = raw + dst;
                writeZonePropsByTime(w, dst != 0, zonename, offset, offset, 0.0 - offset, FALSE);
            }
        } else {
            // Each kind still has at most one group waiting. Without an open rule it is closed
            // with UNTIL or written as a date.
            for (int32_t k = 0; k < 2 && U_SUCCESS(status); ++k) {
                const PendingGroup& g = groups[k];
                const UBool isDst = k == 0;
                if (!g.pending) continue;
                if (finalRules[k] == nullptr) {
                    g.write(w, isDst, TRUE);
                } else if (g.count == 1) {
                    // With just one transition in the group, the open rule is written from that
                    // transition on. Raw offset and savings are passed apart because a rule in
                    // standard time needs only the savings to become wall time.
                    writeFinalRule(w, isDst, finalRules[k], g.fromOffset - g.fromDSTSavings, g.fromDSTSavings,
                                   g.startTime, status);
                } else if (isEquivalentDateRule(g.month, g.weekInMonth, g.dayOfWeek, finalRules[k]->getRule())) {
                    // The years seen and the open rule name the same days, so one RRULE without
                    // UNTIL covers both.
                    g.write(w, isDst, FALSE);
                } else {
                    g.write(w, isDst, TRUE);
                    writeFinalRule(w, isDst, finalRules[k], g.fromOffset - g.fromDSTSavings, g.fromDSTSavings,
                                   g.startTime, status);
                }
            }
        }
    }
    delete finalRules[0];
    delete finalRules[1];
    if (U_SUCCESS(status)) writeLine(w, kEND, UnicodeString(kVTIMEZONE));
}

/** "X-TZINFO:ID[version" + detail + "]", or nothing without a source zone and version. */
static UBool customProperty(const UnicodeString& sourceID, const UnicodeString& version, const UnicodeString& detail,
                            UnicodeString& result) {
    // Both parts are needed: a zone read from text has no source ID and gets no such line.
    if (sourceID.isEmpty() || version.isEmpty()) return FALSE;
    result.setTo(UnicodeString(kXTZINFO));
    result.append(kColon).append(sourceID).append((UChar)0x5B).append(version).append(detail).append((UChar)0x5D);
    return TRUE;
}

static UnicodeString& appendMillis(UDate date, UnicodeString& str) {
    // Clamped so that the value fits into int64_t, where the conversion of a larger double would
    // be undefined.
    if (date < kMinTime) date = kMinTime;
    if (date > kMaxTime) date = kMaxTime;
    return appendAsciiDigits((int64_t)date, 0, str);
}

void VTimeZone::write(VTZWriter& writer, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    // Lines kept from reading are given back as they were, apart from TZURL and LAST-MODIFIED,
    // which take the current values because the setters may have changed them.
    if (vtzlines != nullptr) {
        const UnicodeString tzurlPrefix = UnicodeString(kTZURL).append(kColon);
        const UnicodeString lastmodPrefix = UnicodeString(kLASTMOD).append(kColon);
        UnicodeString str;
        for (int32_t i = 0; i < vtzlines->size(); ++i) {
            const UnicodeString& line = stringAt(*vtzlines, i);
            if (line.startsWith(tzurlPrefix)) {
                writeLine(writer, kTZURL, tzurl);
            } else if (line.startsWith(lastmodPrefix)) {
                // Without a last-modified time the line goes: the text carries no invented date.
                if (lastmod != kNoLastModified) writeLine(writer, kLASTMOD, getUTCDateTimeString(lastmod, str));
            } else {
                writer.write(line);
                writer.write(kNewLine);
            }
        }
        return;
    }
    UnicodeString prop;
    const UBool hasProp = customProperty(sourceZoneID, zoneDataVersion, UnicodeString(), prop);
    writeZone(writer, *tz, hasProp ? &prop : nullptr, status);
}

void VTimeZone::write(UDate start, VTZWriter& writer, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    InitialTimeZoneRule* initial = nullptr;
    UVector* transitionRules = nullptr;
    // Hands over an initial rule and a list that this function now owns; the rules go into rbtz
    // one by one and the emptied list is deleted.
    getTimeZoneRulesAfter(start, initial, transitionRules, status);
    if (U_FAILURE(status)) return;
    UnicodeString id;
    getID(id);
    RuleBasedTimeZone rbtz(id, initial);
    while (U_SUCCESS(status) && !transitionRules->isEmpty()) {
        rbtz.addTransitionRule(static_cast<TimeZoneRule*>(transitionRules->orphanElementAt(0)), status);
    }
    delete transitionRules;
    rbtz.complete(status);
    if (U_FAILURE(status)) return;
    UnicodeString detail(u"/Partial@"), prop;
    appendMillis(start, detail);
    const UBool hasProp = customProperty(sourceZoneID, zoneDataVersion, detail, prop);
    writeZone(writer, rbtz, hasProp ? &prop : nullptr, status);
}

void VTimeZone::writeSimple(UDate time, VTZWriter& writer, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    InitialTimeZoneRule* initial = nullptr;
    AnnualTimeZoneRule* std = nullptr;
    AnnualTimeZoneRule* dst = nullptr;
    getSimpleRulesNear(time, initial, std, dst, status);
    if (U_FAILURE(status)) return;
    UnicodeString id;
    getID(id);
    RuleBasedTimeZone rbtz(id, initial);
    // A pair of yearly rules is used whole or not at all, since one open rule alone cannot
    // continue for ever. With one missing, the other is deleted and the initial rule describes the
    // zone.
    if (std != nullptr && dst != nullptr) {
        rbtz.addTransitionRule(std, status);
        rbtz.addTransitionRule(dst, status);
    } else {
        delete std;
        delete dst;
    }
    rbtz.complete(status);
    if (U_FAILURE(status)) return;
    UnicodeString detail(u"/Simple@"), prop;
    appendMillis(time, detail);
    const UBool hasProp = customProperty(sourceZoneID, zoneDataVersion, detail, prop);
    writeZone(writer, rbtz, hasProp ? &prop : nullptr, status);
}

// Clears result first and again on failure, so the caller gets the whole text or none. The
// writer's own failure flag becomes a status here, because the inner write does not look at it.
void VTimeZone::write(UnicodeString& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    result.remove();
    VTZWriter writer(result);
    write(writer, status);
    if (U_SUCCESS(status) && writer.hasFailed()) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) result.remove();
}

// start goes through the partial writer; the handling of result and of failures matches the full
// write above.
void VTimeZone::write(UDate start, UnicodeString& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    result.remove();
    VTZWriter writer(result);
    write(start, writer, status);
    if (U_SUCCESS(status) && writer.hasFailed()) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) result.remove();
}

void VTimeZone::writeSimple(UDate time, UnicodeString& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    result.remove();
    VTZWriter writer(result);
    writeSimple(time, writer, status);
    if (U_SUCCESS(status) && writer.hasFailed()) status = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(status)) result.remove();
}

ORV_NAMESPACE_END
