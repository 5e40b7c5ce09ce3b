// BCP 47 language tags, the -u- key and type data, likely subtags, CLDR canonicalisation (the
// conformance file in full) and the installed locales, all through the data of the package.
#include <gtest/gtest.h>

#include <dirent.h>

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "locid.h"
#include "locparse.h"
#include "ucln.h"
#include "unistr.h"
#include "ures.h"
#include "uloc.h"

namespace {

// A failure comes back as the error name in angle brackets, so a table can hold results and errors
// in the same string column. The parsed length starts at -1, a value no row expects, which shows
// up if the function leaves it unset.
std::string forTag(const char* tag, int32_t* parsed = nullptr, UErrorCode* statusOut = nullptr) {
    char buffer[256];
    UErrorCode status = U_OK;
    int32_t parsedLength = -1;
    uloc_forLanguageTag(tag, buffer, int32_t(sizeof buffer), &parsedLength, &status);
    if (parsed != nullptr) *parsed = parsedLength;
    if (statusOut != nullptr) *statusOut = status;
    return U_FAILURE(status) ? "<" + std::string(u_errorName(status)) + ">" : buffer;
}

// With strict false, parts of the ID that have no place in a tag are dropped; with strict true
// they make the call fail, and the bracketed error name is returned.
std::string toTag(const char* id, bool strict) {
    char buffer[256];
    UErrorCode status = U_OK;
    uloc_toLanguageTag(id, buffer, int32_t(sizeof buffer), strict, &status);
    return U_FAILURE(status) ? "<" + std::string(u_errorName(status)) + ">" : buffer;
}

// The shape shared by uloc_getName, uloc_canonicalize, uloc_addLikelySubtags and
// uloc_minimizeSubtags, so that one helper can drive them all.
typedef int32_t (*IDFunction)(const char*, char*, int32_t, UErrorCode*);

std::string call(IDFunction f, const char* id) {
    char buffer[256];
    UErrorCode status = U_OK;
    f(id, buffer, int32_t(sizeof buffer), &status);
    return U_FAILURE(status) ? "<" + std::string(u_errorName(status)) + ">" : buffer;
}

// Keywords come out under their legacy names and sorted by them, which is why ka-shifted, as
// colalternate, moves ahead of collation. When a key is repeated the first one wins:
// ca-buddhist-ca-roc keeps buddhist. A key without a type gets a value of its own, yes for kn and
// true for the unknown zz.
TEST(LanguageTag, ToLocaleID) {
    const struct {
        const char* tag;
        const char* id;
    } cases[] = {
        {"en-US", "en_US"},
        {"EN-latn-us", "en_Latn_US"},
        {"sr-Latn-RS", "sr_Latn_RS"},
        {"es-419", "es_419"},
        {"de-CH-1996-u-co-phonebk-x-priv", "de_CH_1996@collation=phonebook;x=priv"},
        {"en-u-ca-gregory-nu-thai", "en@calendar=gregorian;numbers=thai"},
        {"ja-JP-u-ca-japanese", "ja_JP@calendar=japanese"},
        {"de-u-co-phonebk-ka-shifted", "de@colalternate=shifted;collation=phonebook"},
        {"en-u-kn", "en@colnumeric=yes"},
        {"en-u-kn-false", "en@colnumeric=no"},
        {"en-u-ca-islamicc", "en@calendar=islamic-civil"},
        {"en-u-ca-islamic-civil", "en@calendar=islamic-civil"},
        {"en-u-ca-ethioaa", "en@calendar=ethiopic-amete-alem"},
        {"en-u-tz-uslax", "en@timezone=America/Los_Angeles"},
        {"en-u-cu-eur", "en@currency=eur"},
        {"en-u-ca-buddhist-ca-roc", "en@calendar=buddhist"},
        {"en-u-zz", "en@zz=true"},
        {"en-u-zz-abc", "en@zz=abc"},
        {"en-u-attr1-attr2-ca-buddhist", "en@attribute=attr1-attr2;calendar=buddhist"},
        {"en-US-u-va-posix", "en_US_POSIX"},
        {"en-t-ja-h0-hybrid", "en@t=ja-h0-hybrid"},
        {"en-a-bbb-u-ca-roc-z-zz", "en@a=bbb;calendar=roc;z=zz"},
        {"zh-yue-HK", "yue_HK"},
        {"und", ""},
        {"und-Latn", "_Latn"},
        {"und-US", "_US"},
        {"", ""},
        {"x-whatever", "@x=whatever"},
        {"en-x-a-b-c", "en@x=a-b-c"},
        {"i-klingon", "tlh"},
        {"I-KLINGON", "tlh"},
        {"en-GB-oed", "en_GB_OXENDICT"},
        {"i-default", "en@x=i-default"},
        {"zh-min-nan", "nan"},
        {"zh-min", "nan@x=zh-min"},
        {"art-lojban", "jbo"},
    };
    for (const auto& c : cases) {
        int32_t parsed = -1;
        EXPECT_EQ(forTag(c.tag, &parsed), c.id) << c.tag;
        // The length counts characters of the input, not of the result: "i-klingon" must report 9
        // although the ID is only "tlh".
        EXPECT_EQ(parsed, int32_t(strlen(c.tag))) << c.tag;
    }
    // Where the Parts pass tags instead of IDs, the Locale and uloc functions take them too.
    EXPECT_STREQ(orv::Locale("en-u-ca-buddhist").getName(), "en@calendar=buddhist");
    EXPECT_EQ(call(uloc_getName, "de-CH-u-co-phonebk"), "de_CH@collation=phonebook");
    char value[32];
    UErrorCode status = U_OK;
    // The keyword is asked for by its legacy name, though the tag spells it ca.
    uloc_getKeywordValue("ja-u-ca-japanese", "calendar", value, int32_t(sizeof value), &status);
    EXPECT_STREQ(value, "japanese");
}

// The reported length ends after the last subtag that was still good, without the hyphen that
// follows. In "en-US-1996-1996" the repeated variant is refused, leaving "en-US-1996" with 10
// characters. A singleton counts only once something valid follows it, so "en-u" gives 2, while
// "en-u-ca-x" gives 7 because a key may stand without a type.
TEST(LanguageTag, MalformedTagsReportTheParsedLength) {
    const struct {
        const char* tag;
        int32_t parsed;
    } cases[] = {
        {"en-", 2},
        {"en--US", 2},
        {"-en", 0},
        {"e", 0},
        {"abcdefghi", 0},
        {"1en", 0},
        {"en_US", 0},
        {"en-US-$", 5},
        {"en-US-1996-1996", 10},
        {"zh-abc-def-TW", 6},
        {"en-u", 2},
        {"en-u-ca-x", 7},
        {"en-u-toolongtype", 2},
        {"en-u-ca-buddhist-toolongvalue", 16},
        {"en-a-bb-a-cc", 7},
        {"en-x", 2},
        {"en-x-", 2},
        {"en-x-abcdefghi", 2},
        {"en-Latn-Latn", 7},
        {"en-US-u-ca-roc-", 14},
    };
    for (const auto& c : cases) {
        int32_t parsed = -1;
        UErrorCode status = U_OK;
        EXPECT_EQ(forTag(c.tag, &parsed, &status), "<U_ERR_ILLEGAL_ARGUMENT>") << c.tag;
        EXPECT_EQ(parsed, c.parsed) << c.tag;
    }
    int32_t parsed = -1;
    UErrorCode status = U_OK;
    // A null tag is an argument error with length 0, even with a null buffer of capacity 0.
    EXPECT_EQ(uloc_forLanguageTag(nullptr, nullptr, 0, &parsed, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A tag inside an ID that does not parse as one reports where it stopped.
    orv::LocaleID id;
    status = U_OK;
    int32_t errorIndex = -1;
    // The same text gives 7 in the table above, so the ID parser and the tag function must agree
    // on the stopping place.
    EXPECT_FALSE(id.parse("en-u-ca-x", -1, &errorIndex, status));
    EXPECT_EQ(errorIndex, 7);
}

// Rows with a third column hold something a tag cannot carry. "es__TRADITIONAL" has a variant of
// 11 letters where a tag allows 8, so the lax call returns just "es" and the strict one fails. The
// POSIX variant travels as the key va, and it is sorted in with the other keys, after ca-roc.
TEST(LanguageTag, FromLocaleID) {
    const struct {
        const char* id;
        const char* tag;        // not strict
        const char* strictTag;  // nullptr: same
    } cases[] = {
        {"en_US", "en-US", nullptr},
        {"sr_Latn_RS", "sr-Latn-RS", nullptr},
        {"de_CH_1996@collation=phonebook;x=priv", "de-CH-1996-u-co-phonebk-x-priv", nullptr},
        {"en@calendar=gregorian;numbers=thai", "en-u-ca-gregory-nu-thai", nullptr},
        {"en@colnumeric=yes", "en-u-kn", nullptr},
        {"en@collation=Phonebook", "en-u-co-phonebk", nullptr},
        {"en@calendar=islamic-civil", "en-u-ca-islamic-civil", nullptr},
        {"en@timezone=America/Los_Angeles", "en-u-tz-uslax", nullptr},
        {"de@colreorder=latn-grek", "de-u-kr-latn-grek", nullptr},
        {"en@zz=true", "en-u-zz", nullptr},
        {"en_US_POSIX", "en-US-u-va-posix", nullptr},
        {"en_US_POSIX@calendar=roc", "en-US-u-ca-roc-va-posix", nullptr},
        {"", "und", nullptr},
        {"root", "und", nullptr},
        {"_Latn", "und-Latn", nullptr},
        {"en@attribute=attr1-attr2;calendar=buddhist", "en-u-attr1-attr2-ca-buddhist", nullptr},
        {"en@a=bbb;calendar=roc;z=zz", "en-a-bbb-u-ca-roc-z-zz", nullptr},
        {"en@t=ja-h0-hybrid", "en-t-ja-h0-hybrid", nullptr},
        {"es__TRADITIONAL", "es", "<U_ERR_ILLEGAL_ARGUMENT>"},
        {"en_USA", "en", "<U_ERR_ILLEGAL_ARGUMENT>"},
        {"en@foobar=baz", "en", "<U_ERR_ILLEGAL_ARGUMENT>"},
        {"en@calendar=x", "en", "<U_ERR_ILLEGAL_ARGUMENT>"},
        {"i__KLINGON", "und-klingon", "<U_ERR_ILLEGAL_ARGUMENT>"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toTag(c.id, false), c.tag) << c.id;
        // A null strictTag means that nothing had to be dropped, so both modes must give the same
        // tag.
        EXPECT_EQ(toTag(c.id, true), c.strictTag != nullptr ? c.strictTag : c.tag) << c.id;
    }
    // What a tag gives back turns into the same tag again.
    const char* tags[] = {"de-CH-1996-u-co-phonebk-x-priv", "en-u-ca-gregory-nu-thai", "en-US-u-va-posix",
                          "en-a-bbb-u-ca-roc-z-zz", "en-u-tz-uslax", "sr-Latn-RS", "x-private"};
    for (const char* tag : tags) {
        const std::string id = forTag(tag);
        // "x-private" is the exception: its ID "@x=private" has an empty language, and on the way
        // back an empty language is written as und.
        EXPECT_EQ(toTag(id.c_str(), true), std::string(tag) == "x-private" ? "und-x-private" : tag) << tag;
    }
}

// Either spelling of a key or type is accepted as input, in any case, and both directions are
// checked from it. A known key with an unknown type gives null for the type only, as with
// calendar=nonsense. An unknown key of tag form, such as zz, passes through with its value, while
// "foobar" is too long for a tag key and survives only on the legacy side.
TEST(KeyTypeData, KeysAndTypesBothWays) {
    const struct {
        const char* key;
        const char* value;
        const char* bcpKey;
        const char* bcpType;
        const char* legacyKey;
        const char* legacyType;
    } cases[] = {
        {"collation", "phonebook", "co", "phonebk", "collation", "phonebook"},
        {"co", "phonebk", "co", "phonebk", "collation", "phonebook"},
        {"calendar", "gregorian", "ca", "gregory", "calendar", "gregorian"},
        {"CALENDAR", "Gregorian", "ca", "gregory", "calendar", "gregorian"},
        {"ca", "islamicc", "ca", "islamic-civil", "calendar", "islamic-civil"},
        {"numbers", "thai", "nu", "thai", "numbers", "thai"},
        {"currency", "EUR", "cu", "eur", "currency", "eur"},
        {"timezone", "America/Los_Angeles", "tz", "uslax", "timezone", "America/Los_Angeles"},
        {"colnumeric", "yes", "kn", "true", "colnumeric", "yes"},
        {"kv", "punct", "kv", "punct", "kv", "punct"},
        {"vt", "0020-0041", "vt", "0020-0041", "variabletop", "0020-0041"},
        {"colreorder", "latn-space", "kr", "latn-space", "colreorder", "latn-space"},
        {"rg", "uszzzz", "rg", "uszzzz", "rg", "uszzzz"},
        {"calendar", "nonsense", "ca", nullptr, "calendar", nullptr},
        {"zz", "abc", "zz", "abc", "zz", "abc"},
        {"foobar", "x/y", nullptr, nullptr, "foobar", "x/y"},
        {"a b", "x", nullptr, nullptr, nullptr, nullptr},
    };
    // Null matches only null here; strcmp must not be given a null pointer, and several rows
    // expect one.
    auto same = [](const char* a, const char* b) {
        return (a == nullptr || b == nullptr) ? a == b : strcmp(a, b) == 0;
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(same(uloc_toUnicodeLocaleKey(c.key), c.bcpKey)) << c.key;
        EXPECT_TRUE(same(uloc_toUnicodeLocaleType(c.key, c.value), c.bcpType)) << c.key << "=" << c.value;
        EXPECT_TRUE(same(uloc_toLegacyKey(c.key), c.legacyKey)) << c.key;
        EXPECT_TRUE(same(uloc_toLegacyType(c.key, c.value), c.legacyType)) << c.key << "=" << c.value;
    }
    EXPECT_EQ(uloc_toUnicodeLocaleKey(nullptr), nullptr);
    EXPECT_EQ(uloc_toLegacyType("ca", nullptr), nullptr);
}

// Minimising prefers to keep the country over the script: "zh_Hant_TW" becomes "zh_TW", since TW
// alone brings Hant back. Variants and keywords are carried along, and a dropped country leaves
// its empty field before a variant, as in "de__1901". A language without data, such as xyz, stays
// as it is.
TEST(LikelySubtags, AddAndMinimize) {
    const struct {
        const char* id;
        const char* maximized;
        const char* minimized;
    } cases[] = {
        {"zh_TW", "zh_Hant_TW", "zh_TW"},
        {"zh_Hant_TW", "zh_Hant_TW", "zh_TW"},
        {"zh", "zh_Hans_CN", "zh"},
        {"und", "en_Latn_US", "en"},
        {"", "en_Latn_US", "en"},
        {"sr_ME", "sr_Latn_ME", "sr_ME"},
        {"sr_Latn_ME", "sr_Latn_ME", "sr_ME"},
        {"sr_Cyrl", "sr_Cyrl_RS", "sr"},
        {"en", "en_Latn_US", "en"},
        {"en_Latn_US", "en_Latn_US", "en"},
        {"en_GB", "en_Latn_GB", "en_GB"},
        {"und_Hant", "zh_Hant_TW", "zh_TW"},
        {"und_Cyrl_RU", "ru_Cyrl_RU", "ru"},
        {"pt_PT", "pt_Latn_PT", "pt_PT"},
        {"de_DE_1901@collation=phonebook", "de_Latn_DE_1901@collation=phonebook", "de__1901@collation=phonebook"},
        {"und_150", "ru_Cyrl_150", "ru_150"},
        {"xyz", "xyz", "xyz"},
        {"xyz_Cyrl", "xyz_Cyrl_RU", "xyz_Cyrl"},
        {"und_Zzzz_ZZ", "en_Latn_US", "en"},
        {"zh-Hant-HK", "zh_Hant_HK", "zh_HK"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(uloc_addLikelySubtags, c.id), c.maximized) << c.id;
        // Minimising starts from the original ID, not from the maximised one, so short and partial
        // forms are covered as input too.
        EXPECT_EQ(call(uloc_minimizeSubtags, c.id), c.minimized) << c.id;
    }
    EXPECT_EQ(call(uloc_addLikelySubtags, "not valid"), "<U_ERR_ILLEGAL_ARGUMENT>");
}

// Every maximal form in CLDR's likelySubtags.xml minimises to a form that maximises back to it.
TEST(LikelySubtags, EveryTargetSurvivesMinimisation) {
    std::ifstream in(std::string(ORV_CLDR_DIR) + "/common/supplemental/likelySubtags.xml");
    ASSERT_TRUE(in.good());
    std::string line;
    std::set<std::string> targets;
    while (std::getline(in, line)) {
        const size_t to = line.find(" to=\"");
        // The file is read line by line without an XML parser, so an element counts only if its
        // start and its to attribute stand on the same line.
        if (line.find("<likelySubtag ") == std::string::npos || to == std::string::npos) continue;
        // The searched text, from the space to the opening quote, is 5 characters long, so the
        // value starts at to + 5 and runs up to the next quote.
        const size_t end = line.find('"', to + 5);
        targets.insert(line.substr(to + 5, end - to - 5));
    }
    // Without this floor, a file in which no line matched would leave the loop below empty and the
    // test would pass.
    ASSERT_GT(targets.size(), 500u);
    int checked = 0;
    for (const std::string& t : targets) {
        // The maximal form is taken from the library and not from the XML text, so both sides of
        // the comparison are in the library's own spelling.
        const std::string max = call(uloc_addLikelySubtags, t.c_str());
        const std::string min = call(uloc_minimizeSubtags, t.c_str());
        EXPECT_EQ(call(uloc_addLikelySubtags, min.c_str()), max) << t << " -> " << min;
        ++checked;
    }
    EXPECT_EQ(checked, int(targets.size()));
}

TEST(Canonicalize, CldrConformanceFile) {
    const std::string path = std::string(ORV_CLDR_DIR) + "/common/testData/localeIdentifiers/localeCanonicalization.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in.good()) << path;
    std::string line;
    int checked = 0, failed = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const size_t semi = line.find(';');
        ASSERT_NE(semi, std::string::npos) << line;
        // Strips white space at both ends; an all-blank field becomes empty. The cast to uint8_t
        // is needed because isspace is undefined for negative char values, which UTF-8 bytes can
        // be.
        auto trim = [](std::string s) {
            while (!s.empty() && isspace(uint8_t(s.back()))) s.pop_back();
            size_t i = 0;
            while (i < s.size() && isspace(uint8_t(s[i]))) ++i;
            return s.substr(i);
        };
        const std::string source = trim(line.substr(0, semi));
        // The file writes IDs in the tag's case and without the empty country field.
        const std::string expected = call(uloc_getName, trim(line.substr(semi + 1)).c_str());
        const std::string actual = call(uloc_canonicalize, source.c_str());
        EXPECT_EQ(actual, expected) << source;
        failed += actual != expected;
        ++checked;
    }
    // Guards against a file that is cut short or mostly skipped, which would otherwise pass with
    // few comparisons.
    EXPECT_GT(checked, 1500);
    EXPECT_EQ(failed, 0);
}

// Some rows need more than one mapping: "sh_YU" replaces the language, gains the script Latn and
// turns YU into RS. The successor of a country can depend on the language, so SU becomes AM for hy
// but RU for und. A plain "no_NO" must stay, although "no_NO_NY" becomes nn.
TEST(Canonicalize, LegacyAndDataMappings) {
    const struct {
        const char* id;
        const char* canonical;
    } cases[] = {
        {"iw", "he"},
        {"iw_IL", "he_IL"},
        {"in_ID", "id_ID"},
        {"ji", "yi"},
        {"no_NO_NY", "nn_NO"},
        {"no_NO", "no_NO"},
        {"en_US_POSIX", "en_US_POSIX"},
        {"C", "en_US_POSIX"},
        {"de_DD@collation=phonebook", "de_DE@collation=phonebook"},
        {"hy_SU", "hy_AM"},
        {"und_SU", "und_RU"},
        {"en-USA", "en_US"},
        {"sh_YU", "sr_Latn_RS"},
        {"zh-min-nan", "nan"},
        {"iw-u-ca-hebrew", "he@calendar=hebrew"},
        {"tl_PH.UTF-8", "fil_PH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(uloc_canonicalize, c.id), c.canonical) << c.id;
    }
    UErrorCode status = U_OK;
    // Setting the default canonicalises as well: the tag goes in with iw and the name reads back
    // with he.
    uloc_setDefault("iw-IL", &status);
    EXPECT_STREQ(uloc_getDefault(), "he_IL");
    // The default is shared by the whole process, so he_IL must not stay behind for the tests that
    // follow.
    uloc_setDefault(nullptr, &status);
}

TEST(AvailableLocales, EveryMainLocaleOfCldr) {
    std::set<std::string> files;
    const std::string dir = std::string(ORV_CLDR_DIR) + "/common/main";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The size test comes first because size() - 4 would wrap for shorter names, such as the
        // entries "." and "..". "de.xml" is stored as "de"; root is not expected among the
        // available locales.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".xml") == 0 && name != "root.xml") {
            files.insert(name.substr(0, name.size() - 4));
        }
    }
    closedir(d);
    const int32_t n = uloc_countAvailable();
    ASSERT_EQ(n, int32_t(files.size()));
    std::set<std::string> listed;
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_NE(uloc_getAvailable(i), nullptr);
        listed.insert(uloc_getAvailable(i));
        if (i > 0) {
            // Strictly rising order also rules out duplicates, so the set built here loses nothing
            // from the list.
            EXPECT_LT(strcmp(uloc_getAvailable(i - 1), uloc_getAvailable(i)), 0);
        }
    }
    EXPECT_EQ(listed, files);
    EXPECT_EQ(uloc_getAvailable(-1), nullptr);
    EXPECT_EQ(uloc_getAvailable(n), nullptr);
    int32_t count = 0;
    const orv::Locale* locales = orv::Locale::getAvailableLocales(count);
    ASSERT_EQ(count, n);
    EXPECT_STREQ(locales[0].getName(), uloc_getAvailable(0));
    EXPECT_STREQ(locales[n - 1].getName(), uloc_getAvailable(n - 1));
}

// The test bundles of the bundle tests (package orvdt48l-test), read through ORV_DATA_DIR.
TEST(TableString, FallbackAtEveryLevel) {
    // The variable has to be set before u_cleanup, so that data loaded afterwards is looked for in
    // the test directory. ORV_BUILD_DIR must be a string literal, as it is joined to the path by
    // the compiler.
    setenv("ORV_DATA_DIR", ORV_BUILD_DIR "/test-data/bundle", 1);
    u_cleanup();
    // The status tells where the string was found: in the locale itself, in a parent (de for
    // de-CH) or in root. An item may also be a path, as "symbols/decimal" is.
    const struct {
        const char* locale;
        const char* table;
        const char* subTable;
        const char* item;
        const char* expected;
        UErrorCode status;
    } cases[] = {
        {"de-CH", "nested", "level1", "deChild", "d", U_WARN_USING_FALLBACK},
        {"de_CH", "nested", "level1", "level2", "deep root", U_WARN_USING_DEFAULT},
        {"de", "NumberElements", "latn", "symbols/decimal", ",", U_OK},
        {"de_CH", "nested", "level1", "missing", nullptr, U_ERR_MISSING_RESOURCE},
        {"de CH", "nested", "level1", "level2", nullptr, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        int32_t length = -1;
        const UChar* s = uloc_getTableStringWithFallback("orvdt48l-test", c.locale, c.table, c.subTable, c.item,
                                                         &length, &status);
        EXPECT_EQ(status, c.status) << c.locale << " " << c.item;
        if (c.expected == nullptr) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr) << c.locale << " " << c.item;
        EXPECT_TRUE(orv::UnicodeString(s, length) == orv::UnicodeString(c.expected)) << c.locale << " " << c.item;
    }
    // Undone in the same order as the setup, so that later tests do not go on reading the test
    // bundles.
    unsetenv("ORV_DATA_DIR");
    u_cleanup();
}

// The tables load on first use from several threads at once while one thread keeps changing
// the default locale; every answer must stay right (run under ThreadSanitizer by make tsan).
TEST(LocaleThreads, FirstUseAndDefaultChanges) {
    // Drops what earlier tests have loaded, or there would be no first use left to race for. It
    // has to run before any thread is started.
    u_cleanup();
    UErrorCode first = U_OK;
    orv::Locale::setDefault(orv::Locale("de_CH"), first);  // loads no data: the threads race for it
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        // t is captured by value because the loop goes on changing it; wrong is captured by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 300; ++i) {
                // Thread 0 is the only writer and alternates between two defaults; the other five
                // read and compute.
                if (t == 0) {
                    UErrorCode status = U_OK;
                    uloc_setDefault(i % 2 == 0 ? "de-CH" : "iw_IL", &status);
                    wrong += U_FAILURE(status);
                    continue;
                }
                // One copy serves both comparisons. Two separate calls could see the default
                // change in between and count a mistake that never happened.
                const std::string d = uloc_getDefault();
                // Either name is right at any moment, and iw_IL must show as he_IL. Each failed
                // check adds 1, since the bool converts to an integer.
                wrong += d != "de_CH" && d != "he_IL";
                wrong += call(uloc_canonicalize, "sh_YU") != "sr_Latn_RS";
                wrong += call(uloc_addLikelySubtags, "zh_TW") != "zh_Hant_TW";
                wrong += toTag("de@collation=phonebook", true) != "de-u-co-phonebk";
                wrong += uloc_countAvailable() < 700;
            }
        });
    }
    // Joining comes before the count is read, so no thread can still add to it; destroying a
    // thread that was not joined would end the program.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(wrong.load(), 0);
    UErrorCode status = U_OK;
    uloc_setDefault(nullptr, &status);
}

// The converter writes keys and values in the form the parser composes, or lookups would miss.
TEST(LocaleData, KeysAreInComposedForm) {
    const struct {
        const char* bundle;
        const char* table;  // nullptr: the top table
        bool valuesToo;
    } tables[] = {
        {"likelySubtags", nullptr, true},
        {"localeAliases", "language", true},
    };
    for (const auto& t : tables) {
        UErrorCode status = U_OK;
        UResourceBundle* bundle = ures_openDirect(nullptr, t.bundle, &status);
        // For a top table both names refer to the same handle, which matters when closing. The
        // status is passed through both calls and checked once after them.
        UResourceBundle* table = t.table ? ures_getByKey(bundle, t.table, nullptr, &status) : bundle;
        ASSERT_EQ(status, U_OK) << t.bundle;
        const int32_t n = ures_getSize(table);
        EXPECT_GT(n, 400) << t.bundle;
        for (int32_t i = 0; i < n; ++i) {
            const char* key = nullptr;
            int32_t length = 0;
            // Each call moves on to the next entry, so exactly n calls walk the table, and key and
            // value belong together.
            const UChar* value = ures_getNextString(table, &length, &key, &status);
            ASSERT_EQ(status, U_OK);
            // uloc_getName must return the key unchanged. A key stored as "zh-TW" would come back
            // as "zh_TW" and fail here.
            EXPECT_EQ(call(uloc_getName, key), key) << t.bundle;
            if (t.valuesToo) {
                std::string v;
                orv::UnicodeString(value, length).toUTF8String(v);
                EXPECT_EQ(call(uloc_getName, v.c_str()), v) << t.bundle << " " << key;
            }
        }
        // The sub-table is closed only if it was opened separately; otherwise the same handle
        // would be closed twice.
        if (table != bundle) ures_close(table);
        ures_close(bundle);
    }
}

}  // namespace
