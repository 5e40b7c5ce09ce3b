// The locale option and the format factory of the number commands.
#include "number_common.h"

#include "uloc.h"
#include "ures.h"

namespace orvcli {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::UnicodeString;

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// A hyphen decides how the text is read: "en_US" has none and is copied unchecked, while "en-US"
// is parsed as a language tag. On failure id keeps its old value, since it is assigned only after
// the checks.
bool localeFrom(const std::string& text, std::string& id) {
    if (text.find('-') == std::string::npos) {
        id = text;
        return true;
    }
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_OK;
    int32_t parsed = 0;
    int32_t n = uloc_forLanguageTag(text.c_str(), buffer, sizeof buffer, &parsed, &status);
    // The parser can stop early without an error status, so the parsed length must equal the whole
    // text; otherwise a tag with a malformed tail would be accepted for its good beginning. A
    // result that fills the buffer with no room for the terminator is refused too.
    if (U_FAILURE(status) || status == U_WARN_STRING_NOT_TERMINATED || parsed != int32_t(text.size())) return false;
    id.assign(buffer, size_t(n));
    return true;
}

namespace {

// Serves both a pattern given by the caller and the currency pattern looked up by numberFormatFor.
// The caller owns the returned format.
DecimalFormat* fromPattern(const std::string& locale, const UnicodeString& pattern, std::string& problem) {
    UErrorCode status = U_OK;
    DecimalFormatSymbols* symbols = new DecimalFormatSymbols(orv::Locale(locale.c_str()), status);
    if (U_FAILURE(status)) {
        // The constructor reports failure through status, so the object exists even then and has
        // to be freed here.
        delete symbols;
        problem = std::string("no number data for '") + locale + "': " + u_errorName(status);
        return nullptr;
    }
    UParseError error;
    // The format takes over symbols, which is why the failure branch below deletes the format
    // alone; deleting symbols as well would free it twice.
    DecimalFormat* format = new DecimalFormat(pattern, symbols, error, status);
    if (U_FAILURE(status)) {
        delete format;
        // Offset 3 gives three spaces, putting the caret under the fourth character. A negative
        // offset has to become 0 first, because converted to size_t it would ask for an enormous
        // string.
        std::string caret = std::string(size_t(error.offset > 0 ? error.offset : 0), ' ') + "^";
        problem = "pattern error " + std::string(u_errorName(status)) + " at offset " + std::to_string(error.offset) +
                  "\n  " + utf8(pattern) + "\n  " + caret;
        return nullptr;
    }
    return format;
}

}  // namespace

DecimalFormat* numberFormatFor(const std::string& locale, UNumberFormatStyle style, bool usePattern,
                               const UnicodeString& pattern, std::string& problem) {
    // A pattern wins over the style, so the style is not looked at when both are given.
    if (usePattern) return fromPattern(locale, pattern, problem);
    if (style == UNUM_CURRENCY) {
        // The factory does not make currency formats yet: the locale's currency pattern.
        UErrorCode status = U_OK;
        UResourceBundle* bundle = ures_open(nullptr, locale.c_str(), &status);
        int32_t length = 0;
        const UChar* p = ures_getStringByKeyWithFallback(bundle, "NumberElements/latn/patterns/currencyFormat",
                                                         &length, &status);
        UnicodeString currencyPattern;
        // The pattern is copied before the bundle is closed, because p points into data reached
        // through the bundle. The status is tested after the close, so the bundle is released on
        // both paths.
        if (U_SUCCESS(status)) currencyPattern.setTo(p, length);
        ures_close(bundle);
        if (U_FAILURE(status)) {
            problem = "no currency pattern for '" + locale + "'";
            return nullptr;
        }
        return fromPattern(locale, currencyPattern, problem);
    }
    UErrorCode status = U_OK;
    orv::NumberFormat* made = orv::NumberFormat::createInstance(orv::Locale(locale.c_str()), style, status);
    // The factory returns the base type, and callers need the setters of DecimalFormat. If the
    // cast fails although status is good, made is still deleted and U_ERR_UNSUPPORTED stands in
    // for the missing error code.
    DecimalFormat* format = dynamic_cast<DecimalFormat*>(made);
    if (U_FAILURE(status) || format == nullptr) {
        delete made;
        problem = std::string("no number format for '") + locale + "': " +
                  u_errorName(U_FAILURE(status) ? status : U_ERR_UNSUPPORTED);
        return nullptr;
    }
    return format;
}

int openNumberFormat(const char* command, const char* verb, const Args& args,
                     std::unique_ptr<orv::DecimalFormat>& format) {
    // The default stays in place unless the option is given, since localeFrom overwrites it only
    // on success.
    std::string locale = uloc_getDefault();
    if (args.has("locale") && !localeFrom(args.value("locale"), locale)) {
        return reportUsage(command, "bad locale '" + args.value("locale") + "'");
    }

    const std::string style = args.value("style", "decimal");
    UNumberFormatStyle formatStyle = UNUM_DECIMAL;
    if (style == "decimal") {
        formatStyle = UNUM_DECIMAL;
    } else if (style == "percent") {
        formatStyle = UNUM_PERCENT;
    } else if (style == "scientific") {
        formatStyle = UNUM_SCIENTIFIC;
    } else if (style == "currency") {
        formatStyle = UNUM_CURRENCY;
    } else if (style == "spellout" || style == "ordinal" || style == "duration") {
        // These style names are recognised, so they are reported as bad input rather than as a
        // usage error like an unknown name.
        return reportBadInput("style '" + style + "' needs rule-based " + verb + ", which this build lacks");
    } else {
        return reportUsage(command, "unknown style '" + style + "'");
    }

    std::string problem;
    orv::DecimalFormat* made = numberFormatFor(locale, formatStyle, args.has("pattern"),
                                               orv::UnicodeString::fromUTF8(args.value("pattern")), problem);
    if (made == nullptr) return reportBadInput(problem);
    // The unique_ptr takes ownership only here, so it is untouched on the failure returns above.
    format.reset(made);
    return 0;
}

}  // namespace orvcli
