/*
 * Fills in or strips the language, script and region of a parsed locale ID with the help of a
 * table of likely subtags. Both public functions rest on maximize(), which asks lookup() for a
 * series of field combinations and merges the first hit with the fields that were given.
 * Minimising runs maximize() once for the full form, then again on shorter candidates until one
 * leads back to it. Results are built in local objects, so input and output may be the same
 * LocaleID.
 */
#include "loclikely.h"

#include <string.h>

#include "locstatics.h"

ORV_NAMESPACE_BEGIN

namespace {

// A value that does not fit with its NUL leaves the field as it was.
void setField(char* field, size_t capacity, const char* value) {
    const size_t n = strlen(value);
    if (n < capacity) memcpy(field, value, n + 1);
}

// Looks one combination up; fills `match` with the likely language, script and region.
bool lookup(const char* language, const char* script, const char* region, LocaleID& match, UErrorCode& status) {
    LocaleBuffer key, value;
    key.append(language, status);
    if (*script != 0) key.append('_', status).append(script, status);
    if (*region != 0) key.append('_', status).append(region, status);
    // False covers both a missing entry and an error; callers tell them apart by the status.
    if (U_FAILURE(status) || !locale_lookupString(LIKELY_SUBTAGS, key.data(), value, status)) return false;
    if (!match.parseLegacy(value.data(), value.length(), nullptr, status)) {
        status = U_ERR_INVALID_FORMAT;  // the data's values are plain locale IDs
        return false;
    }
    return true;
}

// The language, script and region of `in` with likely values for the missing ones.
bool maximize(const char* languageIn, const char* scriptIn, const char* regionIn, LocaleID& out, UErrorCode& status) {
    const char* language = (*languageIn == 0 || strcmp(languageIn, "root") == 0) ? "und" : languageIn;
    const char* script = strcmp(scriptIn, "Zzzz") == 0 ? "" : scriptIn;
    const char* region = strcmp(regionIn, "ZZ") == 0 ? "" : regionIn;
    LocaleID match;
    bool found = false;
    // With "zh", no script and "TW", this step is skipped, zh_TW is tried next, and plain zh only
    // if that misses. After an error the remaining lookups return false at once.
    if (*script != 0 && *region != 0) found = lookup(language, script, region, match, status);
    if (!found && *region != 0) found = lookup(language, "", region, match, status);
    if (!found && *script != 0) found = lookup(language, script, "", match, status);
    if (!found) found = lookup(language, "", "", match, status);
    // For "und" this combination has already been tried two steps above.
    if (!found && *script != 0 && strcmp(language, "und") != 0) found = lookup("und", script, "", match, status);
    if (U_FAILURE(status) || !found) return false;
    // Given fields win over the match; only "und" and empty fields are taken from the data.
    setField(out.language, sizeof out.language, strcmp(language, "und") != 0 ? language : match.language);
    setField(out.script, sizeof out.script, *script != 0 ? script : match.script);
    setField(out.country, sizeof out.country, *region != 0 ? region : match.country);
    if (strcmp(out.script, "Zzzz") == 0) out.script[0] = 0;
    if (strcmp(out.country, "ZZ") == 0) out.country[0] = 0;
    return true;
}

bool sameFields(const LocaleID& a, const LocaleID& b) {
    return strcmp(a.language, b.language) == 0 && strcmp(a.script, b.script) == 0 && strcmp(a.country, b.country) == 0;
}

}  // namespace

UBool addLikelySubtags(const LocaleID& in, LocaleID& out, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    LocaleID max;
    if (!maximize(in.language, in.script, in.country, max, status)) {
        out.copyFrom(in, status);
        return false;
    }
    out.copyFrom(in, status);
    memcpy(out.language, max.language, sizeof out.language);
    memcpy(out.script, max.script, sizeof out.script);
    memcpy(out.country, max.country, sizeof out.country);
    return U_SUCCESS(status);
}

UBool minimizeSubtags(const LocaleID& in, LocaleID& out, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    LocaleID max;
    // Copied first, so that variants and keywords are in place and the early return below leaves
    // the input's values.
    out.copyFrom(in, status);
    if (!maximize(in.language, in.script, in.country, max, status)) return false;
    const struct {
        bool region, script;
    } trials[] = {{false, false}, {true, false}, {false, true}};
    for (const auto& t : trials) {
        LocaleID trial;
        // Candidates are cut from the full form, not from the input. For zh_Hant_TW, "zh" leads to
        // zh_Hans_CN and is refused; zh_TW leads back to zh_Hant_TW and is kept.
        if (maximize(max.language, t.script ? max.script : "", t.region ? max.country : "", trial, status) &&
            sameFields(trial, max)) {
            memcpy(out.language, max.language, sizeof out.language);
            setField(out.script, sizeof out.script, t.script ? max.script : "");
            setField(out.country, sizeof out.country, t.region ? max.country : "");
            return U_SUCCESS(status);
        }
        // Separates an error from a candidate that merely did not match.
        if (U_FAILURE(status)) return false;
    }
    // No shorter form leads back, so the full one is the answer.
    memcpy(out.language, max.language, sizeof out.language);
    memcpy(out.script, max.script, sizeof out.script);
    memcpy(out.country, max.country, sizeof out.country);
    return U_SUCCESS(status);
}

ORV_NAMESPACE_END
