// Locales whose data is an options-only image over the root (Cyrillic, Greek and other script
// reorderings) keep the root as their fallback: versions and the tailored set are known.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ucol.h"
#include "uset.h"

namespace {

TEST(OptionsOnlyImages, RootStaysTheirFallback) {
    for (const char* locale : {"ru", "el", "bg", "ka"}) {
        SCOPED_TRACE(locale);
        UErrorCode status = U_OK;
        UCollator* coll = ucol_open(locale, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        UVersionInfo uca = {0, 0, 0, 0}, version = {0, 0, 0, 0};
        ucol_getUCAVersion(coll, uca);
        ucol_getVersion(coll, version);
        EXPECT_NE(uca[0], 0);
        EXPECT_EQ(version[3], uca[0] << 3 | uca[1]) << (int)version[3];
        USet* tailored = ucol_getTailoredSet(coll, &status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        uset_close(tailored);
        // Sorting still works through the root's tables.
        EXPECT_EQ(ucol_strcoll(coll, (const UChar*)u"\u0430", 1, (const UChar*)u"\u0431", 1), COLL_LESS);
        ucol_close(coll);
    }
}

}  // namespace
