// CalendarAstronomer: a low-precision model of the sun's and the moon's ecliptic longitudes
// (epoch 1990 January 0.0; the sun by Kepler's equation, the moon with its four largest
// perturbations), enough to place new moons and solstices to within minutes for the
// astronomical calendars. Each value derived from the time is cached until the time changes.
// Angles are radians.
//
// CalendarCache: process-wide int32 -> int32 caches for results that are costly to compute
// (month starts, solstices, new years), all under one mutex; a missing key reads as 0, so a
// stored 0 is never a hit. Each owner frees its cache through its clean-up slot.
#ifndef ASTRO_H
#define ASTRO_H

#include "utypes.h"

#ifdef __cplusplus
#include "cmemory.h"

struct UHashtable;

ORV_NAMESPACE_BEGIN

class ORV_I18N_API CalendarAstronomer : public UMemory {
public:
    static constexpr double PI = 3.14159265358979323846;
    static constexpr double SUMMER_SOLSTICE = PI / 2;
    static constexpr double WINTER_SOLSTICE = PI * 3 / 2;
    static constexpr double NEW_MOON = 0;
    static constexpr double FULL_MOON = PI;
    static constexpr double SYNODIC_MONTH = 29.530588853;  // days
    static constexpr double TROPICAL_YEAR = 365.242191;    // days
    static constexpr double DAY_MS = 86400000.0;
    static constexpr double JULIAN_EPOCH_MS = -210866760000000.0;  // Julian day 0 in ms

    /** Equatorial coordinates: right ascension and declination. */
    struct Equatorial {
        double ascension;
        double declination;
    };

    /** At the current time. */
    CalendarAstronomer();
    explicit CalendarAstronomer(UDate d);

    void setTime(UDate aTime);
    UDate getTime() const { return fTime; }
    /** Sets the time from a Julian day (fractional; days start at noon UTC). */
    void setJulianDay(double jdn);
    double getJulianDay();
    /** Julian centuries since 1900 January 0.5. */
    double getJulianCentury();

    /** Obliquity of the ecliptic at the current time. */
    double eclipticObliquity();
    /** The sun's ecliptic longitude at the current time. */
    double getSunLongitude();
    /** The sun's longitude and mean anomaly at a Julian day (no cache). */
    static void getSunLongitude(double julianDay, double& longitude, double& meanAnomaly);
    /** The moon's equatorial position. */
    const Equatorial& getMoonPosition();
    /** The moon's ecliptic longitude relative to the sun's, 0 (new) .. 2 pi. */
    double getMoonAge();
    /** The illuminated fraction: 0 at new moon, 1 at full moon. */
    double getMoonPhase();

    /** The next (or previous) time the sun reaches an ecliptic longitude. */
    UDate getSunTime(double desired, UBool next);
    /** The next (or previous) time the moon's age reaches an angle. */
    UDate getMoonTime(double desired, UBool next);

    /** Ecliptic longitude and latitude to equatorial coordinates at the current obliquity. */
    Equatorial eclipticToEquatorial(double eclipLong, double eclipLat);

    /** Reduces into [0, 2 pi). */
    static double norm2PI(double angle);
    /** Reduces into [-pi, pi). */
    static double normPI(double angle);

    /** An angle that the model computes for the current time (sun longitude, moon age). */
    typedef double (CalendarAstronomer::*AngleFunc)();
    /**
     * The next (or previous) time at which func() reaches `desired`, for an angle that turns
     * once in `periodDays`; converges to `epsilon` ms. Leaves the astronomer at that time.
     */
    UDate timeOfAngle(AngleFunc func, double desired, double periodDays, double epsilon, UBool next);

private:
    void clearCache();
    double getSunLongitudeCached();
    double getMoonAgeNoCheck();

    UDate fTime;
    double julianDay;
    double julianCentury;
    double sunLongitude;
    double meanAnomalySun;
    double moonLongitude;
    double moonEclipLong;
    double eclipObliquity;
    Equatorial moonPosition;
    UBool moonPositionSet;
};

/** A process-wide int32 -> int32 cache, created on first put. */
class ORV_I18N_API CalendarCache : public UMemory {
public:
    /** The value for key, or 0 when absent (or on a failure). */
    static int32_t get(CalendarCache** cache, int32_t key, UErrorCode& status);
    static void put(CalendarCache** cache, int32_t key, int32_t value, UErrorCode& status);
    /** Deletes the cache and empties the pointer (for the clean-up functions). */
    static void release(CalendarCache** cache);

    ~CalendarCache();

private:
    CalendarCache(int32_t size, UErrorCode& status);
    UHashtable* fTable;
};

ORV_NAMESPACE_END
#endif /* __cplusplus */

#endif
