// The root table against its source: every mapping of CLDR's FractionalUCA.txt, iterated on its
// own, yields exactly the CEs the file lists (forwards, and the same backwards), with the
// secondary lead bytes moved as the generator moves them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "fracuca.h"
#include "ucoleitr.h"

namespace {

std::vector<uint32_t> iterate(const UCollator* coll, const std::u16string& text, bool backwards, UErrorCode* status) {
    std::vector<uint32_t> out;
    UCollationElements* e = ucol_openElements(coll, (const UChar*)text.data(), (int32_t)text.size(), status);
    for (int32_t i = 0; e != nullptr && i < 1000; ++i) {
        int32_t ce = backwards ? ucol_previous(e, status) : ucol_next(e, status);
        if (ce == COLL_NULLORDER) break;
        if (backwards) {
            out.insert(out.begin(), (uint32_t)ce);
        } else {
            out.push_back((uint32_t)ce);
        }
    }
    ucol_closeElements(e);
    return out;
}

TEST(FractionalUCA, EveryMappingYieldsItsCEs) {
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    ASSERT_EQ(status, U_OK) << u_errorName(status);
    const std::string path = std::string(ORV_CLDR_DIR) + "/common/uca/FractionalUCA.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in.good());
    std::string line;
    fracuca::SecondaryMap secondaries;
    while (std::getline(in, line)) {
        std::string text = fracuca::stripComment(line);
        fracuca::Mapping m;
        std::string error;
        if (!text.empty() && text[0] != '[' && fracuca::parseMapping(text, m, error)) secondaries.note(m.ces);
    }
    std::string mapError;
    ASSERT_TRUE(secondaries.finish(mapError)) << mapError;
    in.clear();
    in.seekg(0);
    int lineNumber = 0, checked = 0, failures = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string text = fracuca::stripComment(line);
        if (text.empty() || text[0] == '[') continue;
        fracuca::Mapping m;
        std::string error;
        ASSERT_TRUE(fracuca::parseMapping(text, m, error)) << lineNumber << ": " << error;
        secondaries.apply(m.ces);
        if (fracuca::isHomeless(m)) continue;
        // A prefix is matched on the text before the characters: iterate both and skip the
        // prefix's own CEs.
        std::u16string whole = m.prefix + m.chars;
        std::vector<uint32_t> prefixCEs = m.prefix.empty() ? std::vector<uint32_t>() : iterate(root, m.prefix, false, &status);
        std::vector<uint32_t> expected = prefixCEs;
        expected.insert(expected.end(), m.ces.begin(), m.ces.end());
        std::vector<uint32_t> fwd = iterate(root, whole, false, &status);
        std::vector<uint32_t> bwd = iterate(root, whole, true, &status);
        ASSERT_EQ(status, U_OK) << lineNumber;
        ++checked;
        if (fwd != expected || bwd != expected) {
            if (++failures <= 10) ADD_FAILURE() << "line " << lineNumber << ": " << line;
        }
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(checked, 40000);
}

}  // namespace
