// Comparison paths against sort keys: over a table of tricky strings and every combination of
// the attributes, ucol_strcoll, ucol_strcollIter and ucol_strcollUTF8 give the sign of the key
// comparison and swap to its negation; the Latin-1 fast path gives what the general path gives;
// a contraction split by the identical prefix, or starting the texts, is still seen.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "coll_test_util.h"
#include "sortkey.h"
#include "uscript.h"
#include "ustring.h"

namespace {

// Several entries are canonically equivalent pairs that must compare equal, such as U+00E5 and a
// with U+030A, or U+AC00 and its two jamo. Others differ only in case, accents, punctuation,
// digits or the order of combining marks, so that each level gets to decide some pair.
const char16_t* const kTricky[] = {
    u"", u"a", u"A", u"ab", u"aB", u"Ab", u"a-b", u"a b", u"-", u" ", u"ab-",
    u"cote", u"c\u00F4te", u"cot\u00E9", u"c\u00F4t\u00E9", u"\u00E5", u"a\u030A", u"A\u030A",
    u"a\u0301\u0316", u"a\u0316\u0301", u"\u00E1", u"a\u0332", u"\u0332a", u"\u00AD", u"a\u00ADb",
    u"\u00DF", u"ss", u"\u00E6", u"ae", u"\u00AA", u"\u00FE",
    u"a2", u"a10", u"a02", u"0", u"00", u"10", u"1.5", u"\u0661\u0662",
    u"\uAC00", u"\u1100\u1161", u"\uAC01", u"\u1100\u1161\u11A8",
    u"\u0E40\u0E01", u"\u0E01\u0E40", u"\u3042", u"\u30A2", u"\u3042\u3099", u"\u304C", u"\u30AC",
    u"\U00020000", u"\u4E00", u"\U0001D400", u"\U0001F600", u"\uFFFE", u"\uFFFF",
    u"\u00C5\u00E5",
};

// Builds a sort key in two calls: the first, with no buffer, returns the length needed, and the
// second fills a vector of that size. The length includes the terminating zero, which lets callers
// compare keys with strcmp.
std::vector<uint8_t> key(const UCollator* c, const std::u16string& s) {
    std::vector<uint8_t> k(ucol_getSortKey(c, (const UChar*)s.data(), (int32_t)s.size(), nullptr, 0));
    ucol_getSortKey(c, (const UChar*)s.data(), (int32_t)s.size(), k.data(), (int32_t)k.size());
    return k;
}

std::string utf8(const std::u16string& s) {
    // One UTF-16 unit needs at most three bytes of UTF-8, so four per unit plus one leaves room
    // for any text and a terminator.
    std::string out(4 * s.size() + 1, '\0');
    int32_t n = 0;
    UErrorCode status = U_OK;
    u_strToUTF8(&out[0], (int32_t)out.size(), &n, (const UChar*)s.data(), (int32_t)s.size(), &status);
    // A text that cannot be converted becomes the empty string. Callers that compare results must
    // leave such texts out with hasLoneSurrogate.
    out.resize(U_SUCCESS(status) ? (size_t)n : 0);
    return out;
}

bool hasLoneSurrogate(const std::u16string& s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            // A lead followed by a trail is a full pair, so both units are passed over. Another
            // surrogate is a lone one: D840 DC00 gives false, while D800 alone or DC00 followed by
            // x gives true.
            ++i;
        } else if (U16_IS_SURROGATE(s[i])) {
            return true;
        }
    }
    return false;
}

// strcmp promises only the sign of its result, so it is reduced to -1, 0 or 1 before being
// compared with the collation results.
int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// One value for each of the eight attributes that apply() sets. allSettings() fills it by
// position, so the order of the fields and of its brace list must stay the same.
struct Settings {
    UColAttributeValue strength, alternate, french, caseFirst, caseLevel, numeric, hiragana, norm;
};

std::vector<Settings> allSettings() {
    const UColAttributeValue strengths[] = {COLL_PRIMARY, COLL_SECONDARY, COLL_TERTIARY, COLL_QUATERNARY,
                                            COLL_IDENTICAL};
    const UColAttributeValue caseFirsts[] = {COLL_OFF, COLL_LOWER_FIRST, COLL_UPPER_FIRST};
    std::vector<Settings> out;
    int n = 0;
    // The loops cover the full product of five attributes: 5 strengths, 2 alternate settings, 2
    // French settings, 3 case orders and 2 case levels make 120 entries.
    for (UColAttributeValue s : strengths)
        for (UColAttributeValue alt : {COLL_NON_IGNORABLE, COLL_SHIFTED})
            for (UColAttributeValue fr : {COLL_OFF, COLL_ON})
                for (UColAttributeValue cf : caseFirsts)
                    for (UColAttributeValue cl : {COLL_OFF, COLL_ON}) {
                        // The remaining switches cycle so that each meets every other setting.
                        ++n;
                        out.push_back({s, alt, fr, cf, cl, (n & 1) ? COLL_ON : COLL_OFF, (n & 2) ? COLL_ON : COLL_OFF,
                                       (n & 4) ? COLL_ON : COLL_OFF});
                    }
    return out;
}

// Sets all eight attributes, so nothing carries over from the previous combination on the same
// collator. The status runs through the calls and is checked once at the end.
void apply(UCollator* coll, const Settings& s) {
    UErrorCode status = U_OK;
    ucol_setAttribute(coll, COLL_STRENGTH, s.strength, &status);
    ucol_setAttribute(coll, COLL_ALTERNATE_HANDLING, s.alternate, &status);
    ucol_setAttribute(coll, COLL_FRENCH_SECONDARY, s.french, &status);
    ucol_setAttribute(coll, COLL_CASE_FIRST, s.caseFirst, &status);
    ucol_setAttribute(coll, COLL_CASE_LEVEL, s.caseLevel, &status);
    ucol_setAttribute(coll, COLL_NUMERIC_COLLATION, s.numeric, &status);
    ucol_setAttribute(coll, COLL_HIRAGANA_QUATERNARY, s.hiragana, &status);
    ucol_setAttribute(coll, COLL_NORMALIZATION_MODE, s.norm, &status);
    ASSERT_EQ(status, U_OK);
}

// A collator that a test may change freely. It is opened over the root's image without a base, so
// it has its own attributes while its tables stay in the root's memory, which must remain loaded
// as long as this object lives.
struct OwnRoot {
    UCollator* coll;
    OwnRoot() {
        UErrorCode status = U_OK;
        const UCollator* r = colltest::root();
        coll = ucol_openBinary((const uint8_t*)r->image, r->image->size, nullptr, &status);
        EXPECT_EQ(status, U_OK);
    }
    ~OwnRoot() { ucol_close(coll); }
};

TEST(CompareAgreement, TrickyStringsUnderEveryAttributeCombination) {
    OwnRoot r;
    std::vector<std::u16string> texts(std::begin(kTricky), std::end(kTricky));
    // Long runs of common tertiaries before a lighter and before a heavier weight.
    texts.push_back(std::u16string(72, u'a') + u"A");
    texts.push_back(std::u16string(72, u'a') + u"\u00AA");
    // A lone lead at the end of a text and a lone trail before a letter. They take part in the
    // key, string and iterator comparisons, but not in the UTF-8 one.
    texts.push_back(std::u16string(1, (char16_t)0xD800));
    texts.push_back(std::u16string{(char16_t)0xDC00, u'x'});
    std::vector<std::string> texts8;
    // The UTF-8 forms do not depend on the attributes and are made once, whereas the keys below
    // must be rebuilt for each combination.
    for (const auto& t : texts) texts8.push_back(utf8(t));
    int failures = 0;
    for (const Settings& s : allSettings()) {
        apply(r.coll, s);
        std::vector<std::vector<uint8_t>> keys;
        for (const auto& t : texts) keys.push_back(key(r.coll, t));
        // The count runs across all combinations. Once ten mismatches are reported both loops
        // stop, so a broad failure does not flood the log.
        for (size_t i = 0; i < texts.size() && failures < 10; ++i) {
            for (size_t j = 0; j < texts.size() && failures < 10; ++j) {
                const std::u16string &a = texts[i], &b = texts[j];
                // Comparing as C strings works because the zero byte that ends a key is its only
                // one, and strcmp compares bytes as unsigned.
                int byKeys = sign(strcmp((const char*)keys[i].data(), (const char*)keys[j].data()));
                int ab = ucol_strcoll(r.coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                                      (int32_t)b.size());
                int ba = ucol_strcoll(r.coll, (const UChar*)b.data(), (int32_t)b.size(), (const UChar*)a.data(),
                                      (int32_t)a.size());
                UCharIterator ia, ib;
                // A comparison moves its iterators, so fresh ones are set up for each pair.
                uiter_setString(&ia, (const UChar*)a.data(), (int32_t)a.size());
                uiter_setString(&ib, (const UChar*)b.data(), (int32_t)b.size());
                UErrorCode status = U_OK;
                int byIter = ucol_strcollIter(r.coll, &ia, &ib, &status);
                // UTF-8 cannot carry lone surrogates.
                bool utf8Comparable = !hasLoneSurrogate(a) && !hasLoneSurrogate(b);
                // This call is made for every pair. Where a text has a lone surrogate its result
                // is ignored, but a failure in status still counts as a mismatch.
                int byUTF8 = ucol_strcollUTF8(r.coll, texts8[i].data(), (int32_t)texts8[i].size(), texts8[j].data(),
                                              (int32_t)texts8[j].size(), &status);
                // Pairs with i equal to j are included, and for them ba != -ab allows only 0. The
                // other pairs show that swapping the arguments turns the sign around.
                if (ab != byKeys || ba != -ab || byIter != ab || U_FAILURE(status) ||
                    (utf8Comparable && byUTF8 != ab)) {
                    ++failures;
                    ADD_FAILURE() << "strength " << s.strength << " alt " << s.alternate << " french " << s.french
                                  << " caseFirst " << s.caseFirst << " caseLevel " << s.caseLevel << " numeric "
                                  << s.numeric << " hiragana " << s.hiragana << " norm " << s.norm << ": ["
                                  << colltest::hex(a) << "] vs [" << colltest::hex(b) << "] strcoll " << ab
                                  << " swapped " << ba << " keys " << byKeys << " iter " << byIter << " utf8 "
                                  << byUTF8;
                }
            }
        }
    }
}

TEST(CompareAgreement, LongTertiaryRunsKeepTheirOrderUnderEachCaseOrder) {
    // 72 lower-case letters, then an upper-case one or a heavier lower-case variant (U+00AA).
    OwnRoot r;
    // The 72 equal letters leave the decision to the last unit, and A and U+00AA have the same
    // primary as a, so the order comes from case and the tertiary weight.
    std::u16string upper = std::u16string(72, u'a') + u"A", variant = std::u16string(72, u'a') + u"\u00AA";
    const struct {
        UColAttributeValue caseFirst;
        // With no case order the upper-case letter has the lighter weight and comes first. Lower
        // first puts it after the lower-case variant, and upper first puts it before again.
        int expected;
    } cases[] = {{COLL_OFF, -1}, {COLL_LOWER_FIRST, 1}, {COLL_UPPER_FIRST, -1}};
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        ucol_setAttribute(r.coll, COLL_CASE_FIRST, c.caseFirst, &status);
        EXPECT_EQ(ucol_strcoll(r.coll, (const UChar*)upper.data(), (int32_t)upper.size(), (const UChar*)variant.data(),
                               (int32_t)variant.size()),
                  c.expected)
            << c.caseFirst;
        // Both key vectors are temporaries that live until the end of the full expression, so the
        // pointers are still valid inside strcmp.
        EXPECT_EQ(sign(strcmp((const char*)key(r.coll, upper).data(), (const char*)key(r.coll, variant).data())),
                  c.expected)
            << c.caseFirst;
    }
}

TEST(CompareAgreement, LatinOnePathMatchesGeneralPath) {
    // Both get the same attributes throughout. The difference is the latinOneUse flag, so a
    // differing result points to the fast path.
    OwnRoot fast, slow;
    std::vector<std::u16string> texts;
    for (const char16_t* t : kTricky) {
        std::u16string s(t);
        bool latin = true;
        // One unit of U+0100 or above leaves the text out, since the fast path is meant for
        // Latin-1. The empty string passes and is kept.
        for (char16_t c : s) latin = latin && c < 0x100;
        if (latin) texts.push_back(s);
    }
    // Takes every seventh unit from 0 to 252, 37 texts in all, with controls and U+0000 among
    // them. The counter must be wider than a byte: 252 + 7 is 259, which ends the loop, but would
    // wrap to 3 in eight bits.
    for (UChar c = 0; c < 0x100; c += 7) texts.push_back(std::u16string(1, c) + u"b");
    for (UColAttributeValue french : {COLL_OFF, COLL_ON}) {
        for (UColAttributeValue caseFirst : {COLL_OFF, COLL_LOWER_FIRST, COLL_UPPER_FIRST}) {
            for (UColAttributeValue strength : {COLL_PRIMARY, COLL_SECONDARY, COLL_TERTIARY}) {
                for (OwnRoot* r : {&fast, &slow}) {
                    UErrorCode status = U_OK;
                    ucol_setAttribute(r->coll, COLL_FRENCH_SECONDARY, french, &status);
                    ucol_setAttribute(r->coll, COLL_CASE_FIRST, caseFirst, &status);
                    ucol_setAttribute(r->coll, COLL_STRENGTH, strength, &status);
                    ASSERT_EQ(status, U_OK);
                }
                // If the flag were off here, both collators would take the general path and the
                // comparison would prove nothing.
                ASSERT_TRUE(fast.coll->latinOneUse);
                // Cleared after the attributes are set, and again in each round, because setting
                // an attribute can switch the flag back on, as the end of this test shows.
                slow.coll->latinOneUse = FALSE;
                for (const auto& a : texts) {
                    for (const auto& b : texts) {
                        int f = ucol_strcoll(fast.coll, (const UChar*)a.data(), (int32_t)a.size(),
                                             (const UChar*)b.data(), (int32_t)b.size());
                        int g = ucol_strcoll(slow.coll, (const UChar*)a.data(), (int32_t)a.size(),
                                             (const UChar*)b.data(), (int32_t)b.size());
                        ASSERT_EQ(f, g) << "french " << french << " caseFirst " << caseFirst << " strength "
                                        << strength << ": [" << colltest::hex(a) << "] vs [" << colltest::hex(b)
                                        << "]";
                        // With length -1 a text ends at its first NUL, so a text that contains
                        // U+0000 would be cut short and could not be expected to give the same
                        // result.
                        if (a.find(u'\0') == std::u16string::npos && b.find(u'\0') == std::u16string::npos) {
                            ASSERT_EQ(ucol_strcoll(fast.coll, (const UChar*)a.c_str(), -1, (const UChar*)b.c_str(), -1),
                                      f)
                                << "NUL-terminated [" << colltest::hex(a) << "] vs [" << colltest::hex(b) << "]";
                        }
                    }
                }
            }
        }
    }
    // Attributes that the fast path cannot serve switch it off.
    UErrorCode status = U_OK;
    ucol_setAttribute(fast.coll, COLL_ALTERNATE_HANDLING, COLL_SHIFTED, &status);
    EXPECT_FALSE(fast.coll->latinOneUse);
    // The flag is worked out anew from the current attributes: it returns when shifted handling is
    // taken back, and goes again with the case level.
    ucol_setAttribute(fast.coll, COLL_ALTERNATE_HANDLING, COLL_NON_IGNORABLE, &status);
    EXPECT_TRUE(fast.coll->latinOneUse);
    ucol_setAttribute(fast.coll, COLL_CASE_LEVEL, COLL_ON, &status);
    EXPECT_FALSE(fast.coll->latinOneUse);
}

TEST(CompareAgreement, TailoringsAndReorderingAgreeWithKeys) {
    // Contractions in Latin-1 (traditional Spanish ch and ll, Czech ch), expansions (German
    // phone book), reordered letters (Swedish, Danish), Japanese, and a reordered root.
    const char* const locales[] = {"es@collation=traditional", "cs", "de@collation=phonebook", "sv", "da", "ja",
                                   "root"};
    std::vector<std::u16string> texts(std::begin(kTricky), std::end(kTricky));
    for (const char16_t* t : {u"ch", u"cha", u"ci", u"ll", u"lz", u"m", u"h", u"ä", u"ae", u"af", u"aa", u"å",
                              u"z", u"ö", u"ø", u"α", u"а", u"xä", u"ach", u"acz"}) {
        texts.push_back(t);
    }
    const UColAttributeValue strengths[] = {COLL_SECONDARY, COLL_TERTIARY, COLL_QUATERNARY};
    for (const char* loc : locales) {
        UErrorCode status = U_OK;
        UCollator* coll = ucol_open(loc, &status);
        ASSERT_EQ(status, U_OK) << loc << " " << u_errorName(status);
        // The root has no tailoring of its own, so it is given a script order instead. Greek and
        // Cyrillic move in front of Latin, which is why the table below expects U+03B1 and U+0430
        // before a.
        if (strcmp(loc, "root") == 0) {
            const int32_t codes[] = {USCRIPT_GREEK, USCRIPT_CYRILLIC};
            ucol_setReorderCodes(coll, codes, 2, &status);
            ASSERT_EQ(status, U_OK);
        }
        // A few orders that only the tailoring gives.
        const struct {
            const char* locale;
            const char16_t* a;
            const char16_t* b;
        } less[] = {{"es@collation=traditional", u"cz", u"ch"}, {"es@collation=traditional", u"lz", u"ll"},
                    {"cs", u"hz", u"ch"}, {"sv", u"z", u"\u00E4"}, {"root", u"\u03B1", u"a"},
                    {"root", u"\u0430", u"a"}};
        for (const auto& l : less) {
            // The table covers several locales, so rows of the others are skipped. A locale
            // without a row, such as da or ja, is checked just for agreement between the paths and
            // the keys.
            if (strcmp(l.locale, loc) != 0) continue;
            EXPECT_EQ(ucol_strcoll(coll, (const UChar*)l.a, -1, (const UChar*)l.b, -1), COLL_LESS)
                << loc << ": " << colltest::hex(l.a) << " / " << colltest::hex(l.b);
        }
        for (UColAttributeValue strength : strengths) {
            ucol_setAttribute(coll, COLL_STRENGTH, strength, &status);
            // Shifted handling moves spaces and punctuation to the fourth level, so it is paired
            // with quaternary strength, where those differences still count.
            ucol_setAttribute(coll, COLL_ALTERNATE_HANDLING, strength == COLL_QUATERNARY ? COLL_SHIFTED : COLL_NON_IGNORABLE,
                              &status);
            ASSERT_EQ(status, U_OK);
            std::vector<std::vector<uint8_t>> keys;
            for (const auto& t : texts) keys.push_back(key(coll, t));
            // Read after the attributes are set, since they can change it. If it is already off
            // for this collator, the two comparisons below take the same path.
            bool fast = coll->latinOneUse;
            int failures = 0;
            for (size_t i = 0; i < texts.size() && failures < 5; ++i) {
                for (size_t j = 0; j < texts.size() && failures < 5; ++j) {
                    const std::u16string &a = texts[i], &b = texts[j];
                    int ab = ucol_strcoll(coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                                          (int32_t)b.size());
                    int byKeys = sign(strcmp((const char*)keys[i].data(), (const char*)keys[j].data()));
                    coll->latinOneUse = FALSE;
                    int general = ucol_strcoll(coll, (const UChar*)a.data(), (int32_t)a.size(),
                                               (const UChar*)b.data(), (int32_t)b.size());
                    // Put back at once, so that the next pair goes through the collator's normal
                    // path again.
                    coll->latinOneUse = fast;
                    if (ab != byKeys || general != ab) {
                        ++failures;
                        ADD_FAILURE() << loc << " strength " << strength << ": [" << colltest::hex(a) << "] vs ["
                                      << colltest::hex(b) << "] strcoll " << ab << " keys " << byKeys << " general "
                                      << general;
                    }
                }
            }
        }
        ucol_close(coll);
    }
}

TEST(CompareAgreement, ContractionSplitByThePrefixIsSeen) {
    // "ch" sorts after "c" as a letter of its own: "ach" is after "acz" although "ac" < "ach".
    // Where "ch" sorts as "z", the first units of "ch" and "d" do not decide their order.
    uint32_t c = colltest::forward(colltest::root(), u"c")[0];
    uint32_t z = colltest::forward(colltest::root(), u"z")[0];
    // Adding 0x00800000 raises just the primary. With c at 2E000505 this gives 2E800505, which
    // lies after c and before d.
    colltest::Tailoring afterC(colltest::root(), {{u"ch", {c + 0x00800000u}, u""}});
    colltest::Tailoring asZ(colltest::root(), {{u"ch", {z}, u""}});
    ASSERT_NE(afterC.coll, nullptr);
    ASSERT_NE(asZ.coll, nullptr);
    // For "ach" and "acz" the identical prefix is "ac". Going on from h and z would give less, so
    // the comparison has to step back to the c. In the last two rows no contraction applies: "cz"
    // is not mapped, and neither is "Ch" with a capital, so both sort under c.
    const struct {
        const UCollator* coll;
        const char16_t* a;
        const char16_t* b;
        int expected;
    } cases[] = {{afterC.coll, u"ach", u"ac", 1}, {afterC.coll, u"ach", u"acz", 1}, {afterC.coll, u"ach", u"ad", -1},
                 {afterC.coll, u"ch", u"cz", 1},  {asZ.coll, u"ch", u"d", 1},       {asZ.coll, u"d", u"ch", -1},
                 {asZ.coll, u"cz", u"d", -1},     {asZ.coll, u"Ch", u"y", -1}};
    for (const auto& k : cases) {
        // The string objects serve both forms of the call: data() is NUL-terminated for length -1,
        // and size() gives the explicit length.
        std::u16string a(k.a), b(k.b);
        EXPECT_EQ(ucol_strcoll(k.coll, (const UChar*)a.data(), -1, (const UChar*)b.data(), -1), k.expected)
            << colltest::hex(a) << " / " << colltest::hex(b);
        EXPECT_EQ(ucol_strcoll(k.coll, (const UChar*)a.data(), (int32_t)a.size(), (const UChar*)b.data(),
                               (int32_t)b.size()),
                  k.expected);
        EXPECT_EQ(sign(strcmp((const char*)key(k.coll, a).data(), (const char*)key(k.coll, b).data())), k.expected);
        UErrorCode status = U_OK;
        // The converted strings are temporaries that last until the call has returned.
        EXPECT_EQ(ucol_strcollUTF8(k.coll, utf8(a).c_str(), -1, utf8(b).c_str(), -1, &status), k.expected);
    }
}

TEST(CompareAgreement, IteratorAndUTF8Arguments) {
    OwnRoot r;
    UCharIterator it;
    uiter_setString(&it, (const UChar*)u"abc", 3);
    UErrorCode status = U_OK;
    // The same iterator for both sides counts as equal to itself.
    EXPECT_EQ(ucol_strcollIter(r.coll, &it, &it, &status), COLL_EQUAL);
    EXPECT_EQ(ucol_strcollIter(r.coll, &it, nullptr, &status), COLL_EQUAL);
    // COLL_EQUAL is also what a refused call returns, so only the status tells an error from equal
    // texts.
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_INTERNAL;
    // "a" would sort before "b", but a status that already holds a failure gives COLL_EQUAL
    // without comparing, and the failure code is left as it was.
    EXPECT_EQ(ucol_strcollUTF8(r.coll, "a", 1, "b", 1, &status), COLL_EQUAL);
    EXPECT_EQ(status, U_ERR_INTERNAL);
    status = U_OK;
    EXPECT_EQ(ucol_strcollUTF8(r.coll, "a", -1, "B", -1, &status), COLL_LESS);
    // U+00E5 as two bytes against a and U+030A as three: the texts are canonically equivalent and
    // compare equal, though neither their lengths nor their bytes match.
    EXPECT_EQ(ucol_strcollUTF8(r.coll, "\xC3\xA5", 2, "a\xCC\x8A", 3, &status), COLL_EQUAL);
    // A null pointer with length 0 is a valid empty text. With length 1, as below, it is an
    // illegal argument.
    EXPECT_EQ(ucol_strcollUTF8(r.coll, nullptr, 0, "", 0, &status), COLL_EQUAL);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(ucol_strcollUTF8(r.coll, nullptr, 1, "", 0, &status), COLL_EQUAL);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
