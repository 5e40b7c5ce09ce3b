// Decimal parsing: one table of texts under strict and lenient parsing with the value, the end
// and the error index; the result kinds that the table cannot show (negative zero, exact long
// decimals, infinity and NaN); and round trips of formatted numbers across locales and patterns.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "decimfmt.h"

namespace {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Formattable;
using orv::Locale;
using orv::ParsePosition;
using orv::UnicodeString;

// Returns a format that the caller deletes. A bad pattern is reported but does not stop the test,
// since an ASSERT cannot be used in a function that returns a value.
DecimalFormat* make(const char* locale, const char* pattern) {
    UErrorCode status = U_OK;
    DecimalFormat* f = new DecimalFormat(UnicodeString::fromUTF8(pattern),
                                         new DecimalFormatSymbols(Locale(locale), status), status);
    EXPECT_TRUE(U_SUCCESS(status)) << pattern << ": " << u_errorName(status);
    return f;
}

// The values are bits, so kBoth is kStrict | kLenient, and a row is tested against one mode with a
// plain &.
enum Mode { kStrict = 1, kLenient = 2, kBoth = 3 };

TEST(DecimalParsing, StrictAndLenientTable) {
    // Positions count UTF-16 units. Strict grouping fails where the wrong group is noticed:
    // "1,23.5" at 4, the dot after a group of two, and "1,2345" at 6, the end of a group of four.
    // A separator with no digits after it is given back, so "1,234," succeeds and ends at 5.
    const struct {
        const char* pattern;
        const char* text;
        int modes;
        // Stops before the decimal separator: "12.7" gives 12 and ends at 2.
        bool integerOnly;
        // Comparing decimal text instead of a double shows the exact digits and the form in which
        // the result keeps them, such as "1.5E+3".
        const char* decimal;  // the result's decimal text; null: fails
        int32_t end;          // index after success, error index after failure
    } cases[] = {
        {"#,##0.###", "1,234.5", kBoth, false, "1234.5", 7},
        {"#,##0.###", "1,23.5", kStrict, false, nullptr, 4},
        {"#,##0.###", "1,23.5", kLenient, false, "123.5", 6},
        {"#,##0.###", "1,2345", kStrict, false, nullptr, 6},
        {"#,##0.###", ",123", kStrict, false, nullptr, 0},
        {"#,##0.###", "1234", kBoth, false, "1234", 4},
        {"#,##0.###", "1,234,", kBoth, false, "1234", 5},
        {"#,##0.###", "1,,234", kStrict, false, nullptr, 1},  // at the separator given back
        {"#,##0.###", " 42", kStrict, false, nullptr, 0},
        {"#,##0.###", " 42", kLenient, false, "42", 3},
        {"#,##0.###", "1 234", kBoth, false, "1234", 5},        // a look-alike separator
        {"#,##0.###", "1,234 567", kBoth, false, "1234", 5},    // then only the one used
        {"#,##,##0", "12,34,567", kStrict, false, "1234567", 9},
        {"#,##,##0", "1,234,567", kStrict, false, nullptr, 5},
        {"#,##0.###", "1\uFF0E5", kBoth, false, "1.5", 3},
        {"#,##0.###", "1\uFF0E5.2", kBoth, false, "1.5", 3},
        {"#,##0.###", "1\u30025", kStrict, false, "1", 1},      // not a strict dot
        {"#,##0.###", "1\u30025", kLenient, false, "1.5", 3},
        {"#,##0.###", "12.7", kBoth, true, "12", 2},
        {"0.###E0", "1.5E3", kBoth, false, "1.5E+3", 5},
        {"0.###E0", "1.5e-3", kBoth, false, "0.0015", 6},
        {"0.###E0", "1.5E", kBoth, false, "1.5", 3},
        {"0.###E0", "1.5E+", kBoth, false, "1.5", 3},
        {"#0%", "50%", kBoth, false, "0.5", 3},
        {"#0%", "50", kStrict, false, nullptr, 2},
        {"#0%", "50", kLenient, false, "0.5", 2},
        {"#0%", "50 apples", kLenient, false, "0.5", 2},      // positive though no suffix matched
        {"#0\u2030", "25\u2030", kBoth, false, "0.025", 3},
        {"$#", "5", kStrict, false, nullptr, 0},
        {"$#", "5", kLenient, false, "5", 1},
        {"$#", "-$5", kBoth, false, "-5", 3},
        {"#;(#)", "(5)", kBoth, false, "-5", 3},
        {"#;(#)", "(5", kStrict, false, nullptr, 2},
        {"#", "\u22125", kStrict, false, "-5", 2},              // a minus sign for the hyphen
        {"#", "\u20135", kStrict, false, nullptr, 0},
        {"#", "\u20135", kLenient, false, "-5", 2},
        {"#", "- 5", kLenient, false, "-5", 3},
        {"#", "\u0661\u0662\u0663", kBoth, false, "123", 3},
        {"#", "abc", kBoth, false, nullptr, 0},
        {"#", "", kBoth, false, nullptr, 0},
        {"# 'x'", "5 x", kStrict, false, "5", 3},
        {"# 'x'", "5\u00A0x", kStrict, false, "5", 3},         // white space for the space
        {"# 'x'", "5x", kStrict, false, nullptr, 1},
        {"*x#,##0", "xxx12", kBoth, false, "12", 5},           // padding before the prefix
    };
    for (const auto& c : cases) {
        // Each mode gets a new format, result and position, so nothing carries over from the
        // strict run to the lenient one.
        for (int mode : {kStrict, kLenient}) {
            if ((c.modes & mode) == 0) continue;
            SCOPED_TRACE(std::string(c.pattern) + " | " + c.text + (mode == kLenient ? " (lenient)" : " (strict)"));
            DecimalFormat* f = make("en", c.pattern);
            // rfind with position 0 can match only at the start, so this is a "begins with" test.
            // The width becomes 8 instead of the pattern's own 5, and the five-unit "xxx12" must
            // still be read whole.
            if (std::string(c.pattern).rfind("*x", 0) == 0) f->setFormatWidth(8);
            f->setLenient(mode == kLenient);
            f->setParseIntegerOnly(c.integerOnly);
            Formattable result;
            ParsePosition pos(0);
            f->parse(UnicodeString::fromUTF8(c.text), result, pos);
            if (c.decimal == nullptr) {
                // A failure leaves the index where parsing began; only the error index tells where
                // the text went wrong.
                EXPECT_EQ(pos.getIndex(), 0);
                EXPECT_EQ(pos.getErrorIndex(), c.end);
            } else {
                EXPECT_EQ(pos.getErrorIndex(), -1);
                EXPECT_EQ(pos.getIndex(), c.end);
                UErrorCode status = U_OK;
                // Built from pointer and size, so the comparison covers exactly the text that the
                // result reports.
                EXPECT_EQ(std::string(result.getDecimalNumber(status).data(), result.getDecimalNumber(status).size()),
                          c.decimal);
            }
            delete f;
        }
    }
}

// One format and one result serve all steps. The ParsePosition is replaced before each parse
// because a successful parse moves it, and the next one would start from there.
TEST(DecimalParsing, ResultKindsAndPositions) {
    DecimalFormat* f = make("en", "#,##0.###");
    UErrorCode status = U_OK;
    Formattable r;

    ParsePosition p(0);
    f->parse(UnicodeString(u"-0"), r, p);
    // An integer cannot hold a negative zero, so "-0" has to come back as a double with its sign
    // bit set. With integer-only parsing the same text gives a plain long.
    EXPECT_EQ(r.getType(), Formattable::kDouble);
    EXPECT_TRUE(std::signbit(r.getDouble(status)));
    f->setParseIntegerOnly(TRUE);
    p = ParsePosition(0);
    f->parse(UnicodeString(u"-0"), r, p);
    EXPECT_EQ(r.getType(), Formattable::kLong);
    f->setParseIntegerOnly(FALSE);

    p = ParsePosition(0);
    f->parse(UnicodeString(u"1.5E3"), r, p);  // "#,##0.###" has no exponent, but the symbol reads
    // The result's type follows the value and not the way it was written: 1.5E3 is whole and fits,
    // so it is a long.
    EXPECT_EQ(r.getType(), Formattable::kLong);
    EXPECT_EQ(r.getLong(status), 1500);

    p = ParsePosition(0);
    f->parse(UnicodeString(u"12345678901234567890123"), r, p);
    // 23 digits are too many for an integer type, so the type is double, yet the decimal text
    // still returns every digit.
    EXPECT_EQ(r.getType(), Formattable::kDouble);
    EXPECT_EQ(std::string(r.getDecimalNumber(status).data()), "12345678901234567890123");

    p = ParsePosition(0);
    f->parse(UnicodeString(u"\u221E"), r, p);
    EXPECT_EQ(r.getDouble(status), INFINITY);
    p = ParsePosition(0);
    f->parse(UnicodeString(u"-\u221E"), r, p);
    EXPECT_EQ(r.getDouble(status), -INFINITY);
    EXPECT_EQ(p.getIndex(), 2);
    p = ParsePosition(0);
    f->parse(UnicodeString(u"NaN"), r, p);
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(r.getDouble(status)));
    EXPECT_EQ(p.getIndex(), 3);

    // From a later index; an index outside the text fails there.
    p = ParsePosition(4);
    // Parsing starts at index 4, the "7", and ends at 9, just before the space; the text on both
    // sides is ignored.
    f->parse(UnicodeString(u"abc 7,500 rest"), r, p);
    EXPECT_EQ(p.getIndex(), 9);
    EXPECT_EQ(r.getLong(status), 7500);
    p = ParsePosition(20);
    // The index lies past the two units of text. It stays at 20 and is also the error index.
    f->parse(UnicodeString(u"12"), r, p);
    EXPECT_EQ(p.getIndex(), 20);
    EXPECT_EQ(p.getErrorIndex(), 20);
    p = ParsePosition(-3);
    // A negative start stays as it is too, but the error index is reported as 0.
    f->parse(UnicodeString(u"12"), r, p);
    EXPECT_EQ(p.getIndex(), -3);
    EXPECT_EQ(p.getErrorIndex(), 0);

    // The status form: nothing consumed is a failure.
    status = U_OK;
    // This form takes a status instead of a position, so failure can be seen only in the code.
    f->parse(UnicodeString(u"x"), r, status);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    delete f;
}

// The same pattern is used for each locale; only the symbols differ. In German the dot groups and
// the comma is the decimal separator, so "1.234.567,5" reads as 1234567.5.
TEST(DecimalParsing, LocaleDigitsAndSeparators) {
    const struct {
        const char* locale;
        const char* text;
        const char* decimal;
        int32_t end;
    } cases[] = {
        {"de", "1.234.567,5", "1234567.5", 11},
        {"fr", "1\u202F234,5", "1234.5", 7},
        {"ar-EG", "\u0661\u066C\u0662\u0663\u0664\u066B\u0665", "1234.5", 7},
        {"ar-EG", "12.500", "12500", 6},  // Latin digits; the dot groups beside U+066B
        {"de-CH", "1\u2019234.5", "1234.5", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        DecimalFormat* f = make(c.locale, "#,##0.###");
        Formattable r;
        ParsePosition p(0);
        f->parse(UnicodeString::fromUTF8(c.text), r, p);
        UErrorCode status = U_OK;
        EXPECT_EQ(p.getIndex(), c.end);
        EXPECT_EQ(std::string(r.getDecimalNumber(status).data()), c.decimal);
        delete f;
    }
}

// Formats each number in every pairing of locale and pattern, 7 x 6 x 9 = 378 cases, and parses
// the text with the same format.
TEST(DecimalParsing, FormattedNumbersParseBack) {
    const char* const locales[] = {"en", "de", "fr", "hi", "ar-EG", "de-CH", "ja"};
    // Each pattern keeps every digit of every number.
    const char* const patterns[] = {"#,##0.###",   "#,##,##0.##", "0.00;(0.00)",
                                    "#0.##%",      "0.#######E0", "#,##0.00 'pcs'"};
    // A new number has to fit all the patterns: at most two decimals for "0.00" and at most eight
    // significant digits for "0.#######E0". 12345678 uses all eight, as 1.2345678E7.
    const double numbers[] = {0, 1, -1, 0.5, 1234.5, -98765.25, 0.25, 12345678, 0.07};
    for (const char* locale : locales) {
        for (const char* pattern : patterns) {
            DecimalFormat* f = make(locale, pattern);
            for (double n : numbers) {
                UnicodeString text;
                f->format(n, text);
                std::string shown;
                text.toUTF8String(shown);
                SCOPED_TRACE(std::string(locale) + " " + pattern + " " + shown);
                Formattable r;
                ParsePosition p(0);
                f->parse(text, r, p);
                // The whole text has to be consumed, including suffixes such as " pcs" or the
                // closing parenthesis of a negative number.
                EXPECT_EQ(p.getIndex(), text.length());
                UErrorCode status = U_OK;
                // Allows a few units in the last place, since the percent pattern scales the
                // number up and back down.
                EXPECT_DOUBLE_EQ(r.getDouble(status), n);
            }
            delete f;
        }
    }
}

}  // namespace
