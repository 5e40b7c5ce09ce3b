// The C interface: argument checks, incoming failures, the output-buffer rules of
// ucsdet_getUChars, the filter flag and the enumeration of recognizer names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ucsdet.h"

namespace {

// One match serves every row, so the detector stays open until the loop is done: the match belongs
// to it and must not be read after ucsdet_close.
TEST(UcsdetCapi, GetUCharsBufferRules) {
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    const char text[] = "caf\xC3\xA9";  // UTF-8; four UTF-16 units
    // A length of -1 means that the text ends at its NUL, so the detector sees five bytes.
    ucsdet_setText(det, text, -1, &status);
    const UCharsetMatch* m = ucsdet_detect(det, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_STREQ(ucsdet_getName(m, &status), "UTF-8");
    // The result is the full length, 4, even when the buffer is too small, so a caller can size a
    // second try from it. It is 0 where the call is refused for bad arguments or an earlier
    // failure.
    const struct {
        int32_t capacity;
        bool nullBuffer;
        UErrorCode incoming;
        int32_t result;
        UErrorCode expected;
        bool terminated;
    } cases[] = {
        {0, true, U_OK, 4, U_ERR_BUFFER_OVERFLOW, false},        // preflight
        {3, false, U_OK, 4, U_ERR_BUFFER_OVERFLOW, false},       // too short
        {4, false, U_OK, 4, U_WARN_STRING_NOT_TERMINATED, false},  // exactly the length
        {8, false, U_OK, 4, U_OK, true},
        {8, false, U_WARN_STRING_NOT_TERMINATED, 4, U_OK, true},  // a leftover warning is cleared
        {-1, false, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, false},
        {4, true, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, false},
        {8, false, U_ERR_INTERNAL, 0, U_ERR_INTERNAL, false},     // an incoming failure stays
    };
    for (const auto& c : cases) {
        // The 0xFFFF fill proves that a zero found at index 4 was written by the call and not left
        // there by the vector.
        std::vector<UChar> buf(8, 0xFFFF);
        UErrorCode s = c.incoming;
        const int32_t n = ucsdet_getUChars(m, c.nullBuffer ? nullptr : buf.data(), c.capacity, &s);
        EXPECT_EQ(n, c.result) << c.capacity;
        EXPECT_EQ(s, c.expected) << c.capacity;
        if (c.terminated) {
            // Five units take in the four letters and the terminator. Without the explicit count
            // the expected string would end before its NUL.
            EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buf.data()), 5), std::u16string(u"caf\u00e9\0", 5));
        }
    }
    ucsdet_close(det);
}

TEST(UcsdetCapi, ArgumentsAndFailures) {
    UErrorCode status = U_ERR_INTERNAL;
    EXPECT_EQ(ucsdet_open(&status), nullptr);
    EXPECT_EQ(status, U_ERR_INTERNAL);
    status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    ASSERT_TRUE(U_SUCCESS(status));
    int32_t n = 0;
    // Each lambda runs while the table is built and has its own status, so one failure can't spill
    // into the next call. Both setText calls on det are refused, which leaves it without text for
    // the check after the loop.
    const struct {
        const char* what;
        UErrorCode got;
    } rows[] = {
        {"setText on null", [&] { UErrorCode s = U_OK; ucsdet_setText(nullptr, "a", 1, &s); return s; }()},
        {"null text, length", [&] { UErrorCode s = U_OK; ucsdet_setText(det, nullptr, 3, &s); return s; }()},
        {"length below -1", [&] { UErrorCode s = U_OK; ucsdet_setText(det, "a", -2, &s); return s; }()},
        {"detect on null", [&] { UErrorCode s = U_OK; ucsdet_detect(nullptr, &s); return s; }()},
        {"detectAll without count", [&] { UErrorCode s = U_OK; ucsdet_detectAll(det, nullptr, &s); return s; }()},
        {"name of null", [&] { UErrorCode s = U_OK; ucsdet_getName(nullptr, &s); return s; }()},
        {"declared on null", [&] { UErrorCode s = U_OK; ucsdet_setDeclaredEncoding(nullptr, "x", -1, &s); return s; }()},
    };
    for (const auto& r : rows) EXPECT_EQ(r.got, U_ERR_ILLEGAL_ARGUMENT) << r.what;
    status = U_OK;
    // The arguments are valid here but no text has been accepted yet, hence a different error from
    // the rows above.
    EXPECT_EQ(ucsdet_detectAll(det, &n, &status), nullptr);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
    status = U_OK;
    // Null text is accepted when its length is 0 and counts as empty input, unlike the null with
    // length 3 above.
    ucsdet_setText(det, nullptr, 0, &status);
    ucsdet_setDeclaredEncoding(det, "ISO-8859-1", -1, &status);
    const UCharsetMatch** all = ucsdet_detectAll(det, &n, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    ASSERT_EQ(n, 1);
    EXPECT_STREQ(ucsdet_getName(all[0], &status), "UTF-8");
    EXPECT_STREQ(ucsdet_getLanguage(all[0], &status), "");
    EXPECT_EQ(ucsdet_getConfidence(all[0], &status), 10);
    status = U_ERR_INTERNAL;
    EXPECT_EQ(ucsdet_getName(all[0], &status), nullptr);
    EXPECT_EQ(ucsdet_getConfidence(all[0], &status), 0);

    EXPECT_FALSE(ucsdet_isInputFilterEnabled(det));
    // The return value is the previous setting: off before this call, on before the next.
    EXPECT_FALSE(ucsdet_enableInputFilter(det, TRUE));
    EXPECT_TRUE(ucsdet_enableInputFilter(det, FALSE));
    EXPECT_FALSE(ucsdet_isInputFilterEnabled(nullptr));
    EXPECT_FALSE(ucsdet_enableInputFilter(nullptr, TRUE));
    ucsdet_close(det);
    ucsdet_close(nullptr);
}

TEST(UcsdetCapi, AllDetectableCharsets) {
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    UEnumeration* e = ucsdet_getAllDetectableCharsets(det, &status);
    ASSERT_TRUE(U_SUCCESS(status));
    EXPECT_EQ(uenum_count(e, &status), 40);
    std::vector<std::string> names;
    // Starting at -1 shows that the 0 checked after the loop was stored by the last uenum_next,
    // the one that returned null.
    int32_t length = -1;
    for (const char* s; (s = uenum_next(e, &length, &status)) != nullptr;) names.push_back(s);
    EXPECT_EQ(length, 0);
    // This has to be an ASSERT, since the fixed indexes below would read past a shorter vector.
    ASSERT_EQ(names.size(), 40u);
    EXPECT_EQ(names[0], "UTF-8");
    EXPECT_EQ(names[5], "ISO-8859-1");
    EXPECT_EQ(names[14], "ISO-8859-1");  // one per language, duplicates included
    EXPECT_EQ(names[22], "ISO-8859-8-I");
    EXPECT_EQ(names[28], "Shift_JIS");
    EXPECT_EQ(names[35], "ISO-2022-CN");
    EXPECT_EQ(names[39], "IBM420_ltr");
    uenum_reset(e, &status);
    EXPECT_STREQ(uenum_next(e, &length, &status), "UTF-8");
    uenum_close(e);
    status = U_OK;
    EXPECT_EQ(ucsdet_getAllDetectableCharsets(nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    ucsdet_close(det);
}

}  // namespace
