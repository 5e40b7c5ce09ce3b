// Plural rules running out of memory: each allocation of parsing, locale loading, copying,
// keyword enumeration and sample building fails in turn, and each must end either in
// U_ERR_MEMORY_ALLOCATION with nothing returned, or in a complete, correct result; a failure is
// never kept (the next call succeeds). A program of its own: the injector is not thread-safe.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plurrule.h"
#include "support/failing_alloc.h"

namespace {

using orv::Locale;
using orv::PluralRules;
using orv::StringEnumeration;
using orv::UnicodeString;
using testalloc::FailingAllocations;

const char16_t kDescription[] =
    u"one: n % 10 = 1 and n % 100 != 11,71,91 @integer 1, 21, 31, … @decimal 1.0, 21.0, …; "
    u"few: n mod 10 in 3..4,9 and n mod 100 not in 10..19,70..79,90..99; "
    u"many: n != 0 and n % 1000000 = 0 @integer 1000000, …; other: @integer 0, 5~8, 10~20, …";

std::string utf8(const UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

void expectBreton(const PluralRules& rules) {
    EXPECT_EQ(utf8(rules.select(21.0)), "one");
    EXPECT_EQ(utf8(rules.select(71.0)), "other");
    EXPECT_EQ(utf8(rules.select(9.0)), "few");
    EXPECT_EQ(utf8(rules.select(2e6)), "many");
}

// Runs `attempt` with the n-th allocation failing, n = 1, 2, ..., until it runs through
// without a refusal; `attempt` checks its own outcome.
template <typename Attempt>
void failEachAllocation(Attempt attempt) {
    for (int64_t n = 1; n < 100000; ++n) {
        FailingAllocations fail(n);
        attempt();
        if (fail.refused() == 0) return;
    }
    ADD_FAILURE() << "never ran through";
}

TEST(PluralRulesOutOfMemory, Parse) {
    failEachAllocation([] {
        UErrorCode status = U_OK;
        std::unique_ptr<PluralRules> rules(PluralRules::createRules(UnicodeString(kDescription), status));
        if (rules == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(status, U_OK);
            expectBreton(*rules);
        }
    });
}

TEST(PluralRulesOutOfMemory, Locale) {
    failEachAllocation([] {
        UErrorCode status = U_OK;
        std::unique_ptr<PluralRules> rules(PluralRules::forLocale(Locale("ar"), status));
        if (rules == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(status, U_OK);
            EXPECT_EQ(utf8(rules->select(103.0)), "few");
        }
    });
}

TEST(PluralRulesOutOfMemory, CopiesKeywordsSamples) {
    UErrorCode status = U_OK;
    std::unique_ptr<PluralRules> rules(PluralRules::createRules(UnicodeString(kDescription), status));
    ASSERT_EQ(status, U_OK);
    failEachAllocation([&rules] {
        std::unique_ptr<PluralRules> copy(rules->clone());
        if (copy != nullptr) {
            expectBreton(*copy);
            EXPECT_TRUE(*copy == *rules);
        }
    });
    failEachAllocation([&rules] {
        UErrorCode status = U_OK;
        std::unique_ptr<StringEnumeration> keywords(rules->getKeywords(status));
        if (keywords == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(keywords->count(status), 4);
        }
    });
    failEachAllocation([&rules] {
        std::unique_ptr<PluralRules> fresh(rules->clone());  // samples not built yet
        if (fresh == nullptr) return;
        double values[8];
        UErrorCode status = U_OK;
        const int32_t n = fresh->getSamples(UnicodeString(u"few"), values, 8, status);
        if (U_FAILURE(status)) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            EXPECT_EQ(n, -1);
            // The failure is not kept: without the injector the samples come.
            FailingAllocations none(1000000000);
            status = U_OK;
            EXPECT_EQ(fresh->getSamples(UnicodeString(u"few"), values, 8, status), 3);
        } else {
            EXPECT_EQ(n, 3);
            EXPECT_EQ(values[0], 3);
        }
    });
}

}  // namespace
