// Plural rules: both dialects of the description language, the operands of numbers, the
// locale data, samples, keywords, equality and copies.
#include <gtest/gtest.h>
#include <math.h>
#include <stdlib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "plurrule.h"

namespace {

using orv::Locale;
using orv::PluralOperands;
using orv::PluralRules;
using orv::StringEnumeration;
using orv::UnicodeString;

// Gives gtest plain UTF-8 bytes, which compare directly with the char literals in the tables and
// print legibly when an expectation fails. The result is built by appending to an empty string.
std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros return from the function without a
// value, which does not compile in a helper that returns a pointer. A failed parse is therefore
// recorded and the pointer still goes back to the caller, so table tests check it against null
// before using it. The caller owns the rules.
std::unique_ptr<PluralRules> parse(const UnicodeString& description) {
    UErrorCode status = U_OK;
    std::unique_ptr<PluralRules> rules(PluralRules::createRules(description, status));
    EXPECT_EQ(status, U_OK) << utf8(description) << ": " << u_errorName(status);
    return rules;
}
std::unique_ptr<PluralRules> parse(const char16_t* description) { return parse(UnicodeString(description)); }

// Goes through the same route as a program asking for a locale's rules, with cardinals as the
// default so that just the ordinal checks have to name a type. As in parse, a bad status is
// recorded and the pointer is still returned to the caller.
std::unique_ptr<PluralRules> locale(const char* id, UPluralType type = UPLURAL_TYPE_CARDINAL) {
    UErrorCode status = U_OK;
    std::unique_ptr<PluralRules> rules(PluralRules::forLocale(Locale(id), type, status));
    EXPECT_EQ(status, U_OK) << id;
    return rules;
}

// The length -1 tells the constructor to read up to the terminating null; FromText also covers an
// explicit count. Reading from text matters because "1" and "1.0" are the same double but can
// select different keywords.
PluralOperands operands(const char* text) {
    UErrorCode status = U_OK;
    PluralOperands x(text, -1, status);
    EXPECT_EQ(status, U_OK) << text;
    return x;
}

// Drains the enumeration until snext returns null and keeps the order it delivers. Callers compare
// whole vectors, so a keyword that is missing, repeated or out of place fails the test.
std::vector<std::string> keywords(const PluralRules& rules) {
    UErrorCode status = U_OK;
    std::unique_ptr<StringEnumeration> e(rules.getKeywords(status));
    std::vector<std::string> out;
    EXPECT_EQ(status, U_OK);
    while (const UnicodeString* k = e->snext(status)) out.push_back(utf8(*k));
    return out;
}

// Folds two calls into one vector. With all set it asks for the complete value set, otherwise for
// examples. A negative count becomes the one-element vector {-1}, which the tests read as "no
// complete list can be given"; an unknown keyword gives an empty vector instead. The buffer holds
// 1024 values, so a test that expects more must call getSamples itself.
std::vector<double> samples(const PluralRules& rules, const char16_t* keyword, bool all = false) {
    double values[1024];
    UErrorCode status = U_OK;
    const int32_t n = all ? rules.getAllKeywordValues(UnicodeString(keyword), values, 1024, status)
                          : rules.getSamples(UnicodeString(keyword), values, 1024, status);
    EXPECT_EQ(status, U_OK);
    if (n < 0) return {-1};
    return std::vector<double>(values, values + n);
}

// ---- the classic dialect, numbers as doubles ----

const struct ClassicCase {
    // Rows repeat a description to probe both sides of it. Take "n mod 10 in 2..4 and n mod 100
    // not in 12..14": 104 leaves 4 and 4, so it is few; 12 leaves 2 but also 12, which the second
    // relation excludes, so it is other; 2.5 fails because "in" wants an integer.
    const char16_t* description;
    // A double, so the rows can reach NaN, infinity and values beyond 32 bits. NaN fails a range
    // test such as "within 0..2" yet satisfies "is not 1", because a negated relation holds when
    // the plain one does not.
    double number;
    // "other" is expected wherever no rule holds, even when the description does not mention it,
    // as in the row with an empty description.
    const char* keyword;
} kClassic[] = {
    {u"one: n is 1", 1, "one"},
    {u"one: n is 1", 0, "other"},
    {u"one: n is 1", 2, "other"},
    {u"one: n is 1", 1.5, "other"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 2, "few"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 23, "few"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 104, "few"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 12, "other"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 13, "other"},
    {u"few: n mod 10 in 2..4 and n mod 100 not in 12..14", 2.5, "other"},
    {u"one: n within 0..2 and n is not 2", 0, "one"},
    {u"one: n within 0..2 and n is not 2", 1.5, "one"},
    {u"one: n within 0..2 and n is not 2", 1, "one"},
    {u"one: n within 0..2 and n is not 2", 2, "other"},
    {u"zero: n is 0; one: n is 1", 0, "zero"},
    {u"zero: n is 0; one: n is 1", 1, "one"},
    {u"zero: n is 0; one: n is 1", 7, "other"},
    {u"one: N IS 1", 1, "one"},
    // The first rule that holds wins, even a catch-all.
    {u"other: n within 0..9; one: n is 1", 1, "other"},
    {u"a: n is 1 or n is 2; b: n", 2, "a"},
    {u"a: n is 1 or n is 2; b: n", 3, "b"},
    // "in" with one number reaches to the largest 32-bit value, "within" takes fractions too.
    {u"one: n in 5", 5, "one"},
    {u"one: n in 5", 1000, "one"},
    {u"one: n in 5", 4, "other"},
    {u"one: n in 5", 5.5, "other"},
    {u"one: n in 5", 3e9, "other"},
    {u"one: n within 5", 5.5, "one"},
    // "is" followed by a second number is a range without the integer test.
    {u"one: n is 1..3", 2.5, "one"},
    {u"one: n is not 1", 1.5, "one"},
    {u"one: n is not 1", 1, "other"},
    // A modulus alone tests for an integer; an empty relation always holds.
    {u"one: n mod 10", 3, "one"},
    {u"one: n mod 10", 3.5, "other"},
    {u"one: n is 1 and n", 1, "one"},
    {u"one:", 7, "one"},
    {u"", 1, "other"},
    // The classic value is signed, its remainder takes the dividend's sign.
    {u"one: n mod 10 is 1", 21, "one"},
    {u"one: n mod 10 is 1", -21, "other"},
    {u"one: n mod 10 is 9", -1, "other"},
    {u"one: n is 1", -1, "other"},
    // Beyond 32 bits: exact values and remainders.
    {u"one: n is 4294967296", 4294967296.0, "one"},
    {u"one: n mod 3 is 1", 30000000001.0, "one"},
    {u"one: n mod 7 is 1", 1e300, "one"},  // the exact value of the double
    {u"one: n mod 3 is 1", 1e300, "other"},
    {u"one: n within 0..2", NAN, "other"},
    {u"one: n is not 1", NAN, "one"},
    {u"one: n within 0..2147483647", INFINITY, "other"},
    {u"one: n mod 10 in 0..9", INFINITY, "other"},
    // A rule may repeat a keyword.
    {u"one: n is 1; one: n is 2", 2, "one"},
};

// Parses the description afresh for each row and selects with the double overload. ASSERT_NE ends
// the test on a null pointer, since the next line dereferences it, while a wrong keyword is just
// recorded and the loop goes on.
TEST(PluralRulesClassic, Select) {
    for (const ClassicCase& c : kClassic) {
        std::unique_ptr<PluralRules> rules = parse(c.description);
        ASSERT_NE(rules, nullptr);
        // The message carries both description and number because many rows share a description.
        EXPECT_EQ(utf8(rules->select(c.number)), c.keyword) << utf8(UnicodeString(c.description)) << " @ " << c.number;
    }
    std::unique_ptr<PluralRules> one = parse(u"one: n is 1");
    // The cast picks the integer overload, which the table above does not reach because its
    // numbers are doubles.
    EXPECT_EQ(utf8(one->select(int32_t(1))), "one");
}

// ---- CLDR's forms, numbers as written ----

const struct DecimalCase {
    // These rules look at how a number is written, not just at its value. "i = 1 and v = 0"
    // accepts "1" but rejects "1.0", whose visible zero is a fraction digit, while "n = 1" accepts
    // "1.00" because it compares the value alone.
    const char16_t* description;
    // Text, so that trailing zeros and compact exponents such as "1c6" survive; a double would
    // lose both.
    const char* number;
    // In the rows for many, "1.1c6" has exponent 6, outside 0..5, so the part after "or" holds.
    // "1c3" fails both parts: its exponent is not 0, and it lies within 0..5. "2000000.0" has
    // exponent 0, but its visible fraction digit breaks the first part, which leaves other.
    const char* keyword;
} kCldr[] = {
    {u"one: i = 1 and v = 0", "1", "one"},
    {u"one: i = 1 and v = 0", "1.0", "other"},
    {u"one: i = 1 and v = 0", "-1", "one"},
    {u"one: n = 1", "1.00", "one"},
    {u"one: n = 1", "1.5", "other"},
    {u"one: n = 1", "-1", "one"},
    {u"one: n % 10 = 1 and n % 100 != 11", "21", "one"},
    {u"one: n % 10 = 1 and n % 100 != 11", "-21", "one"},
    {u"one: n % 10 = 1 and n % 100 != 11", "111", "other"},
    {u"one: n % 10 = 1 and n % 100 != 11", "1.5", "other"},
    {u"one: n % 10 = 1 and n % 100 != 11", "21.0", "one"},
    {u"few: n % 10 = 3..4,9 and n % 100 != 10..19,70..79,90..99", "9", "few"},
    {u"few: n % 10 = 3..4,9 and n % 100 != 10..19,70..79,90..99", "104", "few"},
    {u"few: n % 10 = 3..4,9 and n % 100 != 10..19,70..79,90..99", "74", "other"},
    {u"few: n % 10 = 3..4,9 and n % 100 != 10..19,70..79,90..99", "5", "other"},
    // After "in" and "within" a list's lone values are just those values.
    {u"one: n in 1,3,5", "3", "one"},
    {u"one: n in 1,3,5", "4", "other"},
    {u"one: n in 1,3,5", "7", "other"},
    {u"one: n not in 1..2,5", "5", "other"},
    {u"one: n not in 1..2,5", "6", "one"},
    {u"one: n within 0..1,5..6", "5.5", "one"},
    {u"one: n within 0..1,5..6", "3", "other"},
    {u"many: e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", "1000000", "many"},
    {u"many: e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", "1c6", "many"},
    {u"many: e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", "1.1c6", "many"},
    {u"many: e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", "1c3", "other"},
    {u"many: e = 0 and i != 0 and i % 1000000 = 0 and v = 0 or e != 0..5", "2000000.0", "other"},
    {u"one: v = 0 and i % 10 = 1 or f % 10 = 1", "0.1", "one"},
    {u"one: v = 0 and i % 10 = 1 or f % 10 = 1", "1.01", "one"},
    {u"one: v = 0 and i % 10 = 1 or f % 10 = 1", "1.10", "other"},
    {u"one: t = 1 and w = 1", "0.10", "one"},
    {u"one: t = 1 and w = 1", "0.01", "other"},
    {u"zero: c = 0 and i = 0", "0", "zero"},
    {u"zero: c = 0 and i = 0", "0c3", "other"},
    // Classic operators on CLDR operands, and the mixed forms.
    {u"one: i is 1 and v is 0", "1.0", "other"},
    {u"one: i is 1 and v is 0", "1", "one"},
    {u"few: n mod 10 = 2", "12", "few"},
    {u"ONE: I = 1 AND V = 0", "1", "one"},
    // A letter operand is a keyword where a rule starts.
    {u"i: n = 1; v: n = 2", "2", "v"},
    {u"one: n = 1 @integer 1 @decimal 1.0, 1.00; other: @integer 0, 2~16, …", "1.0", "one"},
    {u"other: @integer 0, 2~16, … @decimal 0.0~1.5; one: n = 1", "1", "other"},
};

// Same scheme as the classic test, but the number reaches select as operands read from text, so
// the written digits take part in the choice.
TEST(PluralRulesCldr, Select) {
    for (const DecimalCase& c : kCldr) {
        std::unique_ptr<PluralRules> rules = parse(c.description);
        ASSERT_NE(rules, nullptr);
        EXPECT_EQ(utf8(rules->select(operands(c.number))), c.keyword)
            << utf8(UnicodeString(c.description)) << " @ " << c.number;
    }
}

// ---- malformed descriptions ----

const struct BadCase {
    // Each description breaks one rule of the grammar, and the test demands that the whole parse
    // is refused, not that the readable rules before the mistake are kept.
    const char16_t* description;
    // Two codes are told apart. A character that cannot stand at that point gives the illegal
    // character error, and a readable piece in the wrong place gives the unexpected token error.
    // The "~" shows that this depends on context: it is a range sign inside a sample list but an
    // illegal character in a relation.
    UErrorCode error;
    // Zero-based index where the offending piece starts. In "one: n = 1..2..3" the second ".."
    // starts at 13. When the text ends too early the offset equals its length, as with "one: n = "
    // and 9. A number refused for its size or form is reported at its first digit, not where it
    // goes wrong.
    int32_t offset;
} kBad[] = {
    {u"one: n is 1#", U_ERR_ILLEGAL_CHARACTER, 11},
    {u"one n is 1", U_ERR_UNEXPECTED_TOKEN, 4},
    {u": n is 1", U_ERR_UNEXPECTED_TOKEN, 0},
    {u"one: x is 1", U_ERR_UNEXPECTED_TOKEN, 5},
    {u"one: n isnot 1", U_ERR_UNEXPECTED_TOKEN, 7},
    {u"one: n is 1; ;", U_ERR_UNEXPECTED_TOKEN, 13},
    {u"one: n is 1 2", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n is Ä", U_ERR_ILLEGAL_CHARACTER, 10},
    {u"one: n ~ 1", U_ERR_ILLEGAL_CHARACTER, 7},
    // A lone dot is no range separator (it would swallow the digit after it).
    {u"one: n is 1.5", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n in 1.52", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n is 1.", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n is 12ab", U_ERR_UNEXPECTED_TOKEN, 10},
    {u"one: n mod 0 is 1", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n is 1000000000000000000", U_ERR_UNEXPECTED_TOKEN, 10},
    // CLDR forms: operators once per relation, lists only where they belong, nothing dangling.
    {u"one: n = ", U_ERR_UNEXPECTED_TOKEN, 9},
    {u"one: n = 1 is 2", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n is 1 = 2", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n = 1 = 2", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n is 1,2", U_ERR_UNEXPECTED_TOKEN, 11},
    {u"one: n % 10,2 = 1", U_ERR_UNEXPECTED_TOKEN, 11},
    // The variable n ends a rule only at the end of the description.
    {u"other: n; one: n is 1", U_ERR_UNEXPECTED_TOKEN, 8},
    {u"one: n = 1..2..3", U_ERR_UNEXPECTED_TOKEN, 13},
    {u"one: n = 1..n", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n = 1..", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n != 1,", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n %", U_ERR_UNEXPECTED_TOKEN, 8},
    {u"one: n ! 1", U_ERR_UNEXPECTED_TOKEN, 7},
    {u"one: n = 1 and x = 2", U_ERR_UNEXPECTED_TOKEN, 15},
    // Sample lists.
    {u"one: n is 1 @float 1", U_ERR_UNEXPECTED_TOKEN, 12},
    {u"one: n is 1 @integer 1.5", U_ERR_UNEXPECTED_TOKEN, 21},
    {u"one: n is 1 @integer …", U_ERR_UNEXPECTED_TOKEN, 21},
    {u"one: n is 1 @integer 1, …, 3", U_ERR_UNEXPECTED_TOKEN, 25},
    {u"one: n is 1 @integer 3~1", U_ERR_UNEXPECTED_TOKEN, 22},
    {u"one: n is 1 @decimal 1.0~1.25", U_ERR_UNEXPECTED_TOKEN, 24},
    {u"one: n is 1 @decimal 1.0 @integer 1", U_ERR_UNEXPECTED_TOKEN, 25},
    {u"one: n is 1 @integer 1 @integer 2", U_ERR_UNEXPECTED_TOKEN, 23},
    {u"one: n is 1 @integer 1 x", U_ERR_UNEXPECTED_TOKEN, 23},
    {u"one: n is 1 @integer 1 #", U_ERR_ILLEGAL_CHARACTER, 23},
    {u"one: n is 1 @integer 1x", U_ERR_UNEXPECTED_TOKEN, 22},
    {u"one: n is 1 @integer 1 n is 2", U_ERR_UNEXPECTED_TOKEN, 23},
    {u"one: n is 1 @decimal 1.1234567890123456789", U_ERR_UNEXPECTED_TOKEN, 21},
    {u"one: n is 1 @integer 1c123", U_ERR_UNEXPECTED_TOKEN, 21},
};

// Checks three results of a failure together: no object, the exact code and the exact offset.
// Wrapping the raw pointer at once means that a description wrongly accepted is still freed.
TEST(PluralRulesParser, Errors) {
    for (const BadCase& c : kBad) {
        UErrorCode status = U_OK;
        // Left uninitialised on purpose of the call below: createRules has to fill it in on
        // failure, and the offset is compared right after.
        UParseError parseError;
        std::unique_ptr<PluralRules> rules(PluralRules::createRules(UnicodeString(c.description), parseError, status));
        EXPECT_EQ(rules, nullptr);
        EXPECT_EQ(status, c.error) << utf8(UnicodeString(c.description)) << ": " << u_errorName(status);
        EXPECT_EQ(parseError.offset, c.offset) << utf8(UnicodeString(c.description));
    }
    // The context around the failure, and no parse on a failed status.
    UErrorCode status = U_OK;
    // The context buffers are tested with a failure far enough into the text that the start has to
    // be cut off. The "~" stands at index 25 and the expected text before it is 15 units long, so
    // it begins at index 10, in the middle of the first rule.
    UParseError parseError;
    PluralRules::createRules(UnicodeString(u"one: n is 1; two: n is 2 ~ 3"), parseError, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_CHARACTER);
    EXPECT_EQ(UnicodeString(parseError.preContext), UnicodeString(u"1; two: n is 2 "));
    // The failing character itself opens the text after the failure; it does not appear in the
    // text before it.
    EXPECT_EQ(UnicodeString(parseError.postContext), UnicodeString(u"~ 3"));
    // A status that already holds a failure must come back unchanged, with null as the result,
    // even though the description is valid. This lets callers chain several calls and check the
    // status once.
    status = U_ERR_INVALID_FORMAT;
    EXPECT_EQ(PluralRules::createRules(UnicodeString(u"one: n is 1"), status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
}

// Upper case is read the same under every default locale (Turkish lower-cases I to dotless ı).
TEST(PluralRulesParser, CaseIndependentOfDefaultLocale) {
    // The default locale belongs to the whole process, so it is saved here to be put back for the
    // tests that run later.
    const Locale saved = Locale::getDefault();
    UErrorCode status = U_OK;
    Locale::setDefault(Locale("tr"), status);
    std::unique_ptr<PluralRules> rules = parse(u"ONE: I IS 1 AND V IS 0; FEW: N IN 2..4");
    // Restored before the assertion below, because a failing ASSERT_NE returns at once and would
    // leave Turkish as the default for the rest of the run.
    Locale::setDefault(saved, status);
    ASSERT_NE(rules, nullptr);
    // The double 1.0 has no visible fraction digits, so "V IS 0" holds here, unlike for the text
    // "1.0".
    EXPECT_EQ(utf8(rules->select(1.0)), "one");
    EXPECT_EQ(utf8(rules->select(3.0)), "few");
}

// Descriptions of any length parse and free without recursion.
TEST(PluralRulesParser, LongDescriptions) {
    // Builds 20001 relations joined by "and". The loop leaves a dangling "and " at the end, so the
    // closing "n is 1" is needed to make the description valid. At this length a parser or
    // destructor that calls itself once per relation could run out of stack.
    UnicodeString many;
    for (int i = 0; i < 20000; ++i) many.append(UnicodeString(u"n is 1 and "));
    many.insert(0, UnicodeString(u"one: "));
    many.append(UnicodeString(u"n is 1"));
    std::unique_ptr<PluralRules> a = parse(many);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(utf8(a->select(1.0)), "one");
    UnicodeString list(u"one: n = 0");
    // The list holds the even numbers from 0 to 39998, the last being 19999 * 2. So 39998 matches
    // at the very end of the list, and 39997, an odd number just below it, must not match.
    for (int i = 1; i < 20000; ++i) list.append(UnicodeString(u",")).append(UnicodeString(std::to_string(i * 2).c_str()));
    std::unique_ptr<PluralRules> b = parse(list);
    EXPECT_EQ(utf8(b->select(39998.0)), "one");
    EXPECT_EQ(utf8(b->select(39997.0)), "other");
    // Cloning has to walk the same long list as parsing, so it is tried at full length as well.
    std::unique_ptr<PluralRules> copy(b->clone());
    EXPECT_EQ(utf8(copy->select(39998.0)), "one");
    UnicodeString shorter(u"one: n = 0");
    for (int i = 1; i < 500; ++i) shorter.append(UnicodeString(u",")).append(UnicodeString(std::to_string(i * 2).c_str()));
    // Assigning here destroys the long rules, which tests freeing them, while the long clone lives
    // on until the reset below. The equality check then runs on a list of 500 values, 0 to 998.
    b = parse(shorter);
    copy.reset(b->clone());
    EXPECT_TRUE(*copy == *b);
    // Sample ranges expand up to a limit; beyond it the list no longer tells every value.
    std::unique_ptr<PluralRules> c = parse(u"one: n = 0..100000 @integer 0~100000; other: @decimal 0.5~99999.5");
    // The range 0~100000 stands for 100001 values, but the expansion stops at 512. The next line
    // asks for the complete set and must get -1, because a list that was cut short cannot be
    // passed off as complete.
    EXPECT_EQ(samples(*c, u"one").size(), 512u);
    EXPECT_EQ(samples(*c, u"one", true), std::vector<double>{-1});
}

// ---- operands ----

struct Expected {
    // Table rows fill this struct by position, so the order of the fields is part of every row;
    // moving one would silently shift the expected values. The first two are doubles because rows
    // such as 1e300 exceed the integer types.
    double n, i;
    int32_t v, w;
    // 64 bits hold the largest value expected here, eighteen nines; nineteen nines would no longer
    // fit in a signed 64-bit integer.
    int64_t f, t;
    int32_t e;
};

// Compares doubles exactly, not within a tolerance, so a value that is off by its last bit fails.
// NaN cannot go through here, as it is unequal to itself; FromDouble checks it with isnan. The
// getters report magnitudes, so the row for "-1.05" expects 1.05.
void expectOperands(const PluralOperands& x, const Expected& want, const std::string& where) {
    EXPECT_EQ(x.getN(), want.n) << where;
    EXPECT_EQ(x.getI(), want.i) << where;
    EXPECT_EQ(x.getV(), want.v) << where;
    EXPECT_EQ(x.getW(), want.w) << where;
    EXPECT_EQ(x.getF(), want.f) << where;
    EXPECT_EQ(x.getT(), want.t) << where;
    EXPECT_EQ(x.getE(), want.e) << where;
}

const struct TextOperandsCase {
    // Covers signs, leading and trailing zeros, both letter cases of the exponent, and digit
    // strings longer than a double or a 64-bit integer can hold.
    const char* text;
    // An exponent moves the point before the digits are counted. "1.0000001c6" becomes 1000000.1,
    // so one of its seven fraction digits stays visible. "1.2c3" becomes 1200 with none left. With
    // "0.99999999999999999999" the value rounds to 1 as a double, yet the integer part is still 0
    // because it is read from the digits.
    Expected want;
} kTextOperands[] = {
    {"1", {1, 1, 0, 0, 0, 0, 0}},
    {"1.0", {1, 1, 1, 0, 0, 0, 0}},
    {"1.50", {1.5, 1, 2, 1, 50, 5, 0}},
    {"-1.05", {1.05, 1, 2, 2, 5, 5, 0}},
    {"0.000", {0, 0, 3, 0, 0, 0, 0}},
    {"00012.340", {12.34, 12, 3, 2, 340, 34, 0}},
    {"1.2c3", {1200, 1200, 0, 0, 0, 0, 3}},
    {"1.0000001c6", {1000000.1, 1000000, 1, 1, 1, 1, 6}},
    {"0.05C1", {0.5, 0, 1, 1, 5, 5, 1}},
    {"3e0", {3, 3, 0, 0, 0, 0, 0}},
    // f and t keep their last 18 digits; i is read apart from the rounded value.
    {"1.2345678901234567890123", {1.2345678901234567, 1, 22, 22, 678901234567890123LL, 678901234567890123LL, 0}},
    {"0.99999999999999999999", {1, 0, 20, 20, 999999999999999999LL, 999999999999999999LL, 0}},
    {"99999999999999999999.5", {1e20, 1e20, 1, 1, 5, 5, 0}},
};

TEST(PluralOperands, FromText) {
    for (const TextOperandsCase& c : kTextOperands) expectOperands(operands(c.text), c.want, c.text);
    EXPECT_TRUE(operands("-2.5").isNegative());
    // getSource keeps the sign that getN drops, and the exponent is already applied to it, so
    // "1.5e2" gives 150 below.
    EXPECT_EQ(operands("-2.5").getSource(), -2.5);
    EXPECT_EQ(operands("1.5e2").getSource(), 150);
    // The number must fill the whole text: blanks, a plus sign, a missing digit on either side of
    // the point, negative or overlong exponents and a second exponent are refused. The last entry
    // is a full-width digit, which shows that just ASCII digits count.
    for (const char* bad : {"", "-", "1.", ".5", "1e", "1e-3", "1,5", "1 ", " 1", "+1", "1e1234567890", "abc", "1.5.5",
                            "1c2c3", "0x10", "１"}) {
        UErrorCode status = U_OK;
        PluralOperands x(bad, -1, status);
        EXPECT_EQ(status, U_ERR_DECIMAL_NUMBER_SYNTAX) << bad;
        // After a failure the operands must read as a plain zero, so a caller who overlooks the
        // status does not meet half-parsed digits.
        expectOperands(x, {0, 0, 0, 0, 0, 0, 0}, bad);
    }
    UErrorCode status = U_OK;
    // With an explicit length the text needs no terminator. Just the four characters "1.25" are
    // read, and the letters behind them, which would otherwise be a syntax error, are not looked
    // at.
    PluralOperands counted("1.25xyz", 4, status);
    EXPECT_EQ(status, U_OK);
    expectOperands(counted, {1.25, 1, 2, 2, 25, 25, 0}, "counted");
    // Null with a positive length is a wrong argument. Null with length 0, tried below, counts as
    // empty text instead and gives the syntax error that "" gives. The status is cleared in
    // between so that the second code is not just a leftover of the first.
    PluralOperands(nullptr, 3, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    PluralOperands(nullptr, 0, status);
    EXPECT_EQ(status, U_ERR_DECIMAL_NUMBER_SYNTAX);
}

const struct DoubleOperandsCase {
    double number;
    // -1 leaves the number of fraction digits to the shortest text that reads back as the same
    // double. A count of 0 or more fixes it, padding with zeros or rounding as needed.
    int32_t visible;
    // Rounding works on the shortest decimal digits, with ties going to the even digit: 1.25 at
    // one digit gives 1.2, and 1.35 gives 1.4. It can carry into the integer part, as 9.999 at two
    // digits becomes 10.00. With 1.5 at 25 digits, the last 18 digits kept are zeros, so getF is 0
    // while getT is still 5.
    Expected want;
} kDoubleOperands[] = {
    {1.5, -1, {1.5, 1, 1, 1, 5, 5, 0}},
    {0.1, -1, {0.1, 0, 1, 1, 1, 1, 0}},
    {-2.75, -1, {2.75, 2, 2, 2, 75, 75, 0}},
    {123456789.125, -1, {123456789.125, 123456789, 3, 3, 125, 125, 0}},
    {0.1 + 0.2, -1, {0.30000000000000004, 0, 17, 17, 30000000000000004LL, 30000000000000004LL, 0}},
    {1e-20, -1, {1e-20, 0, 20, 20, 1, 1, 0}},
    {1e300, -1, {1e300, 1e300, 0, 0, 0, 0, 0}},
    {7, -1, {7, 7, 0, 0, 0, 0, 0}},
    // Visible digits: padding, and half-even rounding of the shortest digits.
    {1.0, 1, {1, 1, 1, 0, 0, 0, 0}},
    {1.5, 3, {1.5, 1, 3, 1, 500, 5, 0}},
    {1.5, 25, {1.5, 1, 25, 1, 0, 5, 0}},
    {1.25, 1, {1.2, 1, 1, 1, 2, 2, 0}},
    {1.35, 1, {1.4, 1, 1, 1, 4, 4, 0}},
    {2.5, 0, {2, 2, 0, 0, 0, 0, 0}},
    {0.96, 1, {1, 1, 1, 0, 0, 0, 0}},
    {9.999, 2, {10, 10, 2, 0, 0, 0, 0}},
    {123456.789, 0, {123457, 123457, 0, 0, 0, 0, 0}},
    {0.1 + 0.2, 2, {0.3, 0, 2, 1, 30, 3, 0}},
};

TEST(PluralOperands, FromDouble) {
    for (const DoubleOperandsCase& c : kDoubleOperands) {
        // std::to_string prints six decimals, so tiny numbers such as 1e-20 show up as zero in a
        // failure message; it serves as a label and has no part in the comparison.
        expectOperands(PluralOperands(c.number, c.visible), c.want,
                       std::to_string(c.number) + " with " + std::to_string(c.visible));
    }
    // Every short decimal's double gives back its digits, as the text does.
    for (int64_t k = 0; k < 200000; k += 7) {
        // Steps through thousandths: k = 1050 prints as "1.050". As 7 shares no factor with 1000,
        // the steps reach all three-digit endings and not just a few of them. The buffer has ample
        // room for the longest text, such as "199.997".
        char text[32];
        snprintf(text, sizeof text, "%lld.%03lld", (long long)(k / 1000), (long long)(k % 1000));
        PluralOperands fromText = operands(text);
        // The count 3 restores the zeros that a double cannot carry. Without it 1.050 would come
        // back as 1.05, with getF 5 where the text gives 50.
        PluralOperands fromDouble(strtod(text, nullptr), 3);
        // ASSERT stops at the first mismatch, so a general fault in the digit code does not print
        // thousands of failures.
        ASSERT_EQ(fromDouble.getF(), fromText.getF()) << text;
        ASSERT_EQ(fromDouble.getT(), fromText.getT()) << text;
        ASSERT_EQ(fromDouble.getW(), fromText.getW()) << text;
        ASSERT_EQ(fromDouble.getI(), fromText.getI()) << text;
    }
    // NaN and infinity have no decimal digits. Both must report zero visible digits, even when two
    // are requested as for the infinity below, and the sign of infinity is kept apart from its
    // magnitude.
    PluralOperands nan(NAN);
    EXPECT_TRUE(isnan(nan.getN()));
    EXPECT_EQ(nan.getV(), 0);
    PluralOperands inf(-INFINITY, 2);
    EXPECT_EQ(inf.getN(), INFINITY);
    EXPECT_EQ(inf.getV(), 0);
    EXPECT_TRUE(inf.isNegative());
    // Negative counts other than -1 also mean "use the shortest form", which is what leaving the
    // argument out does.
    EXPECT_EQ(PluralOperands(2.5, -7), PluralOperands(2.5));
}

// ---- locale data ----

const struct LocaleCase {
    // IDs with a region must reach the data of their language, as en_US and fr_CA do. The "iw" row
    // checks that the old code for Hebrew gives the same answer as "he".
    const char* locale;
    // Text, because several languages separate "1" from "1.0": in Czech the first is one and the
    // second is many.
    const char* number;
    // Rows cluster around exceptions. In Russian 21 and 101 are one, but 11 and 111 are many, so a
    // rule that looks just at the last digit would fail.
    const char* cardinal;
    // Often differs from the cardinal for the same number: English 2, 3 and 22 are all other as
    // cardinals but two, few and two as ordinals, while 11, 12 and 13 stay other.
    const char* ordinal;
} kLocales[] = {
    {"en", "1", "one", "one"},       {"en", "1.0", "other", "one"},   {"en", "0", "other", "other"},
    {"en", "2", "other", "two"},     {"en", "3", "other", "few"},     {"en", "11", "other", "other"},
    {"en", "12", "other", "other"},  {"en", "13", "other", "other"},  {"en", "21", "other", "one"},
    {"en", "22", "other", "two"},    {"en", "23", "other", "few"},    {"en", "111", "other", "other"},
    {"en", "1.5", "other", "other"}, {"en_US", "1", "one", "one"},    {"en_GB", "1.00", "other", "one"},
    {"fr", "0", "one", "other"},     {"fr", "0.0", "one", "other"},   {"fr", "1", "one", "one"},
    {"fr", "1.5", "one", "other"},   {"fr", "1.99", "one", "other"},  {"fr", "2", "other", "other"},
    {"fr", "1000000", "many", "other"}, {"fr", "1c6", "many", "other"}, {"fr", "1.1c6", "many", "other"},
    {"fr", "1c3", "other", "other"}, {"fr", "2000000.0", "other", "other"},
    {"fr_CA", "1.5", "one", "other"},
    {"de", "1", "one", "other"},     {"de", "1.0", "other", "other"}, {"de", "0", "other", "other"},
    {"de_CH", "1", "one", "other"},
    {"ru", "1", "one", "other"},     {"ru", "21", "one", "other"},    {"ru", "101", "one", "other"},
    {"ru", "11", "many", "other"},   {"ru", "2", "few", "other"},     {"ru", "22", "few", "other"},
    {"ru", "12", "many", "other"},   {"ru", "5", "many", "other"},    {"ru", "0", "many", "other"},
    {"ru", "111", "many", "other"},  {"ru", "1.5", "other", "other"}, {"ru", "1.0", "other", "other"},
    {"pl", "1", "one", "other"},     {"pl", "2", "few", "other"},     {"pl", "12", "many", "other"},
    {"pl", "22", "few", "other"},    {"pl", "5", "many", "other"},    {"pl", "0", "many", "other"},
    {"pl", "21", "many", "other"},   {"pl", "102", "few", "other"},   {"pl", "1.5", "other", "other"},
    {"pl", "2.0", "other", "other"},
    {"cs", "1", "one", "other"},     {"cs", "2", "few", "other"},     {"cs", "4", "few", "other"},
    {"cs", "5", "other", "other"},   {"cs", "0", "other", "other"},   {"cs", "1.5", "many", "other"},
    {"cs", "1.0", "many", "other"},  {"cs", "2.50", "many", "other"},
    {"ar", "0", "zero", "other"},    {"ar", "0.0", "zero", "other"},  {"ar", "1", "one", "other"},
    {"ar", "2", "two", "other"},     {"ar", "3", "few", "other"},     {"ar", "10", "few", "other"},
    {"ar", "103", "few", "other"},   {"ar", "11", "many", "other"},   {"ar", "99", "many", "other"},
    {"ar", "111", "many", "other"},  {"ar", "100", "other", "other"}, {"ar", "102", "other", "other"},
    {"ar", "1000", "other", "other"}, {"ar", "1.5", "other", "other"}, {"ar", "3.0", "few", "other"},
    {"cy", "0", "zero", "zero"},     {"cy", "1", "one", "one"},       {"cy", "2", "two", "two"},
    {"cy", "3", "few", "few"},       {"cy", "4", "other", "few"},     {"cy", "5", "other", "many"},
    {"cy", "6", "many", "many"},     {"cy", "7", "other", "zero"},    {"cy", "9", "other", "zero"},
    {"cy", "10", "other", "other"},  {"cy", "1.0", "one", "one"},     {"cy", "1.5", "other", "other"},
    {"ga", "1", "one", "one"},       {"ga", "2", "two", "other"},     {"ga", "2.0", "two", "other"},
    {"ga", "3", "few", "other"},     {"ga", "6", "few", "other"},     {"ga", "7", "many", "other"},
    {"ga", "10", "many", "other"},   {"ga", "11", "other", "other"},  {"ga", "0", "other", "other"},
    {"lt", "1", "one", "other"},     {"lt", "21", "one", "other"},    {"lt", "11", "other", "other"},
    {"lt", "2", "few", "other"},     {"lt", "9", "few", "other"},     {"lt", "10", "other", "other"},
    {"lt", "12", "other", "other"},  {"lt", "1.5", "many", "other"},  {"lt", "0.1", "many", "other"},
    {"lt", "1.0", "one", "other"},   {"lt", "2.00", "few", "other"},
    {"lv", "0", "zero", "other"},    {"lv", "10", "zero", "other"},   {"lv", "11", "zero", "other"},
    {"lv", "19", "zero", "other"},   {"lv", "1", "one", "other"},     {"lv", "21", "one", "other"},
    {"lv", "2", "other", "other"},   {"lv", "0.1", "one", "other"},   {"lv", "0.11", "zero", "other"},
    {"lv", "0.01", "one", "other"},  {"lv", "1.0", "one", "other"},   {"lv", "0.2", "other", "other"},
    {"ja", "1", "other", "other"},   {"ja", "1.5", "other", "other"}, {"ja", "0", "other", "other"},
    {"he", "1", "one", "other"},     {"he", "2", "two", "other"},     {"he", "20", "many", "other"},
    {"he", "30", "many", "other"},   {"he", "10", "other", "other"},  {"he", "11", "other", "other"},
    {"he", "1.0", "other", "other"}, {"he", "2.0", "other", "other"}, {"iw", "2", "two", "other"},
    {"br", "1", "one", "other"},     {"br", "21", "one", "other"},    {"br", "11", "other", "other"},
    {"br", "71", "other", "other"},  {"br", "2", "two", "other"},     {"br", "12", "other", "other"},
    {"br", "3", "few", "other"},     {"br", "4", "few", "other"},     {"br", "9", "few", "other"},
    {"br", "19", "other", "other"},  {"br", "5", "other", "other"},   {"br", "0", "other", "other"},
    {"br", "1000000", "many", "other"}, {"br", "2000000", "many", "other"}, {"br", "1.0", "one", "other"},
};

// Each row is checked through the text operands for both types, and then its cardinal is checked
// again through doubles where a double can express the number.
TEST(PluralRulesLocales, CardinalsAndOrdinals) {
    for (const LocaleCase& c : kLocales) {
        std::unique_ptr<PluralRules> cardinal = locale(c.locale);
        std::unique_ptr<PluralRules> ordinal = locale(c.locale, UPLURAL_TYPE_ORDINAL);
        ASSERT_TRUE(cardinal && ordinal);
        const PluralOperands x = operands(c.number);
        EXPECT_EQ(utf8(cardinal->select(x)), c.cardinal) << c.locale << " " << c.number;
        EXPECT_EQ(utf8(ordinal->select(x)), c.ordinal) << c.locale << " " << c.number << " (ordinal)";
        // Where the text is the double's shortest form, select(double) agrees; with the
        // count of its fraction digits, always.
        const double value = strtod(c.number, nullptr);
        // Rows with an exponent are left out because strtod does not know the letter "c": it would
        // read "1c6" as 1. For the others, passing the count of written fraction digits gives back
        // what the double has lost.
        if (x.getE() == 0) {
            EXPECT_EQ(utf8(cardinal->select(value, x.getV())), c.cardinal) << c.locale << " " << c.number;
            // Without a count, the double must show as many digits by itself. "1.5" does and is
            // checked; "1.0" turns into 1 with no fraction digits, so it may rightly select
            // another keyword and is skipped.
            if (PluralOperands(value).getV() == x.getV()) {
                EXPECT_EQ(utf8(cardinal->select(value)), c.cardinal) << c.locale << " " << c.number;
            }
        }
    }
}

TEST(PluralRulesLocales, Lookup) {
    // Keywords in a locale ID never matter; an unknown locale gets "other: n".
    EXPECT_EQ(utf8(locale("de@currency=EUR")->select(1.0)), "one");
    // An ID with both script and region still finds its language's data: under the fallback rules
    // 21 would be other, not one.
    EXPECT_EQ(utf8(locale("sr_Latn_BA")->select(21.0)), "one");
    std::unique_ptr<PluralRules> unknown = locale("xx_YY");
    EXPECT_EQ(keywords(*unknown), std::vector<std::string>{"other"});
    std::unique_ptr<PluralRules> defaults = parse(u"other: n");
    // The fallback is compared as a whole rule set with a parsed "other: n", not just by one
    // selected keyword.
    EXPECT_TRUE(*unknown == *defaults);
    EXPECT_EQ(utf8(unknown->select(1.0)), "other");
    EXPECT_EQ(keywords(*locale("")), std::vector<std::string>{"other"});
    EXPECT_EQ(keywords(*locale("root")), std::vector<std::string>{"other"});
    // Categories in CLDR's order, whatever the data's table order.
    EXPECT_EQ(keywords(*locale("ar")), (std::vector<std::string>{"zero", "one", "two", "few", "many", "other"}));
    EXPECT_EQ(keywords(*locale("en", UPLURAL_TYPE_ORDINAL)), (std::vector<std::string>{"one", "two", "few", "other"}));
    EXPECT_EQ(keywords(*locale("ja", UPLURAL_TYPE_ORDINAL)), std::vector<std::string>{"other"});

    UErrorCode status = U_OK;
    // A number outside the plural types is refused with null and an error; it does not fall back
    // to cardinals.
    EXPECT_EQ(PluralRules::forLocale(Locale("en"), UPluralType(7), status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_ERR_INVALID_FORMAT;
    // A failure already in the status wins: nothing is created and the code is left as it was. It
    // has to be cleared by hand before createDefaultRules below.
    EXPECT_EQ(PluralRules::forLocale(Locale("en"), status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
    status = U_OK;
    std::unique_ptr<PluralRules> byDefault(PluralRules::createDefaultRules(status));
    ASSERT_EQ(status, U_OK);
    EXPECT_TRUE(*byDefault == *defaults);
}

// ---- keywords ----

TEST(PluralRulesKeywords, Enumeration) {
    std::unique_ptr<PluralRules> rules = parse(u"zero: n is 0; one: n is 1");
    EXPECT_EQ(keywords(*rules), (std::vector<std::string>{"zero", "one", "other"}));
    // The order is that of the first appearance in the rules. "one" is listed once although two
    // rules use it, and "other" keeps its written place before few. In the line above, where no
    // rule names "other", it is added at the end.
    EXPECT_EQ(keywords(*parse(u"one: n is 1; one: n is 2; other: n is 5; few: n is 3")),
              (std::vector<std::string>{"one", "other", "few"}));
    EXPECT_TRUE(rules->isKeyword(UnicodeString(u"zero")));
    // "other" counts as a keyword although the description does not mention it, since select can
    // return it.
    EXPECT_TRUE(rules->isKeyword(UnicodeString(u"other")));
    EXPECT_FALSE(rules->isKeyword(UnicodeString(u"two")));
    EXPECT_FALSE(rules->isKeyword(UnicodeString(u"")));
    EXPECT_EQ(rules->getKeywordOther(), UnicodeString(u"other"));

    UErrorCode status = U_OK;
    std::unique_ptr<StringEnumeration> e(rules->getKeywords(status));
    EXPECT_EQ(e->count(status), 3);
    EXPECT_EQ(*e->snext(status), UnicodeString(u"zero"));
    // The clone takes over the current position, not the start, and from then on the two advance
    // independently: both deliver "one" next.
    std::unique_ptr<StringEnumeration> copy(e->clone());
    EXPECT_EQ(*copy->snext(status), UnicodeString(u"one"));
    EXPECT_EQ(*e->snext(status), UnicodeString(u"one"));
    EXPECT_EQ(*e->snext(status), UnicodeString(u"other"));
    EXPECT_EQ(e->snext(status), nullptr);
    // After the end has been reached, reset makes the same enumeration usable again from the first
    // keyword, this time through next, which returns char text together with its length.
    e->reset(status);
    int32_t length = 0;
    EXPECT_STREQ(e->next(&length, status), "zero");
    EXPECT_EQ(length, 4);
    EXPECT_EQ(status, U_OK);

    // Rules built from a status alone have no rule at all, yet they answer like a complete set:
    // one keyword, "other", for the numbers asked.
    std::unique_ptr<PluralRules> empty(new PluralRules(status));
    EXPECT_EQ(keywords(*empty), std::vector<std::string>{"other"});
    EXPECT_EQ(utf8(empty->select(1.0)), "other");
}

// ---- samples ----

TEST(PluralRulesSamples, ScannedHalves) {
    // Without sample lists the values are found by trying numbers in steps of one half. For other
    // that yields 0, 0.5 and 1.5, with 1 left out because it is one. 2 would be other too but is
    // not listed, so samples are examples and not the full set.
    std::unique_ptr<PluralRules> one = parse(u"one: n is 1");
    EXPECT_EQ(samples(*one, u"one"), std::vector<double>{1});
    EXPECT_EQ(samples(*one, u"one", true), std::vector<double>{1});
    EXPECT_EQ(samples(*one, u"other"), (std::vector<double>{0, 0.5, 1.5}));
    EXPECT_EQ(samples(*one, u"other", true), std::vector<double>{-1});
    EXPECT_EQ(samples(*one, u"two"), std::vector<double>{});
    EXPECT_EQ(one->getUniqueKeywordValue(UnicodeString(u"one")), 1);
    EXPECT_EQ(one->getUniqueKeywordValue(UnicodeString(u"other")), PluralRules::kNoUniqueValue);
    // Compared with the literal and not with the constant, which pins down the number that callers
    // receive for an unknown keyword.
    EXPECT_EQ(one->getUniqueKeywordValue(UnicodeString(u"two")), -0.00123456777);

    std::unique_ptr<PluralRules> few = parse(u"few: n mod 10 in 2..4 and n mod 100 not in 12..14");
    EXPECT_EQ(samples(*few, u"few"), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(samples(*few, u"few", true), std::vector<double>{-1});
    std::unique_ptr<PluralRules> range = parse(u"one: n in 2..4; two: n within 5..6");
    // "in" takes integers alone, so 2..4 is fully listed by three values. "within 5..6" admits
    // endlessly many fractions, so the request for all of them gives -1, although 5, 5.5 and 6 are
    // offered as samples.
    EXPECT_EQ(samples(*range, u"one", true), (std::vector<double>{2, 3, 4}));
    EXPECT_EQ(samples(*range, u"two", true), std::vector<double>{-1});
    EXPECT_EQ(samples(*range, u"two"), (std::vector<double>{5, 5.5, 6}));

    // A catch-all rule names no value, so it limits nothing.
    EXPECT_EQ(samples(*parse(u"other: n"), u"other", true), std::vector<double>{-1});
    EXPECT_EQ(samples(*parse(u"one: n is 1; other: n"), u"other", true), std::vector<double>{-1});
    // Huge ranges and moduli cut the scan, which then proves no limit.
    std::unique_ptr<PluralRules> open = parse(u"one: n in 5");
    EXPECT_EQ(samples(*open, u"one", true), std::vector<double>{-1});
    // Larger than the 1024 values of the samples helper, so that the limit seen here is the one of
    // the scan and not of the buffer.
    std::vector<double> all(10000);
    UErrorCode status = U_OK;
    // The scan ends below 8192, and "n in 5" accepts the integers from 5 upwards, which makes 8187
    // values. The last index, 8186, therefore holds 5 + 8186 = 8191. Halves such as 5.5 are absent
    // because "in" rejects them.
    EXPECT_EQ(open->getSamples(UnicodeString(u"one"), all.data(), 10000, status), 8192 - 5);
    EXPECT_EQ(all[0], 5);
    EXPECT_EQ(all[8186], 8191);
    EXPECT_EQ(samples(*parse(u"many: n mod 1000000 is 5; one: n is 1"), u"many", true), std::vector<double>{-1});
    // The huge modulus belongs to the other rule. "n is 1" is limited by its own relation, so its
    // complete set can still be given.
    EXPECT_EQ(samples(*parse(u"many: n mod 1000000 is 5; one: n is 1"), u"one", true), std::vector<double>{1});
}

TEST(PluralRulesSamples, Lists) {
    std::unique_ptr<PluralRules> en = locale("en");
    EXPECT_EQ(samples(*en, u"one", true), std::vector<double>{1});
    EXPECT_EQ(en->getUniqueKeywordValue(UnicodeString(u"one")), 1);
    std::vector<double> other = samples(*en, u"other");
    // "1.0" is other only with its digit, so it is no sample of a double.
    EXPECT_EQ(std::vector<double>(other.begin(), other.begin() + 4), (std::vector<double>{0, 2, 3, 4}));
    // Each sample offered has to select its own keyword when passed back as a double; that is the
    // promise samples make to a caller.
    for (double x : other) EXPECT_EQ(utf8(en->select(x)), "other") << x;
    EXPECT_EQ(samples(*en, u"other", true), std::vector<double>{-1});

    std::unique_ptr<PluralRules> cy = locale("cy");
    EXPECT_EQ(samples(*cy, u"zero", true), std::vector<double>{0});
    EXPECT_EQ(samples(*cy, u"many", true), std::vector<double>{6});
    std::unique_ptr<PluralRules> ga = locale("ga");
    EXPECT_EQ(samples(*ga, u"few", true), (std::vector<double>{3, 4, 5, 6}));
    // fr "one" takes every fraction of 0 and 1: listed, but not all of them.
    std::unique_ptr<PluralRules> fr = locale("fr");
    EXPECT_EQ(samples(*fr, u"one", true), std::vector<double>{-1});
    EXPECT_EQ(samples(*fr, u"one").size(), 16u);
    EXPECT_EQ(samples(*fr, u"many")[0], 1000000);
    std::unique_ptr<PluralRules> ru = locale("ru");
    // 11 is missing between 1 and 21 because it belongs to many.
    const std::vector<double> ruOne = samples(*ru, u"one");
    EXPECT_EQ(std::vector<double>(ruOne.begin(), ruOne.begin() + 3), (std::vector<double>{1, 21, 31}));

    // Buffers: copies up to the capacity; all values need room for all.
    double values[8];
    UErrorCode status = U_OK;
    // A small buffer is no error for getSamples: it fills the room there is and returns the number
    // copied. With capacity 0 even a null buffer is accepted, as the call below shows.
    EXPECT_EQ(ga->getSamples(UnicodeString(u"few"), values, 2, status), 2);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(ga->getSamples(UnicodeString(u"few"), nullptr, 0, status), 0);
    EXPECT_EQ(status, U_OK);
    // A marker to prove that the failing call below writes nothing.
    values[0] = 99;
    // Unlike getSamples, this call must not hand out part of the set. With room for 3 of the 4
    // values it reports an overflow, returns the count needed so the caller can allocate, and
    // leaves the buffer alone.
    EXPECT_EQ(ga->getAllKeywordValues(UnicodeString(u"few"), values, 3, status), 4);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    EXPECT_EQ(values[0], 99);
    status = U_OK;
    EXPECT_EQ(ga->getSamples(UnicodeString(u"few"), values, -1, status), -1);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_EQ(ga->getAllKeywordValues(UnicodeString(u"few"), nullptr, 4, status), -1);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The arguments are valid this time; the -1 comes from the failure still held in status.
    EXPECT_EQ(ga->getSamples(UnicodeString(u"few"), values, 8, status), -1);
}

// Concurrent first requests build the samples once (the thread sanitizer watches this).
TEST(PluralRulesSamples, Threads) {
    std::unique_ptr<PluralRules> rules = locale("ar");
    std::vector<std::thread> threads;
    // Sized before the threads start, so each one writes to its own element and the vector does
    // not reallocate under them.
    std::vector<int32_t> counts(4);
    for (int t = 0; t < 4; ++t) {
        // The loop counter is captured by value, since it changes while the threads run; the rules
        // and the counts are shared by reference and outlive the threads because of the joins
        // below.
        threads.emplace_back([&rules, &counts, t] {
            double values[64];
            UErrorCode status = U_OK;
            counts[t] = rules->getSamples(UnicodeString(u"few"), values, 64, status);
            // Runs a selection while other threads may still be building the samples, so reading
            // the rules is tested against that work too.
            rules->select(double(t) + 0.5);
        });
    }
    // The counts are read after all joins, which both finishes the writes and makes them visible
    // to this thread.
    for (std::thread& t : threads) t.join();
    for (int32_t c : counts) EXPECT_EQ(c, counts[0]);
    EXPECT_GT(counts[0], 3);
}

// ---- equality and copies ----

TEST(PluralRulesEquality, Compare) {
    // Rule sets are equal when they give the same results, not when their text matches: "n is 1"
    // and "n in 1..1" accept the same numbers.
    EXPECT_TRUE(*parse(u"one: n is 1") == *parse(u"one: n in 1..1"));
    EXPECT_TRUE(*locale("en") == *locale("de"));
    EXPECT_TRUE(*locale("en") != *locale("fr"));
    EXPECT_TRUE(*locale("cy") != *locale("cy", UPLURAL_TYPE_ORDINAL));
    // Sample lists take part: en's "1.0" is other, but "one" for n is 1.
    EXPECT_TRUE(*parse(u"one: n is 1") != *locale("en"));
    EXPECT_TRUE(*parse(u"one: n is 1; few: n is 3") != *parse(u"one: n is 1; few: n is 4"));
    // An extra keyword is enough to make two sets unequal, even though the rules for one and few
    // agree.
    EXPECT_TRUE(*parse(u"one: n is 1; few: n is 3") != *parse(u"few: n is 3; one: n is 1; two: n is 5"));
    // Beyond the full scan, the values the rules name still count.
    EXPECT_TRUE(*parse(u"one: n is 100000 or n is 200000") != *parse(u"one: n is 100001 or n is 200000"));
    // Swapping the two sides of "or" changes no result, so the sets stay equal even for values
    // this large.
    EXPECT_TRUE(*parse(u"one: n is 100000 or n is 200000") == *parse(u"one: n is 200000 or n is 100000"));
    UErrorCode status = U_OK;
    PluralRules none(status);
    EXPECT_TRUE(none == *parse(u"other: n"));
}

TEST(PluralRulesEquality, Copies) {
    std::unique_ptr<PluralRules> lv = locale("lv");
    double before[64];
    UErrorCode status = U_OK;
    // Asking for samples first means that the copies below are taken from rules which have already
    // answered a sample request, not from fresh ones.
    const int32_t n = lv->getSamples(UnicodeString(u"zero"), before, 64, status);
    PluralRules copy(*lv);
    std::unique_ptr<PluralRules> clone(lv->clone());
    UErrorCode s2 = U_OK;
    // Starts as a valid empty rule set, so that the assignment below has to replace an existing
    // object instead of constructing a new one.
    PluralRules assigned(s2);
    assigned = *lv;
    // Self-assignment must leave the rules intact; an operator that freed its own data before
    // copying would lose them here.
    assigned = assigned;
    lv.reset();  // copies are deep
    for (const PluralRules* r : {&copy, clone.get(), &assigned}) {
        // Uses fraction digits to show that the copied rules still work in full: "0.11" is zero in
        // Latvian and "0.2" is other.
        EXPECT_EQ(utf8(r->select(operands("0.11"))), "zero");
        EXPECT_EQ(utf8(r->select(operands("0.2"))), "other");
        double after[64];
        // The samples must match in number, values and order with those taken before the original
        // was destroyed.
        EXPECT_EQ(r->getSamples(UnicodeString(u"zero"), after, 64, status), n);
        EXPECT_EQ(std::vector<double>(after, after + n), std::vector<double>(before, before + n));
        EXPECT_TRUE(*r == copy);
    }
    EXPECT_EQ(copy.getDynamicClassID(), PluralRules::getStaticClassID());
}

}  // namespace
