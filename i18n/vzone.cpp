// C functions over VTimeZone; see vzone.h.
#include "vzone.h"

#include "cmemory.h"
#include "tztrans.h"
#include "ustring.h"
#include "vtzone.h"

using orv::TimeZoneTransition;
using orv::UnicodeString;
using orv::VTimeZone;

// Exposes a C++ zone object through plain C functions. A handle is the object's own pointer under
// another type, so a call casts it back, checks it for null and forwards to the matching method.
// Text comes in through textOf and goes out through copyOut, except for the TZURL, which is copied
// into a buffer the caller supplies. Functions with a status do nothing when it already holds a
// failure, and report a null handle as an illegal argument; those without one answer null, zero or
// false, or do nothing. Handles from the open and clone calls belong to the caller until
// vzone_close.
static VTimeZone* asZone(VZone* z) { return reinterpret_cast<VTimeZone*>(z); }
static const VTimeZone* asZone(const VZone* z) { return reinterpret_cast<const VTimeZone*>(z); }
static VZone* asHandle(VTimeZone* z) { return reinterpret_cast<VZone*>(z); }

/** Text of length units, or up to its terminator when length is -1; empty for null text. */
static UnicodeString textOf(const UChar* text, int32_t length) {
    // A length below -1 is treated like null text, so callers that must tell bad input from empty
    // text check it themselves first.
    if (text == nullptr || length < -1) return UnicodeString();
    return UnicodeString(text, length == -1 ? u_strlen(text) : length);
}

/** A uprv_malloc copy of s (result null and length 0 on failure). */
static void copyOut(const UnicodeString& s, UChar*& result, int32_t& resultLength, UErrorCode& status) {
    result = nullptr;
    resultLength = 0;
    // The outputs are cleared before this test, so a write that failed on the way here leaves null
    // and 0, not the caller's old values.
    if (U_FAILURE(status)) return;
    const int32_t n = s.length();
    // At least one unit is allocated, so empty text still yields a non-null pointer and null is
    // left to mean failure. For n = 5 there is room for exactly 5 units and none for a terminator:
    // readers must go by resultLength.
    result = static_cast<UChar*>(uprv_malloc(sizeof(UChar) * (size_t)(n > 0 ? n : 1)));
    if (result == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return;
    }
    s.extract(0, n, result);
    resultLength = n;
}

ORV_CAPI VZone* vzone_openID(const UChar* ID, int32_t idLength) {
    // Rejected here because textOf would turn it into an empty ID, which would be looked up like
    // any other. No status tells this null from an allocation failure.
    if (ID == nullptr || idLength < -1) return nullptr;
    return asHandle(VTimeZone::createVTimeZoneByID(textOf(ID, idLength)));
}

ORV_CAPI VZone* vzone_openData(const UChar* vtzdata, int32_t vtzdataLength, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    // Without this check, null text would be parsed as empty and reported as a missing
    // BEGIN:VTIMEZONE instead of a bad argument.
    if (vtzdata == nullptr || vtzdataLength < -1) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    return asHandle(VTimeZone::createVTimeZone(textOf(vtzdata, vtzdataLength), status));
}

// Deleting null does nothing, so a null handle is accepted.
ORV_CAPI void vzone_close(VZone* zone) { delete asZone(zone); }

ORV_CAPI VZone* vzone_clone(const VZone* zone) {
    return zone == nullptr ? nullptr : asHandle(asZone(zone)->clone());
}

ORV_CAPI UBool vzone_equals(const VZone* zone1, const VZone* zone2) {
    // At least one handle is null here, so this is true only when both are.
    if (zone1 == nullptr || zone2 == nullptr) return zone1 == zone2;
    return *asZone(zone1) == *asZone(zone2);
}

ORV_CAPI UBool vzone_getTZURL(VZone* zone, UChar*& url, int32_t& urlLength) {
    if (zone == nullptr) return FALSE;
    UnicodeString s;
    const UBool has = asZone(zone)->getTZURL(s);
    // urlLength is the capacity on entry and the full length on return, so it is read before being
    // overwritten. With capacity 10 and a URL of 24 units, 10 are copied and 24 is returned, which
    // shows the caller that the text was cut. A null url or zero capacity just measures. No
    // terminator is added.
    const int32_t capacity = urlLength;
    if (url != nullptr && capacity > 0) s.extract(0, capacity < s.length() ? capacity : s.length(), url);
    urlLength = s.length();
    return has;
}

ORV_CAPI void vzone_setTZURL(VZone* zone, const UChar* url, int32_t urlLength) {
    if (zone == nullptr) return;
    // Null text replaces the current URL with an empty string; it does not leave it as it was.
    asZone(zone)->setTZURL(textOf(url, urlLength));
}

ORV_CAPI UBool vzone_getLastModified(VZone* zone, UDate& lastModified) {
    // With a null zone the call is skipped and lastModified keeps its value.
    return zone != nullptr && asZone(zone)->getLastModified(lastModified);
}

ORV_CAPI void vzone_setLastModified(VZone* zone, UDate lastModified) {
    if (zone != nullptr) asZone(zone)->setLastModified(lastModified);
}

ORV_CAPI void vzone_write(VZone* zone, UChar*& result, int32_t& resultLength, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString s;
    asZone(zone)->write(s, status);
    // The status of the write needs no test here, since copyOut copies nothing after a failure.
    copyOut(s, result, resultLength, status);
}

ORV_CAPI void vzone_writeFromStart(VZone* zone, UDate start, UChar*& result, int32_t& resultLength,
                                   UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString s;
    asZone(zone)->write(start, s, status);
    copyOut(s, result, resultLength, status);
}

ORV_CAPI void vzone_writeSimple(VZone* zone, UDate time, UChar*& result, int32_t& resultLength, UErrorCode& status) {
    if (U_FAILURE(status)) return;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    UnicodeString s;
    asZone(zone)->writeSimple(time, s, status);
    copyOut(s, result, resultLength, status);
}

ORV_CAPI int32_t vzone_getOffset(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                 uint8_t dayOfWeek, int32_t millis, UErrorCode& status) {
    // The 0 returned on failure is also a valid offset, so only the status tells them apart.
    if (U_FAILURE(status)) return 0;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return asZone(zone)->getOffset(era, year, month, day, dayOfWeek, millis, status);
}

ORV_CAPI int32_t vzone_getOffset2(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                  uint8_t dayOfWeek, int32_t millis, int32_t monthLength, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return asZone(zone)->getOffset(era, year, month, day, dayOfWeek, millis, monthLength, status);
}

ORV_CAPI void vzone_getOffset3(VZone* zone, UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                               UErrorCode& status) {
    // On these early returns rawOffset and dstOffset are not set.
    if (U_FAILURE(status)) return;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return;
    }
    asZone(zone)->getOffset(date, local, rawOffset, dstOffset, status);
}

ORV_CAPI void vzone_setRawOffset(VZone* zone, int32_t offsetMillis) {
    if (zone != nullptr) asZone(zone)->setRawOffset(offsetMillis);
}

ORV_CAPI int32_t vzone_getRawOffset(VZone* zone) { return zone == nullptr ? 0 : asZone(zone)->getRawOffset(); }

ORV_CAPI UBool vzone_useDaylightTime(VZone* zone) { return zone != nullptr && asZone(zone)->useDaylightTime(); }

ORV_CAPI UBool vzone_inDaylightTime(VZone* zone, UDate date, UErrorCode& status) {
    if (U_FAILURE(status)) return FALSE;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return FALSE;
    }
    return asZone(zone)->inDaylightTime(date, status);
}

ORV_CAPI UBool vzone_hasSameRules(VZone* zone, const VZone* other) {
    // Unlike vzone_equals, two null handles do not count as a match.
    if (zone == nullptr || other == nullptr) return FALSE;
    return asZone(zone)->hasSameRules(*asZone(other));
}

ORV_CAPI UBool vzone_getNextTransition(VZone* zone, UDate base, UBool inclusive, ZTrans* result) {
    if (zone == nullptr || result == nullptr) return FALSE;
    // The cast converts nothing: result must already point to a constructed TimeZoneTransition,
    // which is filled in place and stays the caller's.
    return asZone(zone)->getNextTransition(base, inclusive, *reinterpret_cast<TimeZoneTransition*>(result));
}

ORV_CAPI UBool vzone_getPreviousTransition(VZone* zone, UDate base, UBool inclusive, ZTrans* result) {
    if (zone == nullptr || result == nullptr) return FALSE;
    return asZone(zone)->getPreviousTransition(base, inclusive, *reinterpret_cast<TimeZoneTransition*>(result));
}

ORV_CAPI int32_t vzone_countTransitionRules(VZone* zone, UErrorCode& status) {
    if (U_FAILURE(status)) return 0;
    if (zone == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    return asZone(zone)->countTransitionRules(status);
}

// The handle is ignored, so null works here, while the dynamic variant needs an object to ask.
ORV_CAPI void* vzone_getStaticClassID(VZone*) { return VTimeZone::getStaticClassID(); }

ORV_CAPI void* vzone_getDynamicClassID(VZone* zone) {
    return zone == nullptr ? nullptr : asZone(zone)->getDynamicClassID();
}
