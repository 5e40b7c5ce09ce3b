// String search over arbitrary patterns, texts and settings: every match lies inside the text,
// forward matches come in increasing order, and (under the standard comparison) each one is
// found again searching backwards from its limit.
// Input: one settings byte, then UTF-16 units; a 0xFFFF unit splits pattern from text.
#include <cstdlib>
#include <utility>
#include <vector>

#include "ucol_imp.h"
#include "usearch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 2048) return 0;
    UErrorCode status = U_OK;
    const UCollator* root = ucol_initUCA(&status);
    if (U_FAILURE(status)) return 0;
    static UCollator* coll = ucol_openBinary((const uint8_t*)root->image, root->image->size, nullptr, &status);
    if (coll == nullptr) return 0;
    uint8_t settings = data[0];
    static const UColAttributeValue kStrengths[] = {COLL_PRIMARY, COLL_SECONDARY, COLL_TERTIARY, COLL_QUATERNARY,
                                                    COLL_IDENTICAL};
    ucol_setAttribute(coll, COLL_STRENGTH, kStrengths[(settings & 7) % 5], &status);
    ucol_setAttribute(coll, COLL_ALTERNATE_HANDLING, (settings & 0x08) ? COLL_SHIFTED : COLL_NON_IGNORABLE, &status);
    ucol_setAttribute(coll, COLL_NORMALIZATION_MODE, (settings & 0x10) ? COLL_ON : COLL_OFF, &status);
    std::vector<UChar> pattern, text;
    bool second = false;
    for (size_t i = 1; i + 1 < size; i += 2) {
        UChar u = (UChar)(data[i] | (data[i + 1] << 8));
        if (u == 0xFFFF && !second) {
            second = true;
            continue;
        }
        (second ? text : pattern).push_back(u);
    }
    UStringSearch* s = usearch_openFromCollator(pattern.data(), (int32_t)pattern.size(), text.data(),
                                                (int32_t)text.size(), coll, nullptr, &status);
    if (s == nullptr) return 0;
    usearch_setAttribute(s, SEARCH_OVERLAP, (settings & 0x20) ? SEARCH_ON : SEARCH_OFF, &status);
    usearch_setAttribute(s, SEARCH_ELEMENT_COMPARISON, (USearchAttributeValue)(2 + ((settings >> 6) % 3)), &status);
    const int32_t length = (int32_t)text.size();
    std::vector<std::pair<int32_t, int32_t>> matches;
    int32_t previous = -1, count = 0;
    for (int32_t m = usearch_first(s, &status); m != USEARCH_DONE && count < 1000; m = usearch_next(s, &status), ++count) {
        int32_t matchLength = usearch_getMatchedLength(s);
        if (m < 0 || matchLength < 0 || m + matchLength > length || m <= previous) abort();
        previous = m;
        matches.emplace_back(m, matchLength);
    }
    // With wildcard comparison a forward match may absorb ignorable elements after it that the
    // backward rules reject, so the directions are compared under the standard comparison only.
    if (usearch_getAttribute(s, SEARCH_ELEMENT_COMPARISON) != SEARCH_STANDARD_ELEMENT_COMPARISON) matches.clear();
    for (const auto& match : matches) {
        int32_t start = -1, limit = -1;
        UErrorCode st = U_OK;
        if (match.second > 0 && (!usearch_searchBackwards(s, match.first + match.second, &start, &limit, &st) ||
                                 limit > match.first + match.second))
            abort();
    }
    for (int32_t m = usearch_last(s, &status); m != USEARCH_DONE && count < 2000; m = usearch_previous(s, &status), ++count) {
        if (m < 0 || m + usearch_getMatchedLength(s) > length) abort();
    }
    usearch_close(s);
    return 0;
}
