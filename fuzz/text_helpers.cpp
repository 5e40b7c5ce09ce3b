// The small text parsers of the common layer over arbitrary input: ORV_Utility's pattern
// matcher, integer and number readers and rule quoting, PatternProps, and version strings.
// The input is read as UTF-16 units; the first unit chooses the pattern length and the radix.
// Limits: inputs up to 64 KiB.
#include <cstring>
#include <string>
#include <vector>

#include "orvutility.h"
#include "patternprops.h"
#include "putil.h"
#include "unistr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    UVersionInfo version;
    u_versionFromString(version, text.c_str());
    char versionText[U_MAX_VERSION_STRING_LENGTH];
    u_versionToString(version, versionText);

    std::vector<UChar> units(size / 2);
    if (!units.empty()) memcpy(units.data(), data, units.size() * 2);
    if (units.empty()) return 0;
    const UChar selector = units[0];
    const int32_t rest = int32_t(units.size()) - 1;
    const int32_t patternLength = rest == 0 ? 0 : int32_t(selector % uint32_t(rest + 1));
    orv::UnicodeString pattern(units.data() + 1, patternLength);
    orv::UnicodeString subject(units.data() + 1 + patternLength, rest - patternLength);
    int32_t ints[64];
    int32_t hashes = 0;
    for (int32_t i = 0; i < pattern.length(); ++i) hashes += pattern.charAt(i) == u'#';
    for (int32_t pos = -1; pos <= subject.length() && pos < 8; ++pos) {
        if (hashes <= 64) orv::ORV_Utility::parsePattern(subject, pos, subject.length() - (selector & 3), pattern, ints);
        int32_t p = pos;
        orv::ORV_Utility::parseInteger(subject, p, subject.length());
        p = pos;
        orv::ORV_Utility::parseNumber(subject, p, int8_t(selector >> 10));
        p = pos;
        orv::ORV_Utility::skipWhitespace(subject, p, TRUE);
    }
    orv::UnicodeString rule, quoteBuf;
    orv::ORV_Utility::appendToRule(rule, subject, (selector & 4) != 0, (selector & 8) != 0, quoteBuf);
    orv::ORV_Utility::appendToRule(rule, U_SENTINEL, TRUE, FALSE, quoteBuf);
    orv::UnicodeString escaped = orv::ORV_Utility::escape(subject);
    int32_t length = subject.length();
    orv::PatternProps::trimWhiteSpace(subject.getBuffer(), length);
    orv::PatternProps::isIdentifier(subject.getBuffer(), subject.length());
    return 0;
}
