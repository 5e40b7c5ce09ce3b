/*
 * Finds the numbering system for a locale or a name and returns it as a new object that the caller
 * owns. A locale request tries the "numbers" keyword and then the default in the locale's data;
 * either name goes to createInstanceByName, which reads the entry and passes its parts to the
 * validating overload. That overload leaves the name empty, so it is set afterwards. Failures
 * while choosing a name stay in a local status and lead on to the "latn" fallback, but a chosen
 * name that cannot be loaded fails.
 */
#include "numsys.h"

#include <string.h>

#include "cbuffer.h"
#include "ures.h"

ORV_NAMESPACE_BEGIN

namespace {

// Buffer for a locale's "numbers" keyword and for NumberElements/default (names are at most
// 49 characters; longer ones are unusable).
constexpr int32_t kNameBufferCapacity = 50;

}  // namespace

ORV_DEFINE_RTTI(NumberingSystem)

NumberingSystem::NumberingSystem() : fDesc(u"0123456789"), fRadix(10), fAlgorithmic(FALSE) {
    strcpy(fName, "latn");
}

NumberingSystem::NumberingSystem(const NumberingSystem& other) : UObject(other) { *this = other; }

NumberingSystem& NumberingSystem::operator=(const NumberingSystem& other) {
    if (this != &other) {
        fDesc = other.fDesc;
        fRadix = other.fRadix;
        fAlgorithmic = other.fAlgorithmic;
        memcpy(fName, other.fName, sizeof fName);
    }
    return *this;
}

NumberingSystem::~NumberingSystem() {}

UnicodeString NumberingSystem::getDescription() const { return fDesc; }

void NumberingSystem::setName(const char* name) {
    if (name == nullptr) {
        fName[0] = 0;
        return;
    }
    // The cut leaves room for the terminator in the nine-byte buffer: a ten-character name keeps
    // its first eight.
    size_t n = strnlen(name, kMaxNameLength);
    memcpy(fName, name, n);
    fName[n] = 0;
}

NumberingSystem* NumberingSystem::createInstance(int32_t radix, UBool isAlgorithmic,
                                                 const UnicodeString& description, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    if (radix < 2) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    // An algorithmic description names a rule set, so its length has no tie to the radix.
    if (!isAlgorithmic) {
        // One unit per digit: a supplementary code point would take two.
        if (description.length() != radix || description.countChar32() != radix) {
            status = U_ERR_ILLEGAL_ARGUMENT;
            return nullptr;
        }
    }
    NumberingSystem* ns = new NumberingSystem();
    if (ns == nullptr) {
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    ns->setRadix(radix);
    ns->setDesc(description);
    ns->setAlgorithmic(isAlgorithmic);
    // The default constructor has set "latn", which must not stick to a system built from parts.
    ns->setName(nullptr);
    // setDesc reports no status, so a description that could not be copied shows only as a bogus
    // string.
    if (ns->fDesc.isBogus()) {
        delete ns;
        status = U_ERR_MEMORY_ALLOCATION;
        return nullptr;
    }
    return ns;
}

NumberingSystem* NumberingSystem::createInstance(const Locale& locale, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    char name[kNameBufferCapacity];
    UErrorCode local = U_OK;
    int32_t n = locale.getKeywordValue("numbers", name, kNameBufferCapacity, local);
    // A keyword of exactly 50 characters fills the buffer without a terminator and raises just a
    // warning, so it is refused before name is read as a C string.
    if (U_SUCCESS(local) && local != U_WARN_STRING_NOT_TERMINATED && n > 0) {
        return createInstanceByName(name, status);
    }

    local = U_OK;
    UResourceBundle* bundle = ures_open(nullptr, locale.getName(), &local);
    int32_t length = 0;
    const UChar* value = ures_getStringByKeyWithFallback(bundle, "NumberElements/default", &length, &local);
    // The terminator must fit too: 49 units pass, 50 do not.
    bool usable = U_SUCCESS(local) && value != nullptr && length > 0 && length < kNameBufferCapacity;
    if (usable) {
        for (int32_t i = 0; i < length; ++i) {
            // The units are narrowed to char, so one zero or non-ASCII unit rules out the whole
            // value.
            if (value[i] == 0 || value[i] >= 0x80) usable = false;
            name[i] = char(value[i]);
        }
        name[length] = 0;
    }
    ures_close(bundle);
    if (usable) return createInstanceByName(name, status);

    status = U_WARN_USING_FALLBACK;
    NumberingSystem* ns = new NumberingSystem();
    if (ns == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return ns;
}

NumberingSystem* NumberingSystem::createInstance(UErrorCode& status) {
    return createInstance(Locale::getDefault(), status);
}

NumberingSystem* NumberingSystem::createInstanceByName(const char* name, UErrorCode& status) {
    if (U_FAILURE(status)) return nullptr;
    UErrorCode local = U_OK;
    UResourceBundle* bundle = ures_openDirect(nullptr, "numberingSystems", &local);
    UResourceBundle* systems = ures_getByKey(bundle, "numberingSystems", nullptr, &local);
    UResourceBundle* entry = nullptr;
    if (name == nullptr || name[0] == 0 || strchr(name, '/') != nullptr) {
        setFailure(local, U_ERR_MISSING_RESOURCE);
    } else {
        entry = ures_getByKey(systems, name, nullptr, &local);
    }
    int32_t length = 0;
    const UChar* desc = ures_getStringByKey(entry, "desc", &length, &local);
    UResourceBundle* item = ures_getByKey(entry, "radix", nullptr, &local);
    int32_t radix = ures_getInt(item, &local);
    // Passing item back as the fill-in reuses the same bundle, so one ures_close covers both
    // look-ups.
    item = ures_getByKey(entry, "algorithmic", item, &local);
    int32_t algorithmic = ures_getInt(item, &local);
    ures_close(item);
    ures_close(entry);
    ures_close(systems);
    ures_close(bundle);
    if (U_FAILURE(local)) {
        status = U_ERR_UNSUPPORTED;
        return nullptr;
    }
    // Only the value 1 means algorithmic. A numeric entry whose description does not fit its radix
    // fails here with U_ERR_ILLEGAL_ARGUMENT.
    NumberingSystem* ns = createInstance(radix, algorithmic == 1, UnicodeString(desc, length), status);
    if (ns != nullptr) ns->setName(name);
    return ns;
}

ORV_NAMESPACE_END
