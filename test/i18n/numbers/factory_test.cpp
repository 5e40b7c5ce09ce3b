// The number-format factory: styles by locale (what each makes, what it refuses), the locale
// IDs it reports, and the registry: a registered factory serves its locale, may decline, and
// unregistering restores the data's formats.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "decimfmt.h"
#include "strenum.h"
#include "ucln_in.h"

namespace {

using orv::DecimalFormat;
using orv::Locale;
using orv::NumberFormat;
using orv::UnicodeString;

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Dereferences f unchecked, so callers assert that creation succeeded first.
std::string formatted(const NumberFormat* f, double n) {
    UnicodeString out;
    f->format(n, out);
    return utf8(out);
}

TEST(NumberFormatFactory, StylesByLocale) {
    // Expected texts pin down rounding and grouping as well as symbols: 1234.5678 keeps three
    // fraction digits and becomes 1,234.568, 0.256 is scaled to 25.6 and rounds to 26%, and Hindi
    // groups three digits and then pairs, giving 1,23,45,678.
    const struct {
        const char* locale;
        UNumberFormatStyle style;
        double number;
        const char* expected;  // null: fails with `error`
        UErrorCode error;
    } cases[] = {
        {"en", UNUM_DECIMAL, 1234.5678, "1,234.568", U_OK},
        {"de", UNUM_DECIMAL, 1234.5678, "1.234,568", U_OK},
        {"en", UNUM_PERCENT, 0.256, "26%", U_OK},
        {"fr", UNUM_PERCENT, 0.256, "26\u00A0%", U_OK},
        {"en", UNUM_SCIENTIFIC, 12345, "1.2345E4", U_OK},
        {"ar-EG", UNUM_DECIMAL, 1234.5, "\u0661\u066C\u0662\u0663\u0664\u066B\u0665", U_OK},
        {"ar-EG@numbers=latn", UNUM_DECIMAL, 1234.5, "1,234.5", U_OK},
        {"hi", UNUM_DECIMAL, 12345678, "1,23,45,678", U_OK},
        {"en", UNUM_CURRENCY, 1, nullptr, U_ERR_UNSUPPORTED},
        {"en", UNUM_CURRENCY_ISO, 1, nullptr, U_ERR_UNSUPPORTED},
        {"en", UNUM_CURRENCY_PLURAL, 1, nullptr, U_ERR_UNSUPPORTED},
        {"en", UNUM_SPELLOUT, 1, nullptr, U_ERR_UNSUPPORTED},
        {"en", UNUM_PATTERN_DECIMAL, 1, nullptr, U_ERR_UNSUPPORTED},
        {"en@numbers=roman", UNUM_DECIMAL, 1, nullptr, U_ERR_UNSUPPORTED},  // algorithmic
        {"en", UNUM_FORMAT_STYLE_COUNT, 1, nullptr, U_ERR_ILLEGAL_ARGUMENT},
        {"en", UNumberFormatStyle(13), 1, nullptr, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " style " + std::to_string(c.style));
        UErrorCode status = U_OK;
        NumberFormat* f = NumberFormat::createInstance(Locale(c.locale), c.style, status);
        // A refusal must show in both places: the exact error in the status and a null result.
        if (c.expected == nullptr) {
            EXPECT_EQ(status, c.error);
            EXPECT_EQ(f, nullptr);
        } else {
            ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(formatted(f, c.number), c.expected);
            // The other tests static_cast factory results to DecimalFormat, which is only valid
            // while this holds.
            EXPECT_NE(dynamic_cast<DecimalFormat*>(f), nullptr);
        }
        // Also reached with null after a refusal, where delete does nothing.
        delete f;
    }
    EXPECT_TRUE(NumberFormat::isStyleSupported(UNUM_PERCENT));
    EXPECT_FALSE(NumberFormat::isStyleSupported(UNUM_CURRENCY));
}

TEST(NumberFormatFactory, LocalesAndEntryPoints) {
    UErrorCode status = U_OK;
    NumberFormat* f = NumberFormat::createInstance(Locale("de_AT"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    // The reported locale is de_AT itself, not its parent de.
    EXPECT_STREQ(f->getLocaleID(ULOC_VALID_LOCALE, status), "de_AT");
    delete f;
    f = NumberFormat::createPercentInstance(Locale("fr_CA"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(static_cast<DecimalFormat*>(f)->getStyle(), UNUM_PERCENT);
    delete f;
    f = NumberFormat::createScientificInstance(Locale("en"), status);
    EXPECT_TRUE(static_cast<DecimalFormat*>(f)->isScientificNotation());
    delete f;

    // A failure passed in must come back unchanged, with no format made.
    UErrorCode failed = U_ERR_INVALID_STATE;
    EXPECT_EQ(NumberFormat::createInstance(Locale("en"), failed), nullptr);
    EXPECT_EQ(failed, U_ERR_INVALID_STATE);

    int32_t count = 0;
    // This overload yields an array with a count; the one without arguments, used further down,
    // yields an enumeration that the caller deletes.
    const Locale* installed = NumberFormat::getAvailableLocales(count);
    EXPECT_GT(count, 100);
    EXPECT_NE(installed, nullptr);
}

// Serves one locale with a pattern of its own; declines the percent style.
class TestFactory : public orv::SimpleNumberFormatFactory {
public:
    explicit TestFactory(const Locale& locale, UBool visible = TRUE) : SimpleNumberFormatFactory(locale, visible) {}
    NumberFormat* createFormat(const Locale&, UNumberFormatStyle style) override {
        // Null means declined, not failed: the caller then gets the format built from locale data.
        if (style == UNUM_PERCENT) return nullptr;
        UErrorCode status = U_OK;
        // The requested locale is ignored and English symbols are always used, so output such as
        // 1,234.5 test cannot be mistaken for the French data's. The pattern fixes one fraction
        // digit, so 2 gives 2.0 test, and the quotes make the suffix literal.
        return new DecimalFormat(UnicodeString(u"#,##0.0 'test'"), new orv::DecimalFormatSymbols(Locale("en"), status),
                                 status);
    }
    ORV_DECLARE_RTTI
};
ORV_DEFINE_RTTI(TestFactory)

TEST(NumberFormatFactory, RegistrationServesThenRestores) {
    UErrorCode status = U_OK;
    // The address of a local serves as a key that no registration ever returned.
    EXPECT_FALSE(NumberFormat::unregister(reinterpret_cast<orv::URegistryKey>(&status), status));  // no such key
    // The refused call may have left an error in status, which would make the registration below
    // fail.
    status = U_OK;
    // The registry takes over the factory; the key is what the test keeps in order to undo the
    // registration.
    orv::URegistryKey key = NumberFormat::registerFactory(new TestFactory(Locale("fr_CH")), status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_NE(key, nullptr);

    // The rows with other results show the limits of the registration: the parent fr and the
    // unrelated en still use their data. The declined percent row scales 1234.5 to 123450 before
    // grouping.
    const struct {
        const char* locale;
        UNumberFormatStyle style;
        const char* expected;
    } cases[] = {
        {"fr_CH", UNUM_DECIMAL, "1,234.5 test"},
        {"fr_CH_XX", UNUM_DECIMAL, "1,234.5 test"},  // by fallback to the registered ID
        {"fr_CH", UNUM_PERCENT, "123\u202F450%"},  // declined: the data's format
        {"fr", UNUM_DECIMAL, "1\u202F234,5"},
        {"en", UNUM_DECIMAL, "1,234.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        NumberFormat* f = NumberFormat::createInstance(Locale(c.locale), c.style, status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(formatted(f, 1234.5), c.expected);
        delete f;
    }

    // Locales without data: a visible factory lists its locale, an invisible one only serves it.
    orv::URegistryKey shown = NumberFormat::registerFactory(new TestFactory(Locale("xx_YY")), status);
    orv::URegistryKey hidden = NumberFormat::registerFactory(new TestFactory(Locale("yy_ZZ"), FALSE), status);
    ASSERT_TRUE(U_SUCCESS(status));
    orv::StringEnumeration* available = NumberFormat::getAvailableLocales();
    ASSERT_NE(available, nullptr);
    bool listedShown = false, listedHidden = false;
    for (const char* id; (id = available->next(nullptr, status)) != nullptr;) {
        // Results accumulate over the whole enumeration, so the position of an ID in the list does
        // not matter.
        listedShown |= std::string(id) == "xx_YY";
        listedHidden |= std::string(id) == "yy_ZZ";
    }
    EXPECT_TRUE(listedShown);
    EXPECT_FALSE(listedHidden);
    delete available;
    // Being unlisted must not stop the factory from serving its locale.
    NumberFormat* invisible = NumberFormat::createInstance(Locale("yy_ZZ"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(formatted(invisible, 2), "2.0 test");
    delete invisible;
    // Registrations are shared by the whole process, so each one has to be undone or it would
    // affect later tests.
    EXPECT_TRUE(NumberFormat::unregister(shown, status));
    EXPECT_TRUE(NumberFormat::unregister(hidden, status));

    EXPECT_TRUE(NumberFormat::unregister(key, status));
    // The same request that gave 1,234.5 test must now give the French form, so no format from the
    // removed factory may linger.
    NumberFormat* f = NumberFormat::createInstance(Locale("fr_CH"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(formatted(f, 1234.5), "1\u202F234,5");
    delete f;
    EXPECT_FALSE(NumberFormat::unregister(key, status));  // already gone

    // A factory that fails to register is deleted, and a null one refused.
    UErrorCode failed = U_ERR_INVALID_STATE;
    EXPECT_EQ(NumberFormat::registerFactory(new TestFactory(Locale("de")), failed), nullptr);
    status = U_OK;
    EXPECT_EQ(NumberFormat::registerFactory(nullptr, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

// The numbering-system cache and the parser's sets are built by whichever thread comes first;
// every thread must see complete ones.
TEST(NumberFormatFactory, ThreadsBuildTheSharedDataOnce) {
    // Drops what earlier tests built, so the threads really compete to build the shared data.
    i18n_cleanup();
    const char* const locales[] = {"en", "de", "ar-EG", "hi"};
    std::vector<std::thread> threads;
    // One counter per thread lets each write without a lock, and the assertions stay on the main
    // thread.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The thread number is captured by value because the loop changes t; the arrays are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([t, &locales, &wrong]() {
            for (int i = 0; i < 50; ++i) {
                UErrorCode status = U_OK;
                // The mask works because there are four locales. Thread 5 at step 2 takes 7 & 3 =
                // 3, hi, so threads start at different locales and each cycles through all of
                // them.
                NumberFormat* f = NumberFormat::createInstance(Locale(locales[(t + i) & 3]), status);
                if (f == nullptr || U_FAILURE(status)) {
                    ++wrong[size_t(t)];
                    continue;
                }
                UnicodeString text;
                // Formats and parses back with the same object. The number has a single fraction
                // digit and is exact in binary, so the comparison below can use plain equality.
                f->format(-1234567.5, text);
                orv::Formattable result;
                orv::ParsePosition pos(0);
                f->parse(text, result, pos);
                // The end position is checked as well as the value, because a parse that stops
                // early can still produce a number.
                if (pos.getIndex() != text.length() || result.getDouble(status) != -1234567.5) ++wrong[size_t(t)];
                delete f;
            }
        });
    }
    // Joining first makes the counters final and visible to this thread before they are read.
    for (auto& th : threads) th.join();
    for (int w : wrong) EXPECT_EQ(w, 0);
}

}  // namespace
