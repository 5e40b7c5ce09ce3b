// The older static interface, by mode: results, checks, concatenation into one of its inputs,
// and the mode and option errors.
#include <gtest/gtest.h>

#include "norm_test_util.h"
#include "normlzr.h"

using orv::Normalizer;
using orv::UnicodeString;

namespace {

// U+212B and U+0065 U+0301 show the canonical mappings, and the ligature U+FB01 changes only in
// the compatibility modes. U+0301 (class 230) stands before U+0323 (class 220), which breaks
// canonical order, so each mode except UNORM_NONE answers UNORM_NO. In NFKC the i from the
// ligature takes U+0323 first and becomes U+1ECB, leaving U+0301 behind. FCD reorders the marks
// and composes nothing.
TEST(Normalizer, ModesOnOneText) {
    const UnicodeString text = S({0x212B, 0x65, 0x301, 0xFB01, 0x301, 0x323});
    const struct {
        UNormalizationMode mode;
        UnicodeString expected;
        UNormalizationCheckResult qc;  // of the text
    } cases[] = {
        {UNORM_NONE, text, UNORM_YES},
        {UNORM_NFD, S({0x41, 0x30A, 0x65, 0x301, 0xFB01, 0x323, 0x301}), UNORM_NO},
        {UNORM_NFKD, S({0x41, 0x30A, 0x65, 0x301, 0x66, 0x69, 0x323, 0x301}), UNORM_NO},
        {UNORM_NFC, S({0xC5, 0xE9, 0xFB01, 0x323, 0x301}), UNORM_NO},
        {UNORM_NFKC, S({0xC5, 0xE9, 0x66, 0x1ECB, 0x301}), UNORM_NO},
        {UNORM_FCD, S({0x212B, 0x65, 0x301, 0xFB01, 0x323, 0x301}), UNORM_NO},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        UnicodeString result;
        Normalizer::normalize(text, c.mode, 0, result, status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(result, c.expected) << "mode " << c.mode;
        EXPECT_EQ(Normalizer::quickCheck(text, c.mode, status), c.qc) << "mode " << c.mode;
        EXPECT_EQ(Normalizer::isNormalized(text, c.mode, status), c.qc == UNORM_YES) << "mode " << c.mode;
        // Normalized output has to pass the check of its own mode, even where the source text did
        // not.
        EXPECT_TRUE(Normalizer::isNormalized(result, c.mode, status)) << "mode " << c.mode;
    }
    UErrorCode status = U_OK;
    UnicodeString r;
    // TRUE asks for the compatibility form, hence the NFKC row, and FALSE below for the canonical
    // one. The rows are picked by index, so a row inserted above them shifts these expectations.
    Normalizer::compose(text, TRUE, 0, r, status);
    EXPECT_EQ(r, cases[4].expected);
    Normalizer::decompose(text, FALSE, 0, r, status);
    EXPECT_EQ(r, cases[1].expected);
    // The result may be the source.
    UnicodeString inPlace(text);
    Normalizer::normalize(inPlace, UNORM_NFC, 0, inPlace, status);
    EXPECT_EQ(inPlace, cases[3].expected);
    EXPECT_EQ(status, U_OK);
}

TEST(Normalizer, ConcatenateIntoAnInput) {
    UErrorCode status = U_OK;
    UnicodeString left = S({0x61}), right = S({0x301, 0x62});
    // The destination is also the left input. U+0061 and U+0301 meet at the seam and have to
    // compose to U+00E1.
    EXPECT_EQ(Normalizer::concatenate(left, right, left, UNORM_NFC, 0, status), S({0xE1, 0x62}));
    EXPECT_EQ(left, S({0xE1, 0x62}));
    UnicodeString l2 = S({0x1100}), r2 = S({0x1161});
    // Here the destination is the right input, which must still be read although it is
    // overwritten: U+1100 plus U+1161 gives U+AC00.
    Normalizer::concatenate(l2, r2, r2, UNORM_NFC, 0, status);
    EXPECT_EQ(r2, S({0xAC00}));
    EXPECT_EQ(status, U_OK);
}

TEST(Normalizer, BadModesAndOptions) {
    const struct {
        // A plain int, so that the table can hold numbers that are no mode.
        int mode;
        int32_t options;
        UErrorCode status;
    } cases[] = {
        {0, 0, U_ERR_ILLEGAL_ARGUMENT},
        {7, 0, U_ERR_ILLEGAL_ARGUMENT},
        {UNORM_NFC, UNORM_UNICODE_3_2, U_ERR_UNSUPPORTED},
        {UNORM_NFD, 1, U_ERR_UNSUPPORTED},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        // Old contents make it visible that a failed call turns the result bogus and does not
        // leave it as it was.
        UnicodeString result = UNICODE_STRING_SIMPLE("old");
        Normalizer::normalize(S({0x61}), (UNormalizationMode)c.mode, c.options, result, status);
        EXPECT_EQ(status, c.status) << c.mode << " " << c.options;
        EXPECT_TRUE(result.isBogus());
        // Reset before each call, so that the code checked next comes from that call alone.
        status = U_OK;
        EXPECT_EQ(Normalizer::quickCheck(S({0x61}), (UNormalizationMode)c.mode, c.options, status), UNORM_MAYBE);
        EXPECT_EQ(status, c.status);
        status = U_OK;
        EXPECT_FALSE(Normalizer::isNormalized(S({0x61}), (UNormalizationMode)c.mode, c.options, status));
        EXPECT_EQ(status, c.status);
        status = U_OK;
        Normalizer::concatenate(S({0x61}), S({0x62}), result, (UNormalizationMode)c.mode, c.options, status);
        EXPECT_EQ(status, c.status);
    }
}

}  // namespace
