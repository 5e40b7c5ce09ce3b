// Platform helpers: the clock, the host time zone, IEEE special values and rounding, ASCII
// (invariant character) string helpers, and version numbers. Everything the libraries need
// from the C library beyond memory and strings goes through here.
#ifndef PUTIL_H
#define PUTIL_H

#include "utypes.h"

#ifndef U_VERSIONINFO_DEFINED
#define U_VERSIONINFO_DEFINED
#define U_MAX_VERSION_LENGTH 4
/** A version: major, minor, milli, micro. */
typedef uint8_t UVersionInfo[U_MAX_VERSION_LENGTH];
#endif
#ifndef U_MAX_VERSION_STRING_LENGTH
/** Room for "255.255.255.255" and the NUL, rounded up. */
#define U_MAX_VERSION_STRING_LENGTH 20
#endif

/* ---- time ---------------------------------------------------------------------------------- */

/** Now, in whole milliseconds since 1970-01-01T00:00:00 UTC. */
ORV_CAPI UDate uprv_getUTCtime(void);

/** Re-reads the host's time zone settings (TZ, /etc/localtime). */
ORV_CAPI void uprv_tzset(void);
/** Seconds west of UTC of the host zone's standard (non-daylight) time, as of now. */
ORV_CAPI int32_t uprv_timezone(void);
/**
 * The host zone's ID. An Olson ID when one can be found: TZ naming a zone ("Area/City",
 * ":Area/City", or a path ending in zoneinfo/Area/City); with TZ unset, the target of the
 * /etc/localtime link below .../zoneinfo/, else the first line of /etc/timezone. Only names
 * made of letters, digits, "_", "+", "-" and "/"-separated parts (no "." or ".." parts) count
 * as IDs. Otherwise the C library's abbreviation tzname[n] (n = 1 for daylight time).
 * The text is valid until the next call; callers serialise calls (the host-zone lock).
 */
ORV_CAPI const char* uprv_tzname(int n);

/* ---- numbers -------------------------------------------------------------------------------- */

ORV_CAPI UBool uprv_isNaN(double d);
/** Either infinity. */
ORV_CAPI UBool uprv_isInfinite(double d);
ORV_CAPI UBool uprv_isPositiveInfinity(double d);
ORV_CAPI UBool uprv_isNegativeInfinity(double d);
/** A quiet NaN. */
ORV_CAPI double uprv_getNaN(void);
/** Positive infinity. */
ORV_CAPI double uprv_getInfinity(void);

ORV_CAPI double uprv_floor(double x);
ORV_CAPI double uprv_ceil(double x);
/** Nearest integer, halves away from zero (2.5 gives 3, -2.5 gives -3). */
ORV_CAPI double uprv_round(double x);
/** Toward zero. */
ORV_CAPI double uprv_trunc(double x);
ORV_CAPI double uprv_fabs(double x);
/** x - n*y with n = trunc(x/y): the result has the sign of x; NaN when y is 0. */
ORV_CAPI double uprv_fmod(double x, double y);
/** Splits x into the integral part (*pIntegral) and the fraction it returns, both with x's sign. */
ORV_CAPI double uprv_modf(double x, double* pIntegral);
ORV_CAPI double uprv_pow(double x, double y);
/** 10 to the power exponent: the double nearest to it (exact up to 1e22). */
ORV_CAPI double uprv_pow10(int32_t exponent);
ORV_CAPI double uprv_log10(double x);
ORV_CAPI double uprv_log(double x);
/** The larger and smaller of two doubles; NaN if either is NaN. */
ORV_CAPI double uprv_fmax(double x, double y);
ORV_CAPI double uprv_fmin(double x, double y);
ORV_CAPI int32_t uprv_max(int32_t x, int32_t y);
ORV_CAPI int32_t uprv_min(int32_t x, int32_t y);
/** The largest integer below which every integer is a double: 2^53 - 1. */
ORV_CAPI double uprv_maxMantissa(void);

/* ---- invariant (ASCII) characters ------------------------------------------------------------ */

/** A copy made with uprv_malloc (free with uprv_free); NULL for NULL or allocation failure. */
ORV_CAPI char* uprv_strdup(const char* s);
/** ASCII-case-insensitive comparison: <0, 0, >0. NULL sorts before every string. */
ORV_CAPI int uprv_stricmp(const char* a, const char* b);
/** Like uprv_stricmp over at most n characters. */
ORV_CAPI int uprv_strnicmp(const char* a, const char* b, uint32_t n);
/** A-Z to a-z; every other byte unchanged. */
ORV_CAPI char uprv_asciitolower(char c);
/** a-z to A-Z; every other byte unchanged. */
ORV_CAPI char uprv_asciitoupper(char c);
/** Case mapping of invariant characters (the same ASCII mappings). */
ORV_CAPI char uprv_tolower(char c);
ORV_CAPI char uprv_toupper(char c);

/* ---- versions -------------------------------------------------------------------------------- */

/**
 * Parses "major.minor.milli.micro" (fewer fields allowed; missing ones are 0). Parsing stops at
 * the first character that does not continue the number; a field above 255 is 255. NULL text
 * gives 0.0.0.0.
 */
ORV_CAPI void u_versionFromString(UVersionInfo versionArray, const char* versionString);
/**
 * Writes the version as decimal fields joined by "." into versionString (at least
 * U_MAX_VERSION_STRING_LENGTH bytes), leaving out trailing zero fields beyond the second:
 * 15.0.0.0 gives "15.0", 1.2.3.0 gives "1.2.3".
 */
ORV_CAPI void u_versionToString(const UVersionInfo versionArray, char* versionString);

#endif
