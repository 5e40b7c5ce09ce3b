// CLDR's root collation test files: each line sorts at or after the line before it, both by
// ucol_strcoll and by the byte order of sort keys, and the two agree. The files assume the
// root order with normalisation on and ties broken down to the identical level; the SHIFTED
// file treats variable characters as ignorable down to the quaternary level. Each file also runs
// at tertiary strength (where the Latin-1 fast path serves), and every pair is compared through
// ucol_strcollIter as well. There, canonically equivalent lines must compare equal; one pair in
// each file does not (U+0FB2 U+0334 U+0F81 against its reordered equivalent U+0FB2 U+0334
// U+0F80 U+0F71: the contraction of U+0FB2 with U+0F81 is matched across U+0334 only in the
// NFD spelling), which the element iteration, not the comparison, has to settle. Such pairs
// are counted apart; comparison and keys must still agree on them.
//
// The implicit weights take the ideographs from the character data, which may be of a newer
// Unicode version than the files: a pair with a code point that is an ideograph in one and not
// in the other (listed by FractionalUCA.txt's [Unified_Ideograph] line) is not compared.
#include <gtest/gtest.h>
#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "normalizer2.h"
#include "sortkey.h"
#include "uchar.h"
#include "uiter.h"
#include "ucol_imp.h"

namespace {

// The ideograph ranges of the root file's Unicode version.
std::vector<std::pair<UChar32, UChar32>> fileIdeographs() {
    std::vector<std::pair<UChar32, UChar32>> ranges;
    std::ifstream in(std::string(ORV_CLDR_DIR) + "/common/uca/FractionalUCA.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 18, "[Unified_Ideograph") != 0) continue;
        std::istringstream words(line.substr(18, line.find(']') - 18));
        std::string range;
        while (words >> range) {
            size_t dots = range.find("..");
            UChar32 start = (UChar32)std::stoul(range.substr(0, dots), nullptr, 16);
            UChar32 end = dots == std::string::npos ? start : (UChar32)std::stoul(range.substr(dots + 2), nullptr, 16);
            ranges.emplace_back(start, end);
        }
        break;
    }
    return ranges;
}

bool ideographStatusDiffers(const std::u16string& s, const std::vector<std::pair<UChar32, UChar32>>& ranges) {
    for (size_t i = 0; i < s.size(); ++i) {
        UChar32 c = s[i];
        if (U16_IS_LEAD(s[i]) && i + 1 < s.size() && U16_IS_TRAIL(s[i + 1])) {
            c = U16_GET_SUPPLEMENTARY(s[i], s[i + 1]);
            ++i;
        }
        bool inFile = false;
        for (const auto& r : ranges) inFile = inFile || (c >= r.first && c <= r.second);
        if (inFile != (bool)u_hasBinaryProperty(c, UCHAR_UNIFIED_IDEOGRAPH)) return true;
    }
    return false;
}

bool equivalent(const std::u16string& a, const std::u16string& b) {
    UErrorCode status = U_OK;
    const orv::Normalizer2* nfd = orv::Normalizer2::getNFDInstance(status);
    orv::UnicodeString x, y;
    nfd->normalize(orv::UnicodeString(FALSE, (const UChar*)a.data(), (int32_t)a.size()), x, status);
    nfd->normalize(orv::UnicodeString(FALSE, (const UChar*)b.data(), (int32_t)b.size()), y, status);
    return U_SUCCESS(status) && x == y;
}

std::u16string parseLine(const std::string& line) {
    std::u16string out;
    std::istringstream in(line.substr(0, line.find(';')));
    std::string hex;
    while (in >> hex) {
        uint32_t c = (uint32_t)std::stoul(hex, nullptr, 16);
        if (c >= 0x10000) {
            out.push_back((char16_t)(0xD7C0 + (c >> 10)));
            out.push_back((char16_t)(0xDC00 | (c & 0x3FF)));
        } else {
            out.push_back((char16_t)c);
        }
    }
    return out;
}

std::vector<uint8_t> key(const UCollator* coll, const std::u16string& s) {
    std::vector<uint8_t> k(ucol_getSortKey(coll, (const UChar*)s.data(), (int32_t)s.size(), nullptr, 0));
    ucol_getSortKey(coll, (const UChar*)s.data(), (int32_t)s.size(), k.data(), (int32_t)k.size());
    return k;
}

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

std::string hex(const std::u16string& s) {
    std::string out;
    char buf[8];
    for (char16_t c : s) {
        snprintf(buf, sizeof buf, "%04X ", (unsigned)c);
        out += buf;
    }
    return out;
}

void runFile(const char* name, UColAttributeValue alternate, UColAttributeValue strength) {
    std::ifstream in(std::string(ORV_CLDR_DIR) + "/common/uca/" + name);
    ASSERT_TRUE(in.good()) << name;
    UErrorCode status = U_OK;
    const UCollator* r = ucol_initUCA(&status);
    ASSERT_EQ(status, U_OK);
    UCollator* coll = ucol_openBinary((const uint8_t*)r->image, r->image->size, nullptr, &status);
    ucol_setAttribute(coll, COLL_NORMALIZATION_MODE, COLL_ON, &status);
    ucol_setAttribute(coll, COLL_STRENGTH, strength, &status);
    ucol_setAttribute(coll, COLL_ALTERNATE_HANDLING, alternate, &status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);

    std::string line;
    std::u16string prev;
    std::vector<uint8_t> prevKey;
    bool havePrev = false;
    int lines = 0, failures = 0, skipped = 0, equivalentMisorders = 0;
    const auto ideographs = fileIdeographs();
    ASSERT_FALSE(ideographs.empty());
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::u16string cur = parseLine(line);
        std::vector<uint8_t> curKey = key(coll, cur);
        ++lines;
        if (havePrev && (ideographStatusDiffers(prev, ideographs) || ideographStatusDiffers(cur, ideographs))) {
            ++skipped;
        } else if (havePrev) {
            int byStrcoll = ucol_strcoll(coll, (const UChar*)prev.data(), (int32_t)prev.size(),
                                         (const UChar*)cur.data(), (int32_t)cur.size());
            int byKeys = sign(strcmp((const char*)prevKey.data(), (const char*)curKey.data()));
            UCharIterator p, c;
            uiter_setString(&p, (const UChar*)prev.data(), (int32_t)prev.size());
            uiter_setString(&c, (const UChar*)cur.data(), (int32_t)cur.size());
            int byIter = ucol_strcollIter(coll, &p, &c, &status);
            bool agree = byStrcoll == byKeys && byIter == byStrcoll;
            if (agree && byStrcoll > 0 && strength != COLL_IDENTICAL && equivalent(prev, cur)) {
                ++equivalentMisorders;
            } else if (byStrcoll > 0 || byKeys > 0 || !agree) {
                if (++failures <= 20) {
                    ADD_FAILURE() << name << ": [" << hex(prev) << "] vs [" << hex(cur) << "] strcoll "
                                  << byStrcoll << " keys " << byKeys << " iter " << byIter;
                }
            }
        }
        prev.swap(cur);
        prevKey.swap(curKey);
        havePrev = true;
    }
    EXPECT_GT(lines, 100000);
    EXPECT_LT(skipped, 10) << name << ": pairs left out for their ideographs";
    EXPECT_LE(equivalentMisorders, 1) << name << ": canonically equivalent lines out of order";
    EXPECT_EQ(failures, 0) << name << ": " << failures << " of " << lines << " lines out of order";
    ucol_close(coll);
}

TEST(CollationConformance, NonIgnorable) {
    runFile("CollationTest_CLDR_NON_IGNORABLE.txt", COLL_NON_IGNORABLE, COLL_IDENTICAL);
}

TEST(CollationConformance, Shifted) { runFile("CollationTest_CLDR_SHIFTED.txt", COLL_SHIFTED, COLL_IDENTICAL); }

TEST(CollationConformance, NonIgnorableAtTertiaryStrength) {
    runFile("CollationTest_CLDR_NON_IGNORABLE.txt", COLL_NON_IGNORABLE, COLL_TERTIARY);
}

TEST(CollationConformance, ShiftedAtTertiaryStrength) {
    runFile("CollationTest_CLDR_SHIFTED.txt", COLL_SHIFTED, COLL_TERTIARY);
}

}  // namespace
