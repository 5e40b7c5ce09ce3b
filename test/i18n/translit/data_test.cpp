// Transliterators from the CLDR data: script pivoting (Any-Latin), lookup by locale and
// script names, shared rule data, and round trips of the reversible script transforms over
// their exemplar characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "translit.h"
#include "uniset.h"

using orv::Transliterator;
using orv::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

std::unique_ptr<Transliterator> open(const char* id, UTransDirection dir = UTRANS_FORWARD) {
    UErrorCode status = U_OK;
    return std::unique_ptr<Transliterator>(Transliterator::createInstance(UnicodeString::fromUTF8(id), dir, status));
}

bool haveData() { return open("Grek-Latn") != nullptr; }

struct DataCase {
    const char* id;
    const char* input;
    const char* expected;
    bool incrementalAlike = true;  // false where a later pass rewrites an earlier pass's context
};

const DataCase kCases[] = {
    {"Cyrillic-Latin", "Москва", "Moskva"},
    {"ru-Latin", "Москва", "Moskva"},          // the locale's script
    {"ru_RU-Latin", "Москва", "Moskva"},
    // The language's own transform before the script's; its second pass turns "ь" into "ʹ"
    // before the first pass, fed "е" later, can see the "ь" it needs.
    {"ru_RU-ru_Latn/BGN", "Юрьев", "Yurʹyev", false},
    {"Latin-Cyrillic", "Moskva", "Москва"},
    {"Greek-Latin", "Αθήνα", "Athḗna"},
    {"Any-Latin", "Москва Αθήνα abc", "Moskva Athḗna abc"},
    {"Any-Greek", "Moskva Αθήνα", "Μοσκβα Αθήνα"},  // the run already in Greek stays
    {"Latin-ASCII", "Grüße, naïve café", "Grusse, naive cafe"},
    {"Any-Latin; Latin-ASCII; Any-Upper", "Αθήνα", "ATHENA"},
};

TEST(DataTransliterators, Table) {
    if (!haveData()) GTEST_SKIP() << "no transliteration data";
    for (const DataCase& c : kCases) {
        std::unique_ptr<Transliterator> t = open(c.id);
        ASSERT_NE(nullptr, t) << c.id;
        UnicodeString s = UnicodeString::fromUTF8(c.input);
        t->transliterate(s);
        EXPECT_EQ(c.expected, utf8(s)) << c.id;
        // Incremental input gives the same.
        UnicodeString inc;
        UTransPosition pos{0, 0, 0, 0};
        UErrorCode status = U_OK;
        const UnicodeString input = UnicodeString::fromUTF8(c.input);
        for (int32_t i = 0; i < input.length(); ++i) t->transliterate(inc, pos, UChar32(input.charAt(i)), status);
        t->finishTransliteration(inc, pos);
        if (c.incrementalAlike) {
            EXPECT_EQ(c.expected, utf8(inc)) << c.id << " incrementally";
        } else {
            EXPECT_NE(c.expected, utf8(inc)) << c.id << " incrementally";
        }
    }
}

TEST(DataTransliterators, SharedRuleDataAcrossThreads) {
    if (!haveData()) GTEST_SKIP() << "no transliteration data";
    // Every instance of a registered rule-based ID shares one compiled rule set.
    std::vector<std::thread> threads;
    std::vector<std::string> results(4);
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([i, &results] {
            std::unique_ptr<Transliterator> t = open("Cyrillic-Latin");
            std::string last;
            for (int k = 0; k < 50; ++k) {
                UnicodeString s(u"Съешь же ещё этих мягких французских булок");
                t->transliterate(s);
                last = utf8(s);
            }
            results[size_t(i)] = last;
        });
    }
    for (std::thread& t : threads) t.join();
    UnicodeString alone(u"Съешь же ещё этих мягких французских булок");
    open("Cyrillic-Latin")->transliterate(alone);
    for (const std::string& r : results) EXPECT_EQ(utf8(alone), r);
}

TEST(DataTransliterators, DisplayNames) {
    if (!haveData()) GTEST_SKIP() << "no transliteration data";
    struct NameCase {
        const char* id;
        const char* locale;
        const char* expected;
    };
    const NameCase kNames[] = {
        {"Greek-Latin", "de", "Griechisch-Lateinisch"},
        {"Grek-Latn/UNGEGN", "de_CH", "Griechisch-Lateinisch/UNGEGN"},
        {"Cyrillic-Latin", "fr", "cyrillique-latin"},
        {"Any-Hex", "de", "Any-Hex"},
        {"Latin-", "de", ""},
    };
    for (const NameCase& c : kNames) {
        UnicodeString name;
        Transliterator::getDisplayName(UnicodeString::fromUTF8(c.id), orv::Locale(c.locale), name);
        EXPECT_EQ(c.expected, utf8(name)) << c.id << " in " << c.locale;
    }
}

struct RoundTrip {
    const char* id;
    const char* exemplars;  // a set of the script's letters
    const char* around;     // a consonant the letters are put between, inside a word
};

// Word-initial vowels (Greek breathings) and word-final sigma are spelt by position in the
// reverse direction, so the letters go inside a word.
const RoundTrip kRoundTrips[] = {
    {"Greek-Latin", "[αβγδεζηθικλμνξοπρστυφχψω]", "τ"},
    {"Cyrillic-Latin", "[абвгдежзийклмнопрстуфхцчшщъыьэюя]", "т"},
    {"Hebrew-Latin", "[אבגדהוזחטיכלמנסעפצקרשת]", "ת"},
};

TEST(DataTransliterators, RoundTripsOfExemplars) {
    if (!haveData()) GTEST_SKIP() << "no transliteration data";
    for (const RoundTrip& r : kRoundTrips) {
        std::unique_ptr<Transliterator> there = open(r.id);
        std::unique_ptr<Transliterator> back = open(r.id, UTRANS_REVERSE);
        ASSERT_NE(nullptr, there) << r.id;
        ASSERT_NE(nullptr, back) << r.id;
        UErrorCode status = U_OK;
        const orv::UnicodeSet letters(UnicodeString::fromUTF8(r.exemplars), status);
        ASSERT_EQ(U_OK, status);
        for (int32_t i = 0; i < letters.size(); ++i) {
            const UnicodeString around = UnicodeString::fromUTF8(r.around);
            const UnicodeString word = around + UnicodeString(letters.charAt(i)) + around;
            UnicodeString s(word);
            there->transliterate(s);
            back->transliterate(s);
            EXPECT_EQ(utf8(word), utf8(s)) << r.id;
        }
    }
}

}  // namespace
