/*
 * Checks the base layer on which the rest of the library stands: status codes and their names, the
 * allocation functions, the cleanup registry and the locks. The tests are independent except for
 * process-wide state, namely the cleanup registry and the global mutex. The cleanup test therefore
 * empties the registry first, and its callbacks record their order in two globals. The mutex test
 * lets four threads increment shared counters and compares the totals after joining them.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cmemory.h"
#include "ucln.h"
#include "umutex.h"
#include "utypes.h"

namespace {

// Codes outside the known families, negative or in a gap between them, must give a fixed text and
// not NULL.
TEST(ErrorName, NamesEveryFamily) {
    const struct {
        UErrorCode code;
        const char* name;
    } cases[] = {
        {U_OK, "U_OK"},
        {U_WARN_USING_FALLBACK, "U_WARN_USING_FALLBACK"},
        {U_WARN_DIFFERENT_UCA_VERSION, "U_WARN_DIFFERENT_UCA_VERSION"},
        {U_ERR_ILLEGAL_ARGUMENT, "U_ERR_ILLEGAL_ARGUMENT"},
        {U_ERR_USELESS_COLLATOR, "U_ERR_USELESS_COLLATOR"},
        {U_ERR_BAD_VARIABLE_DEFINITION, "U_ERR_BAD_VARIABLE_DEFINITION"},
        {U_ERR_INVALID_FUNCTION, "U_ERR_INVALID_FUNCTION"},
        {U_ERR_UNEXPECTED_TOKEN, "U_ERR_UNEXPECTED_TOKEN"},
        {U_ERR_FORMAT_INEXACT, "U_ERR_FORMAT_INEXACT"},
        {U_ERR_REGEX_INTERNAL, "U_ERR_REGEX_INTERNAL"},
        {U_ERR_REGEX_STOPPED_BY_CALLER, "U_ERR_REGEX_STOPPED_BY_CALLER"},
        {static_cast<UErrorCode>(-1000), "[unknown status]"},
        {static_cast<UErrorCode>(0x7FFF), "[unknown status]"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(u_errorName(c.code), c.name) << c.code;
    }
}

TEST(ErrorName, SuccessAndFailure) {
    EXPECT_TRUE(U_SUCCESS(U_OK));
    // Warnings count as success, so code that tests U_FAILURE carries on after one.
    EXPECT_TRUE(U_SUCCESS(U_WARN_STRING_NOT_TERMINATED));
    EXPECT_TRUE(U_FAILURE(U_ERR_ILLEGAL_ARGUMENT));
    EXPECT_FALSE(U_FAILURE(U_WARN_USING_DEFAULT));
    // The parse-error families start at fixed bases.
    EXPECT_EQ(U_ERR_TRANSLIT_PARSE_BASE, 0x10000);
    EXPECT_EQ(U_ERR_FORMAT_PARSE_BASE, 0x10100);
    EXPECT_EQ(U_ERR_REGEX_BASE, 0x10300);
}

TEST(Memory, ZeroSizeAndRealloc) {
    EXPECT_EQ(uprv_malloc(0), nullptr);
    void* p = uprv_malloc(16);
    ASSERT_NE(p, nullptr);
    p = uprv_realloc(p, 4096);
    ASSERT_NE(p, nullptr);
    // The block is gone after this call, so p must not be freed again.
    EXPECT_EQ(uprv_realloc(p, 0), nullptr);  // frees
    uprv_free(nullptr);
}

// Four slots for three expected calls leave room to record one extra call before the count check
// fails.
int gOrder[4];
int gCalls = 0;
UBool cleanupA() { gOrder[gCalls++] = 'A'; return true; }
UBool cleanupB() { gOrder[gCalls++] = 'B'; return true; }
UBool cleanupC() { gOrder[gCalls++] = 'C'; return true; }

TEST(Cleanup, LibrariesBeforeCommonOnceEach) {
    u_cleanup();  // start empty
    // Reset after the first cleanup, since callbacks that were still registered may have run in
    // it.
    gCalls = 0;
    // Registered in the order C, B, A but expected to run as A, B, C, so the order must come from
    // the library types and not from registration.
    ucln_common_registerCleanup(UCLN_COMMON_SERVICE, cleanupC);
    ucln_registerCleanup(UCLN_I18N, cleanupB);
    ucln_registerCleanup(UCLN_CUSTOM, cleanupA);
    ucln_registerCleanup(UCLN_COMMON, cleanupA);                          // reserved: ignored
    ucln_registerCleanup(static_cast<ECleanupLibraryType>(-1), cleanupA);  // ignored
    ucln_common_registerCleanup(UCLN_COMMON_COUNT, cleanupA);             // ignored
    u_cleanup();
    ASSERT_EQ(gCalls, 3);
    EXPECT_EQ(gOrder[0], 'A');
    EXPECT_EQ(gOrder[1], 'B');
    EXPECT_EQ(gOrder[2], 'C');
    u_cleanup();  // the registry was emptied
    EXPECT_EQ(gCalls, 3);
}

TEST(Mutex, GlobalAndNamedGuardCounters) {
    static UMutex named;
    int64_t plain = 0;
    int32_t atomic = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) {
                {
                    orv::Mutex lock(&named);
                    // A plain increment loses updates when threads overlap; the total of 4 * 10000
                    // holds only if the lock excludes the others.
                    ++plain;
                }
                // Outside the lock's scope, so this counter relies on the atomic operation alone.
                umtx_atomic_inc(&atomic);
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(plain, 40000);
    EXPECT_EQ(atomic, 40000);
    // The decrement returns the new value, not the old one.
    EXPECT_EQ(umtx_atomic_dec(&atomic), 39999);
    umtx_lock(nullptr);  // the global mutex is a real, separate lock
    umtx_unlock(nullptr);
}

}  // namespace
