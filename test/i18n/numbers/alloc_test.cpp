// Running out of memory while building, copying and using decimal formats: each allocation
// fails in turn, and every outcome is either a reported failure (status, null clone, bogus
// string) or the right text, never a crash or a wrong number.
#include <gtest/gtest.h>

#include <string>

#include "support/failing_alloc.h"
#include "decimfmt.h"

namespace {

using orv::DecimalFormat;
using orv::DecimalFormatSymbols;
using orv::Format;
using orv::Locale;
using orv::UnicodeString;
using testalloc::FailingAllocations;

TEST(OutOfMemory, DecimalFormatLifecycle) {
    UErrorCode status = U_OK;
    const DecimalFormatSymbols symbols(Locale("en_US"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const std::string expected = "(1,234,567.89%)", expectedClone = "12.50%";
    for (int64_t n = 1;; ++n) {
        ASSERT_LT(n, 2000);
        UErrorCode s = U_OK;
        UnicodeString out, cloneOut;
        bool cloned = false;
        int64_t refused = 0;
        {
            FailingAllocations fail(n);
            DecimalFormat f(UnicodeString(u"#,##0.00%;(#,##0.00%)"), symbols, s);
            f.format(-12345.678912, out, nullptr, s);
            Format* copy = f.clone();
            if (copy != nullptr) {
                cloned = true;
                static_cast<DecimalFormat*>(copy)->format(0.125, cloneOut);
                delete copy;
            }
            refused = fail.refused();
        }
        std::string text, cloneText;
        out.toUTF8String(text);
        cloneOut.toUTF8String(cloneText);
        if (U_SUCCESS(s) && !out.isBogus()) {
            EXPECT_EQ(text, expected) << "failing from allocation " << n;
        }
        if (cloned && !cloneOut.isBogus()) {
            EXPECT_EQ(cloneText, expectedClone) << "failing from allocation " << n;
        }
        if (refused == 0) break;  // nothing failed: every allocation has had its turn
    }
}

}  // namespace
