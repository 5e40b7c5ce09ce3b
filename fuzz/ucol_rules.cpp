// Collators from arbitrary rule text (the input read as UTF-16): parsing either fails with a
// status or builds a collator whose image reads back and compares. Limits: at most 1,024 units,
// and inputs with '-' are skipped (a starred range may name a million characters on purpose).
#include <cstring>
#include <vector>

#include "ucol_imp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 2048) return 0;
    std::vector<UChar> rules(size / 2);
    memcpy(rules.data(), data, rules.size() * 2);
    for (UChar c : rules) {
        if (c == u'-') return 0;
    }
    UErrorCode status = U_OK;
    UParseError error;
    UCollator* coll = ucol_openRules(rules.data(), (int32_t)rules.size(), COLL_DEFAULT, COLL_DEFAULT, &error, &status);
    if (U_FAILURE(status)) {
        if (coll != nullptr) __builtin_trap();
        if (status == U_ERR_INVALID_FORMAT && (error.offset < 0 || error.preContext[15] != 0)) __builtin_trap();
        return 0;
    }
    static const UChar kWords[][4] = {{u'a', 0}, {u'b', 0x301, 0}, {0xE5, 0}, {u'c', u'h', 0}, {0x4E00, 0}};
    for (const auto& a : kWords) {
        for (const auto& b : kWords) ucol_strcoll(coll, a, -1, b, -1);
    }
    int32_t n = ucol_cloneBinary(coll, nullptr, 0, &status);
    status = U_OK;
    std::vector<uint32_t> image((size_t)(n + 3) / 4);
    ucol_cloneBinary(coll, (uint8_t*)image.data(), n, &status);
    UCollator* again = ucol_openBinary((const uint8_t*)image.data(), n, coll->UCA, &status);
    if (U_FAILURE(status) || again == nullptr) __builtin_trap();
    ucol_close(again);
    ucol_close(coll);
    return 0;
}
