// Charset detection over arbitrary bytes. The first byte chooses the markup filter; the rest is
// detected (detectAll must give unique names with confidences from 1 to 100, best first, and
// detect the first of them), then every verdict's text is converted to UTF-16 (preflight and
// fill must agree). Limits: inputs above 64 KiB are skipped.
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ucsdet.h"

namespace {
void check(bool ok) {
    if (!ok) abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 65536) return 0;
    UErrorCode status = U_OK;
    UCharsetDetector* det = ucsdet_open(&status);
    check(U_SUCCESS(status));
    ucsdet_enableInputFilter(det, (data[0] & 1) != 0);
    const char* text = reinterpret_cast<const char*>(data + 1);
    const int32_t length = static_cast<int32_t>(size - 1);
    ucsdet_setText(det, text, length, &status);
    int32_t count = -1;
    const UCharsetMatch** matches = ucsdet_detectAll(det, &count, &status);
    check(U_SUCCESS(status) && count >= 0 && count <= 40);
    const UCharsetMatch* best = ucsdet_detect(det, &status);
    check(U_SUCCESS(status) && (count == 0 ? best == nullptr : best == matches[0]));
    std::set<std::string> names;
    int32_t previous = 100;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        check(confidence > 0 && confidence <= previous);
        previous = confidence;
        check(names.insert(ucsdet_getName(matches[i], &status)).second);
        check(ucsdet_getLanguage(matches[i], &status) != nullptr);
        UErrorCode convStatus = U_OK;
        const int32_t need = ucsdet_getUChars(matches[i], nullptr, 0, &convStatus);
        if (convStatus == U_ERR_FILE_ACCESS) continue;  // a charset the C library lacks
        check(convStatus == U_ERR_BUFFER_OVERFLOW || (need == 0 && convStatus == U_WARN_STRING_NOT_TERMINATED));
        std::vector<UChar> out(static_cast<size_t>(need) + 1);
        convStatus = U_OK;
        check(ucsdet_getUChars(matches[i], out.data(), need + 1, &convStatus) == need);
        check(U_SUCCESS(convStatus) && out[static_cast<size_t>(need)] == 0);
    }
    check(U_SUCCESS(status));
    ucsdet_close(det);
    return 0;
}
