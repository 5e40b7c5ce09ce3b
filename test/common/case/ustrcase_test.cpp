// String case mapping: the buffer rules, the context rules in whole strings, agreement of the
// inline fast path with the full-mapping functions, titlecasing, and case-insensitive
// comparison checked against fold-then-compare.
#include <gtest/gtest.h>

#include <random>

#include "casedata.h"
#include "ucase.h"
#include "ustrcase.h"

using namespace casetest;

namespace {

// Lets the tests write u"" literals for functions that take UChar; both types are used as one
// UTF-16 unit.
const UChar* U(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

// The values 0, 1 and 2 also index the three-element arrays of expected results below, so the
// order lower, upper, fold must not change.
enum Function { LOWER, UPPER, FOLD };

// Gives the three functions one signature. The locale reaches lower and upper only, the options
// reach folding only; the other argument is silently ignored.
int32_t call(Function f, UChar* dest, int32_t cap, const UChar* src, int32_t len, UErrorCode* status,
             const char* locale = "", uint32_t options = 0) {
    switch (f) {
    case LOWER:
        return u_strToLower(dest, cap, src, len, locale, status);
    case UPPER:
        return u_strToUpper(dest, cap, src, len, locale, status);
    default:
        return u_strFoldCase(dest, cap, src, len, options, status);
    }
}

// Maps in two passes as a caller would: measure with no buffer, then map into one with room for
// the result and its NUL. Both passes must return the same length.
std::u16string run(Function f, const std::u16string& src, const char* locale = "", uint32_t options = 0) {
    UErrorCode status = U_OK;
    int32_t n = call(f, nullptr, 0, U(src.data()), int32_t(src.size()), &status, locale, options);
    // An empty result fits a capacity of 0 and lacks just its terminator, so it gives a warning; a
    // longer result does not fit and is an overflow.
    EXPECT_TRUE(n == 0 ? status == U_WARN_STRING_NOT_TERMINATED : status == U_ERR_BUFFER_OVERFLOW);
    // Filled with 0xFFFF so that the check for a NUL at index n proves that the function wrote it.
    std::u16string out(size_t(n) + 1, u'\xFFFF');
    // Needed because the first pass normally leaves an overflow error, and a call that starts with
    // a failure returns at once.
    status = U_OK;
    EXPECT_EQ(call(f, reinterpret_cast<UChar*>(&out[0]), n + 1, U(src.data()), int32_t(src.size()), &status, locale,
                   options),
              n);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(out[size_t(n)], u'\0');
    out.resize(size_t(n));
    return out;
}

}  // namespace

TEST(StringCase, BufferRules) {
    // Has to differ from -1, which the table uses as a real, illegal capacity.
    const int32_t NULL_DEST = -100;  // capacity marker: pass a null dest with capacity 0
    const struct {
        const char16_t* src;
        int32_t srcLength;  // -1: NUL-terminated
        int32_t capacity;
        UErrorCode before;
        // What the buffer starts with after the call. On overflow this is the part that fits:
        // "aBß" uppercases to ABSS, and with capacity 3 the buffer holds ABS.
        const char16_t* expected[3];  // lower, upper, fold: the units written
        // The full length the result needs, even when less was written: 4 for ABSS with capacity 3
        // or 0. It is 0 after an incoming failure or an illegal argument.
        int32_t length[3];
        // Follows from length against capacity: 4 units in 10 are terminated and give U_OK, in 4
        // they fit without a NUL and give the warning, in 3 they overflow. The lowercase has 3
        // units, so at capacity 3 it gets the warning where the other two fail.
        UErrorCode status[3];
    } cases[] = {
        {u"aB\u00DF", 3, 10, U_OK, {u"ab\u00DF", u"ABSS", u"abss"}, {3, 4, 4}, {U_OK, U_OK, U_OK}},
        {u"aB\u00DF", -1, 10, U_OK, {u"ab\u00DF", u"ABSS", u"abss"}, {3, 4, 4}, {U_OK, U_OK, U_OK}},
        {u"aB\u00DF", 3, 4, U_OK, {u"ab\u00DF", u"ABSS", u"abss"}, {3, 4, 4},
         {U_OK, U_WARN_STRING_NOT_TERMINATED, U_WARN_STRING_NOT_TERMINATED}},
        {u"aB\u00DF", 3, 3, U_OK, {u"ab\u00DF", u"ABS", u"abs"}, {3, 4, 4},
         {U_WARN_STRING_NOT_TERMINATED, U_ERR_BUFFER_OVERFLOW, U_ERR_BUFFER_OVERFLOW}},
        {u"aB\u00DF", 3, 0, U_OK, {u"", u"", u""}, {3, 4, 4},
         {U_ERR_BUFFER_OVERFLOW, U_ERR_BUFFER_OVERFLOW, U_ERR_BUFFER_OVERFLOW}},
        {u"aB\u00DF", 3, NULL_DEST, U_OK, {u"", u"", u""}, {3, 4, 4},
         {U_ERR_BUFFER_OVERFLOW, U_ERR_BUFFER_OVERFLOW, U_ERR_BUFFER_OVERFLOW}},
        {u"", 0, 0, U_OK, {u"", u"", u""}, {0, 0, 0},
         {U_WARN_STRING_NOT_TERMINATED, U_WARN_STRING_NOT_TERMINATED, U_WARN_STRING_NOT_TERMINATED}},
        {u"", -1, 1, U_OK, {u"", u"", u""}, {0, 0, 0}, {U_OK, U_OK, U_OK}},
        {nullptr, 0, 4, U_OK, {u"", u"", u""}, {0, 0, 0}, {U_OK, U_OK, U_OK}},
        // A leftover "not terminated" warning is cleared by a terminated result; others stay.
        {u"x", 1, 4, U_WARN_STRING_NOT_TERMINATED, {u"x", u"X", u"x"}, {1, 1, 1}, {U_OK, U_OK, U_OK}},
        {u"x", 1, 4, U_WARN_USING_DEFAULT, {u"x", u"X", u"x"}, {1, 1, 1},
         {U_WARN_USING_DEFAULT, U_WARN_USING_DEFAULT, U_WARN_USING_DEFAULT}},
        // Incoming failures return at once and leave everything alone.
        {u"x", 1, 4, U_ERR_PARSE, {u"", u"", u""}, {0, 0, 0}, {U_ERR_PARSE, U_ERR_PARSE, U_ERR_PARSE}},
        // Illegal arguments.
        {u"x", 1, -1, U_OK, {u"", u"", u""}, {0, 0, 0},
         {U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT}},
        {u"x", -2, 4, U_OK, {u"", u"", u""}, {0, 0, 0},
         {U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT}},
        {nullptr, 1, 4, U_OK, {u"", u"", u""}, {0, 0, 0},
         {U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT}},
        {nullptr, -1, 4, U_OK, {u"", u"", u""}, {0, 0, 0},
         {U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT, U_ERR_ILLEGAL_ARGUMENT}},
    };
    for (const auto& c : cases) {
        for (Function f : {LOWER, UPPER, FOLD}) {
            UChar buffer[16];
            // 0xFFFF marks units that were not written. It occurs in none of the expected results,
            // so any stray write shows.
            std::fill(buffer, buffer + 16, 0xFFFF);
            UErrorCode status = c.before;
            UChar* dest = c.capacity == NULL_DEST ? nullptr : buffer;
            int32_t capacity = c.capacity == NULL_DEST ? 0 : c.capacity;
            int32_t n = call(f, dest, capacity, U(c.src), c.srcLength, &status);
            SCOPED_TRACE(testing::Message() << "function " << f << " capacity " << c.capacity << " before "
                                            << u_errorName(c.before));
            EXPECT_EQ(n, c.length[f]);
            EXPECT_EQ(status, c.status[f]) << u_errorName(status);
            std::u16string written = c.expected[f];
            // Also valid for the rows with a null dest: the expected text is empty there, so
            // nothing of the untouched buffer is compared.
            EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(buffer), written.size()), written);
            // Exactly the terminator (when there is room) and nothing past the capacity.
            size_t next = written.size();
            if (next < 16) {
                // A NUL is expected only after success and with a unit to spare. With capacity 3
                // and ABS written, next is 3, so buffer[3] must still hold 0xFFFF.
                bool terminated = capacity > 0 && int32_t(next) < capacity && U_SUCCESS(status);
                EXPECT_EQ(buffer[next], terminated ? 0 : 0xFFFF);
            }
            // Starts past the capacity or past the unit just checked, whichever is later; the
            // maximum also keeps the start index valid for capacity -1. Units between the
            // terminator and the capacity are not checked.
            for (int32_t k = std::max(capacity, int32_t(next) + 1); k < 16; ++k) EXPECT_EQ(buffer[k], 0xFFFF);
        }
    }
    // A null dest with a positive capacity, and overlapping source and destination.
    for (Function f : {LOWER, UPPER, FOLD}) {
        UErrorCode status = U_OK;
        EXPECT_EQ(call(f, nullptr, 4, U(u"ab"), 2, &status), 0);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
        UChar text[8] = {'a', 'B', 'c', 0};
        // The source covers units 0 to 2 and the destination four units from offset, so they share
        // three, two or one unit. Even one shared unit is refused, since a mapping can grow and
        // overwrite source text not read yet.
        for (int32_t offset : {0, 1, 2}) {
            status = U_OK;
            EXPECT_EQ(call(f, text + offset, 4, text, 3, &status), 0);
            EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT) << offset;
        }
        status = U_OK;
        // The result fills units 4 to 6 and its NUL unit 7, the last of the array.
        EXPECT_EQ(call(f, text + 4, 4, text, 3, &status), 3);  // adjacent, not overlapping
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(call(f, text, 4, text + 4, 0, &status), 0);  // empty source overlaps nothing
    }
}

TEST(StringCase, ContextAndLanguageInWholeStrings) {
    const struct {
        Function f;
        const char* locale;
        const char16_t* src;
        const char16_t* expected;
    } cases[] = {
        // Final sigma: at the end of a word, not in the middle, not alone.
        {LOWER, "", u"\u039F\u0394\u039F\u03A3", u"\u03BF\u03B4\u03BF\u03C2"},
        {LOWER, "", u"\u0391\u03A3 \u0391\u03A3.", u"\u03B1\u03C2 \u03B1\u03C2."},
        {LOWER, "", u"\u0391\u03A3\u0391", u"\u03B1\u03C3\u03B1"},
        {LOWER, "", u"\u0391\u03A3'\u0391", u"\u03B1\u03C3'\u03B1"},
        {LOWER, "", u"\u03A3", u"\u03C3"},
        {LOWER, "", u"\u03A3\u0391", u"\u03C3\u03B1"},
        {LOWER, "", u"\u0391 \u03A3", u"\u03B1 \u03C3"},
        {LOWER, "", u"\U00010400\u03A3", u"\U00010428\u03C2"},
        {UPPER, "", u"\u03C2", u"\u03A3"},
        // Turkish and Azerbaijani dotted and dotless i.
        {LOWER, "tr", u"I\u0130", u"\u0131i"},
        {LOWER, "az", u"DIYARBAKIR", u"d\u0131yarbak\u0131r"},
        {LOWER, "tr", u"I\u0307", u"i"},
        {LOWER, "tr", u"I\u0323\u0307", u"i\u0323"},
        {LOWER, "tr", u"I\u0301\u0307", u"\u0131\u0301\u0307"},
        {UPPER, "tr", u"i\u0131", u"\u0130I"},
        {LOWER, "", u"I\u0130", u"ii\u0307"},
        {UPPER, "", u"i\u0131", u"II"},
        {LOWER, "en", u"I\u0307", u"i\u0307"},
        // Lithuanian keeps the dot of i under accents above, and drops it in uppercase.
        {LOWER, "lt", u"I\u0300", u"i\u0307\u0300"},
        {LOWER, "lt", u"\u00CC\u00CD\u0128", u"i\u0307\u0300i\u0307\u0301i\u0307\u0303"},
        {LOWER, "lt", u"J\u0323\u0301", u"j\u0307\u0323\u0301"},
        {LOWER, "lt", u"Ia", u"ia"},
        {UPPER, "lt", u"i\u0307", u"I"},
        {UPPER, "lt", u"j\u0323\u0307", u"J\u0323"},
        {UPPER, "lt", u"i\u0301\u0307", u"I\u0301\u0307"},
        {UPPER, "", u"i\u0307", u"I\u0307"},
        // One-to-many mappings and folding.
        {UPPER, "", u"Stra\u00DFe \uFB03 \u0149", u"STRASSE FFI \u02BCN"},
        {UPPER, "", u"\u1F80\u0390", u"\u1F08\u0399\u0399\u0308\u0301"},
        {FOLD, "", u"Stra\u00DFe \u1E9E \uFB03", u"strasse ss ffi"},
        {FOLD, "", u"I\u0130\u0131", u"ii\u0307\u0131"},
        {LOWER, "", u"\U00010400\U0001E900", u"\U00010428\U0001E922"},
        // Unpaired surrogates pass through unchanged.
        {LOWER, "", u"\xD800" u"A\xDC00" u"B\xDBFF", u"\xD800" u"a\xDC00" u"b\xDBFF"},
        {UPPER, "", u"\xDC00\xD800", u"\xDC00\xD800"},
    };
    for (const auto& c : cases) {
        // src is converted to a std::u16string up to its first NUL, so a row cannot contain one.
        EXPECT_EQ(run(c.f, c.src, c.locale), std::u16string(c.expected)) << "function " << c.f << " " << c.locale;
    }
    EXPECT_EQ(run(FOLD, u"I\u0130\u0131", "", U_FOLD_CASE_EXCLUDE_SPECIAL_I), u"\u0131i\u0131");
}

// Every code point mapped as a one-code-point string agrees with the single-code-point
// functions: the inline delta path and the full-mapping path must give the same results.
TEST(StringCase, StringsAgreeWithCodePointMappingsForEveryCodePoint) {
    const UCaseProps* csp = ucase_getSingleton();
    // The loop includes the surrogates, which toUtf16 turns into one-unit strings, so unpaired
    // ones are compared as well.
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        std::u16string s = toUtf16({c});
        const UChar* p = nullptr;
        int32_t r[3];
        r[LOWER] = ucase_toFullLower(csp, c, nullptr, nullptr, &p, "", nullptr);
        // p is saved after each call because the next one may overwrite it. A saved pointer means
        // something only if its result is a string length, and only then is it read below.
        const UChar* pl = p;
        r[UPPER] = ucase_toFullUpper(csp, c, nullptr, nullptr, &p, "", nullptr);
        const UChar* pu = p;
        r[FOLD] = ucase_toFullFolding(csp, c, &p, U_FOLD_CASE_DEFAULT);
        const UChar* pf = p;
        const UChar* ps[3] = {pl, pu, pf};
        for (Function f : {LOWER, UPPER, FOLD}) {
            // Decodes the result by hand: negative is unchanged, up to UCASE_MAX_STRING_LENGTH is
            // a string, larger is one code point.
            std::u16string expected = r[f] < 0                         ? s
                                      : r[f] <= UCASE_MAX_STRING_LENGTH ? std::u16string(reinterpret_cast<const char16_t*>(ps[f]), size_t(r[f]))
                                                                        : toUtf16({r[f]});
            UChar out[40];
            UErrorCode status = U_OK;
            int32_t n = call(f, out, 40, U(s.data()), int32_t(s.size()), &status);
            ASSERT_TRUE(U_SUCCESS(status));
            ASSERT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), expected)
                << "U+" << std::hex << c << " function " << f;
        }
    }
}

// Every line of CaseFolding.txt and every unconditional line of SpecialCasing.txt, as strings.
TEST(StringCase, UcdLinesAsStrings) {
    Folding f = readFolding();
    for (const auto& m : f.full) EXPECT_EQ(run(FOLD, toUtf16({m.first})), toUtf16(m.second)) << m.first;
    for (const auto& m : f.turkic) {
        // The Turkic entries need the option; without it the same code points take their default
        // folding, checked in the loop above.
        EXPECT_EQ(run(FOLD, toUtf16({m.first}), "", U_FOLD_CASE_EXCLUDE_SPECIAL_I), toUtf16({m.second}));
    }
    for (const Special& s : readSpecial()) {
        // Conditional lines need a language or neighbours, which a string of one code point in the
        // root locale does not have. They are tested through the context fixtures of the code
        // point functions.
        if (!s.language.empty() || !s.condition.empty()) continue;
        EXPECT_EQ(run(LOWER, toUtf16({s.c})), toUtf16(s.lower)) << "line " << s.line;
        EXPECT_EQ(run(UPPER, toUtf16({s.c})), toUtf16(s.upper)) << "line " << s.line;
    }
}

namespace {

// Word boundaries at every space and at both sides of it; the context is the text.
int32_t spaceBoundaries(void* context, int32_t index) {
    // For "hello wORLD" the calls from 0, 5 and 6 return 5, 6 and 11, so the space is a segment of
    // its own. For an index inside the text the result is always larger than the index, as
    // titlecasing expects. The last segment ends at the text size.
    const std::u16string& s = *static_cast<const std::u16string*>(context);
    if (index < int32_t(s.size()) && s[size_t(index)] == u' ') return index + 1;
    size_t next = s.find(u' ', size_t(index));
    return next == std::u16string::npos ? int32_t(s.size()) : int32_t(next);
}

// Ignores index, so from its second call on it may return a boundary that does not advance. The
// tests use this to check how such values are treated.
int32_t fixedBoundary(void* context, int32_t index) { return *static_cast<const int32_t*>(context); }

std::u16string title(const std::u16string& s, uint32_t options = 0, const char* locale = "") {
    UChar out[64];
    UErrorCode status = U_OK;
    // The callback takes its context as a non-const pointer, while s is const, so it gets a copy
    // with the same contents and therefore the same indexes.
    std::u16string copy = s;
    int32_t n = ustrcase_toTitle(out, 64, U(s.data()), int32_t(s.size()), spaceBoundaries, &copy, locale, options,
                             &status);
    // U_OK, not merely success: a result that filled all 64 units without a NUL would leave a
    // warning and fail here.
    EXPECT_EQ(status, U_OK);
    return std::u16string(reinterpret_cast<char16_t*>(out), size_t(n));
}

}  // namespace

TEST(StringCase, Titlecase) {
    // By default the first letter of a segment is titlecased even behind punctuation, so "'hello"
    // gives "'Hello". Without the adjustment the apostrophe takes that place and h is lowercased
    // with the rest. Dutch titlecases ij as a unit, also with "nl_NL", but "nld" is not taken for
    // Dutch. U+00DF becomes Ss, with just its first letter capital.
    const struct {
        const char16_t* src;
        uint32_t options;
        const char* locale;
        const char16_t* expected;
    } cases[] = {
        {u"hello wORLD", 0, "", u"Hello World"},
        {u"'hello (wORLD)", 0, "", u"'Hello (World)"},
        {u"'hello", U_TITLECASE_NO_BREAK_ADJUSTMENT, "", u"'hello"},
        {u"hELLO wORLD", U_TITLECASE_NO_LOWERCASE, "", u"HELLO WORLD"},
        {u"\u01C6emal \u01C4", 0, "", u"\u01C5emal \u01C5"},
        {u"\u00DFa \uFB01x", 0, "", u"Ssa Fix"},
        {u"\u0391\u03A3 \u03C3\u03A3", 0, "", u"\u0391\u03C2 \u03A3\u03C2"},
        {u"istanbul \u0131s\u0131", 0, "tr", u"\u0130stanbul Is\u0131"},
        {u"ijssel IJmuiden iJs 'ij", 0, "nl_NL", u"IJssel IJmuiden IJs 'IJ"},
        {u"ijssel", U_TITLECASE_NO_LOWERCASE, "nl", u"IJssel"},
        {u"ijssel", 0, "nld", u"Ijssel"},
        {u"123 ", 0, "", u"123 "},
        {u"\U00010428\U00010400", 0, "", u"\U00010400\U00010428"},
        {u"", 0, "", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(title(c.src, c.options, c.locale), std::u16string(c.expected)) << c.options;

    // Boundaries that do not advance, run past the end or split a pair are handled safely.
    const std::u16string text = u"ab\U00010428c";
    // The text has 5 units with the pair at 2 and 3. Boundaries -5 and 0 do not advance and 99 is
    // past the end, so the rest is one segment and c stays small. Boundary 3 would split the pair;
    // it takes effect behind it, at 4, so c starts a new segment and becomes C while U+10428 stays
    // lowercase.
    for (int32_t b : {-5, 0, 99, 3}) {
        UChar out[16];
        UErrorCode status = U_OK;
        int32_t n = ustrcase_toTitle(out, 16, U(text.data()), int32_t(text.size()), fixedBoundary, &b, "", 0, &status);
        EXPECT_EQ(status, U_OK);
        std::u16string expected = b == 3 ? u"Ab\U00010428C" : u"Ab\U00010428c";
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), expected) << b;
    }
    int32_t two = 2;
    UChar out[16];
    UErrorCode status = U_OK;
    // The first segment is units 0 to 1. Asked again at 2, the function returns 2, which does not
    // advance, so the rest becomes the second segment and gives "Cd".
    int32_t n = ustrcase_toTitle(out, 16, U(u"abcd"), 4, fixedBoundary, &two, "", 0, &status);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), u"AbCd");
    // Preflighting, and a missing boundary function.
    status = U_OK;
    // The title form of U+00DF is "Ss", hence length 2 with nothing written. The boundary 2 lies
    // past the one-unit source and is cut back to its end.
    EXPECT_EQ(ustrcase_toTitle(nullptr, 0, U(u"\u00DF"), 1, fixedBoundary, &two, "", 0, &status), 2);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    // There is no built-in fallback for finding words: without a boundary function the call is
    // refused and reports length 0.
    EXPECT_EQ(ustrcase_toTitle(out, 16, U(u"ab"), 2, nullptr, nullptr, "", 0, &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

namespace {

// The comparison functions promise a sign and no particular magnitude, so results are reduced to
// -1, 0 or 1 before they are compared.
int sign(int32_t v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

std::u16string fold(const std::u16string& s, uint32_t options) { return run(FOLD, s, "", options); }

// Code points of a string, unpaired surrogates as themselves.
std::vector<int32_t> codePoints(const std::u16string& s) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < s.size(); ++i) {
        int32_t c = s[i];
        // The size check keeps a lead surrogate at the end of the string unpaired. For a pair, ++i
        // takes the trail so that the loop does not visit it again.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = ((c - 0xD800) << 10) + (s[++i] - 0xDC00) + 0x10000;
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

TEST(StringCase, CaseInsensitiveComparison) {
    // In the ordering rows U+FF21 folds to U+FF41 and U+10400 to U+10428, whose first unit is
    // 0xD801. By units 0xFF41 is the larger, by code points 0x10428 is. U+10000 against D800 E000
    // agrees in its first unit and then has 0xDC00 below 0xE000, yet as a code point it exceeds
    // the unpaired 0xD800.
    const struct {
        const char16_t* a;
        const char16_t* b;
        uint32_t options;
        int expected;
    } cases[] = {
        {u"abc", u"ABC", 0, 0},
        {u"Stra\u00DFe", u"STRASSE", 0, 0},
        {u"\u00DF", u"\u1E9E", 0, 0},
        {u"\uFB03", u"FfI", 0, 0},
        {u"\u03A3\u03C3\u03C2", u"\u03C3\u03C3\u03C3", 0, 0},
        {u"a", u"b", 0, -1},
        {u"ab", u"A", 0, 1},
        {u"", u"", 0, 0},
        {u"", u"a", 0, -1},
        {u"I", u"\u0131", 0, -1},
        {u"I", u"\u0131", U_FOLD_CASE_EXCLUDE_SPECIAL_I, 0},
        {u"\u0130", u"i", U_FOLD_CASE_EXCLUDE_SPECIAL_I, 0},
        {u"\u0130", u"i\u0307", 0, 0},
        {u"\u0130", u"i", 0, 1},
        // Code-unit and code-point order differ where a supplementary code point meets
        // U+E000..U+FFFF; unpaired surrogates keep their place below U+E000.
        {u"\uFF21", u"\U00010400", 0, 1},
        {u"\uFF21", u"\U00010400", U_COMPARE_CODE_POINT_ORDER, -1},
        {u"\xD800", u"\uE000", U_COMPARE_CODE_POINT_ORDER, -1},
        {u"\xD800" u"a", u"\U00010000", U_COMPARE_CODE_POINT_ORDER, -1},
        {u"\U00010000", u"\xD800\uE000", U_COMPARE_CODE_POINT_ORDER, 1},
        {u"\U00010000", u"\xD800\uE000", 0, -1},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        EXPECT_EQ(sign(u_strCaseCompare(U(c.a), -1, U(c.b), -1, c.options, &status)), c.expected)
            << std::hex << c.a[0] << " " << c.b[0] << " " << c.options;
        // Swapping the arguments must negate the result, which exercises both sides of the
        // comparison with the same row.
        EXPECT_EQ(sign(u_strCaseCompare(U(c.b), -1, U(c.a), -1, c.options, &status)), -c.expected);
        EXPECT_EQ(sign(u_strcasecmp(U(c.a), U(c.b), c.options)), c.expected);
        EXPECT_EQ(status, U_OK);
    }

    const struct {
        const char16_t* a;
        const char16_t* b;
        // Counts UTF-16 units taken from each string before folding, not code points and not
        // folded units.
        int32_t n;
        int strncasecmp, memcasecmp;
    } bounded[] = {
        {u"abcdef", u"ABCxyz", 3, 0, 0},
        {u"abcdef", u"ABCxyz", 4, -1, -1},
        {u"abc", u"xyz", 0, 0, 0},
        {u"ab\0c", u"AB\0d", 4, 0, -1},  // u_strncasecmp stops at the NUL, u_memcasecmp does not
        {u"\u00DF", u"ss", 1, 1, 1},      // one unit each: "ss" against "s"
    };
    for (const auto& c : bounded) {
        EXPECT_EQ(sign(u_strncasecmp(U(c.a), U(c.b), c.n, 0)), c.strncasecmp) << c.n;
        EXPECT_EQ(sign(u_memcasecmp(U(c.a), U(c.b), c.n, 0)), c.memcasecmp) << c.n;
    }

    UErrorCode status = U_OK;
    // The X lies outside the given length of 3 and must not take part in the comparison.
    EXPECT_EQ(u_strCaseCompare(U(u"abcX"), 3, U(u"ABC"), 3, 0, &status), 0);
    // A null pointer is accepted with length 0 and equals an empty string; with length 1 or -1,
    // below, it is an illegal argument.
    EXPECT_EQ(u_strCaseCompare(nullptr, 0, U(u""), -1, 0, &status), 0);
    EXPECT_EQ(status, U_OK);
    const struct {
        const UChar* a;
        int32_t length;
    } illegal[] = {{U(u"a"), -2}, {nullptr, 1}, {nullptr, -1}};
    for (const auto& c : illegal) {
        status = U_OK;
        // The return value 0 also means "equal", so a caller must look at the status before
        // trusting it.
        EXPECT_EQ(u_strCaseCompare(c.a, c.length, U(u"b"), 1, 0, &status), 0);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    status = U_ERR_PARSE;
    // "a" against "b" would be negative; 0 shows that an incoming failure stops the call before it
    // compares, and the status is left as it was.
    EXPECT_EQ(u_strCaseCompare(U(u"a"), 1, U(u"b"), 1, 0, &status), 0);
    EXPECT_EQ(status, U_ERR_PARSE);
    // This function has no status to report an error through; a null string counts as empty, so it
    // equals "" and sorts before "a".
    EXPECT_EQ(u_strcasecmp(nullptr, U(u""), 0), 0);
    EXPECT_LT(u_strcasecmp(nullptr, U(u"a"), 0), 0);
}

// Lazy comparison agrees with folding both strings and comparing the results, over random
// strings of an alphabet rich in one-to-many foldings, supplementary and unpaired surrogates.
TEST(StringCase, ComparisonAgreesWithFoldThenCompare) {
    // The surrogates are listed as separate units, so random picks can form pairs, such as D801
    // DC00 for U+10400 and D801 DC28 for its lowercase, or leave them unpaired. U+E000 and U+FF21
    // lie above the surrogates, where the two sort orders differ.
    const char16_t alphabet[] = u"aAsS\u00DF\u1E9E\u017F\u0130\u0131iI\u0307\u03A3\u03C2\u03C3\uFB03fF\uFF21\uFF41"
                                u"\xD801\xDC00\xDC28\xD800\uE000\u1F80\u1F08\u0399";
    // A fixed seed makes a failing round reproducible with the same standard library.
    std::mt19937 random(12345);
    // The element count includes the terminating NUL and the upper bound is inclusive, so
    // subtracting 2 makes the last real unit the largest index.
    std::uniform_int_distribution<size_t> pick(0, sizeof alphabet / sizeof alphabet[0] - 2);
    // Short strings, empty ones included, make equal pairs and prefixes likely enough to be
    // covered.
    std::uniform_int_distribution<int> length(0, 6);
    for (int round = 0; round < 20000; ++round) {
        std::u16string a, b;
        // length(random) runs once, in the initializer, so the length is drawn before the units.
        // Changing the order of the draws changes all the later strings.
        for (int k = length(random); k > 0; --k) a += alphabet[pick(random)];
        for (int k = length(random); k > 0; --k) b += alphabet[pick(random)];
        for (uint32_t options : {0u, 1u, 0x8000u, 0x8001u}) {
            // Only the lowest bit is handed to folding; the comparison order does not affect how a
            // string folds.
            std::u16string fa = fold(a, options & 1), fb = fold(b, options & 1);
            int expected;
            if (options & U_COMPARE_CODE_POINT_ORDER) {
                // Vectors compare element by element with a prefix sorting first, which over code
                // points is the code point order. The strings in the other branch compare the same
                // way by UTF-16 units.
                std::vector<int32_t> ca = codePoints(fa), cb = codePoints(fb);
                expected = ca < cb ? -1 : ca > cb ? 1 : 0;
            } else {
                expected = fa < fb ? -1 : fa > fb ? 1 : 0;
            }
            UErrorCode status = U_OK;
            ASSERT_EQ(sign(u_strCaseCompare(U(a.data()), int32_t(a.size()), U(b.data()), int32_t(b.size()), options,
                                            &status)),
                      expected)
                << "round " << round << " options " << options;
        }
    }
}
