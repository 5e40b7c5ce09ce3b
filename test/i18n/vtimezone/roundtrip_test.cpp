// Every zone of the database, written as VTIMEZONE text and read back, gives the offsets of the
// original at each of its transitions from 1800 to 2037 (just before and at the change) and at
// sampled instants to 2100; the partial and simple forms agree with the original where they
// claim to.
#include <gtest/gtest.h>

#include <string>

#include "gregoimp.h"
#include "strenum.h"
#include "timezone.h"
#include "tztrans.h"
#include "vtzone.h"

using namespace orv;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

UDate utc(int32_t y, int32_t m, int32_t d) { return Grego::fieldsToDay(y, m - 1, d) * kOneDay; }

/**
 * "" when the zones agree at t. The text has no raw/daylight split of its own (a reader infers
 * it), so only the whole history, which names every change, is held to the daylight flag too.
 */
std::string compareAt(const BasicTimeZone& expected, const BasicTimeZone& actual, UDate t, bool dstFlag) {
    UErrorCode s1 = U_OK, s2 = U_OK;
    int32_t raw1, dst1, raw2, dst2;
    expected.getOffset(t, FALSE, raw1, dst1, s1);
    actual.getOffset(t, FALSE, raw2, dst2, s2);
    if (U_FAILURE(s1) || U_FAILURE(s2) || raw1 + dst1 != raw2 + dst2 ||
        (dstFlag && (dst1 != 0) != (dst2 != 0))) {
        return std::to_string((int64_t)t) + ": " + std::to_string(raw1 + dst1) + " vs " +
               std::to_string(raw2 + dst2) + " " + u_errorName(s2);
    }
    return "";
}

std::string compareZones(const BasicTimeZone& expected, const BasicTimeZone& actual, UDate from, bool dstFlag) {
    const UDate end = utc(2038, 1, 1);
    TimeZoneTransition tr;
    UDate t = from;
    while (expected.getNextTransition(t, FALSE, tr) && tr.getTime() < end) {
        t = tr.getTime();
        for (UDate probe : {t - 1, t}) {
            std::string diff = compareAt(expected, actual, probe, dstFlag);
            if (!diff.empty()) return diff;
        }
    }
    // Every eleven days lands on every weekday and month day over the years.
    for (UDate probe = from; probe < utc(2100, 1, 1); probe += 11 * kOneDay + 3600000.0) {
        std::string diff = compareAt(expected, actual, probe, dstFlag);
        if (!diff.empty()) return diff;
    }
    return "";
}

TEST(RoundTrip, EveryZoneWholeHistory) {
    UErrorCode status = U_OK;
    StringEnumeration* ids = TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status));
    int32_t zones = 0;
    while (const UnicodeString* id = ids->snext(status)) {
        ++zones;
        VTimeZone* original = VTimeZone::createVTimeZoneByID(*id);
        ASSERT_NE(original, nullptr);
        UnicodeString text;
        status = U_OK;
        original->write(text, status);
        ASSERT_TRUE(U_SUCCESS(status)) << utf8(*id) << ": " << u_errorName(status);
        VTimeZone* read = VTimeZone::createVTimeZone(text, status);
        ASSERT_NE(read, nullptr) << utf8(*id) << ": " << u_errorName(status) << "\n" << utf8(text);
        EXPECT_EQ(compareZones(*original, *read, utc(1800, 1, 1), true), "") << utf8(*id) << "\n" << utf8(text);
        EXPECT_TRUE(read->hasEquivalentTransitions(*original, utc(1970, 1, 1), utc(2038, 1, 1), TRUE, status))
            << utf8(*id);
        // Writing the read zone again gives its own source text back.
        UnicodeString again;
        read->write(again, status);
        EXPECT_EQ(again, text) << utf8(*id);
        delete read;
        delete original;
    }
    delete ids;
    EXPECT_GT(zones, 300);
}

TEST(RoundTrip, EveryZoneFromStart) {
    UErrorCode status = U_OK;
    StringEnumeration* ids = TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status));
    const UDate start = utc(2010, 7, 1);
    while (const UnicodeString* id = ids->snext(status)) {
        VTimeZone* original = VTimeZone::createVTimeZoneByID(*id);
        UnicodeString text;
        status = U_OK;
        original->write(start, text, status);
        ASSERT_TRUE(U_SUCCESS(status)) << utf8(*id) << ": " << u_errorName(status);
        VTimeZone* read = VTimeZone::createVTimeZone(text, status);
        ASSERT_NE(read, nullptr) << utf8(*id) << ": " << u_errorName(status) << "\n" << utf8(text);
        EXPECT_EQ(compareZones(*original, *read, start, false), "") << utf8(*id) << "\n" << utf8(text);
        delete read;
        delete original;
    }
    delete ids;
}

}  // namespace

namespace {

TEST(RoundTrip, EveryZoneSimpleForm) {
    // The simple form holds for the year after its instant wherever the zone keeps one yearly
    // pattern, and until the next change where it has none.
    UErrorCode status = U_OK;
    StringEnumeration* ids = TimeZone::createTimeZoneIDEnumeration(UCAL_ZONE_TYPE_CANONICAL, nullptr, nullptr, status);
    ASSERT_TRUE(U_SUCCESS(status));
    const UDate at = utc(2021, 6, 1);
    int32_t mismatches = 0;
    std::string first;
    while (const UnicodeString* id = ids->snext(status)) {
        VTimeZone* original = VTimeZone::createVTimeZoneByID(*id);
        UnicodeString text;
        status = U_OK;
        original->writeSimple(at, text, status);
        ASSERT_TRUE(U_SUCCESS(status)) << utf8(*id);
        VTimeZone* read = VTimeZone::createVTimeZone(text, status);
        ASSERT_NE(read, nullptr) << utf8(*id) << ": " << u_errorName(status) << "\n" << utf8(text);
        // Without a yearly pattern (Casablanca's Ramadan changes, say) the form is the offsets in
        // force, which hold until the next change.
        UDate end = at + 365 * kOneDay;
        TimeZoneTransition tr;
        if (utf8(text).find("RRULE") == std::string::npos && original->getNextTransition(at, FALSE, tr) &&
            tr.getTime() < end) {
            end = tr.getTime();
        }
        std::string diff;
        for (UDate probe = at; probe < end && diff.empty(); probe += 5 * kOneDay) {
            diff = compareAt(*original, *read, probe, false);
        }
        if (!diff.empty()) {
            ++mismatches;
            first += utf8(*id) + " " + diff + "\n";
        }
        delete read;
        delete original;
    }
    delete ids;
    EXPECT_EQ(mismatches, 0) << first;
}

}  // namespace
