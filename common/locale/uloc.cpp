// The C functions over LocaleID: check the status and arguments, parse, take the part asked
// for, finish through the one output helper.
#include "uloc.h"

#include <string.h>

#include "langtag.h"
#include "loccanon.h"
#include "lockeytype.h"
#include "loclikely.h"
#include "locparse.h"
#include "ures.h"
#include "ustring.h"

using orv::LocaleBuffer;
using orv::LocaleID;

namespace {

// Shared prologue: status, output arguments, the ID (NULL = the default locale).
bool enter(const char*& localeID, char* dest, int32_t capacity, UErrorCode* status) {
    // The callers dereference the status without a null test of their own, so this check has to
    // come before anything else. Since localeID is a reference, the default ID set below replaces
    // the caller's own variable and is what gets parsed next.
    if (!u_checkOutputBuffer(dest, capacity, status)) return false;
    if (localeID == nullptr) localeID = uloc_getDefault();
    return true;
}

// The composing steps before this call are not checked one by one; a failure in them is caught
// here, and nothing is written to the caller's buffer.
int32_t finish(const LocaleBuffer& result, char* dest, int32_t capacity, UErrorCode* status) {
    if (U_FAILURE(*status)) return 0;
    return orv::locFinishOutput(result.data(), result.length(), dest, capacity, status);
}

// For the fixed-size fields, which are NUL-terminated. There is no status test here because
// getPart arrives only after a successful parse.
int32_t finish(const char* s, char* dest, int32_t capacity, UErrorCode* status) {
    return orv::locFinishOutput(s, int32_t(strlen(s)), dest, capacity, status);
}

enum Part { LANGUAGE, SCRIPT, COUNTRY, VARIANT, NAME, BASE_NAME };

// The shared body of the getters. The four single fields are copied straight from the parsed ID,
// while NAME and BASE_NAME leave the switch and are composed in a temporary buffer first. For
// "sr-latn-rs", SCRIPT gives "Latn" and BASE_NAME gives "sr_Latn_RS".
int32_t getPart(Part part, const char* localeID, char* dest, int32_t capacity, UErrorCode* status) {
    if (!enter(localeID, dest, capacity, status)) return 0;
    LocaleID id;
    if (!id.parse(localeID, -1, nullptr, *status)) return 0;
    switch (part) {
        case LANGUAGE: return finish(id.language, dest, capacity, status);
        case SCRIPT: return finish(id.script, dest, capacity, status);
        case COUNTRY: return finish(id.country, dest, capacity, status);
        case VARIANT: return finish(id.variants, dest, capacity, status);
        default: break;
    }
    LocaleBuffer out;
    if (part == NAME) {
        id.appendName(out, *status);
    } else {
        id.appendBaseName(out, *status);
    }
    return finish(out, dest, capacity, status);
}

}  // namespace

ORV_CAPI int32_t uloc_getLanguage(const char* localeID, char* language, int32_t capacity, UErrorCode* status) {
    return getPart(LANGUAGE, localeID, language, capacity, status);
}

ORV_CAPI int32_t uloc_getScript(const char* localeID, char* script, int32_t capacity, UErrorCode* status) {
    return getPart(SCRIPT, localeID, script, capacity, status);
}

ORV_CAPI int32_t uloc_getCountry(const char* localeID, char* country, int32_t capacity, UErrorCode* status) {
    return getPart(COUNTRY, localeID, country, capacity, status);
}

ORV_CAPI int32_t uloc_getVariant(const char* localeID, char* variant, int32_t capacity, UErrorCode* status) {
    return getPart(VARIANT, localeID, variant, capacity, status);
}

ORV_CAPI int32_t uloc_getName(const char* localeID, char* name, int32_t capacity, UErrorCode* status) {
    return getPart(NAME, localeID, name, capacity, status);
}

ORV_CAPI int32_t uloc_getBaseName(const char* localeID, char* name, int32_t capacity, UErrorCode* status) {
    return getPart(BASE_NAME, localeID, name, capacity, status);
}

// Differs from uloc_getName only in how the fields are filled: canonicalizeLocaleID takes the
// place of the plain parse, and the composition is the same.
ORV_CAPI int32_t uloc_canonicalize(const char* localeID, char* name, int32_t capacity, UErrorCode* status) {
    if (!enter(localeID, name, capacity, status)) return 0;
    LocaleID id;
    if (!orv::canonicalizeLocaleID(localeID, -1, id, *status)) return 0;
    LocaleBuffer out;
    id.appendName(out, *status);
    return finish(out, name, capacity, status);
}

ORV_CAPI int32_t uloc_getKeywordValue(const char* localeID, const char* keywordName, char* buffer,
                                      int32_t capacity, UErrorCode* status) {
    if (!enter(localeID, buffer, capacity, status)) return 0;
    if (keywordName == nullptr || *keywordName == 0) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // The key is checked before the ID is parsed, so a malformed key is an error even for an ID
    // without keywords, not an empty result.
    for (const char* k = keywordName; *k != 0; ++k) {
        if (!LocaleID::isKeyChar(*k)) {
            *status = U_ERR_ILLEGAL_ARGUMENT;
            return 0;
        }
    }
    LocaleID id;
    if (!id.parse(localeID, -1, nullptr, *status)) return 0;
    int32_t length = 0;
    const char* value = id.findKeyword(keywordName, &length);
    // The value lies inside the joined list and is followed by ";" when another item comes after
    // it, so its end is known only from the length. In "a=1;b=2" the value of "a" is one character
    // long. An absent key becomes an empty result.
    return orv::locFinishOutput(value == nullptr ? "" : value, value == nullptr ? 0 : length, buffer,
                                capacity, status);
}

ORV_CAPI int32_t uloc_setKeywordValue(const char* keywordName, const char* keywordValue, char* buffer,
                                      int32_t bufferCapacity, UErrorCode* status) {
    // The buffer is both input and output, so the shared prologue does not fit: a null pointer is
    // an error here, not the default locale.
    if (status == nullptr || U_FAILURE(*status)) return 0;
    // The search for the NUL is bounded by the capacity. Only after it succeeds may the parse
    // below run with length -1, which reads up to the NUL.
    if (buffer == nullptr || bufferCapacity <= 0 || memchr(buffer, 0, size_t(bufferCapacity)) == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    LocaleID id;
    if (!id.parse(buffer, -1, nullptr, *status)) return 0;
    // A failure here is carried in the status through appendName and tested before the buffer is
    // touched.
    id.setKeyword(keywordName, keywordValue, *status);
    LocaleBuffer out;
    id.appendName(out, *status);
    if (U_FAILURE(*status)) return 0;
    // Stricter than the other functions, because the buffer must remain a terminated string for
    // the next call: a result of 5 characters needs a capacity of at least 6, whereas elsewhere 5
    // would do with a warning.
    if (out.length() >= bufferCapacity) {
        // The caller's ID must stay intact: nothing is written.
        *status = U_ERR_BUFFER_OVERFLOW;
        return out.length();
    }
    // The extra byte copies the terminating NUL along with the text.
    memcpy(buffer, out.data(), size_t(out.length()) + 1);
    return out.length();
}

ORV_CAPI int32_t uloc_getParent(const char* localeID, char* parent, int32_t capacity, UErrorCode* status) {
    if (!enter(localeID, parent, capacity, status)) return 0;
    LocaleID id;
    if (!id.parse(localeID, -1, nullptr, *status)) return 0;
    LocaleBuffer base;
    id.appendBaseName(base, *status);
    if (U_FAILURE(*status)) return 0;
    // The first loop moves back to just after the last "_", the second over the separators. For
    // "en__POSIX" the cut goes from 9 to 4 and then to 2, leaving "en". For "de" the first loop
    // finds no separator and reaches 0, so the parent is empty.
    int32_t cut = base.length();
    while (cut > 0 && base[cut - 1] != '_') --cut;
    // Drop the separator and any empty field before it ("en__POSIX" has the parent "en").
    while (cut > 0 && base[cut - 1] == '_') --cut;
    base.truncate(cut);
    return finish(base, parent, capacity, status);
}

namespace {

enum Likely { ADD, MINIMIZE };

// The shared body of the two likely-subtags functions. The status is not tested between the steps;
// a failure in either branch reaches finish, which returns 0.
int32_t likely(Likely how, const char* localeID, char* dest, int32_t capacity, UErrorCode* status) {
    if (!enter(localeID, dest, capacity, status)) return 0;
    LocaleID id, result;
    if (!id.parse(localeID, -1, nullptr, *status)) return 0;
    if (how == ADD) {
        orv::addLikelySubtags(id, result, *status);
    } else {
        orv::minimizeSubtags(id, result, *status);
    }
    LocaleBuffer out;
    result.appendName(out, *status);
    return finish(out, dest, capacity, status);
}

// The tests run left to right and stop at the first mismatch, so a shorter string is never read
// past its NUL: for "c" the second test fails on the NUL and k[2] is not touched.
bool isBcpKeyShape(const char* k) {
    return k[0] != 0 && orv::locIsAlnum(k[0]) && orv::locIsAlpha(k[1]) && k[2] == 0;
}

// Subtags (separated by "-") of 3 to 8 letters and digits.
bool isBcpTypeShape(const char* v) {
    // Counts the characters of the current subtag and checks the count at each "-" and at the end.
    // "islamic-civil" passes with 7 and 5; an empty string, "ab" and "abc-" fail, the last because
    // its final subtag has length 0.
    int32_t n = 0;
    for (const char* p = v;; ++p) {
        if (*p == 0 || *p == '-') {
            if (n < 3 || n > 8) return false;
            if (*p == 0) return true;
            n = 0;
        } else if (!orv::locIsAlnum(*p)) {
            return false;
        } else {
            ++n;
        }
    }
}

// With `value` set the wider set of value characters applies, so "a-b" passes as a value but not
// as a key. An empty string is neither.
bool isLegacyShape(const char* s, bool value) {
    if (*s == 0) return false;
    for (; *s != 0; ++s) {
        if (!(value ? LocaleID::isValueChar(*s) : LocaleID::isKeyChar(*s))) return false;
    }
    return true;
}

}  // namespace

ORV_CAPI int32_t uloc_addLikelySubtags(const char* localeID, char* maximized, int32_t capacity, UErrorCode* status) {
    return likely(ADD, localeID, maximized, capacity, status);
}

ORV_CAPI int32_t uloc_minimizeSubtags(const char* localeID, char* minimized, int32_t capacity, UErrorCode* status) {
    return likely(MINIMIZE, localeID, minimized, capacity, status);
}

ORV_CAPI int32_t uloc_forLanguageTag(const char* langtag, char* localeID, int32_t capacity, int32_t* parsedLength,
                                     UErrorCode* status) {
    // Cleared before any check, so that the caller reads 0 and not an old value when the call
    // fails early.
    if (parsedLength != nullptr) *parsedLength = 0;
    if (!u_checkOutputBuffer(localeID, capacity, status)) return 0;
    // A null tag is an error; unlike the functions that take a locale ID, this one does not fall
    // back to the default locale.
    if (langtag == nullptr) {
        *status = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    LocaleBuffer out;
    if (!orv::LanguageTag::toLocaleID(langtag, -1, out, parsedLength, *status)) return 0;
    return finish(out, localeID, capacity, status);
}

ORV_CAPI int32_t uloc_toLanguageTag(const char* localeID, char* langtag, int32_t capacity, UBool strict,
                                    UErrorCode* status) {
    if (!enter(localeID, langtag, capacity, status)) return 0;
    LocaleID id;
    if (!id.parse(localeID, -1, nullptr, *status)) return 0;
    LocaleBuffer out;
    if (!orv::LanguageTag::fromLocaleID(id, strict, out, *status)) return 0;
    return finish(out, langtag, capacity, status);
}

ORV_CAPI const char* uloc_toUnicodeLocaleKey(const char* keyword) {
    if (keyword == nullptr) return nullptr;
    UErrorCode status = U_OK;
    const char* key = orv::KeyTypeData::bcpKey(keyword, -1, status);
    // The result can be the caller's own pointer, which then lives only as long as the argument
    // does.
    return key != nullptr ? key : (isBcpKeyShape(keyword) ? keyword : nullptr);
}

// Tries three sources in order: the type listed for the key, then a value of a special kind that
// the key accepts, then the bare shape. The last applies only to unknown keys, so an unlisted
// value of a known key gives null.
ORV_CAPI const char* uloc_toUnicodeLocaleType(const char* keyword, const char* value) {
    if (keyword == nullptr || value == nullptr) return nullptr;
    UErrorCode status = U_OK;
    const char* type = orv::KeyTypeData::bcpType(keyword, -1, value, -1, status);
    if (type != nullptr) return type;
    if (orv::KeyTypeData::isSpecialType(keyword, -1, value, -1, status)) return value;
    const bool known = orv::KeyTypeData::bcpKey(keyword, -1, status) != nullptr;
    // bcpKey also returns null when it fails, so the status is tested as well; otherwise a failure
    // would pass for an unknown key.
    return !known && U_SUCCESS(status) && isBcpKeyShape(keyword) && isBcpTypeShape(value) ? value : nullptr;
}

ORV_CAPI const char* uloc_toLegacyKey(const char* keyword) {
    if (keyword == nullptr) return nullptr;
    UErrorCode status = U_OK;
    const char* key = orv::KeyTypeData::legacyKey(keyword, -1, status);
    return key != nullptr ? key : (isLegacyShape(keyword, false) ? keyword : nullptr);
}

// Follows the same order as uloc_toUnicodeLocaleType, but the last step accepts the looser legacy
// shape for both key and value.
ORV_CAPI const char* uloc_toLegacyType(const char* keyword, const char* value) {
    if (keyword == nullptr || value == nullptr) return nullptr;
    UErrorCode status = U_OK;
    const char* type = orv::KeyTypeData::legacyType(keyword, -1, value, -1, status);
    if (type != nullptr) return type;
    if (orv::KeyTypeData::isSpecialType(keyword, -1, value, -1, status)) return value;
    const bool known = orv::KeyTypeData::bcpKey(keyword, -1, status) != nullptr;
    return !known && U_SUCCESS(status) && isLegacyShape(keyword, false) && isLegacyShape(value, true) ? value
                                                                                                      : nullptr;
}

ORV_CAPI const UChar* uloc_getTableStringWithFallback(const char* path, const char* localeID, const char* tableKey,
                                                      const char* subTableKey, const char* itemKey, int32_t* length,
                                                      UErrorCode* status) {
    if (length != nullptr) *length = 0;
    if (status == nullptr || U_FAILURE(*status)) return nullptr;
    // Bundles are named by normalised IDs: "de-CH" reads the data of de_CH.
    LocaleBuffer name;
    // Only a given ID is normalised. A null one is passed on as null and is not replaced by the
    // default locale here.
    if (localeID != nullptr) {
        LocaleID id;
        if (!id.parse(localeID, -1, nullptr, *status)) return nullptr;
        id.appendBaseName(name, *status);
        if (U_FAILURE(*status)) return nullptr;
    }
    // `name` is declared outside the block above because its data must still be alive during this
    // call.
    return ures_getTableStringWithFallback(path, localeID != nullptr ? name.data() : nullptr, tableKey, subTableKey,
                                           itemKey, length, status);
}
