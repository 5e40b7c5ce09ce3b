// ISO-2022: the share of ESC bytes that start a known designation, lowered for texts with
// very few escapes and shifts (a single stray escape is weak evidence).
#include "csr2022.h"

#include <cstring>

// Scans the examined bytes for ESC and the two shift bytes and turns the counts into a confidence
// from 0 to 100. One static scan serves all three charsets; each match passes only its own escape
// table and that table's length. The counts are local to the call, so the same recognizer can rate
// many texts.
ORV_NAMESPACE_BEGIN

namespace {
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kShiftOut = 0x0E;
constexpr uint8_t kShiftIn = 0x0F;
constexpr int32_t kFewEvents = 5;  // hits plus shifts below this cost 10 points each

// Entries hold the bytes after ESC, since the scan compares from the byte that follows it.
const char* const kEscapesJP[] = {"$(C", "$(D", "$@", "$A", "$B", "&@", "(B", "(H", "(I", "(J", ".A", ".F"};
const char* const kEscapesKR[] = {"$)C"};
const char* const kEscapesCN[] = {"$)A", "$)G", "$*H", "$)E", "$+I", "$+J", "$+K", "$+L", "$+M", "N", "O"};

template <size_t N>
constexpr int32_t countOf(const char* const (&)[N]) {
    return static_cast<int32_t>(N);
}
}  // namespace

CharsetRecog_2022::~CharsetRecog_2022() {}

int32_t CharsetRecog_2022::match_2022(const uint8_t* text, int32_t length, const char* const escapes[],
                                      int32_t count) {
    int32_t hits = 0, misses = 0, shifts = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = text[i];
        if (b == kEsc) {
            UBool found = FALSE;
            for (int32_t e = 0; e < count && !found; ++e) {
                const int32_t n = static_cast<int32_t>(std::strlen(escapes[e]));
                // Strictly less than keeps the ESC and all n bytes inside the text: with 4 bytes
                // left, a 3-byte entry still fits and a 4-byte one does not.
                if (n < length - i && std::memcmp(text + i + 1, escapes[e], static_cast<size_t>(n)) == 0) {
                    found = TRUE;
                    i += n;  // continue after the sequence
                }
            }
            if (found) {
                ++hits;
            } else {
                ++misses;
            }
        } else if (b == kShiftOut || b == kShiftIn) {
            ++shifts;
        }
    }
    // Shift bytes alone are no evidence, and this return also keeps the divisor below from being
    // zero.
    if (hits == 0) return 0;
    int32_t quality = (100 * hits - 100 * misses) / (hits + misses);
    // Misses do not count as events: 3 hits and 1 miss give 50, then lose 20 for being two events
    // short, leaving 30.
    if (hits + shifts < kFewEvents) quality -= (kFewEvents - hits - shifts) * 10;
    return quality < 0 ? 0 : quality;
}

const char* CharsetRecog_2022JP::getName() const { return "ISO-2022-JP"; }
CharsetRecog_2022JP::~CharsetRecog_2022JP() {}
int32_t CharsetRecog_2022JP::match(const InputText* input) const {
    return match_2022(input->examinedBytes, input->examinedLength, kEscapesJP, countOf(kEscapesJP));
}

const char* CharsetRecog_2022KR::getName() const { return "ISO-2022-KR"; }
CharsetRecog_2022KR::~CharsetRecog_2022KR() {}
int32_t CharsetRecog_2022KR::match(const InputText* input) const {
    return match_2022(input->examinedBytes, input->examinedLength, kEscapesKR, countOf(kEscapesKR));
}

const char* CharsetRecog_2022CN::getName() const { return "ISO-2022-CN"; }
CharsetRecog_2022CN::~CharsetRecog_2022CN() {}
int32_t CharsetRecog_2022CN::match(const InputText* input) const {
    return match_2022(input->examinedBytes, input->examinedLength, kEscapesCN, countOf(kEscapesCN));
}

ORV_NAMESPACE_END
