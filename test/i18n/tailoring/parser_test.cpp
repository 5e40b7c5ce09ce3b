// The rule parser: token lists of valid rules, errors of invalid ones, and the options block.
#include "tailoring_util.h"
#include "ucol_tok.h"

using namespace tailtest;

namespace {

// Runs rule strings through the tokenizer and compares the outcome with tables of expected text,
// errors and attributes. The token and error tests call ucol_tok_initTokenList and then
// ucol_tok_assembleTokenList on a fresh UColTokenParser. For valid rules, render flattens the
// resulting linked lists back into one string, so a table row can state a whole parse. Error rows
// that have an offset are also opened as collators, to see that status and offset survive that
// route. Options and imports are judged by the finished collator: its attributes, reorder codes
// and order.
const char* relationOf(uint32_t strength) {
    switch (strength) {
        case 0: return "<";
        case 1: return "<<";
        case 2: return "<<<";
        case 15: return "=";
        default: return "?";
    }
}

// A UColTokString is an offset and a length, not a pointer, and only means something together with
// its parser, which ucol_tok_chars uses to find the characters. That lets render cut a token into
// parts by making new offset and length pairs.
std::string text(const UColTokenParser& p, UColTokString s) {
    return show(std::u16string((const char16_t*)ucol_tok_chars(&p, s), (size_t)s.length));
}

// The lists in rule form: "&reset<token<<token..." per list, prefixes as "p|x", expansions "x/e".
std::string render(const UColTokenParser& p) {
    std::string out;
    for (const auto& lh : p.lists) {
        const UColToken* reset = lh->reset;
        std::string r = text(p, reset->source);
        if (r.compare(0, 6, "\\uFFFE") == 0) r = "[indirect]";
        out += "&" + r;
        // Follows the next links, so tokens come out in their final list order and not in the
        // order the rules named them: "&a<c&a<b" gives "&a<b<c".
        for (const UColToken* t = lh->first; t != nullptr; t = t->next) {
            out += relationOf(t->strength);
            if (t->prefix.length > 0) {
                // The source span holds the prefix directly followed by the string. For "&a<<<b|c"
                // it is "bc" with a prefix length of 1, so "b" is printed before the bar and the
                // remaining 2 - 1 = 1 unit, "c", after it.
                out += text(p, {t->source.offset, t->prefix.length}) + "|";
            }
            out += text(p, {t->source.offset + t->prefix.length, t->source.length - t->prefix.length});
            if (t->expansion.length > 0) out += "/" + text(p, t->expansion);
        }
    }
    return out;
}

// Returns a plain pointer that the tests here never close, unlike the collators they open, which a
// Collator closes.
UCollator* root() {
    UErrorCode status = U_OK;
    return ucol_initUCA(&status);
}

struct TokenCase {
    const char16_t* rules;
    const char* lists;
};

// Rendered text has no quoting, so read it with care: in "&#<'<<" the last two signs are a primary
// relation and then the token "<", not a secondary relation. A starred list repeats its relation
// before each character, with ranges filled in, so "<<<*b-df" becomes b, c, d and f, each after
// "<<<".
const TokenCase kTokens[] = {
    {u"&a<b<c", "&a<b<c"},
    {u"&a<c&a<b", "&a<b<c"},
    {u"&a<b&b<<c", "&a<b<<c"},
    {u"&a<<c&a<b", "&a<<c<b"},           // a primary goes after the weaker tokens of the reset
    {u"&a<b<c&x<b", "&a<c&x<b"},          // b moves; c keeps its place after a
    {u"&a<b<<c&x<b", "&a<c&x<b"},         // ... at the stronger strength
    {u"&a ; b , c", "&a<<b<<<c"},         // the old forms
    {u"&a<b=c", "&a<b=c"},
    {u"&ch<<x<<<y<z<<w", "&ch<<x/h<<<y/h<z<<w"},  // the reset's rest expands relations up to a primary
    {u"&a<x/yz<<<X", "&a<x/yz<<<X"},
    {u"&a<<<b|c", "&a<<<b|c"},
    {u"&a<*bcd", "&a<b<c<d"},
    {u"&a<*b-d", "&a<b<c<d"},
    {u"&a<<<*b-df", "&a<<<b<<<c<<<d<<<f"},
    {u"&'#'<''<\\<", "&#<'<<"},
    {u"&a<b # comment < c\n<d", "&a<b<d"},
    {u"&[before 2]b<<x", "&b<<x"},
    {u"&[first regular]<x&[last variable]<y", "&[indirect]<x&[indirect]<y"},
    {u"<x", "&[indirect]<x"},             // a relation at the start resets to the first ignorable
    {u"&a&b<c", "&b<c"},                  // a reset with nothing after it is dropped
    {u"&a<a<b&b<c", "&a<b<c"},            // a string after itself changes nothing
    {u"&a<b<b<<c", "&a<b<<c"},
    {u"[strength 1][caseFirst upper]&a<b", "&a<b"},
    {u"&a<b<[variable top]", "&a<b<\\uFFFF"},
};

TEST(TailoringParser, TokenLists) {
    for (const TokenCase& c : kTokens) {
        UColTokenParser p;
        UErrorCode status = U_OK;
        UParseError error;
        ucol_tok_initTokenList(&p, u(c.rules), -1, root(), nullptr, nullptr, &status);
        // Both calls share one status that is checked only afterwards, so an error from either of
        // them fails the case.
        ucol_tok_assembleTokenList(&p, &error, &status);
        ASSERT_EQ(status, U_OK) << show(c.rules) << " at " << error.offset;
        EXPECT_EQ(render(p), c.lists) << show(c.rules);
    }
}

// The contexts are the rule text just before and from the offset on, each at most 15 units long.
// In the row with offset 22, the 22 units before the error are cut to the last 15,
// "6789abcdefghij<". A negative offset means that only the status is checked.
struct ErrorCase {
    const char16_t* rules;
    UErrorCode status;
    int32_t offset;
    const char16_t* pre;
    const char16_t* post;
};

const ErrorCase kErrors[] = {
    {u"&a<b.c", U_ERR_INVALID_FORMAT, 4, u"&a<b", u".c"},
    {u"a<b", U_ERR_INVALID_FORMAT, 0, u"", u"a<b"},                       // text before a relation
    {u"&a<", U_ERR_INVALID_FORMAT, 2, u"&a", u"<"},                       // a relation without a string
    {u"&<a", U_ERR_INVALID_FORMAT, 0, u"", u"&<a"},                       // a reset without a string
    {u"&a<*d-b", U_ERR_INVALID_FORMAT, 6, u"&a<*d-", u"b"},              // a backwards range
    {u"&a<*b-d-f", U_ERR_INVALID_FORMAT, 7, u"&a<*b-d", u"-f"},          // a range from a range's end
    {u"&a<b-c", U_ERR_INVALID_FORMAT, 4, u"&a<b", u"-c"},                 // a range outside a starred list
    {u"[caseFirst sideways]&a<b", U_ERR_INVALID_FORMAT, 0, u"", u"[caseFirst side"},
    {u"&a<b[bogus]", U_ERR_INVALID_FORMAT, 4, u"&a<b", u"[bogus]"},
    {u"&a<b[charset latin1]", U_ERR_INVALID_FORMAT, 4, u"&a<b", u"[charset latin1"},
    {u"&[variable top]<a", U_ERR_INVALID_FORMAT, 1, u"&", u"[variable top]<"},
    {u"&[before 2]a<b", U_ERR_INVALID_FORMAT, 0, u"", u"&[before 2]a<b"},  // before 2 needs <<
    {u"&a<b[strength 1", U_ERR_INVALID_FORMAT, 4, u"&a<b", u"[strength 1"},
    {u"&0123456789abcdefghij<.", U_ERR_INVALID_FORMAT, 22, u"6789abcdefghij<", u"."},
    {u"[reorder Xx]&a<b", U_ERR_INVALID_FORMAT, 0, u"", u"[reorder Xx]&a<"},
    {u"[reorder Zzzzzz]&a<b", U_ERR_ILLEGAL_ARGUMENT, 0, u"", u"[reorder Zzzzzz"},
    {u"[import q-u-co-??]&a<b", U_ERR_ILLEGAL_ARGUMENT, -1, nullptr, nullptr},
};

TEST(TailoringParser, Errors) {
    for (const ErrorCase& c : kErrors) {
        UColTokenParser p;
        UErrorCode status = U_OK;
        UParseError error;
        memset(&error, 0x5A, sizeof error);
        ucol_tok_initTokenList(&p, u(c.rules), -1, root(), nullptr, nullptr, &status);
        ucol_tok_assembleTokenList(&p, &error, &status);
        EXPECT_EQ(status, c.status) << show(c.rules);
        // Must come before the context checks: such a row has null contexts, and building a string
        // from a null pointer is undefined. It also skips the second run through openRules.
        if (c.offset < 0) continue;
        EXPECT_EQ(error.line, 0) << show(c.rules);
        EXPECT_EQ(error.offset, c.offset) << show(c.rules);
        EXPECT_EQ(show((const char16_t*)error.preContext), show(c.pre)) << show(c.rules);
        EXPECT_EQ(show((const char16_t*)error.postContext), show(c.post)) << show(c.rules);
        // The same error reaches the caller of ucol_openRules.
        status = U_OK;
        UParseError viaOpen;
        Collator coll = openRules(c.rules, &status, &viaOpen);
        EXPECT_EQ(coll.get(), nullptr);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(viaOpen.offset, c.offset);
    }
}

// One attribute is read back per row. The rows cover options standing alone, before a tailoring
// and after one, as well as spelling: "[ STRENGTH 4 ]" shows that case and inner spaces don't
// matter, and "@" has the effect of "[backwards 2]".
struct OptionCase {
    const char16_t* rules;
    UColAttribute attribute;
    UColAttributeValue value;
};

const OptionCase kOptions[] = {
    {u"[strength 1]", COLL_STRENGTH, COLL_PRIMARY},
    {u"[strength I]", COLL_STRENGTH, COLL_IDENTICAL},
    {u"[ STRENGTH 4 ]", COLL_STRENGTH, COLL_QUATERNARY},
    {u"[alternate shifted]", COLL_ALTERNATE_HANDLING, COLL_SHIFTED},
    {u"[backwards 2]", COLL_FRENCH_SECONDARY, COLL_ON},
    {u"@", COLL_FRENCH_SECONDARY, COLL_ON},
    {u"[caseLevel on]", COLL_CASE_LEVEL, COLL_ON},
    {u"[caseFirst upper]", COLL_CASE_FIRST, COLL_UPPER_FIRST},
    {u"[caseFirst lower]&a<b", COLL_CASE_FIRST, COLL_LOWER_FIRST},
    {u"[normalization on]", COLL_NORMALIZATION_MODE, COLL_ON},
    {u"[hiraganaQ on]", COLL_HIRAGANA_QUATERNARY, COLL_ON},
    {u"[numericOrdering on]", COLL_NUMERIC_COLLATION, COLL_ON},
    {u"&a<b[numericOrdering on]", COLL_NUMERIC_COLLATION, COLL_ON},
};

TEST(TailoringParser, OptionsSetAttributes) {
    for (const OptionCase& c : kOptions) {
        UErrorCode status = U_OK;
        Collator coll = openRules(c.rules, &status);
        ASSERT_EQ(status, U_OK) << show(c.rules);
        EXPECT_EQ(ucol_getAttribute(coll.get(), c.attribute, &status), c.value) << show(c.rules);
        // An options-only collator writes an options image; a tailoring its whole image.
        uint8_t buffer[300];
        status = U_OK;
        // With no buffer and capacity 0 the call only measures the image. The status it leaves is
        // not looked at, and the next row starts with its own.
        int32_t n = ucol_cloneBinary(coll.get(), nullptr, 0, &status);
        // An '&' anywhere marks a row with a tailoring. Looking at the first character alone would
        // miss "[caseFirst lower]&a<b".
        EXPECT_EQ(n > UCOL_OPTIONS_IMAGE_SIZE, c.rules[0] == u'&' || u_strchr(u(c.rules), u'&') != nullptr)
            << show(c.rules);
        (void)buffer;
    }
    // The argument overrides the strength the rules set.
    UErrorCode status = U_OK;
    Collator coll(ucol_openRules(u(u"[strength 1]"), -1, COLL_DEFAULT, COLL_TERTIARY, nullptr, &status));
    EXPECT_EQ(ucol_getAttribute(coll.get(), COLL_STRENGTH, &status), COLL_TERTIARY);
    // Reorder codes are kept as the collator's defaults.
    coll.reset(ucol_openRules(u(u"[reorder Grek digit]"), -1, COLL_DEFAULT, COLL_DEFAULT, nullptr, &status));
    // Stops the test before coll is dereferenced, since a failed open gives a null collator.
    ASSERT_EQ(status, U_OK);
    ASSERT_EQ(coll->reorderCodesLength, 2);
    EXPECT_EQ(coll->reorderCodes[1], COLL_REORDER_CODE_DIGIT);
    // ... and they take effect: Greek, then digits, before Latin.
    expectOrder(coll.get(), {u"\u03B1", u"1", u"a"}, nullptr, "reorder");
    coll.reset(ucol_openRules(u(u"[reorder Grek]&a<b"), -1, COLL_DEFAULT, COLL_DEFAULT, nullptr, &status));
    ASSERT_EQ(status, U_OK);
    expectOrder(coll.get(), {u"\u03B1", u"a", u"b"}, nullptr, "reorder with a tailoring");
}

TEST(TailoringParser, NextArgument) {
    const UChar* s = u(u"  [caseFirst upper] rest");
    UColAttribute attribute;
    UColAttributeValue value;
    UErrorCode status = U_OK;
    const UChar* after = ucol_tok_getNextArgument(s, s + u_strlen(s), &attribute, &value, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(attribute, COLL_CASE_FIRST);
    EXPECT_EQ(value, COLL_UPPER_FIRST);
    // Two spaces and the 17 units of "[caseFirst upper]" make 19, so the result points just past
    // the closing bracket, at the space before "rest".
    EXPECT_EQ(after - s, 19);
    const UChar* bad = u(u"[caseFirst up]");
    EXPECT_EQ(ucol_tok_getNextArgument(bad, bad + u_strlen(bad), &attribute, &value, &status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);
}

// Imports: the importer's rules stand in place of the option and may import in turn; a
// cycle ends with an error.
const UChar* testImporter(const char*, const char* locale, const char* type, int32_t* length, UErrorCode* status) {
    // Static, because the caller gets a pointer into these arrays and goes on reading after the
    // return.
    static const char16_t kDe[] = u"&a<<x";
    static const char16_t kPhonebook[] = u"[import de]&o<<y";
    static const char16_t kLoop[] = u"[import und-u-co-loop]";
    const char16_t* r = nullptr;
    // A tag without a collation type, as in "[import de]", has to arrive here as type "standard",
    // and "phonebk" as the long name "phonebook". The loop rules are found by type alone, whatever
    // the locale.
    if (strcmp(locale, "de") == 0 && strcmp(type, "standard") == 0) r = kDe;
    if (strcmp(locale, "de") == 0 && strcmp(type, "phonebook") == 0) r = kPhonebook;
    if (strcmp(type, "loop") == 0) r = kLoop;
    if (r == nullptr) {
        *status = U_ERR_MISSING_RESOURCE;
        return nullptr;
    }
    *length = (int32_t)std::char_traits<char16_t>::length(r);
    return u(r);
}

TEST(TailoringParser, Import) {
    UErrorCode status = U_OK;
    // The imports nest two deep: the phonebook rules first pull in "&a<<x", then add "&o<<y", and
    // "&u<<z" comes last. All three must show in the order checked below.
    Collator coll(ucol_openRulesForImport(u(u"[import de-u-co-phonebk]&u<<z"), -1, COLL_DEFAULT, COLL_DEFAULT,
                                          nullptr, testImporter, nullptr, &status));
    ASSERT_EQ(status, U_OK);
    // Here "<" only means "sorts before"; the pairs a and x, o and y, u and z differ at the
    // secondary level.
    expectOrder(coll.get(), {u"a", u"x", u"o", u"y", u"u", u"z"}, "<<<<<", "imports");
    status = U_OK;
    coll.reset(ucol_openRulesForImport(u(u"[import und-u-co-loop]"), -1, COLL_DEFAULT, COLL_DEFAULT, nullptr,
                                       testImporter, nullptr, &status));
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
