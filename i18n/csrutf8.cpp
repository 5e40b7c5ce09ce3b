// UTF-8: counts well-formed multi-byte sequences and invalid bytes over the whole raw input.
// A lead byte announces its trail count; the sequence ends at the last trail byte, at a byte
// that is not a trail byte (counted invalid, and not re-read as a lead) or at the end. A byte
// that cannot lead announces no trail bytes, so its count goes negative and every trail byte
// after it is swallowed.
#include "csrutf8.h"

ORV_NAMESPACE_BEGIN

namespace {
constexpr int32_t kInvalidLimit = 5;  // past this many invalid leads the walk stops
}

const char* CharsetRecog_UTF8::getName() const { return "UTF-8"; }

CharsetRecog_UTF8::~CharsetRecog_UTF8() {}

int32_t CharsetRecog_UTF8::match(const InputText* input) const {
    const uint8_t* in = input->rawInput;
    const int32_t length = input->rawLength;
    const UBool hasBOM = length >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF;
    int32_t valid = 0, invalid = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = in[i];
        if ((b & 0x80) == 0) continue;
        int32_t trail;
        if ((b & 0xE0) == 0xC0) {
            trail = 1;
        } else if ((b & 0xF0) == 0xE0) {
            trail = 2;
        } else if ((b & 0xF8) == 0xF0) {
            trail = 3;
        } else {
            if (++invalid > kInvalidLimit) break;
            trail = 0;
        }
        for (;;) {
            if (++i >= length) break;
            if ((in[i] & 0xC0) != 0x80) {
                ++invalid;
                break;
            }
            if (--trail == 0) {
                ++valid;
                break;
            }
        }
    }
    if (hasBOM && invalid == 0) return 100;
    if (hasBOM && valid > invalid * 10) return 80;
    if (valid > 3 && invalid == 0) return 100;
    if (valid > 0 && invalid == 0) return 80;
    if (valid == 0 && invalid == 0) return 10;  // plain ASCII
    if (valid > invalid * 10) return 25;
    return 0;
}

ORV_NAMESPACE_END
