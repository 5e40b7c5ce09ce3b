// Collator objects: attributes, opening by locale, reordering, variable top, safe clones, the
// C++ classes and the registry.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "coll.h"
#include "tblcoll.h"
#include "ucln.h"
#include "ucol_imp.h"
#include "uniset.h"
#include "uscript.h"
#include "ustring.h"

using orv::Collator;
using orv::Locale;
using orv::RuleBasedCollator;
using orv::UnicodeString;

namespace {

// Lets unique_ptr close the collator on each way out of a test, including the early return of a
// failed ASSERT. A null pointer never reaches the deleter.
struct Closer {
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Coll = std::unique_ptr<UCollator, Closer>;

// The result is null when opening fails, so callers check it before they use the collator.
Coll open(const char* loc, UErrorCode* status) { return Coll(ucol_open(loc, status)); }

// Both lengths are -1, so the strings have to be zero-terminated and can't contain a zero
// character.
UCollationResult cmp(const UCollator* c, const char16_t* a, const char16_t* b) {
    return ucol_strcoll(c, (const UChar*)a, -1, (const UChar*)b, -1);
}

// Takes over the enumeration: it is read to the end and closed here. The strings are copied
// because a returned pointer need not outlive the next call. A failure on the way ends the loop
// just as the end does, since the status stays local.
std::vector<std::string> strings(UEnumeration* e) {
    std::vector<std::string> out;
    UErrorCode status = U_OK;
    for (const char* s; (s = uenum_next(e, nullptr, &status)) != nullptr;) out.push_back(s);
    uenum_close(e);
    return out;
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    for (const auto& x : v) {
        if (x == s) return true;
    }
    return false;
}

// ---- attributes ----

TEST(CollatorAttributes, SetGetDefaultAndInvalid) {
    // Each row pairs a value the attribute accepts with one it must refuse. Several refused values
    // are valid for another attribute, which shows that the check is made per attribute.
    const struct {
        UColAttribute attr;
        UColAttributeValue value;
        UColAttributeValue invalid;
    } cases[] = {
        {COLL_FRENCH_SECONDARY, COLL_ON, COLL_SHIFTED},
        {COLL_ALTERNATE_HANDLING, COLL_SHIFTED, COLL_ON},
        {COLL_CASE_FIRST, COLL_UPPER_FIRST, COLL_ON},
        {COLL_CASE_FIRST, COLL_LOWER_FIRST, COLL_SHIFTED},
        {COLL_CASE_LEVEL, COLL_ON, COLL_LOWER_FIRST},
        {COLL_NORMALIZATION_MODE, COLL_ON, COLL_NON_IGNORABLE},
        {COLL_STRENGTH, COLL_PRIMARY, (UColAttributeValue)16},
        {COLL_STRENGTH, COLL_IDENTICAL, COLL_ON},
        {COLL_STRENGTH, (UColAttributeValue)7, (UColAttributeValue)-2},  // any value up to 15 is kept
        {COLL_HIRAGANA_QUATERNARY, COLL_ON, COLL_UPPER_FIRST},
        {COLL_NUMERIC_COLLATION, COLL_ON, COLL_SHIFTED},
    };
    UErrorCode status = U_OK;
    // The rows share one collator, so each has to put its attribute back to the default before the
    // next row for the same attribute starts.
    Coll c = open("root", &status);
    ASSERT_TRUE(c) << u_errorName(status);
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "attribute " << t.attr << " value " << t.value);
        status = U_OK;
        // The two getters differ while nothing is set: ucol_getAttribute gives the value in
        // effect, ucol_getAttributeOrDefault gives COLL_DEFAULT. The value in effect is kept for
        // the comparison after the reset.
        UColAttributeValue opened = ucol_getAttribute(c.get(), t.attr, &status);
        EXPECT_EQ(ucol_getAttributeOrDefault(c.get(), t.attr, &status), COLL_DEFAULT);
        ucol_setAttribute(c.get(), t.attr, t.value, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(ucol_getAttribute(c.get(), t.attr, &status), t.value);
        EXPECT_EQ(ucol_getAttributeOrDefault(c.get(), t.attr, &status), t.value);

        ucol_setAttribute(c.get(), t.attr, t.invalid, &status);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
        // The error has to be cleared first, because calls made with a failed status do nothing.
        status = U_OK;
        EXPECT_EQ(ucol_getAttribute(c.get(), t.attr, &status), t.value) << "unchanged by the invalid value";

        // COLL_DEFAULT is not stored as a value of its own: it drops the explicit setting, and the
        // value from opening is in effect again.
        ucol_setAttribute(c.get(), t.attr, COLL_DEFAULT, &status);
        EXPECT_EQ(ucol_getAttribute(c.get(), t.attr, &status), opened);
        EXPECT_EQ(ucol_getAttributeOrDefault(c.get(), t.attr, &status), COLL_DEFAULT);
        EXPECT_EQ(status, U_OK);
    }
    status = U_OK;
    // Attribute numbers run from 0 to 7, so 8 is the first one out of range.
    EXPECT_EQ(ucol_getAttribute(c.get(), (UColAttribute)8, &status), COLL_DEFAULT);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A status that already holds an error must pass through unchanged. The strength is still
    // tertiary here because the rows above restored it.
    status = U_ERR_INVALID_FORMAT;
    ucol_setAttribute(c.get(), COLL_STRENGTH, COLL_PRIMARY, &status);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    EXPECT_EQ(ucol_getStrength(c.get()), COLL_TERTIARY) << "a failed status changes nothing";
}

TEST(CollatorAttributes, ChangeTheOrder) {
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    ASSERT_TRUE(c);
    // The settings below pile up on this one collator, so later checks run with the earlier
    // attributes still on.
    EXPECT_EQ(cmp(c.get(), u"a", u"A"), COLL_LESS);
    // Case is a tertiary difference and vanishes at secondary strength, while an accent is a
    // secondary one and still counts.
    ucol_setStrength(c.get(), COLL_SECONDARY);
    EXPECT_EQ(cmp(c.get(), u"a", u"A"), COLL_EQUAL);
    EXPECT_EQ(cmp(c.get(), u"a", u"\u00E1"), COLL_LESS);
    ucol_setStrength(c.get(), COLL_PRIMARY);
    EXPECT_EQ(cmp(c.get(), u"a", u"\u00E1"), COLL_EQUAL);
    // Case order is decided on the tertiary level, so the strength has to go back up first; at
    // primary strength a and A would stay equal.
    ucol_setStrength(c.get(), COLL_TERTIARY);
    ucol_setAttribute(c.get(), COLL_CASE_FIRST, COLL_UPPER_FIRST, &status);
    EXPECT_EQ(cmp(c.get(), u"a", u"A"), COLL_GREATER);
    // Digit runs now compare by value. Without this "10" would come before "2", because 1 sorts
    // before 2.
    ucol_setAttribute(c.get(), COLL_NUMERIC_COLLATION, COLL_ON, &status);
    EXPECT_EQ(cmp(c.get(), u"2", u"10"), COLL_LESS);
    // The hyphen is a variable character; when shifted it counts only from the quaternary level
    // on, so it disappears at tertiary strength.
    ucol_setAttribute(c.get(), COLL_ALTERNATE_HANDLING, COLL_SHIFTED, &status);
    EXPECT_EQ(cmp(c.get(), u"a-b", u"ab"), COLL_EQUAL);
    EXPECT_EQ(status, U_OK);
}

// ---- opening by locale ----

TEST(CollatorOpen, LocalesAndWarnings) {
    // Valid and actual locale answer different questions: en_US is a known locale, yet the order
    // it uses comes from the root. An unknown type on de takes even the valid locale back to root,
    // while the standard type keeps de.
    const struct {
        const char* locale;
        UErrorCode status;
        const char* valid;
        const char* actual;
        const char* keyword;  // the collation type a -u-co- or @collation asked for, for the trace
    } cases[] = {
        {"root", U_OK, "root", "root", ""},
        {"en_US", U_WARN_USING_DEFAULT, "en_US", "root", ""},
        {"en_GB", U_WARN_USING_DEFAULT, "en", "root", ""},
        {"xx_YY", U_WARN_USING_DEFAULT, "root", "root", ""},
        {"de@collation=nosuchtype", U_WARN_USING_DEFAULT, "root", "root", "nosuchtype"},
        {"de-u-co-standard", U_WARN_USING_DEFAULT, "de", "root", "standard"},
        {"de_AT@collation=standard", U_WARN_USING_DEFAULT, "de_AT", "root", "standard"},
    };
    // The second pass comes from the cache of opened collators: the same answers, and what the
    // first pass changed in its collators does not carry over.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : cases) {
            SCOPED_TRACE(testing::Message() << t.locale << " pass " << pass);
            // The status is made fresh for each row, since a warning left from the row before
            // would hide a missing one.
            UErrorCode status = U_OK;
            Coll c = open(t.locale, &status);
            ASSERT_TRUE(c) << u_errorName(status);
            EXPECT_EQ(status, t.status) << u_errorName(status);
            EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_VALID_LOCALE, &status), t.valid);
            EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_ACTUAL_LOCALE, &status), t.actual);
            // The requested locale is the caller's string unchanged, with its keyword or
            // extension.
            EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_REQUESTED_LOCALE, &status), t.locale);
            EXPECT_EQ(ucol_getStrength(c.get()), COLL_TERTIARY);
            EXPECT_EQ(cmp(c.get(), u"a", u"b"), COLL_LESS);
            // Starts at -1 so that the 0 below proves the length was written. Collators that use
            // the root order have no tailoring rules.
            int32_t length = -1;
            ucol_getRules(c.get(), &length);
            EXPECT_EQ(length, 0);
            // Spoils this collator on purpose. If the cache handed out the same object again, the
            // second pass would find primary strength and cleared locale names.
            ucol_setStrength(c.get(), COLL_PRIMARY);
            ucol_setReqValidLocales(c.get(), nullptr, nullptr, nullptr);
        }
    }
    // More locales than the cache holds: each still opens as itself.
    for (int i = 0; i < 80; ++i) {
        // The letter repeats after 26 turns but the number doesn't: i = 0 gives xa_100 and i = 26
        // gives xa_126, so all 80 names differ.
        std::string id = "x" + std::string(1, char('a' + i % 26)) + "_" + std::to_string(100 + i);
        UErrorCode status = U_OK;
        Coll c = open(id.c_str(), &status);
        ASSERT_TRUE(c);
        EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_REQUESTED_LOCALE, &status), id.c_str());
    }
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    // A locale type outside the enum gives null and an error.
    EXPECT_EQ(ucol_getLocaleByType(c.get(), (ULocDataLocaleType)3, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_EQ(ucol_getLocaleByType(nullptr, ULOC_VALID_LOCALE, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(CollatorOpen, TailoredLocales) {
    const struct {
        const char* locale;
        UErrorCode status;
        const char* valid;
        const char* actual;
        const char16_t* less;  // orders before `greater` in this locale...
        const char16_t* greater;
    } cases[] = {
        {"sv", U_OK, "sv", "sv", u"z", u"\u00F6"},
        {"sv_FI", U_WARN_USING_FALLBACK, "sv", "sv", u"z", u"\u00E4"},
        {"de@collation=phonebook", U_OK, "de", "de", u"ad", u"\u00E4b"},
        {"de-CH-u-co-phonebk", U_WARN_USING_FALLBACK, "de", "de", u"ad", u"\u00E4b"},
        {"de-u-co-phonebk", U_OK, "de", "de", u"ad", u"\u00E4b"},
        {"es@collation=traditional", U_OK, "es", "es", u"cz", u"ch"},
        {"sr", U_OK, "sr", "sr", u"\u0448", u"a"},  // Cyrillic first
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.locale);
        UErrorCode status = U_OK;
        Coll c = open(t.locale, &status);
        ASSERT_TRUE(c) << u_errorName(status);
        // A parent locale that supplies the data gives the fallback warning, as sv does for sv_FI.
        // The default warning belongs to data taken from the root.
        EXPECT_EQ(status, t.status) << u_errorName(status);
        EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_VALID_LOCALE, &status), t.valid);
        EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_ACTUAL_LOCALE, &status), t.actual);
        EXPECT_EQ(cmp(c.get(), t.less, t.greater), COLL_LESS);
        // The text of the tailoring comes along with the collator, so the length can't be zero
        // here as it is for the root.
        int32_t length = 0;
        ucol_getRules(c.get(), &length);
        EXPECT_GT(length, 0);
        // The root orders them the other way.
        Coll rootColl = open("root", &status);
        EXPECT_EQ(cmp(rootColl.get(), t.less, t.greater), COLL_GREATER);
    }
}

TEST(CollatorOpen, RulesAndVersions) {
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    ASSERT_TRUE(c);
    // A null buffer of size 0 only measures. The length leaves out the terminating zero, which is
    // why the buffer below gets one unit more.
    int32_t full = ucol_getRulesEx(c.get(), COLL_FULL_RULES, nullptr, 0);
    EXPECT_GT(full, 100000) << "the root order as rules";
    // The root tailors nothing, so this option gives no text, while COLL_FULL_RULES gives the root
    // order itself.
    EXPECT_EQ(ucol_getRulesEx(c.get(), COLL_TAILORING_ONLY, nullptr, 0), 0);
    std::vector<UChar> buffer(full + 1);
    EXPECT_EQ(ucol_getRulesEx(c.get(), COLL_FULL_RULES, buffer.data(), full + 1), full);
    EXPECT_EQ(buffer[full], 0);
    // Rules begin with a reset, the & that names the position the following relations start from.
    EXPECT_EQ(buffer[0], u'&');

    // The nines are a marker: the last check of this test fails if ucol_getUCAVersion leaves the
    // array untouched.
    UVersionInfo v, uca = {9, 9, 9, 9};
    ucol_getVersion(c.get(), v);
    // The builder version is split over two bytes: all but its low two bits go to the bottom of
    // the first, and those two go to the top of the second. A builder version of 9, for example,
    // would give (7 << 3) | 2 = 58 and then 0x40.
    EXPECT_EQ(v[0], (7 << 3) | (UCOL_BUILDER_VERSION >> 2));
    EXPECT_EQ(v[1], (UCOL_BUILDER_VERSION << 6) & 0xFF);
    ucol_getUCAVersion(c.get(), uca);
    // Major and minor UCA version share one byte, with three bits for the minor; 6.2, for example,
    // would give 6 * 8 + 2 = 50.
    EXPECT_EQ(v[3], (uca[0] << 3) | (uca[1] & 7));
    EXPECT_NE(uca[0], 9);
}

TEST(CollatorOpen, KeywordsAndAvailableLocales) {
    UErrorCode status = U_OK;
    // "collation" is the one keyword this service knows, so asking for the values of another, as
    // below with "calendar", is an error and not an empty list.
    EXPECT_EQ(strings(ucol_getKeywords(&status)), std::vector<std::string>{"collation"});
    std::vector<std::string> all = strings(ucol_getKeywordValues("collation", &status));
    EXPECT_TRUE(contains(all, "phonebook") && contains(all, "standard") && contains(all, "pinyin"));
    // These two names must be held back: "default" is no type that can be chosen, and the private
    // type is not for callers.
    EXPECT_FALSE(contains(all, "default") || contains(all, "private-kana"));
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(ucol_getKeywordValues("calendar", &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    // Each row gives only the start of the expected list, because further types may follow. The
    // locale's default type has to lead: stroke for zh_Hant_TW, but pinyin for zh.
    const struct {
        const char* locale;
        std::vector<std::string> first;
    } forLocale[] = {
        {"de_CH", {"standard", "eor", "phonebook", "search"}},
        {"zh_Hant_TW", {"stroke"}},
        {"zh", {"pinyin"}},
        {"xx", {"standard", "emoji", "eor", "search"}},
    };
    for (const auto& t : forLocale) {
        SCOPED_TRACE(t.locale);
        status = U_OK;
        std::vector<std::string> v = strings(ucol_getKeywordValuesForLocale("collation", t.locale, FALSE, &status));
        EXPECT_EQ(status, U_OK);
        // This has to stop the test when the list is too short, because the next line takes
        // iterators that far into it.
        ASSERT_GE(v.size(), t.first.size());
        EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + t.first.size()), t.first);
        // No type may appear twice; each pair is compared because the list is not sorted as a
        // whole.
        for (size_t i = 0; i < v.size(); ++i) {
            for (size_t j = i + 1; j < v.size(); ++j) EXPECT_NE(v[i], v[j]);
        }
    }

    char equivalent[64];
    UBool available = FALSE;
    status = U_OK;
    // The equivalent is the simplest locale with the same collation. de_CH behaves like the root
    // in its standard type, whereas phonebook order is tailored in de, so there the keyword has to
    // stay in the name.
    ucol_getFunctionalEquivalent(equivalent, 64, "collation", "de_CH", &available, &status);
    EXPECT_STREQ(equivalent, "root");
    EXPECT_FALSE(available);
    ucol_getFunctionalEquivalent(equivalent, 64, "collation", "de@collation=phonebook", &available, &status);
    EXPECT_STREQ(equivalent, "de@collation=phonebook");
    EXPECT_EQ(status, U_OK);

    int32_t count = ucol_countAvailable();
    EXPECT_GT(count, 100);
    // Valid indexes run from 0 to count - 1; one step outside at either end gives null.
    EXPECT_NE(ucol_getAvailable(0), nullptr);
    EXPECT_EQ(ucol_getAvailable(count), nullptr);
    EXPECT_EQ(ucol_getAvailable(-1), nullptr);
    std::vector<std::string> listed = strings(ucol_openAvailableLocales(&status));
    // The enumeration and the indexed list have to describe the same set of locales.
    EXPECT_EQ((int32_t)listed.size(), count);
    EXPECT_TRUE(contains(listed, "de") && contains(listed, "zh_Hant") && !contains(listed, "root"));
}

// Prebuilt images in the data: the test bundles of test/i18n/collator/data (locale "xx").
class PrebuiltImages : public ::testing::Test {
protected:
    // Points the library at the test bundles. The variable is changed before u_cleanup drops what
    // was already loaded, so the next open loads from the new directory.
    void SetUp() override {
        const char* old = getenv("ORV_DATA_DIR");
        hadOld_ = old != nullptr;
        // The value is copied because setenv may invalidate the pointer that getenv returned.
        if (hadOld_) old_ = old;
        setenv("ORV_DATA_DIR", ORV_BUILD_DIR "/test-data/collator", 1);
        u_cleanup();
    }
    // Puts the environment back and drops the loaded test bundles, or later tests would go on
    // using them. A variable that was unset is removed again and not left empty.
    void TearDown() override {
        if (hadOld_) {
            setenv("ORV_DATA_DIR", old_.c_str(), 1);
        } else {
            unsetenv("ORV_DATA_DIR");
        }
        u_cleanup();
    }

private:
    // Tells a variable that was unset from one that was set to an empty string.
    bool hadOld_ = false;
    std::string old_;
};

TEST_F(PrebuiltImages, OptionsImagesVersionsAndReorderCodes) {
    // One row for each outcome of an image: used as it is, found through the parent locale, used
    // with a warning about a different UCA version, and refused.
    const struct {
        const char* locale;
        UErrorCode status;
        UColAttributeValue strength;
        int32_t reorderCodes;
    } cases[] = {
        {"xx", U_OK, COLL_PRIMARY, 1},
        {"xx_YY@collation=primary", U_WARN_USING_FALLBACK, COLL_PRIMARY, 1},
        {"xx@collation=other", U_WARN_DIFFERENT_UCA_VERSION, COLL_TERTIARY, 0},
        {"xx@collation=broken", U_ERR_INVALID_FORMAT, COLL_DEFAULT, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.locale);
        UErrorCode status = U_OK;
        Coll c = open(t.locale, &status);
        EXPECT_EQ(status, t.status) << u_errorName(status);
        // An image that can't be used must give an error and a null collator, with no quiet
        // fallback to the root.
        if (U_FAILURE(t.status)) {
            EXPECT_FALSE(c);
            continue;
        }
        ASSERT_TRUE(c);
        EXPECT_EQ(ucol_getStrength(c.get()), t.strength);
        // A strength that comes from the data is the collator's default and not an explicit
        // setting, so this getter still answers COLL_DEFAULT where the one above gives primary.
        EXPECT_EQ(ucol_getAttributeOrDefault(c.get(), COLL_STRENGTH, &status), COLL_DEFAULT);
        EXPECT_EQ(ucol_getReorderCodes(c.get(), nullptr, 0, &status), t.reorderCodes);
        // Asking for the codes with no room gives the count but also sets an overflow error when
        // there are any, so the status is cleared before the next call.
        status = U_OK;
        EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_ACTUAL_LOCALE, &status), "xx");
        EXPECT_FALSE(c->hasRealData);
        // The rest needs the Greek-first reordering, which only the rows with one code have.
        if (t.reorderCodes == 0) continue;
        EXPECT_EQ(cmp(c.get(), u"\u03C9", u"a"), COLL_LESS) << "Greek first";
        // Case and accent both drop out at the primary strength that the image sets.
        EXPECT_EQ(cmp(c.get(), u"a", u"\u00C1"), COLL_EQUAL);
        int32_t rules = 0;
        ucol_getRules(c.get(), &rules);
        EXPECT_GT(rules, 0);
        // The data's reordering is the default that -1 brings back.
        ucol_setReorderCodes(c.get(), nullptr, 0, &status);
        EXPECT_EQ(cmp(c.get(), u"\u03C9", u"a"), COLL_GREATER);
        const int32_t useDefault[] = {COLL_REORDER_CODE_DEFAULT};
        ucol_setReorderCodes(c.get(), useDefault, 1, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(cmp(c.get(), u"\u03C9", u"a"), COLL_LESS);
        // A clone carries the data's reordering too.
        UCollator* clone = ucol_safeClone(c.get(), nullptr, nullptr, &status);
        EXPECT_EQ(cmp(clone, u"\u03C9", u"a"), COLL_LESS);
        EXPECT_TRUE(ucol_equals(clone, c.get()));
        ucol_close(clone);
    }
    UErrorCode status = U_OK;
    std::vector<std::string> types = strings(ucol_getKeywordValuesForLocale("collation", "xx", FALSE, &status));
    ASSERT_GE(types.size(), 4u);
    // The type that plain "xx" opens with has to be listed first.
    EXPECT_EQ(types[0], "primary");
}

TEST_F(PrebuiltImages, TheRegistryKeepsKeywordsAndFallsBackToTheRoot) {
    UErrorCode status = U_OK;
    // The locale registered here is never opened. It only has to make a registry exist, so that
    // the opens below go through it. The registry takes ownership of the collator.
    Collator::registerInstance(Collator::makeInstance(Locale::getRoot(), status), Locale("zz"), status);
    ASSERT_EQ(status, U_OK);
    // The strength and the actual locale together show which data was used: primary is the default
    // type of xx, tertiary with xx is the type named by the keyword, and tertiary with root is the
    // fallback.
    const struct {
        const char* locale;
        UColAttributeValue strength;
        const char* actual;
    } cases[] = {
        {"xx", COLL_PRIMARY, "xx"},  // not installed: the data still serves it, not the default locale
        {"xx_YY@collation=other", COLL_TERTIARY, "xx"},
        {"yy_ZZ", COLL_TERTIARY, "root"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.locale);
        status = U_OK;
        Coll c = open(t.locale, &status);
        ASSERT_TRUE(c) << u_errorName(status);
        EXPECT_EQ(ucol_getStrength(c.get()), t.strength);
        EXPECT_STREQ(ucol_getLocaleByType(c.get(), ULOC_ACTUAL_LOCALE, &status), t.actual);
    }
}

// ---- reordering ----

std::vector<uint16_t> leadBytes(int32_t code) {
    // Gives the primary lead bytes that the root table assigns to a script or group. The caller
    // below uses front and back as the ends of a range, so it depends on rising order.
    UErrorCode status = U_OK;
    // A lead byte has 256 possible values, so the list can't outgrow this array.
    uint16_t leads[256];
    int32_t n = ucol_getLeadBytesForReorderCode(ucol_initUCA(&status), code, leads, 256);
    return std::vector<uint16_t>(leads, leads + n);
}

TEST(CollatorReorder, GreekFirstLatinLast) {
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    ASSERT_TRUE(c);
    // COLL_REORDER_CODE_OTHERS stands for all scripts not named; what comes after it is moved to
    // the end.
    const int32_t codes[] = {USCRIPT_GREEK, COLL_REORDER_CODE_OTHERS, USCRIPT_LATIN};
    ucol_setReorderCodes(c.get(), codes, 3, &status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    // The table maps each old primary lead byte to its new one; a null table means that nothing is
    // reordered.
    const uint8_t* table = c->leadBytePermutationTable;
    ASSERT_NE(table, nullptr);
    // The groups keep the bottom, Greek follows them, Latin ends at 0xE4.
    std::vector<uint16_t> digits = leadBytes(COLL_REORDER_CODE_DIGIT);
    std::vector<uint16_t> greek = leadBytes(USCRIPT_GREEK), latin = leadBytes(USCRIPT_LATIN);
    ASSERT_FALSE(digits.empty() || greek.empty() || latin.empty());
    EXPECT_EQ(table[0x03], 0x03);
    EXPECT_EQ(table[digits.back()], digits.back());
    // Digits are the last of the groups at the bottom, so the first script in the list starts
    // right after them.
    EXPECT_EQ(table[greek[0]], digits.back() + 1);
    EXPECT_EQ(table[latin.back()], 0xE4);
    // Latin moves as one block and keeps its inner order. With ten lead bytes, for example, the
    // first would land on 0xE4 - 9 = 0xDB.
    EXPECT_EQ(table[latin[0]], 0xE4 - (latin.size() - 1));
    // The lowest bytes end keys and separate their parts. If they moved, the level structure of
    // sort keys would break.
    for (int b = 0; b <= 0x02; ++b) EXPECT_EQ(table[b], b);
    for (int b = 0xE5; b <= 0xFF; ++b) EXPECT_EQ(table[b], b);
    // Everything else keeps its old order between them.
    int previous = -1;
    for (int b = greek.back() + 1; b < 0xE5; ++b) {
        bool isLatin = b >= latin[0] && b <= latin.back();
        if (isLatin) continue;
        // Strictly rising targets prove two things at once: the order is kept, and no two lead
        // bytes end up on the same one.
        EXPECT_GT(table[b], previous) << "lead byte " << b;
        previous = table[b];
    }
    EXPECT_EQ(cmp(c.get(), u"\u03B1", u"a"), COLL_LESS);
    EXPECT_EQ(cmp(c.get(), u"\u0430", u"a"), COLL_LESS) << "Cyrillic (others) before Latin";
    int32_t out[3];
    EXPECT_EQ(ucol_getReorderCodes(c.get(), out, 3, &status), 3);
    EXPECT_EQ(memcmp(out, codes, sizeof codes), 0);
    // With room for two of the three codes the full count still comes back, together with the
    // overflow error, so a caller can allocate and ask again.
    EXPECT_EQ(ucol_getReorderCodes(c.get(), out, 2, &status), 3);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
}

TEST(CollatorReorder, InvalidListsAndDefaults) {
    // The rules for a list: the default code must stand alone, COLL_REORDER_CODE_OTHERS may appear
    // once, and no code may be repeated. COLL_REORDER_CODE_OTHERS on its own changes nothing, so
    // it is stored as no reordering at all.
    const struct {
        std::vector<int32_t> codes;
        UErrorCode status;
        int32_t count;  // afterwards
        bool table;
    } cases[] = {
        {{COLL_REORDER_CODE_DEFAULT, USCRIPT_GREEK}, U_ERR_ILLEGAL_ARGUMENT, 0, false},
        {{USCRIPT_GREEK, COLL_REORDER_CODE_OTHERS, USCRIPT_LATIN, COLL_REORDER_CODE_OTHERS},
         U_ERR_ILLEGAL_ARGUMENT, 0, false},
        {{USCRIPT_LATIN, USCRIPT_LATIN}, U_ERR_ILLEGAL_ARGUMENT, 0, false},
        {{COLL_REORDER_CODE_DEFAULT}, U_OK, 0, false},  // the root has no default reordering
        {{COLL_REORDER_CODE_OTHERS}, U_OK, 0, false},
        {{}, U_OK, 0, false},
        {{COLL_REORDER_CODE_DIGIT, USCRIPT_CYRILLIC}, U_OK, 2, true},
        {{USCRIPT_HIRAGANA, USCRIPT_KATAKANA}, U_OK, 2, true},  // one shared lead byte
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "codes " << t.codes.size() << " first "
                                        << (t.codes.empty() ? 0 : t.codes[0]));
        UErrorCode status = U_OK;
        Coll c = open("root", &status);
        const int32_t greek[] = {USCRIPT_GREEK};
        // Greek is set first so that each row shows what becomes of an earlier reordering. A
        // refused list clears it as well, unlike a refused attribute value, which leaves the old
        // one in place.
        ucol_setReorderCodes(c.get(), greek, 1, &status);
        ucol_setReorderCodes(c.get(), t.codes.data(), (int32_t)t.codes.size(), &status);
        EXPECT_EQ(status, t.status) << u_errorName(status);
        status = U_OK;
        EXPECT_EQ(ucol_getReorderCodes(c.get(), nullptr, 0, &status), t.count);
        EXPECT_EQ(c->leadBytePermutationTable != nullptr, t.table);
    }
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    // A null list is accepted only with length 0, where it means no reordering.
    ucol_setReorderCodes(c.get(), nullptr, 1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    ucol_getReorderCodes(c.get(), nullptr, -1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(CollatorReorder, EquivalentCodes) {
    // Scripts that share a lead byte can only move together, so each of them is reported as
    // equivalent to the others.
    UErrorCode status = U_OK;
    int32_t codes[64];
    int32_t n = ucol_getEquivalentReorderCodes(USCRIPT_HIRAGANA, codes, 64, &status);
    ASSERT_EQ(status, U_OK);
    std::vector<int32_t> v(codes, codes + n);
    EXPECT_NE(std::find(v.begin(), v.end(), USCRIPT_HIRAGANA), v.end());
    EXPECT_NE(std::find(v.begin(), v.end(), USCRIPT_KATAKANA), v.end());
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    // Measuring returns the same count but sets the overflow error. A null array with a nonzero
    // capacity is refused as a wrong argument.
    EXPECT_EQ(ucol_getEquivalentReorderCodes(USCRIPT_HIRAGANA, nullptr, 0, &status), n);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    ucol_getEquivalentReorderCodes(USCRIPT_HIRAGANA, nullptr, 4, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_EQ(RuleBasedCollator::getEquivalentReorderCodes(USCRIPT_HIRAGANA, codes, 64, status), n);
    // The class named in the call matters: these are static functions, and the one in Collator
    // only reports that it is unsupported.
    EXPECT_EQ(Collator::getEquivalentReorderCodes(USCRIPT_HIRAGANA, codes, 64, status), 0);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
}

// ---- variable top ----

TEST(CollatorVariableTop, SetGetRestore) {
    // The text must give one collation element whose primary fits into 16 bits. Two letters give
    // too many elements, and a Han character has too long a primary.
    const struct {
        std::u16string text;
        UErrorCode status;
    } cases[] = {
        {u" ", U_OK},
        {u"-", U_OK},
        {u"ab", U_ERR_CE_NOT_FOUND},
        {u"\u4E00", U_ERR_PRIMARY_TOO_LONG},  // an implicit primary needs a continuation
    };
    for (const auto& t : cases) {
        UErrorCode status = U_OK;
        Coll c = open("root", &status);
        uint32_t before = ucol_getVariableTop(c.get(), &status);
        uint32_t top = ucol_setVariableTop(c.get(), (const UChar*)t.text.data(), (int32_t)t.text.size(), &status);
        EXPECT_EQ(status, t.status) << u_errorName(status);
        status = U_OK;
        if (t.status == U_OK) {
            // The primary sits in the upper half of the value, so the lower 16 bits are zero.
            EXPECT_EQ(top & 0xFFFF, 0u);
            EXPECT_EQ(ucol_getVariableTop(c.get(), &status), top);
            // Restoring takes the raw value from before and needs no text. The check after the
            // block also covers the failed rows, where the old value must never have changed.
            ucol_restoreVariableTop(c.get(), before, &status);
        }
        EXPECT_EQ(ucol_getVariableTop(c.get(), &status), before);
    }
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    ucol_setVariableTop(c.get(), (const UChar*)u"", 0, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // Shifted up to the space: the hyphen (above it) counts again.
    status = U_OK;
    ucol_setAttribute(c.get(), COLL_ALTERNATE_HANDLING, COLL_SHIFTED, &status);
    ucol_setVariableTop(c.get(), (const UChar*)u" ", -1, &status);
    // The boundary is inclusive: the space is itself the variable top and is still ignored.
    EXPECT_EQ(cmp(c.get(), u"a b", u"ab"), COLL_EQUAL);
    EXPECT_NE(cmp(c.get(), u"a-b", u"ab"), COLL_EQUAL);
}

// ---- safe clone ----

TEST(CollatorSafeClone, Buffers) {
    UErrorCode status = U_OK;
    Coll c = open("root", &status);
    // Reordering and a changed strength give the clone more to carry than a plain root collator
    // has.
    const int32_t codes[] = {USCRIPT_GREEK};
    ucol_setReorderCodes(c.get(), codes, 1, &status);
    ucol_setAttribute(c.get(), COLL_STRENGTH, COLL_PRIMARY, &status);
    ASSERT_EQ(status, U_OK);

    int32_t size = 0;
    // The alignment makes offset 1 below truly misaligned. The 8 spare bytes cover the largest
    // row, where 1 + (needed + 7) is needed + 8.
    alignas(8) uint8_t buffer[COLL_SAFECLONE_BUFFERSIZE + 8];
    // A size of 0 asks only for the space needed: no clone and no error, and the size is written
    // back.
    EXPECT_EQ(ucol_safeClone(c.get(), buffer, &size, &status), nullptr);
    EXPECT_EQ(status, U_OK);
    // The struct alone is not enough room for this clone, but the published buffer size must be,
    // even with a reordering set.
    EXPECT_GT(size, (int32_t)sizeof(UCollator));
    EXPECT_LE(size, COLL_SAFECLONE_BUFFERSIZE);
    const int32_t needed = size;

    // A start at offset 1 moves up to offset 8 and loses 7 bytes: needed + 7 then leaves exactly
    // enough, while needed leaves 7 too few.
    const struct {
        int32_t offset;
        int32_t size;
        bool inBuffer;
    } cases[] = {
        {0, needed, true},
        {1, needed + 7, true},   // moved up to the boundary, still room
        {1, needed, false},      // the move eats the room
        {0, needed - 1, false},  // too small
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << t.offset << " size " << t.size);
        status = U_OK;
        // The size is passed by pointer and can be written, so the call gets a copy and not the
        // table's value.
        int32_t s = t.size;
        UCollator* clone = ucol_safeClone(c.get(), buffer + t.offset, &s, &status);
        ASSERT_NE(clone, nullptr);
        // A buffer that doesn't fit is no failure: the clone goes to the heap, and a warning says
        // so.
        EXPECT_EQ(status, t.inBuffer ? U_OK : U_WARN_SAFECLONE_ALLOCATED);
        uint8_t* at = (uint8_t*)clone;
        EXPECT_EQ(at >= buffer && at < buffer + sizeof buffer, t.inBuffer);
        EXPECT_EQ((uintptr_t)clone % 8, 0u);
        EXPECT_EQ(ucol_getStrength(clone), COLL_PRIMARY);
        EXPECT_EQ(cmp(clone, u"\u03B1", u"a"), COLL_LESS);
        EXPECT_EQ(cmp(clone, u"a", u"A"), COLL_EQUAL);
        // The clone is its own: changing it leaves the source alone.
        ucol_setStrength(clone, COLL_TERTIARY);
        // Clears the reordering in the clone only. If the two shared one table, the Greek check on
        // the source below would fail.
        ucol_setReorderCodes(clone, nullptr, 0, &status);
        EXPECT_EQ(ucol_getStrength(c.get()), COLL_PRIMARY);
        EXPECT_EQ(cmp(c.get(), u"\u03B1", u"a"), COLL_LESS);
        // Clones in the buffer and on the heap are both ended with ucol_close, and this happens
        // before the next row uses the buffer again.
        ucol_close(clone);
    }
    status = U_OK;
    EXPECT_EQ(ucol_safeClone(c.get(), buffer, &size, nullptr), nullptr);
    EXPECT_EQ(ucol_safeClone(nullptr, buffer, &size, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A buffer without a size pointer is refused, because its room can't be known.
    EXPECT_EQ(ucol_safeClone(c.get(), buffer, nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // With both pointers null the clone is put on the heap and gives the same warning as a buffer
    // that is too small.
    UCollator* heap = ucol_safeClone(c.get(), nullptr, nullptr, &status);
    EXPECT_EQ(status, U_WARN_SAFECLONE_ALLOCATED);
    EXPECT_TRUE(ucol_equals(heap, c.get()));
    ucol_close(heap);
}

// The first uses race to build the root table, the bundles and the installed list; clones
// then serve each thread.
TEST(CollatorSafeClone, ThreadsOpenAndCloneAtOnce) {
    // Drops everything built by earlier tests. Without this the threads would find the tables
    // ready and there would be no race to test.
    u_cleanup();
    std::vector<std::thread> threads;
    // Threads only count their failures; the single check comes after all of them have been
    // joined.
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value because the loop goes on changing t while the
        // thread runs.
        threads.emplace_back([&failures, t] {
            for (int i = 0; i < 50; ++i) {
                UErrorCode status = U_OK;
                // Even threads open a locale that falls back to the root and odd ones open the
                // root itself, so both ways in run at the same time.
                Coll c = open(t % 2 == 0 ? "en_US" : "root", &status);
                int32_t count = ucol_countAvailable();
                Coll clone(c ? ucol_safeClone(c.get(), nullptr, nullptr, &status) : nullptr);
                // The null test comes first, so a failed open or clone is counted and never
                // compared.
                if (!clone || count < 100 || cmp(clone.get(), u"a", u"B") != COLL_LESS) ++failures;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(failures.load(), 0);
}

// ---- the C++ classes ----

TEST(RuleBasedCollatorTest, CopiesAreIndependentAndEqual) {
    UErrorCode status = U_OK;
    // The caller owns the result. en_US has no order of its own, hence the default warning below.
    std::unique_ptr<Collator> c(Collator::createInstance(Locale("en_US"), status));
    ASSERT_TRUE(c) << u_errorName(status);
    EXPECT_EQ(status, U_WARN_USING_DEFAULT);
    EXPECT_EQ(c->compare(UnicodeString(u"a"), UnicodeString(u"B")), Collator::LESS);
    EXPECT_TRUE(c->greater(UnicodeString(u"b"), UnicodeString(u"a")));
    EXPECT_TRUE(c->equals(UnicodeString(u"a"), UnicodeString(u"a")));
    status = U_OK;
    EXPECT_EQ(c->compareUTF8("\xC3\xA1", "b", status), COLL_LESS);
    // The third argument limits both strings to two characters, so only "ab" is compared with
    // "ab".
    EXPECT_EQ(c->compare(UnicodeString(u"abc"), UnicodeString(u"abd"), 2), Collator::EQUAL);
    EXPECT_STREQ(c->getLocale(ULOC_VALID_LOCALE, status).getName(), "en_US");

    std::unique_ptr<Collator> copy(c->clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(*copy == *c);
    EXPECT_EQ(copy->hashCode(), c->hashCode());
    // The strength is part of equality, so this change to the copy makes the two differ and must
    // leave c at tertiary.
    copy->setStrength(Collator::PRIMARY);
    EXPECT_FALSE(*copy == *c);
    EXPECT_EQ(copy->compare(UnicodeString(u"a"), UnicodeString(u"A")), Collator::EQUAL);
    EXPECT_EQ(c->compare(UnicodeString(u"a"), UnicodeString(u"A")), Collator::LESS);
    copy->setAttribute(COLL_STRENGTH, (UColAttributeValue)9, status);
    EXPECT_EQ(copy->getStrength(), Collator::IDENTICAL) << "values outside 0-3 read as identical";

    status = U_OK;
    UCharIterator si, ti;
    // Each iterator holds its own position, so the two strings can be read side by side.
    uiter_setString(&si, (const UChar*)u"abc", 3);
    uiter_setString(&ti, (const UChar*)u"ABC", 3);
    EXPECT_EQ(c->compare(si, ti, status), COLL_LESS);
    EXPECT_EQ(c->compareUTF8("b", "\xC3\xA1", status), COLL_GREATER);
    orv::CollationKey k1, k2;
    c->getCollationKey(UnicodeString(u"abc"), k1, status);
    c->getCollationKey((const UChar*)u"abd", 3, k2, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(k1.compareTo(k2), COLL_LESS);
    // Replaces the 9 set above. The equal keys just below need primary strength, and so does the
    // image that is written from this copy further down.
    copy->setStrength(Collator::PRIMARY);
    EXPECT_EQ(copy->getCollationKey(UnicodeString(u"ABC"), k2, status).compareTo(
                  copy->getCollationKey(UnicodeString(u"abc"), k1, status)),
              COLL_EQUAL)
        << "primary strength";

    uint8_t key1[64], key2[64];
    int32_t n1 = c->getSortKey(UnicodeString(u"abc"), key1, 64);
    int32_t n2 = c->getSortKey((const UChar*)u"abd", 3, key2, 64);
    ASSERT_GT(n1, 0);
    // The strings differ in the third letter, so their keys differ within the primaries and
    // comparing the shorter length is enough.
    EXPECT_LT(memcmp(key1, key2, (size_t)std::min(n1, n2)), 0);

    // The rule and iterator functions called below belong to RuleBasedCollator; the cast relies on
    // createInstance having made one and doesn't check it.
    RuleBasedCollator* rbc = static_cast<RuleBasedCollator*>(c.get());
    EXPECT_EQ(rbc->getRules().length(), 0);
    UnicodeString full;
    rbc->getRules(COLL_FULL_RULES, full);
    EXPECT_GT(full.length(), 100000);
    // The iterator is a new object that the caller owns. Its first element must not be the end
    // marker, since the text isn't empty.
    std::unique_ptr<orv::CollationElementIterator> it(rbc->createCollationElementIterator(UnicodeString(u"ab")));
    ASSERT_TRUE(it);
    status = U_OK;
    EXPECT_NE(it->next(status), orv::CollationElementIterator::NULLORDER);
    EXPECT_GE(rbc->getMaxExpansion(0), 1);

    // Through a binary image: options-only over the root.
    uint8_t image[UCOL_OPTIONS_IMAGE_SIZE];
    status = U_OK;
    std::unique_ptr<RuleBasedCollator> root(new RuleBasedCollator(Locale::getRoot(), status));
    RuleBasedCollator* primary = static_cast<RuleBasedCollator*>(copy.get());
    EXPECT_EQ(primary->cloneBinary(image, sizeof image, status), UCOL_OPTIONS_IMAGE_SIZE);
    // Both the image and the base collator are declared earlier and so outlive this object, which
    // is built on them.
    RuleBasedCollator fromImage(image, sizeof image, root.get(), status);
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    EXPECT_EQ(fromImage.getStrength(), Collator::PRIMARY);
    RuleBasedCollator assigned(Locale::getRoot(), status);
    // Assigns over a collator that is already open, so its earlier root settings have to give way
    // to those of the source.
    assigned = fromImage;
    EXPECT_TRUE(assigned == fromImage);
}

TEST(RuleBasedCollatorTest, FromRules) {
    // A strength written in the rules loses to the constructor: the one without a strength
    // argument sets tertiary, and the other sets what it was given.
    const struct {
        const char16_t* rules;
        int strength;  // -1: not given
        Collator::ECollationStrength expected;
    } cases[] = {
        {u"&a<b [strength 1]", -1, Collator::TERTIARY},  // the constructor's tertiary wins
        {u"&a<b [strength 1]", Collator::SECONDARY, Collator::SECONDARY},
        {u"&a<b", Collator::PRIMARY, Collator::PRIMARY},
    };
    for (const auto& t : cases) {
        UErrorCode status = U_OK;
        UnicodeString rules(t.rules);
        std::unique_ptr<RuleBasedCollator> c(t.strength < 0 ? new RuleBasedCollator(rules, status)
                                                            : new RuleBasedCollator(rules, (Collator::ECollationStrength)t.strength, status));
        ASSERT_EQ(status, U_OK) << u_errorName(status);
        EXPECT_EQ(c->getStrength(), t.expected);
        // The rules come back as they were written, including the strength option that had no
        // effect.
        EXPECT_EQ(c->getRules(), rules);
        // The rules make b a secondary variant of a, so it still comes before c at each strength
        // in the table.
        EXPECT_EQ(c->compare(UnicodeString(u"b"), UnicodeString(u"c")), Collator::LESS);
        std::unique_ptr<orv::UnicodeSet> tailored(c->getTailoredSet(status));
        ASSERT_TRUE(tailored);
        // Only characters named by the tailoring belong to the set; z keeps its place from the
        // root.
        EXPECT_TRUE(tailored->contains(u'b'));
        EXPECT_FALSE(tailored->contains(u'z'));
    }
    UErrorCode status = U_OK;
    // An argument of type UColAttributeValue selects the constructor that takes the normalization
    // mode and not the one for a strength.
    RuleBasedCollator normalized(UnicodeString(u"&a<b"), COLL_ON, status);
    EXPECT_EQ(normalized.getAttribute(COLL_NORMALIZATION_MODE, status), COLL_ON);
    // Five < signs are no valid relation. A constructor can't return null, so the failure shows in
    // the status and in the missing UCollator.
    RuleBasedCollator broken(UnicodeString(u"&a<<<<<"), status);
    EXPECT_TRUE(U_FAILURE(status));
    EXPECT_EQ(broken.getUCollator(), nullptr);
}

TEST(RuleBasedCollatorTest, BaseClassAnswers) {
    UErrorCode status = U_OK;
    std::unique_ptr<Collator> c(Collator::createInstance(Locale::getRoot(), status));
    ASSERT_TRUE(c);
    // The qualified call goes round the virtual function to reach the base class version. That one
    // knows no rules and answers with all 0x110000 code points.
    std::unique_ptr<orv::UnicodeSet> all(c->Collator::getTailoredSet(status));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 0x110000);
    status = U_OK;
    int32_t codes[4];
    // The base class has no reordering, so it reports that and returns no codes.
    EXPECT_EQ(c->Collator::getReorderCodes(codes, 4, status), 0);
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
    UBool available = TRUE;
    status = U_OK;
    Locale eq = Collator::getFunctionalEquivalent("collation", Locale("de@collation=phonebook"), available, status);
    EXPECT_STREQ(eq.getName(), "de@collation=phonebook");
    int32_t count = 0;
    const Locale* locales = Collator::getAvailableLocales(count);
    // The array, the enumeration below and the C function must agree on the number of locales.
    EXPECT_EQ(count, ucol_countAvailable());
    ASSERT_NE(locales, nullptr);
    std::unique_ptr<orv::StringEnumeration> e(Collator::getAvailableLocales());
    status = U_OK;
    EXPECT_EQ(e->count(status), count);
}

// ---- the registry ----

// A factory serving one made-up locale with a primary-strength root collator.
class PrimaryFactory : public orv::CollatorFactory {
public:
    // The one ID that getSupportedIDs offers to the registry.
    PrimaryFactory() : id_(u"zz_ZZ") {}
    // The address of a static member is unique in the program, which is all a class ID has to be.
    orv::UClassID getDynamicClassID() const override { return (orv::UClassID)&calls; }
    // Makes a new root collator at primary strength for each request, whatever locale is passed.
    // The caller owns it; the result is null if the root can't be opened.
    Collator* newCollator(const Locale& loc) override {
        ++calls;
        UErrorCode status = U_OK;
        Collator* c = Collator::makeInstance(Locale::getRoot(), status);
        if (c != nullptr) c->setStrength(Collator::PRIMARY);
        return c;
    }
    // The returned pointer leads to a member, so it stays valid only as long as the factory does
    // and the caller must not delete it.
    const UnicodeString* getSupportedIDs(int32_t& count, UErrorCode& status) override {
        count = 1;
        return &id_;
    }
    // Static, so the test can still read it after the factory has been handed over to the
    // registry.
    static int calls;

private:
    UnicodeString id_;
};
int PrimaryFactory::calls = 0;

TEST(CollatorRegistry, RegisterLookUpUnregister) {
    u_cleanup();  // no registry yet
    UErrorCode status = U_OK;
    // Any address will do as a key here: with no registry the call reports a wrong argument before
    // a key could match.
    EXPECT_FALSE(Collator::unregister((orv::URegistryKey)&status, status));
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    status = U_OK;
    Collator* secondary = Collator::makeInstance(Locale::getRoot(), status);
    ASSERT_NE(secondary, nullptr);
    secondary->setStrength(Collator::SECONDARY);
    // The registry takes ownership, so the test doesn't delete the collator. The returned key is
    // the only handle for removing it again.
    orv::URegistryKey key = Collator::registerInstance(secondary, Locale("xx_YY"), status);
    ASSERT_NE(key, nullptr) << u_errorName(status);

    // The lookup goes up from xx_YY_ZZ to its registered parent, and the actual locale names the
    // entry that was found.
    std::unique_ptr<Collator> got(Collator::createInstance(Locale("xx_YY_ZZ"), status));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getStrength(), Collator::SECONDARY);
    EXPECT_STREQ(got->getLocale(ULOC_ACTUAL_LOCALE, status).getName(), "xx_YY");
    status = U_OK;
    Coll c = open("xx_YY", &status);
    ASSERT_TRUE(c) << u_errorName(status);
    EXPECT_EQ(ucol_getStrength(c.get()), COLL_SECONDARY) << "ucol_open asks the registry";
    std::unique_ptr<Collator> other(Collator::createInstance(Locale("de"), status));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getStrength(), Collator::TERTIARY) << "other locales still come from the data";

    // The factory is handed over too. The registry asks it for a collator when its locale is
    // opened.
    orv::URegistryKey fkey = Collator::registerFactory(new PrimaryFactory(), status);
    ASSERT_NE(fkey, nullptr);
    std::unique_ptr<Collator> fromFactory(Collator::createInstance(Locale("zz_ZZ"), status));
    ASSERT_TRUE(fromFactory);
    EXPECT_EQ(fromFactory->getStrength(), Collator::PRIMARY);
    // Only a lower bound, which leaves the registry free to call the factory more than once.
    EXPECT_GE(PrimaryFactory::calls, 1);
    std::vector<std::string> available = strings(ucol_openAvailableLocales(&status));
    // Once something is registered, the list joins registered locales and factory IDs with the
    // locales from the data.
    EXPECT_TRUE(contains(available, "xx_YY") && contains(available, "zz_ZZ") && contains(available, "de"));

    status = U_OK;
    EXPECT_TRUE(Collator::unregister(key, status));
    EXPECT_TRUE(Collator::unregister(fkey, status));
    // With a registry present an unknown key is just not found: false, but no error, unlike the
    // call at the start of the test.
    EXPECT_FALSE(Collator::unregister(key, status)) << "already gone";
    EXPECT_EQ(status, U_OK);
    got.reset(Collator::createInstance(Locale("xx_YY"), status));
    ASSERT_TRUE(got);
    // With the entry gone the locale falls back to the data, and tertiary strength shows that the
    // registered collator no longer answers.
    EXPECT_EQ(got->getStrength(), Collator::TERTIARY);
    // Assigning closes the collator that c held before. The factory's locale must have lost its
    // primary strength too.
    c = open("zz_ZZ", &status);
    ASSERT_TRUE(c);
    EXPECT_EQ(ucol_getStrength(c.get()), COLL_TERTIARY);

    UChar name[32];
    status = U_OK;
    int32_t n = ucol_getDisplayName("de_CH", "en", name, 32, &status);
    EXPECT_GT(n, 0);
    EXPECT_EQ(status, U_OK);
    u_cleanup();
    status = U_OK;
    // Without a registry the call gives the wrong-argument error again, as at the start, although
    // this key was valid once.
    EXPECT_FALSE(Collator::unregister(fkey, status)) << "clean-up removed the registry";
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
