// Converters: names and aliases (every name charset detection reports), round trips with known
// bytes for each charset, ill-formed input of the UTF converters and of iconv charsets,
// substitution (stateful charsets included), the reset between calls, and the buffer rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ucnv.h"
#include "unistr.h"

using orv::UnicodeString;

namespace {

// Iterating as unsigned char keeps bytes from 80 up positive. With a signed char, `c >> 4` would
// give a negative index into digits. C3 BC becomes "C3 BC", with a space before each byte but the
// first, and empty input gives "".
std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Prints four digits per code unit, with shift running 12, 8, 4, 0, so U+1F600 reads "D83D DE00".
// Tests compare these strings rather than the text itself, so a failure prints the differing
// units.
std::string hexUnits(const std::u16string& units) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (char16_t u : units) {
        if (!out.empty()) out += ' ';
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(u >> shift) & 15];
    }
    return out;
}

// Builds the copy from pointer and length while u is still alive, since the returned string must
// not refer to u's buffer. The cast requires getBuffer() to point at 16-bit units.
std::u16string fromUTF8(const std::string& s) {
    UnicodeString u = UnicodeString::fromUTF8(s);
    return std::u16string(reinterpret_cast<const char16_t*>(u.getBuffer()), size_t(u.length()));
}

// Owns one open converter for the length of a scope. After a failed open, cnv is null and status
// holds the reason, so a test that can't rely on the name checks cnv first. Don't copy it: both
// copies would hold the same pointer and close it twice.
struct Converter {
    explicit Converter(const char* name) {
        cnv = ucnv_open(name, &status);
    }
    ~Converter() { ucnv_close(cnv); }
    // Converts in two passes: the first, with no destination, yields the length n, and the second
    // fills a buffer of that size. Both run on the same converter, so they agree only if a call
    // starts afresh and ignores the state the previous one ended in.
    std::u16string toU(const std::string& bytes) {
        UErrorCode st = U_OK;
        const int32_t n = ucnv_toUChars(cnv, nullptr, 0, bytes.data(), int32_t(bytes.size()), &st);
        // With capacity 0, any output overflows. Empty output fits, but its NUL does not, which
        // gives the warning instead of the error.
        EXPECT_TRUE(st == U_ERR_BUFFER_OVERFLOW || (n == 0 && st == U_WARN_STRING_NOT_TERMINATED)) << u_errorName(st);
        // The extra unit is room for the NUL. With exactly n units the second call would end in
        // U_WARN_STRING_NOT_TERMINATED and fail the U_OK check below.
        std::u16string out(size_t(n) + 1, u'\0');
        // The first pass normally leaves an overflow error in st, and a call entered with an error
        // returns 0 without converting.
        st = U_OK;
        const int32_t m = ucnv_toUChars(cnv, reinterpret_cast<UChar*>(&out[0]), n + 1, bytes.data(),
                                        int32_t(bytes.size()), &st);
        EXPECT_EQ(st, U_OK);
        EXPECT_EQ(m, n) << "preflighting and converting agree";
        // Cuts off the unit reserved for the NUL, so the result compares equal to text without
        // one.
        out.resize(size_t(m));
        return out;
    }
    // The reverse of toU, with the same two passes and the same spare element for the NUL. The
    // status of the first pass goes unchecked; the second must report U_OK even when characters
    // were substituted.
    std::string fromU(const std::u16string& text) {
        UErrorCode st = U_OK;
        const UChar* src = reinterpret_cast<const UChar*>(text.data());
        const int32_t n = ucnv_fromUChars(cnv, nullptr, 0, src, int32_t(text.size()), &st);
        std::string out(size_t(n) + 1, '\0');
        st = U_OK;
        const int32_t m = ucnv_fromUChars(cnv, &out[0], n + 1, src, int32_t(text.size()), &st);
        EXPECT_EQ(st, U_OK);
        EXPECT_EQ(m, n);
        out.resize(size_t(m));
        return out;
    }
    UConverter* cnv = nullptr;
    // Must be a success value before the constructor body runs, because ucnv_open returns null
    // when entered with an error.
    UErrorCode status = U_OK;
};

// Rows with a canonical name must open and report that name whatever the case, spaces, hyphens or
// underscores of the request: " Utf_8 " gives "UTF-8". Null and "" both select UTF-8. The other
// rows must yield no converter and the listed error, which differs between an unknown name and the
// long run of x.
TEST(ConverterNames, OpenByNameAndAlias) {
    const struct {
        const char* name;
        const char* canonical;  // null: expect `error`
        UErrorCode error;
    } cases[] = {
        {"UTF-8", "UTF-8", U_OK},
        {"utf8", "UTF-8", U_OK},
        {" Utf_8 ", "UTF-8", U_OK},
        {nullptr, "UTF-8", U_OK},
        {"", "UTF-8", U_OK},
        {"utf-16", "UTF-16", U_OK},
        {"UTF16BE", "UTF-16BE", U_OK},
        {"utf-32le", "UTF-32LE", U_OK},
        {"latin1", "ISO-8859-1", U_OK},
        {"ISO_8859-1", "ISO-8859-1", U_OK},
        {"iso88592", "ISO-8859-2", U_OK},
        {"ISO-8859-8-I", "ISO-8859-8-I", U_OK},
        {"cp1252", "windows-1252", U_OK},
        {"WINDOWS-1256", "windows-1256", U_OK},
        {"shift-jis", "Shift_JIS", U_OK},
        {"sjis", "Shift_JIS", U_OK},
        {"euc-jp", "EUC-JP", U_OK},
        {"big5", "Big5", U_OK},
        {"koi8r", "KOI8-R", U_OK},
        {"iso-2022-jp", "ISO-2022-JP", U_OK},
        {"IBM424_rtl", "IBM424", U_OK},
        {"IBM424_ltr", "IBM424", U_OK},
        {"IBM420_rtl", "IBM420", U_OK},
        {"ibm420_LTR", "IBM420", U_OK},
        {"x-no-such-charset", nullptr, U_ERR_FILE_ACCESS},
        {"UTF-8//TRANSLIT", nullptr, U_ERR_FILE_ACCESS},  // never handed to iconv as given
        {"ISO-8859-1//IGNORE", nullptr, U_ERR_FILE_ACCESS},
        {"../../etc/passwd", nullptr, U_ERR_FILE_ACCESS},
        {"l\xC3\xA4tin1", nullptr, U_ERR_FILE_ACCESS},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", nullptr, U_ERR_ILLEGAL_ARGUMENT},
    };
    for (const auto& c : cases) {
        // Streaming a null char pointer into a message is not allowed, so the null row gets a
        // printable label.
        const char* label = c.name != nullptr ? c.name : "(null)";
        UErrorCode status = U_OK;
        UConverter* cnv = ucnv_open(c.name, &status);
        if (c.canonical != nullptr) {
            // ASSERT rather than EXPECT, since the next line uses the converter.
            ASSERT_NE(cnv, nullptr) << label << ": " << u_errorName(status);
            EXPECT_STREQ(ucnv_getName(cnv, &status), c.canonical) << label;
        } else {
            EXPECT_EQ(cnv, nullptr) << label;
            EXPECT_EQ(status, c.error) << label;
        }
        ucnv_close(cnv);
    }
    // An error already in status makes the open return null and is left as it was, so the first
    // failure in a chain of calls survives.
    UErrorCode status = U_ERR_PARSE;
    EXPECT_EQ(ucnv_open("UTF-8", &status), nullptr);
    EXPECT_EQ(status, U_ERR_PARSE);
    EXPECT_EQ(ucnv_open("UTF-8", nullptr), nullptr);
    status = U_OK;
    EXPECT_EQ(ucnv_getName(nullptr, &status), nullptr);
    EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    // These two have no result to check; the test passes if they return normally on null.
    ucnv_close(nullptr);
    ucnv_reset(nullptr);
}

// Opens each listed name and expects the same name back. A table entry whose name is also an alias
// of an earlier one would open as that earlier charset and fail here.
TEST(ConverterNames, TableNamesAreUniqueAndOpen) {
    ASSERT_GT(ucnv_countAvailable(), 40);
    // The two indexes just outside the valid range, -1 and the count itself, must give null.
    EXPECT_EQ(ucnv_getAvailableName(-1), nullptr);
    EXPECT_EQ(ucnv_getAvailableName(ucnv_countAvailable()), nullptr);
    for (int32_t i = 0; i < ucnv_countAvailable(); ++i) {
        const char* name = ucnv_getAvailableName(i);
        UErrorCode status = U_OK;
        UConverter* cnv = ucnv_open(name, &status);
        ASSERT_NE(cnv, nullptr) << name << ": " << u_errorName(status);
        EXPECT_STREQ(ucnv_getName(cnv, &status), name) << "no earlier alias shadows it";
        ucnv_close(cnv);
    }
    const struct {
        const char* a;
        const char* b;
        int sign;
    } comparisons[] = {{"UTF-8", "utf_8", 0}, {"Shift_JIS", "shift jis", 0}, {"latin1", "ISO-8859-1", 1},
                       {"a", "b", -1},        {nullptr, "a", -1},            {nullptr, nullptr, 0}};
    for (const auto& c : comparisons) {
        const int r = ucnv_compareNames(c.a, c.b);
        // Reduces r to -1, 0 or 1, because the size of a comparison result carries no meaning: 5
        // gives 1 - 0 = 1 and -3 gives 0 - 1 = -1. The comparison looks at spelling, not aliases,
        // so "latin1" and "ISO-8859-1" differ although both open the same charset. Null sorts
        // before a name and equals null.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << (c.a ? c.a : "(null)") << " " << (c.b ? c.b : "(null)");
    }
}

// Every charset charset detection names, with a sample and (where fixed by the charset's
// definition) its bytes.
TEST(ConverterRoundTrips, DetectedCharsets) {
    // Names without a byte order, UTF-16 and UTF-32, write a mark and then big-endian units: "A"
    // in UTF-32 is 00 00 FE FF followed by 00 00 00 41. Their round trip also shows that the mark
    // is removed again on reading.
    const struct {
        const char* charset;
        const char* text;      // UTF-8
        const char* expected;  // hex of the bytes, or null to check only the round trip
    } cases[] = {
        {"UTF-8", "Grüße 😀", "47 72 C3 BC C3 9F 65 20 F0 9F 98 80"},
        {"UTF-16BE", "A€😀", "00 41 20 AC D8 3D DE 00"},
        {"UTF-16LE", "A€😀", "41 00 AC 20 3D D8 00 DE"},
        {"UTF-16", "A€", "FE FF 00 41 20 AC"},
        {"UTF-32BE", "A😀", "00 00 00 41 00 01 F6 00"},
        {"UTF-32LE", "A😀", "41 00 00 00 00 F6 01 00"},
        {"UTF-32", "A", "00 00 FE FF 00 00 00 41"},
        {"ISO-8859-1", "café ßü", "63 61 66 E9 20 DF FC"},
        {"windows-1252", "€…é", "80 85 E9"},
        {"ISO-8859-2", "Łódź ł", "A3 F3 64 BC 20 B3"},
        {"windows-1250", "Ł ł", "A3 20 B3"},
        {"ISO-8859-5", "АЖя", "B0 B6 EF"},
        {"windows-1251", "Аа", "C0 E0"},
        {"KOI8-R", "Аа", "E1 C1"},
        {"ISO-8859-6", "ا", "C7"},
        {"windows-1256", "مرحبا", nullptr},
        {"ISO-8859-7", "Αλφα", "C1 EB F6 E1"},
        {"windows-1253", "Α", "C1"},
        {"ISO-8859-8", "שלום", "F9 EC E5 ED"},
        {"ISO-8859-8-I", "א", "E0"},
        {"windows-1255", "א", "E0"},
        {"ISO-8859-9", "ğşİ", "F0 FE DD"},
        {"windows-1254", "ğş", "F0 FE"},
        {"Shift_JIS", "日本あ", "93 FA 96 7B 82 A0"},
        {"EUC-JP", "あ", "A4 A2"},
        {"EUC-KR", "가한", "B0 A1 C7 D1"},
        {"GB18030", "中文😀", nullptr},
        {"Big5", "中", "A4 A4"},
        {"ISO-2022-JP", "aあ", "61 1B 24 42 24 22 1B 28 42"},
        {"ISO-2022-KR", "가", nullptr},
        {"ISO-2022-CN", "中文", nullptr},
        {"IBM424_rtl", "A1 שלום", nullptr},
        {"IBM424_ltr", "A1 ", "C1 F1 40"},
        {"IBM420_rtl", "A1 سلام", nullptr},
        {"IBM420_ltr", "A1 ", "C1 F1 40"},
    };
    for (const auto& c : cases) {
        Converter cnv(c.charset);
        ASSERT_NE(cnv.cnv, nullptr) << c.charset << ": " << u_errorName(cnv.status);
        const std::u16string text = fromUTF8(c.text);
        const std::string bytes = cnv.fromU(text);
        if (c.expected != nullptr) {
            EXPECT_EQ(hex(bytes), c.expected) << c.charset;
        }
        // Decodes what the same converter has just written. For rows without expected bytes this
        // is the sole check, so it would miss an error that both directions share.
        EXPECT_EQ(hexUnits(cnv.toU(bytes)), hexUnits(text)) << c.charset << " round trip";
    }
}

TEST(ConverterRoundTrips, StatefulCharsetsStartFromTheInitialState) {
    Converter kr("ISO-2022-KR");
    const std::string bytes = kr.fromU(fromUTF8("가"));
    // Just the first four bytes, ESC $ ) C, are compared; the rest of the output is left open.
    EXPECT_EQ(hex(bytes.substr(0, 4)), "1B 24 29 43") << "the designation comes first";
    Converter cn("ISO-2022-CN");
    EXPECT_NE(cn.fromU(fromUTF8("中")).find("\x1B$)A"), std::string::npos);

    // A call that ends in the two-byte mode leaves nothing behind for the next one.
    Converter jp("ISO-2022-JP");
    // ESC $ B switches to two-byte mode, where 24 22 is one character, and nothing switches back.
    // The next call reads the same two bytes as the ASCII characters $ and ", which holds only if
    // the mode was reset.
    EXPECT_EQ(hexUnits(jp.toU("\x1B$B\x24\x22")), hexUnits(u"あ"));
    EXPECT_EQ(hexUnits(jp.toU("\x24\x22")), hexUnits(u"$\""));
}

// The number of U+FFFD matters, not just their presence. E2 82 before "A" is a valid beginning cut
// short and gives one; in ED A0 80 the A0 cannot follow ED, so each of the three bytes gives its
// own. A valid character after the damage must survive, as the "A" after D8 3D does. FE FF stays
// as U+FEFF under UTF-16BE but is consumed under plain UTF-16, which reads big-endian when there
// is no mark.
TEST(ConverterIllFormed, NativeUTF) {
    const struct {
        const char* charset;
        // Bytes containing 00 need the constructor with a length, as the one taking a plain
        // literal stops at the first NUL. Literals split as "\x82" "A" keep the hex escape from
        // swallowing the letter after it.
        std::string bytes;
        std::u16string expected;
    } cases[] = {
        {"UTF-8", "\x80", u"\uFFFD"},
        {"UTF-8", "a\xC3", u"a\uFFFD"},
        {"UTF-8", "\xE2\x82" "A", u"\uFFFDA"},              // one maximal subpart
        {"UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},   // a surrogate
        {"UTF-8", "\xC0\xAF", u"\uFFFD\uFFFD"},             // overlong
        {"UTF-8", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"UTF-8", "\xEF\xBB\xBF" "a", u"\uFEFFa"},          // the mark is a character here
        {"UTF-16BE", std::string("\x00", 1), u"\uFFFD"},
        {"UTF-16BE", std::string("\xD8\x3D\x00\x41", 4), u"\uFFFDA"},
        {"UTF-16BE", std::string("\xDE\x00\xD8\x3D", 4), u"\uFFFD\uFFFD"},
        {"UTF-16BE", std::string("\xD8\x3D\xDE\x00\x41", 5), u"\U0001F600\uFFFD"},
        {"UTF-16BE", std::string("\xFE\xFF\x00\x41", 4), u"\uFEFFA"},
        {"UTF-16LE", std::string("\x41\x00\x3D\xD8", 4), u"A\uFFFD"},
        {"UTF-16", std::string("\xFF\xFE\x41\x00", 4), u"A"},
        {"UTF-16", std::string("\xFE\xFF\x00\x41", 4), u"A"},
        {"UTF-16", std::string("\x00\x41", 2), u"A"},
        {"UTF-32BE", std::string("\x00\x11\x00\x00", 4), u"\uFFFD"},
        {"UTF-32BE", std::string("\x00\x00\xD8\x00", 4), u"\uFFFD"},
        {"UTF-32BE", std::string("\x00\x00\x00\x41\x00\x00", 6), u"A\uFFFD"},
        {"UTF-32LE", std::string("\x00\xF6\x01\x00", 4), u"\U0001F600"},
        {"UTF-32LE", std::string("\xFF\xFF\xFF\xFF", 4), u"\uFFFD"},
        {"UTF-32", std::string("\xFF\xFE\x00\x00\x41\x00\x00\x00", 8), u"A"},
        {"UTF-32", std::string("\x00\x00\x00\x41", 4), u"A"},
    };
    for (const auto& c : cases) {
        Converter cnv(c.charset);
        EXPECT_EQ(hexUnits(cnv.toU(c.bytes)), hexUnits(c.expected)) << c.charset << " " << hex(c.bytes);
    }
    // A surrogate without its partner is written as U+FFFD in the target encoding: EF BF BD in
    // UTF-8, FD FF in UTF-16LE. Text next to it is kept.
    const struct {
        const char* charset;
        std::u16string text;
        const char* expected;
    } unpaired[] = {
        {"UTF-8", u"a\xD800", "61 EF BF BD"},
        {"UTF-16BE", u"\xDC00" "a", "FF FD 00 61"},
        {"UTF-16LE", u"\xD83D", "FD FF"},
        {"UTF-32BE", u"\xDFFF", "00 00 FF FD"},
        {"UTF-16", u"", ""},  // no mark without text
    };
    for (const auto& c : unpaired) {
        Converter cnv(c.charset);
        EXPECT_EQ(hex(cnv.fromU(c.text)), c.expected) << c.charset;
    }
}

TEST(ConverterIllFormed, IconvCharsetsAndSubstitution) {
    // A bad byte costs one U+FFFD and reading resumes right after it, so "a", FF, "b" keeps both
    // letters. A character cut off at the end is reported the same way rather than dropped.
    const struct {
        const char* charset;
        std::string bytes;
        std::u16string expected;
    } invalid[] = {
        {"Shift_JIS", "\x82", u"\uFFFD"},           // cut off at the end
        {"Shift_JIS", "a\xFF" "b", u"a\uFFFDb"},     // no character starts at FF
        {"EUC-JP", "\xA4\xA2\xA4", u"あ\uFFFD"},
        {"US-ASCII", "a\x80" "b", u"a\uFFFDb"},
        {"UTF-8", "", u""},
        {"Big5", "", u""},
    };
    for (const auto& c : invalid) {
        Converter cnv(c.charset);
        EXPECT_EQ(hexUnits(cnv.toU(c.bytes)), hexUnits(c.expected)) << c.charset << " " << hex(c.bytes);
    }
    // Here the substitute is a single byte of the charset, not U+FFFD. In the ISO-2022-JP row, 1B
    // 24 42 enters two-byte mode, 24 22 is the character, 1B 28 42 leaves it, 1A stands for the
    // euro sign, and the sequence then repeats, ending in ASCII.
    const struct {
        const char* charset;
        std::u16string text;
        const char* expected;
    } unmappable[] = {
        {"ISO-8859-1", u"a€b", "61 1A 62"},
        {"KOI8-R", u"日", "1A"},
        {"US-ASCII", u"\xD800" "x", "1A 78"},                 // an unpaired surrogate
        {"IBM424", u"A€", "C1 3F"},                             // EBCDIC's SUB
        {"ISO-2022-JP", u"あ€あ",                                // back to ASCII for the SUB
         "1B 24 42 24 22 1B 28 42 1A 1B 24 42 24 22 1B 28 42"},
    };
    for (const auto& c : unmappable) {
        Converter cnv(c.charset);
        EXPECT_EQ(hex(cnv.fromU(c.text)), c.expected) << c.charset;
    }
}

TEST(ConverterLongInput, ManyChunks) {
    // Longer than the internal buffers, with errors spread over it.
    std::u16string text;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        // The euro sign has no ISO-8859-1 byte, so each round adds three units here and three
        // bytes, the last 1A, to expected: 9000 of each in all.
        text += u"aé€";
        expected += "a\xE9\x1A";
    }
    Converter latin1("ISO-8859-1");
    EXPECT_EQ(latin1.fromU(text), expected);
    std::u16string back;
    // Not the original text: the 1A written for the euro sign comes back as the control character
    // U+001A, since substitution loses what was there.
    for (int i = 0; i < 3000; ++i) back += u"aé\x1A";
    EXPECT_EQ(latin1.toU(expected), back);

    // Multi-byte characters across every chunk boundary (the odd start shifts them by one),
    // and a stateful charset whose mode must carry over from chunk to chunk.
    std::u16string japanese = u"a";
    // For 26 values of i, 0 to 2425 in steps of 97, a single x replaces the pair. In the
    // multi-byte charsets its one byte shifts the alignment again, and in ISO-2022-JP it forces a
    // switch to ASCII and back. The text has 1 + 26 + 2 * 2474 = 4975 units, or 9923 bytes in
    // Shift_JIS.
    for (int i = 0; i < 2500; ++i) japanese += (i % 97 == 0) ? u"x" : u"あ日";
    const char* charsets[] = {"Shift_JIS", "EUC-JP", "ISO-2022-JP", "GB18030", "UTF-16LE"};
    for (const char* charset : charsets) {
        Converter cnv(charset);
        const std::string bytes = cnv.fromU(japanese);
        EXPECT_GT(bytes.size(), 8000u) << charset;
        // Compared as a bool so that a failure doesn't print thousands of units.
        EXPECT_EQ(cnv.toU(bytes) == japanese, true) << charset;
    }
}

// The returned length is the full one even when it doesn't fit: capacity 2 reports 3 with an
// overflow. Capacity 3 holds the text without a NUL and gives a warning; 4 holds both and gives
// U_OK. A warning on entry counts as success and is replaced, while an error on entry stops the
// call and stays.
TEST(ConverterBuffers, Rules) {
    // "abc" converts to 3 units or bytes in both directions.
    const struct {
        int32_t capacity;
        bool nullDest;
        UErrorCode in;
        int32_t length;
        UErrorCode out;
        int32_t written;  // units written, -1: not checked
        bool terminated;
    } cases[] = {
        {0, true, U_OK, 3, U_ERR_BUFFER_OVERFLOW, 0, false},
        {0, false, U_OK, 3, U_ERR_BUFFER_OVERFLOW, 0, false},
        {2, false, U_OK, 3, U_ERR_BUFFER_OVERFLOW, -1, false},
        {3, false, U_OK, 3, U_WARN_STRING_NOT_TERMINATED, 3, false},
        {4, false, U_OK, 3, U_OK, 3, true},
        {4, false, U_WARN_STRING_NOT_TERMINATED, 3, U_OK, 3, true},
        {-1, false, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, 0, false},
        {4, true, U_OK, 0, U_ERR_ILLEGAL_ARGUMENT, 0, false},
        {4, false, U_ERR_PARSE, 0, U_ERR_PARSE, 0, false},
    };
    const char* charsets[] = {"UTF-8", "UTF-16BE", "ISO-8859-1", "Shift_JIS"};
    for (const char* charset : charsets) {
        Converter cnv(charset);
        const std::u16string text = u"abc";
        const std::string bytes = cnv.fromU(text);
        for (const auto& c : cases) {
            UChar units[8];
            char out[8];
            // Fills both buffers with a marker, so the element after the expected output shows
            // whether it was touched. At capacity 3, index 3 must still hold the marker, which
            // catches a NUL written past the capacity; the arrays of 8 leave room to look there.
            for (int i = 0; i < 8; ++i) units[i] = 0xAAAA, out[i] = '\x55';
            UErrorCode status = c.in;
            int32_t n = ucnv_toUChars(cnv.cnv, c.nullDest ? nullptr : units, c.capacity, bytes.data(),
                                      int32_t(bytes.size()), &status);
            EXPECT_EQ(n, c.length) << charset << " to, capacity " << c.capacity;
            EXPECT_EQ(status, c.out) << charset << " to, capacity " << c.capacity;
            if (c.written >= 0) {
                for (int32_t i = 0; i < c.written; ++i) EXPECT_EQ(units[i], text[size_t(i)]);
                EXPECT_EQ(units[c.written], c.terminated ? 0 : 0xAAAA) << charset << " capacity " << c.capacity;
            }
            if (bytes.size() != 3) continue;  // UTF-16: only the direction to UTF-16 fits the table
            status = c.in;
            n = ucnv_fromUChars(cnv.cnv, c.nullDest ? nullptr : out, c.capacity,
                                reinterpret_cast<const UChar*>(text.data()), 3, &status);
            EXPECT_EQ(n, c.length) << charset << " from, capacity " << c.capacity;
            EXPECT_EQ(status, c.out) << charset << " from, capacity " << c.capacity;
            if (c.written >= 0) {
                EXPECT_EQ(std::string(out, size_t(c.written)), bytes.substr(0, size_t(c.written)));
                EXPECT_EQ(out[c.written], c.terminated ? '\0' : '\x55');
            }
        }
    }
}

TEST(ConverterBuffers, EmptyResultsAndSourceArguments) {
    Converter cnv("Shift_JIS");
    UErrorCode status = U_OK;
    // A null source is accepted when its length is 0.
    EXPECT_EQ(ucnv_toUChars(cnv.cnv, nullptr, 0, nullptr, 0, &status), 0);
    EXPECT_EQ(status, U_WARN_STRING_NOT_TERMINATED);
    status = U_OK;
    // The nonzero fill proves that an empty result still writes its NUL when there is room.
    UChar units[4] = {0xAAAA, 0xAAAA, 0xAAAA, 0xAAAA};
    EXPECT_EQ(ucnv_toUChars(cnv.cnv, units, 4, "", 0, &status), 0);
    EXPECT_EQ(status, U_OK);
    EXPECT_EQ(units[0], 0);
    status = U_OK;
    EXPECT_EQ(ucnv_toUChars(cnv.cnv, units, 4, "ab\0cd", -1, &status), 2) << "-1: up to the NUL";
    const UChar text[] = {0x61, 0x62, 0};
    char out[4];
    status = U_OK;
    EXPECT_EQ(ucnv_fromUChars(cnv.cnv, out, 4, text, -1, &status), 2);
    EXPECT_STREQ(out, "ab");

    // The three refused arguments: no converter, no source with a nonzero length, and a negative
    // length other than -1. The pointers are borrowed; cnv still closes the converter.
    const struct {
        UConverter* converter;
        const char* src;
        int32_t length;
    } bad[] = {{nullptr, "ab", 2}, {cnv.cnv, nullptr, 2}, {cnv.cnv, "ab", -2}};
    for (const auto& b : bad) {
        status = U_OK;
        EXPECT_EQ(ucnv_toUChars(b.converter, units, 4, b.src, b.length, &status), 0);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
        status = U_OK;
        // src holds bytes, so here it merely tells whether to pass text or null, which lets one
        // row drive both directions.
        EXPECT_EQ(ucnv_fromUChars(b.converter, out, 4, b.src != nullptr ? text : nullptr, b.length, &status), 0);
        EXPECT_EQ(status, U_ERR_ILLEGAL_ARGUMENT);
    }
    // Without a status there is nowhere to report an error, so 0 is the whole answer.
    EXPECT_EQ(ucnv_toUChars(cnv.cnv, units, 4, "ab", 2, nullptr), 0);
}

}  // namespace
