// Charset detection over 8 KB and 1 MB texts (French in windows-1252, Russian in KOI8-R,
// Japanese in Shift_JIS and a mixed UTF-8 text, each repeated from the test corpus), beside
// uchardet on the same bytes when it is installed. Before the timings, both tools are run over
// the labelled corpus and their accuracy printed: a verdict counts as right when it names the
// charset, where names that stand for the same bytes count as one (ISO-8859-8 and -8-I, the
// IBM424 and IBM420 orders, and an ISO-8859 charset and its Windows superset for a text without
// C1 bytes); uchardet reports no language.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ucnv.h"
#include "ucsdet.h"
#include "unistr.h"

#ifdef ORV_HAVE_UCHARDET
#include <uchardet/uchardet.h>
#endif

namespace {

// The path ends in a slash because callers append a bare file name such as "fr-1.txt" to it.
const std::string kCorpus = std::string(ORV_SOURCE_DIR) + "/test/i18n/csdet/corpus/";

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string, not
// an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Goes from UTF-8 through UTF-16 to the target charset, with one status shared by every converter
// call. A failure still set at the end gives an empty string, so callers get no partial text.
std::string encode(const std::string& utf8, const char* charset, bool visual = false) {
    UErrorCode status = U_OK;
    UConverter* cnv = ucnv_open("UTF-8", &status);
    // One unit for each UTF-8 byte is enough, since no sequence yields more units than it has
    // bytes (two bytes for é give one unit, four bytes give a surrogate pair). The extra unit
    // leaves room for the terminator.
    std::vector<UChar> u(utf8.size() + 1);
    int32_t n = ucnv_toUChars(cnv, u.data(), static_cast<int32_t>(u.size()), utf8.data(),
                              static_cast<int32_t>(utf8.size()), &status);
    ucnv_close(cnv);
    orv::UnicodeString text(u.data(), n);
    // Turns logical order into visual order by reversing each line by itself, so the lines keep
    // their sequence: "abc\nde" becomes "cba\ned\n". A last line without a newline gains one.
    if (visual) {
        orv::UnicodeString out;
        for (int32_t start = 0; start < text.length();) {
            int32_t end = text.indexOf(u'\n', start);
            if (end < 0) end = text.length();
            orv::UnicodeString line(text, start, end - start);
            out.append(line.reverse()).append(u'\n');
            start = end + 1;
        }
        text = out;
    }
    cnv = ucnv_open(charset, &status);
    // Six bytes for each unit plus 16 leaves room for multi-byte characters and for the escape and
    // shift sequences of the ISO-2022 charsets. An overflow would set a failing status and so give
    // an empty string.
    std::vector<char> b(static_cast<size_t>(text.length()) * 6 + 16);
    n = ucnv_fromUChars(cnv, b.data(), static_cast<int32_t>(b.size()), text.getBuffer(), text.length(), &status);
    ucnv_close(cnv);
    return U_SUCCESS(status) ? std::string(b.data(), static_cast<size_t>(n)) : std::string();
}

// The detector is reused and only its text is replaced. No match or a failure gives an empty name,
// which equals no charset in the target table.
std::string detectOrv(UCharsetDetector* det, const std::string& bytes) {
    UErrorCode status = U_OK;
    ucsdet_setText(det, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    const UCharsetMatch* m = ucsdet_detect(det, &status);
    return m != nullptr && U_SUCCESS(status) ? ucsdet_getName(m, &status) : "";
}

#ifdef ORV_HAVE_UCHARDET
// The handle is reused, so the reset has to come first to drop the state of the previous text. The
// verdict is read only after the end of data has been signalled.
std::string detectUchardet(uchardet_t ud, const std::string& bytes) {
    uchardet_reset(ud);
    uchardet_handle_data(ud, bytes.data(), bytes.size());
    uchardet_data_end(ud);
    return uchardet_get_charset(ud);
}
#endif

/** A charset name reduced to what identifies its bytes. */
std::string family(std::string name, bool hasC1) {
    // Only letters and digits are kept, in upper case, so spelling differences vanish: "Shift_JIS"
    // and "SHIFT-JIS" both become "SHIFTJIS".
    std::string n;
    for (char c : name) {
        if (std::isalnum(static_cast<unsigned char>(c))) n += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (n == "ISO88598I") n = "ISO88598";
    // A prefix match drops the direction suffix: "IBM424_rtl" is "IBM424RTL" by now and becomes
    // "IBM424".
    if (n.rfind("IBM424", 0) == 0) n = "IBM424";
    if (n.rfind("IBM420", 0) == 0) n = "IBM420";
    static const char* const pairs[][2] = {{"WINDOWS1252", "ISO88591"}, {"WINDOWS1250", "ISO88592"},
                                           {"WINDOWS1253", "ISO88597"}, {"WINDOWS1255", "ISO88598"},
                                           {"WINDOWS1254", "ISO88599"}};
    // Without bytes from 0x80 to 0x9F, "windows-1252" and "ISO-8859-1" both end as "ISO88591".
    // With one, the Windows name stays distinct and the ISO name no longer matches it.
    if (!hasC1) {
        for (const auto& p : pairs) {
            if (n == p[0]) n = p[1];
        }
    }
    return n;
}

struct Target {
    const char* charset;
    // Separated by spaces; each entry is the prefix of three corpus files, so "zh_CN" is a single
    // language.
    const char* langs;
    bool visual;
};

// Each row needs at least one language, because its percentages are divided by its file count. The
// ISO-8859-1 row has ten languages and so covers 30 files.
const Target kTargets[] = {
    {"ISO-8859-1", "en da de es fr it nl no pt sv", false}, {"windows-1252", "en da de es fr it nl no pt sv", false},
    {"ISO-8859-2", "cs hu pl ro", false}, {"windows-1250", "cs hu pl ro", false}, {"ISO-8859-5", "ru", false},
    {"windows-1251", "ru", false}, {"KOI8-R", "ru", false}, {"ISO-8859-6", "ar", false}, {"windows-1256", "ar", false},
    {"ISO-8859-7", "el", false}, {"windows-1253", "el", false}, {"ISO-8859-8-I", "he", false},
    {"ISO-8859-8", "he", true}, {"windows-1255", "he", false}, {"ISO-8859-9", "tr", false},
    {"windows-1254", "tr", false}, {"IBM424_rtl", "he", false}, {"IBM424_ltr", "he", true},
    {"IBM420_rtl", "ar", false}, {"IBM420_ltr", "ar", true}, {"Shift_JIS", "ja", false}, {"EUC-JP", "ja", false},
    {"ISO-2022-JP", "ja", false}, {"GB18030", "zh_CN", false}, {"ISO-2022-CN", "zh_CN", false},
    {"Big5", "zh_TW", false}, {"EUC-KR", "ko", false}, {"ISO-2022-KR", "ko", false},
    {"UTF-8", "de fr pl ru ar el he tr ja zh_CN zh_TW ko", false},
};

void printAccuracy() {
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
#ifdef ORV_HAVE_UCHARDET
    uchardet_t ud = uchardet_new();
#endif
    int files = 0, orvRight = 0, peerRight = 0;
    std::printf("%-14s %5s %6s %9s\n", "charset", "files", "orv", "uchardet");
    for (const Target& t : kTargets) {
        int n = 0, o = 0, p = 0;
        std::istringstream langs(t.langs);
        for (std::string lang; langs >> lang;) {
            for (int k = 1; k <= 3; ++k) {
                const std::string bytes = encode(readFile(kCorpus + lang + "-" + std::to_string(k) + ".txt"), t.charset,
                                                 t.visual);
                bool c1 = false;
                // The loop variable must be unsigned: where char is signed, bytes from 0x80 up
                // would be negative and never fall in the range.
                for (unsigned char b : bytes) c1 = c1 || (b >= 0x80 && b <= 0x9F);
                // The expected name and both verdicts are reduced with the same flag, so they fold
                // alike for this text.
                const std::string want = family(t.charset, c1);
                ++n;
                o += family(detectOrv(det, bytes), c1) == want;
#ifdef ORV_HAVE_UCHARDET
                p += family(detectUchardet(ud, bytes), c1) == want;
#endif
            }
        }
        files += n;
        orvRight += o;
        peerRight += p;
        // Without uchardet p stays 0, so its column prints 0%.
        std::printf("%-14s %5d %5.0f%% %8.0f%%\n", t.charset, n, 100.0 * o / n, 100.0 * p / n);
    }
    // The totals weigh each file equally, so a charset with many languages counts for more than
    // one with a single language.
    std::printf("all %d files: orv %.1f%%, uchardet %.1f%%\n\n", files, 100.0 * orvRight / files,
                100.0 * peerRight / files);
#ifdef ORV_HAVE_UCHARDET
    uchardet_delete(ud);
#endif
    ucsdet_close(det);
}

struct Input {
    const char* name;
    // An empty string selects the mixed text, for which the charset field is not read.
    const char* lang;
    const char* charset;
};
const Input kInputs[] = {{"fr/windows-1252", "fr", "windows-1252"},
                         {"ru/KOI8-R", "ru", "KOI8-R"},
                         {"ja/Shift_JIS", "ja", "Shift_JIS"},
                         {"mixed/UTF-8", "", "UTF-8"}};

// Repeats the samples up to the wanted size, then trims back to a line end, so the result is at
// most size bytes. The base must not be empty, since the loop ends only by growing the output.
std::string makeInput(const Input& in, size_t size) {
    std::string base;
    if (*in.lang != 0) {
        for (int k = 1; k <= 3; ++k) base += encode(readFile(kCorpus + in.lang + "-" + std::to_string(k) + ".txt"), in.charset);
    } else {
        for (const char* l : {"de", "ru", "ja", "el"}) base += readFile(kCorpus + l + "-1.txt");
    }
    std::string out;
    while (out.size() < size) out += base;
    // Cut at a line end so that no character is split.
    out.resize(size);
    // The byte 0x0A is never part of a longer character in the charsets used here, so the last one
    // found is a real line end.
    const size_t nl = out.rfind('\n');
    if (nl != std::string::npos) out.resize(nl + 1);
    return out;
}

// The text and the detector are made before the loop, so the time covers setting the text,
// detecting and copying the name.
void BM_Orv(benchmark::State& state, const Input* in, size_t size) {
    const std::string bytes = makeInput(*in, size);
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    for (auto _ : state) benchmark::DoNotOptimize(detectOrv(det, bytes));
    // Counts the real length, which trimming may have left below the nominal size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    // One more detection outside the timing puts the verdict beside the speed, so a fast but wrong
    // answer shows.
    state.SetLabel(detectOrv(det, bytes));
    ucsdet_close(det);
}

#ifdef ORV_HAVE_UCHARDET
void BM_Uchardet(benchmark::State& state, const Input* in, size_t size) {
    const std::string bytes = makeInput(*in, size);
    uchardet_t ud = uchardet_new();
    for (auto _ : state) benchmark::DoNotOptimize(detectUchardet(ud, bytes));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetLabel(detectUchardet(ud, bytes));
    uchardet_delete(ud);
}
#endif

int registerAll() {
    printAccuracy();
    for (const Input& in : kInputs) {
        for (size_t size : {size_t(8) << 10, size_t(1) << 20}) {
            // The threshold merely separates 8192 from 1048576; another size would need its own
            // label.
            const std::string suffix = std::string(in.name) + (size < 100000 ? "/8KB" : "/1MB");
            // The pointer is kept until the benchmark runs, which works because kInputs has static
            // storage.
            benchmark::RegisterBenchmark(("orv/" + suffix).c_str(), BM_Orv, &in, size);
#ifdef ORV_HAVE_UCHARDET
            benchmark::RegisterBenchmark(("uchardet/" + suffix).c_str(), BM_Uchardet, &in, size);
#endif
        }
    }
    return 0;
}
// The variable exists for its initializer, which prints the accuracy table and registers the
// benchmarks before main starts. It must stay below kCorpus, since dynamic initialisation within a
// file follows the order of definition.
const int registered = registerAll();

}  // namespace
