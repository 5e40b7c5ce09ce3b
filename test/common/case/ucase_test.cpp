// Single-code-point case data checked against the UCD files (every code point, every line of
// SpecialCasing.txt and CaseFolding.txt), the context conditions with small fixtures, and the
// case closure.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "casedata.h"
#include "ucase.h"

using namespace casetest;

namespace {

const UCaseProps* csp() { return ucase_getSingleton(); }

std::string hex(int32_t c) {
    char b[16];
    snprintf(b, sizeof b, "U+%04X", static_cast<unsigned>(c));
    return b;
}

// The text a full-mapping result stands for.
std::u16string resultText(int32_t c, int32_t r, const UChar* p) {
    // The return value has three forms: negative means c is unchanged, 0 up to
    // UCASE_MAX_STRING_LENGTH is the length of a string at p, and anything larger is the single
    // code point c maps to. Length 0 gives an empty text, meaning that c is deleted. p is read in
    // the second form alone, so it may be null or stale otherwise.
    if (r < 0) return toUtf16({c});
    if (r <= UCASE_MAX_STRING_LENGTH) return std::u16string(reinterpret_cast<const char16_t*>(p), size_t(r));
    return toUtf16({r});
}

// A context over a UTF-16 string, walked the way the case functions expect.
struct Context {
    // Members are filled in this order by the brace initializer in mapIn. cpStart and cpLimit
    // bracket the code point being mapped, in UTF-16 units, and stay fixed; index and dir are the
    // moving state of iterate.
    std::u16string text;
    int32_t cpStart, cpLimit, index;
    int8_t dir;
};

// A nonzero dir restarts next to the mapped code point and sets the direction; dir 0 continues
// from where the last call stopped. The result is -1 at either end of the text, and also when dir
// is 0 before a direction was chosen.
UChar32 iterate(void* p, int8_t dir) {
    Context* ctx = static_cast<Context*>(p);
    if (dir < 0) {
        ctx->index = ctx->cpStart;
        ctx->dir = -1;
    } else if (dir > 0) {
        ctx->index = ctx->cpLimit;
        ctx->dir = 1;
    }
    if (ctx->dir < 0 && ctx->index > 0) {
        UChar32 c = ctx->text[size_t(--ctx->index)];
        // Going backward the trail surrogate comes first, so the lead is looked for in front of
        // it. For D801 DC28 this gives (1 << 10) + 0x28 + 0x10000 = 0x10428. An unpaired surrogate
        // is returned as itself.
        if (c >= 0xDC00 && c < 0xE000 && ctx->index > 0 && ctx->text[size_t(ctx->index - 1)] >= 0xD800 &&
            ctx->text[size_t(ctx->index - 1)] < 0xDC00) {
            c = ((ctx->text[size_t(--ctx->index)] - 0xD800) << 10) + (c - 0xDC00) + 0x10000;
        }
        return c;
    }
    if (ctx->dir > 0 && ctx->index < int32_t(ctx->text.size())) {
        UChar32 c = ctx->text[size_t(ctx->index++)];
        // Forward, the lead comes first and index has already moved past it, so index now points
        // at the possible trail. The size check keeps a lead at the end of the text unpaired.
        if (c >= 0xD800 && c < 0xDC00 && ctx->index < int32_t(ctx->text.size()) &&
            ctx->text[size_t(ctx->index)] >= 0xDC00 && ctx->text[size_t(ctx->index)] < 0xE000) {
            c = ((c - 0xD800) << 10) + (ctx->text[size_t(ctx->index++)] - 0xDC00) + 0x10000;
        }
        return c;
    }
    return -1;
}

// A function type, not a pointer, shared by the lower, upper and title mappings so that mapIn can
// run the same context through each of them.
typedef int32_t FullMapping(const UCaseProps*, UChar32, UCaseContextIterator*, void*, const UChar**, const char*,
                            int32_t*);

// Maps c between before and after.
std::u16string mapIn(FullMapping* f, const std::u16string& before, int32_t c, const std::u16string& after,
                     const char* locale) {
    // The limit adds the unit length of c, two for a supplementary code point, so that a forward
    // walk starts behind the whole pair. index and dir start at 0, hence iterate reports no text
    // until a direction is given.
    Context ctx{before + toUtf16({c}) + after, int32_t(before.size()), int32_t(before.size() + toUtf16({c}).size()),
                0, 0};
    const UChar* p = nullptr;
    // Starts at 0 for every call. A nonzero cache keeps the language of an earlier locale, and the
    // locale argument would then be ignored.
    int32_t cache = 0;
    int32_t r = f(csp(), c, iterate, &ctx, &p, locale, &cache);
    return resultText(c, r, p);
}

// Receives closure results through the C callbacks below. Sets are used, so a code point that is
// reported twice is stored once.
struct SetCollector {
    std::set<int32_t> cps;
    std::set<std::u16string> strings;
    // Defined after the callbacks because its body names them. The returned adder holds a pointer
    // to this object, so the collector must stay in place while the adder is in use.
    USetAdder adder();
};

void addCp(void* set, UChar32 c) { static_cast<SetCollector*>(set)->cps.insert(c); }
void addRange(void* set, UChar32 a, UChar32 b) {
    // Both ends belong to the range.
    for (UChar32 c = a; c <= b; ++c) static_cast<SetCollector*>(set)->cps.insert(c);
}
// The length is passed explicitly, so s need not be NUL-terminated.
void addString(void* set, const UChar* s, int32_t n) {
    static_cast<SetCollector*>(set)->strings.insert(std::u16string(reinterpret_cast<const char16_t*>(s), size_t(n)));
}
// Removals are ignored: these tests collect what is added and would not notice a remove call.
void removeCp(void*, UChar32) {}
void removeRange(void*, UChar32, UChar32) {}

USetAdder SetCollector::adder() { return USetAdder{this, addCp, addRange, addString, removeCp, removeRange}; }

// Starts from an empty collector, so the result holds just what the closure of c adds. c itself is
// not put in here.
SetCollector closureOf(int32_t c) {
    SetCollector s;
    USetAdder a = s.adder();
    ucase_addCaseClosure(csp(), c, &a);
    return s;
}

// Code points that the folding file does not list fold to themselves.
Cps fullFold(const Folding& f, int32_t c) {
    auto it = f.full.find(c);
    return it == f.full.end() ? Cps{c} : it->second;
}

}  // namespace

// Walks the whole range including unassigned and surrogate code points, for which identity is
// expected. The functions taking the properties pointer and the u_ functions must agree with the
// same data.
TEST(CaseProps, SimpleMappingsMatchUnicodeDataForEveryCodePoint) {
    std::map<int32_t, Simple> data = readSimple();
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        auto it = data.find(c);
        Simple m = it == data.end() ? Simple{c, c, c} : it->second;
        ASSERT_EQ(ucase_tolower(csp(), c), m.lower) << hex(c);
        ASSERT_EQ(ucase_toupper(csp(), c), m.upper) << hex(c);
        ASSERT_EQ(ucase_totitle(csp(), c), m.title) << hex(c);
        ASSERT_EQ(u_tolower(c), m.lower) << hex(c);
        ASSERT_EQ(u_toupper(c), m.upper) << hex(c);
        ASSERT_EQ(u_totitle(c), m.title) << hex(c);
    }
    // Values outside 0..0x10FFFF, negative ones included, come back unchanged instead of being
    // used for a lookup.
    for (int32_t c : {-1, -0x12345, 0x110000, 0x7FFFFFFF}) {
        EXPECT_EQ(u_tolower(c), c);
        EXPECT_EQ(u_toupper(c), c);
        EXPECT_EQ(u_foldCase(c, U_FOLD_CASE_DEFAULT), c);
    }
}

TEST(CaseProps, FoldingMatchesCaseFoldingForEveryCodePoint) {
    Folding f = readFolding();
    // Without this an unreadable file would first show up as a misleading mismatch at U+0041.
    ASSERT_FALSE(f.full.empty());
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        auto s = f.simple.find(c);
        int32_t simple = s == f.simple.end() ? c : s->second;
        auto t = f.turkic.find(c);
        ASSERT_EQ(u_foldCase(c, U_FOLD_CASE_DEFAULT), simple) << hex(c);
        // A Turkic entry wins over the default: U+0049 folds to U+0131 instead of U+0069. All
        // other code points must fold as they do without the option.
        ASSERT_EQ(u_foldCase(c, U_FOLD_CASE_EXCLUDE_SPECIAL_I), t == f.turkic.end() ? simple : t->second) << hex(c);

        const UChar* p = nullptr;
        Cps full = fullFold(f, c);
        int32_t r = ucase_toFullFolding(csp(), c, &p, U_FOLD_CASE_DEFAULT);
        ASSERT_EQ(resultText(c, r, p), toUtf16(full)) << hex(c);
        // An unchanged code point has to be reported as ~c, not as c. For 0x61 that is -0x62,
        // which a caller can tell from a real mapping by its sign alone.
        if (full == Cps{c}) {
            ASSERT_EQ(r, ~c) << hex(c);
        }
        r = ucase_toFullFolding(csp(), c, &p, U_FOLD_CASE_EXCLUDE_SPECIAL_I);
        // The Turkic folding is a single code point even where the full one is a string: U+0130
        // gives U+0069 here, but U+0069 U+0307 by default.
        ASSERT_EQ(resultText(c, r, p), t == f.turkic.end() ? toUtf16(full) : toUtf16({t->second})) << hex(c);
    }
}

// Full mappings: every unconditional line of SpecialCasing.txt, and the simple mapping for every
// other code point that no line names.
TEST(CaseProps, UnconditionalFullMappingsMatchSpecialCasing) {
    std::map<int32_t, Simple> data = readSimple();
    std::map<int32_t, Special> plain;
    std::set<int32_t> conditional;
    // A code point can be in both collections, as U+0130 is, with an unconditional line and
    // further lines for some languages.
    for (const Special& s : readSpecial()) {
        if (s.language.empty() && s.condition.empty()) {
            plain[s.c] = s;
        } else {
            conditional.insert(s.c);
        }
    }
    ASSERT_FALSE(plain.empty());
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        Cps lower, upper, title;
        // An unconditional line replaces the simple mappings as a whole; nothing is merged from
        // UnicodeData for such a code point.
        if (plain.count(c)) {
            lower = plain[c].lower, upper = plain[c].upper, title = plain[c].title;
        } else {
            auto it = data.find(c);
            Simple m = it == data.end() ? Simple{c, c, c} : it->second;
            lower = {m.lower}, upper = {m.upper}, title = {m.title};
        }
        const UChar* p = nullptr;
        // With a null iterator there is no context, so the context conditions do not hold: U+03A3
        // is expected to give U+03C3, not the final form U+03C2.
        int32_t r = ucase_toFullLower(csp(), c, nullptr, nullptr, &p, "", nullptr);
        ASSERT_EQ(resultText(c, r, p), toUtf16(lower)) << hex(c);
        if (lower == Cps{c}) {
            ASSERT_EQ(r, ~c) << hex(c);
        }
        r = ucase_toFullUpper(csp(), c, nullptr, nullptr, &p, "", nullptr);
        ASSERT_EQ(resultText(c, r, p), toUtf16(upper)) << hex(c);
        // A null locale is passed here on purpose; it has to give the same root behaviour as ""
        // does above.
        r = ucase_toFullTitle(csp(), c, nullptr, nullptr, &p, nullptr, nullptr);
        ASSERT_EQ(resultText(c, r, p), toUtf16(title)) << hex(c);
        // Code points with a conditional line are left out because the language or the neighbours
        // used below could change their result. They are covered by
        // ConditionalMappingsMatchSpecialCasing.
        if (!conditional.count(c)) {
            // Without conditional lines no context and no language changes anything.
            ASSERT_EQ(mapIn(ucase_toFullLower, u"\u03A3", c, u"\u0301", "tr"), toUtf16(lower)) << hex(c);
            ASSERT_EQ(mapIn(ucase_toFullUpper, u"i", c, u"\u0307", "lt"), toUtf16(upper)) << hex(c);
        }
    }
}

namespace {

// The name is the condition without a "Not_" prefix. Negated conditions use the same fixture with
// the two lists exchanged, so both lists need entries that are exact for the plain condition.
struct ConditionFixture {
    const char* condition;
    // Contexts (before, after) in which the condition holds, and in which it does not.
    std::vector<std::pair<std::u16string, std::u16string>> holds, fails;
};

// In the first entry an apostrophe is skipped in both directions: "a'" before still finds the
// letter a, while "'a" after finds a letter and so the sigma is not final. For the dot conditions
// U+0323, a mark below, does not interrupt the search, but U+0301, another mark above, does; a
// base letter in between ends it as well.
const ConditionFixture kConditions[] = {
    {"Final_Sigma",
     {{u"a", u""}, {u"a'", u""}, {u"a\u00AD", u"."}, {u"\U00010428", u" b"}, {u"A", u"''"}},
     {{u"a", u"a"}, {u"", u""}, {u" ", u""}, {u"a", u"'a"}, {u"1", u""}, {u"a", u"\U00010428"}}},
    {"After_Soft_Dotted",
     {{u"i", u""}, {u"j\u0323", u""}, {u"\u1E2D", u""}, {u"\U0001D422", u""}},
     {{u"a", u""}, {u"i\u0301", u""}, {u"", u""}, {u"i a", u""}}},
    {"More_Above",
     {{u"", u"\u0301"}, {u"", u"\u0323\u0300"}, {u"", u"\u0307"}},
     {{u"", u""}, {u"", u"a\u0301"}, {u"", u"\u0323"}}},
    {"Before_Dot",
     {{u"", u"\u0307"}, {u"", u"\u0323\u0307"}},
     {{u"", u""}, {u"", u"\u0301\u0307"}, {u"", u"a\u0307"}}},
    {"After_I",
     {{u"I", u""}, {u"I\u0323", u""}},
     {{u"", u""}, {u"I\u0301", u""}, {u"i", u""}, {u"Ia", u""}}},
};

// Returns null for an unknown name, which the caller turns into a test failure, so a new condition
// in the data cannot go unnoticed.
const ConditionFixture* fixtureFor(const std::string& condition) {
    for (const ConditionFixture& f : kConditions) {
        if (condition == f.condition) return &f;
    }
    return nullptr;
}

}  // namespace

// Every conditional line of SpecialCasing.txt: its mappings where its language and condition
// hold, and the mappings it overrides where they do not.
TEST(CaseProps, ConditionalMappingsMatchSpecialCasing) {
    std::map<int32_t, Simple> data = readSimple();
    std::vector<Special> lines = readSpecial();
    int checked = 0;
    for (const Special& s : lines) {
        if (s.language.empty() && s.condition.empty()) continue;
        Cps lower, upper, title;  // what applies when this line does not
        auto it = data.find(s.c);
        Simple m = it == data.end() ? Simple{s.c, s.c, s.c} : it->second;
        lower = {m.lower}, upper = {m.upper}, title = {m.title};
        // Outside its language a code point falls back to its unconditional line if there is one,
        // not to the simple mapping. U+0130 then lowercases to U+0069 U+0307 rather than to U+0069
        // alone.
        for (const Special& o : lines) {
            if (o.c == s.c && o.language.empty() && o.condition.empty()) {
                lower = o.lower, upper = o.upper, title = o.title;
            }
        }
        // rfind with position 0 can match at the start only, so this is a prefix test; substr(4)
        // then drops the "Not_".
        bool negated = s.condition.rfind("Not_", 0) == 0;
        std::string name = negated ? s.condition.substr(4) : s.condition;
        // A line with a language but no condition holds in any context, so one empty context is
        // enough and there is nothing that fails.
        std::vector<std::pair<std::u16string, std::u16string>> holds{{u"", u""}}, fails;
        if (!name.empty()) {
            const ConditionFixture* f = fixtureFor(name);
            ASSERT_NE(f, nullptr) << "line " << s.line << ": no fixture for " << name;
            holds = negated ? f->fails : f->holds;
            fails = negated ? f->holds : f->fails;
        }
        const char* lang = s.language.c_str();
        // Checks that a region after the language makes no difference: "tr" and "tr_XX" give the
        // same result. Without a language both strings are empty and the root locale is tested
        // twice.
        std::string regional = s.language.empty() ? "" : s.language + "_XX";
        for (const auto& ctx : holds) {
            for (const char* loc : {lang, regional.c_str()}) {
                EXPECT_EQ(mapIn(ucase_toFullLower, ctx.first, s.c, ctx.second, loc), toUtf16(s.lower)) << "line " << s.line;
                EXPECT_EQ(mapIn(ucase_toFullUpper, ctx.first, s.c, ctx.second, loc), toUtf16(s.upper)) << "line " << s.line;
                EXPECT_EQ(mapIn(ucase_toFullTitle, ctx.first, s.c, ctx.second, loc), toUtf16(s.title)) << "line " << s.line;
            }
            // In a context where the condition holds, another locale must still get the fallback
            // mappings, which shows that the language alone switches the line on.
            if (!s.language.empty()) {
                EXPECT_EQ(mapIn(ucase_toFullLower, ctx.first, s.c, ctx.second, ""), toUtf16(lower)) << "line " << s.line;
                EXPECT_EQ(mapIn(ucase_toFullUpper, ctx.first, s.c, ctx.second, "en"), toUtf16(upper)) << "line " << s.line;
            }
            ++checked;
        }
        // The opposite case: the language matches but the condition does not, so the fallback
        // applies again.
        for (const auto& ctx : fails) {
            EXPECT_EQ(mapIn(ucase_toFullLower, ctx.first, s.c, ctx.second, lang), toUtf16(lower)) << "line " << s.line;
            EXPECT_EQ(mapIn(ucase_toFullUpper, ctx.first, s.c, ctx.second, lang), toUtf16(upper)) << "line " << s.line;
            EXPECT_EQ(mapIn(ucase_toFullTitle, ctx.first, s.c, ctx.second, lang), toUtf16(title)) << "line " << s.line;
        }
    }
    // Counts the contexts tried, so that an empty or misread file cannot pass by running no
    // checks.
    EXPECT_GT(checked, 20);
}

// The rows show that the language is the leading subtag, in either case and in two- or
// three-letter form, ended by '_', '-', '@', '.' or the end of the string. "trk" and "turkish"
// merely begin like a match, and the TR in "en_TR" is a region, so these keep the default U+0049.
TEST(CaseProps, LanguageOfLocaleId) {
    const struct {
        const char* locale;
        int32_t upperOfI;  // U+0069 uppercases to U+0130 only in Turkish and Azerbaijani
    } cases[] = {
        {"tr", 0x130},    {"TR", 0x130},      {"tr_TR", 0x130},    {"tr-TR", 0x130}, {"az_Latn_AZ", 0x130},
        {"tur", 0x130},   {"aze", 0x130},     {"tr@x=y", 0x130},   {"tr.UTF-8", 0x130},
        {"", 0x49},       {nullptr, 0x49},    {"t", 0x49},         {"trk", 0x49},    {"en_TR", 0x49},
        {"lt", 0x49},     {"root", 0x49},     {"turkish", 0x49},   {"_tr", 0x49},
    };
    for (const auto& c : cases) {
        const UChar* p = nullptr;
        int32_t cache = 0;
        int32_t r = ucase_toFullUpper(csp(), 'i', nullptr, nullptr, &p, c.locale, &cache);
        EXPECT_EQ(r, c.upperOfI) << (c.locale ? c.locale : "(null)");
        // The cache remembers the language: a second call with another locale keeps the first.
        EXPECT_NE(cache, 0);
        // For "tr" this still gives U+0130, although "lt" with a fresh cache would give U+0049.
        // One cache therefore belongs to one locale.
        EXPECT_EQ(ucase_toFullUpper(csp(), 'i', nullptr, nullptr, &p, "lt", &cache), c.upperOfI);
    }
}

TEST(CaseProps, TypesAndPropertiesMatchTheUcd) {
    std::set<int32_t> lower = readProperty("DerivedCoreProperties.txt", "Lowercase");
    std::set<int32_t> upper = readProperty("DerivedCoreProperties.txt", "Uppercase");
    std::set<int32_t> ignorable = readProperty("DerivedCoreProperties.txt", "Case_Ignorable");
    std::set<int32_t> softDotted = readProperty("PropList.txt", "Soft_Dotted");
    std::map<int32_t, std::string> gc = readGeneralCategories();
    ASSERT_FALSE(ignorable.empty());
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        auto g = gc.find(c);
        // Lowercase and Uppercase are the derived properties, which reach further than the general
        // categories Ll and Lu. Titlecase letters have neither property, so they are found by
        // their category Lt.
        int32_t type = lower.count(c) ? UCASE_LOWER
                       : upper.count(c) ? UCASE_UPPER
                       : (g != gc.end() && g->second == "Lt") ? UCASE_TITLE
                                                              : UCASE_NONE;
        ASSERT_EQ(ucase_getType(csp(), c), type) << hex(c);
        int32_t t = ucase_getTypeOrIgnorable(csp(), c);
        // The case type takes precedence: a code point that is both cased and case-ignorable, such
        // as U+02B0, reports its type, and -1 is left for uncased ignorables.
        ASSERT_EQ(t, type != UCASE_NONE ? type : ignorable.count(c) ? -1 : 0) << hex(c);
        ASSERT_EQ(ucase_isSoftDotted(csp(), c) != 0, softDotted.count(c) != 0) << hex(c);
    }
    // Out-of-range input is typed as uncased instead of reaching the data.
    EXPECT_EQ(ucase_getType(csp(), -1), UCASE_NONE);
    EXPECT_EQ(ucase_getType(csp(), 0x110000), UCASE_NONE);
}

// Case-sensitive: changed by a mapping or folding, or part of the result of one.
TEST(CaseProps, CaseSensitiveIsEverySourceAndTargetOfAMapping) {
    std::map<int32_t, Simple> data = readSimple();
    Folding f = readFolding();
    std::set<int32_t> expected;
    // Identity mappings add nothing, so a digit stays out. U+00DF with the uppercase 0053 0053
    // adds U+00DF and U+0053; U+0307 gets in because it is part of the lowercase of U+0130.
    auto note = [&](int32_t c, const Cps& m) {
        if (m != Cps{c}) {
            expected.insert(c);
            expected.insert(m.begin(), m.end());
        }
    };
    for (const auto& d : data) {
        note(d.first, {d.second.lower});
        note(d.first, {d.second.upper});
        note(d.first, {d.second.title});
    }
    for (const auto& s : f.simple) note(s.first, {s.second});
    for (const auto& s : f.full) note(s.first, s.second);
    for (const auto& s : f.turkic) note(s.first, {s.second});
    // Conditional and language-specific lines count as well, because the property does not depend
    // on a locale or context.
    for (const Special& s : readSpecial()) {
        note(s.c, s.lower);
        note(s.c, s.upper);
        note(s.c, s.title);
    }
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(ucase_isCaseSensitive(csp(), c) != 0, expected.count(c) != 0) << hex(c);
    }
}

// Closure: code points with equal full folding are in each other's closure, a string folding is
// in the closure of each code point folding to it, and nothing else is there.
TEST(CaseProps, ClosureHoldsExactlyTheCaseInsensitiveEquals) {
    Folding f = readFolding();
    std::map<Cps, std::set<int32_t>> byFull;
    // Each code point falls into exactly one group, keyed by its full folding. Most groups have a
    // single member that folds to itself.
    for (int32_t c = 0; c <= 0x10FFFF; ++c) byFull[fullFold(f, c)].insert(c);
    for (const auto& group : byFull) {
        // A group with one member and a one-code-point folding demands nothing. A single member
        // with a longer folding is kept, because its folding string still has to be in the
        // closure.
        if (group.second.size() < 2 && group.first.size() < 2) continue;
        for (int32_t c : group.second) {
            SetCollector s = closureOf(c);
            for (int32_t other : group.second) {
                if (other != c) {
                    ASSERT_TRUE(s.cps.count(other)) << hex(other) << " not in closure of " << hex(c);
                }
            }
            // The closure adds the other members; a caller that wants c in its set has to add it.
            EXPECT_FALSE(s.cps.count(c)) << hex(c);
            if (group.first.size() > 1) {
                EXPECT_TRUE(s.strings.count(toUtf16(group.first))) << hex(c);
            }
        }
    }
    // Nothing else: simple folding joins no two classes of full folding in this data, so every
    // member shares the full folding of c.
    for (int32_t c = 0; c <= 0x10FFFF; ++c) {
        SetCollector s = closureOf(c);
        for (int32_t other : s.cps) ASSERT_EQ(fullFold(f, other), fullFold(f, c)) << hex(other) << " " << hex(c);
        for (const std::u16string& str : s.strings) ASSERT_EQ(str, toUtf16(fullFold(f, c))) << hex(c);
    }
    // Fixed expectations that do not depend on the data reader: U+212A, the Kelvin sign, folds to
    // k, and the two sharp s letters share the folding "ss".
    SetCollector k = closureOf('k');
    EXPECT_EQ(k.cps, (std::set<int32_t>{'K', 0x212A}));
    SetCollector sharpS = closureOf(0xDF);
    EXPECT_EQ(sharpS.cps, (std::set<int32_t>{0x1E9E}));
    EXPECT_EQ(sharpS.strings, (std::set<std::u16string>{u"ss"}));
    EXPECT_TRUE(closureOf('1').cps.empty());
    // The Turkic letters stay apart under the default folding.
    EXPECT_EQ(closureOf('i').cps, (std::set<int32_t>{'I'}));
    EXPECT_TRUE(closureOf(0x131).cps.empty());
}

TEST(CaseProps, StringClosureFindsTheCodePointsOfAFolding) {
    Folding f = readFolding();
    std::map<std::u16string, std::set<int32_t>> byString;
    for (const auto& m : f.full) {
        // Foldings to a single code point are left out, since they are reached through the code
        // point closure and not through a string.
        if (m.second.size() > 1) byString[toUtf16(m.second)].insert(m.first);
    }
    ASSERT_FALSE(byString.empty());
    for (const auto& e : byString) {
        SetCollector s;
        USetAdder a = s.adder();
        ASSERT_TRUE(ucase_addStringCaseClosure(csp(), reinterpret_cast<const UChar*>(e.first.data()),
                                               int32_t(e.first.size()), &a));
        // Tests for presence here; the table below compares complete sets and so also rules out
        // extra code points.
        for (int32_t c : e.second) EXPECT_TRUE(s.cps.count(c)) << hex(c);
    }
    // A string of one code point yields that code point as well as its closure: "k" gives k, K and
    // U+212A, whereas closureOf('k') leaves k out. An unpaired surrogate counts as such a code
    // point and yields just itself. "ssx" shows that a match on a prefix is not enough.
    const struct {
        const char16_t* s;
        int32_t length;
        bool found;
        std::set<int32_t> cps;  // exactly these code points
    } cases[] = {
        {u"ss", 2, true, {0xDF, 0x1E9E}},
        {u"SS", 2, true, {0xDF, 0x1E9E}},  // folded before the lookup
        {u"sS", -1, true, {0xDF, 0x1E9E}},
        {u"\u03B9\u0308\u0301", 3, true, {0x390, 0x1FD3}},
        {u"st", 2, true, {0xFB05, 0xFB06}},
        {u"k", 1, true, {'k', 'K', 0x212A}},
        {u"xyz", 3, false, {}},
        {u"ssx", 3, false, {}},
        {u"", 0, false, {}},
        {u"\xD800", 1, true, {0xD800}},
    };
    for (const auto& c : cases) {
        SetCollector s;
        USetAdder a = s.adder();
        // The message needs an explicit end, and the one row with length -1 is "sS", hence the 2.
        EXPECT_EQ(ucase_addStringCaseClosure(csp(), reinterpret_cast<const UChar*>(c.s), c.length, &a) != 0, c.found)
            << std::string(c.s, c.s + (c.length < 0 ? 2 : c.length));
        EXPECT_EQ(s.cps, c.cps);
    }
    // A string longer than any folding is rejected without reading past its length.
    std::u16string longer(200, u'a');
    SetCollector s;
    USetAdder a = s.adder();
    EXPECT_FALSE(ucase_addStringCaseClosure(csp(), reinterpret_cast<const UChar*>(longer.data()), 200, &a));
    // A null string with a positive length returns false instead of being read.
    EXPECT_FALSE(ucase_addStringCaseClosure(csp(), nullptr, 2, &a));
}
