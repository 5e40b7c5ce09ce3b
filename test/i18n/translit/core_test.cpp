// The transliterator protocol: ranges, incremental input, filters and rollback, elements, IDs,
// the registry, display names, utrans_stripRules and the C interface.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cpdtrans.h"
#include "strenum.h"
#include "tridpars.h"
#include "translit.h"
#include "uniset.h"

extern "C" int utransCScenario(void);  // utrans_c.c

using orv::Transliterator;
using orv::TransliteratorIDParser;
using orv::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

// Builds a forward transliterator that the caller owns. The parse error details are dropped, so
// status is the only report of bad rule text.
Transliterator* rules(const char16_t* id, const char16_t* text, UErrorCode& status) {
    UParseError pe;
    return Transliterator::createFromRules(UnicodeString(id), UnicodeString(text), UTRANS_FORWARD, pe, status);
}

TEST(Protocol, RangesAndPositions) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t(rules(u"T", u"a > bb;", status));
    UnicodeString s(u"aaaaaa");
    // A start of 5 lies past the limit 3, and in the next call the limit 7 lies past the 6 units
    // of text. Both return -1 and must leave the string as it was, since the later result is built
    // on six "a".
    EXPECT_EQ(-1, t->transliterate(s, 5, 3));
    EXPECT_EQ(-1, t->transliterate(s, 0, 7));
    UnicodeString empty;
    EXPECT_EQ(0, t->transliterate(empty, 0, 0));
    // The return value is the new limit: 3 plus the two units gained. The "a" at 0 and the three
    // from 3 on lie outside the range and stay.
    EXPECT_EQ(5, t->transliterate(s, 1, 3));  // two "a" become four units
    EXPECT_EQ("abbbbaaa", utf8(s));

    // Here start is 2 and limit is 1, an order the incremental call rejects through status.
    UTransPosition bad{0, 3, 2, 1};
    t->transliterate(s, bad, status);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, status);
    status = U_OK;
    // finishTransliteration takes no status, so the unchanged text is the only sign that limits
    // beyond the 8 units were refused.
    UTransPosition beyond{0, 99, 0, 99};
    t->finishTransliteration(s, beyond);  // silently nothing
    EXPECT_EQ("abbbbaaa", utf8(s));
}

TEST(Protocol, LeadSurrogateWaitsForTrail) {
    UErrorCode status = U_OK;
    // U+1F600 is the pair D83D DE00, and the second rule matches its lead surrogate alone. If a
    // lead at the end of the input were converted at once, the result would hold "y" and the first
    // rule could never match.
    std::unique_ptr<Transliterator> t(rules(u"T", u"\\U0001F600 > x; \\uD83D > y;", status));
    ASSERT_EQ(U_OK, status);
    UnicodeString s;
    UTransPosition pos{0, 0, 0, 0};
    t->transliterate(s, pos, UnicodeString(UChar(0xD83D)), status);
    // The lead has been added to the text but not processed: the length is 1 while start is still
    // 0.
    EXPECT_EQ(0, pos.start);
    EXPECT_EQ(1, s.length());
    t->transliterate(s, pos, UnicodeString(UChar(0xDE00)), status);
    EXPECT_EQ("x", utf8(s));
    EXPECT_EQ(U_OK, status);
}

TEST(Protocol, FilterRunsSeeContextButChangeOnlyAccepted) {
    UErrorCode status = U_OK;
    // The filter splits the text into the runs "abc" and "def". In the first, "a" becomes "A"
    // because the rule still sees the "x" before the run, although the filter bars that "x" from
    // being changed. The other letters fall to the second rule and become "Y".
    std::unique_ptr<Transliterator> t(rules(u"T", u"x{a > A; [a-z] > Y;", status));
    t->adoptFilter(new orv::UnicodeSet(UnicodeString(u"[^x]"), status));
    UnicodeString s(u"xxabcxxdefxx");
    t->transliterate(s);
    EXPECT_EQ("xxAYYxxYYYxx", utf8(s));
    // Incremental input reaches the same result.
    UnicodeString inc;
    UTransPosition pos{0, 0, 0, 0};
    // The cast selects the overload that takes one code point, which is sufficient because the
    // text has no surrogates.
    for (UChar c : std::u16string(u"xxabcxxdefxx")) t->transliterate(inc, pos, UChar32(c), status);
    t->finishTransliteration(inc, pos);
    EXPECT_EQ(utf8(s), utf8(inc));
}

TEST(Protocol, RollbackKeepsIncrementalEqualToWhole) {
    // The middle pass holds "A" back waiting for "B"; the filter makes the compound work in
    // runs, so without rollback the first pass's "A" would be stranded.
    UErrorCode status = U_OK;
    // Whole text goes from "a" to "A" in the first pass, past the second, which finds no "B", and
    // to "b" in the third. The global filter accepts lowercase letters only, so an "A" left in the
    // text between calls would no longer be accepted and could not reach the last pass.
    std::unique_ptr<Transliterator> t(
        rules(u"T", u"::[:Ll:]; a > A; ::Null; AB > x; ::Null; A > b;", status));
    ASSERT_EQ(U_OK, status);
    // Each ::Null only separates the rule blocks, so three passes remain and the Null entries add
    // no elements.
    ASSERT_EQ(3, t->countElements());
    UnicodeString s;
    UTransPosition pos{0, 0, 0, 0};
    t->transliterate(s, pos, UnicodeString(u"a"), status);
    t->finishTransliteration(s, pos);
    EXPECT_EQ("b", utf8(s));
    UnicodeString whole(u"a");
    t->transliterate(whole);
    EXPECT_EQ("b", utf8(whole));
}

TEST(Protocol, ElementsAndCopies) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t(rules(u"T", u"a > b;", status));
    // A transliterator that is not a compound reports no elements, yet element 0 is the object
    // itself. Index 1 is already out of bounds.
    EXPECT_EQ(0, t->countElements());
    EXPECT_EQ(t.get(), &t->getElement(0, status));
    t->getElement(1, status);
    EXPECT_EQ(U_ERR_INDEX_OUT_OF_BOUNDS, status);
    status = U_OK;
    t->adoptFilter(new orv::UnicodeSet(UnicodeString(u"[a]"), status));
    std::unique_ptr<Transliterator> copy(t->clone());
    ASSERT_NE(nullptr, copy->getFilter());
    // Each object owns its filter, so a clone needs its own copy; a shared pointer would be
    // deleted twice.
    EXPECT_NE(t->getFilter(), copy->getFilter());
    // orphanFilter gives ownership back to the caller, hence the delete, and leaves the
    // transliterator without a filter.
    delete t->orphanFilter();
    EXPECT_EQ(nullptr, t->getFilter());
    EXPECT_EQ("T", utf8(copy->getID()));
}

TEST(Protocol, RulesWithIDBlocksMakeACompound) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t(rules(u"Mixed", u"::Any-Remove(Any-Null); a > b; :: Null;", status));
    ASSERT_EQ(U_OK, status);
    EXPECT_EQ(2, t->countElements());  // the Null block is dropped
    UnicodeString text(u"abc");
    t->transliterate(text);
    // The forward direction uses Any-Remove, not the ID in parentheses. It empties the text before
    // "a > b" runs, so no "b" appears.
    EXPECT_EQ("", utf8(text));

    std::unique_ptr<Transliterator> c(rules(u"Two", u"a > b; ::Any-Remove; c > d;", status));
    ASSERT_EQ(U_OK, status);
    ASSERT_EQ(3, c->countElements());
    // Rule blocks get generated names and the ID block keeps its own. The numbers count rule
    // blocks only, so the third element is %Pass2.
    EXPECT_EQ("%Pass1", utf8(c->getElement(0, status).getID()));
    EXPECT_EQ("Any-Remove", utf8(c->getElement(1, status).getID()));
    EXPECT_EQ("%Pass2", utf8(c->getElement(2, status).getID()));
    UnicodeString written;
    // Written back as rules, the passes appear as their rule text and the generated names do not
    // show.
    c->toRules(written, FALSE);
    EXPECT_EQ("a > b;\n::Any-Remove;\nc > d;", utf8(written));
}

// The canonical form is compared only when parsing is expected to succeed and does; rows that fail
// leave it empty.
struct IDCase {
    const char16_t* id;
    UTransDirection dir;
    UBool ok;
    const char16_t* canonical;
};

// In reverse, source and target change places while the variant stays, as in Greek-Latin/UNGEGN.
// Names such as Upper and Title have a set inverse instead. A compound also runs backwards: the
// last ID comes first, and the filter in parentheses at the end becomes the leading one, giving
// "[xyz];Cyrillic-Greek;Greek-Latin".
const IDCase kIDCases[] = {
    {u"Latin-Greek", UTRANS_FORWARD, TRUE, u"Latin-Greek"},
    {u" Latin - Greek ", UTRANS_FORWARD, TRUE, u"Latin-Greek"},
    {u"[a-z] Latin-Greek", UTRANS_FORWARD, TRUE, u"[a-z]Latin-Greek"},
    {u"Latin-Greek/UNGEGN", UTRANS_REVERSE, TRUE, u"Greek-Latin/UNGEGN"},
    {u"Any-Upper", UTRANS_REVERSE, TRUE, u"Any-Lower"},
    {u"Upper", UTRANS_REVERSE, TRUE, u"Lower"},
    {u"Title", UTRANS_REVERSE, TRUE, u"Lower"},
    {u"Any-Remove", UTRANS_REVERSE, TRUE, u"Any-Null"},
    {u"A(B)", UTRANS_FORWARD, TRUE, u"A(B)"},
    {u"A(B)", UTRANS_REVERSE, TRUE, u"B(A)"},
    {u"(B)", UTRANS_FORWARD, TRUE, u"(B)"},
    {u"[abc]; Latin-Greek; Null;", UTRANS_FORWARD, TRUE, u"[abc];Latin-Greek;Null"},
    {u"Latin-Greek; Greek-Cyrillic; ([xyz])", UTRANS_REVERSE, TRUE, u"[xyz];Cyrillic-Greek;Greek-Latin"},
    {u"Latin-Greek;", UTRANS_FORWARD, TRUE, u"Latin-Greek"},
    {u"Latin-Greek; @@", UTRANS_FORWARD, FALSE, u""},
    {u"", UTRANS_FORWARD, FALSE, u""},
    {u"[a", UTRANS_FORWARD, FALSE, u""},
    {u"-", UTRANS_FORWARD, FALSE, u""},
};

TEST(IDs, CompoundParsing) {
    for (const IDCase& c : kIDCases) {
        UnicodeString canonical;
        std::vector<TransliteratorIDParser::SingleID*> list;
        orv::UnicodeSet* filter = nullptr;
        const UBool ok = TransliteratorIDParser::parseCompoundID(UnicodeString(c.id), c.dir, canonical, list, filter);
        EXPECT_EQ(c.ok, ok) << utf8(UnicodeString(c.id));
        if (ok) {
            EXPECT_EQ(utf8(UnicodeString(c.canonical)), utf8(canonical)) << utf8(UnicodeString(c.id));
        }
        // The caller owns the parsed entries and the filter. The cleanup also runs for rows that
        // fail, where deleting a null filter does nothing.
        for (auto* s : list) delete s;
        delete filter;
    }
}

// A plain filter at the front applies to the forward direction. In reverse only a filter in
// parentheses at the end would count, and this ID has none.
TEST(IDs, GlobalFilterBelongsToOneDirection) {
    UnicodeString canonical;
    std::vector<TransliteratorIDParser::SingleID*> list;
    orv::UnicodeSet* filter = nullptr;
    ASSERT_TRUE(TransliteratorIDParser::parseCompoundID(UnicodeString(u"[abc];Null"), UTRANS_FORWARD, canonical,
                                                        list, filter));
    EXPECT_NE(nullptr, filter);
    delete filter;
    for (auto* s : list) delete s;
    // The entries were just deleted, so their pointers must leave the list before it is used
    // again, or the last loop could delete them twice.
    list.clear();
    ASSERT_TRUE(TransliteratorIDParser::parseCompoundID(UnicodeString(u"[abc];Null"), UTRANS_REVERSE, canonical,
                                                        list, filter));
    // filter held the old, freed address going into this call, so a null here also shows that the
    // call resets it.
    EXPECT_EQ(nullptr, filter);
    for (auto* s : list) delete s;
}

TEST(IDs, SourceTargetVariant) {
    UnicodeString s, t, v;
    UBool sawSource;
    TransliteratorIDParser::IDtoSTV(UnicodeString(u"Latin-Greek/UNGEGN"), s, t, v, sawSource);
    // Joining the three parts with spaces checks them in one comparison and shows that the variant
    // comes back without its slash.
    EXPECT_EQ("Latin Greek UNGEGN", utf8(s + u" " + t + u" " + v));
    EXPECT_TRUE(sawSource);
    TransliteratorIDParser::IDtoSTV(UnicodeString(u"Hex/C"), s, t, v, sawSource);
    // With no source in the ID, "Any" is filled in, and sawSource tells this apart from an "Any"
    // that was written out.
    EXPECT_EQ("Any Hex C", utf8(s + u" " + t + u" " + v));
    EXPECT_FALSE(sawSource);
    TransliteratorIDParser::IDtoSTV(UnicodeString(u"Latin/BGN-Greek"), s, t, v, sawSource);
    // The variant may also follow the source; it is still returned as the variant.
    EXPECT_EQ("Latin Greek BGN", utf8(s + u" " + t + u" " + v));
}

TEST(Registry, RegisterLookUpUnregister) {
    UErrorCode status = U_OK;
    // Built-in and other entries share this registry, so the test checks changes against the
    // starting count: one more for Test-Rot, two with Test-Alias, unchanged on replacement, and
    // back to the start at the end.
    const int32_t before = Transliterator::countAvailableIDs();
    Transliterator* rot = rules(u"Test-Rot", u"a <> n; b <> o;", status);
    ASSERT_EQ(U_OK, status);
    // The registry takes over the object, which is why rot is a plain pointer and is not deleted
    // here.
    Transliterator::registerInstance(rot);
    EXPECT_EQ(before + 1, Transliterator::countAvailableIDs());

    // The ID is given in lower case to show that lookup ignores case.
    std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString(u"test-rot"), UTRANS_FORWARD, status));
    ASSERT_NE(nullptr, t);
    UnicodeString s(u"abc");
    t->transliterate(s);
    EXPECT_EQ("noc", utf8(s));

    // As a function and as an ID line of other rules.
    std::unique_ptr<Transliterator> f(rules(u"F", u"(.) > &Test-Rot($1) '.';", status));
    ASSERT_EQ(U_OK, status);
    s = u"ab";
    f->transliterate(s);
    // Each character is captured, passed through Test-Rot and followed by a full stop: "a" gives
    // "n." and "b" gives "o.".
    EXPECT_EQ("n.o.", utf8(s));
    std::unique_ptr<Transliterator> g(rules(u"G", u"::Test-Rot; n > N;", status));
    s = u"ab";
    g->transliterate(s);
    // The ID line runs first and turns "ab" into "no"; only then can the rule change "n" to "N".
    EXPECT_EQ("No", utf8(s));

    // Registering again replaces; rule text registered as an alias is parsed on first use.
    Transliterator::registerAlias(UnicodeString(u"Test-Alias"), UnicodeString(u"Test-Rot;Any-Null"));
    std::unique_ptr<Transliterator> a(Transliterator::createInstance(UnicodeString(u"Test-Alias"), UTRANS_FORWARD, status));
    ASSERT_NE(nullptr, a);
    // The alias opens as a compound of its two IDs. Any-Null counts as an element here, unlike a
    // ::Null line in rule text.
    EXPECT_EQ(2, a->countElements());

    std::unique_ptr<orv::StringEnumeration> ids(Transliterator::getAvailableIDs(status));
    int32_t found = 0;
    while (const UnicodeString* id = ids->snext(status)) found += *id == UnicodeString(u"Test-Rot");
    EXPECT_EQ(1, found);
    // The source Test has at least the targets Rot and Alias at this point.
    EXPECT_GE(Transliterator::countAvailableTargets(UnicodeString(u"Test")), 2);

    // Registering the same ID again replaces the entry, without listing it twice.
    Transliterator::registerInstance(rules(u"Test-Rot", u"a > z;", status));
    EXPECT_EQ(before + 2, Transliterator::countAvailableIDs());
    std::unique_ptr<Transliterator> replaced(Transliterator::createInstance(UnicodeString(u"Test-Rot"), UTRANS_FORWARD, status));
    s = u"ab";
    replaced->transliterate(s);
    // Only the new rule applies: "a" becomes "z", and "b", which the old rules turned into "o",
    // stays.
    EXPECT_EQ("zb", utf8(s));

    Transliterator::unregister(UnicodeString(u"Test-Rot"));
    Transliterator::unregister(UnicodeString(u"Test-Alias"));
    EXPECT_EQ(before, Transliterator::countAvailableIDs());
    // After removal the ID is unknown, which shows as a null result together with
    // U_ERR_INVALID_ID.
    EXPECT_EQ(nullptr, Transliterator::createInstance(UnicodeString(u"Test-Rot"), UTRANS_FORWARD, status));
    EXPECT_EQ(U_ERR_INVALID_ID, status);
}

TEST(Registry, Factories) {
    UErrorCode status = U_OK;
    Transliterator::registerFactory(
        UnicodeString(u"Test-Made"),
        [](const UnicodeString& id, Transliterator::Token) -> Transliterator* {
            // The factory signature has no status, so the rules are parsed with a local one and
            // the returned pointer is all the caller gets.
            UErrorCode s = U_OK;
            UParseError pe;
            return Transliterator::createFromRules(id, UnicodeString(u"x > y;"), UTRANS_FORWARD, pe, s);
        },
        Transliterator::integerToken(0));
    std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString(u"Test-Made"), UTRANS_FORWARD, status));
    ASSERT_NE(nullptr, t);
    UnicodeString s(u"xx");
    t->transliterate(s);
    EXPECT_EQ("yy", utf8(s));
    Transliterator::unregister(UnicodeString(u"Test-Made"));
}

TEST(Names, DisplayNameWithoutData) {
    UnicodeString name;
    EXPECT_EQ("Latin-Greek/UNGEGN", utf8(Transliterator::getDisplayName(UnicodeString(u"Latin-Greek/UNGEGN"), name)));
    EXPECT_EQ("Any-Hex", utf8(Transliterator::getDisplayName(UnicodeString(u"Hex"), name)));
    // name still holds "Any-Hex" from the line before. An ID without a target must give an empty
    // name, not that earlier text.
    EXPECT_EQ("", utf8(Transliterator::getDisplayName(UnicodeString(u"Latin-"), name)));
}

TEST(Names, BaseRulesEscapeTheID) {
    UErrorCode status = U_OK;
    std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString(u"Any-Null"), UTRANS_FORWARD, status));
    t->setID(UnicodeString(u"Any-\u00E9"));
    UnicodeString r;
    EXPECT_EQ("::Any-\\u00E9;", utf8(t->Transliterator::toRules(r, TRUE)));
}

struct StripCase {
    const char16_t* source;
    const char16_t* expected;
};

const StripCase kStripCases[] = {
    {u"a > b; # comment\nc > d;", u"a > b;c > d;"},
    {u"a > '#b';\n  c > d;", u"a > '#b';c > d;"},
    {u"a > \\u0062;", u"a > b;"},
    {u"a > \\u0020;", u"a > \\u0020;"},
    {u"a > b\\\nc;", u"a > bc;"},
    {u"# only a comment", u""},
};

TEST(StripRules, Table) {
    for (const StripCase& c : kStripCases) {
        const UnicodeString source(c.source);
        // utrans_stripRules is given no capacity, so the buffer must be large enough beforehand.
        // 64 units exceed every source in the table, and no row grows.
        UChar target[64];
        UErrorCode status = U_OK;
        const int32_t n = utrans_stripRules(source.getBuffer(), source.length(), target, &status);
        EXPECT_EQ(U_OK, status);
        EXPECT_EQ(utf8(UnicodeString(c.expected)), utf8(UnicodeString(target, n))) << utf8(source);
    }
    UErrorCode status = U_OK;
    const UnicodeString bad(u"a > \\uZZZZZ;");
    UChar target[16];
    // "Z" is not a hex digit, so the escape is malformed: the length is 0 and status reports the
    // parse error.
    EXPECT_EQ(0, utrans_stripRules(bad.getBuffer(), bad.length(), target, &status));
    EXPECT_EQ(U_ERR_PARSE, status);
}

TEST(CInterface, Scenario) { EXPECT_EQ(0, utransCScenario()); }

}  // namespace
