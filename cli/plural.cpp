// orv plural [-l LOCALE] [--ordinal] NUMBER..: the plural category of each number. A number is
// read as written, so its visible fraction digits count ("1.0" is "other" in English, "1" is
// "one"); "1.2c6" is CLDR's compact notation (1200000 with exponent 6).
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "cli.h"
#include "locid.h"
#include "plurrule.h"
#include "uloc.h"

namespace {

std::string utf8(const orv::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// A locale ID, or a BCP 47 tag when the text has a hyphen; false for a malformed tag.
bool readLocale(const std::string& text, orv::Locale& locale) {
    // An underscore form such as "pt_BR" goes straight to the locale constructor; "pt-BR" is first
    // converted to an ID. Either way a bogus locale counts as failure.
    if (text.find('-') == std::string::npos) {
        locale = orv::Locale::createFromName(text.c_str());
        return !locale.isBogus();
    }
    char id[ULOC_FULLNAME_CAPACITY];
    int32_t parsed = 0;
    UErrorCode status = U_OK;
    uloc_forLanguageTag(text.c_str(), id, sizeof id, &parsed, &status);
    // The conversion must have used the whole text, or a tag with a malformed tail would pass for
    // its valid start. The termination check matters because id is read as a C string just below.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED || parsed != int32_t(text.size())) return false;
    locale = orv::Locale::createFromName(id);
    return !locale.isBogus();
}

// Strips spaces and tabs only. For " 1.0" followed by a tab, first is 1 and the last kept index is
// 3, so three characters remain. Blank text gives an empty string; without the early return, npos
// would go into the arithmetic.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Loads the rules once for the locale and type, then classifies the items one by one. A number
// that cannot be read sets the exit status but does not stop the rest.
int runPlural(const orvcli::Args& args) {
    orv::Locale locale = orv::Locale::getDefault();
    if (args.has("locale") && !readLocale(args.value("locale"), locale)) {
        return orvcli::reportUsage("plural", "'" + args.value("locale") + "' is no locale ID or language tag");
    }
    const UPluralType type = args.has("ordinal") ? UPLURAL_TYPE_ORDINAL : UPLURAL_TYPE_CARDINAL;
    UErrorCode status = U_OK;
    std::unique_ptr<orv::PluralRules> rules(orv::PluralRules::forLocale(locale, type, status));
    if (U_FAILURE(status)) {
        return orvcli::reportBadInput(std::string("no plural rules: ") + u_errorName(status));
    }
    bool hadInvalid = false;
    const std::vector<std::string> items = orvcli::inputItems(args, 0, hadInvalid);
    int exitStatus = hadInvalid ? orvcli::kExitBadInput : orvcli::kExitOk;
    // Chooses the word in error messages: items are counted as arguments when there are positional
    // ones, and as lines otherwise. The count shown starts at 1.
    const bool fromArguments = !args.positional().empty();
    for (size_t k = 0; k < items.size(); ++k) {
        const std::string number = trimmed(items[k]);
        UErrorCode parseStatus = U_OK;
        // The operands are built from the text itself, not from a converted double, which would
        // lose the trailing zero of "1.0".
        const orv::PluralOperands operands(number.c_str(), int32_t(number.size()), parseStatus);
        if (U_FAILURE(parseStatus)) {
            orvcli::reportBadInput(std::string(fromArguments ? "argument " : "line ") + std::to_string(k + 1) + ": " +
                                   orvcli::jsonString(number) + " is not a decimal number");
            exitStatus = orvcli::kExitBadInput;
            continue;
        }
        const std::string category = utf8(rules->select(operands));
        if (args.json()) {
            std::printf("{\"number\":%s,\"category\":%s}\n", orvcli::jsonString(number).c_str(),
                        orvcli::jsonString(category).c_str());
        } else {
            std::printf("%s\n", category.c_str());
        }
    }
    return exitStatus;
}

}  // namespace

// The option names must match the strings runPlural looks up. NUMBER is optional here because
// items can also arrive as input lines.
ORV_CLI_COMMAND({"plural",
                 "plural category of numbers",
                 "plural [-l LOCALE] [--ordinal] [NUMBER..]",
                 {{"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"},
                  {"ordinal", 0, nullptr, "ordinal categories (1st, 2nd, 3rd) instead of cardinal ones"}},
                 runPlural});
