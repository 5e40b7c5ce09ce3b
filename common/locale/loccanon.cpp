// Canonicalisation in three steps: POSIX locale names are reduced to locale IDs (codeset and
// modifier), the ID is parsed, then the few legacy IDs that no data covers are replaced.
#include "loccanon.h"

#include <string.h>

ORV_NAMESPACE_BEGIN

namespace {

bool equalsIgnoreCase(const char* s, int32_t length, const char* lower) {
    int32_t i = 0;
    for (; i < length && lower[i] != 0; ++i) {
        if (locAsciiLower(s[i]) != lower[i]) return false;
    }
    return i == length && lower[i] == 0;
}

// POSIX modifiers that carry locale information; every other modifier ("@euro") is dropped.
struct Modifier {
    const char* name;
    const char* script;   // set when the ID has none
    const char* variant;  // added
};
const Modifier kModifiers[] = {
    {"latin", "Latn", nullptr},
    {"cyrillic", "Cyrl", nullptr},
    {"valencia", nullptr, "VALENCIA"},
};

void applyModifier(const char* modifier, int32_t length, LocaleID& id, UErrorCode& status) {
    for (const Modifier& m : kModifiers) {
        if (!equalsIgnoreCase(modifier, length, m.name)) continue;
        if (m.script != nullptr && id.script[0] == 0) {
            memcpy(id.script, m.script, 5);
        }
        if (m.variant != nullptr && !id.hasVariant(m.variant, int32_t(strlen(m.variant)))) {
            if (!id.variants.isEmpty()) id.variants.append('_', status);
            id.variants.append(m.variant, status);
        }
        return;
    }
}

// Legacy IDs outside the alias data: "no_NO_NY" (Norwegian Nynorsk written as a variant).
void applyLegacyIDs(LocaleID& id) {
    if (strcmp(id.language, "no") == 0 && id.hasVariant("NY", 2)) {
        memcpy(id.language, "nn", 3);
        id.removeVariant("NY", 2);
    }
}

}  // namespace

UBool canonicalizeLocaleID(const char* text, int32_t length, LocaleID& id, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    if (text == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (length < 0) length = int32_t(strlen(text));
    const void* nul = memchr(text, 0, size_t(length));
    if (nul != nullptr) length = int32_t(static_cast<const char*>(nul) - text);

    // POSIX form: base[.codeset][@modifier]; an "@" part with "=" is a keyword list instead.
    int32_t at = 0;
    while (at < length && text[at] != '@') ++at;
    int32_t baseEnd = 0;
    while (baseEnd < at && text[baseEnd] != '.') ++baseEnd;
    const bool isModifier = at < length && memchr(text + at, '=', size_t(length - at)) == nullptr;

    LocaleBuffer source;
    if (equalsIgnoreCase(text, baseEnd, "c") || equalsIgnoreCase(text, baseEnd, "posix")) {
        source.append("en_US_POSIX", status);
    } else {
        source.append(text, baseEnd, status);
    }
    if (!isModifier) source.append(text + at, length - at, status);
    if (U_FAILURE(status) || !id.parse(source.data(), source.length(), nullptr, status)) {
        return false;
    }
    if (isModifier) applyModifier(text + at + 1, length - at - 1, id, status);
    applyLegacyIDs(id);
    id.sortVariants(status);
    if (U_FAILURE(status)) {
        id.clear();
        return false;
    }
    return true;
}

ORV_NAMESPACE_END
