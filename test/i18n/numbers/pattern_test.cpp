// The decimal pattern language: every setting a pattern makes, the pattern printed back, and
// the errors with their positions.
#include <gtest/gtest.h>

#include <string>

#include "decimfmt.h"

namespace {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Locale;
using orv::UnicodeString;

// Lets affixes and patterns be compared with narrow UTF-8 literals.
std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// The status is left to the caller because the error table expects failures. When no error struct
// is passed, the position goes into a local one and is dropped. A format object comes back even
// when the pattern is bad, so the caller deletes it in both cases.
DecimalFormat* make(const char* pattern, UErrorCode& status, UParseError* error = nullptr) {
    UParseError local;
    return new DecimalFormat(UnicodeString::fromUTF8(pattern), new DecimalFormatSymbols(Locale("en"), status),
                             error != nullptr ? *error : local, status);
}

TEST(DecimalPattern, SettingsAndRoundTrip) {
    // Columns that do not apply to a row hold filler and are not compared: the fraction digits for
    // the @ patterns, the significant digits for the others, group sizes without grouping, and the
    // exponent columns outside scientific patterns.
    const struct {
        const char* pattern;
        int minInt, maxInt, minFrac, maxFrac;
        bool grouping;
        int group, group2;
        bool scientific;
        int minExp;
        bool expSign;
        bool sig;
        int minSig, maxSig;
        int multiplier;
        double increment;
        // Comes from the length of the padded pattern: "*x#,##0" gives 5, the length of "#,##0",
        // without the pad specifier.
        int width;
        const char* posPrefix;
        // Without a negative part the prefix is the minus sign followed by the positive prefix:
        // "'#'#" gives "-#". A negative part that equals the positive one, as in "#;#", has the
        // same effect.
        const char* negPrefix;
        const char* negSuffix;
        // Printing uses one standard form: redundant groups are dropped ("#,###,###" gives
        // "#,###"), a "#" is put before required digits ("00.00" gives "#00.00"), and a negative
        // part equal to the default is left out.
        const char* toPattern;  // null: the pattern itself
    } cases[] = {
        {"#,##0.###", 1, 309, 0, 3, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", nullptr},
        {"#,##,##0", 1, 309, 0, 0, true, 3, 2, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", nullptr},
        {"#,###,###", 0, 309, 0, 0, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#,###"},
        {"0.00E0", 1, 1, 2, 2, false, 0, 0, true, 1, false, false, 1, 6, 1, 0, 0, "", "-", "", nullptr},
        {"##0.###E+00", 1, 3, 0, 3, false, 0, 0, true, 2, true, false, 1, 6, 1, 0, 0, "", "-", "", nullptr},
        {"@@@", 1, 324, 0, 3, false, 0, 0, false, 0, false, true, 3, 3, 1, 0, 0, "", "-", "", nullptr},
        {"@@##", 1, 324, 0, 3, false, 0, 0, false, 0, false, true, 2, 4, 1, 0, 0, "", "-", "", nullptr},
        {"#@", 1, 324, 0, 3, false, 0, 0, false, 0, false, true, 1, 1, 1, 0, 0, "", "-", "", "@"},
        {"#,##0.00;(#,##0.00)", 1, 309, 2, 2, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "(", ")", nullptr},
        {"#,##0.00;-#,##0.00", 1, 309, 2, 2, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#,##0.00"},
        {"#;#", 0, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#"},
        {"0.00%", 1, 309, 2, 2, false, 0, 0, false, 0, false, false, 1, 6, 100, 0, 0, "", "-", "%", "#0.00%"},
        {"#\u2030", 0, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1000, 0, 0, "", "-", "\u2030", "#\u2030"},
        {"#,##0.05", 1, 309, 2, 2, true, 3, 0, false, 0, false, false, 1, 6, 1, 0.05, 0, "", "-", "", nullptr},
        {"#50", 2, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1, 50, 0, "", "-", "", "#50"},
        {"*x#,##0", 1, 309, 0, 0, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 5, "", "-", "", nullptr},
        {"'#'#", 0, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "#", "-#", "", "'#'#"},
        {"'o''clock' #", 0, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "o'clock ", "-o'clock ", "",
         "o''clock #"},
        {"##.###", 1, 309, 0, 3, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#0.###"},
        {".###", 0, 309, 1, 3, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#.0##"},
        {"0.", 1, 309, 0, 0, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#0."},
        {"00.00", 2, 309, 2, 2, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", "#00.00"},
        {"\u00A4#,##0.00", 1, 309, 2, 2, true, 3, 0, false, 0, false, false, 1, 6, 1, 0, 0, "\u00A4", "-\u00A4", "", nullptr},
        {"", 0, 309, 0, 324, false, 0, 0, false, 0, false, false, 1, 6, 1, 0, 0, "", "-", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        UErrorCode status = U_OK;
        DecimalFormat* f = make(c.pattern, status);
        // Reading settings from a format whose pattern failed would only add misleading errors, so
        // the test stops here.
        ASSERT_EQ(status, U_OK) << u_errorName(status);
        EXPECT_EQ(f->getMinimumIntegerDigits(), c.minInt);
        EXPECT_EQ(f->getMaximumIntegerDigits(), c.maxInt);
        EXPECT_EQ(f->areSignificantDigitsUsed(), c.sig);
        // Significant digits and fraction digits are two alternative ways to limit the output, so
        // only the pair in use is checked.
        if (c.sig) {
            EXPECT_EQ(f->getMinimumSignificantDigits(), c.minSig);
            EXPECT_EQ(f->getMaximumSignificantDigits(), c.maxSig);
        } else {
            EXPECT_EQ(f->getMinimumFractionDigits(), c.minFrac);
            EXPECT_EQ(f->getMaximumFractionDigits(), c.maxFrac);
        }
        EXPECT_EQ(f->isGroupingUsed(), c.grouping);
        if (c.grouping) {
            EXPECT_EQ(f->getGroupingSize(), c.group);
            EXPECT_EQ(f->getSecondaryGroupingSize(), c.group2);
        }
        EXPECT_EQ(f->isScientificNotation(), c.scientific);
        if (c.scientific) {
            EXPECT_EQ(f->getMinimumExponentDigits(), c.minExp);
            EXPECT_EQ(f->isExponentSignAlwaysShown(), c.expSign);
        }
        EXPECT_EQ(f->getMultiplier(), c.multiplier);
        EXPECT_DOUBLE_EQ(f->getRoundingIncrement(), c.increment);
        // An increment from the pattern also sets the rounding mode; a caller that wants another
        // mode has to set it after applying the pattern.
        if (c.increment > 0) {
            EXPECT_EQ(f->getRoundingMode(), DecimalFormat::kRoundHalfEven);
        }
        EXPECT_EQ(f->getFormatWidth(), c.width);
        UnicodeString s;
        // One string serves the three getters. Each call replaces its content and returns it, so
        // every comparison sees only its own affix.
        EXPECT_EQ(utf8(f->getPositivePrefix(s)), c.posPrefix);
        EXPECT_EQ(utf8(f->getNegativePrefix(s)), c.negPrefix);
        EXPECT_EQ(utf8(f->getNegativeSuffix(s)), c.negSuffix);
        UnicodeString printed;
        f->toPattern(printed);
        std::string expected = c.toPattern != nullptr ? c.toPattern : c.pattern;
        // The empty pattern allows 324 fraction digits and prints each one, so the expected text
        // is built here instead of in the table.
        if (c.pattern[0] == 0) expected = "#." + std::string(324, '#');  // every fraction digit optional
        EXPECT_EQ(utf8(printed), expected);

        // The printed pattern reads back to an equal format and prints the same again.
        DecimalFormat* again = make(expected.c_str(), status);
        ASSERT_EQ(status, U_OK);
        UnicodeString reprinted;
        again->toPattern(reprinted);
        if (c.pattern[0] != 0) {  // "#.##..." reads as "#0.##..."
            // Printing is stable after one pass: the standard form reads back and prints as
            // itself.
            EXPECT_EQ(reprinted, printed);
        }
        // (A leading decimal separator is "always shown", which no printed pattern says.)
        if (c.pattern[0] != 0 && c.pattern[0] != '.') {
            EXPECT_TRUE(*again == *f);
        }
        delete again;
        delete f;
    }
}

// Each bad pattern must give the same code and offset through the constructor and through
// applyPattern. The offset can equal the pattern's length when something is still required at the
// end: "0E" fails at 2.
TEST(DecimalPattern, Errors) {
    const struct {
        const char* pattern;
        UErrorCode status;
        int offset;
    } cases[] = {
        {"#,##0E0", U_ERR_MALFORMED_EXPONENTIAL_PATTERN, 5},
        {"#@E0", U_ERR_MALFORMED_EXPONENTIAL_PATTERN, 4},
        {"0E", U_ERR_MALFORMED_EXPONENTIAL_PATTERN, 2},
        {"0E0E0", U_ERR_UNQUOTED_SPECIAL, 4},  // the suffix starts after the exponent
        {"@0", U_ERR_PATTERN_SYNTAX, 2},
        {"0#", U_ERR_PATTERN_SYNTAX, 2},
        {"#0#0", U_ERR_UNEXPECTED_TOKEN, 3},
        {"0.0,0", U_ERR_UNEXPECTED_TOKEN, 3},
        {"0.0.0", U_ERR_MULTIPLE_DECIMAL_SEPARATORS, 3},
        {"0%\u2030", U_ERR_MULTIPLE_PERMILL_SYMBOLS, 2},
        {"0%%", U_ERR_MULTIPLE_PERCENT_SYMBOLS, 2},
        {"0%0", U_ERR_UNQUOTED_SPECIAL, 2},
        {"0 x.", U_ERR_UNQUOTED_SPECIAL, 3},
        {"*x0*y", U_ERR_MULTIPLE_PAD_SPECIFIERS, 3},
        {"0*", U_ERR_MULTIPLE_PAD_SPECIFIERS, 1},
        {"a*xb0", U_ERR_ILLEGAL_PAD_POSITION, 1},
        {";0", U_ERR_UNEXPECTED_TOKEN, 0},
        {"0;0;0", U_ERR_UNEXPECTED_TOKEN, 3},
        {"#,,#0", U_ERR_PATTERN_SYNTAX, 5},
        {"#,##0,", U_ERR_PATTERN_SYNTAX, 6},
        {"0 'x", U_ERR_PATTERN_SYNTAX, 4},
        {"0.@", U_ERR_PATTERN_SYNTAX, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        UErrorCode status = U_OK;
        UParseError error;
        // The format is created even though its pattern fails, so it is deleted below like a good
        // one.
        DecimalFormat* f = make(c.pattern, status, &error);
        EXPECT_EQ(status, c.status) << u_errorName(status);
        EXPECT_EQ(error.offset, c.offset);
        delete f;

        // applyPattern reports the same, and a later good pattern still applies.
        status = U_OK;
        // Starts from a valid format, so the error below can come only from applyPattern.
        DecimalFormat* g = make("0", status);
        UParseError again;
        g->applyPattern(UnicodeString::fromUTF8(c.pattern), again, status);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(again.offset, c.offset);
        status = U_OK;
        g->applyPattern(UnicodeString(u"#,##0.00"), status);
        EXPECT_EQ(status, U_OK);
        // Two fraction digits can come only from the new pattern, so the earlier failure did not
        // block it.
        EXPECT_EQ(g->getMaximumFractionDigits(), 2);
        delete g;
    }
    // Context of the error: up to 15 units either side.
    UErrorCode status = U_OK;
    UParseError error;
    DecimalFormat* f = make("abc#,##0E0xyz", status, &error);
    EXPECT_EQ(status, U_ERR_MALFORMED_EXPONENTIAL_PATTERN);
    // Index 8 is the "E". The text before it goes to preContext and the text after it to
    // postContext, so the unit at the offset is in neither.
    EXPECT_EQ(error.offset, 8);
    EXPECT_EQ(UnicodeString(error.preContext), UnicodeString(u"abc#,##0"));
    EXPECT_EQ(UnicodeString(error.postContext), UnicodeString(u"0xyz"));
    delete f;
}

TEST(DecimalPattern, LongGroupAndLimits) {
    // A group of more than 127 digits overflows the grouping count: grouping ends up unused.
    std::string pattern = "#," + std::string(130, '0');
    UErrorCode status = U_OK;
    DecimalFormat* f = make(pattern.c_str(), status);
    EXPECT_EQ(status, U_OK);
    // The overflow is not an error: the status stays U_OK and the format works without grouping.
    EXPECT_FALSE(f->isGroupingUsed());
    EXPECT_EQ(f->getMinimumIntegerDigits(), 127);  // the minimum is clamped

    // Setter rules.
    f->setMaximumFractionDigits(1000);
    // Setters clamp silently instead of failing. In the steps below, values outside the range go
    // to the nearest limit, and a minimum and maximum that would cross pull each other along.
    EXPECT_EQ(f->getMaximumFractionDigits(), 324);
    f->setMinimumFractionDigits(200);
    EXPECT_EQ(f->getMinimumFractionDigits(), 127);
    // The negative maximum becomes 0 and takes the minimum of 127 down with it.
    f->setMaximumIntegerDigits(-5);
    EXPECT_EQ(f->getMaximumIntegerDigits(), 0);
    EXPECT_EQ(f->getMinimumIntegerDigits(), 0);
    f->setMinimumSignificantDigits(0);
    EXPECT_EQ(f->getMinimumSignificantDigits(), 1);
    // Raising the minimum to 9 lifts the maximum to 9; lowering the maximum to 4 then brings the
    // minimum back to 4.
    f->setMinimumSignificantDigits(9);
    EXPECT_EQ(f->getMaximumSignificantDigits(), 9);
    f->setMaximumSignificantDigits(4);
    EXPECT_EQ(f->getMinimumSignificantDigits(), 4);
    f->setMinimumExponentDigits(0);
    EXPECT_EQ(f->getMinimumExponentDigits(), 1);
    f->setFormatWidth(-3);
    EXPECT_EQ(f->getFormatWidth(), 0);
    // An empty pad string falls back to a space, so padding has a character to use.
    f->setPadCharacter(UnicodeString());
    EXPECT_EQ(f->getPadCharacterString(), UnicodeString(u" "));
    // A multiplier of 0 would turn every number into zero; it is stored as 1.
    f->setMultiplier(0);
    EXPECT_EQ(f->getMultiplier(), 1);
    // A negative increment is stored as 0, which means no increment.
    f->setRoundingIncrement(-1.0);
    EXPECT_EQ(f->getRoundingIncrement(), 0.0);
    delete f;

    // Applying a pattern without an increment removes the old one.
    status = U_OK;
    f = make("#,##0.05", status);
    // The increment belongs to the pattern: 0.05 must not survive into a pattern that has none.
    f->applyPattern(UnicodeString(u"0.##"), status);
    EXPECT_EQ(f->getRoundingIncrement(), 0.0);
    delete f;
}

// Localized patterns write separators and digits with the locale's own symbols. The test sends a
// German pattern from one format to another and then does the same kind of reading with Arabic
// digits.
TEST(DecimalPattern, Localized) {
    UErrorCode status = U_OK;
    DecimalFormat f(UnicodeString(u"#,##0.00;(#,##0.00)"), DecimalFormatSymbols(Locale("de"), status), status);
    ASSERT_EQ(status, U_OK);
    UnicodeString localized;
    f.toLocalizedPattern(localized);
    EXPECT_EQ(utf8(localized), "#.##0,00;(#.##0,00)");
    DecimalFormat g(UnicodeString(u"0"), DecimalFormatSymbols(Locale("de"), status), status);
    // g starts as a plain "0", so it can equal f only if every setting came across through the
    // localized text.
    g.applyLocalizedPattern(localized, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_TRUE(g == f);
    UnicodeString plain;
    g.toPattern(plain);
    EXPECT_EQ(utf8(plain), "#,##0.00;(#,##0.00)");

    // Arabic digits in a localized pattern.
    DecimalFormat a(UnicodeString(u"0.00"), DecimalFormatSymbols(Locale("ar"), status), status);
    // The string still holds the German pattern; the call replaces it.
    a.toLocalizedPattern(localized);
    EXPECT_EQ(utf8(localized), "#\u0660\u066B\u0660\u0660");
    a.applyLocalizedPattern(UnicodeString(u"\u0660\u066B\u0660"), status);
    EXPECT_EQ(status, U_OK);
    // The format began with two fraction digits, so 1 shows that the Arabic zero after the
    // separator was read as a required digit.
    EXPECT_EQ(a.getMaximumFractionDigits(), 1);
}

}  // namespace
