// Read access to a data package (the layout data/tools/mkpkg.py writes). Every offset and
// length is checked against the package's size before it is used; a malformed package is
// reported as U_ERR_INVALID_FORMAT, never read past its end.
#ifndef ORVPKG_H
#define ORVPKG_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class ORV_COMMON_API DataPackage {
private:
    // Binary search of an already validated package.
    static UBool lookup(const uint8_t* bytes, int32_t length, const char* name,
                        const uint8_t** item, int32_t* itemLength, UErrorCode& status);

public:
    /** Checks the header and entry table of `length` bytes at `bytes`. */
    static UBool validate(const uint8_t* bytes, int32_t length, UErrorCode& status);

    /**
     * Finds the item `name` in a package. On success sets `*item` and `*itemLength` to the
     * item's bytes (inside the package) and returns true; a missing item is
     * U_ERR_MISSING_RESOURCE, a malformed package U_ERR_INVALID_FORMAT.
     */
    static UBool find(const uint8_t* bytes, int32_t length, const char* name,
                      const uint8_t** item, int32_t* itemLength, UErrorCode& status);

    /** The number of items of a package (after validating it); 0 on failure. */
    static int32_t count(const uint8_t* bytes, int32_t length, UErrorCode& status);

    /**
     * The item at `index` in name order: its name (NUL-terminated, inside the package), bytes
     * and length. An index outside the package is U_ERR_INDEX_OUT_OF_BOUNDS.
     */
    static UBool itemAt(const uint8_t* bytes, int32_t length, int32_t index, const char** name,
                        const uint8_t** item, int32_t* itemLength, UErrorCode& status);

    /** Finds an item in the package embedded in the data library. */
    static UBool findEmbedded(const char* name, const uint8_t** item, int32_t* itemLength,
                              UErrorCode& status);
};

ORV_NAMESPACE_END
#endif

/**
 * The version of one upstream source of the embedded data: key "unicode", "cldr" or "tz".
 * Copies it, NUL-terminated when there is room, into dest (capacity in bytes) and returns its
 * length; an unknown key is U_ERR_MISSING_RESOURCE.
 */
ORV_CAPI int32_t orv_getDataVersion(const char* key, char* dest, int32_t capacity, UErrorCode* status);

#endif
