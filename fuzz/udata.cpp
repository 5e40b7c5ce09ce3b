// Data headers over arbitrary bytes: parsing, and swapping between byte orders in both
// directions (into a copy and in place), which must never touch bytes outside the input.
// Limits: inputs over 1 MiB are skipped.
#include <vector>

#include "udata.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> bytes(input, input + size);
    const uint8_t* p = bytes.empty() ? nullptr : bytes.data();
    const UDataInfo* info = nullptr;
    int32_t headerSize = 0;
    UErrorCode status = U_OK;
    if (orv::parseDataHeader(p, int32_t(size), &info, &headerSize, status)) {
        volatile uint8_t sink = info->dataFormat[0] ^ info->formatVersion[0] ^ p[headerSize - 1];
        (void)sink;
    }
    for (int big = 0; big < 2; ++big) {
        status = U_OK;
        UDataSwapper* ds = udata_openSwapper(big, U_ASCII_FAMILY, !big, U_ASCII_FAMILY, &status);
        if (ds == nullptr) continue;
        ds->printError = nullptr;  // quiet
        std::vector<uint8_t> out(size);
        // Measuring (-1) trusts that the first 24 header bytes are there.
        status = U_OK;
        const int32_t measured = size >= 24 ? udata_swapDataHeader(ds, p, -1, nullptr, &status) : 0;
        status = U_OK;
        const int32_t swapped = udata_swapDataHeader(ds, p, int32_t(size), out.empty() ? nullptr : out.data(), &status);
        if (U_SUCCESS(status) && ((size >= 24 && swapped != measured) || swapped > int32_t(size))) __builtin_trap();
        status = U_OK;
        udata_swapDataHeader(ds, bytes.data(), int32_t(size), bytes.data(), &status);
        status = U_OK;
        ds->swapArray32(ds, p, int32_t(size & ~size_t(3)), bytes.data(), &status);
        udata_closeSwapper(ds);
    }
    return 0;
}
