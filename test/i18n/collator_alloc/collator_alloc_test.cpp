// Collators running out of memory: each allocation of opening by locale (data loading
// included), safe cloning, reordering and the registry fails in turn; each attempt must end in
// U_ERR_MEMORY_ALLOCATION with nothing returned, or in a complete, correct collator, and a
// failure is never kept. A program of its own: the injector is not thread-safe.
#include <gtest/gtest.h>

#include <memory>

#include "coll.h"
#include "support/failing_alloc.h"
#include "ucln.h"
#include "ucol_imp.h"
#include "uscript.h"

namespace {

using orv::Collator;
using orv::Locale;
using testalloc::FailingAllocations;

template <typename Attempt>
void failEachAllocation(Attempt attempt) {
    for (int64_t n = 1; n < 100000; ++n) {
        FailingAllocations fail(n);
        attempt();
        if (fail.refused() == 0) return;
    }
    ADD_FAILURE() << "never ran through";
}

bool ordersGreekFirst(const UCollator* c) {
    const UChar omega[] = {0x3C9}, a[] = {0x61};
    return ucol_strcoll(c, omega, 1, a, 1) == COLL_LESS;
}

TEST(CollatorOutOfMemory, OpenCloneReorder) {
    failEachAllocation([] {
        u_cleanup();  // the data and the root table are loaded again each time
        UErrorCode status = U_OK;
        UCollator* c = ucol_open("en_US@collation=standard", &status);
        if (c == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            return;
        }
        EXPECT_EQ(status, U_WARN_USING_DEFAULT);
        EXPECT_STREQ(ucol_getLocaleByType(c, ULOC_VALID_LOCALE, &status), "en_US");
        const int32_t greek[] = {USCRIPT_GREEK};
        status = U_OK;
        ucol_setReorderCodes(c, greek, 1, &status);
        if (U_SUCCESS(status)) {
            EXPECT_TRUE(ordersGreekFirst(c));
        } else {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            EXPECT_EQ(ucol_getReorderCodes(c, nullptr, 0, &(status = U_OK)), 0);
        }
        status = U_OK;
        UCollator* clone = ucol_safeClone(c, nullptr, nullptr, &status);
        if (clone == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_TRUE(ucol_equals(clone, c));
            ucol_close(clone);
        }
        ucol_close(c);
    });
    u_cleanup();
}

TEST(CollatorOutOfMemory, Registry) {
    failEachAllocation([] {
        u_cleanup();
        UErrorCode status = U_OK;
        Collator* primary = Collator::makeInstance(Locale::getRoot(), status);
        if (primary == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            return;
        }
        primary->setStrength(Collator::PRIMARY);
        orv::URegistryKey key = Collator::registerInstance(primary, Locale("xx"), status);
        if (key == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
            return;
        }
        std::unique_ptr<Collator> got(Collator::createInstance(Locale("xx_YY"), status));
        if (got == nullptr) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(got->getStrength(), Collator::PRIMARY);
        }
        status = U_OK;
        EXPECT_TRUE(Collator::unregister(key, status));
    });
    u_cleanup();
}

}  // namespace
