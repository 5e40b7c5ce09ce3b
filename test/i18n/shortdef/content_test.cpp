// The content sets of the root collator: contractions (with and without prefixes), expansions
// and the unsafe set, checked against the root table's source file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ucol_imp.h"
#include "ucol_sit.h"
#include "utf16.h"

namespace {

// Owns a pair of sets and closes them when the test leaves its scope, also when an ASSERT returns
// early.
struct Sets {
    Sets() : contractions(uset_openEmpty()), expansions(uset_openEmpty()) {}
    ~Sets() {
        uset_close(contractions);
        uset_close(expansions);
    }
    USet* contractions;
    USet* expansions;
};

// Looks for the whole sequence as one string element. The explicit length means that the string
// needs no terminator.
bool hasString(const USet* set, const std::u16string& s) {
    return uset_containsString(set, (const UChar*)s.data(), (int32_t)s.size());
}

// Returns the shared root collator, which ucol_initUCA keeps; callers must not close it.
const UCollator* root() {
    UErrorCode status = U_OK;
    return ucol_initUCA(&status);
}

// Every multi-character mapping of the root source (prefix mappings with "|"), as UTF-16.
void readRootContractions(std::vector<std::u16string>* plain, std::vector<std::u16string>* prefixed) {
    // The results come back through pointers because ASSERT_TRUE needs a function returning void.
    // If the file cannot be opened, the assertion leaves only this function, and the caller's
    // checks on the list sizes then stop the test.
    std::ifstream in(ORV_CLDR_DIR "/common/uca/FractionalUCA.txt");
    ASSERT_TRUE(in) << "FractionalUCA.txt";
    std::string line;
    while (std::getline(in, line)) {
        size_t semi = line.find(';');
        // Skips blank lines, comments, bracketed directives and anything without a semicolon; only
        // mapping lines are left.
        if (line.empty() || line[0] == '#' || line[0] == '[' || semi == std::string::npos) continue;
        // The part before the semicolon holds hex code points separated by spaces. For "006C |
        // 00B7" the loop sees three tokens and yields l followed by U+00B7, marked as a prefix
        // mapping; the bar itself is neither stored nor counted.
        std::istringstream fields(line.substr(0, semi));
        std::u16string s;
        std::string token;
        bool prefix = false;
        int count = 0;
        while (fields >> token) {
            if (token == "|") {
                prefix = true;
                continue;
            }
            UChar32 c = (UChar32)std::stoul(token, nullptr, 16);
            UChar units[2];
            int32_t n = 0;
            U16_APPEND_UNSAFE(units, n, c);
            s.append((const char16_t*)units, n);
            // Counts code points, not UTF-16 units. A single supplementary character fills two
            // units in s but must not pass for a contraction.
            ++count;
        }
        if (count < 2) continue;
        // Secondary and tertiary boundary entries (U+FDD0 with a letter) are not mapped.
        if (s[0] == 0xFDD0 && s[1] >= 0x41 && s[1] <= 0x5A) continue;
        (prefix ? prefixed : plain)->push_back(s);
    }
}

// Tests in one direction: each multi-character string of the source has to be in the sets. Strings
// that the sets hold beyond the source are not reported.
TEST(ContentSets, RootContractionsMatchTheSource) {
    std::vector<std::u16string> plain, prefixed;
    readRootContractions(&plain, &prefixed);
    // The lower limits keep the loops below from passing on empty lists if the file were missing
    // or its format changed.
    ASSERT_GT(plain.size(), 1000u);
    ASSERT_GE(prefixed.size(), 4u);
    Sets without, with;
    UErrorCode status = U_OK;
    // The fourth argument decides whether prefix mappings are added, so the two calls give one
    // pair of sets without them and one with them.
    ucol_getContractionsAndExpansions(root(), without.contractions, without.expansions, FALSE, &status);
    ucol_getContractionsAndExpansions(root(), with.contractions, with.expansions, TRUE, &status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    for (const auto& s : plain) {
        EXPECT_TRUE(hasString(without.contractions, s)) << std::hex << (int)s[0] << " " << (int)s[1];
        EXPECT_TRUE(hasString(with.contractions, s));
    }
    for (const auto& s : prefixed) {
        // A prefix mapping must be absent here and present in the other set, which shows that the
        // flag really filters.
        EXPECT_FALSE(hasString(without.contractions, s)) << std::hex << (int)s[0] << " " << (int)s[1];
        EXPECT_TRUE(hasString(with.contractions, s)) << std::hex << (int)s[0] << " " << (int)s[1];
    }
    // Strings only: no single characters in the contraction set.
    EXPECT_EQ(uset_size(without.contractions), uset_getItemCount(without.contractions));
    EXPECT_FALSE(uset_contains(without.contractions, 'a'));
    // U+00C6 expands to two primaries; plain letters do not expand.
    EXPECT_TRUE(uset_contains(without.expansions, 0xC6));
    EXPECT_TRUE(uset_contains(without.expansions, 0x2474));  // PARENTHESIZED DIGIT ONE
    EXPECT_FALSE(uset_contains(without.expansions, 'a'));
    // A contraction whose result expands is in both sets.
    EXPECT_TRUE(hasString(without.expansions, u"\u0FB2\u0F71\u0F72"));
    EXPECT_TRUE(hasString(without.contractions, u"\u0FB2\u0F71\u0F72"));

    USet* only = uset_openEmpty();
    // The shorter call has no prefix flag. Its returned count has to equal the item count of the
    // set gathered without prefixes.
    EXPECT_EQ(ucol_getContractions(root(), only, &status), uset_getItemCount(without.contractions));
    uset_close(only);
}

// The unsafe set holds characters at which a comparison may not start afresh, because they can
// belong together with what precedes them.
TEST(ContentSets, UnsafeSet) {
    USet* unsafe = uset_openEmpty();
    UErrorCode status = U_OK;
    int32_t size = ucol_getUnsafeSet(root(), unsafe, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(size, uset_size(unsafe));
    // Samples several reasons for being unsafe: a combining mark, Thai and Lao vowels written
    // before their consonant, both ends of the surrogate range, and characters that take part in
    // contractions.
    const UChar32 inside[] = {0x0301, 0x0E40, 0x0EC4, 0xD800, 0xDFFF, 0x0CC6, 0x0CC2, 0x0FB2, 0x0F71};
    for (UChar32 c : inside) EXPECT_TRUE(uset_contains(unsafe, c)) << std::hex << c;
    // Ordinary letters, a Thai consonant among them, must stay outside. A set that held everything
    // would pass the loop above but fail here.
    const UChar32 outside[] = {'a', 'Z', 0x0E01, 0x0CD5};
    for (UChar32 c : outside) EXPECT_FALSE(uset_contains(unsafe, c)) << std::hex << c;
    uset_close(unsafe);
}

TEST(ContentSets, Arguments) {
    UErrorCode status = U_OK;
    ucol_getContractionsAndExpansions(nullptr, nullptr, nullptr, FALSE, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // Both sets are optional, so a call that wants neither succeeds, whereas the null collator
    // above is an error.
    ucol_getContractionsAndExpansions(root(), nullptr, nullptr, TRUE, &status);  // nothing wanted
    EXPECT_EQ(status, U_OK);
    // Here the set is the only output, so null is refused and the returned size is 0.
    EXPECT_EQ(ucol_getUnsafeSet(root(), nullptr, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_INTERNAL;
    USet* set = uset_openEmpty();
    // A marker: if the call cleared or refilled the set despite the incoming failure, the x would
    // be gone.
    uset_add(set, 'x');
    ucol_getContractions(root(), set, &status);
    EXPECT_TRUE(uset_contains(set, 'x'));  // an incoming failure changes nothing
    uset_close(set);
}

}  // namespace
