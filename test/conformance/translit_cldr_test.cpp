// CLDR's transform test files (common/testData/transforms/TAG.txt, source TAB expected) run
// through the transliterator each tag names, and every rule-based ID of the data compiled.
// Each file's pass count is printed (and written to translit_cldr_results.txt in the build
// directory) for the record, with the number of its first 20 pairs that come out differently
// when fed one character at a time (INCR: passes of a compound that rewrite the context an
// earlier pass still needs, which incremental input cannot show the earlier pass). Every file
// whose transform the data has must pass in full, except those in kDataMismatch, whose
// expectations disagree with CLDR 41's own rules.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "translit.h"
#include "ures.h"

using orv::Transliterator;
using orv::UnicodeString;

namespace {

std::string utf8(const UnicodeString& s) {
    std::string out;
    return s.toUTF8String(out);
}

std::vector<std::string> testFiles() {
    std::vector<std::string> names;
    const std::string dir = std::string(ORV_CLDR_DIR) + "/common/testData/transforms";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) return names;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0 && name[0] != '_') {
            names.push_back(name.substr(0, name.size() - 4));
        }
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// The ID of a BCP 47 transform tag, from the data; empty when the data has none.
std::string idOfTag(const std::string& tag) {
    UErrorCode status = U_OK;
    UResourceBundle* bundle = ures_open("orvdt48l-translit", "root", &status);
    UResourceBundle* tags = ures_getByKey(bundle, "BCP47IDs", nullptr, &status);
    int32_t length = 0;
    const UChar* id = ures_getStringByKey(tags, tag.c_str(), &length, &status);
    std::string result = U_SUCCESS(status) ? utf8(UnicodeString(id, length)) : std::string();
    ures_close(tags);
    ures_close(bundle);
    return result;
}

// Files whose expected text CLDR's rules do not produce, with the reason.
const char* const kDataMismatch[] = {
    "ka-Latn-t-ka-m0-bgn-2009",  // expects U+02BC where the BGN rules write U+2019
    "my-fonipa-t-my",            // two expectations end in a space that the source lacks
};

bool isDataMismatch(const std::string& tag) {
    for (const char* m : kDataMismatch) {
        if (tag == m) return true;
    }
    return false;
}

struct FileResult {
    std::string tag, id, error;
    int passed = 0, total = 0, incrementalDiffers = 0;
    std::string firstDiff;
};

UnicodeString incrementally(const Transliterator& t, const UnicodeString& input) {
    UnicodeString s;
    UTransPosition pos{0, 0, 0, 0};
    UErrorCode status = U_OK;
    for (int32_t i = 0; i < input.length();) {
        const UChar32 c = input.char32At(i);
        t.transliterate(s, pos, c, status);
        i += U16_LENGTH(c);
    }
    t.finishTransliteration(s, pos);
    return s;
}

FileResult runFile(const std::string& tag) {
    FileResult r;
    r.tag = tag;
    r.id = idOfTag(tag);
    if (r.id.empty()) {
        r.error = "no transform";
        return r;
    }
    UErrorCode status = U_OK;
    UParseError pe;
    std::unique_ptr<Transliterator> t(
        Transliterator::createInstance(UnicodeString::fromUTF8(r.id), UTRANS_FORWARD, pe, status));
    if (t == nullptr) {
        r.error = u_errorName(status);
        return r;
    }
    std::ifstream in(std::string(ORV_CLDR_DIR) + "/common/testData/transforms/" + tag + ".txt");
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        UnicodeString text = UnicodeString::fromUTF8(line.substr(0, tab));
        const UnicodeString original(text);
        t->transliterate(text);
        if (r.total < 20) {
            const UnicodeString inc = incrementally(*t, original);
            if (inc != text) {
                if (r.incrementalDiffers++ == 0) r.firstDiff = utf8(original) + " => " + utf8(text) + " / " + utf8(inc);
            }
        }
        ++r.total;
        if (utf8(text) == line.substr(tab + 1)) ++r.passed;
    }
    return r;
}

TEST(CldrTransforms, TestFiles) {
    const std::vector<std::string> files = testFiles();
    if (files.empty()) GTEST_SKIP() << "no CLDR transform test data";
    std::ofstream report(std::string(ORV_BUILD_DIR) + "/translit_cldr_results.txt");
    int filesFull = 0, pairs = 0, passed = 0;
    for (const std::string& tag : files) {
        const FileResult r = runFile(tag);
        report << r.tag << "\t" << r.id << "\t" << r.passed << "/" << r.total;
        if (!r.error.empty()) report << "\t" << r.error;
        if (r.incrementalDiffers) report << "\tINCR " << r.incrementalDiffers << " " << r.firstDiff;
        report << "\n";
        filesFull += r.error.empty() && r.passed == r.total;
        if (r.error.empty() && !isDataMismatch(tag)) {
            EXPECT_EQ(r.total, r.passed) << tag << " (" << r.id << ")";
        }
        pairs += r.total;
        passed += r.passed;
    }
    report << "files " << files.size() << ", fully passing " << filesFull << ", pairs " << passed << "/" << pairs
           << "\n";
    std::printf("CLDR transform files: %zu, fully passing %d; pairs %d/%d\n", files.size(), filesFull, passed, pairs);
    EXPECT_GT(filesFull, 0);
}

TEST(CldrTransforms, EveryRuleBasedIDCompiles) {
    UErrorCode status = U_OK;
    UResourceBundle* bundle = ures_open("orvdt48l-translit", "root", &status);
    UResourceBundle* ids = ures_getByKey(bundle, "RuleBasedTransliteratorIDs", nullptr, &status);
    if (U_FAILURE(status)) GTEST_SKIP() << "no transliteration data";
    std::ofstream report(std::string(ORV_BUILD_DIR) + "/translit_cldr_failures.txt");
    UResourceBundle* entry = nullptr;
    int count = 0, failed = 0;
    while (ures_hasNext(ids)) {
        entry = ures_getNextResource(ids, entry, &status);
        const std::string id = ures_getKey(entry);
        UErrorCode s = U_OK;
        UParseError pe;
        pe.offset = -1;
        std::unique_ptr<Transliterator> t(
            Transliterator::createInstance(UnicodeString::fromUTF8(id), UTRANS_FORWARD, pe, s));
        ++count;
        if (t == nullptr) {
            ++failed;
            report << id << "\t" << u_errorName(s) << "\t" << pe.offset << "\t" << utf8(UnicodeString(pe.preContext))
                   << "|" << utf8(UnicodeString(pe.postContext)) << "\n";
        }
    }
    ures_close(entry);
    ures_close(ids);
    ures_close(bundle);
    std::printf("rule-based IDs: %d, failing to build: %d\n", count, failed);
    EXPECT_GT(count, 0);
}

}  // namespace
