// Time scale conversion: one constant row per scale, checked ranges, and integer arithmetic
// only. The ranges in each row are what keep the arithmetic inside int64: a value in the
// from-range cannot overflow (value + offset) * units, and a universal value in the to-range
// lands back in the from-range. Near the ends of int64 the rounding term itself would overflow
// when added (or subtracted) before the division, so those values take it the other way and
// correct by one unit afterwards, through the epoch offset plus or minus one.
#include "utmscale.h"

#include <cstring>

#include "cbuffer.h"

namespace {

// The number a C caller put in an enumeration argument. C may pass any int, but C++ reading
// an enumeration outside its declared range is undefined, so the bits are read as an integer.
template <typename Enum>
int32_t rawValue(const Enum& e) {
    static_assert(sizeof(Enum) == sizeof(int32_t), "enumerations are passed as 32-bit integers");
    int32_t value;
    std::memcpy(&value, &e, sizeof value);
    return value;
}

constexpr int64_t kMin = INT64_MIN;
constexpr int64_t kMax = INT64_MAX;

// Columns in UTimeScaleValue order.
constexpr int64_t kScales[TIMESCALE_MAX_SCALE][TIMESCALE_VALUE_COUNT] = {
    // milliseconds since 1970
    {10000, 62135596800000, -984472800485477, 860201606885477, -9223372036854774999, 9223372036854774999,
     62135596800001, 62135596799999, 5000, -9223372036854770808, 9223372036854770807},
    // seconds since 1970
    {10000000, 62135596800, -984472800485, 860201606885, kMin, kMax, 62135596801, 62135596799, 5000000,
     -9223372036849775808, 9223372036849775807},
    // UDate: milliseconds since 1970
    {10000, 62135596800000, -984472800485477, 860201606885477, -9223372036854774999, 9223372036854774999,
     62135596800001, 62135596799999, 5000, -9223372036854770808, 9223372036854770807},
    // ticks since 1601
    {1, 504911232000000000, kMin, 8718460804854775807, -8718460804854775808, kMax, 504911232000000000,
     504911232000000000, 0, kMin, kMax},
    // ticks since 0001
    {1, 0, kMin, kMax, kMin, kMax, 0, 0, 0, kMin, kMax},
    // seconds since 1904
    {10000000, 60052752000, -982389955685, 862284451685, kMin, kMax, 60052752001, 60052751999, 5000000,
     -9223372036849775808, 9223372036849775807},
    // seconds since 2001
    {10000000, 63113904000, -985451107685, 859223299685, kMin, kMax, 63113904001, 63113903999, 5000000,
     -9223372036849775808, 9223372036849775807},
    // days since 1899-12-31
    {864000000000, 693594, -11368793, 9981605, kMin, kMax, 693595, 693593, 432000000000, -9223371604854775808,
     9223371604854775807},
    // days since 1899-12-31, database day numbers
    {864000000000, 693594, -11368793, 9981605, kMin, kMax, 693595, 693593, 432000000000, -9223371604854775808,
     9223371604854775807},
    // microseconds since 1970
    {10, 62135596800000000, -984472800485477580, 860201606885477580, -9223372036854775804, 9223372036854775804,
     62135596800000001, 62135596799999999, 5, -9223372036854775803, 9223372036854775802},
};

// The row of a scale, or null (with U_ERR_ILLEGAL_ARGUMENT) when the caller's status is usable
// but the scale is not one of ours. Negative enumerators are rejected as well as large ones:
// both would index outside the table.
const int64_t* rowOf(const UDateTimeScale& timeScale, UErrorCode* status) {
    if (!orv::isUsableStatus(status)) return nullptr;
    const int32_t scale = rawValue(timeScale);
    if (scale < 0 || scale >= TIMESCALE_MAX_SCALE) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return kScales[scale];
}

}  // namespace

ORV_CAPI int64_t utmscale_getTimeScaleValue(UDateTimeScale timeScale, UTimeScaleValue value, UErrorCode* status) {
    const int64_t* row = rowOf(timeScale, status);
    if (row == nullptr) return 0;
    const int32_t column = rawValue(value);
    if (column < 0 || column >= TIMESCALE_VALUE_COUNT) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return row[column];
}

ORV_CAPI int64_t utmscale_fromInt64(int64_t otherTime, UDateTimeScale timeScale, UErrorCode* status) {
    const int64_t* row = rowOf(timeScale, status);
    if (row == nullptr) return 0;
    if (otherTime < row[TIMESCALE_VALUE_FROM_MIN] || otherTime > row[TIMESCALE_VALUE_FROM_MAX]) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return (otherTime + row[TIMESCALE_VALUE_EPOCH_OFFSET]) * row[TIMESCALE_VALUE_UNITS];
}

ORV_CAPI int64_t utmscale_toInt64(int64_t universalTime, UDateTimeScale timeScale, UErrorCode* status) {
    const int64_t* row = rowOf(timeScale, status);
    if (row == nullptr) return 0;
    if (universalTime < row[TIMESCALE_VALUE_TO_MIN] || universalTime > row[TIMESCALE_VALUE_TO_MAX]) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    const int64_t units = row[TIMESCALE_VALUE_UNITS];
    const int64_t half = row[TIMESCALE_VALUE_UNITS_ROUND];
    // C++ division truncates toward zero, so moving the dividend away from zero by half a unit
    // rounds half away from zero.
    if (universalTime < 0) {
        if (universalTime < row[TIMESCALE_VALUE_MIN_ROUND]) {
            // universalTime - half would pass INT64_MIN: add it instead, one unit too far up.
            return (universalTime + half) / units - row[TIMESCALE_VALUE_EPOCH_OFFSET_PLUS_1];
        }
        return (universalTime - half) / units - row[TIMESCALE_VALUE_EPOCH_OFFSET];
    }
    if (universalTime > row[TIMESCALE_VALUE_MAX_ROUND]) {
        // universalTime + half would pass INT64_MAX: subtract it instead, one unit too far down.
        return (universalTime - half) / units - row[TIMESCALE_VALUE_EPOCH_OFFSET_MINUS_1];
    }
    return (universalTime + half) / units - row[TIMESCALE_VALUE_EPOCH_OFFSET];
}
