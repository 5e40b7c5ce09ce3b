// After u_cleanup every lazily built static is gone; using the libraries again rebuilds it and
// gives the same answers.
#include <gtest/gtest.h>

#include <string>

#include "normalizer2.h"
#include "ucln.h"
#include "ucol_imp.h"
#include "ucoleitr.h"
#include "uloc.h"
#include "uniset.h"
#include "ures.h"

namespace {

// One answer from each layer that keeps statics: property sets, bundles and their cache,
// likely-subtags tables, normalisation, the root collation table.
std::string snapshot() {
    std::string out;
    UErrorCode status = U_OK;
    orv::UnicodeSet letters(orv::UnicodeString(u"[:Lu:]"), status);
    out += std::to_string(letters.size()) + ";";

    UResourceBundle* de = ures_open(nullptr, "de_CH", &status);
    int32_t length = 0;
    const UChar* decimal = ures_getStringByKeyWithFallback(de, "NumberElements/latn/symbols/decimal", &length, &status);
    out += (decimal != nullptr && length == 1) ? std::string(1, char(decimal[0])) + ";" : "none;";
    ures_close(de);

    char full[64];
    uloc_addLikelySubtags("sr_ME", full, sizeof full, &status);
    out += std::string(full) + ";";

    const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(status);
    out += std::to_string(nfd->normalize(orv::UnicodeString(u"\u00C5"), status).length()) + ";";

    UCollator* root = ucol_initUCA(&status);
    static const UChar kText[] = {0x00E4, 0x0062, 0};
    UCollationElements* elements = ucol_openElements(root, kText, -1, &status);
    for (int32_t ce; (ce = ucol_next(elements, &status)) != -1 && U_SUCCESS(status);) {
        out += std::to_string(uint32_t(ce)) + ",";
    }
    ucol_closeElements(elements);
    EXPECT_EQ(status, U_OK) << u_errorName(status);
    return out;
}

TEST(Reinitialisation, EveryLayerWorksAgainAfterCleanup) {
    const std::string first = snapshot();
    EXPECT_EQ(first.find("none"), std::string::npos) << first;
    EXPECT_NE(first.find("sr_Latn_ME"), std::string::npos) << first;
    for (int round = 0; round < 3; ++round) {
        u_cleanup();
        EXPECT_EQ(snapshot(), first) << "round " << round;
    }
}

}  // namespace
