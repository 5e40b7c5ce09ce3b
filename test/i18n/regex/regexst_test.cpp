// The shared regex sets: membership of the classes behind \w, \s and \X, their Latin-1
// tables, and rebuilding after library clean-up.
#include <gtest/gtest.h>

#include "regexst.h"
#include "ucln_in.h"

using namespace orv;

namespace {

// Each row gives a set index, a code point and the expected answer, which Membership looks up in
// the global gStaticSets object that initGlobals fills. All tests work on that one global, so each
// calls initGlobals itself and none depends on the order in which they run. The negative rows
// guard the borders: U+AC00 has to be in the LV set and also stay out of NORMAL.
const struct {
    int set;
    UChar32 c;
    bool in;
} kMembers[] = {
    {RX_SET_WORD, 'a', true},      {RX_SET_WORD, '_', true},       {RX_SET_WORD, '7', true},
    {RX_SET_WORD, 0x0301, true},   {RX_SET_WORD, '-', false},      {RX_SET_WORD, ' ', false},
    {RX_SET_SPACE, ' ', true},     {RX_SET_SPACE, 0x2028, true},   {RX_SET_SPACE, 'x', false},
    {RX_SET_GC_EXTEND, 0x0301, true}, {RX_SET_GC_EXTEND, 'a', false},
    {RX_SET_GC_CONTROL, 0x0D, true}, {RX_SET_GC_CONTROL, 0x200C, false},
    {RX_SET_GC_L, 0x1100, true},   {RX_SET_GC_V, 0x1161, true},    {RX_SET_GC_T, 0x11A8, true},
    {RX_SET_GC_LV, 0xAC00, true},  {RX_SET_GC_LVT, 0xAC01, true},
    {RX_SET_GC_NORMAL, 'a', true}, {RX_SET_GC_NORMAL, 0xAC00, false},
    {RX_SET_GC_NORMAL, 0x0D, false}, {RX_SET_GC_NORMAL, 0x1100, false},
};

TEST(RegexStaticSets, Membership) {
    UErrorCode status = U_OK;
    RegexStaticSets::initGlobals(&status);
    ASSERT_EQ(U_OK, status);
    const RegexStaticSets* s = RegexStaticSets::gStaticSets;
    ASSERT_NE(nullptr, s);
    for (const auto& m : kMembers) {
        ASSERT_NE(nullptr, s->propertySets[m.set]) << m.set;
        EXPECT_EQ(m.in, (bool)s->propertySets[m.set]->contains(m.c)) << m.set << " U+" << std::hex << m.c;
    }
    // Slots 0, 2 and 3 hold no set, so code that walks propertySets has to expect null there.
    for (int n : {0, 2, 3}) EXPECT_EQ(nullptr, s->propertySets[n]);
}

TEST(RegexStaticSets, LatinTablesAgreeWithSets) {
    UErrorCode status = U_OK;
    RegexStaticSets::initGlobals(&status);
    ASSERT_EQ(U_OK, status);
    const RegexStaticSets* s = RegexStaticSets::gStaticSets;
    for (int n = 0; n < RX_SET_COUNT; ++n) {
        // A null slot has no set to compare its table with.
        if (s->propertySets[n] == nullptr) continue;
        for (UChar32 c = 0; c < 0x100; ++c)
            ASSERT_EQ((bool)s->propertySets[n]->contains(c), s->propertySetTables[n].contains(c)) << n << " " << c;
    }
}

TEST(RegexStaticSets, RebuiltAfterCleanup) {
    UErrorCode status = U_OK;
    RegexStaticSets::initGlobals(&status);
    ASSERT_NE(nullptr, RegexStaticSets::gStaticSets);
    // Clean-up leaves the global pointer null, so pointers taken before it must not be used
    // afterwards, and the next initGlobals has to build the sets again.
    i18n_cleanup();
    EXPECT_EQ(nullptr, RegexStaticSets::gStaticSets);
    RegexStaticSets::initGlobals(&status);
    ASSERT_EQ(U_OK, status);
    ASSERT_NE(nullptr, RegexStaticSets::gStaticSets);
    EXPECT_TRUE(RegexStaticSets::gStaticSets->propertySets[RX_SET_WORD]->contains('z'));
}

TEST(RegexStaticSets, FailedStatusIsKept) {
    // Only the status is checked: the sets may already exist from an earlier test.
    UErrorCode status = U_ERR_ILLEGAL_ARGUMENT;
    RegexStaticSets::initGlobals(&status);
    EXPECT_EQ(U_ERR_ILLEGAL_ARGUMENT, status);
}

}  // namespace
