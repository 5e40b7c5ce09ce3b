// Running out of memory: every allocation of these classes fails in turn, and each failure
// must end in the state its class promises (a missing part reported when read, an error in the
// caller's status), never in a crash, a leak or a silently wrong value.
#include <gtest/gtest.h>

#include "support/failing_alloc.h"
#include "curramt.h"
#include "fphdlimp.h"

namespace {

using orv::Formattable;
using orv::StringPiece;
using orv::UnicodeString;
using testalloc::FailingAllocations;

const UChar kUSD[] = {'U', 'S', 'D', 0};

TEST(OutOfMemory, FormattableParts) {
    UnicodeString text(u"a string long enough to live on the heap, not inline in the object");
    {
        FailingAllocations fail(1);
        Formattable s(text);
        UErrorCode status = U_OK;
        EXPECT_TRUE(s.getString(status).isBogus());
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        UnicodeString result(u"kept");
        status = U_OK;
        s.getString(result, status);
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        EXPECT_EQ(result, UnicodeString(u"kept"));
    }
    Formattable items[] = {Formattable(1.0), Formattable(text)};
    {
        FailingAllocations fail(1);
        Formattable a(items, 2);
        UErrorCode status = U_OK;
        int32_t count = 9;
        EXPECT_EQ(a.getArray(count, status), nullptr);
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        EXPECT_EQ(count, 0);
        Formattable copy(a);  // a lost array stays lost in copies
        status = U_OK;
        copy.getArray(count, status);
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    }
    {
        FailingAllocations fail(1);
        UErrorCode status = U_OK;
        Formattable d(StringPiece("12.5"), status);
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        EXPECT_EQ(d.getType(), Formattable::kLong);
    }
    Formattable n(2.5);
    {
        FailingAllocations fail(1);
        UErrorCode status = U_OK;
        EXPECT_TRUE(n.getDecimalNumber(status).empty());
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
    }
    UErrorCode status = U_OK;
    StringPiece text25 = n.getDecimalNumber(status);  // not cached as a failure: built now
    EXPECT_EQ(std::string(text25.data(), size_t(text25.length())), "2.5");
}

TEST(OutOfMemory, EveryAllocationOfACurrencyAmountCopy) {
    UErrorCode status = U_OK;
    Formattable original(new orv::CurrencyAmount(7.0, kUSD, status));
    ASSERT_EQ(status, U_OK);
    // Fail the first, second, ... allocation of a copy until one goes through.
    for (int64_t n = 1; n < 20; ++n) {
        SCOPED_TRACE(n);
        FailingAllocations fail(n);
        Formattable* copy = original.clone();
        bool refused = fail.refused() > 0;
        if (copy != nullptr) {
            UErrorCode s = U_OK;
            double d = copy->getDouble(s);
            // Either a complete copy or one whose lost object says so.
            EXPECT_TRUE((s == U_OK && d == 7.0) || (s == U_ERR_MEMORY_ALLOCATION && copy->getObject() == nullptr));
            delete copy;
        }
        if (!refused) break;
    }
}

TEST(OutOfMemory, IteratorHandlerReportsAndLeavesNoStaleFields) {
    orv::FieldPositionIterator it;
    UErrorCode status = U_OK;
    {
        orv::FieldPositionIteratorHandler handler(&it, status);
        handler.addAttribute(9, 0, 1);
    }
    ASSERT_EQ(status, U_OK);
    for (int64_t n = 1; n < 10; ++n) {
        SCOPED_TRACE(n);
        status = U_OK;
        {
            FailingAllocations fail(n);
            orv::FieldPositionIteratorHandler handler(&it, status);
            for (int32_t i = 0; i < 40; ++i) handler.addAttribute(i, i, i + 1);
            EXPECT_EQ(handler.isRecording(), U_SUCCESS(status));
        }
        orv::FieldPosition fp;
        int32_t seen = 0;
        while (it.next(fp)) {
            EXPECT_EQ(fp.getField(), seen);  // this call's fields, never the earlier (9, 0, 1)
            ++seen;
        }
        if (U_SUCCESS(status)) {
            EXPECT_EQ(seen, 40);
            break;
        }
        EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        EXPECT_EQ(seen, 0);
    }
}

}  // namespace
