/*
 * Supplies what formatters share: storage for two locale IDs, a basic equality test, and
 * convenience overloads that pass their work to the position-taking format and parseObject of the
 * concrete class. Those overloads return at once on a failed status. The locale methods wrap the
 * two buffers in a temporary LocaleBased.
 */
#include "format.h"

#include <string.h>

#include "locbased.h"

ORV_NAMESPACE_BEGIN

Format::Format() : UObject() {
    actualLocale[0] = 0;
    validLocale[0] = 0;
}

Format::Format(const Format& other) : UObject(other) {
    memcpy(actualLocale, other.actualLocale, sizeof actualLocale);
    memcpy(validLocale, other.validLocale, sizeof validLocale);
}

Format& Format::operator=(const Format& other) {
    if (this != &other) {
        memcpy(actualLocale, other.actualLocale, sizeof actualLocale);
        memcpy(validLocale, other.validLocale, sizeof validLocale);
    }
    return *this;
}

Format::~Format() {}

UBool Format::operator==(const Format& other) const {
    // Compares the class only, not the locale IDs, so equality of settings is left to subclasses.
    return this == &other || getDynamicClassID() == other.getDynamicClassID();
}

UnicodeString& Format::format(const Formattable&, UnicodeString& appendTo, FieldPositionIterator*,
                              UErrorCode& status) const {
    // An earlier failure code is kept.
    if (U_SUCCESS(status)) status = U_ERR_UNSUPPORTED;
    return appendTo;
}

UnicodeString& Format::format(const Formattable& obj, UnicodeString& appendTo, UErrorCode& status) const {
    if (U_FAILURE(status)) return appendTo;
    FieldPosition pos(FieldPosition::DONT_CARE);
    return format(obj, appendTo, pos, status);
}

void Format::parseObject(const UnicodeString& source, Formattable& result, UErrorCode& status) const {
    if (U_FAILURE(status)) return;
    ParsePosition pos(0);
    parseObject(source, result, pos);
    // An index still at 0 means nothing was parsed. Text left over after a successful parse is not
    // an error.
    if (pos.getIndex() == 0) status = U_ERR_INVALID_FORMAT;
}

Locale Format::getLocale(ULocDataLocaleType type, UErrorCode& status) const {
    return LocaleBased(validLocale, actualLocale).getLocale(type, status);
}

const char* Format::getLocaleID(ULocDataLocaleType type, UErrorCode& status) const {
    return LocaleBased(validLocale, actualLocale).getLocaleID(type, status);
}

void Format::setLocaleIDs(const char* validID, const char* actualID) {
    LocaleBased(validLocale, actualLocale).setLocaleIDs(validID, actualID);
}

void Format::syntaxError(const UnicodeString& pattern, int32_t pos, UParseError& parseError) {
    parseError.offset = pos;
    parseError.line = 0;
    const int32_t contextMax = U_PARSE_CONTEXT_LEN - 1;
    int32_t length = pattern.length();
    // Clamped for slicing only; parseError.offset keeps the caller's value.
    int32_t at = pos < 0 ? 0 : (pos > length ? length : pos);

    // If contextMax were 15, position 20 in a pattern of 30 units would give [5, 20) before and
    // [21, 30) after. The limit leaves room for each terminating zero.
    int32_t start = at > contextMax ? at - contextMax : 0;
    pattern.extract(start, at - start, parseError.preContext, 0);
    parseError.preContext[at - start] = 0;

    // The unit at pos belongs to neither context; a position past the end has no post-context.
    int32_t postStart = pos < 0 ? 0 : (at < length ? at + 1 : length);
    int32_t postLimit = postStart + contextMax < length ? postStart + contextMax : length;
    pattern.extract(postStart, postLimit - postStart, parseError.postContext, 0);
    parseError.postContext[postLimit - postStart] = 0;
}

ORV_NAMESPACE_END
