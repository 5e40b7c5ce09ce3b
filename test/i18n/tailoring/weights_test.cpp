// Weight allocation and the CEs the builder gives tokens.
#include "tailoring_util.h"
#include "ucol_bld.h"
#include "utrie.h"

using namespace tailtest;

namespace {

std::vector<uint32_t> allocate(uint32_t low, uint32_t high, uint32_t n, uint32_t maxByte) {
    WeightRange ranges[7];
    int32_t count = ucol_allocWeights(low, high, n, maxByte, ranges);
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < n && count > 0; ++i) out.push_back(ucol_nextWeight(ranges, &count));
    return out;
}

struct AllocCase {
    uint32_t low, high, n, maxByte;
    std::vector<uint32_t> expected;  // the first weights handed out; empty: no room
    uint32_t last;                   // the n-th weight (0: not checked)
};

const AllocCase kAllocations[] = {
    {0x86000000, 0xFFFFFFFF, 3, 0xFF, {0x87000000, 0x88000000, 0x89000000}, 0},
    {0x86000000, 0xFFFFFFFF, 120, 0xFF, {0x87000000}, 0xFE000000},           // the single-byte range
    {0x86000000, 0xFFFFFFFF, 121, 0xFF, {0x87000000}, 0},                    // then longer ones
    {0x05000000, 0x05060000, 1, 0x3F, {}, 0},      // a one-byte lower limit that prefixes the upper
    {0x05000000, 0x05000000, 1, 0x3F, {}, 0},
    {0x06000000, 0x05000000, 1, 0x3F, {}, 0},
    {0x2A000000, 0x2B000000, 2, 0xFE, {}, 0},      // adjacent single bytes: no room at that length
    {0x2A050000, 0x2A080000, 2, 0xFE, {0x2A060000, 0x2A070000}, 0},
    {0x2A050000, 0x2A060000, 3, 0xFE, {}, 0},      // longer weights would have the lower limit as prefix
    {0x2A050500, 0x2A060000, 2, 0xFE, {0x2A050600, 0x2A050700}, 0},
    {0x05000000, 0x40000000, 58, 0x3F, {0x06000000}, 0x3F000000},
    {0x05000000, 0x40000000, 59, 0x3F, {0x06000000}, 0x3F050000},           // the last byte splits
    {0x05000000, 0x07000000, 300, 0x3F, {0x06040400}, 0},                     // lengthened twice
};

TEST(TailoringWeights, Allocation) {
    for (const AllocCase& c : kAllocations) {
        std::vector<uint32_t> got = allocate(c.low, c.high, c.n, c.maxByte);
        if (c.expected.empty()) {
            EXPECT_TRUE(got.empty()) << std::hex << c.low << " " << c.high;
            continue;
        }
        ASSERT_EQ(got.size(), c.n) << std::hex << c.low << " " << c.high;
        for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << std::hex << c.low;
        if (c.last != 0) {
            EXPECT_EQ(got.back(), c.last) << std::hex << c.low;
        }
        // Every weight lies strictly between the limits, ascending, with bytes of the tailored range.
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_GT(got[i], c.low);
            EXPECT_LT(got[i], c.high);
            if (i > 0) {
                EXPECT_GT(got[i], got[i - 1]);
            }
        }
    }
}

// CEs of the tokens of the first list.
std::vector<std::vector<uint32_t>> tokenCEs(const char16_t* rules, std::vector<uint32_t>* counts = nullptr) {
    UErrorCode status = U_OK;
    UColTokenParser p;
    UParseError error;
    ucol_tok_initTokenList(&p, u(rules), -1, ucol_initUCA(&status), nullptr, nullptr, &status);
    ucol_tok_assembleTokenList(&p, &error, &status);
    EXPECT_EQ(status, U_OK);
    std::vector<std::vector<uint32_t>> out;
    if (p.lists.empty()) return out;
    ucol_initBuffers(&p, p.lists[0].get(), &status);
    EXPECT_EQ(status, U_OK);
    for (const UColToken* t = p.lists[0]->first; t != nullptr; t = t->next) {
        out.push_back(t->CEs);
        if (counts != nullptr) counts->push_back(t->toInsert);
    }
    return out;
}

TEST(TailoringWeights, TokenCEs) {
    std::vector<uint32_t> counts;
    tokenCEs(u"&a<b<<c<<d<e", &counts);
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 2, 1, 1}));

    auto secondary = tokenCEs(u"&a<b<<c");
    ASSERT_EQ(secondary.size(), 2u);
    EXPECT_EQ((secondary[0][0] >> 8) & 0xFF, 0x05u);
    EXPECT_EQ(secondary[1][0] & 0xFFFF0000, secondary[0][0] & 0xFFFF0000);
    EXPECT_EQ((secondary[1][0] >> 8) & 0xFF, 0x87u);
    EXPECT_EQ(secondary[1][0] & 0x3F, 0x05u);

    auto tertiary = tokenCEs(u"&a<b<<<c");
    ASSERT_EQ(tertiary.size(), 2u);
    EXPECT_EQ(tertiary[1][0] & 0xFFFFFF00, tertiary[0][0] & 0xFFFFFF00);
    EXPECT_EQ(tertiary[1][0] & 0x3F, 0x06u);

    auto identical = tokenCEs(u"&a<b=c");
    ASSERT_EQ(identical.size(), 2u);
    EXPECT_EQ(identical[1], identical[0]);

    // Case bits from the root: upper for B, mixed for a string of upper and lower letters.
    auto cases = tokenCEs(u"&a<B<Bc<bc");
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0][0] & 0xC0, 0x80u);
    EXPECT_EQ(cases[1][0] & 0xC0, 0x40u);
    EXPECT_EQ(cases[2][0] & 0xC0, 0x00u);
}

TEST(TailoringWeights, OptimizeCopiesRootMappings) {
    // [optimize] makes the image carry the root's mappings of a set itself; the order stays.
    UErrorCode status = U_OK;
    Collator plain = openRules(u"&a<b", &status);
    Collator optimized = openRules(u"[optimize [\u0430-\u044F]]&a<b", &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(utrie_get32FromCodePoint(&plain->mapping, 0x0431), UCOL_NOT_FOUND);
    EXPECT_NE(utrie_get32FromCodePoint(&optimized->mapping, 0x0431), UCOL_NOT_FOUND);
    EXPECT_EQ(utrie_get32FromCodePoint(&optimized->mapping, 0x0450), UCOL_NOT_FOUND);
    expectOrder(optimized.get(), {u"a", u"b", u"\u0430", u"\u0431", u"\u044F"}, nullptr, "optimize");
}

TEST(TailoringWeights, VariableTopAndSuppressedContractions) {
    UErrorCode status = U_OK;
    Collator coll = openRules(u"&\\u0020<[variable top]", &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_NE(coll->options->variableTopValue, 0u);
    EXPECT_EQ(utrie_get32FromCodePoint(&coll->mapping, 0xFFFF), UCOL_NOT_FOUND);

    // The root contracts Cyrillic и with a breve; suppressed, й is read as и plus the mark.
    status = U_OK;
    Collator plain = openRules(u"&a<b", &status);
    Collator suppressed = openRules(u"[suppressContractions [\\u0418\\u0438]]", &status);
    ASSERT_EQ(status, U_OK);
    const UChar* yot = u(u"\u0438\u0306");
    const UChar* i = u(u"\u0438");
    const UChar* next = u(u"\u043A");
    EXPECT_EQ(ucol_strcoll(plain.get(), yot, -1, next, -1), COLL_LESS);
    EXPECT_EQ(ucol_strcoll(plain.get(), yot, -1, i, -1), COLL_GREATER);
    // Suppressed: differs from и only by the accent.
    status = U_OK;
    ucol_setAttribute(suppressed.get(), COLL_STRENGTH, COLL_PRIMARY, &status);
    EXPECT_EQ(ucol_strcoll(suppressed.get(), yot, -1, i, -1), COLL_EQUAL);
    ucol_setAttribute(plain.get(), COLL_STRENGTH, COLL_PRIMARY, &status);
    EXPECT_EQ(ucol_strcoll(plain.get(), yot, -1, i, -1), COLL_GREATER);
}

}  // namespace
