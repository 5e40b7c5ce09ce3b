// Scripts: Script and Script_Extensions from the property rows, script names through the value
// names of the Script property, and the scripts of a locale. Locale data is not available to
// the property layer, so the languages are a small built-in table (kLanguageScripts); a locale
// ID with a script subtag needs no table.
#include <cstring>

#include "uchar.h"
#include "uprops_impl.h"
#include "uscript.h"

// Answers which scripts belong to a locale, a script name or a code point. A text argument is
// first read as a locale ID, using its script subtag or else a binary search of the language
// table, and only when that gives nothing is it looked up as a script name. Code point queries go
// to the property rows, either through the integer property lookup or through a membership test on
// the row. Results that are lists are collected in a local array and handed to one shared copy
// routine, which reports overflow.
ORV_NAMESPACE_BEGIN
namespace uprops {
namespace {

// One to three scripts per language. Slots left out of an initializer are zero, which is
// USCRIPT_COMMON, and the reader takes that as the end of the list, so Common cannot be listed
// after the first slot.
struct LanguageScripts {
    const char* language;
    UScriptCode scripts[3];
};

// The script or scripts a language is usually written in; sorted by language.
const LanguageScripts kLanguageScripts[] = {
    {"am", {USCRIPT_ETHIOPIC}}, {"ar", {USCRIPT_ARABIC}}, {"as", {USCRIPT_BENGALI}},
    {"az", {USCRIPT_LATIN}}, {"be", {USCRIPT_CYRILLIC}}, {"bg", {USCRIPT_CYRILLIC}},
    {"bn", {USCRIPT_BENGALI}}, {"bo", {USCRIPT_TIBETAN}}, {"bs", {USCRIPT_LATIN}},
    {"ca", {USCRIPT_LATIN}}, {"chr", {USCRIPT_CHEROKEE}}, {"cs", {USCRIPT_LATIN}},
    {"cy", {USCRIPT_LATIN}}, {"da", {USCRIPT_LATIN}}, {"de", {USCRIPT_LATIN}},
    {"dv", {USCRIPT_THAANA}}, {"el", {USCRIPT_GREEK}}, {"en", {USCRIPT_LATIN}},
    {"eo", {USCRIPT_LATIN}}, {"es", {USCRIPT_LATIN}}, {"et", {USCRIPT_LATIN}},
    {"eu", {USCRIPT_LATIN}}, {"fa", {USCRIPT_ARABIC}}, {"fi", {USCRIPT_LATIN}},
    {"fil", {USCRIPT_LATIN}}, {"fr", {USCRIPT_LATIN}}, {"ga", {USCRIPT_LATIN}},
    {"gl", {USCRIPT_LATIN}}, {"gu", {USCRIPT_GUJARATI}}, {"ha", {USCRIPT_LATIN}},
    {"he", {USCRIPT_HEBREW}}, {"hi", {USCRIPT_DEVANAGARI}}, {"hr", {USCRIPT_LATIN}},
    {"hu", {USCRIPT_LATIN}}, {"hy", {USCRIPT_ARMENIAN}}, {"id", {USCRIPT_LATIN}},
    {"is", {USCRIPT_LATIN}}, {"it", {USCRIPT_LATIN}}, {"iu", {USCRIPT_CANADIAN_ABORIGINAL}},
    {"ja", {USCRIPT_KATAKANA, USCRIPT_HIRAGANA, USCRIPT_HAN}}, {"ka", {USCRIPT_GEORGIAN}},
    {"kk", {USCRIPT_CYRILLIC}}, {"km", {USCRIPT_KHMER}}, {"kn", {USCRIPT_KANNADA}},
    {"ko", {USCRIPT_HANGUL, USCRIPT_HAN}}, {"ky", {USCRIPT_CYRILLIC}}, {"lo", {USCRIPT_LAO}},
    {"lt", {USCRIPT_LATIN}}, {"lv", {USCRIPT_LATIN}}, {"mk", {USCRIPT_CYRILLIC}},
    {"ml", {USCRIPT_MALAYALAM}}, {"mn", {USCRIPT_CYRILLIC}}, {"mr", {USCRIPT_DEVANAGARI}},
    {"ms", {USCRIPT_LATIN}}, {"mt", {USCRIPT_LATIN}}, {"my", {USCRIPT_MYANMAR}},
    {"nb", {USCRIPT_LATIN}}, {"ne", {USCRIPT_DEVANAGARI}}, {"nl", {USCRIPT_LATIN}},
    {"nn", {USCRIPT_LATIN}}, {"no", {USCRIPT_LATIN}}, {"or", {USCRIPT_ORIYA}},
    {"pa", {USCRIPT_GURMUKHI}}, {"pl", {USCRIPT_LATIN}}, {"ps", {USCRIPT_ARABIC}},
    {"pt", {USCRIPT_LATIN}}, {"ro", {USCRIPT_LATIN}}, {"ru", {USCRIPT_CYRILLIC}},
    {"sa", {USCRIPT_DEVANAGARI}}, {"si", {USCRIPT_SINHALA}}, {"sk", {USCRIPT_LATIN}},
    {"sl", {USCRIPT_LATIN}}, {"sq", {USCRIPT_LATIN}}, {"sr", {USCRIPT_CYRILLIC}},
    {"sv", {USCRIPT_LATIN}}, {"sw", {USCRIPT_LATIN}}, {"syr", {USCRIPT_SYRIAC}},
    {"ta", {USCRIPT_TAMIL}}, {"te", {USCRIPT_TELUGU}}, {"th", {USCRIPT_THAI}},
    {"ti", {USCRIPT_ETHIOPIC}}, {"tr", {USCRIPT_LATIN}}, {"uk", {USCRIPT_CYRILLIC}},
    {"ur", {USCRIPT_ARABIC}}, {"uz", {USCRIPT_LATIN}}, {"vi", {USCRIPT_LATIN}},
    {"yi", {USCRIPT_HEBREW}}, {"zh", {USCRIPT_HAN}}, {"zu", {USCRIPT_LATIN}},
};

/** Copies n codes into fillIn, with overflow reported; returns n. */
int32_t fill(const UScriptCode* codes, int32_t n, UScriptCode* fillIn, int32_t capacity,
             UErrorCode* err) {
    // This test comes before any write, so on overflow fillIn is untouched, and a null fillIn with
    // capacity 0 can be used to ask for the count. For example, "ja" with capacity 2 returns 3 and
    // stores nothing.
    if (n > capacity) {
        *err = U_ERR_BUFFER_OVERFLOW;
        return n;
    }
    for (int32_t i = 0; i < n; ++i) fillIn[i] = codes[i];
    return n;
}

// ASCII letters only, whatever the C locale. NUL is not a letter, so the scanning loops below stop
// at the end of the string.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

/** The scripts of a locale ID ("ja", "sr_Latn_RS", "zh-Hant"): 0 when it names none. */
int32_t localeScripts(const char* id, UScriptCode* out) {
    // Room for eight letters and the NUL that strcmp needs; a ninth letter rejects the ID before
    // it could be stored.
    char language[9] = {0};
    int32_t n = 0;
    while (isAlpha(id[n])) {
        if (n == 8) return 0;
        // Setting bit 0x20 lowercases an ASCII letter ('J' 0x4A becomes 'j' 0x6A), to match the
        // lowercase table keys.
        language[n] = static_cast<char>(id[n] | 0x20);
        ++n;
    }
    // The language must have at least two letters and end at the string's end or at a locale
    // separator. "Latin" passes this test as a five-letter language, misses the table and so
    // returns 0, which lets the caller try it as a script name.
    if (n < 2 || (id[n] != 0 && id[n] != '_' && id[n] != '-' && id[n] != '@' && id[n] != '.')) {
        return 0;
    }
    if (id[n] == '_' || id[n] == '-') {
        const char* sub = id + n + 1;
        int32_t m = 0;
        while (isAlpha(sub[m])) ++m;
        // Only the subtag directly after the language is considered, and only if it is exactly
        // four letters long.
        if (m == 4 && (sub[4] == 0 || sub[4] == '_' || sub[4] == '-' || sub[4] == '@' || sub[4] == '.')) {
            char script[5] = {sub[0], sub[1], sub[2], sub[3], 0};
            int32_t code = u_getPropertyValueEnum(UCHAR_SCRIPT, script);
            // A known script overrides the language's usual one: "sr_Latn_RS" gives Latin although
            // the table has Cyrillic for "sr". A negative code falls through to the table.
            if (code >= 0) {
                out[0] = static_cast<UScriptCode>(code);
                return 1;
            }
        }
    }
    int32_t lo = 0, hi = static_cast<int32_t>(sizeof kLanguageScripts / sizeof kLanguageScripts[0]);
    // Searches the half-open range [lo, hi), which relies on the table staying in strcmp order; a
    // misplaced entry could be missed.
    while (lo < hi) {
        int32_t mid = (lo + hi) / 2;
        int cmp = std::strcmp(kLanguageScripts[mid].language, language);
        if (cmp == 0) {
            int32_t k = 0;
            // The first slot is taken unconditionally, later ones until Common. "ko" stops at k =
            // 2 because its third slot is zero, while "ja" fills all three.
            for (; k < 3 && (k == 0 || kLanguageScripts[mid].scripts[k] != USCRIPT_COMMON); ++k) {
                out[k] = kLanguageScripts[mid].scripts[k];
            }
            return k;
        }
        if (cmp < 0) lo = mid + 1; else hi = mid;
    }
    return 0;
}

}  // namespace
}  // namespace uprops
ORV_NAMESPACE_END

using namespace orv::uprops;

ORV_CAPI int32_t uscript_getCode(const char* nameOrAbbrOrLocale, UScriptCode* fillIn,
                                 int32_t capacity, UErrorCode* err) {
    if (err == nullptr || U_FAILURE(*err)) return 0;
    if (nameOrAbbrOrLocale == nullptr || capacity < 0 || (fillIn == nullptr && capacity > 0)) {
        *err = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // Three slots match the most that localeScripts writes; a longer scripts array in the table
    // would need a larger buffer here.
    UScriptCode codes[3];
    int32_t n = localeScripts(nameOrAbbrOrLocale, codes);
    if (n > 0) return fill(codes, n, fillIn, capacity, err);
    int32_t code = u_getPropertyValueEnum(UCHAR_SCRIPT, nameOrAbbrOrLocale);
    if (code >= 0) {
        codes[0] = static_cast<UScriptCode>(code);
        return fill(codes, 1, fillIn, capacity, err);
    }
    *err = U_WARN_USING_DEFAULT;
    return 0;
}

ORV_CAPI const char* uscript_getName(UScriptCode scriptCode) {
    return u_getPropertyValueName(UCHAR_SCRIPT, scriptCode, U_LONG_PROPERTY_NAME);
}

ORV_CAPI const char* uscript_getShortName(UScriptCode scriptCode) {
    return u_getPropertyValueName(UCHAR_SCRIPT, scriptCode, U_SHORT_PROPERTY_NAME);
}

// Unlike the two Script_Extensions functions below, this one treats a value outside 0..0x10FFFF as
// an error.
ORV_CAPI UScriptCode uscript_getScript(UChar32 c, UErrorCode* err) {
    if (err == nullptr || U_FAILURE(*err)) return USCRIPT_INVALID_CODE;
    if (c < 0 || c > 0x10FFFF) {
        *err = U_ERR_ILLEGAL_ARGUMENT;
        return USCRIPT_INVALID_CODE;
    }
    return static_cast<UScriptCode>(u_getIntPropertyValue(c, UCHAR_SCRIPT));
}

// There is no error code to set, so an out-of-range c is answered from the row of an unassigned
// code point.
ORV_CAPI UBool uscript_hasScript(UChar32 c, UScriptCode sc) { return scxContains(rowOf(c), sc); }

ORV_CAPI int32_t uscript_getScriptExtensions(UChar32 c, UScriptCode* scripts, int32_t capacity,
                                             UErrorCode* errorCode) {
    if (errorCode == nullptr || U_FAILURE(*errorCode)) return 0;
    if (capacity < 0 || (scripts == nullptr && capacity > 0)) {
        *errorCode = U_ERR_ILLEGAL_ARGUMENT;
        return 0;
    }
    // One slot per script code, so the loop cannot overrun it whatever the set holds. Collecting
    // everything first gives the full count even when the caller's capacity is too small.
    UScriptCode codes[USCRIPT_CODE_LIMIT];
    int32_t n = 0;
    // Testing the codes from 0 upwards is what puts the result in increasing order.
    for (int32_t s = 0; s < USCRIPT_CODE_LIMIT; ++s) {
        if (scxContains(rowOf(c), s)) codes[n++] = static_cast<UScriptCode>(s);
    }
    return fill(codes, n, scripts, capacity, errorCode);
}
