// UnicodeSet under allocation failure: every path either finishes correctly or ends in a
// clean failure (a bogus set or a failure status), never in a crash, a leak or a half-made
// set that claims success. (Threads live in the set tests: this allocator is not thread-safe.)
#include <gtest/gtest.h>

#include "support/failing_alloc.h"
#include "uniset.h"

using orv::UnicodeSet;
using orv::UnicodeString;

namespace {

// Builds, combines, closes, freezes and spans; returns the result, or a bogus set.
UnicodeSet work(UErrorCode& status) {
    UnicodeSet set(UnicodeString(u"[[:Lu:]\\p{Greek}{ch}{xyz}[a-z]-[aeiou]]"), USET_IGNORE_SPACE,
                   nullptr, status);
    if (U_FAILURE(status)) return set;
    UnicodeSet other(UnicodeString(u"[\\u00DF k]"), USET_CASE_INSENSITIVE | USET_IGNORE_SPACE,
                     nullptr, status);
    set.addAll(other);
    for (UChar32 c = 0x400; c < 0x600; c += 3) set.add(c);
    set.complementAll(UnicodeSet(0x10000, 0x10100));
    set.freeze();
    UnicodeString text(u"Chxyz\u03B1bc");
    set.span(text, 0, USET_SPAN_CONTAINED);
    return set;
}

TEST(UnicodeSetAllocation, FailuresEndCleanly) {
    UErrorCode status = U_OK;
    const UnicodeSet expected = work(status);
    ASSERT_EQ(status, U_OK);
    ASSERT_FALSE(expected.isBogus());
    int failures = 0;
    for (int64_t n = 1; n < 400; ++n) {
        status = U_OK;
        UnicodeSet got;
        {
            testalloc::FailingAllocations failing(n);
            got = work(status);
            if (failing.refused() == 0) break;  // nothing left to fail
        }
        if (U_FAILURE(status) || got.isBogus()) {
            ++failures;
            continue;
        }
        // A result that claims success must be the right one.
        EXPECT_EQ(got, expected) << "failing from allocation " << n;
    }
    // Allocations fail at every point of the run at least once.
    EXPECT_GT(failures, 20);
}

TEST(UnicodeSetAllocation, BogusSetsIgnoreChangesUntilCleared) {
    UnicodeSet set(0x41, 0x5a);
    {
        testalloc::FailingAllocations failing(1);
        for (UChar32 c = 0x100; c < 0x200; c += 2) set.add(c);  // outgrows the inline list
    }
    ASSERT_TRUE(set.isBogus());
    EXPECT_TRUE(set.isEmpty());
    set.add('a');
    EXPECT_FALSE(set.contains('a'));
    set.clear();
    EXPECT_FALSE(set.isBogus());
    set.add('a');
    EXPECT_TRUE(set.contains('a'));
}

}  // namespace
