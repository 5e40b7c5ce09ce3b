// C functions over the zone rules; see zrule.h.
#include "zrule.h"

#include "cmemory.h"
#include "tzrule.h"
#include "ustring.h"

using orv::InitialTimeZoneRule;
using orv::TimeZoneRule;
using orv::UnicodeString;

// Turns opaque C handles into rule objects and forwards each call to the matching C++ method. The
// handle is the object's address with no wrapper around it, so the casts add no state and check no
// type. Null handles are dealt with here, before a method is reached. Rules from izrule_open and
// izrule_clone belong to the caller until izrule_close.
static TimeZoneRule* asRule(ZRule* r) { return reinterpret_cast<TimeZoneRule*>(r); }
static const TimeZoneRule* asRule(const ZRule* r) { return reinterpret_cast<const TimeZoneRule*>(r); }
// Nothing verifies the type: the handle must really point to an InitialTimeZoneRule, as those from
// izrule_open do.
static InitialTimeZoneRule* asInitial(IZRule* r) { return reinterpret_cast<InitialTimeZoneRule*>(r); }
static const InitialTimeZoneRule* asInitial(const IZRule* r) {
    return reinterpret_cast<const InitialTimeZoneRule*>(r);
}

// Deleting null does nothing, so no test is needed.
ORV_CAPI void zrule_close(ZRule* rule) { delete asRule(rule); }

ORV_CAPI UBool zrule_equals(const ZRule* rule1, const ZRule* rule2) {
    // Two null handles are equal; a null and a real rule are not.
    if (rule1 == nullptr || rule2 == nullptr) return rule1 == rule2;
    return *asRule(rule1) == *asRule(rule2);
}

ORV_CAPI UBool zrule_isEquivalentTo(ZRule* rule1, ZRule* rule2) {
    if (rule1 == nullptr || rule2 == nullptr) return rule1 == rule2;
    return asRule(rule1)->isEquivalentTo(*asRule(rule2));
}

// For a five-unit name, a nameLength of 3 yields the first three units, while 8 yields all five
// and leaves the last three untouched. The length copied is not reported.
ORV_CAPI void zrule_getName(ZRule* rule, UChar* name, int32_t nameLength) {
    if (rule == nullptr || name == nullptr || nameLength <= 0) return;
    UnicodeString s;
    asRule(rule)->getName(s);
    // Never past the caller's length: a short buffer gets the start of the name.
    s.extract(0, nameLength < s.length() ? nameLength : s.length(), name);
}

ORV_CAPI int32_t zrule_getRawOffset(ZRule* rule) { return rule == nullptr ? 0 : asRule(rule)->getRawOffset(); }

ORV_CAPI int32_t zrule_getDSTSavings(ZRule* rule) { return rule == nullptr ? 0 : asRule(rule)->getDSTSavings(); }

ORV_CAPI IZRule* izrule_open(const UChar* name, int32_t nameLength, int32_t rawOffset, int32_t dstSavings) {
    // A null name is accepted only with length 0 and then means an empty name; null with -1 is
    // refused, as there is no text to scan.
    if (name == nullptr && nameLength != 0) return nullptr;
    // The first argument says whether the text is terminated, which holds just when the length is
    // given as -1.
    UnicodeString s = name == nullptr ? UnicodeString() : UnicodeString(nameLength == -1, name, nameLength);
    return reinterpret_cast<IZRule*>(new InitialTimeZoneRule(s, rawOffset, dstSavings));
}

ORV_CAPI void izrule_close(IZRule* rule) { delete asInitial(rule); }

// The clone is a separate object that needs its own izrule_close.
ORV_CAPI IZRule* izrule_clone(IZRule* rule) {
    return rule == nullptr ? nullptr : reinterpret_cast<IZRule*>(asInitial(rule)->clone());
}

ORV_CAPI UBool izrule_equals(const IZRule* rule1, const IZRule* rule2) {
    if (rule1 == nullptr || rule2 == nullptr) return rule1 == rule2;
    return *asInitial(rule1) == *asInitial(rule2);
}

ORV_CAPI UBool izrule_isEquivalentTo(IZRule* rule1, IZRule* rule2) {
    if (rule1 == nullptr || rule2 == nullptr) return rule1 == rule2;
    return asInitial(rule1)->isEquivalentTo(*asInitial(rule2));
}

ORV_CAPI void izrule_getName(IZRule* rule, UChar*& name, int32_t& nameLength) {
    // Cleared first, so that a null rule or a failed allocation leaves null and 0 for the caller,
    // not stale values.
    name = nullptr;
    nameLength = 0;
    if (rule == nullptr) return;
    UnicodeString s;
    asInitial(rule)->getName(s);
    // One unit more than the name so that an empty name still gets a buffer to free.
    UChar* copy = (UChar*)uprv_malloc(sizeof(UChar) * (size_t)(s.length() + 1));
    if (copy == nullptr) return;
    s.extract(0, s.length(), copy);
    // The terminator is not counted in nameLength: "UTC" takes four units and reports 3.
    copy[s.length()] = 0;
    name = copy;
    nameLength = s.length();
}

// A result of 0 can mean a null rule as well as a zero offset.
ORV_CAPI int32_t izrule_getRawOffset(IZRule* rule) { return rule == nullptr ? 0 : asInitial(rule)->getRawOffset(); }

ORV_CAPI int32_t izrule_getDSTSavings(IZRule* rule) {
    return rule == nullptr ? 0 : asInitial(rule)->getDSTSavings();
}

// For a null rule, here and in the three queries below, && stops before the call and result keeps
// its old value.
ORV_CAPI UBool izrule_getFirstStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) {
    return rule != nullptr && asInitial(rule)->getFirstStart(prevRawOffset, prevDSTSavings, result);
}

ORV_CAPI UBool izrule_getFinalStart(IZRule* rule, int32_t prevRawOffset, int32_t prevDSTSavings, UDate& result) {
    return rule != nullptr && asInitial(rule)->getFinalStart(prevRawOffset, prevDSTSavings, result);
}

ORV_CAPI UBool izrule_getNextStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                   UBool inclusive, UDate& result) {
    return rule != nullptr && asInitial(rule)->getNextStart(base, prevRawOffset, prevDSTSavings, inclusive, result);
}

ORV_CAPI UBool izrule_getPreviousStart(IZRule* rule, UDate base, int32_t prevRawOffset, int32_t prevDSTSavings,
                                       UBool inclusive, UDate& result) {
    return rule != nullptr &&
           asInitial(rule)->getPreviousStart(base, prevRawOffset, prevDSTSavings, inclusive, result);
}

// The handle is ignored, so this works even with null.
ORV_CAPI void* izrule_getStaticClassID(IZRule*) { return InitialTimeZoneRule::getStaticClassID(); }

ORV_CAPI void* izrule_getDynamicClassID(IZRule* rule) {
    return rule == nullptr ? nullptr : asInitial(rule)->getDynamicClassID();
}
