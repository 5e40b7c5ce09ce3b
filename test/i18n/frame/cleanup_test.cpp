/*
 * Registers recording callbacks out of slot order and checks that clean-up runs them in slot
 * order, then forgets them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ucln_in.h"

namespace {

std::vector<int> gRan;
// The callback takes no arguments, so the number to record is a template parameter.
template <int N>
UBool record() {
    gRan.push_back(N);
    return true;
}

TEST(I18nCleanup, SlotsRunInOrderAndEmpty) {
    u_cleanup();
    gRan.clear();
    ucln_i18n_registerCleanup(UCLN_I18N_INDEX_CHARACTERS, record<23>);
    ucln_i18n_registerCleanup(UCLN_I18N_COLLATOR, record<17>);
    ucln_i18n_registerCleanup(UCLN_I18N_TRANSLITERATOR, record<99>);
    ucln_i18n_registerCleanup(UCLN_I18N_TRANSLITERATOR, record<0>);  // replaces
    // Neither 24 nor -1 is a valid slot, so these must never run.
    ucln_i18n_registerCleanup(static_cast<ECleanupI18NType>(24), record<24>);
    ucln_i18n_registerCleanup(static_cast<ECleanupI18NType>(-1), record<-1>);
    u_cleanup();  // the common layer's clean-up reaches i18n_cleanup
    EXPECT_EQ(gRan, (std::vector<int>{0, 17, 23}));
    EXPECT_TRUE(i18n_cleanup());  // emptied: nothing runs again
    EXPECT_EQ(gRan.size(), 3u);
}

}  // namespace
