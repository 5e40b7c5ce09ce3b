// Character properties checked against the UCD files themselves, code point by code point,
// through the public API; plus the predicates, digits and range enumeration.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "props_ucd.h"
#include "uchar.h"
#include "uscript.h"

using propstest::fillUcd;
using propstest::Line;
using propstest::readUcd;
using propstest::split;

namespace {

// Short names of UCharCategory in enumeration order, written out independently of the tables.
const char* const kCategoryNames[U_CHAR_CATEGORY_COUNT] = {
    "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
    "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf"};

// Parses numeric fields of the UCD files: "1/2" gives 1.0 / 2.0 = 0.5, "-1/2" keeps its sign in
// the numerator, and text without a slash goes straight to stod. Stod throws on empty text, so
// callers must test for an empty field first.
double rational(const std::string& s) {
    size_t slash = s.find('/');
    if (slash == std::string::npos) return std::stod(s);
    return std::stod(s.substr(0, slash)) / std::stod(s.substr(slash + 1));
}

// Builds one table slot per code point that points into lines, then compares each slot with the
// API. The vector must stay unchanged while the table is in use, since resizing it would leave the
// pointers dangling. A null slot means category Cn, class 0, no digit and not mirrored.
TEST(UnicodeData, EveryCodePointMatchesTheFile) {
    std::vector<Line> lines = readUcd("UnicodeData.txt");
    ASSERT_GT(lines.size(), 30000u);
    // Expand First/Last ranges; everything not listed is unassigned.
    std::vector<const Line*> at(0x110000, nullptr);
    // Large blocks are given as two consecutive rows, "<..., First>" and "<..., Last>". Every code
    // point between them shares the First row's fields, and the extra ++i steps over the Last row,
    // which has been used up as the end of the range.
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.fields[0].find(", First>") != std::string::npos) {
            for (int c = l.first; c <= lines[i + 1].first; ++c) at[c] = &l;
            ++i;
        } else {
            at[l.first] = &l;
        }
    }
    int mismatches = 0;
    // The loop gives up after ten mismatches, so a badly broken table doesn't produce over a
    // million failure messages.
    for (UChar32 c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        const Line* l = at[c];
        // Field numbers are one lower than in the UnicodeData.txt layout because Line drops the
        // code point column: 0 is the name, 1 the category, 2 the combining class, 3 the bidi
        // class, 4 the decomposition, 5 the decimal digit, 7 the numeric value and 8 the mirrored
        // flag.
        std::string gc = l ? l->fields[1] : "Cn";
        int ccc = l ? std::stoi(l->fields[2]) : 0;
        std::string digit = l ? l->fields[5] : "";
        std::string numeric = l ? l->fields[7] : "";
        bool mirrored = l && l->fields[8] == "Y";
        bool ok = kCategoryNames[u_charType(c)] == gc && u_getCombiningClass(c) == ccc &&
                  u_charDigitValue(c) == (digit.empty() ? -1 : std::stoi(digit)) &&
                  u_isMirrored(c) == mirrored && u_isdefined(c) == (gc != "Cn");
        // Bidi class is compared only for listed code points. Unassigned ones have defaults that
        // this file doesn't give; the DerivedBidiClass.txt row of the enumerated property test
        // covers them.
        if (l && !l->fields[3].empty()) {
            const char* bc = u_getPropertyValueName(UCHAR_BIDI_CLASS, u_charDirection(c),
                                                    U_SHORT_PROPERTY_NAME);
            ok = ok && bc != nullptr && l->fields[3] == bc;
        }
        // Only a filled numeric field is checked here. An empty one doesn't prove that there is no
        // value, because Unihan values such as that of U+5146 come from elsewhere; the
        // DerivedNumericValues.txt test covers every code point.
        if (!numeric.empty()) ok = ok && u_getNumericValue(c) == rational(numeric);
        if (!ok) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "U+" << c << " gc " << gc << " got "
                          << kCategoryNames[u_charType(c)] << " ccc " << ccc << " got "
                          << int(u_getCombiningClass(c));
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Ties the handwritten name array to the API's own short names, so that indexing the array by
// u_charType in the test above is meaningful. It also pins the answer for input outside 0..10FFFF:
// -1 and 0x110000 count as unassigned.
TEST(UnicodeData, CategoryNamesMatchTheEnumeration) {
    for (int gc = 0; gc < U_CHAR_CATEGORY_COUNT; ++gc) {
        EXPECT_STREQ(u_getPropertyValueName(UCHAR_GENERAL_CATEGORY, gc, U_SHORT_PROPERTY_NAME),
                     kCategoryNames[gc]);
    }
    EXPECT_EQ(u_charType(0x41), U_UPPERCASE_LETTER);
    EXPECT_EQ(u_charType(0xE000), U_PRIVATE_USE_CHAR);
    EXPECT_EQ(u_charType(0x378), U_UNASSIGNED);
    EXPECT_EQ(u_charType(-1), U_UNASSIGNED);
    EXPECT_EQ(u_charType(0x110000), U_UNASSIGNED);
}

TEST(Scripts, EveryCodePointMatchesScriptsAndExtensions) {
    std::vector<std::string> sc = fillUcd("Scripts.txt", 0, "Unknown");
    std::vector<std::string> scx = fillUcd("ScriptExtensions.txt", 0, "");
    int mismatches = 0;
    for (UChar32 c = 0; c <= 0x10FFFF && mismatches < 10; ++c) {
        UErrorCode status = U_OK;
        // One status is shared by the script and the extensions call and is tested once, after
        // both, so a failure in either one marks the code point as wrong.
        UScriptCode s = uscript_getScript(c, &status);
        const char* name = uscript_getName(s);
        std::set<std::string> want;
        if (scx[c].empty() || scx[c] == "<script>") {  // the @missing default: Script itself
            want.insert(name ? name : "?");
        } else {
            // The extensions file lists several script codes separated by spaces. Each is turned
            // into its enum value and then into the name that uscript_getName gives, so that both
            // sets hold the same kind of text.
            for (const std::string& code : split(scx[c], ' ')) {
                if (!code.empty()) want.insert(uscript_getName(static_cast<UScriptCode>(
                    u_getPropertyValueEnum(UCHAR_SCRIPT, code.c_str()))));
            }
        }
        UScriptCode got[64];
        int32_t n = uscript_getScriptExtensions(c, got, 64, &status);
        std::set<std::string> have;
        bool ok = U_SUCCESS(status) && name != nullptr && sc[c] == name;
        // Comparing sets alone would hide duplicates and order, so the array itself must be
        // strictly ascending. Each returned script must also be confirmed by uscript_hasScript.
        for (int32_t i = 0; i < n; ++i) {
            have.insert(uscript_getName(got[i]));
            ok = ok && uscript_hasScript(c, got[i]) && (i == 0 || got[i - 1] < got[i]);
        }
        if (!ok || have != want) {
            ++mismatches;
            ADD_FAILURE() << std::hex << "U+" << c << " script " << sc[c] << " got "
                          << (name ? name : "null") << ", " << n << " extensions";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Every binary property of the files, for every code point.
TEST(BinaryProperties, EveryPropertyOfTheFilesMatches) {
    const char* files[] = {"PropList.txt", "DerivedCoreProperties.txt", "emoji/emoji-data.txt",
                           "DerivedNormalizationProps.txt", "extracted/DerivedBinaryProperties.txt"};
    int checked = 0;
    for (const char* file : files) {
        // The properties to test are discovered from the files: each property name found becomes a
        // key with one bit per code point. A property newly added to a file is thus tested without
        // a change here, but the API must know its name.
        std::map<std::string, std::vector<bool>> props;
        for (const Line& l : readUcd(file)) {
            if (l.missing || l.fields.size() != 1) continue;  // enumerated or string properties
            std::vector<bool>& bits = props[l.fields[0]];
            // The first resize creates 0x110000 false bits; on later lines of the same property
            // the size already fits and the bits set so far are kept.
            bits.resize(0x110000);
            for (int c = l.first; c <= l.last; ++c) bits[c] = true;
        }
        ASSERT_FALSE(props.empty()) << file;
        for (const auto& p : props) {
            UProperty which = u_getPropertyEnum(p.first.c_str());
            ASSERT_TRUE(which >= UCHAR_BINARY_START && which < UCHAR_BINARY_LIMIT) << p.first;
            int mismatches = 0;
            for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
                // The order of the && matters: the counter rises only on a real difference, and
                // only the first four differences of a property are printed. The loop still runs
                // to the end, so the final count is complete.
                if (u_hasBinaryProperty(c, which) != p.second[c] && ++mismatches < 5) {
                    ADD_FAILURE() << file << " " << p.first << std::hex << " U+" << c;
                }
            }
            EXPECT_EQ(mismatches, 0) << p.first;
            ++checked;
        }
    }
    // A lower bound on the number of properties compared, so that a reader or filter that drops
    // lines can't make the test pass by checking too little. The lines after it pin that an
    // invalid or non-binary property yields false.
    EXPECT_GE(checked, 66);
    EXPECT_FALSE(u_hasBinaryProperty(0x20, UCHAR_INVALID_CODE));
    EXPECT_FALSE(u_hasBinaryProperty(0x20, UCHAR_GENERAL_CATEGORY));
    EXPECT_TRUE(u_hasBinaryProperty(0x20, UCHAR_WHITE_SPACE));
}

// Enumerated properties, one row per file: the value text of each code point (defaults from
// @missing) must name the value the API gives.
TEST(EnumeratedProperties, EveryFileMatches) {
    // To cover another enumerated property, add a row here. A non-empty qcProperty makes fillUcd
    // keep only the lines whose first field is that name and take the value from the following
    // field, as in "NFD_QC; N".
    const struct {
        const char* file;
        UProperty property;
        const char* qcProperty;  // for DerivedNormalizationProps.txt
    } cases[] = {
        {"Blocks.txt", UCHAR_BLOCK, ""},
        {"EastAsianWidth.txt", UCHAR_EAST_ASIAN_WIDTH, ""},
        {"LineBreak.txt", UCHAR_LINE_BREAK, ""},
        {"auxiliary/WordBreakProperty.txt", UCHAR_WORD_BREAK, ""},
        {"auxiliary/SentenceBreakProperty.txt", UCHAR_SENTENCE_BREAK, ""},
        {"auxiliary/GraphemeBreakProperty.txt", UCHAR_GRAPHEME_CLUSTER_BREAK, ""},
        {"HangulSyllableType.txt", UCHAR_HANGUL_SYLLABLE_TYPE, ""},
        {"extracted/DerivedBidiClass.txt", UCHAR_BIDI_CLASS, ""},
        {"extracted/DerivedJoiningType.txt", UCHAR_JOINING_TYPE, ""},
        {"extracted/DerivedJoiningGroup.txt", UCHAR_JOINING_GROUP, ""},
        {"extracted/DerivedDecompositionType.txt", UCHAR_DECOMPOSITION_TYPE, ""},
        {"extracted/DerivedNumericType.txt", UCHAR_NUMERIC_TYPE, ""},
        {"extracted/DerivedCombiningClass.txt", UCHAR_CANONICAL_COMBINING_CLASS, ""},
        {"extracted/DerivedGeneralCategory.txt", UCHAR_GENERAL_CATEGORY, ""},
        {"IndicPositionalCategory.txt", UCHAR_INDIC_POSITIONAL_CATEGORY, ""},
        {"IndicSyllabicCategory.txt", UCHAR_INDIC_SYLLABIC_CATEGORY, ""},
        {"VerticalOrientation.txt", UCHAR_VERTICAL_ORIENTATION, ""},
        {"DerivedNormalizationProps.txt", UCHAR_NFD_QUICK_CHECK, "NFD_QC"},
        {"DerivedNormalizationProps.txt", UCHAR_NFKD_QUICK_CHECK, "NFKD_QC"},
        {"DerivedNormalizationProps.txt", UCHAR_NFC_QUICK_CHECK, "NFC_QC"},
        {"DerivedNormalizationProps.txt", UCHAR_NFKC_QUICK_CHECK, "NFKC_QC"},
    };
    for (const auto& t : cases) {
        std::vector<std::string> want = fillUcd(t.file, 0, "", t.qcProperty);
        // Caches the enum value for each distinct value text, so the name lookup runs once per
        // text and not once per code point. A text the API can't resolve ends the test at its
        // first appearance.
        std::map<std::string, int32_t> byText;
        int mismatches = 0;
        for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
            auto it = byText.find(want[c]);
            if (it == byText.end()) {
                it = byText.emplace(want[c], u_getPropertyValueEnum(t.property, want[c].c_str())).first;
                ASSERT_NE(it->second, UCHAR_INVALID_CODE) << t.file << ": " << want[c];
            }
            int32_t got = u_getIntPropertyValue(c, t.property);
            if (got != it->second && ++mismatches < 5) {
                ADD_FAILURE() << t.file << std::hex << " U+" << c << " want " << want[c] << " got "
                              << got;
            }
            // Each value must also lie within the minimum and maximum the API declares for the
            // property. A breach adds to the count without a message of its own, so it shows up
            // only in the final EXPECT_EQ.
            if (got < u_getIntPropertyMinValue(t.property) || got > u_getIntPropertyMaxValue(t.property)) {
                ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << t.file;
    }
}

TEST(EnumeratedProperties, AgeMatchesDerivedAge) {
    std::vector<std::string> want = fillUcd("DerivedAge.txt", 0, "");
    int mismatches = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        UVersionInfo v;
        u_charAge(c, v);
        // Major version 0 stands for a code point that has no age, which the file's default calls
        // "Unassigned". Otherwise the first two parts are joined, so {3, 2} becomes "3.2".
        std::string got = v[0] == 0 ? "Unassigned" : std::to_string(v[0]) + "." + std::to_string(v[1]);
        if (got != want[c] && ++mismatches < 5) ADD_FAILURE() << std::hex << "U+" << c << " " << got;
    }
    EXPECT_EQ(mismatches, 0);
    // The expected version is fixed at 15.0, so moving to other Unicode data means changing these
    // numbers as well.
    UVersionInfo version;
    u_getUnicodeVersion(version);
    EXPECT_EQ(version[0], 15);
    EXPECT_EQ(version[1], 0);
}

TEST(EnumeratedProperties, NumericValuesMatchDerivedNumericValues) {
    // Field 2 holds the exact value as a whole number or fraction, such as "1/2", where field 0
    // has a decimal form. For a plain field fillUcd takes defaults only from @missing lines with a
    // single field, so the fallback remains for code points without a value.
    std::vector<std::string> want = fillUcd("extracted/DerivedNumericValues.txt", 2, "");
    int mismatches = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        double expected = want[c].empty() ? U_NO_NUMERIC_VALUE : rational(want[c]);
        if (u_getNumericValue(c) != expected && ++mismatches < 5) {
            ADD_FAILURE() << std::hex << "U+" << c << " " << u_getNumericValue(c);
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(u_getNumericValue(0x5146), 1e12);  // a Unihan value
    EXPECT_EQ(u_getNumericValue(0xBD), 0.5);
}

// Both files list only the code points that have a partner. For all others the API must return the
// code point itself, and the bracket type must be none. The ASSERTs stop at the first mismatch.
TEST(Bidi, MirrorsAndBracketsMatchTheFiles) {
    std::map<UChar32, UChar32> mirrors, brackets;
    for (const Line& l : readUcd("BidiMirroring.txt")) {
        if (!l.missing) mirrors[l.first] = std::stoi(l.fields[0], nullptr, 16);
    }
    std::map<UChar32, std::string> types;
    for (const Line& l : readUcd("BidiBrackets.txt")) {
        if (l.missing) continue;
        brackets[l.first] = std::stoi(l.fields[0], nullptr, 16);
        types[l.first] = l.fields[1];
    }
    ASSERT_GT(mirrors.size(), 300u);
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        auto m = mirrors.find(c);
        ASSERT_EQ(u_charMirror(c), m == mirrors.end() ? c : m->second) << std::hex << c;
        auto b = brackets.find(c);
        ASSERT_EQ(u_getBidiPairedBracket(c), b == brackets.end() ? c : b->second) << std::hex << c;
        int32_t type = u_getIntPropertyValue(c, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        // The types map is read only when a bracket entry exists, and both maps are filled
        // together, so operator[] never inserts an empty entry here.
        ASSERT_EQ(type, b == brackets.end() ? U_BPT_NONE
                                            : types[c] == "o" ? U_BPT_OPEN : U_BPT_CLOSE);
    }
}

// lccc and tccc: the combining classes at the two ends of the full canonical decomposition.
TEST(CombiningClasses, LeadAndTrailFollowDecompositions) {
    // Holds one level of canonical decomposition per code point. A field that starts with '<'
    // carries a compatibility tag such as <compat> and is left out, because lccc and tccc are
    // defined on canonical mappings only.
    std::map<UChar32, std::vector<UChar32>> dm;
    for (const Line& l : readUcd("UnicodeData.txt")) {
        const std::string& d = l.fields[4];
        if (d.empty() || d[0] == '<') continue;
        for (const std::string& x : split(d, ' ')) dm[l.first].push_back(std::stoi(x, nullptr, 16));
    }
    // Expands recursively, since a mapping may contain characters that decompose again: U+1E08
    // gives 00C7 0301, and 00C7 gives 0043 0327, so the result is 0043 0327 0301. It is a
    // std::function because a lambda can't name itself. At least one code point is appended, so
    // front() and back() are valid.
    std::function<void(UChar32, std::vector<UChar32>&)> expand = [&](UChar32 c, std::vector<UChar32>& out) {
        auto it = dm.find(c);
        if (it == dm.end()) {
            out.push_back(c);
        } else {
            for (UChar32 d : it->second) expand(d, out);
        }
    };
    // Canonical mappings occur only in planes 0 to 2, which end below 0x30000. Hangul syllables
    // have no mapping in the file and stay whole here; that does no harm, as syllables and their
    // jamo all have class 0.
    for (UChar32 c = 0; c < 0x30000; ++c) {
        std::vector<UChar32> full;
        expand(c, full);
        ASSERT_EQ(u_getIntPropertyValue(c, UCHAR_LEAD_CANONICAL_COMBINING_CLASS),
                  u_getCombiningClass(full.front())) << std::hex << c;
        ASSERT_EQ(u_getIntPropertyValue(c, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS),
                  u_getCombiningClass(full.back())) << std::hex << c;
    }
    // Worked cases with fixed numbers: U+1E08 ends in U+0301, and U+0344 expands to 0308 0301,
    // which starts with U+0308. Both marks have class 230.
    EXPECT_EQ(u_getIntPropertyValue(0x1E08, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS), 230);
    EXPECT_EQ(u_getIntPropertyValue(0x0344, UCHAR_LEAD_CANONICAL_COMBINING_CLASS), 230);
}

TEST(CaseSensitive, CoversCaseMappedCharacters) {
    const struct {
        UChar32 c;
        bool sensitive;
    } cases[] = {{0x41, true}, {0x61, true}, {0xDF, true}, {0x130, true}, {0x1E9E, true},
                 {0x30, false}, {0x20, false}, {0x4E00, false}, {0x2C, false}, {0x3C3, true}};
    for (const auto& t : cases) {
        EXPECT_EQ(u_hasBinaryProperty(t.c, UCHAR_CASE_SENSITIVE), t.sensitive) << std::hex << t.c;
    }
    // Pins the numeric value of the enum constant, so inserting a property ahead of it and
    // shifting the numbers is noticed.
    EXPECT_EQ(u_getPropertyEnum("Case_Sensitive"), 34);
}

// Runs every predicate on every sample. A letter missing from the string is a demand too: the
// predicate must then be false, so the empty string for U+0378 means that all of them must reject
// it. A new predicate needs a letter in preds and in each row where it holds.
TEST(Predicates, FollowTheirDefinitions) {
    const struct {
        UChar32 c;
        const char* yes;  // letters of the predicates that hold, see below
    } cases[] = {
        // a alpha, d digit, x xdigit, n alnum, p punct, g graph, r print, b blank, c cntrl,
        // s space, w Java whitespace, W White_Space, i IDStart, I IDPart, j JavaIDStart,
        // J JavaIDPart, G IDIgnorable, u upper, l lower, t title, D defined, B base, M mirrored
        {0x41, "axngriIjJuDB"},
        {0x61, "axngriIjJlDB"},
        {0x31, "dxngrIJDB"},
        {0xFF21, "axngriIjJuDB"},  // FULLWIDTH A is a hex digit
        {0x20, "rbswWD"},
        {0x09, "bcswWD"},
        {0xA0, "rbsWD"},           // no Java whitespace
        {0x1C, "cswD"},
        {0x28, "pgrDM"},
        {0x5F, "pgrIjJD"},
        {0x24, "grjJD"},
        {0x301, "grIJD"},
        {0x200B, "grIJGD"},
        {0x1C5, "angriIjJtDB"},
        {0x378, ""},
        {0xD800, "D"},
        {0x2028, "swWD"},
        {0x16EE, "griIjJDB"},
    };
    struct P {
        char letter;
        UBool (*f)(UChar32);
    };
    const P preds[] = {{'a', u_isalpha}, {'d', u_isdigit}, {'x', u_isxdigit}, {'n', u_isalnum},
                       {'p', u_ispunct}, {'g', u_isgraph}, {'r', u_isprint}, {'b', u_isblank},
                       {'c', u_iscntrl}, {'s', u_isspace}, {'w', u_isWhitespace},
                       {'W', u_isUWhiteSpace}, {'i', u_isIDStart}, {'I', u_isIDPart},
                       {'j', u_isJavaIDStart}, {'J', u_isJavaIDPart}, {'G', u_isIDIgnorable},
                       {'u', u_isupper}, {'l', u_islower}, {'t', u_istitle}, {'D', u_isdefined},
                       {'B', u_isbase}, {'M', u_isMirrored}};
    for (const auto& t : cases) {
        for (const P& p : preds) {
            bool want = std::string(t.yes).find(p.letter) != std::string::npos;
            EXPECT_EQ(p.f(t.c) != 0, want) << std::hex << "U+" << t.c << " " << p.letter;
        }
    }
    // These pairs separate the derived properties from the predicates based on general category:
    // U+0345 has the Alphabetic property, yet u_isalpha rejects it because it isn't a letter by
    // category.
    EXPECT_TRUE(u_isUAlphabetic(0x345));   // Alphabetic, though Mn
    EXPECT_FALSE(u_isalpha(0x345));
    EXPECT_TRUE(u_isULowercase(0xAA));     // Lo but Lowercase
    EXPECT_TRUE(u_isUUppercase(0x2160));   // Nl but Uppercase
}

// A digit counts only if it is below the radix, so '9' is 9 in radix 10 but -1 in radix 8, and
// fullwidth 'a' is 10 in radix 11. Radixes 1 and 37 are out of range and give -1 even for a valid
// digit.
TEST(Digits, DigitsAndRadixes) {
    const struct {
        UChar32 c;
        int8_t radix;
        int32_t digit;
    } cases[] = {
        {0x30, 10, 0}, {0x39, 10, 9}, {0x39, 8, -1}, {0x61, 16, 10}, {0x46, 16, 15}, {0x47, 16, -1},
        {0x7A, 36, 35}, {0x5A, 36, 35}, {0xFF41, 11, 10}, {0xFF3A, 36, 35}, {0x660, 10, 0},
        {0x1D7CE, 10, 0}, {0xBD, 10, -1}, {0x2460, 10, -1}, {0x35, 1, -1}, {0x35, 37, -1},
        {0x41, 10, -1},
    };
    for (const auto& t : cases) {
        // The radix is an int8_t, which a stream would print as a character; the cast to int makes
        // it a number.
        EXPECT_EQ(u_digit(t.c, t.radix), t.digit) << std::hex << t.c << " radix " << int(t.radix);
    }
    EXPECT_EQ(u_charDigitValue(0x2460), -1);  // CIRCLED DIGIT ONE: a digit, not decimal
    EXPECT_EQ(u_charDigitValue(0x0669), 9);
    EXPECT_EQ(u_forDigit(11, 16), 0x62);
    EXPECT_EQ(u_forDigit(7, 10), 0x37);
    // For u_forDigit the failure value is 0, not -1: 16 is no digit in radix 16, and radix 40 is
    // not supported.
    EXPECT_EQ(u_forDigit(16, 16), 0);
    EXPECT_EQ(u_forDigit(1, 40), 0);
    EXPECT_EQ(u_getNumericValue(0x41), U_NO_NUMERIC_VALUE);
}

// What an enumeration reported, in call order. The two vectors run in parallel, so values[i]
// belongs to spans[i], and the second member of a span is the limit, one past its last code point.
struct Ranges {
    std::vector<std::pair<UChar32, UChar32>> spans;
    std::vector<int32_t> values;
};

// Callback that records each range in the Ranges passed as context. The const_cast is valid only
// because the callers pass an object that isn't const. Returning TRUE asks for the next range.
UBool collect(const void* context, UChar32 start, UChar32 limit, int32_t value) {
    auto* r = static_cast<Ranges*>(const_cast<void*>(context));
    r->spans.push_back({start, limit});
    r->values.push_back(value);
    return TRUE;
}

// Shows that the ranges partition the code space: the first starts at 0, each starts where the one
// before ended, and the last ends at 0x110000. Neighbours must differ in value, otherwise they
// should have been one range. Then each code point is compared with the single lookup.
TEST(RangeEnumeration, RangesReproduceTheLookups) {
    const UProperty props[] = {UCHAR_GENERAL_CATEGORY, UCHAR_SCRIPT, UCHAR_WHITE_SPACE,
                               UCHAR_ALPHABETIC, UCHAR_LINE_BREAK, UCHAR_BLOCK,
                               UCHAR_GENERAL_CATEGORY_MASK, UCHAR_TRAIL_CANONICAL_COMBINING_CLASS};
    for (UProperty p : props) {
        Ranges r;
        UErrorCode status = U_OK;
        uprv_enumPropertyRanges(p, collect, &r, &status);
        ASSERT_EQ(status, U_OK);
        ASSERT_FALSE(r.spans.empty());
        EXPECT_EQ(r.spans.front().first, 0);
        EXPECT_EQ(r.spans.back().second, 0x110000);
        for (size_t i = 0; i < r.spans.size(); ++i) {
            if (i > 0) {
                ASSERT_EQ(r.spans[i].first, r.spans[i - 1].second);
                ASSERT_NE(r.values[i], r.values[i - 1]) << "ranges are not maximal";
            }
            for (UChar32 c = r.spans[i].first; c < r.spans[i].second; ++c) {
                ASSERT_EQ(u_getIntPropertyValue(c, p), r.values[i]) << std::hex << p << " " << c;
            }
        }
    }
}

TEST(RangeEnumeration, ValueRangesSelectMatchingCodePoints) {
    // The member function is an independent statement of which code points the value selects. It
    // is a plain function pointer, so the lambdas can't capture anything.
    const struct {
        UProperty property;
        int32_t value;
        bool (*member)(UChar32);
    } cases[] = {
        {UCHAR_GENERAL_CATEGORY_MASK, static_cast<int32_t>(U_GC_L_MASK),
         [](UChar32 c) { return u_isalpha(c) != 0; }},
        {UCHAR_SCRIPT_EXTENSIONS, USCRIPT_DEVANAGARI,
         [](UChar32 c) { return uscript_hasScript(c, USCRIPT_DEVANAGARI) != 0; }},
        {UCHAR_WHITE_SPACE, 0, [](UChar32 c) { return u_isUWhiteSpace(c) == 0; }},
        {UCHAR_HANGUL_SYLLABLE_TYPE, U_HST_LV_SYLLABLE,
         [](UChar32 c) { return u_getIntPropertyValue(c, UCHAR_HANGUL_SYLLABLE_TYPE) == U_HST_LV_SYLLABLE; }},
        {UCHAR_AGE, (3 << 8) | 2, [](UChar32 c) {
             UVersionInfo v;
             u_charAge(c, v);
             return v[0] != 0 && (v[0] < 3 || (v[0] == 3 && v[1] <= 2));
         }},
    };
    for (const auto& t : cases) {
        Ranges r;
        UErrorCode status = U_OK;
        uprv_enumPropertyValueRanges(t.property, t.value, collect, &r, &status);
        ASSERT_EQ(status, U_OK);
        std::vector<bool> in(0x110000);
        for (size_t i = 0; i < r.spans.size(); ++i) {
            EXPECT_EQ(r.values[i], t.value);
            if (i > 0) {
                // Strictly less, unlike the full enumeration above where ranges touch: only
                // matching ranges are reported, so two that touched would have to be a single one.
                EXPECT_LT(r.spans[i - 1].second, r.spans[i].first);  // maximal
            }
            for (UChar32 c = r.spans[i].first; c < r.spans[i].second; ++c) in[c] = true;
        }
        // The bitmap is compared over the whole code space, which catches missing code points as
        // well as wrongly selected ones.
        for (UChar32 c = 0; c <= 0x10FFFF; ++c) ASSERT_EQ(in[c], t.member(c)) << std::hex << c;
    }
    Ranges halves;
    UErrorCode status = U_OK;
    // Numeric values are doubles and don't fit the int32_t value parameter, so they have an entry
    // point of their own. The test looks at the reported spans and ignores the values handed to
    // the callback.
    uprv_enumNumericValueRanges(0.5, collect, &halves, &status);
    ASSERT_EQ(status, U_OK);
    ASSERT_FALSE(halves.spans.empty());
    for (const auto& s : halves.spans) {
        for (UChar32 c = s.first; c < s.second; ++c) EXPECT_EQ(u_getNumericValue(c), 0.5);
    }
}

// A property that can't be enumerated and a null callback both give an illegal argument error,
// while a failure already in status must come back unchanged. Status is therefore reset before
// each call that should start clean. The empty spans afterwards prove that the callback was not
// called in these cases.
TEST(RangeEnumeration, ErrorsAndStopping) {
    Ranges r;
    UErrorCode status = U_OK;
    uprv_enumPropertyRanges(UCHAR_NAME, collect, &r, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    uprv_enumPropertyRanges(UCHAR_SCRIPT, nullptr, &r, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_PARSE;
    uprv_enumPropertyRanges(UCHAR_SCRIPT, collect, &r, &status);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_TRUE(r.spans.empty());
    status = U_OK;
    int calls = 0;
    uprv_enumPropertyRanges(UCHAR_SCRIPT, [](const void* ctx, UChar32, UChar32, int32_t) -> UBool {
        // Returns false on the third call, as 3 < 3 fails, and the enumeration must then stop. The
        // script property has more than three ranges, so a count of exactly 3 shows that the
        // return value is obeyed.
        return ++*static_cast<int*>(const_cast<void*>(ctx)) < 3;
    }, &calls, &status);
    EXPECT_EQ(calls, 3);
}

TEST(RangeEnumeration, CharTypesCoverEverything) {
    // Carried from call to call: next is where the following range has to start, and last is the
    // type just seen. Last begins as U_CHAR_CATEGORY_COUNT, which is no real category, so the
    // first range passes the check for differing neighbours.
    struct State {
        UChar32 next = 0;
        bool ok = true;
        UCharCategory last = U_CHAR_CATEGORY_COUNT;
    } s;
    u_enumCharTypes([](const void* ctx, UChar32 start, UChar32 limit, UCharCategory type) -> UBool {
        auto* st = static_cast<State*>(const_cast<void*>(ctx));
        // Once ok is false it stays false, and the per-code-point loop is skipped from then on.
        // Gaps, overlaps, empty ranges and equal neighbours all clear it. Together with the final
        // check that next is 0x110000, this proves full coverage.
        st->ok = st->ok && start == st->next && start < limit && type != st->last;
        for (UChar32 c = start; c < limit && st->ok; ++c) st->ok = u_charType(c) == type;
        st->next = limit;
        st->last = type;
        return TRUE;
    }, &s);
    EXPECT_TRUE(s.ok);
    EXPECT_EQ(s.next, 0x110000);
}

TEST(Blocks, CodesAndNames) {
    EXPECT_EQ(ublock_getCode(0x41), UBLOCK_BASIC_LATIN);
    EXPECT_EQ(ublock_getCode(0x3B1), UBLOCK_GREEK_AND_COPTIC);
    EXPECT_EQ(ublock_getCode(0xAC00), UBLOCK_HANGUL_SYLLABLES);
    // A code point in an unallocated area and a number beyond U+10FFFF both give UBLOCK_NO_BLOCK.
    EXPECT_EQ(ublock_getCode(0x50000), UBLOCK_NO_BLOCK);
    EXPECT_EQ(ublock_getCode(0x110000), UBLOCK_NO_BLOCK);
    EXPECT_EQ(u_getPropertyValueEnum(UCHAR_BLOCK, "Greek and Coptic"), UBLOCK_GREEK_AND_COPTIC);
}

}  // namespace
