// The data-package reader over arbitrary bytes: validation and lookups of a few names must
// never read outside the input. Limits: none beyond libFuzzer's default input size.
#include <cstring>
#include <vector>

#include "orvpkg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) return 0;
    // A private copy so that the sanitizer sees exactly `size` readable bytes.
    std::vector<uint8_t> bytes(data, data + size);
    const uint8_t* p = bytes.empty() ? nullptr : bytes.data();
    const char* names[] = {"versions", "", "a", "zzzz"};
    for (const char* name : names) {
        UErrorCode status = U_OK;
        const uint8_t* item = nullptr;
        int32_t length = 0;
        if (orv::DataPackage::find(p, int32_t(size), name, &item, &length, status)) {
            // The item must lie inside the input; touching its bytes lets ASan check that.
            volatile uint8_t sum = 0;
            for (int32_t i = 0; i < length; ++i) sum = sum + item[i];
            (void)sum;
        }
    }
    return 0;
}
