/*
 * C functions over TimeZoneTransition (tztrans.h). A ZTrans* is the C++ object; rules are
 * passed as opaque pointers to TimeZoneRule objects (zrule.h). Functions given a null handle do
 * nothing and return 0, null or false.
 *
 * ztrans_getFrom takes the handle by reference in C++; C callers pass the address of their
 * handle variable (the same at the machine level).
 */
#ifndef ZTRANS_H
#define ZTRANS_H

#include "utypes.h"

typedef struct ZTrans ZTrans;

/** A transition at `time` from a clone of `from` to a clone of `to` (null if either is null). */
ORV_CAPI ZTrans* ztrans_open(UDate time, const void* from, const void* to);
/** Time 0, no rules. */
ORV_CAPI ZTrans* ztrans_openEmpty(void);
ORV_CAPI void ztrans_close(ZTrans* trans);
ORV_CAPI ZTrans* ztrans_clone(ZTrans* trans);
ORV_CAPI UBool ztrans_equals(const ZTrans* trans1, const ZTrans* trans2);
ORV_CAPI UDate ztrans_getTime(ZTrans* trans);
ORV_CAPI void ztrans_setTime(ZTrans* trans, UDate time);
/** The rules the transition holds (still owned by it). */
#ifdef __cplusplus
ORV_CAPI void* ztrans_getFrom(const ZTrans*& trans);
#else
ORV_CAPI void* ztrans_getFrom(const ZTrans** trans);
#endif
ORV_CAPI void* ztrans_getTo(const ZTrans* trans);
/** Hold a clone of the rule. */
ORV_CAPI void ztrans_setFrom(ZTrans* trans, const void* from);
ORV_CAPI void ztrans_setTo(ZTrans* trans, const void* to);
/** Take the rule. */
ORV_CAPI void ztrans_adoptFrom(ZTrans* trans, void* from);
ORV_CAPI void ztrans_adoptTo(ZTrans* trans, void* to);
ORV_CAPI void* ztrans_getStaticClassID(ZTrans* trans);
ORV_CAPI void* ztrans_getDynamicClassID(ZTrans* trans);

#endif
