// Number symbols, numbering systems and the currency look-ups behind them, checked against the
// CLDR files they are built from where that is practical.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "dcfmtsym.h"
#include "numsys.h"
#include "ucurr.h"

namespace {

using orv::DecimalFormatSymbols;
using orv::Locale;
using orv::NumberingSystem;
using orv::UnicodeString;
typedef DecimalFormatSymbols S;

// UChar and char16_t may be distinct types, so u"" literals are cast for the C functions. This
// relies on both having the same size and encoding.
const UChar* U(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened yields an empty
// string and no failure here; the loops over its elements then run zero times, and the lower
// bounds on the number of checked entries are what report it.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DecimalFormatSymbols, LocaleTable) {
    const struct {
        const char* locale;
        const char* decimal;
        const char* group;
        const char* zero;
        const char* nine;
        const char* minus;
        const char* percent;
        const char* currency;
        const char* intlCurrency;
    } cases[] = {
        {"en_US", ".", ",", "0", "9", "-", "%", "$", "USD"},
        {"de", ",", ".", "0", "9", "-", "%", "\u00A4", "\u00A4\u00A4"},  // no region, no currency
        {"de_CH", ".", "\u2019", "0", "9", "-", "%", "CHF", "CHF"},
        {"fr_FR", ",", "\u202F", "0", "9", "-", "%", "\u20AC", "EUR"},
        {"hi_IN", ".", ",", "0", "9", "-", "%", "\u20B9", "INR"},
        // Arabic: the default "arab" system's digits and symbols.
        {"ar_EG", "\u066B", "\u066C", "\u0660", "\u0669", "\u061C-", "\u066A\u061C", "\u062C.\u0645.\u200F", "EGP"},
        // Persian: "arabext", with a minus sign of its own and the rest inherited.
        {"fa_IR", "\u066B", "\u066C", "\u06F0", "\u06F9", "\u200E\u2212", "\u066A", "\u0631\u06CC\u0627\u0644", "IRR"},
        {"ja_JP", ".", ",", "0", "9", "-", "%", "\uFFE5", "JPY"},
        // The keyword picks Thai digits; the keys still come from latn.
        {"th_TH@numbers=thai", ".", ",", "\u0E50", "\u0E59", "-", "%", "\u0E3F", "THB"},
        // An algorithmic system keeps 0-9 and latn's symbols.
        {"en@numbers=roman", ".", ",", "0", "9", "-", "%", "\u00A4", "\u00A4\u00A4"},
    };
    for (const auto& c : cases) {
        // Adds the locale to each failure message below, since the line number is the same for
        // every row.
        SCOPED_TRACE(c.locale);
        UErrorCode status = U_OK;
        DecimalFormatSymbols sym(Locale(c.locale), status);
        // Asks only for the absence of an error, not for exactly U_OK. The assert leaves the whole
        // test, so the rows after a failing one aren't tried.
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(utf8(sym.getSymbol(S::kDecimalSeparatorSymbol)), c.decimal);
        EXPECT_EQ(utf8(sym.getSymbol(S::kGroupingSeparatorSymbol)), c.group);
        EXPECT_EQ(utf8(sym.getSymbol(S::kZeroDigitSymbol)), c.zero);
        EXPECT_EQ(utf8(sym.getSymbol(S::kNineDigitSymbol)), c.nine);
        EXPECT_EQ(utf8(sym.getSymbol(S::kMinusSignSymbol)), c.minus);
        EXPECT_EQ(utf8(sym.getSymbol(S::kPercentSymbol)), c.percent);
        EXPECT_EQ(utf8(sym.getSymbol(S::kCurrencySymbol)), c.currency);
        EXPECT_EQ(utf8(sym.getSymbol(S::kIntlCurrencySymbol)), c.intlCurrency);
        // Without currencyDecimal/currencyGroup the monetary symbols follow the plain ones.
        EXPECT_EQ(sym.getSymbol(S::kMonetarySeparatorSymbol), sym.getSymbol(S::kDecimalSeparatorSymbol));
        EXPECT_EQ(sym.getSymbol(S::kMonetaryGroupingSeparatorSymbol), sym.getSymbol(S::kGroupingSeparatorSymbol));
        EXPECT_EQ(utf8(sym.getSymbol(S::kPadEscapeSymbol)), "*");
        EXPECT_EQ(utf8(sym.getSymbol(S::kSignificantDigitSymbol)), "@");
    }
}

TEST(DecimalFormatSymbols, CurrencyDataAndLocales) {
    // de_AT has a currencyGroup of its own; pt_CV's escudo brings a pattern and separators.
    UErrorCode status = U_OK;
    DecimalFormatSymbols at(Locale("de_AT"), status);
    EXPECT_EQ(utf8(at.getSymbol(S::kGroupingSeparatorSymbol)), "\u00A0");
    EXPECT_EQ(utf8(at.getSymbol(S::kMonetaryGroupingSeparatorSymbol)), ".");
    DecimalFormatSymbols cv(Locale("pt_CV"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Must stop the test on null, because the next line builds a string from this pointer.
    ASSERT_NE(cv.getCurrencyPattern(), nullptr);
    EXPECT_EQ(utf8(UnicodeString(cv.getCurrencyPattern())), "#,##0.00\u00A0\u00A4");
    // The "$" here is the separator between escudos and centavos, not a currency sign: it takes
    // the place of the pattern's "." in an amount such as 20$50, while plain numbers keep the
    // comma.
    EXPECT_EQ(utf8(cv.getSymbol(S::kMonetarySeparatorSymbol)), "$");
    EXPECT_EQ(utf8(cv.getSymbol(S::kDecimalSeparatorSymbol)), ",");
    // A copy has every symbol but not the pattern.
    DecimalFormatSymbols copy(cv);
    // The two are equal although only cv has a pattern, so the comparison has to leave the pattern
    // out.
    EXPECT_TRUE(copy == cv);
    EXPECT_EQ(copy.getCurrencyPattern(), nullptr);
    copy.setSymbol(S::kPercentSymbol, UnicodeString(u"pct"));
    // Had the two objects shared their symbols, the change would have reached both and they would
    // still be equal. This therefore also shows that setting a symbol on the copy leaves cv alone.
    EXPECT_FALSE(copy == cv);

    // Spacing around currency symbols, and the locales of the data.
    UErrorCode ok = U_OK;
    EXPECT_EQ(utf8(cv.getPatternForCurrencySpacing(UNUM_CURRENCY_INSERT, TRUE, ok)), "\u00A0");
    // In set notation this is the intersection of "not a symbol" (S) and "not a separator" (Z): a
    // letter or digit matches, a "$" or a space doesn't.
    EXPECT_EQ(utf8(cv.getPatternForCurrencySpacing(UNUM_CURRENCY_MATCH, FALSE, ok)), "[[:^S:]&[:^Z:]]");
    UErrorCode failed = U_ERR_ILLEGAL_ARGUMENT;
    // A status that already holds an error on entry must be respected: the call hands back an
    // empty string instead of the U+00A0 that the same arguments gave above.
    EXPECT_TRUE(cv.getPatternForCurrencySpacing(UNUM_CURRENCY_INSERT, TRUE, failed).isEmpty());
    DecimalFormatSymbols us(Locale("en_US"), status);
    EXPECT_STREQ(us.getLocale(ULOC_VALID_LOCALE, ok).getName(), "en_US");
    // The valid locale keeps the region, while the actual one names the ancestor whose data
    // supplied the symbols. For en_US the two differ because the symbols are inherited from en.
    EXPECT_STREQ(us.getLocale(ULOC_ACTUAL_LOCALE, ok).getName(), "en");
    EXPECT_STREQ(us.getLocale().getName(), "en_US");
    // An unknown locale reads the root's symbols.
    DecimalFormatSymbols xx(Locale("xx_YY"), status);
    // Falling back to the root is a warning, not an error, so the object is complete and can be
    // used.
    EXPECT_EQ(status, U_WARN_USING_DEFAULT);
    EXPECT_EQ(utf8(xx.getSymbol(S::kNaNSymbol)), "NaN");
    EXPECT_TRUE(xx.getSymbol(S::ENumberFormatSymbol(27)).isEmpty());
}

TEST(DecimalFormatSymbols, ZeroDigitSetsTheOthers) {
    const struct {
        const char16_t* zero;
        const char* one;
        const char* nine;
    } cases[] = {
        {u"\u0660", "\u0661", "\u0669"},
        {u"\U0001D7CE", "\U0001D7CF", "\U0001D7D7"},  // mathematical bold digits (supplementary)
        {u"a", "1", "9"},                             // not a digit zero: only the zero changes
        {u"\u0660\u0660", "1", "9"},                  // two code points: likewise
    };
    // The digits of a system follow each other in Unicode, so a real zero determines the rest by
    // addition: U+0660 + 9 is U+0669, and U+1D7CE + 9 is U+1D7D7.
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        // English starts out with 0-9, so a "1" and "9" in the table mean that the other digits
        // were left as they were.
        DecimalFormatSymbols sym(Locale("en"), status);
        sym.setSymbol(S::kZeroDigitSymbol, UnicodeString(c.zero));
        // The zero is stored exactly as given, even when it is a letter or two code points and the
        // other digits don't follow it.
        EXPECT_EQ(sym.getSymbol(S::kZeroDigitSymbol), UnicodeString(c.zero));
        EXPECT_EQ(utf8(sym.getSymbol(S::kOneDigitSymbol)), c.one);
        EXPECT_EQ(utf8(sym.getSymbol(S::kNineDigitSymbol)), c.nine);
    }
}

// XML text with numeric character references as a UnicodeString.
UnicodeString decodeXml(const std::string& text) {
    UnicodeString out;
    size_t at = 0;
    // On each pass `at` is the first character not yet copied. For "&#x1D7CE;&#x1D7CF;" the first
    // pass finds ref 0 and end 8, reads the five hex digits from 3 and moves `at` to 9, where the
    // second reference starts. Only hexadecimal references are decoded; a named one such as &amp;
    // stays as it is.
    for (size_t ref; (ref = text.find("&#x", at)) != std::string::npos;) {
        size_t end = text.find(';', ref);
        out.append(UnicodeString::fromUTF8(text.substr(at, ref - at)));
        // Appended as a code point, so a value above U+FFFF becomes a surrogate pair and takes two
        // code units. The supplementary check in the numbering system test depends on this.
        out.append(UChar32(std::stoul(text.substr(ref + 3, end - ref - 3), nullptr, 16)));
        at = end + 1;
    }
    // Copies what follows the last reference, or the whole text if there was none.
    return out.append(UnicodeString::fromUTF8(text.substr(at)));
}

// The value of attribute `name` in the element text `element`, or "".
std::string attribute(const std::string& element, const std::string& name) {
    // The leading space keeps a name from matching the end of a longer one: "type" isn't found
    // inside subtype="...". It also means that the attribute must follow a space, not a line
    // break, and that its value must be in double quotes.
    std::string key = " " + name + "=\"";
    size_t at = element.find(key);
    if (at == std::string::npos) return "";
    at += key.size();
    return element.substr(at, element.find('"', at) - at);
}

// Every element <TAG .../> of an XML text, as its text.
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    // The space after the tag rules out longer tags with the same beginning, so "numberingSystem"
    // skips the enclosing <numberingSystems>. An element without attributes isn't found either.
    for (size_t at = 0; (at = xml.find("<" + tag + " ", at)) != std::string::npos;) {
        // The text ends at the first '>', so this works only while no attribute value contains
        // that character. The '>' itself is left out.
        size_t end = xml.find('>', at);
        out.push_back(xml.substr(at, end - at));
        at = end;
    }
    return out;
}

TEST(NumberingSystem, EveryCldrSystemLoads) {
    // Every numeric system of the BMP loads by name with CLDR's digits; supplementary digit
    // strings and algorithmic systems load as the data describes them.
    std::string xml = readFile(std::string(ORV_CLDR_DIR) + "/common/supplemental/numberingSystems.xml");
    // Counts the systems that loaded and were compared; those refused for supplementary digits
    // don't count.
    int checked = 0;
    for (const std::string& e : elements(xml, "numberingSystem")) {
        std::string name = attribute(e, "id"), type = attribute(e, "type");
        std::string value = type == "numeric" ? attribute(e, "digits") : attribute(e, "rules");
        SCOPED_TRACE(name);
        UErrorCode status = U_OK;
        NumberingSystem* ns = NumberingSystem::createInstanceByName(name.c_str(), status);
        UnicodeString expected = decodeXml(value);
        // length() counts UTF-16 code units and countChar32() code points, so they differ exactly
        // when there is a surrogate pair. Ten mathematical bold digits, for example, are 20 units
        // but 10 code points.
        bool supplementary = expected.length() != expected.countChar32();
        if (type == "numeric" && supplementary) {
            EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);  // one code unit per digit required
            EXPECT_EQ(ns, nullptr);
            continue;
        }
        ASSERT_NE(ns, nullptr) << u_errorName(status);
        EXPECT_EQ(ns->getRadix(), 10);
        EXPECT_EQ(ns->isAlgorithmic(), type == "algorithmic");
        EXPECT_EQ(ns->getDescription(), expected);
        // A name holds at most eight characters, so a longer id would come back cut.
        // ByLocaleAndErrors shows the same limit through setName.
        EXPECT_EQ(std::string(ns->getName()), name.substr(0, 8));
        // The create functions hand ownership to the caller.
        delete ns;
        ++checked;
    }
    // With an unreadable file or a changed layout the loop would have nothing to compare and would
    // pass, so a minimum number of systems is required.
    EXPECT_GT(checked, 50);
}

TEST(NumberingSystem, ByLocaleAndErrors) {
    const struct {
        const char* locale;
        const char* name;
        UErrorCode status;
    } byLocale[] = {
        {"ar_EG", "arab", U_OK},
        {"fa", "arabext", U_OK},
        {"en_US", "latn", U_OK},
        {"th_TH@numbers=thai", "thai", U_OK},
        {"en@numbers=hebr", "hebr", U_OK},
        {"en@numbers=nonesuch", nullptr, U_ERR_UNSUPPORTED},
    };
    for (const auto& c : byLocale) {
        SCOPED_TRACE(c.locale);
        UErrorCode status = U_OK;
        NumberingSystem* ns = NumberingSystem::createInstance(Locale(c.locale), status);
        // An unknown system in the keyword is an error and gives no object; it doesn't fall back
        // to the default system of the locale.
        EXPECT_EQ(status, c.status);
        if (c.name == nullptr) {
            EXPECT_EQ(ns, nullptr);
        } else {
            ASSERT_NE(ns, nullptr);
            EXPECT_STREQ(ns->getName(), c.name);
        }
        // Also reached with null in the unsupported case, where delete does nothing.
        delete ns;
    }

    // A system that isn't algorithmic needs one code unit per digit, as many as the radix: nine
    // digits fail for radix 10, and so do ten supplementary digits, which take 20 units. Radix 1
    // fails even though "0" has the matching length, while radix 2 with "01" is accepted. The
    // description of an algorithmic system names rules, so "roman-upper" isn't measured against
    // the radix.
    const struct {
        int32_t radix;
        UBool algorithmic;
        const char16_t* desc;
        UErrorCode status;
    } made[] = {
        {10, FALSE, u"0123456789", U_OK},
        {10, FALSE, u"012345678", U_ERR_ILLEGAL_ARGUMENT},
        {10, FALSE, u"\U0001D7CE\U0001D7CF\U0001D7D0\U0001D7D1\U0001D7D2\U0001D7D3\U0001D7D4\U0001D7D5\U0001D7D6\U0001D7D7",
         U_ERR_ILLEGAL_ARGUMENT},
        {1, FALSE, u"0", U_ERR_ILLEGAL_ARGUMENT},
        {2, FALSE, u"01", U_OK},
        {10, TRUE, u"roman-upper", U_OK},
    };
    for (const auto& c : made) {
        UErrorCode status = U_OK;
        NumberingSystem* ns = NumberingSystem::createInstance(c.radix, c.algorithmic, UnicodeString(c.desc), status);
        EXPECT_EQ(status, c.status);
        // An object comes back exactly when the status is a success, so callers may test either
        // one.
        EXPECT_EQ(ns != nullptr, U_SUCCESS(c.status));
        if (ns != nullptr) {
            EXPECT_STREQ(ns->getName(), "");
        }
        delete ns;
    }

    NumberingSystem latn;
    EXPECT_STREQ(latn.getName(), "latn");
    EXPECT_EQ(utf8(latn.getDescription()), "0123456789");
    latn.setName("abcdefghijk");
    // The eleven characters given are cut to the first eight without an error.
    EXPECT_STREQ(latn.getName(), "abcdefgh");
    latn.setName(nullptr);
    EXPECT_STREQ(latn.getName(), "");
    UErrorCode status = U_OK;
    // A null name is reported in the same way as an unknown one, by a null result and
    // U_ERR_UNSUPPORTED.
    EXPECT_EQ(NumberingSystem::createInstanceByName(nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
}

std::string currencyOf(const char* locale, UErrorCode& status) {
    // Eight units leave room for a three-letter code and its terminator, so the buffer rules
    // checked further down don't come into play here.
    UChar buffer[8] = {0};
    int32_t n = ucurr_forLocale(locale, buffer, 8, &status);
    return U_SUCCESS(status) ? utf8(UnicodeString(buffer, n)) : std::string();
}

TEST(Currency, ForLocale) {
    const struct {
        const char* locale;
        const char* code;
        UErrorCode status;
    } cases[] = {
        {"en_US", "USD", U_OK},
        {"de_DE", "EUR", U_OK},
        {"de_DE_PREEURO", "DEM", U_OK},
        {"en_GB_EURO", "EUR", U_OK},
        {"de_CH@currency=eur", "EUR", U_OK},
        {"ja_JP", "JPY", U_OK},
        {"hi_IN", "INR", U_OK},
        {"en_SL", "SLL", U_OK},  // SLE is listed first but not yet legal tender
        {"en", "", U_ERR_MISSING_RESOURCE},
        {"en_QQ", "", U_ERR_MISSING_RESOURCE},
    };
    // The region decides unless something more specific is present. DE gives EUR, but the variant
    // PREEURO turns it into DEM; CH is overridden by the currency keyword, whose lower-case value
    // comes back in upper case. A missing region and an unknown one fail alike.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        UErrorCode status = U_OK;
        EXPECT_EQ(currencyOf(c.locale, status), c.code);
        EXPECT_EQ(status, c.status);
    }

    // Output-buffer rules.
    UErrorCode status = U_OK;
    // A null buffer of capacity 0 is a request for the length: the result is the 3 units needed,
    // and the overflow status is expected.
    EXPECT_EQ(ucurr_forLocale("en_US", nullptr, 0, &status), 3);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // Room for the code but not for a terminator is only a warning. The contents are valid, but
    // must be used with the returned length.
    UChar exact[3];
    EXPECT_EQ(ucurr_forLocale("en_US", exact, 3, &status), 3);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;
    // Null together with a capacity above 0 contradicts itself, so this is refused and not taken
    // as a request for the length.
    EXPECT_EQ(ucurr_forLocale("en_US", nullptr, 4, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // A registration overrides the data for its region until it is removed.
    status = U_OK;
    UCurrRegistryKey key = ucurr_register(U(u"CHF"), "fr_FR", &status);
    ASSERT_NE(key, nullptr);
    // Registered under fr_FR yet found through de_FR: only the region of the locale counts.
    // Belgium shares the language and keeps its own currency.
    EXPECT_EQ(currencyOf("de_FR", status), "CHF");
    EXPECT_EQ(currencyOf("fr_BE", status), "EUR");
    // The registration isn't tied to a scope in this test, so it has to be removed here or later
    // look-ups for France would still see CHF. A key works once; the second call reports that
    // nothing was removed.
    EXPECT_TRUE(ucurr_unregister(key, &status));
    EXPECT_FALSE(ucurr_unregister(key, &status));
    EXPECT_EQ(currencyOf("fr_FR", status), "EUR");
}

TEST(Currency, NamesAndWarnings) {
    const struct {
        const char16_t* code;
        const char* locale;
        UCurrNameStyle style;
        const char* name;
        UErrorCode status;
    } cases[] = {
        {u"USD", "en_US", UCURR_SYMBOL_NAME, "$", U_WARN_USING_FALLBACK},  // from en
        {u"usd", "en", UCURR_LONG_NAME, "US Dollar", U_OK},
        {u"EUR", "de_CH", UCURR_SYMBOL_NAME, "EUR", U_OK},              // de_CH's own
        {u"EUR", "de_CH", UCURR_LONG_NAME, "Euro", U_OK},               // resolved into its entry
        {u"AUD", "xx", UCURR_SYMBOL_NAME, "A$", U_WARN_USING_DEFAULT},  // root
        {u"QQQ", "en", UCURR_SYMBOL_NAME, "QQQ", U_WARN_USING_DEFAULT}, // nowhere: the code itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        UErrorCode status = U_OK;
        int32_t len = -1;
        // Starts as TRUE, the opposite of what is expected, so that a call that never writes it is
        // noticed.
        UBool choice = TRUE;
        const UChar* name = ucurr_getName(reinterpret_cast<const UChar*>(c.code), c.locale, c.style, &choice, &len, &status);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(utf8(UnicodeString(name, len)), c.name);
        // The status tells where the name was found: U_OK for the locale itself, the fallback
        // warning for a parent such as en for en_US, and the default warning for the root or for
        // no entry at all.
        EXPECT_EQ(status, c.status);
        EXPECT_FALSE(choice);
    }
    UErrorCode status = U_OK;
    EXPECT_EQ(ucurr_getName(U(u"USD"), "en", UCurrNameStyle(2), nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A locale ID far beyond any real length must be refused, not cut short and looked up.
    std::string longID(200, 'a');
    EXPECT_EQ(ucurr_getName(U(u"USD"), longID.c_str(), UCURR_SYMBOL_NAME, nullptr, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    status = U_OK;
    int32_t len = 0;
    // Plural names are data apart from the long name, as the spelling shows: "US dollar" here, "US
    // Dollar" for UCURR_LONG_NAME.
    const UChar* plural = ucurr_getPluralName(U(u"USD"), "en", nullptr, "one", &len, &status);
    EXPECT_EQ(utf8(UnicodeString(plural, len)), "US dollar");
    plural = ucurr_getPluralName(U(u"USD"), "en", nullptr, "few", &len, &status);  // falls back to other
    EXPECT_EQ(utf8(UnicodeString(plural, len)), "US dollars");
}

TEST(Currency, FractionDigitsMatchCldr) {
    std::string xml = readFile(std::string(ORV_CLDR_DIR) + "/common/supplemental/supplementalData.xml");
    int checked = 0;
    for (const std::string& e : elements(xml, "info")) {
        std::string code = attribute(e, "iso4217");
        // DEFAULT is the entry for unlisted currencies, not a code. Entries without digits have to
        // be skipped before the conversion below, as std::stoi throws on an empty string.
        if (code == "DEFAULT" || attribute(e, "digits").empty()) continue;
        UnicodeString iso(code.c_str());
        UErrorCode status = U_OK;
        int digits = std::stoi(attribute(e, "digits")), rounding = std::stoi(attribute(e, "rounding"));
        // The function takes no length, so the code must be passed with a terminator.
        EXPECT_EQ(ucurr_getDefaultFractionDigits(iso.getTerminatedBuffer(), &status), digits) << code;
        // CLDR gives the rounding in units of the last digit: 5 with two digits means 5 / 100 =
        // 0.05. Values of 0 and 1 ask for no more than rounding to the last digit, which is
        // reported as 0.
        double expected = rounding >= 2 ? rounding / std::pow(10.0, digits) : 0.0;
        EXPECT_DOUBLE_EQ(ucurr_getRoundingIncrement(iso.getTerminatedBuffer(), &status), expected) << code;
        EXPECT_EQ(status, U_OK);
        ++checked;
    }
    // Guards against passing with nothing compared, as in the numbering system test.
    EXPECT_GT(checked, 40);
    UErrorCode status = U_OK;
    EXPECT_EQ(ucurr_getDefaultFractionDigits(U(u"USD"), &status), 2);  // DEFAULT
    EXPECT_EQ(ucurr_getDefaultFractionDigits(U(u"JPY"), &status), 0);
    EXPECT_EQ(ucurr_getDefaultFractionDigits(U(u""), &status), 2);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
