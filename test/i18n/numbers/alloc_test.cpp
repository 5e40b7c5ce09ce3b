// Running out of memory while building, copying and using decimal formats: each allocation
// fails in turn, and every outcome is either a reported failure (status, null clone, bogus
// string) or the right text, never a crash or a wrong number.
#include <gtest/gtest.h>

#include <string>

#include "support/failing_alloc.h"
#include "decimfmt.h"
#include "ucln_in.h"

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

// The factory, its numbering-system cache and the parser's look-alike sets, each built anew
// under the failure: a format is made or refused, and a parse is right or refused.
TEST(OutOfMemory, FactoryAndParsing) {
    for (int64_t n = 1;; ++n) {
        ASSERT_LT(n, 2000);
        i18n_cleanup();
        UErrorCode s = U_OK;
        int64_t refused = 0;
        bool parsed = false;
        double value = 0;
        {
            FailingAllocations fail(n);
            orv::NumberFormat* f = orv::NumberFormat::createInstance(Locale("de"), UNUM_DECIMAL, s);
            if (U_SUCCESS(s)) {
                EXPECT_NE(f, nullptr);
                orv::Formattable result;
                orv::ParsePosition pos(0);
                f->parse(UnicodeString(u"-1.234.567,25 Stück"), result, pos);
                if (pos.getErrorIndex() < 0) {
                    EXPECT_EQ(pos.getIndex(), 13) << "failing from allocation " << n;
                    parsed = true;
                    value = result.getDouble(s);
                }
            } else {
                EXPECT_EQ(f, nullptr);
            }
            delete f;
            refused = fail.refused();
        }
        if (parsed) {
            EXPECT_EQ(value, -1234567.25) << "failing from allocation " << n;
        }
        if (refused == 0) {
            EXPECT_GT(n, 20);  // the factory and the parser did allocate
            break;
        }
    }
}

}  // namespace
