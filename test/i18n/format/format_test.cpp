/*
 * Tests the base class Format through a small formatter that writes an integer as digits and reads
 * it back. DigitsFormat supplies the core format and parseObject overrides, while the tests call
 * the shorter base overloads, which take a status and lead to those overrides. The rest checks
 * what the base itself offers: locale names, equality, cloning support and the text contexts of a
 * syntax error. OtherFormat differs from DigitsFormat only in its class identity, so that the two
 * can be told apart.
 */
#include <gtest/gtest.h>

#include <string>

#include "format.h"

namespace {

using orv::FieldPosition;
using orv::Format;
using orv::Formattable;
using orv::ParsePosition;
using orv::UnicodeString;

// The smallest real formatter: integers as ASCII digits (field 1 is the whole number),
// parsed back from ASCII digits.
class DigitsFormat : public Format {
public:
    DigitsFormat() = default;
    DigitsFormat(const DigitsFormat&) = default;
    DigitsFormat& operator=(const DigitsFormat&) = default;

    UBool operator==(const Format& other) const override { return Format::operator==(other); }
    Format* clone() const override { return new DigitsFormat(*this); }

    using Format::format;
    using Format::parseObject;
    // Overriding one overload hides the others of that name, so the using declarations above are
    // needed to call the base's versions on a DigitsFormat. A value that getInt64 rejects leaves
    // appendTo untouched.
    UnicodeString& format(const Formattable& obj, UnicodeString& appendTo, FieldPosition& pos,
                          UErrorCode& status) const override {
        int64_t value = obj.getInt64(status);
        if (U_FAILURE(status)) return appendTo;
        std::string digits = std::to_string(value);
        // The start is taken before appending because positions count from the beginning of the
        // whole string: with "n=" already there, 42 gets begin 2 and end 4.
        int32_t start = appendTo.length();
        appendTo.append(UnicodeString(digits.c_str()));
        if (pos.getField() == 1) {
            pos.setBeginIndex(start);
            pos.setEndIndex(appendTo.length());
        }
        return appendTo;
    }
    void parseObject(const UnicodeString& source, Formattable& result, ParsePosition& pos) const override {
        int32_t i = pos.getIndex();
        int64_t value = 0;
        while (i < source.length() && source[i] >= '0' && source[i] <= '9') value = value * 10 + (source[i++] - '0');
        // With no digit read, the index stays put and the error index is set, which the status
        // overload reports as U_ERR_INVALID_FORMAT; result keeps its old value. Text after the
        // digits is no error, so "9 lives" gives 9.
        if (i == pos.getIndex()) {
            pos.setErrorIndex(i);
            return;
        }
        result.setInt64(value);
        pos.setIndex(i);
    }

    void setLocales(const char* valid, const char* actual) { setLocaleIDs(valid, actual); }
    static void fillError(const UnicodeString& pattern, int32_t pos, UParseError& error) {
        syntaxError(pattern, pos, error);
    }

    ORV_DECLARE_RTTI
};
ORV_DEFINE_RTTI(DigitsFormat)

class OtherFormat : public DigitsFormat {
public:
    // Without this override a clone would be a plain DigitsFormat.
    Format* clone() const override { return new OtherFormat(*this); }
    ORV_DECLARE_RTTI
};
ORV_DEFINE_RTTI(OtherFormat)

TEST(Format, EntryPoints) {
    DigitsFormat fmt;
    UnicodeString out(u"n=");
    UErrorCode status = U_OK;
    EXPECT_EQ(fmt.format(Formattable(int32_t(42)), out, status), UnicodeString(u"n=42"));
    EXPECT_EQ(status, U_OK);

    // The base has no iterator support.
    orv::FieldPositionIterator it;
    EXPECT_EQ(fmt.format(Formattable(int32_t(7)), out, &it, status), UnicodeString(u"n=42"));
    EXPECT_EQ(status, U_ERR_UNSUPPORTED);
    status = U_ERR_PARSE;
    fmt.format(Formattable(int32_t(7)), out, &it, status);
    fmt.format(Formattable(int32_t(7)), out, status);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_EQ(out, UnicodeString(u"n=42"));

    struct {
        const char16_t* text;
        int64_t value;
        UErrorCode status;
    } const parses[] = {{u"123", 123, U_OK}, {u"9 lives", 9, U_OK}, {u"x1", -1, U_ERR_INVALID_FORMAT},
                        {u"", -1, U_ERR_INVALID_FORMAT}};
    for (const auto& p : parses) {
        SCOPED_TRACE(UnicodeString(p.text).length());
        Formattable result(int64_t(-1));
        status = U_OK;
        fmt.parseObject(UnicodeString(p.text), result, status);
        EXPECT_EQ(status, p.status);
        UErrorCode s = U_OK;
        EXPECT_EQ(result.getInt64(s), p.value);
    }
    Formattable untouched(int64_t(-1));
    status = U_ERR_PARSE;
    fmt.parseObject(UnicodeString(u"5"), untouched, status);
    EXPECT_EQ(untouched, Formattable(int64_t(-1)));
}

TEST(Format, LocalesAndIdentity) {
    DigitsFormat fmt;
    UErrorCode status = U_OK;
    EXPECT_STREQ(fmt.getLocaleID(ULOC_VALID_LOCALE, status), "");
    fmt.setLocales("de_CH", "de");
    EXPECT_STREQ(fmt.getLocaleID(ULOC_VALID_LOCALE, status), "de_CH");
    EXPECT_STREQ(fmt.getLocaleID(ULOC_ACTUAL_LOCALE, status), "de");
    EXPECT_STREQ(fmt.getLocale(ULOC_VALID_LOCALE, status).getName(), "de_CH");
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(fmt.getLocaleID(ULOC_REQUESTED_LOCALE, status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // The earlier error is cleared so that the next check sees an error the call itself has set.
    status = U_OK;
    EXPECT_TRUE(fmt.getLocale(ULocDataLocaleType(7), status).isBogus());
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);

    std::unique_ptr<Format> copy(fmt.clone());
    status = U_OK;
    EXPECT_STREQ(copy->getLocaleID(ULOC_ACTUAL_LOCALE, status), "de");
    DigitsFormat assigned;
    assigned = fmt;
    EXPECT_STREQ(assigned.getLocaleID(ULOC_VALID_LOCALE, status), "de_CH");

    OtherFormat other;
    EXPECT_TRUE(fmt == *copy);
    EXPECT_TRUE(fmt != other);
    EXPECT_NE(other.getDynamicClassID(), fmt.getDynamicClassID());
    std::unique_ptr<Format> otherCopy(other.clone());
    EXPECT_EQ(otherCopy->getDynamicClassID(), OtherFormat::getStaticClassID());
}

// The unit at pos belongs to neither context: for pos 3 in abcdefgh, pre is abc and post starts at
// 4 with efgh. Each context holds at most 15 units: pos 20 of the alphabet gives units 5 to 19 and
// 21 to 35. Positions outside the pattern are clamped for the contexts only; the offset is
// reported as given, so -4 stays -4 while post is the whole pattern.
TEST(Format, SyntaxErrorContexts) {
    const char16_t* kAlphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";  // 40 units
    struct {
        const char16_t* pattern;
        int32_t pos;
        const char16_t* pre;
        const char16_t* post;
    } const cases[] = {
        {u"abcdefgh", 3, u"abc", u"efgh"},
        {u"abcdefgh", 0, u"", u"bcdefgh"},
        {u"abcdefgh", 7, u"abcdefg", u""},
        {u"abcdefgh", 8, u"abcdefgh", u""},
        {u"abcdefgh", 30, u"abcdefgh", u""},
        {u"abcdefgh", -4, u"", u"abcdefgh"},
        {kAlphabet, 20, u"fghijklmnopqrst", u"vwxyzABCDEFGHIJ"},
        {kAlphabet, 24, u"jklmnopqrstuvwx", u"zABCDEFGHIJKLMN"},
        {u"", 0, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pos);
        UParseError error;
        // Fills the record with non-zero bytes, so that a line left unset or a context without its
        // terminator shows up in the checks below.
        memset(&error, 0x7f, sizeof error);
        DigitsFormat::fillError(UnicodeString(c.pattern), c.pos, error);
        EXPECT_EQ(error.offset, c.pos);
        EXPECT_EQ(error.line, 0);
        EXPECT_EQ(UnicodeString(error.preContext), UnicodeString(c.pre));
        EXPECT_EQ(UnicodeString(error.postContext), UnicodeString(c.post));
    }
}

}  // namespace
