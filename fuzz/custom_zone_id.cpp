// Zone IDs from arbitrary text: custom-ID parsing and normalisation, creation (system, custom or
// unknown), canonical IDs and regions must never fail badly, and a custom zone's ID must
// normalise to itself. Limits: inputs over 4 KiB are skipped (IDs are short).
#include <cstdlib>

#include "timezone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const orv::UnicodeString id = orv::UnicodeString::fromUTF8(reinterpret_cast<const char*>(data), int32_t(size));
    UErrorCode status = U_OK;
    orv::UnicodeString normalized, again, canonical;
    orv::TimeZone::getCustomID(id, normalized, status);
    if (!normalized.isEmpty()) {
        orv::TimeZone::getCustomID(normalized, again, status);
        if (again != normalized) abort();  // normalising is idempotent
    }
    orv::TimeZone* zone = orv::TimeZone::createTimeZone(id);
    if (zone == nullptr) abort();
    int32_t raw = 0, dst = 0;
    zone->getOffset(0.0, FALSE, raw, dst, status);
    if (U_FAILURE(status) || raw < -86400000 || raw > 86400000) abort();
    delete zone;
    UBool isSystem = FALSE;
    status = U_OK;
    orv::TimeZone::getCanonicalID(id, canonical, isSystem, status);
    char region[8];
    status = U_OK;
    orv::TimeZone::getRegion(id, region, int32_t(sizeof region), status);
    return 0;
}
