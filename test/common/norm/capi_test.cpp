// The C functions: the calling pattern from C, the output-buffer rules, overlapping buffers and
// argument errors.
#include <gtest/gtest.h>

#include "norm_test_util.h"
#include "unorm.h"

// Holds the C normalisation functions to their rules at the edges: how much room the output has,
// which arguments are refused, and what comes back when there is no usable status or normaliser.
// Tables give the arguments together with the expected length and status, and the text is compared
// only where the result fits. The joining functions write into the buffer that holds their first
// string, so that buffer is built anew for every row. The function declared here has C linkage and
// returns 0 for success.
extern "C" int norm_capi_check(void);

namespace {

TEST(NormCApi, HeaderAndCallingPatternWorkFromC) { EXPECT_EQ(norm_capi_check(), 0); }

TEST(NormCApi, OutputBufferRules) {
    // 0061 0301 composes to 00E1 and 0062 0307 to 1E03, so four units of input give two of output.
    static const UChar src[] = {0x61, 0x301, 0x62, 0x307, 0};  // NFC: two units
    // An overflow still returns the full length of 2, so a caller can ask with capacity 0,
    // allocate and call again; a bad argument returns 0.
    const struct {
        int32_t capacity;
        bool nullDest;
        int32_t length;
        UErrorCode status;
        bool terminated;
    } cases[] = {
        {0, true, 2, U_ERR_BUFFER_OVERFLOW, false},         // preflight
        {1, false, 2, U_ERR_BUFFER_OVERFLOW, false},
        {2, false, 2, U_WARN_STRING_NOT_TERMINATED, false},  // exactly the capacity
        {3, false, 2, U_OK, true},
        {-1, false, 0, U_ERR_ILLEGAL_ARGUMENT, false},
        {4, true, 0, U_ERR_ILLEGAL_ARGUMENT, false},
    };
    for (const auto& c : cases) {
        // FFFF never occurs in the result, so the third unit shows whether a terminator was
        // written.
        UChar dest[8] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        UErrorCode status = U_OK;
        int32_t n = unorm_normalize(src, -1, UNORM_NFC, 0, c.nullDest ? nullptr : dest, c.capacity, &status);
        EXPECT_EQ(n, c.length) << c.capacity;
        EXPECT_EQ(status, c.status) << c.capacity;
        if (c.status == U_OK || c.status == U_WARN_STRING_NOT_TERMINATED) {
            EXPECT_EQ(dest[0], 0xE1);
            EXPECT_EQ(dest[1], 0x1E03);
            EXPECT_EQ(dest[2], c.terminated ? 0 : 0xFFFF);
        }
    }
    // An empty result in a zero-capacity buffer is not an overflow.
    UErrorCode status = U_OK;
    // The explicit length 0 makes the text empty although src has content. With capacity 0 there
    // is no room even for the NUL, hence the warning.
    EXPECT_EQ(unorm_normalize(src, 0, UNORM_NFD, 0, nullptr, 0, &status), 0);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
}

TEST(NormCApi, ArgumentErrors) {
    UChar text[8] = {0x61, 0x301, 0};
    UChar dest[8];
    const struct {
        const char* what;
        const UChar* src;
        int32_t length;
        // Set for each row, so that one of them can aim the output at text + 1, inside the two
        // units being read.
        UChar* dest;
        int32_t capacity;
        // Kept as an int and cast at the call, so that a row can pass 0, which is not an accepted
        // mode.
        int mode;
        int32_t options;
        UErrorCode status;
    } cases[] = {
        {"NULL text with a length", nullptr, 2, dest, 8, UNORM_NFC, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"length below -1", text, -2, dest, 8, UNORM_NFC, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"output over the input", text, 2, text + 1, 4, UNORM_NFC, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"mode 0", text, 2, dest, 8, 0, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"options", text, 2, dest, 8, UNORM_NFC, UNORM_UNICODE_3_2, U_ERR_UNSUPPORTED},
        {"NULL text, length 0", nullptr, 0, dest, 8, UNORM_NFC, 0, U_OK},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        unorm_normalize(c.src, c.length, (UNormalizationMode)c.mode, c.options, c.dest, c.capacity, &status);
        EXPECT_EQ(status, c.status) << c.what;
    }
    // An incoming failure is kept.
    UErrorCode status = U_ERR_INVALID_STATE;
    EXPECT_EQ(unorm_normalize(text, -1, UNORM_NFC, 0, dest, 8, &status), 0);
    // A quick check has no result that means failure, so it answers "maybe" and the caller has to
    // look at the status.
    EXPECT_EQ(unorm_quickCheck(text, -1, UNORM_NFC, &status), UNORM_MAYBE);
    EXPECT_EQ(unorm2_getNFCInstance(&status), nullptr);
    EXPECT_EQ(status, U_ERR_INVALID_STATE);
    EXPECT_EQ(unorm_normalize(text, -1, UNORM_NFC, 0, dest, 8, nullptr), 0);
    // A NULL normaliser.
    status = U_OK;
    unorm2_normalize(nullptr, text, -1, dest, 8, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // This function and the next take no status, so a null normaliser can show only in the result:
    // no composite, and not inert.
    EXPECT_EQ(unorm2_composePair(nullptr, 0x61, 0x301), U_SENTINEL);
    EXPECT_FALSE(unorm2_isInert(nullptr, 0x61));
}

TEST(NormCApi, JoinInPlace) {
    UErrorCode status = U_OK;
    const UNormalizer2* nfc = unorm2_getNFCInstance(&status);
    // The result is the length of the whole joined string, also on overflow: "too small" has room
    // for one unit but reports 2. Appending the second string as it is normalises only around the
    // join, so its e and acute stay apart and the length is 3.
    const struct {
        const char* what;
        int32_t firstLength, capacity, secondLength;
        bool normalize;
        int32_t result;
        UErrorCode status;
    } cases[] = {
        {"normalised second", 1, 8, 3, true, 2, U_OK},       // a + (acute, e, acute) -> á é
        {"second as it is", 1, 8, 3, false, 3, U_OK},        // a + (acute, e, acute) -> á e acute
        {"terminated first", -1, 8, 3, true, 2, U_OK},
        {"too small", 1, 1, 3, true, 2, U_ERR_BUFFER_OVERFLOW},
        {"first longer than its buffer", 4, 2, 3, true, 0, U_ERR_ILLEGAL_ARGUMENT},
        {"no NUL within the buffer", -1, 1, 3, true, 0, U_ERR_ILLEGAL_ARGUMENT},
    };
    static const UChar second[] = {0x301, 0x65, 0x301};
    for (const auto& c : cases) {
        UChar first[8] = {0x61, 0, 0, 0, 0, 0, 0, 0};
        // Puts a letter just behind the capacity of 1, where a NUL would otherwise stand. The row
        // is found by its text, so renaming it there means renaming it here.
        if (std::string(c.what) == "no NUL within the buffer") first[1] = 0x62;
        status = U_OK;
        int32_t n = c.normalize ? unorm2_normalizeSecondAndAppend(nfc, first, c.firstLength, c.capacity, second,
                                                                  c.secondLength, &status)
                                : unorm2_append(nfc, first, c.firstLength, c.capacity, second, c.secondLength, &status);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(n, c.result) << c.what;
        if (c.status == U_OK) {
            EXPECT_EQ(first[0], 0xE1) << c.what;
            // The first unit is á either way, because the acute joins across the boundary; this
            // one tells the two functions apart.
            EXPECT_EQ(first[1], c.normalize ? 0xE9 : 0x65) << c.what;
        }
    }
    // The second string may not lie in the first one's buffer.
    UChar buffer[8] = {0x61, 0x301, 0};
    status = U_OK;
    // The second string starts at buffer + 1, within the eight units given as the first one's
    // capacity, and so could be overwritten while it is read.
    unorm2_append(nfc, buffer, 1, 8, buffer + 1, 1, &status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

}  // namespace
