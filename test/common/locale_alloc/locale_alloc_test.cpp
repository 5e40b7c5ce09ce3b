// Allocation failure in the locale code: with the n-th allocation and all later ones refused,
// for every n until a run needs no refusal, each operation either gives the right result or
// reports U_ERR_MEMORY_ALLOCATION (a bogus Locale), and a failed table load is not kept.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/failing_alloc.h"
#include "locid.h"
#include "strenum.h"
#include "ucln.h"
#include "uloc.h"

namespace {

// Runs `op` under failures from the n-th allocation on, for n = 1, 2, ... until it runs
// without a refusal; `op` returns true when its result is right and false when it failed
// cleanly; anything else it reports with gtest itself.
void underFailures(const char* name, const std::function<bool()>& op) {
    for (int64_t n = 1; n < 10000; ++n) {
        bool ok;
        int64_t refused;
        {
            testalloc::FailingAllocations failing(n);
            ok = op();
            refused = failing.refused();
        }
        if (refused == 0) {
            EXPECT_TRUE(ok) << name << ": wrong result without any refusal";
            return;
        }
    }
    ADD_FAILURE() << name << ": never ran without a refusal";
}

std::string longID() {
    std::string id = "de_DE_VARIANTONE_VARIANTTWO@";
    for (int i = 0; i < 20; ++i) id += "key" + std::to_string(i) + "=value" + std::to_string(i) + ";";
    return id;
}

bool nameOrFailure(int32_t (*f)(const char*, char*, int32_t, UErrorCode*), const char* id, const char* expected) {
    char buffer[1024];
    UErrorCode status = U_OK;
    f(id, buffer, int32_t(sizeof buffer), &status);
    if (status == U_ERR_MEMORY_ALLOCATION) return false;
    EXPECT_EQ(status, U_OK) << id;
    EXPECT_STREQ(buffer, expected) << id;
    return true;
}

TEST(LocaleAllocation, EveryPathFailsCleanly) {
    // Load the data first: the operations below then allocate only for themselves.
    char buffer[1024];
    UErrorCode status = U_OK;
    uloc_canonicalize("iw", buffer, 64, &status);
    uloc_toLanguageTag("de@collation=phonebook", buffer, 64, false, &status);
    ASSERT_EQ(status, U_OK);

    const std::string id = longID();
    char expectedName[1024];
    uloc_getName(id.c_str(), expectedName, int32_t(sizeof expectedName), &status);
    ASSERT_EQ(status, U_OK);

    underFailures("Locale", [&] {
        orv::Locale l(id.c_str());
        if (l.isBogus()) return false;
        EXPECT_STREQ(l.getName(), expectedName);
        orv::Locale copy(l);
        if (copy.isBogus()) return false;
        EXPECT_STREQ(copy.getBaseName(), "de_DE_VARIANTONE_VARIANTTWO");
        return true;
    });
    underFailures("getName", [&] { return nameOrFailure(uloc_getName, id.c_str(), expectedName); });
    underFailures("canonicalize", [&] {
        return nameOrFailure(uloc_canonicalize, "sh_YU_POLYTONI_HEPLOC@b=2;a=1", "sr_Latn_RS_ALALC97_POLYTON@a=1;b=2");
    });
    underFailures("likely", [&] { return nameOrFailure(uloc_addLikelySubtags, "und_Hant", "zh_Hant_TW"); });
    underFailures("setKeywordValue", [&] {
        orv::Locale l(id.c_str());
        if (l.isBogus()) return false;
        UErrorCode s = U_OK;
        l.setKeywordValue("calendar", "buddhist", s);
        if (s == U_ERR_MEMORY_ALLOCATION) return false;
        EXPECT_EQ(s, U_OK);
        EXPECT_EQ(l.countKeywords(), 21);
        return true;
    });
    underFailures("createKeywords", [&] {
        orv::Locale l(id.c_str());
        UErrorCode s = U_OK;
        orv::StringEnumeration* e = l.createKeywords(s);
        if (e == nullptr) {
            EXPECT_TRUE(l.isBogus() || s == U_ERR_MEMORY_ALLOCATION);
            return false;
        }
        const int32_t n = e->count(s);
        delete e;
        EXPECT_EQ(n, 20);
        return true;
    });
    underFailures("toLanguageTag", [&] {
        char tag[1024];
        UErrorCode s = U_OK;
        uloc_toLanguageTag("de_CH_1996@calendar=gregorian;collation=phonebook;x=private", tag, int32_t(sizeof tag),
                           true, &s);
        if (s == U_ERR_MEMORY_ALLOCATION) return false;
        EXPECT_STREQ(tag, "de-CH-1996-u-ca-gregory-co-phonebk-x-private");
        return true;
    });
    underFailures("forLanguageTag", [&] {
        char out[1024];
        UErrorCode s = U_OK;
        int32_t parsed = 0;
        uloc_forLanguageTag("de-CH-1996-u-ca-gregory-co-phonebk-x-private", out, int32_t(sizeof out), &parsed, &s);
        if (s == U_ERR_MEMORY_ALLOCATION) return false;
        EXPECT_STREQ(out, "de_CH_1996@calendar=gregorian;collation=phonebook;x=private");
        return true;
    });
}

TEST(LocaleAllocation, FailedLoadsAreNotKept) {
    // From a clean start, every table load fails at some point, and the next call, with memory
    // again, must load it rather than remember the failure.
    for (int64_t n = 1; n < 4000; ++n) {
        u_cleanup();
        int64_t refused;
        {
            testalloc::FailingAllocations failing(n);
            uloc_toUnicodeLocaleKey("collation");
            uloc_countAvailable();
            refused = failing.refused();
        }
        EXPECT_STREQ(uloc_toUnicodeLocaleKey("collation"), "co");
        EXPECT_GT(uloc_countAvailable(), 700);
        if (refused == 0) return;
    }
    ADD_FAILURE() << "the loads never ran without a refusal";
}

}  // namespace
