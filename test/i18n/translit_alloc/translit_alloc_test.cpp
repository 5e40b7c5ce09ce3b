// Transliteration running out of memory: each allocation of compiling rules, of opening a
// compound ID and of transliterating fails in turn. Each attempt must end either with a
// failure status and nothing returned, or with a transliterator that gives the right
// result; a later attempt with memory succeeds. A program of its own: the injector is not
// thread-safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/failing_alloc.h"
#include "translit.h"
#include "ucln.h"

namespace {

using orv::Transliterator;
using orv::UnicodeString;
using testalloc::FailingAllocations;

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

template <typename Attempt>
void failEachAllocation(Attempt attempt) {
    // The registry is built first, with memory: building it is a test of its own below.
    Transliterator::countAvailableIDs();
    for (int64_t n = 1; n < 20000; ++n) {
        FailingAllocations fail(n);
        attempt();
        if (fail.refused() == 0) return;
    }
    ADD_FAILURE() << "never ran through";
}

const char16_t kRules[] = u"$v = [ae]; ($v) x > $1 | y; a {b} c > B; ^d+ > D; e > &Any-Upper(e); f <> g;";

TEST(TransliterationOutOfMemory, CompileRules) {
    failEachAllocation([] {
        UErrorCode status = U_OK;
        UParseError pe;
        std::unique_ptr<Transliterator> t(
            Transliterator::createFromRules(UnicodeString(u"T"), UnicodeString(kRules), UTRANS_FORWARD, pe, status));
        if (t == nullptr) {
            EXPECT_TRUE(U_FAILURE(status));
        } else if (U_SUCCESS(status)) {
            // The transliterator is checked once memory is back.
            testalloc::FailingAllocations none(1 << 30);
            UnicodeString s(u"axabcddde");
            t->transliterate(s);
            EXPECT_EQ("ayaBcdddE", utf8(s));
        }
    });
}

TEST(TransliterationOutOfMemory, CompoundID) {
    failEachAllocation([] {
        UErrorCode status = U_OK;
        std::unique_ptr<Transliterator> t(
            Transliterator::createInstance(UnicodeString(u"NFD; [:Mn:] Remove; Any-Upper"), UTRANS_FORWARD, status));
        if (t == nullptr) {
            EXPECT_TRUE(U_FAILURE(status));
        } else if (U_SUCCESS(status)) {
            testalloc::FailingAllocations none(1 << 30);
            UnicodeString s(u"crème");
            t->transliterate(s);
            EXPECT_EQ("CREME", utf8(s));
        }
    });
}

TEST(TransliterationOutOfMemory, RegistryStartsOverAfterFailure) {
    // A registry that could not be built is not kept: the next use builds it again.
    for (int64_t n : {1, 5, 50, 500}) {
        u_cleanup();
        {
            FailingAllocations fail(n);
            UErrorCode status = U_OK;
            std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString(u"Any-Upper"), UTRANS_FORWARD, status));
            if (t == nullptr) {
                EXPECT_TRUE(U_FAILURE(status));
            }
        }
        UErrorCode status = U_OK;
        std::unique_ptr<Transliterator> t(Transliterator::createInstance(UnicodeString(u"Any-Upper"), UTRANS_FORWARD, status));
        ASSERT_NE(nullptr, t) << n;
        UnicodeString s(u"abc");
        t->transliterate(s);
        EXPECT_EQ("ABC", utf8(s));
    }
}

TEST(TransliterationOutOfMemory, Transliterate) {
    UErrorCode status = U_OK;
    UParseError pe;
    std::unique_ptr<Transliterator> t(
        Transliterator::createFromRules(UnicodeString(u"T"), UnicodeString(kRules), UTRANS_FORWARD, pe, status));
    ASSERT_EQ(U_OK, status);
    // Running out of memory while transliterating may leave the text partly done, but must
    // not crash.
    failEachAllocation([&t] {
        UnicodeString s(u"axabcddde");
        t->transliterate(s);
    });
    UnicodeString s(u"axabcddde");
    t->transliterate(s);
    EXPECT_EQ("ayaBcdddE", utf8(s));
}

}  // namespace
