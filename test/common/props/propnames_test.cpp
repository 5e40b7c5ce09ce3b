// Names of properties and values (loose matching, every alias of the UCD files) and scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "props_ucd.h"
#include "uchar.h"
#include "uscript.h"

using propstest::split;
using propstest::trim;

namespace {

// Matching ignores case, spaces, hyphens and underscores as well as a leading "is", so "
// white_SPACE " and "isAlphabetic" are found. The prefix alone, "is", names nothing and must not
// match as an empty name.
TEST(PropertyNames, Lookups) {
    const struct {
        const char* alias;
        int32_t property;
    } cases[] = {
        {"Alphabetic", UCHAR_ALPHABETIC},
        {"alpha", UCHAR_ALPHABETIC},
        {"WhiteSpace", UCHAR_WHITE_SPACE},
        {"space", UCHAR_WHITE_SPACE},
        {"White-Space", UCHAR_WHITE_SPACE},
        {"  white_SPACE ", UCHAR_WHITE_SPACE},
        {"isAlphabetic", UCHAR_ALPHABETIC},
        {"gc", UCHAR_GENERAL_CATEGORY},
        {"General Category", UCHAR_GENERAL_CATEGORY},
        {"gcm", UCHAR_GENERAL_CATEGORY_MASK},
        {"sc", UCHAR_SCRIPT},
        {"scx", UCHAR_SCRIPT_EXTENSIONS},
        {"blk", UCHAR_BLOCK},
        {"lccc", UCHAR_LEAD_CANONICAL_COMBINING_CLASS},
        {"tccc", UCHAR_TRAIL_CANONICAL_COMBINING_CLASS},
        {"Case_Sensitive", UCHAR_CASE_SENSITIVE},
        {"nv", UCHAR_NUMERIC_VALUE},
        {"age", UCHAR_AGE},
        {"na", UCHAR_NAME},
        {"NFC_QC", UCHAR_NFC_QUICK_CHECK},
        {"Hangul_Syllable_Type", UCHAR_HANGUL_SYLLABLE_TYPE},
        {"EPres", UCHAR_EMOJI_PRESENTATION},
        {"bogus", UCHAR_INVALID_CODE},
        {"", UCHAR_INVALID_CODE},
        {"is", UCHAR_INVALID_CODE},
        {"cjkPrimaryNumeric", UCHAR_INVALID_CODE},
    };
    for (const auto& t : cases) EXPECT_EQ(u_getPropertyEnum(t.alias), t.property) << t.alias;
    EXPECT_EQ(u_getPropertyEnum(nullptr), UCHAR_INVALID_CODE);
    EXPECT_STREQ(u_getPropertyName(UCHAR_ALPHABETIC, U_SHORT_PROPERTY_NAME), "Alpha");
    EXPECT_STREQ(u_getPropertyName(UCHAR_ALPHABETIC, U_LONG_PROPERTY_NAME), "Alphabetic");
    // Choices past the long name reach further aliases by index: White_Space has a third name at
    // 2, while Alphabetic has just two and gives null on the next line.
    EXPECT_STREQ(u_getPropertyName(UCHAR_WHITE_SPACE, static_cast<UPropertyNameChoice>(2)), "space");
    EXPECT_EQ(u_getPropertyName(UCHAR_ALPHABETIC, static_cast<UPropertyNameChoice>(2)), nullptr);
    EXPECT_EQ(u_getPropertyName(UCHAR_INVALID_CODE, U_LONG_PROPERTY_NAME), nullptr);
    // A number that belongs to no property gives null, just like UCHAR_INVALID_CODE above.
    EXPECT_EQ(u_getPropertyName(static_cast<UProperty>(0x1234), U_LONG_PROPERTY_NAME), nullptr);
}

// The same alias can depend on the property: "L" is a group of categories, so it fails for the
// general category and gives a set of bits for the mask property. Combining classes are found by
// number or by name, as "230" and "Above" both give 230.
TEST(PropertyNames, ValueLookups) {
    const struct {
        UProperty property;
        const char* alias;
        // An enum constant, a category mask or a plain number, depending on the property. Binary
        // properties use 1 and 0, and the quick check properties use 0 for No and 2 for Maybe.
        int32_t value;
    } cases[] = {
        {UCHAR_GENERAL_CATEGORY, "Lu", U_UPPERCASE_LETTER},
        {UCHAR_GENERAL_CATEGORY, "uppercase letter", U_UPPERCASE_LETTER},
        {UCHAR_GENERAL_CATEGORY, "isLu", U_UPPERCASE_LETTER},
        {UCHAR_GENERAL_CATEGORY, "digit", U_DECIMAL_DIGIT_NUMBER},
        {UCHAR_GENERAL_CATEGORY, "L", UCHAR_INVALID_CODE},
        {UCHAR_GENERAL_CATEGORY_MASK, "L", static_cast<int32_t>(U_GC_L_MASK)},
        {UCHAR_GENERAL_CATEGORY_MASK, "LC", static_cast<int32_t>(U_GC_LC_MASK)},
        {UCHAR_GENERAL_CATEGORY_MASK, "Punct", static_cast<int32_t>(U_GC_P_MASK)},
        {UCHAR_GENERAL_CATEGORY_MASK, "Cf", static_cast<int32_t>(U_GC_CF_MASK)},
        {UCHAR_SCRIPT, "Latn", USCRIPT_LATIN},
        {UCHAR_SCRIPT, "latin", USCRIPT_LATIN},
        {UCHAR_SCRIPT, "Qaac", USCRIPT_COPTIC},
        {UCHAR_SCRIPT, "Zzzz", USCRIPT_UNKNOWN},
        {UCHAR_SCRIPT, "inherited", USCRIPT_INHERITED},
        {UCHAR_SCRIPT_EXTENSIONS, "Deva", USCRIPT_DEVANAGARI},
        {UCHAR_BLOCK, "Greek and Coptic", UBLOCK_GREEK_AND_COPTIC},
        {UCHAR_BLOCK, "hangul_syllables", UBLOCK_HANGUL_SYLLABLES},
        {UCHAR_BLOCK, "ASCII", UBLOCK_BASIC_LATIN},
        {UCHAR_CANONICAL_COMBINING_CLASS, "230", 230},
        {UCHAR_CANONICAL_COMBINING_CLASS, "Above", 230},
        {UCHAR_TRAIL_CANONICAL_COMBINING_CLASS, "0", 0},
        {UCHAR_LEAD_CANONICAL_COMBINING_CLASS, "NR", 0},
        {UCHAR_HANGUL_SYLLABLE_TYPE, "LV", U_HST_LV_SYLLABLE},
        {UCHAR_NFC_QUICK_CHECK, "Maybe", 2},
        {UCHAR_NFD_QUICK_CHECK, "N", 0},
        {UCHAR_ALPHABETIC, "Yes", 1},
        {UCHAR_ALPHABETIC, "F", 0},
        {UCHAR_ALPHABETIC, "maybe", UCHAR_INVALID_CODE},
        {UCHAR_EAST_ASIAN_WIDTH, "Wide", U_EA_WIDE},
        {UCHAR_LINE_BREAK, "IS", U_LB_INFIX_NUMERIC},
        {UCHAR_DECOMPOSITION_TYPE, "iso", U_DT_ISOLATED},
        {UCHAR_WORD_BREAK, "ALetter", U_WB_ALETTER},
        {UCHAR_NAME, "A", UCHAR_INVALID_CODE},
        {UCHAR_INVALID_CODE, "Lu", UCHAR_INVALID_CODE},
    };
    for (const auto& t : cases) {
        EXPECT_EQ(u_getPropertyValueEnum(t.property, t.alias), t.value) << t.property << " " << t.alias;
    }
    EXPECT_EQ(u_getPropertyValueEnum(UCHAR_SCRIPT, nullptr), UCHAR_INVALID_CODE);
    EXPECT_STREQ(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, U_UPPERCASE_LETTER, U_LONG_PROPERTY_NAME),
                 "Uppercase_Letter");
    // The reverse lookup has to recognize the whole mask of a group and return the name of the
    // group.
    EXPECT_STREQ(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY_MASK, U_GC_L_MASK, U_SHORT_PROPERTY_NAME), "L");
    EXPECT_STREQ(u_getPropertyValueName(UCHAR_ALPHABETIC, 1, U_SHORT_PROPERTY_NAME), "Y");
    // A value outside the property, like an invalid name choice on the next line, gives null and
    // not some neighbouring name.
    EXPECT_EQ(u_getPropertyValueName(UCHAR_SCRIPT, 999, U_SHORT_PROPERTY_NAME), nullptr);
    EXPECT_EQ(u_getPropertyValueName(UCHAR_SCRIPT, USCRIPT_LATIN, static_cast<UPropertyNameChoice>(-1)), nullptr);
}

// Every alias of both files finds its property, and every value alias its value.
TEST(PropertyNames, EveryAliasOfTheFilesIsFound) {
    int properties = 0, values = 0;
    std::FILE* f = std::fopen(propstest::ucdPath("PropertyAliases.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) {
        // Cuts off the comment. Without a '#' find returns npos, and substr then keeps the whole
        // line. Trimming also removes the line end, so blank and comment lines come out empty.
        std::string s = trim(std::string(buf).substr(0, std::string(buf).find('#')));
        if (s.empty()) continue;
        std::vector<std::string> names = split(s, ';');
        // Field 0 is the short name and field 1 the long one. The long name picks the property,
        // and then each name on the line has to lead to the same one.
        UProperty p = u_getPropertyEnum(names[1].c_str());
        if (names[0].rfind("cjk", 0) == 0 || p == UCHAR_INVALID_CODE) continue;  // not kept
        for (const std::string& n : names) EXPECT_EQ(u_getPropertyEnum(n.c_str()), p) << n;
        ++properties;
    }
    std::fclose(f);
    f = std::fopen(propstest::ucdPath("PropertyValueAliases.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    while (std::fgets(buf, sizeof buf, f)) {
        std::string s = trim(std::string(buf).substr(0, std::string(buf).find('#')));
        if (s.empty()) continue;
        std::vector<std::string> names = split(s, ';');
        // Here field 0 names the property, field 1 is the short name of the value and field 2 the
        // long one; further aliases may follow.
        UProperty p = u_getPropertyEnum(names[0].c_str());
        if (p == UCHAR_INVALID_CODE || p == UCHAR_AGE) continue;  // properties without value names here
        // Changing p itself sends the remaining checks of this line, including the names looked up
        // from the value, to the mask property.
        if (p == UCHAR_GENERAL_CATEGORY && u_getPropertyValueEnum(p, names[1].c_str()) < 0) {
            p = UCHAR_GENERAL_CATEGORY_MASK;  // a group such as L
        }
        int32_t v = u_getPropertyValueEnum(p, names[1].c_str());
        EXPECT_NE(v, UCHAR_INVALID_CODE) << s;
        // Starts at 1 because field 0 is the property and not an alias of the value.
        for (size_t i = 1; i < names.size(); ++i) {
            EXPECT_EQ(u_getPropertyValueEnum(p, names[i].c_str()), v) << s;
        }
        // Lines for combining classes carry the number in field 1, which moves the short and long
        // names one field on, so this comparison would not fit them.
        if (p != UCHAR_CANONICAL_COMBINING_CLASS) {
            EXPECT_STREQ(u_getPropertyValueName(p, v, U_SHORT_PROPERTY_NAME), names[1].c_str()) << s;
            EXPECT_STREQ(u_getPropertyValueName(p, v, U_LONG_PROPERTY_NAME), names[2].c_str()) << s;
        }
        ++values;
    }
    std::fclose(f);
    // Unknown properties are skipped silently above, so a lookup that found nothing would pass
    // without these minimum counts.
    EXPECT_GT(properties, 70);
    EXPECT_GT(values, 1000);
}

// The argument may be a locale or a script name. A script written in the locale wins over the
// usual one of the language: "sr" gives Cyrillic but "sr_Latn_RS" gives Latin. Hyphens work as
// separators too, and keywords after '@' do not matter. A text that is neither gives no codes and
// a warning, not an error.
TEST(Scripts, CodesForNamesAndLocales) {
    const struct {
        const char* name;
        // In the order in which the function writes them, since the vectors are compared element
        // by element.
        std::vector<UScriptCode> codes;
        UErrorCode status;
    } cases[] = {
        {"ja", {USCRIPT_KATAKANA, USCRIPT_HIRAGANA, USCRIPT_HAN}, U_OK},
        {"ja_JP", {USCRIPT_KATAKANA, USCRIPT_HIRAGANA, USCRIPT_HAN}, U_OK},
        {"ko", {USCRIPT_HANGUL, USCRIPT_HAN}, U_OK},
        {"sr_Latn_RS", {USCRIPT_LATIN}, U_OK},
        {"sr", {USCRIPT_CYRILLIC}, U_OK},
        {"zh-Hant", {USCRIPT_HAN}, U_OK},
        {"en_US@calendar=gregorian", {USCRIPT_LATIN}, U_OK},
        {"fil", {USCRIPT_LATIN}, U_OK},
        {"syr", {USCRIPT_SYRIAC}, U_OK},
        {"zu", {USCRIPT_LATIN}, U_OK},
        {"am", {USCRIPT_ETHIOPIC}, U_OK},
        {"und_Arab", {USCRIPT_ARABIC}, U_OK},
        {"Latn", {USCRIPT_LATIN}, U_OK},
        {"Cyrillic", {USCRIPT_CYRILLIC}, U_OK},
        {"old_italic", {USCRIPT_OLD_ITALIC}, U_OK},
        {"Zyyy", {USCRIPT_COMMON}, U_OK},
        {"xx", {}, U_WARN_USING_DEFAULT},
        {"", {}, U_WARN_USING_DEFAULT},
        {"not a script", {}, U_WARN_USING_DEFAULT},
    };
    for (const auto& t : cases) {
        // Four slots are enough for the longest list here, the three scripts of Japanese.
        UScriptCode codes[4];
        UErrorCode status = U_OK;
        int32_t n = uscript_getCode(t.name, codes, 4, &status);
        EXPECT_EQ(status, t.status) << t.name;
        // A count of zero or less becomes an empty range, so a negative return value cannot put
        // the end pointer before the start.
        EXPECT_EQ(std::vector<UScriptCode>(codes, codes + (n > 0 ? n : 0)), t.codes) << t.name;
    }
    UScriptCode one[1];
    UErrorCode status = U_OK;
    // On overflow the needed count comes back, 3 for one slot, so a caller can allocate and call
    // again. The null buffer with capacity 0 below asks for the count in the same way.
    EXPECT_EQ(uscript_getCode("ja", one, 1, &status), 3);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    EXPECT_EQ(uscript_getCode("ja", nullptr, 0, &status), 3);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    uscript_getCode(nullptr, one, 1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // With a nonzero capacity a null buffer is a bad argument and no longer a request for the
    // size.
    uscript_getCode("ja", nullptr, 2, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(Scripts, NumbersNamesAndExtensions) {
    // These codes are pinned as numbers, so that reordering the enum fails here.
    EXPECT_EQ(USCRIPT_COMMON, 0);
    EXPECT_EQ(USCRIPT_INHERITED, 1);
    EXPECT_EQ(USCRIPT_UNKNOWN, 103);  // collation's code for all other scripts
    EXPECT_LE(USCRIPT_CODE_LIMIT, 192);
    EXPECT_STREQ(uscript_getName(USCRIPT_LATIN), "Latin");
    EXPECT_STREQ(uscript_getShortName(USCRIPT_HAN), "Hani");
    EXPECT_STREQ(uscript_getShortName(USCRIPT_UNKNOWN), "Zzzz");
    EXPECT_EQ(uscript_getName(USCRIPT_INVALID_CODE), nullptr);
    EXPECT_EQ(uscript_getName(USCRIPT_CODE_LIMIT), nullptr);
    // Each number below the limit needs a short name, so the codes may have no gaps. The limit
    // itself is already invalid, as checked above.
    for (int32_t s = 0; s < USCRIPT_CODE_LIMIT; ++s) {
        EXPECT_NE(uscript_getShortName(static_cast<UScriptCode>(s)), nullptr) << s;
    }
    UErrorCode status = U_OK;
    EXPECT_EQ(uscript_getScript(0x3042, &status), USCRIPT_HIRAGANA);
    // An unassigned code point has the script Unknown and is no error. A value above 0x10FFFF,
    // further down, gives the invalid code and an error status.
    EXPECT_EQ(uscript_getScript(0x0378, &status), USCRIPT_UNKNOWN);
    EXPECT_EQ(uscript_getScript(0x0301, &status), USCRIPT_INHERITED);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(uscript_getScript(0x110000, &status), USCRIPT_INVALID_CODE);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // U+30FC KATAKANA-HIRAGANA PROLONGED SOUND MARK: Common, used by Hiragana and Katakana.
    EXPECT_TRUE(uscript_hasScript(0x30FC, USCRIPT_HIRAGANA));
    EXPECT_TRUE(uscript_hasScript(0x30FC, USCRIPT_KATAKANA));
    // Where a code point has script extensions, they replace its own script, so Common does not
    // count for U+30FC. U+0041 has no such list and is tested against its own script.
    EXPECT_FALSE(uscript_hasScript(0x30FC, USCRIPT_COMMON));
    EXPECT_TRUE(uscript_hasScript(0x41, USCRIPT_LATIN));
    EXPECT_FALSE(uscript_hasScript(0x41, USCRIPT_GREEK));
    UScriptCode codes[1];
    status = U_OK;
    // Two scripts do not fit one slot: the full count is returned along with the overflow status,
    // as in uscript_getCode.
    EXPECT_EQ(uscript_getScriptExtensions(0x30FC, codes, 1, &status), 2);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // Without an extension list the result is the single script of the code point itself, which
    // just fits.
    EXPECT_EQ(uscript_getScriptExtensions(0x41, codes, 1, &status), 1);
    EXPECT_EQ(codes[0], USCRIPT_LATIN);
    status = U_OK;
    // The null array is rejected although U+0041 would give just one script, because the capacity
    // claims that there is room.
    uscript_getScriptExtensions(0x41, nullptr, 1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
