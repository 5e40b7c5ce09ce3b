// Language tags: one left-to-right pass over the subtags with a small state machine that
// records how far the tag is well-formed, then the conversion of what it read. Going the other
// way, each part of a locale ID is checked against the tag syntax and written or dropped.
#include "langtag.h"

#include <string.h>

#include "lockeytype.h"

ORV_NAMESPACE_BEGIN

namespace {

// A view into text owned by someone else, with no terminator at its end. A null s marks a part
// that was not found, which the code below tests for.
struct Span {
    const char* s;
    int32_t length;
};

// An empty span passes this check and the two after it, so the shape rules below also test the
// length to keep empty subtags out.
bool allAlpha(Span t) {
    for (int32_t i = 0; i < t.length; ++i) {
        if (!locIsAlpha(t.s[i])) return false;
    }
    return true;
}
bool allAlnum(Span t) {
    for (int32_t i = 0; i < t.length; ++i) {
        if (!locIsAlnum(t.s[i])) return false;
    }
    return true;
}
bool allDigit(Span t) {
    for (int32_t i = 0; i < t.length; ++i) {
        if (!locIsDigit(t.s[i])) return false;
    }
    return true;
}
bool isLanguage(Span t) { return t.length >= 2 && t.length <= 8 && allAlpha(t); }
bool isExtlang(Span t) { return t.length == 3 && allAlpha(t); }
bool isScript(Span t) { return t.length == 4 && allAlpha(t); }
bool isRegion(Span t) { return (t.length == 2 && allAlpha(t)) || (t.length == 3 && allDigit(t)); }
// A four-character variant must begin with a digit: "1996" is a variant, while "Latn" has the
// shape of a script only.
bool isVariant(Span t) {
    return allAlnum(t) && ((t.length >= 5 && t.length <= 8) || (t.length == 4 && locIsDigit(t.s[0])));
}
bool isSingleton(Span t) { return t.length == 1 && locIsAlnum(t.s[0]); }
bool isExtensionSubtag(Span t) { return t.length >= 2 && t.length <= 8 && allAlnum(t); }
bool isPrivateSubtag(Span t) { return t.length >= 1 && t.length <= 8 && allAlnum(t); }
bool isUAttribute(Span t) { return t.length >= 3 && t.length <= 8 && allAlnum(t); }
// Keys have exactly two characters, while attributes and types have at least three, so length
// alone separates a key from its neighbours in a -u- extension.
bool isUKey(Span t) { return t.length == 2 && locIsAlnum(t.s[0]) && locIsAlpha(t.s[1]); }
bool isUType(Span t) { return t.length >= 3 && t.length <= 8 && allAlnum(t); }

bool equalsSpan(Span a, Span b) {
    if (a.length != b.length) return false;
    for (int32_t i = 0; i < a.length; ++i) {
        if (locAsciiLower(a.s[i]) != locAsciiLower(b.s[i])) return false;
    }
    return true;
}

// Compares without regard to case. The lengths are compared first, so a mere prefix does not
// match.
bool equalsText(Span a, const char* lower) {
    return int32_t(strlen(lower)) == a.length && equalsSpan(a, Span{lower, a.length});
}

// Grandfathered tags (irregular and regular) and their preferred values; the regular ones
// whose preferred value is a plain language follow CLDR's language aliases.
struct Grandfathered {
    // Matched against the whole tag, ignoring case, before any ordinary parsing.
    const char* tag;
    // Itself an ordinary tag, which toLocaleID parses in a second call. No preferred value appears
    // in the tag column, so that call goes no deeper.
    const char* preferred;
};
const Grandfathered kGrandfathered[] = {
    {"art-lojban", "jbo"},       {"cel-gaulish", "xtg"},      {"en-gb-oed", "en-GB-oxendict"},
    {"i-ami", "ami"},            {"i-bnn", "bnn"},            {"i-default", "en-x-i-default"},
    {"i-enochian", "und-x-i-enochian"}, {"i-hak", "hak"},     {"i-klingon", "tlh"},
    {"i-lux", "lb"},             {"i-mingo", "see-x-i-mingo"}, {"i-navajo", "nv"},
    {"i-pwn", "pwn"},            {"i-tao", "tao"},            {"i-tay", "tay"},
    {"i-tsu", "tsu"},            {"no-bok", "nb"},            {"no-nyn", "nn"},
    {"sgn-be-fr", "sfb"},        {"sgn-be-nl", "vgt"},        {"sgn-ch-de", "sgg"},
    {"zh-guoyu", "zh"},          {"zh-hakka", "hak"},         {"zh-min", "nan-x-zh-min"},
    {"zh-min-nan", "nan"},       {"zh-xiang", "hsn"},
};

// The subtags of a tag, one at a time.
class Subtags {
public:
    Subtags(const char* tag, int32_t length) : tag_(tag), length_(length), pos_(0) {}
    // The next subtag; false at the end. An empty subtag (two "-" in a row, a "-" at either
    // end) is returned as one of length 0, which no rule accepts.
    bool next(Span& t, int32_t& start) {
        // pos_ equal to length_ is not yet the end, because one empty subtag is still due there.
        // For "en-" the first call leaves pos_ at 3, the second returns an empty subtag, and only
        // then is pos_ past the length.
        if (pos_ > length_) return false;
        start = pos_;
        int32_t end = pos_;
        while (end < length_ && tag_[end] != '-') ++end;
        t = Span{tag_ + start, end - start};
        // Steps over the "-", or one past the length after the last subtag, which is what atEnd()
        // looks for.
        pos_ = end + 1;
        return true;
    }
    bool atEnd() const { return pos_ > length_; }

private:
    const char* tag_;
    int32_t length_;
    int32_t pos_;
};

// What the parse collected: spans into the tag.
struct ParsedTag {
    Span language{nullptr, 0}, extlang{nullptr, 0}, script{nullptr, 0}, region{nullptr, 0};
    // Kept in tag order. parseTag stops at a seventeenth variant and does not drop it silently.
    Span variants[16];
    int32_t variantCount = 0;
    // Extensions and private use: singleton and the span of its subtags ("ca-buddhist").
    struct Extension {
        char singleton;
        // Starts after the singleton and its "-", and keeps the inner hyphens.
        Span body;
    } extensions[36];
    int32_t extensionCount = 0;
};

void appendLower(LocaleBuffer& out, Span t, UErrorCode& status) {
    for (int32_t i = 0; i < t.length; ++i) out.append(locAsciiLower(t.s[i]), status);
}
void appendUpper(LocaleBuffer& out, Span t, UErrorCode& status) {
    for (int32_t i = 0; i < t.length; ++i) out.append(locAsciiUpper(t.s[i]), status);
}

// Parses the tag; returns the length of the well-formed prefix (== length when all is).
int32_t parseTag(const char* tag, int32_t length, ParsedTag& p) {
    Subtags subtags(tag, length);
    Span t;
    int32_t start = 0, parsed = 0;
    if (!subtags.next(t, start)) return 0;
    // The state names the earliest part that may still come. Each step advances the state before
    // testing the subtag, so one that does not fit falls through to the next rule in the same
    // turn: in "en-US", "US" is tried as extlang, then script, then region.
    enum { EXTLANG, SCRIPT, REGION, VARIANT, EXTENSION } state = EXTLANG;
    bool pending = false;  // a subtag read but not yet used
    if (equalsText(t, "x")) {
        pending = true;  // a private use tag: no language
        state = EXTENSION;
    } else if (isLanguage(t)) {
        p.language = t;
        parsed = start + t.length;
    } else {
        return 0;
    }
    // The order of the test matters: a pending subtag must be handled before next() overwrites t.
    while (pending || subtags.next(t, start)) {
        pending = false;
        if (state == EXTLANG) {
            state = SCRIPT;
            // An extlang may follow only a language of two or three letters, and just one is
            // taken, since the state has already moved on to SCRIPT.
            if (p.language.length <= 3 && isExtlang(t)) {
                p.extlang = t;
                parsed = start + t.length;
                continue;
            }
        }
        if (state == SCRIPT) {
            state = REGION;
            if (isScript(t)) {
                p.script = t;
                parsed = start + t.length;
                continue;
            }
        }
        if (state == REGION) {
            state = VARIANT;
            if (isRegion(t)) {
                p.region = t;
                parsed = start + t.length;
                continue;
            }
        }
        if (state == VARIANT) {
            if (isVariant(t)) {
                for (int32_t i = 0; i < p.variantCount; ++i) {
                    // A repeated variant ends the well-formed part just before the repeat,
                    // whatever its case.
                    if (equalsSpan(p.variants[i], t)) return parsed;
                }
                if (p.variantCount == int32_t(sizeof p.variants / sizeof p.variants[0])) return parsed;
                p.variants[p.variantCount++] = t;
                parsed = start + t.length;
                continue;
            }
            state = EXTENSION;
        }
        // An extension or the private use part, each a singleton followed by its subtags.
        if (!isSingleton(t)) return parsed;
        const char singleton = locAsciiLower(t.s[0]);
        // Each singleton may occur once, compared in lower case: "en-a-bbb-A-ccc" is well-formed
        // for its first 8 characters. Refusing repeats also keeps extensions[] within bounds, as
        // there are only 36 different letters and digits.
        for (int32_t i = 0; i < p.extensionCount; ++i) {
            if (p.extensions[i].singleton == singleton) return parsed;
        }
        // The body begins after the singleton and its hyphen. When the singleton ends the tag,
        // start + 2 would lie past the end, so length is used; the loop then reads nothing and
        // count stays 0.
        const int32_t bodyStart = subtags.atEnd() ? length : start + 2;
        int32_t bodyEnd = bodyStart, count = 0;
        enum { ATTRIBUTE, KEY, TYPE } u = ATTRIBUTE;
        while (subtags.next(t, start)) {
            bool ok;
            if (singleton == 'x') {
                ok = isPrivateSubtag(t);
            } else if (singleton == 'u') {
                // Attributes may stand only before the first key. Once a key has been seen, a
                // subtag of three to eight characters is part of that key's type, and a type may
                // have several subtags, as in "ca-islamic-civil".
                if (u == ATTRIBUTE && isUAttribute(t)) {
                    ok = true;
                } else if (isUKey(t)) {
                    u = TYPE;
                    ok = true;
                } else {
                    ok = u == TYPE && isUType(t);
                }
            } else {
                ok = isExtensionSubtag(t);
            }
            if (!ok) {
                // The subtag that did not fit may be the next singleton, so it is handed back to
                // the outer loop.
                pending = true;
                break;
            }
            ++count;
            // In "en-u-ca-buddhist" the body starts at 5 and bodyEnd goes from 7 to 16, which
            // gives the span "ca-buddhist".
            bodyEnd = start + t.length;
        }
        if (count == 0) return parsed;  // a singleton needs at least one subtag
        p.extensions[p.extensionCount++] = ParsedTag::Extension{singleton, Span{tag + bodyStart, bodyEnd - bodyStart}};
        parsed = bodyEnd;
        if (singleton == 'x') {
            // Private use runs to the end; anything after it that does not fit is an error.
            return pending ? parsed : length;
        }
        // Without a pending subtag the inner loop has read the tag to its end.
        if (!pending) break;
    }
    return subtags.atEnd() && !pending ? length : parsed;
}

// The keyword from the -u- extension's keys and types, and its attributes.
void convertUnicodeExtension(Span body, LocaleID& id, UErrorCode& status) {
    Subtags subtags(body.s, body.length);
    Span t;
    int32_t start;
    LocaleBuffer attributes;
    Span key{nullptr, 0};
    int32_t typeStart = -1, typeEnd = -1;
    // Stores the key collected so far. It runs when the next key appears and once more after the
    // loop for the last key; before the first key it does nothing.
    auto flush = [&]() {
        if (key.s == nullptr || U_FAILURE(status)) return;
        LocaleBuffer k, type;
        appendLower(k, key, status);
        if (typeStart >= 0) {
            appendLower(type, Span{body.s + typeStart, typeEnd - typeStart}, status);
        } else {
            // A key without a type means "true"; fromLocaleID leaves that type out again when it
            // writes the tag.
            type.append("true", status);
        }
        if (U_FAILURE(status)) return;
        if (strcmp(k.data(), "va") == 0 && strcmp(type.data(), "posix") == 0) {
            // The POSIX variant travels as -u-va-posix.
            if (!id.hasVariant("POSIX", 5)) {
                if (!id.variants.isEmpty()) id.variants.append('_', status);
                id.variants.append("POSIX", status);
            }
            return;
        }
        const char* legacy = KeyTypeData::legacyKey(k.data(), k.length(), status);
        const char* value = KeyTypeData::legacyType(k.data(), k.length(), type.data(), type.length(), status);
        if (U_FAILURE(status)) return;
        // The first of two equal keys wins.
        if (id.findKeyword(legacy != nullptr ? legacy : k.data(), nullptr) != nullptr) return;
        id.setKeyword(legacy != nullptr ? legacy : k.data(), value != nullptr ? value : type.data(), status);
    };
    while (subtags.next(t, start)) {
        if (isUKey(t)) {
            flush();
            key = t;
            typeStart = typeEnd = -1;
        } else if (key.s == nullptr) {
            if (!attributes.isEmpty()) attributes.append('-', status);
            appendLower(attributes, t, status);
        } else {
            // The type is kept as one span from its first subtag to its last, hyphens included: in
            // "ca-islamic-civil" it runs from 3 to 16.
            if (typeStart < 0) typeStart = start;
            typeEnd = start + t.length;
        }
    }
    flush();
    // All attributes share a single keyword, joined by "-", and fromLocaleID reads them back under
    // the same name.
    if (!attributes.isEmpty()) id.setKeyword("attribute", attributes.data(), status);
}

}  // namespace

// A negative length means that the tag ends at its NUL. A tag that is not well-formed throughout
// fails with nothing appended to out, but parsedLength still tells how far it was good: 5 for
// "en-US-".
UBool LanguageTag::toLocaleID(const char* tag, int32_t length, LocaleBuffer& out, int32_t* parsedLength,
                              UErrorCode& status) {
    if (parsedLength != nullptr) *parsedLength = 0;
    if (U_FAILURE(status)) return false;
    if (tag == nullptr) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }
    if (length < 0) length = int32_t(strlen(tag));
    // A NUL inside the given length ends the tag there, and the later checks and parsedLength
    // refer to the shortened tag.
    const void* nul = memchr(tag, 0, size_t(length));
    if (nul != nullptr) length = int32_t(static_cast<const char*>(nul) - tag);

    for (const Grandfathered& g : kGrandfathered) {
        if (equalsText(Span{tag, length}, g.tag)) {
            // The inner call gets no parsedLength, since it would report the length of the
            // preferred value: 3 for "tlh", where the caller passed the 9 characters of
            // "i-klingon".
            const UBool ok = toLocaleID(g.preferred, -1, out, nullptr, status);
            if (parsedLength != nullptr) *parsedLength = length;
            return ok;
        }
    }

    ParsedTag p;
    const int32_t parsed = parseTag(tag, length, p);
    if (parsedLength != nullptr) *parsedLength = parsed;
    if (parsed != length) {
        status = U_ERR_ILLEGAL_ARGUMENT;
        return false;
    }

    LocaleID id;
    // An extlang is the language itself ("zh-yue" is "yue"); "und" is no language.
    const Span language = p.extlang.s != nullptr ? p.extlang : p.language;
    if (!equalsText(language, "und")) {
        for (int32_t i = 0; i < language.length; ++i) id.language[i] = locAsciiLower(language.s[i]);
        id.language[language.length] = 0;
    }
    if (p.script.s != nullptr) {
        // isScript has guaranteed four letters, so the fixed indexes hold; "LATN" becomes "Latn".
        id.script[0] = locAsciiUpper(p.script.s[0]);
        for (int32_t i = 1; i < 4; ++i) id.script[i] = locAsciiLower(p.script.s[i]);
        id.script[4] = 0;
    }
    for (int32_t i = 0; i < p.region.length; ++i) id.country[i] = locAsciiUpper(p.region.s[i]);
    id.country[p.region.length] = 0;
    // Variants go in before the extensions, so a POSIX variant from -u-va-posix is appended after
    // those written in the tag.
    for (int32_t i = 0; i < p.variantCount; ++i) {
        if (i > 0) id.variants.append('_', status);
        appendUpper(id.variants, p.variants[i], status);
    }
    for (int32_t i = 0; i < p.extensionCount && U_SUCCESS(status); ++i) {
        const ParsedTag::Extension& e = p.extensions[i];
        if (e.singleton == 'u') {
            convertUnicodeExtension(e.body, id, status);
        } else {
            // Other extensions, private use included, become keywords named by their single
            // character. fromLocaleID recognises them by that key length.
            const char key[2] = {e.singleton, 0};
            LocaleBuffer value;
            appendLower(value, e.body, status);
            id.setKeyword(key, value.data(), status);
        }
    }
    id.appendName(out, status);
    return U_SUCCESS(status);
}

namespace {

// Checks one part of a locale ID for a tag: keeps it, or drops it (and fails when strict).
bool admit(bool fits, UBool strict, UErrorCode& status) {
    if (!fits && strict && U_SUCCESS(status)) status = U_ERR_ILLEGAL_ARGUMENT;
    return fits;
}

// Splits a keyword value into subtags at "-" (and "_") and checks each.
bool valueSubtagsFit(const char* v, int32_t length, int32_t minLength, int32_t maxLength) {
    if (length == 0) return false;
    int32_t start = 0;
    // The loop runs one step past the last character so that the final subtag is measured as well.
    // Two separators in a row, or one at either end, give a length of 0 and fail the minimum.
    for (int32_t i = 0; i <= length; ++i) {
        if (i == length || v[i] == '-' || v[i] == '_') {
            const int32_t n = i - start;
            if (n < minLength || n > maxLength) return false;
            start = i + 1;
        } else if (!locIsAlnum(v[i])) {
            return false;
        }
    }
    return true;
}

void appendLowerSubtags(LocaleBuffer& out, const char* v, int32_t length, UErrorCode& status) {
    for (int32_t i = 0; i < length; ++i) out.append(v[i] == '_' ? '-' : locAsciiLower(v[i]), status);
}

// Only points at its key and type, so sorting swaps small records and leaves the buffers in place.
struct UKeyword {
    const char* key;   // -u- key (data or the ID)
    int32_t keyLength;
    LocaleBuffer* type;
};

}  // namespace

// Parts that do not fit the syntax are dropped, or set an error when strict. The language, region
// and variants are written before the keywords are read, so out may already hold the start of a
// tag when the call returns false.
UBool LanguageTag::fromLocaleID(const LocaleID& id, UBool strict, LocaleBuffer& out, UErrorCode& status) {
    if (U_FAILURE(status)) return false;
    const Span language{id.language, int32_t(strlen(id.language))};
    // The order of the tests lets an empty language and "root" become "und" without counting as
    // errors in strict mode.
    if (language.length == 0 || equalsText(language, "root") ||
        !admit(isLanguage(language), strict, status)) {
        out.append("und", status);
    } else {
        out.append(id.language, status);
    }
    if (id.script[0] != 0) out.append('-', status).append(id.script, status);
    if (id.country[0] != 0 && admit(isRegion(Span{id.country, int32_t(strlen(id.country))}), strict, status)) {
        out.append('-', status).append(id.country, status);
    }
    bool posix = false;
    {
        const char* v = id.variants.data();
        const int32_t total = id.variants.length();
        for (int32_t start = 0; start < total;) {
            int32_t end = start;
            while (end < total && v[end] != '_') ++end;
            const Span variant{v + start, end - start};
            // Must come before the variant check: "posix" has five letters and would pass as an
            // ordinary variant.
            if (equalsText(variant, "posix")) {
                posix = true;
            } else if (admit(isVariant(variant), strict, status)) {
                out.append('-', status);
                appendLower(out, variant, status);
            }
            start = end + 1;
        }
    }

    // Keywords are sorted by their legacy keys; the tag wants extensions by singleton and
    // -u- keys in order. Collect first, then write.
    LocaleBuffer attributes, privateUse, others[36];
    char otherSingletons[36];
    int32_t otherCount = 0;
    // types[i] holds the type for keys[i], which points to it, so a slot must not be reused once
    // its key has been counted.
    LocaleBuffer types[64];
    UKeyword keys[64];
    int32_t keyCount = 0;
    // The variant takes the first slot, so a "va" keyword found later is a duplicate and is
    // ignored.
    if (posix) {
        types[0].append("posix", status);
        keys[keyCount++] = UKeyword{"va", 2, &types[0]};
    }
    const char* s = id.keywords.data();
    const char* end = s + id.keywords.length();
    while (s < end && U_SUCCESS(status)) {
        const char* eq = static_cast<const char*>(memchr(s, '=', size_t(end - s)));
        if (eq == nullptr) break;
        const char* semi = static_cast<const char*>(memchr(eq, ';', size_t(end - eq)));
        if (semi == nullptr) semi = end;
        const char* key = s;
        const int32_t keyLength = int32_t(eq - s);
        const char* value = eq + 1;
        const int32_t valueLength = int32_t(semi - value);
        s = semi + 1;
        if (keyLength == 9 && memcmp(key, "attribute", 9) == 0) {
            if (admit(valueSubtagsFit(value, valueLength, 3, 8), strict, status)) {
                appendLowerSubtags(attributes, value, valueLength, status);
            }
            continue;
        }
        if (keyLength == 1) {
            const char singleton = key[0];
            if (singleton == 'x') {
                if (admit(valueSubtagsFit(value, valueLength, 1, 8), strict, status)) {
                    appendLowerSubtags(privateUse, value, valueLength, status);
                }
            } else if (admit(singleton != 'u' && valueSubtagsFit(value, valueLength, 2, 8) &&
                                 otherCount < int32_t(sizeof otherSingletons),
                             strict, status)) {
                otherSingletons[otherCount] = singleton;
                appendLowerSubtags(others[otherCount++], value, valueLength, status);
            }
            continue;
        }
        const char* bcpKey = KeyTypeData::bcpKey(key, keyLength, status);
        int32_t bcpKeyLength = bcpKey != nullptr ? int32_t(strlen(bcpKey)) : 0;
        // A key without a mapping is used as it stands if it has the shape of a -u- key.
        if (bcpKey == nullptr && isUKey(Span{key, keyLength})) {
            bcpKey = key;
            bcpKeyLength = keyLength;
        }
        // The limit is tested here because types[keyCount] is used below, before the key is
        // counted.
        if (U_FAILURE(status) || !admit(bcpKey != nullptr && keyCount < 64, strict, status)) continue;
        const char* bcpType = KeyTypeData::bcpType(key, keyLength, value, valueLength, status);
        LocaleBuffer& type = types[keyCount];
        // The slot may still hold the type of a duplicate, which was filled in but never counted.
        type.clear();
        if (bcpType != nullptr) {
            type.append(bcpType, status);
        } else if (admit(valueSubtagsFit(value, valueLength, 3, 8) ||
                             KeyTypeData::isSpecialType(key, keyLength, value, valueLength, status),
                         strict, status)) {
            appendLowerSubtags(type, value, valueLength, status);
        } else {
            continue;
        }
        bool duplicate = false;
        for (int32_t i = 0; i < keyCount; ++i) {
            // Different keyword names can lead to the same -u- key; the first one stays. Comparing
            // the lengths first keeps memcmp within both keys.
            duplicate |= keys[i].keyLength == bcpKeyLength && memcmp(keys[i].key, bcpKey, size_t(bcpKeyLength)) == 0;
        }
        if (!duplicate) keys[keyCount++] = UKeyword{bcpKey, bcpKeyLength, &type};
    }
    if (U_FAILURE(status)) return false;

    // Sort the -u- keys and the other extensions (few of each: insertion sort).
    for (int32_t i = 1; i < keyCount; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const UKeyword& a = keys[j - 1];
            const UKeyword& b = keys[j];
            const int32_t n = a.keyLength < b.keyLength ? a.keyLength : b.keyLength;
            const int c = memcmp(a.key, b.key, size_t(n));
            // The pair is already in order. When one key is the beginning of the other, the
            // shorter goes first.
            if (c < 0 || (c == 0 && a.keyLength <= b.keyLength)) break;
            const UKeyword swap = keys[j - 1];
            keys[j - 1] = keys[j];
            keys[j] = swap;
        }
    }
    // Sorts indexes and not the buffers, so otherSingletons and others keep matching positions.
    int32_t order[36];
    for (int32_t i = 0; i < otherCount; ++i) order[i] = i;
    for (int32_t i = 1; i < otherCount; ++i) {
        for (int32_t j = i; j > 0 && otherSingletons[order[j - 1]] > otherSingletons[order[j]]; --j) {
            const int32_t swap = order[j - 1];
            order[j - 1] = order[j];
            order[j] = swap;
        }
    }
    bool uWritten = false;
    // May be called repeatedly but writes the extension once, and nothing at all without
    // attributes or keys. Attributes go first, because after a key they would be read as its type.
    auto writeU = [&]() {
        if (uWritten || (attributes.isEmpty() && keyCount == 0)) return;
        uWritten = true;
        out.append("-u", status);
        if (!attributes.isEmpty()) out.append('-', status).append(attributes.data(), attributes.length(), status);
        for (int32_t i = 0; i < keyCount; ++i) {
            out.append('-', status).append(keys[i].key, keys[i].keyLength, status);
            if (strcmp(keys[i].type->data(), "true") != 0) {
                out.append('-', status).append(keys[i].type->data(), keys[i].type->length(), status);
            }
        }
    };
    for (int32_t i = 0; i < otherCount; ++i) {
        const int32_t k = order[i];
        // The -u- extension goes in just before the first singleton that sorts after it: with "t"
        // and "v" present the order is t, u, v. The call after the loop covers the case where no
        // such singleton exists.
        if (otherSingletons[k] > 'u') writeU();
        out.append('-', status).append(otherSingletons[k], status).append('-', status);
        out.append(others[k].data(), others[k].length(), status);
    }
    writeU();
    // Private use has to come last, since parseTag takes everything after "x" as part of it.
    if (!privateUse.isEmpty()) out.append("-x-", status).append(privateUse.data(), privateUse.length(), status);
    return U_SUCCESS(status);
}

ORV_NAMESPACE_END
