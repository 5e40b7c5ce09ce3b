// BCP 47 tags from arbitrary bytes: the converter reads exactly the given length, reports a
// parsed length inside it, and what it accepts converts back to a tag that it accepts again.
// Limits: inputs above 4 KiB are skipped.
#include <cstring>
#include <vector>

#include "langtag.h"
#include "uloc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    std::vector<char> exact(data, data + size);
    orv::LocaleBuffer id;
    int32_t parsed = -1;
    UErrorCode status = U_OK;
    const bool ok = orv::LanguageTag::toLocaleID(exact.data(), int32_t(size), id, &parsed, status);
    if (parsed < 0 || size_t(parsed) > size) __builtin_trap();
    if (ok) {
        // The ID must read back, and its tag must be well-formed.
        char tag[8192];
        status = U_OK;
        uloc_toLanguageTag(id.data(), tag, int32_t(sizeof tag), false, &status);
        if (U_FAILURE(status)) __builtin_trap();
        char again[8192];
        int32_t parsedAgain = -1;
        uloc_forLanguageTag(tag, again, int32_t(sizeof again), &parsedAgain, &status);
        if (U_FAILURE(status) || parsedAgain != int32_t(strlen(tag))) __builtin_trap();
        status = U_OK;
        uloc_toLanguageTag(id.data(), tag, int32_t(sizeof tag), true, &status);
    }
    std::vector<char> text(data, data + size);
    text.push_back(0);
    char buffer[64];
    for (int32_t capacity : {0, 8, int32_t(sizeof buffer)}) {
        status = U_OK;
        uloc_forLanguageTag(text.data(), buffer, capacity, &parsed, &status);
        status = U_OK;
        uloc_toLanguageTag(text.data(), buffer, capacity, true, &status);
    }
    return 0;
}
