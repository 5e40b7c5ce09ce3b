// Detection accuracy over a labelled corpus: real text in every language the detector knows
// (gettext catalogues, not the CLDR text its tables come from; see corpus/make_corpus.py),
// converted to each charset of that language through the converters (iconv). Prints the share
// of files whose best verdict has the right charset and the right language, per charset.
//
// "Right charset" follows the naming rule of the single-byte recognizers: a Windows code page
// is reported by its name only when the text holds C1 bytes (0x80..0x9F); without them the bytes
// are also valid in the ISO charset, and that name is the right answer. Likewise a UTF-8 file
// that is pure ASCII is rated 10 as UTF-8 and higher by the n-gram recognizers, so its right
// answer is ISO-8859-1 in its language.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ucnv.h"
#include "ucsdet.h"
#include "unistr.h"

namespace {

const std::string kCorpus = std::string(ORV_SOURCE_DIR) + "/test/i18n/csdet/corpus/";

struct Target {
    const char* charset;     // converter name
    const char* isoName;     // name reported without C1 bytes (same as charset when none)
    const char* langs;       // corpus languages, space separated
    const char* language;    // expected language ("=" for the corpus language)
    bool visual;             // lines reversed (visual order)
    const char* prefix;      // bytes written before the text (a byte-order mark)
};

const Target kTargets[] = {
    {"ISO-8859-1", "ISO-8859-1", "en da de es fr it nl no pt sv", "=", false, ""},
    {"windows-1252", "ISO-8859-1", "en da de es fr it nl no pt sv", "=", false, ""},
    {"ISO-8859-2", "ISO-8859-2", "cs hu pl ro", "=", false, ""},
    {"windows-1250", "ISO-8859-2", "cs hu pl ro", "=", false, ""},
    {"ISO-8859-5", "ISO-8859-5", "ru", "ru", false, ""},
    {"windows-1251", "windows-1251", "ru", "ru", false, ""},
    {"KOI8-R", "KOI8-R", "ru", "ru", false, ""},
    {"ISO-8859-6", "ISO-8859-6", "ar", "ar", false, ""},
    {"windows-1256", "windows-1256", "ar", "ar", false, ""},
    {"ISO-8859-7", "ISO-8859-7", "el", "el", false, ""},
    {"windows-1253", "ISO-8859-7", "el", "el", false, ""},
    {"ISO-8859-8-I", "ISO-8859-8-I", "he", "he", false, ""},
    {"ISO-8859-8", "ISO-8859-8", "he", "he", true, ""},
    {"windows-1255", "ISO-8859-8-I", "he", "he", false, ""},
    {"ISO-8859-9", "ISO-8859-9", "tr", "tr", false, ""},
    {"windows-1254", "ISO-8859-9", "tr", "tr", false, ""},
    {"IBM424_rtl", "IBM424_rtl", "he", "he", false, ""},
    {"IBM424_ltr", "IBM424_ltr", "he", "he", true, ""},
    {"IBM420_rtl", "IBM420_rtl", "ar", "ar", false, ""},
    {"IBM420_ltr", "IBM420_ltr", "ar", "ar", true, ""},
    {"Shift_JIS", "Shift_JIS", "ja", "ja", false, ""},
    {"EUC-JP", "EUC-JP", "ja", "ja", false, ""},
    {"ISO-2022-JP", "ISO-2022-JP", "ja", "", false, ""},
    {"GB18030", "GB18030", "zh_CN", "zh", false, ""},
    {"ISO-2022-CN", "ISO-2022-CN", "zh_CN", "", false, ""},
    {"Big5", "Big5", "zh_TW", "zh", false, ""},
    {"EUC-KR", "EUC-KR", "ko", "ko", false, ""},
    {"ISO-2022-KR", "ISO-2022-KR", "ko", "", false, ""},
    {"UTF-8", "UTF-8", "en de fr pl ru ar el he tr ja zh_CN zh_TW ko", "", false, ""},
    {"UTF-16BE", "UTF-16BE", "en ru ja", "", false, "\xFE\xFF"},
    {"UTF-16LE", "UTF-16LE", "en ru ja", "", false, "\xFF\xFE"},
    {"UTF-32BE", "UTF-32BE", "en ru ja", "", false, ""},
    {"UTF-32LE", "UTF-32LE", "en ru ja", "", false, ""},
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

orv::UnicodeString fromUtf8(const std::string& text) {
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open("UTF-8", &status);
    std::vector<UChar> buf(text.size() + 1);
    int32_t n = ucnv_toUChars(cnv, buf.data(), static_cast<int32_t>(buf.size()), text.data(),
                              static_cast<int32_t>(text.size()), &status);
    ucnv_close(cnv);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return orv::UnicodeString(buf.data(), n);
}

/** The text in a charset, each line reversed for visual order. */
std::string encode(const std::string& utf8, const Target& t) {
    orv::UnicodeString text = fromUtf8(utf8);
    if (t.visual) {
        orv::UnicodeString out;
        int32_t start = 0;
        while (start < text.length()) {
            int32_t end = text.indexOf(u'\n', start);
            if (end < 0) end = text.length();
            orv::UnicodeString line(text, start, end - start);
            out.append(line.reverse()).append(u'\n');
            start = end + 1;
        }
        text = out;
    }
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open(t.charset, &status);
    std::vector<char> buf(static_cast<size_t>(text.length()) * 6 + 16);
    int32_t n = ucnv_fromUChars(cnv, buf.data(), static_cast<int32_t>(buf.size()), text.getBuffer(), text.length(),
                                &status);
    ucnv_close(cnv);
    EXPECT_TRUE(U_SUCCESS(status)) << t.charset << ": " << u_errorName(status);
    return std::string(t.prefix) + std::string(buf.data(), static_cast<size_t>(U_SUCCESS(status) ? n : 0));
}

bool isAscii(const std::string& bytes) {
    for (unsigned char b : bytes) {
        if (b >= 0x80) return false;
    }
    return true;
}

bool hasC1(const std::string& bytes) {
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b <= 0x9F) return true;
    }
    return false;
}

std::vector<std::string> split(const char* list) {
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(DetectionAccuracy, LabelledCorpus) {
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    ASSERT_TRUE(U_SUCCESS(status));
    int files = 0, rightCharset = 0;
    std::printf("%-14s %5s %8s %8s  misses\n", "charset", "files", "charset", "language");
    for (const Target& t : kTargets) {
        int n = 0, okName = 0, okLang = 0;
        std::string misses;
        for (const std::string& lang : split(t.langs)) {
            for (int k = 1; k <= 3; ++k) {
                const std::string utf8 = readFile(kCorpus + lang + "-" + std::to_string(k) + ".txt");
                ASSERT_FALSE(utf8.empty()) << lang << "-" << k;
                const std::string bytes = encode(utf8, t);
                std::string expected = hasC1(bytes) ? t.charset : t.isoName;
                std::string language = std::string(t.language) == "=" ? lang : t.language;
                if (std::string(t.charset) == "UTF-8" && isAscii(bytes)) {
                    expected = "ISO-8859-1";
                    language = lang;
                }
                ucsdet_setText(det, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
                const UCharsetMatch* best = ucsdet_detect(det, &status);
                ASSERT_TRUE(U_SUCCESS(status));
                const std::string name = best != nullptr ? ucsdet_getName(best, &status) : "(none)";
                const std::string got = best != nullptr ? ucsdet_getLanguage(best, &status) : "";
                ++n;
                okName += name == expected;
                okLang += name == expected && got == language;
                if (name != expected || got != language) misses += " " + lang + "-" + std::to_string(k) + "=" + name + "/" + got;
            }
        }
        files += n;
        rightCharset += okName;
        std::printf("%-14s %5d %7.0f%% %7.0f%% %s\n", t.charset, n, 100.0 * okName / n, 100.0 * okLang / n,
                    misses.c_str());
    }
    std::printf("all: %d files, right charset %.1f%%\n", files, 100.0 * rightCharset / files);
    ucsdet_close(det);
    // The aim is 95%; this floor catches a regression in the tables or the recognizers.
    EXPECT_GE(rightCharset * 100, files * 90);
}

}  // namespace
