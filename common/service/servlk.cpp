// LocaleKey: the fallback chain of a locale request. The current ID moves from the requested
// ID through its base name (when it has keywords) and its truncation parents, then through the fallback ID and its parents, and ends at
// the root (""); then it becomes bogus. A fallback ID that the requested ID reaches anyway (an
// ancestor of it, or the root) is dropped, so no step is taken twice for it.
#include "servloc.h"

#include "charstr.h"
#include "locutil.h"
#include "uloc.h"

ORV_NAMESPACE_BEGIN

namespace {

UnicodeString usableFallback(const UnicodeString* fallbackID, const UnicodeString& primaryID) {
    UnicodeString result;
    if (fallbackID == nullptr || fallbackID->isBogus() || LocaleUtility::isFallbackOf(*fallbackID, primaryID)) {
        result.setToBogus();
    } else {
        result = *fallbackID;
    }
    return result;
}

// The truncation parent of an ID; "" for a language alone (or a locale without base name).
UnicodeString parentOf(const UnicodeString& id) {
    UnicodeString result;
    CharString chars;
    UErrorCode status = U_OK;
    for (int32_t i = 0; i < id.length(); ++i) chars.append(char(id.charAt(i)), status);
    const int32_t capacity = chars.length() + 1;
    CharString parent;
    int32_t resultCapacity = 0;
    char* buffer = parent.getAppendBuffer(capacity, capacity, resultCapacity, status);
    if (U_FAILURE(status) || buffer == nullptr) return result;
    const int32_t length = uloc_getParent(chars.data(), buffer, resultCapacity, &status);
    if (U_FAILURE(status)) return result;
    for (int32_t i = 0; i < length; ++i) result.append(UChar(uint8_t(buffer[i])));
    return result;
}

}  // namespace

ORV_DEFINE_RTTI(LocaleKey)

LocaleKey* LocaleKey::createWithCanonicalFallback(const UnicodeString* primaryID,
                                                  const UnicodeString* canonicalFallbackID, UErrorCode& status) {
    return createWithCanonicalFallback(primaryID, canonicalFallbackID, KIND_ANY, status);
}

LocaleKey* LocaleKey::createWithCanonicalFallback(const UnicodeString* primaryID,
                                                  const UnicodeString* canonicalFallbackID, int32_t kind,
                                                  UErrorCode& status) {
    if (U_FAILURE(status) || primaryID == nullptr) return nullptr;
    UnicodeString canonical;
    LocaleUtility::canonicalLocaleString(primaryID, canonical);
    if (canonical.isBogus()) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return nullptr;
    }
    LocaleKey* key = new LocaleKey(*primaryID, canonical, canonicalFallbackID, kind);
    if (key == nullptr) status = U_ERR_MEMORY_ALLOCATION;
    return key;
}

LocaleKey::LocaleKey(const UnicodeString& primaryID, const UnicodeString& canonicalPrimaryID,
                     const UnicodeString* canonicalFallbackID, int32_t kind)
    : ORVServiceKey(primaryID),
      kind_(kind),
      primaryID_(canonicalPrimaryID),
      fallbackID_(usableFallback(canonicalFallbackID, canonicalPrimaryID)),
      currentID_(canonicalPrimaryID),
      onFallbackChain_(FALSE) {}

LocaleKey::~LocaleKey() {}

UnicodeString& LocaleKey::prefix(UnicodeString& result) const {
    result.remove();
    if (kind_ != KIND_ANY) {
        int64_t value = kind_;
        if (value < 0) {
            result.append(UChar(0x2D));
            value = -value;
        }
        UChar digits[12];
        int32_t n = 0;
        do {
            digits[n++] = UChar(0x30 + value % 10);
            value /= 10;
        } while (value > 0);
        while (n > 0) result.append(digits[--n]);
    }
    return result;
}

int32_t LocaleKey::kind() const { return kind_; }

UnicodeString& LocaleKey::canonicalID(UnicodeString& result) const { return result = primaryID_; }

UnicodeString& LocaleKey::currentID(UnicodeString& result) const { return result = currentID_; }

Locale& LocaleKey::canonicalLocale(Locale& result) const {
    return LocaleUtility::initLocaleFromName(primaryID_, result);
}

Locale& LocaleKey::currentLocale(Locale& result) const {
    return LocaleUtility::initLocaleFromName(currentID_, result);
}

UBool LocaleKey::fallback() {
    if (currentID_.isBogus()) return FALSE;
    if (currentID_.isEmpty()) {
        currentID_.setToBogus();
        return FALSE;
    }
    // Keywords go first ("de_CH@collation=x" -> "de_CH"), then one subtag at a time.
    const int32_t at = currentID_.indexOf(UChar(0x40));
    UnicodeString parent = at >= 0 ? UnicodeString(currentID_, 0, at) : parentOf(currentID_);
    if (!parent.isEmpty()) {
        currentID_ = parent;
    } else if (!onFallbackChain_ && !fallbackID_.isBogus()) {
        onFallbackChain_ = TRUE;
        currentID_ = fallbackID_;
    } else {
        currentID_.remove();
    }
    return TRUE;
}

UBool LocaleKey::isFallbackOf(const UnicodeString& id) const { return LocaleUtility::isFallbackOf(primaryID_, id); }

ORV_NAMESPACE_END
