// The zone data reader over arbitrary bundles: the input replaces "zoneinfo64" through the data
// override directory, and every zone it names is built and queried (offsets at instants and for
// local times, transitions both ways, rules). Malformed zone tables must give empty zones or
// none, never a read outside the data. Limits: inputs over 1 MiB are skipped; at most 64 zones
// and 32 transitions per zone are walked.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "basictz.h"
#include "timezone.h"
#include "ucln.h"
#include "ures.h"

namespace {

const std::string& overrideDir() {
    static std::string dir = [] {
        char pattern[] = "/tmp/orv-fuzz-zones-XXXXXX";
        const char* made = mkdtemp(pattern);
        std::string d = made != nullptr ? made : "/tmp";
        setenv("ORV_DATA_DIR", d.c_str(), 1);
        return d;
    }();
    return dir;
}

void exercise(const orv::UnicodeString& id) {
    UErrorCode status = U_OK;
    orv::TimeZone* zone = orv::TimeZone::createSystemTimeZone(id, status);
    if (zone == nullptr) return;
    orv::BasicTimeZone* basic = static_cast<orv::BasicTimeZone*>(zone);
    const double instants[] = {-1e15, -2208988800000.0, 0, 1300000000000.0, 4102444800000.0, 1e15};
    for (double t : instants) {
        int32_t raw, dst;
        status = U_OK;
        zone->getOffset(t, FALSE, raw, dst, status);
        status = U_OK;
        zone->getOffset(t, TRUE, raw, dst, status);
        status = U_OK;
        basic->getOffsetFromLocal(t, orv::BasicTimeZone::LOCAL_STD, orv::BasicTimeZone::LOCAL_DST, raw, dst, status);
    }
    status = U_OK;
    zone->getOffset(1, 2011, 2, 13, 1, 3600000, status);
    zone->useDaylightTime();
    orv::TimeZoneTransition tr;
    double base = -1e16;
    for (int i = 0; i < 32 && basic->getNextTransition(base, FALSE, tr); ++i) base = tr.getTime();
    base = 1e16;
    for (int i = 0; i < 32 && basic->getPreviousTransition(base, FALSE, tr); ++i) base = tr.getTime();
    status = U_OK;
    int32_t count = basic->countTransitionRules(status);
    if (U_SUCCESS(status) && count >= 0 && count < 1000) {
        const orv::InitialTimeZoneRule* initial = nullptr;
        const orv::TimeZoneRule* rules[1000];
        basic->getTimeZoneRules(initial, rules, count, status);
    }
    orv::TimeZone* copy = zone->clone();
    if (copy != nullptr && !copy->hasSameRules(*zone)) abort();
    delete copy;
    delete zone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string path = overrideDir() + "/zoneinfo64.res";
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    fwrite(data, 1, size, f);
    fclose(f);
    u_cleanup();  // bundles are cached: drop the previous input
    UErrorCode status = U_OK;
    UResourceBundle* top = ures_openDirect(nullptr, "zoneinfo64", &status);
    UResourceBundle* names = ures_getByKey(top, "Names", nullptr, &status);
    const int32_t n = ures_getSize(names);
    for (int32_t i = 0; U_SUCCESS(status) && i < n && i < 64; ++i) {
        int32_t length = 0;
        UErrorCode local = U_OK;
        const UChar* id = ures_getStringByIndex(names, i, &length, &local);
        if (U_SUCCESS(local)) exercise(orv::UnicodeString(id, length));
    }
    ures_close(names);
    ures_close(top);
    exercise(orv::UnicodeString("America/New_York"));
    unlink(path.c_str());
    return 0;
}
