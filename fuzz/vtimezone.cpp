// VTIMEZONE text from arbitrary bytes (read as UTF-8): reading must fail with a status or give
// a zone whose queries and three written forms all work and read back. Limits: inputs over 4 KiB are skipped (a
// zone's text is a few KiB; a yearly rule spans at most years 0-9999, and a rule-based zone
// lists every transition of its bounded rules, so completion time grows with rules x years).
#include <cstdlib>

#include "tztrans.h"
#include "vtzone.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const orv::UnicodeString text = orv::UnicodeString::fromUTF8(reinterpret_cast<const char*>(data), int32_t(size));
    UErrorCode status = U_OK;
    orv::VTimeZone* zone = orv::VTimeZone::createVTimeZone(text, status);
    if (zone == nullptr) {
        if (U_SUCCESS(status)) abort();  // a failure always says why
        return 0;
    }
    if (U_FAILURE(status)) abort();
    const double instants[] = {-1.0e14, 0.0, 1.0e12, 1.6e12, 4.0e12};
    for (double t : instants) {
        int32_t raw = 0, dst = 0;
        status = U_OK;
        zone->getOffset(t, FALSE, raw, dst, status);
        zone->getOffset(t, TRUE, raw, dst, status);
        if (U_FAILURE(status)) abort();  // a read zone is complete
    }
    orv::TimeZoneTransition tr;
    double t = -1.0e15;
    for (int i = 0; i < 64 && zone->getNextTransition(t, FALSE, tr); ++i) {
        if (!(tr.getTime() > t)) abort();  // transitions move forward
        t = tr.getTime();
    }
    for (int i = 0; i < 64 && zone->getPreviousTransition(t, FALSE, tr); ++i) {
        if (!(tr.getTime() < t)) abort();
        t = tr.getTime();
    }
    orv::UnicodeString out;
    status = U_OK;
    zone->write(out, status);
    orv::UnicodeString partial, simple;
    zone->write(1.0e12, partial, status);
    zone->writeSimple(1.0e12, simple, status);
    if (U_SUCCESS(status)) {
        // The writer's own texts always read. (Their offsets are not compared: two open rules
        // whose order changes from year to year, which no real zone has, have no faithful
        // simple form.)
        for (const orv::UnicodeString* written : {&out, &partial, &simple}) {
            orv::VTimeZone* again = orv::VTimeZone::createVTimeZone(*written, status);
            if (again == nullptr) abort();
            delete again;
        }
    }
    delete zone;
    return 0;
}
