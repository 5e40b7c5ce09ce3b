// Running out of memory: building the class table, creating and cloning iterators and
// titlecasing either succeed or report U_ERR_MEMORY_ALLOCATION (null from clone), never
// crash or hand back an iterator that silently lost its text.
#include <gtest/gtest.h>

#include <memory>

#include "brkiter.h"
#include "support/failing_alloc.h"
#include "locid.h"
#include "ucln.h"

using orv::BreakIterator;
using orv::Locale;
using orv::UnicodeString;
using testalloc::FailingAllocations;

namespace {

// Runs creation, cloning and titlecasing while allocations are refused, and expects a complete
// result or a visible error. A FailingAllocations object acts for as long as it is in scope, and
// the loops raise its number from 1 so that the failure moves through the work. The creation test
// first drops the class table with u_cleanup, so that building it is covered, and ends with the
// first success in which nothing was refused.
TEST(OutOfMemory, CreationBuildsTheTableOrFails) {
    u_cleanup();  // the class table is built again below
    bool created = false;
    for (int64_t n = 1; n < 64 && !created; ++n) {
        FailingAllocations fail(n);
        UErrorCode status = U_OK;
        std::unique_ptr<BreakIterator> bi(BreakIterator::createWordInstance(Locale::getRoot(), status));
        if (bi == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << n;
            continue;
        }
        EXPECT_EQ(status, U_OK);
        bi->setText(UnicodeString(u"ab cd"));
        EXPECT_EQ(bi->following(0), 2);
        created = fail.refused() == 0;
    }
    EXPECT_TRUE(created);
}

TEST(OutOfMemory, ClonesReportLostText) {
    UErrorCode status = U_OK;
    std::unique_ptr<BreakIterator> bi(BreakIterator::createWordInstance(Locale::getRoot(), status));
    ASSERT_NE(bi, nullptr);
    bi->setText(UnicodeString(u"a text long enough to need a heap buffer of its own, not inline"));
    {
        FailingAllocations fail(1);
        EXPECT_EQ(bi->clone(), nullptr);
        alignas(8) char buffer[sizeof(BreakIterator)];
        // The buffer has room for the iterator object, so the memory that is missing here is
        // needed for something else, such as the text.
        int32_t size = int32_t(sizeof buffer);
        EXPECT_EQ(bi->createBufferClone(buffer, size, status), nullptr);
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    }
    // The injector is out of scope now; the failed attempts must have left the source iterator
    // usable.
    std::unique_ptr<BreakIterator> copy(bi->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->following(0), 1);
}

TEST(OutOfMemory, TitlecasingLeavesAWholeResultOrABogusString) {
    const UnicodeString source(u"a text long enough to need a heap buffer of its own, in words");
    const UnicodeString expected(u"A Text Long Enough To Need A Heap Buffer Of Its Own, In Words");
    for (int64_t n = 1; n < 16; ++n) {
        // The copy is made before the injector starts, so that only toTitle meets refused
        // allocations.
        UnicodeString s(source);
        FailingAllocations fail(n);
        s.toTitle(nullptr, Locale::getRoot());
        // A string left unchanged or half converted fails too: the result is complete or marked
        // bogus.
        EXPECT_TRUE(s.isBogus() || s == expected) << n;
    }
}

}  // namespace
