// The -u- keys and types of locale IDs: CLDR's key and type data (bundle keyTypeData of the
// default package, written by data/tools/gen_locales.py), loaded once into sorted tables of
// plain strings and kept until u_cleanup. A key may be given in either form ("ca" or
// "calendar"); legacy keys and types compare without case.
#ifndef LOCKEYTYPE_H
#define LOCKEYTYPE_H

#include "utypes.h"

#ifdef __cplusplus
ORV_NAMESPACE_BEGIN

class KeyTypeData {
public:
    /**
     * The -u- key of a key ("collation" and "co" give "co"), or null when the data has none.
     * A failure to load the data is reported in `status` (and gives null).
     */
    static const char* bcpKey(const char* key, int32_t length, UErrorCode& status);
    /** The legacy keyword of a key ("co" and "collation" give "collation"), or null. */
    static const char* legacyKey(const char* key, int32_t length, UErrorCode& status);
    /**
     * The -u- type of a value of a key ("phonebook" and "phonebk" give "phonebk"; a
     * deprecated type gives its replacement), or null when the key's list has no such value.
     */
    static const char* bcpType(const char* key, int32_t keyLength, const char* value, int32_t length,
                               UErrorCode& status);
    /** The legacy value of a value of a key ("phonebk" gives "phonebook"), or null. */
    static const char* legacyType(const char* key, int32_t keyLength, const char* value, int32_t length,
                                  UErrorCode& status);
    /**
     * Whether the key takes values of a kind beyond its list (code points, reorder codes,
     * region or subdivision codes, script codes, private use) and `value` is one of them.
     */
    static bool isSpecialType(const char* key, int32_t keyLength, const char* value, int32_t length,
                              UErrorCode& status);

    /** Frees the tables (clean-up). */
    static void cleanup();
};

ORV_NAMESPACE_END
#endif

#endif
