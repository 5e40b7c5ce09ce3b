// CalendarAstronomer and CalendarCache; see astro.h.
#include "astro.h"

#include <math.h>

#include "putil.h"
#include "uhash.h"
#include "umutex.h"

// Models the sun and moon at one instant and searches for the instant at which an angle reaches a
// wanted value. Values are computed from fTime on first request and kept until setTime or
// setJulianDay clears them; the moon's position draws on the sun's, and the moon's age on both.
// timeOfAngle moves fTime step by step and evaluates the angle anew at each stop, so a search
// changes the object's time. CalendarCache stands apart and keeps integer results in hash tables.
ORV_NAMESPACE_BEGIN

namespace {

const double kPi = CalendarAstronomer::PI;
const double kTwoPi = 2 * kPi;
const double kDegRad = kPi / 180;
const double kJD1990 = 2447891.5;  // 1990 January 0.0

// The sun's orbit at the epoch.
const double kSunEtaG = 279.403303 * kDegRad;    // ecliptic longitude at the epoch
const double kSunOmegaG = 282.768422 * kDegRad;  // longitude of perigee
const double kSunE = 0.016713;                   // eccentricity

// The moon's orbit at the epoch.
const double kMoonL0 = 318.351648 * kDegRad;  // mean longitude
const double kMoonP0 = 36.340410 * kDegRad;   // mean longitude of perigee
const double kMoonN0 = 318.510107 * kDegRad;  // mean longitude of the node
const double kMoonI = 5.145366 * kDegRad;     // inclination

// A bound on the restarts and steps of timeOfAngle, far above what convergence takes, so that
// times near the ends of the double range cannot make it loop.
const int32_t kMaxAngleSteps = 200;

UMutex gCacheMutex;

}  // namespace

// floor rounds towards minus infinity, so negative angles come out right: -pi/2 gives floor(-0.25)
// = -1 and thus 3 pi/2.
double CalendarAstronomer::norm2PI(double angle) { return angle - kTwoPi * uprv_floor(angle / kTwoPi); }

double CalendarAstronomer::normPI(double angle) { return norm2PI(angle + kPi) - kPi; }

CalendarAstronomer::CalendarAstronomer() : fTime(uprv_getUTCtime()) { clearCache(); }

CalendarAstronomer::CalendarAstronomer(UDate d) : fTime(d) { clearCache(); }

// NaN marks a value not yet computed, while moonPosition has a flag of its own. All are dropped
// together, so when moonPositionSet is true, sunLongitude and moonEclipLong belong to the same
// time.
void CalendarAstronomer::clearCache() {
    const double nan = uprv_getNaN();
    julianDay = nan;
    julianCentury = nan;
    sunLongitude = nan;
    meanAnomalySun = nan;
    moonLongitude = nan;
    moonEclipLong = nan;
    eclipObliquity = nan;
    moonPosition = Equatorial{nan, nan};
    moonPositionSet = FALSE;
}

void CalendarAstronomer::setTime(UDate aTime) {
    fTime = aTime;
    clearCache();
}

void CalendarAstronomer::setJulianDay(double jdn) {
    fTime = jdn * DAY_MS + JULIAN_EPOCH_MS;
    clearCache();
    // Has to come after clearCache(), which would wipe it. Keeping jdn itself avoids rounding
    // through milliseconds; 2440587.5, for example, makes fTime 0.
    julianDay = jdn;
}

double CalendarAstronomer::getJulianDay() {
    if (uprv_isNaN(julianDay)) julianDay = (fTime - JULIAN_EPOCH_MS) / DAY_MS;
    return julianDay;
}

double CalendarAstronomer::getJulianCentury() {
    if (uprv_isNaN(julianCentury)) julianCentury = (getJulianDay() - 2415020.0) / 36525.0;
    return julianCentury;
}

double CalendarAstronomer::eclipticObliquity() {
    if (uprv_isNaN(eclipObliquity)) {
        const double t = (getJulianDay() - 2451545.0) / 36525.0;
        // t counts centuries from Julian day 2451545.0, not from the origin of getJulianCentury().
        // The sum is in degrees; dividing by 3600 converts the arcsecond terms.
        eclipObliquity = 23.439292 - 46.815 / 3600 * t - 0.0006 / 3600 * t * t + 0.00181 / 3600 * t * t * t;
        eclipObliquity *= kDegRad;
    }
    return eclipObliquity;
}

void CalendarAstronomer::getSunLongitude(double jDay, double& longitude, double& meanAnomaly) {
    const double day = jDay - kJD1990;
    const double epochAngle = norm2PI(kTwoPi / TROPICAL_YEAR * day);
    meanAnomaly = norm2PI(epochAngle + kSunEtaG - kSunOmegaG);
    // Kepler's equation by Newton's method; a bounded number of steps (it converges in a few).
    double e = meanAnomaly;
    for (int32_t i = 0; i < 50; ++i) {
        const double delta = e - kSunE * sin(e) - meanAnomaly;
        e -= delta / (1 - kSunE * cos(e));
        // Written as a negation so that a NaN delta ends the loop as well.
        if (!(fabs(delta) > 1e-5)) break;
    }
    // Turns the eccentric anomaly into the true anomaly. For e above pi the result is negative,
    // which norm2PI below folds back.
    const double v = 2.0 * atan(tan(e / 2) * sqrt((1 + kSunE) / (1 - kSunE)));
    longitude = norm2PI(v + kSunOmegaG);
}

double CalendarAstronomer::getSunLongitudeCached() {
    if (uprv_isNaN(sunLongitude)) getSunLongitude(getJulianDay(), sunLongitude, meanAnomalySun);
    return sunLongitude;
}

double CalendarAstronomer::getSunLongitude() { return getSunLongitudeCached(); }

CalendarAstronomer::Equatorial CalendarAstronomer::eclipticToEquatorial(double eclipLong, double eclipLat) {
    const double obliq = eclipticObliquity();
    const double sinE = sin(obliq), cosE = cos(obliq);
    const double sinL = sin(eclipLong), cosL = cos(eclipLong);
    const double sinB = sin(eclipLat), cosB = cos(eclipLat), tanB = tan(eclipLat);
    return Equatorial{atan2(sinL * cosE - tanB * sinE, cosL), asin(sinB * cosE + cosB * sinE * sinL)};
}

const CalendarAstronomer::Equatorial& CalendarAstronomer::getMoonPosition() {
    if (!moonPositionSet) {
        // Comes before the perturbation terms because it also sets meanAnomalySun, which they
        // read.
        const double sunLong = getSunLongitudeCached();
        const double day = getJulianDay() - kJD1990;

        const double meanLongitude = norm2PI(13.1763966 * kDegRad * day + kMoonL0);
        const double meanAnomalyMoon = norm2PI(meanLongitude - 0.1114041 * kDegRad * day - kMoonP0);

        // The largest perturbations: evection, the annual equation and a third correction.
        const double evection = 1.2739 * kDegRad * sin(2 * (meanLongitude - sunLong) - meanAnomalyMoon);
        const double annual = 0.1858 * kDegRad * sin(meanAnomalySun);
        const double a3 = 0.37 * kDegRad * sin(meanAnomalySun);
        const double anomaly = meanAnomalyMoon + evection - annual - a3;

        const double center = 6.2886 * kDegRad * sin(anomaly);
        const double a4 = 0.214 * kDegRad * sin(2 * anomaly);
        moonLongitude = meanLongitude + evection + center - annual + a4;
        const double variation = 0.6583 * kDegRad * sin(2 * (moonLongitude - sunLong));
        moonLongitude += variation;

        // From the orbital plane to the ecliptic.
        const double nodeLongitude = norm2PI(kMoonN0 - 0.0529539 * kDegRad * day) - 0.16 * kDegRad * sin(meanAnomalySun);
        const double y = sin(moonLongitude - nodeLongitude);
        const double x = cos(moonLongitude - nodeLongitude);
        // atan2 measures from the node, so the node's longitude is added back. The sum may lie
        // outside one turn; getMoonAgeNoCheck() reduces it.
        moonEclipLong = atan2(y * cos(kMoonI), x) + nodeLongitude;
        const double moonEclipLat = asin(y * sin(kMoonI));
        moonPosition = eclipticToEquatorial(moonEclipLong, moonEclipLat);
        moonPositionSet = TRUE;
    }
    return moonPosition;
}

// getMoonPosition() is called for its side effect of setting moonEclipLong and sunLongitude. With
// the moon at 0.1 and the sun at 6.2, the age is -6.1 + 2 pi, about 0.18.
double CalendarAstronomer::getMoonAgeNoCheck() {
    getMoonPosition();
    return norm2PI(moonEclipLong - sunLongitude);
}

double CalendarAstronomer::getMoonAge() { return getMoonAgeNoCheck(); }

double CalendarAstronomer::getMoonPhase() { return 0.5 * (1 - cos(getMoonAge())); }

UDate CalendarAstronomer::getSunTime(double desired, UBool next) {
    return timeOfAngle(&CalendarAstronomer::getSunLongitudeCached, desired, TROPICAL_YEAR, 60000, next);
}

UDate CalendarAstronomer::getMoonTime(double desired, UBool next) {
    return timeOfAngle(&CalendarAstronomer::getMoonAgeNoCheck, desired, SYNODIC_MONTH, 60000, next);
}

UDate CalendarAstronomer::timeOfAngle(AngleFunc func, double desired, double periodDays, double epsilon,
                                      UBool next) {
    int32_t steps = 0;
    for (;;) {
        const UDate startTime = fTime;
        double lastAngle = (this->*func)();
        // This is the way forward, from 0 up to 2 pi; a backward search subtracts a full turn. For
        // a moon age going from 0 to pi/2 the first guess is +7.4 or -22.1 days. If the angle
        // already fits exactly, a forward search returns the start time, while a backward one
        // first jumps a whole period back.
        const double deltaAngle = norm2PI(desired - lastAngle);
        // Linear guess from the mean rate, then secant steps with the rate observed.
        double deltaT = (deltaAngle + (next ? 0 : -kTwoPi)) * (periodDays * DAY_MS) / kTwoPi;
        double lastDeltaT = deltaT;
        setTime(fTime + uprv_ceil(deltaT));
        UBool restart = FALSE;
        do {
            // steps counts over all restarts; at the bound the time reached so far is returned,
            // converged or not.
            if (++steps > kMaxAngleSteps) return fTime;
            const double angle = (this->*func)();
            // normPI keeps the step short across the wrap: from 6.2 to 0.1 is about +0.18, not
            // -6.1.
            const double moved = normPI(angle - lastAngle);
            if (moved == 0 || uprv_isNaN(moved)) return fTime;
            // Milliseconds per radian, taken without sign; the direction comes from the angle left
            // to go, so an overshoot is corrected backwards.
            const double factor = fabs(deltaT / moved);
            deltaT = normPI(desired - angle) * factor;
            if (fabs(deltaT) > fabs(lastDeltaT)) {
                // Diverging (the guess crossed into the neighbouring cycle): start again an
                // eighth of a period away, on the side of travel.
                const double delta = uprv_ceil(periodDays * DAY_MS / 8);
                // The next round takes this as its startTime, so repeated restarts move further
                // and further on.
                setTime(startTime + (next ? delta : -delta));
                restart = TRUE;
                break;
            }
            lastDeltaT = deltaT;
            lastAngle = angle;
            setTime(fTime + uprv_ceil(deltaT));
        } while (fabs(deltaT) > epsilon);
        if (!restart) return fTime;
    }
}

// ---- CalendarCache ----

CalendarCache::CalendarCache(int32_t size, UErrorCode& status)
    : fTable(uhash_openSize(uhash_hashLong, uhash_compareLong, nullptr, size, &status)) {}

CalendarCache::~CalendarCache() {
    if (fTable != nullptr) uhash_close(fTable);
}

int32_t CalendarCache::get(CalendarCache** cache, int32_t key, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    // The lock covers the pointer as well as the table, since put() and release() change both.
    Mutex lock(&gCacheMutex);
    if (*cache == nullptr) return 0;
    return uhash_igeti((*cache)->fTable, key);
}

void CalendarCache::put(CalendarCache** cache, int32_t key, int32_t value, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    Mutex lock(&gCacheMutex);
    if (*cache == nullptr) {
        CalendarCache* created = new CalendarCache(32, status);
        if (created == nullptr) {
            status = U_ERR_MEMORY_ALLOCATION;
            return;
        }
        // The cache is published only after its table opened without error; otherwise the pointer
        // stays null and a later put() tries again.
        if (U_FAILURE(status)) {
            delete created;
            return;
        }
        *cache = created;
    }
    uhash_iputi((*cache)->fTable, key, value, &status);
}

// Deleting a null pointer does nothing, so a cache that was never created may be released too; a
// later put() creates a new one.
void CalendarCache::release(CalendarCache** cache) {
    Mutex lock(&gCacheMutex);
    delete *cache;
    *cache = nullptr;
}

ORV_NAMESPACE_END
