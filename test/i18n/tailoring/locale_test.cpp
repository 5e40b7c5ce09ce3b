// Every locale's tailoring: the prebuilt image in the collation bundles reads back, equals what
// the rules build now, and orders words the way a reader of the language expects.
#include "tailoring_util.h"
#include "ures.h"

using namespace tailtest;

namespace {

struct BundleCloser {
    void operator()(UResourceBundle* b) const { ures_close(b); }
};
using Bundle = std::unique_ptr<UResourceBundle, BundleCloser>;

// A collator over the bundle's prebuilt image (bundle data stays mapped), or null without one.
Collator fromImage(const UResourceBundle* element, UErrorCode* status) {
    int32_t length = 0;
    Bundle bin(ures_getByKey(element, "%%CollationBin", nullptr, status));
    const uint8_t* image = ures_getBinary(bin.get(), &length, status);
    if (U_FAILURE(*status)) return Collator();
    return Collator(ucol_openBinary(image, length, ucol_initUCA(status), status));
}

Collator fromRules(const UResourceBundle* element, UErrorCode* status) {
    int32_t length = 0;
    const UChar* rules = ures_getStringByKey(element, "Sequence", &length, status);
    if (U_FAILURE(*status)) return Collator();
    UParseError error;
    return Collator(ucol_openRules(rules, length, COLL_DEFAULT, COLL_DEFAULT, &error, status));
}

std::vector<uint8_t> imageOf(const UCollator* c) {
    UErrorCode status = U_OK;
    int32_t n = ucol_cloneBinary(c, nullptr, 0, &status);
    std::vector<uint8_t> image((size_t)n);
    status = U_OK;
    ucol_cloneBinary(c, image.data(), n, &status);
    EXPECT_EQ(status, U_OK);
    return image;
}

TEST(TailoringLocales, EveryImageReadsBackAndMatchesItsRules) {
    UErrorCode status = U_OK;
    Bundle index(ures_open(UCOL_DATA_PACKAGE, "res_index", &status));
    Bundle installed(ures_getByKey(index.get(), "InstalledLocales", nullptr, &status));
    ASSERT_EQ(status, U_OK);
    std::vector<std::string> locales{"root"};
    while (ures_hasNext(installed.get())) {
        Bundle l(ures_getNextResource(installed.get(), nullptr, &status));
        locales.push_back(ures_getKey(l.get()));
    }
    ASSERT_GT(locales.size(), 100u);
    int32_t images = 0;
    for (const std::string& locale : locales) {
        UErrorCode s = U_OK;
        Bundle b(ures_open(UCOL_DATA_PACKAGE, locale.c_str(), &s));
        Bundle all(ures_getByKey(b.get(), "collations", nullptr, &s));
        if (s == U_ERR_MISSING_RESOURCE) continue;
        ASSERT_EQ(s, U_OK) << locale;
        while (ures_hasNext(all.get())) {
            Bundle element(ures_getNextResource(all.get(), nullptr, &s));
            if (ures_getType(element.get()) != URES_TABLE) continue;
            std::string what = locale + "/" + ures_getKey(element.get());
            Collator rules = fromRules(element.get(), &s);
            ASSERT_EQ(s, U_OK) << what;
            Collator image = fromImage(element.get(), &s);
            if (s == U_ERR_MISSING_RESOURCE) {
                // Only empty rules (root's) come without an image.
                EXPECT_EQ(rules->rulesLength, 0) << what;
                s = U_OK;
                continue;
            }
            ASSERT_EQ(s, U_OK) << what;
            // Rebuilt from its rules, a tailoring is the same image to the byte; copied out and
            // read in again, it is the same collator.
            std::vector<uint8_t> bytes = imageOf(image.get());
            EXPECT_TRUE(bytes == imageOf(rules.get())) << what;
            std::vector<uint32_t> aligned((bytes.size() + 3) / 4);
            memcpy(aligned.data(), bytes.data(), bytes.size());
            Collator again(ucol_openBinary((const uint8_t*)aligned.data(), (int32_t)bytes.size(),
                                           ucol_initUCA(&s), &s));
            ASSERT_EQ(s, U_OK) << what;
            EXPECT_TRUE(imageOf(again.get()) == bytes) << what;
            ++images;
        }
    }
    EXPECT_GT(images, 140);
}

struct LocaleCase {
    const char* locale;  // with its collation keyword
    std::vector<std::u16string> words;  // in the order a reader of the language expects
    const char* relations;              // NULL: each before the next
};

const LocaleCase kLocales[] = {
    {"sv", {u"apa", u"zebra", u"\u00E5sna", u"\u00E4rlig", u"\u00F6l"}, nullptr},
    {"sv", {u"yacht", u"\u00FCber", u"yxa"}, nullptr},  // ü is a y
    {"de", {u"Affe", u"\u00C4rger", u"Arzt"}, nullptr},  // Ä is an A
    {"de@collation=phonebook", {u"Aachen", u"\u00C4rger", u"Affe", u"Mueller", u"M\u00FCller", u"Mulde"}, nullptr},
    {"es", {u"nube", u"\u00F1and\u00FA", u"oso"}, nullptr},
    {"es", {u"cerdo", u"chico", u"cosa"}, nullptr},  // ch is c and h
    {"es@collation=traditional", {u"cosa", u"chico", u"dado", u"luz", u"llama", u"mano"}, nullptr},
    {"da", {u"zebra", u"\u00E6ble", u"\u00F8l", u"\u00E5en", u"Aarhus"}, nullptr},
    {"fi", {u"zeta", u"\u00E5", u"\u00E4iti", u"\u00F6ljy"}, nullptr},
    {"cs", {u"cesta", u"\u010Das", u"hrad", u"chata", u"ihned", u"rychle", u"\u0159eka", u"sova",
                        u"\u0161est", u"zub", u"\u017Eena"}, nullptr},
    {"pl", {u"las", u"\u0142\u0105ka", u"mama", u"zebra", u"\u017Ale", u"\u017Caba"}, nullptr},
    {"tr", {u"cam", u"\u00E7ay", u"dere", u"\u0131slak", u"istek", u"sabah", u"\u015Feker", u"tabak"},
     nullptr},
    {"ja", {u"\u3042\u3044", u"\u304B\u304D", u"\u3055\u3057\u307F", u"\u963F", u"\u54C0", u"\u611B"},
     nullptr},  // kana in their order, then kanji in JIS order (阿 哀 愛)
    {"zh@collation=pinyin", {u"\u963F", u"\u516B", u"\u4E2D"}, nullptr},          // ā, bā, zhōng
    {"zh@collation=stroke", {u"\u4E00", u"\u4E59", u"\u4E09", u"\u6728"}, nullptr},  // 1, 1, 3, 4 strokes
    {"ar", {u"\u0627", u"\u0628", u"\u062A", u"\u064A"}, nullptr},
    {"ru", {u"\u0451\u0436", u"\u0435\u043B\u044C", u"\u0436\u0443\u043A"}, nullptr},  // ё is an е
};

TEST(TailoringLocales, NativeOrder) {
    for (const LocaleCase& c : kLocales) {
        UErrorCode status = U_OK;
        Collator coll(ucol_open(c.locale, &status));
        ASSERT_TRUE(U_SUCCESS(status)) << c.locale << " " << u_errorName(status);
        // A locale that tailors reads its prebuilt image in place.
        bool tailors = strcmp(c.locale, "de") != 0 && strcmp(c.locale, "ru") != 0;
        EXPECT_EQ(coll->hasRealData && !coll->freeImageOnClose, tailors) << c.locale;
        EXPECT_FALSE(coll->freeImageOnClose) << c.locale;
        expectOrder(coll.get(), c.words, c.relations, c.locale);
    }
}

}  // namespace
