// Names of properties and of their values, from PropertyAliases.txt and
// PropertyValueAliases.txt (generated into kPropertyNames and kValueNames). Lookups by name
// match loosely: case, white space, '-' and '_' are ignored, and a leading "is" may be left
// out ("isLu", "is_Alphabetic"); an exact loose match wins over one without the "is".
#include "uchar.h"

#include "uprops_impl.h"

ORV_NAMESPACE_BEGIN
namespace uprops {
namespace {

bool ignorable(char c) {
    return c == ' ' || c == '-' || c == '_' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
           c == '\r';
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool looseEqual(const char* a, const char* b) {
    for (;;) {
        while (ignorable(*a)) ++a;
        while (ignorable(*b)) ++b;
        if (*a == 0 || *b == 0) return *a == *b;
        if (lower(*a) != lower(*b)) return false;
        ++a;
        ++b;
    }
}

/** The alias without a leading "is" (loosely), or null when it has none. */
const char* withoutIs(const char* s) {
    while (ignorable(*s)) ++s;
    if (lower(s[0]) != 'i') return nullptr;
    ++s;
    while (ignorable(*s)) ++s;
    if (lower(s[0]) != 's') return nullptr;
    return s + 1;
}

/** The n-th name of a name list in the pool, or null. */
const char* nthName(uint32_t offset, int32_t n) {
    if (n < 0) return nullptr;
    const char* p = kPropertyNamePool + offset;
    for (; n > 0; --n) {
        if (*p == 0) return nullptr;
        while (*p != 0) ++p;
        ++p;
    }
    return *p == 0 ? nullptr : p;
}

bool matchesAny(uint32_t offset, const char* alias) {
    for (const char* p = kPropertyNamePool + offset; *p != 0;) {
        if (looseEqual(p, alias)) return true;
        while (*p != 0) ++p;
        ++p;
    }
    return false;
}

const PropertyNameEntry* findProperty(int32_t property) {
    int32_t lo = 0, hi = kPropertyNameCount;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (kPropertyNames[mid].property == property) return &kPropertyNames[mid];
        if (kPropertyNames[mid].property < property) lo = mid + 1; else hi = mid;
    }
    return nullptr;
}

int32_t propertyByName(const char* alias) {
    for (int32_t i = 0; i < kPropertyNameCount; ++i) {
        if (matchesAny(kPropertyNames[i].names, alias)) return kPropertyNames[i].property;
    }
    return UCHAR_INVALID_CODE;
}

int32_t valueByName(const PropertyNameEntry* p, const char* alias) {
    for (int32_t i = p->firstValue; i < p->firstValue + p->valueCount; ++i) {
        if (matchesAny(kValueNames[i].names, alias)) return kValueNames[i].value;
    }
    return UCHAR_INVALID_CODE;
}

}  // namespace
}  // namespace uprops
ORV_NAMESPACE_END

using namespace orv::uprops;

ORV_CAPI UProperty u_getPropertyEnum(const char* alias) {
    if (alias == nullptr) return UCHAR_INVALID_CODE;
    int32_t p = propertyByName(alias);
    if (p == UCHAR_INVALID_CODE) {
        if (const char* rest = withoutIs(alias)) p = propertyByName(rest);
    }
    return static_cast<UProperty>(p);
}

ORV_CAPI const char* u_getPropertyName(UProperty property, UPropertyNameChoice nameChoice) {
    const PropertyNameEntry* p = findProperty(property);
    return p == nullptr ? nullptr : nthName(p->names, nameChoice);
}

ORV_CAPI int32_t u_getPropertyValueEnum(UProperty property, const char* alias) {
    const PropertyNameEntry* p = findProperty(property);
    if (p == nullptr || alias == nullptr) return UCHAR_INVALID_CODE;
    int32_t v = valueByName(p, alias);
    if (v == UCHAR_INVALID_CODE) {
        if (const char* rest = withoutIs(alias)) v = valueByName(p, rest);
    }
    return v;
}

ORV_CAPI const char* u_getPropertyValueName(UProperty property, int32_t value,
                                            UPropertyNameChoice nameChoice) {
    const PropertyNameEntry* p = findProperty(property);
    if (p == nullptr) return nullptr;
    int32_t lo = p->firstValue, hi = p->firstValue + p->valueCount;
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        if (kValueNames[mid].value == value) return nthName(kValueNames[mid].names, nameChoice);
        if (kValueNames[mid].value < value) lo = mid + 1; else hi = mid;
    }
    return nullptr;
}
