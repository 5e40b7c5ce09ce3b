// OlsonTimeZone; see olsontz.h.
#include "olsontz.h"

#include <math.h>
#include <string.h>

#include "cmemory.h"
#include "gregoimp.h"
#include "putil.h"
#include "zonemeta.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(OlsonTimeZone)

namespace {

// The single offset pair that constructEmpty gives typeOffsets, so that type 0 can be read even in
// a zone without data.
const int32_t kZeroOffsets[2] = {0, 0};
// Transition counts and indexes are int16_t, and this is the largest value that fits.
const int32_t kMaxTransitions = 0x7FFF;
// The largest even length an int16_t can hold, since offsets come in pairs; it allows 16383 types.
const int32_t kMaxTypeOffsets = 0x7FFE;
const double kSecondsPerDay = 86400.0;
// The suffixes are added to the zone's ID to name its rules, chosen by whether the DST offset is
// zero.
const char16_t kStdSuffix[] = u"(STD)";
const char16_t kDstSuffix[] = u"(DST)";

/** An optional int vector of the zone table; missing is empty, a failure is reported. */
const int32_t* optionalVector(const UResourceBundle* res, const char* key, int32_t& length, UErrorCode& ec) {
    length = 0;
    if (U_FAILURE(ec)) return nullptr;
    // A separate status lets a missing key be told from a real failure without marking ec.
    UErrorCode local = U_OK;
    UResourceBundle* r = ures_getByKey(res, key, nullptr, &local);
    const int32_t* v = ures_getIntVector(r, &length, &local);
    ures_close(r);
    if (local == U_ERR_MISSING_RESOURCE) {
        length = 0;
        return nullptr;
    }
    if (U_FAILURE(local)) {
        ec = local == U_ERR_RESOURCE_TYPE_MISMATCH ? U_ERR_INVALID_FORMAT : local;
        length = 0;
        return nullptr;
    }
    return v;
}

// Reads an integer that must be there: unlike in optionalVector, a missing key counts as damaged
// data. The result has a meaning only while ec is a success.
int32_t tableInt(const UResourceBundle* res, const char* key, UErrorCode& ec) {
    if (U_FAILURE(ec)) return 0;
    UResourceBundle* r = ures_getByKey(res, key, nullptr, &ec);
    int32_t v = ures_getInt(r, &ec);
    ures_close(r);
    if (ec == U_ERR_MISSING_RESOURCE || ec == U_ERR_RESOURCE_TYPE_MISMATCH) ec = U_ERR_INVALID_FORMAT;
    return v;
}

}  // namespace

// Makes this a zone with one type, zero offsets and no transitions. The constructor calls it
// first, so that an early return leaves valid fields, and again after a failure, to drop partly
// loaded data. It deletes finalZone, which must therefore be null or owned beforehand.
void OlsonTimeZone::constructEmpty() {
    transitionCountPre32 = transitionCount32 = transitionCountPost32 = 0;
    transitionTimesPre32 = transitionTimes32 = transitionTimesPost32 = nullptr;
    typeMapData = nullptr;
    typeCount = 1;
    typeOffsets = kZeroOffsets;
    delete finalZone;
    finalZone = nullptr;
    finalStartYear = INT32_MAX;
    finalStartMillis = 0;
}

// Loads the zone table piece by piece; once ec has failed, the later pieces are skipped. The
// vectors are kept as pointers into the resource data and not copied. A failure at any point ends
// in the reset at the bottom, so the object never keeps half of a damaged zone.
OlsonTimeZone::OlsonTimeZone(const UResourceBundle* top, const UResourceBundle* res, const UnicodeString& tzid,
                             UErrorCode& ec)
    : BasicTimeZone(tzid), finalZone(nullptr), canonicalID(nullptr), initialRule(nullptr),
      firstTZTransition(nullptr), firstTZTransitionIdx(0), firstFinalTZTransition(nullptr), historicRules(nullptr),
      historicRuleCount(0), finalZoneWithStartYear(nullptr), transitionRulesInitialized(FALSE) {
    constructEmpty();
    if (U_FAILURE(ec)) return;
    if (top == nullptr || res == nullptr) {
        ec = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    int32_t len = 0;
    // Transitions before the 32-bit range, as (high, low) pairs.
    const int32_t* v = optionalVector(res, "transPre32", len, ec);
    // The count below is narrowed to int16_t even when this check fails; that does no harm,
    // because the failed ec leads to constructEmpty at the end.
    if (U_SUCCESS(ec) && (len % 2 != 0 || len / 2 > kMaxTransitions)) ec = U_ERR_INVALID_FORMAT;
    transitionTimesPre32 = v;
    transitionCountPre32 = (int16_t)(len / 2);
    v = optionalVector(res, "trans", len, ec);
    if (U_SUCCESS(ec) && len > kMaxTransitions) ec = U_ERR_INVALID_FORMAT;
    transitionTimes32 = v;
    transitionCount32 = (int16_t)len;
    v = optionalVector(res, "transPost32", len, ec);
    if (U_SUCCESS(ec) && (len % 2 != 0 || len / 2 > kMaxTransitions)) ec = U_ERR_INVALID_FORMAT;
    transitionTimesPost32 = v;
    transitionCountPost32 = (int16_t)(len / 2);
    // Each range can pass its own check and the sum still be too large: 20000 and 20000 make
    // 40000, above 32767. Adding as int32_t keeps the sum from wrapping before it is tested.
    const int32_t total = U_SUCCESS(ec) ? (int32_t)transitionCountPre32 + transitionCount32 + transitionCountPost32 : 0;
    if (total > kMaxTransitions) ec = U_ERR_INVALID_FORMAT;

    // Offset types: (raw, dst) pairs in seconds; type 0 is in force before the first transition.
    if (U_SUCCESS(ec)) {
        UResourceBundle* r = ures_getByKey(res, "typeOffsets", nullptr, &ec);
        v = ures_getIntVector(r, &len, &ec);
        ures_close(r);
        if (U_FAILURE(ec)) {
            ec = U_ERR_INVALID_FORMAT;
        } else if (len < 2 || len > kMaxTypeOffsets || len % 2 != 0) {
            ec = U_ERR_INVALID_FORMAT;
        } else {
            typeOffsets = v;
            typeCount = (int16_t)(len / 2);
        }
    }
    // The type of each transition; every entry must name an existing type.
    if (U_SUCCESS(ec) && total > 0) {
        UResourceBundle* r = ures_getByKey(res, "typeMap", nullptr, &ec);
        const uint8_t* map = ures_getBinary(r, &len, &ec);
        ures_close(r);
        if (U_FAILURE(ec) || len != total) {
            ec = U_ERR_INVALID_FORMAT;
        } else {
            for (int32_t i = 0; i < len; ++i) {
                // This check lets the accessors index typeOffsets without testing again. With a
                // typeCount of 3, the entries 0 to 2 pass and 3 is refused.
                if (map[i] >= typeCount) {
                    ec = U_ERR_INVALID_FORMAT;
                    break;
                }
            }
            typeMapData = map;
        }
    }
    // The final rule, when the zone has one.
    if (U_SUCCESS(ec)) {
        // The local status separates a zone that simply has no final rule, which is fine, from one
        // whose rule is damaged.
        UErrorCode local = U_OK;
        UResourceBundle* r = ures_getByKey(res, "finalRule", nullptr, &local);
        int32_t ruleIDLength = 0;
        const UChar* ruleID = ures_getString(r, &ruleIDLength, &local);
        ures_close(r);
        if (U_SUCCESS(local)) {
            // The zone table holds just the ID of the rule; its eleven numbers are looked up
            // through top.
            UResourceBundle* rule = loadRule(top, UnicodeString(TRUE, ruleID, ruleIDLength), nullptr, ec);
            const int32_t* data = ures_getIntVector(rule, &len, &ec);
            ures_close(rule);
            if (U_FAILURE(ec) || len != 11) {
                ec = U_ERR_INVALID_FORMAT;
            } else {
                const int32_t rawOffset = tableInt(res, "finalRaw", ec);
                const int32_t finalYear = tableInt(res, "finalYear", ec);
                // Rule fields are 8-bit values and times at most one day: anything else is
                // damaged data, refused before it meets the arithmetic.
                const int kByteFields[] = {0, 1, 2, 5, 6, 7};
                for (int k : kByteFields) {
                    if (data[k] < -128 || data[k] > 127) ec = U_ERR_INVALID_FORMAT;
                }
                // These limits keep the products by 1000 below within int32_t: one day is 86400
                // seconds, or 86400000 milliseconds. Entries 4 and 9 are cast to TimeMode, so they
                // must be 0 to 2, and entry 10, the DST saving, must be above zero.
                if (data[3] < 0 || data[3] > 86400 || data[8] < 0 || data[8] > 86400 || data[4] < 0 || data[4] > 2 ||
                    data[9] < 0 || data[9] > 2 || data[10] <= 0 || data[10] > 86400 || rawOffset < -86400 ||
                    rawOffset > 86400 || finalYear < -5000000 || finalYear > 5000000) {
                    ec = U_ERR_INVALID_FORMAT;
                }
                if (U_SUCCESS(ec)) {
                    // finalZone gets an empty ID, and the table's seconds become the milliseconds
                    // that SimpleTimeZone works in.
                    finalZone = new SimpleTimeZone(
                        rawOffset * 1000, UnicodeString(), (int8_t)data[0], (int8_t)data[1], (int8_t)data[2],
                        data[3] * 1000, (SimpleTimeZone::TimeMode)data[4], (int8_t)data[5], (int8_t)data[6],
                        (int8_t)data[7], data[8] * 1000, (SimpleTimeZone::TimeMode)data[9], data[10] * 1000, ec);
                    if (finalZone == nullptr) {
                        ec = U_ERR_MEMORY_ALLOCATION;
                    } else if (U_FAILURE(ec)) {
                        ec = U_ERR_INVALID_FORMAT;
                    } else {
                        finalStartYear = finalYear;
                        // Midnight at the start of 1 January of the final year. The offset methods
                        // that take a date hand everything from here on to finalZone.
                        finalStartMillis = Grego::fieldsToDay(finalYear, 0, 1) * kOneDay;
                    }
                }
            }
        } else if (local != U_ERR_MISSING_RESOURCE) {
            ec = U_ERR_INVALID_FORMAT;
        }
    }
    // The zone works without a canonical ID, so a failed look-up stays in the local status and
    // does not fail the constructor.
    if (U_SUCCESS(ec)) {
        UErrorCode local = U_OK;
        canonicalID = ZoneMeta::getCanonicalCLDRID(tzid, local);
    }
    if (U_FAILURE(ec)) constructEmpty();
}

// The assignment deletes the old finalZone, so the owned pointers have to be null before it runs.
OlsonTimeZone::OlsonTimeZone(const OlsonTimeZone& other)
    : BasicTimeZone(other), finalZone(nullptr), initialRule(nullptr), firstTZTransition(nullptr),
      firstTZTransitionIdx(0), firstFinalTZTransition(nullptr), historicRules(nullptr), historicRuleCount(0),
      finalZoneWithStartYear(nullptr), transitionRulesInitialized(FALSE) {
    *this = other;
}

// The table pointers are shared between copies, because a zone does not own that data. finalZone
// is owned, so each copy gets a clone.
OlsonTimeZone& OlsonTimeZone::operator=(const OlsonTimeZone& other) {
    if (this == &other) return *this;
    canonicalID = other.canonicalID;
    transitionTimesPre32 = other.transitionTimesPre32;
    transitionTimes32 = other.transitionTimes32;
    transitionTimesPost32 = other.transitionTimesPost32;
    transitionCountPre32 = other.transitionCountPre32;
    transitionCount32 = other.transitionCount32;
    transitionCountPost32 = other.transitionCountPost32;
    typeCount = other.typeCount;
    typeOffsets = other.typeOffsets;
    typeMapData = other.typeMapData;
    delete finalZone;
    finalZone = other.finalZone != nullptr ? other.finalZone->clone() : nullptr;
    finalStartYear = other.finalStartYear;
    finalStartMillis = other.finalStartMillis;
    clearTransitionRules();
    TimeZone::operator=(other);
    return *this;
}

OlsonTimeZone::~OlsonTimeZone() {
    deleteTransitionRules();
    delete finalZone;
}

UBool OlsonTimeZone::operator==(const TimeZone& other) const {
    return this == &other || (TimeZone::operator==(other) && hasSameRules(other));
}

// The copy takes over no built transition rules; it makes its own when a query first needs them.
OlsonTimeZone* OlsonTimeZone::clone() const { return new OlsonTimeZone(*this); }

// ---- offsets ----

double OlsonTimeZone::transitionTimeInSeconds(int16_t transIdx) const {
    // The three ranges are numbered as one sequence. With counts of 2, 5 and 1, index 1 is the
    // second early pair, index 2 the first 32-bit entry and index 7 the late pair. The index must
    // lie between 0 and transitionCount() - 1.
    if (transIdx < transitionCountPre32) {
        // The low word is widened as unsigned, or its sign bit would spread over the high word. A
        // high word of -1 with a low word of 0x7FFFFFFF gives -2147483649, one second before the
        // 32-bit range.
        return (double)(((int64_t)((uint64_t)(uint32_t)transitionTimesPre32[transIdx << 1] << 32)) |
                        (int64_t)(uint32_t)transitionTimesPre32[(transIdx << 1) + 1]);
    }
    transIdx -= transitionCountPre32;
    if (transIdx < transitionCount32) return (double)transitionTimes32[transIdx];
    transIdx -= transitionCount32;
    return (double)(((int64_t)((uint64_t)(uint32_t)transitionTimesPost32[transIdx << 1] << 32)) |
                    (int64_t)(uint32_t)transitionTimesPost32[(transIdx << 1) + 1]);
}

// The total offset in seconds, raw plus DST, in force from this transition on. An index of -1
// means the time before the first transition and gives type 0. Types are doubled because offsets
// are stored in pairs: type 2 is at entries 4 and 5.
int32_t OlsonTimeZone::zoneOffsetAt(int16_t transIdx) const {
    int16_t typeIdx = transIdx >= 0 ? typeMapData[transIdx] << 1 : 0;
    return typeOffsets[typeIdx] + typeOffsets[typeIdx + 1];
}

int32_t OlsonTimeZone::rawOffsetAt(int16_t transIdx) const {
    int16_t typeIdx = transIdx >= 0 ? typeMapData[transIdx] << 1 : 0;
    return typeOffsets[typeIdx];
}

int32_t OlsonTimeZone::dstOffsetAt(int16_t transIdx) const {
    int16_t typeIdx = transIdx >= 0 ? typeMapData[transIdx] << 1 : 0;
    return typeOffsets[typeIdx + 1];
}

// Finds the last transition that applies to date and returns the offsets of its type in
// milliseconds, or those of type 0 when date lies before them all. date is wall time if local is
// set, and only then do the two options matter. finalZone is not consulted here, so callers must
// test for it first.
void OlsonTimeZone::getHistoricalOffset(UDate date, UBool local, int32_t nonExistingTimeOpt,
                                        int32_t duplicatedTimeOpt, int32_t& rawoff, int32_t& dstoff) const {
    const int16_t count = transitionCount();
    if (count == 0) {
        rawoff = initialRawOffset() * 1000;
        dstoff = initialDstOffset() * 1000;
        return;
    }
    // Rounding down matters before 1970: -1 millisecond belongs to second -1, while truncation
    // would give 0.
    const double sec = floor(date / 1000.0);
    int16_t i;
    if (!local) {
        // UTC instants need no adjustment: bisect for the last transition at or before sec.
        if (sec < transitionTimeInSeconds(0)) {
            i = -1;
        } else {
            int16_t lo = 0, hi = (int16_t)(count - 1);
            while (lo < hi) {
                // The middle is rounded up so that lo = mid always advances. With lo 3 and hi 4 it
                // is 4; rounded down it would be 3, and the loop would not end once transition 3
                // qualified.
                int16_t mid = (int16_t)((lo + hi + 1) / 2);
                if (transitionTimeInSeconds(mid) <= sec) {
                    lo = mid;
                } else {
                    hi = (int16_t)(mid - 1);
                }
            }
            i = lo;
        }
    } else {
        // Each option has two parts: a preference for standard or daylight time and, where that
        // does not decide, one for the former or the latter offset.
        const int32_t skipped = nonExistingTimeOpt & kStdDstMask, skippedOrder = nonExistingTimeOpt & kFormerLatterMask;
        const int32_t repeated = duplicatedTimeOpt & kStdDstMask, repeatedOrder = duplicatedTimeOpt & kFormerLatterMask;
        // The wall-clock threshold depends on the offsets on both sides of a transition, so it is
        // worked out one at a time from the latest back. If none qualifies, i ends at -1, which
        // selects type 0.
        for (i = (int16_t)(count - 1); i >= 0; --i) {
            double transition = transitionTimeInSeconds(i);
            // The transition in local time: which side's offset applies depends on whether the
            // change opens a gap (skipped wall times) or an overlap (repeated ones).
            const int32_t offsetBefore = zoneOffsetAt((int16_t)(i - 1));
            const UBool dstBefore = dstOffsetAt((int16_t)(i - 1)) != 0;
            const int32_t offsetAfter = zoneOffsetAt(i);
            const UBool dstAfter = dstOffsetAt(i) != 0;
            const UBool dstToStd = dstBefore && !dstAfter;
            const UBool stdToDst = !dstBefore && dstAfter;
            // A gap. If the offset goes from -28800 to -25200 at T, the wall times from T-28800 up
            // to T-25200 do not exist. Adding offsetBefore puts the threshold at the start of the
            // gap, so a skipped time takes the new offset; adding offsetAfter puts it at the end,
            // so it takes the old one. Equal offsets also come here, where both sums agree.
            if (offsetAfter - offsetBefore >= 0) {
                if ((skipped == kStandard && dstToStd) || (skipped == kDaylight && stdToDst)) {
                    transition += offsetBefore;
                } else if ((skipped == kStandard && stdToDst) || (skipped == kDaylight && dstToStd)) {
                    transition += offsetAfter;
                } else if (skippedOrder == kLatter) {
                    transition += offsetBefore;
                } else {
                    transition += offsetAfter;
                }
            } else {
                // An overlap. If the offset goes from -25200 to -28800 at T, the wall times from
                // T-28800 up to T-25200 occur twice. Here offsetAfter marks the start of the
                // overlap and selects the new offset, while offsetBefore marks its end and keeps
                // the old one.
                if ((repeated == kStandard && dstToStd) || (repeated == kDaylight && stdToDst)) {
                    transition += offsetAfter;
                } else if ((repeated == kStandard && stdToDst) || (repeated == kDaylight && dstToStd)) {
                    transition += offsetBefore;
                } else if (repeatedOrder == kFormer) {
                    transition += offsetBefore;
                } else {
                    transition += offsetAfter;
                }
            }
            if (sec >= transition) break;
        }
    }
    rawoff = rawOffsetAt(i) * 1000;
    dstoff = dstOffsetAt(i) * 1000;
}

void OlsonTimeZone::getOffset(UDate date, UBool local, int32_t& rawoff, int32_t& dstoff, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return;
    if (finalZone != nullptr && date >= finalStartMillis) {
        finalZone->getOffset(date, local, rawoff, dstoff, ec);
    } else {
        // With these options a skipped wall time gets the offset from before the change and a
        // repeated one the offset from after it. They have no effect when date is UTC.
        getHistoricalOffset(date, local, kFormer, kLatter, rawoff, dstoff);
    }
}

// The same split as in getOffset, but date is always wall time and the caller decides how skipped
// and repeated times are resolved.
void OlsonTimeZone::getOffsetFromLocal(UDate date, int32_t nonExistingTimeOpt, int32_t duplicatedTimeOpt,
                                       int32_t& rawoff, int32_t& dstoff, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return;
    if (finalZone != nullptr && date >= finalStartMillis) {
        finalZone->getOffsetFromLocal(date, nonExistingTimeOpt, duplicatedTimeOpt, rawoff, dstoff, ec);
    } else {
        getHistoricalOffset(date, TRUE, nonExistingTimeOpt, duplicatedTimeOpt, rawoff, dstoff);
    }
}

int32_t OlsonTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t dom, uint8_t dow, int32_t millis,
                                 UErrorCode& ec) const {
    if (U_FAILURE(ec)) return 0;
    // The month has to be checked here, because its length is computed before the overload below
    // could refuse it.
    if (month < 0 || month > 11) {
        ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return getOffset(era, year, month, dom, dow, millis, Grego::monthLength(year, month), ec);
}

int32_t OlsonTimeZone::getOffset(uint8_t era, int32_t year, int32_t month, int32_t dom, uint8_t dow, int32_t millis,
                                 int32_t monthLength, UErrorCode& ec) const {
    if (U_FAILURE(ec)) return 0;
    // The day of the week is checked for range, but only finalZone receives it; the historic
    // look-up works from year, month and day.
    if ((era != 0 && era != 1) || month < 0 || month > 11 || dom < 1 || dom > monthLength || dow < 1 || dow > 7 ||
        millis < 0 || millis >= kMillisPerDay || monthLength < 28 || monthLength > 31) {
        ec = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // 1 BC becomes year 0 and 2 BC becomes -1, which keeps the years continuous for the day
    // arithmetic.
    if (era == 0) year = 1 - year;  // BC to an extended year
    if (finalZone != nullptr && year >= finalStartYear) {
        return finalZone->getOffset(era, year, month, dom, dow, millis, monthLength, ec);
    }
    int32_t rawoff, dstoff;
    UDate time = Grego::fieldsToDay(year, month, dom) * kOneDay + millis;
    // Unlike the overload that takes a date, this one prefers daylight time for a skipped wall
    // time and standard time for a repeated one. In a change to or from DST, both choices give the
    // offset that applies after the transition.
    getHistoricalOffset(time, TRUE, kDaylight, kStandard, rawoff, dstoff);
    return rawoff + dstoff;
}

// Has no effect: the raw offset comes from the zone data and can differ from one transition to the
// next.
void OlsonTimeZone::setRawOffset(int32_t) {}

// Returns the raw offset in force at this moment, in milliseconds, so the result can change when
// the clock passes a transition.
int32_t OlsonTimeZone::getRawOffset() const {
    UErrorCode ec = U_OK;
    int32_t raw = 0, dst = 0;
    getOffset(uprv_getUTCtime(), FALSE, raw, dst, ec);
    return raw;
}

// Answers for the present and not for the whole history: finalZone decides once its rule is in
// force, and before that only transitions in the current year count. DST that was given up in
// earlier years gives FALSE.
UBool OlsonTimeZone::useDaylightTime() const {
    const UDate current = uprv_getUTCtime();
    if (finalZone != nullptr && current >= finalStartMillis) return finalZone->useDaylightTime();
    int32_t year, month, dom, dow, doy, mid;
    Grego::timeToFields(current, year, month, dom, dow, doy, mid);
    // This Gregorian year, in seconds.
    const double start = Grego::fieldsToDay(year, 0, 1) * kSecondsPerDay;
    const double limit = Grego::fieldsToDay(year + 1, 0, 1) * kSecondsPerDay;
    for (int16_t i = 0; i < transitionCount(); ++i) {
        double transition = transitionTimeInSeconds(i);
        if (transition >= limit) break;
        // The second test is strict because a transition exactly at the start of the year leaves
        // the type before it no time within the year. A later one means that the earlier type was
        // in force for part of it.
        if ((transition >= start && dstOffsetAt(i) != 0) || (transition > start && dstOffsetAt((int16_t)(i - 1)) != 0)) {
            return TRUE;
        }
    }
    return FALSE;
}

int32_t OlsonTimeZone::getDSTSavings() const {
    // The saving of the final rule stands for the whole zone, even if historic types used another
    // amount.
    if (finalZone != nullptr) return finalZone->getDSTSavings();
    return TimeZone::getDSTSavings();
}

UBool OlsonTimeZone::inDaylightTime(UDate date, UErrorCode& ec) const {
    int32_t raw = 0, dst = 0;
    getOffset(date, FALSE, raw, dst, ec);
    return U_SUCCESS(ec) && dst != 0;
}

UBool OlsonTimeZone::hasSameRules(const TimeZone& other) const {
    if (this == &other) return TRUE;
    // The class must match before the cast below is valid.
    if (other.getDynamicClassID() != getStaticClassID()) return FALSE;
    const OlsonTimeZone* z = static_cast<const OlsonTimeZone*>(&other);
    if (typeMapData == z->typeMapData) return TRUE;  // the same zone data
    // A zone with a final rule cannot equal one without it. Past this test, both pointers are set
    // or both are null.
    if ((finalZone == nullptr) != (z->finalZone == nullptr)) return FALSE;
    if (finalZone != nullptr && (finalStartYear != z->finalStartYear || finalStartMillis != z->finalStartMillis ||
                                 !(*finalZone == *z->finalZone))) {
        return FALSE;
    }
    // The counts come first, because each memcmp reads both arrays by this zone's count. The early
    // and late ranges and the offsets have two integers per entry. Empty ranges are skipped, since
    // their pointers may be null.
    return typeCount == z->typeCount && transitionCountPre32 == z->transitionCountPre32 &&
           transitionCount32 == z->transitionCount32 && transitionCountPost32 == z->transitionCountPost32 &&
           (transitionCountPre32 == 0 ||
            memcmp(transitionTimesPre32, z->transitionTimesPre32, sizeof(int32_t) * 2 * transitionCountPre32) == 0) &&
           (transitionCount32 == 0 ||
            memcmp(transitionTimes32, z->transitionTimes32, sizeof(int32_t) * transitionCount32) == 0) &&
           (transitionCountPost32 == 0 ||
            memcmp(transitionTimesPost32, z->transitionTimesPost32, sizeof(int32_t) * 2 * transitionCountPost32) == 0) &&
           memcmp(typeOffsets, z->typeOffsets, sizeof(int32_t) * 2 * typeCount) == 0 &&
           (transitionCount() == 0 || memcmp(typeMapData, z->typeMapData, (size_t)transitionCount()) == 0);
}

// ---- transitions and rules ----

void OlsonTimeZone::clearTransitionRules() {
    // Nothing is freed here. deleteTransitionRules releases the objects and then comes here, so
    // calling it twice in a row is harmless.
    initialRule = nullptr;
    firstTZTransition = nullptr;
    firstFinalTZTransition = nullptr;
    historicRules = nullptr;
    historicRuleCount = 0;
    finalZoneWithStartYear = nullptr;
    firstTZTransitionIdx = 0;
    transitionRulesInitialized = FALSE;
}

void OlsonTimeZone::deleteTransitionRules() {
    delete initialRule;
    delete firstTZTransition;
    delete firstFinalTZTransition;
    delete finalZoneWithStartYear;
    if (historicRules != nullptr) {
        // Types that no usable transition leads to have a null entry, which delete accepts.
        for (int32_t i = 0; i < historicRuleCount; ++i) delete historicRules[i];
        uprv_free(historicRules);
    }
    clearTransitionRules();
}

// Queries that read the rules call this first. The rules are built on first use and then kept, and
// the cast lets a const query fill them in.
void OlsonTimeZone::checkTransitionRules(UErrorCode& status) const {
    if (U_FAILURE(status) || transitionRulesInitialized) return;
    const_cast<OlsonTimeZone*>(this)->initTransitionRules(status);
}

// Builds the initial rule, one rule for each offset type in use and, where there is a final rule,
// the transition that joins the historic part to it. The flag is set only at the very end, so
// after a failure the next query starts again from nothing.
void OlsonTimeZone::initTransitionRules(UErrorCode& status) {
    if (U_FAILURE(status) || transitionRulesInitialized) return;
    deleteTransitionRules();
    UnicodeString tzid;
    getID(tzid);
    const UnicodeString stdName = tzid + UnicodeString(kStdSuffix), dstName = tzid + UnicodeString(kDstSuffix);
    int32_t raw = initialRawOffset() * 1000, dst = initialDstOffset() * 1000;
    initialRule = new InitialTimeZoneRule(dst == 0 ? stdName : dstName, raw, dst);
    if (initialRule == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    const int16_t count = transitionCount();
    if (count > 0) {
        int16_t first = 0;
        while (first < count && typeMapData[first] == 0) ++first;  // type 0 is the initial rule
        // Leading transitions to type 0 change nothing and are passed over: with the map 0, 0, 2,
        // 1 the first real transition is index 2. If the whole map is type 0, no historic rules
        // are built.
        firstTZTransitionIdx = first;
        if (first < count) {
            // One scratch array is refilled for each type. It has room for every transition, in
            // case they all lead to the same type.
            UDate* times = (UDate*)uprv_malloc(sizeof(UDate) * (size_t)count);
            historicRules = (TimeArrayTimeZoneRule**)uprv_malloc(sizeof(TimeArrayTimeZoneRule*) * (size_t)typeCount);
            if (times == nullptr || historicRules == nullptr) {
                uprv_free(times);
                uprv_free(historicRules);
                historicRules = nullptr;
                deleteTransitionRules();
                status = U_ERR_MEMORY_ALLOCATION;
                return;
            }
            // Cleared before the count is set, so that deleteTransitionRules can walk the whole
            // array after a failure halfway, and so that types without a rule read as null.
            memset(historicRules, 0, sizeof(TimeArrayTimeZoneRule*) * (size_t)typeCount);
            historicRuleCount = typeCount;
            for (int16_t typeIdx = 0; typeIdx < typeCount; ++typeIdx) {
                int32_t nTimes = 0;
                // Collects the start times of one type. With the map 1, 0, 1, type 1 gets the
                // first and third times and type 0 the second.
                for (int16_t t = first; t < count; ++t) {
                    if (typeMapData[t] != typeIdx) continue;
                    UDate when = transitionTime(t);
                    // Transitions after the start of the final rule are left out, because
                    // finalZone governs from there. A type that has only such times gets no rule.
                    if (finalZone == nullptr || when <= finalStartMillis) times[nTimes++] = when;
                }
                if (nTimes == 0) continue;
                raw = typeOffsets[typeIdx << 1] * 1000;
                dst = typeOffsets[(typeIdx << 1) + 1] * 1000;
                historicRules[typeIdx] = new TimeArrayTimeZoneRule(dst == 0 ? stdName : dstName, raw, dst, times,
                                                                   nTimes, DateTimeRule::UTC_TIME);
                if (historicRules[typeIdx] == nullptr) {
                    uprv_free(times);
                    deleteTransitionRules();
                    status = U_ERR_MEMORY_ALLOCATION;
                    return;
                }
            }
            uprv_free(times);
            const TimeArrayTimeZoneRule* to = historicRules[typeMapData[first]];
            // If even the first real transition lies after the start of the final rule, its type
            // has no rule and firstTZTransition stays null.
            if (to != nullptr) {
                firstTZTransition = new TimeZoneTransition(transitionTime(first), *initialRule, *to);
                if (firstTZTransition == nullptr) {
                    deleteTransitionRules();
                    status = U_ERR_MEMORY_ALLOCATION;
                    return;
                }
            }
        }
    }
    if (finalZone != nullptr) {
        UDate startTime = finalStartMillis;
        TimeZoneRule* firstFinalRule = nullptr;
        finalZoneWithStartYear = finalZone->clone();
        if (finalZoneWithStartYear == nullptr) {
            deleteTransitionRules();
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        if (finalZone->useDaylightTime()) {
            // Only the clone gets the start year. It serves the transition queries, while the
            // offset methods go on using finalZone without one.
            finalZoneWithStartYear->setStartYear(finalStartYear);
            TimeZoneTransition tzt;
            // The first change that the final rule makes after its start becomes the join, and its
            // time replaces finalStartMillis as startTime.
            if (finalZoneWithStartYear->getNextTransition(startTime, FALSE, tzt) && tzt.getTo() != nullptr) {
                firstFinalRule = tzt.getTo()->clone();
                startTime = tzt.getTime();
            }
        } else {
            UnicodeString finalID;
            finalZone->getID(finalID);
            // A final zone with a fixed offset has no transitions of its own, so a rule with the
            // single start time finalStartMillis stands for it.
            firstFinalRule = new TimeArrayTimeZoneRule(finalID, finalZone->getRawOffset(), 0, &startTime, 1,
                                                       DateTimeRule::UTC_TIME);
        }
        const TimeZoneRule* prevRule = nullptr;
        // The join starts from the rule of the last historic transition. That type may have no
        // rule, in which case the initial rule takes its place.
        if (count > 0 && historicRules != nullptr) prevRule = historicRules[typeMapData[count - 1]];
        if (prevRule == nullptr) prevRule = initialRule;
        firstFinalTZTransition = new TimeZoneTransition();
        if (firstFinalRule == nullptr || firstFinalTZTransition == nullptr) {
            delete firstFinalRule;
            deleteTransitionRules();
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        firstFinalTZTransition->setTime(startTime);
        // The transition owns both of its rules. prevRule still belongs to this zone and must be
        // cloned, while firstFinalRule is handed over.
        firstFinalTZTransition->adoptFrom(prevRule->clone());
        firstFinalTZTransition->adoptTo(firstFinalRule);
    }
    transitionRulesInitialized = TRUE;
}

// Two types can hold the same offsets, and their rules then share a name too. The transition
// queries use this to skip a change from one to the other.
static UBool sameOffsetsAndName(const TimeZoneRule& a, const TimeZoneRule& b) {
    UnicodeString an, bn;
    a.getName(an);
    b.getName(bn);
    return an == bn && a.getRawOffset() == b.getRawOffset() && a.getDSTSavings() == b.getDSTSavings();
}

// Looks at the join to the final rule first and then at the historic transitions. There is no
// status parameter, so a failure to build the rules also gives FALSE.
UBool OlsonTimeZone::getNextTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    UErrorCode status = U_OK;
    checkTransitionRules(status);
    if (U_FAILURE(status)) return FALSE;
    for (;;) {
        if (firstFinalTZTransition != nullptr) {
            const UDate finalTime = firstFinalTZTransition->getTime();
            if (inclusive && base == finalTime) {
                result = *firstFinalTZTransition;
                return TRUE;
            }
            // From the join on, only a final rule with DST has further transitions; a fixed offset
            // has none.
            if (base >= finalTime) {
                return finalZone->useDaylightTime() && finalZoneWithStartYear->getNextTransition(base, inclusive, result);
            }
        }
        if (historicRules == nullptr || firstTZTransition == nullptr) {
            if (firstFinalTZTransition == nullptr) return FALSE;
            result = *firstFinalTZTransition;  // base lies before it (checked above)
            return TRUE;
        }
        const int16_t count = transitionCount();
        int16_t ttidx = (int16_t)(count - 1);
        // The scan stops at the last transition that is too early, so the answer is the one after
        // it. With times 100, 200, 300 and base 200, an inclusive search stops at 100 and yields
        // 200, while an exclusive one stops at 200 and yields 300.
        for (; ttidx >= firstTZTransitionIdx; --ttidx) {
            UDate t = transitionTime(ttidx);
            if (base > t || (!inclusive && base == t)) break;
        }
        // All historic transitions lie behind base, so only the join can follow.
        if (ttidx == count - 1) {
            if (firstFinalTZTransition == nullptr) return FALSE;
            result = *firstFinalTZTransition;
            return TRUE;
        }
        // No transition is too early, so the answer is the first one. It was built in advance
        // because it starts from the initial rule and not from a historic one.
        if (ttidx < firstTZTransitionIdx) {
            result = *firstTZTransition;
            return TRUE;
        }
        const TimeZoneRule* to = historicRules[typeMapData[ttidx + 1]];
        const TimeZoneRule* from = historicRules[typeMapData[ttidx]];
        const UDate startTime = transitionTime((int16_t)(ttidx + 1));
        if (to == nullptr || from == nullptr) return FALSE;
        if (sameOffsetsAndName(*from, *to)) {
            // No visible change: look past it.
            base = startTime;
            // base now sits on the skipped transition, so an inclusive search would find it again
            // and never move on.
            inclusive = FALSE;
            continue;
        }
        result.setTime(startTime);
        result.adoptFrom(from->clone());
        result.adoptTo(to->clone());
        return TRUE;
    }
}

// Works like getNextTransition in the other direction. An exclusive search from exactly the join
// time goes on to the historic transitions.
UBool OlsonTimeZone::getPreviousTransition(UDate base, UBool inclusive, TimeZoneTransition& result) const {
    UErrorCode status = U_OK;
    checkTransitionRules(status);
    if (U_FAILURE(status)) return FALSE;
    for (;;) {
        if (firstFinalTZTransition != nullptr) {
            const UDate finalTime = firstFinalTZTransition->getTime();
            if (inclusive && base == finalTime) {
                result = *firstFinalTZTransition;
                return TRUE;
            }
            if (base > finalTime) {
                // After the join, a final rule with DST finds its own latest change; with a fixed
                // offset the join itself is the latest.
                if (finalZone->useDaylightTime()) {
                    return finalZoneWithStartYear->getPreviousTransition(base, inclusive, result);
                }
                result = *firstFinalTZTransition;
                return TRUE;
            }
        }
        if (historicRules == nullptr || firstTZTransition == nullptr) return FALSE;
        int16_t ttidx = (int16_t)(transitionCount() - 1);
        // Here the scan stops at the answer itself. With times 100, 200, 300 and base 200, an
        // inclusive search yields 200 and an exclusive one 100.
        for (; ttidx >= firstTZTransitionIdx; --ttidx) {
            UDate t = transitionTime(ttidx);
            if (base > t || (inclusive && base == t)) break;
        }
        if (ttidx < firstTZTransitionIdx) return FALSE;
        // The first transition starts from the initial rule. Taking it ready-made also keeps the
        // ttidx - 1 below from going under zero.
        if (ttidx == firstTZTransitionIdx) {
            result = *firstTZTransition;
            return TRUE;
        }
        const TimeZoneRule* to = historicRules[typeMapData[ttidx]];
        const TimeZoneRule* from = historicRules[typeMapData[ttidx - 1]];
        const UDate startTime = transitionTime(ttidx);
        if (to == nullptr || from == nullptr) return FALSE;
        if (sameOffsetsAndName(*from, *to)) {
            base = startTime;
            // Excluding the skipped transition makes the next scan stop at an earlier index, so
            // the loop must end.
            inclusive = FALSE;
            continue;
        }
        result.setTime(startTime);
        result.adoptFrom(from->clone());
        result.adoptTo(to->clone());
        return TRUE;
    }
}

int32_t OlsonTimeZone::countTransitionRules(UErrorCode& status) const {
    if (U_FAILURE(status)) return 0;
    checkTransitionRules(status);
    if (U_FAILURE(status)) return 0;
    int32_t count = 0;
    if (historicRules != nullptr) {
        for (int16_t i = 0; i < historicRuleCount; ++i) {
            if (historicRules[i] != nullptr) ++count;
        }
    }
    // A final rule with DST counts twice, for the change into daylight time and the change back.
    // The initial rule is not counted, as getTimeZoneRules returns it separately.
    if (finalZone != nullptr) count += finalZone->useDaylightTime() ? 2 : 1;
    return count;
}

// trscount is the room in trsrules on entry and the number of rules stored on success; rules
// beyond that room are left out without an error. The pointers still belong to this zone, so the
// caller must not delete them.
void OlsonTimeZone::getTimeZoneRules(const InitialTimeZoneRule*& initial, const TimeZoneRule* trsrules[],
                                     int32_t& trscount, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    checkTransitionRules(status);
    if (U_FAILURE(status)) return;
    initial = initialRule;
    int32_t count = 0;
    if (historicRules != nullptr && trscount > 0) {
        for (int16_t i = 0; i < historicRuleCount && count < trscount; ++i) {
            if (historicRules[i] != nullptr) trsrules[count++] = historicRules[i];
        }
    }
    if (finalZone != nullptr && count < trscount) {
        if (finalZone->useDaylightTime()) {
            const InitialTimeZoneRule* unused;
            int32_t more = trscount - count;
            // more carries the remaining room in and the number of rules written out. The initial
            // rule of the final zone is dropped, because the one for the whole zone has already
            // been returned.
            finalZoneWithStartYear->getTimeZoneRules(unused, &trsrules[count], more, status);
            if (U_FAILURE(status)) return;
            count += more;
        } else {
            // The fixed final offset is the rule of the transition into it, so that the list
            // holds as many rules as countTransitionRules says.
            trsrules[count++] = firstFinalTZTransition->getTo();
        }
    }
    trscount = count;
}

ORV_NAMESPACE_END
