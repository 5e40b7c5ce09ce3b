// Allocation failure in text access (the injector is support/failing_alloc.h). Each operation runs with
// the 1st, 2nd, ... allocation failing until it runs clean; a failure must be reported as
// U_ERR_MEMORY_ALLOCATION, leave the source intact and leak nothing (checked under ASan).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "chariter.h"
#include "cmemory.h"
#include "support/failing_alloc.h"
#include "text_test_util.h"
#include "utext.h"

namespace {
// Every allocation from the n-th on fails while the guard lives.
using FailFrom = testalloc::FailingAllocations;
}  // namespace

namespace {

using orv::StringCharacterIterator;
using orv::UnicodeString;

const std::string kUTF8 = "caf\xC3\xA9 \xF0\x9F\x98\x80";

// Reads the whole text as UTF-16.
std::u16string readAll(UText* ut) {
    UErrorCode status = U_OK;
    UChar buf[256];
    int32_t n = utext_extract(ut, 0, utext_nativeLength(ut), buf, 256, &status);
    return U_SUCCESS(status) ? std::u16string(reinterpret_cast<char16_t*>(buf), size_t(n)) : u"<failed>";
}

TEST(AllocationFailure, EveryTextOperationFailsCleanlyOrCompletes) {
    UnicodeString source(u"text access");
    const struct {
        const char* name;
        std::u16string expected;  // the text the result reads, when the operation completes
        // Runs the operation; returns the UText to read (closed by the caller) or null.
        std::function<UText*(UText* scratch, UErrorCode*)> op;
    } cases[] = {
        {"heap UTF-8 text", u"caf\u00e9 \U0001F600",
         [](UText*, UErrorCode* st) { return utext_openUTF8(nullptr, kUTF8.data(), -1, st); }},
        {"caller UText with scratch memory", u"caf\u00e9 \U0001F600",
         [](UText* scratch, UErrorCode* st) { return utext_openUTF8(scratch, kUTF8.data(), -1, st); }},
        {"deep clone of UTF-16", u"abc",
         [](UText*, UErrorCode* st) {
             UText* src = utext_openUChars(nullptr, UC(u"abc"), -1, st);
             UText* clone = utext_clone(nullptr, src, TRUE, FALSE, st);
             utext_close(src);
             return clone;
         }},
        {"deep clone of UTF-8 into a caller UText", u"caf\u00e9 \U0001F600",
         [](UText* scratch, UErrorCode* st) {
             UText local = UTEXT_INITIALIZER;
             utext_openUTF8(&local, kUTF8.data(), -1, st);
             UText* clone = utext_clone(scratch, &local, TRUE, TRUE, st);
             utext_close(&local);
             return clone;
         }},
        {"deep clone of a string", u"text access",
         [&](UText*, UErrorCode* st) {
             UText* src = utext_openConstUnicodeString(nullptr, &source, st);
             UText* clone = utext_clone(nullptr, src, TRUE, FALSE, st);
             utext_close(src);
             return clone;
         }},
        {"deep clone of a character iterator", u"text access",
         [&](UText*, UErrorCode* st) {
             StringCharacterIterator chars(source);
             UText* src = utext_openCharacterIterator(nullptr, &chars, st);
             UText* clone = utext_clone(nullptr, src, TRUE, FALSE, st);
             utext_close(src);
             return clone;
         }},
    };
    for (const auto& c : cases) {
        bool completed = false, failed = false;
        for (int64_t nth = 1; nth < 20 && !completed; ++nth) {
            UText scratch = UTEXT_INITIALIZER;
            UErrorCode status = U_OK;
            UText* ut;
            {
                FailFrom fail(nth);
                ut = c.op(&scratch, &status);
            }
            if (U_FAILURE(status)) {
                EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << c.name;
                failed = true;
                if (ut != nullptr) {
                    EXPECT_EQ(utext_next32(ut), U_SENTINEL) << c.name;  // reads as empty
                }
            } else {
                ASSERT_NE(ut, nullptr) << c.name;
                EXPECT_EQ(readAll(ut), c.expected) << c.name << " with allocation " << nth << " failing";
                completed = true;
            }
            utext_close(ut);
            utext_close(&scratch);
        }
        EXPECT_TRUE(completed) << c.name;
        EXPECT_TRUE(failed) << c.name << ": never allocated";
    }
    EXPECT_EQ(source, UnicodeString(u"text access"));
}

TEST(AllocationFailure, EditsThatCannotGrowTheStringAreReported) {
    const std::u16string big(200, u'b');
    bool completed = false;
    int failures = 0;
    for (int64_t nth = 1; nth < 10 && !completed; ++nth) {
        UnicodeString s(u"short");
        UErrorCode status = U_OK;
        UText* ut = utext_openUnicodeString(nullptr, &s, &status);
        {
            FailFrom fail(nth);
            utext_replace(ut, 5, 5, UC(big.data()), int32_t(big.size()), &status);
        }
        if (U_FAILURE(status)) {
            // Never a silent success; the string is untouched (the replacement could not be
            // copied) or, having failed to grow, in its failure state, which reads as empty.
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            EXPECT_TRUE(s == UnicodeString(u"short") || s.isBogus());
            EXPECT_EQ(readAll(ut), s.isBogus() ? u"" : u"short");
            ++failures;
        } else {
            EXPECT_EQ(readAll(ut), u"short" + big);
            completed = true;
        }
        utext_close(ut);
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(failures, 2);  // the replacement's copy, then the string's growth

    StringCharacterIterator chars(UnicodeString(u"some text that lives on the heap"));
    FailFrom fail(1);
    EXPECT_EQ(chars.clone(), nullptr);
}

}  // namespace
