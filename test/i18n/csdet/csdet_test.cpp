// The confidence rules of each recognizer family on small crafted inputs, the detector's
// result list (order, uniqueness, freshness), markup stripping, C1 naming, conversion of the
// text, and allocation failure.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/failing_alloc.h"
#include "csdetect.h"
#include "ucln.h"
#include "ucnv.h"
#include "unistr.h"

using orv::CharsetDetector;
using orv::CharsetMatch;

namespace {

// Appends s n times; zero or a negative n gives an empty string. A plain literal argument is
// converted as a C string and stops at its first zero byte, so units holding zeros must come in as
// std::string with an explicit length.
std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// One detector result held by value, so that tests can keep and compare it after the detector that
// produced it is gone.
struct Verdict {
    std::string name;
    std::string language;
    int32_t confidence;
};

// Runs a fresh detector over the bytes and copies each match into a Verdict. The copies are needed
// because the matches belong to det, which is destroyed on return. The byte count is passed
// explicitly, so zero bytes inside the text are examined too.
std::vector<Verdict> detectAll(const std::string& bytes, bool stripTags = false) {
    UErrorCode status = U_OK;
    CharsetDetector det(status);
    EXPECT_TRUE(U_SUCCESS(status));
    det.setText(bytes.data(), static_cast<int32_t>(bytes.size()));
    det.setStripTagsFlag(stripTags);
    int32_t n = 0;
    const CharsetMatch* const* matches = det.detectAll(n, status);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    std::vector<Verdict> out;
    for (int32_t i = 0; i < n; ++i) {
        out.push_back({matches[i]->getName(), matches[i]->getLanguage(), matches[i]->getConfidence()});
    }
    return out;
}

/** The confidence reported for a charset name, 0 when it is not among the verdicts. */
int32_t confidenceOf(const std::string& bytes, const std::string& name, bool stripTags = false) {
    // The complete detector runs, not a single recognizer, so a case also passes through the
    // ranking and filtering of the result list. The first entry with the name decides, which
    // relies on names being unique; ResultsAreSortedAndUnique checks that.
    for (const Verdict& v : detectAll(bytes, stripTags)) {
        if (v.name == name) return v.confidence;
    }
    // A listed verdict is expected to have a confidence above 0, so an expected 0 in the tables
    // below means that the charset is missing from the list.
    return 0;
}

const std::string kE = "\xC3\xA9";  // é in UTF-8
const std::string kBom8 = "\xEF\xBB\xBF";

// The cases weigh valid sequences against invalid ones. Without a mark, 11 valid against 1 invalid
// still give 25, while 10 valid against 2 invalid give 0. With a mark, the same 11 against 1 give
// 80. Text with neither kind gets 10, so pure ASCII remains a weak candidate.
TEST(CharsetRecognizers, Utf8) {
    // Where a letter that is also a hex digit follows a hex escape, the literal is split, as in
    // "\xFF" "a"; unsplit, the escape would take in the letter as another digit.
    const struct {
        const char* what;
        std::string bytes;
        int32_t expected;
    } cases[] = {
        {"empty", "", 10},
        {"ASCII", "plain ASCII text", 10},
        {"BOM, valid", kBom8 + "abc" + kE, 100},
        {"BOM, mostly valid", kBom8 + repeat(kE, 11) + "\xFF", 80},
        {"BOM, mostly invalid", kBom8 + kE + "\xFF\xFF", 0},
        {"four sequences", "a" + repeat(kE, 4), 100},
        {"one sequence", "caf" + kE, 80},
        {"three-byte and four-byte", "\xE2\x82\xAC \xF0\x9F\x98\x80", 80},
        {"valid outweighs invalid", repeat(kE, 11) + "\xFF", 25},
        {"invalid lead", "\xFF", 0},
        {"truncated at the end: neither valid nor invalid", "abc\xC3", 10},
        // The byte that ends a sequence is not read again as a lead: C3 C3 A9 is two invalid.
        {"non-trail ends a sequence", "\xC3\xC3\xA9" + repeat(kE, 10), 0},
        // An invalid lead swallows the trail bytes after it, up to a non-trail byte (invalid).
        {"invalid lead swallows trails", "\xFF\xA9\xA9\xA9" "a" + repeat(kE, 21), 25},
        // Past five invalid leads the walk stops before the valid sequences.
        {"walk stops after five invalid", repeat("\xFF" "a", 3) + "\xFF" + repeat(kE, 100), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(confidenceOf(c.bytes, "UTF-8"), c.expected) << c.what;
}

TEST(CharsetRecognizers, Utf16And32) {
    // The length 16 is required: the literal begins with a zero byte, and without a length the
    // string would be empty. It holds four big-endian units, enough for 100 without a mark, where
    // a single unit gives 80.
    const std::string u32be = std::string("\0\0\0A\0\0\0B\0\0\0C\0\0\0D", 16);
    // The bytes FF FE 00 00 also begin with the UTF-16LE mark, so UTF-16LE has to give way to
    // UTF-32LE there, yet it keeps 100 when only three bytes are present. A bad unit among twelve
    // costs less behind a mark (80) than without one (25).
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        int32_t expected;
    } cases[] = {
        {"16BE mark", "\xFE\xFF", "UTF-16BE", 100},
        {"16BE mark and text", std::string("\xFE\xFF\0A", 4), "UTF-16BE", 100},
        {"16BE without mark", std::string("\0A\0B", 4), "UTF-16BE", 0},
        {"16LE mark", "\xFF\xFE", "UTF-16LE", 100},
        {"16LE mark, one byte more", std::string("\xFF\xFE\0", 3), "UTF-16LE", 100},
        {"16LE mark and text", std::string("\xFF\xFE" "A\0", 4), "UTF-16LE", 100},
        {"32LE mark is not 16LE", std::string("\xFF\xFE\0\0", 4), "UTF-16LE", 0},
        {"32LE mark", std::string("\xFF\xFE\0\0", 4), "UTF-32LE", 100},
        {"32BE mark", std::string("\0\0\xFE\xFF", 4), "UTF-32BE", 100},
        {"32BE four units", u32be, "UTF-32BE", 100},
        {"32BE one unit", std::string("\0\0\0A", 4), "UTF-32BE", 80},
        {"32BE trailing bytes ignored", std::string("\0\0\0A\0\0", 6), "UTF-32BE", 80},
        {"32BE surrogate", std::string("\0\0\xD8\0", 4), "UTF-32BE", 0},
        {"32BE 10FFFF is out of range", std::string("\0\x10\xFF\xFF", 4), "UTF-32BE", 0},
        {"32BE 10FFFE is in range", std::string("\0\x10\xFF\xFE", 4), "UTF-32BE", 80},
        {"32BE mark, one bad unit in twelve",
         std::string("\0\0\xFE\xFF", 4) + repeat(std::string("\0\0\0A", 4), 10) + std::string("\0\0\xDC\0", 4),
         "UTF-32BE", 80},
        {"32BE no mark, one bad in twelve", repeat(std::string("\0\0\0A", 4), 11) + std::string("\0\0\xDC\0", 4),
         "UTF-32BE", 25},
        {"32LE four units", std::string("A\0\0\0B\0\0\0C\0\0\0D\0\0\0", 16), "UTF-32LE", 100},
        {"ASCII is not UTF-32", "ABCDEFGH", "UTF-32BE", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(confidenceOf(c.bytes, c.name), c.expected) << c.what;
}

TEST(CharsetRecognizers, Iso2022) {
    const std::string esc = "\x1B";
    // The Korean designation: it counts as a hit for ISO-2022-KR, and the cases below vary the
    // number of shifts after it.
    const std::string kr = esc + "$)C";
    // Shift-out, two bytes of text, shift-in: each copy adds two shifts, not one.
    const std::string shifted = "\x0E\x21\x21\x0F";
    // The expected values fit 100 * (hits - misses) / (hits + misses), less 10 for each point by
    // which hits plus shifts fall short of five. One Korean escape with two shifts makes three, so
    // 100 - 20 = 80. Three Japanese hits and one miss give 200 / 4 = 50, and the two shifts bring
    // the sum to five, so nothing is taken off.
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        int32_t expected;
    } cases[] = {
        {"KR escape and many shifts", kr + repeat(shifted, 4), "ISO-2022-KR", 100},
        {"KR escape, no shifts: 40 points less", kr + "text", "ISO-2022-KR", 60},
        {"KR escape, two shifts", kr + shifted, "ISO-2022-KR", 80},
        {"JP two escapes", esc + "$B" + "\x30\x21" + esc + "(B", "ISO-2022-JP", 70},
        {"JP escape and a miss", esc + "$B" + "\x30\x21" + esc + "Z" + repeat(shifted, 3), "ISO-2022-JP", 0},
        {"JP three hits, one miss", repeat(esc + "$B" + esc + "(B", 1) + esc + "(J" + esc + "Z" + shifted,
         "ISO-2022-JP", 50},
        {"escape cut by the end", "abc" + esc + "$", "ISO-2022-JP", 0},
        {"CN single shifts", esc + "$)A" + esc + "N" + esc + "O" + shifted, "ISO-2022-CN", 100},
        {"CN one escape, one shift", esc + "$)A" + "\x0E", "ISO-2022-CN", 70},
        {"no escapes", repeat(shifted, 10), "ISO-2022-KR", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(confidenceOf(c.bytes, c.name), c.expected) << c.what;
}

// Most cases sit on either side of a threshold: ten ASCII characters give 10 and nine give 0; one
// cut-off character sinks eleven double-byte ones but is tolerated among twenty.
TEST(CharsetRecognizers, MultiByte) {
    const struct {
        const char* what;
        std::string bytes;
        const char* name;
        int32_t expected;
    } cases[] = {
        {"ASCII of ten characters", "0123456789", "Shift_JIS", 10},
        {"ASCII of nine characters", "012345678", "Shift_JIS", 0},
        {"ASCII for Big5", "0123456789", "Big5", 10},
        // Two malformed characters that reach a fifth of the double ones end the analysis.
        {"Shift_JIS bad trail bytes", "\x88\x20\x88\x20" + repeat("\x88\xA0", 5), "Shift_JIS", 0},
        // Few double-byte characters and nothing malformed: a token 10.
        {"Shift_JIS few", repeat("\x88\xA0", 10), "Shift_JIS", 10},
        // Eleven uncommon characters: ln(1) is 0, so only the base 10 is left.
        {"Shift_JIS uncommon", repeat("\x88\xA0", 11), "Shift_JIS", 10},
        // Four-byte GB18030 characters are valid (and never common).
        {"GB18030 four-byte", repeat("\x81\x30\x81\x30", 30), "GB18030", 10},
        {"GB18030 broken four-byte", repeat("\x81\x30\x20\x30", 30), "GB18030", 0},
        {"GB18030 FF lead", repeat("\xFF\x20", 30), "GB18030", 10},
        {"Big5 bad trail 7F", repeat("\xA4\x7F", 30), "Big5", 0},
        // EUC's 0x8F lead takes three bytes; a third byte below A1 is malformed.
        {"EUC-JP three-byte bad", repeat("\x8F\xA1\x20", 30), "EUC-JP", 0},
        {"EUC-JP three-byte", repeat("\x8F\xA1\xA1", 30), "EUC-JP", 10},
        // A character cut off by the end is malformed: one in twenty double ones is tolerated.
        {"Shift_JIS truncated", repeat("\x88\xA0", 11) + "\x88", "Shift_JIS", 0},
        {"Shift_JIS truncated after many", repeat("\x88\xA0", 20) + "\x88", "Shift_JIS", 10},
    };
    for (const auto& c : cases) EXPECT_EQ(confidenceOf(c.bytes, c.name), c.expected) << c.what;

    // Text made of the charset's own common characters reaches 100.
    UErrorCode status = U_OK;
    // The bytes come from the converter instead of being written by hand, so the recognizer's
    // table of common characters is checked against real EUC-KR output.
    UConverter* cnv = ucnv_open("EUC-KR", &status);
    const orv::UnicodeString korean(u"이것은 한국어 문장입니다. 우리는 지금 시간이 있습니다. 이것은 한국어 문장입니다.");
    // The sentence has 46 characters of at most two bytes each in EUC-KR, so 256 bytes leave ample
    // room. A longer text needs a larger buffer.
    char buf[256];
    const int32_t n = ucnv_fromUChars(cnv, buf, sizeof buf, korean.getBuffer(), korean.length(), &status);
    ucnv_close(cnv);
    // This has to come before n is used as a size, since n means nothing after a failed
    // conversion.
    ASSERT_TRUE(U_SUCCESS(status));
    const std::vector<Verdict> all = detectAll(std::string(buf, static_cast<size_t>(n)));
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all[0].name, "EUC-KR");
    EXPECT_EQ(all[0].language, "ko");
}

// The accented letters are the bytes E8 and E9, outside 80..9F, so the text has no C1 byte and
// must be reported under the ISO name. Several tests depend on that, so an edit must not bring in
// curly quotes or similar bytes.
const char kFrench[] =
    "Le programme ne peut pas ouvrir le fichier demand\xE9 parce que le dossier n'existe pas. "
    "Voulez-vous cr\xE9""er un nouveau dossier pour les documents de la soci\xE9t\xE9 et continuer ? "
    "Les param\xE8tres de la connexion seront enregistr\xE9s dans votre profil.";

TEST(CharsetRecognizers, SingleByteNamesFollowC1Bytes) {
    std::vector<Verdict> plain = detectAll(kFrench);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain[0].name, "ISO-8859-1");
    EXPECT_EQ(plain[0].language, "fr");
    // A curly quote (0x92 in windows-1252) is a C1 byte in ISO-8859-1.
    std::vector<Verdict> windows = detectAll(std::string(kFrench) + " C\x92""est fini.");
    // A single C1 byte is enough to switch the name, while the language verdict has to stay the
    // same.
    ASSERT_FALSE(windows.empty());
    EXPECT_EQ(windows[0].name, "windows-1252");
    EXPECT_EQ(windows[0].language, "fr");
}

TEST(CharsetRecognizers, MarkupStripping) {
    // Escape sequences inside tags count only while the tags are examined.
    const std::string tag = "<p class=\"\x1B$)C\">";
    // Holds no escape sequence, so an ISO-2022-KR verdict can come only from the tags.
    const std::string body = "Bonjour tout le monde, ceci est un texte.";
    // Each tag carries one Korean escape and no shifts, so the score shows how many tags were
    // examined: five give 100, four give 90, and 0 means that all were stripped. The forty-tag
    // input has 40 * 20 + 10 = 810 bytes and falls back to the unstripped text; the six-tag one
    // has only 6 * 16 + 10 = 106 and does not.
    const struct {
        const char* what;
        std::string bytes;
        bool strip;
        int32_t expected;
    } cases[] = {
        {"filter off", repeat(tag + body, 5), false, 100},
        {"five tags stripped", repeat(tag + body, 5), true, 0},
        {"four tags are too few", repeat(tag + body, 4), true, 90},
        // More than a fifth of the "<" opened inside a tag: not markup.
        {"tags inside tags", repeat("<<" + tag + body, 5), true, 100},
        // Almost only markup (under 100 bytes left from over 600): analysed unstripped.
        {"almost only markup", repeat(tag + "<br>", 40) + "short text", true, 100},
        {"short markup stays stripped", repeat(tag, 6) + "short text", true, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(confidenceOf(c.bytes, "ISO-2022-KR", c.strip), c.expected) << c.what;
}

TEST(CharsetDetectorTest, ResultsAreSortedAndUnique) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"French", kFrench}, {"ASCII digits", "0123456789 0123"}, {"UTF-8", "caf" + kE + " au lait"}};
    for (const auto& c : cases) {
        std::vector<Verdict> all = detectAll(c.bytes);
        ASSERT_FALSE(all.empty()) << c.what;
        // Counts names for one input only; it is created anew for each case because different
        // inputs may share names.
        std::map<std::string, int> seen;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(++seen[all[i].name], 1) << c.what << ": " << all[i].name << " twice";
            EXPECT_GT(all[i].confidence, 0) << c.what;
            if (i > 0) {
                // Equal neighbours are allowed, since ties are common among weak verdicts.
                EXPECT_GE(all[i - 1].confidence, all[i].confidence) << c.what;
            }
        }
    }
    // Ties keep the list order: UTF-8 first, then the multi-byte recognizers in theirs.
    std::vector<Verdict> digits = detectAll("0123456789 0123");
    // Name and confidence are joined into one string so that a failure prints the whole list. The
    // comparison is exact: one more recognizer accepting plain digits, or a changed order, fails
    // it.
    std::vector<std::string> names;
    for (const Verdict& v : digits) names.push_back(v.name + "=" + std::to_string(v.confidence));
    EXPECT_EQ(names, (std::vector<std::string>{"UTF-8=10", "Shift_JIS=10", "GB18030=10", "EUC-JP=10", "EUC-KR=10",
                                               "Big5=10"}));
    // An empty text: UTF-8 alone.
    std::vector<Verdict> empty = detectAll("");
    // With no characters at all, the multi-byte recognizers miss their minimum of ten, and only
    // the token 10 of UTF-8 remains.
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].name, "UTF-8");
    EXPECT_EQ(empty[0].confidence, 10);
}

TEST(CharsetDetectorTest, FreshTextAndMissingText) {
    UErrorCode status = U_OK;
    CharsetDetector det(status);
    ASSERT_TRUE(U_SUCCESS(status));
    // Starts at -1 so that the check for 0 below proves that the failing call wrote the count.
    int32_t n = -1;
    EXPECT_EQ(det.detectAll(n, status), nullptr);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);
    EXPECT_EQ(n, 0);
    // The error code is in-out: the failure left by the previous call must be cleared, or the next
    // check could pass on the old value.
    status = U_OK;
    EXPECT_EQ(det.detect(status), nullptr);
    EXPECT_EQ(status, U_ERR_MISSING_RESOURCE);

    status = U_OK;
    std::string text = kFrench;
    // A length of -1 makes the detector find the end by the terminating zero, which
    // std::string::data() provides.
    det.setText(text.data(), -1);
    const CharsetMatch* best = det.detect(status);
    ASSERT_NE(best, nullptr);
    EXPECT_STREQ(best->getName(), "ISO-8859-1");
    // Saved as a number because best points to an object of the detector, which could be rewritten
    // in place; comparing pointers alone would not notice that.
    const int32_t confidence = best->getConfidence();
    // Without a fresh text the results are not recomputed, even if the bytes changed.
    text.assign(text.size(), '\xFF');
    // The text was overwritten at its old size, so its buffer did not move and the detector's
    // pointer to it still holds. The same match with the same confidence shows that the new bytes
    // were not read.
    EXPECT_EQ(det.detect(status), best);
    EXPECT_EQ(best->getConfidence(), confidence);
    // Changing the filter makes the text fresh again.
    det.setStripTagsFlag(TRUE);
    const CharsetMatch* again = det.detect(status);
    // The text is now nothing but FF bytes. No verdict or some other charset is accepted; only the
    // old French answer would show that stale results were kept.
    EXPECT_TRUE(again == nullptr || std::string(again->getName()) != "ISO-8859-1");
    EXPECT_TRUE(U_SUCCESS(status));
    // An exact count: adding or removing a recognizer means updating this number.
    EXPECT_EQ(CharsetDetector::getDetectableCount(), 40);
}

// Encodes a text, detects its charset and decodes it through the match itself, so a wrong name and
// a wrong conversion both show up.
TEST(CharsetMatchTest, GetUCharsRoundTrip) {
    const orv::UnicodeString russian(
        u"Программа не может открыть файл, потому что папка не существует. Хотите создать новую папку для "
        u"документов и продолжить работу? Параметры соединения будут сохранены в вашем профиле.");
    const char* const charsets[] = {"windows-1251", "KOI8-R", "ISO-8859-5", "UTF-8"};
    for (const char* charset : charsets) {
        UErrorCode status = U_OK;
        UConverter* cnv = ucnv_open(charset, &status);
        // The text has fewer than 200 characters, at most two bytes each in UTF-8, so it fits
        // here, and the decoded form fits in the 512 units below with room for a terminator.
        char bytes[1024];
        const int32_t n = ucnv_fromUChars(cnv, bytes, sizeof bytes, russian.getBuffer(), russian.length(), &status);
        ucnv_close(cnv);
        ASSERT_TRUE(U_SUCCESS(status));
        CharsetDetector det(status);
        det.setText(bytes, n);
        const CharsetMatch* best = det.detect(status);
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best->getName(), charset);
        UChar out[512];
        const int32_t length = best->getUChars(out, 512, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
        EXPECT_EQ(orv::UnicodeString(out, length), russian) << charset;
        // The output must be zero-terminated when there is room, and the terminator must not be
        // counted in the length.
        EXPECT_EQ(out[length], 0);
    }
}

TEST(CharsetDetectorTest, AllocationFailureFailsCleanly) {
    const std::string text = kFrench;
    // Refuses the first allocation, then the second, and so on. There is no upper limit: the loop
    // ends at the first round in which nothing was refused.
    for (int64_t failAt = 1;; ++failAt) {
        u_cleanup();  // the recognizer list too must be rebuilt under the failing allocator
        UErrorCode status = U_OK;
        CharsetDetector* det = nullptr;
        int64_t refused = 0;
        {
            // The injector lives only in this block, around the construction, so detection and the
            // test framework allocate normally. The count of refusals has to be read before it
            // goes out of scope.
            testalloc::FailingAllocations failing(failAt);
            det = new CharsetDetector(status);
            refused = failing.refused();
        }
        // The detector object itself could not be allocated, so no constructor ran and status was
        // never set; only the refusal can be checked.
        if (det == nullptr) {
            ASSERT_GT(refused, 0);
            continue;
        }
        // The object exists but something inside it was refused. The constructor must report that
        // through status, and deleting the partly built detector must still work.
        if (refused > 0) {
            EXPECT_EQ(status, U_ERR_MEMORY_ALLOCATION) << "allocation " << failAt;
            delete det;
            continue;
        }
        // Nothing was refused in this round, so the detector must be complete and give the usual
        // answer, even after all the failed attempts before it.
        ASSERT_TRUE(U_SUCCESS(status));
        det->setText(text.data(), static_cast<int32_t>(text.size()));
        const CharsetMatch* best = det->detect(status);
        ASSERT_NE(best, nullptr);
        EXPECT_STREQ(best->getName(), "ISO-8859-1");
        delete det;
        // Guards the test itself: if the recognizer list survived u_cleanup, the loop would end
        // after a few rounds without having tried the allocations of the list.
        EXPECT_GT(failAt, 40) << "the detector and its list need more allocations than that";
        break;
    }
}

}  // namespace
