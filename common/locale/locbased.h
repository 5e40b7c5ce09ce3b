// LocaleBased: the valid and actual locale IDs of a data-carrying object, kept in two
// character arrays of ULOC_FULLNAME_CAPACITY bytes that the object owns; this helper only
// reads and writes them. IDs longer than the arrays are cut (always NUL-terminated).
#ifndef LOCBASED_H
#define LOCBASED_H

#include "locid.h"
#include "ulocdatatype.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API LocaleBased : public UMemory {
public:
    /** Over the owner's arrays (each ULOC_FULLNAME_CAPACITY bytes). */
    LocaleBased(char* validAlias, char* actualAlias) : valid_(validAlias), actual_(actualAlias) {}
    /** Read-only use over the owner's arrays. */
    LocaleBased(const char* validAlias, const char* actualAlias)
        : valid_(const_cast<char*>(validAlias)), actual_(const_cast<char*>(actualAlias)) {}

    /**
     * The actual (ULOC_ACTUAL_LOCALE) or valid (ULOC_VALID_LOCALE) locale; another type is
     * U_ERR_ILLEGAL_ARGUMENT and gives a bogus locale.
     */
    Locale getLocale(ULocDataLocaleType type, UErrorCode& status) const;
    /** The same as an ID owned by the object, or null with U_ERR_ILLEGAL_ARGUMENT. */
    const char* getLocaleID(ULocDataLocaleType type, UErrorCode& status) const;

    /** Copies both IDs; a null ID leaves its array as it was. */
    void setLocaleIDs(const char* validID, const char* actualID);
    void setLocaleIDs(const Locale& valid, const Locale& actual);

private:
    char* valid_;
    char* actual_;
};

ORV_NAMESPACE_END
#endif

#endif
