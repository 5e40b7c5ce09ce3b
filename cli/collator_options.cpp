// The collator options shared by the collation commands.
#include "collator_options.h"

#include <string>
#include <vector>

#include "locid.h"
#include "uchar.h"
#include "ucol_sit.h"
#include "uloc.h"
#include "ustring.h"

namespace orvcli {

namespace {

// openCollator looks these options up by long name, and its --collator conflict check repeats the
// names, so a renamed or added option has to be changed there too.
const std::vector<OptionDef> kCollatorOptions = {
    {"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"},
    {"strength", 's', "LEVEL", "primary, secondary, tertiary, quaternary or identical"},
    {"alternate", 0, "MODE", "non-ignorable or shifted"},
    {"case-first", 0, "MODE", "off, lower or upper"},
    {"case-level", 0, nullptr, "a level for case alone"},
    {"numeric", 0, nullptr, "digits sort by numeric value"},
    {"normalization", 0, nullptr, "normalise the text first, so that canonically equivalent texts sort alike"},
    {"french", 0, nullptr, "secondary differences compared from the end"},
    {"reorder", 0, "CODES", "comma list of scripts and space, punct, symbol, currency, digit, others"},
    {"collator", 0, "DEF", "a short definition string (LDE_KPHONEBOOK_S1) instead of the options above"},
};


// A hyphen anywhere selects the language tag parser; otherwise the text is read as a locale ID. So
// "de-DE" and "de_DE" take different paths, but both leave a locale ID in `id`.
bool readLocale(const std::string& text, std::string& id) {
    if (text.find('-') == std::string::npos) {
        orv::Locale locale = orv::Locale::createFromName(text.c_str());
        if (locale.isBogus()) return false;
        id = locale.getName();
        return true;
    }
    char buffer[ULOC_FULLNAME_CAPACITY];
    int32_t parsed = 0;
    UErrorCode status = U_OK;
    uloc_forLanguageTag(text.c_str(), buffer, sizeof buffer, &parsed, &status);
    // A parsed length short of the whole text means the tag has an unusable tail, which is
    // refused. The not-terminated status is only a warning and passes U_FAILURE, yet the buffer
    // would lack the NUL that the assignment below relies on.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED || parsed != int32_t(text.size())) return false;
    id = buffer;
    return true;
}

// The match is exact and case-sensitive. `out` is written only on success, so callers must not use
// it after false.
bool choice(const std::string& value, const std::vector<std::pair<const char*, UColAttributeValue>>& names,
            UColAttributeValue& out) {
    for (const auto& n : names) {
        if (value == n.first) {
            out = n.second;
            return true;
        }
    }
    return false;
}

bool reorderCode(const std::string& name, int32_t& code) {
    std::string lower;
    // Only ASCII letters are folded, which keeps the result independent of the C locale.
    for (char c : name) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "others" || lower == "zzzz") {
        code = COLL_REORDER_CODE_OTHERS;
        return true;
    }
    if (lower == "default") {
        code = COLL_REORDER_CODE_DEFAULT;
        return true;
    }
    // Reordering groups such as "punct" are tried before scripts; a negative result means no such
    // group.
    int32_t group = ucol_findReorderingEntry(lower.c_str());
    if (group >= 0) {
        code = group;
        return true;
    }
    // Script names go in as typed, because property value lookup ignores case itself. An unknown
    // name yields a negative code and so a false result.
    code = u_getPropertyValueEnum(UCHAR_SCRIPT, name.c_str());
    return code >= 0;
}

}  // namespace

// Returns the collator, or null with exitStatus set and the message already printed. On success
// exitStatus is left alone, so the caller should test the result and not the status.
Coll openCollator(const char* command, const Args& args, int& exitStatus) {
    if (args.has("collator")) {
        // A definition string describes a complete collator, so combining it with a separate
        // option is refused instead of letting one silently win.
        for (const char* other : {"locale", "strength", "alternate", "case-first", "case-level", "numeric",
                                  "normalization", "french", "reorder"})
            if (args.has(other)) {
                exitStatus = reportUsage(command, std::string("--collator and --") + other + " do not go together");
                return nullptr;
            }
        UErrorCode status = U_OK;
        UParseError pe;
        const std::string& definition = args.value("collator");
        Coll coll(ucol_openFromShortString(definition.c_str(), FALSE, &pe, &status));
        if (U_FAILURE(status)) {
            exitStatus = reportUsage(command, "bad collator definition: " + std::string(u_errorName(status)) +
                                                  " at offset " + std::to_string(pe.offset) + "\n  " + definition +
                                                  "\n  " + std::string(size_t(pe.offset), ' ') + "^");
            return nullptr;
        }
        return coll;
    }
    std::string id;
    if (args.has("locale")) {
        if (!readLocale(args.value("locale"), id)) {
            exitStatus = reportUsage(command, "'" + args.value("locale") + "' is no locale ID or language tag");
            return nullptr;
        }
    } else {
        id = orv::Locale::getDefault().getName();
    }
    struct Setting {
        UColAttribute attr;
        UColAttributeValue value;
    };
    // Settings are gathered before a collator exists, so a mistyped value is reported without
    // opening one; they are applied in this order further down.
    std::vector<Setting> settings;
    UColAttributeValue v;
    if (args.has("strength")) {
        if (!choice(args.value("strength"),
                    {{"primary", COLL_PRIMARY}, {"secondary", COLL_SECONDARY}, {"tertiary", COLL_TERTIARY},
                     {"quaternary", COLL_QUATERNARY}, {"identical", COLL_IDENTICAL}},
                    v)) {
            exitStatus = reportUsage(command, "unknown strength '" + args.value("strength") + "'");
            return nullptr;
        }
        settings.push_back({COLL_STRENGTH, v});
    }
    if (args.has("alternate")) {
        if (!choice(args.value("alternate"), {{"non-ignorable", COLL_NON_IGNORABLE}, {"shifted", COLL_SHIFTED}}, v)) {
            exitStatus = reportUsage(command, "unknown alternate handling '" + args.value("alternate") + "'");
            return nullptr;
        }
        settings.push_back({COLL_ALTERNATE_HANDLING, v});
    }
    if (args.has("case-first")) {
        if (!choice(args.value("case-first"),
                    {{"off", COLL_OFF}, {"lower", COLL_LOWER_FIRST}, {"upper", COLL_UPPER_FIRST}}, v)) {
            exitStatus = reportUsage(command, "unknown case-first value '" + args.value("case-first") + "'");
            return nullptr;
        }
        settings.push_back({COLL_CASE_FIRST, v});
    }
    // The flags can only switch an attribute on. When one is absent the attribute is not set at
    // all, and the locale's own choice stands.
    if (args.has("case-level")) settings.push_back({COLL_CASE_LEVEL, COLL_ON});
    if (args.has("numeric")) settings.push_back({COLL_NUMERIC_COLLATION, COLL_ON});
    if (args.has("normalization")) settings.push_back({COLL_NORMALIZATION_MODE, COLL_ON});
    if (args.has("french")) settings.push_back({COLL_FRENCH_SECONDARY, COLL_ON});
    std::vector<int32_t> codes;
    if (args.has("reorder")) {
        const std::string& list = args.value("reorder");
        size_t start = 0;
        // The <= lets an empty last name be seen. "latin,digit" yields names at 0 and 6, then
        // start becomes 12, past the size of 11, and the loop ends. With "latin," start equals the
        // size of 6, and the empty name is rejected, as is an empty list.
        while (start <= list.size()) {
            size_t comma = list.find(',', start);
            if (comma == std::string::npos) comma = list.size();
            const std::string name = list.substr(start, comma - start);
            int32_t code;
            if (name.empty() || !reorderCode(name, code)) {
                exitStatus = reportUsage(command, "unknown reorder code '" + name + "'");
                return nullptr;
            }
            codes.push_back(code);
            start = comma + 1;
        }
    }
    UErrorCode status = U_OK;
    Coll coll(ucol_open(id.c_str(), &status));
    // Falling back to a parent or root locale is only a warning and does not count as failure. A
    // real failure here exits as bad input, whereas wrong option values exit as usage errors.
    if (U_FAILURE(status)) {
        exitStatus = reportBadInput("no collator for " + id + ": " + u_errorName(status));
        return nullptr;
    }
    // One status runs through these calls. The library functions do nothing once it holds a
    // failure, so the first error survives to the single check below.
    for (const Setting& s : settings) ucol_setAttribute(coll.get(), s.attr, s.value, &status);
    // Called only when codes were given, so without --reorder the locale's own script order is
    // kept.
    if (!codes.empty()) ucol_setReorderCodes(coll.get(), codes.data(), int32_t(codes.size()), &status);
    if (U_FAILURE(status)) {
        exitStatus = reportUsage(command, std::string("the options do not fit together: ") + u_errorName(status));
        return nullptr;
    }
    return coll;
}

// The shared options come first. The parser takes the first match, so an option in `own` with the
// same long or short name would be hidden by the shared one.
std::vector<OptionDef> withCollatorOptions(std::vector<OptionDef> own) {
    std::vector<OptionDef> all = kCollatorOptions;
    all.insert(all.end(), own.begin(), own.end());
    return all;
}

// length is a byte count of zero or more, not -1 for a terminated string. Returns false when
// ill-formed input was replaced with U+FFFD; `out` then still holds the converted text.
bool toUTF16(const char* s, int32_t length, std::u16string& out) {
    out.resize(size_t(length));
    bool ascii = true;
    for (int32_t i = 0; i < length; ++i) {
        unsigned char c = (unsigned char)s[i];
        if (c >= 0x80) {
            // The units copied so far are abandoned, and the full converter starts again from the
            // first byte.
            ascii = false;
            break;
        }
        out[size_t(i)] = char16_t(c);
    }
    if (ascii) return true;
    int32_t n = 0, subs = 0;
    UErrorCode status = U_OK;
    // UTF-8 never needs more UTF-16 units than it has bytes: two or three bytes give one unit,
    // four give two. The extra unit holds the terminator, which the resize to n removes. For the
    // two bytes of "é" the buffer is 3 units and n is 1.
    out.resize(size_t(length) + 1);
    u_strFromUTF8WithSub((UChar*)&out[0], length + 1, &n, s, length, 0xFFFD, &subs, &status);
    out.resize(U_SUCCESS(status) ? size_t(n) : 0);
    return subs == 0;
}

}  // namespace orvcli
