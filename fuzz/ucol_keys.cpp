// Sort-key bytes from outside: bounds and merging of arbitrary byte strings, and the incremental
// key resumed from arbitrary state words, must stay inside their buffers and never crash.
// Input: two state words (8 bytes), a bound/level byte, then key bytes; the merge splits the
// key bytes at their middle, each half terminated.
#include <string.h>

#include <vector>

#include "sortkey.h"
#include "ucol_imp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9 || size > 4096) return 0;
    uint32_t state[2];
    memcpy(state, data, 8);
    uint8_t mode = data[8];
    std::vector<uint8_t> bytes(data + 9, data + size);

    UErrorCode status = U_OK;
    uint8_t out[8192];
    int32_t n = ucol_getBound(bytes.data(), (int32_t)bytes.size(), (UColBoundMode)(mode % 4), (uint32_t)(mode >> 2) % 8,
                              out, (int32_t)sizeof out, &status);
    if (U_SUCCESS(status) && n > (int32_t)bytes.size() + 3) __builtin_trap();

    size_t half = bytes.size() / 2;
    std::vector<uint8_t> a(bytes.begin(), bytes.begin() + (long)half), b(bytes.begin() + (long)half, bytes.end());
    a.push_back(0);
    b.push_back(0);
    int32_t capacity = (int32_t)(a.size() + b.size());
    std::vector<uint8_t> merged((size_t)capacity + 16, 0xAB);
    n = ucol_mergeSortkeys(a.data(), (int32_t)a.size(), b.data(), (int32_t)b.size(), merged.data(), capacity);
    if (n > capacity) __builtin_trap();
    for (size_t i = (size_t)capacity; i < merged.size(); ++i) {
        if (merged[i] != 0xAB) __builtin_trap();
    }

    const UCollator* root = ucol_initUCA(&status);
    if (root == nullptr) return 0;
    UCharIterator it;
    uiter_setUTF8(&it, (const char*)bytes.data(), (int32_t)bytes.size());
    status = U_OK;
    uint8_t part[64];
    int32_t count = (int32_t)(mode % 64);
    n = ucol_nextSortKeyPart(root, &it, state, part, count, &status);
    if (n < 0 || n > count) __builtin_trap();
    return 0;
}
