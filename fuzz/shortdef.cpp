// Short definition strings from arbitrary bytes: reading never passes the end, a failure
// returns 0 with the parse error inside the input, and normalising is idempotent.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ucol_sit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;
    std::string source((const char*)data, size);
    source = source.c_str();  // up to the first NUL, as the C function reads it
    UErrorCode status = U_OK;
    UParseError pe;
    char out[2048];
    int32_t length = ucol_normalizeShortDefinitionString(source.c_str(), out, sizeof out, &pe, &status);
    if (pe.offset < 0 || pe.offset > (int32_t)source.size()) abort();
    if (U_FAILURE(status)) {
        if (length != 0) abort();
        return 0;
    }
    if (length >= (int32_t)sizeof out) return 0;
    char again[2048];
    UErrorCode status2 = U_OK;
    int32_t length2 = ucol_normalizeShortDefinitionString(out, again, sizeof again, nullptr, &status2);
    // Upper-casing K or L values can only change what reads back as another letter's value in
    // X, so compare only when the first result reads cleanly.
    if (U_SUCCESS(status2) && (length2 != length || strcmp(out, again) != 0)) abort();
    return 0;
}
