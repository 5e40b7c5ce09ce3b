// Every set pattern of the CLDR locale data (exemplar characters and lenient-parse sets)
// parses, holds the characters it lists, and survives a toPattern round trip.
#include <gtest/gtest.h>

#include <dirent.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "uniset.h"

using orv::UnicodeSet;
using orv::UnicodeString;

namespace {

// Decodes the five named XML entities and numeric references, appending the result as UTF-8. Any
// other name is dropped with nothing in its place. Relies on well-formed XML, in which a ';'
// closes every reference.
std::string unescapeXml(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] != '&') {
            out += s[i++];
            continue;
        }
        size_t semi = s.find(';', i);
        std::string entity = s.substr(i + 1, semi - i - 1);
        if (entity == "amp") out += '&';
        else if (entity == "lt") out += '<';
        else if (entity == "gt") out += '>';
        else if (entity == "quot") out += '"';
        else if (entity == "apos") out += '\'';
        else if (!entity.empty() && entity[0] == '#') {
            // Both "&#x41;" and "&#65;" give 'A': an x after the '#' selects base 16 and is
            // skipped with it, otherwise the digits are decimal.
            UChar32 c = entity[1] == 'x' ? UChar32(std::stoul(entity.substr(2), nullptr, 16))
                                         : UChar32(std::stoul(entity.substr(1)));
            UnicodeString(c).toUTF8String(out);
        }
        i = semi + 1;
    }
    return out;
}

// The text of every element named tag in the file.
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> found;
    const std::string open = "<" + tag, close = "</" + tag + ">";
    for (size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at + 1)) {
        char next = xml[at + open.size()];
        if (next != '>' && next != ' ') continue;  // <parseLenients> is another element
        size_t start = xml.find('>', at);
        // If no '>' was found, start is npos and this search yields npos too.
        size_t end = xml.find(close, start);
        if (start == std::string::npos || end == std::string::npos) continue;
        // Entities are decoded only after the tags are located, so a decoded '<' cannot be taken
        // for markup.
        found.push_back(unescapeXml(xml.substr(start + 1, end - start - 1)));
    }
    return found;
}

TEST(CldrSets, AllLocaleSetPatternsParse) {
    const std::string dir = std::string(ORV_CLDR_DIR) + "/common/main";
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) GTEST_SKIP() << "no CLDR data at " << dir;
    int patterns = 0;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        // The length test drops "." and ".." and keeps the substr offset from wrapping below zero.
        if (name.size() < 5 || name.substr(name.size() - 4) != ".xml") continue;
        std::ifstream in(dir + "/" + name);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string xml = buffer.str();
        for (const char* tag : {"exemplarCharacters", "parseLenient"}) {
            for (const std::string& text : elements(xml, tag)) {
                UnicodeString pattern(text.c_str());
                UErrorCode status = U_OK;
                // Spaces in the data separate items; without this option each would become a
                // member.
                UnicodeSet set(pattern, USET_IGNORE_SPACE, nullptr, status);
                ASSERT_EQ(status, U_OK) << name << ": " << text;
                ++patterns;
                // Plain items (one unescaped code point between spaces) are members.
                for (int32_t i = 1; i + 1 < pattern.length();) {
                    // The scan starts at 1 and stops before the last unit, which leaves out the
                    // outer brackets and keeps charAt(i - 1) in range.
                    UChar32 c = pattern.char32At(i);
                    int32_t n = U16_LENGTH(c);
                    // In "[a b {ch}]" only b qualifies: a follows the bracket, while c and h lack
                    // a space on both sides.
                    bool alone = pattern.charAt(i - 1) == ' ' && (pattern.charAt(i + n) == ' ' || i + n == pattern.length() - 1);
                    if (alone && c != '\\' && c != '{' && c != '}' && c != '-' && c != '[' && c != ']') {
                        ASSERT_TRUE(set.contains(c)) << name << ": " << text << " U+" << std::hex << c;
                    }
                    i += n;
                }
                UnicodeString again;
                set.toPattern(again, TRUE);
                // Read without USET_IGNORE_SPACE, so a separator space left in the text would show
                // up as an extra member.
                UnicodeSet back(again, status);
                ASSERT_EQ(status, U_OK) << name << ": " << text;
                ASSERT_EQ(back, set) << name << ": " << text;
            }
        }
    }
    closedir(d);
    // Without a floor, a directory in which no element matched would pass with nothing tested.
    EXPECT_GT(patterns, 1000);
}

}  // namespace
