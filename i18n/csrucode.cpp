// UTF-16 is recognised only by its byte-order mark (without one, any even-length text would
// do); UTF-32 also without one, since most 4-byte units of other text are out of range.
#include "csrucode.h"

// Rates the raw input, not the examined bytes, for both byte orders of UTF-16 and UTF-32. The
// UTF-16 matches look at the first bytes alone and answer 0 or 100. UTF-32 has one match that
// walks the whole text and reads each unit through the subclass's getChar.
ORV_NAMESPACE_BEGIN

CharsetRecog_Unicode::~CharsetRecog_Unicode() {}

const char* CharsetRecog_UTF_16_BE::getName() const { return "UTF-16BE"; }
CharsetRecog_UTF_16_BE::~CharsetRecog_UTF_16_BE() {}

int32_t CharsetRecog_UTF_16_BE::match(const InputText* input) const {
    const uint8_t* in = input->rawInput;
    return input->rawLength >= 2 && in[0] == 0xFE && in[1] == 0xFF ? 100 : 0;
}

const char* CharsetRecog_UTF_16_LE::getName() const { return "UTF-16LE"; }
CharsetRecog_UTF_16_LE::~CharsetRecog_UTF_16_LE() {}

int32_t CharsetRecog_UTF_16_LE::match(const InputText* input) const {
    const uint8_t* in = input->rawInput;
    const int32_t length = input->rawLength;
    if (length < 2 || in[0] != 0xFF || in[1] != 0xFE) return 0;
    // FF FE 00 00 is the UTF-32LE mark; bytes beyond the end count as non-zero.
    if (length >= 4 && in[2] == 0 && in[3] == 0) return 0;
    return 100;
}

CharsetRecog_UTF_32::~CharsetRecog_UTF_32() {}

int32_t CharsetRecog_UTF_32::match(const InputText* input) const {
    const uint8_t* in = input->rawInput;
    // Drops 1 to 3 trailing bytes: 11 bytes give a limit of 8, two units.
    const int32_t limit = input->rawLength / 4 * 4;
    const UBool hasBOM = limit >= 4 && getChar(in) == 0xFEFF;
    int32_t valid = 0, invalid = 0;
    for (int32_t i = 0; i < limit; i += 4) {
        const uint32_t ch = getChar(in + i);
        if (ch > 0x10FFFE || (ch >= 0xD800 && ch <= 0xDFFF)) {
            ++invalid;
        } else {
            ++valid;
        }
    }
    // The order matters, since later rules are looser. 21 valid and 2 invalid units give 80 with a
    // mark and 25 without; 20 and 2 give 0 either way. Input under 4 bytes has no units and falls
    // through to 0.
    if (hasBOM && invalid == 0) return 100;
    if (hasBOM && valid > invalid * 10) return 80;
    if (valid > 3 && invalid == 0) return 100;
    if (valid > 0 && invalid == 0) return 80;
    if (valid > invalid * 10) return 25;
    return 0;
}

const char* CharsetRecog_UTF_32_BE::getName() const { return "UTF-32BE"; }
CharsetRecog_UTF_32_BE::~CharsetRecog_UTF_32_BE() {}

// The casts come before the shifts because a byte of 80 hex or more moved up 24 bits would
// overflow a signed int.
uint32_t CharsetRecog_UTF_32_BE::getChar(const uint8_t* p) const {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

const char* CharsetRecog_UTF_32_LE::getName() const { return "UTF-32LE"; }
CharsetRecog_UTF_32_LE::~CharsetRecog_UTF_32_LE() {}

uint32_t CharsetRecog_UTF_32_LE::getChar(const uint8_t* p) const {
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

ORV_NAMESPACE_END
