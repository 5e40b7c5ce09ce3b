// Platform helpers (see putil.h). The host zone ID is looked for in the places a Linux system
// keeps it, in the order the C library itself honours them: TZ first, then /etc/localtime.
// Nothing taken from the environment is used as a path: it is only matched against the shape
// of a zone ID.
#include "putil.h"

#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "cmemory.h"
#include "umutex.h"

namespace {

// Long enough for every zone ID of the tz database (the longest are under 40 characters).
constexpr size_t kMaxZoneID = 128;
char gZoneID[kMaxZoneID + 1];

bool isZoneIDChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '+' ||
           c == '-' || c == '/';
}

// Whether [id, id + length) has the shape of an Olson ID: letter first, parts separated by
// single slashes, none of them "." or "..", no slash at the ends.
bool isZoneID(const char* id, size_t length) {
    if (length == 0 || length > kMaxZoneID) return false;
    if (!((id[0] >= 'A' && id[0] <= 'Z') || (id[0] >= 'a' && id[0] <= 'z'))) return false;
    if (id[length - 1] == '/') return false;
    for (size_t i = 0; i < length; ++i) {
        if (!isZoneIDChar(id[i])) return false;
        if (id[i] == '/' && i + 1 < length && id[i + 1] == '/') return false;
    }
    return true;  // '.' is not an ID character, so "." and ".." parts cannot occur
}

// The part after the last "zoneinfo/" of a path, without the "posix/" or "right/" variants.
const char* afterZoneinfo(const char* path) {
    const char* found = nullptr;
    for (const char* p = strstr(path, "zoneinfo/"); p != nullptr; p = strstr(p + 1, "zoneinfo/")) found = p;
    if (found == nullptr) return nullptr;
    const char* id = found + strlen("zoneinfo/");
    if (strncmp(id, "posix/", 6) == 0) id += 6;
    if (strncmp(id, "right/", 6) == 0) id += 6;
    return id;
}

bool publish(const char* id, size_t length) {
    if (!isZoneID(id, length)) return false;
    memcpy(gZoneID, id, length);
    gZoneID[length] = 0;
    return true;
}

bool zoneFromTZ(const char* tz) {
    if (*tz == ':') ++tz;
    if (const char* id = afterZoneinfo(tz)) return publish(id, strlen(id));
    // Without a slash it is a POSIX rule ("EST5EDT", "CET-1CEST,M3.5.0,M10.5.0/3") or a bare
    // abbreviation; the C library's reading of it is the better answer.
    return strchr(tz, '/') != nullptr && publish(tz, strlen(tz));
}

bool zoneFromLocaltimeLink() {
    char target[PATH_MAX + 1];
    ssize_t n = readlink("/etc/localtime", target, PATH_MAX);
    if (n <= 0) return false;
    target[n] = 0;
    const char* id = afterZoneinfo(target);
    return id != nullptr && publish(id, strlen(id));
}

bool zoneFromEtcTimezone() {
    FILE* f = fopen("/etc/timezone", "r");
    if (f == nullptr) return false;
    char line[kMaxZoneID + 2];
    bool ok = false;
    if (fgets(line, sizeof line, f) != nullptr) {
        size_t length = strcspn(line, "\r\n");
        while (length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\t')) --length;
        ok = publish(line, length);
    }
    fclose(f);
    return ok;
}

UMutex gZoneMutex;

}  // namespace

ORV_CAPI UDate uprv_getUTCtime(void) {
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return double(int64_t(ts.tv_sec) * 1000 + int64_t(ts.tv_nsec / 1000000));
}

ORV_CAPI void uprv_tzset(void) { tzset(); }

ORV_CAPI int32_t uprv_timezone(void) {
    // The offset of a moment in standard time this year: now, or half a year away when now is
    // daylight time. Zones without daylight time give the current offset.
    time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local) == nullptr) return 0;
    if (local.tm_isdst > 0) {
        time_t other = now + 183 * 86400;
        struct tm later;
        if (localtime_r(&other, &later) != nullptr && later.tm_isdst <= 0) local = later;
    }
    return int32_t(-local.tm_gmtoff);
}

ORV_CAPI const char* uprv_tzname(int n) {
    orv::Mutex lock(&gZoneMutex);
    const char* tz = getenv("TZ");
    bool found = tz != nullptr ? zoneFromTZ(tz) : zoneFromLocaltimeLink() || zoneFromEtcTimezone();
    if (found) return gZoneID;
    const char* abbreviation = tzname[n == 1 ? 1 : 0];
    if (abbreviation == nullptr) abbreviation = "";
    size_t length = strlen(abbreviation);
    if (length > kMaxZoneID) length = kMaxZoneID;
    memcpy(gZoneID, abbreviation, length);
    gZoneID[length] = 0;
    return gZoneID;
}

ORV_CAPI UBool uprv_isNaN(double d) { return isnan(d); }
ORV_CAPI UBool uprv_isInfinite(double d) { return isinf(d); }
ORV_CAPI UBool uprv_isPositiveInfinity(double d) { return isinf(d) && d > 0; }
ORV_CAPI UBool uprv_isNegativeInfinity(double d) { return isinf(d) && d < 0; }
ORV_CAPI double uprv_getNaN(void) { return NAN; }
ORV_CAPI double uprv_getInfinity(void) { return INFINITY; }

ORV_CAPI double uprv_floor(double x) { return floor(x); }
ORV_CAPI double uprv_ceil(double x) { return ceil(x); }
ORV_CAPI double uprv_round(double x) { return round(x); }
ORV_CAPI double uprv_trunc(double x) { return trunc(x); }
ORV_CAPI double uprv_fabs(double x) { return fabs(x); }
ORV_CAPI double uprv_fmod(double x, double y) { return fmod(x, y); }
ORV_CAPI double uprv_modf(double x, double* pIntegral) {
    double integral;
    double fraction = modf(x, &integral);
    if (pIntegral != nullptr) *pIntegral = integral;
    return fraction;
}
ORV_CAPI double uprv_pow(double x, double y) { return pow(x, y); }
ORV_CAPI double uprv_pow10(int32_t exponent) {
    // Powers up to 1e22 are exact doubles; beyond, pow() may miss the nearest double by an ulp,
    // while the decimal reader rounds correctly (the text holds no locale-dependent point).
    static const double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (exponent >= 0 && exponent <= 22) return kExact[exponent];
    char text[16];
    snprintf(text, sizeof text, "1e%d", int(exponent));
    return strtod(text, nullptr);
}
ORV_CAPI double uprv_log10(double x) { return log10(x); }
ORV_CAPI double uprv_log(double x) { return log(x); }
ORV_CAPI double uprv_fmax(double x, double y) { return isnan(x) || isnan(y) ? NAN : (x > y ? x : y); }
ORV_CAPI double uprv_fmin(double x, double y) { return isnan(x) || isnan(y) ? NAN : (x < y ? x : y); }
ORV_CAPI int32_t uprv_max(int32_t x, int32_t y) { return x > y ? x : y; }
ORV_CAPI int32_t uprv_min(int32_t x, int32_t y) { return x < y ? x : y; }
ORV_CAPI double uprv_maxMantissa(void) { return 9007199254740991.0; }

ORV_CAPI char* uprv_strdup(const char* s) {
    if (s == nullptr) return nullptr;
    size_t n = strlen(s) + 1;
    char* copy = static_cast<char*>(uprv_malloc(n));
    if (copy != nullptr) memcpy(copy, s, n);
    return copy;
}

ORV_CAPI char uprv_asciitolower(char c) { return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c; }
ORV_CAPI char uprv_asciitoupper(char c) { return c >= 'a' && c <= 'z' ? char(c - ('a' - 'A')) : c; }
ORV_CAPI char uprv_tolower(char c) { return uprv_asciitolower(c); }
ORV_CAPI char uprv_toupper(char c) { return uprv_asciitoupper(c); }

ORV_CAPI int uprv_strnicmp(const char* a, const char* b, uint32_t n) {
    if (a == nullptr || b == nullptr) return a == b ? 0 : (a == nullptr ? -1 : 1);
    for (uint32_t i = 0; i < n; ++i) {
        int ca = static_cast<unsigned char>(uprv_asciitolower(a[i]));
        int cb = static_cast<unsigned char>(uprv_asciitolower(b[i]));
        if (ca != cb) return ca - cb;
        if (ca == 0) break;
    }
    return 0;
}

ORV_CAPI int uprv_stricmp(const char* a, const char* b) { return uprv_strnicmp(a, b, UINT32_MAX); }

ORV_CAPI void u_versionFromString(UVersionInfo versionArray, const char* versionString) {
    if (versionArray == nullptr) return;
    memset(versionArray, 0, U_MAX_VERSION_LENGTH);
    if (versionString == nullptr) return;
    const char* p = versionString;
    for (int field = 0; field < U_MAX_VERSION_LENGTH; ++field) {
        if (*p < '0' || *p > '9') break;
        unsigned value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + unsigned(*p++ - '0');
            if (value > 255) value = 256;  // saturate without overflowing
        }
        versionArray[field] = uint8_t(value > 255 ? 255 : value);
        if (*p != '.') break;
        ++p;
    }
}

ORV_CAPI void u_versionToString(const UVersionInfo versionArray, char* versionString) {
    if (versionString == nullptr) return;
    if (versionArray == nullptr) {
        *versionString = 0;
        return;
    }
    int count = U_MAX_VERSION_LENGTH;
    while (count > 2 && versionArray[count - 1] == 0) --count;
    char* p = versionString;
    for (int i = 0; i < count; ++i) {
        if (i > 0) *p++ = '.';
        p += snprintf(p, 4, "%u", unsigned(versionArray[i]));
    }
    *p = 0;
}
