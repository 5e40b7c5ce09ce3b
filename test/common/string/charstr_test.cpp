/*
 * Checks the growable, NUL-terminated char string through its contents and the status it reports
 * after appends, truncations, copies and moves. The tests share no state: each passes its own
 * status variable through the calls, so one late check can cover a whole run of successful steps.
 * Growth is compared with a std::string that receives the same text. After an expected failure the
 * status is reset by hand, because a call entered with a failure does nothing.
 */
#include <gtest/gtest.h>

#include <string>

#include "charstr.h"
#include "test_util.h"

using orv::CharString;
using orv::UnicodeString;

namespace {

TEST(CharString, AppendsGrowAndStayTerminated) {
    UErrorCode status = U_OK;
    CharString s;
    EXPECT_TRUE(s.isEmpty());
    EXPECT_STREQ(s.data(), "");
    std::string model;
    for (int i = 0; i < 200; ++i) {  // well past the inline buffer
        s.append(char('a' + i % 26), status);
        model += char('a' + i % 26);
        if (i % 7 == 0) {
            // The explicit length 2 wins over the NUL, so only "xy" is added. The first round
            // leaves "axy", which the truncate(3) check below relies on. 29 of the 200 rounds add
            // a pair, giving 258 characters.
            s.append("xyz", 2, status);
            model += "xy";
        }
    }
    ASSERT_EQ(status, U_OK);
    EXPECT_EQ(std::string(s.data()), model);
    EXPECT_EQ(s.length(), int32_t(model.size()));
    // Appending a piece of itself, also when that forces a reallocation.
    CharString self("0123456789", -1, status);
    // The source points into the buffer that append may replace, so its characters must be read
    // before the old block goes away. The length runs 10, 18, 34, 66, 130, 258.
    for (int i = 0; i < 5; ++i) self.append(self.data() + 2, self.length() - 2, status);
    std::string m = "0123456789";
    for (int i = 0; i < 5; ++i) m += m.substr(2);
    EXPECT_EQ(std::string(self.data()), m);
    EXPECT_EQ(status, U_OK);

    EXPECT_EQ(s.indexOf('b'), int32_t(model.find('b')));
    EXPECT_EQ(s.indexOf('b', 4), int32_t(model.find('b', 4)));
    EXPECT_EQ(s.lastIndexOf('a'), int32_t(model.rfind('a')));
    EXPECT_EQ(s.indexOf('#'), -1);
    s.truncate(3);
    EXPECT_STREQ(s.data(), "axy");
    // Truncating beyond the length changes nothing. Reading at the length or at a negative index
    // then yields 0.
    s.truncate(10);
    EXPECT_EQ(s.length(), 3);
    EXPECT_EQ(s[1], 'x');
    EXPECT_EQ(s[3], 0);
    EXPECT_EQ(s[-1], 0);
    s.clear();
    EXPECT_STREQ(s.data(), "");
}

TEST(CharString, StatusRules) {
    UErrorCode status = U_ERR_PARSE;
    CharString s("abc", -1, status);  // entered with a failure: nothing
    EXPECT_TRUE(s.isEmpty());
    EXPECT_EQ(status, U_ERR_PARSE);
    status = U_OK;
    s.append(nullptr, 3, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    // A length of -1 means "up to the NUL", but -2 is an error.
    s.append("abc", -2, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    s.append(nullptr, 0, status);
    EXPECT_EQ(status, U_OK);
    // Starting at -1 lets the later check for 0 prove that room is written on failure too.
    int32_t room = -1;
    EXPECT_EQ(s.getAppendBuffer(0, 10, room, status), nullptr);
    EXPECT_EQ(room, 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    status = U_OK;
    EXPECT_EQ(s.getAppendBuffer(0x7fffffff, 0, room, status), nullptr);
    EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION);
}

TEST(CharString, AppendBufferFillsInPlace) {
    UErrorCode status = U_OK;
    CharString s("key=", -1, status);
    int32_t room = 0;
    char* p = s.getAppendBuffer(100, 200, room, status);
    ASSERT_NE(p, nullptr);
    EXPECT_GE(room, 200);
    memcpy(p, "value", 5);
    // The five characters already stand in place, so append has to extend the length and supply
    // the NUL that memcpy left out.
    s.append(p, 5, status);
    EXPECT_EQ(status, U_OK);
    EXPECT_STREQ(s.data(), "key=value");
    p = s.getAppendBuffer(1, 1, room, status);
    s.append(p, room + 1, status);  // claims more than it was given
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    EXPECT_STREQ(s.data(), "key=value");
}

TEST(CharString, InvariantAndUTF8FromUnicodeString) {
    const struct {
        const char16_t* text;
        const char* expected;  // nullptr: not invariant
    } cases[] = {
        {u"en_US", "en_US"},
        {u"", ""},
        {u"de@collation=phonebook", nullptr},  // '@' is a variant character
        {u"caf\u00e9", nullptr},
    };
    for (const auto& c : cases) {
        UErrorCode status = U_OK;
        CharString s("<", -1, status);
        s.appendInvariantChars(UnicodeString(c.text), status);
        if (c.expected == nullptr) {
            EXPECT_EQ(status, U_ERR_INVARIANT_CONVERSION) << hexUnits(c.text, 4);
            EXPECT_STREQ(s.data(), "<");  // nothing appended
        } else {
            EXPECT_EQ(status, U_OK);
            EXPECT_EQ(std::string(s.data()), std::string("<") + c.expected);
        }
    }
    UErrorCode status = U_OK;
    CharString u;
    u.appendUTF8(UnicodeString(u"caf\u00e9 \U0001F600"), status);
    EXPECT_STREQ(u.data(), "caf\xc3\xa9 \xf0\x9f\x98\x80");
    UnicodeString bogus;
    bogus.setToBogus();
    u.appendInvariantChars(bogus, status);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
}

TEST(CharString, CopyMoveAndClone) {
    UErrorCode status = U_OK;
    CharString longer(std::string(100, 'x').c_str(), -1, status);
    CharString shorter("abc", -1, status);
    CharString copy(longer, status);
    EXPECT_TRUE(copy == longer);
    copy.copyFrom(shorter, status);
    EXPECT_STREQ(copy.data(), "abc");
    CharString moved(std::move(longer));
    EXPECT_EQ(moved.length(), 100);
    EXPECT_TRUE(longer.isEmpty());
    CharString movedShort(std::move(shorter));
    EXPECT_STREQ(movedShort.data(), "abc");
    // The target held 100 characters before, so nothing of them may remain after the move.
    moved = std::move(movedShort);
    EXPECT_STREQ(moved.data(), "abc");
    EXPECT_FALSE(moved != copy);
    char* clone = moved.cloneData(status);
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone, "abc");
    // The clone belongs to the caller and must be released with uprv_free, not delete.
    uprv_free(clone);
    EXPECT_EQ(status, U_OK);
}

}  // namespace
