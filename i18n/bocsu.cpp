// Identical-level run writer. Differences fall into seven classes (1 byte near the anchor, then
// 2, 3 and 4 bytes each way); trail bytes carry base-253 digits offset by 3.
#include "bocsu.h"

namespace {

const int32_t kTrail = 253;
const int32_t kTrail2 = kTrail * kTrail;
const int32_t kTrail3 = kTrail2 * kTrail;

// Floor division and its non-negative remainder.
inline int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
inline int32_t floorMod(int32_t a, int32_t b) { return a - floorDiv(a, b) * b; }

inline uint8_t* trails(int32_t e, int32_t count, uint8_t* p) {
    for (int32_t i = count - 1; i >= 0; --i) {
        p[i] = (uint8_t)(3 + floorMod(e, kTrail));
        e = floorDiv(e, kTrail);
    }
    return p + count;
}

inline int32_t anchorAfter(UChar32 prev) {
    // Han text jumps around a large block: one anchor in its middle keeps it at two bytes.
    if (prev >= 0x4E00 && prev <= 0x9FFF) return 0x9FFF - 10667;
    return (prev & ~0x7F) + 0x50;
}

}  // namespace

ORV_CAPI uint8_t* u_writeDiff(int32_t d, uint8_t* p) {
    if (d >= -80 && d <= 80) {
        *p++ = (uint8_t)(0x81 + d);
    } else if (d > 0 && d <= 10667) {
        int32_t e = d - 81;  // lead bytes 0xD2..0xFB
        *p++ = (uint8_t)(0xD2 + e / kTrail);
        p = trails(e, 1, p);
    } else if (d > 0 && d <= 192785) {
        int32_t e = d - 10668;  // 0xFC..0xFE
        *p++ = (uint8_t)(0xFC + e / kTrail2);
        p = trails(e, 2, p);
    } else if (d > 0) {
        *p++ = 0xFF;
        p = trails(d - 192786, 3, p);
    } else if (d >= -10668) {
        int32_t e = d + 80;  // -10588..-1: lead bytes 0x07..0x30
        *p++ = (uint8_t)(0x31 + floorDiv(e, kTrail));
        p = trails(e, 1, p);
    } else if (d >= -192786) {
        int32_t e = d + 10668;  // -182118..-1: lead bytes 0x04..0x06
        *p++ = (uint8_t)(0x07 + floorDiv(e, kTrail2));
        p = trails(e, 2, p);
    } else {
        *p++ = 0x03;
        p = trails(d + 192787 + kTrail3 - 1, 3, p);
    }
    return p;
}

ORV_CAPI int32_t u_writeIdenticalLevelRunTwoChars(UChar32 prev, UChar32 c, uint8_t* p) {
    return (int32_t)(u_writeDiff(c - anchorAfter(prev), p) - p);
}

ORV_CAPI int32_t u_writeIdenticalLevelRun(const UChar* s, int32_t length, uint8_t* p) {
    uint8_t* start = p;
    UChar32 prev = 0;
    for (int32_t i = 0; i < length;) {
        UChar32 c = s[i++];
        if (c >= 0xD800 && c <= 0xDBFF && i < length && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
            c = ((c - 0xD800) << 10) + (s[i++] - 0xDC00) + 0x10000;
        }
        p = u_writeDiff(c - anchorAfter(prev), p);
        prev = c;
    }
    return (int32_t)(p - start);
}
