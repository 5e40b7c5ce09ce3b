// Time scale conversion. Each scale's constants are re-derived here from what the scale means
// (its epoch as a calendar date and its unit in 100-ns ticks) with 128-bit arithmetic, so a
// mistyped constant fails on its own; conversions are checked against a 128-bit reference at
// both ends of every range, and one past every limit must fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "utmscale.h"

extern "C" int timescale_c_checks(void);

namespace {

typedef __int128 Int128;

constexpr int64_t kMin = INT64_MIN;
constexpr int64_t kMax = INT64_MAX;
constexpr int64_t kTicksPerDay = 864000000000;

// Days from 0001-01-01 to y-m-d in the proleptic Gregorian calendar.
int64_t daysFromYearOne(int64_t y, int m, int d) {
    static const int kBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const int64_t p = y - 1;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return 365 * p + p / 4 - p / 100 + p / 400 + kBeforeMonth[m - 1] + (leap && m > 2 ? 1 : 0) + d - 1;
}

struct ScaleFacts {
    UDateTimeScale scale;
    int64_t unitTicks;
    int year, month, day;  // the epoch
};

const ScaleFacts kFacts[] = {
    {TIMESCALE_MS_1970, 10000, 1970, 1, 1},
    {TIMESCALE_SECONDS_1970, 10000000, 1970, 1, 1},
    {TIMESCALE_DATE_MS_1970, 10000, 1970, 1, 1},
    {TIMESCALE_TICKS_1601, 1, 1601, 1, 1},
    {TIMESCALE_TICKS_0001, 1, 1, 1, 1},
    {TIMESCALE_SECONDS_1904, 10000000, 1904, 1, 1},
    {TIMESCALE_SECONDS_2001, 10000000, 2001, 1, 1},
    {TIMESCALE_DAYS_1899, kTicksPerDay, 1899, 12, 31},
    {TIMESCALE_DAYS_1899_DB, kTicksPerDay, 1899, 12, 31},
    {TIMESCALE_MICROS_1970, 10, 1970, 1, 1},
};

Int128 clamp(Int128 v) { return v < kMin ? Int128(kMin) : v > kMax ? Int128(kMax) : v; }

Int128 floorDiv(Int128 a, Int128 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// The row a scale must have, from its meaning alone.
struct Row {
    int64_t v[TIMESCALE_VALUE_COUNT];
};

Row expectedRow(const ScaleFacts& f) {
    const Int128 units = f.unitTicks;
    const Int128 offset = Int128(daysFromYearOne(f.year, f.month, f.day)) * kTicksPerDay / units;
    const Int128 half = units / 2;
    // The widest scale range whose universal values fit in int64.
    const Int128 fromMin = clamp(-floorDiv(-Int128(kMin), units) - offset);
    const Int128 fromMax = clamp(floorDiv(kMax, units) - offset);
    // The universal values that round (half away from zero) into the from-range.
    const Int128 toMin = clamp(half - (-fromMin - offset + 1) * units + 1);
    const Int128 toMax = clamp((fromMax + offset + 1) * units - half - 1);
    const Int128 step = units == 1 ? 0 : 1;
    Row row;
    const Int128 values[TIMESCALE_VALUE_COUNT] = {units, offset, fromMin, fromMax, toMin, toMax,
                                                  offset + step, offset - step, half, kMin + half, kMax - half};
    for (int i = 0; i < TIMESCALE_VALUE_COUNT; ++i) row.v[i] = int64_t(values[i]);
    return row;
}

Int128 referenceFrom(int64_t value, const ScaleFacts& f) {
    const Row row = expectedRow(f);
    return (Int128(value) + row.v[TIMESCALE_VALUE_EPOCH_OFFSET]) * f.unitTicks;
}

// Rounds half away from zero, in exact arithmetic.
Int128 referenceTo(int64_t universal, const ScaleFacts& f) {
    const Row row = expectedRow(f);
    const Int128 u = universal, units = f.unitTicks;
    const Int128 q = u >= 0 ? (u + units / 2) / units : -((-u + units / 2) / units);
    return q - row.v[TIMESCALE_VALUE_EPOCH_OFFSET];
}

TEST(TimeScale, ConstantsFollowFromEpochAndUnit) {
    ASSERT_EQ(sizeof kFacts / sizeof kFacts[0], size_t(TIMESCALE_MAX_SCALE));
    for (const ScaleFacts& f : kFacts) {
        const Row row = expectedRow(f);
        for (int value = 0; value < TIMESCALE_VALUE_COUNT; ++value) {
            UErrorCode status = U_OK;
            EXPECT_EQ(utmscale_getTimeScaleValue(f.scale, UTimeScaleValue(value), &status), row.v[value])
                << "scale " << f.scale << " value " << value;
            EXPECT_EQ(status, U_OK);
        }
    }
}

TEST(TimeScale, EpochIsTheCalendarDate) {
    for (const ScaleFacts& f : kFacts) {
        UErrorCode status = U_OK;
        const int64_t universal = utmscale_fromInt64(0, f.scale, &status);
        EXPECT_EQ(universal, daysFromYearOne(f.year, f.month, f.day) * kTicksPerDay) << "scale " << f.scale;
        EXPECT_EQ(utmscale_toInt64(universal, f.scale, &status), 0) << "scale " << f.scale;
        EXPECT_EQ(status, U_OK);
    }
    // The scales agree on one instant: 2001-01-01 in each of them.
    const int64_t instant = daysFromYearOne(2001, 1, 1) * kTicksPerDay;
    const struct {
        UDateTimeScale scale;
        int64_t value;
    } kSameInstant[] = {
        {TIMESCALE_MS_1970, 978307200000},         {TIMESCALE_SECONDS_1970, 978307200},
        {TIMESCALE_TICKS_1601, 126227808000000000}, {TIMESCALE_SECONDS_1904, 3061152000},
        {TIMESCALE_SECONDS_2001, 0},                {TIMESCALE_DAYS_1899, 36891},
        {TIMESCALE_MICROS_1970, 978307200000000},
    };
    for (const auto& c : kSameInstant) {
        UErrorCode status = U_OK;
        EXPECT_EQ(utmscale_fromInt64(c.value, c.scale, &status), instant) << "scale " << c.scale;
        EXPECT_EQ(utmscale_toInt64(instant, c.scale, &status), c.value) << "scale " << c.scale;
        EXPECT_EQ(status, U_OK);
    }
}

TEST(TimeScale, RangeLimitsConvertAndOnePastFails) {
    for (const ScaleFacts& f : kFacts) {
        const Row row = expectedRow(f);
        for (int64_t limit : {row.v[TIMESCALE_VALUE_FROM_MIN], row.v[TIMESCALE_VALUE_FROM_MAX]}) {
            UErrorCode status = U_OK;
            const int64_t universal = utmscale_fromInt64(limit, f.scale, &status);
            ASSERT_EQ(status, U_OK) << "scale " << f.scale << " from " << limit;
            EXPECT_TRUE(Int128(universal) == referenceFrom(limit, f)) << "scale " << f.scale << " from " << limit;
            EXPECT_EQ(utmscale_toInt64(universal, f.scale, &status), limit) << "scale " << f.scale;
            EXPECT_EQ(status, U_OK);
        }
        for (int64_t limit : {row.v[TIMESCALE_VALUE_TO_MIN], row.v[TIMESCALE_VALUE_TO_MAX]}) {
            UErrorCode status = U_OK;
            const int64_t value = utmscale_toInt64(limit, f.scale, &status);
            ASSERT_EQ(status, U_OK) << "scale " << f.scale << " to " << limit;
            EXPECT_TRUE(Int128(value) == referenceTo(limit, f)) << "scale " << f.scale << " to " << limit;
            // The result is itself convertible: the two ranges fit together.
            utmscale_fromInt64(value, f.scale, &status);
            EXPECT_EQ(status, U_OK) << "scale " << f.scale << " to " << limit;
        }
        // One past each limit, where int64 has such a value.
        const struct {
            bool toUniversal;
            Int128 value;
        } kPast[] = {
            {true, Int128(row.v[TIMESCALE_VALUE_FROM_MIN]) - 1},
            {true, Int128(row.v[TIMESCALE_VALUE_FROM_MAX]) + 1},
            {false, Int128(row.v[TIMESCALE_VALUE_TO_MIN]) - 1},
            {false, Int128(row.v[TIMESCALE_VALUE_TO_MAX]) + 1},
        };
        int checked = 0;
        for (const auto& c : kPast) {
            if (c.value < kMin || c.value > kMax) continue;
            ++checked;
            UErrorCode status = U_OK;
            const int64_t result = c.toUniversal ? utmscale_fromInt64(int64_t(c.value), f.scale, &status)
                                                 : utmscale_toInt64(int64_t(c.value), f.scale, &status);
            EXPECT_EQ(result, 0) << "scale " << f.scale << " value " << int64_t(c.value);
            EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << "scale " << f.scale << " value " << int64_t(c.value);
        }
        // Only the universal scale spans all of int64 both ways.
        EXPECT_EQ(checked == 0, f.scale == TIMESCALE_TICKS_0001) << "scale " << f.scale;
    }
}

// Around zero, the epoch and both rounding thresholds the result must equal exact rounding; these
// are the values where the overflow-avoiding branches take over.
TEST(TimeScale, ToInt64MatchesExactRoundingNearEveryThreshold) {
    for (const ScaleFacts& f : kFacts) {
        const Row row = expectedRow(f);
        const int64_t units = f.unitTicks, half = units / 2;
        std::vector<Int128> centres = {0,
                                       Int128(-row.v[TIMESCALE_VALUE_EPOCH_OFFSET]) * units,
                                       Int128(row.v[TIMESCALE_VALUE_EPOCH_OFFSET]) * units,
                                       row.v[TIMESCALE_VALUE_MIN_ROUND],
                                       row.v[TIMESCALE_VALUE_MAX_ROUND],
                                       row.v[TIMESCALE_VALUE_TO_MIN],
                                       row.v[TIMESCALE_VALUE_TO_MAX]};
        for (Int128 centre : centres) {
            for (Int128 delta : {Int128(0), Int128(1), Int128(half), Int128(half + 1), Int128(units)}) {
                for (Int128 u : {centre - delta, centre + delta}) {
                    if (u < row.v[TIMESCALE_VALUE_TO_MIN] || u > row.v[TIMESCALE_VALUE_TO_MAX]) continue;
                    UErrorCode status = U_OK;
                    const int64_t value = utmscale_toInt64(int64_t(u), f.scale, &status);
                    EXPECT_EQ(status, U_OK);
                    EXPECT_TRUE(Int128(value) == referenceTo(int64_t(u), f))
                        << "scale " << f.scale << " universal " << int64_t(u) << " gave " << value;
                }
            }
        }
    }
}

TEST(TimeScale, RoundsHalfAwayFromZero) {
    const int64_t ms1970 = 621355968000000000;  // universal value of the 1970 epoch
    const struct {
        UDateTimeScale scale;
        int64_t universal;
        int64_t expected;
    } kCases[] = {
        {TIMESCALE_MS_1970, ms1970 + 4999, 0},
        {TIMESCALE_MS_1970, ms1970 + 5000, 1},
        {TIMESCALE_MS_1970, ms1970 - 5000, 0},  // positive universal: half rounds up
        {TIMESCALE_MS_1970, ms1970 - 5001, -1},
        // Negative universal values move away from zero before the division.
        {TIMESCALE_TICKS_0001, -1, -1},
        {TIMESCALE_MS_1970, -4999, -62135596800000},
        {TIMESCALE_MS_1970, -5000, -62135596800001},
        {TIMESCALE_MS_1970, -14999, -62135596800001},
        {TIMESCALE_MS_1970, -15000, -62135596800002},
        {TIMESCALE_MICROS_1970, -4, -62135596800000000},
        {TIMESCALE_MICROS_1970, -5, -62135596800000001},
        {TIMESCALE_DAYS_1899, -431999999999, -693594},
        {TIMESCALE_DAYS_1899, -432000000000, -693595},
        // Below the minimum rounding threshold: rounded the other way, then moved one unit down.
        {TIMESCALE_MS_1970, -9223372036854774999, -984472800485477},
        {TIMESCALE_MS_1970, -9223372036854770809, -984472800485477},
        {TIMESCALE_SECONDS_1970, kMin, -984472800485},
        {TIMESCALE_DAYS_1899, kMin, -11368793},
        {TIMESCALE_MICROS_1970, -9223372036854775804, -984472800485477580},
        // Above the maximum rounding threshold.
        {TIMESCALE_MS_1970, 9223372036854774999, 860201606885477},
        {TIMESCALE_SECONDS_1970, kMax, 860201606885},
        {TIMESCALE_DAYS_1899, kMax, 9981605},
        {TIMESCALE_MICROS_1970, 9223372036854775804, 860201606885477580},
    };
    for (const auto& c : kCases) {
        UErrorCode status = U_OK;
        EXPECT_EQ(utmscale_toInt64(c.universal, c.scale, &status), c.expected)
            << "scale " << c.scale << " universal " << c.universal;
        EXPECT_EQ(status, U_OK);
    }
}

TEST(TimeScale, BadArgumentsAndIncomingStatus) {
    // Negative scales and values, which only C can pass, are checked from C.
    const UDateTimeScale kBadScales[] = {TIMESCALE_MAX_SCALE, UDateTimeScale(15)};
    for (UDateTimeScale scale : kBadScales) {
        UErrorCode s1 = U_OK, s2 = U_OK, s3 = U_OK;
        EXPECT_EQ(utmscale_getTimeScaleValue(scale, TIMESCALE_VALUE_UNITS, &s1), 0);
        EXPECT_EQ(utmscale_fromInt64(0, scale, &s2), 0);
        EXPECT_EQ(utmscale_toInt64(0, scale, &s3), 0);
        EXPECT_EQ(s1, U_ERR_ILLEGAL_ARGUMENT);
        EXPECT_EQ(s2, U_ERR_ILLEGAL_ARGUMENT);
        EXPECT_EQ(s3, U_ERR_ILLEGAL_ARGUMENT);
    }
    for (UTimeScaleValue value : {TIMESCALE_VALUE_COUNT, UTimeScaleValue(15)}) {
        UErrorCode status = U_OK;
        EXPECT_EQ(utmscale_getTimeScaleValue(TIMESCALE_MS_1970, value, &status), 0);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    // An incoming failure is kept and nothing is computed; a warning lets the call go on.
    UErrorCode failed = U_ERR_INVALID_FORMAT;
    EXPECT_EQ(utmscale_fromInt64(0, TIMESCALE_MS_1970, &failed), 0);
    EXPECT_EQ(utmscale_toInt64(kMax, TIMESCALE_MS_1970, &failed), 0);
    EXPECT_EQ(utmscale_getTimeScaleValue(TIMESCALE_MS_1970, TIMESCALE_VALUE_UNITS, &failed), 0);
    EXPECT_EQ(failed, U_ERR_INVALID_FORMAT);
    UErrorCode warned = U_WARN_STRING_NOT_TERMINATED;
    EXPECT_EQ(utmscale_fromInt64(0, TIMESCALE_MS_1970, &warned), 621355968000000000);
    EXPECT_EQ(warned, U_WARN_STRING_NOT_TERMINATED);
    EXPECT_EQ(utmscale_fromInt64(0, TIMESCALE_MS_1970, nullptr), 0);
    EXPECT_EQ(utmscale_getTimeScaleValue(TIMESCALE_MS_1970, TIMESCALE_VALUE_UNITS, nullptr), 0);
}

TEST(TimeScale, CallableFromC) { EXPECT_EQ(timescale_c_checks(), 0); }

}  // namespace
