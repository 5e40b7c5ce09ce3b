/*
 * C functions over the zone rules of tzrule.h: ZRule* is any TimeZoneRule, IZRule* an
 * InitialTimeZoneRule. Functions given a null rule do nothing and return 0, null or false.
 *
 * izrule_getName and the izrule start queries take their results by reference in C++; C
 * callers pass the addresses of their variables (the same at the machine level).
 */
#ifndef ZRULE_H
#define ZRULE_H

#include "utypes.h"

typedef struct ZRule ZRule;
typedef struct IZRule IZRule;

ORV_CAPI void zrule_close(ZRule* rule);
ORV_CAPI UBool zrule_equals(const ZRule* rule1, const ZRule* rule2);
ORV_CAPI UBool zrule_isEquivalentTo(ZRule* rule1, ZRule* rule2);
/**
 * Copies the rule's name, without a terminator, into name[0, nameLength): the whole name when
 * it fits, else its first nameLength units.
 */
ORV_CAPI void zrule_getName(ZRule* rule, UChar* name, int32_t nameLength);
ORV_CAPI int32_t zrule_getRawOffset(ZRule* rule);
ORV_CAPI int32_t zrule_getDSTSavings(ZRule* rule);

/** name: nameLength units, or up to its terminator when nameLength is -1. */
ORV_CAPI IZRule* izrule_open(const UChar* name, int32_t nameLength, int32_t rawOffset, int32_t dstSavings);
ORV_CAPI void izrule_close(IZRule* rule);
ORV_CAPI IZRule* izrule_clone(IZRule* rule);
ORV_CAPI UBool izrule_equals(const IZRule* rule1, const IZRule* rule2);
ORV_CAPI UBool izrule_isEquivalentTo(IZRule* rule1, IZRule* rule2);
ORV_CAPI int32_t izrule_getRawOffset(IZRule* rule);
ORV_CAPI int32_t izrule_getDSTSavings(IZRule* rule);
ORV_CAPI void* izrule_getStaticClassID(IZRule* rule);
ORV_CAPI void* izrule_getDynamicClassID(IZRule* rule);
#ifdef __cplusplus
/** A copy of the name allocated with uprv_malloc (the caller frees it) and its length. */
ORV_CAPI void izrule_getName(IZRule* rule, UChar*& name, int32_t& nameLength);
/** The start queries of an initial rule: always false. */
ORV_CAPI UBool izrule_getFirstStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result);
ORV_CAPI UBool izrule_getFinalStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result);
ORV_CAPI UBool izrule_getNextStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                   UBool inclusive, UDate& result);
ORV_CAPI UBool izrule_getPreviousStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                       UBool inclusive, UDate& result);
#else
ORV_CAPI void izrule_getName(IZRule* rule, UChar** name, int32_t* nameLength);
ORV_CAPI UBool izrule_getFirstStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate* result);
ORV_CAPI UBool izrule_getFinalStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate* result);
ORV_CAPI UBool izrule_getNextStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                   UBool inclusive, UDate* result);
ORV_CAPI UBool izrule_getPreviousStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                       UBool inclusive, UDate* result);
#endif

#endif
