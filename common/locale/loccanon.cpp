// Canonicalisation in four steps: POSIX locale names are reduced to locale IDs (codeset and
// modifier), the ID is parsed, the few legacy IDs that no data covers are replaced, then CLDR's
// alias rules are applied until none matches.
//
// The rules (localeAliases.res): a language rule's key is a locale ID whose fields must all be
// present in the ID ("und" matching any language, its variants a subset of the ID's); among
// the matching rules one for the ID's own language wins over one for "und", then the one with
// most fields, then the smallest key. Its replacement
// takes the place of the fields the rule named and fills the script and region when the ID
// has none; the rule's variants are removed and the replacement's added. Then the script,
// territory and variant rules, one field each. A territory with several replacements becomes
// the one that the likely subtags give for the ID's language and script when it is among them,
// else the first. After every change the rules start again (at most 32 rounds).
#include "loccanon.h"

#include <string.h>

#include "loclikely.h"
#include "locstatics.h"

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

// The variants of an ID as spans of its variant string.
struct VariantSpans {
    explicit VariantSpans(const LocaleBuffer& v) : count(0) {
        const char* s = v.data();
        for (int32_t start = 0; start < v.length() && count < kMax;) {
            int32_t end = start;
            while (end < v.length() && s[end] != '_') ++end;
            text[count] = s + start;
            length[count++] = end - start;
            start = end + 1;
        }
    }
    static const int32_t kMax = 16;  // rules are matched among the first variants only
    const char* text[kMax];
    int32_t length[kMax];
    int32_t count;
};

// The rules name at most this many variants (keep in sync with gen_locales.py).
const int32_t kMaxRuleVariants = 2;

void setString(char* field, size_t capacity, const char* value) {
    const size_t n = strlen(value);
    if (n < capacity) memcpy(field, value, n + 1);
}

// Rule order: a rule for the language itself before one for "und", then more fields, then the
// smaller key.
bool better(const char* language, int32_t fields, const char* key, const char* bestLanguage, int32_t bestFields,
            const char* bestKey) {
    if (bestLanguage == nullptr) return true;
    const bool und = strcmp(language, "und") == 0, bestUnd = strcmp(bestLanguage, "und") == 0;
    if (und != bestUnd) return bestUnd;
    if (fields != bestFields) return fields > bestFields;
    return strcmp(key, bestKey) < 0;
}

// Finds the best language rule for `id`; on success `ruleKey` and `replacement` are set and
// `rule` holds the rule's fields.
bool findLanguageRule(const LocaleID& id, LocaleID& rule, LocaleBuffer& ruleKey, LocaleBuffer& replacement,
                      UErrorCode& status) {
    const VariantSpans variants(id.variants);
    const char* own = id.language[0] != 0 ? id.language : "und";
    const char* languages[2] = {own, "und"};
    const int32_t languageCount = strcmp(own, "und") != 0 ? 2 : 1;
    int32_t bestFields = 0;
    const char* bestLanguage = nullptr;
    const int32_t n = variants.count;
    for (int32_t l = 0; l < languageCount; ++l) {
        for (int32_t useScript = 0; useScript <= (id.script[0] != 0); ++useScript) {
            for (int32_t useRegion = 0; useRegion <= (id.country[0] != 0); ++useRegion) {
                // Subsets: none, {i}, {i, j} with i < j.
                for (int32_t i = -1; i < n; ++i) {
                    for (int32_t j = -1; j < n; ++j) {
                        if (i < 0 && j >= 0) break;      // the empty set once
                        if (j >= 0 && j <= i) continue;  // each pair once, in order
                        const int32_t count = (i >= 0) + (j >= 0);
                        if (count > kMaxRuleVariants) continue;
                        const char* language = languages[l];
                        const int32_t fields = (strcmp(language, "und") != 0) + useScript + useRegion + count;
                        if (fields == 0) continue;
                        LocaleID candidate;
                        setString(candidate.language, sizeof candidate.language, language);
                        if (useScript) memcpy(candidate.script, id.script, sizeof candidate.script);
                        if (useRegion) memcpy(candidate.country, id.country, sizeof candidate.country);
                        if (i >= 0) candidate.variants.append(variants.text[i], variants.length[i], status);
                        if (j >= 0) {
                            candidate.variants.append('_', status).append(variants.text[j], variants.length[j], status);
                        }
                        LocaleBuffer key, value;
                        candidate.appendBaseName(key, status);
                        if (U_FAILURE(status) || !locale_lookupString(ALIAS_LANGUAGE, key.data(), value, status)) {
                            if (U_FAILURE(status)) return false;
                            continue;
                        }
                        if (better(language, fields, key.data(), bestLanguage, bestFields, ruleKey.data())) {
                            bestLanguage = language;
                            bestFields = fields;
                            rule.copyFrom(candidate, status);
                            ruleKey.clear();
                            ruleKey.append(key.data(), key.length(), status);
                            replacement.clear();
                            replacement.append(value.data(), value.length(), status);
                        }
                    }
                }
            }
        }
    }
    return bestFields > 0 && U_SUCCESS(status);
}

void addVariants(LocaleID& id, const LocaleBuffer& more, UErrorCode& status) {
    const VariantSpans add(more);
    for (int32_t i = 0; i < add.count; ++i) {
        if (id.hasVariant(add.text[i], add.length[i])) continue;
        if (!id.variants.isEmpty()) id.variants.append('_', status);
        id.variants.append(add.text[i], add.length[i], status);
    }
}

bool applyLanguageRule(LocaleID& id, UErrorCode& status) {
    LocaleID rule, replacement;
    LocaleBuffer ruleKey, value;
    if (!findLanguageRule(id, rule, ruleKey, value, status)) return false;
    if (!replacement.parseLegacy(value.data(), value.length(), nullptr, status)) {
        status = U_ERR_INVALID_FORMAT;
        return false;
    }
    if (replacement.language[0] != 0 && strcmp(replacement.language, "und") != 0) {
        memcpy(id.language, replacement.language, sizeof id.language);
    }
    if (rule.script[0] != 0 || id.script[0] == 0) memcpy(id.script, replacement.script, sizeof id.script);
    if (rule.country[0] != 0 || id.country[0] == 0) memcpy(id.country, replacement.country, sizeof id.country);
    const VariantSpans remove(rule.variants);
    for (int32_t i = 0; i < remove.count; ++i) {
        // Copy first: removing rewrites the buffer the span points into.
        char v[64];
        const int32_t n = remove.length[i] < 63 ? remove.length[i] : 63;
        memcpy(v, remove.text[i], size_t(n));
        id.removeVariant(v, n);
    }
    addVariants(id, replacement.variants, status);
    id.sortVariants(status);
    return U_SUCCESS(status);
}

bool applyTerritoryRule(LocaleID& id, UErrorCode& status) {
    LocaleBuffer value;
    if (id.country[0] == 0 || !locale_lookupString(ALIAS_TERRITORY, id.country, value, status)) return false;
    const char* list = value.data();
    const char* space = strchr(list, ' ');
    LocaleBuffer chosen;
    chosen.append(list, space != nullptr ? int32_t(space - list) : value.length(), status);
    if (space != nullptr) {
        // Several successors: the one where the language is likely spoken, else the first.
        LocaleID base, max;
        memcpy(base.language, id.language, sizeof base.language);
        memcpy(base.script, id.script, sizeof base.script);
        if (addLikelySubtags(base, max, status) && max.country[0] != 0) {
            const int32_t n = int32_t(strlen(max.country));
            for (const char* p = list; *p != 0;) {
                const char* end = strchr(p, ' ');
                const int32_t length = end != nullptr ? int32_t(end - p) : int32_t(strlen(p));
                if (length == n && memcmp(p, max.country, size_t(n)) == 0) {
                    chosen.clear();
                    chosen.append(p, length, status);
                    break;
                }
                p = end != nullptr ? end + 1 : p + length;
            }
        }
    }
    if (U_FAILURE(status) || chosen.length() >= int32_t(sizeof id.country)) {
        if (U_SUCCESS(status)) status = U_ERR_INVALID_FORMAT;
        return false;
    }
    memcpy(id.country, chosen.data(), size_t(chosen.length()) + 1);
    return true;
}

bool applyVariantRule(LocaleID& id, UErrorCode& status) {
    const VariantSpans variants(id.variants);
    for (int32_t i = 0; i < variants.count; ++i) {
        char v[64];
        const int32_t n = variants.length[i] < 63 ? variants.length[i] : 63;
        memcpy(v, variants.text[i], size_t(n));
        v[n] = 0;
        LocaleBuffer value;
        if (!locale_lookupString(ALIAS_VARIANT, v, value, status)) {
            if (U_FAILURE(status)) return false;
            continue;
        }
        id.removeVariant(v, n);
        LocaleBuffer replacement;
        replacement.append(value.data(), value.length(), status);
        addVariants(id, replacement, status);
        id.sortVariants(status);
        return U_SUCCESS(status);
    }
    return false;
}

void applyAliases(LocaleID& id, UErrorCode& status) {
    for (int round = 0; round < 32 && U_SUCCESS(status); ++round) {
        if (applyLanguageRule(id, status)) continue;
        if (U_FAILURE(status)) return;
        LocaleBuffer script;
        if (id.script[0] != 0 && locale_lookupString(ALIAS_SCRIPT, id.script, script, status)) {
            if (script.length() != 4) {
                status = U_ERR_INVALID_FORMAT;
                return;
            }
            memcpy(id.script, script.data(), 5);
            continue;
        }
        if (U_FAILURE(status)) return;
        if (applyTerritoryRule(id, status)) continue;
        if (U_FAILURE(status)) return;
        if (!applyVariantRule(id, status)) return;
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
    applyAliases(id, status);
    if (U_FAILURE(status)) {
        id.clear();
        return false;
    }
    return true;
}

ORV_NAMESPACE_END
