// orv detect [FILE..]: the charset (with language and confidence) of each file, or of
// standard input when no file is named ("-" names it too). Files are read as bytes, whole;
// --convert writes each text converted from its best charset to UTF-8 instead of the verdicts.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli.h"
#include "ucnv.h"
#include "ucsdet.h"

namespace {

// Appends to out until fread returns 0, which happens both at the end of the file and on an error;
// ferror tells the two apart. After a failure out may hold the part that was read.
bool readAll(std::FILE* in, std::string& out) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) out.append(buffer, n);
    return !std::ferror(in);
}

// Fills out from one named input. On failure it sets error and returns false, and the caller
// decides whether to go on.
bool readInput(const std::string& name, std::string& out, std::string& error) {
    if (name == "-") {
        if (readAll(stdin, out)) return true;
        error = "cannot read standard input";
        return false;
    }
    std::FILE* f = std::fopen(name.c_str(), "rb");
    if (f == nullptr) {
        error = "cannot open '" + name + "': " + std::strerror(errno);
        return false;
    }
    // The result is kept so that the file is closed on both outcomes.
    const bool ok = readAll(f, out);
    std::fclose(f);
    if (!ok) error = "cannot read '" + name + "'";
    return ok;
}

/** The text of a match as UTF-8; false with a message when the conversion fails. */
bool toUtf8(const UCharsetMatch* match, std::string& out, std::string& error) {
    // Goes from the match to UTF-16 and from there to UTF-8, each time measuring first and then
    // filling a buffer of that size. One status runs through all the steps, so a failure skips the
    // remaining ones and is reported at the end.
    UErrorCode status = U_OK;
    const int32_t length = ucsdet_getUChars(match, nullptr, 0, &status);
    // Measuring with a capacity of 0 reports an overflow even though the length is right, so these
    // two codes are cleared. Any other failure stays set.
    if (status == U_ERR_BUFFER_OVERFLOW || status == U_WARN_STRING_NOT_TERMINATED) status = U_OK;
    std::vector<UChar> text(static_cast<size_t>(length) + 1);
    if (U_SUCCESS(status)) ucsdet_getUChars(match, text.data(), length + 1, &status);
    UConverter* utf8 = U_SUCCESS(status) ? ucnv_open("UTF-8", &status) : nullptr;
    int32_t bytes = 0;
    if (U_SUCCESS(status)) {
        bytes = ucnv_fromUChars(utf8, nullptr, 0, text.data(), length, &status);
        if (status == U_ERR_BUFFER_OVERFLOW || status == U_WARN_STRING_NOT_TERMINATED) status = U_OK;
    }
    if (U_SUCCESS(status)) {
        // The extra byte leaves room for the terminator, and the resize below takes it off again:
        // 5 bytes of text use a buffer of 6.
        out.assign(static_cast<size_t>(bytes) + 1, '\0');
        ucnv_fromUChars(utf8, &out[0], bytes + 1, text.data(), length, &status);
        out.resize(static_cast<size_t>(bytes));
    }
    ucnv_close(utf8);
    if (U_FAILURE(status)) {
        // A separate status for the name lookup, so that status still holds the conversion error
        // printed in the same message.
        UErrorCode nameStatus = U_OK;
        error = std::string("cannot convert from ") + ucsdet_getName(match, &nameStatus) + ": " + u_errorName(status);
        return false;
    }
    return true;
}

// Prints one verdict per line. JSON always names the file, while text does so only when prefix is
// set, as in "a.txt:" directly before the charset, with tabs between the other columns.
void printVerdict(const std::string& file, bool prefix, bool json, const UCharsetMatch* match) {
    UErrorCode status = U_OK;
    const char* name = ucsdet_getName(match, &status);
    const char* language = ucsdet_getLanguage(match, &status);
    const int32_t confidence = ucsdet_getConfidence(match, &status);
    if (json) {
        std::printf("{\"file\":%s,\"charset\":%s,\"language\":%s,\"confidence\":%d}\n",
                    orvcli::jsonString(file).c_str(), orvcli::jsonString(name).c_str(),
                    orvcli::jsonString(language).c_str(), confidence);
    } else {
        std::printf("%s%s\t%s\t%d\n", prefix ? (file + ":").c_str() : "", name, language, confidence);
    }
}

// One detector serves all files in turn. A file that fails is reported and skipped, and exit keeps
// the failure even if later files succeed.
int runDetect(const orvcli::Args& args) {
    std::vector<std::string> files = args.positional();
    if (files.empty()) files.push_back("-");
    const bool all = args.has("all"), convert = args.has("convert");
    if (all && convert) return orvcli::reportUsage("detect", "--all and --convert do not go together");
    const bool prefix = files.size() > 1;

    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    if (U_FAILURE(status)) return orvcli::reportBadInput(std::string("cannot open a detector: ") + u_errorName(status));
    ucsdet_enableInputFilter(det, args.has("strip-tags"));
    int exit = orvcli::kExitOk;
    for (const std::string& file : files) {
        std::string bytes, error;
        if (!readInput(file, bytes, error)) {
            exit = orvcli::reportBadInput(error);
            continue;
        }
        // The detector takes an int32_t length, so the size must be checked before the cast.
        if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
            exit = orvcli::reportBadInput("'" + file + "' is too large");
            continue;
        }
        // Clears what the previous file left behind, which would otherwise make this one look
        // failed.
        status = U_OK;
        ucsdet_setText(det, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
        int32_t count = 0;
        const UCharsetMatch** matches = ucsdet_detectAll(det, &count, &status);
        // No match at all counts as a failure too, so matches[0] exists from here on. The error
        // name is added only when there is one.
        if (U_FAILURE(status) || count == 0) {
            exit = orvcli::reportBadInput("'" + file + "': no charset matches" +
                                          (U_FAILURE(status) ? std::string(" (") + u_errorName(status) + ")" : ""));
            continue;
        }
        if (convert) {
            std::string text;
            if (!toUtf8(matches[0], text, error)) {
                exit = orvcli::reportBadInput("'" + file + "': " + error);
                continue;
            }
            // Written by length, since converted text may contain zero bytes. Write errors are
            // picked up by the stream check at the end of main().
            std::fwrite(text.data(), 1, text.size(), stdout);
            continue;
        }
        // The matches are used up here, before the detector gets its next text or is closed.
        for (int32_t i = 0; i < (all ? count : 1); ++i) printVerdict(file, prefix, args.json(), matches[i]);
    }
    ucsdet_close(det);
    return exit;
}

}  // namespace

ORV_CLI_COMMAND({"detect",
                 "charset guesses with language and confidence",
                 "detect [OPTIONS] [FILE..]",
                 {{"all", 0, nullptr, "list every verdict, best first"},
                  {"strip-tags", 0, nullptr, "leave markup out of the analysis"},
                  {"convert", 0, nullptr, "write the text converted to UTF-8 instead of the verdicts"}},
                 runDetect});
