// ResourceBundle over the C handles: each method forwards to its ures_ twin.
#include "resbund.h"

ORV_NAMESPACE_BEGIN

ORV_DEFINE_RTTI(ResourceBundle)

ResourceBundle::ResourceBundle(const char* packageName, const Locale& locale, UErrorCode& status) {
    res_ = ures_open(packageName, locale.getName(), &status);
}

ResourceBundle::ResourceBundle(const char* packageName, UErrorCode& status)
    : ResourceBundle(packageName, Locale::getDefault(), status) {}

ResourceBundle::ResourceBundle(UErrorCode& status) : ResourceBundle(nullptr, Locale::getDefault(), status) {}

ResourceBundle::ResourceBundle(const UResourceBundle* res, UErrorCode& status) {
    res_ = ures_clone(res, &status);
}

ResourceBundle::ResourceBundle(const ResourceBundle& other) : UObject(other) {
    // The status is dropped here; clone() detects a failed copy by a null res_ where the source
    // had a handle. locale_ starts out null and is worked out again on demand.
    UErrorCode status = U_OK;
    if (other.res_ != nullptr) res_ = ures_clone(other.res_, &status);
}

ResourceBundle& ResourceBundle::operator=(const ResourceBundle& other) {
    if (this != &other) {
        UErrorCode status = U_OK;
        // The copy is taken before the old handle is closed, and it replaces res_ even if it is
        // null, so the previous resource is not kept when copying fails.
        UResourceBundle* copy = other.res_ != nullptr ? ures_clone(other.res_, &status) : nullptr;
        ures_close(res_);
        res_ = copy;
        // The cached locale describes the old resource, so it must go too. References obtained
        // earlier from getLocale() end here.
        delete locale_;
        locale_ = nullptr;
    }
    return *this;
}

ResourceBundle::~ResourceBundle() {
    ures_close(res_);
    delete locale_;
}

ResourceBundle* ResourceBundle::clone() const {
    ResourceBundle* copy = new ResourceBundle(*this);
    // A null handle in the copy is a failure just when this object has one; an empty bundle clones
    // to an empty bundle.
    if (copy != nullptr && res_ != nullptr && copy->res_ == nullptr) {
        delete copy;  // the handle could not be copied
        return nullptr;
    }
    return copy;
}

UnicodeString ResourceBundle::alias(const UChar* s, int32_t length) {
    UnicodeString result;
    if (s == nullptr) {
        // Bogus rather than empty, so a failed lookup can be told from a string of length zero.
        // The string getters below all pass through here.
        result.setToBogus();
        return result;
    }
    return UnicodeString(true, s, length);
}

int32_t ResourceBundle::getSize() const { return ures_getSize(res_); }
UResType ResourceBundle::getType() const { return ures_getType(res_); }
const char* ResourceBundle::getKey() const { return ures_getKey(res_); }

UnicodeString ResourceBundle::getString(UErrorCode& status) const {
    int32_t length = 0;
    const UChar* s = ures_getString(res_, &length, &status);
    return alias(s, length);
}

const uint8_t* ResourceBundle::getBinary(int32_t& length, UErrorCode& status) const {
    return ures_getBinary(res_, &length, &status);
}

const int32_t* ResourceBundle::getIntVector(int32_t& length, UErrorCode& status) const {
    return ures_getIntVector(res_, &length, &status);
}

int32_t ResourceBundle::getInt(UErrorCode& status) const { return ures_getInt(res_, &status); }
uint32_t ResourceBundle::getUInt(UErrorCode& status) const { return ures_getUInt(res_, &status); }

ResourceBundle ResourceBundle::get(const char* key, UErrorCode& status) const {
    // out takes ownership of the returned handle and its destructor closes it. The class declares
    // its copy operations and so has no move constructor: where the return is not elided, the
    // handle is cloned.
    ResourceBundle out;
    out.res_ = ures_getByKey(res_, key, nullptr, &status);
    return out;
}

ResourceBundle ResourceBundle::get(int32_t index, UErrorCode& status) const {
    ResourceBundle out;
    out.res_ = ures_getByIndex(res_, index, nullptr, &status);
    return out;
}

ResourceBundle ResourceBundle::getWithFallback(const char* key, UErrorCode& status) const {
    ResourceBundle out;
    out.res_ = ures_getByKeyWithFallback(res_, key, nullptr, &status);
    return out;
}

UnicodeString ResourceBundle::getStringEx(const char* key, UErrorCode& status) const {
    int32_t length = 0;
    const UChar* s = ures_getStringByKey(res_, key, &length, &status);
    return alias(s, length);
}

UnicodeString ResourceBundle::getStringEx(int32_t index, UErrorCode& status) const {
    int32_t length = 0;
    const UChar* s = ures_getStringByIndex(res_, index, &length, &status);
    return alias(s, length);
}

// The iteration position lives in the handle, not in this class, so hasNext, resetIterator,
// getNext and both getNextString forms share it.
UBool ResourceBundle::hasNext() const { return ures_hasNext(res_); }
void ResourceBundle::resetIterator() { ures_resetIterator(res_); }

ResourceBundle ResourceBundle::getNext(UErrorCode& status) {
    ResourceBundle out;
    out.res_ = ures_getNextResource(res_, nullptr, &status);
    return out;
}

UnicodeString ResourceBundle::getNextString(UErrorCode& status) { return getNextString(nullptr, status); }

UnicodeString ResourceBundle::getNextString(const char** key, UErrorCode& status) {
    int32_t length = 0;
    const UChar* s = ures_getNextString(res_, &length, key, &status);
    return alias(s, length);
}

const Locale& ResourceBundle::getLocale() const {
    if (locale_ == nullptr) {
        // The lookup runs on first use; its status stays local and a failure is cached as "root".
        // The returned reference lasts until this object is assigned to or destroyed.
        UErrorCode status = U_OK;
        const char* name = ures_getLocale(res_, &status);
        locale_ = new Locale(U_SUCCESS(status) && name != nullptr ? name : "root");
        // Nothing is cached after a failed allocation, so the next call tries again.
        if (locale_ == nullptr) return Locale::getRoot();
    }
    return *locale_;
}

Locale ResourceBundle::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    // This form caches nothing and reports a failure to the caller through status, unlike the one
    // above.
    const char* name = ures_getLocaleByType(res_, type, &status);
    return Locale(U_SUCCESS(status) && name != nullptr ? name : "");
}

ORV_NAMESPACE_END
