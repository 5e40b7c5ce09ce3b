// Decimal formatting: one table over locales, patterns and settings with the expected text and
// fields, then the paths that the table cannot express (inexact rounding, currency amounts,
// appending, the Formattable and decimal-text entry points).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "curramt.h"
#include "decimfmt.h"

namespace {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::FieldPosition;
using orv::FieldPositionIterator;
using orv::Formattable;
using orv::Locale;
using orv::StringPiece;
using orv::UnicodeString;

// The checks compare UTF-8, so expected texts can be plain narrow literals. toUTF8String appends,
// so the result starts from an empty string.
std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// u"" literals have type char16_t while the currency calls take UChar pointers. The cast needs
// both types to have the same width, and the pointer stays valid because literals live for the
// whole program.
const UChar* U(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

// The caller deletes the returned format. The symbols are built before the format's constructor
// runs, so an error in either one ends up in the same status. The check is an EXPECT because
// ASSERT macros only work in functions that return void, so a bad pattern is reported here and the
// format is still returned.
DecimalFormat* make(const char* locale, const char* pattern) {
    UErrorCode status = U_OK;
    DecimalFormat* f = new DecimalFormat(UnicodeString::fromUTF8(pattern),
                                         new DecimalFormatSymbols(Locale(locale), status), status);
    EXPECT_TRUE(U_SUCCESS(status)) << pattern << ": " << u_errorName(status);
    return f;
}

// Settings applied after the pattern (-1: leave as the pattern made it).
struct Settings {
    // Cast to ERoundingMode in apply(). The table writes the modes as bare numbers, see mode().
    int roundingMode = -1;
    // maxSig is read only when minSig is positive, so the two have to be set together, as sig()
    // does.
    int minSig = -1, maxSig = -1;
    int maxInt = -1;
    int width = -1, padPosition = -1;
    bool expSign = false;
};

// Runs after the pattern has been applied, so each setting given here overrides what the pattern
// chose.
void apply(DecimalFormat& f, const Settings& s) {
    if (s.roundingMode >= 0) f.setRoundingMode(DecimalFormat::ERoundingMode(s.roundingMode));
    // Zero also counts as unset here, unlike the other fields, where 0 is a real value. The
    // minimum is set before the maximum. Each setter can move the other bound, but with minSig <=
    // maxSig the final pair is the one asked for: sig(2, 3) ends as 2 and 3.
    if (s.minSig > 0) {
        f.setSignificantDigitsUsed(TRUE);
        f.setMinimumSignificantDigits(s.minSig);
        f.setMaximumSignificantDigits(s.maxSig);
    }
    // Zero passes this test and is applied as a real limit; only a negative value leaves the
    // pattern's own maximum.
    if (s.maxInt >= 0) f.setMaximumIntegerDigits(s.maxInt);
    if (s.width >= 0) f.setFormatWidth(s.width);
    if (s.padPosition >= 0) f.setPadPosition(DecimalFormat::EPadPosition(s.padPosition));
    if (s.expSign) f.setExponentSignAlwaysShown(TRUE);
}

// Flattens the fields into "field:begin-end " entries in the order in which the iterator yields
// them. Each entry ends with a space, so a single integer digit reads "0:0-1 " and expected
// strings need the trailing space as well. Reading uses the iterator up: a second call would find
// nothing left.
std::string fieldsOf(FieldPositionIterator& it) {
    std::string out;
    FieldPosition fp;
    while (it.next(fp)) {
        out += std::to_string(fp.getField()) + ":" + std::to_string(fp.getBeginIndex()) + "-" +
               std::to_string(fp.getEndIndex()) + " ";
    }
    return out;
}

// What each number does can be read from the rows of the table: 0 rounds up (-1.29 gives -1.2), 1
// down (-1.21 gives -1.3), 2 toward zero, 3 away from zero. Modes 4, 5 and 6 go to the nearest and
// differ on ties: 4 takes the even digit, 5 goes toward zero, 6 away from it. Mode 7 appears with
// a value that needs no rounding.
Settings mode(int m) {
    Settings s;
    s.roundingMode = m;
    return s;
}
// min must be positive, or apply() ignores both values.
Settings sig(int min, int max) {
    Settings s;
    s.minSig = min;
    s.maxSig = max;
    return s;
}
Settings maxInt(int n) {
    Settings s;
    s.maxInt = n;
    return s;
}
// Positions as the "(5)" rows show them: 0 pads before the prefix, "***(5)"; 1 after the prefix,
// "(**5)"; 2 before the suffix, "(5**)"; 3 after the suffix, "(5)**".
Settings pad(int width, int position) {
    Settings s;
    s.width = width;
    s.padPosition = position;
    return s;
}

// Field numbers: 0 integer, 1 fraction, 2 decimal separator, 3 exponent symbol, 4 exponent
// sign, 5 exponent, 6 grouping separator, 7 currency, 8 percent, 9 per mille, 10 sign.
TEST(DecimalFormatting, Table) {
    const double inf = INFINITY;
    // Field ranges are half-open and count UTF-16 units of the output, not bytes of the UTF-8 text
    // beside them. The integer field spans its grouping separators: in "1,234,567.891" it is 0-9,
    // and the separators are listed again at 1-2 and 5-6. The Arabic minus sign takes two units,
    // hence "10:0-2".
    const struct {
        const char* locale;
        // Digits other than 0 in a pattern form a rounding increment. With 0.05, 1.234 is 24.68
        // steps, which rounds to 25 steps or 1.25; with 50, 1234 is also 24.68 steps and gives
        // 1250. In "##0.##E0" the exponent moves in steps of three and three digits are kept, so
        // 12345 becomes 12.3E3.
        const char* pattern;
        // An empty {} keeps the -1 defaults, so apply() changes nothing and the row tests the
        // pattern alone.
        Settings settings;
        double number;
        const char* expected;
        const char* fields;  // null: not checked
    } cases[] = {
        {"en", "#,##0.###", {}, 1234567.891, "1,234,567.891", "0:0-9 6:1-2 6:5-6 2:9-10 1:10-13 "},
        {"en", "#,##0.###", {}, 0.5, "0.5", nullptr},
        {"en", "#,##0", {}, 0.5, "0", nullptr},  // half-even
        {"en", "#,##0", {}, 1.5, "2", nullptr},
        {"en", "#,##0", {}, 2.5, "2", nullptr},
        {"en", "#,##,##0", {}, 123456789, "12,34,56,789", "0:0-12 6:2-3 6:5-6 6:8-9 "},
        {"en", "00.00", {}, 3.14159, "03.14", nullptr},
        {"en", "#", {}, 0, "0", "0:0-1 "},
        {"en", "#,##0.00", {}, 1234.5, "1,234.50", "0:0-5 6:1-2 2:5-6 1:6-8 "},
        // every rounding mode, on both signs
        {"en", "0.0", mode(0), 1.21, "1.3", nullptr},
        {"en", "0.0", mode(0), -1.29, "-1.2", nullptr},
        {"en", "0.0", mode(1), 1.29, "1.2", nullptr},
        {"en", "0.0", mode(1), -1.21, "-1.3", nullptr},
        {"en", "0.0", mode(2), -1.29, "-1.2", nullptr},
        {"en", "0.0", mode(3), 1.21, "1.3", nullptr},
        {"en", "0.0", mode(3), -1.21, "-1.3", nullptr},
        {"en", "0.0", mode(4), 1.25, "1.2", nullptr},
        {"en", "0.0", mode(4), 1.35, "1.4", nullptr},
        {"en", "0.0", mode(5), 1.25, "1.2", nullptr},
        {"en", "0.0", mode(5), 1.251, "1.3", nullptr},
        {"en", "0.0", mode(6), 1.25, "1.3", nullptr},
        {"en", "0.0", mode(6), -1.25, "-1.3", nullptr},
        {"en", "0.00", mode(7), 1.23, "1.23", nullptr},
        // significant digits
        {"en", "0", sig(2, 3), 0.000123456, "0.000123", nullptr},
        {"en", "0", sig(2, 3), 12345, "12300", nullptr},
        {"en", "0", sig(3, 3), 1, "1.00", nullptr},
        {"en", "@@#", {}, 1.5, "1.5", nullptr},
        {"en", "#,##0", sig(1, 2), 123456, "120,000", nullptr},
        {"en", "#", maxInt(2), 1997, "97", nullptr},
        // scientific notation
        {"en", "##0.##E0", {}, 12345, "12.3E3", "0:0-2 2:2-3 1:3-4 3:4-5 5:5-6 "},
        {"en", "##0.##E0", {}, 0.00123, "1.23E-3", "0:0-1 2:1-2 1:2-4 3:4-5 4:5-6 5:6-7 "},
        {"en", "0.###E0", {}, 0, "0E0", nullptr},
        {"en", "00.###E0", {}, 0.00123, "12.3E-4", nullptr},
        {"en", "0.00E+00", {}, -12345, "-1.23E+04", "10:0-1 0:1-2 2:2-3 1:3-5 3:5-6 4:6-7 5:7-9 "},
        {"en", "#E0", {}, 123456789, "1.23456789E8", nullptr},  // precision 0 keeps every digit
        {"en", "@@E0", {}, 123456, "1.2E5", nullptr},
        {"de", "0.00E0", {}, 1234, "1,23E3", nullptr},
        // rounding increment
        {"en", "#,##0.05", {}, 1.234, "1.25", nullptr},
        {"en", "#,##0.05", {}, 1.2, "1.20", nullptr},
        {"en", "#50", {}, 1234, "1250", nullptr},
        // padding at each position
        {"en", "*x####0", {}, 12, "xxx12", "0:3-5 "},
        {"en", "'$'*x####0", {}, 12, "$xxx12", nullptr},
        {"en", "####0*x%", {}, 12, "1200x%", nullptr},
        {"en", "####0%*x", {}, 12, "1200%x", "0:0-4 8:4-5 "},
        {"en", "-0;(0)", pad(6, 0), -5, "***(5)", nullptr},
        {"en", "0;(0)", pad(5, 1), -5, "(**5)", "0:3-4 "},
        {"en", "0;(0)", pad(5, 2), -5, "(5**)", nullptr},
        {"en", "0;(0)", pad(5, 3), -5, "(5)**", nullptr},
        // percent and per mille
        {"en", "0.00%", {}, 0.256, "25.60%", "0:0-2 2:2-3 1:3-5 8:5-6 "},
        {"en", "#\u2030", {}, 0.256, "256\u2030", "0:0-3 9:3-4 "},
        {"fr", "#,##0\u00A0%", {}, 0.5, "50\u00A0%", nullptr},
        // affixes, NaN and infinity
        {"en", "#,##0.00;(#,##0.00)", {}, -3.5, "(3.50)", "0:1-2 2:2-3 1:3-5 "},
        {"en", "#,##0;(#,##0)", {}, -inf, "(\u221E)", "0:1-2 "},
        {"en", "#,##0", {}, inf, "\u221E", nullptr},
        {"en", "#,##0", {}, NAN, "NaN", "0:0-3 "},
        {"en", "'pre'#;'neg'#", {}, NAN, "NaN", nullptr},  // no affixes for NaN
        {"en", "#,##0", {}, -0.0, "-0", "10:0-1 0:1-2 "},
        {"en", "'#'#", {}, 5, "#5", nullptr},
        {"en", "'o''clock' #", {}, 5, "o'clock 5", nullptr},
        // locales
        {"de", "#,##0.00", {}, 1234.5, "1.234,50", nullptr},
        {"fr", "#,##0.00", {}, -1234.5, "-1\u202F234,50", "10:0-1 0:1-6 6:2-3 2:6-7 1:7-9 "},
        {"de_CH", "#,##0.00", {}, 1234.5, "1\u2019234.50", nullptr},
        {"hi", "#,##,##0.###", {}, 12345678.9, "1,23,45,678.9", "0:0-11 6:1-2 6:4-5 6:7-8 2:11-12 1:12-13 "},
        {"ar", "#,##0.###", {}, -1234.5, "\u061C-\u0661\u066C\u0662\u0663\u0664\u066B\u0665",
         "10:0-2 0:2-7 6:3-4 2:7-8 1:8-9 "},
        {"fa", "#,##0.###", {}, 1234.5, "\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5", nullptr},
        {"ja_JP", "\u00A4#,##0", {}, 1234.5, "\uFFE5\u0031,234", nullptr},  // JPY: no fraction digits
        {"en_US", "\u00A4#,##0.00", {}, 1234.5, "$1,234.50", "7:0-1 0:1-6 6:2-3 2:6-7 1:7-9 "},
        {"en_US", "\u00A4\u00A4 #,##0.00", {}, 1234.5, "USD 1,234.50", "7:0-3 0:4-9 6:5-6 2:9-10 1:10-12 "},
        {"en_US", "\u00A4#,##0", {}, -12, "-$12.00", "10:0-1 7:1-2 0:2-4 2:4-5 1:5-7 "},  // currency digits win
        {"de_CH", "\u00A4 #,##0.00;\u00A4-#,##0.00", {}, -1234.567, "CHF-1\u2019234.57", nullptr},
        {"en", "#,##0.###", {}, 1e20, "100,000,000,000,000,000,000", nullptr},
        {"en", "0.###############", {}, 0.1 + 0.2, "0.3", nullptr},  // 15 significant digits
    };
    for (const auto& c : cases) {
        // std::to_string prints six decimals, so a small number such as 0.000123456 shows up in
        // the trace as 0.000123; the locale and pattern identify the row better.
        SCOPED_TRACE(std::string(c.locale) + " " + c.pattern + " " + std::to_string(c.number));
        DecimalFormat* f = make(c.locale, c.pattern);
        apply(*f, c.settings);
        UErrorCode status = U_OK;
        UnicodeString out;
        FieldPositionIterator it;
        // This form appends the text, fills the iterator with the fields and reports through
        // status. It sets the reference result for the second call below.
        f->format(c.number, out, &it, status);
        EXPECT_EQ(status, U_OK) << u_errorName(status);
        EXPECT_EQ(utf8(out), c.expected);
        if (c.fields != nullptr) {
            EXPECT_EQ(fieldsOf(it), c.fields);
        }

        // The FieldPosition form gives the same text and the integer field the iterator gave.
        UnicodeString again;
        FieldPosition pos(DecimalFormat::kIntegerField);
        f->format(c.number, again, pos);
        EXPECT_EQ(again, out);
        // The checks in this loop are EXPECTs, so a failing row still gets here to free its format
        // and the remaining rows still run.
        delete f;
    }
}

// Covers the entry points that must not go through a double: integers, decimal text and a
// Formattable built from text. All share one format, which keeps up to two optional fraction
// digits.
TEST(DecimalFormatting, IntegersAndDecimalText) {
    DecimalFormat* f = make("en", "#,##0.##");
    // INT64_MAX has no exact double, so its last digits come out right only if the integer is
    // formatted as an integer. INT64_MIN has no positive counterpart in int64_t, so simply
    // negating it would overflow.
    const struct {
        int64_t number;
        const char* expected;
    } ints[] = {
        {0, "0"}, {-1, "-1"}, {INT64_MAX, "9,223,372,036,854,775,807"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& c : ints) {
        UnicodeString out;
        FieldPosition pos;
        f->format(c.number, out, pos);
        EXPECT_EQ(utf8(out), c.expected);
    }
    UnicodeString out;
    FieldPosition pos;
    // The cast selects the int32_t overload by name; the loop above went through the int64_t one.
    f->format(int32_t(-123456), out, pos);
    EXPECT_EQ(utf8(out), "-123,456");

    // The first text is a tie at the third decimal: .125 goes to the even digit and gives .12.
    // "-0.005" is also a tie and rounds to zero; the sign stays, and the optional fraction digits
    // drop out, leaving "-0".
    const struct {
        const char* text;
        const char* expected;
        UErrorCode status;
    } texts[] = {
        {"12345678901234567890.125", "12,345,678,901,234,567,890.12", U_OK},  // every digit kept
        {"-0.005", "-0", U_OK},
        {"1E+3", "1,000", U_OK},
        {"Infinity", "\u221E", U_OK},
        {"NaN", "NaN", U_OK},
        {"12x", "", U_ERR_DECIMAL_NUMBER_SYNTAX},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.text);
        UErrorCode status = U_OK;
        UnicodeString text;
        // A null iterator means that no fields are wanted. The output string is new for each row,
        // so the syntax error row also shows that a failed call adds no text.
        f->format(StringPiece(c.text), text, nullptr, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(utf8(text), c.expected);
    }

    // A Formattable carrying a decimal number formats from its digits.
    UErrorCode status = U_OK;
    // Thirty digits fit neither an int64_t nor a double, so the text below can match only if the
    // Formattable kept the digits.
    Formattable big(StringPiece("123456789012345678901234567890"), status);
    UnicodeString text;
    f->format(big, text, pos, status);
    EXPECT_EQ(utf8(text), "123,456,789,012,345,678,901,234,567,890");
    Formattable notNumber(UnicodeString(u"x"));
    // A Formattable holding a string cannot be formatted as a number. Only the status is checked
    // here; text still holds the digits from the call before.
    f->format(notNumber, text, pos, status);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    delete f;
}

// Under kRoundUnnecessary a value that would lose digits is an error. The string starts with
// "keep:" so that any stray output from a failing call would show.
TEST(DecimalFormatting, InexactRoundingAppendsNothing) {
    DecimalFormat* f = make("en", "#,##0.00");
    f->setRoundingMode(DecimalFormat::kRoundUnnecessary);
    UErrorCode status = U_OK;
    UnicodeString out(u"keep:");
    // Two fraction digits cannot hold 1.234, so the last 4 would have to be dropped.
    f->format(1.234, out, nullptr, status);
    EXPECT_EQ(status, U_ERR_FORMAT_INEXACT);
    EXPECT_EQ(utf8(out), "keep:");
    // The increment path checks it too.
    status = U_OK;
    f->applyPattern(UnicodeString(u"0.05"), status);
    // Set again on purpose: applying a pattern with an increment puts the mode back to half-even,
    // and 1.23 would then round without an error.
    f->setRoundingMode(DecimalFormat::kRoundUnnecessary);
    // 1.23 is 24.6 steps of 0.05 and so inexact, while 1.25 below is exactly 25 steps. The final
    // "keep:1.25" also shows that neither failing call appended anything.
    f->format(1.23, out, nullptr, status);
    EXPECT_EQ(status, U_ERR_FORMAT_INEXACT);
    status = U_OK;
    f->format(1.25, out, nullptr, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(utf8(out), "keep:1.25");
    delete f;
}

TEST(DecimalFormatting, AppendingKeepsPaddingAndFieldsRight) {
    // The width counts this number's text only, and fields are positions in the whole string.
    DecimalFormat* f = make("en", "*x####0");
    // The pattern's width is 5, from "####0". Two digits need three pads whatever stands in front,
    // and the integer field starts at 2 + 3 = 5.
    UnicodeString out(u"ab");
    FieldPositionIterator it;
    UErrorCode status = U_OK;
    f->format(12.0, out, &it, status);
    EXPECT_EQ(utf8(out), "abxxx12");
    EXPECT_EQ(fieldsOf(it), "0:5-7 ");
    FieldPosition pos(DecimalFormat::kIntegerField);
    // Formatting appends, so the string is put back to "ab" before the FieldPosition form is
    // checked against the same positions.
    out = UnicodeString(u"ab");
    f->format(12.0, out, pos);
    EXPECT_EQ(pos.getBeginIndex(), 5);
    EXPECT_EQ(pos.getEndIndex(), 7);
    delete f;
}

// An amount's own currency must override the format's for that one call and leave the format as it
// was. After that the format's currency is changed, first by code and then through its symbols.
TEST(DecimalFormatting, CurrencyAmountsUseTheirCurrency) {
    DecimalFormat* f = make("en_US", "\u00A4#,##0.00");
    UErrorCode status = U_OK;
    // The CurrencyAmount is handed over to the Formattable; nothing in this test deletes it.
    Formattable amount(new orv::CurrencyAmount(1234.5, U(u"JPY"), status));
    UnicodeString out;
    FieldPosition pos(DecimalFormat::kCurrencyField);
    f->format(amount, out, pos, status);
    EXPECT_EQ(status, U_OK);
    // JPY has no fraction digits, so 1234.5 is a tie and goes to the even 1234. The pattern's
    // ".00" does not apply.
    EXPECT_EQ(utf8(out), "\u00A51,234");
    EXPECT_EQ(pos.getBeginIndex(), 0);
    EXPECT_EQ(pos.getEndIndex(), 1);
    EXPECT_EQ(utf8(UnicodeString(f->getCurrency())), "USD");  // the format's own is unchanged
    // Each format call appends, so the string is emptied before each new check.
    out.remove();
    f->format(1.5, out);
    EXPECT_EQ(utf8(out), "$1.50");

    // Setting a currency takes its digits; custom symbols drop the locale's currency.
    f->setCurrency(U(u"JOD"), status);
    out.remove();
    f->format(1.5, out);
    // JOD brings three fraction digits, hence 1.500, and its code stands where the pattern has the
    // currency sign.
    EXPECT_EQ(utf8(out), "JOD1.500");
    // Room for a three-letter code and the terminating zero, which the UnicodeString constructor
    // below needs to find the end.
    UChar effective[4];
    f->getEffectiveCurrency(effective, status);
    EXPECT_EQ(utf8(UnicodeString(effective)), "JOD");
    DecimalFormatSymbols custom(Locale("en_US"), status);
    custom.setSymbol(DecimalFormatSymbols::kCurrencySymbol, UnicodeString(u"\u00A7"));
    f->setDecimalFormatSymbols(custom);
    // An empty code means that the format no longer has a currency, so the new symbol is printed
    // from the symbols object alone.
    EXPECT_EQ(f->getCurrency()[0], 0);
    out.remove();
    f->format(1.5, out);
    EXPECT_EQ(utf8(out), "\u00A71.500");  // no currency: the digits stay as JOD left them
    delete f;
}

// Follows changes to symbols and affixes through one format: digits, then a literal prefix against
// a pattern prefix, then the printed pattern, and last copying. The steps build on each other, so
// their order matters.
TEST(DecimalFormatting, SymbolsAndAffixSetters) {
    DecimalFormat* f = make("en", "#,##0.00");
    UErrorCode status = U_OK;
    DecimalFormatSymbols sym(Locale("en"), status);
    // Setting the zero digit moves all ten digits: the output uses U+0661 to U+0665 though only
    // U+0660 was given. The separators keep their Latin forms.
    sym.setSymbol(DecimalFormatSymbols::kZeroDigitSymbol, UnicodeString(u"\u0660"));
    f->setDecimalFormatSymbols(sym);
    UnicodeString out;
    f->format(1234.5, out);
    EXPECT_EQ(utf8(out), "\u0661,\u0662\u0663\u0664.\u0665\u0660");

    // A literal prefix stays when the symbols change later; a pattern prefix follows them.
    f->applyPattern(UnicodeString(u"'-'#;-#"), status);
    // Replaces the quoted '-' of the pattern with a literal "+". The negative prefix was given as
    // an unquoted minus, so it is not affected.
    f->setPositivePrefix(UnicodeString(u"+"));
    // Only the pattern's minus sign follows this change: -5 now starts with U+2212, while 5 keeps
    // the literal "+".
    sym.setSymbol(DecimalFormatSymbols::kMinusSignSymbol, UnicodeString(u"\u2212"));
    f->setDecimalFormatSymbols(sym);
    out.remove();
    f->format(int32_t(-5), out);
    EXPECT_EQ(utf8(out), "\u2212\u0665");
    out.remove();
    f->format(int32_t(5), out);
    EXPECT_EQ(utf8(out), "+\u0665");
    UnicodeString pattern;
    f->toPattern(pattern);
    // The literal prefix is printed in quotes. The minus is printed as the pattern character "-"
    // and not as the U+2212 of the symbols, because toPattern writes the unlocalized form.
    EXPECT_EQ(utf8(pattern), "'+'#;-#");

    // Clones and copies are equal and independent.
    DecimalFormat* copy = static_cast<DecimalFormat*>(f->clone());
    EXPECT_TRUE(*copy == *f);
    // Changing the clone must break equality, which shows both that the grouping size takes part
    // in the comparison and that f did not change along with it.
    copy->setGroupingSize(4);
    EXPECT_FALSE(*copy == *f);
    // This runs the copy constructor. The object is separate from copy, which is deleted first.
    DecimalFormat assigned(*copy);
    EXPECT_TRUE(assigned == *copy);
    delete copy;
    delete f;
}

}  // namespace

namespace {

TEST(DecimalFormatting, DoublesAgreeWithTheirDigitLists) {
    // Doubles take a faster route to their 15 digits than DigitList::set(double); both must give
    // the same text, digit for digit, across magnitudes and near rounding ties.
    DecimalFormat* all = make("en", "0.##############E0");
    // Rounds to two decimals, where near-ties decide the last digit; the other format prints up to
    // 15 digits and shows the digits themselves.
    DecimalFormat* money = make("en", "#,##0.00");
    // A fixed seed makes each run test the same numbers, so a failure repeats. It must not be
    // zero, since the shifts and xors below would then yield zero forever.
    uint64_t state = 0x9E3779B97F4A7C15ULL;
    // A xorshift step: the capture by reference carries the state from call to call, and the new
    // state is also the value returned.
    auto next = [&state]() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    for (int i = 0; i < 200000; ++i) {
        uint64_t r = next();
        double x;
        switch (i % 4) {
        case 0:  // any bit pattern
            // Copying the bytes reads the bits as a double without breaking the aliasing rules. It
            // can give infinities and NaNs, which the isfinite test below skips.
            memcpy(&x, &r, sizeof x);
            break;
        case 1:  // decimal-looking values with few digits, and their neighbours
            // Up to eight digits divided by a power of ten from 0 to 15, taken from the top four
            // bits of r: 12345678 with an exponent of 3 gives 12345.678. For about half of the
            // values the next line moves on to the next double up.
            x = double(int64_t(r % 100000000)) / std::pow(10.0, double(r >> 60));
            if (r & 0x100) x = std::nextafter(x, 1e300);
            break;
        case 2:  // x.xx5 ties of the money format
            // For example 123456.5 / 100 = 1234.565, halfway between two cents. The double nearest
            // to such a value often lies slightly to one side, and both routes have to decide
            // alike.
            x = (double(r % 1000000) + 0.5) / 100.0;
            break;
        default:  // across the whole fast range
            // r >> 11 leaves 53 bits, and dividing by 2^53 puts the value in [0, 1). The exponent
            // runs from -45 to 54.
            x = std::ldexp(double(r >> 11) / 9007199254740992.0, int(r % 100) - 45);
            break;
        }
        if (!std::isfinite(x)) continue;
        orv::DigitList d;
        // The reference route: the digit list is made here, and the format takes it instead of the
        // double.
        d.set(x);
        for (DecimalFormat* f : {all, money}) {
            UnicodeString viaDouble, viaDigits;
            UErrorCode status = U_OK;
            f->format(x, viaDouble, nullptr, status);
            f->format(d, viaDigits, nullptr, status);
            // An ASSERT, so the first difference ends the test instead of reporting thousands of
            // them.
            ASSERT_EQ(viaDouble, viaDigits) << "x = " << x;
        }
    }
    delete all;
    delete money;
}

}  // namespace

namespace {

TEST(DecimalFormatting, SharedFormatAcrossThreads) {
    // Formatting changes nothing in the format: threads may share one.
    DecimalFormat* f = make("de_CH", "#,##0.00;(#,##0.00)");
    std::vector<std::thread> threads;
    // One counter per thread, all created before the first thread starts: no two threads write the
    // same element and the vector never reallocates under them.
    std::vector<int> mismatches(4, 0);
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop changes it while earlier threads may still be
        // running.
        threads.emplace_back([f, t, &mismatches]() {
            for (int i = 0; i < 2000; ++i) {
                UnicodeString out;
                UErrorCode status = U_OK;
                FieldPositionIterator it;
                // Each thread has its own number and its own expected text, from (1’234.50) for
                // thread 0 to (1’237.50) for thread 3, so output mixed between threads would show
                // up as a mismatch.
                f->format(-1234.5 - t, out, &it, status);
                std::string expected = "(1\u2019" + std::to_string(234 + t) + ".50)";
                if (utf8(out) != expected) ++mismatches[size_t(t)];
            }
        });
    }
    // The counters may be read and the format deleted only after every thread has finished.
    for (auto& th : threads) th.join();
    for (int m : mismatches) EXPECT_EQ(m, 0);
    delete f;
}

// Parses texts in the style of each pattern with default parse settings. A failure must leave the
// index at 0 and put the stopping place in the error index: "(3.50" matches the negative prefix
// and the number, then stops at 5, where ")" is absent.
TEST(DecimalParsing, OwnFormatReadsBack) {
    const struct {
        const char* pattern;
        const char* text;
        double value;
        // Counted in UTF-16 units of the parsed text, so two Arabic digits end at 2 although they
        // take four bytes in UTF-8.
        int32_t end;  // -1: fails (error index 0 or where it stopped)
        int32_t errorIndex;
    } cases[] = {
        {"#,##0.###", "1,234.5", 1234.5, 7, -1},
        {"#,##0.00;(#,##0.00)", "(3.50)", -3.5, 6, -1},
        {"#,##0.00;(#,##0.00)", "(3.50", 0, -1, 5},
        {"0.00%", "25.60%", 0.256, 6, -1},
        {"0.###E0", "1.25E3 rest", 1250, 6, -1},
        {"#,##0", "-42", -42, 3, -1},
        {"#,##0", "abc", 0, -1, 0},
        {"#,##0", "\u0661\u0662", 12, 2, -1},  // any decimal digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DecimalFormat* f = make("en", c.pattern);
        Formattable result;
        orv::ParsePosition pos(0);
        f->parse(UnicodeString::fromUTF8(c.text), result, pos);
        if (c.end < 0) {
            EXPECT_EQ(pos.getIndex(), 0);
            EXPECT_EQ(pos.getErrorIndex(), c.errorIndex);
        } else {
            EXPECT_EQ(pos.getIndex(), c.end);
            UErrorCode status = U_OK;
            // The percent row gets 0.256 by scaling 25.60 down by 100, so the comparison allows a
            // few units in the last place.
            EXPECT_DOUBLE_EQ(result.getDouble(status), c.value);
        }
        delete f;
    }
}

}  // namespace
