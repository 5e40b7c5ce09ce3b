// The property side of UnicodeSet: sets of code points by property value, property
// expressions by name, and closure over case.
//
// Property sets come from the range enumeration of the character data. Each (property, value)
// set is built once per process and kept, immutable, in a small cache published under the
// global mutex (a builder that loses the race discards its copy); clean-up slot
// UCLN_COMMON_SET frees it. Callers copy the cached list, which is linear in its ranges.
//
// Case closure only has work to do for case-sensitive code points (a code point that no
// mapping or folding changes, and that no other code point maps or folds to, has no case
// variants), so it walks the intersection with the set of those, which is also cached.
#include <stdlib.h>
#include <string.h>

#include <string>

#include "patternprops.h"
#include "ucase.h"
#include "ucln.h"
#include "umutex.h"
#include "unisetimpl.h"
#include "utf16.h"

ORV_NAMESPACE_BEGIN

namespace {

// ---- the property-set cache -------------------------------------------------------------------

struct CacheEntry {
    int32_t prop;
    int32_t value;
    const UnicodeSet* set;
};

CacheEntry* gCache = nullptr;    // guarded by the global mutex
int32_t gCacheCount = 0;
int32_t gCacheCapacity = 0;
const UnicodeSet* gCaseSensitive = nullptr;

UBool setCleanup() {
    CacheEntry* cache;
    int32_t count;
    const UnicodeSet* sensitive;
    {
        Mutex lock;
        cache = gCache;
        count = gCacheCount;
        sensitive = gCaseSensitive;
        gCache = nullptr;
        gCacheCount = gCacheCapacity = 0;
        gCaseSensitive = nullptr;
    }
    for (int32_t i = 0; i < count; ++i) delete cache[i].set;
    uprv_free(cache);
    delete sensitive;
    return TRUE;
}

// Registration takes the global mutex itself: call it without holding it.
void registerCleanup() { ucln_common_registerCleanup(UCLN_COMMON_SET, setCleanup); }

const UnicodeSet* findCachedLocked(int32_t prop, int32_t value) {
    for (int32_t i = 0; i < gCacheCount; ++i) {
        if (gCache[i].prop == prop && gCache[i].value == value) return gCache[i].set;
    }
    return nullptr;
}

UBool addRangeCallback(const void* context, UChar32 start, UChar32 limit, int32_t) {
    const_cast<UnicodeSet*>(static_cast<const UnicodeSet*>(context))->add(start, limit - 1);
    return TRUE;
}

// The set of (prop, value), from the cache or built and published; null with status set on
// failure (failures are not cached).
const UnicodeSet* propertySet(UProperty prop, int32_t value, UErrorCode& status) {
    {
        Mutex lock;
        if (const UnicodeSet* cached = findCachedLocked(prop, value)) return cached;
    }
    UnicodeSet* built = new UnicodeSet();
    if (built == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    UErrorCode local = U_OK;
    uprv_enumPropertyValueRanges(prop, value, addRangeCallback, built, &local);
    if (U_SUCCESS(local) && built->isBogus()) local = U_ERR_MEMORY_ALLOCATION;
    if (U_FAILURE(local)) {
        delete built;
        status = local;
        return nullptr;
    }
    built->compact();
    {
        Mutex lock;
        if (const UnicodeSet* cached = findCachedLocked(prop, value)) {
            delete built;
            return cached;
        }
        if (gCacheCount == gCacheCapacity) {
            int32_t capacity = gCacheCapacity == 0 ? 64 : 2 * gCacheCapacity;
            void* bigger = uprv_realloc(gCache, size_t(capacity) * sizeof(CacheEntry));
            if (bigger == nullptr) {
                // Failures are not cached; the caller may try again.
                delete built;
                status = U_ERR_MEMORY_ALLOCATION;
                return nullptr;
            }
            gCache = static_cast<CacheEntry*>(bigger);
            gCacheCapacity = capacity;
        }
        gCache[gCacheCount++] = CacheEntry{prop, value, built};
    }
    registerCleanup();
    return built;
}

const UnicodeSet* caseSensitiveSet(UErrorCode& status) {
    {
        Mutex lock;
        if (gCaseSensitive != nullptr) return gCaseSensitive;
    }
    UnicodeSet* built = new UnicodeSet();
    if (built == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    for (UChar32 c = 0; c <= UnicodeSet::MAX_VALUE; ++c) {
        if (ucase_isCaseSensitive(nullptr, c)) built->add(c);
    }
    if (built->isBogus()) {
        delete built;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    built->compact();
    {
        Mutex lock;
        if (gCaseSensitive != nullptr) {
            delete built;
            return gCaseSensitive;
        }
        gCaseSensitive = built;
    }
    registerCleanup();
    return built;
}

// ---- names ------------------------------------------------------------------------------------

// The name as ASCII with the surrounding white space removed and inner runs of it collapsed
// to one space; false when it holds anything but printable ASCII and white space.
bool asciiName(const UnicodeString& s, std::string& out) {
    out.clear();
    bool pendingSpace = false;
    for (int32_t i = 0; i < s.length(); ++i) {
        UChar c = s.charAt(i);
        if (PatternProps::isWhiteSpace(c)) {
            pendingSpace = !out.empty();
            continue;
        }
        if (c < 0x20 || c > 0x7e) return false;
        if (pendingSpace) out.push_back(' ');
        pendingSpace = false;
        out.push_back(char(c));
    }
    return true;
}

// Equal ignoring case, spaces, '-' and '_'.
bool looseEquals(const std::string& a, const char* b) {
    size_t i = 0;
    for (;;) {
        while (i < a.size() && (a[i] == ' ' || a[i] == '-' || a[i] == '_')) ++i;
        while (*b == ' ' || *b == '-' || *b == '_') ++b;
        if (i == a.size() || *b == 0) return i == a.size() && *b == 0;
        char x = a[i], y = *b;
        if (x >= 'A' && x <= 'Z') x = char(x + 32);
        if (y >= 'A' && y <= 'Z') y = char(y + 32);
        if (x != y) return false;
        ++i;
        ++b;
    }
}

// A decimal number, optionally signed, with a fraction part or as a ratio ("1/2").
bool parseNumber(const std::string& s, double& value) {
    const char* p = s.c_str();
    if (*p == 0) return false;
    char* end = nullptr;
    double a = strtod(p, &end);
    if (end == p) return false;
    if (*end == '/') {
        const char* q = end + 1;
        char* end2 = nullptr;
        double b = strtod(q, &end2);
        if (end2 == q || *end2 != 0 || b == 0) return false;
        value = a / b;
        return true;
    }
    if (*end != 0) return false;
    value = a;
    return true;
}

// A version "major[.minor[.x]]" or "Vmajor_minor" as major << 8 | minor.
bool parseAge(const std::string& s, int32_t& value) {
    size_t i = 0;
    if (i < s.size() && (s[i] == 'V' || s[i] == 'v')) ++i;
    int32_t parts[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        if (i >= s.size() || s[i] < '0' || s[i] > '9') {
            if (k == 0) return false;
            break;
        }
        int32_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            n = n * 10 + (s[i] - '0');
            if (n > 255) return false;
            ++i;
        }
        parts[k] = n;
        if (i < s.size() && (s[i] == '.' || s[i] == '_')) ++i; else break;
    }
    // A third part (".0") is accepted and ignored.
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.')) ++i;
    if (i != s.size()) return false;
    value = (parts[0] << 8) | parts[1];
    return true;
}

bool isCombiningClassProperty(UProperty p) {
    return p == UCHAR_CANONICAL_COMBINING_CLASS || p == UCHAR_LEAD_CANONICAL_COMBINING_CLASS ||
           p == UCHAR_TRAIL_CANONICAL_COMBINING_CLASS;
}

}  // namespace

// ---- applying properties ----------------------------------------------------------------------

void UnicodeSet::applyPropertyInternal(UProperty prop, int32_t value, UErrorCode& status) {
    const UnicodeSet* source = propertySet(prop, value, status);
    if (source == nullptr) return;
    copyFrom(*source, false);
    if (bogus_) status = U_ERR_MEMORY_ALLOCATION;
}

UnicodeSet& UnicodeSet::applyIntPropertyValue(UProperty prop, int32_t value, UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (isFrozen()) {
        status = U_ERR_NO_WRITE_PERMISSION;
        return *this;
    }
    bool binary = prop >= UCHAR_BINARY_START && prop < UCHAR_BINARY_LIMIT;
    bool enumerated = prop >= UCHAR_INT_START && prop < UCHAR_INT_LIMIT;
    if (!binary && !enumerated && prop != UCHAR_GENERAL_CATEGORY_MASK &&
        prop != UCHAR_SCRIPT_EXTENSIONS && prop != UCHAR_AGE) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    if (binary && value != 0 && value != 1) {
        // No code point has any other value of a binary property.
        clear();
        return *this;
    }
    applyPropertyInternal(prop, value, status);
    return *this;
}

UnicodeSet& UnicodeSet::applyPropertyAlias(const UnicodeString& prop, const UnicodeString& value,
                                           UErrorCode& status) {
    if (U_FAILURE(status)) return *this;
    if (isFrozen()) {
        status = U_ERR_NO_WRITE_PERMISSION;
        return *this;
    }
    std::string pname, vname;
    if (!asciiName(prop, pname) || !asciiName(value, vname) || pname.empty()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return *this;
    }
    UProperty p;
    int32_t v = UCHAR_INVALID_CODE;
    if (!vname.empty()) {
        p = u_getPropertyEnum(pname.c_str());
        switch (p) {
        case UCHAR_GENERAL_CATEGORY:
        case UCHAR_GENERAL_CATEGORY_MASK:
            p = UCHAR_GENERAL_CATEGORY_MASK;
            v = u_getPropertyValueEnum(p, vname.c_str());
            break;
        case UCHAR_NUMERIC_VALUE: {
            double number = 0;
            if (!parseNumber(vname, number)) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return *this;
            }
            UnicodeSet result;
            UErrorCode local = U_OK;
            uprv_enumNumericValueRanges(number, addRangeCallback, &result, &local);
            if (U_SUCCESS(local) && result.isBogus()) local = U_ERR_MEMORY_ALLOCATION;
            if (U_FAILURE(local)) {
                status = local;
                return *this;
            }
            swapList(result);
            releasePattern();
            return *this;
        }
        case UCHAR_NAME:
        case UCHAR_NAME_ALIAS: {
            UErrorCode local = U_OK;
            UChar32 c = u_charFromName(p == UCHAR_NAME ? U_EXTENDED_CHAR_NAME : U_CHAR_NAME_ALIAS,
                                       vname.c_str(), &local);
            if (U_FAILURE(local) || c < 0) {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return *this;
            }
            clear();
            add(c);
            return *this;
        }
        case UCHAR_AGE:
            if (!parseAge(vname, v)) v = UCHAR_INVALID_CODE;
            break;
        case UCHAR_SCRIPT_EXTENSIONS:
            v = u_getPropertyValueEnum(UCHAR_SCRIPT, vname.c_str());
            break;
        default:
            if ((p >= UCHAR_BINARY_START && p < UCHAR_BINARY_LIMIT) ||
                (p >= UCHAR_INT_START && p < UCHAR_INT_LIMIT)) {
                v = u_getPropertyValueEnum(p, vname.c_str());
                if (v == UCHAR_INVALID_CODE && isCombiningClassProperty(p)) {
                    // Any class number 0..254, named or not.
                    char* end = nullptr;
                    long n = strtol(vname.c_str(), &end, 10);
                    if (*end == 0 && vname[0] >= '0' && vname[0] <= '9' && n >= 0 && n <= 254) {
                        v = int32_t(n);
                    }
                }
            } else {
                status = U_ERR_ILLEGAL_ARGUMENT;
                return *this;
            }
            break;
        }
        if (v == UCHAR_INVALID_CODE) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return *this;
        }
        applyPropertyInternal(p, v, status);
        return *this;
    }
    // A lone name: a category group, a script, a binary property, or a special.
    p = UCHAR_GENERAL_CATEGORY_MASK;
    v = u_getPropertyValueEnum(p, pname.c_str());
    if (v == UCHAR_INVALID_CODE) {
        p = UCHAR_SCRIPT;
        v = u_getPropertyValueEnum(p, pname.c_str());
    }
    if (v == UCHAR_INVALID_CODE) {
        p = u_getPropertyEnum(pname.c_str());
        if (p >= UCHAR_BINARY_START && p < UCHAR_BINARY_LIMIT) {
            v = 1;
        } else if (looseEquals(pname, "Any")) {
            set(MIN_VALUE, MAX_VALUE);
            return *this;
        } else if (looseEquals(pname, "ASCII")) {
            set(0, 0x7f);
            return *this;
        } else if (looseEquals(pname, "Assigned")) {
            applyPropertyInternal(UCHAR_GENERAL_CATEGORY_MASK, U_GC_CN_MASK, status);
            if (U_SUCCESS(status)) complement();
            return *this;
        } else {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return *this;
        }
    }
    applyPropertyInternal(p, v, status);
    return *this;
}

// ---- case closure -----------------------------------------------------------------------------

UnicodeSet& UnicodeSet::closeOver(int32_t attribute) {
    if (!modifiable()) return *this;
    if ((attribute & USET_CASE_INSENSITIVE) != 0) {
        closeOverCaseInsensitive();
    } else if ((attribute & USET_ADD_CASE_MAPPINGS) != 0) {
        closeOverAddCaseMappings();
    }
    return *this;
}

void UnicodeSet::closeOverCaseInsensitive() {
    UErrorCode status = U_OK;
    const UnicodeSet* sensitive = caseSensitiveSet(status);
    if (sensitive == nullptr) {
        setToBogus();
        return;
    }
    UnicodeSet result(*this);
    UnicodeSet work(*this);
    work.retainAll(*sensitive);
    USetAdder sa;
    result.getAdder(sa);
    for (int32_t r = 0; r < work.getRangeCount(); ++r) {
        UChar32 end = work.getRangeEnd(r);
        for (UChar32 c = work.getRangeStart(r); c <= end; ++c) ucase_addCaseClosure(nullptr, c, &sa);
    }
    for (int32_t i = 0; i < getStringCount(); ++i) {
        const UnicodeString& s = *getString(i);
        ucase_addStringCaseClosure(nullptr, s.getBuffer(), s.length(), &sa);
        UnicodeString folded(s);
        folded.foldCase();
        result.add(folded);
    }
    if (result.isBogus()) {
        setToBogus();
        return;
    }
    swapList(result);
    releasePattern();
}

namespace {

// Adds the result of one full case mapping (see ucase.h for its encoding).
void addMapping(UnicodeSet& set, int32_t result, const UChar* s) {
    if (result < 0) return;
    if (result <= UCASE_MAX_STRING_LENGTH) {
        set.add(UnicodeString(s, result));
    } else {
        set.add(UChar32(result));
    }
}

}  // namespace

void UnicodeSet::closeOverAddCaseMappings() {
    UErrorCode status = U_OK;
    const UnicodeSet* sensitive = caseSensitiveSet(status);
    if (sensitive == nullptr) {
        setToBogus();
        return;
    }
    UnicodeSet result(*this);
    UnicodeSet work(*this);
    work.retainAll(*sensitive);
    for (int32_t r = 0; r < work.getRangeCount(); ++r) {
        UChar32 end = work.getRangeEnd(r);
        for (UChar32 c = work.getRangeStart(r); c <= end; ++c) {
            const UChar* s = nullptr;
            int32_t locCache = 0;
            // Each call sets s before its result is read: keep them in separate statements.
            int32_t m = ucase_toFullLower(nullptr, c, nullptr, nullptr, &s, "", &locCache);
            addMapping(result, m, s);
            m = ucase_toFullTitle(nullptr, c, nullptr, nullptr, &s, "", &locCache);
            addMapping(result, m, s);
            m = ucase_toFullUpper(nullptr, c, nullptr, nullptr, &s, "", &locCache);
            addMapping(result, m, s);
            m = ucase_toFullFolding(nullptr, c, &s, 0);
            addMapping(result, m, s);
        }
    }
    for (int32_t i = 0; i < getStringCount(); ++i) {
        const UnicodeString& s = *getString(i);
        UnicodeString lower(s), upper(s), folded(s);
        result.add(lower.toLower(""));
        result.add(upper.toUpper(""));
        result.add(folded.foldCase());
        // Title case of a string taken as one word: the first code point titled, the rest lower.
        if (!s.isEmpty()) {
            UChar32 first = s.char32At(0);
            const UChar* m = nullptr;
            int32_t locCache = 0;
            int32_t t = ucase_toFullTitle(nullptr, first, nullptr, nullptr, &m, "", &locCache);
            UnicodeString title;
            if (t < 0) {
                title.append(first);
            } else if (t <= UCASE_MAX_STRING_LENGTH) {
                title.append(m, t);
            } else {
                title.append(UChar32(t));
            }
            UnicodeString rest(s, U16_LENGTH(first));
            title.append(rest.toLower(""));
            result.add(title);
        }
    }
    if (result.isBogus()) {
        setToBogus();
        return;
    }
    swapList(result);
    releasePattern();
}

ORV_NAMESPACE_END
