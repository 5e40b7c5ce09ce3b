/*
 * C functions over VTimeZone (vtzone.h): a VZone* is the C++ object. Functions given a null
 * zone do nothing and return 0, null or false.
 *
 * Results that C++ takes by reference (the URL, written text, offsets, statuses) are pointers in
 * C: callers pass the addresses of their variables, the same at the machine level. Text comes
 * back as a buffer allocated with uprv_malloc, which the caller frees. vzone_getTZURL takes the
 * capacity of the caller's buffer in urlLength, copies at most that many units and sets
 * urlLength to the URL's full length, so a short buffer is never overrun.
 */
#ifndef VZONE_H
#define VZONE_H

#include "utypes.h"
#include "ztrans.h"

typedef struct VZone VZone;

/** The zone of a system or custom ID; ID is idLength units, or up to its terminator when -1. */
ORV_CAPI VZone* vzone_openID(const UChar* ID, int32_t idLength);
ORV_CAPI void vzone_close(VZone* zone);
ORV_CAPI VZone* vzone_clone(const VZone* zone);
ORV_CAPI UBool vzone_equals(const VZone* zone1, const VZone* zone2);
/** url: urlLength units, or up to its terminator when -1. */
ORV_CAPI void vzone_setTZURL(VZone* zone, const UChar* url, int32_t urlLength);
ORV_CAPI void vzone_setLastModified(VZone* zone, UDate lastModified);
ORV_CAPI void vzone_setRawOffset(VZone* zone, int32_t offsetMillis);
ORV_CAPI int32_t vzone_getRawOffset(VZone* zone);
ORV_CAPI UBool vzone_useDaylightTime(VZone* zone);
ORV_CAPI UBool vzone_hasSameRules(VZone* zone, const VZone* other);
/** The next or previous transition into result (a ZTrans from ztrans_openEmpty). */
ORV_CAPI UBool vzone_getNextTransition(VZone* zone, UDate base, UBool inclusive, ZTrans* result);
ORV_CAPI UBool vzone_getPreviousTransition(VZone* zone, UDate base, UBool inclusive, ZTrans* result);
ORV_CAPI void* vzone_getStaticClassID(VZone* zone);
ORV_CAPI void* vzone_getDynamicClassID(VZone* zone);

#ifdef __cplusplus
/** Reads VTIMEZONE text of vtzdataLength units (or up to its terminator when -1). */
ORV_CAPI VZone* vzone_openData(const UChar* vtzdata, int32_t vtzdataLength, UErrorCode& status);
ORV_CAPI UBool vzone_getTZURL(VZone* zone, UChar*& url, int32_t& urlLength);
ORV_CAPI UBool vzone_getLastModified(VZone* zone, UDate& lastModified);
ORV_CAPI void vzone_write(VZone* zone, UChar*& result, int32_t& resultLength, UErrorCode& status);
ORV_CAPI void vzone_writeFromStart(VZone* zone, UDate start, UChar*& result, int32_t& resultLength,
                                   UErrorCode& status);
ORV_CAPI void vzone_writeSimple(VZone* zone, UDate time, UChar*& result, int32_t& resultLength, UErrorCode& status);
ORV_CAPI int32_t vzone_getOffset(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                 uint8_t dayOfWeek, int32_t millis, UErrorCode& status);
ORV_CAPI int32_t vzone_getOffset2(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                  uint8_t dayOfWeek, int32_t millis, int32_t monthLength, UErrorCode& status);
ORV_CAPI void vzone_getOffset3(VZone* zone, UDate date, UBool local, int32_t& rawOffset, int32_t& dstOffset,
                               UErrorCode& status);
ORV_CAPI UBool vzone_inDaylightTime(VZone* zone, UDate date, UErrorCode& status);
ORV_CAPI int32_t vzone_countTransitionRules(VZone* zone, UErrorCode& status);
#else
ORV_CAPI VZone* vzone_openData(const UChar* vtzdata, int32_t vtzdataLength, UErrorCode* status);
ORV_CAPI UBool vzone_getTZURL(VZone* zone, UChar** url, int32_t* urlLength);
ORV_CAPI UBool vzone_getLastModified(VZone* zone, UDate* lastModified);
ORV_CAPI void vzone_write(VZone* zone, UChar** result, int32_t* resultLength, UErrorCode* status);
ORV_CAPI void vzone_writeFromStart(VZone* zone, UDate start, UChar** result, int32_t* resultLength,
                                   UErrorCode* status);
ORV_CAPI void vzone_writeSimple(VZone* zone, UDate time, UChar** result, int32_t* resultLength, UErrorCode* status);
ORV_CAPI int32_t vzone_getOffset(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                 uint8_t dayOfWeek, int32_t millis, UErrorCode* status);
ORV_CAPI int32_t vzone_getOffset2(VZone* zone, uint8_t era, int32_t year, int32_t month, int32_t day,
                                  uint8_t dayOfWeek, int32_t millis, int32_t monthLength, UErrorCode* status);
ORV_CAPI void vzone_getOffset3(VZone* zone, UDate date, UBool local, int32_t* rawOffset, int32_t* dstOffset,
                               UErrorCode* status);
ORV_CAPI UBool vzone_inDaylightTime(VZone* zone, UDate date, UErrorCode* status);
ORV_CAPI int32_t vzone_countTransitionRules(VZone* zone, UErrorCode* status);
#endif

#endif
