/*
 * Time scale conversion for C: 64-bit date values move between the time scales that platforms
 * use and one universal scale, 100-nanosecond ticks since 0001-01-01T00:00:00 UTC (proleptic
 * Gregorian). Each scale is a row of constants (UTimeScaleValue): a value becomes universal by
 * adding the scale's epoch offset and multiplying by its units; the way back divides with
 * rounding, half away from zero (non-negative universal values round half up, negative ones
 * half down).
 *
 * Every value inside a scale's from-range converts to universal without overflow, and every
 * universal value inside its to-range converts back into the from-range; values outside are
 * U_ERR_ILLEGAL_ARGUMENT with the result 0.
 *
 * Status: every function returns 0 at once when the status is NULL or holds a failure. A
 * scale outside [0, TIMESCALE_MAX_SCALE) or a value outside [0, TIMESCALE_VALUE_COUNT) is
 * U_ERR_ILLEGAL_ARGUMENT.
 */
#ifndef UTMSCALE_H
#define UTMSCALE_H

#include "utypes.h"

typedef enum UDateTimeScale {
    /** Milliseconds since 1970-01-01. */
    TIMESCALE_MS_1970 = 0,
    /** Seconds since 1970-01-01. */
    TIMESCALE_SECONDS_1970 = 1,
    /** This library's dates (UDate): milliseconds since 1970-01-01. */
    TIMESCALE_DATE_MS_1970 = 2,
    /** 100-nanosecond ticks since 1601-01-01. */
    TIMESCALE_TICKS_1601 = 3,
    /** 100-nanosecond ticks since 0001-01-01: the universal scale itself. */
    TIMESCALE_TICKS_0001 = 4,
    /** Seconds since 1904-01-01. */
    TIMESCALE_SECONDS_1904 = 5,
    /** Seconds since 2001-01-01. */
    TIMESCALE_SECONDS_2001 = 6,
    /** Days since 1899-12-31 (spreadsheet day numbers). */
    TIMESCALE_DAYS_1899 = 7,
    /** Days since 1899-12-31 (database day numbers). */
    TIMESCALE_DAYS_1899_DB = 8,
    /** Microseconds since 1970-01-01. */
    TIMESCALE_MICROS_1970 = 9,
    /** The number of scales; not a scale. */
    TIMESCALE_MAX_SCALE = 10
} UDateTimeScale;

/** The constants of a scale's row, for utmscale_getTimeScaleValue. */
typedef enum UTimeScaleValue {
    /** Universal ticks per scale unit. */
    TIMESCALE_VALUE_UNITS = 0,
    /** Scale units from 0001-01-01 to the scale's epoch. */
    TIMESCALE_VALUE_EPOCH_OFFSET = 1,
    /** The smallest scale value that converts to universal. */
    TIMESCALE_VALUE_FROM_MIN = 2,
    /** The largest scale value that converts to universal. */
    TIMESCALE_VALUE_FROM_MAX = 3,
    /** The smallest universal value that converts to the scale. */
    TIMESCALE_VALUE_TO_MIN = 4,
    /** The largest universal value that converts to the scale. */
    TIMESCALE_VALUE_TO_MAX = 5,
    /** The epoch offset plus one (the offset itself where units is 1). */
    TIMESCALE_VALUE_EPOCH_OFFSET_PLUS_1 = 6,
    /** The epoch offset minus one (the offset itself where units is 1). */
    TIMESCALE_VALUE_EPOCH_OFFSET_MINUS_1 = 7,
    /** Half the units: the rounding term of the conversion from universal. */
    TIMESCALE_VALUE_UNITS_ROUND = 8,
    /** Universal values below this would overflow when the rounding term is subtracted. */
    TIMESCALE_VALUE_MIN_ROUND = 9,
    /** Universal values above this would overflow when the rounding term is added. */
    TIMESCALE_VALUE_MAX_ROUND = 10,
    /** The number of values in a row; not a value. */
    TIMESCALE_VALUE_COUNT = 11
} UTimeScaleValue;

/** One constant of a scale's row; 0 and U_ERR_ILLEGAL_ARGUMENT for an unknown scale or value. */
ORV_CAPI int64_t utmscale_getTimeScaleValue(UDateTimeScale timeScale, UTimeScaleValue value, UErrorCode* status);

/**
 * `otherTime` in `timeScale` as a universal value. Outside the scale's from-range: 0 and
 * U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int64_t utmscale_fromInt64(int64_t otherTime, UDateTimeScale timeScale, UErrorCode* status);

/**
 * The universal value `universalTime` in `timeScale`, rounded half away from zero. Outside the
 * scale's to-range: 0 and U_ERR_ILLEGAL_ARGUMENT.
 */
ORV_CAPI int64_t utmscale_toInt64(int64_t universalTime, UDateTimeScale timeScale, UErrorCode* status);

#endif
