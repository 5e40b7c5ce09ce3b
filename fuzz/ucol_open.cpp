// Opening a collator by an arbitrary locale ID and driving its record's own operations with the
// rest of the input: attribute values, reorder-code lists, variable tops and safe clones into
// buffers of fuzzed size and alignment. Nothing may crash or read outside its buffers, and the
// collator must stay usable (it compares two texts) whatever the operations did.
// Input: a locale ID up to the first NUL (at most 100 bytes), then operation bytes.
#include <cstring>
#include <string>
#include <vector>

#include "sortkey.h"
#include "ucol_imp.h"

namespace {

int32_t word(const uint8_t*& p, const uint8_t* end) {
    int32_t v = 0;
    for (int i = 0; i < 2 && p < end; ++i) v = (v << 8) | *p++;
    return (int16_t)v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint8_t* end = data + size;
    const uint8_t* nul = static_cast<const uint8_t*>(memchr(data, 0, size < 100 ? size : 100));
    if (nul == nullptr) return 0;
    std::string id(reinterpret_cast<const char*>(data), size_t(nul - data));
    UErrorCode status = U_OK;
    UCollator* coll = ucol_open(id.c_str(), &status);
    if (coll == nullptr) return 0;
    const uint8_t* p = nul + 1;
    alignas(8) uint8_t buffer[2048];
    for (int ops = 0; p < end && ops < 64; ++ops) {
        uint8_t op = *p++;
        status = U_OK;
        switch (op % 5) {
            case 0: {
                int32_t attr = word(p, end), value = word(p, end);
                ucol_setAttribute(coll, (UColAttribute)attr, (UColAttributeValue)value, &status);
                break;
            }
            case 1: {
                int32_t n = p < end ? *p++ % 12 : 0;
                std::vector<int32_t> codes;
                for (int32_t i = 0; i < n; ++i) {
                    int32_t c = word(p, end);
                    // Near the meaningful values: scripts, groups, others, default.
                    codes.push_back(c % 3 == 0 ? 0x1000 + (c & 7) : c % 3 == 1 ? (c & 0xFF) : c);
                }
                ucol_setReorderCodes(coll, codes.data(), n, &status);
                break;
            }
            case 2: {
                UChar text[5] = {0, 0, 0, 0, 0};
                int32_t n = p < end ? *p++ % 5 : 0;
                for (int32_t i = 0; i < n; ++i) text[i] = (UChar)word(p, end);
                text[n] = 0;  // n == 4 passes -1: up to the first NUL
                ucol_setVariableTop(coll, text, n == 4 ? -1 : n, &status);
                break;
            }
            case 3: {
                int32_t shift = p < end ? *p++ % 8 : 0;
                int32_t sizeWanted = word(p, end);
                int32_t bufferSize = sizeWanted < (int32_t)sizeof buffer - shift ? sizeWanted : (int32_t)sizeof buffer - shift;
                UCollator* clone = ucol_safeClone(coll, buffer + shift, &bufferSize, &status);
                if (clone != nullptr) {
                    ucol_close(coll);
                    // Keep working on a heap copy so that the buffer can be reused.
                    status = U_OK;
                    coll = ucol_safeClone(clone, nullptr, nullptr, &status);
                    ucol_close(clone);
                    if (coll == nullptr) return 0;
                }
                break;
            }
            default: {
                int32_t codes[8];
                ucol_getReorderCodes(coll, codes, 8, &status);
                status = U_OK;
                ucol_getEquivalentReorderCodes(word(p, end), codes, 8, &status);
                break;
            }
        }
    }
    static const UChar a[] = {0x61, 0x2D, 0x42, 0xE9, 0x31, 0x30}, b[] = {0x41, 0x62, 0x20, 0x65, 0x39};
    ucol_strcoll(coll, a, 6, b, 5);
    uint8_t key[256];
    ucol_getSortKey(coll, a, 6, key, (int32_t)sizeof key);
    ucol_close(coll);
    return 0;
}
