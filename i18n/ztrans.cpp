// C functions over TimeZoneTransition; see ztrans.h.
#include "ztrans.h"

#include "tztrans.h"

using orv::TimeZoneRule;
using orv::TimeZoneTransition;

// Exposes transition objects to C by casting opaque handles to TimeZoneTransition and forwarding.
// Handles from the open and clone functions are freed with ztrans_close. The two rules go in
// either by reference through open and set, or by handing over ownership through adopt, and come
// out as pointers the transition still owns.
static TimeZoneTransition* asTrans(ZTrans* t) { return reinterpret_cast<TimeZoneTransition*>(t); }
static const TimeZoneTransition* asTrans(const ZTrans* t) { return reinterpret_cast<const TimeZoneTransition*>(t); }

// The void pointers are cast unchecked, so each must be the address of a TimeZoneRule.
ORV_CAPI ZTrans* ztrans_open(UDate time, const void* from, const void* to) {
    if (from == nullptr || to == nullptr) return nullptr;
    return reinterpret_cast<ZTrans*>(new TimeZoneTransition(time, *static_cast<const TimeZoneRule*>(from),
                                                            *static_cast<const TimeZoneRule*>(to)));
}

ORV_CAPI ZTrans* ztrans_openEmpty(void) { return reinterpret_cast<ZTrans*>(new TimeZoneTransition()); }

ORV_CAPI void ztrans_close(ZTrans* trans) { delete asTrans(trans); }

ORV_CAPI ZTrans* ztrans_clone(ZTrans* trans) {
    return trans == nullptr ? nullptr : reinterpret_cast<ZTrans*>(asTrans(trans)->clone());
}

ORV_CAPI UBool ztrans_equals(const ZTrans* trans1, const ZTrans* trans2) {
    if (trans1 == nullptr || trans2 == nullptr) return trans1 == trans2;
    return *asTrans(trans1) == *asTrans(trans2);
}

// 0 is also a valid time, so it does not prove that the handle was null.
ORV_CAPI UDate ztrans_getTime(ZTrans* trans) { return trans == nullptr ? 0 : asTrans(trans)->getTime(); }

ORV_CAPI void ztrans_setTime(ZTrans* trans, UDate time) {
    if (trans != nullptr) asTrans(trans)->setTime(time);
}

// The reference is only read; the caller's handle stays as it was. The const_cast merely fits the
// C signature, and the caller must not close the returned rule.
ORV_CAPI void* ztrans_getFrom(const ZTrans*& trans) {
    if (trans == nullptr) return nullptr;
    return const_cast<TimeZoneRule*>(asTrans(trans)->getFrom());
}

ORV_CAPI void* ztrans_getTo(const ZTrans* trans) {
    if (trans == nullptr) return nullptr;
    return const_cast<TimeZoneRule*>(asTrans(trans)->getTo());
}

// A null rule is ignored and the present one stays, whereas ztrans_adoptFrom passes null on.
ORV_CAPI void ztrans_setFrom(ZTrans* trans, const void* from) {
    if (trans != nullptr && from != nullptr) asTrans(trans)->setFrom(*static_cast<const TimeZoneRule*>(from));
}

ORV_CAPI void ztrans_setTo(ZTrans* trans, const void* to) {
    if (trans != nullptr && to != nullptr) asTrans(trans)->setTo(*static_cast<const TimeZoneRule*>(to));
}

// After this the caller must not close the rule. With a null transition nothing takes it, and it
// remains the caller's to free.
ORV_CAPI void ztrans_adoptFrom(ZTrans* trans, void* from) {
    if (trans != nullptr) asTrans(trans)->adoptFrom(static_cast<TimeZoneRule*>(from));
}

ORV_CAPI void ztrans_adoptTo(ZTrans* trans, void* to) {
    if (trans != nullptr) asTrans(trans)->adoptTo(static_cast<TimeZoneRule*>(to));
}

ORV_CAPI void* ztrans_getStaticClassID(ZTrans*) { return TimeZoneTransition::getStaticClassID(); }

ORV_CAPI void* ztrans_getDynamicClassID(ZTrans* trans) {
    return trans == nullptr ? nullptr : asTrans(trans)->getDynamicClassID();
}
