// orv number: formats decimal strings, exactly as written, with a locale's decimal, percent,
// scientific or currency format (or a pattern of the caller's) and the digit options.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <memory>

#include "cli.h"
#include "decimfmt.h"
#include "number_common.h"
#include "uloc.h"

namespace {

using orv::DecimalFormat;
using orv::UnicodeString;

// Accepts plain digits only, so "+5", "-1" and " 5" all fail. The limit of nine characters keeps
// the largest value at 999999999, which fits int32_t, so atoi cannot overflow. The value is stored
// before it is compared with low: "0" with low 1 leaves 0 in value and returns false, so callers
// must test the result first.
bool number(const std::string& text, int32_t& value, int32_t low) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::atoi(text.c_str());
    return value >= low;
}

// The position of a name is the number cast to ERoundingMode in runNumber, so the order must stay
// that of the enum, and the loop there must cover the same eight entries.
const char* const kRoundingModes[] = {"ceiling", "floor", "down", "up", "half-even", "half-down", "half-up",
                                      "unnecessary"};

// Builds one format from the locale, style and pattern options, then lets the other options change
// it in the fixed order below, whatever their order on the command line. A bad option returns
// before the first number is formatted, so a usage error comes without partial results.
int runNumber(const orvcli::Args& args) {
    std::unique_ptr<DecimalFormat> owner;
    if (int exit = orvcli::openNumberFormat("number", "formatting", args, owner)) return exit;
    DecimalFormat& format = *owner;
    UErrorCode status = U_OK;

    if (args.has("currency")) {
        const std::string& code = args.value("currency");
        // Only the length is tested, so "EURO" is a usage error while three characters go on as
        // typed. The fourth element of iso is the terminator.
        if (code.size() != 3) return orvcli::reportUsage("number", "bad currency code '" + code + "'");
        UChar iso[4] = {UChar(code[0]), UChar(code[1]), UChar(code[2]), 0};
        format.setCurrency(iso, status);
    }
    int32_t n = 0;
    if (args.has("min-integer")) {
        if (!number(args.value("min-integer"), n, 0)) return orvcli::reportUsage("number", "bad --min-integer");
        format.setMinimumIntegerDigits(n);
    }
    if (args.has("min-fraction")) {
        if (!number(args.value("min-fraction"), n, 0)) return orvcli::reportUsage("number", "bad --min-fraction");
        format.setMinimumFractionDigits(n);
    }
    if (args.has("max-fraction")) {
        if (!number(args.value("max-fraction"), n, 0)) return orvcli::reportUsage("number", "bad --max-fraction");
        format.setMaximumFractionDigits(n);
    }
    if (args.has("significant")) {
        const std::string& v = args.value("significant");
        size_t comma = v.find(',');
        int32_t min = 0, max = 0;
        // For "2,4" the comma is at 1, giving min 2 and max 4. "3" has no comma, "0,3" falls below
        // the lower limit of 1, "4,2" is out of order, and "1,2,3" fails because the text after
        // the first comma still holds one.
        if (comma == std::string::npos || !number(v.substr(0, comma), min, 1) || !number(v.substr(comma + 1), max, 1) ||
            min > max) {
            return orvcli::reportUsage("number", "bad --significant '" + v + "' (MIN,MAX)");
        }
        format.setSignificantDigitsUsed(TRUE);
        format.setMaximumSignificantDigits(max);
        format.setMinimumSignificantDigits(min);
    }
    if (args.has("rounding")) {
        const std::string& mode = args.value("rounding");
        int32_t m = -1;
        // "half-even" leaves m at 4; a name that is not in the table leaves it at -1.
        for (int32_t i = 0; i < 8; ++i) {
            if (mode == kRoundingModes[i]) m = i;
        }
        if (m < 0) return orvcli::reportUsage("number", "unknown rounding mode '" + mode + "'");
        format.setRoundingMode(DecimalFormat::ERoundingMode(m));
    }
    if (args.has("no-grouping")) format.setGroupingUsed(FALSE);

    bool hadInvalid = false;
    int exit = orvcli::kExitOk;
    for (const std::string& item : orvcli::inputItems(args, 0, hadInvalid)) {
        UnicodeString out;
        // Each item starts with a fresh status, so a number that fails is reported and skipped
        // without affecting the ones after it.
        UErrorCode s = U_OK;
        format.format(orv::StringPiece(item.data(), int32_t(item.size())), out, nullptr, s);
        if (U_FAILURE(s)) {
            exit = orvcli::reportBadInput("'" + item + "': " + (s == U_ERR_DECIMAL_NUMBER_SYNTAX
                                                                     ? std::string("not a decimal number")
                                                                     : std::string(u_errorName(s))));
            continue;
        }
        if (args.json()) {
            std::printf("{\"number\":%s,\"result\":%s}\n", orvcli::jsonString(item).c_str(),
                        orvcli::jsonString(orvcli::utf8(out)).c_str());
        } else {
            std::printf("%s\n", orvcli::utf8(out).c_str());
        }
    }
    // Invalid input noted by inputItems decides the exit status even when each number was
    // formatted.
    return hadInvalid ? orvcli::kExitBadInput : exit;
}

// The long names must match the strings that runNumber and openNumberFormat pass to has() and
// value().
ORV_CLI_COMMAND({"number", "format numbers (decimal strings, used exactly)", "number [OPTIONS] NUMBER..",
                 {{"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"},
                  {"style", 0, "STYLE", "decimal, percent, scientific or currency (default decimal)"},
                  {"currency", 0, "CODE", "ISO 4217 currency code"},
                  {"pattern", 0, "P", "a decimal pattern instead of the locale's"},
                  {"min-integer", 0, "N", "minimum integer digits"},
                  {"min-fraction", 0, "N", "minimum fraction digits"},
                  {"max-fraction", 0, "N", "maximum fraction digits"},
                  {"significant", 0, "MIN,MAX", "significant digits"},
                  {"rounding", 0, "MODE",
                   "ceiling, floor, down, up, half-even, half-down, half-up or unnecessary"},
                  {"no-grouping", 0, nullptr, "no grouping separators"}},
                 runNumber});

}  // namespace
