// orv parse-number: reads numbers written in a locale's style (or by a pattern) and prints the
// value in its shortest exact decimal form with the offset where parsing stopped.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cli.h"
#include "number_common.h"
#include "uloc.h"

namespace {

using orv::DecimalFormat;
using orv::Formattable;
using orv::ParsePosition;
using orv::UnicodeString;

// Decimal text in exponent form ("-1.5E+3", "2E-7") written out in full ("-1500", "0.0000002").
std::string plainDecimal(const std::string& text) {
    const size_t e = text.find_first_of("Ee");
    if (e == std::string::npos) return text;
    std::string mantissa = text.substr(0, e);
    const long exponent = std::strtol(text.c_str() + e + 1, nullptr, 10);
    std::string sign;
    if (!mantissa.empty() && (mantissa[0] == '-' || mantissa[0] == '+')) {
        if (mantissa[0] == '-') sign = "-";
        mantissa.erase(0, 1);
    }
    size_t dot = mantissa.find('.');
    std::string digits = mantissa;
    long point = long(mantissa.size());  // digits before the decimal point
    if (dot != std::string::npos) {
        digits.erase(dot, 1);
        point = long(dot);
    }
    point += exponent;
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(size_t(-point), '0') + digits;
    } else if (point >= long(digits.size())) {
        out = digits + std::string(size_t(point - long(digits.size())), '0');
    } else {
        out = digits.substr(0, size_t(point)) + "." + digits.substr(size_t(point));
    }
    return sign + out;
}

// The value as exact decimal text; infinities and NaN by name.
std::string valueText(Formattable& value) {
    UErrorCode status = U_OK;
    const orv::DigitList* exactDigits = value.getDigitList();
    if (value.getType() == Formattable::kDouble && (exactDigits == nullptr || exactDigits->isInfinite())) {
        double d = value.getDouble(status);
        if (std::isnan(d)) return "NaN";
        if (std::isinf(d)) return d > 0 ? "Infinity" : "-Infinity";
    }
    orv::StringPiece text = value.getDecimalNumber(status);
    // Written out in full up to a thousand places; beyond that the exponent form stays.
    std::string exact = U_SUCCESS(status) ? std::string(text.data(), size_t(text.size())) : std::string();
    const size_t e = exact.find_first_of("Ee");
    if (e != std::string::npos && std::labs(std::strtol(exact.c_str() + e + 1, nullptr, 10)) <= 1000) {
        return plainDecimal(exact);
    }
    return exact;
}

// UTF-16 offsets into the text of the item, as the library reports them, are shown as code
// point offsets, which is what a person counts in the UTF-8 line.
int32_t codePointOffset(const UnicodeString& text, int32_t index) {
    return text.countChar32(0, index < 0 ? 0 : (index > text.length() ? text.length() : index));
}

int runParseNumber(const orvcli::Args& args) {
    std::unique_ptr<DecimalFormat> format;
    if (int exit = orvcli::openNumberFormat("parse-number", "parsing", args, format)) return exit;
    format->setLenient(args.has("lenient"));

    bool hadInvalid = false;
    int exit = orvcli::kExitOk;
    for (const std::string& item : orvcli::inputItems(args, 0, hadInvalid)) {
        const UnicodeString text = UnicodeString::fromUTF8(item);
        Formattable value;
        ParsePosition pos(0);
        format->parse(text, value, pos);
        const bool ok = pos.getErrorIndex() < 0;
        const int32_t end = codePointOffset(text, pos.getIndex());
        const int32_t errorIndex = ok ? -1 : codePointOffset(text, pos.getErrorIndex());
        if (args.json()) {
            std::printf("{\"text\":%s,\"value\":%s,\"end\":%d,\"errorIndex\":%d}\n", orvcli::jsonString(item).c_str(),
                        ok ? orvcli::jsonString(valueText(value)).c_str() : "null", end, errorIndex);
        } else if (ok) {
            std::printf("%s\t%d\n", valueText(value).c_str(), end);
        }
        if (!ok) {
            exit = orvcli::reportBadInput("'" + item + "': no number (parsing failed at offset " +
                                          std::to_string(errorIndex) + ")");
        }
    }
    return hadInvalid ? orvcli::kExitBadInput : exit;
}

ORV_CLI_COMMAND({"parse-number", "parse numbers written in a locale's style", "parse-number [OPTIONS] TEXT..",
                 {{"locale", 'l', "LOCALE", "locale ID or BCP 47 tag (default: the default locale)"},
                  {"style", 0, "STYLE", "decimal, percent, scientific or currency (default decimal)"},
                  {"pattern", 0, "P", "a decimal pattern instead of the locale's"},
                  {"lenient", 0, nullptr, "lenient parsing: optional affixes, white space, look-alike separators"}},
                 runParseNumber});

}  // namespace
