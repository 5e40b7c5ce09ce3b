// Titlecasing at break-iterator boundaries: u_strToTitle and UnicodeString::toTitle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brkiter.h"
#include "locid.h"
#include "ubrk.h"
#include "ustrcase.h"

using orv::BreakIterator;
using orv::Locale;
using orv::UnicodeString;

namespace {

// Titlecases strings through both interfaces and expects the same text from each: u_strToTitle
// writes to a caller's buffer, and toTitle changes a UnicodeString in place. The second test
// passes in iterators and covers short buffers and bad arguments. U only reinterprets the pointer
// of a char16_t literal as UChar and converts nothing.
const UChar* U(const char16_t* s) { return reinterpret_cast<const UChar*>(s); }

TEST(Title, WordStartsAreTitlecased) {
    // Only the first letter after a word boundary is raised, so the t of "can't" stays small. The
    // digraph U+01C6 becomes its titlecase form U+01C5, sharp s grows to "Ss", Dutch raises both
    // letters of "ij", and Turkish gives a dotted capital I.
    const struct {
        const char16_t* src;
        const char* locale;
        const char16_t* expected;
    } cases[] = {
        {u"hello wORLD", "en", u"Hello World"},
        {u"can't STOP, won't stop", "en", u"Can't Stop, Won't Stop"},
        {u"first place e.g. x-ray", "", u"First Place E.g. X-Ray"},
        {u"(\u01C6emal) \u00DFa", "", u"(\u01C5emal) Ssa"},
        {u"ijssel IJMUIDEN", "nl", u"IJssel IJmuiden"},
        {u"ijssel", "en", u"Ijssel"},
        {u"istanbul", "tr", u"\u0130stanbul"},
        {u"\u30AB\u30BF \u65E5", "ja", u"\u30AB\u30BF \u65E5"},
        {u"", "", u""},
    };
    for (const auto& c : cases) {
        UChar out[64];
        UErrorCode status = U_OK;
        // The -1 marks a NUL-terminated source, and the null iterator leaves the word boundaries
        // to the function.
        int32_t n = u_strToTitle(out, 64, U(c.src), -1, nullptr, c.locale, &status);
        EXPECT_EQ(status, U_OK);
        EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), c.expected);

        UnicodeString s(c.src);
        s.toTitle(nullptr, Locale(c.locale));
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length())), c.expected);
    }
}

TEST(Title, CallersIteratorAndBuffers) {
    UErrorCode status = U_OK;
    // Opened without a text, because u_strToTitle sets the source on it.
    UBreakIterator* characters = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
    ASSERT_EQ(status, U_OK);
    UChar out[8];
    // Character boundaries make every cluster a word of its own.
    int32_t n = u_strToTitle(out, 8, U(u"ab c"), 4, characters, "", &status);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(out), size_t(n)), u"AB C");
    EXPECT_EQ(ubrk_last(characters), 4);  // the iterator now has the source as its text
    ubrk_close(characters);

    status = U_OK;
    // Asks for the length without a buffer: three units become the four of "Ss X".
    EXPECT_EQ(u_strToTitle(nullptr, 0, U(u"\u00DF x"), 3, nullptr, "", &status), 4);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    EXPECT_EQ(u_strToTitle(out, 3, U(u"ab c"), 4, nullptr, "", &status), 4);
    EXPECT_EQ(status, U_ERR_BUFFER_OVERFLOW);
    status = U_OK;
    EXPECT_EQ(u_strToTitle(out, 8, nullptr, 2, nullptr, "", &status), 0);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // A status that already holds a failure must come back unchanged, with no work done.
    status = U_ERR_INVALID_FORMAT;
    EXPECT_EQ(u_strToTitle(out, 8, U(u"ab"), 2, nullptr, "", &status), 0);
    EXPECT_EQ(status, U_ERR_INVALID_FORMAT);

    // The assignment resets status and then passes it on by reference.
    std::unique_ptr<BreakIterator> words(BreakIterator::createWordInstance(Locale::getRoot(), status = U_OK));
    ASSERT_NE(words, nullptr);
    UnicodeString s(u"one TWO");
    EXPECT_EQ(s.toTitle(words.get()), UnicodeString(u"One Two"));
    EXPECT_EQ(words->last(), 0);  // no alias of the replaced buffer is left behind
}

}  // namespace
