// Time scale conversion over arbitrary 64-bit values and scale numbers, for the sanitizers'
// signed-overflow checks: whatever is accepted must round-trip, and every result of toInt64
// must be convertible again. Limits: reads the first 17 bytes (scale byte, two int64 values).
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "utmscale.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint8_t bytes[17] = {0};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    // Every value the enumeration can hold in C++, the ten scales and six unknown ones (negative
    // scales, which only C can pass, are checked by the unit tests).
    const UDateTimeScale scale = UDateTimeScale(bytes[0] % 16);
    int64_t value, universal;
    std::memcpy(&value, bytes + 1, 8);
    std::memcpy(&universal, bytes + 9, 8);

    UErrorCode status = U_OK;
    const int64_t converted = utmscale_fromInt64(value, scale, &status);
    if (U_SUCCESS(status)) {
        if (utmscale_toInt64(converted, scale, &status) != value || U_FAILURE(status)) std::abort();
    } else if (converted != 0) {
        std::abort();
    }

    status = U_OK;
    const int64_t back = utmscale_toInt64(universal, scale, &status);
    if (U_SUCCESS(status)) {
        utmscale_fromInt64(back, scale, &status);
        if (U_FAILURE(status)) std::abort();
    } else if (back != 0) {
        std::abort();
    }
    status = U_OK;
    utmscale_getTimeScaleValue(scale, UTimeScaleValue(bytes[1] % 16), &status);
    return 0;
}
