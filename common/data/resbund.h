// ResourceBundle: the C++ face of a UResourceBundle handle (ures.h), one handle per object.
// Strings come back as read-only UnicodeString aliases of the data (no copy); they stay valid
// until u_cleanup. A lookup that fails returns an empty ResourceBundle (no handle) whose
// getters report U_ERR_ILLEGAL_ARGUMENT, so chains of lookups need only one status check.
#ifndef RESBUND_H
#define RESBUND_H

#include "cmemory.h"
#include "locid.h"
#include "unistr.h"
#include "ures.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API ResourceBundle : public UObject {
public:
    /** The bundle of `locale` in the package (NULL: the default package), with fallback. */
    ResourceBundle(const char* packageName, const Locale& locale, UErrorCode& status);
    /** The default locale's bundle in the package. */
    ResourceBundle(const char* packageName, UErrorCode& status);
    /** The default locale's bundle in the default package. */
    explicit ResourceBundle(UErrorCode& status);
    /** A new handle on the same resource as `res` (which the caller keeps). */
    ResourceBundle(const UResourceBundle* res, UErrorCode& status);
    ResourceBundle(const ResourceBundle& other);
    ResourceBundle& operator=(const ResourceBundle& other);
    ~ResourceBundle() override;

    /** A heap copy, or null when allocation fails. */
    ResourceBundle* clone() const;

    int32_t getSize() const;
    UResType getType() const;
    const char* getKey() const;

    UnicodeString getString(UErrorCode& status) const;
    const uint8_t* getBinary(int32_t& length, UErrorCode& status) const;
    const int32_t* getIntVector(int32_t& length, UErrorCode& status) const;
    int32_t getInt(UErrorCode& status) const;
    uint32_t getUInt(UErrorCode& status) const;

    /** The item with that key or path (no fallback). */
    ResourceBundle get(const char* key, UErrorCode& status) const;
    /** The item at an index. */
    ResourceBundle get(int32_t index, UErrorCode& status) const;
    /** The item with that key or path, with fallback through the parent bundles. */
    ResourceBundle getWithFallback(const char* key, UErrorCode& status) const;
    UnicodeString getStringEx(const char* key, UErrorCode& status) const;
    UnicodeString getStringEx(int32_t index, UErrorCode& status) const;

    UBool hasNext() const;
    void resetIterator();
    ResourceBundle getNext(UErrorCode& status);
    UnicodeString getNextString(UErrorCode& status);
    UnicodeString getNextString(const char** key, UErrorCode& status);

    /** The actual locale (the bundle that holds this resource); the root locale when empty. */
    const Locale& getLocale() const;
    /** The actual (ULOC_ACTUAL_LOCALE) or valid locale; other types U_ERR_ILLEGAL_ARGUMENT. */
    Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const;

    /** The handle behind this object (null for an empty one); owned by the object. */
    const UResourceBundle* getUResourceBundle() const { return res_; }

    ORV_DECLARE_RTTI

private:
    ResourceBundle() = default;
    static UnicodeString alias(const UChar* s, int32_t length);

    UResourceBundle* res_ = nullptr;
    mutable Locale* locale_ = nullptr;
};

ORV_NAMESPACE_END
#endif

#endif
