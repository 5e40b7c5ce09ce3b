// The working table of table construction: how mappings are encoded and threaded into blocks.
#include "coll_test_util.h"

using namespace colltest;

namespace {

// One construction table per test, started from copies of the root's header and options. The
// copies are members, so they live as long as t, and the destructor closes t even when an ASSERT
// leaves the test early.
struct Table {
    UCATableHeader header;
    UColOptionSet options;
    tempUCATable* t = nullptr;
    Table() {
        memcpy(&header, root()->image, sizeof header);
        memcpy(&options, root()->options, sizeof options);
        UErrorCode status = U_OK;
        t = uprv_uca_initTempTable(&header, &options, nullptr, NOT_FOUND_TAG, NOT_FOUND_TAG, &status);
        EXPECT_EQ(status, U_OK);
    }
    ~Table() { uprv_uca_closeTempTable(t); }
    void add(const Mapping& m) {
        UCAElements el;
        fillElement(&el, m);
        UErrorCode status = U_OK;
        uprv_uca_addAnElement(t, &el, &status);
        EXPECT_EQ(status, U_OK);
    }
    // Reads the trie directly, so a test sees the raw 32-bit entry: either a plain CE or a tagged
    // value that leads into the contraction or expansion tables.
    uint32_t value(UChar32 c) { return utrie_get32(t->mapping, c, nullptr); }
    uint32_t entry(uint32_t block, UChar unit) {
        UErrorCode status = U_OK;
        return uprv_cnttab_findCE(t->contractions, block, unit, &status);
    }
    bool unsafe(UChar c) { return ucol_unsafeBit(t->unsafeCP, c); }
};

TEST(Builder, ContractionBlocks) {
    Table tb;
    // The three values share the low half 0505 and differ in the primary (2C00, 2C80, 2D00), so a
    // result shows which mapping it came from.
    const uint32_t x = 0x2C000505, ch = 0x2C800505, y = 0x2D000505;
    tb.add({u"c", {x}, u""});
    tb.add({u"ch", {ch}, u""});
    uint32_t block = tb.value(u'c');
    ASSERT_TRUE(isContractionCE(block));
    UErrorCode status = U_OK;
    // With "ch" added, x has moved out of the trie into the block: entry 0 gives c alone, and the
    // closing 0xFFFF entry gives c before a unit that is not listed.
    EXPECT_EQ(uprv_cnttab_getCE(tb.t->contractions, block, 0, &status), x);
    EXPECT_EQ(uprv_cnttab_findCE(tb.t->contractions, block, u'h', &status), ch);
    EXPECT_EQ(uprv_cnttab_findCE(tb.t->contractions, block, 0xFFFF, &status), x);
    // h continues the contraction, so it is marked unsafe, and since it is also the last unit it
    // is marked as a contraction end too.
    EXPECT_TRUE(tb.unsafe(u'h'));
    EXPECT_TRUE(ucol_unsafeBit(tb.t->contrEndCP, u'h'));
    // c alone afterwards: the block's first and last entries change, the trie keeps the block.
    tb.add({u"c", {y}, u""});
    EXPECT_EQ(tb.value(u'c'), block);
    EXPECT_EQ(uprv_cnttab_getCE(tb.t->contractions, block, 0, &status), y);
    EXPECT_EQ(uprv_cnttab_findCE(tb.t->contractions, block, 0xFFFF, &status), y);
    EXPECT_EQ(status, U_OK);
    // Laid out: the header unit of a block whose follow-ups all have class 0 is 0x0100.
    UCATableHeader* image = uprv_uca_assembleTable(tb.t, &status);
    ASSERT_EQ(status, U_OK);
    ASSERT_GT(image->contractionSize, 0u);
    EXPECT_EQ(((const UChar*)((const uint8_t*)image + image->contractionIndexOffset))[0], 0x0100);
    uprv_free(image);
}

TEST(Builder, Encodings) {
    Table tb;
    // The entry packs both elements: tag byte FC, then 30 and 40 from the first primary and 50
    // from the continuation, giving 0xFC304050.
    tb.add({u"a", {0x30400505, 0x500000C0}, u""});  // three-byte primary, common weights
    EXPECT_EQ(tb.value(u'a'), 0xFC304050u);
    tb.add({u"b", {0x30400505, 0x00008A05}, u""});  // two CEs: an expansion of two
    EXPECT_EQ(getCETag(tb.value(u'b')), EXPANSION_TAG);
    EXPECT_EQ(getExpansionCount(tb.value(u'b')), 2u);
    std::vector<uint32_t> sixteen(16, 0x31000505);
    tb.add({u"e", sixteen, u""});
    uint32_t e = tb.value(u'e');
    EXPECT_EQ(getCETag(e), EXPANSION_TAG);
    EXPECT_EQ(getExpansionCount(e), 0u);  // the list ends with a 0 CE instead
    // The offset counts 32-bit words from the start of the finished image, where the expansions
    // follow the header and options. Taking off the 264 / 4 = 66 words before them gives the index
    // into the builder's own array, and index + 16 is the slot just after the sixteen elements.
    uint32_t index = getExpansionOffset(e) - UCOL_OPTIONS_IMAGE_SIZE / 4;
    EXPECT_EQ(tb.t->expansions->CEs[index + 16], 0u);
    tb.add({u"5", {0x1D000505}, u""});
    uint32_t five = tb.value(u'5');
    EXPECT_EQ(getCETag(five), DIGIT_TAG);
    // A digit keeps its ordinary CE in the expansions, because its trie entry is taken up by the
    // digit tag and an offset.
    EXPECT_EQ(tb.t->expansions->CEs[getExpansionOffset(five) - UCOL_OPTIONS_IMAGE_SIZE / 4], 0x1D000505u);
    EXPECT_TRUE(tb.unsafe(u'5'));
    tb.add({u"\u00AD", {0}, u""});  // completely ignorable
    EXPECT_TRUE(tb.unsafe(0x00AD));
    EXPECT_FALSE(tb.unsafe(u'a'));
    // Without contractions or prefixes the image has no contraction tables.
    UErrorCode status = U_OK;
    UCATableHeader* image = uprv_uca_assembleTable(tb.t, &status);
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(image->contractionIndexOffset, 0u);
    EXPECT_EQ(image->contractionCEsOffset, 0u);
    uprv_free(image);
}

TEST(Builder, Prefixes) {
    Table tb;
    tb.add({u"c", {0x31800505}, u"ab"});
    uint32_t block = tb.value(u'c');
    ASSERT_TRUE(isPrefixCE(block));
    UErrorCode status = U_OK;
    // Prefixes are matched backwards: the entry for b leads to a block with an entry for a.
    uint32_t afterB = uprv_cnttab_findCE(tb.t->contractions, block, u'b', &status);
    ASSERT_TRUE(isPrefixCE(afterB));
    // The chain is c, then b, then a. The entry for a is the end of the prefix, so it holds the CE
    // itself and not another block.
    EXPECT_EQ(uprv_cnttab_findCE(tb.t->contractions, afterB, u'a', &status), 0x31800505u);
    EXPECT_TRUE(tb.unsafe(u'c'));
    EXPECT_TRUE(tb.unsafe(u'b'));
    EXPECT_TRUE(ucol_unsafeBit(tb.t->contrEndCP, u'a'));
    EXPECT_EQ(status, U_OK);
}

TEST(Builder, BlockOperations) {
    UErrorCode status = U_OK;
    CntTable* c = uprv_cnttab_open(nullptr, &status);
    // Contraction and prefix blocks are kept in the same kind of table, so the tag is set before
    // the first entry is added.
    c->currentTag = CONTRACTION_TAG;
    uint32_t b = uprv_cnttab_addContraction(c, UPRV_CNTTAB_NEWELEMENT, 0, 7, &status);
    uprv_cnttab_addContraction(c, b, 0xFFFF, 7, &status);
    // m goes in before d, yet d is found at 1 and m at 2: insertion keeps the units ascending
    // between the entries for 0 and 0xFFFF.
    uprv_cnttab_insertContraction(c, b, u'm', 9, &status);
    uprv_cnttab_insertContraction(c, b, u'd', 8, &status);
    EXPECT_EQ(uprv_cnttab_findCP(c, b, u'd', &status), 1);
    EXPECT_EQ(uprv_cnttab_findCP(c, b, u'm', &status), 2);
    EXPECT_EQ(uprv_cnttab_findCP(c, b, u'x', &status), -1);
    // A miss is told by the return value alone: status is still U_OK when it is checked below.
    EXPECT_EQ(uprv_cnttab_getCE(c, b, (uint32_t)-1, &status), UCOL_NOT_FOUND);
    EXPECT_EQ(uprv_cnttab_changeContraction(c, b, u'x', 1, &status), UCOL_NOT_FOUND);
    UChar dm[] = {u'd', 0}, dx[] = {u'x', 0};
    EXPECT_TRUE(uprv_cnttab_isTailored(c, b, dm, &status));
    EXPECT_FALSE(uprv_cnttab_isTailored(c, b, dx, &status));
    CntTable* copy = uprv_cnttab_clone(c, &status);
    EXPECT_EQ(uprv_cnttab_findCE(copy, b, u'm', &status), 9u);
    // c is used again after this, so closing the copy must leave the original's storage alone.
    uprv_cnttab_close(copy);
    EXPECT_EQ(status, U_OK);
    // The block has four entries (0, d, m, 0xFFFF), so position 5000 is an error and not a miss.
    uprv_cnttab_setContraction(c, b, 5000, u'z', 1, &status);
    EXPECT_EQ(status, U_ERR_INDEX_OUT_OF_BOUNDS);
    // m is present, but a status that already holds a failure makes the lookup return at once as
    // not found.
    status = U_ERR_INTERNAL;
    EXPECT_EQ(uprv_cnttab_findCE(c, b, u'm', &status), UCOL_NOT_FOUND);
    uprv_cnttab_close(c);
}

}  // namespace
