// Allocation failures while collators are built from rules: each one ends the build with
// U_ERR_MEMORY_ALLOCATION and no collator, never with a crash or a half-built collator.
#include "support/failing_alloc.cpp"
#include "support/failing_alloc.h"
#include "tailoring_util.h"

using namespace tailtest;

namespace {

TEST(TailoringAllocation, EveryFailureIsReported) {
    const char16_t* rules = u"&a<b<<c&ch<x/y&z<\u00E5<<<\u00C5&c<<<a|b[suppressContractions [\u0438]]";
    UErrorCode status = U_OK;
    openRules(u"&a<b", &status);  // loads the root, inverse table and normalisation data first
    ASSERT_EQ(status, U_OK);
    int64_t before = testalloc::allocationCount();
    openRules(rules, &status);
    ASSERT_EQ(status, U_OK);
    int64_t needed = testalloc::allocationCount() - before;
    ASSERT_GT(needed, 10);
    // Every allocation of the first hundred, then a spread over the rest.
    for (int64_t n = 1; n <= needed; n += n < 100 ? 1 : needed / 97) {
        status = U_OK;
        Collator coll;
        {
            testalloc::FailingAllocations fail(n);
            coll = openRules(rules, &status);
        }
        if (U_SUCCESS(status)) {
            EXPECT_NE(coll.get(), nullptr) << n;
            continue;
        }
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << "failing allocation " << n;
        EXPECT_EQ(coll.get(), nullptr) << n;
    }
}

}  // namespace
